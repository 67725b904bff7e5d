#pragma once
// A thin layer over the unixODBC driver manager: one connection, statements
// on it, values read with their null indicator. Text travels as UTF-8 through
// the narrow entry points. Nothing here throws; a failing call returns false
// and leaves the driver's diagnostics in Error().

#include <QByteArray>
#include <QString>

#include <vector>

namespace odbc {

// The SQLite ODBC driver's library, found where the driver package puts it;
// empty when there is none (the driver's registered name is used then).
QString SqliteDriverPath();
// "DRIVER=...;Database=<path>;" for a SQLite file; with mustExist the driver
// does not create a missing file. Empty for a path holding ";", which the
// string cannot hold.
QString SqliteConnectString(const QString& path, bool mustExist);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Open(const QString& connectString);
    void Close();
    bool IsOpen() const { return m_dbc != nullptr; }
    // Runs one statement that returns no rows.
    bool Execute(const QString& sql);
    QString Error() const { return m_error; }

    void* Handle() const { return m_dbc; }
    void SetError(const QString& error) { m_error = error; }

private:
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    QString m_error;
};

enum class Type { Int, Double, Bool, Text };

class Statement
{
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }
    bool ExecDirect(const QString& sql);
    // Moves to the next row: true with *row false after the last one.
    bool Fetch(bool* row);
    // Values of the current row, columns from 1. *isNull from the driver's
    // indicator; false when the value cannot be read as that type.
    bool GetInt(int column, qint32* value, bool* isNull);
    bool GetDouble(int column, double* value, bool* isNull);
    bool GetText(int column, QString* value, bool* isNull);

    // Parameters of a prepared statement, from 1; buffers live until Execute.
    bool Prepare(const QString& sql);
    void SetParameter(int index, Type type, qint32 intValue, double doubleValue, const QString& text,
                      bool isNull);
    bool Execute();

    QString Error() const { return m_error; }
    void Close();

private:
    struct Param
    {
        Type type = Type::Text;
        qint32 intValue = 0;
        double doubleValue = 0;
        QByteArray text;
        bool isNull = true;
        long indicator = 0;
    };
    bool check(short rc);

    Connection& m_connection;
    void* m_stmt = nullptr;
    std::vector<Param> m_params;
    QString m_error;
};

}  // namespace odbc
