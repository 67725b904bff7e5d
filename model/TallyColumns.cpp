// The tally's columns, one table: what each column holds, its titles and
// positions in every place that shows it, the status-bar text, its formats,
// the kind a typed value must be, the size class it counts (whose
// knowledgebase rank and results are in StemSources.h) and its name, group
// and clamp in the document file. The document file's column list and the
// shown columns are both read from it.

#include "model/ColumnNames.h"
#include "model/RowColumns.h"

#include <array>

namespace {

using Obs = TAVRO3_ObsStruct;
using namespace column_names;

double stumpCount(const Obs& o) { return double(o.dbhList.size()); }

// A seedling class's count, at the same position in the grid, the listing
// and the debug report, after the species in the results reports and first
// in the stand summary; reportTitle in the debug report and after.
constexpr RowColumn<Obs> SeedlingCount(int Obs::*member, int source, const char* gridTitle,
                                       const char* listingTitle, const char* reportTitle,
                                       int position, const char* hint, const char16_t* fileKey)
{
    return {.member = member,
            .source = source,
            .titles = {gridTitle, listingTitle, reportTitle, nullptr, reportTitle, reportTitle},
            .positions = {position, position, position, -1, position - 1, position - 2},
            .hint = hint,
            .gridFormat = "%d",
            .reportFormat = "%d",
            .editor = ColumnEditor::Value,
            .kind = ValueKind::Count,
            .fileKey = fileKey,
            .fileGroup = 1,
            .clamp = FieldClamp::Count};
}

// Titles and positions: grid, data listing, debug report, (not on the
// submission page), results reports, stand summary. The file columns in file
// order.
constexpr RowColumn<Obs> kObs[] = {
    {.titles = {"Plot", "Plot", "Plot", nullptr},
     .positions = {0, 0, 0, -1},
     .hint = "Plot Number"},
    {.member = &Obs::species,
     .titles = {"Species", "Species", "Species", nullptr, "Species"},
     .positions = {1, 1, 1, -1, 0},
     .hint = "Species",
     .editor = ColumnEditor::Species,
     .fileKey = u"species"},
    // Germinants: files older than 1.1.0 list them with the small seedlings.
    {.fileKey = u"germ", .fileGroup = 1},
    SeedlingCount(&Obs::smSeed, TAVRO3_SMALL_SEEDLINGS, "Small Seedling", "Small Seedlings",
                  "Sm Seedlings", 2, "count of Small Seedlings (<2 ft)", u"smSeed"),
    SeedlingCount(&Obs::mdSeed, TAVRO3_MEDIUM_SEEDLINGS, "Medium Seedling", "Medium Seedlings",
                  "Md Seedlings", 3, "count of Medium Seedlings (2-4 ft)", u"mdSeed"),
    SeedlingCount(&Obs::lgSeed, TAVRO3_LARGE_SEEDLINGS, "Large Seedling", "Large Seedlings",
                  "Lg Seedlings", 4, "count of Large Seedlings (>4 ft and <1.5 dbh)", u"lgSeed"),
    {.source = TAVRO3_STUMP_SPROUTS,
     .titles = {nullptr, nullptr, nullptr, nullptr, "Stump", "Stump sprouts"},
     .positions = {-1, -1, -1, -1, 4, 3},
     .hint = "count of Stump Sprouts",
     .gridFormat = "%d",
     .reportFormat = "%0.0f",
     .kind = ValueKind::Count,
     .computed = stumpCount},
    {.member = &Obs::dbhList,
     .titles = {"Stump Sprout DBH list", "Stump Sprouts", "Stump DBH (in.)", nullptr,
                "Stump DBH (in.)"},
     .positions = {5, 5, 5, -1, 5},
     .hint = "comma-delimited list of Stump Sprout DBHs",
     .editor = ColumnEditor::Value,
     .kind = ValueKind::DiameterList,
     .fileKey = u"dbhList",
     .fileGroup = 2,
     .clamp = FieldClamp::Diameters},
};

constexpr size_t kFileColumnCount = [] {
    size_t n = 0;
    for (const RowColumn<Obs>& c : kObs)
        n += c.fileKey != nullptr;
    return n;
}();

constexpr std::array<RowField<Obs>, kFileColumnCount> kObsFields = [] {
    std::array<RowField<Obs>, kFileColumnCount> fields{};
    size_t i = 0;
    for (const RowColumn<Obs>& c : kObs)
        if (c.fileKey)
            fields[i++] = {c.fileKey, c.fileGroup, c.member, c.clamp};
    return fields;
}();

// Germinants count as small seedlings, whatever column comes later.
constexpr ColumnRule<Obs> kObsRules[] = {
    {speciesName, &Obs::species},
    {[](QStringView n) { return has(n, u"germ"); }, &Obs::smSeed, ColumnUse::AddAfterRow},
    {sapSmall, &Obs::smSeed, ColumnUse::Add},
    {sapMedium, &Obs::mdSeed},
    {sapLarge, &Obs::lgSeed},
    {seedSmall, &Obs::smSeed},
    {seedMedium, &Obs::mdSeed},
    {seedLarge, &Obs::lgSeed},
    {[](QStringView n) { return has(n, u"dbh"); }, &Obs::dbhList},
};

}  // namespace

const RowColumns<Obs> kObsColumns{kObs};
const RowTable<Obs> kObsRowTable{u"Observation fields", u"Observation field delimiter",
                                 kObsFields, kObsRules};
