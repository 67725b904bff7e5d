/*
 * Opens one database file as SQLite or Access and turns the libraries' failures into messages for
 * the user. Open settles the path, gets a descriptor and hands it to openOn, which picks the
 * library from the leading bytes and sets m_kind last. The other calls go by m_kind, so it must
 * stay None until a library has accepted the file. Failures pass through fail(), which leaves the
 * text for GetError(); the two static file helpers work without an open database.
 */
#include "exchange/access/Database.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The value of one "KEY=value;" entry of a connect text, without regard to case.
QString connectEntry(const QString& connect, const QString& key)
{
    // The first matching entry wins. Only the key is trimmed, and the split is at the first equals
    // sign, so " dbq =/a/b=c.db" gives "/a/b=c.db". A semicolon ends the value even inside a path.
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

// Leaves m_error and m_locked alone, so the reason for an earlier failure outlives the close.
void CDatabase::Close()
{
    m_sqlite.Close();
    m_mdb.Close();
    m_kind = Kind::None;
    m_path.clear();
}

bool CDatabase::Open(const QString& dataSource, bool exclusive, bool readOnly, const QString& connect,
                     bool useCursorLib)
{
    Q_UNUSED(exclusive);
    Q_UNUSED(useCursorLib);
    // The previous database is given up before the new name is looked at, so a failed Open leaves
    // nothing open.
    Close();
    m_error.clear();
    m_locked = false;
    const QString path = dataSource.isEmpty() ? connectEntry(connect, QStringLiteral("DBQ")) : dataSource;
    if (path.isEmpty())
        return fail(QStringLiteral("No database file was named."));
    // System calls end a name at its first zero character, so such a path would reach a different,
    // shorter name.
    if (path.contains(QChar(0)))
        return fail(QStringLiteral("The file name holds a zero character."));
    // Only a regular file, opened without waiting: a pipe or a device cannot
    // hold the read. Whatever is read of it is read from this descriptor.
    QString why;
    const int fd = OpenFileForReading(path, &why);
    if (fd < 0)
        return fail(why);
    const bool ok = openOn(fd, path, readOnly);
    ::close(fd);
    if (!ok)
        return false;
    // Set only on success. An Access file counts as read only whatever was asked, through
    // IsReadOnly().
    m_readOnly = readOnly;
    m_path = path;
    return true;
}

bool CDatabase::openOn(int fd, const QString& path, bool readOnly)
{
    QByteArray head;
    QString why;
    if (!ReadOpenedFile(fd, 32, &head, &why, false))
        return fail(why);
    if (mdb::LooksLikeAccessFile(head)) {
        // An Access file is taken into memory whole, up to the size limit, and parsed from those
        // bytes.
        QByteArray bytes;
        if (!ReadOpenedFile(fd, kMaxImportFileSize, &bytes, &why))
            return fail(why);
        if (!m_mdb.OpenData(bytes, QStringLiteral("'%1'").arg(path)))
            return fail(m_mdb.Error());
        m_kind = Kind::Access;
        return true;
    }
    // An empty file passes, because SQLite takes a file of zero length as a database without
    // tables. The length 16 is given explicitly since the signature is 15 characters plus a zero
    // byte that belongs to it.
    if (!head.isEmpty() && !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return fail(QStringLiteral("The file is not a database."));
    m_locked = false;
    // Reading the schema finds a file that is no database, or one that
    // another program holds locked.
    const bool opened = readOnly ? m_sqlite.OpenCopy(fd, path, kMaxImportFileSize)
                                 : m_sqlite.Open(path, sqlite::OpenMode::ReadWrite);
    if (!opened || !m_sqlite.Execute(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // The failure and its text are taken while the connection is still open; Close comes
        // after.
        m_locked = m_sqlite.LastFailure() == sqlite::Failure::Locked;
        why = m_locked ? LockedText(path) : sqliteReason(path);
        m_sqlite.Close();
        return fail(why);
    }
    m_kind = Kind::Sqlite;
    return true;
}

bool CDatabase::ReadUnchanged()
{
    // Only SQLite has something to check here. An Access file was read into memory by Open, so it
    // passes, as does a closed database.
    if (m_kind == Kind::Sqlite && !m_sqlite.ReadUnchanged())
        return fail(ChangedText(m_path));
    return true;
}

bool CDatabase::ExecuteSQL(const QString& sql)
{
    m_error.clear();
    if (m_kind == Kind::None)
        return fail(QStringLiteral("The database is not open."));
    // This also turns away Access files, so below this point the database is SQLite.
    if (IsReadOnly())
        return fail(QStringLiteral("The database '%1' is open for reading only.").arg(m_path));
    if (!m_sqlite.Execute(sql)) {
        // Looked up only after a failure, and preferred to SQLite's own text because it names the
        // file to move away.
        const QString inTheWay = InTheWayText(m_path);
        return fail(inTheWay.isEmpty() ? m_sqlite.Error() : inTheWay);
    }
    return true;
}

QString CDatabase::sqliteReason(const QString& path) const
{
    const QString said = m_sqlite.Error();
    switch (m_sqlite.LastFailure()) {
    case sqlite::Failure::Damaged:
        return QStringLiteral("The database is damaged (%1).").arg(said);
    case sqlite::Failure::NotDatabase:
        return QStringLiteral("The file is not a database, or its header is damaged (%1).").arg(said);
    case sqlite::Failure::HotJournal:
        return QStringLiteral("A program that was writing the database stopped part way: the journal '%1' "
                              "beside it holds changes that must be undone first. Open the database once in the "
                              "program that wrote it, then try again.")
            .arg(path + QStringLiteral("-journal"));
    case sqlite::Failure::Denied:
        return QStringLiteral("Permission denied (%1).").arg(said);
    case sqlite::Failure::Unreadable:
        return QStringLiteral("The file could not be read (%1).").arg(said);
    case sqlite::Failure::Changed:
        return ChangedText(path);
    // These keep the library's own words; openOn has already given a lock its own message. Without
    // a default label, a compiler can warn when a new Failure value is not handled here.
    case sqlite::Failure::None:
    case sqlite::Failure::Locked:
    case sqlite::Failure::TimedOut:
    case sqlite::Failure::Other:
        break;
    }
    return said;
}

QString CDatabase::LockedText(const QString& path)
{
    return QStringLiteral("The file '%1' is locked by another program. Close it there and try again.").arg(path);
}

QString CDatabase::ChangedText(const QString& path)
{
    return QStringLiteral("The file '%1' changed while it was being read: another program is writing it. "
                          "Try again when it is done.")
        .arg(path);
}

QString CDatabase::InTheWayText(const QString& path)
{
    // Something SQLite did not make lies where it makes its journal or log
    // (a link there is not followed), and the write cannot go on.
    for (const QString& side : {path + QStringLiteral("-journal"), path + QStringLiteral("-wal")}) {
        struct stat st;
        // lstat looks at the link itself, so a link is reported even when it points to a regular
        // file or to nothing. A missing name or a regular file, such as a journal SQLite left, is
        // passed over.
        if (::lstat(QFile::encodeName(side).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return QStringLiteral("The file '%1' is in the way: the database's journal is written under that name, "
                                  "and it is no file of the database's own.")
                .arg(side);
    }
    return QString();
}

bool CDatabase::CreateDatabaseFile(const QString& path, QString* error)
{
    // The error pointer may be null; the result is then the only sign of failure.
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
        const QString inTheWay = InTheWayText(path);
        const QString why = inTheWay.isEmpty() ? connection.Error() : inTheWay;
        connection.Close();
        // A file left half made would make the next try with this path fail as existing already.
        QFile::remove(path);
        return failWith(why);
    }
    return true;
}
