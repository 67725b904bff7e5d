/*
 * Reads the rows of one table in an SQLite or Access database into typed cells, one row at a time,
 * and adds rows to an SQLite table. Columns are declared first, by name and type; OpenChecked then
 * matches them to the real table, prepares a cursor and loads the first row, and MoveNext loads
 * the next one. The getters read the cells, which the cursor overwrites with each row. AddNew
 * clears those same cells for a new row and UpdateChecked stores them, for which the recordset
 * must be open. Changing the columns closes the cursor, because its bindings point straight at the
 * cells.
 */
#include "exchange/access/AccessRecordset.h"

#include "platform/TextUtil.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>

namespace {

// The words a cell's type can hold. They are compared exactly, so a type text from outside goes
// through TypeWord or SqliteTypeWord first.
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
    // A zero character is refused as well: SQLite reads the text of a statement only up to the
    // first one.
    return !name.contains(u']') && !name.contains(QChar(0));
}

QString bracketed(const QString& name)
{
    return QStringLiteral("[") + name + QStringLiteral("]");
}

// The declared type may hold a column; a memo column is a text column.
bool typeFits(const QString& declared, const QString& real)
{
    // For Access the real type comes from mdbTypeWord, which gives STRING for a text column and
    // never MEMO, so a MEMO declaration has to accept STRING here.
    return declared == real || (declared == kMemo && real == kString);
}

// n of "TEXT(n)", 0 when the type states no length.
int declaredLength(const QString& declared)
{
    // "VARCHAR(50)" gives 50. "DECIMAL(10,2)" gives 0, because "10,2" is not one whole number, and
    // so does a type whose text goes on after the bracket.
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

// The real column a declared name reads: the same name, else one that
// differs in letter case, else one with blanks around it and the letters a
// to z in any case ("Stand name ", "plot"), as other programs write them.
qsizetype realColumn(const QStringList& names, const QString& name)
{
    qsizetype i = names.indexOf(name);
    if (i < 0)
        i = indexIgnoringCase(names, name);
    // Runs only while the two stricter passes have found nothing, and stops at the first name
    // alike. An exact match therefore wins over a looser one that stands earlier in the table.
    for (qsizetype j = 0; i < 0 && j < names.size(); ++j) {
        if (NamesAlike(names[j], name))
            i = j;
    }
    return i;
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

// SQLite keeps any value in any column; a declared column also opens on a
// column of SQLite's own type words (INTEGER for a yes/no, REAL counts,
// untyped columns), and each value is then read exactly or marked as one
// that does not fit. Text columns take every column.
bool sqliteTypeFits(const QString& declared, const QString& realDeclared)
{
    // Affinity does not matter for a text column, since readSqliteValue takes the text form of
    // whatever is stored.
    if (isText(declared))
        return true;
    const QString upper = AsciiUpper(realDeclared);
    // SQLite's type affinity: INT, then CHAR/CLOB/TEXT, then BLOB or none,
    // then REAL/FLOA/DOUB, else NUMERIC.
    if (upper.contains(u"INT"))
        return true;
    // Refuses a number or yes/no column declared on a text column. INT is tested before this, in
    // SQLite's own order, so a type holding both words counts as a whole number.
    if (upper.contains(u"CHAR") || upper.contains(u"CLOB") || upper.contains(u"TEXT"))
        return false;
    return true;
}

// A text whose bytes hold exactly one number, nothing around it.
bool parseExactInt(QByteArrayView bytes, qint64* value)
{
    bool ok = false;
    // Blanks at either end are dropped first: " 12 " reads as 12, while "12a", "1.0" and an empty
    // text fail and leave *value as it was.
    const qint64 v = bytes.toByteArray().trimmed().toLongLong(&ok);
    if (ok)
        *value = v;
    return ok;
}

bool parseExactDouble(QByteArrayView bytes, double* value)
{
    const QByteArray text = bytes.toByteArray().trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);   // "C" locale, the whole text
    if (ok && std::isfinite(v))
        *value = v;
    return ok && std::isfinite(v);
}

// Text past this many bytes is not decoded: it holds more characters than
// any text column keeps.
QString decodeCapped(QByteArrayView bytes, int maxChars, bool* cut)
{
    // A UTF-16 unit needs at most 3 bytes of UTF-8, so 4 per character is more than enough: for
    // maxChars 10, 40 bytes decode to at least 13 units. A character split at the byte limit thus
    // lies past maxChars and is truncated away. The product is taken in qsizetype because a text
    // length can be INT_MAX.
    const qsizetype maxBytes = qsizetype(maxChars) * 4;
    QString text = QString::fromUtf8(bytes.size() > maxBytes ? bytes.first(maxBytes) : bytes);
    *cut = bytes.size() > maxBytes || text.size() > maxChars;
    if (text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

}  // namespace

// openOn fills one of the two, by the kind of database, and readRow goes by whichever is set.
struct CAccessRecordset::Cursor
{
    std::unique_ptr<sqlite::Statement> statement;
    std::unique_ptr<mdb::Table> table;
};

CAccessRecordset::CAccessRecordset(const QString& path, const QString& table, const QStringList& names,
                                   const QStringList& types, CDatabase* database)
    : m_path(path), m_table(table), m_database(database)
{
    // The path also serves the messages about a locked or changed file, so it is filled in even
    // when an open database was handed over.
    if (m_path.isEmpty() && database)
        m_path = database->GetDatabaseName();
    // A name without a type, or a type without a name, at the end of the longer list is dropped.
    const qsizetype n = qMin(names.size(), types.size());
    for (qsizetype i = 0; i < n; ++i)
        AddColumn(names[i], types[i]);
}

CAccessRecordset::~CAccessRecordset()
{
    // Ends the statement before the members go, so that it does not outlive a database this object
    // opened itself.
    Close();
}

// Finds the word by the first match, so a type may carry a length or other text: "STRING20" is
// STRING and "LONGINT" is INTEGER. What matches nothing, an empty type included, becomes STRING.
// This is for declared types; words such as YESNO and REAL are known only to SqliteTypeWord.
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

// The same idea for the types written in a real SQLite table. A type it does not know is reported
// as STRING, which is why opening checks the declared text itself with sqliteTypeFits rather than
// this word.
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

// Declaring a name again replaces the column: its old cell and length go, and it moves to the end
// of the column order. Pointers got from GetValueCell for that name are then no longer valid.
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
        // The digits at the end of a text type are its length: "STRING20" gives 20. "STRING" alone
        // has none and keeps the default of GetTextLength.
        qsizetype first = type.size();
        while (first > 0 && type[first - 1] >= u'0' && type[first - 1] <= u'9')
            --first;
        if (first < type.size()) {
            bool ok = false;
            const qlonglong n = type.mid(first).toLongLong(&ok);
            // A number too big for an int, or even for 64 bits, counts as no real limit instead of
            // wrapping round.
            m_textLengths[name] = (!ok || n > INT_MAX) ? INT_MAX : int(n);
        }
    }
    return true;
}

// An unknown name is not an error: the result is true either way, but an open cursor is closed
// even then.
bool CAccessRecordset::RemoveColumn(const QString& name)
{
    // The open cursor reads the columns as they were: it ends here.
    if (m_open)
        Close();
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

// The default comes back for an unknown column, a column of another type and a null. A stored
// value that did not fit the type was marked null by the reader, so it gives the default too.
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

// Differs from the number getters on null: a null text gives an empty string, and the default is
// only for a column that is unknown or not text.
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
    // The cell no longer holds what the row's bytes say. Without this, a next row with the same
    // bytes as the last one would be taken as already decoded and keep the text set here.
    for (Bound& bound : m_bound)
        bound.lastValid = false;
    return true;
}

QString CAccessRecordset::GetAccessConnect(const QString& path)
{
    return QStringLiteral("DBQ=") + path
           + QStringLiteral(";Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;"
                            "MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;"
                            "Threads=3;UID=admin;UserCommitSync=Yes;");
}

// Only builds the statement; the names must already have passed quotable, as CreateTable sees to.
// A declared length is not carried over: "STRING20" becomes TEXT(255), as does a name without a
// type.
QString CAccessRecordset::CreateTableSQL(const QString& table, const QStringList& names,
                                         const QStringList& types)
{
    QString sql = QStringLiteral("CREATE TABLE ") + bracketed(table) + QStringLiteral(" (");
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        const QString word = TypeWord(i < types.size() ? types[i] : QString());
        // The closing bracket ends the name, so the type word can follow without a blank:
        // "[Plot]INTEGER ".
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
    // The type list may be longer than the name list but not shorter. Names are checked before
    // anything is run, so a bad one leaves the database as it was.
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

// Appends to the lists without clearing them, so a caller passes empty ones to get one table's
// columns. A table that cannot be read adds nothing or only the columns read so far, and raises no
// error here.
void CAccessRecordset::ListColumns(CDatabase* database, const QString& table, QStringList* names,
                                   QStringList* types, QList<int>* textLengths)
{
    if (!database || !names || !types)
        return;
    if (sqlite::Connection* connection = database->Sqlite()) {
        QStringList declared;
        sqliteColumns(connection, table, names, &declared, nullptr);
        for (const QString& type : declared) {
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
            // Zero stands for "no length stated", which keeps the lists the same size and sets no
            // limit of the table's own in openOn.
            if (textLengths)
                textLengths->append(0);
        }
    }
}

// Lists a table's column names and the types as the table declares them. When kind is asked for it
// gets "table" or "view", or stays empty with a true result if there is no such name; the caller
// has to test for that.
bool CAccessRecordset::sqliteColumns(sqlite::Connection* connection, const QString& table, QStringList* names,
                                     QStringList* declared, QString* kind)
{
    if (table.contains(QChar(0)))
        return false;
    if (kind) {
        sqlite::Statement st(*connection);
        bool row = false;
        // SQLite matches table names without regard to ASCII letter case, hence NOCASE: a lookup
        // of "plots" must find a table written "Plots".
        if (!st.Prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE "
                                       "AND type IN ('table', 'view') LIMIT 1"))
            || !st.BindText(1, table) || !st.Step(&row))
            return false;
        kind->clear();
        if (row)
            *kind = QString::fromUtf8(st.Text(0));
    }
    sqlite::Statement st(*connection);
    QString quoted = table;
    quoted.replace(u'\'', QStringLiteral("''"));
    if (!st.Prepare(QStringLiteral("PRAGMA table_info('%1')").arg(quoted)))
        return false;
    bool row = false;
    while (st.Step(&row) && row) {
        // In the rows of table_info, column 0 is the position, column 1 the name and column 2 the
        // declared type.
        names->append(QString::fromUtf8(st.Text(1)));
        declared->append(QString::fromUtf8(st.Text(2)));
    }
    // The loop ends at the last row or at an error, and both leave it the same way; only an end
    // without an error text is success, so a half-read list is not taken for the whole table.
    return !row && st.Error().isEmpty();
}

void CAccessRecordset::report(const QString& message)
{
    m_lastError = message;
}

// Opens the database if none was given, then the cursor. On failure it goes through the declared
// columns once more and names each that is unknown or of the wrong type, where openOn stops at the
// first.
bool CAccessRecordset::OpenChecked()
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
    // openOn can fail as late as the first row, when the cursor and its bindings are already in
    // place; they must not stay behind.
    Close();

    QString message = m_table + QStringLiteral(": ") + error.left(255);
    QStringList realNames;
    QStringList realTypes;
    QStringList realDeclared;
    sqlite::Connection* connection = database ? database->Sqlite() : nullptr;
    if (connection) {
        sqliteColumns(connection, m_table, &realNames, &realDeclared, nullptr);
        for (const QString& type : realDeclared)
            realTypes.append(SqliteTypeWord(type));
    } else if (database) {
        ListColumns(database, m_table, &realNames, &realTypes);
    }
    QStringList lines;
    for (const QString& name : m_columns) {
        const qsizetype i = realColumn(realNames, name);
        const QString declared = GetColumnType(name);
        const bool fits = i >= 0
                          && (connection ? sqliteTypeFits(declared, realDeclared[i]) : declared == realTypes[i]);
        if (i < 0)
            lines.append(QStringLiteral("unknown column: ") + name);
        else if (!fits)
            lines.append(QStringLiteral("wrong type for %1 (%2) should be %3").arg(name, declared, realTypes[i]));
    }
    if (!lines.isEmpty()) {
        message += QStringLiteral("\nField Errors: \n");
        for (const QString& line : lines)
            message += QStringLiteral("     ") + line + QStringLiteral("\n");
    }
    report(message);
    return false;
}

// Checks names, table and types before it touches the open state. *error takes the technical text
// for the report, while m_refusal gets a plain explanation in the cases that have one and stays
// empty otherwise.
bool CAccessRecordset::openOn(CDatabase* database, QString* error)
{
    m_refusal.clear();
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
    QStringList realDeclared;
    QList<int> realLengths;
    // Held locally until every check has passed, so a refusal before that point just drops it.
    auto cursor = std::make_unique<Cursor>();
    if (sqlite::Connection* connection = database->Sqlite()) {
        QString kind;
        if (!sqliteColumns(connection, m_table, &realNames, &realDeclared, &kind)) {
            *error = connection->Error();
            m_refusal = failureText(connection);
            return false;
        }
        // sqliteColumns succeeds for a table that does not exist, with no columns and an empty
        // kind, so this is where a missing table is noticed.
        if (kind.isEmpty()) {
            *error = QStringLiteral("no such table: %1").arg(m_table);
            return false;
        }
        // A view may run any query, without end: only tables are read.
        if (kind == u"view") {
            *error = m_refusal = QStringLiteral("'%1' is a view, not a table: only tables are read.").arg(m_table);
            return false;
        }
        for (const QString& type : realDeclared) {
            realTypes.append(SqliteTypeWord(type));
            realLengths.append(declaredLength(type));
        }
        // Each column by its real name, as the table writes it.
        QStringList select;
        // The selected columns follow the order of m_columns. readRow counts on this: value 0 of a
        // row belongs to the first declared column, and so on.
        for (const QString& name : m_columns) {
            const qsizetype i = realColumn(realNames, name);
            if (i < 0) {
                *error = QStringLiteral("no such column: %1").arg(name);
                return false;
            }
            select.append(bracketed(realNames[i]));
        }
        // With no columns declared it selects the constant 0, which still gives one row per table
        // row to step through. Both parts go in with one arg call, so a "%2" inside a column name
        // is not replaced.
        const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                .arg(select.isEmpty() ? QStringLiteral("0") : select.join(QStringLiteral(", ")),
                                     GetDefaultSQL());
        cursor->statement = std::make_unique<sqlite::Statement>(*connection);
        if (!cursor->statement->Prepare(sql)) {
            *error = cursor->statement->Error();
            m_refusal = failureText(connection);
            return false;
        }
    } else if (mdb::File* file = database->Mdb()) {
        ListColumns(database, m_table, &realNames, &realTypes, &realLengths);
        cursor->table = std::make_unique<mdb::Table>();
        if (!cursor->table->Open(*file, m_table)) {
            *error = cursor->table->Error();
            return false;
        }
        // Positions in the table's own column list, in the order of m_columns; readRow fetches the
        // values by their place in this list.
        QList<int> bound;
        for (const QString& name : m_columns) {
            const qsizetype i = realColumn(realNames, name);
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

    // Names are matched as realColumn does; the declared types are checked here.
    m_realTextLengths.clear();
    for (const QString& name : m_columns) {
        const qsizetype i = realColumn(realNames, name);
        if (i < 0) {
            *error = QStringLiteral("no such column: %1").arg(name);
            return false;
        }
        const QString declared = GetColumnType(name);
        // With m_byStoredType an SQLite column of any declared type is accepted, and
        // readSqliteValue judges each value by itself. An Access column must match its type:
        // INTEGER does not open on a DOUBLE column.
        const bool fits = database->Sqlite() ? m_byStoredType || sqliteTypeFits(declared, realDeclared[i])
                                             : typeFits(declared, realTypes[i]);
        if (!fits) {
            *error = QStringLiteral("the column %1 does not hold the declared type").arg(name);
            const QString real = database->Sqlite() ? realDeclared[i] : realTypes[i];
            m_refusal = QStringLiteral("the column '%1' of the %2 table has the type %3, which cannot hold %4")
                            .arg(realNames[i], m_table, real.isEmpty() ? QStringLiteral("(none)") : real,
                                 declared == kInteger   ? QStringLiteral("whole numbers")
                                 : declared == kDouble  ? QStringLiteral("numbers")
                                 : declared == kBoolean ? QStringLiteral("yes/no values")
                                                        : QStringLiteral("text"));
            return false;
        }
        // Only stated lengths are kept; UpdateChecked cuts texts to them when it stores a row.
        if (realLengths[i] > 0)
            m_realTextLengths[name] = realLengths[i];
    }

    // One binding per column, in the order of m_columns, with the cell's address and kind worked
    // out once instead of looked up for each row. The kind and text length are fixed here, so they
    // hold until the next open.
    m_bound.clear();
    for (const QString& name : m_columns) {
        CAccessValue* cell = m_cells[name].get();
        const Kind kind = cell->type == kInteger   ? Kind::Integer
                          : cell->type == kDouble  ? Kind::Double
                          : cell->type == kBoolean ? Kind::Boolean
                                                   : Kind::Text;
        Bound bound;
        bound.cell = cell;
        bound.kind = kind;
        bound.textLength = GetTextLength(name);
        m_bound.push_back(std::move(bound));
    }
    // A database opened by this object becomes m_database here, so a later OpenChecked uses it
    // again. Database and cursor must both be set before readRow, which reads through them.
    m_database = database;
    m_cursor = std::move(cursor);
    m_open = true;
    // The first row is loaded at once. An empty table is no failure: readRow returns true and
    // leaves m_eof set.
    if (!readRow()) {
        *error = m_lastError;
        if (sqlite::Connection* connection = database->Sqlite())
            m_refusal = failureText(connection);
        return false;
    }
    return true;
}

// Gives a sentence for the failures a user can do something about, and an empty string for the
// rest, where the caller falls back on the database's own error text. The work limit is in
// milliseconds: 5000 shows as 5 seconds.
QString CAccessRecordset::failureText(sqlite::Connection* connection) const
{
    switch (connection->LastFailure()) {
    case sqlite::Failure::Locked:
        return CDatabase::LockedText(m_path);
    case sqlite::Failure::Changed:
        return CDatabase::ChangedText(m_path);
    case sqlite::Failure::TimedOut:
        return QStringLiteral("Reading the %1 table took longer than %2 seconds and was stopped.")
            .arg(m_table)
            .arg(connection->WorkLimit() / 1000.0);
    case sqlite::Failure::None:
    case sqlite::Failure::Damaged:
    case sqlite::Failure::NotDatabase:
    case sqlite::Failure::HotJournal:
    case sqlite::Failure::Denied:
    case sqlite::Failure::Unreadable:
    case sqlite::Failure::Other:
        break;
    }
    return QString();
}

// Loads one value into its cell. Text takes a short way when it repeats, since codes do so row
// after row; numbers are converted strictly, and the value as stored goes into the cell's input
// for whoever has to report it.
void CAccessRecordset::readSqliteValue(const sqlite::Statement& st, int column, Bound& bound)
{
    CAccessValue* cell = bound.cell;
    const sqlite::Cell value = st.At(column);
    const sqlite::ValueType type = value.Type();
    cell->utf8 = QByteArrayView();
    if (bound.kind == Kind::Text && type != sqlite::ValueType::Null) {
        const QByteArrayView bytes = value.Text();
        // The null test matters: for the rows "A", null, "A" the remembered bytes still say "A" at
        // the third row, but the null has cleared the text, so it must be set again.
        if (bound.lastValid && !cell->isNull && bytes == QByteArrayView(bound.lastBytes)) {
            if (!cell->cut)
                cell->utf8 = bytes;
            return;   // the text, its input and its cut flag stay as they are
        }
        cell->isNull = false;
        constexpr qsizetype kShortCode = 32;
        bool known = false;
        if (bytes.size() <= kShortCode) {
            // A small ring of short texts seen lately, for columns that switch between a few
            // codes. The cut flag is kept with the text; both depend only on the bytes and on the
            // text length, which stays the same while the cursor is open.
            for (int i = 0; i < bound.recentCount && !known; ++i) {
                const Bound::Recent& r = bound.recent[std::size_t(i)];
                if (bytes == QByteArrayView(r.bytes)) {
                    cell->text = r.text;
                    cell->cut = r.cut;
                    known = true;
                }
            }
        }
        if (!known) {
            cell->text = decodeCapped(bytes, bound.textLength, &cell->cut);
            if (bytes.size() <= kShortCode) {
                Bound::Recent& r = bound.recent[std::size_t(bound.recentNext)];
                r.bytes = bytes.toByteArray();
                r.text = cell->text;
                r.cut = cell->cut;
                bound.recentNext = (bound.recentNext + 1) % int(bound.recent.size());
                // The count grows with the ring and then stays at its size. With four slots, say,
                // recentNext goes 1, 2, 3, 0 and the count 1, 2, 3, 4; after that max holds it at
                // 4.
                bound.recentCount = std::max(bound.recentCount, bound.recentNext == 0 ? int(bound.recent.size())
                                                                                       : bound.recentNext);
            }
        }
        cell->input = CellInput::FromText(cell->text);
        // The raw bytes are offered only when they equal the whole text; a cut text has more bytes
        // than the cell shows.
        if (!cell->cut)
            cell->utf8 = bytes;
        // Short texts (codes, lists) are remembered; a long one is not copied.
        bound.lastValid = bytes.size() <= 256;
        if (bound.lastValid) {
            bound.lastBytes.resize(bytes.size());
            // An empty value may come with a null pointer, which memcpy must not be given even for
            // zero bytes.
            if (!bytes.isEmpty())
                memcpy(bound.lastBytes.data(), bytes.data(), size_t(bytes.size()));
        }
        return;
    }
    cell->cut = false;
    // A null leaves the old number in a number cell; the getters test isNull before they look at
    // it.
    cell->isNull = type == sqlite::ValueType::Null;
    if (cell->isNull) {
        cell->text.clear();
        cell->input = CellInput();
        return;
    }
    if (bound.kind == Kind::Text) {
        cell->text = decodeCapped(value.Text(), bound.textLength, &cell->cut);
        cell->input = CellInput::FromText(cell->text);
        return;
    }
    // A number column: the typed value when the stored one reads exactly
    // as the column's type; the stored value as it is for the conversion.
    bool fits = false;
    if (type == sqlite::ValueType::Text) {
        // No number is longer than this; a longer text is not parsed.
        constexpr qsizetype kLongestNumber = 64;
        const QByteArrayView bytes = value.Text();
        const bool shortText = bytes.size() <= kLongestNumber;
        bool cut = false;
        // A refused text is still kept for display, up to 256 characters, although more than 64
        // bytes are not tried as a number.
        cell->input = CellInput::FromText(decodeCapped(bytes, kLongestNumber * 4, &cut));
        if (!cut)
            cell->utf8 = bytes;
        qint64 i = 0;
        double d = 0;
        if (bound.kind == Kind::Double) {
            fits = shortText && parseExactDouble(bytes, &d);
            cell->doubleValue = d;
        } else if (shortText && parseExactInt(bytes, &i) && i >= INT_MIN && i <= INT_MAX) {
            // Whole-number and yes/no columns share this test, so both fields are filled: 2 is the
            // integer 2 and also true. The range check keeps a 64-bit value from being cut down to
            // a wrong int.
            fits = true;
            cell->intValue = qint32(i);
            cell->boolValue = i != 0;
        }
    } else if (type == sqlite::ValueType::Integer) {
        const qint64 i = value.Int64();
        cell->input = {CellType::Number, QString(), double(i)};
        if (bound.kind == Kind::Double) {
            fits = true;
            cell->doubleValue = double(i);
        } else if (i >= INT_MIN && i <= INT_MAX) {
            fits = true;
            cell->intValue = qint32(i);
            cell->boolValue = i != 0;
        }
    } else if (type == sqlite::ValueType::Float) {
        const double d = value.Double();
        cell->input = {CellType::Number, QString(), d};
        if (bound.kind == Kind::Double) {
            fits = std::isfinite(d);
            // 3.0 fits a whole-number column as 3, while 3.5 does not fit. The range is tested
            // before the cast, because converting a double outside the range of int is undefined.
            cell->doubleValue = d;
        } else if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX) {
            fits = true;
            cell->intValue = qint32(d);
            cell->boolValue = d != 0;
        }
    } else {
        cell->input = {CellType::Error, QStringLiteral("(binary data)"), 0};
    }
    // A value that does not fit looks null to the getters, but its input still holds what was
    // stored. A real null has an empty input, and that tells the two apart.
    if (!fits)
        cell->isNull = true;
}

// Fills a cell from the text form of an Access value. The cell's type decides the reading, and a
// number that does not parse ends as null with its text kept in the input.
void CAccessRecordset::SetFromAccessText(CAccessValue* cell, const QString& text, bool isNull, int textLength)
{
    bool ok = true;
    cell->isNull = isNull;
    cell->cut = false;
    if (isNull) {
        ok = true;
    } else if (cell->type == kInteger) {
        cell->intValue = text.toInt(&ok);
    } else if (cell->type == kDouble) {
        QString number = text;
        if (!number.contains(u'.'))
            number.replace(u',', u'.');
        cell->doubleValue = number.toDouble(&ok);
    } else if (cell->type == kBoolean) {
        // Every text other than "0" and "false" in any letter case is true, "-1" and an empty one
        // included.
        cell->boolValue = text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
    } else {
        cell->cut = text.size() > textLength;
        cell->text = text.left(textLength);
    }
    // The driver gives every value as text: a typed one that reads as its
    // type is a number, a Yes/No field TRUE or FALSE.
    if (isNull)
        cell->input = CellInput();
    else if (cell->type == kInteger && ok)
        cell->input = {CellType::Number, QString(), double(cell->intValue)};
    else if (cell->type == kDouble && ok)
        cell->input = {CellType::Number, QString(), cell->doubleValue};
    else if (cell->type == kBoolean)
        cell->input = {CellType::Boolean, text, cell->boolValue ? 1.0 : 0.0};
    else
        cell->input = CellInput::FromText(cell->type == kInteger || cell->type == kDouble ? text : cell->text);
    if (!ok)
        cell->isNull = true;
}

// Returns false only for a failed read. The end of the table is a true result with m_eof set.
// m_eof is set first and cleared last, so an early return never shows a half-read row as current.
bool CAccessRecordset::readRow()
{
    m_eof = true;
    for (Bound& bound : m_bound)
        bound.cell->utf8 = QByteArrayView();  // the bytes go with their row
    if (!m_cursor)
        return false;
    bool row = false;
    if (sqlite::Statement* st = m_cursor->statement.get()) {
        if (!st->Step(&row)) {
            const QString why = failureText(m_database->Sqlite());
            m_lastError = m_table + QStringLiteral(": ") + (why.isEmpty() ? st->Error().left(255) : why);
            return false;
        }
        if (!row)
            return true;
        int column = 0;
        for (Bound& bound : m_bound)
            readSqliteValue(*st, column++, bound);
    } else if (mdb::Table* t = m_cursor->table.get()) {
        t->Fetch(&row);
        if (!row)
            return true;
        int bound = 0;
        for (const QString& name : m_columns) {
            CAccessValue* cell = m_cells[name].get();
            bool isNull = false;
            // Access values lose the blanks at both ends; text from SQLite is kept with them.
            const QString text = t->Value(bound++, &isNull).trimmed();
            SetFromAccessText(cell, text, isNull, GetTextLength(name));
        }
    }
    m_eof = false;
    return true;
}

void CAccessRecordset::MoveNext()
{
    // At the end it does nothing. The result of readRow is dropped, so a failed read looks like
    // the end of the table, with the cause in m_lastError.
    if (m_open && !m_eof)
        readRow();
}

// Starts a new row in the cells that also hold the current one, whose values are lost. All cells
// begin as null, and one left so is stored as NULL. SetString lifts the null itself; a caller who
// writes a number through GetValueCell has to clear isNull too.
void CAccessRecordset::AddNew()
{
    // The cells are about to be emptied, so the next row read must not be skipped as a repeat of
    // the last.
    for (Bound& bound : m_bound)
        bound.lastValid = false;
    for (auto& [name, cell] : m_cells) {
        cell->intValue = 0;
        cell->doubleValue = 0;
        cell->boolValue = false;
        cell->text.clear();
        cell->utf8 = QByteArrayView();
        cell->isNull = true;
    }
    m_adding = true;
}

bool CAccessRecordset::UpdateChecked()
{
    const bool adding = m_adding;
    // Used up even when storing fails: another try needs AddNew and the values again.
    m_adding = false;
    QString error;
    sqlite::Connection* connection = m_database ? m_database->Sqlite() : nullptr;
    // An Access database has no SQLite connection and is therefore refused with the same message
    // as a read-only file.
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
        // SQLite has no INSERT with an empty column list, so a row without declared columns needs
        // the DEFAULT VALUES form.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(GetDefaultSQL())
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(GetDefaultSQL(), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        sqlite::Statement st(*connection);
        bool ok = st.Prepare(sql);
        // SQLite counts parameters from 1, in the order of the marks, which is that of m_columns.
        // The first bind that fails ends the loop and the row is not stored.
        int index = 1;
        for (const QString& name : m_columns) {
            if (!ok)
                break;
            const CAccessValue* cell = m_cells[name].get();
            if (cell->isNull) {
                ok = st.BindNull(index);
            } else if (cell->type == kInteger) {
                ok = st.BindInt(index, cell->intValue);
            } else if (cell->type == kDouble) {
                ok = st.BindDouble(index, cell->doubleValue);
            } else if (cell->type == kBoolean) {
                ok = st.BindInt(index, cell->boolValue ? 1 : 0);
            } else {
                // The table's own text length holds too.
                const auto real = m_realTextLengths.find(name);
                // The shorter limit wins: declared as "STRING50" on a VARCHAR(10) column, a text
                // is cut to 10 characters. SQLite itself does not enforce a declared length.
                ok = st.BindText(index, cell->text.left(real == m_realTextLengths.end()
                                                            ? GetTextLength(name)
                                                            : qMin(real->second, GetTextLength(name))));
            }
            ++index;
        }
        if (!ok || !st.Execute())
            error = st.Error();
    }
    if (error.isEmpty())
        return true;
    report(m_table + QStringLiteral(": ") + error.left(255));
    return false;
}

// Can be called at any time, also when nothing is open. The database stays, so the recordset can
// be opened again, and the cells keep their last values apart from the raw bytes.
void CAccessRecordset::Close()
{
    // The byte views belong to the cursor's current row, so they are emptied before the cursor
    // goes, while the bindings still lead to the cells.
    for (Bound& bound : m_bound)
        bound.cell->utf8 = QByteArrayView();
    m_bound.clear();
    m_cursor.reset();
    m_open = false;
    m_eof = true;
    m_adding = false;
}
