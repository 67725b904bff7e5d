/*
 * Builds a workbook with libxlsxwriter in a private temporary file and puts it at the target path
 * only once Finish() has closed it without error. Text goes to the sheet added last, so AddSheet()
 * must come before WriteText(). The first failure is remembered and makes Finish() refuse, so a
 * book with a failed step does not replace the target.
 */
#include "platform/xlsx/XlsxWriter.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

QString lxwText(lxw_error err)
{
    return QString::fromUtf8(lxw_strerror(err));
}

}  // namespace

CXlsxWriter::CXlsxWriter(const QString& path) : m_path(path)
{
    QString why;
    m_tempPath = m_private.PathFor(QStringLiteral("book.xlsx"), &why);
    if (m_tempPath.isEmpty()) {
        fail(QStringLiteral("Could not start the workbook '%1': %2").arg(path, why));
        return;
    }
    // The library's own scratch files go to the private folder too.
    const QByteArray folder = QFile::encodeName(m_private.Folder());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(folder.constData());
    m_book = workbook_new_opt(QFile::encodeName(m_tempPath).constData(), &options);
    if (!m_book)
        fail(QStringLiteral("Could not start the workbook '%1'.").arg(path));
}

CXlsxWriter::~CXlsxWriter()
{
    // Still set only if Finish() never closed the book; workbook_close frees it, so Finish()
    // clears the pointer to prevent a second free here.
    if (m_book)
        lxw_workbook_free(m_book);
}

bool CXlsxWriter::fail(const QString& message)
{
    // The first message stays, so a later failure cannot hide the cause. The false result lets
    // callers return fail(...) directly.
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool CXlsxWriter::AddSheet(const QString& name)
{
    if (!m_book)
        return false;
    const QByteArray utf8 = name.toUtf8();
    const lxw_error err = workbook_validate_sheet_name(m_book, utf8.constData());
    if (err != LXW_NO_ERROR)
        return fail(QStringLiteral("The sheet name '%1' cannot be used: %2.").arg(name, lxwText(err)));
    m_sheet = workbook_add_worksheet(m_book, utf8.constData());
    return m_sheet ? true : fail(QStringLiteral("Could not add the sheet '%1'.").arg(name));
}

bool CXlsxWriter::WriteText(int row, int column, const QString& text)
{
    if (!m_sheet)
        return fail(QStringLiteral("No sheet to write to."));
    // An empty text stores no cell and counts as success.
    if (text.isEmpty())
        return true;
    const lxw_error err = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                                 text.toUtf8().constData(), nullptr);
    if (err != LXW_NO_ERROR)
        return fail(QStringLiteral("Could not write row %1, column %2: %3.")
                        .arg(row + 1).arg(column + 1).arg(lxwText(err)));
    return true;
}

bool CXlsxWriter::Finish()
{
    // Stops before anything is written to the target; a second call also ends here, as m_book is
    // null by then.
    if (!m_book || !m_error.isEmpty())
        return false;
    // A workbook holds at least one sheet.
    if (!m_sheet)
        workbook_add_worksheet(m_book, nullptr);
    const lxw_error err = workbook_close(m_book);
    m_book = nullptr;
    if (err != LXW_NO_ERROR)
        return fail(QStringLiteral("Could not write the workbook '%1': %2.").arg(m_path, lxwText(err)));

    QString why;
    const bool ok = m_private.PutInPlace(m_tempPath, m_path, &why);
    if (!ok)
        return fail(QStringLiteral("Could not replace '%1': %2").arg(m_path, why));
    m_tempPath.clear();
    return true;
}
