// The workbook import: failures, the stand and plot rules with their
// warnings, the limits of SETTINGS, and files whose counts or sizes are absurd.

#include "DataEntryFixture.h"

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sheets of a filled data-entry workbook.
struct Book
{
    // Decides what the SETTINGS row "Single stand" says: "single" or "multiple". A test must shape
    // its Stand and Plots rows to match, since one stand is given as label and value pairs down
    // the sheet and several stands as a header row with one row per stand.
    bool multiple = false;
    QString unit = QStringLiteral("acres");
    // A label that the standard rows already hold may be given again here. The row then comes
    // later on the sheet and is the one that counts, which is how a test turns the valid "Version"
    // into an empty one.
    QList<QStringList> settingsExtra;   // rows after the standard ones
    // Holds just the header row unless a test adds codes. The tests that leave it so still use
    // symbols such as ACRU and QURU, which the import resolves without a SPECIES row for them.
    QList<QStringList> species{{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}};
    QList<QStringList> stand;
    QList<QStringList> plots;

    // Column A is the label and column B the value, one setting per row. An empty unit leaves the
    // "Plot size units" label in place with no value, which the import answers with the warning
    // that it assumes acres.
    QList<QStringList> settings() const
    {
        QList<QStringList> rows{{"banner"},
                                {"Version", "1.1.0"},
                                {"Created by", "TAVRO-3 version 3.0.1.5"},
                                {"Creation date", "03/05/2024"},
                                {"Single stand", multiple ? "multiple" : "single"},
                                {"Plot size units", unit}};
        return rows + settingsExtra;
    }
    // The order matters to callers that pick a sheet by position:
    // FilesThatCannotBeReadFailWithOneError renames index 1 and counts on it being "Stand". Rows
    // of "Stand" and "Plots" go in as the test gave them, so both sheets are empty, without even a
    // header, for a Book nobody filled.
    QList<SheetRows> sheets() const
    {
        return {{"Instructions", {{"text"}}}, {"Stand", stand}, {"Plots", plots}, {"SPECIES", species},
                {"SETTINGS", settings()}};
    }
};

// Gives the headers in the template's order. With several stands "STAND" goes in front and moves
// the other columns one to the right, so "Small seedling" is column C for one stand and column D
// for several. "Germinants" is left out, and the tests that need it append it as the last column.
QStringList plotHeaders(bool multiple)
{
    QStringList h{"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"};
    if (multiple)
        h.prepend(QStringLiteral("STAND"));
    return h;
}

// The head of a compound file whose first directory sector names one stream
// besides the root: what an older binary workbook ("Workbook") or an encrypted
// workbook ("EncryptionInfo") begins with.
QByteArray compoundFile(QStringView stream)
{
    // 1024 bytes are the 512-byte header and one 512-byte directory sector, room for four entries
    // of 128 bytes. Whatever is not set below stays zero, including the number of the first
    // directory sector, which therefore reads as sector 0, and the type and length fields of the
    // entries.
    QByteArray file(1024, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    // The sector size is stored as a power of two: 9 stands for 2^9 = 512. Sector n starts at (n +
    // 1) * 512, because the header takes the place of one sector, so sector 0 is at offset 512.
    file[0x1E] = 9;   // 512-byte sectors
    // First directory sector 0, that is file offset 512.
    auto putName = [&](int entry, QStringView name) {
        // Names are UTF-16 with the low byte first. Entry 1 starts at 512 + 128 = 640, so its
        // first character goes to bytes 640 and 641 and its second to 642 and 643. An entry has 64
        // bytes for its name, and the longest one used, "EncryptionInfo", takes 28.
        for (qsizetype i = 0; i < name.size(); ++i) {
            file[512 + entry * 128 + 2 * i] = char(name[i].unicode() & 0xFF);
            file[512 + entry * 128 + 2 * i + 1] = char(name[i].unicode() >> 8);
        }
    };
    // The root comes first, as the format demands, and the stream that tells the kinds of file
    // apart is the second entry.
    putName(0, u"Root Entry");
    putName(1, stream);
    return file;
}

// A data-entry workbook written part by part, as a script writes one: each
// sheet's rows as XML, the styles part and the shared strings as given.
struct RawBook
{
    // The texts for the two sheets are put between the sheetData tags exactly as given, without a
    // check. A test can therefore leave a row unclosed, name cells of other rows, or close
    // sheetData itself to add elements after it.
    QByteArray stand;
    QByteArray plots;
    // While this or the shared strings are empty, write() leaves out both the part and its
    // relationship, so the workbook does not point at a part that is not there.
    QByteArray styles;
    QByteArray strings;
    QByteArray calculation;   // the workbook's calcPr element, if any
    // The least the import accepts without a complaint about SETTINGS. There are no row limits and
    // no species count here, so tests that use a RawBook run without them.
    QByteArray settings = row(1, {"banner"}) + row(2, {"Version", "1.1.0"}) + row(3, {"Single stand", "single"})
                          + row(4, {"Plot size units", "acres"});

    // One row of inline strings from column A on; empty texts are left out.
    static QByteArray row(int r, const QStringList& texts, const QByteArray& more = QByteArray())
    {
        // The row number goes into the row tag and into each cell's reference, so row(2, {"1",
        // "ACRU"}) makes A2 and B2. The column letter is 'A' + c, which holds for at most 26
        // texts, and the texts are not escaped, so they must be free of "&" and "<". Cells in
        // "more" follow the others and carry their own references.
        QByteArray out = "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < texts.size(); ++c)
            if (!texts[c].isEmpty())
                out += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r)
                       + "\" t=\"inlineStr\"><is><t>" + texts[c].toUtf8() + "</t></is></c>";
        return out + more + "</row>";
    }

    // Builds the parts in memory first and then packs them. The sheets are found by the
    // relationships in workbook.xml.rels, and the archive has no [Content_Types].xml, which the
    // import has to do without. Returns false when the archive cannot be opened, filled or
    // written.
    bool write(const QString& path) const
    {
        const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        // Paired with data[] below by index, so both arrays and the loop's 4 must be changed
        // together.
        const QByteArray names[] = {"Stand", "Plots", "SPECIES", "SETTINGS"};
        const QByteArray data[] = {stand, plots, row(1, {"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}), settings};
        QByteArray sheets;
        QByteArray rels;
        QList<std::pair<QByteArray, QByteArray>> parts;
        for (int i = 0; i < 4; ++i) {
            // Sheet i gets the id i + 1 for its file name, sheetId and relationship: "Plots", at
            // index 1, is xl/worksheets/sheet2.xml and rId2. Styles and shared strings use rId8
            // and rId9, clear of the sheets' rId1 to rId4.
            const QByteArray n = QByteArray::number(i + 1);
            sheets += "<sheet name=\"" + names[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n
                    + ".xml\"/>";
            parts.append({"xl/worksheets/sheet" + n + ".xml",
                          "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + data[i]
                              + "</sheetData></worksheet>"});
        }
        if (!styles.isEmpty()) {
            rels += "<Relationship Id=\"rId8\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
            parts.append({"xl/styles.xml", styles});
        }
        if (!strings.isEmpty()) {
            rels += "<Relationship Id=\"rId9\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
            parts.append({"xl/sharedStrings.xml", strings});
        }
        // Comes after the loop because it needs the complete list of sheets. The calcPr element
        // has to stand behind the sheets element in a workbook part.
        parts.append({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>"
                                             + sheets + "</sheets>" + calculation + "</workbook>"});
        // Has to come after the styles and shared strings have added their relationships,
        // otherwise the reader would not be led to those parts.
        parts.append({"xl/_rels/workbook.xml.rels",
                      "<?xml version=\"1.0\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          + rels + "</Relationships>"});
        int code = 0;
        // ZIP_TRUNCATE drops what an earlier pass wrote under the same name. Several tests write
        // one path again and again in a loop and would otherwise find the old parts still in the
        // archive.
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!z)
            return false;
        for (const auto& [name, bytes] : parts) {
            // The last argument 0 means that libzip neither copies nor frees the bytes. It reads
            // them when the archive is closed, so "parts" must stay alive and unchanged until
            // zip_close below has returned.
            zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            if (zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE) < 0)
                return false;
        }
        // The parts are compressed and written to disk here, not when they are added, so this
        // result is the one that tells whether the file exists.
        return zip_close(z) == 0;
    }
};

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; -1 when unknown.
qint64 memoryStatus(const char* key)
{
    // The kernel writes lines like "VmRSS:", a tab, and "1234 kB". The text after the key, less
    // one character, is trimmed and cut at the first blank, which leaves 1234, and times 1024
    // gives 1263616 bytes. Because of the skipped character and the trimming, the key works with
    // its colon or without it.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak resident memory afresh from what the process holds now.
bool resetPeakMemory()
{
    // On Linux, writing 5 to clear_refs sets the peak VmHWM back to the present resident size.
    // Without this the peak of an earlier test or of building the input would count against the
    // import. The file is closed on return, before the caller reads any figure.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// GoogleTest makes a new fixture for each test, so folder, document and importer start fresh
// there. Within a test the same importer x runs several imports in a row, and the exact
// comparisons of warnings and errors therefore also show that nothing is left over from the import
// before.
class DataEntryExcel : public ::testing::Test
{
protected:
    // Imports the sheets from "<name>.xlsx"; the result of ImportFile.
    bool import(const QList<SheetRows>& sheets, const QString& name = QStringLiteral("tally"))
    {
        // The path and the type are set apart from each other, as the importer goes by m_fileType
        // and not by the ending of the path. With the default name each call writes over the
        // workbook of the call before. A failed write is reported by EXPECT_TRUE, and the import
        // still runs.
        x.m_filePath = dir.filePath(name + QStringLiteral(".xlsx"));
        x.m_fileType = QStringLiteral("xlsx");
        EXPECT_TRUE(WriteWorkbookRows(x.m_filePath, sheets));
        return x.ImportFile();
    }
    bool import(const Book& book) { return import(book.sheets()); }

    // Looks into the data of the latest import, so tests ask again after each import instead of
    // keeping the pointer. After a failed import GetImportData() can be null, as the record budget
    // tests check.
    TAVRO3_StandStruct* stand(size_t i) const { return StandAt(x.GetImportData(), i); }

    QTemporaryDir dir;
    // Records the messages that would be shown to the user. Tests check that it stays empty: the
    // import puts its errors and warnings into m_problems and leaves showing them to its caller.
    RecordingMessages messages;
    DataPtr doc{CTAVRO3DataStructs::Create()};
    // Declared after doc, so it is destroyed first. SetUp gives it a plain pointer to the
    // document, which would dangle if the order were turned round.
    CExcelAccessStand x;

    void SetUp() override { x.m_pDocData = doc.get(); }
};

}  // namespace

TEST_F(DataEntryExcel, FilesThatCannotBeReadFailWithOneError)
{
    Book good;
    Book lowerCase = good;
    QList<SheetRows> renamed = lowerCase.sheets();
    // Index 1 is the "Stand" sheet in Book::sheets(). Just the case of its first letter changes,
    // and the import then has to report the sheet as not there.
    renamed[1].name = QStringLiteral("stand");
    // The list has one sheet, so it is not empty and a workbook is written. An empty list is the
    // mark for the case without a file.
    QList<SheetRows> onlyInstructions{{"Instructions", {}}};
    Book noVersion;
    // Adds a second "Version" row behind the valid one from settings(). Its empty value is what
    // the import goes by, hence the complaint about SETTINGS.
    noVersion.settingsExtra = {{"Version", ""}};

    struct Case
    {
        const char* what;
        QList<SheetRows> sheets;   // empty: no workbook is written
        QString error;
    };
    // Has to be the very path given to the importer, since the text for the case without a file
    // quotes it.
    const QString path = dir.filePath(QStringLiteral("tally.xlsx"));
    const Case cases[] = {
        {"no file", {}, QStringLiteral("The file '") + path + QStringLiteral("' does not exist")},
        {"sheet names are case-sensitive", renamed,
         QStringLiteral("This is not a valid TAVRO data file: \n   - the Stand table is missing\n")},
        {"every sheet missing", onlyInstructions,
         QStringLiteral("This is not a valid TAVRO data file: \n   - the Stand table is missing\n"
                        "   - the Plots table is missing\n   - the SPECIES table is missing\n"
                        "   - the SETTINGS table is missing\n")},
        {"empty Version", noVersion.sheets(), QStringLiteral("Invalid entries in SETTINGS table")},
    };
    for (const Case& c : cases) {
        // Without this, a case that writes no workbook would find the one left by the case before
        // it and import that.
        QFile::remove(path);
        messages.shown.clear();
        x.m_filePath = path;
        x.m_fileType = QStringLiteral("xlsx");
        if (!c.sheets.isEmpty()) {
            ASSERT_TRUE(WriteWorkbookRows(path, c.sheets));
        }
        EXPECT_FALSE(x.ImportFile()) << c.what;
        EXPECT_EQ(x.ErrorText(), c.error) << c.what;
        // value(0) gives an empty problem when the list has no entries, so an import that failed
        // without an error makes this check fail and does not crash the test.
        EXPECT_EQ(x.m_problems.errors.value(0).file, x.m_filePath) << c.what;
        EXPECT_TRUE(messages.shown.isEmpty()) << c.what;  // the wizard shows it
    }

    // Not a workbook at all: the message says what the file is.
    const QString cannotOpen = QStringLiteral("Can not open tables in '%1'  - the file is ");
    // An error text normally continues the sentence "the file is ". A leading "!" marks a text
    // that stands on its own after the dash, as "the workbook is encrypted" does, and the mark is
    // cut off by mid(1) before comparing.
    struct Other
    {
        const char* what;
        QByteArray bytes;
        QString error;   // after "Can not open tables in '...'  - the file is "
    };
    const Other others[] = {
        {"CSV", "STAND,PLOT,Species\r\n1,1,ACRU\r\n", "a text file (such as a CSV file"},
        {"old binary workbook", compoundFile(u"Workbook"), "an older binary file (such as an Excel 97-2003"},
        {"encrypted workbook", compoundFile(u"EncryptionInfo"), "!the workbook is encrypted"},
        {"zero bytes", QByteArray(), "empty."},
    };
    for (const Other& o : others) {
        x.m_filePath = WriteTestFile(dir, QStringLiteral("other.xlsx"), o.bytes);
        x.m_fileType = QStringLiteral("xlsx");
        EXPECT_FALSE(x.ImportFile()) << o.what;
        const QString start = o.error.startsWith(u'!')
                                  ? QStringLiteral("Can not open tables in '%1'  - ").arg(x.m_filePath) + o.error.mid(1)
                                  : cannotOpen.arg(x.m_filePath) + o.error;
        // Compares just the start, since the message goes on with advice. That is also why some of
        // the expected texts end inside an open bracket.
        EXPECT_TRUE(x.ErrorText().startsWith(start)) << o.what << ": " << x.ErrorText().toStdString();
    }

    // Names that are no workbook file, or a workbook that cannot be read: the
    // message says why after the first line's text.
    const QString folder = dir.filePath(QStringLiteral("folder.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe.xlsx"));
    // Opening a pipe for reading waits until somebody opens it for writing, and nobody does here.
    // The import must look at the kind of file before it opens it, or this test would hang and not
    // fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = dir.filePath(QStringLiteral("loop.xlsx"));
    // A link that points to itself: resolving it comes back to the same name without end, so the
    // system gives up with an error. The file "exists" as a name and yet there is nothing to read.
    ASSERT_TRUE(QFile::link(loop, loop));
    // The bytes follow a formula, so they are the same on each run. The first two are 13 and (7919
    // + 13) % 251 = 151, which is neither the "PK" of an archive nor the start of a compound file,
    // and the zero bytes further on keep it from passing as text.
    QByteArray noise(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const QString random = WriteTestFile(dir, QStringLiteral("random.xlsx"), noise);
    const QString crowded = dir.filePath(QStringLiteral("crowded.xlsx"));
    {
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(crowded).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        // One entry more than the 20000 the import allows. Folder entries hold no data, so the
        // archive stays small and it is purely the number of entries that can cause the refusal.
        for (int i = 0; i < 20001; ++i)
            ASSERT_GE(zip_dir_add(z, QByteArray::number(i).constData(), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const struct
    {
        QString path;
        const char* why;
    } refused[] = {
        {folder, "it is a folder, not a file."},
        {pipe, "it is a named pipe (FIFO), not a file."},
        {loop, "it is a symbolic link that cannot be resolved: its links lead round in a loop."},
        {random, "the file is damaged or not a workbook (Not a zip archive)."},
        {crowded, "the workbook holds too many parts (20001; a workbook has at most 20000)."},
        {TestDataPath(QStringLiteral("workbook/shared_stream.xlsx")),
         "the workbook is damaged: its parts overlap (two of them claim the same compressed data)."},
        {TestDataPath(QStringLiteral("workbook/encrypted_late_directory.xlsx")), "the workbook is encrypted"},
    };
    // The loop goes on with the same importer, so a refusal must not leave anything behind that
    // changes the message for the next file.
    for (const auto& r : refused) {
        x.m_filePath = r.path;
        x.m_fileType = QStringLiteral("xlsx");
        EXPECT_FALSE(x.ImportFile()) << r.path.toStdString();
        const QString start = QStringLiteral("Can not open tables in '%1'  - ").arg(r.path) + QLatin1String(r.why);
        EXPECT_TRUE(x.ErrorText().startsWith(start)) << x.ErrorText().toStdString();
    }
    if (::geteuid() != 0) {   // root reads any file
        // The two bytes would start a zip archive, but nobody may read them: the message has to
        // speak of the permission and not of damage. The temporary folder can still be removed,
        // since deleting a file takes rights on its folder, not on the file.
        x.m_filePath = WriteTestFile(dir, QStringLiteral("locked.xlsx"), "PK");
        ASSERT_TRUE(QFile::setPermissions(x.m_filePath, QFileDevice::Permissions()));
        EXPECT_FALSE(x.ImportFile());
        EXPECT_EQ(x.ErrorText(), QStringLiteral("Can not open tables in '%1'  - permission denied: the file may "
                                                "not be read.").arg(x.m_filePath));
    }

    // Another extension: false without a message; capitals are a workbook.
    messages.shown.clear();
    x.m_filePath = path;
    // A valid workbook is written, so the extension alone can be the reason for the refusal that
    // follows. The empty error text shows as well that the error of the import before has been
    // cleared.
    ASSERT_TRUE(WriteWorkbookRows(path, good.sheets()));
    x.m_fileType = QStringLiteral("txt");
    EXPECT_FALSE(x.ImportFile());
    EXPECT_TRUE(x.ErrorText().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    x.m_fileType = QStringLiteral("XLSX");
    EXPECT_TRUE(x.ImportFile());
}

TEST_F(DataEntryExcel, SingleStandWithCodesPlotsAndReconciliation)
{
    Book book;
    book.unit = QStringLiteral("hectares");
    // Limits the SPECIES sheet to its first two rows of data. The third, with the code OAK, is not
    // taken in, and the tally row that uses OAK must be reported as unknown.
    book.settingsExtra = {{"Species count", "2"}};
    // A tally may name a species by its symbol, its mnemonic or its number: "fir" and "9001" both
    // lead to ABBA. The empty mnemonic and the number 0 of ACRU are no codes.
    book.species += {{"ABBA", "balsam fir", "Abies balsamea", "fir", "9001"},
                     {"ACRU", "red maple", "Acer rubrum", "", "0"},
                     {"QURU", "northern red oak", "Quercus rubra", "OAK", "9002"}};   // beyond the count
    // The Plots sheet names the plots 1, 2 and 7, which are three, so a count of 5 makes the
    // import add two empty ones.
    book.stand = {{"Stand name", "North block"},
                  {"Description", "Spring tally"},
                  {"Plot size (hectares)", "0.004"},
                  {"Plot count", "5"}};
    book.plots = {
        plotHeaders(false) + QStringList{"Germinants"},
        {"1", "fir", "4", "2", "1", "4.5, 6;7", "3"},
        {"1", "RM", "-3", "0", "0", "", ""},
        {"1", "9001", "1", "", "", "-2", ""},     // the same species again: a second row
        {"2", "OAK", "5", "", "", "", ""},        // no such code: the plot stays, empty
        {"7", "316", "", "1", "", "", ""},
    };
    ASSERT_TRUE(import(book));
    // The order is part of the check: problems of single lines come as the rows are read, and the
    // comparison with the plot count follows when the sheet is done.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Plots sheet line #3: the value '-3' in the column 'Small seedling' is negative- read as 0",
                           "Plots sheet line #4: the value '-2' in the column 'Sprout DBHs' is negative- read as 2",
                           "unknown species code 'OAK' in Plots table line 5- record ignored.",
                           "The number of plots specified in the Stands table was 5, but the Plots table only "
                           "included data for 3 plots- 2 additional empty plot(s) where added"}));
    EXPECT_TRUE(messages.shown.isEmpty());  // the wizard shows them

    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    const TAVRO3_StandStruct* s = stand(0);
    EXPECT_EQ(s->name, QStringLiteral("North block"));
    EXPECT_EQ(s->description, QStringLiteral("Spring tally"));
    // 0.004 hectares are about 0.00988 acres. That is still below the largest plot size of 0.01,
    // so the value is kept and no range warning appears. This line compares with the program's own
    // conversion and the next one with a figure worked out by hand, so an error in the conversion
    // would show.
    EXPECT_NEAR(s->plotSize, CTAVRO3DataStructs::ConvertArea(0.004, "hectares", "acres"), 1e-12);
    EXPECT_NEAR(s->plotSize, 0.00988, 1e-5);
    // Plots come out in the order they were found and are numbered by position, so the file's plot
    // 7 is the third. A species met twice in a plot stays two rows, and plot 2 is kept though its
    // one row was ignored.
    EXPECT_EQ(Tallies(s), QStringLiteral("1: ABBA 7/2/1 4.5, 6, 7; ACRU 0/0/0 ; ABBA 1/0/0 2\n2: \n3: ACRU 0/1/0 \n4: \n5: "));
    const CTAVRO3DataStructs* data = x.GetImportData();
    // The book spells the code "fir" and the search "FIR", so codes are found whatever their case.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("FIR"))->symbol, QStringLiteral("ABBA"));
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("RM"))->symbol, QStringLiteral("ACRU"));
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("OAK")), nullptr);
}

TEST_F(DataEntryExcel, SingleStandDefaultsAndTheirWarnings)
{
    Book book;
    book.unit.clear();
    // Here the labels are present and their values are empty or no number. Each of them is warned
    // of and filled with a default, unlike labels that are absent, which the second half of the
    // test covers.
    book.stand = {{"Stand name", ""}, {"Description", ""}, {"Plot size (acres)", "none"}};
    book.plots = {plotHeaders(false), {"1", "ACRU", "1"}};
    // A folder with a backslash in its name: the name is cut at the last "/" or "\".
    const QString sub = QStringLiteral("A\\B");
    ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
    // The stand's name comes from the file "North.block.xlsx". Just the last extension is cut off,
    // so the dot inside the name stays.
    ASSERT_TRUE(import(book.sheets(), sub + QStringLiteral("/North.block")));
    const QString path = x.m_filePath;
    EXPECT_EQ(x.m_problems.warnings, QStringList({"Missing units for plot size- assuming 'acres'",
                                         "Stand sheet line #3: the value 'none' in the column 'Plot size (acres)' "
                                         "is not a number with a decimal point- read as an empty cell",
                                         "Stand name not entered- set to 'North.block'",
                                         "Stand description not entered- set to 'Imported from " + path + "'",
                                         "Plot size not specified- assume 1/100 acre plots"}));
    EXPECT_EQ(stand(0)->name, QStringLiteral("North.block"));
    EXPECT_EQ(stand(0)->plotSize, 0.01);

    // Labels that are absent keep what a new stand has: its name, and 0.01 in
    // the file's unit, which is more than a stand may have in acres.
    book.unit = QStringLiteral("hectares");
    // With no label for name and plot size there is no "not entered" warning. The default 0.01 is
    // taken as hectares, 0.01 * 2.47105 = 0.024711 acres, which is over the limit and is brought
    // back to 0.01 with the one warning expected here.
    book.stand = {{"Description", "d"}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"The plot size for stand: 'Stand 1' (0.024711) is greater than the TAVRO standard plot "
                           "size of 1/100.  The plot size will be set to 1/100 acres."}));
    EXPECT_EQ(stand(0)->name, QStringLiteral("Stand 1"));
    EXPECT_EQ(stand(0)->plotSize, 0.01);
}

TEST_F(DataEntryExcel, HeadersTheReaderDoesNotKnowOrFindsTwiceAreWarned)
{
    // A count header the reader does not know, and one given twice whose
    // right-hand copy is empty: the first copy is read, each is said once.
    Book book;
    book.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}};
    // "Small seedlings" has one letter too many and is unknown, so the 4 and 5 below it are lost
    // and the tallies start with 0. "Medium seedling" stands in columns D and G. If the empty G
    // were read, the counts 2 and 3 would be lost as well.
    book.plots = {{"PLOT", "Species", "Small seedlings", "Medium seedling", "Large seedling", "Sprout DBHs",
                   "Medium seedling"},
                  {"1", "ACRU", "4", "2", "", "", ""},
                  {"2", "ACRU", "5", "3", "", "", ""}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Plots sheet: the column 'Medium seedling' is given twice, in columns D and G- only column "
                           "D is read",
                           "Plots sheet: column C, headed 'Small seedlings', is not a column the import knows- its "
                           "values, from line 2 on, were not read"}));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 0/2/0 \n2: ACRU 0/3/0 "));

    // The Stand sheet: a label given twice (the later one is read, as it
    // always was) and a label the reader does not know.
    book.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}, {"Stand title", "T"},
                  {"Description", "e"}};
    book.plots = {plotHeaders(false), {"1", "ACRU", "1"}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Stand sheet line #4: the label 'Stand title' is not one the import knows- its value was not "
                           "read",
                           "Stand sheet: the label 'Description' is given twice, in lines 2 and 5- line 5 is read"}));
    EXPECT_EQ(stand(0)->name, QStringLiteral("S"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("e"));

    // Several stands: the header row goes by the same rules.
    book.multiple = true;
    // "Plot Size" without its unit in brackets is not the header the reader knows, so the 0.005 is
    // not read. The second "Description" in column E loses to the one in column C.
    book.stand = {{"STAND", "Stand name", "Description", "Plot Size", "Description"}, {"1", "A", "a", "0.005", "b"}};
    book.plots = {plotHeaders(true), {"1", "1", "ACRU", "1"}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Stand sheet: the column 'Description' is given twice, in columns C and E- only column C "
                           "is read",
                           "Stand sheet: column D, headed 'Plot Size', is not a column the import knows- its values, "
                           "from line 2 on, were not read"}));
    EXPECT_EQ(stand(0)->description, QStringLiteral("a"));
}

TEST_F(DataEntryExcel, MultipleStandsRowByRow)
{
    Book book;
    book.multiple = true;
    // The row limits of SETTINGS do not end the sheets.
    book.settingsExtra = {{"Max plot row count", "8"}, {"Max empty row count", "2"}};
    book.stand = {
        {"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"},
        {"1", "East", "first", "0.005", "2"},
        {"", "Lost", "", "", ""},                // no index
        {"", "", "", "", ""},                    // empty: skipped quietly
        {"2", "", "", "", "1"},
        {"x3", "Text index", "d", "0.01", ""},   // index 0
    };
    book.plots = {
        plotHeaders(true),
        {"1", "1", "ACRU", "1"},
        {"1", "2", "ACRU", "2"},
        {"1", "3", "ACRU", "3"},                 // more plots than specified
        {"7", "1", "QURU", "", "4"},             // a stand only the Plots sheet knows
        {"2", "1", "ACRU", "5"},
        {"", "", "", ""},
        {"", "", "", ""},
        {"2", "2", "ACRU", "6"},                 // after two empty rows: still read
        {"2", "3", "ACRU", "7"},                 // worksheet row 10: read as well
    };
    ASSERT_TRUE(import(book));
    const QString path = x.m_filePath;
    // The sums of additional plots come last, because they can be known no sooner than at the end
    // of the Plots sheet. The stand made up for index 7 is reported when its first row is met.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"missing STAND index for stand 'Lost'-  all stands must have an integer index in the STAND "
                           "column, this stand will not be imported",
                           "Stand name for 2 not entered- using 'Stand 2'",
                           "Stand description for 'Stand 2' not entered- using 'Imported from " + path
                               + ", index= 2'",
                           "Plot size not specified for 'Stand 2' - assume 1/100 acre plots",
                           "Stand sheet line #6: the value 'x3' in the column 'STAND' is not a whole number- read "
                           "as 0",
                           "Added 'Stand 7'- found in Plots table, assume plot size 1/100 acres",
                           "There were 1 addition plots found in the plot table for East than were specified in the "
                           "Stand table- additional plots where added.",
                           "There were 2 addition plots found in the plot table for Stand 2 than were specified in "
                           "the Stand table- additional plots where added."}));
    const CTAVRO3DataStructs* data = x.GetImportData();
    ASSERT_EQ(data->stands.size(), 4u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("East"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
    EXPECT_EQ(stand(0)->plots.size(), 3u);
    // Plots 2 and 3 stand behind as many empty rows as "Max empty row count" allows and past "Max
    // plot row count". If either limit ended the sheet, they would be gone from this text.
    EXPECT_EQ(Tallies(stand(1)), QStringLiteral("1: ACRU 5/0/0 \n2: ACRU 6/0/0 \n3: ACRU 7/0/0 "));
    EXPECT_EQ(stand(2)->name, QStringLiteral("Text index"));
    EXPECT_EQ(stand(3)->name, QStringLiteral("Stand 7"));
    EXPECT_EQ(stand(3)->description,
              QStringLiteral("Imported from ") + path + QStringLiteral(", found in Plots table, index= 7"));
    EXPECT_EQ(stand(3)->plotSize, 0.01);
    EXPECT_EQ(Tallies(stand(3)), QStringLiteral("1: QURU 0/4/0 "));
}

TEST_F(DataEntryExcel, EveryFilledRowIsReadWhateverTheSettingsLimits)
{
    // The limits the template writes into SETTINGS.
    const QList<QStringList> limits{
        {"Max stand row count", "10"}, {"Max plot row count", "1000"}, {"Max empty row count", "10"}};

    // One stand with 1,050 tally rows on 105 plots: every row counts.
    Book single;
    // 1,050 rows are more than the 1000 of "Max plot row count", so a reader that kept to the
    // limit would stop before the last plots.
    single.settingsExtra = limits;
    single.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.005"}, {"Plot count", "105"}};
    single.plots = {plotHeaders(false)};
    // i / 10 + 1 puts ten rows on each plot: rows 0 to 9 are plot 1 and rows 1040 to 1049 are plot
    // 105. That equals the plot count given above, so no warning about the count may appear.
    for (int i = 0; i < 1050; ++i)
        single.plots.append({QString::number(i / 10 + 1), "ACRU", "1"});
    ASSERT_TRUE(import(single));
    EXPECT_EQ(x.m_problems.warnings, QStringList());
    ASSERT_EQ(stand(0)->plots.size(), 105u);
    EXPECT_EQ(stand(0)->plots.back()->observations.size(), 10u);

    // Twelve stands with 1,200 rows: the eleventh and twelfth keep their
    // name, description and plot size; more than ten empty rows in a row
    // end neither sheet.
    Book many;
    many.multiple = true;
    many.settingsExtra = limits;
    many.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"}};
    many.plots = {plotHeaders(true)};
    // Each stand gets 100 rows on 10 plots, which makes 12 * 100 = 1200. Before stand 12 come
    // eleven empty rows on the Stand sheet, one more than "Max empty row count" allows.
    for (int s = 1; s <= 12; ++s) {
        if (s == 12)
            many.stand += QList<QStringList>(11, QStringList());
        many.stand.append({QString::number(s), QStringLiteral("Block %1").arg(s), "spring", "0.005", "10"});
        for (int i = 0; i < 100; ++i)
            many.plots.append({QString::number(s), QString::number(i / 10 + 1), "ACRU", "2"});
    }
    // Index 0 is the header, so the rows of stand 6 are at 501 to 600. Inserting at 600 puts the
    // fifteen empty rows before the last of them: plot 10 of that stand has nine rows above the
    // gap and one below it, and both parts must come together.
    for (int i = 0; i < 15; ++i)
        many.plots.insert(600, QStringList());
    ASSERT_TRUE(import(many));
    EXPECT_EQ(x.m_problems.warnings, QStringList());
    ASSERT_EQ(x.GetImportData()->stands.size(), 12u);
    // Indexes 10 and 11 are the two stands beyond "Max stand row count". Had their Stand rows been
    // passed over, they would be made from the Plots sheet with a made-up name and the size 0.01.
    for (size_t i : {size_t(10), size_t(11)}) {
        EXPECT_EQ(stand(i)->name, QStringLiteral("Block %1").arg(i + 1));
        EXPECT_EQ(stand(i)->description, QStringLiteral("spring"));
        EXPECT_EQ(stand(i)->plotSize, 0.005);
    }
    size_t rows = 0;
    for (const auto& st : x.GetImportData()->stands) {
        EXPECT_EQ(st->plots.size(), 10u) << st->name.toStdString();
        for (const auto& p : st->plots)
            rows += p->observations.size();
    }
    EXPECT_EQ(rows, 1200u);

    // A plot count above the plots found still adds empty plots, and says so.
    many.stand[1][4] = QStringLiteral("12");
    ASSERT_TRUE(import(many));
    EXPECT_EQ(x.m_problems.warnings, QStringList({"The number of plots specified in the Stands table was 12, but the Plots "
                                         "table only included data for 10 plots- 2 additional empty plot(s) where "
                                         "added"}));
}

TEST_F(DataEntryExcel, NoStandsAnywhere)
{
    // Sheets with headers and nothing below them are not an error. The import returns true and
    // says in two warnings that it found nothing.
    Book book;
    book.multiple = true;
    book.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"}};
    book.plots = {plotHeaders(true)};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings, QStringList({"No stand information found in the Stand table- stands will be added from "
                                         "entries in Plots table.",
                                         "No data was found in the file."}));
}

TEST_F(DataEntryExcel, UnknownCodesAreWarnedAtTheirLineAndCountedPastAHundred)
{
    Book book;
    book.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}};
    book.plots = {plotHeaders(false)};
    for (int i = 0; i < 30; ++i)
        book.plots.append({"1", QStringLiteral("NOPE%1").arg(i)});
    ASSERT_TRUE(import(book));
    ASSERT_EQ(x.m_problems.warnings.size(), 30);
    // Checks the whole problem and not just its text: file and line are kept in fields of their
    // own beside the sentence that names the line.
    EXPECT_EQ(x.m_problems.warnings[0],
              (ReadProblem{x.m_filePath, 2, "unknown species code 'NOPE0' in Plots table line 2- record ignored."}));
    EXPECT_EQ(x.m_problems.warnings[29].line, 31);
    EXPECT_TRUE(messages.shown.isEmpty());  // the wizard shows them

    // Unknown codes beyond a hundred are counted, not listed.
    for (int i = 30; i < 250; ++i)
        book.plots.append({"1", QStringLiteral("NOPE%1").arg(i)});
    ASSERT_TRUE(import(book));
    // 250 unknown codes give 100 warnings of their own and one more that counts the remaining 150,
    // so 101 in all.
    ASSERT_EQ(x.m_problems.warnings.size(), 101);
    EXPECT_EQ(x.m_problems.warnings.back(), QStringLiteral("150 more Plots table lines with an unknown species code were ignored."));
}

TEST_F(DataEntryExcel, CountsInTheFileDoNotDecideHowMuchIsRead)
{
    // Counts at the top of the int range read the sheets as far as they go.
    Book book;
    book.multiple = true;
    book.settingsExtra = {{"Species count", "2147483647"},
                          {"Max stand row count", "2147483647"},
                          {"Max plot row count", "2147483647"},
                          {"Max empty row count", "2147483647"}};
    book.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"},
                  {"1", "A", "d", "0.01", ""}};
    // Small seedlings and germinants are both at the top of the int range. Their sum would not
    // fit, so it has to stop at 2147483647 and not turn negative.
    book.plots = {plotHeaders(true), {"1", "1", "ACRU", "2147483647", "", "", "", "2147483647"}};
    // Comes after the rows are set, as the header belongs to row 0 of the list just assigned. It
    // becomes the eighth column, where the data row has its second large number.
    book.plots[0].append(QStringLiteral("Germinants"));
    ASSERT_TRUE(import(book));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 2147483647/0/0 "));   // the sum saturates

    // A plot count beyond 1000 adds no empty plots; "999990" in a small
    // workbook once made 999,990 of them.
    for (const char* count : {"2000000000", "999990", "1001"}) {
        book.stand[1][4] = QString::fromLatin1(count);
        ASSERT_TRUE(import(book)) << count;
        EXPECT_EQ(stand(0)->plots.size(), 1u) << count;
        EXPECT_EQ(x.m_problems.warnings,
                  QStringList({QStringLiteral("The number of plots specified in the Stands table for A was %1, more "
                                              "than the 1000 plots a stand may be given- no empty plots were added to "
                                              "the 1 plots of the Plots table")
                                   .arg(QLatin1String(count))}));
    }
    // Up to 1000 they are added.
    book.stand[1][4] = QStringLiteral("1000");
    // One plot is in the Plots sheet, so 999 empty ones are added to reach exactly the limit. The
    // same workbook is then used with a budget that is too small for it.
    ASSERT_TRUE(import(book));
    EXPECT_EQ(stand(0)->plots.size(), 1000u);

    // A plot count beyond the record budget fails the import as a whole.
    x.m_recordBudget = 500;
    messages.shown.clear();
    // The budget of 500 is less than the 1000 plots asked for. What was read up to then is thrown
    // away, so that a part of the file cannot be taken for the whole of it.
    EXPECT_FALSE(import(book));
    EXPECT_EQ(x.GetImportData(), nullptr);
    EXPECT_TRUE(x.ErrorText().startsWith(QStringLiteral("The file holds more than 500 records")));
    EXPECT_TRUE(messages.shown.isEmpty());  // the wizard shows it

    // So do rows of real data beyond it, on any sheet.
    x.m_recordBudget = 20;
    book.stand[1][4].clear();
    for (int i = 0; i < 20; ++i)
        book.plots.append({"1", QString::number(i + 2), "ACRU", "1"});
    EXPECT_FALSE(import(book));
    EXPECT_EQ(x.GetImportData(), nullptr);
    // Leaves the header and 14 rows, which name the plots 1 to 14. That fits into the budget of
    // 20, and the import succeeds again after the failure.
    book.plots.resize(15);
    EXPECT_TRUE(import(book));
    EXPECT_EQ(stand(0)->plots.size(), 14u);
}

TEST(DataEntryRules, NoSpeciesCodeAtAllIsWarned)
{
    DataPtr data(new CTAVRO3DataStructs);
    CTAVRO3DataStructs::LoadSpeciesList(data.get());
    ReadProblems problems;
    ReadProblemList& warnings = problems.warnings;
    // Uses the reading rules directly, without a workbook. Problems go into the list passed in,
    // and "warnings" is a reference to it, so clearing it below empties what the reader writes to.
    dataentry::StandRead read(data.get(), QStringLiteral("f.xlsx"), false, dataentry::Wording::Workbook, &problems, 10);
    read.SpeciesRow(QStringLiteral("ACRU"), QString(), 0);
    // Has to be called after the species rows, since it judges them together. A row with an empty
    // text and the number 0 offers no code, so the import has nothing but the symbols to go by.
    read.CheckSpeciesCodes();
    EXPECT_EQ(warnings, QStringList({"No species codes found (check SPECIES table)- assuming species codes will be ORVA "
                                     "PLANTS symbols."}));
    warnings.clear();
    // The same reader gets another row, now with the number 5. One code from any row is enough to
    // keep the warning away.
    read.SpeciesRow(QStringLiteral("ACRU"), QString(), 5);
    read.CheckSpeciesCodes();
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(DataEntryExcel, DatesFormulasAndValuesThatDoNotFitAreWarned)
{
    RawBook book;
    // Style 1 shows "YYYY-MM-DD" (as typed "2024-06-15"), style 2 "d-mmm" (as typed "1/2").
    book.styles = R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                  R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="YYYY\-MM\-DD"/></numFmts>)"
                  R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="16"/></cellXfs></styleSheet>)";
    // Dates are stored as day numbers: 45458 is 15 June 2024 and 46024 is 2 January 2026. Where
    // text is wanted the date is taken as it is shown, "2024-06-15". Where a number is wanted,
    // 46024 would be a nonsense plot size, so the cell counts as empty.
    book.stand = RawBook::row(1, {"Stand name", "S"})
                 + RawBook::row(2, {"Description"}, R"(<c r="B2" s="1"><v>45458</v></c>)")
                 + RawBook::row(3, {"Plot size (acres)"}, R"(<c r="B3" s="2"><v>46024</v></c>)");
    QString dbhs;
    // 40,000 characters, more than the 32767 a cell may hold. The part that is kept still has
    // 16,384 numbers, far more than the 1000 allowed in a row, so this one cell leads to two
    // warnings.
    for (int i = 0; i < 20000; ++i)
        dbhs += QStringLiteral("1 ");
    book.plots = RawBook::row(1, {"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"})
                 + RawBook::row(2, {"1", "ACRU"},
                                R"(<c r="C2" s="2"><v>46024</v></c><c r="D2"><f>C2*2</f></c>)"
                                R"(<c r="E2"><v>1234567890123</v></c>)")
                 + RawBook::row(3, {"2", "ACRU", "3", "", "", dbhs})
                 + RawBook::row(4, {"3", "ACRU", "99999999999", "-2147483648", "2147483647"});
    x.m_filePath = dir.filePath(QStringLiteral("script.xlsx"));
    x.m_fileType = QStringLiteral("xlsx");
    ASSERT_TRUE(book.write(x.m_filePath));
    ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({
                  "Stand sheet line #3: the value '2-Jan' in the column 'Plot size (acres)' is a date, not a number- "
                  "read as an empty cell",
                  "Plot size not specified- assume 1/100 acre plots",
                  "The cell D2 of the Plots sheet holds a formula without a stored result- it reads as empty. The "
                  "workbook must first be opened and saved in a spreadsheet program.",
                  "The cell F3 of the Plots sheet holds more than 32767 characters- only the first 32767 were read.",
                  "Plots sheet line #2: the value '2-Jan' in the column 'Small seedling' is a date, not a number- "
                  "read as an empty cell",
                  "Plots sheet line #2: the value '1234567890123' in the column 'Large seedling' is not a count (0 "
                  "to 2147483647)- read as an empty cell",
                  "More than 1000 sprout DBHs in one tally row of plot 2 of S- only the first 1000 were kept.",
                  "Plots sheet line #4: the value '99999999999' in the column 'Small seedling' is not a count (0 to "
                  "2147483647)- read as an empty cell",
                  "Plots sheet line #4: the value '-2147483648' in the column 'Medium seedling' is negative- read as "
                  "0",
              }));
    const TAVRO3_StandStruct* s = stand(0);
    EXPECT_EQ(s->description, QStringLiteral("2024-06-15"));
    EXPECT_EQ(s->plotSize, 0.01);
    ASSERT_EQ(s->plots.size(), 3u);
    // The row stays though none of its counts could be read: the plot and the species are valid,
    // and each bad value counts as an empty cell.
    const TAVRO3_ObsStruct* first = s->plots[0]->observations.at(0).get();
    EXPECT_EQ(first->smSeed, 0);
    EXPECT_EQ(first->mdSeed, 0);
    EXPECT_EQ(first->lgSeed, 0);
    const TAVRO3_ObsStruct* second = s->plots[1]->observations.at(0).get();
    EXPECT_EQ(second->smSeed, 3);
    EXPECT_EQ(second->dbhList.size(), size_t(dataentry::kMaxSproutDbhs));
    const TAVRO3_ObsStruct* third = s->plots[2]->observations.at(0).get();
    EXPECT_EQ(third->smSeed, 0);
    EXPECT_EQ(third->lgSeed, 2147483647);
}

TEST_F(DataEntryExcel, HostileWorkbooksReadInBoundedMemory)
{
    // Each took well over 100 MB when parts were read whole: a
    // shared-strings part of millions of empty items, one huge shared
    // string that a cell uses, one huge DBH list cell.
    const QByteArray sst = R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // Numbered items now and then keep the parts below the archive's ratio limit.
    auto filler = [](const QByteArray& unit, qsizetype bytes, const QByteArray& every) {
        QByteArray out;
        out.reserve(bytes + 64);
        for (int n = 1; out.size() < bytes; ++n) {
            out += unit;
            if (n % 2000 == 0)
                out += QByteArray(every).replace("#", QByteArray::number(n * 7919 % 1000003));
        }
        return out;
    };
    const QByteArray plotsHead =
        RawBook::row(1, {"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"})
        + RawBook::row(2, {"1", "ACRU", "1"});
    struct Case
    {
        const char* what;
        RawBook book;
    };
    Case cases[3];
    cases[0].what = "empty shared strings";
    // 40 << 20 is 40 MiB, and at five bytes for each "<si/>" that makes about 8 million items. No
    // cell refers to them, so none has to be kept to read this workbook.
    cases[0].book.strings = sst + filler("<si/>", 40 << 20, "<si><t>#</t></si>") + "</sst>";
    cases[0].book.plots = plotsHead;
    cases[1].what = "one huge shared string";
    cases[1].book.strings = sst + "<si><t>" + filler("a", 40 << 20, "#") + "</t></si></sst>";
    // The cell F3 holds 0, the position of its text in the shared strings, so the huge string is
    // used as a list of diameters. The row also brings in plot 2, which the count at the end of
    // the loop relies on.
    cases[1].book.plots = plotsHead + RawBook::row(3, {"2", "ACRU"}, R"(<c r="F3" t="s"><v>0</v></c>)");
    cases[2].what = "huge DBH list";
    cases[2].book.plots = plotsHead + RawBook::row(3, {"2", "ACRU", "", "", "", filler("1 ", 40 << 20, "#")});
    // Tried once before the loop, so that a system without this kernel file skips the test and
    // does not fail it.
    if (!resetPeakMemory())
        GTEST_SKIP() << "the peak memory cannot be measured here";
    for (Case& c : cases) {
        c.book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                       + RawBook::row(3, {"Plot size (acres)", "0.01"});
        x.m_filePath = dir.filePath(QStringLiteral("hostile.xlsx"));
        x.m_fileType = QStringLiteral("xlsx");
        ASSERT_TRUE(c.book.write(x.m_filePath)) << c.what;
        // Frees the XML built for this case now that it is on disk, so the figure taken before the
        // import is that of the process without it.
        c.book = RawBook();
        ASSERT_TRUE(resetPeakMemory());
        const qint64 before = memoryStatus("VmRSS:");
        ASSERT_TRUE(x.ImportFile()) << c.what << ": " << x.ErrorText().toStdString();
        // The growth is the peak during the import less what was held just before it. 40 MiB of
        // plain text kept whole as a QString takes two bytes per character, 80 MiB, and would go
        // over the limit of 64.
        EXPECT_LT(memoryStatus("VmHWM:") - before, qint64(64) << 20) << c.what;
        // Goes by the first letter of the case's name: the one that starts with "e" has a single
        // tally row, the other two have a row for plot 2 as well. A new or renamed case has to fit
        // this.
        EXPECT_EQ(stand(0)->plots.size(), c.what[0] == 'e' ? 1u : 2u) << c.what;
    }
}

TEST_F(DataEntryExcel, MergedPlotCellsAndRowsOutOfOrderAreStreamed)
{
    // 150,000 Plots rows, held whole, took about 80 MB: a PLOT cell merged
    // over each plot's 30 rows, or the last row stored first, sent the sheet
    // to the whole read.
    constexpr int kRows = 150000;
    if (!resetPeakMemory())
        GTEST_SKIP() << "the peak memory cannot be measured here";
    for (const bool merged : {true, false}) {
        RawBook book;
        book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                     + RawBook::row(3, {"Plot size (acres)", "0.01"});
        QByteArray rows;
        QByteArray last;
        QByteArray merges;
        rows.reserve(kRows * 120);
        // Plot i / 30 + 1 gets thirty rows, which makes 5000 plots. In the merged form just the
        // first row of a plot carries its number and the other 29 have an empty PLOT cell. For i =
        // 30 the row is 32 and the merged range A32:A61.
        for (int i = 0; i < kRows; ++i) {
            const int r = i + 2;
            const bool first = i % 30 == 0;
            if (merged && first)
                merges += "<mergeCell ref=\"A" + QByteArray::number(r) + ":A" + QByteArray::number(r + 29) + "\"/>";
            const QByteArray row =
                RawBook::row(r, {merged && !first ? QString() : QString::number(i / 30 + 1), "ACRU", "1"});
            // In the form without merged cells the row with the highest number is held back. It is
            // then written straight after the header, ahead of the rows that belong before it.
            if (!merged && i == kRows - 1)
                last = row;
            else
                rows += row;
        }
        book.plots = RawBook::row(1, {"PLOT", "Species", "Small seedling"}) + last + rows;
        // Merged ranges belong behind sheetData, but write() puts the sheet's text inside that
        // element. So the text closes it, adds the ranges and opens a second, empty one for the
        // closing tag that write() appends.
        if (merged)
            book.plots += "</sheetData><mergeCells>" + merges + "</mergeCells><sheetData>";
        rows.clear();
        merges.clear();
        x.m_filePath = dir.filePath(QStringLiteral("streamed.xlsx"));
        x.m_fileType = QStringLiteral("xlsx");
        ASSERT_TRUE(book.write(x.m_filePath));
        book = RawBook();
        // Drops the stands of the first pass. They would otherwise be freed during the second
        // import and make its growth look smaller than it is.
        x.DiscardImportData();
        ::malloc_trim(0);   // the pages the last case freed count from here on
        ASSERT_TRUE(resetPeakMemory());
        const qint64 before = memoryStatus("VmRSS:");
        ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
        EXPECT_LT(memoryStatus("VmHWM:") - before, qint64(40) << 20) << merged;
        EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << merged << x.m_problems.warnings.join(u'\n').toStdString();
        // 5000 plots with thirty rows in the last of them: the rows without a number of their own
        // have found their plot, and the row stored first has ended up in the right one.
        ASSERT_EQ(stand(0)->plots.size(), size_t(kRows / 30)) << merged;
        EXPECT_EQ(stand(0)->plots.back()->observations.size(), 30u) << merged;
    }
}

TEST_F(DataEntryExcel, NestedElementsInCellTextImportWithoutACrash)
{
    // 100,000 nested elements in a species cell: a few kilobytes packed.
    RawBook book;
    book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                 + RawBook::row(3, {"Plot size (acres)", "0.01"});
    // A reader that calls itself for each nested element would need 100,000 levels of stack here.
    // The text on both sides of the nest belongs together, "AC" and "RU" make ACRU. Row 2 is given
    // in two pieces, and the species of the first and the count of the second must meet in one
    // tally row.
    book.plots = RawBook::row(1, {"PLOT", "Species", "Small seedling"})
                 + RawBook::row(2, {"1"},
                                R"(<c r="B2" t="inlineStr"><is><t>AC)" + QByteArray("<a>").repeated(100000) + "RU"
                                    + QByteArray("</a>").repeated(100000) + R"(</t></is></c>)")
                 + RawBook::row(2, {"", "", "4"});
    x.m_filePath = dir.filePath(QStringLiteral("nested.xlsx"));
    x.m_fileType = QStringLiteral("xlsx");
    ASSERT_TRUE(book.write(x.m_filePath));
    ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/0/0 "));
}

// Stand labels and headers with blanks around them or in another case are
// the template's, in either form.
TEST_F(DataEntryExcel, StandLabelsAndHeadersTypedLooselyAreRead)
{
    Book book;
    // Each label differs from the template by a blank or by its case. The plot count is tested
    // through its effect: the single warning about 2 plots against 1 can come up only if "plot
    // count" was recognised.
    book.stand = {{"stand name ", "S"}, {"DESCRIPTION", "d"}, {" Plot Size (acres)", "0.005"}, {"plot count", "2"}};
    book.plots = {plotHeaders(false), {"1", "ACRU", "1"}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_problems.warnings.texts(),
              QStringList({"The number of plots specified in the Stands table was 2, but the Plots table only "
                           "included data for 1 plots- 1 additional empty plot(s) where added"}));
    EXPECT_EQ(stand(0)->name, QStringLiteral("S"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("d"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);

    book.multiple = true;
    // The same for a header row. A column that was not recognised would be reported as unknown, so
    // an empty list of warnings shows that all four were.
    book.stand = {{"STAND", "Stand Name", "description ", "plot size (acres)"}, {"1", "S", "d", "0.005"}};
    book.plots = {plotHeaders(true), {"1", "1", "ACRU", "1"}};
    ASSERT_TRUE(import(book));
    EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << x.m_problems.warnings.join(u'\n').toStdString();
    EXPECT_EQ(stand(0)->name, QStringLiteral("S"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("d"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
}

// The Plots sheet as other programs lay it out: every column is read by its
// header in the first row that names one; rows above it are a title.
TEST_F(DataEntryExcel, PlotsColumnsGoByTheirHeaderWhereverTheHeaderRowStands)
{
    struct Case
    {
        const char* layout;
        bool multiple;
        QList<QStringList> plots;
        QStringList warnings;
        const char* tallies;
    };
    const QStringList headers = plotHeaders(false);
    // Nearly all layouts below hold these two tally rows, moved about in different ways, and have
    // to give the same text "read". The second row is shorter than the header, and cells that are
    // not there count as empty.
    const QList<QStringList> data{{"1", "ACRU", "4", "2"}, {"2", "QURU", "1"}};
    const char* read = "1: ACRU 4/2/0 \n2: QURU 1/0/0 ";
    const std::vector<Case> cases = {
        {"headers in row 1", false, QList<QStringList>{headers} + data, {}, read},
        {"an empty first row", false, QList<QStringList>{{}, headers} + data, {}, read},
        {"a title above the headers", false,
         QList<QStringList>{{"Regeneration tally, June"}, {}, headers} + data,
         {"Plots sheet: the column headers are in line 3- the line(s) above them were not read"}, read},
        {"headers with blanks and in another case", false,
         QList<QStringList>{{"plot ", "SPECIES", "small seedling ", " Medium Seedling", "LARGE SEEDLING"}} + data, {},
         read},
        {"a row index without a header first", false,
         {{"", "PLOT", "Species", "Small seedling", "Medium seedling"}, {"0", "1", "ACRU", "4", "2"},
          {"1", "2", "QURU", "1"}},
         {"Plots sheet: column A has no header- its values, from line 2 on, were not read"}, read},
        {"a STAND column in a file of one stand", false,
         {{"STAND", "PLOT", "Species", "Small seedling", "Medium seedling"}, {"1", "1", "ACRU", "4", "2"},
          {"1", "2", "QURU", "1"}},
         {"Plots sheet: column A, headed 'STAND', was not read- in a file of one stand, every plot is of the stand "
          "named on the Stand sheet"},
         read},
        {"labels after the counts", false,
         {{"Small seedling", "Medium seedling", "Species", "PLOT"}, {"4", "2", "ACRU", "1"}, {"1", "", "QURU", "2"}},
         {}, read},
        {"species before PLOT, several stands", true,
         {{"STAND", "Species", "PLOT", "Small seedling", "Medium seedling"}, {"1", "ACRU", "1", "4", "2"},
          {"1", "QURU", "2", "1"}},
         {}, read},
        {"a totals row", false, QList<QStringList>{headers} + data + QList<QStringList>{{"", "", "5", "2"}},
         {"Plots sheet line #4: counts without STAND, PLOT and species, as a row of totals- the row was left out"},
         read},
        {"no header row", false, data,
         {"Plots sheet: no line holds the column headers (PLOT, Species, Small seedling, Medium seedling, Large "
          "seedling, Sprout DBHs)- no plot was read"},
         ""},
    };
    for (const Case& c : cases) {
        Book book;
        book.multiple = c.multiple;
        // The form of the Stand sheet has to follow the "Single stand" setting, or its own
        // warnings would mix with those of the Plots layout under test.
        book.stand = c.multiple ? QList<QStringList>{{"STAND", "Stand name", "Description", "Plot size (acres)"},
                                                     {"1", "S", "d", "0.01"}}
                                : QList<QStringList>{{"Stand name", "S"}, {"Description", "d"},
                                                     {"Plot size (acres)", "0.01"}};
        book.plots = c.plots;
        ASSERT_TRUE(import(book)) << c.layout;
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.layout;
        ASSERT_EQ(x.GetImportData()->stands.size(), 1u) << c.layout;
        EXPECT_EQ(Tallies(stand(0)), QString::fromUtf8(c.tallies)) << c.layout;
    }
}

// The Stand sheet of several stands finds its header row as the Plots sheet
// does; a sheet without one is not read as stands without names or sizes.
TEST_F(DataEntryExcel, StandColumnsGoByTheirHeaderWhereverTheHeaderRowStands)
{
    struct Case
    {
        const char* layout;
        QList<QStringList> stand;
        QStringList warnings;
        const char* stands;   // name and plot size of each stand read
    };
    const QStringList headers{"STAND", "Stand name", "Description", "Plot size (acres)"};
    // As on the Plots sheet, the same two stands appear in each layout that has headers and have
    // to give the same result "read".
    const QList<QStringList> data{{"1", "East", "first", "0.005"}, {"2", "West", "second", "0.004"}};
    const char* read = "East 0.005; West 0.004";
    // Where no header row is found, the data rows must not be taken as headers or as nameless
    // stands. The two stands then come from the Plots sheet with made-up names and the size 0.01,
    // which is why that case expects other stands.
    const std::vector<Case> cases = {
        {"headers in row 1", QList<QStringList>{headers} + data, {}, read},
        {"an empty first row", QList<QStringList>{{}, headers} + data, {}, read},
        {"a title above the headers", QList<QStringList>{{"Stands cut in 2024"}, {}, headers} + data,
         {"Stand sheet: the column headers are in line 3- the line(s) above them were not read"}, read},
        {"a row index without a header first",
         {{"", "STAND", "Stand name", "Description", "Plot size (acres)"}, {"0", "1", "East", "first", "0.005"},
          {"1", "2", "West", "second", "0.004"}},
         {"Stand sheet: column A has no header- its values, from line 2 on, were not read"}, read},
        {"STAND last, another case",
         {{"stand name", "Plot Size (acres)", "description", "Stand "}, {"East", "0.005", "first", "1"},
          {"West", "0.004", "second", "2"}},
         {}, read},
        {"no header row", data,
         {"Stand sheet: no line holds the column headers (STAND, Stand name, Description, Plot size (acres), Plot "
          "count)- no stand was read",
          "No stand information found in the Stand table- stands will be added from entries in Plots table.",
          "Added 'Stand 1'- found in Plots table, assume plot size 1/100 acres",
          "Added 'Stand 2'- found in Plots table, assume plot size 1/100 acres"},
         "Stand 1 0.01; Stand 2 0.01"},
    };
    for (const Case& c : cases) {
        Book book;
        book.multiple = true;
        book.stand = c.stand;
        // The Plots sheet is the same for all layouts and refers to stands 1 and 2. The tallies at
        // the end of the loop therefore hold in each case and show that index and stand were
        // matched, even with STAND as the last column.
        book.plots = {plotHeaders(true), {"1", "1", "ACRU", "4"}, {"2", "1", "QURU", "1"}};
        ASSERT_TRUE(import(book)) << c.layout;
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.layout;
        QStringList stands;
        // QString::number writes a size in its shortest form of up to six digits, so 0.005 becomes
        // "0.005" and can be compared as text.
        for (const auto& st : x.GetImportData()->stands)
            stands.append(st->name + u' ' + QString::number(st->plotSize));
        EXPECT_EQ(stands.join(QStringLiteral("; ")), QString::fromUtf8(c.stands)) << c.layout;
        ASSERT_EQ(x.GetImportData()->stands.size(), 2u) << c.layout;
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/0/0 ")) << c.layout;
        EXPECT_EQ(Tallies(stand(1)), QStringLiteral("1: QURU 1/0/0 ")) << c.layout;
    }
}

// Hidden rows are imported and counted; a workbook that asks to be
// calculated on opening holds formula results nobody calculated: said once
// per sheet, with the way to mend the file.
TEST_F(DataEntryExcel, HiddenRowsAndNeverCalculatedFormulasAreSaid)
{
    RawBook book;
    book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                 + RawBook::row(3, {"Plot size (acres)"}, "<c r=\"B3\"><f>0.02/2</f><v>0</v></c>");
    // Two formulas on this sheet have a stored 0, C2 and C5, but just the first may be named.
    // RawBook::row has no way to hide a row, so the attribute is put into the finished tag, once
    // as "1" and once as "true", the two ways XML writes a yes.
    book.plots = RawBook::row(1, {"PLOT", "Species", "Small seedling"})
                 + RawBook::row(2, {"1", "ACRU"}, "<c r=\"C2\"><f>1+2</f><v>0</v></c>")
                 + RawBook::row(3, {"2", "QURU", "4"}).replace("<row r=\"3\">", "<row r=\"3\" hidden=\"1\">")
                 + RawBook::row(4, {"3", "ABBA", "5"}).replace("<row r=\"4\">", "<row r=\"4\" hidden=\"true\">")
                 + RawBook::row(5, {"4", "ACRU"}, "<c r=\"C5\"><f>2+2</f><v>0</v></c>");
    const QString hidden = QStringLiteral("The Plots sheet has 2 hidden row(s) holding values- they were imported as "
                                          "the others.");
    auto stale = [](const char* sheet, const char* cell) {
        return QStringLiteral("The formulas of the %1 sheet were never calculated: the program that wrote the "
                              "workbook left that to a spreadsheet program, and the results stored with them (the "
                              "cell %2 holds '0') may be wrong. Open the workbook in a spreadsheet program, have it "
                              "calculate every formula, save it and import it again.")
            .arg(QLatin1String(sheet), QLatin1String(cell));
    };
    x.m_filePath = dir.filePath(QStringLiteral("calculated.xlsx"));
    x.m_fileType = QStringLiteral("xlsx");
    for (const bool onLoad : {false, true}) {
        // The same cells are imported twice. Only with fullCalcOnLoad does a stored 0 mean that
        // nobody has worked it out. Without it the 0 is a result like any other, and there must be
        // no warning.
        book.calculation = onLoad ? "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>" : "";
        ASSERT_TRUE(book.write(x.m_filePath));
        ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
        const QStringList warnings = x.m_problems.warnings.texts();
        // Counts the exact sentences and does not compare the whole list, as each must appear once
        // per sheet and not once per formula.
        EXPECT_EQ(warnings.count(stale("Stand", "B3")), onLoad ? 1 : 0) << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.count(stale("Plots", "C2")), onLoad ? 1 : 0) << warnings.join(u'\n').toStdString();
        EXPECT_FALSE(warnings.join(u'\n').contains(QStringLiteral("C5"))) << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.count(hidden), 1) << warnings.join(u'\n').toStdString();
        // The tallies are the same in both passes: the warning does not change what is read, the
        // stored 0 is used. Plots 2 and 3 are the hidden rows.
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 0/0/0 \n2: QURU 4/0/0 \n3: ABBA 5/0/0 \n4: ACRU 0/0/0 "));
    }
}

// A hidden title or header row is not imported: only hidden rows of data
// are counted, on a sheet streamed or held whole.
TEST_F(DataEntryExcel, HiddenRowsCountedAreRowsOfData)
{
    // Adds the hidden attribute to a row that RawBook::row has made. The number has to be that of
    // the row itself, or the tag is not found and the row stays visible without notice.
    auto hide = [](QByteArray row, int r) {
        const QByteArray tag = "<row r=\"" + QByteArray::number(r) + "\">";
        return row.replace(tag, "<row r=\"" + QByteArray::number(r) + "\" hidden=\"1\">");
    };
    x.m_filePath = dir.filePath(QStringLiteral("hidden.xlsx"));
    x.m_fileType = QStringLiteral("xlsx");
    // In the second pass row 4 contains a cell called H1. A reader that passes on rows as they
    // come would have finished row 1 by then, so the sheet has to be held whole. Both ways must
    // give the same warnings and tallies.
    for (const bool held : {false, true}) {
        RawBook book;
        book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                     + RawBook::row(3, {"Plot size (acres)", "0.01"});
        // Held: a cell in the last row that names the first.
        book.plots = hide(RawBook::row(1, {"Tally of the north ridge"}), 1)
                     + hide(RawBook::row(2, {"PLOT", "Species", "Small seedling"}), 2)
                     + hide(RawBook::row(3, {"1", "ACRU", "4"}), 3)
                     + RawBook::row(4, {"2", "QURU", "1"}, held ? QByteArray("<c r=\"H1\"><v>1</v></c>") : QByteArray());
        ASSERT_TRUE(book.write(x.m_filePath));
        ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
        // Three rows are hidden, a title, the headers and one tally, and the count must be 1. It
        // can be settled no sooner than when the header row is known, since the rows above it are
        // not data.
        EXPECT_EQ(x.m_problems.warnings.texts(),
                  QStringList({"The Plots sheet has 1 hidden row(s) holding values- they were imported as the others.",
                               "Plots sheet: the column headers are in line 2- the line(s) above them were not read"}))
            << held;
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/0/0 \n2: QURU 1/0/0 ")) << held;
    }
}

// Workbooks written by a script (tests/data/dataentry/make_fixtures.py).
class DataEntryScriptBook : public DataEntryExcel
{
protected:
    // Reads the workbook where it lies in the test data and writes nothing to it. As with
    // import(), the outcome is found in x afterwards.
    bool importFixture(const char* name)
    {
        x.m_filePath = TestDataPath(QStringLiteral("dataentry/") + QLatin1String(name));
        x.m_fileType = QStringLiteral("xlsx");
        return x.ImportFile();
    }
    // Looks for a warning with exactly this text. It serves fixtures that cause many warnings,
    // where a test asks just for its own.
    bool warned(const QString& text) const { return x.m_problems.warnings.texts().contains(text); }
    QString warnings() const { return x.m_problems.warnings.join(u'\n'); }
};

TEST_F(DataEntryScriptBook, FormulasStoredWithAnEmptyValueAreWarnedAsHavingNone)
{
    ASSERT_TRUE(importFixture("values.xlsx")) << x.ErrorText().toStdString();
    for (const char* text :
         {"The cell B1 of the Stand sheet holds a formula without a stored result- it reads as empty. The workbook "
          "must first be opened and saved in a spreadsheet program.",
          "The cell A2 of the Plots sheet holds a formula without a stored result- it reads as empty. The workbook "
          "must first be opened and saved in a spreadsheet program.",
          "Plots sheet line #2: Missing or invalid PLOT index- record will be ignored"})
        EXPECT_TRUE(warned(QString::fromUtf8(text))) << text << "\n" << warnings().toStdString();
}

TEST_F(DataEntryScriptBook, ErrorValuesAndDatesWhereNumbersBelongAreWarnedAndReadAsEmpty)
{
    ASSERT_TRUE(importFixture("values.xlsx")) << x.ErrorText().toStdString();
    for (const char* text :
         {"Plots sheet line #3: the value '#DIV/0!' in the column 'Small seedling' is an error value, not a number- "
          "read as an empty cell",
          "Plots sheet line #3: the value '#N/A' in the column 'Medium seedling' is an error value, not a number- "
          "read as an empty cell",
          "Plots sheet line #3: the value '#VALUE!' in the column 'Large seedling' is an error value, not a number- "
          "read as an empty cell",
          "Plots sheet line #4: the value '5/1/2024' in the column 'Sprout DBHs' is a date, not a number- read as an "
          "empty cell"})
        EXPECT_TRUE(warned(QString::fromUtf8(text))) << text << "\n" << warnings().toStdString();
    const TAVRO3_StandStruct* s = stand(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Tallies(s).split(u'\n').mid(0, 2),
              QStringList({"1: ACRU 0/0/0 ", "2: ACRU 1/0/0 "}));
}

TEST_F(DataEntryScriptBook, TextsThatAreNotPlainNumbersAreWarnedWithTheirReading)
{
    ASSERT_TRUE(importFixture("values.xlsx")) << x.ErrorText().toStdString();
    // Counts are read up to the first character that is no digit, so "1,500", "1.500" and "1e2"
    // all give 1. In a list of diameters the comma separates, and "4,5; 6,5" becomes four numbers.
    // The plot size is stricter: "0,05" is dropped and not read as 0.
    for (const char* text :
         {"Stand sheet line #3: the value '0,05' in the column 'Plot size (acres)' is not a number with a decimal "
          "point- read as an empty cell",
          "Plots sheet line #5: the value '1,500' in the column 'Small seedling' is not a whole number- read as 1",
          "Plots sheet line #5: the value '1.500' in the column 'Medium seedling' is not a whole number- read as 1",
          "Plots sheet line #5: the value '1e2' in the column 'Large seedling' is not a whole number- read as 1",
          "Plots sheet line #5: the value '4,5; 6,5' in the column 'Sprout DBHs' is not a list of numbers with "
          "decimal points- read as 4, 5, 6, 5"})
        EXPECT_TRUE(warned(QString::fromUtf8(text))) << text << "\n" << warnings().toStdString();
    // Plain numbers and lists are read without a word.
    EXPECT_FALSE(warnings().contains(QStringLiteral("line #6"))) << warnings().toStdString();
    // Skips the first two plots, which belong to another test on the same workbook. Plot 4 shows
    // that a plain list of diameters comes through with its decimals.
    EXPECT_EQ(Tallies(stand(0)).split(u'\n').mid(2),
              QStringList({"3: ACRU 1/1/1 4, 5, 6, 5", "4: ACRU 2/0/0 4.5, 6, 7"}));
}

// A computed number one bit off the whole number the spreadsheet shows is that number.
TEST_F(DataEntryScriptBook, ComputedNumbersReadAsTheSpreadsheetShowsThem)
{
    // Sums in a spreadsheet can end in a value like 6.999999999999999 that is shown as 7. Reading
    // just the digits before the point would make it 6 and warn that it is not a whole number,
    // which is why no line may be warned of here.
    ASSERT_TRUE(importFixture("computed.xlsx")) << x.ErrorText().toStdString();
    EXPECT_FALSE(warnings().contains(QStringLiteral("sheet line #"))) << warnings().toStdString();
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 7/7/1 \n2: ACRU 3/1/0 1000"));
}

TEST_F(DataEntryScriptBook, DateTimesShowTheMinuteTheSpreadsheetShows)
{
    ASSERT_TRUE(importFixture("values.xlsx")) << x.ErrorText().toStdString();
    // The time of day is stored as a fraction of a day: 14:30 is 870 of 1440 minutes, 0.604166 and
    // so on, which has no exact binary form. Cutting off and not rounding could show 14:29.
    EXPECT_EQ(stand(0)->description, QStringLiteral("15.06.2024 14:30"));
}

TEST_F(DataEntryScriptBook, MergedPlotCellsReadAsTheirFirstCellAndRowsWithoutPlotAreWarned)
{
    ASSERT_TRUE(importFixture("merged.xlsx")) << x.ErrorText().toStdString();
    // Spreadsheets store the value of merged cells in the first one. Here one PLOT cell covers
    // three species rows, and they all have to end up in plot 1.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 1/0/0 ; QURU 2/0/0 ; ABBA 3/0/0 \n2: ACRU 5/0/0 "));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Plots sheet line #5: Missing or invalid PLOT index- record will be ignored"}));
    EXPECT_EQ(x.m_problems.warnings.value(0).line, 5);
}

TEST_F(DataEntryScriptBook, MergedCountsAreReadOnceAndMergedLabelsInEveryRowWhateverTheRowOrder)
{
    ASSERT_TRUE(importFixture("merged_counts.xlsx")) << x.ErrorText().toStdString();
    // A merged count belongs to the first row alone, so ACRU gets the 5 and QURU in the next row
    // gets 0. Were it repeated like a label, the 5 seedlings would be counted twice. A merged
    // label does apply to each row it covers.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 5/0/0 4.5; QURU 0/2/0 \n2: ABBA 1/0/0 ; ABBA 3/0/0 "));
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Plots sheet line #2: the cells C2:C3 are merged- the value '5' in the column 'Small "
                           "seedling' is read in the first row only, as the spreadsheet counts it once",
                           "Plots sheet line #2: the cells F2:F3 are merged- the value '4.5' in the column 'Sprout "
                           "DBHs' is read in the first row only, as the spreadsheet counts it once"}));
    EXPECT_EQ(x.m_problems.warnings.value(0).line, 2);
}

TEST_F(DataEntryScriptBook, RowsStoredOutOfOrderReadInSheetOrder)
{
    ASSERT_TRUE(importFixture("unordered.xlsx")) << x.ErrorText().toStdString();
    // The rows go by the row number in the file and not by where they are stored, so the two
    // species of plot 1 appear in the order a user sees on the sheet. Putting them in order is no
    // cause for a warning.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 1/0/0 ; ABBA 3/0/0 \n2: QURU 2/0/0 "));
    EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << warnings().toStdString();
}

TEST_F(DataEntryScriptBook, PlotSizesOutsideTheDocumentRangeAreTakenIntoItWithTheDocumentWarning)
{
    ASSERT_TRUE(importFixture("plotsize.xlsx")) << x.ErrorText().toStdString();
    ASSERT_EQ(x.GetImportData()->stands.size(), 3u);
    EXPECT_EQ(stand(0)->plotSize, 0.01);
    EXPECT_EQ(stand(1)->plotSize, 0.01);
    // 1/300 has no exact binary form, so the comparison allows for the last bits, while the 0.01
    // above is the very constant that is set.
    EXPECT_DOUBLE_EQ(stand(2)->plotSize, 1.0 / 300.0);
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"The plot size for stand: 'Large' (0.050000) is greater than the TAVRO standard plot size of "
                           "1/100.  The plot size will be set to 1/100 acres.",
                           "The plot size for stand: 'Small' (0.002000) is less than the TAVRO minimum plot size of "
                           "1/300.  The plot size will be set to 1/300 acres."}));

    ASSERT_TRUE(importFixture("plotsize_ha.xlsx")) << x.ErrorText().toStdString();
    EXPECT_EQ(stand(0)->plotSize, 0.01);
    ASSERT_EQ(x.m_problems.warnings.size(), 1);
    // The limits are applied after the conversion to acres, which is the figure the warning shows:
    // 0.04 hectares would be 0.04 * 2.47105 = 0.098842 acres.
    EXPECT_TRUE(x.m_problems.warnings[0].text.startsWith(QStringLiteral("The plot size for stand: 'S' (0.098842)")))
        << warnings().toStdString();
}

// Workbooks other programs wrote (tests/data/dataentry/make_other_writers.py).
TEST_F(DataEntryScriptBook, WorkbooksOfOtherWritersReadAsTheSpreadsheetShowsThem)
{
    struct Case
    {
        const char* file;
        QStringList warnings;
        const char* tallies;
        const char* southTallies = nullptr;   // of a second stand, "South slope"
    };
    // The first two cases are the same tallies before and after a spreadsheet has calculated them,
    // 0/0/0 and then 3/4/0. They show that the import reads what is stored and does no arithmetic
    // with formulas of its own.
    const std::vector<Case> cases = {
        // Counts as formulas XlsxWriter left to be calculated: their stored 0
        // is read, said once.
        {"xlsxwriter_formulas.xlsx",
         {"The formulas of the Plots sheet were never calculated: the program that wrote the workbook left that to a "
          "spreadsheet program, and the results stored with them (the cell C2 holds '0') may be wrong. Open the "
          "workbook in a spreadsheet program, have it calculate every formula, save it and import it again."},
         "1: ACRU 0/0/0 \n2: QURU 5/0/0 "},
        // The same workbook calculated and saved by a spreadsheet program.
        {"libreoffice_saved.xlsx", {}, "1: ACRU 3/4/0 \n2: QURU 5/0/0 "},
        // pandas: its row index first under an empty header, Species before PLOT.
        {"pandas_index.xlsx", {"Plots sheet: column A has no header- its values, from line 2 on, were not read"},
         "1: ACRU 4/2/0 4.5; QURU 1/0/0 \n2: ACRU 0/3/1 2, 3"},
        // openpyxl: a title above headers typed loosely, hidden rows, totals.
        {"openpyxl_layout.xlsx",
         {"The Plots sheet has 2 hidden row(s) holding values- they were imported as the others.",
          "Plots sheet: the column headers are in line 3- the line(s) above them were not read",
          "Plots sheet line #8: counts without STAND, PLOT and species, as a row of totals- the row was left out"},
         "1: ACRU 4/2/0 4.5\n2: QURU 1/0/0 \n3: ACRU 2/1/1 \n4: ABBA 3/0/0 "},
        // pandas without its index: a tally kept with a STAND column, in a
        // file of one stand.
        {"pandas_one_stand.xlsx",
         {"Plots sheet: column A, headed 'STAND', was not read- in a file of one stand, every plot is of the stand "
          "named on the Stand sheet"},
         "1: ACRU 4/2/0 \n2: QURU 1/0/0 "},
        // openpyxl: several stands, a title above Stand headers typed loosely.
        {"openpyxl_stands.xlsx",
         {"Stand sheet: the column headers are in line 3- the line(s) above them were not read"},
         "1: ACRU 4/2/0 \n2: QURU 1/0/0 ", "1: ACRU 0/3/0 "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(importFixture(c.file)) << x.ErrorText().toStdString();
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.file;
        // A null southTallies means a file of one stand. The number is checked with ASSERT so that
        // the loop does not go on to look at a second stand that is not there.
        ASSERT_EQ(x.GetImportData()->stands.size(), c.southTallies ? 2u : 1u) << c.file;
        EXPECT_EQ(stand(0)->name, QStringLiteral("North ridge")) << c.file;
        EXPECT_EQ(Tallies(stand(0)), QString::fromUtf8(c.tallies)) << c.file;
        if (c.southTallies) {
            EXPECT_EQ(stand(1)->name, QStringLiteral("South slope")) << c.file;
            EXPECT_EQ(stand(1)->plotSize, 0.005) << c.file;
            EXPECT_EQ(Tallies(stand(1)), QString::fromUtf8(c.southTallies)) << c.file;
        }
    }
}

TEST_F(DataEntryExcel, ReadingStopsAtOnceWhenTheRecordsRunOut)
{
    // Rows beyond the budget and a damaged end: the read stops before the
    // damage, which a read that went on would report instead. Streamed, and
    // held whole (a cell that names another row than its own).
    for (const bool held : {false, true}) {
        RawBook book;
        book.stand = RawBook::row(1, {"Stand name", "S"}) + RawBook::row(2, {"Description", "d"})
                     + RawBook::row(3, {"Plot size (acres)", "0.01"});
        book.plots = RawBook::row(1, {"PLOT", "Species", "Small seedling"});
        // Rows 2 to 199 are 198 tally rows on as many plots, far beyond the budget of 50 and well
        // within the 1000 used later. When "held" is set, row 2 carries a cell named G3, which
        // keeps the sheet from being read row by row.
        for (int r = 2; r < 200; ++r)
            book.plots += RawBook::row(r, {QString::number(r), "ACRU", "1"},
                                       held && r == 2 ? QByteArray("<c r=\"G3\"><v>1</v></c>") : QByteArray());
        // write() appends the closing tags of the sheet after this, and they do not match the open
        // cell and row. The damage is therefore at the very end, where a reader gets to only after
        // all the rows.
        book.plots += "<row r=\"200\"><c><v>1</v>";   // never closed
        x.m_filePath = dir.filePath(QStringLiteral("endless.xlsx"));
        x.m_fileType = QStringLiteral("xlsx");
        ASSERT_TRUE(book.write(x.m_filePath));
        // Set anew in each pass, because the second half of the loop leaves the budget at 1000.
        x.m_recordBudget = 50;
        EXPECT_FALSE(x.ImportFile());
        // Which of the two errors appears shows how far the reader went. The same file gives the
        // budget error here and the damage below, so stopping early is what makes the difference.
        EXPECT_TRUE(x.ErrorText().startsWith(QStringLiteral("The file holds more than 50 records")))
            << held << ": " << x.ErrorText().toStdString();
        // With room for every row the damage is found.
        x.m_recordBudget = 1000;
        EXPECT_FALSE(x.ImportFile());
        EXPECT_TRUE(x.ErrorText().contains(QStringLiteral("damaged"))) << held << ": " << x.ErrorText().toStdString();
    }
}

// Workbooks of labels, totals, yes-or-no values, rows given twice and
// repeated headers, as scripts and other programs write them
// (tests/data/dataentry/make_entered_files.py).
TEST_F(DataEntryScriptBook, LabelsTotalsAndRowsGivenTwiceAreReadAsMeant)
{
    struct StandMade
    {
        const char* name;
        const char* tallies;
    };
    struct Case
    {
        const char* file;
        QStringList warnings;
        std::vector<StandMade> stands;
    };
    // In labels.xlsx "12A" and "12B" both read as 12, and "P1" to "P3" all as 0, so the texts and
    // not the numbers decide what belongs together. Totals are known by their counts without a
    // species, which works for the label "Result" as well as for "Ergebnis". Rows given twice are
    // kept, since two equal tallies may both be real.
    const std::vector<Case> cases = {
        // Stand and plot labels that would all read as one number stay apart.
        {"labels.xlsx",
         {"Stand sheet line #2: the value '12A' in the column 'STAND' is not a whole number- read as 12",
          "Stand sheet line #3: the STAND '12B' reads as 12, as '12A' in Stand sheet line #2 does- the two are kept "
          "apart: the rows with '12B' are a stand of their own",
          "Plots sheet line #2: the value '12A' in the column 'STAND' is not a whole number- read as 12",
          "Plots sheet line #2: the value 'P1' in the column 'PLOT' is not a whole number- read as 0",
          "Plots sheet line #3: the value '12A' in the column 'STAND' is not a whole number- read as 12",
          "Plots sheet line #3: the PLOT 'P2' reads as 0, as 'P1' in Plots sheet line #2 does- the two are kept "
          "apart: the rows with 'P2' are a plot of their own",
          "Plots sheet line #4: the value '12A' in the column 'STAND' is not a whole number- read as 12",
          "Plots sheet line #4: the PLOT 'P3' reads as 0, as 'P1' in Plots sheet line #2 does- the two are kept "
          "apart: the rows with 'P3' are a plot of their own",
          "Plots sheet line #5: the value 'P1' in the column 'PLOT' is not a whole number- read as 0",
          "Plots sheet line #6: the STAND '12C' reads as 12, as '12A' in Stand sheet line #2 does- the two are kept "
          "apart: the rows with '12C' are a stand of their own",
          "Added 'Stand 12C'- found in Plots table, assume plot size 1/100 acres"},
         {{"North ridge", "1: ACRU 4/0/0 \n2: QURU 1/0/0 \n3: ACRU 2/0/0 "},
          {"South slope", "1: QURU 5/0/0 "},
          {"Stand 12C", "1: ACRU 1/0/0 "}}},
        // Subtotals labelled by a spreadsheet, their formulas without results:
        // left out, and their formulas not told of.
        {"subtotals.xlsx",
         {"Plots sheet line #4: counts without a species, as a row of totals- the row, labelled '1 Result', was "
          "left out",
          "Plots sheet line #6: counts without a species, as a row of totals- the row, labelled '2 Ergebnis', was "
          "left out",
          "Plots sheet line #7: counts without a species, as a row of totals- the row, labelled 'Grand Sum', was "
          "left out"},
         {{"North ridge", "1: ACRU 4/2/0 ; QURU 1/0/0 \n2: ACRU 3/1/0 "}}},
        // An Excel table's total row, its formulas never calculated.
        {"table_total.xlsx",
         {"Plots sheet line #4: counts without a species, as a row of totals- the row, labelled 'Total', was left "
          "out"},
         {{"North ridge", "1: ACRU 4/2/0 4.5\n2: QURU 1/0/0 "}}},
        {"header_repeated.xlsx",
         {"Plots sheet line #3: the row repeats the column headers- it was skipped"},
         {{"North ridge", "1: ACRU 4/2/0 \n2: QURU 1/0/0 "}}},
        // Several stands without a STAND column: said once, not per stand.
        {"stands_without_index.xlsx",
         {"Stand sheet: no column is headed STAND- in a file of several stands each stand needs its index there; "
          "no stand of the Stand sheet was imported",
          "No stand information found in the Stand table- stands will be added from entries in Plots table.",
          "Added 'Stand 1'- found in Plots table, assume plot size 1/100 acres"},
         {{"Stand 1", "1: ACRU 4/0/0 "}}},
        // No header names STAND, PLOT or Species: they are read where the
        // template has them.
        {"unknown_label_headers.xlsx", {}, {{"North ridge", "1: ACRU 4/2/0 \n2: QURU 1/0/0 "}}},
        // "Single stand" TRUE: a file of one stand.
        {"yes_no.xlsx", {}, {{"North ridge", "1: ACRU 4/2/0 "}}},
        // Rows appended twice: kept, each told of.
        {"doubled.xlsx",
         {"Plots sheet line #4: the same tally row as an earlier row of plot 1 of North ridge (ACRU, the same "
          "counts and diameters), after rows of other plots- both were kept; if the rows were given twice, delete "
          "one",
          "Plots sheet line #5: the same tally row as an earlier row of plot 2 of North ridge (QURU, the same "
          "counts and diameters), after rows of other plots- both were kept; if the rows were given twice, delete "
          "one"},
         {{"North ridge", "1: ACRU 4/2/0 ; ACRU 4/2/0 \n2: QURU 1/0/0 ; QURU 1/0/0 "}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(importFixture(c.file)) << c.file << ": " << x.ErrorText().toStdString();
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.file;
        // Has to be an ASSERT: the loop below asks for as many stands as are expected, and with
        // fewer in the data it would reach past the last one.
        ASSERT_EQ(x.GetImportData()->stands.size(), c.stands.size()) << c.file;
        for (size_t i = 0; i < c.stands.size(); ++i) {
            EXPECT_EQ(stand(i)->name, QString::fromUtf8(c.stands[i].name)) << c.file;
            EXPECT_EQ(Tallies(stand(i)), QString::fromUtf8(c.stands[i].tallies)) << c.file;
        }
    }
}

// A workbook of another kind, and a SQLite file whatever its name: said what
// is read and what to do, or read as the database it is.
TEST_F(DataEntryScriptBook, OtherFileKindsAreToldOfOrReadByWhatTheyAre)
{
    // A good .xlsx workbook is copied under other names, so it is the name alone that leads to the
    // refusal. "XLS" in capitals checks that case does not matter for these endings either.
    for (const char* extension : {"xlsm", "XLS", "xlsb", "ods"}) {
        x.m_filePath = dir.filePath(QStringLiteral("tally.") + QLatin1String(extension));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/yes_no.xlsx")), x.m_filePath));
        x.m_fileType = QLatin1String(extension);
        EXPECT_FALSE(x.ImportFile()) << extension;
        // The beginning and the end of the message are the same for all four endings. What lies
        // between depends on the kind of file and is not checked.
        EXPECT_TRUE(x.ErrorText().startsWith(QStringLiteral("The file '") + x.m_filePath
                                             + QStringLiteral("' was not read: it is named as an ")))
            << x.ErrorText().toStdString();
        EXPECT_TRUE(x.ErrorText().endsWith(QStringLiteral("save it as an Excel Workbook (.xlsx) and import that file.")))
            << x.ErrorText().toStdString();
    }
    // A database made by the sqlite3 shell, named .db.
    for (const char* name : {"named.db", "named.DB"}) {
        x.m_filePath = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/named.db")), x.m_filePath));
        // Takes the ending as it is written, "db" or "DB", so the importer has to recognise both.
        // The tallies are then expected to come out of the database just as they would from a
        // workbook.
        x.m_fileType = QFileInfo(x.m_filePath).suffix();
        ASSERT_TRUE(x.ImportFile()) << name << ": " << x.ErrorText().toStdString();
        EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << warnings().toStdString();
        ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/2/0 4.5"));
    }
}
