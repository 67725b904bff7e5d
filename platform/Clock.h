#pragma once
// The program's clock. Tests set a fixed date; everything else asks here.

#include <QDate>

QDate Today();
// A valid date fixes Today(); an invalid one gives the system clock back.
void SetTodayForTesting(const QDate& date);
