/*
 * Builds a catalogue of variants and species from three TSV tables and answers species look-ups in
 * it. The constructors lead to BuildTables, which fills owning lists and, beside them, hashes of
 * plain pointers to the same objects. The look-ups only read one variant. A symbol look-up can go
 * on to the category look-up, which tries a list of alpha codes in turn, so both rest on the keys
 * BuildTables stores.
 */
#include "variants/VariantTable.h"

#include "platform/Tsv.h"
#include "variants/VariantData.h"

namespace {

// Of the group symbols, only this one is resolved again by FindSpeciesByPlants; a species with 2TE
// or 2TD is returned as found.
const QString kGroupOther = QStringLiteral("2TREE");

}  // namespace

JYR_TableSources JYR_TableSources::BuiltIn()
{
    // The three views share one type and fill the fields by position, so a swapped pair would
    // still compile.
    return {variants_data::EmbeddedTable(QLatin1StringView("variants")),
            variants_data::EmbeddedTable(QLatin1StringView("variant_species")),
            variants_data::EmbeddedTable(QLatin1StringView("crosswalk"))};
}

JYR_VariantTable::JYR_VariantTable() : JYR_VariantTable(JYR_TableSources::BuiltIn()) {}

JYR_VariantTable::JYR_VariantTable(const JYR_TableSources& sources)
{
    BuildTables(sources);
}

// A table for which ParseTsv returns false, or which lacks a needed column, adds nothing, and the
// build goes on without a report.
void JYR_VariantTable::BuildTables(const JYR_TableSources& sources)
{
    // Variants: a later row with the same code takes the code's map entry.
    TsvTable table;
    if (ParseTsv(sources.variants, &table)) {
        const int code = table.Column(QStringLiteral("code"));
        const int name = table.Column(QStringLiteral("name"));
        if (code >= 0 && name >= 0) {
            for (const QStringList& row : table.rows) {
                auto variant = std::make_unique<JYR_VariantStruct>();
                variant->code = row[code];
                variant->name = row[name];
                // The pointer is stored before the move, which leaves variant null; the object
                // itself stays put as the vector grows. Where two rows share a code, the earlier
                // variant remains in the list but gets no species, because species rows find their
                // variant through this map.
                variantsByCode.insert(variant->code, variant.get());
                variants.push_back(std::move(variant));
            }
        }
    }

    // Species: rows of an unknown variant are skipped; a later row takes a
    // repeated alpha code or symbol in the maps, while the list keeps both.
    if (ParseTsv(sources.species, &table)) {
        const int cVariant = table.Column(QStringLiteral("variant"));
        const int cNumber = table.Column(QStringLiteral("number"));
        const int cAlpha = table.Column(QStringLiteral("alpha"));
        const int cQob = table.Column(QStringLiteral("qob"));
        const int cSymbol = table.Column(QStringLiteral("symbol"));
        const int cCommon = table.Column(QStringLiteral("common"));
        const int cScientific = table.Column(QStringLiteral("scientific"));
        if (cVariant >= 0 && cNumber >= 0 && cAlpha >= 0 && cQob >= 0 && cSymbol >= 0
            && cCommon >= 0 && cScientific >= 0) {
            for (const QStringList& row : table.rows) {
                JYR_VariantStruct* variant = variantsByCode.value(row[cVariant]);
                if (!variant)
                    continue;
                auto species = std::make_unique<JYR_VariantSpeciesStruct>();
                species->owner = variant;
                species->number = row[cNumber].toInt();
                species->alphaCode = row[cAlpha];
                species->qobCode = row[cQob].toInt();
                species->symbol = row[cSymbol];
                species->commonName = row[cCommon];
                species->scientificName = row[cScientific];
                variant->speciesByAlpha.insert(species->alphaCode, species.get());
                variant->speciesBySymbol.insert(species->symbol, species.get());
                variant->speciesList.push_back(std::move(species));
            }
        }
    }

    // Crosswalk: each column names its variant by code (a column of an unknown
    // variant is ignored); a cell that names a species of the variant maps the
    // row's symbol to it, replacing any entry. Nothing is ever removed.
    if (ParseTsv(sources.crosswalk, &table)) {
        const int cSymbol = table.Column(QStringLiteral("symbol"));
        if (cSymbol >= 0) {
            std::vector<std::pair<int, JYR_VariantStruct*>> columns;
            for (int c = 0; c < table.columns.size(); ++c) {
                // With headings symbol, QZ, QX, origin and both variants known, this keeps index 1
                // for QZ and 2 for QX; the other two drop out as long as no variant has such a
                // code.
                if (JYR_VariantStruct* variant = variantsByCode.value(table.columns[c]))
                    columns.emplace_back(c, variant);
            }
            for (const QStringList& row : table.rows) {
                for (const auto& [c, variant] : columns) {
                    // Needs the species loaded first. Only the map changes: the species keeps its
                    // own symbol, which can then differ from the key.
                    if (JYR_VariantSpeciesStruct* species = variant->speciesByAlpha.value(row[c]))
                        variant->speciesBySymbol.insert(row[cSymbol], species);
                }
            }
        }
    }
}

const JYR_VariantSpeciesStruct* JYR_VariantStruct::FindSpeciesByAlpha(
    const JYR_VariantStruct* variant, QString alphaCode)
{
    if (!variant)
        return nullptr;
    alphaCode = alphaCode.trimmed().toUpper();
    return variant->speciesByAlpha.value(alphaCode);
}

const JYR_VariantSpeciesStruct* JYR_VariantStruct::FindSpeciesByPlants(
    const JYR_VariantStruct* variant, QString symbol)
{
    if (!variant)
        return nullptr;
    symbol = symbol.trimmed().toUpper();
    const JYR_VariantSpeciesStruct* species = variant->speciesBySymbol.value(symbol);
    if (!species)
        return nullptr;
    // Tests the species' own symbol, not the typed one, since the crosswalk can map an ordinary
    // symbol to a catch-all. The common name serves as both texts: in QX, "Commercial hardwood"
    // tries CH, then OH. OT is tried whatever the name says, so the result may be another group
    // than the mapped one.
    if (species->symbol == kGroupOther) {
        // A catch-all group is resolved again by its name; when that finds
        // nothing, the group the symbol maps to still stands for it.
        if (const JYR_VariantSpeciesStruct* byCategory =
                FindSpeciesByCategory(variant, species->commonName, species->commonName))
            return byCategory;
    }
    return species;
}

const JYR_VariantSpeciesStruct* JYR_VariantStruct::FindSpeciesByGenus(
    const JYR_VariantStruct* variant, QString genus)
{
    if (!variant)
        return nullptr;
    genus = genus.trimmed().toLower();
    const qsizetype n = genus.size();
    for (const auto& species : variant->speciesList) {
        const QString& name = species->scientificName;
        // Keeps "Pinus spp." and one-word or empty names but skips "Pinus strobus". Empty search
        // text makes n 0 and so matches the first name kept.
        const bool genusLevel =
            name.indexOf(QLatin1StringView("spp.")) > 0 || !name.contains(u' ');
        if (genusLevel && name.left(n).compare(genus, Qt::CaseInsensitive) == 0)
            return species.get();
    }
    return nullptr;
}

const JYR_VariantSpeciesStruct* JYR_VariantStruct::FindSpeciesByCategory(
    const JYR_VariantStruct* variant, QString classText, QString woodText)
{
    if (!variant)
        return nullptr;
    classText = classText.toLower();
    woodText = woodText.toLower();
    const auto has = [](const QString& text, const char* word) {
        return text.contains(QLatin1StringView(word));
    };
    if (has(classText, "non") && has(classText, "comm"))
        classText = QStringLiteral("non-commercial");
    if (!has(classText, "non") && has(classText, "comm"))
        classText = QStringLiteral("commercial");
    // Hard is tested first and replaces the whole text, so "hardwood and softwood" ends as hard.
    if (has(woodText, "hard"))
        woodText = QStringLiteral("hard");
    if (has(woodText, "soft"))
        woodText = QStringLiteral("soft");

    const QString& code = variant->code;
    const bool hard = woodText == QLatin1StringView("hard");
    // The order is the preference. QX with non-commercial hard tries NC, OH, OT, NC; QZ with soft
    // tries OS, OT, UH. A code the variant lacks is passed over.
    const struct {
        bool when;
        const char* alpha;
    } steps[] = {
        {classText == QLatin1StringView("non-commercial") && hard
             && (code == QLatin1StringView("QZ") || code == QLatin1StringView("QX")
                 || code == QLatin1StringView("QW")),
         "NC"},
        {classText == QLatin1StringView("commercial") && hard && code == QLatin1StringView("QX"),
         "CH"},
        {woodText == QLatin1StringView("soft"), "OS"},
        {hard, "OH"},
        {true, "OT"},
        {code == QLatin1StringView("QZ"), "UH"},
        {code == QLatin1StringView("QX"), "NC"},
        {code == QLatin1StringView("QW"), "NC"},
    };
    for (const auto& step : steps) {
        if (!step.when)
            continue;
        if (const JYR_VariantSpeciesStruct* species =
                FindSpeciesByAlpha(variant, QString::fromLatin1(step.alpha)))
            return species;
    }
    return nullptr;
}
