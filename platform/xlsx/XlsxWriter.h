#pragma once
// Writes a workbook file (".xlsx") of text cells with libxlsxwriter. The
// library writes by name, so the workbook is made in a private folder of
// the user's own, where nobody else can put a link, and then copied into a
// new file beside the target that replaces it only when it is complete: a
// failed write keeps the old file, and nothing but the new file is written.

#include "platform/PrivateCopy.h"

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

class CXlsxWriter
{
public:
    explicit CXlsxWriter(const QString& path);
    // Without Finish() the workbook made so far is removed and the target kept.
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
    CPrivateCopy m_private;
    QString m_tempPath;   // the workbook in the private folder
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QString m_error;
};
