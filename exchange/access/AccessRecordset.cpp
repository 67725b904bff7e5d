#include "exchange/access/AccessRecordset.h"

#include "platform/Messages.h"
#include "platform/TextUtil.h"

#include <climits>
#include <cmath>

namespace {

const QString kInteger = QStringLiteral("INTEGER");
const QString kDouble = QStringLiteral("DOUBLE");
const QString kBoolean = QStringLiteral("BOOLEAN");
const QString kString = QStringLiteral("STRING");
const QString kMemo = QStringLiteral("MEMO");

bool isText(const QString& word)
{
    return word == kString || word == kMemo;
}

// A name goes into SQL in square brackets, which cannot hold "]".
bool quotable(const QString& name)
{
    return !name.contains(u']') && !name.contains(QChar(0));
}

QString bracketed(const QString& name)
{
    return QStringLiteral("[") + name + QStringLiteral("]");
}

// The declared type may hold a column; a memo column is a text column.
bool typeFits(const QString& declared, const QString& real)
{
    return declared == real || (declared == kMemo && real == kString);
}

// n of "TEXT(n)", 0 when the type states no length.
int declaredLength(const QString& declared)
{
    const qsizetype open = declared.indexOf(u'(');
    if (open < 0 || !declared.trimmed().endsWith(u')'))
        return 0;
    bool ok = false;
    const int n = declared.mid(open + 1, declared.lastIndexOf(u')') - open - 1).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

qsizetype indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString mdbTypeWord(mdb::ColumnKind kind)
{
    switch (kind) {
    case mdb::ColumnKind::Integer:
        return kInteger;
    case mdb::ColumnKind::Double:
        return kDouble;
    case mdb::ColumnKind::Boolean:
        return kBoolean;
    case mdb::ColumnKind::Text:
        break;
    }
    return kString;
}

}  // namespace

struct CAccessRecordset::Cursor
{
    std::unique_ptr<odbc::Statement> statement;
    std::unique_ptr<mdb::Table> table;
};

CAccessRecordset::CAccessRecordset(const QString& path, const QString& table, const QStringList& names,
                                   const QStringList& types, CDatabase* database)
    : m_path(path), m_table(table), m_database(database)
{
    if (m_path.isEmpty() && database)
        m_path = database->GetDatabaseName();
    const qsizetype n = qMin(names.size(), types.size());
    for (qsizetype i = 0; i < n; ++i)
        AddColumn(names[i], types[i]);
}

CAccessRecordset::~CAccessRecordset()
{
    Close();
}

QString CAccessRecordset::TypeWord(const QString& typeText)
{
    const QString upper = AsciiUpper(typeText);
    if (upper.contains(u"INT"))
        return kInteger;
    if (upper.contains(u"BOOL"))
        return kBoolean;
    if (upper.contains(u"FLOAT") || upper.contains(u"DOUBLE"))
        return kDouble;
    if (upper.contains(u"MEMO"))
        return kMemo;
    return kString;
}

QString CAccessRecordset::SqliteTypeWord(const QString& declared)
{
    const QString upper = AsciiUpper(declared);
    if (upper.contains(u"INT"))
        return kInteger;
    if (upper.contains(u"YESNO") || upper.contains(u"BOOL"))
        return kBoolean;
    if (upper.contains(u"DOUBLE") || upper.contains(u"FLOAT") || upper.contains(u"REAL"))
        return kDouble;
    return kString;
}

bool CAccessRecordset::AddColumn(const QString& name, const QString& type)
{
    if (name.isEmpty())
        return false;
    const QString word = TypeWord(type);
    RemoveColumn(name);
    m_columns.append(name);
    auto cell = std::make_unique<CAccessValue>();
    cell->type = word;
    m_cells[name] = std::move(cell);
    if (isText(word)) {
        qsizetype first = type.size();
        while (first > 0 && type[first - 1] >= u'0' && type[first - 1] <= u'9')
            --first;
        if (first < type.size()) {
            bool ok = false;
            const qlonglong n = type.mid(first).toLongLong(&ok);
            m_textLengths[name] = (!ok || n > INT_MAX) ? INT_MAX : int(n);
        }
    }
    return true;
}

bool CAccessRecordset::RemoveColumn(const QString& name)
{
    m_cells.erase(name);
    m_columns.removeAll(name);
    m_textLengths.erase(name);
    return true;
}

QString CAccessRecordset::GetColumnType(const QString& name) const
{
    const auto it = m_cells.find(name);
    return it == m_cells.end() ? QString() : it->second->type;
}

int CAccessRecordset::GetTextLength(const QString& name) const
{
    const auto it = m_textLengths.find(name);
    return it == m_textLengths.end() ? m_defaultTextLength : it->second;
}

CAccessValue* CAccessRecordset::GetValueCell(const QString& name)
{
    const auto it = m_cells.find(name);
    return it == m_cells.end() ? nullptr : it->second.get();
}

int CAccessRecordset::GetInt(const QString& name, int defaultValue) const
{
    const auto it = m_cells.find(name);
    if (it == m_cells.end() || it->second->type != kInteger || it->second->isNull)
        return defaultValue;
    return it->second->intValue;
}

double CAccessRecordset::GetDouble(const QString& name, double defaultValue) const
{
    const auto it = m_cells.find(name);
    if (it == m_cells.end() || it->second->type != kDouble || it->second->isNull)
        return defaultValue;
    return it->second->doubleValue;
}

QString CAccessRecordset::GetString(const QString& name, const QString& defaultValue) const
{
    const auto it = m_cells.find(name);
    if (it == m_cells.end() || !isText(it->second->type))
        return defaultValue;
    return it->second->isNull ? QString() : it->second->text;
}

bool CAccessRecordset::SetString(const QString& name, const QString& text)
{
    const auto it = m_cells.find(name);
    if (it == m_cells.end() || !isText(it->second->type))
        return false;
    it->second->text = text.left(GetTextLength(name));
    it->second->isNull = false;
    return true;
}

QString CAccessRecordset::GetAccessConnect(const QString& path)
{
    return QStringLiteral("DBQ=") + path
           + QStringLiteral(";Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;"
                            "MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;"
                            "Threads=3;UID=admin;UserCommitSync=Yes;");
}

QString CAccessRecordset::CreateTableSQL(const QString& table, const QStringList& names,
                                         const QStringList& types)
{
    QString sql = QStringLiteral("CREATE TABLE ") + bracketed(table) + QStringLiteral(" (");
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        const QString word = TypeWord(i < types.size() ? types[i] : QString());
        sql += bracketed(names[i]);
        if (word == kInteger)
            sql += QStringLiteral("INTEGER ");
        else if (word == kDouble)
            sql += QStringLiteral("DOUBLE ");
        else if (word == kBoolean)
            sql += QStringLiteral("YESNO ");
        else if (word == kMemo)
            sql += QStringLiteral("MEMO ");
        else
            sql += QStringLiteral("TEXT(255) ");
    }
    return sql + QStringLiteral(");");
}

bool CAccessRecordset::CreateTable(const QString& table, CDatabase* database, const QStringList& names,
                                   const QStringList& types)
{
    if (!database || !database->IsOpen() || database->IsReadOnly() || types.size() < names.size())
        return false;
    if (!quotable(table))
        return false;
    for (const QString& name : names) {
        if (!quotable(name))
            return false;
    }
    return database->ExecuteSQL(CreateTableSQL(table, names, types));
}

void CAccessRecordset::ListColumns(const QString& path, const QString& table, QStringList* names,
                                   QStringList* types)
{
    CDatabase database;
    if (database.Open(path, false, true))
        ListColumns(&database, table, names, types);
}

void CAccessRecordset::ListColumns(CDatabase* database, const QString& table, QStringList* names,
                                   QStringList* types, QList<int>* textLengths)
{
    if (!database || !names || !types)
        return;
    if (odbc::Connection* connection = database->Odbc()) {
        odbc::Statement st(*connection);
        QString quoted = table;
        quoted.replace(u'\'', QStringLiteral("''"));
        if (quoted.contains(QChar(0))
            || !st.ExecDirect(QStringLiteral("PRAGMA table_info('%1')").arg(quoted)))
            return;
        bool row = false;
        while (st.Fetch(&row) && row) {
            QString name;
            QString type;
            bool isNull = false;
            if (!st.GetText(2, &name, &isNull) || !st.GetText(3, &type, &isNull))
                return;
            names->append(name);
            types->append(SqliteTypeWord(type));
            if (textLengths)
                textLengths->append(declaredLength(type));
        }
    } else if (mdb::File* file = database->Mdb()) {
        mdb::Table t;
        if (!t.Open(*file, table))
            return;
        for (const mdb::Column& c : t.Columns()) {
            names->append(c.name);
            types->append(mdbTypeWord(c.kind));
            if (textLengths)
                textLengths->append(0);
        }
    }
}

void CAccessRecordset::report(const QString& message, bool show)
{
    m_lastError = message;
    if (show)
        MessageBox(message, Msg::Ok);
}

bool CAccessRecordset::OpenChecked(bool showErrors)
{
    Close();
    m_lastError.clear();
    CDatabase* database = m_database;
    QString error;
    if (!database) {
        m_ownDatabase = std::make_unique<CDatabase>();
        if (m_ownDatabase->Open(m_path, false, false, GetDefaultConnect()))
            database = m_ownDatabase.get();
        else
            error = m_ownDatabase->GetError();
    }
    if (database && openOn(database, &error))
        return true;
    Close();

    QString message = m_table + QStringLiteral(": ") + error.left(255);
    QStringList realNames;
    QStringList realTypes;
    if (database)
        ListColumns(database, m_table, &realNames, &realTypes);
    QStringList lines;
    for (const QString& name : m_columns) {
        const qsizetype i = realNames.indexOf(name);
        const QString declared = GetColumnType(name);
        if (i < 0)
            lines.append(QStringLiteral("unknown column: ") + name);
        else if (declared != realTypes[i])
            lines.append(QStringLiteral("wrong type for %1 (%2) should be %3").arg(name, declared, realTypes[i]));
    }
    if (!lines.isEmpty()) {
        message += QStringLiteral("\nField Errors: \n");
        for (const QString& line : lines)
            message += QStringLiteral("     ") + line + QStringLiteral("\n");
    }
    report(message, showErrors);
    return false;
}

bool CAccessRecordset::openOn(CDatabase* database, QString* error)
{
    if (!database->IsOpen()) {
        *error = QStringLiteral("The database is not open.");
        return false;
    }
    if (!quotable(m_table)) {
        *error = QStringLiteral("The table name '%1' holds a ']'.").arg(m_table);
        return false;
    }
    for (const QString& name : m_columns) {
        if (!quotable(name)) {
            *error = QStringLiteral("The column name '%1' holds a ']'.").arg(name);
            return false;
        }
    }

    QStringList realNames;
    QStringList realTypes;
    QList<int> realLengths;
    ListColumns(database, m_table, &realNames, &realTypes, &realLengths);

    auto cursor = std::make_unique<Cursor>();
    if (odbc::Connection* connection = database->Odbc()) {
        QStringList select;
        for (const QString& name : m_columns)
            select.append(bracketed(name));
        const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                .arg(select.isEmpty() ? QStringLiteral("0") : select.join(QStringLiteral(", ")),
                                     GetDefaultSQL());
        cursor->statement = std::make_unique<odbc::Statement>(*connection);
        if (!cursor->statement->ExecDirect(sql)) {
            *error = cursor->statement->Error();
            return false;
        }
    } else if (mdb::File* file = database->Mdb()) {
        cursor->table = std::make_unique<mdb::Table>();
        if (!cursor->table->Open(*file, m_table)) {
            *error = cursor->table->Error();
            return false;
        }
        QList<int> bound;
        for (const QString& name : m_columns) {
            const qsizetype i = indexIgnoringCase(realNames, name);
            if (i < 0) {
                *error = QStringLiteral("no such column: %1").arg(name);
                return false;
            }
            bound.append(int(i));
        }
        if (!cursor->table->Bind(bound)) {
            *error = cursor->table->Error();
            return false;
        }
    }

    // The database matches names without regard to case, and SQLite takes
    // any value in any column: the declared types are checked here.
    m_realTextLengths.clear();
    for (const QString& name : m_columns) {
        const qsizetype i = indexIgnoringCase(realNames, name);
        if (i < 0) {
            *error = QStringLiteral("no such column: %1").arg(name);
            return false;
        }
        if (!typeFits(GetColumnType(name), realTypes[i])) {
            *error = QStringLiteral("the column %1 does not hold the declared type").arg(name);
            return false;
        }
        if (realLengths[i] > 0)
            m_realTextLengths[name] = realLengths[i];
    }

    m_database = database;
    m_cursor = std::move(cursor);
    m_open = true;
    if (!readRow()) {
        *error = m_lastError;
        return false;
    }
    return true;
}

bool CAccessRecordset::readRow()
{
    m_eof = true;
    if (!m_cursor)
        return false;
    bool row = false;
    if (odbc::Statement* st = m_cursor->statement.get()) {
        if (!st->Fetch(&row)) {
            m_lastError = m_table + QStringLiteral(": ") + st->Error().left(255);
            return false;
        }
        if (!row)
            return true;
        int column = 1;
        for (const QString& name : m_columns) {
            CAccessValue* cell = m_cells[name].get();
            bool ok = false;
            if (cell->type == kInteger) {
                ok = st->GetInt(column, &cell->intValue, &cell->isNull);
            } else if (cell->type == kDouble) {
                ok = st->GetDouble(column, &cell->doubleValue, &cell->isNull);
            } else if (cell->type == kBoolean) {
                qint32 v = 0;
                ok = st->GetInt(column, &v, &cell->isNull);
                cell->boolValue = v != 0;
            } else {
                ok = st->GetText(column, &cell->text, &cell->isNull);
                cell->text.truncate(GetTextLength(name));
            }
            // A value that cannot be read as the column's type counts as null.
            if (!ok)
                cell->isNull = true;
            ++column;
        }
    } else if (mdb::Table* t = m_cursor->table.get()) {
        t->Fetch(&row);
        if (!row)
            return true;
        int bound = 0;
        for (const QString& name : m_columns) {
            CAccessValue* cell = m_cells[name].get();
            const QString text = t->Value(bound++, &cell->isNull).trimmed();
            bool ok = true;
            if (cell->isNull) {
                ok = true;
            } else if (cell->type == kInteger) {
                cell->intValue = text.toInt(&ok);
            } else if (cell->type == kDouble) {
                QString number = text;
                if (!number.contains(u'.'))
                    number.replace(u',', u'.');
                cell->doubleValue = number.toDouble(&ok);
            } else if (cell->type == kBoolean) {
                cell->boolValue = text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
            } else {
                cell->text = text.left(GetTextLength(name));
            }
            if (!ok)
                cell->isNull = true;
        }
    }
    m_eof = false;
    return true;
}

void CAccessRecordset::MoveNext()
{
    if (m_open && !m_eof)
        readRow();
}

void CAccessRecordset::AddNew()
{
    for (auto& [name, cell] : m_cells) {
        cell->intValue = 0;
        cell->doubleValue = 0;
        cell->boolValue = false;
        cell->text.clear();
        cell->isNull = true;
    }
    m_adding = true;
}

bool CAccessRecordset::UpdateChecked(bool showErrors)
{
    const bool adding = m_adding;
    m_adding = false;
    QString error;
    odbc::Connection* connection = m_database ? m_database->Odbc() : nullptr;
    if (!m_open || !adding)
        error = QStringLiteral("No new row to store.");
    else if (!connection || m_database->IsReadOnly())
        error = QStringLiteral("The database '%1' is open for reading only.").arg(m_path);
    if (error.isEmpty()) {
        QStringList names;
        QStringList marks;
        for (const QString& name : m_columns) {
            names.append(bracketed(name));
            marks.append(QStringLiteral("?"));
        }
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(GetDefaultSQL())
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(GetDefaultSQL(), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        odbc::Statement st(*connection);
        const bool prepared = st.Prepare(sql);
        if (prepared) {
            int index = 1;
            for (const QString& name : m_columns) {
                const CAccessValue* cell = m_cells[name].get();
                odbc::Type type = odbc::Type::Text;
                QString text;
                if (cell->type == kInteger) {
                    type = odbc::Type::Int;
                } else if (cell->type == kDouble) {
                    type = odbc::Type::Double;
                } else if (cell->type == kBoolean) {
                    type = odbc::Type::Bool;
                } else {
                    // The table's own text length holds too.
                    const auto real = m_realTextLengths.find(name);
                    text = cell->text.left(real == m_realTextLengths.end() ? GetTextLength(name)
                                                                           : qMin(real->second, GetTextLength(name)));
                }
                st.SetParameter(index++, type, cell->type == kBoolean ? (cell->boolValue ? 1 : 0) : cell->intValue,
                                cell->doubleValue, text, cell->isNull);
            }
        }
        if (!prepared || !st.Execute())
            error = st.Error();
    }
    if (error.isEmpty())
        return true;
    report(m_table + QStringLiteral(": ") + error.left(255), showErrors);
    return false;
}

void CAccessRecordset::Close()
{
    m_cursor.reset();
    m_open = false;
    m_eof = true;
    m_adding = false;
}
