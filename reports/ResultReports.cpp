#include "reports/ResultReports.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"
#include "reports/StandResultsTable.h"
#include "reports/StandRunMemo.h"

#include <QHash>

namespace {

const QString kF3 = QStringLiteral("%0.3f");
const QString kF0 = QStringLiteral("%0.0f");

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
    if (stand->ccfVariant)
        out.AddEscaped(stand->ccfVariant->name);
    out << "</B></LI>\n</UL>\n";
    RunStandForReport(stand);
    return true;
}

using Obs = TAVRO3_ObsStruct;
using Res = TAVRO3_StandResultsStruct;

// The stems of a source in a stand's results: as tallied (for the sources
// the run adds, as it counted them), after the treatment and after the run;
// and in a tally row after the treatment. Only tallied size classes are
// treated.
struct SourceStems
{
    int source;
    double Res::*initial;
    double Res::*post;  // null: not treated
    double Res::*result;
    double (*postTally)(const Obs&);
    const char* summaryTitle;  // for a source no tally column counts
};

const SourceStems kSourceStems[] = {
    {TAVRO3_SMALL_SEEDLINGS, &Res::initialSmSeed, &Res::postSmSeed, &Res::resultSmSeed,
     [](const Obs& o) { return o.postSmSeed; }, nullptr},
    {TAVRO3_MEDIUM_SEEDLINGS, &Res::initialMdSeed, &Res::postMdSeed, &Res::resultMdSeed,
     [](const Obs& o) { return o.postMdSeed; }, nullptr},
    {TAVRO3_LARGE_SEEDLINGS, &Res::initialLgSeed, &Res::postLgSeed, &Res::resultLgSeed,
     [](const Obs& o) { return o.postLgSeed; }, nullptr},
    {TAVRO3_STUMP_SPROUTS, &Res::initialStumps, &Res::postStumps, &Res::resultStumpSprouts,
     [](const Obs& o) { return double(o.dbhList.size()) * o.stumpSurvival; }, nullptr},
    {TAVRO3_NEW_SEEDLINGS, &Res::newSeedlingCount, nullptr, &Res::resultNewSeedlings, nullptr,
     "Seedlings"},
    {TAVRO3_ROOT_SUCKERS, &Res::rootSuckerCount, nullptr, &Res::resultRootSuckers, nullptr,
     "Root sucker"},
};

const SourceStems* StemsOf(int source)
{
    for (const SourceStems& s : kSourceStems)
        if (s.source == source)
            return &s;
    return nullptr;
}

// A size class of the treatment report's tables: the tally column that
// counts it and its stems after the treatment.
struct ClassTally
{
    const RowColumn<Obs>* tally;
    const SourceStems* stems;
};

// The classes in the order of the results reports' treatment columns after
// the species (grid column i + 1).
std::vector<ClassTally> ClassTallyColumns()
{
    std::vector<ClassTally> classes;
    for (const RowColumn<TAVRO3_TreatmentStruct>* column :
         ColumnsIn(kTreatmentColumns, ColumnPlace::Results)) {
        const RowColumn<Obs>* tally = ColumnOfSource(kObsColumns, column->source);
        const SourceStems* stems = StemsOf(column->source);
        if (tally && stems && stems->postTally)
            classes.push_back({tally, stems});
    }
    return classes;
}

// Adds every tally row with a species to its species' row (made on first
// sight, in order of appearance): the class counts before or after the
// treatment, added to the numbers the cells hold. Each cell is written once,
// with its sum.
void AddTallies(CReportGrid& grid, const TAVRO3_StandStruct* stand,
                QHash<const TAVRO3_SpeciesStruct*, int>* rows, bool post)
{
    const std::vector<ClassTally> classes = ClassTallyColumns();
    const size_t n = classes.size();
    std::vector<double> sums;  // n per grid row
    std::vector<char> touched;  // per grid row
    for (const auto& plot : stand->plots) {
        for (const auto& obs : plot->observations) {
            if (!obs->species)
                continue;
            int r = rows->value(obs->species, -1);
            if (r < 0) {
                r = grid.AppendRow();
                rows->insert(obs->species, r);
                grid.SetItemText(r, 0, SpeciesLabel(obs->species));
            }
            if (size_t(r) >= touched.size()) {
                touched.resize(size_t(r) + 1, 0);
                sums.resize(touched.size() * n, 0.0);
            }
            double* sum = sums.data() + size_t(r) * n;
            if (!touched[size_t(r)]) {
                touched[size_t(r)] = 1;
                for (size_t i = 0; i < n; ++i)
                    grid.GetItemValue(r, int(i) + 1, &sum[i]);
            }
            for (size_t i = 0; i < n; ++i)
                sum[i] += post ? classes[i].stems->postTally(*obs)
                               : RowColumnValue(*classes[i].tally, *obs);
        }
    }
    for (size_t r = 0; r < touched.size(); ++r)
        if (touched[r])
            for (size_t i = 0; i < n; ++i)
                grid.SetItemValue(int(r), int(i) + 1, kF3, sums[r * n + i]);
}

double PerAcreDivisor(const TAVRO3_StandStruct* stand)
{
    return double(stand->plots.size()) * stand->plotSize;
}

// A column of the stand summary's stem counts: the tally's size classes in
// their order, then the sources the run adds.
struct SummaryColumn
{
    QString title;
    const SourceStems* stems;
};

std::vector<SummaryColumn> SummaryColumns()
{
    std::vector<SummaryColumn> columns;
    for (const RowColumn<Obs>* c : ColumnsIn(kObsColumns, ColumnPlace::Summary))
        if (const SourceStems* stems = StemsOf(c->source))
            columns.push_back({QString::fromUtf8(c->titles[int(ColumnPlace::Summary)]), stems});
    for (const SourceStems& s : kSourceStems)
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

    const std::vector<SummaryColumn>& columns;
    std::vector<double> initial;
    std::vector<double> post;
    std::vector<double> result;
    double initialTotal = 0.0;
    double resultTotal = 0.0;

    void Add(const TAVRO3_StandResultsStruct& r)
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            const SourceStems& s = *columns[i].stems;
            initial[i] += r.*s.initial;
            result[i] += r.*s.result;
            if (s.post)
                post[i] += r.*s.post;
        }
        initialTotal += r.initialTotal;
        resultTotal += r.resultTotal;
    }

    // The cells from column 2, then the totals: two lines each untreated,
    // three (or a blank middle where nothing is treated) treated.
    void Fill(CReportGrid& grid, int row, bool treated) const
    {
        const QString one = QStringLiteral(" <BR> ");
        const QString gap = QStringLiteral(" <BR><BR> ");
        for (size_t i = 0; i <= columns.size(); ++i) {
            const bool total = i == columns.size();
            const double in = total ? initialTotal : initial[i];
            const double re = total ? resultTotal : result[i];
            QString text;
            text.reserve(48);
            text += FormatDouble(kF3, in);
            if (!treated)
                text += one;
            else if (!total && columns[i].stems->post)
                text += one + FormatDouble(kF3, post[i]) + one;
            else
                text += gap;
            text += FormatDouble(kF3, re);
            grid.SetItemText(row, int(i) + 2, text);
            grid.SetItemFormat(row, int(i) + 2, GridFormat::Center);
        }
    }
};

bool StandTreated(const TAVRO3_StandStruct* stand)
{
    for (const auto& r : stand->results)
        for (const SourceStems& s : kSourceStems)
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
    if (!stand)
        return;
    if (standalone) {
        out << HtmlPageStart(QStringLiteral("TAVRO-3 File Stand Treatments "), env);
        out << "<H1>Stand Treatments for ";
        out.AddEscaped(stand->name);
        out << "</H1>\n";
    }
    RunStandForReport(stand);

    CReportGrid grid(env);
    StartTreatmentGrid(&grid, ColumnPlace::Results);
    const int nCols = grid.GetColumnCount();
    QHash<const TAVRO3_SpeciesStruct*, int> rows;
    AddTallies(grid, stand, &rows, false);
    grid.Html(out, QStringLiteral("Pre-Treatment counts"));
    out << "<BR>\n\n";

    if (stand->treatments.empty()) {
        out << "<P>no treatments</P>\n\n";
    } else {
        const int nRows = grid.GetRowCount();
        for (int r = 1; r < nRows; ++r)
            for (int c = 1; c < nCols; ++c)
                grid.SetItemText(r, c, QString());
        for (const auto& t : stand->treatments) {
            const int r = rows.value(t->species, -1);
            if (r < 0)
                continue;
            SetTreatmentCells(&grid, r, *t, ColumnPlace::Results);
        }
        grid.Html(out, QStringLiteral("Treatments (probability of mortality)"));
        out << "<BR>\n\n";

        for (int r = 1; r < nRows; ++r)
            for (int c = 1; c < nCols; ++c)
                grid.SetItemValue(r, c, QString(), 0.0);
        AddTallies(grid, stand, &rows, true);
        grid.Html(out, QStringLiteral("Post-Treatment counts"));
    }
    if (standalone)
        out << HtmlPageEnd();
}

void WriteStandSummary(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    if (!stand || !HeadingListAndRun(stand, out))
        return;

    const double divisor = PerAcreDivisor(stand);
    const int plots = int(stand->plots.size());
    CReportGrid grid(env);
    grid.Start(1, {"Species", "Plot Count", "Stem Count", "TPA", "Percent"});
    for (const auto& r : stand->results) {
        const int row = grid.AppendRow();
        const double stems = ResultStemCount(*r);
        grid.SetItemText(row, 0, SpeciesLabel(r->species));
        grid.SetItemValue(row, 1, kF0, double(r->tallyPlots.size()));
        grid.SetItemValue(row, 2, kF3, stems);
        grid.SetItemValue(row, 3, kF3, PerAcre(stems, divisor));
    }
    const int last = grid.GetRowCount() - 1;
    grid.ColumnPercentOfTotal(4, 3, 1, last, kF3);
    const int totals = grid.AppendRow();
    grid.SetItemText(totals, 0, QStringLiteral("TOTALS"));
    grid.SetItemValue(totals, 1, kF0, double(plots));
    grid.SumColumns(2, 4, 1, last, totals, kF3);
    grid.SetRowBkColor(totals, kReportHeaderColour);
    grid.Html(out, QStringLiteral("TAVRO Stand Summary Results"));
    out << "<BR><BR>\n\n";

    const bool treated = StandTreated(stand);
    const std::vector<SummaryColumn> columns = SummaryColumns();
    grid.Start(1, {"Species", "Plot Count"});
    for (const SummaryColumn& c : columns)
        grid.AddColumn(c.title);
    grid.AddColumn(QStringLiteral("TOTALS"));
    StemCounts sums(columns);
    for (const auto& r : stand->results) {
        const int row = grid.AppendRow();
        grid.SetItemText(row, 0, SpeciesLabel(r->species));
        grid.SetItemValue(row, 1, kF0, double(r->tallyPlots.size()));
        StemCounts one(columns);
        one.Add(*r);
        one.Fill(grid, row, treated);
        sums.Add(*r);
    }
    const int sumRow = grid.AppendRow();
    grid.SetItemText(sumRow, 0, QStringLiteral("TOTALS"));
    grid.SetItemValue(sumRow, 1, kF0, double(plots));
    sums.Fill(grid, sumRow, treated);
    grid.SetRowBkColor(sumRow, kReportHeaderColour);
    grid.SetColumnBkColor(grid.GetColumnCount() - 1, kReportHeaderColour);
    if (treated) {
        grid.Html(out, QStringLiteral("Stand summary (initial; post-treatment; results) stem counts\n"));
    } else {
        grid.Html(out, QStringLiteral("Stand summary (initial; results) stem counts"));
        out << "Note: no treatments were applied to the initial stand data<BR>\n";
    }
    out << PlotSizeNotes(stand->plotSize);
}

void WritePlotDetails(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env)
{
    if (!stand || !HeadingListAndRun(stand, out))
        return;

    CReportGrid grid(env);
    const QString source = QStringLiteral("source");
    // The source names, found once each.
    QHash<int, QString> sourceTexts;
    auto sourceText = [&](int value) -> const QString& {
        auto it = sourceTexts.find(value);
        if (it == sourceTexts.end())
            it = sourceTexts.insert(value, CTAVRO3DataStructs::GetEnumText(value, source));
        return *it;
    };
    for (const auto& plot : stand->plots) {
        const QString name = HtmlEscape(plot->name);
        out << "<H3>Plot " << name << "</H3>\n";

        CTallyTableWriter tally(out, env, ColumnPlace::Results,
                                QStringLiteral("Plot ") + name +
                                    QStringLiteral(" Initial Data Stem Counts"));
        for (const auto& obs : plot->observations)
            tally.Row(name, *obs);
        tally.End();
        out << "<BR>\n\n";

        grid.Start(1, {"Species", "Source", "Rank", "Initial", "Post-Treatment", "Result",
                       "SPA"});
        for (const auto& pr : plot->results) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, SpeciesLabel(pr->species));
            grid.SetItemText(r, 1, sourceText(pr->source));
            grid.SetItemValue(r, 2, kF0, pr->rank);
            grid.SetItemValue(r, 3, kF3, pr->count());
            grid.SetItemValue(r, 4, kF3, pr->expected);
            grid.SetItemValue(r, 5, kF3, pr->countAdded());
            grid.SetItemValue(r, 6, kF3, PerAcre(pr->countAdded(), stand->plotSize));
        }
        // By the numbers: "9.000" is less than "10.000".
        grid.SortByValues(5, false, 1, -1);
        const int last = grid.GetRowCount() - 1;
        const int totals = grid.AppendRow();
        grid.SetItemText(totals, 0, QStringLiteral("Totals"));
        grid.SumColumns(3, 5, 1, last, totals, kF3);
        grid.SetRowBkColor(totals, kReportHeaderColour);
        grid.Html(out, QStringLiteral("Plot ") + name + QStringLiteral(" TAVRO Results"));
    }
}
