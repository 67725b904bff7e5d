#pragma once
// The growth simulator's regional variants, their species and the PLANTS
// crosswalk. Built once from tables compiled into the program and read-only
// afterwards.

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct JYR_VariantStruct;

// One species of one variant.
struct JYR_VariantSpeciesStruct
{
    JYR_VariantStruct* owner = nullptr;
    int number = 0;          // the variant's own species number, from 1
    QString alphaCode;       // the code written for the simulator
    QString commonName;
    QString scientificName;  // binomial, "Genus spp.", or empty for a group row
    int qobCode = 0;
    QString symbol;          // PLANTS symbol, or a group symbol "2TE", "2TD", "2TREE"
};

// One regional variant. The look-ups take the variant as their first argument
// and return null for a null variant.
struct JYR_VariantStruct
{
    QString code;
    QString name;
    std::vector<std::unique_ptr<JYR_VariantSpeciesStruct>> speciesList;  // table order; owned
    QHash<QString, JYR_VariantSpeciesStruct*> speciesByAlpha;
    QHash<QString, JYR_VariantSpeciesStruct*> speciesBySymbol;  // own symbols and crosswalk

    // Trimmed, upper-cased alpha code, looked up exactly.
    static const JYR_VariantSpeciesStruct* FindSpeciesByAlpha(const JYR_VariantStruct* variant,
                                                              QString alphaCode);
    // Trimmed, upper-cased PLANTS symbol, looked up exactly; a hit on a "2TREE"
    // group goes on to the category look-up with the group's common name.
    static const JYR_VariantSpeciesStruct* FindSpeciesByPlants(const JYR_VariantStruct* variant,
                                                               QString symbol);
    // First species with a genus-level scientific name that begins with the
    // trimmed text, ignoring case.
    static const JYR_VariantSpeciesStruct* FindSpeciesByGenus(const JYR_VariantStruct* variant,
                                                              QString genus);
    // A group species for a market class ("non-commercial", "commercial") and a
    // wood kind ("hard", "soft"), by fixed alpha codes.
    static const JYR_VariantSpeciesStruct* FindSpeciesByCategory(const JYR_VariantStruct* variant,
                                                                 QString classText,
                                                                 QString woodText);
};

// The three tables a catalogue is built from, as TSV bytes (see VariantData.h).
struct JYR_TableSources
{
    QByteArrayView variants;
    QByteArrayView species;
    QByteArrayView crosswalk;

    static JYR_TableSources BuiltIn();
};

class JYR_VariantTable
{
public:
    JYR_VariantTable();  // the built-in catalogue
    explicit JYR_VariantTable(const JYR_TableSources& sources);
    JYR_VariantTable(const JYR_VariantTable&) = delete;
    JYR_VariantTable& operator=(const JYR_VariantTable&) = delete;

    std::vector<std::unique_ptr<JYR_VariantStruct>> variants;  // table order; owned
    QHash<QString, JYR_VariantStruct*> variantsByCode;          // exact codes

private:
    // Variants, then their species, then the crosswalk; once, from the constructor.
    void BuildTables(const JYR_TableSources& sources);
};
