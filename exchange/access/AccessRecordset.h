#pragma once
// One table of a database file with columns declared at run time as pairs of
// a name and a type text. Rows are read one at a time with typed getters, or
// added with AddNew, the setters and UpdateChecked. Null is what the driver
// reports as null, so every stored value reads back as stored.

#include "exchange/access/Database.h"
#include "model/CellValue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

// A column's value in the current row.
struct CAccessValue
{
    QString type;        // canonical type word
    qint32 intValue = 0;
    double doubleValue = 0.0;
    bool boolValue = false;
    QString text;
    // The typed value is null: the field is null, or holds what the
    // column's type cannot (see input).
    bool isNull = false;
    // The last value read as the file stores it, for the one conversion of
    // entering values: null is Empty, an integer or real Number, a text
    // Text (of a number column too), binary data Error.
    CellInput input;
    // A text value's UTF-8 bytes as a SQLite file holds them (the same text
    // as input's), valid until the next row; null for any other value and
    // for a text that was cut.
    QByteArrayView utf8;
    // The last value read was a text longer than the column keeps and was cut.
    bool cut = false;

    void SetInt(qint32 value) { intValue = value; isNull = false; }
    void SetDouble(double value) { doubleValue = value; isNull = false; }
    void SetBool(bool value) { boolValue = value; isNull = false; }
};

class CAccessRecordset
{
public:
    // Declares the pairs (names[i], types[i]) for every i below the length of
    // the shorter list. With an empty path the database's file is the path.
    CAccessRecordset(const QString& path, const QString& table, const QStringList& names,
                     const QStringList& types, CDatabase* database);
    virtual ~CAccessRecordset();
    CAccessRecordset(const CAccessRecordset&) = delete;
    CAccessRecordset& operator=(const CAccessRecordset&) = delete;

    bool AddColumn(const QString& name, const QString& type);
    bool RemoveColumn(const QString& name);
    QString GetColumnType(const QString& name) const;
    // The longest text a text column takes (1024 unless its type text ends in digits).
    int GetTextLength(const QString& name) const;
    const QStringList& GetColumnOrder() const { return m_columns; }
    int GetFieldCount() const { return int(m_cells.size()); }

    int GetInt(const QString& name, int defaultValue) const;
    double GetDouble(const QString& name, double defaultValue) const;
    QString GetString(const QString& name, const QString& defaultValue) const;
    bool SetString(const QString& name, const QString& text);
    // The column's value cell, or null for an undeclared name.
    CAccessValue* GetValueCell(const QString& name);

    QString GetDefaultConnect() const { return GetAccessConnect(m_path); }
    QString GetDefaultSQL() const { return QStringLiteral("[") + m_table + QStringLiteral("]"); }
    QString GetPath() const { return m_path; }
    QString GetTableName() const { return m_table; }

    // Opens the table and reads its first row. A table that lacks a declared
    // column or holds it with another type does not open; the message names
    // each such column (GetLastError).
    virtual bool OpenChecked();
    // Stores the row begun with AddNew.
    virtual bool UpdateChecked();
    // The message of the last open, update or move that failed.
    QString GetLastError() const { return m_lastError; }
    // Why the last open refused the table when it is not just a missing
    // table or column: a view in the table's place, a column type that
    // cannot hold the declared values, a lock or a query stopped for taking
    // too long. Empty otherwise.
    QString GetRefusal() const { return m_refusal; }
    // A SQLite table keeps what it is given whatever a column's declared
    // type: with this set, a column declared with a type that cannot hold the
    // declared values (a count column declared TEXT) opens all the same, and
    // each value is read by how it is stored. Set before opening.
    void SetReadsByStoredType(bool on) { m_byStoredType = on; }

    bool IsOpen() const { return m_open; }
    bool IsEOF() const { return m_eof; }
    // Reads the next row; a read error ends the rows and sets GetLastError().
    void MoveNext();
    // Begins a new row with every value null.
    void AddNew();
    void Close();

    static QString GetAccessConnect(const QString& path);
    // "CREATE TABLE [table] ([name]WORD , ...);" run on the database. False
    // for a database that is not open or is read only, a name holding "]",
    // a column without a type text or a statement the database refuses (then
    // the database's GetError() tells why).
    static bool CreateTable(const QString& table, CDatabase* database, const QStringList& names,
                            const QStringList& types);
    static QString CreateTableSQL(const QString& table, const QStringList& names, const QStringList& types);
    // The table's real columns and their type words; nothing when the file or
    // the table cannot be read.
    static void ListColumns(const QString& path, const QString& table, QStringList* names,
                            QStringList* types);
    static void ListColumns(CDatabase* database, const QString& table, QStringList* names,
                            QStringList* types, QList<int>* textLengths = nullptr);
    // A declared type text as a canonical type word.
    static QString TypeWord(const QString& typeText);
    // A SQLite column's declared type as a type word.
    static QString SqliteTypeWord(const QString& declared);
    // Sets a cell (of its type word) from a field an Access file gives as
    // text, trimmed, or null: the typed value, and the input of the one
    // conversion (a Yes/No field is a boolean; an integer or real that reads
    // as its type a number; anything else its text). textLength: the longest
    // text kept.
    static void SetFromAccessText(CAccessValue* cell, const QString& text, bool isNull, int textLength);

private:
    struct Cursor;
    // The open table's columns in select order: cell, kind and text length.
    enum class Kind { Integer, Double, Boolean, Text };
    struct Bound
    {
        CAccessValue* cell = nullptr;
        Kind kind = Kind::Text;
        int textLength = 0;
        // A text column's last value as read: the same bytes again keep the
        // cell's text as it is.
        QByteArray lastBytes;
        bool lastValid = false;
        // Short texts decoded lately (codes that come back row after row),
        // each with its cut flag.
        struct Recent
        {
            QByteArray bytes;
            QString text;
            bool cut = false;
        };
        std::array<Recent, 8> recent;
        int recentCount = 0;
        int recentNext = 0;
    };

    bool openOn(CDatabase* database, QString* error);
    bool readRow();
    void readSqliteValue(const sqlite::Statement& st, int column, Bound& bound);
    QString failureText(sqlite::Connection* connection) const;
    // The columns of a SQLite table (or view) with their declared types, and
    // with kind "table", "view" or empty when there is no such name.
    static bool sqliteColumns(sqlite::Connection* connection, const QString& table, QStringList* names,
                              QStringList* declared, QString* kind);
    void report(const QString& message);

    QString m_path;
    QString m_table;
    QStringList m_columns;
    std::map<QString, std::unique_ptr<CAccessValue>> m_cells;
    std::map<QString, int> m_textLengths;
    int m_defaultTextLength = 1024;

    CDatabase* m_database = nullptr;
    std::unique_ptr<CDatabase> m_ownDatabase;
    std::unique_ptr<Cursor> m_cursor;
    std::map<QString, int> m_realTextLengths;
    std::vector<Bound> m_bound;
    bool m_open = false;
    bool m_byStoredType = false;
    bool m_eof = true;
    bool m_adding = false;
    QString m_lastError;
    QString m_refusal;
};
