#include "Periods.h"

namespace {

// Day of the week counted from Sunday = 1 to Saturday = 7.
int SundayBasedDayOfWeek(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

QDateTime AtMidnight(const QDate& d, const QDateTime& like)
{
    QDateTime r = like;
    r.setDate(d);
    r.setTime(QTime(0, 0));
    return r;
}

QDateTime WithDate(const QDate& d, const QDateTime& like)
{
    QDateTime r = like;
    r.setDate(d);
    return r;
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

QDateTime MonthStart(int months, const QDateTime& date)
{
    return AtMidnight(MonthStart(months, date.date()), date);
}

QDateTime MonthEnd(int months, const QDateTime& date)
{
    return AtMidnight(MonthEnd(months, date.date()), date);
}

QDateTime WeekStart(int weeks, const QDateTime& date)
{
    return WithDate(WeekStart(weeks, date.date()), date);
}

QDateTime WeekEnd(int weeks, const QDateTime& date)
{
    return WithDate(WeekEnd(weeks, date.date()), date);
}

QDateTime YearStart(int years, const QDateTime& date)
{
    return AtMidnight(YearStart(years, date.date()), date);
}

QDateTime YearEnd(int years, const QDateTime& date)
{
    return AtMidnight(YearEnd(years, date.date()), date);
}
