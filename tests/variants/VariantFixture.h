#pragma once
// Small catalogues built from inline tables: cells separated by "|", rows by "\n".

#include "variants/VariantTable.h"

#include <QByteArray>
#include <memory>
#include <ostream>

inline QByteArray TsvFromBars(const char* text)
{
    QByteArray bytes(text);
    bytes.replace('|', '\t');
    return bytes;
}

struct InlineCatalogue
{
    QByteArray variants, species, crosswalk;
    std::unique_ptr<JYR_VariantTable> table;

    InlineCatalogue(const char* v, const char* s, const char* c)
        : variants(TsvFromBars(v)), species(TsvFromBars(s)), crosswalk(TsvFromBars(c))
    {
        table = std::make_unique<JYR_VariantTable>(JYR_TableSources{variants, species, crosswalk});
    }
    const JYR_VariantStruct* Variant(const char* code) const
    {
        return table->variantsByCode.value(QString::fromLatin1(code));
    }
};

// Lets QString go into gtest failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}

// Alpha code of a look-up result, "-" for none.
inline QString AlphaOf(const JYR_VariantSpeciesStruct* species)
{
    return species ? species->alphaCode : QStringLiteral("-");
}
