/*
 * Saves documents to files and loads them again, and checks both the exact bytes and the data that
 * comes back. The writer is held to a golden text and a stored file, the reader to a table of
 * small files with the errors, warnings and data each must give. Documents come from newData and
 * the two fill functions; the round-trip tests save one, read it into a fresh object and compare.
 * The reader's problems are collected in a ReadProblems object and not shown on screen. Further
 * tests cover failed saves, lost characters, a comma locale and the memory a read may take.
 */
#include "model/DataFile.h"
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "platform/Version.h"

#include "TestUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Objects from Create are released through Delete, so the smart pointer needs this deleter and not
// a plain delete. It also runs when an ASSERT leaves a test early.
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using Data = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// Gives null for a code the map lacks, which newData uses to find out which variants it still has
// to add.
CCF_VariantStruct* variant(const CTAVRO3DataStructs* d, const char* code)
{
    return d->ccfVariantsByCode.value(QString::fromLatin1(code));
}

// A new data object that holds at least the variants the tests name.
Data newData()
{
    Data d(CTAVRO3DataStructs::Create());
    // Create may already have supplied these variants. Only missing ones are added, so that a code
    // keeps a single object and pointers to it can be compared.
    for (const char* code : {"QV", "QW"}) {
        if (variant(d.get(), code))
            continue;
        auto v = std::make_unique<CCF_VariantStruct>();
        v->owner = d.get();
        v->code = QString::fromLatin1(code);
        // The map holds a plain pointer and the vector below owns the object. The map entry has to
        // be made first, because v is empty once it has been moved into the vector.
        d->ccfVariantsByCode.insert(v->code, v.get());
        d->ccfVariants.push_back(std::move(v));
    }
    return d;
}

// Uses EXPECT and not ASSERT, because GoogleTest's fatal checks cannot be used in a function that
// returns a value. The symbol is printed so that a failure names the species that was not found.
TAVRO3_SpeciesStruct* sp(const CTAVRO3DataStructs* d, const char* symbol)
{
    TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpeciesBySymbol(d, QString::fromLatin1(symbol));
    EXPECT_NE(s, nullptr) << symbol;
    return s;
}

// Turns a missing species into a text, so a comparison fails with a readable message and does not
// follow a null pointer.
QString symbolOf(const TAVRO3_SpeciesStruct* s)
{
    return s ? s->symbol : QStringLiteral("(none)");
}

// Reads without text mode, so carriage returns stay visible to the tests. A file that cannot be
// opened gives an empty array, the same as an empty file; a test that relies on contents has to
// check for that.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The written file as text with "\n" line ends; fails when a line does not end in CR LF.
QString writtenText(const QString& path)
{
    // Line ends are checked on the raw bytes, before the pairs are folded into "\n" below. After
    // that step a bare line feed could no longer be told from a proper line end.
    const QByteArray bytes = fileBytes(path);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    }
    return DecodeAnsi(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Each test gets a new fixture object and with it an empty folder of its own, so equal file names
// in different tests do not meet. The folder and its files go when the object is destroyed.
class DataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Fixes the day the program takes for today, so results do not depend on when the tests
        // run. The v110_no_lists case expects this very day as a tally date, so changing it here
        // means changing it there.
        SetTodayForTesting(QDate(2024, 3, 9));
    }
    // Runs after a failed assertion too, so the fixed day does not stay set for later tests.
    void TearDown() override { SetTodayForTesting(QDate()); }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

// A document with a record of every kind.
void fillDocument(CTAVRO3DataStructs* d)
{
    using D = CTAVRO3DataStructs;
    // Given in lower case on purpose: SetMnemonic stores it as "ZA", which
    // MissingFileClearsTheDocumentAndKeepsCodes sees without any file in between.
    D::SetMnemonic(sp(d, "ABAM"), QStringLiteral("za"));
    D::SetNumericCode(sp(d, "ABAM"), 7);

    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d);
    kb->name = QStringLiteral("  Oak mix  ");
    // Holds three kinds of line break. The round trip expects the CR LF pair and the line feed to
    // come back as "\n" each, and the lone carriage return to stay as it is.
    kb->description = QStringLiteral("line one\r\nline two\nline three\rsame line");
    TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, sp(d, "QURU"));
    r->smSeedRank = 1;
    r->mdSeedRank = 2;
    r->lgSeedRank = 3;
    r->stumpRank = 4;
    // A third has no exact form in the file's six decimals, so it comes back as 0.333333. Most of
    // the other numbers in this row fit into six decimals and can be compared exactly.
    r->stumpProb = 1.0 / 3.0;
    r->stumpB0 = -2.5;
    r->stumpB1 = 0.125;
    r->seedCount = 40;
    r->seedRank = 5;
    r->seedProb = 0.75;
    r->rootCount = 12;
    r->rootRank = 8;
    r->rootProb = 0.05;
    D::NewKbSpecies(kb, nullptr);  // blank row: not written, dropped silently on reading
    // Comes after the blank row, so the file has a gap in its row numbers and a reader that
    // stopped at the gap would lose this species.
    D::NewKbSpecies(kb, sp(d, "ACRU"))->stumpProb = 0.9;
    D::NewKnowledgebase(d)->name = QStringLiteral("Empty");

    TAVRO3_StandStruct* st = D::NewStand(d);
    st->name = QStringLiteral("North \"block\"");
    st->description = QStringLiteral("two\nlines ");
    st->tallyDate = QStringLiteral("06/01/2023");
    // Written as 0.003333, a little below 1/300. The round trip expects exactly 1/300 back, so
    // this value covers the reader's correction as well as the rounding.
    st->plotSize = 1.0 / 300.0;
    st->siteClass = 3;
    st->knowledgebase = kb;
    st->ccfVariant = variant(d, "QW");
    // The order of these two calls is the order of the new seedlings, and the file has to keep it:
    // QURU first, then ACRU.
    D::SetStandSpecies(sp(d, "QURU"), st, true);
    D::SetStandSpecies(sp(d, "ACRU"), st, true);
    TAVRO3_PlotStruct* p = D::NewPlot(st);
    TAVRO3_ObsStruct* o = D::NewObservation(p);
    o->species = sp(d, "QURU");
    o->smSeed = 12;
    o->mdSeed = 3;
    o->lgSeed = 1;
    o->dbhList = {4.5, 10.25, 7};
    o = D::NewObservation(p);
    o->species = sp(d, "ACRU");
    o->smSeed = 2;
    D::NewObservation(p);  // no species: kept, with a warning on reading
    // The first plot keeps the name NewPlot gave it, "1" in the expected warning, and this one
    // gets a name with a blank and a digit. Both default and chosen names are thus saved.
    p = D::NewPlot(st);
    p->name = QStringLiteral("B 2");
    o = D::NewObservation(p);
    o->species = sp(d, "MALUS");
    o->lgSeed = 9;
    o->dbhList = {0.5};
    TAVRO3_TreatmentStruct* t = D::GetTreatment(st, sp(d, "QURU"));
    t->smSeed = 0.25;
    t->mdSeed = 0.5;
    t->lgSeed = 1.0 / 3.0;
    t->stump = 1;
    D::GetTreatment(st, sp(d, "ACRU"))->stump = 0.1;

    // Is given no name of its own, so the reader has to bring back the default, "Stand 2", from
    // its place in the list.
    TAVRO3_StandStruct* bare = D::NewStand(d);
    bare->tallyDate = QStringLiteral("01/02/2020");
}

}  // namespace

// ------------------------------------------------------------------ writer

TEST_F(DataFileTest, WritesTheFormatCharacterForCharacter)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    // A new document starts with codes for many species. Clearing them keeps the two code sections
    // of the golden text down to the lines set here.
    D::ClearMnemonics(d.get());
    D::ClearNumericCodes(d.get());
    D::SetMnemonic(sp(d.get(), "QURU"), QStringLiteral("RO"));
    D::SetNumericCode(sp(d.get(), "QURU"), 833);
    // Set after QURU but expected before it in the file: the order of the code lines does not
    // follow the order in which the codes were set.
    D::SetNumericCode(sp(d.get(), "ABBA"), 12);

    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d.get());
    kb->name = QStringLiteral("Oaks");
    kb->description = QStringLiteral("a\r\nb\nc");
    // The braces below fill the members in their declared order, starting with the owner and the
    // species. A member added in the middle of the struct would shift the values after it.
    TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, sp(d.get(), "QURU"));
    *r = TAVRO3_KbSpeciesStruct{kb, r->species, 1, 2, 3, 4, 0.5, -1.25, 0.125, 10, 5, 1.0 / 3.0,
                                20, 6, 1.0};
    // A row without a species is counted and keeps its number but is not written. The golden text
    // therefore has a species count of 3 with Species0 and Species2 and no Species1.
    D::NewKbSpecies(kb, nullptr);
    D::NewKbSpecies(kb, sp(d.get(), "ACRU"));

    TAVRO3_StandStruct* st = D::NewStand(d.get());
    st->name = QStringLiteral("North");
    st->tallyDate = QStringLiteral("06/01/2023");
    st->plotSize = 1.0 / 300.0;
    st->siteClass = 3;
    st->knowledgebase = kb;
    D::SetStandSpecies(sp(d.get(), "QURU"), st, true);
    D::SetStandSpecies(sp(d.get(), "ACRU"), st, true);
    TAVRO3_PlotStruct* p = D::NewPlot(st);
    TAVRO3_ObsStruct* o = D::NewObservation(p);
    o->species = sp(d.get(), "QURU");
    o->smSeed = 3;
    o->mdSeed = 2;
    o->lgSeed = 1;
    o->dbhList = {4.5, 6, 10.25};
    // Unlike a blank knowledgebase row, an observation without a species is written, as
    // Observation1 with an empty code and zeros, since it is part of the plot.
    D::NewObservation(p);
    TAVRO3_TreatmentStruct* t = D::GetTreatment(st, sp(d.get(), "QURU"));
    t->smSeed = 0.25;
    t->mdSeed = 0.5;
    t->lgSeed = 0.75;
    t->stump = 1;
    // Shows the defaults of a new stand in the file: a plot size of 0.010000, site class 2, and no
    // line for a knowledgebase index. Its counts of plots and treatments are written as 0 and not
    // left out.
    TAVRO3_StandStruct* empty = D::NewStand(d.get());
    empty->name = QStringLiteral("Empty");
    empty->tallyDate = QStringLiteral("06/01/2023");

    ASSERT_TRUE(D::WriteDataFile(d.get(), path("golden.tavro3")));
    // Compared character for character, including the blanks after some commas, the trailing comma
    // of the seedling list and the blank line after each section. Numbers with decimals have six
    // of them, so 1/300 appears as 0.003333 and 1/3 as 0.333333.
    const QString expected = QStringLiteral(
R"([Heading]
File Type="TAVRO-3"
Version="1.1.0"
TAVRO-3 Version="@VERSION@"
Species codes complete="TRUE"
Knowledgebase count=1
Knowledgebase fields="species, smSeedRank,mdSeedRank,lgSeedRank, stumpRank,stumpProb,stumpB0,stumpB1, seedCount,seedRank,seedProb, rootCount,rootRank,rootProb"
Knowledgebase field delimiter=","
Stand count=2
Observation fields="species, smSeed,mdSeed,lgSeed, dbhList"
Observation field delimiter=","
Observation DBH list delimiter=";"
Treatment fields="species, smSeed,mdSeed,lgSeed,stump"
Treatment field delimiter=","

[Mnemonics]
QURU="RO"

[Numeric codes]
ABBA="12"
QURU="833"

[Knowledgebase0]
Name="Oaks"
Description="a<BR>b<BR>c"
Species count=3
Species0="QURU, 1,2,3, 4,0.500000,-1.250000,0.125000, 10,5,0.333333, 20,6,1.000000"
Species2="ACRU, 0,0,0, 0,0.000000,0.000000,0.000000, 0,0,0.000000, 0,0,0.000000"

[Stand0]
Stand name="North"
Description=""
Tally date="06/01/2023"
Plot size=0.003333
Site class=3
Knowledgebase index=0
New Seedlings="QURU,ACRU,"
Plot count=1
Treatment count=1
Treatment0="QURU, 0.250000,0.500000,0.750000,1.000000"

[Stand0Plot0]
Plot name="1"
Observation count=2
Observation0="QURU, 3,2,1, 4.500000;6.000000;10.250000"
Observation1=", 0,0,0, "

[Stand1]
Stand name="Empty"
Description=""
Tally date="06/01/2023"
Plot size=0.010000
Site class=2
New Seedlings=""
Plot count=0
Treatment count=0

)");
    // The version is filled in when the test runs, so a new program version does not break the
    // golden text. The replacement works on a copy, since replace changes the string it is called
    // on and expected is const.
    EXPECT_EQ(writtenText(path("golden.tavro3")),
              QString(expected).replace(QStringLiteral("@VERSION@"),
                                        CVersionInfo().GetVersionString()));
}

TEST_F(DataFileTest, NewDocumentWritesHeadingAndCodesOnly)
{
    Data d = newData();
    ASSERT_TRUE(CTAVRO3DataStructs::WriteDataFile(d.get(), path("new.tavro3")));
    const QString text = writtenText(path("new.tavro3"));
    // Counts opening brackets to find the number of sections: heading, mnemonics and numeric
    // codes. A further section written for an empty document would raise the count.
    EXPECT_EQ(text.count(u'['), 3) << qPrintable(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Heading]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nKnowledgebase count=0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nStand count=0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\n[Mnemonics]\nABIES=\"FR\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\n[Numeric codes]\nABIES=\"10\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nQURU=\"RO\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nQURU=\"833\"\n")));
}

TEST_F(DataFileTest, SingleLineValuesCannotInjectSections)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    // The text after each line break looks like a line of the file format. Were the breaks written
    // as they are, the reader would meet a second Stand0 section; with blanks in their place it
    // stays one value.
    st->name = QStringLiteral("A\n[Stand0]\r\nStand name=\"evil\"");
    // If the second part reached a line of its own, it would declare five plots for a stand that
    // has one.
    st->tallyDate = QStringLiteral("01/01/2020\nPlot count=5");
    D::NewPlot(st)->name = QStringLiteral("p\r1");
    D::NewKnowledgebase(d.get())->name = QStringLiteral("k\n[Knowledgebase0]");
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("inject.tavro3")));

    Data back = newData();
    ReadProblems problems;
    // Reading the file back is the real proof: no warnings, one stand, one plot, one
    // knowledgebase, and each text in one piece.
    ASSERT_TRUE(D::ReadDataFile(back.get(), path("inject.tavro3"), &problems));
    EXPECT_EQ(problems.warnings, QStringList());
    ASSERT_EQ(back->stands.size(), 1u);
    // Each line break character becomes a blank of its own, so "\n" leaves one blank and "\r\n"
    // leaves two.
    EXPECT_EQ(back->stands[0]->name, QStringLiteral("A [Stand0]  Stand name=\"evil\""));
    EXPECT_EQ(back->stands[0]->tallyDate, QStringLiteral("01/01/2020 Plot count=5"));
    ASSERT_EQ(back->stands[0]->plots.size(), 1u);
    EXPECT_EQ(back->stands[0]->plots[0]->name, QStringLiteral("p 1"));
    ASSERT_EQ(back->knowledgebases.size(), 1u);
    EXPECT_EQ(back->knowledgebases[0]->name, QStringLiteral("k [Knowledgebase0]"));
}

TEST_F(DataFileTest, KeysWrittenOnlyWhenTheStandHasThem)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    // Made without a document, so no list holds it and no index can be written for a stand that
    // refers to it.
    TAVRO3_KnowledgebaseStruct* outside = D::NewKnowledgebase(nullptr);
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    st->knowledgebase = outside;  // not in the document's list
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("keys.tavro3")));
    // No document owns this object, so the test has to delete it, and only after the save has
    // looked at the stand's pointer.
    D::DeleteKnowledgebase(outside, false);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("keys.tavro3")));
    // The last argument is false so that the value comes with its quotes. An absent key then gives
    // an empty text, while a key with an empty value gives two quotes, as New Seedlings does
    // below.
    EXPECT_TRUE(ini.GetString(QStringLiteral("Stand0"), QStringLiteral("Knowledgebase index"), false).isEmpty());
    EXPECT_TRUE(ini.GetString(QStringLiteral("Stand0"), QStringLiteral("JYR variant"), false).isEmpty());
    EXPECT_EQ(ini.GetString(QStringLiteral("Stand0"), QStringLiteral("New Seedlings"), false),
              QStringLiteral("\"\""));
}

TEST_F(DataFileTest, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    fillDocument(d.get());
    const QString target = path("keep.tavro3");
    {
        // The inner block closes this file before the save, so the old contents are on the disk
        // and not in a buffer when the save starts.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    DataFileWriteResult result;
    {
        // The limit applies only inside this block. The heading alone is longer than 64 bytes, so
        // the save cannot finish, and the old file has to be there afterwards with its contents
        // unchanged.
        FileSizeLimit limit(64);
        EXPECT_FALSE(D::WriteDataFile(d.get(), target, &result));
    }
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(fileBytes(target), QByteArray("old contents"));

    // A folder that does not exist makes the save fail before anything can be written, a different
    // path from running out of room midway.
    EXPECT_FALSE(D::WriteDataFile(d.get(), path("no/such/folder/x.tavro3"), &result));
    EXPECT_FALSE(result.error.isEmpty());

    // Without a document the save returns false and must not leave an empty file behind.
    EXPECT_FALSE(D::WriteDataFile(nullptr, path("null.tavro3"), &result));
    EXPECT_FALSE(QFile::exists(path("null.tavro3")));
}

TEST_F(DataFileTest, SaveNamesFieldsThatLostCharacters)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    st->name = QStringLiteral("Fl\u00e4che \u20ac");  // both have a byte
    // This character has no byte in the 8-bit encoding, so a question mark takes its place in the
    // file. The save still succeeds, and the list of lost fields is how the caller learns of it.
    D::NewPlot(st)->name = QString::fromUtf16(u"\u6797");
    D::NewKnowledgebase(d.get())->description = QString::fromUtf16(u"\u0394 oaks");
    DataFileWriteResult result;
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("lost.tavro3"), &result));
    // Names count from 1 for the user, while sections count from 0: the plot in Stand0Plot0 is
    // called "Stand 1 plot 1". Knowledgebases come before stands, the order in which the file has
    // them.
    EXPECT_EQ(result.lostFields,
              QStringList({QStringLiteral("Knowledgebase 1 description"),
                           QStringLiteral("Stand 1 plot 1 name")}));
    const QString text = writtenText(path("lost.tavro3"));
    EXPECT_TRUE(text.contains(QStringLiteral("Stand name=\"Fl\u00e4che \u20ac\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Plot name=\"?\"")));
}

// A letter typed with a combining accent is saved as the accented letter's
// byte and loses nothing.
TEST_F(DataFileTest, SavesDecomposedAccentsAsTheirBytes)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    // An "e" followed by a combining accent is two characters, neither of which is the one letter
    // that has a byte. They have to be joined before encoding, or the accent would become a
    // question mark.
    const QString cafe = QString::fromUtf16(u"Cafe\u0301");
    // Set directly in the field, so the text reaches the writer exactly as written here and not as
    // SetMnemonic would store it.
    sp(d.get(), "QURU")->mnemonic = QString::fromUtf16(u"E\u0301");
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d.get());
    kb->name = cafe;
    // The first accent follows a line break and has no letter to join, so it is lost and becomes
    // "?". The second joins its "e" and becomes the byte E9. One field thus shows both outcomes
    // and is the only one named as lost.
    kb->description = QString::fromUtf16(u"a\n\u0301e\u0301");
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    st->name = cafe;
    D::NewPlot(st)->name = cafe;
    DataFileWriteResult result;
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("accents.tavro3"), &result));
    EXPECT_EQ(result.lostFields, QStringList({QStringLiteral("Knowledgebase 1 description")}));
    // Looks at the raw bytes, as the point is which byte each letter was given.
    const QByteArray bytes = fileBytes(path("accents.tavro3"));
    EXPECT_TRUE(bytes.contains("\r\nQURU=\"\xC9\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nName=\"Caf\xE9\"\r\nDescription=\"a<BR>?\xE9\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nStand name=\"Caf\xE9\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPlot name=\"Caf\xE9\"\r\n"));
}

// A one-line field keeps its place in the file with blanks for its line
// breaks, and the save names it.
TEST_F(DataFileTest, SaveNamesFieldsWhoseLineBreaksBecameBlanks)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d.get());
    kb->name = QStringLiteral("Oak\r\nEND");
    kb->description = QStringLiteral("two\nlines");  // kept as "<BR>", not flattened
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    st->name = QStringLiteral("North\nslope");
    // A break at the very end is replaced as well, which leaves a blank before the closing quote,
    // and the field is still named.
    st->tallyDate = QStringLiteral("06/01/2020\r");
    D::NewPlot(st)->name = QStringLiteral("plain");
    // Loses a character and has its line break replaced, so the same field has to appear in both
    // lists. The plot before it is plain and appears in neither.
    D::NewPlot(st)->name = QString::fromUtf16(u"\u6797\nB");
    DataFileWriteResult result;
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("flat.tavro3"), &result));
    EXPECT_EQ(result.flattenedFields,
              QStringList({QStringLiteral("Knowledgebase 1 name"), QStringLiteral("Stand 1 name"),
                           QStringLiteral("Stand 1 tally date"),
                           QStringLiteral("Stand 1 plot 2 name")}));
    EXPECT_EQ(result.lostFields, QStringList({QStringLiteral("Stand 1 plot 2 name")}));
    const QString text = writtenText(path("flat.tavro3"));
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"Oak  END\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stand name=\"North slope\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tally date=\"06/01/2020 \"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Plot name=\"? B\"\n")));

    // Descriptions keep their line breaks as "<BR>": nothing to note.
    Data other = newData();
    // Uses the result object of the earlier save, whose list had four names. An empty list now
    // also shows that a save starts its result afresh.
    fillDocument(other.get());
    ASSERT_TRUE(D::WriteDataFile(other.get(), path("flat2.tavro3"), &result));
    EXPECT_TRUE(result.flattenedFields.isEmpty());
}

// A document with every row kind and the values a writer gets wrong:
// quotes, blanks, characters with and without a byte, line breaks in one-line
// fields and descriptions, empty texts, numbers that round, overflow or are
// not finite, missing species, codes and references.
void fillOddDocument(CTAVRO3DataStructs* d, TAVRO3_KnowledgebaseStruct* elsewhere)
{
    using D = CTAVRO3DataStructs;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The codes are written straight into the fields, since SetMnemonic may change what it is
    // given. The writer has to cope with whatever text the fields hold.
    sp(d, "ABAM")->mnemonic = QStringLiteral("A\r\nB");
    sp(d, "ACRU")->mnemonic = QString::fromUtf16(u"\u00c9\u20ac\u6797");
    sp(d, "QURU")->mnemonic = QStringLiteral("\"RO\"");
    sp(d, "QURU")->numericCode = 2147483647;
    // A negative code is not among those that ClearedCodesStayCleared counts as set, which takes
    // only numbers above 0. The stored fixture shows what the writer does with it.
    sp(d, "ACRU")->numericCode = -4;

    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d);
    kb->name = QString::fromUtf16(u" \"Oak\" \u0394\nmix ");
    // Mixes single and paired line breaks, breaks at both ends, and a "<BR>" the user typed, which
    // looks the same as the writer's own mark. The last but one character before the final break
    // has no byte and makes the field a lost one.
    kb->description = QString::fromUtf16(u"\r\r\n\u00e9\u0153\u2122\n\n<BR>\r\u6797\r\n");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type and be refused inside the braces. The tiny values round
    // away at six decimals, the NaN is no number, and 1e300 needs 301 digits before the point,
    // more than a small fixed buffer would hold.
    TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, sp(d, "QURU"));
    *r = TAVRO3_KbSpeciesStruct{kb, r->species, -1, 2147483647, -2147483647 - 1, 8, 1.0 / 3.0,
                                -2.5e-7, 5e-7, 0, 9, nan, 12, 8, 1e300};
    D::NewKbSpecies(kb, nullptr);
    r = D::NewKbSpecies(kb, sp(d, "ACRU"));
    // Signs and halves are where number formats differ: minus zero, minus infinity, and two values
    // ending in half of the sixth decimal, whose rounding depends on the exact double.
    r->stumpB0 = -0.0;
    r->stumpB1 = -inf;
    r->seedProb = 0.0000005;
    r->rootProb = 2.0000005;
    TAVRO3_KnowledgebaseStruct* emptyKb = D::NewKnowledgebase(d);
    // Cleared by hand, because an object that was never named may carry a default name. Here the
    // writer has to put out a truly empty text.
    emptyKb->name.clear();
    emptyKb->description.clear();

    TAVRO3_StandStruct* st = D::NewStand(d);
    st->name = QString::fromUtf16(u"North \"block\"\r");
    st->description = QString::fromUtf16(u"\u20ac two\nlines \u03a9");
    st->tallyDate = QStringLiteral("06/01/2023\n");
    st->plotSize = 1.0 / 300.0;
    st->siteClass = -3;
    // Refers to the second knowledgebase in the list, so its index is 1, counted from 0. The first
    // stand therefore checks a position other than the default-looking 0.
    st->knowledgebase = emptyKb;
    st->ccfVariant = variant(d, "QW");
    D::SetStandSpecies(sp(d, "QURU"), st, true);
    D::SetStandSpecies(sp(d, "ACRU"), st, true);
    TAVRO3_PlotStruct* p = D::NewPlot(st);
    p->name = QString::fromUtf16(u"\u6797\r\nB \"2\"");
    TAVRO3_ObsStruct* o = D::NewObservation(p);
    o->species = sp(d, "QURU");
    o->smSeed = 12;
    o->mdSeed = -3;
    o->lgSeed = 2147483647;
    // A NaN, a negative value, a very large one and one that needs rounding stand between ordinary
    // numbers, so the separators around them are checked too.
    o->dbhList = {4.5, nan, -10.25, 1e20, 0.0000015};
    o = D::NewObservation(p);
    o->species = sp(d, "ACRU");
    o->dbhList = {7};
    D::NewObservation(p);
    p = D::NewPlot(st);
    p->name.clear();
    p = D::NewPlot(st);
    p->name = QString::fromUtf16(u"\u00e9t\u00e9");
    D::NewObservation(p)->species = sp(d, "MALUS");
    TAVRO3_TreatmentStruct* t = D::GetTreatment(st, sp(d, "QURU"));
    t->smSeed = 0.25;
    t->mdSeed = nan;
    t->lgSeed = 1.0 / 3.0;
    t->stump = -inf;
    D::GetTreatment(st, sp(d, "ACRU"))->stump = 0.1;
    auto* noSpecies = new TAVRO3_TreatmentStruct;  // as an older file may give
    // Put into the list by hand, since GetTreatment is asked for a species and this treatment has
    // none. The owner has to be set here, as no helper does it.
    noSpecies->owner = st;
    noSpecies->smSeed = 0.5;
    st->treatments.emplace_back(noSpecies);

    TAVRO3_StandStruct* bare = D::NewStand(d);
    bare->name.clear();
    bare->tallyDate.clear();
    // The stand itself is odd in all its plain fields: no name, no date and a plot size that is
    // not a number. Its one plot makes the writer go on to a plot section after them.
    bare->plotSize = nan;
    D::NewPlot(bare);

    // A stand whose knowledgebase is not in the list has no index.
    TAVRO3_StandStruct* stray = D::NewStand(d);
    stray->name = QStringLiteral("stray");
    // This knowledgebase belongs to another document, so looking it up in this one's list finds
    // nothing. It has to live until the save is over.
    stray->knowledgebase = elsewhere;
    stray->ccfVariant = variant(d, "QV");
    D::NewKnowledgebase(d);
    D::SetStandSpecies(sp(d, "MALUS"), stray, true);
}

// Saving writes exactly the bytes that the program has always written for
// such a document, under a comma locale too, and names the same fields. The
// fixture was saved by the writer that built each line as 16-bit text and
// encoded it afterwards, with the program's version replaced by "0.0.0.0".
TEST_F(DataFileTest, SavesTheSameBytesAsBefore)
{
    using D = CTAVRO3DataStructs;
    const QByteArray expected =
        fileBytes(TestDataPath(QStringLiteral("docfile/every_case_written.tavro3")));
    // fileBytes gives an empty array for a file it cannot open. Stopping here reports the missing
    // fixture itself and not a long difference between two files.
    ASSERT_FALSE(expected.isEmpty());
    // Includes the key before the number, so the replacement below touches only the heading line
    // and not an equal text elsewhere in the file.
    const QByteArray version = "TAVRO-3 Version=\"" + CVersionInfo().GetVersionString().toLatin1();
    // The first knowledgebase's name has a letter without a byte and a line break, so it stands in
    // both lists. The euro sign and the accented letters have bytes and cause no entry.
    const QStringList lost = {
        QStringLiteral("Mnemonic code of ACRU"), QStringLiteral("Knowledgebase 1 name"),
        QStringLiteral("Knowledgebase 1 description"), QStringLiteral("Stand 1 description"),
        QStringLiteral("Stand 1 plot 1 name")};
    // Descriptions are missing here although they contain line breaks, because those are kept as
    // marks. Only one-line fields can be flattened.
    const QStringList flattened = {
        QStringLiteral("Mnemonic code of ABAM"), QStringLiteral("Knowledgebase 1 name"),
        QStringLiteral("Stand 1 name"), QStringLiteral("Stand 1 tally date"),
        QStringLiteral("Stand 1 plot 1 name")};
    // The C locale comes first, so on a machine without a comma locale the main comparison has
    // been made by the time the test is skipped.
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "C locale");
        // Held by a pointer inside the loop, so the comma locale is set only in the second round
        // and is undone at its end, also when an ASSERT leaves early.
        std::unique_ptr<CommaLocale> locale;
        if (comma) {
            locale = std::make_unique<CommaLocale>();
            if (!locale->ok())
                GTEST_SKIP() << "no comma-decimal locale installed";
        }
        Data d = newData();
        // Exists only to own the knowledgebase that the stray stand refers to, and stays alive
        // until the end of the round.
        Data other = newData();
        fillOddDocument(d.get(), D::NewKnowledgebase(other.get()));
        DataFileWriteResult result;
        ASSERT_TRUE(D::WriteDataFile(d.get(), path("odd.tavro3"), &result));
        const QByteArray written = fileBytes(path("odd.tavro3"))
                                       .replace(version, "TAVRO-3 Version=\"0.0.0.0");
        EXPECT_EQ(written, expected);
        EXPECT_EQ(result.lostFields, lost);
        EXPECT_EQ(result.flattenedFields, flattened);
    }
}

// ------------------------------------------------------------- round trip

TEST_F(DataFileTest, RoundTripGivesTheSameBytesAndData)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    fillDocument(d.get());
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("1.tavro3")));

    Data back = newData();
    ReadProblems problems;
    ASSERT_TRUE(D::ReadDataFile(back.get(), path("1.tavro3"), &problems));
    EXPECT_EQ(problems.errors, QStringList());
    // The one warning comes from the third observation of the first plot, which has no species.
    // The blank knowledgebase row gives none, since it was not written.
    EXPECT_EQ(problems.warnings,
              QStringList({QStringLiteral("Unrecognized species code '' in stand 'North \"block\"' plot 1")}));

    // Values read back.
    EXPECT_EQ(sp(back.get(), "ABAM")->mnemonic, QStringLiteral("ZA"));
    EXPECT_EQ(sp(back.get(), "ABAM")->numericCode, 7);
    ASSERT_EQ(back->knowledgebases.size(), 2u);
    const TAVRO3_KnowledgebaseStruct& kb = *back->knowledgebases[0];
    EXPECT_EQ(kb.name, QStringLiteral("  Oak mix  "));
    EXPECT_EQ(kb.description, QStringLiteral("line one\nline two\nline three\rsame line"));
    // Three rows were made and two come back. The blank one is gone, and ACRU moves up into its
    // place.
    ASSERT_EQ(kb.rows.size(), 2u);
    const TAVRO3_KbSpeciesStruct& r = *kb.rows[0];
    EXPECT_EQ(symbolOf(r.species), QStringLiteral("QURU"));
    EXPECT_EQ(r.smSeedRank, 1);
    EXPECT_EQ(r.mdSeedRank, 2);
    EXPECT_EQ(r.lgSeedRank, 3);
    EXPECT_EQ(r.stumpRank, 4);
    // Six decimals leave a third about 3.3e-7 off, within the tolerance of 1e-6. Values that six
    // decimals hold in full are compared exactly around it.
    EXPECT_NEAR(r.stumpProb, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(r.stumpB0, -2.5);
    EXPECT_EQ(r.stumpB1, 0.125);
    EXPECT_EQ(r.seedCount, 40);
    EXPECT_EQ(r.seedRank, 5);
    EXPECT_EQ(r.seedProb, 0.75);
    EXPECT_EQ(r.rootCount, 12);
    EXPECT_EQ(r.rootRank, 8);
    EXPECT_EQ(r.rootProb, 0.05);
    EXPECT_EQ(symbolOf(kb.rows[1]->species), QStringLiteral("ACRU"));
    // The lookup by symbol has to lead to the same object as the list and not to a second copy, or
    // a change through one would not be seen through the other.
    EXPECT_EQ(kb.rowsBySymbol.value(QStringLiteral("ACRU")), kb.rows[1].get());

    ASSERT_EQ(back->stands.size(), 2u);
    const TAVRO3_StandStruct& st = *back->stands[0];
    EXPECT_EQ(st.name, QStringLiteral("North \"block\""));
    EXPECT_EQ(st.description, QStringLiteral("two\nlines "));
    EXPECT_EQ(st.tallyDate, QStringLiteral("06/01/2023"));
    // The file says 0.003333, which lies below the minimum of 1/300. Getting exactly 1/300 without
    // a warning means the reader knows the rounded form of its own minimum, unlike the 0.002 in
    // plot_size_site_class.tavro3, which is warned about.
    EXPECT_EQ(st.plotSize, 1.0 / 300.0);
    EXPECT_EQ(st.siteClass, 3);
    // Compares addresses, so the stand has to refer to the knowledgebase in its own document.
    EXPECT_EQ(st.knowledgebase, &kb);
    EXPECT_EQ(st.ccfVariant, variant(back.get(), "QW"));
    ASSERT_EQ(st.newSeedlings.size(), 2u);
    EXPECT_EQ(symbolOf(st.newSeedlings[0]), QStringLiteral("QURU"));
    EXPECT_EQ(symbolOf(st.newSeedlings[1]), QStringLiteral("ACRU"));
    ASSERT_EQ(st.plots.size(), 2u);
    ASSERT_EQ(st.plots[0]->observations.size(), 3u);
    const TAVRO3_ObsStruct& o = *st.plots[0]->observations[0];
    EXPECT_EQ(symbolOf(o.species), QStringLiteral("QURU"));
    EXPECT_EQ(o.smSeed, 12);
    EXPECT_EQ(o.mdSeed, 3);
    EXPECT_EQ(o.lgSeed, 1);
    EXPECT_EQ(o.dbhList, std::vector<double>({4.5, 10.25, 7}));
    // The observation keeps its place with a null species, so the user still sees the row and can
    // correct it.
    EXPECT_EQ(st.plots[0]->observations[2]->species, nullptr);
    EXPECT_EQ(st.plots[1]->name, QStringLiteral("B 2"));
    ASSERT_EQ(st.treatments.size(), 2u);
    EXPECT_EQ(st.treatments[0]->smSeed, 0.25);
    EXPECT_NEAR(st.treatments[0]->lgSeed, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(st.treatments[1]->stump, 0.1);
    EXPECT_EQ(back->stands[1]->name, QStringLiteral("Stand 2"));

    // The second and third saves are the same bytes.
    ASSERT_TRUE(D::WriteDataFile(back.get(), path("2.tavro3")));
    // The comparison starts with the second file, because the first differs by design: it numbers
    // its rows 0 and 2 around the blank one, while a document read from it numbers them 0 and 1.
    // From then on saving and reading must change nothing.
    Data third = newData();
    ASSERT_TRUE(D::ReadDataFile(third.get(), path("2.tavro3")));
    ASSERT_TRUE(D::WriteDataFile(third.get(), path("3.tavro3")));
    EXPECT_EQ(fileBytes(path("3.tavro3")), fileBytes(path("2.tavro3")));
}

TEST_F(DataFileTest, CommaLocaleWritesAndReadsTheSameBytes)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    fillDocument(d.get());
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("c.tavro3")));
    // Set after the first save and kept until the test ends, so one file is written without it and
    // the second save and the read both run under it.
    CommaLocale comma;
    if (!comma.ok())
        GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("comma.tavro3")));
    EXPECT_EQ(fileBytes(path("comma.tavro3")), fileBytes(path("c.tavro3")));
    Data back = newData();
    D::ReadDataFile(back.get(), path("comma.tavro3"));
    ASSERT_EQ(back->stands.size(), 2u);
    EXPECT_EQ(back->stands[0]->plotSize, 1.0 / 300.0);
    // A conversion that followed the locale would stop at the point and give 10, and a writer that
    // followed it would put commas into a list whose fields are separated by commas.
    EXPECT_EQ(back->stands[0]->plots[0]->observations[0]->dbhList[1], 10.25);
    EXPECT_EQ(back->knowledgebases[0]->rows[0]->stumpB0, -2.5);
}

// A mnemonic code may equal another species' PLANTS symbol; the program's own
// file names every species by its symbol and must read back unchanged.
TEST_F(DataFileTest, SymbolWinsOverAMnemonicThatEqualsIt)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    // Makes "ACRU" mean two things: the symbol of one species and the mnemonic code of another. A
    // reader that tried mnemonics first would turn each ACRU below into QURU.
    D::SetMnemonic(sp(d.get(), "QURU"), QStringLiteral("ACRU"));
    TAVRO3_StandStruct* st = D::NewStand(d.get());
    TAVRO3_ObsStruct* o = D::NewObservation(D::NewPlot(st));
    o->species = sp(d.get(), "ACRU");
    o->smSeed = 5;
    D::GetTreatment(st, sp(d.get(), "ACRU"))->stump = 0.5;
    D::SetStandSpecies(sp(d.get(), "ACRU"), st, true);
    D::NewKbSpecies(D::NewKnowledgebase(d.get()), sp(d.get(), "ACRU"));
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("m.tavro3")));

    Data back = newData();
    ASSERT_TRUE(D::ReadDataFile(back.get(), path("m.tavro3")));
    EXPECT_EQ(sp(back.get(), "QURU")->mnemonic, QStringLiteral("ACRU"));
    // The four places that name a species, observations, treatments, new seedlings and
    // knowledgebase rows, are each checked, since each could look the code up in its own way.
    const TAVRO3_StandStruct& b = *back->stands[0];
    EXPECT_EQ(symbolOf(b.plots[0]->observations[0]->species), QStringLiteral("ACRU"));
    EXPECT_EQ(symbolOf(b.treatments[0]->species), QStringLiteral("ACRU"));
    EXPECT_EQ(symbolOf(b.newSeedlings[0]), QStringLiteral("ACRU"));
    EXPECT_EQ(symbolOf(back->knowledgebases[0]->rows[0]->species), QStringLiteral("ACRU"));
}

TEST_F(DataFileTest, ClearedCodesStayCleared)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    D::ClearMnemonics(d.get());
    D::ClearNumericCodes(d.get());
    D::SetMnemonic(sp(d.get(), "ABBA"), QStringLiteral("BF"));
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("codes.tavro3")));
    // This document starts with the default codes, as any new one does. They have to be removed by
    // the read itself, otherwise the cleared codes would come back each time a file is opened.
    Data back = newData();
    ASSERT_TRUE(D::ReadDataFile(back.get(), path("codes.tavro3")));
    int mnemonics = 0, numeric = 0;
    for (const auto& s : back->speciesList) {
        // Adds a comparison result, 0 or 1, for each species, which counts those that still have a
        // code.
        mnemonics += !s->mnemonic.isEmpty();
        numeric += s->numericCode > 0;
    }
    EXPECT_EQ(mnemonics, 1);
    EXPECT_EQ(numeric, 0);
    EXPECT_EQ(sp(back.get(), "ABBA")->mnemonic, QStringLiteral("BF"));
}

// ------------------------------------------------------------------ reader

namespace {

// One fixture file with everything a read of it must give. The lists are compared whole, so the
// order and the number of the messages count too.
struct ReadCase
{
    const char* fixture;
    // A false result does not mean an empty document: several failing fixtures still leave the
    // parts that could be read, and check looks at them.
    bool ok;
    QStringList errors;
    QStringList warnings;
    std::function<void(const CTAVRO3DataStructs*)> check;
};

// Differs from the text after it by the germRank column. The v104 and v105 fixtures expect this
// one and v110 the other, so the default list depends on the version the file names.
const QString kOldKbWarning = QStringLiteral(
    "Missing knowledgebase field list, assuming default (species, germRank,smSeedRank,mdSeedRank,"
    "lgSeedRank, stumpRank,stumpProb,stumpB0,stumpB1, seedCount,seedRank,seedProb, rootCount,"
    "rootRank,rootProb)");
const QString kNewKbWarning = QStringLiteral(
    "Missing knowledgebase field list, assuming default (species, smSeedRank,mdSeedRank,lgSeedRank,"
    " stumpRank,stumpProb,stumpB0,stumpB1, seedCount,seedRank,seedProb, rootCount,rootRank,"
    "rootProb)");
const QString kKbDelim = QStringLiteral("Missing knowledgebase field delimiter, assuming default (comma)");
const QString kObsDelim = QStringLiteral("Missing observation field delimiter, assuming default (comma)");
const QString kDbhDelim = QStringLiteral("Missing observation DBH list delimiter, assuming default (semicolon)");
const QString kTrtDelim = QStringLiteral("Missing treatment field delimiter, assuming default (comma)");

// Uses at(), so a missing stand throws, which GoogleTest reports as a failure, and does not read
// past the end of the list. The observation helper below does the same at each of its three steps.
const TAVRO3_StandStruct& stand(const CTAVRO3DataStructs* d, size_t i)
{
    return *d->stands.at(i);
}

const TAVRO3_ObsStruct& obs(const CTAVRO3DataStructs* d, size_t s, size_t p, size_t o)
{
    return *d->stands.at(s)->plots.at(p)->observations.at(o);
}

// Builds the table when it is called, because two entries put the full path of their fixture into
// the expected error, and that path is known only at run time.
std::vector<ReadCase> readCases()
{
    return {
        {"wrong_type.tavro3", false, {QStringLiteral("Unknown file type")}, {},
         [](const CTAVRO3DataStructs* d) {
             // The type is judged before anything is loaded, so no stand appears and the default
             // codes stay as they were.
             EXPECT_TRUE(d->stands.empty());
             EXPECT_EQ(sp(d, "QURU")->mnemonic, QStringLiteral("RO"));
         }},
        {"v104_no_lists.tavro3", true, {},
         {kOldKbWarning, kKbDelim,
          QStringLiteral("Missing observation field list, assuming default (species, germ,smSeed,mdSeed,lgSeed, dbhList)"),
          kObsDelim, kDbhDelim,
          QStringLiteral("Missing treatment field list, assuming default (species, germ,smSeed,mdSeed,lgSeed,stump)"),
          kTrtDelim},
         [](const CTAVRO3DataStructs* d) {
             // The v104 descriptions are expected to end with further parts, joined by a semicolon
             // and two blanks. The v105 fixture below expects the plain text alone, so the joining
             // must not be done for both.
             ASSERT_EQ(d->knowledgebases.size(), 2u);
             EXPECT_EQ(d->knowledgebases[0]->description,
                       QStringLiteral("Oak\nmix;  2.5;  1.5;  Author: J. Doe;  Email: jd@example.org"));
             EXPECT_EQ(d->knowledgebases[1]->description, QStringLiteral("1.2;  Email: a@b.org"));
             // The row type has no member for the germRank column. The value has to be passed over
             // without shifting the ranks after it, or the small-seedling rank would take its
             // place.
             const TAVRO3_KbSpeciesStruct& r = *d->knowledgebases[0]->rows.at(0);
             EXPECT_EQ(r.smSeedRank, 2);
             EXPECT_EQ(r.mdSeedRank, 3);
             EXPECT_EQ(r.lgSeedRank, 4);
             EXPECT_EQ(r.stumpRank, 5);
             EXPECT_EQ(r.stumpProb, 0.5);
             EXPECT_EQ(r.seedCount, 10);
             EXPECT_EQ(r.seedRank, 6);
             EXPECT_EQ(r.rootProb, 0.4);
             // Germinants are added to the small seedlings the later column set.
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, 8);
             EXPECT_EQ(obs(d, 0, 0, 0).mdSeed, 2);
             EXPECT_EQ(obs(d, 0, 0, 0).lgSeed, 1);
             EXPECT_EQ(obs(d, 0, 0, 0).dbhList, std::vector<double>({4.5, 6}));
             const TAVRO3_TreatmentStruct& t = *stand(d, 0).treatments.at(0);
             EXPECT_EQ(t.smSeed, 0.5);
             EXPECT_EQ(t.mdSeed, 0.4);
             EXPECT_EQ(t.lgSeed, 0.3);
             EXPECT_EQ(t.stump, 0.2);
         }},
        {"v105_no_lists.tavro3", true, {},
         {kOldKbWarning, kKbDelim,
          QStringLiteral("Missing observation field list, assuming default (species, germ,smSeed,mdSeed,lgSeed, dbhList)"),
          kObsDelim, kDbhDelim,
          QStringLiteral("Missing treatment field list, assuming default (species, germ,smSeed,mdSeed,lgSeed,stump)"),
          kTrtDelim},
         [](const CTAVRO3DataStructs* d) {
             ASSERT_EQ(d->knowledgebases.size(), 1u);
             EXPECT_EQ(d->knowledgebases[0]->description, QStringLiteral("Oak"));
             EXPECT_EQ(d->knowledgebases[0]->rows.at(0)->smSeedRank, 2);
         }},
        {"v110_no_lists.tavro3", true, {},
         {kNewKbWarning, kKbDelim,
          QStringLiteral("Missing observation field list, assuming default (species, smSeed,mdSeed,lgSeed, dbhList)"),
          kObsDelim, kDbhDelim,
          QStringLiteral("Missing treatment field list, assuming default (species, smSeed,mdSeed,lgSeed,stump)"),
          kTrtDelim},
         [](const CTAVRO3DataStructs* d) {
             // Here the default list has no column for germinants, so the second field already is
             // the small-seedling rank. Applying the older list would shift each value by one.
             const TAVRO3_KbSpeciesStruct& r = *d->knowledgebases.at(0)->rows.at(0);
             EXPECT_EQ(r.smSeedRank, 2);
             EXPECT_EQ(r.stumpRank, 5);
             EXPECT_EQ(r.rootRank, 7);
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, 3);
             EXPECT_EQ(obs(d, 0, 0, 0).lgSeed, 1);
             EXPECT_EQ(obs(d, 0, 0, 0).dbhList, std::vector<double>({4.5}));
             EXPECT_EQ(stand(d, 0).treatments.at(0)->stump, 0.2);
             EXPECT_EQ(stand(d, 0).tallyDate, QStringLiteral("03/09/2024"));
         }},
        {"reordered_columns.tavro3", true, {}, {},
         [](const CTAVRO3DataStructs* d) {
             // Values go where the file's own field list puts them, not where the default order
             // would. The species need not come first, and a reader that counted columns would mix
             // up ranks and probabilities.
             const TAVRO3_KbSpeciesStruct& r = *d->knowledgebases.at(0)->rows.at(0);
             EXPECT_EQ(symbolOf(r.species), QStringLiteral("ACRU"));
             EXPECT_EQ(r.rootProb, 0.25);
             EXPECT_EQ(r.rootRank, 3);
             EXPECT_EQ(r.rootCount, 12);
             EXPECT_EQ(r.stumpProb, 0.75);
             EXPECT_EQ(r.stumpRank, 4);
             const TAVRO3_ObsStruct& o = obs(d, 0, 0, 0);
             EXPECT_EQ(o.lgSeed, 1);
             EXPECT_EQ(o.mdSeed, 2);
             EXPECT_EQ(o.smSeed, 3);
             EXPECT_EQ(o.dbhList, std::vector<double>({2.5, 3.5}));
             const TAVRO3_TreatmentStruct& t = *stand(d, 0).treatments.at(0);
             EXPECT_EQ(symbolOf(t.species), QStringLiteral("QURU"));
             EXPECT_EQ(t.stump, 0.1);
             EXPECT_EQ(t.lgSeed, 0.2);
             EXPECT_EQ(t.mdSeed, 0.3);
             EXPECT_EQ(t.smSeed, 0.4);
         }},
        {"plot_size_site_class.tavro3", true, {},
         {QStringLiteral("The plot size for stand: 'P2' (0.020000) is greater than the TAVRO standard "
                         "plot size of 1/100.  The plot size will be set to 1/100 acres."),
          QStringLiteral("The plot size for stand: 'P3' (0.002000) is less than the TAVRO minimum "
                         "plot size of 1/300.  The plot size will be set to 1/300 acres.")},
         [](const CTAVRO3DataStructs* d) {
             ASSERT_EQ(d->stands.size(), 8u);
             // Sizes are compared exactly because the reader sets the limits themselves: 0.02 is
             // brought down to 1/100 and 0.002 up to 1/300. A size of 0.005 lies between them and
             // stays.
             const double sizes[] = {0.01, 1.0 / 300, 0.01, 1.0 / 300, 0.01, 0.01, 0.005, 0.01};
             const int sites[] = {2, 3, 1, 2, 3, 1, 2, 2};
             for (size_t i = 0; i < 8; ++i) {
                 EXPECT_EQ(stand(d, i).plotSize, sizes[i]) << i;
                 EXPECT_EQ(stand(d, i).siteClass, sites[i]) << i;
             }
             EXPECT_EQ(stand(d, 0).knowledgebase, d->knowledgebases.at(0).get());
             EXPECT_EQ(stand(d, 0).ccfVariant, variant(d, "QV"));
             EXPECT_NE(stand(d, 0).ccfVariant, nullptr);
             // A stand without a usable knowledgebase or variant has null pointers and is
             // otherwise kept, so later code has to expect null in both.
             EXPECT_EQ(stand(d, 1).knowledgebase, nullptr);
             EXPECT_EQ(stand(d, 1).ccfVariant, nullptr);
             EXPECT_EQ(stand(d, 2).knowledgebase, nullptr);
         }},
        {"unknown_codes.tavro3", true, {},
         {QStringLiteral("Unrecognized species code 'ZZZZ'"),
          QStringLiteral("Unrecognized species code 'XX9' in stand 'North' plot 7"),
          QStringLiteral("Unrecognized species code 'NOPE' in stand 'North' treatment 0")},
         [](const CTAVRO3DataStructs* d) {
             // What happens to an unknown code depends on the place: the knowledgebase row is
             // dropped, so two rows remain, the observation stays with no species and its counts,
             // and the treatment is dropped.
             const auto& rows = d->knowledgebases.at(0)->rows;
             ASSERT_EQ(rows.size(), 2u);
             EXPECT_EQ(symbolOf(rows[0]->species), QStringLiteral("QURU"));  // numeric code 833
             EXPECT_EQ(rows[0]->lgSeedRank, 3);
             EXPECT_EQ(symbolOf(rows[1]->species), QStringLiteral("ACRU"));  // symbol in lower case
             const TAVRO3_StandStruct& s = stand(d, 0);
             ASSERT_EQ(s.newSeedlings.size(), 1u);
             EXPECT_EQ(symbolOf(s.newSeedlings[0]), QStringLiteral("QURU"));
             EXPECT_EQ(obs(d, 0, 0, 0).species, nullptr);
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, 1);
             EXPECT_EQ(symbolOf(obs(d, 0, 0, 1).species), QStringLiteral("QURU"));  // mnemonic "Ro"
             // Two codes that mean the same species give one treatment and not two, so a stand has
             // no double entry for a species.
             ASSERT_EQ(s.treatments.size(), 1u);
             EXPECT_EQ(symbolOf(s.treatments[0]->species), QStringLiteral("MALUS"));  // mnemonic "ap"
             EXPECT_EQ(s.treatments[0]->smSeed, 0.9);  // numeric code 660, the same species
         }},
        {"short_rows.tavro3", true, {},
         {QStringLiteral("Unrecognized species code '' in stand 'Short' plot 1"),
          QStringLiteral("Unrecognized species code '' in stand 'Short' plot 1"),
          QStringLiteral("Unrecognized species code '' in stand 'Short' treatment 0"),
          QStringLiteral("Unrecognized species code '' in stand 'Short' treatment 1")},
         [](const CTAVRO3DataStructs* d) {
             const auto& rows = d->knowledgebases.at(0)->rows;
             // Columns missing at the end of a row are no error and read as 0. The row is kept
             // because its species is known.
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rows[0]->smSeedRank, 1);
             EXPECT_EQ(rows[0]->mdSeedRank, 0);
             ASSERT_EQ(stand(d, 0).plots.at(0)->observations.size(), 3u);
             EXPECT_EQ(obs(d, 0, 0, 0).species, nullptr);
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, 1);
             EXPECT_EQ(obs(d, 0, 0, 0).mdSeed, 2);
             EXPECT_EQ(symbolOf(obs(d, 0, 0, 1).species), QStringLiteral("QURU"));
             EXPECT_EQ(obs(d, 0, 0, 1).lgSeed, 6);
             // The 0 in the middle keeps its place in the list, so the values after it do not move
             // up.
             EXPECT_EQ(obs(d, 0, 0, 1).dbhList, std::vector<double>({1.5, 0, 2.5}));
             EXPECT_EQ(obs(d, 0, 0, 2).smSeed, 0);
             // Neither treatment has a species, so both are left out with a warning, while
             // observations without one stay in the plot above.
             EXPECT_TRUE(stand(d, 0).treatments.empty());
         }},
        {"absurd_counts.tavro3", false,
         {QStringLiteral("The value of 'Species count' in section 'Knowledgebase0' (2000000000) is more than the file can hold"),
          QStringLiteral("The file '") + TestDataPath(QStringLiteral("docfile/absurd_counts.tavro3")) +
              QStringLiteral("' is incomplete: 'Observation1' of section 'Stand0Plot0' is missing.")},
         {},
         [](const CTAVRO3DataStructs* d) {
             ASSERT_EQ(d->knowledgebases.size(), 1u);
             // The refused count leaves the knowledgebase without rows but does not end the read.
             // The stands are read after it, which is why two errors are expected.
             EXPECT_TRUE(d->knowledgebases[0]->rows.empty());
             ASSERT_EQ(d->stands.size(), 1u);
             EXPECT_EQ(stand(d, 0).knowledgebase, d->knowledgebases[0].get());
             EXPECT_EQ(stand(d, 0).plots.at(0)->observations.size(), 1u);
             EXPECT_TRUE(stand(d, 0).treatments.empty());
         }},
        {"cut_exercise2.tavro3", false,
         {QStringLiteral("The file '") + TestDataPath(QStringLiteral("docfile/cut_exercise2.tavro3")) +
          QStringLiteral("' is incomplete: 'Observation1' of section 'Stand0Plot2' is missing.")},
         {},
         [](const CTAVRO3DataStructs* d) {
             // What came before the cut is in the document even though the read fails. The caller
             // has to go by the return value and not by whether stands are present.
             ASSERT_EQ(d->stands.size(), 1u);
             EXPECT_EQ(stand(d, 0).plots.size(), 3u);  // the third one cut short
         }},
        {"nonfinite.tavro3", true, {}, {},
         [](const CTAVRO3DataStructs* d) {
             const TAVRO3_KbSpeciesStruct& r = *d->knowledgebases.at(0)->rows.at(0);
             // Whole numbers too large for an int stop at its ends and do not wrap round to the
             // other sign.
             EXPECT_EQ(r.smSeedRank, INT_MAX);
             EXPECT_EQ(r.mdSeedRank, INT_MIN);
             // Values that are not finite become 0 here, so no NaN reaches a later calculation.
             // The ordinary value at the end of the row is still read, which shows that the
             // columns did not shift.
             EXPECT_EQ(r.stumpProb, 0.0);
             EXPECT_EQ(r.stumpB0, 0.0);
             EXPECT_EQ(r.stumpB1, 0.0);
             EXPECT_EQ(r.seedProb, 0.0);
             EXPECT_EQ(r.rootProb, 0.25);
             // A plot size that is not finite becomes the standard 1/100 and not 0.
             EXPECT_EQ(stand(d, 0).plotSize, 0.01);
             EXPECT_EQ(stand(d, 1).plotSize, 0.01);
             EXPECT_EQ(stand(d, 1).siteClass, 3);
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, INT_MAX);
             EXPECT_EQ(obs(d, 0, 0, 0).mdSeed, INT_MIN);
             EXPECT_EQ(obs(d, 0, 0, 0).dbhList, std::vector<double>({0, 0, 2.5}));
             const TAVRO3_TreatmentStruct& t = *stand(d, 0).treatments.at(0);
             EXPECT_EQ(t.smSeed, 0.0);
             EXPECT_EQ(t.mdSeed, 0.0);
             EXPECT_EQ(t.lgSeed, 0.0);
             EXPECT_EQ(t.stump, 0.5);
         }},
        {"no_kb_species_column.tavro3", false,
         {QStringLiteral("Can not find species field for knowledgebase species list")},
         {QStringLiteral("Can not find species field for treatment list- treatments will not be imported")},
         [](const CTAVRO3DataStructs* d) {
             // Without a species column no knowledgebase can be used, so none is kept and the
             // stand's reference becomes null. The stands are still read; for treatments the same
             // gap is only a warning.
             EXPECT_TRUE(d->knowledgebases.empty());
             ASSERT_EQ(d->stands.size(), 1u);
             EXPECT_EQ(stand(d, 0).knowledgebase, nullptr);
             EXPECT_EQ(obs(d, 0, 0, 0).mdSeed, 2);
             EXPECT_TRUE(stand(d, 0).treatments.empty());
         }},
        {"no_obs_species_column.tavro3", false,
         {QStringLiteral("Can not find species field for observation list")}, {},
         [](const CTAVRO3DataStructs* d) {
             // The knowledgebases stay, as they do not depend on the observation list, but no
             // stand is made without one.
             ASSERT_EQ(d->knowledgebases.size(), 1u);
             EXPECT_EQ(d->knowledgebases[0]->rows.size(), 1u);
             EXPECT_TRUE(d->stands.empty());
         }},
        {"scattered_sections.tavro3", true, {}, {},
         [](const CTAVRO3DataStructs* d) {
             ASSERT_EQ(d->knowledgebases.size(), 1u);
             const TAVRO3_KnowledgebaseStruct& kb = *d->knowledgebases[0];
             EXPECT_EQ(kb.name, QStringLiteral("split"));
             // However the file spreads its sections, both rows have to end up in one
             // knowledgebase, and likewise the treatment, the plot and its two observations in one
             // stand.
             ASSERT_EQ(kb.rows.size(), 2u);
             EXPECT_EQ(symbolOf(kb.rows[0]->species), QStringLiteral("ACRU"));
             EXPECT_EQ(kb.rows[0]->smSeedRank, 4);
             EXPECT_EQ(symbolOf(kb.rows[1]->species), QStringLiteral("QURU"));
             ASSERT_EQ(d->stands.size(), 1u);
             const TAVRO3_StandStruct& s = stand(d, 0);
             EXPECT_EQ(s.name, QStringLiteral("Scattered"));
             ASSERT_EQ(s.treatments.size(), 1u);
             EXPECT_EQ(symbolOf(s.treatments[0]->species), QStringLiteral("ACRU"));
             EXPECT_EQ(s.treatments[0]->smSeed, 0.5);
             ASSERT_EQ(s.plots.size(), 1u);
             EXPECT_EQ(s.plots[0]->name, QStringLiteral("first"));
             ASSERT_EQ(s.plots[0]->observations.size(), 2u);
             EXPECT_EQ(symbolOf(obs(d, 0, 0, 0).species), QStringLiteral("ACRU"));
             EXPECT_EQ(obs(d, 0, 0, 0).smSeed, 2);
             EXPECT_EQ(obs(d, 0, 0, 0).dbhList, std::vector<double>({1.5, 2.5}));
             EXPECT_EQ(symbolOf(obs(d, 0, 0, 1).species), QStringLiteral("QURU"));
         }},
        {"codes_no_key.tavro3", true, {}, {},
         [](const CTAVRO3DataStructs* d) {
             // Without the key that declares the codes complete, the file's codes are laid over
             // the defaults: QURU changes and MALUS keeps its own.
             EXPECT_EQ(sp(d, "QURU")->mnemonic, QStringLiteral("ZQ"));
             EXPECT_EQ(sp(d, "QURU")->numericCode, 5);
             EXPECT_EQ(sp(d, "MALUS")->mnemonic, QStringLiteral("AP"));
             EXPECT_EQ(sp(d, "MALUS")->numericCode, 660);
         }},
        {"codes_complete.tavro3", true, {}, {},
         [](const CTAVRO3DataStructs* d) {
             // With that key the file's codes are the whole set, so MALUS, which the file does not
             // give a code, loses both of its defaults.
             EXPECT_EQ(sp(d, "QURU")->mnemonic, QStringLiteral("ZQ"));
             EXPECT_EQ(sp(d, "QURU")->numericCode, 5);
             EXPECT_EQ(sp(d, "MALUS")->mnemonic, QString());
             EXPECT_EQ(sp(d, "MALUS")->numericCode, 0);
         }},
    };
}

}  // namespace

TEST_F(DataFileTest, ReadsFixtures)
{
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.fixture);
        // A new document for each fixture, since some of them change the species codes and those
        // would carry over into the next read.
        Data d = newData();
        ReadProblems problems;
        // Made before the read so that it catches any message shown during it. The reader must
        // report through its problems only.
        RecordingMessages messages;
        // The checks go on after a wrong result, so the messages and the data of the same fixture
        // are reported together.
        EXPECT_EQ(CTAVRO3DataStructs::ReadDataFile(
                      d.get(), TestDataPath(QStringLiteral("docfile/") + QLatin1String(c.fixture)),
                      &problems),
                  c.ok);
        EXPECT_EQ(problems.errors, c.errors);
        EXPECT_EQ(problems.warnings, c.warnings);
        EXPECT_TRUE(messages.shown.isEmpty());
        // The check is a function of its own, so an ASSERT inside it ends only that check and the
        // loop goes on to the next fixture.
        c.check(d.get());
    }
}

// Problems name the file and, where the file has one, the line of the value
// they are about; a missing row has none.
TEST_F(DataFileTest, ProblemsNameTheFileAndLine)
{
    // Each row picks one message by its list and position. A number of 0 means the problem has no
    // place in the file, as with a row that is not there.
    const struct
    {
        const char* fixture;
        bool error;  // else a warning
        int index;   // in its list
        int line;
    } cases[] = {
        {"unknown_codes.tavro3", false, 0, 21},   // a knowledgebase row
        {"unknown_codes.tavro3", false, 1, 37},   // an observation
        {"unknown_codes.tavro3", false, 2, 30},   // a treatment
        {"plot_size_site_class.tavro3", false, 0, 41},
        {"plot_size_site_class.tavro3", false, 1, 49},
        {"absurd_counts.tavro3", true, 0, 18},
        {"absurd_counts.tavro3", true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.index));
        const QString file = TestDataPath(QStringLiteral("docfile/") + QLatin1String(c.fixture));
        Data d = newData();
        ReadProblems problems;
        CTAVRO3DataStructs::ReadDataFile(d.get(), file, &problems);
        const ReadProblemList& list = c.error ? problems.errors : problems.warnings;
        // Stops before the access below when the list is shorter than expected, since reading past
        // its end would end the whole program.
        ASSERT_GT(list.size(), c.index);
        EXPECT_EQ(list[c.index].file, file);
        EXPECT_EQ(list[c.index].line, c.line) << list[c.index].text.toStdString();
    }
    // Bytes read from memory name no file.
    ReadProblems problems;
    Data d = newData();
    // The same bytes as in the first row above, so the line is still 21; only the file name is
    // empty, as the reader was given none.
    ReadDataFileBytes(d.get(), fileBytes(TestDataPath("docfile/unknown_codes.tavro3")), &problems);
    ASSERT_FALSE(problems.warnings.isEmpty());
    EXPECT_EQ(problems.warnings[0], (ReadProblem{QString(), 21, "Unrecognized species code 'ZZZZ'"}));
}

// A declared section or row that the file lacks: the read fails and names it.
TEST_F(DataFileTest, MissingSectionOrRowFailsTheRead)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    fillDocument(d.get());
    ASSERT_TRUE(D::WriteDataFile(d.get(), path("whole.tavro3")));
    // Works on the text with plain line feeds, which makes cutting lines simple. The cut files
    // therefore also show that the reader takes such line ends.
    const QString whole = writtenText(path("whole.tavro3"));

    // The text without a section (empty key) or without one key line of it.
    auto without = [&](const QString& section, const QString& key) {
        QString text = whole;
        // The closing bracket and the line feed belong to the search, so "Stand0" does not find
        // the section Stand0Plot0.
        const qsizetype start = text.indexOf(u'[' + section + QStringLiteral("]\n"));
        EXPECT_GE(start, 0) << section.toStdString();
        // A section ends at the first empty line after its heading. The 2 takes both line feeds
        // away, so the next heading again follows an empty line.
        if (key.isEmpty())
            return text.remove(start, text.indexOf(QStringLiteral("\n\n"), start) + 2 - start);
        // The line feed before the key keeps the match at the start of a line, and adding 1 steps
        // over it to the key itself. When nothing is found, -1 becomes 0 and the check below
        // fails.
        const qsizetype line = text.indexOf(u'\n' + key + u'=', start) + 1;
        EXPECT_GT(line, start) << key.toStdString();
        return text.remove(line, text.indexOf(u'\n', line) + 1 - line);
    };
    // Covers the last item of each kind, so everything before it is present and the count is the
    // only sign that something is missing.
    const struct
    {
        const char* section;
        const char* key;
        const char* missing;
    } cases[] = {
        {"Knowledgebase1", "", "section 'Knowledgebase1'"},
        {"Stand1", "", "section 'Stand1'"},
        {"Stand0Plot1", "", "section 'Stand0Plot1'"},
        {"Stand0Plot0", "Observation2", "'Observation2' of section 'Stand0Plot0'"},
        {"Stand0", "Treatment1", "'Treatment1' of section 'Stand0'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const QString file = path("cut.tavro3");
        ASSERT_TRUE(WriteTextFile(file, without(QString::fromLatin1(c.section), QString::fromLatin1(c.key))));
        Data back = newData();
        ReadProblems problems;
        EXPECT_FALSE(D::ReadDataFile(back.get(), file, &problems));
        // One error and no more: the first missing part ends the matter and is named, so one cut
        // does not lead to a row of follow-up messages.
        EXPECT_EQ(problems.errors, QStringList(QStringLiteral("The file '") + file +
                                               QStringLiteral("' is incomplete: ") +
                                               QString::fromLatin1(c.missing) +
                                               QStringLiteral(" is missing.")));
    }
}

// Reads the file into a new data object while the process may grow by no more
// than ten times the file's size, then ends the process: exit code 0 when the
// read gave `ok`, that many stands and those errors, 1 when it gave something
// else; a reader that wants more memory dies on its allocation.
[[noreturn]] void readWithinTenTimesTheSize(const QString& file, bool ok, size_t stands,
                                             const QStringList& errors)
{
    // Made before the memory is measured, so what a new document takes for its species and codes
    // is not charged to the read.
    Data d = newData();
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        std::_Exit(2);
    // The first number in statm is the size of the process's address space in pages, which is what
    // RLIMIT_AS limits.
    const long long pages = statm.readAll().split(' ').value(0).toLongLong();
    // The present size in bytes plus ten times the file's size. For a file of 1,000,000 bytes the
    // read may add 10,000,000 bytes of address space.
    const rlimit limit{rlim_t(pages * sysconf(_SC_PAGESIZE) + 10 * QFileInfo(file).size()),
                       RLIM_INFINITY};
    // A failed setup ends with 2, apart from the 1 for a wrong result, so a machine that refuses
    // the limit is not mistaken for a reader at fault.
    if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    ReadProblems problems;
    const bool result = CTAVRO3DataStructs::ReadDataFile(d.get(), file, &problems);
    // Ends at once, without destructors or exit handlers, which would otherwise run under the
    // tight limit. The comparisons become the exit code because the parent process sees nothing
    // else.
    std::_Exit(result == ok && d->stands.size() == stands && problems.errors == errors ? 0 : 1);
}

// Memory follows what the file holds, not what its counts declare: a count
// beyond what the file holds is refused before anything is built for it, and
// sections nobody refers to are not kept. Each read runs in a process of its
// own with its memory bounded.
TEST_F(DataFileTest, ReadingTakesMemoryAfterTheFileNotItsCounts)
{
    // In this style the child starts the program anew and runs this test from its beginning up to
    // the death test. The limit then applies to a fresh process, and the files are made again in
    // the child's own folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Declares 2,000,000 stands while the whole file has 1,000,000 bytes. Building even a small
    // object for each would go far beyond the limit, which leaves five bytes per declared stand.
    const QByteArray heading = "[Heading]\nFile Type=\"TAVRO-3\"\nVersion=\"1.1.0\"\n"
                               "Knowledgebase count=0\nStand count=2000000\n";
    const QString blank = path("blank.tavro3");
    {
        QFile f(blank);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Filled with empty lines, so the size is there but no section follows the heading. The
        // read has to fail at Stand0, the first one declared.
        f.write(heading + QByteArray(1000000 - heading.size(), '\n'));
    }
    EXPECT_EXIT(readWithinTenTimesTheSize(
                    blank, false, 0,
                    {QStringLiteral("The file '") + blank +
                     QStringLiteral("' is incomplete: section 'Stand0' is missing.")}),
                ::testing::ExitedWithCode(0), "");

    // A two-stand document followed by 21 MB of small sections.
    Data d = newData();
    fillDocument(d.get());
    const QString padded = path("padded.tavro3");
    ASSERT_TRUE(CTAVRO3DataStructs::WriteDataFile(d.get(), padded));
    {
        QByteArray tail;
        // A little more than the loop needs: it stops at the first section that reaches 21,000,000
        // bytes, and a section is shorter than 32. The buffer does not have to grow along the way.
        tail.reserve(21000100);
        char section[32];
        // Each round appends as many characters as snprintf reports. With a seven-digit number a
        // section takes 16 bytes, so the limit leaves about 160 bytes for each, too little to keep
        // all of them as separate objects with names and keys.
        for (int i = 0; tail.size() < 21000000; ++i)
            tail.append(section, std::snprintf(section, sizeof section, "[X%d]\r\na=\r\n", i));
        // Appended to a complete document, so the declared stands come first and the read has to
        // succeed with two stands and no errors in spite of the tail.
        QFile f(padded);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(tail);
    }
    EXPECT_EXIT(readWithinTenTimesTheSize(padded, true, 2, {}), ::testing::ExitedWithCode(0), "");
}

TEST_F(DataFileTest, MissingFileClearsTheDocumentAndKeepsCodes)
{
    using D = CTAVRO3DataStructs;
    // Starts from a filled document, as only then does a failed read show that it empties the
    // lists and does not leave the old stands under a new file name.
    Data d = newData();
    fillDocument(d.get());
    const QString missing = path("missing.tavro3");
    ReadProblems missingProblems;
    // A file that cannot be opened is then treated as one without contents, so a second error
    // about the unknown type follows the first.
    EXPECT_FALSE(D::ReadDataFile(d.get(), missing, &missingProblems));
    EXPECT_EQ(DataFileProblemsText(missingProblems),
              QStringLiteral("ERROR- The following errors where found: \n\n     - Could not open file '") +
                  missing + QStringLiteral("'\n     - Unknown file type\n"));
    EXPECT_TRUE(d->stands.empty());
    EXPECT_TRUE(d->knowledgebases.empty());
    // The codes belong to the user's settings as much as to the file, so both the changed one and
    // a default survive the failed read.
    EXPECT_EQ(sp(d.get(), "ABAM")->mnemonic, QStringLiteral("ZA"));
    EXPECT_EQ(sp(d.get(), "QURU")->numericCode, 833);

    ReadProblems problems;
    // A folder exists but cannot be read as a file, so the message gets a second line that gives
    // the reason.
    EXPECT_FALSE(D::ReadDataFile(d.get(), m_dir.path(), &problems));
    EXPECT_EQ(problems.errors,
              QStringList({QStringLiteral("Could not open file '") + m_dir.path() +
                               QStringLiteral("'\nIt is a folder, not a file."),
                           QStringLiteral("Unknown file type")}));
}

// The reader shows nothing; its text is the errors when there are any, else
// the warnings.
TEST_F(DataFileTest, ProblemsTextGivesWarningsOnlyWithoutErrors)
{
    using D = CTAVRO3DataStructs;
    Data d = newData();
    RecordingMessages messages;
    ReadProblems problems;
    // Warnings alone do not make the read fail: the result is true and the two changed plot sizes
    // are reported in the text.
    EXPECT_TRUE(D::ReadDataFile(d.get(), TestDataPath(QStringLiteral("docfile/plot_size_site_class.tavro3")), &problems));
    const QString warnings = DataFileProblemsText(problems);
    EXPECT_TRUE(warnings.startsWith(
        QStringLiteral("WARNING- The file was read with the following warnings: \n\n     - The plot size for stand: 'P2'")));
    EXPECT_TRUE(warnings.endsWith(QStringLiteral("set to 1/300 acres.\n")));
    EXPECT_EQ(warnings.count(QStringLiteral("\n     - ")), 2);

    // Uses the problems object again, and the text has nothing of the earlier warnings. This
    // fixture also gives a warning about treatments, which is left out because there is an error.
    EXPECT_FALSE(D::ReadDataFile(d.get(), TestDataPath(QStringLiteral("docfile/no_kb_species_column.tavro3")), &problems));
    EXPECT_EQ(DataFileProblemsText(problems),
              QStringLiteral("ERROR- The following errors where found: \n\n"
                             "     - Can not find species field for knowledgebase species list\n"));

    // Neither a missing document nor a caller that passes no problems object may crash the read.
    // In both cases the return value is the only answer.
    EXPECT_FALSE(D::ReadDataFile(nullptr, path("missing.tavro3")));
    EXPECT_FALSE(D::ReadDataFile(d.get(), path("missing.tavro3")));
    // Covers all the reads above, with warnings, with errors and with nowhere to put them: showing
    // a message is left to the caller.
    EXPECT_TRUE(messages.shown.isEmpty());
}
