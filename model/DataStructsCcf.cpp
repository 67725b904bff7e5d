// The data object's crown-competition tables: loading and look-up.

#include "model/CcfTables.h"

#include "model/BuiltinTable.h"
#include "model/DataStructs.h"
#include "model/StemSources.h"
#include "platform/TextUtil.h"

#include <QLatin1StringView>

#include <algorithm>

namespace {

struct VariantEntry
{
    QString code;
    QString name;
};

// One line of the ccf_rows table with its six numbers already read; the size class stays text here
// and becomes a number in LoadCCFTables.
struct RowEntry
{
    QString code;
    QString symbol;
    QString sizeText;
    // Diameter and CCF pairs in the order of numberColumns: values[0] and values[1] are site 1,
    // values[4] and values[5] are site 3.
    double values[6] = {};
};

struct SurrogateEntry
{
    QString symbol;
    QStringList surrogates;  // one per column of surrogateCodes
};

struct BuiltInTables
{
    std::vector<VariantEntry> variants;
    std::vector<RowEntry> rows;
    QStringList surrogateCodes;  // variant codes of the surrogate columns
    std::vector<SurrogateEntry> surrogates;
};

// The rows with their numbers read, once per program run.
const BuiltInTables& Tables()
{
    // A function-local static: the lambda runs on the first call, and the references and pointers
    // callers take into the tables stay good until the program ends.
    static const BuiltInTables tables = [] {
        BuiltInTables t;
        const TsvTable variants = BuiltinTable("ccf_variants");
        const int vCode = variants.Column(QStringLiteral("code"));
        const int vName = variants.Column(QStringLiteral("name"));
        // Column gives a negative index for a missing column; the variants then stay empty instead
        // of being read at a bad index.
        if (vCode >= 0 && vName >= 0)
            for (const QStringList& r : variants.rows)
                t.variants.push_back({r[vCode], r[vName]});

        const TsvTable rows = BuiltinTable("ccf_rows");
        // LoadCCFTables reads the values by position, so a change of order here has to be made
        // there too.
        static const char* const numberColumns[6] = {"dbhSite1", "ccfSite1", "dbhSite2",
                                                     "ccfSite2", "dbhSite3", "ccfSite3"};
        // Slots 0 to 2 are the text columns and 3 to 8 the numbers, which the loop below fills in.
        int columns[9] = {rows.Column(QStringLiteral("variant")),
                          rows.Column(QStringLiteral("symbol")),
                          rows.Column(QStringLiteral("sizeClass"))};
        for (int i = 0; i < 6; ++i)
            columns[3 + i] = rows.Column(QLatin1StringView(numberColumns[i]));
        // One missing column drops all rows, so no row is loaded with some of its numbers unread.
        if (std::all_of(std::begin(columns), std::end(columns), [](int c) { return c >= 0; })) {
            t.rows.reserve(rows.rows.size());
            for (const QStringList& r : rows.rows) {
                RowEntry e{r[columns[0]], r[columns[1]], r[columns[2]]};
                for (int i = 0; i < 6; ++i)
                    e.values[i] = ParseDoublePrefix(r[columns[3 + i]]);
                t.rows.push_back(std::move(e));
            }
        }

        const TsvTable sur = BuiltinTable("surrogates");
        const int sSymbol = sur.Column(QStringLiteral("symbol"));
        std::vector<int> sColumns;
        // Any column other than symbol and origin is taken as a variant code, so a new variant
        // column needs no change here.
        for (int c = 0; c < sur.columns.size(); ++c)
            if (c != sSymbol && sur.columns[c] != QLatin1StringView("origin")) {
                t.surrogateCodes.append(sur.columns[c]);
                sColumns.push_back(c);
            }
        if (sSymbol >= 0)
            for (const QStringList& r : sur.rows) {
                SurrogateEntry e{r[sSymbol], {}};
                // Appended in the order of sColumns, which keeps surrogates[k] under the variant
                // code surrogateCodes[k].
                for (int c : sColumns)
                    e.surrogates.append(r[c]);
                t.surrogates.push_back(std::move(e));
            }
        return t;
    }();
    return tables;
}

// Finds the source whose class text equals the table's text exactly. Sources without a class text
// are passed over, and a text that matches none gives 0.
int SizeClassOf(const QString& text)
{
    for (const StemSource& s : kStemSources)
        if (s.ccfClass && text == QLatin1StringView(s.ccfClass))
            return s.source;
    return 0;
}

// A row key: the size class in decimal followed directly by the symbol.
QString RowKey(int sizeClass, const QString& symbol)
{
    // Class 3 and symbol ABCO give "3ABCO". This branch writes the single digit directly; both
    // branches build the same form of key, which FindCCFSpecies also relies on.
    if (sizeClass >= 0 && sizeClass <= 9) {
        QString key;
        key.reserve(symbol.size() + 1);
        key.append(QChar(u'0' + sizeClass));
        key.append(symbol);
        return key;
    }
    return FormatInt(QStringLiteral("%d"), sizeClass) + symbol;
}

// The map of a built-in variant: its first rowCount rows under their own
// keys, then every species without rows of its own in a class under the key
// of its surrogate's row, from the surrogate columns of the variant.
void BuildRowMap(const CCF_VariantStruct* variant, size_t rowCount,
                 const std::vector<qsizetype>& columns, QHash<QString, CCF_SpeciesStruct*>& map)
{
    // Bounded by both counts, so rows appended after the builder was set are left out and a
    // shortened list is not overrun. Of two rows with the same key the later one stays.
    for (size_t i = 0; i < rowCount && i < variant->rows.size(); ++i) {
        CCF_SpeciesStruct* row = variant->rows[i].get();
        map.insert(RowKey(row->sizeClass, row->symbol), row);
    }
    const BuiltInTables& t = Tables();
    // For symbol X with surrogate Y, class 3 looks up "3Y" and stores that row under "3X" as well.
    // The row itself is shared, so its symbol still reads Y. Entries run in table order, so a key
    // added by an earlier entry can serve as the surrogate of a later one.
    for (const SurrogateEntry& e : t.surrogates)
        for (int c = 2; c <= 5; ++c)
            for (qsizetype column : columns) {
                // A copy of the pointer: the insert may move the map's storage.
                CCF_SpeciesStruct* const row =
                    map.value(RowKey(c, e.surrogates[column]), nullptr);
                // A surrogate without a row in this class adds nothing. Where a variant has
                // several columns, the last one that finds a row wins, because insert replaces the
                // value.
                if (row)
                    map.insert(RowKey(c, e.symbol), row);
            }
}

// The row maps are filled on first use, each from the rows and surrogate
// columns its variant has now.
void SetRowMapBuilders(CTAVRO3DataStructs* data)
{
    // Needs ccfVariantsByCode to point at this object's own variants, since columns are matched to
    // a variant by comparing pointers.
    const BuiltInTables& t = Tables();
    for (const auto& v : data->ccfVariants) {
        std::vector<qsizetype> columns;
        for (qsizetype c = 0; c < t.surrogateCodes.size(); ++c)
            if (CTAVRO3DataStructs::LookupCCFVariant(data, t.surrogateCodes[c]) == v.get())
                columns.push_back(c);
        // The builder runs later, so it captures values and not the loop's references. The raw
        // pointer holds because the variant is on the heap and owns the map that keeps the
        // builder.
        const CCF_VariantStruct* owner = v.get();
        const size_t rowCount = v->rows.size();
        v->rowMap.SetBuilder([owner, rowCount, columns](QHash<QString, CCF_SpeciesStruct*>& map) {
            BuildRowMap(owner, rowCount, columns, map);
        });
    }
}

}  // namespace

// Fills the variants and their rows from the built-in tables and returns the number of variants.
// Once variants are there, further calls change nothing and return the count.
int CTAVRO3DataStructs::LoadCCFTables(CTAVRO3DataStructs* data)
{
    if (!data)
        return 0;
    if (!data->ccfVariants.empty())
        return int(data->ccfVariants.size());
    const BuiltInTables& t = Tables();
    for (const VariantEntry& e : t.variants) {
        auto variant = std::make_unique<CCF_VariantStruct>();
        variant->owner = data;
        variant->code = e.code;
        variant->name = e.name;
        // The pointer is taken before the move below empties the local unique_ptr; the variant
        // itself does not move.
        data->ccfVariantsByCode.insert(variant->code, variant.get());
        data->ccfVariants.push_back(std::move(variant));
    }
    // Rows come in blocks of one variant: the code is compared, not hashed.
    const QString* lastCode = nullptr;
    CCF_VariantStruct* variant = nullptr;
    QHash<QString, TAVRO3_SpeciesStruct*> speciesOf;
    for (const RowEntry& e : t.rows) {
        // lastCode points into the static tables, so it outlasts the loop. A block of an unknown
        // code leaves variant null, and its rows are skipped without another look-up.
        if (!lastCode || *lastCode != e.code) {
            variant = LookupCCFVariant(data, e.code);
            lastCode = &e.code;
        }
        if (!variant)
            continue;
        auto row = std::make_unique<CCF_SpeciesStruct>();
        row->owner = variant;
        row->symbol = e.symbol;
        // A symbol comes back in each variant and size class: look it up once.
        auto found = speciesOf.constFind(e.symbol);
        if (found == speciesOf.cend())
            found = speciesOf.insert(e.symbol, FindSpecies(data, e.symbol));
        // Whatever FindSpecies returned is cached, null included; the row is kept in either case.
        row->species = found.value();
        row->sizeClass = SizeClassOf(e.sizeText);
        row->dbhSite1 = e.values[0];
        row->ccfSite1 = e.values[1];
        row->dbhSite2 = e.values[2];
        row->ccfSite2 = e.values[3];
        row->dbhSite3 = e.values[4];
        row->ccfSite3 = e.values[5];
        variant->rows.push_back(std::move(row));
    }
    // Has to follow the row loop, because the builders record the row counts as they are at this
    // point.
    SetRowMapBuilders(data);
    return int(data->ccfVariants.size());
}

// Copies the tables of one data object into another that has none yet, without reading the
// built-in tables' rows again. speciesOf translates a species of the source into its counterpart;
// it is also handed the null of a row without species.
void CopyBuiltInCCFTables(CTAVRO3DataStructs* to, const CTAVRO3DataStructs* from,
                          const std::function<TAVRO3_SpeciesStruct*(const TAVRO3_SpeciesStruct*)>& speciesOf)
{
    if (!to || !from || !to->ccfVariants.empty())
        return;
    QHash<const CCF_VariantStruct*, CCF_VariantStruct*> copyOf;
    for (const auto& v : from->ccfVariants) {
        auto variant = std::make_unique<CCF_VariantStruct>();
        variant->owner = to;
        variant->code = v->code;
        variant->name = v->name;
        variant->rows.reserve(v->rows.size());
        for (const auto& r : v->rows) {
            // The copy starts with the source's pointers, so owner and species are redirected at
            // once; otherwise they would lead into the other data object.
            auto row = std::make_unique<CCF_SpeciesStruct>(*r);
            row->owner = variant.get();
            row->species = speciesOf(r->species);
            variant->rows.push_back(std::move(row));
        }
        copyOf.insert(v.get(), variant.get());
        to->ccfVariants.push_back(std::move(variant));
    }
    // The copy of the map keeps its layout: no code is hashed again.
    to->ccfVariantsByCode = from->ccfVariantsByCode;
    // The copied values still point at the source's variants and are exchanged here for their
    // copies. The non-const begin detaches the shared hash, so the source's map is not touched.
    for (auto it = to->ccfVariantsByCode.begin(); it != to->ccfVariantsByCode.end(); ++it)
        it.value() = copyOf.value(it.value(), nullptr);
    // Last, because it compares look-ups in ccfVariantsByCode with the new variants, and those
    // match only after the exchange above.
    SetRowMapBuilders(to);
}

CCF_VariantStruct* CTAVRO3DataStructs::LookupCCFVariant(const CTAVRO3DataStructs* data,
                                                        const QString& code)
{
    if (!data)
        return nullptr;
    return data->ccfVariantsByCode.value(code, nullptr);
}

// Turns the source type into a size class and looks up the variant's row map, so a species may get
// the row of its surrogate. Gives null when there is no such row.
CCF_SpeciesStruct* CTAVRO3DataStructs::FindCCFSpecies(const CCF_VariantStruct* variant,
                                                      const TAVRO3_SpeciesStruct* species,
                                                      int sourceType)
{
    if (!variant || !species)
        return nullptr;
    // Types below 2 count as 2; a known source then names the class whose rows it uses, which may
    // differ from its own number.
    int sizeClass = sourceType < 2 ? 2 : sourceType;
    if (const StemSource* source = StemSourceOf(sizeClass))
        sizeClass = source->ccfRows;
    // The key is built on the stack: the walk looks rows up for every plot.
    const QString& symbol = species->symbol;
    char16_t key[64];
    // The digit takes one place, so symbols of up to 63 code units fit; anything longer, or a
    // class of more than one digit, goes through RowKey.
    if (sizeClass < 0 || sizeClass > 9 || symbol.size() >= qsizetype(std::size(key)))
        return variant->rowMap.value(RowKey(sizeClass, symbol), nullptr);
    key[0] = char16_t(u'0' + sizeClass);
    std::copy(symbol.utf16(), symbol.utf16() + symbol.size(), key + 1);
    // fromRawData does not copy the characters, so this string must not outlive key; it serves for
    // the look-up alone.
    return variant->rowMap.value(
        QString::fromRawData(reinterpret_cast<const QChar*>(key), symbol.size() + 1), nullptr);
}
