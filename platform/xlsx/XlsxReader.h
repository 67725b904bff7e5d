#pragma once
// Reads the sheets of a workbook file (Office Open XML, ".xlsx") as texts:
// a zip archive read with libzip, its XML parts streamed through
// QXmlStreamReader. Every part read is bounded in size and compression ratio,
// a cell's text in length, and only the shared strings a sheet uses are
// kept, so a hostile archive fails with a message or reads in bounded memory.

#include "platform/xlsx/XlsxSheetLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct XlsxLimits
{
    qint64 maxEntries = 20000;              // entries in the archive
    qint64 maxPartSize = 128ll << 20;       // one part, uncompressed
    qint64 maxTotalSize = 512ll << 20;      // every part read, uncompressed
    qint64 maxRatio = 1000;                 // uncompressed : compressed, for parts above ratioFloor
    qint64 ratioFloor = 1ll << 20;
    qint64 maxSharedText = 8ll << 20;       // characters of the shared strings one sheet uses
    // One worksheet part read by ReadWorksheetCellsWhile, whose caller keeps
    // no more than it needs of the cells (bounded by maxTotalSize as well).
    qint64 maxStreamedPartSize = 512ll << 20;
};

// One cell as ReadWorksheetCells gives it.
struct XlsxCell
{
    enum Kind
    {
        Text,                  // a string, or a formula's string result
        Number,                // a number shown as a number (text: WorkbookNumberText)
        Date,                  // a number with a date or time format (text: as the format shows it)
        Boolean,               // "-1" or "0"
        Error,                 // "#N/A" and the like
        FormulaWithoutValue,   // a formula the file holds no result for, or an empty one (empty text)
    };
    int row = 0;
    int column = 0;
    Kind kind = Text;
    QString text;
    double number = 0;   // Number and Date
    bool cut = false;    // the text was longer than kMaxCellText
    bool formula = false;    // a formula's stored result
    bool hiddenRow = false;  // its row is hidden
};

// The text a date format code shows for a serial date number, as a
// spreadsheet in English shows it ("yyyy-mm-dd", "d-mmm", "m/d/yyyy h:mm");
// empty when the code shows no date or time or the number is no date.
QString WorkbookDateText(double serial, const QString& formatCode, bool date1904 = false);

class CXlsxReader
{
public:
    // The most characters a cell holds in a spreadsheet; longer texts are cut.
    static constexpr qsizetype kMaxCellText = 32767;

    struct Sheet
    {
        QString name;
        QString part;      // archive path of the sheet's XML
        bool worksheet;    // false for a chart sheet
    };

    explicit CXlsxReader(const XlsxLimits& limits = XlsxLimits());
    ~CXlsxReader();
    CXlsxReader(const CXlsxReader&) = delete;
    CXlsxReader& operator=(const CXlsxReader&) = delete;

    // Opens the workbook and reads its list of sheets. False with Error() set
    // when the file is not a readable workbook.
    bool Open(const QString& path);
    bool OpenData(const QByteArray& bytes);
    void Close();

    // Every sheet in workbook order, chart sheets included.
    const QList<Sheet>& Sheets() const { return m_sheets; }
    // The names of the worksheets, in workbook order.
    QStringList WorksheetNames() const;

    // Calls cell(row, column, text) for each non-empty cell of the worksheet
    // named exactly name that lies within rows x columns (0-based). Strings,
    // numbers (WorkbookNumberText, or as their date format shows them),
    // booleans ("-1", "0"), error values ("#N/A"...) and cached formula
    // results are given as text, at most kMaxCellText characters. False with
    // Error() set when there is no such worksheet or its part is unreadable.
    bool ReadWorksheet(const QString& name, int rows, int columns,
                       const std::function<void(int, int, const QString&)>& cell);
    // The same with each cell's kind: every cell of the window that holds a
    // value or a formula, in the order the sheet stores them.
    bool ReadWorksheetCells(const QString& name, int rows, int columns,
                            const std::function<void(const XlsxCell&)>& cell);
    // The same, stopping at the first cell for which cell returns false (the
    // result is then true). A caller that keeps no more of the cells than it
    // needs (streamed) may read a sheet part as large as maxStreamedPartSize.
    bool ReadWorksheetCellsWhile(const QString& name, int rows, int columns,
                                 const std::function<bool(const XlsxCell&)>& cell, bool streamed = true);
    // How ReadWorksheetRowsInOrder ended.
    enum class RowOrder
    {
        Complete,     // every cell given, in row order
        Stopped,      // cell returned false
        NotFollowed,  // the sheet cannot be streamed in row order: read it whole
    };
    // Streams the cells of the worksheet in row order (a row stored twice:
    // the cells of each, in the order stored), holding only the rows stored
    // out of order; MergedRanges() holds the sheet's merges from the first
    // cell on. A first quick look at the part's bytes finds both; it stops
    // after maxRows rows that hold a cell, and the rows are then streamed as
    // stored, the sheet not followed unless cell stops the read. False with
    // Error() set when there is no such worksheet or its part is unreadable.
    bool ReadWorksheetRowsInOrder(const QString& name, int rows, int columns, qint64 maxRows,
                                  const std::function<bool(const XlsxCell&)>& cell, RowOrder* outcome);
    // The merged ranges of the worksheet last read that meet its window,
    // cut to the window (a sheet stores them after its cells). Empty when
    // the read stopped early.
    const std::vector<XlsxRange>& MergedRanges() const { return m_merged; }

    // The workbook asks to be calculated on opening (fullCalcOnLoad), as a
    // library writes one that stores no real formula results.
    bool CalculatesOnLoad() const { return m_fullCalcOnLoad; }

    QString Error() const { return m_error; }
    // Why Open failed, as a phrase that may follow another message ("the
    // workbook is encrypted ...", "it is a folder, not a file."); empty when
    // Open did not fail or the file does not exist.
    QString Reason() const { return m_reason; }

    // "B12" to row 11, column 1; false for a text that is not a cell reference.
    static bool ParseCellReference(QStringView ref, int* row, int* column);

    // What a file that is no workbook is, for the message: an encrypted
    // workbook, an older binary workbook, a text file; empty when unknown.
    static QString DescribeNonWorkbook(const QString& path);

private:
    struct Archive;
    class PartDevice;
    struct RawCell;
    struct Styles;

    bool readSheetList();
    bool readSheetListOrSayWhy();
    std::unique_ptr<PartDevice> openPart(const QString& name, bool required, qint64 maxSize = -1);
    bool loadStyles();
    bool loadSharedStrings(std::vector<quint32> wanted, bool all = false);
    qint64 partSize(const QString& name) const;
    // Reads the part (or source, when given) cell by cell; the merged
    // ranges go to merged when given.
    bool scanSheet(const QString& part, const QString& name, int rows, int columns, qint64 maxSize,
                   const std::function<bool(const RawCell&)>& cell, std::vector<XlsxRange>* merged,
                   QIODevice* source = nullptr);
    // The worksheet named name, with the styles and the shared strings its
    // cells use loaded; null with Error() set when it cannot be read.
    const Sheet* prepareSheet(const QString& name, int rows, int columns, qint64 maxSize);
    void dropSharedStrings();
    // The cell as it is given; false for one that holds nothing.
    bool toCell(const RawCell& raw, XlsxCell* cell) const;
    QString sharedString(qint64 index, bool* cut) const;
    bool partFault(const PartDevice& device, const QString& what, const QString& xmlFault);
    bool fail(const QString& message);
    bool failOpen(const QString& message, const QString& reason);

    XlsxLimits m_limits;
    std::unique_ptr<Archive> m_zip;
    QList<Sheet> m_sheets;
    QString m_sharedStringsPart;
    QString m_stylesPart;
    bool m_date1904 = false;
    bool m_fullCalcOnLoad = false;
    std::unique_ptr<Styles> m_styles;
    std::vector<quint32> m_sharedIndex;    // the shared strings kept, by index, ascending
    std::vector<QString> m_sharedText;     // their texts
    std::vector<bool> m_sharedCut;         // and whether each was cut
    std::vector<QString> m_countedParts;   // parts counted against maxTotalSize
    qint64 m_bytesRead = 0;
    std::vector<XlsxRange> m_merged;
    QString m_error;
    QString m_reason;
};
