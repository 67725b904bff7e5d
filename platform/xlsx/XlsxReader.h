#pragma once
// Reads the sheets of a workbook file (Office Open XML, ".xlsx") as texts:
// a zip archive read with libzip, its XML parts with QXmlStreamReader. Every
// part read is bounded in size and compression ratio, so a hostile archive
// fails with a message instead of filling the memory.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct XlsxLimits
{
    qint64 maxEntries = 20000;              // entries in the archive
    qint64 maxPartSize = 128ll << 20;       // one part, uncompressed
    qint64 maxTotalSize = 512ll << 20;      // every part read, uncompressed
    qint64 maxRatio = 1000;                 // uncompressed : compressed, for parts above ratioFloor
    qint64 ratioFloor = 1ll << 20;
};

class CXlsxReader
{
public:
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
    // numbers (WorkbookNumberText), booleans ("-1", "0"), error values
    // ("#N/A"...) and cached formula results are given as text. False with
    // Error() set when there is no such worksheet or its part is unreadable.
    bool ReadWorksheet(const QString& name, int rows, int columns,
                       const std::function<void(int, int, const QString&)>& cell);

    QString Error() const { return m_error; }

    // "B12" to row 11, column 1; false for a text that is not a cell reference.
    static bool ParseCellReference(QStringView ref, int* row, int* column);

private:
    struct Archive;

    bool readSheetList();
    bool readPart(const QString& name, QByteArray* bytes, bool required);
    bool loadSharedStrings();
    bool fail(const QString& message);

    XlsxLimits m_limits;
    std::unique_ptr<Archive> m_zip;
    QList<Sheet> m_sheets;
    QString m_sharedStringsPart;
    QStringList m_sharedStrings;
    bool m_sharedStringsLoaded = false;
    qint64 m_bytesRead = 0;
    QString m_error;
};
