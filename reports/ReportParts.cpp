#include "reports/ReportParts.h"

#include "model/PlotSize.h"
#include "model/Records.h"
#include "model/RowColumns.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"

QString SpeciesLabel(const TAVRO3_SpeciesStruct* species)
{
    return species ? HtmlEscape(species->commonName) : QString();
}

QString DescriptionLine(const QString& description)
{
    if (description.isEmpty())
        return QString();
    QString text = description;
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView(";  "));
    text.replace(QLatin1StringView("\n"), QLatin1StringView(";  "));
    return QStringLiteral("Description: <B>") + HtmlEscape(text) + QStringLiteral("</B><BR>\n");
}

QString StandLabel(const QString& name)
{
    if (name.contains(QLatin1StringView("Stand")))
        return HtmlEscape(name);
    return QStringLiteral("Stand: ") + HtmlEscape(name);
}

QString ListItem(const char* kind, size_t index, const QString& name)
{
    return QStringLiteral("   <LI><A HREF=\"#") + QLatin1StringView(kind) + QString::number(index) +
           QStringLiteral("\">") + HtmlEscape(name) + QStringLiteral("</A></LI>\n");
}

QString SectionAnchor(const char* kind, size_t index)
{
    const QString id = QLatin1StringView(kind) + QString::number(index);
    return QStringLiteral("<A NAME=\"") + id + QStringLiteral("\" ID=\"") + id +
           QStringLiteral("\"></A>\n");
}

QString PlotSizeNotes(double plotSize)
{
    QString notes;
    const QString size = FormatDouble(QStringLiteral("%f"), plotSize);
    if (PlotSizeAboveStandard(plotSize))
        notes += QStringLiteral("Note: plot size (") + size +
                 QStringLiteral(" acres) was rounded down to the TAVRO standard of 1/100 acres<BR>\n");
    if (PlotSizeBelowSmallest(plotSize))
        notes += QStringLiteral("Note: plot size (") + size +
                 QStringLiteral(" acres) was rounded up to the TAVRO minimum plot size of 1/300 acres<BR>\n");
    return notes;
}

double PerAcre(double stems, double acres)
{
    return acres > 0 ? stems / acres : 0.0;
}

QStringList KnowledgebaseRowCells(const TAVRO3_KbSpeciesStruct* row, ColumnPlace place)
{
    QStringList cells;
    for (const RowColumn<TAVRO3_KbSpeciesStruct>* c : ColumnsIn(kKbColumns, place)) {
        const QString text = RowColumnText(*c, *row, place);
        cells.append(c->member.type == FieldType::Species ? HtmlEscape(text) : text);
    }
    return cells;
}

namespace {

void startGrid(CReportGrid* grid, const QStringList& titles)
{
    grid->Start(1, titles.value(0));
    for (qsizetype i = 1; i < titles.size(); ++i)
        grid->AddColumn(titles[i]);
}

}  // namespace

void StartKnowledgebaseGrid(CReportGrid* grid, ColumnPlace place)
{
    startGrid(grid, ColumnTitles(kKbColumns, place));
}

void StartTallyGrid(CReportGrid* grid, ColumnPlace place)
{
    startGrid(grid, ColumnTitles(kObsColumns, place));
}

void AppendTallyRow(CReportGrid* grid, const QString& plotName, const TAVRO3_ObsStruct& obs,
                    ColumnPlace place)
{
    const int r = grid->AppendRow();
    int c = 0;
    for (const RowColumn<TAVRO3_ObsStruct>* column : ColumnsIn(kObsColumns, place)) {
        QString text;
        if (column->computed) {
            grid->SetItemValue(r, c++, RowColumnValueFormat(*column, place),
                               RowColumnValue(*column, obs));
            continue;
        }
        switch (column->member.type) {
        case FieldType::None: text = plotName; break;
        case FieldType::Species: text = SpeciesLabel(obs.species); break;
        case FieldType::Int:
            if (place == ColumnPlace::Debug || place == ColumnPlace::Results) {
                // A number the grid aligns right.
                grid->SetItemValue(r, c++, RowColumnValueFormat(*column, place),
                                   RowColumnValue(*column, obs));
                continue;
            }
            if (place != ColumnPlace::Listing || obs.*column->member.integer > 0)
                text = RowColumnText(*column, obs, place);
            break;
        default: text = RowColumnText(*column, obs, place); break;
        }
        grid->SetItemText(r, c++, text);
    }
}

void StartTreatmentGrid(CReportGrid* grid, ColumnPlace place)
{
    startGrid(grid, ColumnTitles(kTreatmentColumns, place));
}

void SetTreatmentCells(CReportGrid* grid, int row, const TAVRO3_TreatmentStruct& treatment,
                       ColumnPlace place)
{
    int c = 0;
    for (const RowColumn<TAVRO3_TreatmentStruct>* column : ColumnsIn(kTreatmentColumns, place)) {
        const QString text = column->member.type == FieldType::Species
                                 ? SpeciesLabel(treatment.species)
                                 : RowColumnText(*column, treatment, place);
        grid->SetItemText(row, c++, text);
    }
}
