// Shape checks of the built-in definition tables and their agreement with the
// program's own code sets.

#include "import/ImportTables.h"
#include "model/BuiltinTable.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {

// Pins the contents of the built-in definition tables: row counts, value ranges, unique codes and
// agreement between tables. Each test fetches its tables by name and reads them as text, mostly
// through Cell, which finds a column by name. A missing column is recorded as a failure and read
// as an empty string, so the test runs on and reports the rest. The tests share only the constant
// code sets and no changing state, so they can run in any order.
QString Cell(const TsvTable& t, const QStringList& row, const char* column)
{
    const int c = t.Column(QString::fromLatin1(column));
    EXPECT_GE(c, 0) << column;
    return c < 0 ? QString() : row[c];
}

// Duplicates in the list collapse, so a code typed twice does not show up as a size difference.
QSet<QString> Set(std::initializer_list<const char*> codes)
{
    QSet<QString> s;
    for (const char* c : codes)
        s.insert(QString::fromLatin1(c));
    return s;
}

// Compared as a whole with the codes flagged exotic, so a code added to or dropped from either
// side fails the test.
const QSet<QString> kExotic7 = Set({"ACPL", "BERBE", "ALPE4", "MIVI", "CEOR7", "POCU6", "ELAEA",
                                    "ELUM", "LONIC", "LOJA", "LOTA", "LOMA6", "PATO2", "RHAMN",
                                    "RHCA3", "FRAL4", "ROMU", "ZOL800", "AIAL"});
const QSet<QString> kGroundCover = Set({"ZOL993", "ZOL994", "ZOL992", "ZOL997", "ZOL995"});
const QSet<QString> kConifers =
        Set({"ZOL001", "ABBA",  "JUVI", "LADE2", "LALA", "PICEA", "PIAB", "PIGL",
             "PIMA",   "PIRU",  "PINUS", "PIBA2", "PIEC2", "PIPU5", "PIRE", "PIRI",
             "PIST",   "PISY",  "PITA", "PIVI2", "PINI", "PINUS2", "THOC2", "TSCA"});

// Counts exact text matches, so "0" does not match an empty cell. The comparison binds tighter
// than += and adds 1 for each match.
int Count(const TsvTable& t, const char* column, const QString& value)
{
    int n = 0;
    for (const QStringList& r : t.rows)
        n += Cell(t, r, column) == value;
    return n;
}

TEST(VarnekTables, Version7SpeciesShape)
{
    const TsvTable& t = ImportTables::Table("varnek7_def_species");
    // Stops the test here on a wrong size, since first() and last() below need a table that is not
    // empty.
    ASSERT_EQ(t.rows.size(), 169);
    EXPECT_EQ(Cell(t, t.rows.first(), "code"), u"ZOL993");
    EXPECT_EQ(Cell(t, t.rows.last(), "code"), u"ZOL999");
    QSet<QString> codes, mnemonics, exotic;
    // Upper limits for the columns class1 to class7, in that order: index 3 is class4, which may
    // run up to 12.
    static const int kClassMax[7] = {7, 8, 7, 12, 3, 6, 6};
    for (const QStringList& r : t.rows) {
        const QString code = Cell(t, r, "code"), mn = Cell(t, r, "mnemonic");
        codes.insert(code);
        mnemonics.insert(mn);
        EXPECT_FALSE(mn.isEmpty()) << code.toStdString();
        EXPECT_EQ(mn, mn.toUpper()) << code.toStdString();
        if (Cell(t, r, "exotic") == u"1")
            exotic.insert(code);
        // Tested in both directions: a ground cover code with a number fails, and so does any
        // other code with 0. The conifer check below works the same way.
        EXPECT_EQ(Cell(t, r, "qob") == u"0", kGroundCover.contains(code)) << code.toStdString();
        EXPECT_EQ(Cell(t, r, "trait3") == u"1", kConifers.contains(code)) << code.toStdString();
        EXPECT_EQ(Cell(t, r, "localCd").toDouble(), 0.0);
        EXPECT_EQ(Cell(t, r, "localMbf").toDouble(), 0.0);
        const int group = Cell(t, r, "group").toInt();
        EXPECT_TRUE(group >= 0 && group <= 3);
        for (int i = 0; i < 7; ++i) {
            // The column name is built at run time from i + 1, so the lookup goes straight to
            // Column instead of through Cell.
            const int c = r[t.Column(QStringLiteral("class%1").arg(i + 1))].toInt();
            EXPECT_TRUE(c >= 0 && c <= kClassMax[i]) << code.toStdString();
            const int rating = r[t.Column(QStringLiteral("rating%1").arg(i + 1))].toInt();
            EXPECT_TRUE(rating >= 0 && rating <= 2) << code.toStdString();
        }
        const int form = Cell(t, r, "form").toInt();
        EXPECT_TRUE(form >= 0 && form <= 100);
        const int qob = Cell(t, r, "qob").toInt(), local = Cell(t, r, "local").toInt();
        EXPECT_TRUE(qob >= 0 && qob <= 999 && local >= 0 && local <= 999);
    }
    // As many distinct values as rows means that no code and no mnemonic occurs twice.
    EXPECT_EQ(codes.size(), 169);
    EXPECT_EQ(mnemonics.size(), 169);
    EXPECT_EQ(exotic, kExotic7);
    EXPECT_EQ(Count(t, "desirable", QStringLiteral("1")), 73);
    EXPECT_EQ(Count(t, "local", QStringLiteral("0")), 61);
    EXPECT_EQ(Count(t, "local", QStringLiteral("88")), 50);
    // AIAL is the last row under 88 and ZOL801 the last under 0.
    QString last88, last0;
    // Each match overwrites the one before, so the variables end up with the last matching row in
    // table order.
    for (const QStringList& r : t.rows) {
        if (Cell(t, r, "local") == u"88")
            last88 = Cell(t, r, "code");
        if (Cell(t, r, "local") == u"0")
            last0 = Cell(t, r, "code");
    }
    EXPECT_EQ(last88, u"AIAL");
    EXPECT_EQ(last0, u"ZOL801");
}

// Filling the VARNEK mnemonics and QOB eastern numbers and importing the
// default definition give a species the same codes, but where a row of the
// definition is given whole.
TEST(VarnekTables, Version7AgreesWithTheProgramsCodeSets)
{
    const TsvTable& t = ImportTables::Table("varnek7_def_species");
    const TsvTable& codes = BuiltinTable("species_codes");
    ASSERT_FALSE(codes.rows.isEmpty());
    QHash<QString, QStringList> bySymbol;
    for (const QStringList& r : codes.rows)
        bySymbol.insert(Cell(codes, r, "symbol"), r);
    // Collected in a pass of its own because a given row may come after the row whose mnemonic it
    // has taken. The set must be complete before the comparison starts.
    QSet<QString> givenMnemonics;
    for (const QStringList& r : t.rows) {
        if (Cell(t, r, "origin") == u"given")
            givenMnemonics.insert(Cell(t, r, "mnemonic"));
    }
    QSet<int> qobs;
    int compared = 0;
    for (const QStringList& r : t.rows) {
        const QString code = Cell(t, r, "code");
        const int qob = Cell(t, r, "qob").toInt();
        // Zero is shared by the ground cover rows, so only positive numbers have to be unique.
        if (qob > 0) {
            EXPECT_FALSE(qobs.contains(qob)) << code.toStdString();
            qobs.insert(qob);
        }
        // Comes after the uniqueness check on purpose: given rows and codes without a match still
        // take part in that check, and skip only the comparison with the code set.
        if (Cell(t, r, "origin") == u"given" || !bySymbol.contains(code))
            continue;
        const QStringList& c = bySymbol[code];
        const QString setMnemonic = Cell(codes, c, "varnekMnemonic");
        // A mnemonic that a given row has taken cannot appear on a second species as well, since
        // mnemonics are unique in the definition. Such species are left out here.
        if (!setMnemonic.isEmpty() && !givenMnemonics.contains(setMnemonic)) {
            EXPECT_EQ(Cell(t, r, "mnemonic"), setMnemonic) << code.toStdString();
            ++compared;
        }
        const int setQob = Cell(codes, c, "qobEastNumeric").toInt();
        // A blank cell converts to 0 and is treated as no number to compare.
        if (setQob > 0) {
            EXPECT_EQ(qob, setQob) << code.toStdString();
        }
    }
    // Keeps the test from passing on next to no comparisons, for example if few symbols matched.
    EXPECT_GT(compared, 70);
}

TEST(VarnekTables, ForestTypesShape)
{
    const TsvTable& ft = ImportTables::Table("varnek7_def_fortypes");
    const TsvTable& sp = ImportTables::Table("varnek7_def_species");
    ASSERT_EQ(ft.rows.size(), 108);
    QStringList order;
    for (const QStringList& r : sp.rows)
        order << Cell(sp, r, "code");
    int previous = -1, allFour = 0;
    for (const QStringList& r : ft.rows) {
        // Positions must rise strictly, so forest type rows follow the species order without
        // repeats: positions 3, 7, 5 would fail at 5. A code missing from the species table gives
        // -1, which is never above previous and fails too.
        const int at = int(order.indexOf(r[0]));
        EXPECT_GT(at, previous) << r[0].toStdString();
        previous = at;
        int fours = 0;
        for (int i = 1; i <= 9; ++i) {
            const int v = r[i].toInt();
            EXPECT_TRUE(v >= 0 && v <= 4);
            fours += v == 4;
        }
        // Counts the rows in which all nine value columns hold 4.
        allFour += fours == 9;
    }
    EXPECT_EQ(allFour, 18);
}

TEST(VarnekTables, OldSpeciesShape)
{
    const TsvTable& t = ImportTables::Table("varnek_def_species");
    ASSERT_EQ(t.rows.size(), 162);
    QSet<QString> codes, mnemonics;
    QSet<int> qobs;
    for (const QStringList& r : t.rows) {
        codes.insert(Cell(t, r, "code"));
        const QString mn = Cell(t, r, "mnemonic");
        mnemonics.insert(mn);
        EXPECT_EQ(mn, mn.toUpper());
        const int qob = Cell(t, r, "qob").toInt();
        // Unlike version 7, no row may have 0 here, so the check on the size of qobs below covers
        // every row.
        EXPECT_GT(qob, 0);
        qobs.insert(qob);
        EXPECT_EQ(Cell(t, r, "cfCuft").toDouble(), 1.0);
        EXPECT_EQ(Cell(t, r, "cfBdft").toDouble(), 1.0);
        const QString form = Cell(t, r, "form");
        EXPECT_TRUE(form == u"82" || form == u"0");
    }
    EXPECT_EQ(codes.size(), 162);
    EXPECT_EQ(mnemonics.size(), 162);
    EXPECT_EQ(qobs.size(), 162);
    // The form is either 82 or 0, so 96 rows with 82 leave 66 with 0.
    EXPECT_EQ(Count(t, "form", QStringLiteral("82")), 96);
    EXPECT_EQ(Count(t, "local", QStringLiteral("0")), 56);
    EXPECT_EQ(Count(t, "local", QStringLiteral("88")), 49);
    EXPECT_EQ(Count(t, "local", QStringLiteral("2")), 22);
    EXPECT_EQ(Count(t, "exotic", QStringLiteral("TRUE")), 18);
    EXPECT_EQ(Count(t, "desirable", QStringLiteral("TRUE")), 72);

    // The line order names 155 of the codes; seven have no line.
    const TsvTable& order = ImportTables::Table("varnek_def_line_order");
    ASSERT_EQ(order.rows.size(), 155);
    QSet<QString> ordered;
    for (const QStringList& r : order.rows) {
        EXPECT_TRUE(codes.contains(Cell(order, r, "code")));
        ordered.insert(Cell(order, r, "code"));
    }
    // This also rules out repeats in the line order: 162 codes less these seven leave 155 distinct
    // ones, as many as there are rows.
    EXPECT_EQ(codes - ordered,
              Set({"COAM2", "CORA6", "VITIS", "VILA11", "RHTY", "SARA2", "SANIC4"}));

    // Codes both definitions hold carry the same QOB number.
    const TsvTable& v7 = ImportTables::Table("varnek7_def_species");
    QHash<QString, QString> qob7;
    for (const QStringList& r : v7.rows)
        qob7.insert(Cell(v7, r, "code"), Cell(v7, r, "qob"));
    // For a code that version 7 lacks, value() gives an empty string, which cannot equal a number
    // above 0. The loop therefore also requires version 7 to hold every old code.
    for (const QStringList& r : t.rows)
        EXPECT_EQ(Cell(t, r, "qob"), qob7.value(Cell(t, r, "code"))) << Cell(t, r, "code").toStdString();
}

TEST(VarnekTables, CodeTexts)
{
    const TsvTable& t = ImportTables::Table("varnek_code_texts");
    ASSERT_FALSE(t.rows.isEmpty());
    QSet<QString> keys;
    for (const QStringList& r : t.rows) {
        // Text that is not a number converts to 0 and falls below the range.
        const int category = Cell(t, r, "category").toInt();
        EXPECT_TRUE(category >= 1 && category <= 34);
        // A code may recur under another category. The slash keeps pairs apart that would
        // otherwise join alike: 1 with 12 gives "1/12", 11 with 2 gives "11/2".
        const QString key = Cell(t, r, "category") + u'/' + Cell(t, r, "code");
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
}

}  // namespace
