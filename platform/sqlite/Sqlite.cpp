#include "platform/sqlite/Sqlite.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

namespace sqlite {

namespace {

// A name for the file that SQLite reads as a URI, so that options can follow.
QByteArray fileUri(const QString& path, const char* options)
{
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    uri += options;
    return uri;
}

// The header of a database in WAL mode holds 2 as its read or write version.
bool isWalDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    return head.size() == 20 && head.startsWith(QByteArrayView("SQLite format 3\0", 16))
           && (head[18] == 2 || head[19] == 2);
}

// What tells whether a file changed while it was copied.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.exists(), info.size(), info.lastModified()};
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

QString Connection::privateCopy(const QString& path)
{
    const QString log = path + QStringLiteral("-wal");
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        SetError(QStringLiteral("A private copy to read it could not be made: %1.").arg(dir->errorString()));
        return QString();
    }
    const QString copy = dir->filePath(QStringLiteral("copy.sqlite"));
    const QString copyLog = copy + QStringLiteral("-wal");
    // A file another program writes meanwhile is copied again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile::remove(copy);
        QFile::remove(copyLog);
        const FileStamp file = stampOf(path);
        const FileStamp logFile = stampOf(log);
        QFile source(path);
        QFile sourceLog(log);
        if (!source.copy(copy) || (logFile.exists && !sourceLog.copy(copyLog))) {
            const QString why = source.error() != QFileDevice::NoError ? source.errorString() : sourceLog.errorString();
            SetError(QStringLiteral("A private copy to read it could not be made: %1.").arg(why));
            return QString();
        }
        if (stampOf(path) == file && stampOf(log) == logFile) {
            const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            QFile::setPermissions(copy, own);
            if (logFile.exists)
                QFile::setPermissions(copyLog, own);
            m_copy = std::move(dir);
            return copy;
        }
    }
    m_error = QStringLiteral("The file is being written by another program.");
    m_failure = Failure::Locked;
    return QString();
}

bool Connection::Open(const QString& path, OpenMode mode)
{
    Close();
    ClearError();
    if (path.contains(QChar(0))) {
        SetError(QStringLiteral("The file name holds a zero character."));
        return false;
    }
    // Reading a database in WAL mode in place would leave its log and the
    // log's index beside it (or fail where the folder cannot be written):
    // its copy and the copy of its log, committed rows and all, are read.
    QString file = path;
    if (mode == OpenMode::ReadOnly && isWalDatabase(path)) {
        file = privateCopy(path);
        if (file.isEmpty())
            return false;
    }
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
    m_copy.reset();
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
