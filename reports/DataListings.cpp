#include "reports/DataListings.h"

#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"

namespace {

const QLatin1StringView kSectionEnd(
    "<CENTER><A HREF=\"#top\">return to top</A></CENTER><HR>\n\n\n\n\n\n");

// A count, or nothing when there is none.
QString CountText(int count)
{
    return count > 0 ? FormatInt(QStringLiteral("%d"), count) : QString();
}

// A probability, or nothing when it is 0 or below.
QString ProbabilityText(double value, const QString& format)
{
    return value > 0 ? FormatDouble(format, value) : QString();
}

QString KnowledgebaseItems(const CTAVRO3DataStructs* data)
{
    QString s = QStringLiteral("<H2>Knowledgebase List: </H2>\n<UL>\n");
    for (size_t i = 0; i < data->knowledgebases.size(); ++i)
        s += ListItem("knowledgebase", i, data->knowledgebases[i]->name);
    return s + QStringLiteral("</UL>\n\n");
}

QString StandItems(const CTAVRO3DataStructs* data)
{
    QString s = QStringLiteral("<H2>Stand List: </H2>\n<UL>\n");
    for (size_t i = 0; i < data->stands.size(); ++i)
        s += ListItem("stand", i, data->stands[i]->name);
    return s + QStringLiteral("</UL>\n\n");
}

QString KnowledgebaseSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    QString s;
    for (size_t i = 0; i < data->knowledgebases.size(); ++i) {
        const TAVRO3_KnowledgebaseStruct* kb = data->knowledgebases[i].get();
        s += SectionAnchor("knowledgebase", i);
        s += QStringLiteral("<H2>") + HtmlEscape(kb->name) + QStringLiteral("</H2>\n");
        s += HtmlKnowledgebase(kb, false, env);
        s += kSectionEnd;
    }
    return s;
}

QString StandSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    QString s;
    for (size_t i = 0; i < data->stands.size(); ++i) {
        const TAVRO3_StandStruct* stand = data->stands[i].get();
        s += SectionAnchor("stand", i);
        s += QStringLiteral("<H2>") + StandLabel(stand->name) + QStringLiteral("</H2>\n");
        s += HtmlStandData(stand, false, env);
        s += kSectionEnd;
    }
    return s;
}

}  // namespace

QString HtmlKnowledgebase(const TAVRO3_KnowledgebaseStruct* kb, bool standalone,
                          const ReportEnvironment& env)
{
    if (!kb)
        return QString();
    QString s;
    if (standalone) {
        s += HtmlPageStart(QStringLiteral("TAVRO-3 Knowledgebase Dump"), env);
        s += QStringLiteral("<H1>") + HtmlEscape(kb->name) + QStringLiteral("</H1>\n");
    }
    s += DescriptionLine(kb->description);
    s += QStringLiteral("<BR>\n");
    if (kb->rows.empty()) {
        s += QStringLiteral("<P>No species parameters</P>\n");
    } else {
        CReportGrid grid(env);
        StartKnowledgebaseGrid(&grid, ColumnPlace::Listing);
        for (const auto& row : kb->rows) {
            if (!row->species)
                continue;
            const int r = grid.AppendRow();
            const QStringList cells = KnowledgebaseRowCells(row.get(), ColumnPlace::Listing);
            for (int c = 0; c < int(cells.size()); ++c)
                grid.SetItemText(r, c, cells[c]);
        }
        s += grid.Html(HtmlEscape(kb->name) + QStringLiteral(" species parameters"));
    }
    if (standalone)
        s += HtmlPageEnd();
    return s;
}

QString HtmlStandData(const TAVRO3_StandStruct* stand, bool standalone,
                      const ReportEnvironment& env)
{
    if (!stand)
        return QString();
    QString s;
    if (standalone) {
        s += HtmlPageStart(QStringLiteral("TAVRO-3 Stand Dump"), env);
        s += QStringLiteral("<H1>") + StandLabel(stand->name) + QStringLiteral("</H1>\n");
    }
    s += DescriptionLine(stand->description);

    const QString& unit = env.plotSizeUnit;
    const double size = CTAVRO3DataStructs::ConvertArea(stand->plotSize, QStringLiteral("acres"), unit);
    s += QStringLiteral("Plot size: <B>") +
         FormatDouble(CTAVRO3DataStructs::GetAreaFormat(unit), size) + u' ' + HtmlEscape(unit) +
         QStringLiteral("</B><BR>\n");

    if (stand->plots.empty()) {
        s += QStringLiteral("<P>No plots</P>\n\n");
        if (standalone)
            s += HtmlPageEnd();
        return s;
    }

    CReportGrid grid(env);
    StartTallyGrid(&grid, ColumnPlace::Listing);
    for (const auto& plot : stand->plots) {
        const QString plotName = HtmlEscape(plot->name);
        if (plot->observations.empty()) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, plotName);
            grid.SetItemText(r, 1, QStringLiteral("empty plot (no observations)"));
            grid.SetRowBkColor(r, kReportHeaderColour);
            continue;
        }
        for (const auto& obs : plot->observations)
            AppendTallyRow(&grid, plotName, *obs, ColumnPlace::Listing);
    }
    s += grid.Html(QStringLiteral("Plot Data"));
    s += QStringLiteral("<BR><BR>\n\n");

    if (stand->newSeedlings.empty()) {
        s += QStringLiteral("<P>No species specified as potential new seedling recruitment</P>\n\n");
    } else {
        QStringList names;
        for (const TAVRO3_SpeciesStruct* species : stand->newSeedlings)
            names.append(SpeciesLabel(species));
        s += QStringLiteral("<P>Potential to recruit new seedlings from off-stand locations: <B>") +
             names.join(QLatin1StringView(", ")) + QStringLiteral("</B></P>\n\n");
    }

    if (stand->treatments.empty()) {
        s += QStringLiteral("<P>No treatments specified</P>\n\n");
    } else {
        grid.Start(1, {"Species", "Small Seedlings", "Medium Seedlings", "Large Seedlings",
                       "Stump Sprouts"});
        const QString f2 = QStringLiteral("%0.2f");
        for (const auto& t : stand->treatments) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, SpeciesLabel(t->species));
            grid.SetItemText(r, 1, ProbabilityText(t->smSeed, f2));
            grid.SetItemText(r, 2, ProbabilityText(t->mdSeed, f2));
            grid.SetItemText(r, 3, ProbabilityText(t->lgSeed, f2));
            grid.SetItemText(r, 4, ProbabilityText(t->stump, f2));
        }
        s += grid.Html(QStringLiteral("Treatments (probability of mortality)"));
        s += QStringLiteral("<BR><BR>\n\n");
    }
    if (standalone)
        s += HtmlPageEnd();
    return s;
}

QString HtmlFileContents(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    if (!data)
        return QString();
    QString s = HtmlPageStart(QStringLiteral("TAVRO-3 File Dump"), env);
    if (data->knowledgebases.empty() && data->stands.empty()) {
        s += QStringLiteral("<P>No knowledgebases or stands</P>\n\n");
        return s + HtmlPageEnd();
    }
    if (!data->knowledgebases.empty())
        s += KnowledgebaseItems(data);
    if (!data->stands.empty())
        s += StandItems(data);
    s += QStringLiteral("<HR>\n\n");
    s += KnowledgebaseSections(data, env);
    s += QStringLiteral("\n\n");
    s += StandSections(data, env);
    return s + HtmlPageEnd();
}

QString HtmlKnowledgebaseList(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    if (!data)
        return QString();
    QString s = HtmlPageStart(QStringLiteral("TAVRO-3 file Knowledgebases Dump"), env);
    s += QStringLiteral("<H1>Knowledgebases</H1>\n");
    if (data->knowledgebases.empty())
        s += QStringLiteral("<P>No knowledgebases in file</P>\n\n");
    else
        s += KnowledgebaseItems(data) + KnowledgebaseSections(data, env);
    return s + HtmlPageEnd();
}

QString HtmlStandList(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    if (!data)
        return QString();
    QString s = HtmlPageStart(QStringLiteral("TAVRO-3 File Stands Dump"), env);
    s += QStringLiteral("<H1>Stands</H1>\n");
    if (data->stands.empty())
        s += QStringLiteral("<P>No stands in file</P>\n\n");
    else
        s += StandItems(data) + QStringLiteral("<HR>\n\n") + StandSections(data, env);
    return s + HtmlPageEnd();
}

QString HtmlSpeciesCodes(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    if (!data)
        return QString();
    QString s = HtmlPageStart(QStringLiteral("TAVRO-3 File Stands Dump"), env);
    s += QStringLiteral("<H1>Species Codes</H1>\n");

    const int sortCol = env.speciesSortColumn;
    CReportGrid grid(env);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(3);
    grid.SetColumnCount(5);
    const char* const titles[] = {"Symbol", "Latin", "Name", "Mnemonic", "Numeric"};
    for (int c = 0; c < 5; ++c) {
        QString title = QLatin1StringView(titles[c]);
        if (c == sortCol)
            title += QStringLiteral(" *");
        grid.SetItemText(0, c, title);
    }
    for (const auto& species : data->speciesList) {
        if (species->mnemonic.isEmpty() && species->numericCode <= 0)
            continue;
        const int r = grid.AppendRow();
        grid.SetItemText(r, 0, HtmlEscape(species->symbol));
        grid.SetItemText(r, 1, HtmlEscape(species->scientificName));
        grid.SetItemText(r, 2, HtmlEscape(species->commonName));
        grid.SetItemText(r, 3, HtmlEscape(species->mnemonic));
        grid.SetItemText(r, 4, CountText(species->numericCode));
        grid.SetItemFormat(r, 3, GridFormat::Center);
        grid.SetItemFormat(r, 4, GridFormat::Center);
    }
    if (sortCol >= 0 && sortCol < 5)
        grid.SortTextItems(sortCol, true);
    s += grid.Html(QStringLiteral("Species Codes"));
    return s + HtmlPageEnd();
}
