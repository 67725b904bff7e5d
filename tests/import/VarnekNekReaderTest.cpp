// Reading NEK7 and old NEK stand files, and the stand import.

#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekFile.h"
#include "model/DataStructs.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

namespace {

// Checks how NEK7 and old NEK stand files are read into a stand structure, and how a NEK7 stand
// then becomes plots and seedling rows in a data set. Reader tests take either a fixture or a
// small file written to a temporary folder, call ReadNekFile and compare fields and messages;
// header rules of the old format are fed to ParseNekLines as plain lines. Import tests call
// ImportNek7Stand and look at the small, medium and large counts. Tests of old files that pin
// today's date must clear it again, because the setting outlives the test.
struct NekDeleter
{
    void operator()(Varnek7NEK_Struct* n) const { CVarnek7File::FreeNek(n); }
};
using NekPtr = std::unique_ptr<Varnek7NEK_Struct, NekDeleter>;

QString Fixture(const char* name)
{
    return TestDataPath(QStringLiteral("import/varnek/") + QString::fromLatin1(name));
}

// Species pointers may be null, as for a plot without a low woody species. The placeholder text
// turns that into a readable mismatch where a dereference would crash the test run.
QString Code(const Varnek7Species* sp)
{
    return sp ? sp->Code : QStringLiteral("(none)");
}

TEST(VarnekNekReader, DetailedCounts)
{
    const NekPtr nek(CVarnek7File::CreateNek());
    QStringList messages;
    ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), &messages, Fixture("north.block.nek7")));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(nek->Stand, u"north.block");
    EXPECT_EQ(nek->Remarks, u"line one\nline two");
    EXPECT_EQ(nek->UnderCruiseType, 3);
    // Site class 0 with a usable site index: the class its converted index gives.
    EXPECT_EQ(nek->SiteClass, 2);
    EXPECT_EQ(nek->SiteIndex, 70);
    EXPECT_EQ(Code(nek->SiteSpecies), u"QURU");
    // The size checks before an index are ASSERTs, because going on after a wrong size would read
    // past the end of the vector.
    ASSERT_EQ(nek->OverPlots.size(), 1u);
    const auto& trees = nek->OverPlots[0]->Trees;
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0]->Dbh, 12.5);
    EXPECT_EQ(trees[0]->Height, 60.0);
    EXPECT_EQ(Code(trees[1]->Species), u"ZOL999");  // unknown code
    EXPECT_EQ(trees[1]->Quality, 1);                // not on the line: a new tree's value
    EXPECT_TRUE(nek->AltOverData.empty());          // the stand has overstory plots
    ASSERT_EQ(nek->UnderPlots.size(), 2u);
    const auto& obs = nek->UnderPlots[0]->Observations;
    ASSERT_EQ(obs.size(), 4u);
    // An unknown code is treated differently here than for a tree: the tree gets ZOL999, the
    // observation gets no species at all. The stand import relies on the null to drop this row.
    EXPECT_EQ(obs[2]->Species, nullptr);
    EXPECT_EQ(obs[3]->HeightClass, 0);  // class 3 is no class of system 1
    ASSERT_EQ(nek->NnisOffPlot.size(), 1u);
    EXPECT_EQ(Code(nek->NnisOffPlot[0]), u"AIAL");
}

TEST(VarnekNekReader, SizeClassSummary)
{
    const NekPtr nek(CVarnek7File::CreateNek());
    // This file holds seedling tallies by size class, from which the reader works out the weighted
    // plot totals. The null message list must be accepted.
    ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), nullptr, Fixture("sizeclass.nek7")));
    ASSERT_EQ(nek->UnderPlots.size(), 1u);
    const Varnek7NEK_UnderPlot_Struct* p = nek->UnderPlots[0].get();
    // Hand-computed: site index 65 (QUVE) weights oak seedlings over 5 ft by 3.
    EXPECT_EQ(p->NewOak, 4);
    EXPECT_EQ(p->EstablishedOak, 3);
    EXPECT_EQ(p->CompetitiveOak, 2 + 3 * 1);
    EXPECT_EQ(p->BlackCherry, 2 * 3);
    EXPECT_EQ(p->OtherDesirables, 2 * 2);
    EXPECT_EQ(p->Birch, 6);
    EXPECT_EQ(p->Undesirables, 2 * 3);  // pin cherry counts twice whatever its size
    EXPECT_EQ(p->Conifer, 0);
    EXPECT_EQ(p->Fern, 13.0);
    EXPECT_EQ(p->LowWoody, 12.0);
    EXPECT_EQ(Code(p->LowWoodySpecies), u"RHODO");
    EXPECT_EQ(Code(p->SaplingSpecies), u"PRSE2");  // "sap" of a 7.0.11 file
    EXPECT_EQ(Code(p->TallWoodySpecies), u"ACRU");
    // One row for each summary group, one column for each size class. If SummaryGroupCount grows,
    // the language fills the added rows with zeros and the compiler says nothing, so extend the
    // table by hand.
    const int want[SummaryGroupCount][4] = {{1, 1, 1, 1}, {0, 0, 2, 0}, {0, 0, 0, 0}, {1, 5, 0, 0},
                                            {0, 0, 0, 0}, {4, 3, 2, 1}, {0, 0, 0, 0}};
    for (int g = 0; g < SummaryGroupCount; ++g) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(p->Summary[g][c], want[g][c]) << g << "," << c;
    }
    ASSERT_EQ(p->NnsSpecies.size(), 1u);
    EXPECT_EQ(Code(p->NnsSpecies[0]), u"AIAL");
    EXPECT_EQ(p->SiteClass, 1);
    EXPECT_EQ(Code(p->SiteSpecies), u"QURU");
}

TEST(VarnekNekReader, Failures)
{
    QTemporaryDir dir;
    // The type line is right but for its letter case, so this shows that the type is compared
    // exactly.
    const QString quoted = WriteTestFile(dir, QStringLiteral("lower.nek7"),
                                         "[Header]\nFile type=varnek nek7\n");
    // The two count cases claim more trees than the file has room for. 2000000000 still fits an
    // int, while 99999999999999999999 is too large even for 64 bits, so the message has to quote
    // the number as the file writes it.
    const struct
    {
        QString path;
        const char* error;
    } cases[] = {
            {dir.filePath(QStringLiteral("none.nek7")),
             "Could not open file for import, does it exist?"},
            {quoted, "The file is not recognized as a VARNEK NEK7 file"},
            {Fixture("counts.nek7"),
             "The value of 'Tree count' in section 'Overstory plot 0' (2000000000) is more than "
             "the file can hold"},
            {Fixture("overlong_count.nek7"),
             "The value of 'Tree count' in section 'Overstory plot 0' (99999999999999999999) is more "
             "than the file can hold"},
    };
    for (const auto& c : cases) {
        const NekPtr nek(CVarnek7File::CreateNek());
        QStringList messages;
        EXPECT_FALSE(CVarnek7File::ReadNekFile(nek.get(), &messages, c.path));
        // Comparing the whole list proves that a failed read gives one message and nothing after
        // it.
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.error)});
    }
}

TEST(VarnekNekReader, VersionRules)
{
    QTemporaryDir dir;
    // The cases sit in pairs on either side of a version limit. The future forest type 7 is taken
    // from 7.0.11 on and read as 2 before; height class system 1 is taken from 7.0.5 on and read
    // as 2 before. The first case also shows that version parts compare as numbers: as text,
    // 7.0.10 would sort before 7.0.5 and give system 2.
    const struct
    {
        const char* version;
        const char* body;
        int futureType;
        int heightSystem;
    } cases[] = {
            {"7.0.10", "Future Forest Type=7\nHeight Class System=1\n", 2, 1},
            {"7.0.11", "Future Forest Type=7\nHeight Class System=1\n", 7, 1},
            {"7.0.4", "Height Class System=1\n", 0, 2},
            {"7.0.5", "Height Class System=1\n", 0, 1},
    };
    for (const auto& c : cases) {
        const QString path = WriteTestFile(
                dir, QStringLiteral("v.nek7"),
                QByteArray("[Header]\nFile type=VARNEK NEK7\nVersion=") + c.version + "\n" + c.body);
        const NekPtr nek(CVarnek7File::CreateNek());
        ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), nullptr, path));
        EXPECT_EQ(nek->FutureForestType, c.futureType) << c.version;
        EXPECT_EQ(nek->HeightClassSystem, c.heightSystem) << c.version;
        EXPECT_EQ(nek->UnderCruiseType, 2) << c.version;  // missing type reads as 2
    }

    // Before 7.0.3 "htct," stands for count and height; a last "htct" matches nothing.
    const QString trees = WriteTestFile(
            dir, QStringLiteral("t.nek7"),
            "[Header]\nFile type=VARNEK NEK7\nVersion=7.0.2\nOverstory plot count=2\n"
            "[Overstory plot 0]\nTree variables=number, species, dbh, htct, quality\nTree count=1\n"
            "Tree 0=1, ACRU, 10, 3, 40, 2, 99\n"
            "[Overstory plot 1]\nTree variables=dbh, htct\nTree count=1\nTree 0=9, 5\n"
            "[Overstory plot 2]\nTree count=1\n");
    const NekPtr nek(CVarnek7File::CreateNek());
    ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), nullptr, trees));
    ASSERT_EQ(nek->OverPlots.size(), 2u);
    const Varnek7NEK_Tree_Struct* t = nek->OverPlots[0]->Trees[0].get();
    EXPECT_EQ(t->Count, 3.0);
    EXPECT_EQ(t->Height, 40.0);
    EXPECT_EQ(t->Quality, 2);
    const Varnek7NEK_Tree_Struct* u = nek->OverPlots[1]->Trees[0].get();
    EXPECT_EQ(u->Dbh, 9.0);
    // The count was never set from the line, so it keeps the 1 of a new tree.
    EXPECT_EQ(u->Count, 1.0);
}

TEST(VarnekNekReader, StandImport)
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const VarnekReadResult r = CVarnek7File::ImportNek7Stand(Fixture("north.block.nek7"), data);
    ASSERT_TRUE(r.read);
    ASSERT_EQ(data->stands.size(), 1u);
    const TAVRO3_StandStruct* stand = data->stands[0].get();
    EXPECT_EQ(stand->name, u"north.block");
    EXPECT_EQ(stand->plotSize, 0.001);
    ASSERT_EQ(stand->plots.size(), 2u);
    const auto& rows = stand->plots[0]->observations;
    // The reader finds four observations in this plot, one of them without a species, which leaves
    // three rows here.
    ASSERT_EQ(rows.size(), 3u);  // the unknown species is dropped
    EXPECT_EQ(rows[0]->species->symbol, u"ACRU");
    EXPECT_EQ(rows[0]->smSeed, 3);
    EXPECT_EQ(rows[1]->mdSeed, 2);
    EXPECT_EQ(rows[1]->smSeed, 0);
    // The height class of this observation was repaired to 0, which belongs to no size. The row is
    // kept for its species, with all three counts at 0.
    EXPECT_EQ(rows[2]->smSeed + rows[2]->mdSeed + rows[2]->lgSeed, 0);
    // A plot without usable observations is still a plot of the stand; dropping it would change
    // the number of plots.
    EXPECT_TRUE(stand->plots[1]->observations.empty());
    CTAVRO3DataStructs::Delete(data);
}

// The import takes each plot's rows as soon as the plot is read, before the
// header's height class system is repaired: the classes still fall where the
// repaired system puts them, and repaired counts are taken.
TEST(VarnekNekReader, StandImportTakesTheRepairedHeightClassSystem)
{
    QTemporaryDir dir;
    // Every class has count 1, so each expected sum is the number of classes that fall into that
    // size. In system 1 the classes 3, 5, 6 and 7 belong to no size, which leaves 2 + 1 + 1 = 4 of
    // the eight; in system 2 only class 8 is left out, giving 4 + 1 + 2 = 7.
    const struct {
        const char* system;
        int sm, md, lg;  // of the rows of classes 1, 2, 3, 4, 5, 6, 7, 8 (count 1 each)
    } cases[] = {
        {"1", 2, 1, 1},  // 1 and 2 small, 4 medium, 8 large
        {"2", 4, 1, 2},  // 1 to 4 small, 5 medium, 6 and 7 large
        {"9", 2, 1, 1},  // no such system: repaired to 1
    };
    for (const auto& c : cases) {
        QByteArray text = QByteArray("[Header]\nFile type=VARNEK NEK7\nVersion=7.0.12\n"
                                     "Understory Cruise Type=3\nHeight Class System=") +
                          c.system +
                          "\nUnderstory plot count=1\n[Understory plot 0]\n"
                          "Obs variables=number, species, count, height\nObs count=9\n";
        // Observation keys count from 0 while the classes count from 1, hence h - 1 in the key and
        // h in both the number and the height column.
        for (int h = 1; h <= 8; ++h)
            text += "Obs " + QByteArray::number(h - 1) + "=" + QByteArray::number(h) + ", ACRU, 1, " +
                    QByteArray::number(h) + "\n";
        // Class 1 is small in both systems, so a count of -4 taken as written would pull the small
        // sum down, from 2 to -2 in system 1.
        text += "Obs 8=9, ACRU, -4, 1\n";  // a negative count reads as 0
        const QString path = WriteTestFile(dir, QStringLiteral("h.nek7"), text);
        CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
        ASSERT_TRUE(CVarnek7File::ImportNek7Stand(path, data).read) << c.system;
        ASSERT_EQ(data->stands.size(), 1u);
        ASSERT_EQ(data->stands[0]->plots.size(), 1u);
        int sm = 0, md = 0, lg = 0;
        for (const auto& o : data->stands[0]->plots[0]->observations) {
            sm += o->smSeed;
            md += o->mdSeed;
            lg += o->lgSeed;
        }
        // All nine rows arrive whatever their class: the eight with count 1 and the one whose
        // count was repaired. Rows that belong to no size add nothing to the sums but are not
        // dropped.
        EXPECT_EQ(data->stands[0]->plots[0]->observations.size(), 9u) << c.system;
        EXPECT_EQ(sm, c.sm) << c.system;
        EXPECT_EQ(md, c.md) << c.system;
        EXPECT_EQ(lg, c.lg) << c.system;
        CTAVRO3DataStructs::Delete(data);
    }
}

TEST(VarnekNekReader, OldStandFile)
{
    // Old files may give the year in two digits, which is completed by today's date, so the date
    // is fixed to keep the result the same in any year.
    SetTodayForTesting(QDate(2020, 6, 1));
    const NekPtr nek(CVarnek7File::CreateNek());
    QStringList messages;
    QTemporaryDir dir;
    // The copy gets a capital extension, so the test also covers the choice of the old format
    // whatever the letter case.
    const QString path = dir.filePath(QStringLiteral("ridge.NEK"));
    ASSERT_TRUE(QFile::copy(Fixture("old_v60.nek"), path));
    ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), &messages, path));
    // None of these makes the read fail; the reader reports the entry and goes on. The messages
    // come in the order of the blocks: extended regeneration, overstory, then off-plot species.
    EXPECT_EQ(messages,
              (QStringList{
                      QStringLiteral("unknown extended understory code 'XYZ' in extended "
                                     "regeneration plot 1"),
                      QStringLiteral("Invalid extended regeneration plot: 7, number of understory "
                                     "plots= 2"),
                      QStringLiteral("Invalid species 'ZZZ' in overstory block 2"),
                      QStringLiteral("Off-plot species 'RED MAPLE' not flagged as exotic for this "
                                     "DEF file."),
              }));
    EXPECT_EQ(nek->Stand, u"Stand1");
    EXPECT_EQ(nek->CompartmentUnit, u"Comp01");
    // The two remark lines are joined with nothing between them, unlike the NEK7 remarks, which
    // keep a line break.
    EXPECT_EQ(nek->Remarks, u"Remark oneRemark two");
    EXPECT_EQ(nek->TallyMonth, 6);
    EXPECT_EQ(nek->TallyYear, 1998);
    EXPECT_EQ(nek->OverCruiseType, 2);
    EXPECT_EQ(nek->UnderCruiseType, 2);
    EXPECT_EQ(nek->StandAcres, 25.5);
    EXPECT_EQ(nek->StandAge, 60);
    EXPECT_EQ(nek->SiteIndex, 70);
    EXPECT_EQ(Code(nek->SiteSpecies), u"QURU");
    EXPECT_EQ(nek->Elevation, 900.0);
    EXPECT_EQ(nek->Aspect, 180.0);
    EXPECT_EQ(nek->Slope, 15.0);
    EXPECT_EQ(nek->DeerImpact, 4);
    ASSERT_EQ(nek->OverPlots.size(), 2u);
    // The empty first block keeps its place, so the trees of block 2 are found at index 1. The
    // invalid 'ZZZ' reported for that block is not among its two trees.
    EXPECT_TRUE(nek->OverPlots[0]->Trees.empty());
    const auto& trees = nek->OverPlots[1]->Trees;
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(Code(trees[0]->Species), u"ACRU");
    EXPECT_EQ(trees[0]->Dbh, 12.0);
    EXPECT_EQ(trees[0]->Count, 2.0);
    EXPECT_EQ(trees[0]->Crown, 2);
    EXPECT_EQ(Code(trees[1]->Species), u"AIAL");
    EXPECT_EQ(trees[1]->Count, 1.0);  // blank count of a counts cruise
    ASSERT_EQ(nek->UnderPlots.size(), 2u);
    const Varnek7NEK_UnderPlot_Struct* p1 = nek->UnderPlots[0].get();
    EXPECT_EQ(p1->BlackCherry, 5);
    EXPECT_EQ(Code(p1->TallWoodySpecies), u"ACRU");
    ASSERT_EQ(p1->NnsSpecies.size(), 1u);
    EXPECT_EQ(Code(p1->NnsSpecies[0]), u"AIAL");
    EXPECT_EQ(nek->UnderPlots[1]->LowWoody, 35.0);
    // The cover of 35 is kept even though no species goes with it.
    EXPECT_EQ(nek->UnderPlots[1]->LowWoodySpecies, nullptr);
    ASSERT_EQ(nek->NnisOffPlot.size(), 1u);
    ASSERT_EQ(nek->NnisNearStand.size(), 1u);
    // A null date ends the override; without this, later tests in the same run would still see
    // 2020.
    SetTodayForTesting(QDate());
}

TEST(VarnekNekReader, OldStandFailuresAndLineEnds)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray content;
        const char* error;
    } cases[] = {
            {"3.90\n", "Invalid file or version less than 4.0"},
            {"", "The file is empty"},
            {"4.00\n\nshort\n", "The file ends before its stand header is complete"},
    };
    for (const auto& c : cases) {
        const QString path = WriteTestFile(dir, QStringLiteral("bad.nek"), c.content);
        const NekPtr nek(CVarnek7File::CreateNek());
        QStringList messages;
        EXPECT_FALSE(CVarnek7File::ReadNekFile(nek.get(), &messages, path)) << c.error;
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.error)});
    }

    // UTF-16 with CR LF gives the lines of the 8-bit text.
    QFile f8(Fixture("old_v60.nek"));
    ASSERT_TRUE(f8.open(QIODevice::ReadOnly));
    const QByteArray bytes = f8.readAll();
    // The bytes FF FE mark little-endian UTF-16. The explicit length keeps the array to just those
    // two bytes.
    QByteArray utf16("\xFF\xFE", 2);
    // In little-endian UTF-16 the low byte comes first, so a character below 256 is its own byte
    // followed by a zero. That is enough to convert this 8-bit text without a codec.
    for (char ch : bytes) {
        utf16.append(ch);
        utf16.append('\0');
    }
    VarnekDEF_Struct* def = CVarnekFile::CreateDefaultDef(QString());
    VarnekNEK_Struct* a = CVarnekFile::CreateNek(def);
    VarnekNEK_Struct* b = CVarnekFile::CreateNek(def);
    QStringList ma, mb;
    EXPECT_TRUE(CVarnekFile::ReadNekFile(a, &ma, Fixture("old_v60.nek")));
    EXPECT_TRUE(CVarnekFile::ReadNekFile(b, &mb, WriteTestFile(dir, QStringLiteral("w.nek"), utf16)));
    // The fixture gives several messages of its own, so equal lists also show that both encodings
    // were split into the same lines.
    EXPECT_EQ(ma, mb);
    EXPECT_EQ(a->Stand, b->Stand);
    EXPECT_EQ(a->OverPlots.size(), b->OverPlots.size());
    CVarnekFile::FreeNek(a);
    CVarnekFile::FreeNek(b);
    // Both stands were created on this definition and refer to its species, so it is freed after
    // them.
    CVarnekFile::FreeDef(def);
}

}  // namespace

namespace {

// An old stand file of header lines only: version, line 12, line 13 and
// line 15; other header lines blank.
QStringList OldHeader(const char* version, const char* line12, const char* line13,
                      const char* line15 = "")
{
    QStringList lines(26);
    lines[0] = QString::fromLatin1(version);
    lines[11] = QString::fromLatin1(line12);
    lines[12] = QString::fromLatin1(line13);
    lines[14] = QString::fromLatin1(line15);
    lines[25] = QStringLiteral("-1");  // an empty overstory block
    return lines;
}

TEST(VarnekOldStand, HeaderRules)
{
    SetTodayForTesting(QDate(2020, 6, 1));
    VarnekDEF_Struct* def = CVarnekFile::CreateDefaultDef(QString());
    const struct
    {
        QStringList lines;
        int year, dbh, siteClass, siteIndex;
        const char* warning;  // the last warning
    } cases[] = {
            {OldHeader("6.00", "1106  98", "  10.02  01"), 1998, 1, 2, 65,
             "two-digit tally year, set to 1998"},
            {OldHeader("6.00", "1106  20", "  10.02  01"), 2020, 1, 2, 65,
             "two-digit tally year, set to 2020"},
            {OldHeader("6.00", "1306  21", "  10.02  01"), 1921, 1, 2, 65,
             "two-digit tally year, set to 1921"},
            {OldHeader("6.01", "13062001", "  10.02  01"), 2001, 3, 2, 65, nullptr},
            {OldHeader("6.00", "11062001", "  10.02  01", "0000000 5   0"), 2001, 1, 2, 65, nullptr},
    };
    for (const auto& c : cases) {
        VarnekNEK_Struct* nek = CVarnekFile::CreateNek(def);
        QStringList messages;
        // The lines go straight to the parser, so no file, encoding or extension plays a part in
        // these cases.
        ASSERT_TRUE(CVarnekFile::ParseNekLines(&c.lines, nek, &messages));
        EXPECT_EQ(nek->TallyYear, c.year);
        EXPECT_EQ(nek->DbhSizeClasses, c.dbh);
        EXPECT_EQ(nek->SiteClass, c.siteClass);
        EXPECT_EQ(nek->SiteIndex, c.siteIndex);
        EXPECT_EQ(nek->SiteSpecies->Code, u"QUVE");
        if (c.warning) {
            // value() gives an empty string when the list is empty, so a missing warning shows up
            // as a failed comparison and not as an index out of range.
            EXPECT_EQ(messages.value(messages.size() - 1), QString::fromLatin1(c.warning));
        }
        CVarnekFile::FreeNek(nek);
    }

    // Version 5.1: checkmark layout and the forced line-19 code; 5.5 reads "771" as "711".
    QStringList v51 = OldHeader("V5.10", "11062001", "   5.01  31", "0000000 2771 60");
    v51[18] = QStringLiteral("1035009");
    v51[19] = QStringLiteral("   1   2   3   4");
    v51[20] = QStringLiteral("   5   6   7   8");
    VarnekNEK_Struct* nek = CVarnekFile::CreateNek(def);
    // Set before parsing, because the type decides how the site species "771" is looked up; it is
    // expected to lead to the species with number 711.
    nek->SpeciesCodeType = 3;
    ASSERT_TRUE(CVarnekFile::ParseNekLines(&v51, nek, nullptr));
    EXPECT_EQ(nek->Version, 5.1);
    EXPECT_EQ(nek->Line19Code6, 2);
    // The columns are not stored in their written order: the third value goes to index 0, the
    // first to index 1 and the second to index 6.
    EXPECT_EQ(nek->Checkmark[0], 3);
    EXPECT_EQ(nek->Checkmark[1], 1);
    EXPECT_EQ(nek->Checkmark[6], 2);
    EXPECT_EQ(nek->Checkmark[2], 4);
    EXPECT_EQ(nek->Checkmark[3], 5);
    EXPECT_EQ(nek->Checkmark[5], 8);
    ASSERT_TRUE(nek->SiteSpecies);
    EXPECT_EQ(nek->SiteSpecies->QobNumber, 711);
    CVarnekFile::FreeNek(nek);
    CVarnekFile::FreeDef(def);
    SetTodayForTesting(QDate());
}

}  // namespace

// The counts and height classes the stand import takes, when not plain, keep
// the reading as written and are warned of; a comma parts the row's values.
TEST(VarnekNekReader, StandImportWarnsOfValuesThatAreNotPlain)
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    const VarnekReadResult r = CVarnek7File::ImportNek7Stand(Fixture("values.nek7"), data);
    ASSERT_TRUE(r.read);
    ASSERT_EQ(data->stands.size(), 1u);
    QStringList rows;
    for (const auto& o : data->stands[0]->plots.at(0)->observations)
        rows.append(QStringLiteral("%1/%2/%3").arg(o->smSeed).arg(o->mdSeed).arg(o->lgSeed));
    // Each text is small/medium/large. "12abc" is taken as 12 small seedlings, height "4abc" as
    // class 4 and so medium, and "1e3" as 1, not 1000. Rows whose count reads as 0 stay in the
    // plot, and the last two rows give no warning.
    EXPECT_EQ(rows, QStringList({"12/0/0", "0/3/0", "0/0/1", "0/0/0", "0/0/0", "0/0/7", "0/0/0"}));
    EXPECT_EQ(r.warnings.texts(),
              QStringList({"Understory plot 5, observation 1: the value '12abc' in the column 'count' is not a "
                           "whole number- read as 12",
                           "Understory plot 5, observation 2: the value '4abc' in the column 'height' is not a "
                           "whole number- read as 4",
                           "Understory plot 5, observation 3: the value '1e3' in the column 'count' is not a "
                           "whole number- read as 1",
                           "Understory plot 5, observation 4: the value 'TRUE' in the column 'count' is not a "
                           "whole number- read as 0",
                           "Understory plot 5, observation 5: the value '-3' in the column 'count' is negative- "
                           "read as 0"}));
    CTAVRO3DataStructs::Delete(data);
}

namespace {

// Category counts of an old stand file's extended block, when not plain,
// keep the reading as written and are warned of at their line.
TEST(VarnekNekReader, OldStandCountsThatAreNotPlainAreWarned)
{
    SetTodayForTesting(QDate(2020, 6, 1));
    QFile in(Fixture("old_v60.nek"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    // After the first category count of plot 1 (line 26), five more.
    const QByteArray first = "BCR   1   5";
    ASSERT_TRUE(text.contains(first));
    // The inserted lines use the line end the fixture already has, so the text stays uniform and
    // the line numbers in the messages come out right.
    const QString eol = text.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The columns have fixed widths: three characters of code, four of plot number, four of count.
    // "YPR   112ab" is therefore plot 1 with count "12ab", not plot 112. One arg() call fills all
    // five %1 marks; a digit right after a mark would be read as part of its number, so each is
    // followed by a letter.
    text.replace(first, first + QStringLiteral("%1YPR   112ab%1NOK   10,5%1EOK   11e3%1COK   1TRUE%1ODR   1  -3")
                                    .arg(eol)
                                    .toLatin1());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.NEK"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    // Closing writes out what is still buffered; the reader opens the same path next and would
    // otherwise see a short file.
    out.close();
    const NekPtr nek(CVarnek7File::CreateNek());
    QStringList messages;
    ASSERT_TRUE(CVarnek7File::ReadNekFile(nek.get(), &messages, path));
    const Varnek7NEK_UnderPlot_Struct* p1 = nek->UnderPlots.at(0).get();
    EXPECT_EQ(p1->BlackCherry, 5);
    EXPECT_EQ(p1->YellowPoplar, 12);
    EXPECT_EQ(p1->NewOak, 0);
    EXPECT_EQ(p1->EstablishedOak, 1);
    EXPECT_EQ(p1->CompetitiveOak, 0);
    EXPECT_EQ(p1->OtherDesirables, 0);
    EXPECT_EQ(messages.mid(0, 5),
              QStringList({"Line 27: the value '12ab' in the column 'YPR' is not a whole number- read as 12",
                           "Line 28: the value '0,5' in the column 'NOK' is not a whole number- read as 0",
                           "Line 29: the value '1e3' in the column 'EOK' is not a whole number- read as 1",
                           "Line 30: the value 'TRUE' in the column 'COK' is not a whole number- read as 0",
                           "Line 31: the value '-3' in the column 'ODR' is negative- read as 0"}));
    SetTodayForTesting(QDate());
}

}  // namespace
