// The crown-competition walk of one plot: regeneration sources are made from
// the tallies, stumps, root suckers and new seedlings, ranked by the stand's
// knowledgebase, projected ten years with the stand's crown-competition
// variant, ordered, and kept in that order until the site class's CCF target
// is filled.

#include "model/DataStructs.h"
#include "model/RunOrder.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// One regeneration source; lives only during one walk.
struct CCF_ObsStruct
{
    TAVRO3_SpeciesStruct* species = nullptr;
    const TAVRO3_KbSpeciesStruct* kbSpecies = nullptr;  // never null
    const CCF_SpeciesStruct* ccfSpecies = nullptr;      // may be null
    int source = 0;
    int count = 0;
    double expected = 0.0;
    double spa = 0.0;
    double stumpDbh = 0.0;
    int rank = 0;
    double d10 = 0.0;
    double ccf10 = 0.0;
};

// The sort key of a source, as numbers: rank (unranked last), then 100000
// minus DBH and minus CCF, compared as written with eight decimals, then the
// common name regardless of case (a-z). Equal keys keep creation order.
struct SourceKey
{
    int rank = 0;
    double dbhKey = 0.0;
    double ccfKey = 0.0;
    const QString* name = nullptr;
    int index = 0;
};

// Ranks beyond the knowledgebase's 0 to 8 come from unvalidated data; they
// are clamped here so that they still order by number.
int RankKey(int rank)
{
    const int r = std::min(rank, 8);
    return r > 0 ? r : 999;
}

bool KeyLess(const SourceKey& a, const SourceKey& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (const int c = CompareRounded8(a.dbhKey, b.dbhKey))
        return c < 0;
    if (const int c = CompareRounded8(a.ccfKey, b.ccfKey))
        return c < 0;
    return AsciiCompareNoCase(*a.name, *b.name) < 0;
}

double CcfTarget(int siteClass)
{
    switch (siteClass) {
    case 1: return 219.0;
    case 2: return 190.0;
    case 3: return 166.0;
    default: return 0.0;
    }
}

// DBH and CCF per stem after ten years for the stand's site class; 0 and 0
// without a row or outside site classes 1 to 3.
void Projection(const CCF_SpeciesStruct* row, int siteClass, double* d10, double* ccf10)
{
    *d10 = 0.0;
    *ccf10 = 0.0;
    if (!row)
        return;
    switch (siteClass) {
    case 1: *d10 = row->dbhSite1; *ccf10 = row->ccfSite1; break;
    case 2: *d10 = row->dbhSite2; *ccf10 = row->ccfSite2; break;
    case 3: *d10 = row->dbhSite3; *ccf10 = row->ccfSite3; break;
    default: break;
    }
}

// The rows a species uses in the variant, looked up once per species and class.
class RowCache
{
public:
    explicit RowCache(const CCF_VariantStruct* variant) : m_variant(variant) {}

    const CCF_SpeciesStruct* Find(const TAVRO3_SpeciesStruct* species, int sourceType)
    {
        Entry* entry = nullptr;
        for (Entry& e : m_entries)
            if (e.species == species) {
                entry = &e;
                break;
            }
        if (!entry) {
            m_entries.push_back(Entry{species, {}, {}});
            entry = &m_entries.back();
        }
        const int slot = sourceType - TAVRO3_SMALL_SEEDLINGS;
        if (slot < 0 || slot >= 6)
            return CTAVRO3DataStructs::FindCCFSpecies(m_variant, species, sourceType);
        if (!entry->known[slot]) {
            entry->rows[slot] = CTAVRO3DataStructs::FindCCFSpecies(m_variant, species, sourceType);
            entry->known[slot] = true;
        }
        return entry->rows[slot];
    }

private:
    struct Entry
    {
        const TAVRO3_SpeciesStruct* species;
        const CCF_SpeciesStruct* rows[6];
        bool known[6];
    };
    const CCF_VariantStruct* m_variant;
    std::vector<Entry> m_entries;
};

}  // namespace

bool CTAVRO3DataStructs::RunCCF(TAVRO3_PlotStruct* plot)
{
    if (!plot || !plot->owner)
        return false;
    const TAVRO3_StandStruct* stand = plot->owner;
    const TAVRO3_KnowledgebaseStruct* kb = stand->knowledgebase;
    const CCF_VariantStruct* variant = stand->ccfVariant;
    if (!kb || !variant || !stand->owner)
        return false;
    // Stems per acre divide by the plot size.
    const double plotSize = stand->plotSize;
    if (!std::isfinite(plotSize) || plotSize <= 0.0)
        return false;

    RowCache rows(variant);
    std::vector<CCF_ObsStruct> sources;
    sources.reserve(plot->observations.size() * 4 + stand->newSeedlings.size());

    // Seedlings by size and stumps of every tally row.
    for (const auto& obs : plot->observations) {
        TAVRO3_SpeciesStruct* species = obs->species;
        if (!species)
            continue;
        const TAVRO3_KbSpeciesStruct* kbRow = kb->rowsBySymbol.value(species->symbol, nullptr);
        if (!kbRow)
            continue;
        const struct {
            int type;
            double post;
            int tally;
            int rank;
        } sizes[3] = {
            {TAVRO3_SMALL_SEEDLINGS, obs->postSmSeed, obs->smSeed, kbRow->smSeedRank},
            {TAVRO3_MEDIUM_SEEDLINGS, obs->postMdSeed, obs->mdSeed, kbRow->mdSeedRank},
            {TAVRO3_LARGE_SEEDLINGS, obs->postLgSeed, obs->lgSeed, kbRow->lgSeedRank},
        };
        for (const auto& s : sizes) {
            if (!(s.post > 0.0) || s.rank <= 0)
                continue;
            CCF_ObsStruct src;
            src.species = species;
            src.kbSpecies = kbRow;
            src.source = s.type;
            src.count = s.tally;
            src.expected = s.post;
            src.spa = src.expected / plotSize;
            src.ccfSpecies = rows.Find(species, s.type);
            sources.push_back(src);
        }
        if (kbRow->stumpRank <= 0)
            continue;
        for (double dbh : obs->dbhList) {
            if (!(dbh > 0.0))
                continue;
            double p = 0.0;
            if (kbRow->stumpProb > 0.0)
                p = kbRow->stumpProb;
            else if (kbRow->stumpB0 != 0.0 || kbRow->stumpB1 != 0.0)
                p = 1.0 / (1.0 + std::exp(-(kbRow->stumpB0 + kbRow->stumpB1 * dbh)));
            CCF_ObsStruct src;
            src.species = species;
            src.kbSpecies = kbRow;
            src.source = TAVRO3_STUMP_SPROUTS;
            src.count = 1;
            src.stumpDbh = dbh;
            src.expected = obs->stumpSurvival * p;
            src.spa = src.expected / plotSize;
            src.ccfSpecies = rows.Find(species, TAVRO3_STUMP_SPROUTS);
            sources.push_back(src);
        }
    }

    // Root suckers: at most one source per species that has a seedling or
    // stump source on the plot. The sucker belongs to the source's species.
    std::vector<const TAVRO3_SpeciesStruct*> withSuckers;
    const size_t tallied = sources.size();
    for (size_t i = 0; i < tallied; ++i) {
        const CCF_ObsStruct& from = sources[i];
        const TAVRO3_KbSpeciesStruct* kbRow = from.kbSpecies;
        if (!(kbRow->rootProb > 0.0))
            continue;
        if (std::find(withSuckers.begin(), withSuckers.end(), from.species) != withSuckers.end())
            continue;
        withSuckers.push_back(from.species);
        CCF_ObsStruct src;
        src.species = from.species;
        src.kbSpecies = kbRow;
        src.source = TAVRO3_ROOT_SUCKERS;
        src.count = kbRow->rootCount;
        src.expected = kbRow->rootCount * kbRow->rootProb * (plotSize / 0.01);
        src.spa = src.expected / plotSize;
        src.ccfSpecies = rows.Find(from.species, TAVRO3_ROOT_SUCKERS);
        sources.push_back(src);
    }

    // New seedlings of the stand's list; they need a crown-competition row.
    for (TAVRO3_SpeciesStruct* species : stand->newSeedlings) {
        if (!species)
            continue;
        const TAVRO3_KbSpeciesStruct* kbRow = kb->rowsBySymbol.value(species->symbol, nullptr);
        const CCF_SpeciesStruct* row = rows.Find(species, TAVRO3_NEW_SEEDLINGS);
        if (!kbRow || !row || kbRow->seedRank <= 0)
            continue;
        CCF_ObsStruct src;
        src.species = species;
        src.kbSpecies = kbRow;
        src.ccfSpecies = row;
        src.source = TAVRO3_NEW_SEEDLINGS;
        src.count = kbRow->seedCount;
        src.expected = kbRow->seedCount * kbRow->seedProb * (plotSize / 0.01);
        src.spa = src.expected / plotSize;
        sources.push_back(src);
    }

    // Rank, projection and sort key of every source.
    std::vector<SourceKey> keys(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        CCF_ObsStruct& src = sources[i];
        const TAVRO3_KbSpeciesStruct* kbRow = src.kbSpecies;
        switch (src.source) {
        case TAVRO3_SMALL_SEEDLINGS: src.rank = kbRow->smSeedRank; break;
        case TAVRO3_MEDIUM_SEEDLINGS: src.rank = kbRow->mdSeedRank; break;
        case TAVRO3_LARGE_SEEDLINGS: src.rank = kbRow->lgSeedRank; break;
        case TAVRO3_STUMP_SPROUTS: src.rank = kbRow->stumpRank; break;
        case TAVRO3_NEW_SEEDLINGS:
            src.rank = kbRow->seedProb > 0.0 && kbRow->seedCount > 0 ? kbRow->seedRank : 0;
            break;
        case TAVRO3_ROOT_SUCKERS:
            src.rank = kbRow->rootProb > 0.0 && kbRow->rootCount > 0 ? kbRow->rootRank : 0;
            break;
        default: break;
        }
        Projection(src.ccfSpecies, stand->siteClass, &src.d10, &src.ccf10);
        keys[i] = SourceKey{RankKey(src.rank), 100000.0 - src.d10, 100000.0 - src.ccf10,
                            &src.species->commonName, int(i)};
    }
    std::stable_sort(keys.begin(), keys.end(), KeyLess);

    // The walk: keep stems in order until the target is filled.
    const double target = CcfTarget(stand->siteClass);
    double sumCcf = 0.0;
    plot->results.reserve(plot->results.size() + sources.size());
    for (const SourceKey& key : keys) {
        const CCF_ObsStruct& src = sources[size_t(key.index)];
        const double s = src.spa * src.ccf10;
        double kept = 0.0;
        if (target > sumCcf + s)
            kept = src.spa;
        else if (target > sumCcf)
            kept = src.spa * (target - sumCcf) / s;
        auto result = std::make_unique<TAVRO3_PlotResultsStruct>();
        result->plot = plot;
        result->species = src.species;
        result->source = src.source;
        result->rank = src.rank;
        result->count = src.count;
        result->countAdded = kept * plotSize;
        result->expected = src.expected;
        result->spa = src.spa;
        result->stumpDbh = src.stumpDbh;
        result->d10 = src.d10;
        result->ccf10 = src.ccf10;
        result->ccf10Spa = s;
        result->sumCcf = sumCcf + s;
        result->ccf10SpaAdded = kept * src.ccf10;
        if (!src.ccfSpecies)
            result->ccfRow = QStringLiteral("not found");
        else if (src.ccfSpecies->species != src.species)
            result->ccfRow = src.ccfSpecies->symbol;
        plot->results.push_back(std::move(result));
        sumCcf += s;
    }
    return true;
}
