#pragma once
// One open database file. A SQLite file goes through the SQLite library; an
// Access file (".mdb") is read, never written, through libmdb. The file's
// first bytes choose. A file opened read only is never changed. Nothing here
// throws: a failing call returns false and GetError() tells why.

#include "platform/mdb/Mdb.h"
#include "platform/sqlite/Sqlite.h"

#include <QString>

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
    // cursor-library requests have no meaning for these files. A file that
    // another program holds locked is waited for a few seconds, then refused
    // (IsLocked()).
    bool Open(const QString& dataSource, bool exclusive = false, bool readOnly = false,
              const QString& connect = QString(), bool useCursorLib = true);
    void Close();
    bool IsOpen() const { return m_kind != Kind::None; }
    Kind GetKind() const { return m_kind; }
    bool IsReadOnly() const { return m_kind == Kind::Access || m_readOnly; }
    // The path of the open file.
    QString GetDatabaseName() const { return m_path; }
    // Why the last call failed: one sentence, which names no path unless
    // the file is locked, changed while it was read, or something lies in
    // the way of its journal.
    QString GetError() const { return m_error; }
    // The last open failed because another program holds the file locked.
    bool IsLocked() const { return m_locked; }

    // At the end of a read: false, with the message of a file that changed
    // while it was being read, when the file read in place changed since it
    // was opened.
    bool ReadUnchanged();

    // Runs one statement that returns no rows.
    bool ExecuteSQL(const QString& sql);

    // Creates an empty SQLite database file. Access files cannot be created:
    // a path ending in ".mdb" is refused.
    static bool CreateDatabaseFile(const QString& path, QString* error);
    // The message of a file that another program holds locked.
    static QString LockedText(const QString& path);
    // The message of a file that is no file of the database's own where its
    // journal or log goes (such as another user's link); empty when none is.
    static QString InTheWayText(const QString& path);
    // The message of a file that changed while it was being read.
    static QString ChangedText(const QString& path);

    sqlite::Connection* Sqlite() { return m_kind == Kind::Sqlite ? &m_sqlite : nullptr; }
    mdb::File* Mdb() { return m_kind == Kind::Access ? &m_mdb : nullptr; }

private:
    bool fail(const QString& message);
    // Opens the file that fd holds (opened through the readers' check):
    // its first bytes choose the library; false with the reason set.
    bool openOn(int fd, const QString& path, bool readOnly);
    // Why SQLite refused the file, in the user's words.
    QString sqliteReason(const QString& path) const;

    Kind m_kind = Kind::None;
    bool m_readOnly = false;
    bool m_locked = false;
    QString m_path;
    QString m_error;
    sqlite::Connection m_sqlite;
    mdb::File m_mdb;
};
