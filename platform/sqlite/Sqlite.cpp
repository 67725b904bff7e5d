#include "platform/sqlite/Sqlite.h"

#include "platform/TextFile.h"

#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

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

// What tells whether a file changed while it was copied or read: its size,
// its modification time, and the time its inode last changed, which a
// writer that puts the old modification time back changes too.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0;   // nanoseconds
    qint64 changed = 0;    // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The change counter of a database's header (bytes 24 to 27), which every
// writer that commits moves; -1 when it cannot be read.
qint64 changeCounterOf(int fd)
{
    unsigned char bytes[4];
    ssize_t n;
    do
        n = ::pread(fd, bytes, sizeof bytes, 24);
    while (n < 0 && errno == EINTR);
    if (n != ssize_t(sizeof bytes))
        return -1;
    return qint64(bytes[0]) << 24 | qint64(bytes[1]) << 16 | qint64(bytes[2]) << 8 | qint64(bytes[3]);
}

// Reading a checked file in place: a read-only VFS whose main database is
// an open descriptor, named "/.tavro-fd/<descriptor>". SQLite opens no name
// of the file system for it (its temporary files aside, which go to the
// default VFS); locks are the caller's, and the file is read as unchanging.
// A read that finds the file changed since it was opened fails.
constexpr char kFdVfsName[] = "tavro-fd";
constexpr char kFdPrefix[] = "/.tavro-fd/";

struct FdFile
{
    sqlite3_file base;
    int fd;
    FileStamp stamp;
    qint64 counter;   // the header's change counter
};

sqlite3_vfs* defaultVfs()
{
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

bool isFdName(const char* name)
{
    return name && std::strncmp(name, kFdPrefix, sizeof kFdPrefix - 1) == 0;
}

int fdClose(sqlite3_file* f)
{
    ::close(reinterpret_cast<FdFile*>(f)->fd);
    return SQLITE_OK;
}

int fdRead(sqlite3_file* f, void* into, int amount, sqlite3_int64 offset)
{
    auto* file = reinterpret_cast<FdFile*>(f);
    char* to = static_cast<char*>(into);
    int got = 0;
    while (got < amount) {
        const ssize_t n = ::pread(file->fd, to + got, size_t(amount - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SQLITE_IOERR_READ;
        if (n == 0)
            break;
        got += int(n);
    }
    // Looked at after the read: a write during it shows too, also one in
    // the same tick of the file system's clock, which leaves the times as
    // they were, when a writer committed.
    if (stampOf(file->fd) != file->stamp || changeCounterOf(file->fd) != file->counter)
        return SQLITE_IOERR_READ;
    if (got < amount) {
        std::memset(to + got, 0, size_t(amount - got));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int fdWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int fdTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int fdSync(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int fdFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    const FileStamp now = stampOf(reinterpret_cast<FdFile*>(f)->fd);
    *size = now.size;
    return now.size < 0 ? SQLITE_IOERR_FSTAT : SQLITE_OK;
}

int fdLock(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int fdCheckReservedLock(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}

int fdFileControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}

int fdSectorSize(sqlite3_file*)
{
    return 4096;
}

int fdDeviceCharacteristics(sqlite3_file*)
{
    return SQLITE_IOCAP_IMMUTABLE;
}

const sqlite3_io_methods kFdMethods = {
    1,           fdClose, fdRead,      fdWrite,          fdTruncate,          fdSync,
    fdFileSize,  fdLock,  fdLock,      fdCheckReservedLock, fdFileControl, fdSectorSize,
    fdDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int fdOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    f->pMethods = nullptr;
    if (!isFdName(name))
        return defaultVfs()->xOpen(defaultVfs(), name, f, flags, outFlags);
    if (!(flags & SQLITE_OPEN_MAIN_DB) || (flags & (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)))
        return SQLITE_CANTOPEN;
    bool ok = false;
    const int from = QByteArray(name + sizeof kFdPrefix - 1).toInt(&ok);
    const int fd = ok ? ::fcntl(from, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return SQLITE_CANTOPEN;
    auto* file = reinterpret_cast<FdFile*>(f);
    file->fd = fd;
    file->stamp = stampOf(fd);
    file->counter = changeCounterOf(fd);
    f->pMethods = &kFdMethods;
    if (outFlags)
        *outFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    return SQLITE_OK;
}

int fdDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return isFdName(name) ? SQLITE_IOERR_DELETE : defaultVfs()->xDelete(defaultVfs(), name, syncDir);
}

int fdAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    if (!isFdName(name))
        return defaultVfs()->xAccess(defaultVfs(), name, flags, out);
    *out = 0;   // nothing lies beside a descriptor
    return SQLITE_OK;
}

int fdFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    if (!isFdName(name))
        return defaultVfs()->xFullPathname(defaultVfs(), name, size, out);
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

void* fdDlOpen(sqlite3_vfs*, const char*)
{
    return nullptr;   // no extension is loaded
}

void fdDlError(sqlite3_vfs*, int size, char* out)
{
    sqlite3_snprintf(size, out, "no extensions");
}

void (*fdDlSym(sqlite3_vfs*, void*, const char*))(void)
{
    return nullptr;
}

void fdDlClose(sqlite3_vfs*, void*) {}

int fdRandomness(sqlite3_vfs*, int n, char* out)
{
    return defaultVfs()->xRandomness(defaultVfs(), n, out);
}

int fdSleep(sqlite3_vfs*, int microseconds)
{
    return defaultVfs()->xSleep(defaultVfs(), microseconds);
}

int fdCurrentTime(sqlite3_vfs*, double* now)
{
    return defaultVfs()->xCurrentTime(defaultVfs(), now);
}

int fdGetLastError(sqlite3_vfs*, int size, char* out)
{
    return defaultVfs()->xGetLastError ? defaultVfs()->xGetLastError(defaultVfs(), size, out) : 0;
}

int fdCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return defaultVfs()->xCurrentTimeInt64(defaultVfs(), now);
}

// The VFS, registered once (not as the default).
bool registerFdVfs()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        static sqlite3_vfs vfs{};
        sqlite3_vfs* base = defaultVfs();
        if (!base)
            return;
        vfs.iVersion = 2;
        vfs.szOsFile = std::max(int(sizeof(FdFile)), base->szOsFile);
        vfs.mxPathname = base->mxPathname;
        vfs.zName = kFdVfsName;
        vfs.xOpen = fdOpen;
        vfs.xDelete = fdDelete;
        vfs.xAccess = fdAccess;
        vfs.xFullPathname = fdFullPathname;
        vfs.xDlOpen = fdDlOpen;
        vfs.xDlError = fdDlError;
        vfs.xDlSym = fdDlSym;
        vfs.xDlClose = fdDlClose;
        vfs.xRandomness = fdRandomness;
        vfs.xSleep = fdSleep;
        vfs.xCurrentTime = fdCurrentTime;
        vfs.xGetLastError = fdGetLastError;
        vfs.xCurrentTimeInt64 = fdCurrentTimeInt64;
        registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    });
    return registered;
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
    // A file read in place that changed meanwhile: whatever went wrong
    // after, the change is the reason.
    if (m_failure != Failure::TimedOut && m_failure != Failure::None && inPlaceChanged())
        setChanged();
}

bool Connection::inPlaceChanged() const
{
    return m_inPlace >= 0
           && (stampOf(m_inPlace) != FileStamp{m_inPlaceSize, m_inPlaceModified, m_inPlaceChanged}
               || changeCounterOf(m_inPlace) != m_inPlaceCounter);
}

void Connection::setChanged()
{
    m_failure = Failure::Changed;
    m_error = QStringLiteral("The file changed while it was being read.");
}

bool Connection::ReadUnchanged()
{
    if (!inPlaceChanged())
        return true;
    setChanged();
    return false;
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

QString Connection::privateCopy(int fd, const QString& path, qint64 maxSize, int firstLog, int firstJournal)
{
    const QString logName = path + QStringLiteral("-wal");
    const QString journalName = path + QStringLiteral("-journal");
    QString copy;
    // A file another program writes meanwhile (its log) is copied again.
    for (int attempt = 0; attempt < 3 && copy.isEmpty(); ++attempt) {
        m_copy.Remove();
        QString why;
        // The first time, the side files opened already; then afresh.
        const int log = attempt == 0 ? firstLog : openSideFile(logName, &why);
        int journal = attempt == 0 ? firstJournal : log == -2 ? -1 : openSideFile(journalName, &why);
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
        setChanged();
    }
    return copy;
}

namespace {

// The log and the journal beside the database, opened through the readers'
// check (each -1 when there is none; *error set and false when one does not
// pass it), and whether the log must be applied to read it. A journal is
// left out (closed) unless it is hot: one that holds changes (not empty, its
// header not cleared) that no writer is filling, which must be rolled back
// before the file can be read; *hot tells, and the read is refused. The
// caller holds a reader's lock on fd.
bool openSideFiles(int fd, const QString& path, int* log, int* journal, bool* apply, bool* hot, QString* error)
{
    *journal = -1;
    *hot = false;
    *log = openSideFile(path + QStringLiteral("-wal"), error);
    if (*log == -2)
        return false;
    *journal = openSideFile(path + QStringLiteral("-journal"), error);
    if (*journal == -2) {
        closeFile(*log);
        return false;
    }
    *apply = *log >= 0;
    if (*journal >= 0) {
        struct stat st;
        const bool empty = ::fstat(*journal, &st) == 0 && st.st_size == 0;
        // A journal kept after a commit starts with a cleared header.
        char first = 0;
        const bool cleared = empty || ::pread(*journal, &first, 1, 0) != 1 || first == 0;
        // A writer that holds its lock byte fills the journal: the file
        // itself stays as it was while the reader's lock is held.
        const bool writer = !fileLock(fd, F_RDLCK, kReservedByte, 1);
        if (!writer)
            fileLock(fd, F_UNLCK, kReservedByte, 1);
        *hot = !cleared && !writer && stampOf(fd).size > 0;
        closeFile(*journal);
        *journal = -1;
    }
    return true;
}

}  // namespace

bool Connection::openInPlace(int fd)
{
    if (!registerFdVfs()) {
        SetError(QStringLiteral("The database could not be read in place."));
        return false;
    }
    m_inPlace = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_inPlace < 0) {
        SetError(SQLITE_CANTOPEN, qt_error_string(errno) + u'.');
        return false;
    }
    const FileStamp stamp = stampOf(m_inPlace);
    m_inPlaceSize = stamp.size;
    m_inPlaceModified = stamp.modified;
    m_inPlaceChanged = stamp.changed;
    m_inPlaceCounter = changeCounterOf(m_inPlace);
    // Unchanging: no lock of SQLite's own, no journal or log looked for.
    return openUri(QByteArray("file:") + kFdPrefix + QByteArray::number(m_inPlace) + "?vfs=" + kFdVfsName
                       + "&immutable=1&mode=ro",
                   OpenMode::ReadOnly);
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
    if (!readerLock(fd, kLockWaitMs)) {
        m_error = QStringLiteral("The file is locked by another program.");
        m_failure = Failure::Locked;
        return false;
    }
    QString why;
    int log = -1;
    int journal = -1;
    bool apply = false;
    bool hot = false;
    if (!openSideFiles(fd, path, &log, &journal, &apply, &hot, &why)) {
        fileLock(fd, F_UNLCK, 0, 0);
        SetError(why);
        return false;
    }
    // Refused before anything is copied: a read only connection cannot roll
    // the journal back.
    if (hot) {
        closeFile(log);
        fileLock(fd, F_UNLCK, 0, 0);
        SetError(SQLITE_READONLY_ROLLBACK, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY_ROLLBACK)));
        return false;
    }
    // Nothing beside it to apply: the file itself is read, and the reader's
    // lock kept while the connection is open keeps writers from it.
    if (!apply) {
        closeFile(log);
        closeFile(journal);
        if (openInPlace(fd))
            return true;
        fileLock(fd, F_UNLCK, 0, 0);
        return false;
    }
    // SQLite reading the file in place with its log would leave the log's
    // index beside it (or fail where the folder cannot be written), and
    // would open the file and its journal by name again: the copies are
    // read, committed rows of the log and all.
    const QString copy = privateCopy(fd, path, maxSize, log, journal);
    return !copy.isEmpty() && openFile(copy, OpenMode::ReadOnly);
}

bool Connection::openFile(const QString& file, OpenMode mode)
{
    // Read only: no journal is rolled back, no log is checkpointed into
    // the file or deleted.
    const char* options = mode == OpenMode::ReadOnly ? "?mode=ro" : mode == OpenMode::ReadWrite ? "?mode=rw" : "?mode=rwc";
    return openUri(fileUri(file, options), mode);
}

bool Connection::openUri(const QByteArray& uri, OpenMode mode)
{
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    // A file written is never reached through a link (one that another
    // user put under the name would lead the writes to a file of hers).
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &db, flags, nullptr);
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
    if (m_inPlace >= 0) {
        ::close(m_inPlace);
        m_inPlace = -1;
    }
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
