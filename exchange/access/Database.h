#pragma once
// One open database file. A SQLite file goes through unixODBC and its SQLite
// driver; an Access file (".mdb") is read, never written, through libmdb. The
// file's first bytes choose. Nothing here throws: a failing call returns
// false and GetError() tells why.

#include "platform/mdb/Mdb.h"
#include "platform/odbc/Odbc.h"

#include <QString>

#include <memory>

class CDatabase
{
public:
    enum class Kind { None, Sqlite, Access };

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens the database file named by dataSource or, when that is empty, by
    // the DBQ entry of connect. The file must exist. Exclusive and
    // cursor-library requests have no meaning for these files.
    bool Open(const QString& dataSource, bool exclusive = false, bool readOnly = false,
              const QString& connect = QString(), bool useCursorLib = true);
    void Close();
    bool IsOpen() const { return m_kind != Kind::None; }
    Kind GetKind() const { return m_kind; }
    bool IsReadOnly() const { return m_kind == Kind::Access || m_readOnly; }
    // The path of the open file.
    QString GetDatabaseName() const { return m_path; }
    QString GetError() const { return m_error; }

    // Runs one statement that returns no rows.
    bool ExecuteSQL(const QString& sql);

    // Creates an empty SQLite database file. Access files cannot be created:
    // a path ending in ".mdb" is refused.
    static bool CreateDatabaseFile(const QString& path, QString* error);

    odbc::Connection* Odbc() { return m_kind == Kind::Sqlite ? &m_odbc : nullptr; }
    mdb::File* Mdb() { return m_kind == Kind::Access ? &m_mdb : nullptr; }

private:
    bool fail(const QString& message);

    Kind m_kind = Kind::None;
    bool m_readOnly = false;
    QString m_path;
    QString m_error;
    odbc::Connection m_odbc;
    mdb::File m_mdb;
};
