// Importing a filled data-entry workbook of 300,000 and 900,000 tally rows
// (ten stands, 30 rows per plot), as a spreadsheet program stores one: codes
// and diameter lists as shared strings, counts as numbers. Reports the rows
// per second and the peak heap the import adds, beside the file's size.

#include "HeapCounter.h"
#include "QtBenchMain.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>

namespace {

constexpr int kRowsPerPlot = 30;
constexpr int kStands = 10;
const char* const kStrings[] = {"ACRU", "QURU", "ABBA", "PIST", "BEAL2", "RM", "316", "833", "4.5, 6.25, 12"};
constexpr int kDbhString = 8;

QByteArray inlineRow(int r, const QList<QByteArray>& texts)
{
    QByteArray out = "<row r=\"" + QByteArray::number(r) + "\">";
    for (int c = 0; c < texts.size(); ++c)
        out += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t>"
               + texts[c] + "</t></is></c>";
    return out + "</row>";
}

QByteArray sheetXml(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

// How the Plots sheet is stored: rows in order; with the PLOT cell merged
// over each plot's rows (the value in the plot's first row only); with its
// last row stored first; with 65,536 copies of one merge over the whole
// sheet beside the columns in use; with every species and diameter list a
// shared string of its own (short ones: a sheet keeps 8 million characters
// of shared strings).
enum Shape { InOrder, MergedPlots, LastRowFirst, ManyMerges, ManyStrings };

// The Plots sheet: its header row, then STAND, PLOT, species, three counts,
// diameters (row r from 0 in sheet row r + 2).
QByteArray plotsXml(int rows, Shape shape = InOrder)
{
    QByteArray out;
    out.reserve(qsizetype(rows) * 170);
    QByteArray last;
    QByteArray merges;
    for (int r = 0; r < rows; ++r) {
        const int plot = r / kRowsPerPlot;
        const QByteArray n = QByteArray::number(r + 2);
        const bool firstOfPlot = r % kRowsPerPlot == 0;
        const int values[] = {plot % kStands + 1, shape == MergedPlots && !firstOfPlot ? -3 : plot / kStands + 1, -1,
                              r % 7, r % 5, r % 3, -2};
        if (shape == MergedPlots && firstOfPlot)
            merges += "<mergeCell ref=\"B" + n + ":B" + QByteArray::number(std::min(r + kRowsPerPlot, rows) + 1)
                      + "\"/>";
        QByteArray row = "<row r=\"" + n + "\">";
        for (int c = 0; c < 7; ++c) {
            const QByteArray ref = QByteArray(1, char('A' + c)) + n;
            const int string = shape == ManyStrings ? 2 * r + (values[c] == -1 ? 0 : 1)
                                                    : (values[c] == -1 ? r % 8 : kDbhString);
            if (values[c] >= 0)
                row += "<c r=\"" + ref + "\"><v>" + QByteArray::number(values[c]) + "</v></c>";
            else if (values[c] != -3)
                row += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(string) + "</v></c>";
        }
        row += "</row>";
        if (shape == LastRowFirst && r == rows - 1)
            last = row;
        else
            out += row;
    }
    out.prepend(last);
    out.prepend(inlineRow(1, {"STAND", "PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                              "Sprout DBHs"}));
    if (shape == ManyMerges)
        merges = QByteArray("<mergeCell ref=\"H1:XFD1048576\"/>").repeated(65536);
    QByteArray sheet = sheetXml(out);
    if (!merges.isEmpty())
        sheet.replace("</sheetData>", "</sheetData><mergeCells>" + merges + "</mergeCells>");
    return sheet;
}

bool writeWorkbook(const QString& path, int rows, Shape shape = InOrder)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray stand = inlineRow(1, {"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"});
    for (int s = 1; s <= kStands; ++s)
        stand += inlineRow(s + 1, {QByteArray::number(s), "Stand " + QByteArray::number(s), "d", "0.01"});
    QByteArray strings = "<?xml version=\"1.0\"?><sst " + ns + ">";
    if (shape == ManyStrings) {
        for (int r = 0; r < rows; ++r)
            strings += QByteArray("<si><t>") + kStrings[r % 8] + "</t></si><si><t>4.5</t></si>";
    } else {
        for (const char* s : kStrings)
            strings += QByteArray("<si><t>") + s + "</t></si>";
    }
    strings += "</sst>";
    const QByteArray settings =
        inlineRow(1, {"banner"}) + inlineRow(2, {"Version", "1.1.0"}) + inlineRow(3, {"Single stand", "multiple"})
        + inlineRow(4, {"Plot size units", "acres"});
    const QByteArray names[] = {"Stand", "Plots", "SPECIES", "SETTINGS"};
    QList<std::pair<QByteArray, QByteArray>> parts{
        {"xl/worksheets/sheet1.xml", sheetXml(stand)},
        {"xl/worksheets/sheet2.xml", plotsXml(rows, shape)},
        {"xl/worksheets/sheet3.xml", sheetXml(inlineRow(1, {"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}))},
        {"xl/worksheets/sheet4.xml", sheetXml(settings)},
        {"xl/sharedStrings.xml", strings}};
    QByteArray sheets;
    QByteArray rels;
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        sheets += "<sheet name=\"" + names[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n
                + ".xml\"/>";
    }
    rels += "<Relationship Id=\"rId9\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.append({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>"
                                         + sheets + "</sheets></workbook>"});
    parts.append({"xl/_rels/workbook.xml.rels",
                  "<?xml version=\"1.0\"?><Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      + rels + "</Relationships>"});
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// state.range(0) Plots rows stored as state.range(1) says (Shape); one
// import per iteration, the peak of the last.
void BM_ImportWorkbookRows(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Shape shape = Shape(state.range(1));
    QTemporaryDir dir;
    CExcelAccessStand x;
    x.m_filePath = dir.filePath(QStringLiteral("plots.xlsx"));
    x.m_fileType = QStringLiteral("xlsx");
    if (!writeWorkbook(x.m_filePath, rows, shape)) {
        state.SkipWithError("write failed");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        x.DiscardImportData();
        bool ok = false;
        peak = HeapCounter::PeakMb([&] { ok = x.ImportFile(); });
        if (!ok || !x.m_problems.warnings.isEmpty() || x.GetImportData()->stands.size() != size_t(kStands)) {
            state.SkipWithError(("import failed: " + x.ErrorText() + x.m_problems.warnings.join(u'\n').left(300))
                                    .toStdString()
                                    .c_str());
            return;
        }
    }
    const double fileMb = double(QFileInfo(x.m_filePath).size()) / (1 << 20);
    state.counters["file_MB"] = fileMb;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_file"] = peak / fileMb;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportWorkbookRows)
    ->ArgNames({"rows", "shape"})
    ->ArgsProduct({{300000, 900000}, {InOrder, MergedPlots, LastRowFirst}})
    ->Args({30000, InOrder})  // small enough to count instructions under callgrind
    ->Args({30000, ManyMerges})
    ->Args({550000, ManyStrings})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
