/*
 * Builds the fragments that reports share: labels, anchors, notes, and the knowledgebase, tally
 * and treatment tables. Columns come from fixed column tables filtered by a ColumnPlace, so titles
 * and cells agree only when both are asked for the same place. Knowledgebase and treatment tables
 * start in a CReportGrid, while CTallyTableWriter streams tally rows straight to the output. For
 * the tally, the columns, titles, formats and cell kinds are worked out once per place, and Row
 * walks them in parallel.
 */
#include "reports/ReportParts.h"

#include "grid/table/GridSort.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/Records.h"
#include "model/RowColumns.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"

#include <array>

QString SpeciesLabel(const TAVRO3_SpeciesStruct* species)
{
    return species ? HtmlEscape(species->commonName) : QString();
}

QString DescriptionLine(const QString& description)
{
    if (description.isEmpty())
        return QString();
    QString text = description;
    // CR LF must be replaced before the lone LF, or a CR would stay behind in the text.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView(";  "));
    text.replace(QLatin1StringView("\n"), QLatin1StringView(";  "));
    return QStringLiteral("Description: <B>") + HtmlEscape(text) + QStringLiteral("</B><BR>\n");
}

QString StandLabel(const QString& name)
{
    // The test is case-sensitive and matches anywhere: "Stand 4" stays as it is, "stand 4" becomes
    // "Stand: stand 4".
    if (name.contains(QLatin1StringView("Stand")))
        return HtmlEscape(name);
    return QStringLiteral("Stand: ") + HtmlEscape(name);
}

QString ListItem(const char* kind, size_t index, const QString& name)
{
    // The link finds its target only if SectionAnchor gets the same kind and index: kind "s" with
    // index 2 links to "#s2".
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
    // A size that passes neither test gives an empty string, so the result can be appended without
    // a check.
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
    // A zero, negative or NaN area gives 0 instead of a division; 3 stems on 0.01 acres give 300.
    return acres > 0 ? stems / acres : 0.0;
}

QStringList KnowledgebaseRowCells(const TAVRO3_KbSpeciesStruct* row, ColumnPlace place)
{
    QStringList cells;
    for (const RowColumn<TAVRO3_KbSpeciesStruct>* c : ColumnsIn(kKbColumns, place)) {
        const QString text = RowColumnText(*c, *row, place);
        // Only species cells are escaped here, so they must not be escaped again; other cells stay
        // as RowColumnText gives them.
        cells.append(c->member.type == FieldType::Species ? HtmlEscape(text) : text);
    }
    return cells;
}

namespace {

// The tally columns of each place, found once: the column tables are fixed.
const std::vector<const RowColumn<TAVRO3_ObsStruct>*>& ObsColumnsIn(ColumnPlace place)
{
    // Built on first use and then kept, so the returned references stay valid between calls. The
    // array is indexed by the number behind ColumnPlace, which must stay below kColumnPlaceCount.
    static const auto columns = [] {
        std::array<std::vector<const RowColumn<TAVRO3_ObsStruct>*>, kColumnPlaceCount> all;
        for (int p = 0; p < kColumnPlaceCount; ++p)
            all[size_t(p)] = ColumnsIn(kObsColumns, ColumnPlace(p));
        return all;
    }();
    return columns[size_t(place)];
}

void startGrid(CReportGrid* grid, const QStringList& titles)
{
    // value(0) gives an empty string for an empty list, where titles[0] would be out of range.
    grid->Start(1, titles.value(0));
    for (qsizetype i = 1; i < titles.size(); ++i)
        grid->AddColumn(titles[i]);
}

}  // namespace

void StartKnowledgebaseGrid(CReportGrid* grid, ColumnPlace place)
{
    startGrid(grid, ColumnTitles(kKbColumns, place));
}

namespace {

// How a tally column's cells are written in a place.
enum class TallyCell : unsigned char {
    Number,    // a number in the column's format, aligned right
    None,      // a number without a format: kept without a text
    Plot,      // the plot's name
    Species,   // the species' name, escaped
    Positive,  // a count shown only above 0
    Count,     // a count shown only above 0, in plain digits
    List,      // a list of numbers
    Other,     // the column's text
};

// The titles, number formats and cells of the tally columns of each place.
struct TallyColumnTexts
{
    // The three lists run parallel to ObsColumnsIn for the same place: entry c of each belongs to
    // column c.
    QStringList titles;
    std::vector<QString> formats;
    std::vector<TallyCell> cells;
};

TallyCell TallyCellOf(const RowColumn<TAVRO3_ObsStruct>& column, const QString& format,
                      ColumnPlace place)
{
    // Int columns count as numbers only in the Debug and Results places, computed columns in any
    // place.
    const bool number = column.computed || (column.member.type == FieldType::Int &&
                                            (place == ColumnPlace::Debug || place == ColumnPlace::Results));
    if (number)
        return format.isEmpty() ? TallyCell::None : TallyCell::Number;
    switch (column.member.type) {
    case FieldType::None: return TallyCell::Plot;
    case FieldType::Species: return TallyCell::Species;
    case FieldType::Int:
        if (place != ColumnPlace::Listing)
            return TallyCell::Other;
        // Count is a shortcut: Row then reads the integer directly and consults neither hasValue
        // nor the format. It is therefore chosen only for a column without hasValue whose format
        // is exactly "%d".
        return !column.hasValue && RowColumnFormat(column, place) == u"%d" ? TallyCell::Count
                                                                           : TallyCell::Positive;
    case FieldType::DoubleList:
        // The direct list writer gets only the list, so a column with hasValue or positiveOnly
        // takes the general path.
        return !column.hasValue && !column.positiveOnly ? TallyCell::List : TallyCell::Other;
    default: return TallyCell::Other;
    }
}

const TallyColumnTexts& TallyTexts(ColumnPlace place)
{
    static const auto texts = [] {
        std::array<TallyColumnTexts, kColumnPlaceCount> all;
        for (int p = 0; p < kColumnPlaceCount; ++p)
            for (const RowColumn<TAVRO3_ObsStruct>* column : ObsColumnsIn(ColumnPlace(p))) {
                TallyColumnTexts& t = all[size_t(p)];
                t.titles.append(QString::fromUtf8(column->titles[p]));
                t.formats.push_back(RowColumnValueFormat(*column, ColumnPlace(p)));
                t.cells.push_back(TallyCellOf(*column, t.formats.back(), ColumnPlace(p)));
            }
        return all;
    }();
    return texts[size_t(place)];
}

}  // namespace

CTallyTableWriter::CTallyTableWriter(CTextOut& out, const ReportEnvironment& env,
                                     ColumnPlace place, const QString& caption)
    : m_table(out, env, caption, TallyTexts(place).titles), m_place(place),
      m_formats(TallyTexts(place).formats)
{
}

// Writes one cell per column, in column order. Numbers, counts and, for a byte output, plot names
// that encode without loss are written whole by m_table and skip the rest of the loop; the other
// kinds open a cell, write into it and close it.
void CTallyTableWriter::Row(const QString& plotName, const TAVRO3_ObsStruct& obs)
{
    m_table.BeginRow();
    const std::vector<const RowColumn<TAVRO3_ObsStruct>*>& columns = ObsColumnsIn(m_place);
    const std::vector<TallyCell>& cells = TallyTexts(m_place).cells;
    for (size_t c = 0; c < columns.size(); ++c) {
        const RowColumn<TAVRO3_ObsStruct>& column = *columns[c];
        if (cells[c] == TallyCell::Number) {
            m_table.Number(m_formats[c], RowColumnValue(column, obs));
            continue;
        }
        if (cells[c] == TallyCell::Count) {
            m_table.PositiveInt(obs.*column.member.integer);
            continue;
        }
        if (cells[c] == TallyCell::Plot && m_table.Out().Bytes()) {
            // Comparing address and size saves encoding the same name again for each row of a
            // plot. m_plotName shares the string's buffer, which keeps that address from being
            // reused for another name; an equal name in another buffer is merely encoded again.
            if (m_plotName.constData() != plotName.constData() || m_plotName.size() != plotName.size()) {
                m_plotName = plotName;
                m_plotLost = 0;
                m_plotBytes = TextFileBytes(plotName, &m_plotLost);
            }
            if (m_plotLost == 0) {
                m_table.Text(plotName, m_plotBytes);
                continue;
            }
        }
        CTextOut& out = m_table.StartCell();
        switch (cells[c]) {
        case TallyCell::Plot:
            if (CByteSink* bytes = out.Bytes()) {
                // m_plotBytes was filled above for this name, since Bytes() is set. The lost count
                // goes along with the bytes so that the sink receives it too.
                bytes->AddEncoded(m_plotBytes, m_plotLost);
            } else {
                out << plotName;
            }
            break;
        case TallyCell::Species:
            if (obs.species)
                out.AddEscapedName(obs.species->commonName);
            break;
        case TallyCell::Positive:
            if (obs.*column.member.integer > 0)
                WriteRowColumnText(out, column, obs, m_place);
            break;
        case TallyCell::List: CTAVRO3DataStructs::WriteNumberList(out, obs.*column.member.list); break;
        case TallyCell::Other: WriteRowColumnText(out, column, obs, m_place); break;
        // None ends here: the cell is opened and closed without text, which keeps later cells
        // under their titles.
        default: break;
        }
        m_table.EndCell();
    }
    m_table.EndRow();
}

void CTallyTableWriter::EmptyPlotRow(const QString& plotName)
{
    m_table.BeginRow(true);
    m_table.Text(plotName);
    m_table.Text(u"empty plot (no observations)");
    m_table.EndRow();
}

std::vector<size_t> GridOrderByValues(const std::vector<double>& values,
                                      const std::vector<QString>& texts, bool ascending)
{
    // The lambda indexes texts with positions in values, so texts needs an entry for each value.
    return GridOrderByValues(
        values, [&](size_t i, size_t j) { return texts[i] == texts[j]; }, ascending);
}

void StartTreatmentGrid(CReportGrid* grid, ColumnPlace place)
{
    startGrid(grid, ColumnTitles(kTreatmentColumns, place));
}

void SetTreatmentCells(CReportGrid* grid, int row, const TAVRO3_TreatmentStruct& treatment,
                       ColumnPlace place)
{
    // c advances once per column, in step with the titles StartTreatmentGrid sets for the same
    // place.
    int c = 0;
    for (const RowColumn<TAVRO3_TreatmentStruct>* column : ColumnsIn(kTreatmentColumns, place)) {
        // SpeciesLabel escapes the name and gives an empty cell when the treatment has no species.
        const QString text = column->member.type == FieldType::Species
                                 ? SpeciesLabel(treatment.species)
                                 : RowColumnText(*column, treatment, place);
        grid->SetItemText(row, c++, text);
    }
}
