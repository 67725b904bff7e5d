/*
 * Loads one built-in table, then several others, and checks that the first reference still names
 * the same object with the same content.
 */
#include "model/BuiltinTable.h"

#include <gtest/gtest.h>

TEST(BuiltinTable, ReferencesStayValidAsOtherTablesLoad)
{
    const TsvTable& species = BuiltinTable("species");
    const TsvTable* before = &species;
    const QStringList firstRow = species.rows.value(0);
    for (const char* name : {"species_codes", "area_units", "ccf_variants", "ccf_rows", "surrogates"})
        BuiltinTable(name);
    EXPECT_EQ(&BuiltinTable("species"), before);
    EXPECT_EQ(species.rows.value(0), firstRow);
    // An unknown name gives a table without rows.
    EXPECT_TRUE(BuiltinTable("no such table").rows.isEmpty());
}
