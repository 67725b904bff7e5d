#pragma once
// Writes a workbook file (".xlsx") of text cells with libxlsxwriter. The
// workbook goes to a temporary file beside the target and replaces the
// target only when it is complete, so a failed write keeps the old file.

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

class CXlsxWriter
{
public:
    explicit CXlsxWriter(const QString& path);
    // Without Finish() the temporary file is removed and the target kept.
    ~CXlsxWriter();
    CXlsxWriter(const CXlsxWriter&) = delete;
    CXlsxWriter& operator=(const CXlsxWriter&) = delete;

    // Appends a worksheet and makes it the one WriteText writes to. False for
    // a name the workbook format refuses (too long, one of []:*?/\ , taken).
    bool AddSheet(const QString& name);
    // Row and column from 0; an empty text leaves the cell blank.
    bool WriteText(int row, int column, const QString& text);
    // Completes the file and puts it in the target's place.
    bool Finish();

    QString Error() const { return m_error; }

private:
    bool fail(const QString& message);

    QString m_path;
    QString m_tempPath;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QString m_error;
};
