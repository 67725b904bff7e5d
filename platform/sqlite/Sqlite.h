#pragma once
// A thin layer over the SQLite C library: one connection, statements on it,
// values read in place. Nothing here throws; a failing call returns false and
// leaves SQLite's message in Error().

#include "platform/PrivateCopy.h"

#include <QByteArray>
#include <QString>

#include <QElapsedTimer>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace sqlite {

enum class OpenMode {
    ReadOnly,    // never writes the file nor anything beside it, never opens it
                 // by name: it is read through its descriptor or from private
                 // copies (OpenCopy)
    ReadWrite,   // the file must exist
    Create,      // makes the file when it is missing
};

// Why the last open or step failed, beyond SQLite's own message.
enum class Failure {
    None,
    Locked,
    TimedOut,
    Damaged,       // the file's pages or schema are malformed
    NotDatabase,   // no database header, or a damaged one
    HotJournal,    // a writer stopped part way; its journal must be rolled back
    Denied,        // the system refused access
    Unreadable,    // the file could not be opened or read
    Changed,       // the file changed while it was read (another program writes it)
    Other,
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file. A file that another program holds locked is waited for
    // at most the lock wait, then the call (or the first statement) fails with
    // Failure::Locked. A side file (-wal, -journal) that is no regular file
    // is refused.
    bool Open(const QString& path, OpenMode mode);
    // Opens for reading only the file that fd holds (a descriptor that
    // OpenFileForReading gave for path). When no log and no journal to roll
    // back lies beside it, SQLite reads the file itself through that
    // descriptor, whatever its size, holding a reader's lock on it while the
    // connection is open; a read after the file changed fails with
    // Failure::Changed. Else SQLite reads private copies of it and of the log
    // and journal beside it, each of them opened through the same check,
    // copied from its descriptor and refused past maxSize bytes. The copies
    // are removed when the connection closes.
    bool OpenCopy(int fd, const QString& path, qint64 maxSize);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // At the end of a read of a file read in place: false, with
    // Failure::Changed and the error set, when the file changed since it was
    // opened (its size, its times, or its header's change counter moved).
    // True for a file read from copies.
    bool ReadUnchanged();
    // Runs statements that return no rows.
    bool Execute(const QString& sql);
    QString Error() const { return m_error; }
    Failure LastFailure() const { return m_failure; }

    // No statement may work longer than this between two rows it delivers;
    // past it the statement stops with Failure::TimedOut. 0 lifts the bound.
    void SetWorkLimit(int milliseconds) { m_workLimit = milliseconds; }
    int WorkLimit() const { return m_workLimit; }
    // How long a locked file is waited for.
    static constexpr int kLockWaitMs = 3000;
    static constexpr int kDefaultWorkLimitMs = 5000;

    sqlite3* Handle() const { return m_db; }
    // Called by statements: sets the error and its kind from a result code.
    void SetError(int rc, const QString& message);
    void ClearError()
    {
        m_error.clear();
        m_failure = Failure::None;
    }
    void SetError(const QString& message)
    {
        m_error = message;
        m_failure = Failure::Other;
    }
    // Restarts the clock of the work bound: a new call into SQLite. The clock
    // itself starts at the call's first progress check, so a short call
    // costs no clock reading.
    void RestartWorkClock() { ++m_call; }

private:
    static int progress(void* self);
    // Copies the file and the side files SQLite would read into m_copy; the
    // path of the copy, or empty with the error set. The caller holds a
    // reader's lock on fd and gives the side files it opened (or -1), which
    // are closed here.
    QString privateCopy(int fd, const QString& path, qint64 maxSize, int log, int journal);
    // Opens the file of fd itself, read only and unchanging, through a
    // descriptor of its own.
    bool openInPlace(int fd);
    bool openFile(const QString& file, OpenMode mode);
    bool openUri(const QByteArray& uri, OpenMode mode);
    bool inPlaceChanged() const;
    void setChanged();

    sqlite3* m_db = nullptr;
    QString m_error;
    Failure m_failure = Failure::None;
    CPrivateCopy m_copy;   // the private copies read, if any
    int m_inPlace = -1;    // the file read in place, if any, and how it was then
    qint64 m_inPlaceSize = -1;
    qint64 m_inPlaceModified = 0;
    qint64 m_inPlaceChanged = 0;
    qint64 m_inPlaceCounter = -1;   // the header's change counter at the open
    int m_workLimit = kDefaultWorkLimitMs;
    quint64 m_call = 0;
    quint64 m_clockCall = ~quint64(0);
    QElapsedTimer m_clock;
};

// The storage class of a value.
enum class ValueType { Null, Integer, Float, Text, Blob };

// One value of a statement's current row, valid until the next step: its
// parts are read through the one handle, without the statement's checks on
// each call. A connection is used from one thread only (it is opened without
// SQLite's own locking), which such a handle needs.
class Cell
{
public:
    ValueType Type() const;
    qint64 Int64() const;
    double Double() const;
    // The value as UTF-8 text (numbers as SQLite writes them).
    QByteArrayView Text() const;

private:
    friend class Statement;
    explicit Cell(sqlite3_value* value) : m_value(value) {}
    sqlite3_value* m_value;
};

class Statement
{
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepare(const QString& sql);
    bool IsValid() const { return m_stmt != nullptr; }
    // Moves to the next row: true with *row false after the last one.
    bool Step(bool* row);
    // Runs a prepared statement that returns no rows, then makes it ready
    // to run again with new parameters.
    bool Execute();

    // Values of the current row, columns from 0.
    int ColumnCount() const;
    ValueType Type(int column) const;
    qint64 Int64(int column) const;
    double Double(int column) const;
    // The value as UTF-8 text (numbers as SQLite writes them); valid until
    // the next step.
    QByteArrayView Text(int column) const;
    // The value of a column of the current row (null when there is no row).
    Cell At(int column) const;

    // Parameters, from 1.
    bool BindNull(int index);
    bool BindInt(int index, qint64 value);
    bool BindDouble(int index, double value);
    bool BindText(int index, const QString& text);

    QString Error() const { return m_error; }
    void Close();

private:
    bool fail(int rc);

    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
};

}  // namespace sqlite
