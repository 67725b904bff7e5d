#include "exchange/access/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The value of one "KEY=value;" entry of a connect text, without regard to case.
QString connectEntry(const QString& connect, const QString& key)
{
    for (const QString& part : connect.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return QString();
}

}  // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    Close();
}

bool CDatabase::fail(const QString& message)
{
    m_error = message;
    return false;
}

void CDatabase::Close()
{
    m_sqlite.Close();
    m_copy.reset();
    m_mdb.Close();
    m_kind = Kind::None;
    m_path.clear();
}

bool CDatabase::Open(const QString& dataSource, bool exclusive, bool readOnly, const QString& connect,
                     bool useCursorLib)
{
    Q_UNUSED(exclusive);
    Q_UNUSED(useCursorLib);
    Close();
    m_error.clear();
    m_locked = false;
    const QString path = dataSource.isEmpty() ? connectEntry(connect, QStringLiteral("DBQ")) : dataSource;
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("The database file '%1' does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The database file '%1' cannot be read: %2.").arg(path, file.errorString()));
    const QByteArray head = file.read(32);
    file.close();

    if (mdb::LooksLikeAccessFile(head)) {
        if (!m_mdb.Open(path))
            return fail(m_mdb.Error());
        m_kind = Kind::Access;
    } else if (head.isEmpty() || head.startsWith(QByteArrayView("SQLite format 3\0", 16))) {
        QString why;
        if (!openSqlite(path, readOnly, &why)) {
            // A WAL database is read with its log's index beside it; where
            // that index cannot be made (a folder the user cannot write), a
            // copy of the file and its log in a private folder is read.
            const QString log = path + QStringLiteral("-wal");
            if (m_locked || !readOnly || !QFileInfo(log).isFile())
                return fail(why);
            m_copy = std::make_unique<QTemporaryDir>();
            const QString copy = m_copy->isValid() ? m_copy->filePath(QStringLiteral("copy.sqlite")) : QString();
            QString copyWhy;
            if (copy.isEmpty() || !QFile::copy(path, copy) || !QFile::copy(log, copy + QStringLiteral("-wal"))
                || !openSqlite(copy, true, &copyWhy)) {
                m_copy.reset();
                return fail(why);
            }
        }
        m_kind = Kind::Sqlite;
    } else {
        return fail(QStringLiteral("'%1' is not a database file.").arg(path));
    }
    m_readOnly = readOnly;
    m_path = path;
    return true;
}

bool CDatabase::ExecuteSQL(const QString& sql)
{
    m_error.clear();
    if (m_kind == Kind::None)
        return fail(QStringLiteral("The database is not open."));
    if (IsReadOnly())
        return fail(QStringLiteral("The database '%1' is open for reading only.").arg(m_path));
    if (!m_sqlite.Execute(sql))
        return fail(m_sqlite.Error());
    return true;
}

bool CDatabase::openSqlite(const QString& path, bool readOnly, QString* why)
{
    m_locked = false;
    if (!m_sqlite.Open(path, readOnly ? sqlite::OpenMode::ReadOnly : sqlite::OpenMode::ReadWrite)) {
        *why = m_sqlite.Error();
        return false;
    }
    // Reading the schema finds a file that is no database, or one that
    // another program holds locked.
    if (!m_sqlite.Execute(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        m_locked = m_sqlite.LastFailure() == sqlite::Failure::Locked;
        *why = m_locked ? LockedText(path) : m_sqlite.Error();
        m_sqlite.Close();
        return false;
    }
    return true;
}

QString CDatabase::LockedText(const QString& path)
{
    return QStringLiteral("The file '%1' is locked by another program. Close it there and try again.").arg(path);
}

bool CDatabase::CreateDatabaseFile(const QString& path, QString* error)
{
    auto failWith = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        return failWith(QStringLiteral("Access database files cannot be created on this system."));
    if (QFileInfo::exists(path))
        return failWith(QStringLiteral("The file '%1' exists already.").arg(path));
    sqlite::Connection connection;
    // Writing the schema version puts a complete header into the new file.
    if (!connection.Open(path, sqlite::OpenMode::Create)
        || !connection.Execute(QStringLiteral("PRAGMA user_version = 1"))) {
        const QString why = connection.Error();
        connection.Close();
        QFile::remove(path);
        return failWith(why);
    }
    return true;
}
