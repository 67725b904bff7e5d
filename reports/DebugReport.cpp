/*
 * Traces one stand's calculation as HTML, from the tally through treatments, knowledgebase and
 * crown competition values to the final counts. HtmlStandDebug calls RunStandForReport before any
 * section is built, because CcfWalk and FinalResults read the results held by the plots.
 * InitialData has to be the first section: while it writes the tally table it fills a Collections,
 * and the next sections use that to list only what concerns this stand. The sections from
 * Treatments on share one CReportGrid, and each starts it with its own titles before adding rows.
 */
#include "reports/DebugReport.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "model/StemSources.h"
#include "platform/Sort.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportKit.h"
#include "reports/ReportParts.h"
#include "reports/StandRunMemo.h"

#include <QHash>
#include <QMap>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Marks a species name in CcfSettings whose values come from another species or from a group.
constexpr COLORREF kFallbackColour = ColorRef(255, 240, 220);
// The notes under the table in CcfWalk speak of a green and a yellow background, so a change to
// these two colours must be matched there.
constexpr COLORREF kKeptWholeColour = ColorRef(200, 255, 200);
constexpr COLORREF kKeptInPartColour = ColorRef(255, 255, 200);

// Crown competition factor per acre that fills a plot, by site class.
double TargetCcf(int siteClass)
{
    // A site class outside 1 to 3 has no target and gives 0. CcfSettings leaves its DBH and CCF
    // cells unset for the same classes.
    switch (siteClass) {
    case 1: return 219.0;
    case 2: return 190.0;
    case 3: return 166.0;
    default: return 0.0;
    }
}

// The name of the species whose crown-competition row stands in: its own, or
// the group's by the row's symbol.
QString FallbackName(const CCF_SpeciesStruct* row)
{
    if (row->species)
        return SpeciesLabel(row->species);
    // A row without a species stands for a whole group and can be told only by its symbol, for
    // example "2TD" for other hardwoods. A symbol that is not in this table gives an empty name.
    static const struct
    {
        const char16_t* symbol;
        const char16_t* name;
    } kGroups[] = {{u"2TE", u"other softwoods"},
                   {u"2TD", u"other hardwoods"},
                   {u"2TREE", u"other species"},
                   {u"2NCH", u"non-commercial hardwoods"},
                   {u"2CH", u"commercial hardwoods"}};
    for (const auto& g : kGroups)
        if (row->symbol == QStringView(g.symbol))
            return QString::fromUtf16(g.name);
    return QString();
}

QStringList Sorted(QStringList names)
{
    // The names are their own sort keys. The copy keeps the key text apart from the list that is
    // being reordered.
    const QStringList keys = names;
    SortStringArray(&names, &keys);
    return names;
}

QString NoteItems(const QStringList& notes)
{
    QString s;
    for (const QString& note : notes)
        s += u"     <LI>"_s + note + u"</LI>\n"_s;
    return s;
}

// What the report collects while it lists the tally rows.
struct Collections
{
    std::vector<const TAVRO3_TreatmentStruct*> usedTreatments;  // may repeat
    // KnowledgebaseSettings walks the knowledgebase in its own order and tests each row against
    // this set, so the order of insertion does not matter.
    QSet<const TAVRO3_KbSpeciesStruct*> usedKbRows;
    // Keyed by symbol, so a species that occurs in many tally rows is reported once.
    QMap<QString, const TAVRO3_SpeciesStruct*> missingFromKb;   // by symbol
    // Each species' small-seedling crown-competition row, in order of first sight.
    std::vector<std::pair<const TAVRO3_SpeciesStruct*, const CCF_SpeciesStruct*>> ccfRows;
    // Gives a species' position in ccfRows. The two must grow together, and entries of ccfRows
    // must not be removed or reordered while this index is in use.
    QHash<const TAVRO3_SpeciesStruct*, size_t> ccfIndex;
};

// A treatment acts on a tally row when it kills part of a class the row holds.
bool TreatmentActs(const TAVRO3_TreatmentStruct* t, const TAVRO3_ObsStruct& obs)
{
    // Pairs each treatment column with the tally column of the same source and skips those that
    // have no partner. With 12 stems in a class and a mortality of 0.5 the treatment acts; with 0
    // stems in that class the same mortality does not count.
    for (const RowColumn<TAVRO3_TreatmentStruct>& mortality : kTreatmentColumns) {
        const RowColumn<TAVRO3_ObsStruct>* tally = ColumnOfSource(kObsColumns, mortality.source);
        if (tally && RowColumnValue(*tally, obs) > 0 && RowColumnValue(mortality, *t) > 0)
            return true;
    }
    return false;
}

// Needs a species on the tally row and a knowledgebase on the stand: InitialData checks the first
// and HtmlStandDebug the second.
void Collect(const TAVRO3_StandStruct* stand, const TAVRO3_ObsStruct& obs, Collections* c)
{
    const TAVRO3_SpeciesStruct* species = obs.species;
    for (const auto& t : stand->treatments) {
        if (t->species != species)
            continue;
        // Runs for every tally row, so a treatment that acts on its species in three plots is
        // added three times, and Treatments then shows a row for each.
        if (TreatmentActs(t.get(), obs))
            c->usedTreatments.push_back(t.get());
        // The first treatment for the species settles the matter, even when it does not act on
        // this row; later ones for the same species are not looked at.
        break;
    }
    // A lookup of an unknown symbol gives a null pointer, which sends the species to the list of
    // missing ones.
    if (const TAVRO3_KbSpeciesStruct* row = stand->knowledgebase->rowsBySymbol.value(species->symbol))
        c->usedKbRows.insert(row);
    else
        c->missingFromKb.insert(species->symbol, species);
    // The result may be null. It is stored all the same, since CcfSettings names the species
    // without a row in a note of its own.
    const CCF_SpeciesStruct* ccf = CTAVRO3DataStructs::FindCCFSpecies(
        stand->ccfVariant, species, TAVRO3_SMALL_SEEDLINGS);
    if (!c->ccfIndex.contains(species)) {
        // The size before the append is the index of the new entry: the first species gets 0, the
        // second 1. The insert therefore has to come before emplace_back.
        c->ccfIndex.insert(species, c->ccfRows.size());
        c->ccfRows.emplace_back(species, ccf);
    } else {
        c->ccfRows[c->ccfIndex.value(species)].second = ccf;
    }
}

QString InitialData(const TAVRO3_StandStruct* stand, const ReportEnvironment& env, Collections* c)
{
    CStringOut s;
    s << u"<H2>Initial Data</H2>\n"_s
         u"The following table displays the original data for the stand: \n"_s;
    CTallyTableWriter table(s, env, ColumnPlace::Debug, u"Initial Data Stem Counts"_s);
    for (const auto& plot : stand->plots) {
        const QString name = HtmlEscape(plot->name);
        for (const auto& obs : plot->observations) {
            table.Row(name, *obs);
            // A row without a species is shown in the table but adds nothing to the collections,
            // whose lookups all start from the species.
            if (obs->species)
                Collect(stand, *obs, c);
        }
    }
    table.End();
    s << u"<BR><BR>\n"_s;
    return s.text;
}

QString NewSeedlings(const TAVRO3_StandStruct* stand, Collections* c)
{
    if (stand->newSeedlings.empty())
        return u"No species specified as potential new seedling recruitment<BR>\n"_s;
    QStringList names;
    for (const TAVRO3_SpeciesStruct* species : stand->newSeedlings) {
        names.append(SpeciesLabel(species));
        // Recruits need not occur in any tally row, so their knowledgebase rows are added here.
        // KnowledgebaseSettings must run after this or it would leave them out.
        if (const TAVRO3_KbSpeciesStruct* row =
                stand->knowledgebase->rowsBySymbol.value(species->symbol))
            c->usedKbRows.insert(row);
    }
    return u"Potential to recruit new seedlings from off-stand locations: <B>"_s +
           names.join(u", "_s) + u"</B><BR><BR>\n"_s;
}

QString Treatments(CReportGrid& grid, const Collections& c)
{
    // The list is filled by Collect, so this also covers a stand that has treatments of which none
    // acts on a tallied class.
    if (c.usedTreatments.empty())
        return u"None of the species in this stand are effected by treatments.  Initial values are used without adjustment for mortality.  <BR>\n"_s;
    QString s = u"The following treatments have been added to the stand.  The initial counts will be reduced for mortality prior to running the model.  <BR>\n"_s;
    StartTreatmentGrid(&grid, ColumnPlace::Debug);
    for (const TAVRO3_TreatmentStruct* t : c.usedTreatments)
        SetTreatmentCells(&grid, grid.AppendRow(), *t, ColumnPlace::Debug);
    s += grid.Html(u"Treatments (probability of mortality) used for this stand"_s);
    s += u"<BR>\n"_s;
    return s;
}

QString KnowledgebaseSettings(const TAVRO3_KnowledgebaseStruct* kbRecord, const QString& kb,
                              CReportGrid& grid, const Collections& c)
{
    QString s = u"<H2>Knowledgebase settings ("_s + kb + u")</H2>\n"_s +
                u"The following table displays knowledgebase settings for the species in the stand: \n"_s;
    StartKnowledgebaseGrid(&grid, ColumnPlace::Debug);
    for (const auto& row : kbRecord->rows) {
        // Only rows used by a tallied species or a recruit are shown, in the order in which the
        // knowledgebase holds them.
        if (!c.usedKbRows.contains(row.get()))
            continue;
        const int r = grid.AppendRow();
        const QStringList cells = KnowledgebaseRowCells(row.get(), ColumnPlace::Debug);
        for (int i = 0; i < int(cells.size()); ++i)
            grid.SetItemText(r, i, cells[i]);
    }
    s += grid.Html(kb + u" species parameters"_s);
    s += u"\n"_s;
    if (!c.missingFromKb.isEmpty()) {
        QStringList names;
        for (const TAVRO3_SpeciesStruct* species : c.missingFromKb)
            names.append(SpeciesLabel(species));
        // The map yields the species by symbol; the reader sees labels, so these are sorted again
        // by their own text.
        names = Sorted(names);
        s += u"Species not found in knowledgebase: "_s + JoinNames(&names) + u"\n"_s;
    }
    s += u"<BR>\n"_s;
    return s;
}

QString CcfSettings(const TAVRO3_StandStruct* stand, const QString& var, const QString& site,
                    CReportGrid& grid, const Collections& c)
{
    QString s = u"<H2>Crown Competition Factor Settings</H2>\n"_s +
                u"The following table displays Crown Competition Factor settings for the species in the stand: (JYR "_s +
                var + u" variant;  site index: "_s + site + u")\n"_s;
    // Each size class takes two columns, DBH and CCF, with an untitled one between classes as a
    // gap. The column arithmetic in the loop below depends on this layout.
    grid.Start(1, {"Species", "small DBH", "small CCF", "", "medium DBH", "medium CCF", "",
                   "large DBH", "large CCF", "", "stump DBH", "stump CCF"});
    QStringList fallbackNotes;
    QStringList missing;
    const int siteClass = stand->siteClass;
    const QString f3 = u"%0.3f"_s;
    for (const auto& [species, small] : c.ccfRows) {
        const QString name = SpeciesLabel(species);
        // Without a small-seedling row the species gets no line in the table at all, only a
        // mention in the last note.
        if (!small) {
            missing.append(name);
            continue;
        }
        const int r = grid.AppendRow();
        grid.SetItemText(r, 0, name);
        // The lookup can return a row that belongs to another species or to a group. Such a
        // species is coloured, and a note names whose values are shown.
        if (small->species != species) {
            grid.SetItemBkColour(r, 0, kFallbackColour);
            fallbackNotes.append(u"The species "_s + name + u" is not found in the JYR "_s + var +
                                 u".  The values for "_s + FallbackName(small) + u" are used.  "_s);
        }
        for (const StemSource& source : kStemSources) {
            // Sources without a class of their own have no columns here; the notes below tell
            // which values serve new seedlings and root-shoot seedlings.
            if (!source.ccfClass)
                continue;
            const CCF_SpeciesStruct* row =
                CTAVRO3DataStructs::FindCCFSpecies(stand->ccfVariant, species, source.source);
            // Also keeps the index siteClass - 1 within the arrays of three. For other classes, or
            // when this size has no row, the cells stay unset.
            if (!row || siteClass < 1 || siteClass > 3)
                continue;
            const double dbh[3] = {row->dbhSite1, row->dbhSite2, row->dbhSite3};
            const double ccf[3] = {row->ccfSite1, row->ccfSite2, row->ccfSite3};
            // Slot 0 fills columns 1 and 2, slot 1 fills 4 and 5, and slot 3 fills 10 and 11, the
            // last of the twelve columns.
            const int col = 1 + 3 * SourceSlot(source.source);
            // Site class 2 reads element 1 of the arrays, which is dbhSite2 here and ccfSite2 in
            // the next column.
            grid.SetItemValue(r, col, f3, dbh[siteClass - 1]);
            grid.SetItemValue(r, col + 1, f3, ccf[siteClass - 1]);
        }
    }
    // The rows were added in order of first sight in the tally; from here on they stand by species
    // name.
    grid.SortTextItems(0, true);
    s += grid.Html(var + u" Crown Competition Factor species parameters"_s);
    s += u"\n"_s;
    s += u"<UL>\n"_s;
    static const QString kNotes[] = {
        u"     <LI>The 'small DBH' column is the projected DBH after 10 years of small seedlings.  </LI>\n"_s,
        u"     <LI>The 'small CCF' column is the projected Crown Competition Factor after 10 years of small seedlings.  </LI>\n"_s,
        u"     <LI>The small DBH and CFF values are used for small seedlings and for new recruited seedlings.  </LI>\n"_s,
        u"     <LI>The 'medium DBH' column is the projected DBH after 10 years of medium seedlings.  </LI>\n"_s,
        u"     <LI>The 'medium CCF' column is the projected Crown Competition Factor after 10 years of medium seedlings.  </LI>\n"_s,
        u"     <LI>The 'large DBH' column is the projected DBH after 10 years of large seedlings.  </LI>\n"_s,
        u"     <LI>The 'large CCF' column is the projected Crown Competition Factor after 10 years of large seedlings.  </LI>\n"_s,
        u"     <LI>The large DBH and CFF values are used for large seedlings and root-shoot seedlings.  </LI>\n"_s,
        u"     <LI>The 'stump DBH' column is the projected DBH after 10 years of stump sprouts.  </LI>\n"_s,
        u"     <LI>The 'stump CCF' column is the projected Crown Competition Factor after 10 years of stump sprouts.  </LI>\n"_s,
    };
    for (const QString& note : kNotes)
        s += note;
    // These notes all begin with the same words followed by the species name, so sorting the
    // sentences puts them in order of species.
    s += NoteItems(Sorted(fallbackNotes));
    if (!missing.isEmpty()) {
        missing = Sorted(missing);
        s += u"     <LI>The following species are not in the JYR "_s + var + u" variant: "_s +
             JoinNames(&missing) + u".  </LI>\n"_s;
    }
    s += u"</UL>\n"_s;
    return s;
}

// Lists the records as they stand in each plot's results, without sorting them here, so the sort
// order described in the first note is that of the results themselves. The kb and var texts must
// already be escaped, because they go into the page unchanged.
QString CcfWalk(const TAVRO3_StandStruct* stand, const QString& kb, const QString& var,
                CReportGrid& grid)
{
    QString s = u"<H2>Crown Competition Factor </H2>\n"_s;
    grid.Start(0, {"plot", "species", "source", "count", "rank", "SPA", "D-10", "CCF-10",
                   "CCF-10spa", "sum CCF", "count added", "CCF-10spa added"});
    const QString f5 = u"%0.5f"_s;
    const QString sourceWord = u"source"_s;
    for (const auto& plot : stand->plots) {
        const QString name = HtmlEscape(plot->name);
        for (const auto& pr : plot->results) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, name);
            grid.SetItemText(r, 1, SpeciesLabel(pr->species));
            QString source = CTAVRO3DataStructs::GetEnumText(pr->source, sourceWord);
            // Stump sprouts also show the diameter of the stump, for example "(8.5)" after the
            // source name.
            if (pr->source == TAVRO3_STUMP_SPROUTS)
                source += FormatDouble(u" (%0.1f)"_s, pr->stumpDbh());
            grid.SetItemText(r, 2, source);
            grid.SetItemValue(r, 3, f5, pr->expected);
            grid.SetItemValue(r, 4, u"%0.0f"_s, pr->rank);
            grid.SetItemValue(r, 5, f5, pr->spa());
            grid.SetItemValue(r, 6, f5, pr->d10());
            grid.SetItemValue(r, 7, f5, pr->ccf10());
            grid.SetItemValue(r, 8, f5, pr->ccf10Spa());
            grid.SetItemValue(r, 9, f5, pr->sumCcf());
            // A record that added nothing gets neither a count nor a colour. Of a record expecting
            // 12 stems, 12 added gives the green row and 7.5 the yellow one. The comparison is
            // exact, so a count kept whole must be the very same value as expected.
            if (pr->countAdded() > 0) {
                grid.SetItemValue(r, 10, f5, pr->countAdded());
                grid.SetRowBkColor(r, pr->countAdded() == pr->expected ? kKeptWholeColour
                                                                     : kKeptInPartColour);
            }
            if (pr->ccf10SpaAdded() > 0)
                grid.SetItemValue(r, 11, f5, pr->ccf10SpaAdded());
        }
    }
    // Taken before the totals row is appended, so that the sums do not include that row. The sums
    // start at row 1, below the titles: with three records they cover rows 1 to 3 and land in row
    // 4.
    const int last = grid.GetRowCount() - 1;
    const int totals = grid.AppendRow();
    grid.SetItemText(totals, 9, u"Totals:"_s);
    // Only the two columns of added amounts are summed; "sum CCF" is already a running total, and
    // its cell in this row holds the label.
    grid.ColumnStatistics(u"sum"_s, 10, 11, 1, last, totals, f5);
    s += grid.Html(u"CCF results"_s);
    s += u"\n"_s;
    const QString target = FormatDouble(u"%0.1f"_s, TargetCcf(stand->siteClass));
    // Built anew on every call, unlike the fixed notes of the other sections, because the texts
    // contain this stand's knowledgebase, variant and target.
    const QString notes[] = {
        u"     <LI>The records are sorted by 'plot', 'rank', 'D-10', 'CCF-10' and 'species name'.  </LI>\n"_s,
        u"     <LI>The column 'source' contains the size-class for the record, for Stump Sprouts the original DBH of the stump is included.  </LI>\n"_s,
        u"     <LI>The column 'count' contains the counts after treatments have been applied.  For New Seedlings this is the count from the '"_s + kb + u"' knowledgebase.  For Root Suckers this is the count from the '"_s + kb + u"' knowledgebase.  </LI>\n"_s,
        u"     <LI>The column 'rank' contains the species ranking for the size-class by the '"_s + kb + u"' knowledgebase.  </LI>\n"_s,
        u"     <LI>The column 'SPA' contains the stems per acre for the record after any treatments have been applied.  For New Seedlings this is the 'count' multiplied by the 'seedling probability from the '"_s + kb + u"' knowledgebase.  For Stump Sprouts this is the 'count' multiplied by the 'stump sprout probability' from the '"_s + kb + u"' knowledgebase.  For Root Suckers this is the 'count' multiplied by the 'root sucker probability' from the '"_s + kb + u"' knowledgebase.  </LI>\n"_s,
        u"     <LI>The column 'D-10' contains the estimated diameter of an open-grown seedling of the species after 10 years, calculated using the '"_s + var + u"' JYR variant.  </LI>\n"_s,
        u"     <LI>The column 'CCF-10' contains the estimated crown competition factor of an open-grown seedling of the species after 10 years, calculated using the '"_s + var + u"' JYR variant.  </LI>\n"_s,
        u"     <LI>The column 'CCF-10spa' contains the crown competition factor (CCF-10) multiplied by the stems per acres (SPA).  </LI>\n"_s,
        u"     <LI>The column 'sum CCF' contains the cumulative sum of the stems per acre crown competition factor (CCF-10spa) in the previous column.  </LI>\n"_s,
        u"     <LI>The column 'Count added' contains the count added to the final result for the plot.  Counts are added to the plot results until the target CCF of "_s + target + u" is exceeded (green background).  The last record that exceeds the target CCF is corrected from the original SPA so that the target CCF is not exceeded (yellow background).  After the target CCF of "_s + target + u" is reached, subsequent records do not add to the final plot results.  </LI>\n"_s,
        u"     <LI>The column 'CCF-10spa added' contains the crown competition factor (CCF-10) multiplied by the final count converted to stems per acre for the plot.  The sum of this column will be the target CCF of "_s + target + u".  </LI>\n"_s,
    };
    s += u"<UL>\n"_s;
    for (const QString& note : notes)
        s += note;
    s += u"</UL>\n"_s;
    return s;
}

// Shows the same records as CcfWalk, reduced to three stages of the count: as tallied, after
// treatments and as kept.
QString FinalResults(const TAVRO3_StandStruct* stand, CReportGrid& grid)
{
    QString s = u"<BR>\n\n\n<H2>Final Results</H2>\n<P>\nThe following table has the results for the plots in the stand.  \n</P>\n"_s;
    grid.Start(0, {"Plot", "Species", "Source", "Rank", "Initial", "Post-Treatment",
                   "Result", "SPA"});
    const QString f4 = u"%0.4f"_s;
    const QString sourceWord = u"source"_s;
    for (const auto& plot : stand->plots) {
        const QString name = HtmlEscape(plot->name);
        for (const auto& pr : plot->results) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, name);
            grid.SetItemText(r, 1, SpeciesLabel(pr->species));
            grid.SetItemText(r, 2, CTAVRO3DataStructs::GetEnumText(pr->source, sourceWord));
            grid.SetItemValue(r, 3, u"%0.0f"_s, pr->rank);
            grid.SetItemValue(r, 4, f4, pr->count());
            grid.SetItemValue(r, 5, f4, pr->expected);
            // Set for every record, including those that added nothing, which CcfWalk leaves
            // blank.
            grid.SetItemValue(r, 6, f4, pr->countAdded());
            // The kept count belongs to one plot; the stand's plot size turns it into stems per
            // acre.
            grid.SetItemValue(r, 7, f4, PerAcre(pr->countAdded(), stand->plotSize));
        }
    }
    const int last = grid.GetRowCount() - 1;
    const int totals = grid.AppendRow();
    grid.SetItemText(totals, 0, u"Totals"_s);
    // Columns 4 to 7 are summed. The rank in column 3 is left out, since a sum of ranks has no
    // meaning.
    grid.ColumnStatistics(u"sum"_s, 4, 7, 1, last, totals, f4);
    grid.SetRowBkColor(totals, kReportHeaderColour);
    s += grid.Html(u"TAVRO Results"_s);
    s += u"\n<UL>\n"_s;
    static const QString kNotes[] = {
        u"     <LI>The column 'Initial' contains the plot count data before any treatments are applied.  </LI>\n"_s,
        u"     <LI>The column 'Post-Treatment' contains the count plot data after treatments are applied.  </LI>\n"_s,
        u"     <LI>The column 'Result' contains the final plot counts.  </LI>\n"_s,
        u"     <LI>The column 'SPA' contains the final plot stem-per-acre values.  </LI>\n"_s,
    };
    for (const QString& note : kNotes)
        s += note;
    s += u"</UL>\n"_s;
    return s;
}

}  // namespace

// Takes the stand as non-const because it is handed to RunStandForReport. A null stand gives an
// empty text, even for a standalone page.
QString HtmlStandDebug(TAVRO3_StandStruct* stand, bool standalone, const ReportEnvironment& env)
{
    if (!stand)
        return QString();
    QString s;
    if (standalone) {
        s += HtmlPageStart(u"TAVRO-3 Debug"_s, env);
        s += u"<H1>Stand Debug Detailed for "_s + HtmlEscape(stand->name) + u"</H1>\n"_s;
    }
    // Both checks must come before the run and the sections, which use the knowledgebase and the
    // variant without testing them again. When one is missing, the page holds a single sentence in
    // place of the report.
    if (!stand->knowledgebase) {
        s += u"<P>The stand has not been assigned to a knowledgebase</P>\n"_s;
    } else if (!stand->ccfVariant) {
        s += u"<P>The JYR variant has not been chosen for the stand</P>\n"_s;
    } else {
        RunStandForReport(stand);
        // The names are escaped once here and handed on in that form, so the sections must not
        // escape them a second time.
        const QString kb = HtmlEscape(stand->knowledgebase->name);
        const QString var = HtmlEscape(stand->ccfVariant->name);
        const QString site = CTAVRO3DataStructs::GetEnumText(stand->siteClass, u"site index"_s);
        s += u"Knowledgebase: <B>"_s + kb + u"</B><BR>\n"_s;
        s += u"JYR variant: <B>"_s + var + u"</B><BR>\n"_s;
        s += u"Target Crown Competition Factor: <B>"_s +
             FormatDouble(u"%0.0f"_s, TargetCcf(stand->siteClass)) + u" per acre</B><BR>\n"_s;
        s += u"Site Index: <B>"_s + site + u"</B><BR>\n"_s;
        s += PlotSizeNotes(stand->plotSize);
        s += u"<BR>\n"_s;

        CReportGrid grid(env);
        Collections c;
        // This call and the next fill c, and the sections after them read it as const. Moving one
        // of those ahead would make it report treatments, rows or species as absent.
        s += InitialData(stand, env, &c);
        s += NewSeedlings(stand, &c);
        s += Treatments(grid, c);
        s += KnowledgebaseSettings(stand->knowledgebase, kb, grid, c);
        s += CcfSettings(stand, var, site, grid, c);
        s += CcfWalk(stand, kb, var, grid);
        s += FinalResults(stand, grid);
    }
    // Reached from all three branches, so a standalone page is closed even when the stand could
    // not be run.
    if (standalone)
        s += HtmlPageEnd();
    return s;
}
