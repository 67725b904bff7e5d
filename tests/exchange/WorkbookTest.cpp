// Workbooks written from grids and read back, hand-made workbooks with every
// kind of cell, and archives that must be refused.

#include "exchange/excel/GridCtrlPlusExcel.h"
#include "platform/xlsx/XlsxNumber.h"
#include "platform/xlsx/XlsxReader.h"

#include "TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

namespace {

using Parts = QList<std::pair<QString, QByteArray>>;

// Writes a zip archive of the given parts.
void writeZip(const QString& path, const Parts& parts)
{
    int code = 0;
    // ZIP_TRUNCATE discards an archive already at path, so a test can write the same file name
    // again for each of its cases without old parts remaining.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 leaves the bytes owned by the caller, and libzip reads them when the
        // archive is closed. They must therefore outlive zip_close, which they do because parts is
        // held by reference for the whole call.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test runs on and fails later on the file it expected. The macro also requires the
        // function to return void.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The package relationships lead a reader to the workbook part. The target has no leading slash
// and is resolved against the root of the archive.
const QByteArray kRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// A workbook of one chart sheet "Chart" followed by the worksheet "Data"
// whose sheetData is given, with the shared strings "zero", "one" and a rich
// string "rich" with a phonetic run.
Parts handMadeWorkbook(const QByteArray& sheetData, const QByteArray& styles = QByteArray(),
                       const QByteArray& strings = QByteArray())
{
    // The sheet order, the sheetId values and the relationship ids deliberately disagree: "Chart"
    // comes first but has rId2, "Data" comes second with rId1. A reader that paired sheets with
    // parts by position would open the chart sheet for "Data".
    const QByteArray workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Chart" sheetId="2" r:id="rId2"/><sheet name="Data" sheetId="1" r:id="rId1"/>)"
        R"(</sheets></workbook>)";
    // Targets come in both forms: "worksheets/sheet1.xml" is relative to xl/, while
    // "/xl/chartsheets/sheet1.xml" starts at the archive root. rId4 is listed even when no styles
    // part is added, so the tests without styles also need a reader that accepts a relationship
    // whose part is absent.
    const QByteArray workbookRels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="/xl/chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    // Index 1 keeps the spaces around "one" because of xml:space, index 2 joins the runs "ri" and
    // "ch", and the text "phon" inside rPh is a reading aid that must not show up in the cell.
    const QByteArray ownStrings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>zero</t></si><si><t xml:space="preserve"> one </t></si>)"
        R"(<si><r><rPr><b/></rPr><t>ri</t></r><r><t>ch</t></r><rPh sb="0" eb="1"><t>phon</t></rPh></si>)"
        R"(</sst>)";
    // sheetData is pasted in unchecked. Tests use this to leave a row unclosed, or to close
    // sheetData early and put other elements behind it.
    const QByteArray sheet =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        + sheetData + R"(</sheetData></worksheet>)";
    // The order of the parts matters: a later test replaces the worksheet through parts[4], so a
    // new part belongs at the end of the list.
    Parts parts{{QStringLiteral("_rels/.rels"), kRels},
                {QStringLiteral("xl/workbook.xml"), workbook},
                {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                {QStringLiteral("xl/sharedStrings.xml"), strings.isNull() ? ownStrings : strings},
                {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
                {QStringLiteral("xl/chartsheets/sheet1.xml"), QByteArray("<chartsheet/>")}};
    // Null and empty differ here: a null array leaves the styles part out, while an empty but
    // non-null one would be written as an empty part. The strings argument is tested the same way,
    // with null selecting the built-in table.
    if (!styles.isNull())
        parts.append({QStringLiteral("xl/styles.xml"), styles});
    return parts;
}

// The worksheet names of a workbook, appended to names; their number, or 0
// with the reader's error.
int SheetNames(const QString& path, QStringList* names, QString* error = nullptr)
{
    CXlsxReader reader;
    if (!reader.Open(path)) {
        if (error)
            *error = reader.Error();
        return 0;
    }
    // The names are appended and not assigned, so a list that already holds names keeps them,
    // while the returned count covers this workbook alone.
    const QStringList found = reader.WorksheetNames();
    if (names)
        names->append(found);
    return int(found.size());
}

// Fills the grid's cells from the named worksheet as far as the grid reaches.
bool ReadSheet(CGridTable& grid, const QString& path, const QString& sheet,
               QString* error = nullptr)
{
    CXlsxReader reader;
    // The grid's own size is passed as the limit, so the callback needs no range check of its own.
    // The && skips the worksheet when Open fails, and the reader's error then belongs to the step
    // that failed. Nothing here clears the grid, so a cell the reader does not report keeps its
    // earlier text.
    const bool ok = reader.Open(path)
                    && reader.ReadWorksheet(sheet, grid.GetRowCount(), grid.GetColumnCount(),
                                            [&grid](int r, int c, const QString& text) {
                                                grid.SetItemText(r, c, text);
                                            });
    // error is written on failure and left as it was on success. A caller that reuses one string
    // across calls has to clear it first if it wants to test it.
    if (!ok && error)
        *error = reader.Error();
    return ok;
}

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file. Comparing with
    // bytes saved earlier therefore also notices a file that has gone missing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each text carries its grid, row and column, for example "g1 r2 c1", so a swapped sheet or a
// transposed cell shows in the comparison and not just a lost one.
TEST(Workbook, ThreeGridsWriteAndReadBackInOrderWithDefaultName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.xlsx"));
    // owned holds the grids and keeps them alive, while grids carries the plain pointers that
    // WriteWorkbook takes. The pointers stay valid when the vector grows because the grids
    // themselves do not move.
    std::vector<std::unique_ptr<CGridCtrlPlusExcel>> owned;
    QList<CGridCtrlPlusExcel*> grids;
    for (int g = 0; g < 3; ++g) {
        owned.push_back(std::make_unique<CGridCtrlPlusExcel>(3, 2, 1));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                owned.back()->SetItemText(r, c, QStringLiteral("g%1 r%2 c%3").arg(g).arg(r).arg(c));
        grids.append(owned.back().get());
    }
    // One text gathers what could go wrong on the way through XML: characters outside ASCII,
    // quotes, angle brackets, an ampersand, and a trailing zero that must survive as text.
    owned[1]->SetItemText(1, 1, QStringLiteral("Épinette 漢 \"quoted\" <tag> & 0.10"));
    owned[1]->SetItemText(2, 0, QString());
    // The empty third name asks for the default. It comes back as "Sheet3", numbered by the
    // position in the workbook and not by how many names were missing.
    const QStringList names{QStringLiteral("Stand"), QStringLiteral("Plots"), QString()};
    QString error;
    ASSERT_TRUE(CGridCtrlPlusExcel::WriteWorkbook(&grids, true, path, &names, nullptr, &error)) << error.toStdString();

    QStringList read;
    // The order of the names is checked along with the count, since the sheets have to follow the
    // order of the grid list.
    EXPECT_EQ(SheetNames(path, &read), 3);
    EXPECT_EQ(read, (QStringList{"Stand", "Plots", "Sheet3"}));
    EXPECT_EQ(SheetNames(path, nullptr), 3);

    // A grid one row and column larger: the extra cells come back empty.
    CGridCtrlPlusExcel back(4, 3, 1);
    ASSERT_TRUE(ReadSheet(back, path, QStringLiteral("Plots"), &error)) << error.toStdString();
    EXPECT_EQ(back.GetRowCount(), 4);
    EXPECT_EQ(back.GetColumnCount(), 3);
    EXPECT_EQ(back.GetFixedRowCount(), 1);
    EXPECT_EQ(back.GetItemText(0, 0), QStringLiteral("g1 r0 c0"));
    EXPECT_EQ(back.GetItemText(1, 1), QStringLiteral("Épinette 漢 \"quoted\" <tag> & 0.10"));
    EXPECT_EQ(back.GetItemText(2, 0), QString());
    EXPECT_EQ(back.GetItemText(2, 1), QStringLiteral("g1 r2 c1"));
    EXPECT_EQ(back.GetItemText(3, 2), QString());

    // A smaller grid reads only its own part; the name is matched with case.
    CGridCtrlPlusExcel small(1, 1, 0);
    ASSERT_TRUE(ReadSheet(small, path, QStringLiteral("Sheet3")));
    EXPECT_EQ(small.GetItemText(0, 0), QStringLiteral("g2 r0 c0"));
    // The sheet is called "Plots", so "plots" must not be found, and the message has to quote the
    // name that was asked for.
    EXPECT_FALSE(ReadSheet(small, path, QStringLiteral("plots"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("plots")));
}

// With false as the second argument the fixed cells are left out and the rest moves up and left.
// With one fixed row and one fixed column, grid cell (1, 1) becomes A1 and (2, 2) becomes B2, and
// "header" is not written.
TEST(Workbook, WithoutFixedCellsTheFirstFreeCellLandsInA1)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("free.xlsx"));
    CGridCtrlPlusExcel grid(3, 3, 1);
    grid.SetFixedColumnCount(1);
    grid.SetItemText(0, 0, QStringLiteral("header"));
    grid.SetItemText(1, 1, QStringLiteral("first"));
    grid.SetItemText(2, 2, QStringLiteral("last"));
    QList<CGridCtrlPlusExcel*> grids{&grid};
    ASSERT_TRUE(CGridCtrlPlusExcel::WriteWorkbook(&grids, false, path));
    CGridCtrlPlusExcel back(2, 2, 0);
    // No names were passed, so the sheet has the default name for the first position.
    ASSERT_TRUE(ReadSheet(back, path, QStringLiteral("Sheet1")));
    EXPECT_EQ(back.GetItemText(0, 0), QStringLiteral("first"));
    EXPECT_EQ(back.GetItemText(1, 1), QStringLiteral("last"));
}

// An empty list and a null list are different cases. The empty one still gives a workbook with one
// sheet, because the format requires at least one, and the null pointer makes the write return
// false.
TEST(Workbook, EmptyListStillSavesOneDefaultSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    const QList<CGridCtrlPlusExcel*> none;
    ASSERT_TRUE(CGridCtrlPlusExcel::WriteWorkbook(&none, true, path));
    QStringList names;
    EXPECT_EQ(SheetNames(path, &names), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("Sheet1")});
    EXPECT_FALSE(CGridCtrlPlusExcel::WriteWorkbook(nullptr, true, path));
}

TEST(Workbook, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    CGridCtrlPlusExcel grid(1, 1, 0);
    grid.SetItemText(0, 0, QStringLiteral("old"));
    QList<CGridCtrlPlusExcel*> grids{&grid};
    ASSERT_TRUE(CGridCtrlPlusExcel::WriteWorkbook(&grids, true, path));
    // The bytes of the good file are the reference for every failure below. Comparing bytes and
    // not cell texts also catches a rewrite that happens to hold the same content.
    const QByteArray before = fileBytes(path);

    grid.SetItemText(0, 0, QStringLiteral("new"));
    QString error;
    // A name the format refuses, and a name used twice.
    for (const QStringList& names : {QStringList{QStringLiteral("a/b")}, QStringList{QStringLiteral("x"), QStringLiteral("X")}}) {
        QList<CGridCtrlPlusExcel*> list = grids;
        // The two-name case gets a second entry in the grid list, the same grid again, so that
        // names and grids match in number and the repeated name is what remains to be refused.
        if (names.size() == 2)
            list.append(&grid);
        // Clearing first makes the later check meaningful: a message found after the call was set
        // by this call and not by the previous round.
        error.clear();
        EXPECT_FALSE(CGridCtrlPlusExcel::WriteWorkbook(&list, true, path, &names, nullptr, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(fileBytes(path), before);
    }
    // A write that runs out of room.
    CGridCtrlPlusExcel big(3000, 10, 0);
    for (int r = 0; r < 3000; ++r)
        for (int c = 0; c < 10; ++c)
            big.SetItemText(r, c, QStringLiteral("cell %1 %2 with some text").arg(r).arg(c));
    QList<CGridCtrlPlusExcel*> bigList{&big};
    {
        // The inner block ends the life of limit before the file is read back and the folder is
        // listed.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(CGridCtrlPlusExcel::WriteWorkbook(&bigList, true, path, nullptr, nullptr, &error));
    }
    EXPECT_EQ(fileBytes(path), before);
    // Nothing but the old workbook may remain in the folder. Hidden files are listed too, so a
    // temporary file whose name begins with a dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.xlsx")});
}

TEST(Workbook, HandMadeCellsOfEveryKind)
{
    struct Case
    {
        const char* what;
        QByteArray cell;     // one <c> element in row 1
        QString text;        // what cell A1 (or the cell named) reads as
    };
    // Formulas are not calculated: the stored value is shown, and without one the cell is empty. A
    // true boolean reads as "-1". Index 99 is beyond the three shared strings and gives an empty
    // text without failing the read. Numbers are cut to 15 significant digits, so
    // 0.33333333333333331 reads as "0.333333333333333".
    const Case cases[] = {
        {"shared string", R"(<c r="A1" t="s"><v>1</v></c>)", QStringLiteral(" one ")},
        {"rich shared string without its phonetic run", R"(<c r="A1" t="s"><v>2</v></c>)", QStringLiteral("rich")},
        {"shared string index out of range", R"(<c r="A1" t="s"><v>99</v></c>)", QString()},
        {"inline string", R"(<c r="A1" t="inlineStr"><is><t>inline</t></is></c>)", QStringLiteral("inline")},
        {"inline rich string", R"(<c r="A1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)", QStringLiteral("inline")},
        {"escaped control character", R"(<c r="A1" t="inlineStr"><is><t>a_x0009_b</t></is></c>)", QStringLiteral("a\tb")},
        {"number", R"(<c r="A1"><v>7.0000000000000007E-2</v></c>)", QStringLiteral("0.07")},
        {"typed number", R"(<c r="A1" t="n"><v>12</v></c>)", QStringLiteral("12")},
        {"true", R"(<c r="A1" t="b"><v>1</v></c>)", QStringLiteral("-1")},
        {"false", R"(<c r="A1" t="b"><v>0</v></c>)", QStringLiteral("0")},
        {"error value", R"(<c r="A1" t="e"><v>#N/A</v></c>)", QStringLiteral("#N/A")},
        {"formula with a string result", R"(<c r="A1" t="str"><f>A2</f><v>text</v></c>)", QStringLiteral("text")},
        {"formula with a number result", R"(<c r="A1"><f>1/3</f><v>0.33333333333333331</v></c>)", QStringLiteral("0.333333333333333")},
        {"formula without a cached value", R"(<c r="A1"><f>1/3</f></c>)", QString()},
        {"nested elements in an inline string", R"(<c r="A1" t="inlineStr"><is><t>a<x>b<y>c</y></x>d</t></is></c>)", QStringLiteral("abcd")},
        {"nested elements in a value", R"(<c r="A1"><v>1<x>2</x></v></c>)", QStringLiteral("12")},
        {"cell without a value", R"(<c r="A1" s="1"/>)", QString()},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("hand.xlsx"));
        writeZip(path, handMadeWorkbook(R"(<row r="1">)" + c.cell + R"(</row>)"));
        // A new grid for each case keeps the text of the previous case from standing in for a cell
        // that was not reported, which matters most for the cases that expect an empty text.
        CGridCtrlPlusExcel grid(2, 2, 0);
        QString error;
        ASSERT_TRUE(ReadSheet(grid, path, QStringLiteral("Data"), &error)) << error.toStdString();
        EXPECT_EQ(grid.GetItemText(0, 0), c.text);
    }
}

// A row or cell without a reference takes the place after the one before it. The row after row 3
// is row 4, which is grid row 3, and the cell after C3 is D3, which is grid column 3.
TEST(Workbook, ChartSheetsAreNotWorksheetsAndMissingReferencesCountOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refs.xlsx"));
    // Row 1 without references; row 3 by its number with a gap at B; a row
    // without a number follows row 3; cells far outside are skipped.
    writeZip(path, handMadeWorkbook(R"(<row><c t="inlineStr"><is><t>a1</t></is></c><c><v>2</v></c></row>)"
                                    R"(<row r="3"><c r="A3"><v>3</v></c><c r="C3"><v>4</v></c><c><v>5</v></c></row>)"
                                    R"(<row><c><v>6</v></c></row>)"
                                    R"(<row r="1048576"><c r="XFD1048576"><v>9</v></c></row>)"));
    QStringList names;
    EXPECT_EQ(SheetNames(path, &names), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("Data")});
    // The 5 by 5 grid is what puts XFD1048576, the last cell a worksheet can have, out of range.
    // It has to be skipped without making the read fail.
    CGridCtrlPlusExcel grid(5, 5, 0);
    ASSERT_TRUE(ReadSheet(grid, path, QStringLiteral("Data")));
    EXPECT_EQ(grid.GetItemText(0, 0), QStringLiteral("a1"));
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("2"));
    EXPECT_EQ(grid.GetItemText(2, 0), QStringLiteral("3"));
    // B3 is the gap. It stays empty because C3 is placed by its reference and not by being the
    // second cell of its row.
    EXPECT_EQ(grid.GetItemText(2, 1), QString());
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("4"));
    EXPECT_EQ(grid.GetItemText(2, 3), QStringLiteral("5"));
    EXPECT_EQ(grid.GetItemText(3, 0), QStringLiteral("6"));
    // "Chart" is a sheet of this workbook, but asking for it as a worksheet fails just as an
    // unknown name would.
    EXPECT_FALSE(ReadSheet(grid, path, QStringLiteral("Chart")));
}

// The three files fail at different stages: one does not exist, one is no zip archive, and one is
// a proper archive whose worksheet is broken XML. The first two already fail on opening.
TEST(Workbook, UnreadableFilesFailWithAMessage)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(SheetNames(dir.filePath(QStringLiteral("none.xlsx")), nullptr, &error), 0);
    EXPECT_FALSE(error.isEmpty());

    const QString text = WriteTestFile(dir, QStringLiteral("text.xlsx"), "not a zip archive");
    error.clear();
    EXPECT_EQ(SheetNames(text, nullptr, &error), 0);
    EXPECT_FALSE(error.isEmpty());

    // The missing end tag makes the closing sheetData tag a mismatch. The other parts are intact,
    // so the message must come from reading the worksheet.
    Parts damaged = handMadeWorkbook(R"(<row><c><v>1</v></c>)");   // unclosed row
    const QString path = dir.filePath(QStringLiteral("damaged.xlsx"));
    writeZip(path, damaged);
    CGridCtrlPlusExcel grid(2, 2, 0);
    error.clear();
    EXPECT_FALSE(ReadSheet(grid, path, QStringLiteral("Data"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << error.toStdString();
}

// The worksheet part is 100 rows of 26 bytes plus its frame, about 2,700 bytes. That lies under
// the first size limit of 4,000, over the ratio floor of 1,000 and over the later size limit of
// 2,000, so each step is refused for one reason alone.
TEST(Workbook, SizeLimitsRefuseOversizedParts)
{
    XlsxLimits limits;
    limits.maxPartSize = 4000;
    limits.ratioFloor = 1000;
    limits.maxRatio = 10;
    QByteArray rows;
    for (int r = 1; r <= 100; ++r)
        rows += "<row><c><v>1</v></c></row>";   // compresses about 19:1
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
    writeZip(path, handMadeWorkbook(rows));
    CXlsxReader reader(limits);
    // Opening must still succeed, because the oversized part is the worksheet and its limits apply
    // when it is read.
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    EXPECT_FALSE(reader.ReadWorksheet(QStringLiteral("Data"), 10, 10, [](int, int, const QString&) {}));
    EXPECT_TRUE(reader.Error().contains(QStringLiteral("compressed"))) << reader.Error().toStdString();

    // The ratio limit is raised out of reach, so that the size limit is the one left to refuse the
    // part. Otherwise the message could come from either.
    limits.maxRatio = 100000;
    limits.maxPartSize = 2000;
    CXlsxReader large(limits);
    ASSERT_TRUE(large.Open(path));
    EXPECT_FALSE(large.ReadWorksheet(QStringLiteral("Data"), 10, 10, [](int, int, const QString&) {}));
    EXPECT_TRUE(large.Error().contains(QStringLiteral("too large"))) << large.Error().toStdString();

    XlsxLimits few;
    // The hand-made archive has six parts when no styles are given, twice what is allowed here,
    // and this limit already applies on opening.
    few.maxEntries = 3;
    CXlsxReader crowded(few);
    EXPECT_FALSE(crowded.Open(path));
    EXPECT_TRUE(crowded.Error().contains(QStringLiteral("too many"))) << crowded.Error().toStdString();
}

// Numbers are rounded to 15 significant digits, so 0.1 + 0.2 reads as "0.3". The table pins both
// ends of plain notation: 999999999999999 is still written out but 1e15 becomes "1E+15", and
// 1.5e-10 is still a plain decimal but 1e-11 becomes "1E-11".
TEST(Workbook, NumbersReadAsShortPlainText)
{
    const std::pair<double, const char*> cases[] = {
        {7.0000000000000007E-2, "0.07"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0, "0"},
        {123456789012345.0, "123456789012345"},
        {-999999999999999.0, "-999999999999999"},
        {-7, "-7"},
        {1e15, "1E+15"},
        {-1e15, "-1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.0001, "0.0001"},
        {1.5e-10, "0.00000000015"},
        {1e-11, "1E-11"},
        {-3.25e20, "-3.25E+20"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WorkbookNumberText(value), QString::fromLatin1(text)) << value;
}

TEST(Workbook, ReadsAWorkbookSavedByAnotherSpreadsheetProgram)
{
    // Saved by a spreadsheet program from "1,Épinette,0.07" and "2,TRUE,=1/3".
    const QString path = TestDataPath(QStringLiteral("workbook/number-bool-formula.xlsx"));
    QStringList names;
    // This has to be an ASSERT because names[0] is used right after it, and an empty list would
    // make that access invalid.
    ASSERT_EQ(SheetNames(path, &names), 1);
    CGridCtrlPlusExcel grid(3, 3, 1);
    ASSERT_TRUE(ReadSheet(grid, path, names[0]));
    // TRUE is expected as "-1" and the formula as its stored result with 15 digits, the same rules
    // as for the hand-made cells.
    const char* expected[3][3] = {{"STAND", "Stand name", "Plot size"}, {"1", "Épinette", "0.07"},
                                  {"2", "-1", "0.333333333333333"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.GetItemText(r, c), QString::fromUtf8(expected[r][c])) << r << "," << c;
}

// Date formats as the styles part of a workbook gives them: cell style 1 is
// the built-in short date, 2 "d-mmm", 3 a custom ISO date, 4 a plain number.
const QByteArray kDateStyles =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="YYYY\-MM\-DD"/></numFmts>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
    R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="16"/><xf numFmtId="164"/>)"
    R"(<xf numFmtId="2"/></cellXfs></styleSheet>)";

// The number format decides whether a stored number is a date: 45458 reads as "2024-06-15" under
// one style and stays "45458" under another. The kind is checked next to the text because a caller
// cannot tell the two apart by the text alone.
TEST(Workbook, CellsWithADateFormatReadAsTheSpreadsheetShowsThem)
{
    struct Case
    {
        const char* cell;
        const char* text;
        XlsxCell::Kind kind;
    };
    // The s attribute counts from 0 into cellXfs. The one entry of cellStyleXfs is a date format,
    // so a reader looking there would turn the s="0" case into a date. In the second case the time
    // part .75 is dropped, because the format shows no time. The value -1 keeps the kind Date
    // although its text falls back to the number.
    const Case cases[] = {
        {R"(<c r="A1" s="3"><v>45458</v></c>)", "2024-06-15", XlsxCell::Date},
        {R"(<c r="A1" s="1"><v>45458.75</v></c>)", "6/15/2024", XlsxCell::Date},
        {R"(<c r="A1" s="2"><v>46024</v></c>)", "2-Jan", XlsxCell::Date},
        {R"(<c r="A1" s="4"><v>45458</v></c>)", "45458", XlsxCell::Number},
        {R"(<c r="A1" s="0"><v>45458</v></c>)", "45458", XlsxCell::Number},
        {R"(<c r="A1" s="99"><v>3</v></c>)", "3", XlsxCell::Number},               // no such style
        {R"(<c r="A1" s="3"><v>-1</v></c>)", "-1", XlsxCell::Date},                // no date to show
        {R"(<c r="A1"><f>B1</f></c>)", "", XlsxCell::FormulaWithoutValue},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        writeZip(path, handMadeWorkbook(QByteArray(R"(<row r="1">)") + c.cell + "</row>", kDateStyles));
        CXlsxReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
        QList<XlsxCell> cells;
        ASSERT_TRUE(reader.ReadWorksheetCells(QStringLiteral("Data"), 5, 5, [&](const XlsxCell& x) { cells.append(x); }));
        // One record is expected even for the formula without a stored value: it is reported with
        // an empty text, so that a caller can tell it from a cell that is not there.
        ASSERT_EQ(cells.size(), 1);
        EXPECT_EQ(cells[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(cells[0].kind, c.kind);
    }
}

// An empty result means that the value cannot be shown as a date, either because the code is no
// date format or because the number is out of range. The caller then has to fall back to the plain
// number.
TEST(Workbook, DateFormatCodes)
{
    struct Case
    {
        double serial;
        const char* code;
        const char* text;
    };
    // The letters mm mean minutes next to hours or seconds and the month elsewhere. [h] counts
    // hours past a day, so 1.5 days give 36:00. Rounding can carry over: 45458.999999999 shown to
    // the second becomes midnight of the next day. Serials 59 and 61 are neighbouring days because
    // the 1900 system gives 60 to a 29 February that did not exist.
    const Case cases[] = {
        {45458, "yyyy-mm-dd", "2024-06-15"},
        {45458, "m/d/yyyy", "6/15/2024"},
        {45458, "dd/mm/yy", "15/06/24"},
        {45458, "d-mmm-yy", "15-Jun-24"},
        {45458, "dddd, mmmm d, yyyy", "Saturday, June 15, 2024"},
        {45458, "[$-409]mmmmm", "J"},
        {45458.5625, "m/d/yyyy h:mm", "6/15/2024 13:30"},
        {45458.5625, "h:mm AM/PM", "1:30 PM"},
        {45458.0625, "hh:mm:ss A/P", "01:30:00 A"},
        // The time is rounded to what is shown: 14:30 is stored a hair below.
        {45458.60416666666, "dd.mm.yyyy hh:mm", "15.06.2024 14:30"},
        {45458.999999999, "yyyy-mm-dd hh:mm:ss", "2024-06-16 00:00:00"},
        {45458.500005787037, "hh:mm:ss.00", "12:00:00.50"},
        {1.5, "[h]:mm", "36:00"},
        {0.000694444444444444, "mm:ss", "01:00"},
        {45458, "\"Tally \"yyyy", "Tally 2024"},
        {59, "yyyy-mm-dd", "1900-02-28"},
        {61, "yyyy-mm-dd", "1900-03-01"},
        {45458, "0.00", ""},     // no date format
        {45458, "General", ""},
        {3e6, "yyyy", ""},       // beyond the last date
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkbookDateText(c.serial, QString::fromLatin1(c.code)), QString::fromLatin1(c.text)) << c.code;
    // With true as the third argument days are counted from 1904, where serial 0 is the first of
    // January.
    EXPECT_EQ(WorkbookDateText(0, QStringLiteral("yyyy-mm-dd"), true), QStringLiteral("1904-01-01"));
}

TEST(Workbook, DeeplyNestedElementsInCellTextDoNotCrash)
{
    // A few kilobytes packed: cell texts with 100,000 nested elements, as an
    // inline string, a shared string and a value.
    const QByteArray open = QByteArray("<a>").repeated(100000);
    // The end tags match the start tags exactly, so the XML is well formed and the depth is the
    // sole difficulty. A reader that called itself once per element could exhaust the stack here.
    const QByteArray close = QByteArray("</a>").repeated(100000);
    const QByteArray strings = R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                               "<si><t>s" + open + "x" + close + "</t></si></sst>";
    const QByteArray rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>i)" + open + "x" + close
                            + R"(</t></is></c><c r="B1" t="s"><v>0</v></c><c r="C1"><v>7)" + open + close
                            + "</v></c></row>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.xlsx"));
    // A null styles argument leaves that part out, and the given strings replace the built-in
    // table, so index 0 is the nested string and not "zero".
    writeZip(path, handMadeWorkbook(rows, QByteArray(), strings));
    // This confirms that the nesting really packs into a small file, although each of the three
    // texts unpacks to about 700,000 bytes.
    EXPECT_LT(QFileInfo(path).size(), 20000);
    CGridCtrlPlusExcel grid(2, 3, 0);
    QString error;
    ASSERT_TRUE(ReadSheet(grid, path, QStringLiteral("Data"), &error)) << error.toStdString();
    // The letter before the nesting and the one at its innermost level must both arrive, which
    // shows that the text was followed all the way down and not dropped at some depth.
    EXPECT_EQ(grid.GetItemText(0, 0), QStringLiteral("ix"));
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("sx"));
    EXPECT_EQ(grid.GetItemText(0, 2), QStringLiteral("7"));
}

// A text over the limit is shortened and flagged through cut, and the read still succeeds. The
// second cell shows that reading resumes correctly after the part that was skipped.
TEST(Workbook, LongCellTextsAreCutAtTheCellLimit)
{
    const QByteArray longText(100000, 'a');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    writeZip(path, handMadeWorkbook(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + longText
                                    + R"(</t></is></c><c r="B1" t="inlineStr"><is><t>short</t></is></c></row>)"));
    CXlsxReader reader;
    ASSERT_TRUE(reader.Open(path));
    QList<XlsxCell> cells;
    ASSERT_TRUE(reader.ReadWorksheetCells(QStringLiteral("Data"), 5, 5, [&](const XlsxCell& x) { cells.append(x); }));
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].text.size(), CXlsxReader::kMaxCellText);
    EXPECT_TRUE(cells[0].cut);
    EXPECT_EQ(cells[1].text, QStringLiteral("short"));
    EXPECT_FALSE(cells[1].cut);
}

// Zip entries that share one compressed stream would inflate it once for
// each: the workbook is refused before any part is inflated, also when zeros
// no entry claims keep the entries' sizes together within the file's.
TEST(Workbook, PartsThatShareTheirDataAreRefused)
{
    // The second file is the padded one, in which a plain comparison of the summed entry sizes
    // with the file size would find nothing wrong.
    for (const char* name : {"workbook/shared_stream.xlsx", "workbook/shared_stream_padded.xlsx"}) {
        CXlsxReader reader;
        EXPECT_FALSE(reader.Open(TestDataPath(QLatin1String(name)))) << name;
        // Error is a full sentence to show on its own, while Reason starts in lower case and goes
        // on after the same words, so it can be placed inside another sentence.
        EXPECT_EQ(reader.Error(), QStringLiteral("The workbook is damaged: its parts overlap.")) << name;
        EXPECT_TRUE(reader.Reason().startsWith(QStringLiteral("the workbook is damaged: its parts overlap")))
            << reader.Reason().toStdString();

        QFile file(TestDataPath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The same archive given as bytes in memory must be refused in the same way as the one
        // opened by path.
        EXPECT_FALSE(reader.OpenData(file.readAll())) << name;
        EXPECT_EQ(reader.Error(), QStringLiteral("The workbook is damaged: its parts overlap.")) << name;
    }
}

// Each row takes at least 39 bytes, so 100 rows exceed the limit of 2,000. ReadWorksheetCells is
// bound by that limit and fails, while ReadWorksheetCellsWhile reads the same sheet to its end.
TEST(Workbook, StreamedSheetsAreNotBoundByThePartLimitAndStopWhenAsked)
{
    XlsxLimits limits;
    limits.maxPartSize = 2000;
    QByteArray rows;
    for (int r = 1; r <= 100; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    // The rows close sheetData themselves to place the merges behind it, then open a second, empty
    // one to match the end tag that handMadeWorkbook adds.
    writeZip(path, handMadeWorkbook(rows + "</sheetData><mergeCells><mergeCell ref=\"A2:B4\"/>"
                                          "<mergeCell ref=\"C1\"/></mergeCells><sheetData>"));
    CXlsxReader reader(limits);
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    EXPECT_FALSE(reader.ReadWorksheetCells(QStringLiteral("Data"), 200, 5, [](const XlsxCell&) {}));
    int cells = 0;
    ASSERT_TRUE(reader.ReadWorksheetCellsWhile(QStringLiteral("Data"), 200, 5, [&](const XlsxCell&) {
        ++cells;
        return true;
    })) << reader.Error().toStdString();
    EXPECT_EQ(cells, 100);
    ASSERT_EQ(reader.MergedRanges().size(), 1u);   // a single cell merges nothing
    // Ranges count from 0 and include their last row and column, so A2:B4 becomes rows 1 to 3 and
    // columns 0 to 1.
    const XlsxRange m = reader.MergedRanges()[0];
    EXPECT_EQ(std::vector<int>({m.firstRow, m.firstColumn, m.lastRow, m.lastColumn}), std::vector<int>({1, 0, 3, 1}));

    cells = 0;
    // The callback returns false on the tenth cell, which has been counted by then. Stopping on
    // request is not an error, so the call still returns true.
    ASSERT_TRUE(reader.ReadWorksheetCellsWhile(QStringLiteral("Data"), 200, 5, [&](const XlsxCell&) { return ++cells < 10; }));
    EXPECT_EQ(cells, 10);
}

TEST(Workbook, FormulasWithAnEmptyStoredValueHaveNoResult)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formulas.xlsx"));
    // A1 has an empty stored value where a number belongs and is reported as a formula without a
    // value. B1 has type str, so its empty value is a real, empty text. C1 shows that the same
    // formula with a stored 5 is an ordinary number.
    writeZip(path, handMadeWorkbook(R"(<row r="1"><c r="A1"><f>2+3</f><v></v></c><c r="B1" t="str"><f>""</f><v></v></c>)"
                                    R"(<c r="C1"><f>2+3</f><v>5</v></c></row>)"));
    CXlsxReader reader;
    ASSERT_TRUE(reader.Open(path));
    QList<XlsxCell> cells;
    ASSERT_TRUE(reader.ReadWorksheetCells(QStringLiteral("Data"), 5, 5, [&](const XlsxCell& x) { cells.append(x); }));
    ASSERT_EQ(cells.size(), 2);   // an empty text result is an empty cell
    EXPECT_EQ(cells[0].kind, XlsxCell::FormulaWithoutValue);
    EXPECT_EQ(cells[1].kind, XlsxCell::Number);
    EXPECT_EQ(cells[1].text, QStringLiteral("5"));
}

// Rows stored out of order (one of them twice) under a namespace prefix,
// merges stored after them: the stream gives the cells in row order, the
// merges known from the first cell on, and holds only the rows out of place.
TEST(Workbook, RowsStreamInRowOrderWithTheirMergesKnownFromTheFirstCell)
{
    // The elements carry the prefix x, so a reader that compared raw tag names with "c" or "row"
    // would find no cells.
    auto c = [](const char* ref, const char* text) {
        return QByteArray("<x:c r=\"") + ref + "\" t=\"inlineStr\"><x:is><x:t>" + text + "</x:t></x:is></x:c>";
    };
    auto row = [](int r, const QByteArray& cells) {
        return "<x:row r=\"" + QByteArray::number(r) + "\">" + cells + "</x:row>";
    };
    // The rows are stored as 5, 1, 2, 3, 2, 4. The commented-out row 9 has to be ignored, which a
    // bare search for row tags would not do. B4 has a style but no value and gives no cell.
    const QByteArray rows = row(5, c("A5", "e")) + row(1, c("A1", "a") + R"(<x:c r="B1" t="s"><x:v>0</x:v></x:c>)")
                            + "<!-- <x:row r=\"9\"> -->" + row(2, c("A2", "b")) + row(3, c("A3", "c"))
                            + row(2, c("B2", "b2")) + row(4, c("A4", "d") + "<x:c r=\"B4\" s=\"1\"/>");
    // This builds the complete worksheet part, because the frame from handMadeWorkbook uses no
    // prefix and has no place for merges after the rows.
    auto sheet = [&](const QByteArray& sheetRows) {
        return R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
               "<x:sheetData>" + sheetRows + "</x:sheetData><x:mergeCells><x:mergeCell ref=\"A1:A2\"/>"
               "<x:mergeCell ref=\"B3:B4\"/></x:mergeCells></x:worksheet>";
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.xlsx"));
    Parts parts = handMadeWorkbook(QByteArray());
    // Index 4 is the worksheet part in the list that handMadeWorkbook returns.
    parts[4].second = sheet(rows);
    writeZip(path, parts);
    CXlsxReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();

    QStringList texts;
    size_t mergesAtFirst = 0;
    // The starting value differs from the expected one, so the check for Complete proves that the
    // call has set it.
    CXlsxReader::RowOrder order = CXlsxReader::RowOrder::Stopped;
    ASSERT_TRUE(reader.ReadWorksheetRowsInOrder(QStringLiteral("Data"), 100, 5, 100, [&](const XlsxCell& cell) {
        // The merges stand behind the rows in the file, so finding both of them at the first cell
        // shows that they were collected before any cell was delivered.
        if (texts.isEmpty())
            mergesAtFirst = reader.MergedRanges().size();
        texts.append(cell.text);
        return true;
    }, &order)) << reader.Error().toStdString();
    EXPECT_EQ(order, CXlsxReader::RowOrder::Complete);
    // Both stored pieces of row 2 are joined in file order, "b" before "b2", and row 5 comes last
    // although it is stored first.
    EXPECT_EQ(texts, QStringList({"a", "zero", "b", "b2", "c", "d", "e"}));
    EXPECT_EQ(mergesAtFirst, 2u);

    // Stopped by the caller; not followed past maxRows rows unless stopped.
    texts.clear();
    ASSERT_TRUE(reader.ReadWorksheetRowsInOrder(QStringLiteral("Data"), 100, 5, 100, [&](const XlsxCell& cell) {
        texts.append(cell.text);
        return texts.size() < 3;
    }, &order));
    EXPECT_EQ(order, CXlsxReader::RowOrder::Stopped);
    EXPECT_EQ(texts, QStringList({"a", "zero", "b"}));
    // The sheet has more than two rows, so this limit is exceeded. The call still returns true, as
    // it does for Complete and Stopped, which means a caller has to look at order before relying
    // on the cells.
    ASSERT_TRUE(reader.ReadWorksheetRowsInOrder(QStringLiteral("Data"), 100, 5, 2, [](const XlsxCell&) { return true; },
                                                &order));
    EXPECT_EQ(order, CXlsxReader::RowOrder::NotFollowed);

    // A cell that names another row than its own is left to the whole read.
    parts[4].second = sheet(row(1, c("A1", "a") + c("A3", "c")) + row(2, c("A2", "b")));
    writeZip(path, parts);
    // The file on disk was replaced, so the same reader has to open it again before it reads the
    // new content.
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    ASSERT_TRUE(reader.ReadWorksheetRowsInOrder(QStringLiteral("Data"), 100, 5, 100, [](const XlsxCell&) { return true; },
                                                &order));
    EXPECT_EQ(order, CXlsxReader::RowOrder::NotFollowed);
}
