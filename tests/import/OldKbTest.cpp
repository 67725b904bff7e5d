// The older knowledgebase files: the fact file ("qkb") and the ASCII file.

#include "CaseNames.h"
#include "ImportFixture.h"

#include "import/kb/OldKbImport.h"
#include "platform/Messages.h"

namespace {

// "SYMBOL sm/md/lg/stump prob b0 b1 seed count/rank/prob root count/rank/prob"
QString Row(const TAVRO3_KbSpeciesStruct* r)
{
    const auto n = [](double v) { return QString::number(v); };
    return r->species->symbol + u' ' + n(r->smSeedRank) + u'/' + n(r->mdSeedRank) + u'/' +
           n(r->lgSeedRank) + u'/' + n(r->stumpRank) + u' ' + n(r->stumpProb) + u' ' +
           n(r->stumpB0) + u' ' + n(r->stumpB1) + QStringLiteral(" seed ") + n(r->seedCount) +
           u'/' + n(r->seedRank) + u'/' + n(r->seedProb) + QStringLiteral(" root ") +
           n(r->rootCount) + u'/' + n(r->rootRank) + u'/' + n(r->rootProb);
}

QStringList Rows(const TAVRO3_KnowledgebaseStruct* kb)
{
    QStringList out;
    for (const auto& r : kb->rows)
        out.append(Row(r.get()));
    return out;
}

struct KbCase
{
    const char* file;
    bool flat;  // the ASCII reader, else the fact file
    const char* name;
    const char* description;
    QStringList rows;
    QStringList warnings;
};

void PrintTo(const KbCase& c, std::ostream* os)
{
    *os << c.file;
}

class OldKb : public ImportTest, public ::testing::WithParamInterface<KbCase>
{
};

TEST_P(OldKb, ReadsOneKnowledgebase)
{
    const KbCase& c = GetParam();
    const ReadProblems p = c.flat ? ImportKbFlatFile(data, Fixture("ascii", c.file))
                                    : ImportOldKb(data, Fixture("qkb", c.file));
    ASSERT_TRUE(p.ok()) << p.errors.join(u'\n').toStdString();
    ASSERT_EQ(data->knowledgebases.size(), 1u);
    const TAVRO3_KnowledgebaseStruct* kb = data->knowledgebases[0].get();
    EXPECT_EQ(kb->name, QString::fromUtf8(c.name));
    EXPECT_EQ(kb->description, QString::fromUtf8(c.description));
    EXPECT_EQ(Rows(kb), c.rows);
    EXPECT_EQ(p.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldKb,
    ::testing::Values(
        // Names through the synonyms and in any case, a code over a name,
        // values stored as read (rank 12), the kind of a fact in any case but
        // the source of a ranking only in lower case.
        KbCase{"full.qkb", false, "Oak KB",
               "Draft;  v2;  Author: Jane Doe;  Email: jane@x.org;  Address: 1 Main St;  "
               "Address: Suite 2;  Address: Town;  Notes",
               {"ACRU 3/4/12/2 0.45 -1.5 0.25 seed 40/5/0.3 root 10/6/0.2",
                "PIST 1/0/0/0 0 0 0 seed 0/0/0 root 0/0/0",
                "PRPE2 0/0/0/0 0 0 0 seed 0/0/0 root 0/0/0",
                "QURU 0/0/0/0 0 0 0 seed 0/0/0 root 0/0/0",
                "ACSA3 0/0/0/0 0 0 0 seed 0/0/0 root 0/0/0"},
               {"Unrecognized species 'no such tree'- records for this species will be ignored",
                "Line 13: the value '12' in the column 'rank' is not a rank (0 to 8)- read as 12"}},
        // Without species definitions the ids are numeric codes; a short
        // attribute list; the first non-empty name.
        KbCase{"codes_only.qkb", false, "By code",
               "Author: A;  Email: B;  Address: C;  Address: D",
               {"ACRU 2/0/0/0 0 0 0 seed 0/0/0 root 0/0/0",
                "ACSA3 0/3/0/0 0 0 0 seed 0/0/0 root 0/0/0"},
               {"The knowledgebase attributes list does not have enough fields (expected 9).  "
                "Some attributes will not be imported.",
                "The file does not have any defined species codes- using currently loaded "
                "numeric species codes",
                "Line 7: the value 'x' in the column 'probability' is not a number with a decimal "
                "point- read as 0"}},
        // Repaired rows; any separator; a letter splits a number after the
        // first token; a numeric code; the fifteenth number ignored.
        KbCase{"flat.txt", true, "flat.txt", "",
               {"ACRU 3/4/8/2 0.45 -1.5 0.25 seed 40/5/0.3 root 10/6/0.2",
                "ACSA3 1/2/3/4 0.5 1 2 seed 0/1/0.1 root 3/4/0.2",
                "ACRU 1/1/1/1 1 1 1 seed 1/1/1 root 1/1/1",
                "ACRU 1/1/1/1 0.015 -3 0 seed 0/0/0 root 0/0/0"},
               {"Line 1: the value '12' in the column 'Large sapling rank' is not a rank (0 to 8)- "
                "read as 8",
                "Line 2: the value '-5' in the column 'Seedling count' is negative- read as 0",
                "Line 4: empty line", "Line 4: not enough fields- need 15",
                "Line 5: not enough fields- need 15", "Line 7: unrecognized species code 'XX9'"}},
        KbCase{"empty.dat", true, "empty.dat", "", {}, {}},
        // Values that are not plain keep the reading as written (the fact
        // file stores it, the ASCII file repairs it), each warned of; a
        // probability of 50 or 45% is the percentage, as every reader reads it; a comma
        // separates pieces of a fact, and every other character than a digit,
        // point or hyphen the numbers of an ASCII line.
        KbCase{"values.qkb", false, "Values", "",
               {"ACRU 12/0/-3/2 0 1000 0 seed 1/4/0.5 root -3/5/0.5",
                "ACSA3 4/0/0/0 0 0 0 seed 0/0/0 root 0/0/0.45"},
               {"Line 4: the value '2abc' in the column 'species id' is not a whole number- read as 2",
                "Line 5: the value '12abc' in the column 'rank' is not a whole number- read as 12",
                "Line 6: the value 'TRUE' in the column 'rank' is not a whole number- read as 0",
                "Line 7: the value '-3' in the column 'rank' is not a rank (0 to 8)- read as -3",
                "Line 8: the value '2.7' in the column 'rank' is not a whole number- read as 2",
                "Line 9: the value '1e3' in the column 'count' is not a whole number- read as 1",
                "Line 10: the value '-3' in the column 'count' is negative- read as -3",
                "Line 12: the value '1e3' in the column 'b0' is not a number with a decimal point- "
                "read as 1000",
                "Line 12: the value 'TRUE' in the column 'b1' is not a number with a decimal point- "
                "read as 0",
                "Line 14: the value '0.5x' in the column 'probability' is not a number with a "
                "decimal point- read as 0.5"}},
        KbCase{"flat_values.txt", true, "flat_values.txt", "",
               {"ACRU 8/0/5/1 0.03 -3 1 seed 3/4/0.02 root 6/7/0.05",
                "ACSA3 2/0/8/1 1 1.2 -1 seed 0/4/0 root 1/5/0.5"},
               {"Line 1: the value '12' in the column 'Small sapling rank' is not a rank (0 to 8)- "
                "read as 8",
                "Line 2: the value '2.7' in the column 'Small sapling rank' is not a whole number- "
                "read as 2",
                "Line 2: the value '-3' in the column 'Medium sapling rank' is not a rank (0 to 8)- "
                "read as 0",
                "Line 2: the value '9' in the column 'Large sapling rank' is not a rank (0 to 8)- "
                "read as 8",
                "Line 2: the value '150' in the column 'Stump sprout fixed probability' is not a "
                "probability (0 to 1, or a percentage up to 100)- read as 1",
                "Line 2: the value '1.2.3' in the column 'Stump sprout b0 coefficient' is not a "
                "number with a decimal point- read as 1.2",
                "Line 2: the value '-0.5' in the column 'Seedling probability' is negative- read as 0",
                "Line 2: the value '-' in the column 'Seedling count' is not a whole number- read as 0",
                "Line 2: the value '1.5' in the column 'Root-sucker count' is not a whole number- "
                "read as 1",
                "Line 2: the value '5-3' in the column 'Root-sucker rank' is not a whole number- "
                "read as 5"}}),
    NameFromFile());

struct FailCase
{
    const char* file;
    QStringList errors;
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.file;
}

class OldKbFailure : public ImportTest, public ::testing::WithParamInterface<FailCase>
{
};

// With any error nothing is imported.
TEST_P(OldKbFailure, LeavesTheDataAsItWas)
{
    CTAVRO3DataStructs::NewKnowledgebase(data);
    const ReadProblems p = ImportOldKb(data, Fixture("qkb", GetParam().file));
    EXPECT_EQ(p.errors, GetParam().errors);
    ASSERT_EQ(data->knowledgebases.size(), 1u);
    EXPECT_EQ(data->knowledgebases[0]->name, u"Knowledgebase 1");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldKbFailure,
    ::testing::Values(
        FailCase{"no_attrib.qkb",
                 {"Could not find the knowledgebase attributes- is this a valid QKB file?"}},
        FailCase{"not_qkb.qkb",
                 {"Could not find the knowledgebase name- is this a valid QKB file?",
                  "Could not find the knowledgebase attributes- is this a valid QKB file?"}},
        FailCase{"empty.qkb", {"The file is empty"}},
        FailCase{"missing.qkb", {"Could not open file"}}),
    NameFromFile());

// A name from another system's path is cut at its last "\" as well as "/".
TEST_F(ImportTest, FlatKbNamedAfterTheFileName)
{
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, "C:\\kb\\old.dat", "");
    ASSERT_TRUE(ImportKbFlatFile(data, path).ok());
    EXPECT_EQ(data->knowledgebases.at(0)->name, u"old.dat");
}

// Every synonym, applied as the reader applies the table, ends at a common
// name of the species list; the program's own names read as themselves.
TEST_F(ImportTest, QkbSynonymsNameSpeciesOfTheList)
{
    const auto byName = [&](const QString& name) -> const TAVRO3_SpeciesStruct* {
        for (const auto& s : data->speciesList)
            if (s->commonName.compare(name, Qt::CaseInsensitive) == 0)
                return s.get();
        return nullptr;
    };
    for (const QkbSynonym& row : QkbSynonyms()) {
        const QString target = QString::fromUtf16(row.name);
        SCOPED_TRACE(target.toStdString());
        EXPECT_NE(byName(target), nullptr);
        // A later row may take the target further.
        QString text = QString::fromUtf16(row.contains);
        for (const QkbSynonym& s : QkbSynonyms())
            if (text.toLower().contains(QStringView(s.contains)))
                text = QString::fromUtf16(s.name);
        EXPECT_NE(byName(text), nullptr);
    }

    QStringList lines = {"tavro_kb_name('Names').",
                         "tavro_kb_id_attrib('1','2','3','4','5','6','7','8','9')"};
    const char* names[] = {"Tuliptree", "cucumber tree", "eastern hophornbeam", "Fraser Magnolia",
                           "Hophornbeam", "Cucumber-tree"};
    int id = 0;
    for (const char* name : names)
        lines.append(QStringLiteral("tavro_species_name('%1','%2')").arg(++id).arg(name));
    const ReadProblems p = ImportOldKbLines(data, lines);
    ASSERT_TRUE(p.ok()) << p.errors.join(u'\n').toStdString();
    EXPECT_EQ(p.warnings, QStringList());
    QStringList symbols;
    for (const auto& r : data->knowledgebases.at(0)->rows)
        symbols.append(r->species->symbol);
    EXPECT_EQ(symbols, (QStringList{"LITU", "MAAC", "OSVI", "MAFR", "OSVI", "MAAC"}));
}

}  // namespace
