#pragma once
// Helpers of the data-entry tests: a small document species list, text dumps
// of workbooks and databases, and filled data-entry files built from rows.

#include "exchange/access/Database.h"
#include "model/DataStructs.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* data) const { CTAVRO3DataStructs::Delete(data); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// The built-in species list cut down to its first four species (and no
// crown-competition tables, which point at species): one with both codes, one
// with a mnemonic code only, one with a numeric code only, one with none.
// With mnemonics (numerics) false no species has that kind of code.
inline DataPtr SmallDocument(bool mnemonics = true, bool numerics = true)
{
    DataPtr data(new CTAVRO3DataStructs);
    CTAVRO3DataStructs::LoadSpeciesList(data.get());
    while (data->speciesList.size() > 4)
        CTAVRO3DataStructs::DeleteSpecies(data->speciesList.back().get());
    CTAVRO3DataStructs::ClearMnemonics(data.get());
    CTAVRO3DataStructs::ClearNumericCodes(data.get());
    auto& s = data->speciesList;
    if (mnemonics) {
        CTAVRO3DataStructs::SetMnemonic(s[0].get(), QStringLiteral("ab"));
        CTAVRO3DataStructs::SetMnemonic(s[1].get(), QStringLiteral("CD"));
    }
    if (numerics) {
        CTAVRO3DataStructs::SetNumericCode(s[0].get(), 11);
        CTAVRO3DataStructs::SetNumericCode(s[2].get(), 33);
    }
    return data;
}

// Every worksheet in order: "== name", then one line per row up to the last
// row holding a cell, its cells up to the sheet's last column joined by "|".
inline QString DumpWorkbook(const QString& path)
{
    CXlsxReader reader;
    if (!reader.Open(path))
        return QStringLiteral("cannot open: ") + reader.Error();
    QString out;
    for (const QString& name : reader.WorksheetNames()) {
        QMap<int, QMap<int, QString>> cells;
        int lastCol = -1;
        if (!reader.ReadWorksheet(name, 1048576, 100, [&](int r, int c, const QString& text) {
            cells[r][c] = text;
            lastCol = qMax(lastCol, c);
        }))
            return QStringLiteral("cannot read: ") + reader.Error();
        out += QStringLiteral("== ") + name + u'\n';
        const int lastRow = cells.isEmpty() ? -1 : cells.lastKey();
        for (int r = 0; r <= lastRow; ++r) {
            QStringList row;
            for (int c = 0; c <= lastCol; ++c)
                row.append(cells.value(r).value(c));
            out += row.join(u'|') + u'\n';
        }
    }
    return out;
}

// Every table in the order made: "== CREATE statement", then one line per
// row, values joined by "|" and null written as "<null>".
inline QString DumpDatabase(const QString& path)
{
    CDatabase db;
    if (!db.Open(path))
        return QStringLiteral("cannot open: ") + db.GetError();
    sqlite::Connection* c = db.Sqlite();
    if (!c)
        return QStringLiteral("not a SQLite file");
    QStringList tables;
    QStringList statements;
    {
        sqlite::Statement st(*c);
        st.Prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY rowid"));
        bool row = false;
        while (st.Step(&row) && row) {
            tables.append(QString::fromUtf8(st.Text(0)));
            statements.append(QString::fromUtf8(st.Text(1)));
        }
    }
    QString out;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        out += QStringLiteral("== ") + statements[t] + u'\n';
        sqlite::Statement st(*c);
        st.Prepare(QStringLiteral("SELECT * FROM [%1]").arg(tables[t]));
        bool row = false;
        while (st.Step(&row) && row) {
            QStringList values;
            for (int i = 0; i < st.ColumnCount(); ++i)
                values.append(st.Type(i) == sqlite::ValueType::Null ? QStringLiteral("<null>")
                                                                    : QString::fromUtf8(st.Text(i)));
            out += values.join(u'|') + u'\n';
        }
    }
    return out;
}

// A sheet of a workbook to write: its name and rows of cell texts.
struct SheetRows
{
    QString name;
    QList<QStringList> rows;
};

inline bool WriteWorkbookRows(const QString& path, const QList<SheetRows>& sheets)
{
    CXlsxWriter writer(path);
    for (const SheetRows& sheet : sheets) {
        if (!writer.AddSheet(sheet.name))
            return false;
        for (int r = 0; r < sheet.rows.size(); ++r)
            for (int c = 0; c < sheet.rows[r].size(); ++c)
                if (!writer.WriteText(r, c, sheet.rows[r][c]))
                    return false;
    }
    return writer.Finish();
}

// A new SQLite file made by the statements, run in one transaction.
inline bool WriteDatabase(const QString& path, const QStringList& statements, QString* error = nullptr)
{
    if (!CDatabase::CreateDatabaseFile(path, error))
        return false;
    CDatabase db;
    if (!db.Open(path))
        return false;
    db.ExecuteSQL(QStringLiteral("BEGIN"));
    for (const QString& sql : statements) {
        if (!db.ExecuteSQL(sql)) {
            if (error)
                *error = sql + QStringLiteral(": ") + db.GetError();
            return false;
        }
    }
    return db.ExecuteSQL(QStringLiteral("COMMIT"));
}

// The stand at position i of a data object, or null.
inline TAVRO3_StandStruct* StandAt(const CTAVRO3DataStructs* data, size_t i)
{
    return data && i < data->stands.size() ? data->stands[i].get() : nullptr;
}

// "plot: SYMBOL small/medium/large dbhs; ..." of a stand, one plot per line.
inline QString Tallies(const TAVRO3_StandStruct* s)
{
    QStringList out;
    for (const auto& p : s->plots) {
        QStringList rows;
        for (const auto& o : p->observations)
            rows.append(QStringLiteral("%1 %2/%3/%4 %5")
                            .arg(o->species->symbol)
                            .arg(o->smSeed)
                            .arg(o->mdSeed)
                            .arg(o->lgSeed)
                            .arg(GetSproutDbhText(o.get())));
        out.append(p->name + QStringLiteral(": ") + rows.join(QStringLiteral("; ")));
    }
    return out.join(u'\n');
}
