#pragma once
// A date typed as people type one: month/day/year, whatever the locale.

#include <QDate>
#include <QString>
#include <QStringView>

// A character that parts the fields of a typed date: "/", "-", "." or a blank.
bool IsDateSeparator(QChar c);

// Reads text as month/day/year: the fields apart by "/", "-", "." or blanks
// ("5/21/2024", "05-21-2024"), eight digits in a row ("05212024"), or a
// year first ("2024-05-21"). Fields left off at the end (a day and year, or
// the year) are those of shown, when it is valid ("5/21" is May 21 of shown's
// year). A text that is no such date gives an invalid date and, in *why, the
// reason: "'02/30/2024' is not a date: February 2024 has 29 days".
QDate ReadTypedDate(QStringView text, const QDate& shown, QString* why);
