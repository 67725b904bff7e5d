// The crown-competition walk of one plot: regeneration sources are made from
// the tallies, stumps, root suckers and new seedlings, ranked by the stand's
// knowledgebase, projected ten years with the stand's crown-competition
// variant, ordered, and kept in that order until the site class's CCF target
// is filled.

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RunOrder.h"
#include "model/RunWalk.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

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
    int entry = 0;  // the species' entry in the walk context
};

// Sources are ordered by rank (unranked last), then by 100000 minus DBH and
// minus CCF as written with eight decimals ("%15.8f"), then by common name
// regardless of case (a-z), then in creation order: the order of the text
// keys "%d " rank, "%15.8f  " 100000-DBH, "%15.8f  " 100000-CCF, name,
// sorted stably. Ranks beyond the knowledgebase's 0 to 8 (unvalidated data)
// order as if clamped, so that they still order by number.
int RankKey(int rank)
{
    const int r = std::min(rank, 8);
    return r > 0 ? r : 999;
}

// The key as one integer: rank, then the order of the source's (DBH, CCF,
// common name) among the stand's, then the creation index. Exact whenever
// the projections print within "%15.8f"'s width (every built-in row does).
uint64_t PackedKey(int rankKey, uint32_t projectionOrder, uint32_t index)
{
    return (uint64_t(rankKey) << 54) | (uint64_t(projectionOrder) << 32) | index;
}

// The same order from the numbers themselves, for projections outside that
// range (or NaN).
struct NumberKey
{
    int rank;
    uint32_t index;
    double dbhKey;
    double ccfKey;
    const TAVRO3_SpeciesStruct* species;
};

bool NumberLess(const NumberKey& a, const NumberKey& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (const int c = CompareRounded8(a.dbhKey, b.dbhKey))
        return c < 0;
    if (const int c = CompareRounded8(a.ccfKey, b.ccfKey))
        return c < 0;
    if (a.species != b.species)
        if (const int c = AsciiCompareNoCase(a.species->commonName, b.species->commonName))
            return c < 0;
    return a.index < b.index;
}

// x in units of the eighth decimal as "%.8f" writes it; false outside
// 0 <= x < 1e6, where the text key no longer has a fixed width.
bool Units8(double x, uint64_t* units)
{
    if (!(x >= 0.0 && x < 1e6))
        return false;
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, x,
                                                 std::chars_format::fixed, 8);
    uint64_t u = 0;
    for (const char* p = text; p < r.ptr; ++p)
        if (*p >= '0' && *p <= '9')
            u = u * 10 + uint64_t(*p - '0');
    *units = u;
    return true;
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

}  // namespace

double TAVRO3_PlotResultsStruct::d10() const
{
    double d = 0.0, c = 0.0;
    Projection(ccfSpecies, siteClass, &d, &c);
    return d;
}

double TAVRO3_PlotResultsStruct::ccf10() const
{
    double d = 0.0, c = 0.0;
    Projection(ccfSpecies, siteClass, &d, &c);
    return c;
}

// The walk's rule: all stems while the target stays above the CCF so far,
// the share that fills it when it lies within this source, else none.
double TAVRO3_PlotResultsStruct::kept() const
{
    const double target = CcfTarget(siteClass);
    const double perAcre = spa();
    const double s = perAcre * ccf10();
    if (target > sumCcfBefore + s)
        return perAcre;
    if (target > sumCcfBefore)
        return perAcre * (target - sumCcfBefore) / s;
    return 0.0;
}

QString TAVRO3_PlotResultsStruct::ccfRow() const
{
    static const QString notFound = QStringLiteral("not found");
    if (!ccfSpecies)
        return notFound;
    if (ccfSpecies->species == species)
        return QString();
    return ccfSpecies->symbol;
}

WalkContext::WalkContext(const TAVRO3_StandStruct* s) : stand(s)
{
    if (!stand)
        return;
    kb = stand->knowledgebase;
    variant = stand->ccfVariant;
    siteClass = stand->siteClass;
    plotSize = stand->plotSize;
    // Stems per acre divide by the plot size.
    m_ready = kb && variant && stand->owner && std::isfinite(plotSize) && plotSize > 0.0;
    m_species.reserve(32);
}

int WalkContext::Index(TAVRO3_SpeciesStruct* species)
{
    const auto it = m_index.constFind(species);
    if (it != m_index.constEnd())
        return it.value();
    Species e;
    e.species = species;
    e.kbRow = kb ? kb->rowsBySymbol.value(species->symbol, nullptr) : nullptr;
    if (e.kbRow && variant)
        for (size_t t = 0; t < kStemSourceCount; ++t) {
            const int type = kStemSources[t].source;
            e.rows[t] = CTAVRO3DataStructs::FindCCFSpecies(variant, species, type);
            e.rank[t] = CTAVRO3DataStructs::GetSourceRank(e.kbRow, type);
            Projection(e.rows[t], siteClass, &e.d10[t], &e.ccf10[t]);
            m_exact = Units8(100000.0 - e.d10[t], &e.dbhUnits[t]) && m_exact;
            m_exact = Units8(100000.0 - e.ccf10[t], &e.ccfUnits[t]) && m_exact;
        }
    const int index = int(m_species.size());
    m_species.push_back(e);
    m_index.insert(species, index);
    m_ordered = false;
    return index;
}

bool WalkContext::PrepareKeys()
{
    if (m_ordered || !m_exact)
        return m_exact;
    // Every (species, source type) by DBH key, CCF key and common name.
    struct Slot
    {
        uint64_t dbh;
        uint64_t ccf;
        const QString* name;
        uint32_t* order;
    };
    std::vector<Slot> all;
    all.reserve(m_species.size() * kStemSourceCount);
    for (Species& e : m_species)
        for (size_t t = 0; t < kStemSourceCount; ++t)
            all.push_back({e.dbhUnits[t], e.ccfUnits[t], &e.species->commonName,
                           &e.projectionOrder[t]});
    auto compare = [](const Slot& a, const Slot& b) {
        if (a.dbh != b.dbh)
            return a.dbh < b.dbh ? -1 : 1;
        if (a.ccf != b.ccf)
            return a.ccf < b.ccf ? -1 : 1;
        return AsciiCompareNoCase(*a.name, *b.name);
    };
    std::sort(all.begin(), all.end(),
              [&](const Slot& a, const Slot& b) { return compare(a, b) < 0; });
    uint32_t order = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0 && compare(all[i - 1], all[i]) != 0)
            ++order;
        *all[i].order = order;
    }
    m_exact = order < (1u << 22);
    m_ordered = true;
    return m_exact;
}

bool CTAVRO3DataStructs::RunCCF(TAVRO3_PlotStruct* plot)
{
    if (!plot || !plot->owner)
        return false;
    WalkContext context(plot->owner);
    return WalkPlot(plot, &context);
}

bool WalkPlot(TAVRO3_PlotStruct* plot, WalkContext* context, std::vector<int>* entries)
{
    if (!plot || !context || plot->owner != context->stand || !context->Ready())
        return false;
    WalkContext& ctx = *context;
    const unsigned walk = ++ctx.walks;
    const double plotSize = ctx.plotSize;
    // Working lists kept from walk to walk, so that a plot's walk allocates
    // only its results.
    thread_local std::vector<CCF_ObsStruct> sources;
    thread_local std::vector<uint32_t> order;
    thread_local std::vector<uint64_t> keys;
    sources.clear();
    sources.reserve(plot->observations.size() * 4 + ctx.stand->newSeedlings.size());

    auto makeSource = [&](int entryIndex, const WalkContext::Species& e, int type) {
        const int t = SourceSlot(type);
        CCF_ObsStruct src;
        src.species = e.species;
        src.kbSpecies = e.kbRow;
        src.ccfSpecies = e.rows[t];
        src.source = type;
        src.rank = e.rank[t];
        src.d10 = e.d10[t];
        src.ccf10 = e.ccf10[t];
        src.entry = entryIndex;
        return src;
    };

    // Seedlings by size and stumps of every tally row.
    for (const auto& obs : plot->observations) {
        if (!obs->species)
            continue;
        const int index = ctx.Index(obs->species);
        const WalkContext::Species& e = ctx.At(index);
        const TAVRO3_KbSpeciesStruct* kbRow = e.kbRow;
        if (!kbRow)
            continue;
        for (const StemSource& s : kCountedSources) {
            const double post = (*obs).*s.treated;
            if (!(post > 0.0) || e.rank[SourceSlot(s.source)] <= 0)
                continue;
            CCF_ObsStruct src = makeSource(index, e, s.source);
            src.count = (*obs).*s.count;
            src.expected = post;
            src.spa = src.expected / plotSize;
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
            CCF_ObsStruct src = makeSource(index, e, TAVRO3_STUMP_SPROUTS);
            src.count = 1;
            src.stumpDbh = dbh;
            src.expected = obs->stumpSurvival * p;
            src.spa = src.expected / plotSize;
            sources.push_back(src);
        }
    }

    // Root suckers: at most one source per species that has a seedling or
    // stump source on the plot. The sucker belongs to the source's species.
    const size_t tallied = sources.size();
    for (size_t i = 0; i < tallied; ++i) {
        const int index = sources[i].entry;
        WalkContext::Species& e = ctx.At(index);
        const TAVRO3_KbSpeciesStruct* kbRow = sources[i].kbSpecies;
        if (!(kbRow->rootProb > 0.0) || e.suckerWalk == walk)
            continue;
        e.suckerWalk = walk;
        CCF_ObsStruct src = makeSource(index, e, TAVRO3_ROOT_SUCKERS);
        src.count = kbRow->rootCount;
        src.expected = kbRow->rootCount * kbRow->rootProb * (plotSize / kStandardPlotSize);
        src.spa = src.expected / plotSize;
        sources.push_back(src);
    }

    // New seedlings of the stand's list; they need a crown-competition row.
    for (TAVRO3_SpeciesStruct* species : ctx.stand->newSeedlings) {
        if (!species)
            continue;
        const int index = ctx.Index(species);
        const WalkContext::Species& e = ctx.At(index);
        const TAVRO3_KbSpeciesStruct* kbRow = e.kbRow;
        const int t = SourceSlot(TAVRO3_NEW_SEEDLINGS);
        if (!kbRow || !e.rows[t] || kbRow->seedRank <= 0)
            continue;
        CCF_ObsStruct src = makeSource(index, e, TAVRO3_NEW_SEEDLINGS);
        src.count = kbRow->seedCount;
        src.expected = kbRow->seedCount * kbRow->seedProb * (plotSize / kStandardPlotSize);
        src.spa = src.expected / plotSize;
        sources.push_back(src);
    }

    // The order of the sources.
    order.resize(sources.size());
    if (ctx.PrepareKeys()) {
        keys.resize(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            const CCF_ObsStruct& src = sources[i];
            const uint32_t projection =
                ctx.At(src.entry).projectionOrder[SourceSlot(src.source)];
            keys[i] = PackedKey(RankKey(src.rank), projection, uint32_t(i));
        }
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = uint32_t(keys[i]);
    } else {
        std::vector<NumberKey> numberKeys(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            const CCF_ObsStruct& src = sources[i];
            numberKeys[i] = NumberKey{RankKey(src.rank), uint32_t(i), 100000.0 - src.d10,
                                      100000.0 - src.ccf10, src.species};
        }
        std::sort(numberKeys.begin(), numberKeys.end(), NumberLess);
        for (size_t i = 0; i < numberKeys.size(); ++i)
            order[i] = numberKeys[i].index;
    }

    // The walk: keep stems in order until the target is filled. The record
    // keeps what the kept stems follow from (TAVRO3_PlotResultsStruct::kept).
    const qint8 siteClass = qint8(ctx.siteClass >= 1 && ctx.siteClass <= 3 ? ctx.siteClass : 0);
    double sumCcf = 0.0;
    plot->results.reserve(plot->results.size() + sources.size());
    if (entries)
        entries->reserve(entries->size() + sources.size());
    TAVRO3_PlotResultsStruct result;
    result.plot = plot;
    result.plotSize = plotSize;
    result.siteClass = siteClass;
    for (uint32_t i : order) {
        const CCF_ObsStruct& src = sources[i];
        result.species = src.species;
        result.ccfSpecies = src.ccfSpecies;
        result.expected = src.expected;
        result.sumCcfBefore = sumCcf;
        result.countOrStumpDbh = src.source == TAVRO3_STUMP_SPROUTS ? src.stumpDbh : double(src.count);
        result.rank = src.rank;
        result.source = qint8(src.source);
        plot->results.append(result);
        if (entries)
            entries->push_back(src.entry);
        sumCcf += src.spa * src.ccf10;
    }
    return true;
}
