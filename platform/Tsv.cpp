/*
 * Splits decoded text into a header and rows, holding every row to the header's cell count so that
 * callers can index cells by column.
 */
#include "platform/Tsv.h"

#include "platform/TextFile.h"

bool ParseTsv(QByteArrayView bytes, TsvTable* table, QString* error)
{
    *table = TsvTable();
    const QStringList lines = SplitTextLines(DecodeAnsi(bytes));
    if (lines.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty table");
        return false;
    }
    table->columns = lines[0].split(u'\t');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Skipped lines still count in i, so the line number in the message below includes them.
        if (lines[i].isEmpty())
            continue;
        QStringList cells = lines[i].split(u'\t');
        if (cells.size() != table->columns.size()) {
            if (error)
                *error = QStringLiteral("line %1: %2 cells, %3 columns")
                             .arg(i + 1).arg(cells.size()).arg(table->columns.size());
            return false;
        }
        table->rows.append(std::move(cells));
    }
    return true;
}
