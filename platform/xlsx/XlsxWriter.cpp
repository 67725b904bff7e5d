#include "platform/xlsx/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

QString lxwText(lxw_error err)
{
    return QString::fromUtf8(lxw_strerror(err));
}

}  // namespace

CXlsxWriter::CXlsxWriter(const QString& path) : m_path(path)
{
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open()) {
        fail(QStringLiteral("Could not write in the folder of '%1': %2.").arg(path, temp.errorString()));
        return;
    }
    m_tempPath = temp.fileName();
    temp.close();
    m_book = workbook_new(QFile::encodeName(m_tempPath).constData());
    if (!m_book)
        fail(QStringLiteral("Could not start the workbook '%1'.").arg(path));
}

CXlsxWriter::~CXlsxWriter()
{
    if (m_book)
        lxw_workbook_free(m_book);
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
}

bool CXlsxWriter::fail(const QString& message)
{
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
    if (!m_book || !m_error.isEmpty())
        return false;
    // A workbook holds at least one sheet.
    if (!m_sheet)
        workbook_add_worksheet(m_book, nullptr);
    const lxw_error err = workbook_close(m_book);
    m_book = nullptr;
    if (err != LXW_NO_ERROR)
        return fail(QStringLiteral("Could not write the workbook '%1': %2.").arg(m_path, lxwText(err)));

    // Keep the permissions of the file replaced; a new file gets the usual ones.
    const QFileDevice::Permissions perms =
        QFile::exists(m_path) ? QFile::permissions(m_path)
                              : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                 | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(m_tempPath, perms);
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(QStringLiteral("Could not replace '%1'.").arg(m_path));
    m_tempPath.clear();
    return true;
}
