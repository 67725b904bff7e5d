#pragma once
// Crown-competition rows: diameter and crown competition factor per stem
// after ten years, by species or group, size class and site class, for each
// built-in growth-simulator variant.

#include "platform/LazyHash.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CTAVRO3DataStructs;
struct TAVRO3_SpeciesStruct;
struct CCF_SpeciesStruct;

// One crown-competition variant and its rows.
struct CCF_VariantStruct
{
    CTAVRO3DataStructs* owner = nullptr;  // not owning
    QString code;                         // "QV", "QW" or "QX"
    QString name;                         // display name
    std::vector<std::unique_ptr<CCF_SpeciesStruct>> rows;  // table order; owns them
    // Size class + symbol, exact; owns nothing. The built-in variants fill
    // it on first use.
    LazyHash<QString, CCF_SpeciesStruct*> rowMap;
};

// One row of a variant.
struct CCF_SpeciesStruct
{
    CCF_VariantStruct* owner = nullptr;         // not owning
    QString symbol;                             // PLANTS symbol or group symbol
    TAVRO3_SpeciesStruct* species = nullptr;    // species found for symbol; may be null
    int sizeClass = 0;                          // 2 Small, 3 Medium, 4 Large, 5 Sprout, else 0
    double dbhSite1 = 0.0;
    double ccfSite1 = 0.0;
    double dbhSite2 = 0.0;
    double ccfSite2 = 0.0;
    double dbhSite3 = 0.0;
    double ccfSite3 = 0.0;
};

// Gives to (which has no variants yet) copies of from's built-in variants and
// rows, each row's species being speciesOf(its species in from).
void CopyBuiltInCCFTables(CTAVRO3DataStructs* to, const CTAVRO3DataStructs* from,
                          const std::function<TAVRO3_SpeciesStruct*(const TAVRO3_SpeciesStruct*)>& speciesOf);
