// The version-7 species definition: defaults, repair, look-ups and re-keying.

#include "import/varnek/Varnek7File.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the species definition of CVarnek7File: its default settings and rows, the variants
// chosen by a key, the repair of bad values, the look-up of a species and the change of its
// mnemonic. The tests take a definition from Default(), whose smart pointer frees it through
// FreeDef, while the repair test fills bare structs to control the bad values itself. ByCode reads
// the code map directly and so gives a row to compare with that does not depend on FindSpecies.
// Rows are compared by address, and their pointers are good only while the definition lives.
struct DefDeleter
{
    void operator()(Varnek7DEF_Struct* d) const { CVarnek7File::FreeDef(d); }
};
using DefPtr = std::unique_ptr<Varnek7DEF_Struct, DefDeleter>;

DefPtr Default(const QString& key = QString())
{
    return DefPtr(CVarnek7File::CreateDefaultDef(key));
}

Varnek7DEF_Species_Struct* ByCode(const Varnek7DEF_Struct* def, const char* code)
{
    // value() gives null for a code that is not in the map and does not insert it, so a caller
    // that is unsure must test the pointer before using it.
    return def->CodeMap.value(QString::fromLatin1(code));
}

TEST(Varnek7Def, DefaultSettings)
{
    const DefPtr def = Default();
    EXPECT_EQ(def->Description, u"default DEF settings");
    EXPECT_EQ(def->Version, u"7.0.3");
    EXPECT_EQ(def->Species.size(), 169u);
    EXPECT_EQ(def->LogRule, 1);
    EXPECT_EQ(def->TreesIncluded, 1);
    EXPECT_EQ(def->MapleSiteCondition, 1);
    EXPECT_EQ(def->RdEquations, 0);
    EXPECT_EQ(def->LocalBoltwood, u"boltwood");
    EXPECT_EQ(def->LocalLog, u"pallet");
    EXPECT_EQ(def->SawBdBreak, 2000.0);
    EXPECT_EQ(def->IntBdBreak, 1500.0);
    EXPECT_EQ(def->IntCdBreak, 5.0);
    EXPECT_EQ(def->PulpCdBreak, 7.0);
    EXPECT_EQ(def->MinTopSawHard, 10.5);
    EXPECT_EQ(def->MinTopSawSoft, 8.5);
    EXPECT_EQ(def->MinTopPulpHard, 5.5);
    EXPECT_EQ(def->MinTopPulpSoft, 5.5);
}

TEST(Varnek7Def, DefaultRowsAndMaps)
{
    const DefPtr def = Default();
    const Varnek7DEF_Species_Struct* abba = ByCode(def.get(), "ABBA");
    ASSERT_TRUE(abba);
    EXPECT_EQ(abba->Name, u"balsam fir");
    EXPECT_EQ(abba->Mnemonic, u"BF");
    EXPECT_EQ(abba->QobNumber, 12);
    EXPECT_EQ(abba->CfCuft, 1.0);
    EXPECT_EQ(abba->ClassCode[1], 8);
    EXPECT_EQ(abba->RatingCode[5], 2);
    EXPECT_TRUE(abba->TraitFlag[2]);
    EXPECT_EQ(abba->ForTypeAH, 4);
    EXPECT_EQ(abba->ForTypeNC, 2);
    EXPECT_EQ(abba->ForTypeXP, 3);
    const Varnek7DEF_Species_Struct* ulru = ByCode(def.get(), "ULRU");
    EXPECT_EQ(ulru->ForTypeMixH, 2);
    EXPECT_EQ(ulru->ForTypeXP, 4);

    // The code kind is the widest one: the code, the mnemonic "BF" and the number 12 written as
    // text lead to the same row.
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("ABBA")), abba);
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("BF")), abba);
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("12")), abba);
    EXPECT_EQ(def->LocalCodeMap.value(88), ByCode(def.get(), "AIAL"));
    // Local code 0 is a key like another here and has a row, whereas the rows below with QobNumber
    // 0 are kept out of their map.
    EXPECT_EQ(def->LocalCodeMap.value(0), ByCode(def.get(), "ZOL801"));
    for (const char* ground : {"ZOL993", "ZOL994", "ZOL995", "ZOL997", "ZOL992"}) {
        const Varnek7DEF_Species_Struct* g = ByCode(def.get(), ground);
        EXPECT_EQ(g->QobNumber, 0);
        EXPECT_FALSE(def->QobNumberMap.values().contains(g)) << ground;
    }
    // A row without a forest-type row keeps every class 0.
    const Varnek7DEF_Species_Struct* rhodo = ByCode(def.get(), "RHODO");
    EXPECT_EQ(rhodo->ForTypeAH + rhodo->ForTypeNH + rhodo->ForTypeXP, 0);
    EXPECT_EQ(rhodo->QobNumber, 737);
    EXPECT_TRUE(rhodo->TraitFlag[0] && rhodo->TraitFlag[1] && !rhodo->TraitFlag[2]);
}

TEST(Varnek7Def, VariantKeys)
{
    const struct
    {
        const char* key;
        bool desirable;
        const char* description;
    } cases[] = {
            {"", true, "default DEF settings"},
            {"nhd", true, "default DEF settings with modifications for Allegheny/northern hardwoods"},
            {"Oak", false, "default DEF settings with modifications for oak"},
            {"hard oak", false, "default DEF settings with modifications for oak"},
    };
    // "Oak" and "hard oak" select the same variant, so neither the case nor a leading word
    // matters. Only the oak variant turns Desirable off for these four species; "nhd" changes the
    // description but leaves them desirable.
    for (const auto& c : cases) {
        const DefPtr def = Default(QString::fromLatin1(c.key));
        EXPECT_EQ(def->Description, QString::fromLatin1(c.description)) << c.key;
        for (const char* code : {"ACER", "ACSA3", "ACRU", "AESCU"})
            EXPECT_EQ(ByCode(def.get(), code)->Desirable, c.desirable) << c.key << code;
    }
}

TEST(Varnek7Def, ValidationRepairs)
{
    // A bare struct rather than Default(), so that the empty text fields are repaired too:
    // LocalBoltwood is never set here and still comes back as "boltwood".
    Varnek7DEF_Struct def;
    def.LogRule = def.TreesIncluded = def.MapleSiteCondition = def.RdEquations = -1;
    def.SawBdBreak = 0.0;
    def.IntBdBreak = -1.0;
    ASSERT_TRUE(CVarnek7File::ValidateDef(&def));
    EXPECT_EQ(def.LogRule, 1);
    EXPECT_EQ(def.MapleSiteCondition, 1);
    EXPECT_EQ(def.RdEquations, 0);
    EXPECT_EQ(def.LocalBoltwood, u"boltwood");
    EXPECT_EQ(def.SawBdBreak, 0.0);  // exactly 0 stays
    EXPECT_EQ(def.IntBdBreak, 1500.0);
    // 0 is a valid setting and must survive; only the -1 above was replaced by the default 1.
    def.MapleSiteCondition = 0;
    CVarnek7File::ValidateDef(&def);
    EXPECT_EQ(def.MapleSiteCondition, 0);

    Varnek7DEF_Species_Struct row;
    // The values set here are out of range except FormClass, where 100 is still accepted. Repair
    // puts most of them to 0, but CfCuft goes from -0.5 to 1.0.
    row.QobNumber = 1000;
    row.LocalCode = -1;
    row.FormClass = 100;
    row.CfCuft = -0.5;
    row.Saw = -3.0;
    row.ClassCode[3] = 13;
    row.ForTypeXP = 5;
    ASSERT_TRUE(CVarnek7File::ValidateDefSpecies(&row));
    EXPECT_EQ(row.QobNumber, 0);
    EXPECT_EQ(row.LocalCode, 0);
    EXPECT_EQ(row.FormClass, 100);
    EXPECT_EQ(row.CfCuft, 1.0);
    EXPECT_EQ(row.Saw, 0.0);
    EXPECT_EQ(row.ClassCode[3], 0);
    EXPECT_EQ(row.ForTypeXP, 0);
    // One above the limit is reset to 0, not cut back to 100.
    row.FormClass = 101;
    CVarnek7File::ValidateDefSpecies(&row);
    EXPECT_EQ(row.FormClass, 0);
    // A null pointer is refused with false by both repairs, while FreeDef simply accepts it.
    EXPECT_FALSE(CVarnek7File::ValidateDef(nullptr));
    EXPECT_FALSE(CVarnek7File::ValidateDefSpecies(nullptr));
    CVarnek7File::FreeDef(nullptr);
}

TEST(Varnek7Def, FindSpecies)
{
    const DefPtr def = Default();
    // The kind says which look-up is meant, but a text that does not fit it can still be found
    // another way: "acsa3" asked for as a mnemonic is found by its code. Spaces around the text
    // and its case do not matter, as " acru " and "bf" show.
    const struct
    {
        int kind;
        const char* text;
        const char* code;  // null: none
    } cases[] = {
            {SpeciesKindCode, " acru ", "ACRU"},
            {SpeciesKindCode, "318", "ACSA3"},
            {SpeciesKindCode, "bf", "ABBA"},
            {SpeciesKindCode, "Sugar Maple", "ACSA3"},
            {SpeciesKindCode, "QQ", nullptr},       // no mnemonic, too short for names
            {SpeciesKindCode, "4321", nullptr},     // digits never go to the code map
            {SpeciesKindMnemonic, "RM", "ACRU"},
            {SpeciesKindQob, "316", "ACRU"},
            {SpeciesKindLocal, "21", "ACRU"},
            {SpeciesKindMnemonic, "acsa3", "ACSA3"},  // 4 letters: the code map
            {0, "balsam fir", "ABBA"},
            // An empty text is no code of any kind (no row whose number is 0).
            {SpeciesKindLocal, "", nullptr},
            {SpeciesKindQob, " ", nullptr},
            {SpeciesKindMnemonic, "", nullptr},
            {SpeciesKindCode, "", nullptr},
    };
    for (const auto& c : cases) {
        const Varnek7DEF_Species_Struct* hit =
                CVarnek7File::FindSpecies(def.get(), c.kind, QString::fromLatin1(c.text));
        const Varnek7DEF_Species_Struct* want = c.code ? ByCode(def.get(), c.code) : nullptr;
        EXPECT_EQ(hit, want) << c.text;
    }
    // Without a definition the look-up answers null, the same as for an unknown species.
    EXPECT_EQ(CVarnek7File::FindSpecies(nullptr, SpeciesKindCode, QStringLiteral("ACRU")), nullptr);
}

TEST(Varnek7Def, RenameSpeciesKey)
{
    const DefPtr def = Default();
    // Both rows are fetched before the renaming, which changes them in place, so the pointers stay
    // usable through the test.
    Varnek7DEF_Species_Struct* acru = ByCode(def.get(), "ACRU");
    Varnek7DEF_Species_Struct* abba = ByCode(def.get(), "ABBA");
    // Takes over a key another row holds.
    ASSERT_TRUE(CVarnek7File::RenameSpeciesKey(acru, QStringLiteral("BF")));
    // The map now leads from "BF" to acru and has dropped the old key "RM". The row abba loses
    // only its map entry; its own Mnemonic still reads "BF", so two rows carry the same text until
    // abba is renamed below.
    EXPECT_EQ(def->MnemonicMap.value(QStringLiteral("BF")), acru);
    EXPECT_FALSE(def->MnemonicMap.contains(QStringLiteral("RM")));
    EXPECT_EQ(abba->Mnemonic, u"BF");
    // A lower-case mnemonic is no longer found by its mnemonic, still by its code and name.
    ASSERT_TRUE(CVarnek7File::RenameSpeciesKey(abba, QStringLiteral("xy")));
    // "bf" finds a row stored under "BF", so the text is put into upper case before the search,
    // and a key stored as "xy" can never match it.
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindMnemonic, QStringLiteral("xy")),
              nullptr);
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("abba")), abba);
    EXPECT_FALSE(CVarnek7File::RenameSpeciesKey(nullptr, QStringLiteral("X")));
}

}  // namespace
