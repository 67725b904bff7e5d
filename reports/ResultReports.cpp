/*
 * Writes the HTML pages about one stand: its treatments, its summary by species and its details by
 * plot. Each writer first has the stand run through RunStandForReport and then reads the results
 * or tallies, so that call has to stay ahead of the reading code. The string functions pass a
 * CStringOut to the same writers and return the text it gathered. Tables go out cell by cell, so
 * cells must be written in the order of the titles. Titles and values come from the same column
 * sets, which is what keeps them lined up.
 */
#include "reports/ResultReports.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "model/StemSources.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"
#include "reports/StandResultsTable.h"
#include "reports/StandRunMemo.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

const QString kF3 = QStringLiteral("%0.3f");
const QString kF0 = QStringLiteral("%0.0f");

// kF3 checked once, for numbers written straight to a cell.
const CheckedDoubleFormat& CheckedF3()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // Initialisation of a local static is thread-safe in C++, so pages may be built on several
    // threads.
    static const CheckedDoubleFormat format(kF3);
    return format;
}

// The knowledgebase and variant the run uses, then the run; or the paragraph
// that says the stand has no knowledgebase, and false: the report ends there
// unrun.
bool HeadingListAndRun(TAVRO3_StandStruct* stand, CTextOut& out)
{
    if (!stand->knowledgebase) {
        out << "<P>The stand has not been assigned to a knowledgebase</P>\n";
        return false;
    }
    out << "<UL>\n     <LI>Knowledgebase: <B>";
    out.AddEscaped(stand->knowledgebase->name);
    out << "</B></LI>\n     <LI>JYR variant: <B>";
    // The variant is optional: without one the list item stays, with nothing between its bold
    // tags.
    if (stand->ccfVariant)
        out.AddEscaped(stand->ccfVariant->name);
    out << "</B></LI>\n</UL>\n";
    // What the run returns is not passed on. The true below means that the heading is written and
    // the run was requested, not that the model succeeded.
    RunStandForReport(stand);
    return true;
}

using Obs = TAVRO3_ObsStruct;
using Res = TAVRO3_StandResultsStruct;

// A size class of the treatment report's tables: the tally column that
// counts it and its stems after the treatment.
struct ClassTally
{
    // Both pointers refer to entries of the model's column and source tables; a ClassTally owns
    // nothing.
    const RowColumn<Obs>* tally;
    const StemSource* stems;
};

// The classes in the order of the results reports' treatment columns after
// the species (grid column i + 1).
std::vector<ClassTally> ClassTallyColumns()
{
    std::vector<ClassTally> classes;
    for (const RowColumn<TAVRO3_TreatmentStruct>* column :
         ColumnsIn(kTreatmentColumns, ColumnPlace::Results)) {
        const RowColumn<Obs>* tally = ColumnOfSource(kObsColumns, column->source);
        const StemSource* stems = StemSourceOf(column->source);
        // A treatment column is a size class when its source has a tally column, a stem source and
        // a post-treatment count. Columns that lack one of these are skipped without leaving a
        // gap, so index i matches grid column i + 1 only while the class columns stand together
        // right after the species.
        if (tally && stems && stems->postTally)
            classes.push_back({tally, stems});
    }
    return classes;
}

// The class counts of each species in a stand's tallies, species in order of
// first sight: as tallied and after the treatment.
struct SpeciesTallies
{
    std::vector<const TAVRO3_SpeciesStruct*> species;
    // One flat block, a row of classes per species: class i of species r is at r * classes.size()
    // + i. With 4 classes, class 1 of species 2 is at 2 * 4 + 1 = 9. The post vector has the same
    // layout, or is empty when it was not asked for.
    std::vector<double> initial;  // classes.size() per species
    std::vector<double> post;
};

// Makes one pass over the observations of all plots. The hash gives the row of a species already
// met, and species are told apart by pointer, not by name. With post false the post vector stays
// empty and must not be indexed.
SpeciesTallies CountTallies(const TAVRO3_StandStruct* stand, const std::vector<ClassTally>& classes,
                            bool post)
{
    SpeciesTallies t;
    const size_t n = classes.size();
    QHash<const TAVRO3_SpeciesStruct*, size_t> rows;
    for (const auto& plot : stand->plots) {
        for (const auto& obs : plot->observations) {
            // An observation without a species has no row to go to, so its stems are in none of
            // these counts.
            if (!obs->species)
                continue;
            auto it = rows.find(obs->species);
            if (it == rows.end()) {
                // The row number is the size of the species list before the new entry, so this
                // must come before the push_back.
                it = rows.insert(obs->species, t.species.size());
                t.species.push_back(obs->species);
                // The layout goes species by species, so growing the vector adds a zeroed row at
                // the end and leaves the earlier sums in place.
                t.initial.resize(t.species.size() * n, 0.0);
                if (post)
                    t.post.resize(t.species.size() * n, 0.0);
            }
            // Taken anew for each observation and after the resize, since growing the vector may
            // move its storage.
            double* initial = t.initial.data() + *it * n;
            for (size_t i = 0; i < n; ++i)
                initial[i] += RowColumnValue(*classes[i].tally, *obs);
            if (post) {
                // postTally can be called without a check here because ClassTallyColumns admits no
                // source that lacks it.
                double* after = t.post.data() + *it * n;
                for (size_t i = 0; i < n; ++i)
                    after[i] += classes[i].stems->postTally(*obs);
            }
        }
    }
    return t;
}

// The sampled area of the whole stand: 20 plots of size 0.01 give 0.2. It is zero for a stand
// without plots, and that zero goes on to PerAcre.
double PerAcreDivisor(const TAVRO3_StandStruct* stand)
{
    return double(stand->plots.size()) * stand->plotSize;
}

// A column of the stand summary's stem counts: the tally's size classes in
// their order, then the sources the run adds.
struct SummaryColumn
{
    QString title;
    const StemSource* stems;
};

// Two passes fix the order of the columns. A source that has both a Summary tally column and a
// summaryTitle would appear twice, so a new source should get one or the other.
std::vector<SummaryColumn> SummaryColumns()
{
    std::vector<SummaryColumn> columns;
    for (const RowColumn<Obs>* c : ColumnsIn(kObsColumns, ColumnPlace::Summary))
        if (const StemSource* stems = StemSourceOf(c->source))
            columns.push_back({QString::fromUtf8(c->titles[int(ColumnPlace::Summary)]), stems});
    for (const StemSource& s : kStemSources)
        if (s.summaryTitle)
            columns.push_back({QString::fromUtf8(s.summaryTitle), &s});
    return columns;
}

// The initial, post-treatment and result values of one stem-count row.
struct StemCounts
{
    explicit StemCounts(const std::vector<SummaryColumn>& c)
        : columns(c), initial(c.size()), post(c.size()), result(c.size())
    {
    }

    // A reference, not a copy: the column list must outlive this object and keep its size, because
    // the three vectors are sized from it once and share its index.
    const std::vector<SummaryColumn>& columns;
    std::vector<double> initial;
    std::vector<double> post;
    std::vector<double> result;
    double initialTotal = 0.0;
    double resultTotal = 0.0;

    // Lets one object serve row after row. The vectors keep their length, so Add and Fill can
    // index them straight away.
    void Clear()
    {
        std::fill(initial.begin(), initial.end(), 0.0);
        std::fill(post.begin(), post.end(), 0.0);
        std::fill(result.begin(), result.end(), 0.0);
        initialTotal = 0.0;
        resultTotal = 0.0;
    }

    // Adds one species result on top of what is there. Used after Clear it gives a single row;
    // used repeatedly without Clear it gives the totals row.
    void Add(const TAVRO3_StandResultsStruct& r)
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            const StemSource& s = *columns[i].stems;
            initial[i] += r.*s.initial;
            result[i] += r.*s.result;
            // A source that treatment does not affect has no post member. Its post value stays 0
            // and Fill leaves the line blank instead of printing that zero.
            if (s.post)
                post[i] += r.*s.post;
        }
        // The totals come from the record's own fields, not from adding up the columns, so they do
        // not depend on which columns are shown.
        initialTotal += r.initialTotal;
        resultTotal += r.resultTotal;
    }

    // The cells from column 2, then the totals: two lines each untreated,
    // three (or a blank middle where nothing is treated) treated.
    void Fill(CReportTableWriter& table, bool treated) const
    {
        // Runs one step past the last column for the totals cell. At that index the vectors have
        // no element, so every access must stay behind the test of total.
        for (size_t i = 0; i <= columns.size(); ++i) {
            const bool total = i == columns.size();
            const CheckedDoubleFormat& f3 = CheckedF3();
            CTextOut& out = table.StartCell(CReportTableWriter::Center);
            out.AddNumber(f3, total ? initialTotal : initial[i]);
            // An untreated cell reads initial, break, result. A treated one has three lines, for
            // example 12.000, 8.000 and 9.500 for initial, post-treatment and result.
            if (!treated) {
                Literal<" <BR> ">(out);
            } else if (!total && columns[i].stems->post) {
                Literal<" <BR> ">(out);
                out.AddNumber(f3, post[i]);
                Literal<" <BR> ">(out);
            } else {
                // Two breaks leave the middle line empty, so the result still stands on the third
                // line, level with the results in the neighbouring cells.
                Literal<" <BR><BR> ">(out);
            }
            out.AddNumber(f3, total ? resultTotal : result[i]);
            table.EndCell();
        }
    }
};

// Judges by the counts, not by the list of treatments: a stand whose treatments changed no stem
// count is untreated here, while WriteStandTreatments goes by the list. The comparison is exact,
// so the smallest difference in one source of one species is enough. It reads the results and
// therefore needs the run done first.
bool StandTreated(const TAVRO3_StandStruct* stand)
{
    for (const auto& r : stand->results)
        for (const StemSource& s : kStemSources)
            if (s.post && (*r).*s.initial != (*r).*s.post)
                return true;
    return false;
}

}  // namespace

QString HtmlStandTreatments(TAVRO3_StandStruct* stand, bool standalone, const ReportEnvironment& env)
{
    CStringOut out;
    WriteStandTreatments(out, stand, standalone, env);
    return out.text;
}

QString HtmlStandSummary(TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    CStringOut out;
    WriteStandSummary(out, stand, env);
    return out.text;
}

QString HtmlPlotDetails(TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    CStringOut out;
    WritePlotDetails(out, stand, env);
    return out.text;
}

void WriteStandTreatments(CTextOut& out, TAVRO3_StandStruct* stand, bool standalone,
                          const ReportEnvironment& env)
{
    // Tested before the page start is written, so a null stand yields no output even when
    // standalone.
    if (!stand)
        return;
    if (standalone) {
        out << HtmlPageStart(QStringLiteral("TAVRO-3 File Stand Treatments "), env);
        out << "<H1>Stand Treatments for ";
        out.AddEscaped(stand->name);
        out << "</H1>\n";
    }
    RunStandForReport(stand);

    // The lists of titles made once for good: the table writer keeps their rows.
    static const QStringList titles = ColumnTitles(kTreatmentColumns, ColumnPlace::Results);
    const std::vector<ClassTally> classes = ClassTallyColumns();
    const size_t n = classes.size();
    // One flag decides both whether the post counts are gathered and whether their table is
    // written, so the empty post vector of an untreated stand is not read.
    const bool treated = !stand->treatments.empty();
    const SpeciesTallies tallies = CountTallies(stand, classes, treated);
    // Opens the row as well as writing its first cell; the caller adds the other cells and ends
    // the row.
    auto species = [&](CReportTableWriter& table, size_t r) {
        table.BeginRow();
        table.EscapedName(tallies.species[r]->commonName);
    };
    // Writes a whole table from one of the two flat blocks. The values must have the row layout of
    // CountTallies, with the same species and the same n.
    auto counts = [&](const QString& caption, const std::vector<double>& values) {
        CReportTableWriter table(out, env, caption, titles);
        for (size_t r = 0; r < tallies.species.size(); ++r) {
            species(table, r);
            for (size_t i = 0; i < n; ++i)
                table.Number(kF3, values[r * n + i]);
            table.EndRow();
        }
        table.End();
    };
    counts(QStringLiteral("Pre-Treatment counts"), tallies.initial);
    Literal<"<BR>\n\n">(out);

    if (!treated) {
        out << "<P>no treatments</P>\n\n";
    } else {
        // Each species' last treatment.
        std::vector<const TAVRO3_TreatmentStruct*> last(tallies.species.size(), nullptr);
        // A later treatment of a species overwrites an earlier one, so the last in the stand's
        // order is shown. With treatments for A, B and A again, the row of A shows the third.
        for (const auto& t : stand->treatments) {
            const auto it = std::find(tallies.species.begin(), tallies.species.end(), t->species);
            // A treatment whose species was not tallied, or that has none, has no row and is left
            // out of the table.
            if (it != tallies.species.end())
                last[size_t(it - tallies.species.begin())] = t.get();
        }
        // The same column set as the titles, so columns[c] belongs under title c. Column 0 is the
        // species cell that the row starts with, hence the loop from 1.
        const auto columns = ColumnsIn(kTreatmentColumns, ColumnPlace::Results);
        CReportTableWriter table(out, env, QStringLiteral("Treatments (probability of mortality)"),
                                 titles);
        for (size_t r = 0; r < tallies.species.size(); ++r) {
            species(table, r);
            // The count cells keep their alignment.
            for (size_t c = 1; c < columns.size(); ++c) {
                // With 3 size classes, columns 1 to 3 are aligned right and those from 4 on left.
                CTextOut& cell = table.StartCell(c <= n ? CReportTableWriter::Right
                                                        : CReportTableWriter::Left);
                // A species without a treatment still gets all its cells, but empty, so the row
                // has its full width.
                if (last[r])
                    cell << RowColumnText(*columns[c], *last[r], ColumnPlace::Results);
                table.EndCell();
            }
            table.EndRow();
        }
        table.End();
        Literal<"<BR>\n\n">(out);
        counts(QStringLiteral("Post-Treatment counts"), tallies.post);
    }
    if (standalone)
        out << HtmlPageEnd();
}

void WriteStandSummary(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    // The null test has to come first, since HeadingListAndRun reads the stand at once. When that
    // returns false, its paragraph is already written and the page ends with it.
    if (!stand || !HeadingListAndRun(stand, out))
        return;

    const double divisor = PerAcreDivisor(stand);
    const int plots = int(stand->plots.size());
    // A result without a species gets an empty cell, which keeps the numbers after it under their
    // titles.
    auto species = [](CReportTableWriter& table, const TAVRO3_SpeciesStruct* sp) {
        if (sp)
            table.EscapedName(sp->commonName);
        else
            table.Text({});
    };
    {
        // The per-acre values need a pass of their own because a percentage requires the total of
        // all species before the first row is written. Entry i belongs to stand->results[i].
        std::vector<double> perAcre;
        perAcre.reserve(stand->results.size());
        double perAcreTotal = 0.0;
        for (const auto& r : stand->results) {
            perAcre.push_back(PerAcre(ResultStemTotal(*r), divisor));
            perAcreTotal += perAcre.back();
        }
        static const QStringList resultTitles = {QStringLiteral("Species"), QStringLiteral("Plot Count"),
                                                 QStringLiteral("Stem Count"), QStringLiteral("TPA"),
                                                 QStringLiteral("Percent")};
        CReportTableWriter table(out, env, QStringLiteral("TAVRO Stand Summary Results"), resultTitles);
        double stemSum = 0.0, perAcreSum = 0.0, percentSum = 0.0;
        for (size_t i = 0; i < stand->results.size(); ++i) {
            const TAVRO3_StandResultsStruct& r = *stand->results[i];
            const double stems = ResultStemTotal(r);
            // A species with 30 of 120 stems per acre gets 25 percent. If the total is zero, every
            // row shows 0 instead of the result of a division by zero.
            const double percent = perAcreTotal == 0.0 ? 0.0 : perAcre[i] / perAcreTotal * 100.0;
            table.BeginRow();
            species(table, r.species);
            table.Number(kF0, double(r.tallyPlots.size()));
            table.Number(kF3, stems);
            table.Number(kF3, perAcre[i]);
            table.Number(kF3, percent);
            table.EndRow();
            stemSum += stems;
            perAcreSum += perAcre[i];
            percentSum += percent;
        }
        table.BeginRow(true);
        table.Text(u"TOTALS");
        // The number of plots in the stand, not the sum of the rows above: several species can
        // share a plot, so with 10 plots the rows may read 6 and 7 and the total 10.
        table.Number(kF0, double(plots));
        table.Number(kF3, stemSum);
        table.Number(kF3, perAcreSum);
        table.Number(kF3, percentSum);
        table.EndRow();
        table.End();
    }
    out << "<BR><BR>\n\n";

    // Worked out once, after the run, because the caption, the line layout of every cell and the
    // closing note must agree on it.
    const bool treated = StandTreated(stand);
    static const std::vector<SummaryColumn> columns = SummaryColumns();
    // The titles are read from the static columns above, so those must be initialised first. One
    // title is added for each column between the two leading ones and TOTALS, which is the order
    // in which the row cells and Fill write.
    static const QStringList titles = [] {
        QStringList t = {QStringLiteral("Species"), QStringLiteral("Plot Count")};
        for (const SummaryColumn& c : columns)
            t.append(c.title);
        t.append(QStringLiteral("TOTALS"));
        return t;
    }();
    CReportTableWriter table(
        out, env,
        treated ? QStringLiteral("Stand summary (initial; post-treatment; results) stem counts\n")
                : QStringLiteral("Stand summary (initial; results) stem counts"),
        titles);
    // The last title is TOTALS, so its index is one less than the number of titles.
    table.ShadeColumn(int(titles.size()) - 1);
    StemCounts sums(columns);
    StemCounts one(columns);
    for (const auto& r : stand->results) {
        table.BeginRow();
        species(table, r->species);
        table.Number(kF0, double(r->tallyPlots.size()));
        // Add accumulates, so without this the row would include the species before it.
        one.Clear();
        one.Add(*r);
        one.Fill(table, treated);
        table.EndRow();
        sums.Add(*r);
    }
    table.BeginRow(true);
    table.Text(u"TOTALS");
    table.Number(kF0, double(plots));
    sums.Fill(table, treated);
    table.EndRow();
    table.End();
    if (!treated)
        out << "Note: no treatments were applied to the initial stand data<BR>\n";
    out << PlotSizeNotes(stand->plotSize);
}

// Writes for each plot its tally and then its results, ordered by the stems added. Each added
// number is formatted once in advance; the comparison and the cell both use that text.
void WritePlotDetails(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    if (!stand || !HeadingListAndRun(stand, out))
        return;

    // The source names and their bytes, found once each: the names are fixed.
    struct SourceText
    {
        int value;
        QString text;
        QByteArray bytes;
    };
    // One list per thread, so it needs no lock, and it stays filled from one page to the next. It
    // is a deque because sourceText hands out references: appending to a deque leaves references
    // to its elements valid, which a vector would not.
    thread_local std::deque<SourceText> sourceTexts;
    auto sourceText = [&](int value) -> const SourceText& {
        for (const SourceText& known : sourceTexts)
            if (known.value == value)
                return known;
        QString text = CTAVRO3DataStructs::GetEnumText(value, QStringLiteral("source"));
        // The bytes must be made before the next line moves the text away.
        QByteArray bytes = TextFileBytes(text);
        sourceTexts.push_back({value, std::move(text), std::move(bytes)});
        return sourceTexts.back();
    };
    static const QStringList titles = {QStringLiteral("Species"), QStringLiteral("Source"),
                                QStringLiteral("Rank"),    QStringLiteral("Initial"),
                                QStringLiteral("Post-Treatment"), QStringLiteral("Result"),
                                QStringLiteral("SPA")};
    // added, addedAt and addedOther run parallel to plot->results, so one index serves them all.
    // They are declared outside the plot loop so that their storage is reused from plot to plot.
    std::vector<double> added;
    // The texts of the numbers added, as ASCII in one buffer (start and
    // length each); a number that has no ASCII form keeps its text aside.
    std::vector<char> addedAscii;
    // Offsets rather than pointers, because the buffer may move while it grows. A negative length
    // marks a number whose text is in addedOther.
    std::vector<std::pair<size_t, qsizetype>> addedAt;
    std::vector<QString> addedOther;
    const auto addedText = [&](size_t i) {
        return addedAt[i].second < 0
                   ? addedOther[i]
                   : QString(QLatin1StringView(addedAscii.data() + addedAt[i].first, addedAt[i].second));
    };
    // Two numbers are the same when they print the same: 1.0001 and 1.0004 both read 1.000. When
    // both have ASCII forms the bytes are compared without making strings; otherwise the texts
    // are.
    const auto sameAdded = [&](size_t i, size_t j) {
        if (addedAt[i].second < 0 || addedAt[j].second < 0)
            return addedText(i) == addedText(j);
        return addedAt[i].second == addedAt[j].second &&
               std::memcmp(addedAscii.data() + addedAt[i].first,
                           addedAscii.data() + addedAt[j].first, size_t(addedAt[i].second)) == 0;
    };
    for (const auto& plot : stand->plots) {
        // Escaped once here. The heading, the captions and the tally rows take the escaped form,
        // so it must not be escaped again.
        const QString name = HtmlEscape(plot->name);
        Literal<"<H3>Plot ">(out);
        out << name;
        Literal<"</H3>\n">(out);

        CTallyTableWriter tally(out, env, ColumnPlace::Results,
                                QStringLiteral("Plot ") + name +
                                    QStringLiteral(" Initial Data Stem Counts"));
        for (const auto& obs : plot->observations)
            tally.Row(name, *obs);
        tally.End();
        Literal<"<BR>\n\n">(out);

        // By the numbers: "9.000" is less than "10.000".
        added.clear();
        addedAscii.clear();
        addedAt.clear();
        addedOther.clear();
        for (const auto& pr : plot->results) {
            // Kept because the value is used four times: for the order, for the text, for the
            // stems per acre and for the sum.
            added.push_back(pr->countAdded());
            char digits[kFormatDoubleAsciiRoom];
            const qsizetype n = CheckedF3().Ascii(added.back(), digits);
            // The start has to be noted before the digits are appended. For 9.000 followed by
            // 10.000 the entries are (0, 5) and (5, 6).
            addedAt.emplace_back(addedAscii.size(), n);
            // An entry is added even when the ASCII form exists, then an empty one, to keep the
            // index in step.
            addedOther.emplace_back(n < 0 ? FormatDouble(kF3, added.back()) : QString());
            if (n > 0)
                addedAscii.insert(addedAscii.end(), digits, digits + n);
        }
        CReportTableWriter table(out, env, QStringLiteral("Plot ") + name +
                                               QStringLiteral(" TAVRO Results"),
                                 titles);
        double sums[3] = {0.0, 0.0, 0.0};
        // The order is a list of indexes. The results themselves are not moved, so i still fits
        // added, addedAt and addedOther.
        for (const size_t i : GridOrderByValues(added, sameAdded, false)) {
            const TAVRO3_PlotResultsStruct& pr = *plot->results[i];
            table.BeginRow();
            if (pr.species)
                table.EscapedName(pr.species->commonName);
            else
                table.Text({});
            const SourceText& sourceCell = sourceText(pr.source);
            table.Text(sourceCell.text, sourceCell.bytes);
            table.Number(kF0, pr.rank);
            table.Number(kF3, pr.count());
            table.Number(kF3, pr.expected);
            CTextOut& cell = table.StartCell(CReportTableWriter::Right);
            const char* const ascii = addedAscii.data() + addedAt[i].first;
            // Three ways to write the same text: the string kept aside, the ASCII bytes put
            // straight into a byte sink, or, for an output without one, the same bytes as Latin-1
            // text.
            if (addedAt[i].second < 0)
                cell << addedOther[i];
            else if (CByteSink* bytes = cell.Bytes())
                bytes->AddRaw(ascii, addedAt[i].second);  // digits, a sign and a point
            else
                cell << QLatin1StringView(ascii, addedAt[i].second);
            table.EndCell();
            // Divided by the size of this one plot, whereas the stand summary uses the area of all
            // plots.
            table.Number(kF3, PerAcre(added[i], stand->plotSize));
            table.EndRow();
            // The sums are kept in the order of the Initial, Post-Treatment and Result titles, as
            // the totals row writes them in a plain loop. Stems per acre are not summed.
            sums[0] += pr.count();
            sums[1] += pr.expected;
            sums[2] += added[i];
        }
        table.BeginRow(true);
        table.Text(u"Totals");
        // Two empty cells for Source and Rank, so that the first sum falls under Initial.
        table.Text({});
        table.Text({});
        for (const double sum : sums)
            table.Number(kF3, sum);
        table.EndRow();
        table.End();
    }
}
