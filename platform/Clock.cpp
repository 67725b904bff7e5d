/*
 * Gives the current date, from the system unless one is fixed.
 */
#include "platform/Clock.h"

namespace {
QDate g_fixedToday;
}

QDate Today()
{
    return g_fixedToday.isValid() ? g_fixedToday : QDate::currentDate();
}

void SetTodayForTesting(const QDate& date)
{
    g_fixedToday = date;
}
