/*
 * Opens an Access database through libmdb and reads a table's rows as text. File owns the library
 * handle and loads the catalog, Table::Open finds an entry there and lists its columns, Bind gives
 * libmdb a buffer for each chosen column, and Fetch and Value then go row by row. A Table works on
 * the File's handle, so that File must stay open while the Table is in use.
 */
#include "platform/mdb/Mdb.h"

#include <QFile>

#include <mdbtools.h>

namespace mdb {

namespace {

MdbHandle* handle(void* p)
{
    return static_cast<MdbHandle*>(p);
}

MdbTableDef* tableDef(void* p)
{
    return static_cast<MdbTableDef*>(p);
}

// A library type without a case here, such as a date, counts as Text.
ColumnKind kindOf(int type)
{
    switch (type) {
    case MDB_INT:
    case MDB_LONGINT:
        return ColumnKind::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return ColumnKind::Double;
    case MDB_BOOL:
        return ColumnKind::Boolean;
    default:
        return ColumnKind::Text;
    }
}

}  // namespace

bool LooksLikeAccessFile(const QByteArray& head)
{
    // Four fixed bytes and a 15-character name make 19, so the size test keeps each at() in range.
    return head.size() >= 19 && head.at(0) == 0 && head.at(1) == 1 && head.at(2) == 0 && head.at(3) == 0
           && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

File::File() = default;

File::~File()
{
    Close();
}

void File::Close()
{
    // The handle goes first because one from OpenData still reads from m_bytes.
    if (m_handle) {
        mdb_close(handle(m_handle));
        m_handle = nullptr;
    }
    m_bytes.clear();
}

bool File::finishOpen(const QString& what)
{
    if (!m_handle) {
        m_error = QStringLiteral("%1 is not a readable Access database.").arg(what);
        return false;
    }
    // Table::Open searches this catalog, so a file whose catalog cannot be read is closed again
    // rather than left half open.
    if (!mdb_read_catalog(handle(m_handle), MDB_TABLE)) {
        m_error = QStringLiteral("The table list of %1 cannot be read.").arg(what);
        Close();
        return false;
    }
    return true;
}

bool File::Open(const QString& path)
{
    Close();
    m_error.clear();
    m_handle = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    return finishOpen(QStringLiteral("'%1'").arg(path));
}

bool File::OpenData(const QByteArray& bytes, const QString& what)
{
    Close();
    m_error.clear();
    m_bytes = bytes;
    m_handle = mdb_open_buffer(m_bytes.data(), std::size_t(m_bytes.size()), MDB_NOFLAGS);
    return finishOpen(what);
}

Table::Table() = default;

Table::~Table()
{
    if (m_table)
        mdb_free_tabledef(tableDef(m_table));
}

bool Table::Open(File& file, const QString& name)
{
    m_error.clear();
    if (!file.IsOpen()) {
        m_error = QStringLiteral("The database is not open.");
        return false;
    }
    MdbHandle* mdb = handle(file.Handle());
    MdbCatalogEntry* found = nullptr;
    for (guint i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE
            && QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0) {
            found = entry;
            break;
        }
    }
    if (!found) {
        m_error = QStringLiteral("no such table: %1").arg(name);
        return false;
    }
    MdbTableDef* table = mdb_read_table(found);
    // The definition belongs to this function until m_table takes it, so a failure here must free
    // it.
    if (!table || !mdb_read_columns(table)) {
        if (table)
            mdb_free_tabledef(table);
        m_error = QStringLiteral("The table %1 cannot be read.").arg(name);
        return false;
    }
    m_table = table;
    for (guint i = 0; table->columns && i < table->columns->len; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        m_columns.append({QString::fromUtf8(col->name), kindOf(col->col_type)});
    }
    return true;
}

bool Table::Bind(const QList<int>& columns)
{
    if (!m_table)
        return false;
    MdbTableDef* table = tableDef(m_table);
    const std::size_t size = table->entry->mdb->bind_size + 1;
    // libmdb keeps the addresses of these buffers and lengths and writes to them on each fetch, so
    // neither vector may be resized while rows are read.
    m_buffers.assign(std::size_t(columns.size()), std::vector<char>(size, 0));
    m_lengths.assign(std::size_t(columns.size()), 0);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        // Indexes here start at 0 but libmdb numbers columns from 1, hence c + 1.
        if (c < 0 || c >= m_columns.size()
            || mdb_bind_column(table, c + 1, m_buffers[std::size_t(i)].data(), &m_lengths[std::size_t(i)]) < 0) {
            m_error = QStringLiteral("A column of %1 cannot be read.").arg(QString::fromUtf8(table->name));
            return false;
        }
    }
    mdb_rewind_table(table);
    return true;
}

bool Table::Fetch(bool* row)
{
    *row = false;
    if (!m_table)
        return false;
    // Clears the last row's values, so a column the fetch does not write reads as null.
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        m_buffers[i][0] = 0;
        m_lengths[i] = 0;
    }
    *row = mdb_fetch_row(tableDef(m_table)) != 0;
    return true;
}

QString Table::Value(int bound, bool* isNull) const
{
    // bound counts within the list given to Bind, not within Columns(): after Bind({4, 2}),
    // Value(0, ...) reads column 4.
    if (bound < 0 || std::size_t(bound) >= m_buffers.size()) {
        *isNull = true;
        return QString();
    }
    const std::vector<char>& buf = m_buffers[std::size_t(bound)];
    // A length of 0 counts as null, so an empty text and a missing value look the same to the
    // caller.
    const int len = m_lengths[std::size_t(bound)];
    *isNull = len <= 0;
    return *isNull ? QString() : QString::fromUtf8(buf.data(), qsizetype(qMin<std::size_t>(qstrnlen(buf.data(), buf.size()), buf.size())));
}

}  // namespace mdb
