#include "platform/sqlite/Sqlite.h"

#include "platform/TextFile.h"

#include <QUrl>

#include <sqlite3.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlite {

namespace {

// A name for the file that SQLite reads as a URI, so that options can follow.
QByteArray fileUri(const QString& path, const char* options)
{
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    uri += options;
    return uri;
}

// SQLite's locks on a file (its unix files): bytes past the first gigabyte.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// A lock of the open file itself (not of the process, so that it meets the
// locks of SQLite's connections in this program too). True when taken, or
// when the file system keeps no locks.
bool fileLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
}

// Takes a reader's lock on a database as SQLite does, waiting at most
// wait milliseconds for a writer to finish.
bool readerLock(int fd, int wait)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (fileLock(fd, F_RDLCK, kPendingByte, 1)) {
            const bool shared = fileLock(fd, F_RDLCK, kSharedFirst, kSharedSize);
            fileLock(fd, F_UNLCK, kPendingByte, 1);
            if (shared)
                return true;
        }
        if (clock.elapsed() >= wait)
            return false;
        ::usleep(10000);
    }
}

// What tells whether a file changed while it was copied.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0;   // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString sideFileText(const QString& side, const QString& why)
{
    return QStringLiteral("The file '%1' beside the database cannot be read. %2").arg(side, why);
}

// A file beside the database, opened through the readers' check: its
// descriptor, -1 when there is none, or -2 with *error set.
int openSideFile(const QString& side, QString* error)
{
    QString why;
    bool missing = false;
    const int fd = OpenFileForReading(side, &why, &missing);
    if (fd >= 0 || missing)
        return fd;
    *error = sideFileText(side, why);
    return -2;
}

// Closes the descriptor when it is one.
void closeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Our word for one of SQLite's fundamental types.
ValueType valueType(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return ValueType::Integer;
    case SQLITE_FLOAT:
        return ValueType::Float;
    case SQLITE_TEXT:
        return ValueType::Text;
    case SQLITE_BLOB:
        return ValueType::Blob;
    default:
        return ValueType::Null;
    }
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::SetError(int rc, const QString& message)
{
    m_error = message;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_failure = Failure::Locked;
        break;
    case SQLITE_INTERRUPT:
        m_failure = Failure::TimedOut;
        break;
    case SQLITE_CORRUPT:
        m_failure = Failure::Damaged;
        break;
    case SQLITE_NOTADB:
        m_failure = Failure::NotDatabase;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        m_failure = Failure::Denied;
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        m_failure = Failure::Unreadable;
        break;
    default:
        m_failure = rc == SQLITE_READONLY_ROLLBACK ? Failure::HotJournal : Failure::Other;
        break;
    }
}

int Connection::progress(void* self)
{
    auto* c = static_cast<Connection*>(self);
    if (c->m_clockCall != c->m_call) {
        c->m_clockCall = c->m_call;
        c->m_clock.start();
        return 0;
    }
    return c->m_workLimit > 0 && c->m_clock.elapsed() > c->m_workLimit ? 1 : 0;
}

QString Connection::privateCopy(int fd, const QString& path, qint64 maxSize)
{
    if (!readerLock(fd, kLockWaitMs)) {
        m_error = QStringLiteral("The file is locked by another program.");
        m_failure = Failure::Locked;
        return QString();
    }
    const QString logName = path + QStringLiteral("-wal");
    const QString journalName = path + QStringLiteral("-journal");
    QString copy;
    // A file another program writes meanwhile (its log) is copied again.
    for (int attempt = 0; attempt < 3 && copy.isEmpty(); ++attempt) {
        m_copy.Remove();
        QString why;
        const int log = openSideFile(logName, &why);
        int journal = log == -2 ? -1 : openSideFile(journalName, &why);
        // A journal that a writer is filling is no journal to roll back:
        // left out. Holding the writer's lock byte keeps one from starting.
        if (journal >= 0 && !fileLock(fd, F_RDLCK, kReservedByte, 1)) {
            ::close(journal);
            journal = -1;
        }
        const FileStamp file = stampOf(fd);
        const FileStamp logFile = stampOf(log);
        QString made;
        if (log != -2 && journal != -2)
            made = m_copy.Add(fd, QStringLiteral("copy.sqlite"), maxSize, &why);
        const struct
        {
            int fd;
            const QString& name;
            QString copy;
        } sides[] = {{log, logName, QStringLiteral("copy.sqlite-wal")},
                     {journal, journalName, QStringLiteral("copy.sqlite-journal")}};
        for (const auto& side : sides) {
            if (!made.isEmpty() && side.fd >= 0 && m_copy.Add(side.fd, side.copy, maxSize, &why).isEmpty()) {
                made.clear();
                why = sideFileText(side.name, why);
            }
        }
        const bool same = stampOf(fd) == file && stampOf(log) == logFile;
        fileLock(fd, F_UNLCK, kReservedByte, 1);
        closeFile(log);
        closeFile(journal);
        if (made.isEmpty()) {
            m_copy.Remove();
            fileLock(fd, F_UNLCK, 0, 0);
            SetError(why);
            return QString();
        }
        if (same)
            copy = made;
    }
    fileLock(fd, F_UNLCK, 0, 0);
    if (copy.isEmpty()) {
        m_copy.Remove();
        m_error = QStringLiteral("The file is being written by another program.");
        m_failure = Failure::Locked;
    }
    return copy;
}

bool Connection::Open(const QString& path, OpenMode mode)
{
    Close();
    ClearError();
    if (path.contains(QChar(0))) {
        SetError(QStringLiteral("The file name holds a zero character."));
        return false;
    }
    if (mode == OpenMode::ReadOnly) {
        QString why;
        const int fd = OpenFileForReading(path, &why);
        if (fd < 0) {
            SetError(why);
            return false;
        }
        const bool ok = OpenCopy(fd, path, kMaxImportFileSize);
        ::close(fd);
        return ok;
    }
    // SQLite opens these itself: a side file that would hold it up is
    // refused first.
    for (const QString& side : {path + QStringLiteral("-wal"), path + QStringLiteral("-journal")}) {
        QString why;
        const int fd = openSideFile(side, &why);
        closeFile(fd);
        if (fd == -2) {
            SetError(why);
            return false;
        }
    }
    return openFile(path, mode);
}

bool Connection::OpenCopy(int fd, const QString& path, qint64 maxSize)
{
    Close();
    ClearError();
    // Reading the file in place would leave a WAL database's log and the
    // log's index beside it (or fail where the folder cannot be written),
    // and SQLite would open the file and its journal by name again: the
    // copies are read, committed rows of the log and all.
    const QString copy = privateCopy(fd, path, maxSize);
    return !copy.isEmpty() && openFile(copy, OpenMode::ReadOnly);
}

bool Connection::openFile(const QString& file, OpenMode mode)
{
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const char* options = "";
    switch (mode) {
    case OpenMode::ReadOnly:
        // Read only: no journal is rolled back, no log is checkpointed into
        // the file or deleted.
        flags |= SQLITE_OPEN_READONLY;
        options = "?mode=ro";
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        options = "?mode=rw";
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        options = "?mode=rwc";
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(fileUri(file, options).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        SetError(db ? sqlite3_extended_errcode(db) : rc,
                 db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        Close();
        return false;
    }
    m_db = db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kLockWaitMs);
    sqlite3_progress_handler(db, 10000, &Connection::progress, this);
    if (mode == OpenMode::ReadOnly)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Files from elsewhere: no triggers or views run code of the file's choosing
    // beyond plain SQL, and no extension is loaded.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return true;
}

void Connection::Close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_copy.Remove();
}

bool Connection::Execute(const QString& sql)
{
    if (!m_db) {
        SetError(QStringLiteral("The database is not open."));
        return false;
    }
    ClearError();
    RestartWorkClock();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SetError(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement::Statement(Connection& connection) : m_connection(connection) {}

Statement::~Statement()
{
    Close();
}

void Statement::Close()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

bool Statement::fail(int rc)
{
    sqlite3* db = m_connection.Handle();
    m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    m_connection.SetError(rc, m_error);
    return false;
}

bool Statement::Prepare(const QString& sql)
{
    Close();
    m_error.clear();
    if (!m_connection.IsOpen()) {
        m_error = QStringLiteral("The database is not open.");
        m_connection.SetError(m_error);
        return false;
    }
    m_connection.ClearError();
    m_connection.RestartWorkClock();
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_connection.Handle(), text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        Close();
        return fail(rc);
    }
    if (!m_stmt) {
        m_error = QStringLiteral("The statement is empty.");
        m_connection.SetError(m_error);
        return false;
    }
    return true;
}

bool Statement::Step(bool* row)
{
    *row = false;
    if (!m_stmt)
        return false;
    m_connection.RestartWorkClock();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        *row = true;
        return true;
    }
    if (rc == SQLITE_DONE)
        return true;
    return fail(rc);
}

bool Statement::Execute()
{
    bool row = false;
    bool ok = Step(&row);
    while (ok && row)
        ok = Step(&row);
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    return ok;
}

int Statement::ColumnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

ValueType Statement::Type(int column) const
{
    return valueType(m_stmt ? sqlite3_column_type(m_stmt, column) : SQLITE_NULL);
}

qint64 Statement::Int64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double Statement::Double(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

QByteArrayView Statement::Text(int column) const
{
    if (!m_stmt)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? QByteArrayView(text, size) : QByteArrayView();
}

Cell Statement::At(int column) const
{
    return Cell(m_stmt ? sqlite3_column_value(m_stmt, column) : nullptr);
}

ValueType Cell::Type() const
{
    return valueType(m_value ? sqlite3_value_type(m_value) : SQLITE_NULL);
}

qint64 Cell::Int64() const
{
    return m_value ? sqlite3_value_int64(m_value) : 0;
}

double Cell::Double() const
{
    return m_value ? sqlite3_value_double(m_value) : 0.0;
}

QByteArrayView Cell::Text() const
{
    if (!m_value)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(m_value));
    const int size = sqlite3_value_bytes(m_value);
    return text ? QByteArrayView(text, size) : QByteArrayView();
}

bool Statement::BindNull(int index)
{
    const int rc = m_stmt ? sqlite3_bind_null(m_stmt, index) : SQLITE_MISUSE;
    return rc == SQLITE_OK || fail(rc);
}

bool Statement::BindInt(int index, qint64 value)
{
    const int rc = m_stmt ? sqlite3_bind_int64(m_stmt, index, value) : SQLITE_MISUSE;
    return rc == SQLITE_OK || fail(rc);
}

bool Statement::BindDouble(int index, double value)
{
    const int rc = m_stmt ? sqlite3_bind_double(m_stmt, index, value) : SQLITE_MISUSE;
    return rc == SQLITE_OK || fail(rc);
}

bool Statement::BindText(int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const int rc = m_stmt ? sqlite3_bind_text64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                                SQLITE_TRANSIENT, SQLITE_UTF8)
                          : SQLITE_MISUSE;
    return rc == SQLITE_OK || fail(rc);
}

}  // namespace sqlite
