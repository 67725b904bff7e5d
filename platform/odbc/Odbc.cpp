/*
 * Runs SQL through the ODBC C interface: a Connection owns the environment and connection handles,
 * and a Statement owns one statement handle allocated on that connection. A query goes either
 * straight through ExecDirect or through Prepare, SetParameter and Execute; Fetch then moves to a
 * row and the Get methods read its columns. Statement calls pass their return codes through check,
 * which turns a failure into a message from the diagnostics. Statements must be closed before
 * their Connection, since disconnecting frees the handles they hold.
 */
#include "platform/odbc/Odbc.h"

#include <QFile>
#include <QStringList>

#include <sql.h>
#include <sqlext.h>

namespace odbc {

// Statement::Execute hands the driver the address of a long where it expects a SQLLEN, so the two
// must have the same size.
static_assert(sizeof(SQLLEN) == sizeof(long), "parameter indicators are kept as long");

namespace {

// Must run before the failed handle is freed, as the records belong to it. Records are numbered
// from 1; at most five are joined, one to a line.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList lines;
    for (SQLSMALLINT i = 1; i <= 5; ++i) {
        SQLCHAR state[8] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(handleType, handle, i, state, &native, text,
                                           SQLSMALLINT(sizeof text), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        lines.append(QString::fromUtf8(reinterpret_cast<const char*>(text)));
    }
    return lines.isEmpty() ? QStringLiteral("unknown database error") : lines.join(u'\n');
}

// Texts longer than this are cut when read: no real cell is near it.
constexpr qsizetype kMaxTextBytes = 16 << 20;

}  // namespace

QString SqliteDriverPath()
{
    // The static runs the search once per process, so a driver installed later is not noticed
    // until the program restarts.
    static const QString path = [] {
        QStringList candidates{QStringLiteral(TAVRO_SQLITE_ODBC_DRIVER)};
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                                "/usr/lib64/odbc", "/usr/lib/odbc", "/usr/local/lib/odbc"})
            candidates.append(QString::fromLatin1(dir) + QStringLiteral("/libsqlite3odbc.so"));
        for (const QString& c : candidates) {
            if (!c.isEmpty() && QFile::exists(c))
                return c;
        }
        return QString();
    }();
    return path;
}

QString SqliteConnectString(const QString& path, bool mustExist)
{
    // The driver reads a value up to the next ";" and takes no braces.
    if (path.contains(u';') || path.contains(QChar(0)))
        return QString();
    const QString driver = SqliteDriverPath();
    QString text = driver.isEmpty() ? QStringLiteral("DRIVER={SQLite3};")
                                    : QStringLiteral("DRIVER=%1;").arg(driver);
    text += QStringLiteral("Database=%1;").arg(path);
    if (mustExist)
        text += QStringLiteral("NoCreat=1;");
    return text;
}

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

bool Connection::Open(const QString& connectString)
{
    Close();
    m_error.clear();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        m_error = QStringLiteral("The ODBC driver manager cannot be started.");
        return false;
    }
    // ODBC requires the version to be set before a connection handle can be allocated on the
    // environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        m_error = diagnostics(SQL_HANDLE_ENV, env);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return false;
    }
    QByteArray text = connectString.toUtf8();
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          SQLSMALLINT(text.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        m_error = diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return false;
    }
    // The members take the handles only after success, so a failed Open leaves nothing for Close
    // to free.
    m_env = env;
    m_dbc = dbc;
    return true;
}

void Connection::Close()
{
    // ODBC sets this order: disconnect, free the connection, and only then the environment it was
    // allocated on.
    if (m_dbc) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
}

bool Connection::Execute(const QString& sql)
{
    Statement st(*this);
    if (!st.ExecDirect(sql)) {
        m_error = st.Error();
        return false;
    }
    return true;
}

// A constructor cannot return a failure, so the reason goes to m_error and later calls that find
// no statement handle return false.
Statement::Statement(Connection& connection) : m_connection(connection)
{
    if (!connection.IsOpen()) {
        m_error = QStringLiteral("The database is not open.");
        return;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &stmt)))
        m_stmt = stmt;
    else
        m_error = diagnostics(SQL_HANDLE_DBC, connection.Handle());
}

Statement::~Statement()
{
    Close();
}

void Statement::Close()
{
    if (m_stmt) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = nullptr;
    }
}

// SQL_NO_DATA counts as success because ODBC 3 returns it for an UPDATE or DELETE that matches no
// rows.
bool Statement::check(short rc)
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return true;
    m_error = m_stmt ? diagnostics(SQL_HANDLE_STMT, m_stmt) : QStringLiteral("no statement");
    return false;
}

bool Statement::ExecDirect(const QString& sql)
{
    if (!m_stmt)
        return false;
    QByteArray text = sql.toUtf8();
    return check(SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
}

bool Statement::Fetch(bool* row)
{
    *row = false;
    if (!m_stmt)
        return false;
    const SQLRETURN rc = SQLFetch(m_stmt);
    // This test comes before check, which also accepts SQL_NO_DATA and would let the end pass for
    // a row.
    if (rc == SQL_NO_DATA)
        return true;
    if (!check(rc))
        return false;
    *row = true;
    return true;
}

// Columns count from 1, as in ODBC. A database null gives 0 with *isNull true, and on failure
// neither output is written; GetDouble works the same way.
bool Statement::GetInt(int column, qint32* value, bool* isNull)
{
    SQLINTEGER v = 0;
    SQLLEN ind = 0;
    if (!m_stmt || !check(SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_SLONG, &v, 0, &ind)))
        return false;
    *isNull = ind == SQL_NULL_DATA;
    *value = *isNull ? 0 : qint32(v);
    return true;
}

bool Statement::GetDouble(int column, double* value, bool* isNull)
{
    SQLDOUBLE v = 0;
    SQLLEN ind = 0;
    if (!m_stmt || !check(SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_DOUBLE, &v, 0, &ind)))
        return false;
    *isNull = ind == SQL_NULL_DATA;
    *value = *isNull ? 0 : double(v);
    return true;
}

bool Statement::GetText(int column, QString* value, bool* isNull)
{
    value->clear();
    *isNull = false;
    if (!m_stmt)
        return false;
    // Pieces are joined as bytes and decoded at the end, because a UTF-8 character may be split
    // between two chunks.
    QByteArray bytes;
    char chunk[4096];
    // SQLGetData hands over a long text piece by piece, with ind the bytes left before the call. A
    // text of 5000 bytes gives ind 5000 and 4095 bytes kept, then ind 905 and the last 905 with
    // SQL_SUCCESS, which ends the loop.
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_CHAR, chunk,
                                        SQLLEN(sizeof chunk), &ind);
        if (rc == SQL_NO_DATA)
            break;
        if (!check(rc))
            return false;
        if (ind == SQL_NULL_DATA) {
            *isNull = true;
            return true;
        }
        // A chunk holds what fits before its terminating zero.
        const qsizetype n = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof chunk)) ? qsizetype(sizeof chunk) - 1
                                                                                 : qsizetype(ind);
        // Past the limit the loop still reads to the end but keeps nothing more. The size is
        // tested before appending, so the result can pass the limit by less than one chunk.
        if (bytes.size() < kMaxTextBytes)
            bytes.append(chunk, n);
        if (rc == SQL_SUCCESS)
            break;
    }
    *value = QString::fromUtf8(bytes);
    return true;
}

bool Statement::Prepare(const QString& sql)
{
    m_params.clear();
    if (!m_stmt)
        return false;
    QByteArray text = sql.toUtf8();
    if (!check(SQLPrepare(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()))))
        return false;
    SQLSMALLINT count = 0;
    if (!check(SQLNumParams(m_stmt, &count)))
        return false;
    // The driver's count of parameter markers sizes the list, so SetParameter must come after
    // Prepare; an index outside 1 to count is ignored there without an error.
    m_params.resize(std::size_t(count));
    return true;
}

void Statement::SetParameter(int index, Type type, qint32 intValue, double doubleValue,
                             const QString& text, bool isNull)
{
    if (index < 1 || std::size_t(index) > m_params.size())
        return;
    Param& p = m_params[std::size_t(index - 1)];
    p.type = type;
    p.intValue = intValue;
    p.doubleValue = doubleValue;
    p.text = type == Type::Text ? text.toUtf8() : QByteArray();
    p.isNull = isNull;
}

bool Statement::Execute()
{
    if (!m_stmt)
        return false;
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        // A reference, not a copy: SQLBindParameter stores addresses that SQLExecute reads later,
        // so value and indicator must stay in place in m_params.
        Param& p = m_params[i];
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLPOINTER data = p.text.data();
        // An empty text still declares size 1, since a character type of size 0 can be refused as
        // an invalid precision.
        SQLULEN size = SQLULEN(qMax<qsizetype>(1, p.text.size()));
        SQLLEN length = SQLLEN(p.text.size());
        switch (p.type) {
        case Type::Int:
        case Type::Bool:
            cType = SQL_C_SLONG;
            sqlType = SQL_INTEGER;
            data = &p.intValue;
            size = 0;
            length = 0;
            break;
        case Type::Double:
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            data = &p.doubleValue;
            size = 0;
            length = 0;
            break;
        case Type::Text:
            break;
        }
        // The indicator tells null from empty: an empty text gives 0, a null gives SQL_NULL_DATA
        // whatever value is stored beside it.
        p.indicator = p.isNull ? SQL_NULL_DATA : (p.type == Type::Text ? long(p.text.size()) : 0);
        if (!check(SQLBindParameter(m_stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, 0,
                                    data, length, reinterpret_cast<SQLLEN*>(&p.indicator))))
            return false;
    }
    return check(SQLExecute(m_stmt));
}

}  // namespace odbc
