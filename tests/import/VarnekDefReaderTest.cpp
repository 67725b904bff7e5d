// Reading DEF7 and old DEF files over a definition, and the species-code import.

#include "import/SpeciesCodeCounts.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekFile.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

namespace {

// Checks that reading a DEF file over a built-in definition changes the settings and species rows
// as the file says, and that such files can also supply species codes to a data set. The reader
// tests fill a definition, then compare its settings, its rows and the maps that index those rows
// by code, mnemonic and number. The import tests go through ImportDefCodes instead and look at the
// species of the data set, the counts and the warnings. Definitions held in a DefPtr are freed at
// scope end; data sets and the old-format definition are raw pointers, released by hand at the end
// of their test.
struct DefDeleter
{
    void operator()(Varnek7DEF_Struct* d) const { CVarnek7File::FreeDef(d); }
};
using DefPtr = std::unique_ptr<Varnek7DEF_Struct, DefDeleter>;

QString Fixture(const char* name)
{
    return TestDataPath(QStringLiteral("import/varnek/") + QString::fromLatin1(name));
}

// A code the map lacks gives a null pointer, since value() returns a default-made entry. The tests
// dereference the row at once, so pass only codes the definition holds, in the capitals used as
// keys.
Varnek7DEF_Species_Struct* ByCode(const Varnek7DEF_Struct* def, const char* code)
{
    return def->CodeMap.value(QString::fromLatin1(code));
}

TEST(VarnekDefReader, Def7SettingsAndColumns)
{
    const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
    QStringList errors;
    ASSERT_TRUE(CVarnek7File::ReadDefFile(def.get(), &errors, Fixture("codes.def7")));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(def->Description, Fixture("codes.def7"));
    EXPECT_EQ(def->LogRule, 2);
    EXPECT_EQ(def->TreesIncluded, 3);
    EXPECT_EQ(def->MapleSiteCondition, 0);
    EXPECT_EQ(def->RdEquations, 1);
    EXPECT_EQ(def->LocalBoltwood, u"bolts");
    EXPECT_EQ(def->LocalLog, u"logs");
    EXPECT_EQ(def->SawBdBreak, 1800.0);
    EXPECT_EQ(def->IntBdBreak, 0.0);      // missing key reads 0, which is in range
    EXPECT_EQ(def->MinTopPulpSoft, 6.0);  // a 7.0.1 file spells the key "sort"

    Varnek7DEF_Species_Struct* acru = ByCode(def.get(), "ACRU");
    EXPECT_EQ(acru->LocalCode, 21);
    EXPECT_EQ(acru->Mnemonic, u"RM2");
    EXPECT_EQ(acru->QobNumber, 999);
    EXPECT_TRUE(acru->Exotic);
    EXPECT_FALSE(acru->Desirable);  // only exactly TRUE is true
    EXPECT_EQ(acru->Saw, 55.5);
    EXPECT_EQ(acru->Name, u"\"red maple, swamp\"");  // a blank before the quote keeps it
    Varnek7DEF_Species_Struct* abba = ByCode(def.get(), "ABBA");
    EXPECT_EQ(abba->Mnemonic, u"BF");
    EXPECT_EQ(abba->LocalCode, 2);  // empty value skipped
    // The three number and mnemonic maps hold only what the file set.
    EXPECT_EQ(def->MnemonicMap.size(), 2);
    // The map holds a pointer to the very row found by code, so this compares addresses. A reader
    // that replaced a row without indexing it again would fail here.
    EXPECT_EQ(def->LocalCodeMap.value(21), acru);
    EXPECT_EQ(def->QobNumberMap.value(12), abba);
    EXPECT_EQ(def->QobNumberMap.size(), 2);
    // Rows the file doesn't mention stay in the definition: CodeMap keeps its 169 codes while the
    // mnemonic and QOB maps are down to two entries each.
    EXPECT_EQ(def->CodeMap.size(), 169);
}

TEST(VarnekDefReader, Def7Failures)
{
    // A null error means that no message is expected. The last case reads well although it has
    // only a header, so a file without settings or species is not a failure.
    const struct
    {
        const char* file;
        bool ok;
        const char* error;
    } cases[] = {
            {"lower_type.def7", false, "The file is not recognized as a VARNEK DEF7 file"},
            {"missing.def7", false, "The file could not be opened"},
            {"header_only.def7", true, nullptr},
    };
    for (const auto& c : cases) {
        const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
        // A new list for each case, so that a message left by one file can't satisfy or spoil the
        // comparison for the next.
        QStringList errors;
        EXPECT_EQ(CVarnek7File::ReadDefFile(def.get(), &errors, Fixture(c.file)), c.ok) << c.file;
        if (c.error)
            EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.error)}) << c.file;
        else
            EXPECT_TRUE(errors.isEmpty()) << c.file;
    }
    // A header-only file empties three maps; codes and names still find rows.
    const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
    ASSERT_TRUE(CVarnek7File::ReadDefFile(def.get(), nullptr, Fixture("header_only.def7")));
    // Numeric settings missing from the file come out as 0, while the missing text setting below
    // comes out as "boltwood" and not as an empty string.
    EXPECT_EQ(def->MapleSiteCondition, 0);
    EXPECT_EQ(def->SawBdBreak, 0.0);
    EXPECT_EQ(def->LocalBoltwood, u"boltwood");
    EXPECT_TRUE(def->MnemonicMap.isEmpty() && def->QobNumberMap.isEmpty());
    // "BF" is the mnemonic ABBA has after codes.def7 is read; with the mnemonic map emptied it
    // finds no row. The lower-case "abba" below still reaches ABBA, so the search by code ignores
    // letter case.
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("BF")), nullptr);
    EXPECT_EQ(CVarnek7File::FindSpecies(def.get(), SpeciesKindCode, QStringLiteral("abba")),
              ByCode(def.get(), "ABBA"));
    // With an empty path the reader turns to the installed chooser. This test installs none, so
    // the answer is false, and the null error list must be accepted on this way out too.
    EXPECT_FALSE(CVarnek7File::ReadDefFile(def.get(), nullptr, QString()));
}

TEST(VarnekDefReader, Def7RekeyTakesOutAnotherRowsEntry)
{
    QTemporaryDir dir;
    // The fields line names the columns that the species lines carry, so each number here is a
    // local code. The file restates 88 for ZOL004 and moves ACNI5 from 88 to 20.
    const QString path = WriteTestFile(dir, QStringLiteral("local.def7"),
                                       "[Header]\nFile type=VARNEK DEF7\nVersion=7.0.3\n"
                                       "[Species]\nfields=local\nZOL004=88\nACNI5=20\n");
    const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
    // Both rows must start with local code 88, or the read below would not bring about the clash.
    // Should the built-in codes change, pick another pair that shares one.
    ASSERT_EQ(ByCode(def.get(), "ZOL004")->LocalCode, 88);
    ASSERT_EQ(ByCode(def.get(), "ACNI5")->LocalCode, 88);
    ASSERT_TRUE(CVarnek7File::ReadDefFile(def.get(), nullptr, path));
    // Moving ACNI5 to 20 takes out key 88 whichever row it stands for, so the map has no entry for
    // 88 although the file gives that code to ZOL004. Only the map is affected in this way; a
    // lookup by species code still finds ZOL004.
    EXPECT_FALSE(def->LocalCodeMap.contains(88));
    EXPECT_EQ(def->LocalCodeMap.value(20), ByCode(def.get(), "ACNI5"));
}

TEST(VarnekDefReader, OldDefVersion60)
{
    const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
    QStringList errors;
    // Any letter case of the extension goes to the old format.
    QTemporaryDir dir;
    const QString upper = dir.filePath(QStringLiteral("OLD.DEF"));
    ASSERT_TRUE(QFile::copy(Fixture("old_v60.def"), upper));
    // The version 7 reader is called with an old file, so this covers both the choice of format by
    // extension and the carrying over of old settings and rows into the version 7 structure.
    ASSERT_TRUE(CVarnek7File::ReadDefFile(def.get(), &errors, upper)) << errors.join(u'|').toStdString();
    EXPECT_EQ(def->LogRule, 2);
    EXPECT_EQ(def->TreesIncluded, 1);
    EXPECT_EQ(def->MapleSiteCondition, 1);
    EXPECT_EQ(def->LocalBoltwood, u"myboltwood");
    EXPECT_EQ(def->LocalLog, u"mylog");
    EXPECT_EQ(def->SawBdBreak, 1800.0);
    EXPECT_EQ(def->IntBdBreak, 1400.0);
    EXPECT_EQ(def->IntCdBreak, 4.0);
    EXPECT_EQ(def->PulpCdBreak, 6.0);
    EXPECT_EQ(def->MinTopPulpHard, 5.0);
    EXPECT_EQ(def->MinTopSawHard, 10.0);
    EXPECT_EQ(def->MinTopPulpSoft, 4.5);
    EXPECT_EQ(def->MinTopSawSoft, 8.0);
    const Varnek7DEF_Species_Struct* abba = ByCode(def.get(), "ABBA");
    EXPECT_EQ(abba->Mnemonic, u"BFX");
    EXPECT_TRUE(abba->Exotic);
    EXPECT_FALSE(abba->Desirable);
    EXPECT_EQ(abba->Saw, 33.0);
    EXPECT_EQ(abba->QobNumber, 12);
    // The later of two lines with one mnemonic keeps it.
    EXPECT_EQ(ByCode(def.get(), "ZOL004")->Mnemonic, u"XS");
    // The row that loses a shared mnemonic ends with an empty one; it doesn't fall back to a
    // default.
    EXPECT_EQ(ByCode(def.get(), "ZOL001")->Mnemonic, u"");
    EXPECT_EQ(ByCode(def.get(), "ZOL004")->LocalCode, 5);
    EXPECT_EQ(ByCode(def.get(), "ZOL001")->LocalCode, 0);
    // Species without a line take the old defaults.
    const Varnek7DEF_Species_Struct* acru = ByCode(def.get(), "ACRU");
    EXPECT_EQ(acru->Mnemonic, u"RM");
    EXPECT_EQ(acru->QobNumber, 316);
    EXPECT_EQ(acru->LocalCode, 21);
    EXPECT_EQ(acru->FormClass, 82);
}

TEST(VarnekDefReader, OldDefVersion54AndFailures)
{
    VarnekDEF_Struct* old = CVarnekFile::CreateDefaultDef(QString());
    QStringList errors;
    // Reads straight into the old structure, so the values checked are those of the old reader
    // before any conversion to version 7.
    ASSERT_TRUE(CVarnekFile::ReadDefFile(old, &errors, Fixture("old_v54.def")));
    EXPECT_EQ(old->SpeciesCodeType, 2);
    EXPECT_EQ(old->LogRule, 3);
    EXPECT_EQ(old->TreesIncluded, 2);
    EXPECT_EQ(old->MapleSiteCondition, 1);
    EXPECT_EQ(old->RdEquations, 1);
    EXPECT_EQ(old->LocalBoltwood, u"bolt54");
    EXPECT_EQ(old->SawBdBreak, 2100.0);
    EXPECT_EQ(old->MinTopSawSoft, 9.0);
    // The old definition has 162 species rows, fewer than the 169 codes of the version 7
    // definition, so the two can't be matched by position.
    EXPECT_EQ(old->Species.size(), 162u);
    const VarnekDEF_Species_Struct* zol001 = old->CodeMap.value(QStringLiteral("ZOL001"));
    EXPECT_EQ(zol001->Mnemonic, u"OS5");
    EXPECT_EQ(zol001->LocalCode, 7);
    EXPECT_EQ(zol001->SearchName, u"UNIDENTIFIED COMMERCIAL SOFTWOOD");
    CVarnekFile::FreeDef(old);

    QTemporaryDir dir;
    const struct
    {
        const char* content;
        const char* error;
    } cases[] = {
            {"", "The file is empty"},
            {" 6.0\n12\n1 1 0\n", "The file ends before its minimum tops line"},
    };
    for (const auto& c : cases) {
        const QString path = WriteTestFile(dir, QStringLiteral("bad.def"), c.content);
        const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
        QStringList e;
        EXPECT_FALSE(CVarnek7File::ReadDefFile(def.get(), &e, path));
        EXPECT_EQ(e, QStringList{QString::fromLatin1(c.error)});
    }
    const DefPtr def(CVarnek7File::CreateDefaultDef(QString()));
    QStringList e;
    EXPECT_FALSE(CVarnek7File::ReadDefFile(def.get(), &e, dir.filePath(QStringLiteral("no.def"))));
    EXPECT_EQ(e, QStringList{QStringLiteral("The file could not be opened")});
}

TEST(VarnekDefReader, SpeciesCodesFromADefinition)
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    // The import needs no definition from the caller. ABBA has a line in the file and gets its BFX
    // and 12; ACRU has none and gets RM and 316 from the old defaults.
    const VarnekReadResult r = CVarnek7File::ImportDefCodes(Fixture("old_v60.def"), data);
    EXPECT_TRUE(r.read);
    TAVRO3_SpeciesStruct* abba = CTAVRO3DataStructs::FindSpeciesBySymbol(data, QStringLiteral("ABBA"));
    TAVRO3_SpeciesStruct* acru = CTAVRO3DataStructs::FindSpeciesBySymbol(data, QStringLiteral("ACRU"));
    EXPECT_EQ(abba->mnemonic, u"BFX");
    EXPECT_EQ(abba->numericCode, 12);
    EXPECT_EQ(acru->mnemonic, u"RM");
    EXPECT_EQ(acru->numericCode, 316);

    // A refused file is reported in the result's own error list. ProblemListText then puts the
    // heading first and each error on an indented line after a dash.
    const VarnekReadResult bad = CVarnek7File::ImportDefCodes(Fixture("lower_type.def7"), data);
    EXPECT_FALSE(bad.read);
    EXPECT_EQ(ProblemListText(QStringLiteral("ERROR:\n"), bad.errors, -1, false),
              u"ERROR:\n     - The file is not recognized as a VARNEK DEF7 file");
    CTAVRO3DataStructs::Delete(data);
}

// The codes the file itself gives, not those the built-in definition keeps:
// the question before an import counts only those.
TEST(VarnekDefReader, SpeciesCodeCountsAreTheFilesOwn)
{
    const struct
    {
        const char* file;
        int mnemonic;
        int numeric;
    } cases[] = {{"codes.def7", 2, 2}, {"header_only.def7", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
        SpeciesCodeCounts counts;
        // The counts match the two mnemonics and two QOB numbers that codes.def7 leaves in the
        // maps. For header_only.def7 the import still succeeds, but both counts are 0 despite the
        // codes built into the definition.
        EXPECT_TRUE(CVarnek7File::ImportDefCodes(Fixture(c.file), data, &counts).read);
        EXPECT_EQ(counts.mnemonic, c.mnemonic);
        EXPECT_EQ(counts.numeric, c.numeric);
        CTAVRO3DataStructs::Delete(data);
    }
}

}  // namespace

namespace {

// Numeric codes that are not plain keep the reading as written, each warned of.
TEST(VarnekDefReader, NumericCodesThatAreNotPlainAreWarned)
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const VarnekReadResult r = CVarnek7File::ImportDefCodes(Fixture("code_values.def7"), data);
    ASSERT_TRUE(r.read);
    // The leading digits are kept: "318x" gives 318 and "2.7" gives 2. A number too large for an
    // int, 99999999999, gives 0. ACRU's faulty value stands in the local column, so its numeric
    // code stays 316.
    const struct
    {
        const char* symbol;
        int code;
    } codes[] = {{"ACRU", 316}, {"ACSA3", 318}, {"ABBA", 2}, {"FAGR", 0}};
    for (const auto& c : codes)
        EXPECT_EQ(CTAVRO3DataStructs::FindSpeciesBySymbol(data, QString::fromLatin1(c.symbol))->numericCode, c.code)
            << c.symbol;
    // In the definition's species order; a code out of range is then repaired to none.
    EXPECT_EQ(r.warnings.texts(),
              QStringList({"Species 'ABBA': the value 'TRUE' in the column 'local' is not a whole number- read as 0",
                           "Species 'ABBA': the value '2.7' in the column 'qob' is not a whole number- read as 2",
                           "Species 'ACRU': the value '12abc' in the column 'local' is not a whole number- read as 12",
                           "Species 'ACSA3': the value '1e3' in the column 'local' is not a whole number- read as 1",
                           "Species 'ACSA3': the value '318x' in the column 'qob' is not a whole number- read as 318",
                           "Species 'FAGR': the value '99999999999' in the column 'qob' is not an index "
                           "(-2147483648 to 2147483647)- read as 0"}));
    CTAVRO3DataStructs::Delete(data);
}

}  // namespace

namespace {

// A plain code outside 0 to 999 is dropped with a word, as one that is not
// plain is.
TEST(VarnekDefReader, CodesOutsideTheirRangeAreWarned)
{
    QTemporaryDir dir;
    // Each species has one local code out of range, 1500 or -3, and one good QOB number. The 999
    // of ABBA lies on the upper limit and must pass without a warning.
    const QString path = WriteTestFile(dir, QStringLiteral("range.def7"),
                                       "[Header]\nFile type=VARNEK DEF7\nVersion=7.0.12\n"
                                       "[Species]\nfields=\"local, qob\"\nACRU=1500, 316\nABBA=-3, 999\n");
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const VarnekReadResult r = CVarnek7File::ImportDefCodes(path, data);
    ASSERT_TRUE(r.read);
    // ABBA is warned of first although the file lists ACRU first: the warnings follow the order of
    // the species in the definition, not that of the lines.
    EXPECT_EQ(r.warnings.texts(),
              QStringList({"Species 'ABBA': the value '-3' in the column 'local' is not a code (0 to 999)- read as 0",
                           "Species 'ACRU': the value '1500' in the column 'local' is not a code (0 to 999)- read "
                           "as 0"}));
    // The numeric code comes from the qob column, so dropping the local code 1500 leaves it
    // untouched.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpeciesBySymbol(data, QStringLiteral("ACRU"))->numericCode, 316);
    CTAVRO3DataStructs::Delete(data);
}

}  // namespace
