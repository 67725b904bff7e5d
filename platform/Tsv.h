#pragma once
// Tab-separated built-in tables: a header line of column names, then one row
// per line. Bytes are 8-bit text (see TextFile.h).

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QList>

struct TsvTable
{
    QStringList columns;
    QList<QStringList> rows;  // every row has columns.size() cells

    // Index of a column by name, -1 when absent.
    int Column(const QString& name) const { return int(columns.indexOf(name)); }
};

// Parses a table; a row with the wrong number of cells is a programming error
// in the data file and stops the parse (returns false).
bool ParseTsv(QByteArrayView bytes, TsvTable* table, QString* error = nullptr);
