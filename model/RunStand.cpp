// The stand run: treatments, the crown-competition walk of every plot, and
// the per-species stand results.

#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RunOrder.h"
#include "model/RunWalk.h"
#include "model/RowColumns.h"
#include "model/StemSources.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace {

// Stand results order by result total, then initial total (both descending,
// as written with eight decimals), plot count descending, common name
// regardless of case (a-z), then creation order. Comparing the numbers keeps
// totals above 100000 in order, where a text key would turn negative.
struct ResultKey
{
    // The numeric keys are a constant less the value, so an ascending sort puts larger values
    // first: totals of 250 and 40 become 99750 and 99960.
    double resultKey;
    double initialKey;
    int plotKey;
    const QString* name;
    // Position in the unsorted results, used to fetch the record after the sort; ResultLess does
    // not compare it.
    size_t index;
};

bool ResultLess(const ResultKey& a, const ResultKey& b)
{
    if (const int c = CompareRounded8(a.resultKey, b.resultKey))
        return c < 0;
    if (const int c = CompareRounded8(a.initialKey, b.initialKey))
        return c < 0;
    if (a.plotKey != b.plotKey)
        return a.plotKey < b.plotKey;
    // Equal names make neither key less, which leaves creation order to the stable sort.
    return AsciiCompareNoCase(*a.name, *b.name) < 0;
}

// Reads initialTotal and resultTotal, so both must be filled in first. Only the owning pointers
// move; the records stay where they are, and the raw pointers in resultsBySpecies remain valid.
void SortResults(TAVRO3_StandStruct* stand)
{
    // Static because the keys hold its address for results without a species.
    static const QString noName;
    auto& results = stand->results;
    std::vector<ResultKey> keys;
    keys.reserve(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        const TAVRO3_StandResultsStruct* r = results[i].get();
        keys.push_back({100000.0 - r->resultTotal, 100000.0 - r->initialTotal,
                        10000 - int(r->tallyPlots.size()),
                        r->species ? &r->species->commonName : &noName, i});
    }
    std::stable_sort(keys.begin(), keys.end(), ResultLess);
    std::vector<std::unique_ptr<TAVRO3_StandResultsStruct>> sorted;
    sorted.reserve(results.size());
    // Each index occurs once among the keys, so no record is taken from a slot already emptied.
    for (const ResultKey& k : keys)
        sorted.push_back(std::move(results[k.index]));
    results = std::move(sorted);
}

// A size class the tally counts, with the column that counts it.
struct TalliedSource
{
    const StemSource* source;
    const RowColumn<TAVRO3_ObsStruct>* column;
};

// Built on the first call and kept. New seedlings and root shoots have no postTally and are left
// out; RunStand counts those from the plot results instead.
const std::vector<TalliedSource>& TalliedSources()
{
    static const std::vector<TalliedSource> tallied = [] {
        std::vector<TalliedSource> all;
        for (const StemSource& s : kStemSources)
            if (const RowColumn<TAVRO3_ObsStruct>* column = TallyColumnOf(s.source);
                column && s.postTally)
                all.push_back({&s, column});
        return all;
    }();
    return tallied;
}

}  // namespace

// Finds the species' record or creates an empty one. The results list owns it and the map only
// points to it, so the two must be cleared together.
TAVRO3_StandResultsStruct* CTAVRO3DataStructs::GetStandResults(TAVRO3_StandStruct* stand,
                                                               TAVRO3_SpeciesStruct* species)
{
    if (!stand || !species)
        return nullptr;
    if (TAVRO3_StandResultsStruct* found = stand->resultsBySpecies.value(species, nullptr))
        return found;
    auto record = std::make_unique<TAVRO3_StandResultsStruct>();
    record->owner = stand;
    record->species = species;
    // Taken before the move below leaves record empty.
    TAVRO3_StandResultsStruct* raw = record.get();
    stand->results.push_back(std::move(record));
    stand->resultsBySpecies.insert(species, raw);
    return raw;
}

// Returns true when at least one plot's walk succeeded. When none did, the stand results still
// hold the tallied stems, totalled and sorted.
bool CTAVRO3DataStructs::RunStand(TAVRO3_StandStruct* stand)
{
    if (!stand)
        return false;
    stand->resultsBySpecies.clear();
    stand->results.clear();

    stand->expansionFactor = PlotExpansionFactor(stand->plotSize);

    // Must come before the tally, because postTally reads the surviving counts and shares that the
    // treatment step writes to the rows.
    if (!ApplyTreatments(stand)) {
        // The stand's results are already empty here; without this the plots would still show
        // those of an earlier run.
        for (const auto& plot : stand->plots)
            plot->results.clear();
        return false;
    }

    // The species' stand results, found once per run through the walk's
    // species entries.
    WalkContext context(stand);
    const std::vector<TalliedSource>& tallied = TalliedSources();
    auto resultsOf = [&](WalkContext::Species& e) {
        if (!e.standResults)
            e.standResults = GetStandResults(stand, e.species);
        return e.standResults;
    };
    std::vector<int> entries;
    bool ran = false;
    for (const auto& plotPtr : stand->plots) {
        TAVRO3_PlotStruct* plot = plotPtr.get();
        // The list keeps its storage from the last run.
        plot->results.clear();
        for (const auto& obs : plot->observations) {
            if (!obs->species)
                continue;
            // The entries live in a vector that can grow when Index meets a new species, so the
            // reference is fetched anew for each row.
            WalkContext::Species& e = context.At(context.Index(obs->species));
            TAVRO3_StandResultsStruct* r = resultsOf(e);
            for (const TalliedSource& t : tallied) {
                r->*t.source->initial += RowColumnValue(*t.column, *obs);
                // A row with four stump diameters and a stumpSurvival of 0.5 adds 4 to the initial
                // stumps and 2 to the post stumps.
                r->*t.source->post += t.source->postTally(*obs);
            }
            // Plots are handled one after another, so remembering the last one is enough to enter
            // a plot once however many rows name the species.
            if (e.lastTallyPlot != plot) {
                r->tallyPlots.insert(plot, 1);
                e.lastTallyPlot = plot;
            }
        }
        // WalkPlot appends to both lists, so both must start empty for entries[i] to belong to
        // plot->results[i].
        entries.clear();
        if (WalkPlot(plot, &context, &entries))
            ran = true;
        for (size_t i = 0; i < plot->results.size(); ++i) {
            const TAVRO3_PlotResultsStruct* result = plot->results[i];
            TAVRO3_StandResultsStruct* r = resultsOf(context.At(entries[i]));
            const StemSource* source = StemSourceOf(result->source);
            if (!source)
                continue;
            r->*source->result += result->countAdded();
            // A source the run adds counts its stems as it walks them.
            if (!source->postTally)
                r->*source->initial += result->count();
        }
    }

    // Totals wait until every plot has been added, and the sort below needs them.
    for (const auto& r : stand->results) {
        r->initialTotal = InitialStemTotal(*r);
        r->resultTotal = ResultStemTotal(*r);
    }
    SortResults(stand);
    return ran;
}

// The context is matched by the words it contains, in any case: value 2 with "Site class" gives
// "medium". The tests are not exclusive, so a later match replaces an earlier text. An unknown
// value or context gives an empty string.
QString CTAVRO3DataStructs::GetEnumText(int value, const QString& context)
{
    QString text;
    const QString word = AsciiLower(context);
    if (word.contains(QLatin1StringView("site"))) {
        switch (value) {
        case 1: text = QStringLiteral("low"); break;
        case 2: text = QStringLiteral("medium"); break;
        case 3: text = QStringLiteral("high"); break;
        default: break;
        }
    }
    if (word.contains(QLatin1StringView("model"))) {
        switch (value) {
        case 1: text = QStringLiteral("Loftis only"); break;
        case 2: text = QStringLiteral("Crown Competition Factor only"); break;
        case 3: text = QStringLiteral("Loftis adjusted for Crown Competition Factor"); break;
        default: break;
        }
    }
    if (word.contains(QLatin1StringView("source"))) {
        if (const StemSource* source = StemSourceOf(value))
            text = QString::fromLatin1(source->name);
    }
    return text;
}
