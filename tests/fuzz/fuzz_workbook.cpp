// Reads arbitrary bytes as a workbook: every worksheet into a table of the
// size the data-entry import reads, whole and streamed in row order. No
// crash, no hang, bounded memory; a sheet streamed to its end gives the
// cells of the whole read, put in row order.
//
// Random bytes rarely pass a zip archive's checks, so an input that is not an
// archive ("PK\3\4") becomes the parts of a valid one: the text up to the first
// line "--" is the worksheet's XML, up to the next the shared strings, the rest
// the styles.

#include "platform/xlsx/XlsxReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const char kRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
const char kWorkbook[] =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Plots" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char kWorkbookRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// A stored (uncompressed) zip archive of the parts.
QByteArray archiveOf(const QList<std::pair<const char*, QByteArray>>& parts)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_TRUNCATE, &err) : nullptr;
    if (!z)
        std::abort();
    zip_source_keep(src);
    for (const auto& [name, bytes] : parts) {
        zip_source_t* part = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(z, name, part, ZIP_FL_OVERWRITE);
        if (index < 0)
            std::abort();
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0)
        std::abort();
    QByteArray out;
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        out.resize(qsizetype(zip_source_tell(src)));
        zip_source_seek(src, 0, SEEK_SET);
        if (zip_source_read(src, out.data(), zip_uint64_t(out.size())) != out.size())
            std::abort();
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    if (!input.startsWith("PK\3\4")) {
        QList<QByteArray> pieces;
        for (int i = 0; i < 2; ++i) {
            const qsizetype cut = input.indexOf("\n--\n");
            if (cut < 0)
                break;
            pieces.append(input.left(cut));
            input = input.mid(cut + 4);
        }
        pieces.append(input);
        QList<std::pair<const char*, QByteArray>> parts{{"_rels/.rels", kRels},
                                                        {"xl/workbook.xml", kWorkbook},
                                                        {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                        {"xl/worksheets/sheet1.xml", pieces.value(0)}};
        if (pieces.size() > 1)
            parts.append({"xl/sharedStrings.xml", pieces.value(1)});
        if (pieces.size() > 2)
            parts.append({"xl/styles.xml", pieces.value(2)});
        input = archiveOf(parts);
    }

    XlsxLimits limits;
    limits.maxPartSize = 8 << 20;
    limits.maxTotalSize = 32 << 20;
    CXlsxReader reader(limits);
    if (!reader.OpenData(input)) {
        if (reader.Error().isEmpty())
            std::abort();   // a refusal always says why
        return 0;
    }
    auto same = [](const XlsxCell& a, const XlsxCell& b) {
        return std::tie(a.row, a.column, a.kind, a.text) == std::tie(b.row, b.column, b.kind, b.text);
    };
    for (const QString& name : reader.WorksheetNames()) {
        std::vector<XlsxCell> whole;
        const bool ok = reader.ReadWorksheetCells(name, 1048576, 9, [&](const XlsxCell& c) {
            if (c.row < 0 || c.row >= 1048576 || c.column < 0 || c.column >= 9
                || c.text.size() > CXlsxReader::kMaxCellText
                || (c.text.isEmpty() && c.kind != XlsxCell::FormulaWithoutValue))
                std::abort();
            whole.push_back(c);
        });
        if (!ok && reader.Error().isEmpty())
            std::abort();
        std::vector<XlsxCell> streamed;
        CXlsxReader::RowOrder order = CXlsxReader::RowOrder::Complete;
        const bool streamedOk = reader.ReadWorksheetRowsInOrder(name, 1048576, 9, 1048576, [&](const XlsxCell& c) {
            streamed.push_back(c);
            return true;
        }, &order);
        if (!streamedOk && reader.Error().isEmpty())
            std::abort();
        if (ok && streamedOk && order == CXlsxReader::RowOrder::Complete) {
            std::stable_sort(whole.begin(), whole.end(), [](const XlsxCell& a, const XlsxCell& b) { return a.row < b.row; });
            if (!std::equal(whole.begin(), whole.end(), streamed.begin(), streamed.end(), same))
                std::abort();   // the stream lost, added, changed or misplaced a cell
        }
    }
    return 0;
}
