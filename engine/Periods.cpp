#include "Periods.h"

namespace {

// Day of the week counted from Sunday = 1 to Saturday = 7.
int SundayBasedDayOfWeek(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

} // namespace

QDate MonthStart(int months, const QDate& date)
{
    // addMonths keeps the day where the target month has it, else takes its last day.
    const QDate moved = date.addMonths(months);
    return QDate(moved.year(), moved.month(), 1);
}

QDate MonthEnd(int months, const QDate& date)
{
    const QDate moved = date.addMonths(months);
    return QDate(moved.year(), moved.month(), moved.daysInMonth());
}

QDate WeekStart(int weeks, const QDate& date)
{
    const QDate d = date.addDays(7LL * weeks);
    return d.addDays(1 - SundayBasedDayOfWeek(d));
}

QDate WeekEnd(int weeks, const QDate& date)
{
    const QDate d = date.addDays(7LL * weeks);
    return d.addDays(7 - SundayBasedDayOfWeek(d));
}

QDate YearStart(int years, const QDate& date)
{
    return QDate(date.year() + years, 1, 1);
}

QDate YearEnd(int years, const QDate& date)
{
    return QDate(date.year() + years, 12, 31);
}
