/*
 * Turns the document's records into HTML, returned as a string, written to a CTextOut or passed in
 * pieces to a sink. FileContents is the single path behind the whole-file forms: it writes the
 * head, the lists and the sections, and calls done() at each boundary so that a caller can drain
 * what has gathered. Sections reuse the single-record functions with standalone false, which
 * leaves out the page head and end. Each list and its sections walk the same vector and pass the
 * same word and index, so an entry and its section agree only while both keep that order.
 */
#include "reports/DataListings.h"

#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"

namespace {

// A browser takes the fragment "top" as the start of the page even when no element has that name.
// The newlines only space out the HTML source.
const QLatin1StringView kSectionEnd(
    "<CENTER><A HREF=\"#top\">return to top</A></CENTER><HR>\n\n\n\n\n\n");

// A count, or nothing when there is none.
QString CountText(int count)
{
    // Zero and negative counts both give an empty text: 12 becomes "12", 0 becomes a blank cell.
    return count > 0 ? FormatInt(QStringLiteral("%d"), count) : QString();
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

// Each knowledgebase's section, handed to out one at a time.
void KnowledgebaseSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env,
                           const PageSink& out)
{
    QString s;
    for (size_t i = 0; i < data->knowledgebases.size(); ++i) {
        const TAVRO3_KnowledgebaseStruct* kb = data->knowledgebases[i].get();
        s = SectionAnchor("knowledgebase", i);
        s += QStringLiteral("<H2>") + HtmlEscape(kb->name) + QStringLiteral("</H2>\n");
        // With standalone false the section carries no page head, title or end; the heading was
        // added just above.
        s += HtmlKnowledgebase(kb, false, env);
        s += kSectionEnd;
        // The sink gets a view of s, which the next pass overwrites, so it must use or copy the
        // text before it returns.
        out(s);
    }
}

QString KnowledgebaseSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    QString s;
    KnowledgebaseSections(data, env, [&](QStringView piece) { s += piece; });
    return s;
}

// Each stand's section written into out, with done() called after each.
void StandSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env, CTextOut& out,
                   const std::function<void()>& done)
{
    for (size_t i = 0; i < data->stands.size(); ++i) {
        const TAVRO3_StandStruct* stand = data->stands[i].get();
        out << SectionAnchor("stand", i) << "<H2>" << StandLabel(stand->name) << "</H2>\n";
        WriteStandData(out, stand, false, env);
        out << kSectionEnd;
        // By now the section is complete in out, so done() may take the text away and clear the
        // buffer.
        done();
    }
}

QString StandSections(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    CStringOut out;
    // Nothing is drained between sections, so the whole text gathers in out.text.
    StandSections(data, env, out, [] {});
    return out.text;
}

// The whole file's listing written into out, with done() called after the
// head and lists, each section, the break between the kinds of section and
// the page end.
void FileContents(CTextOut& out, const CTAVRO3DataStructs* data, const ReportEnvironment& env,
                  const std::function<void()>& done)
{
    // Returning before done() means that a sink is not called at all when there is no data.
    if (!data)
        return;
    out << HtmlPageStart(QStringLiteral("TAVRO-3 File Dump"), env);
    // The empty page is complete in one piece, so done() runs once here. Otherwise it runs once
    // for the head and lists, once per section, once for the break and once for the end: 2
    // knowledgebases and 3 stands give 1 + 2 + 1 + 3 + 1 = 8 calls.
    if (data->knowledgebases.empty() && data->stands.empty()) {
        out << "<P>No knowledgebases or stands</P>\n\n" << HtmlPageEnd();
        done();
        return;
    }
    if (!data->knowledgebases.empty())
        out << KnowledgebaseItems(data);
    if (!data->stands.empty())
        out << StandItems(data);
    out << "<HR>\n\n";
    done();
    // A knowledgebase section arrives as one finished string and is copied into out, while the
    // stand sections further down are written into out directly. Either way done() follows each
    // section.
    KnowledgebaseSections(data, env, [&](QStringView piece) {
        out << piece;
        done();
    });
    out << "\n\n";
    done();
    StandSections(data, env, out, done);
    out << HtmlPageEnd();
    done();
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
    // This tests the rows themselves, not their species: a knowledgebase whose rows all lack a
    // species still goes through the grid below.
    if (kb->rows.empty()) {
        s += QStringLiteral("<P>No species parameters</P>\n");
    } else {
        CReportGrid grid(env);
        StartKnowledgebaseGrid(&grid, ColumnPlace::Listing);
        for (const auto& row : kb->rows) {
            if (!row->species)
                continue;
            const int r = grid.AppendRow();
            // The cells must be asked for with the same ColumnPlace that started the grid, or they
            // would not line up with its columns.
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
    CStringOut out;
    WriteStandData(out, stand, standalone, env);
    return out.text;
}

void WriteStandData(CTextOut& out, const TAVRO3_StandStruct* stand, bool standalone,
                    const ReportEnvironment& env)
{
    if (!stand)
        return;
    if (standalone) {
        out << HtmlPageStart(QStringLiteral("TAVRO-3 Stand Dump"), env);
        out << "<H1>" << StandLabel(stand->name) << "</H1>\n";
    }
    if (!stand->description.isEmpty())
        out << DescriptionLine(stand->description);

    const QString& unit = env.plotSizeUnit;
    // The stored plot size is in acres. It is converted to the unit the user chose, and the number
    // format follows that unit too.
    const double size = CTAVRO3DataStructs::ConvertArea(stand->plotSize, QStringLiteral("acres"), unit);
    out << "Plot size: <B>";
    out.AddNumber(CTAVRO3DataStructs::GetAreaFormat(unit), size);
    out << " ";
    out.AddEscaped(unit);
    out << "</B><BR>\n";

    if (stand->plots.empty()) {
        out << "<P>No plots</P>\n\n";
        // This early return skips the end of the function, so it has to close a standalone page
        // itself.
        if (standalone)
            out << HtmlPageEnd();
        return;
    }

    // The tally writer puts its table straight into out, so nothing else may be written to out
    // until End() has been called.
    CTallyTableWriter tally(out, env, ColumnPlace::Listing, QStringLiteral("Plot Data"));
    for (const auto& plot : stand->plots) {
        const QString plotName = HtmlEscape(plot->name);
        // A plot without observations still gets a row of its own; otherwise it would vanish from
        // the listing.
        if (plot->observations.empty()) {
            tally.EmptyPlotRow(plotName);
            continue;
        }
        for (const auto& obs : plot->observations)
            tally.Row(plotName, *obs);
    }
    tally.End();
    out << "<BR><BR>\n\n";

    if (stand->newSeedlings.empty()) {
        out << "<P>No species specified as potential new seedling recruitment</P>\n\n";
    } else {
        out << "<P>Potential to recruit new seedlings from off-stand locations: <B>";
        bool first = true;
        for (const TAVRO3_SpeciesStruct* species : stand->newSeedlings) {
            // The separator goes before every entry but the first, so three species read "A, B, C"
            // with no trailing comma.
            if (!first)
                out << ", ";
            first = false;
            if (species)
                out.AddEscapedName(species->commonName);
        }
        out << "</B></P>\n\n";
    }

    if (stand->treatments.empty()) {
        out << "<P>No treatments specified</P>\n\n";
    } else {
        // The columns and the titles both come from kTreatmentColumns for the same place, so the
        // nth cell falls under the nth title.
        const auto columns = ColumnsIn(kTreatmentColumns, ColumnPlace::Listing);
        // One list for good: the table writer keeps its row of titles.
        static const QStringList titles = ColumnTitles(kTreatmentColumns, ColumnPlace::Listing);
        CReportTableWriter table(out, env, QStringLiteral("Treatments (probability of mortality)"),
                                 titles);
        for (const auto& t : stand->treatments) {
            table.BeginRow();
            for (const RowColumn<TAVRO3_TreatmentStruct>* column : columns) {
                // The species is a pointer to another record and is written by its common name.
                // When it is null an empty cell is still written, so that the following cells keep
                // their columns.
                if (column->member.type == FieldType::Species) {
                    if (t->species)
                        table.EscapedName(t->species->commonName);
                    else
                        table.Text({});
                } else {
                    // StartCell returns the output to write the value into, and the cell stays
                    // open until EndCell.
                    WriteRowColumnText(table.StartCell(CReportTableWriter::Left), *column, *t,
                                       ColumnPlace::Listing);
                    table.EndCell();
                }
            }
            table.EndRow();
        }
        table.End();
        out << "<BR><BR>\n\n";
    }
    if (standalone)
        out << HtmlPageEnd();
}

QString HtmlFileContents(const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    QString s;
    WriteFileContents(data, env, [&](QStringView piece) { s += piece; });
    return s;
}

void WriteFileContents(const CTAVRO3DataStructs* data, const ReportEnvironment& env,
                       const PageSink& out)
{
    CStringOut section;
    // The lambda runs at every done(): it passes on the section gathered so far and then empties
    // the buffer, so that the next piece starts clean and no text is sent twice. The sink sees a
    // view of that buffer and must copy what it wants to keep.
    FileContents(section, data, env, [&] {
        out(section.text);
        section.text.clear();
    });
}

void WriteFileContents(CTextOut& out, const CTAVRO3DataStructs* data, const ReportEnvironment& env)
{
    // The text is already going to its destination, so there is nothing to do at the boundaries.
    FileContents(out, data, env, [] {});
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

    // Only 0 to 4 name a column here. Any other value marks no title and leaves the species in the
    // order of the list; a value of 2 gives the title "Name *" and sorts by common name.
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
        // A species needs at least one of the two codes to be listed. One with a mnemonic and a
        // numeric code of 0 stays, and CountText leaves its last cell blank.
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
