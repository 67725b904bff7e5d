/*
 * Turns typed text into a QDate in stages: trim, cut into fields at separators, settle which field
 * is month, day and year, then check the ranges. A stage that fails returns at once with an
 * invalid date and, if the caller passed why, the reason. No locale is consulted, so the order of
 * the fields and the month names are fixed.
 */
#include "platform/TypedDate.h"

#include <QList>

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Just the characters 0 to 9 pass, so a sign, a letter or another script's digit is refused before
// toInt sees it.
bool allDigits(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return !t.isEmpty();
}

}  // namespace

bool IsDateSeparator(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.' || c == u' ' || c == u'\t';
}

QDate ReadTypedDate(QStringView typed, const QDate& shown, QString* why)
{
    const QStringView text = typed.trimmed();
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("'") + text.toString() + QStringLiteral("' is not a date: ") + reason;
        return QDate();
    };
    const QString howTo = QStringLiteral("write month/day/year, such as 05/21/2024");
    if (text.isEmpty()) {
        if (why)
            *why = QStringLiteral("A date is needed: ") + howTo;
        return QDate();
    }

    // The fields, at runs of separators.
    QList<QStringView> fields;
    qsizetype i = 0;
    while (i < text.size()) {
        // A run of separators counts as one, so "5 / 21" gives the two fields 5 and 21.
        if (IsDateSeparator(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !IsDateSeparator(text[end]))
            ++end;
        fields.push_back(text.mid(i, end - i));
        i = end;
    }
    for (QStringView f : fields)
        if (!allDigits(f))
            return refuse(howTo);
    // Eight digits in a row: MMddyyyy.
    if (fields.size() == 1 && fields[0].size() == 8)
        fields = {fields[0].left(2), fields[0].mid(2, 2), fields[0].mid(4)};
    if (fields.size() > 3)
        return refuse(howTo);
    int month = 0;
    int day = 0;
    int year = 0;
    if (fields.size() == 3 && fields[0].size() == 4) {
        // A year first: year-month-day.
        year = fields[0].toInt();
        // -1 marks a field of more than two digits, which toInt alone would accept, as in
        // "2024-005-21".
        month = fields[1].size() <= 2 ? fields[1].toInt() : -1;
        day = fields[2].size() <= 2 ? fields[2].toInt() : -1;
        if (month < 0 || day < 0)
            return refuse(howTo);
    } else {
        for (int k = 0; k < 2 && k < fields.size(); ++k)
            if (fields[k].size() > 2)
                return refuse(howTo);
        // With shown at May 31, 2024, a lone "6" asks for June 31 and is refused below; the day is
        // not moved to fit.
        const bool fill = shown.isValid();
        if (fields.size() < 3 && !fill)
            return refuse(howTo);
        month = fields[0].toInt();
        day = fields.size() > 1 ? fields[1].toInt() : shown.day();
        if (fields.size() > 2) {
            if (fields[2].size() != 4)
                return refuse(QStringLiteral("write the year with four digits"));
            year = fields[2].toInt();
        } else {
            year = shown.year();
        }
    }
    if (month < 1 || month > 12)
        return refuse(QStringLiteral("there is no month %1").arg(month));
    if (year < 1)
        return refuse(QStringLiteral("there is no year 0"));
    // Month and year are in range by now, which daysInMonth needs: on an invalid date it gives 0.
    const int days = QDate(year, month, 1).daysInMonth();
    if (day < 1 || day > days) {
        if (day < 1)
            return refuse(QStringLiteral("there is no day 0"));
        // February's days depend on the year.
        const QString name = QString::fromLatin1(kMonths[month - 1]);
        return refuse(month == 2 ? QStringLiteral("%1 %2 has %3 days").arg(name).arg(year).arg(days)
                                 : QStringLiteral("%1 has %2 days").arg(name).arg(days));
    }
    return QDate(year, month, day);
}
