#pragma once
// A thin, read-only layer over libmdb for Access database files (".mdb"):
// tables looked up by name, their columns and types, rows read as texts.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace mdb {

// True when the bytes begin like an Access (Jet or ACE) database file.
bool LooksLikeAccessFile(const QByteArray& head);

enum class ColumnKind { Integer, Double, Boolean, Text };

struct Column
{
    QString name;
    ColumnKind kind;
};

class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const QString& path);
    // The file's bytes; what names them in messages.
    bool OpenData(const QByteArray& bytes, const QString& what = QStringLiteral("The data"));
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    QString Error() const { return m_error; }

    void* Handle() const { return m_handle; }

private:
    bool finishOpen(const QString& what);

    void* m_handle = nullptr;
    QByteArray m_bytes;   // OpenData keeps the file's bytes alive here
    QString m_error;
};

class Table
{
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The table whose name equals name without regard to case, as the
    // database engine matches names.
    bool Open(File& file, const QString& name);
    const QList<Column>& Columns() const { return m_columns; }
    // Selects the columns Fetch reads, by their index in Columns().
    bool Bind(const QList<int>& columns);
    // Moves to the next row: true with *row false after the last one.
    bool Fetch(bool* row);
    // The bound column's value as text; *isNull when it holds none.
    QString Value(int bound, bool* isNull) const;
    QString Error() const { return m_error; }

private:
    void* m_table = nullptr;
    QList<Column> m_columns;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_lengths;
    QString m_error;
};

}  // namespace mdb
