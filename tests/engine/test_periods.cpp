/*
 * Checks the functions that give the first or last day of a month, week or year lying a number of
 * periods away from a date. Each row names a bound, a count and a date; Apply turns the bound into
 * the matching call, and the one parameterised test compares the result with the expected day.
 * Weeks run from Sunday to Saturday. All dates are fixed in the rows, so the outcome does not
 * depend on the day the tests run.
 */
#include "Periods.h"

#include <gtest/gtest.h>

namespace {

// Lets a row of plain data choose the function to call. A new value also needs its own case in
// Apply.
enum class Bound { MonthStart, MonthEnd, WeekStart, WeekEnd, YearStart, YearEnd };

struct PeriodCase {
    const char* name;
    Bound bound;
    // Periods to move from the one that holds the date: 0 stays in it, negative goes back,
    // positive goes forward. MonthStart with -13 from 20 January 2026 gives 1 December 2024.
    int count;
    QDate date;
    QDate expected;
};

// The count moves whole periods and the bound is taken there, so the day of the month does not
// carry over: MonthEnd with -1 from 31 March 2024 is 29 February. For weeks, WeekStart with -1
// from Wednesday 16 December 2026 goes from Sunday the 13th to Sunday the 6th.
QDate Apply(Bound b, int n, const QDate& d)
{
    switch (b) {
    case Bound::MonthStart: return MonthStart(n, d);
    case Bound::MonthEnd: return MonthEnd(n, d);
    case Bound::WeekStart: return WeekStart(n, d);
    case Bound::WeekEnd: return WeekEnd(n, d);
    case Bound::YearStart: return YearStart(n, d);
    case Bound::YearEnd: return YearEnd(n, d);
    }
    // Reached only by a value outside the enum. The null date it returns equals none of the
    // expected dates, so such a row fails.
    return {};
}

// The suite below has no name generator, so gtest merely numbers its cases; this text tells which
// row failed.
void PrintTo(const PeriodCase& c, std::ostream* os)
{
    *os << c.name;
}

class PeriodBounds : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodBounds, OnDates)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(Apply(c.bound, c.count, c.date), c.expected)
        << Apply(c.bound, c.count, c.date).toString(Qt::ISODate).toStdString();
}

// 2024 is a leap year; 2023 and 1900 are not, 2000 is. 13 December 2026 is a Sunday.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodBounds, ::testing::Values(
    PeriodCase{"MonthEndBeforeMarch31Leap", Bound::MonthEnd, -1, QDate(2024, 3, 31), QDate(2024, 2, 29)},
    PeriodCase{"MonthStartMarch31Leap", Bound::MonthStart, 0, QDate(2024, 3, 31), QDate(2024, 3, 1)},
    PeriodCase{"MonthEndBeforeMarch31", Bound::MonthEnd, -1, QDate(2023, 3, 31), QDate(2023, 2, 28)},
    PeriodCase{"MonthEndFeb1900", Bound::MonthEnd, 0, QDate(1900, 2, 10), QDate(1900, 2, 28)},
    PeriodCase{"MonthEndFeb2000", Bound::MonthEnd, 0, QDate(2000, 2, 10), QDate(2000, 2, 29)},
    PeriodCase{"MonthEndThisMonth", Bound::MonthEnd, 0, QDate(2026, 12, 13), QDate(2026, 12, 31)},
    PeriodCase{"MonthEndOnLastDay", Bound::MonthEnd, 0, QDate(2026, 4, 30), QDate(2026, 4, 30)},
    PeriodCase{"MonthStartOnFirstDay", Bound::MonthStart, 0, QDate(2026, 4, 1), QDate(2026, 4, 1)},
    PeriodCase{"MonthStartLastMonthOverYear", Bound::MonthStart, -1, QDate(2026, 1, 15), QDate(2025, 12, 1)},
    PeriodCase{"MonthEndLastMonthOverYear", Bound::MonthEnd, -1, QDate(2026, 1, 31), QDate(2025, 12, 31)},
    PeriodCase{"MonthStartNextMonthOverYear", Bound::MonthStart, 1, QDate(2025, 12, 31), QDate(2026, 1, 1)},
    PeriodCase{"MonthEndNextFromJan31Leap", Bound::MonthEnd, 1, QDate(2024, 1, 31), QDate(2024, 2, 29)},
    PeriodCase{"MonthEndTwelveBack", Bound::MonthEnd, -12, QDate(2025, 2, 28), QDate(2024, 2, 29)},
    PeriodCase{"MonthStartThirteenBack", Bound::MonthStart, -13, QDate(2026, 1, 20), QDate(2024, 12, 1)},
    PeriodCase{"YearEndFeb2024", Bound::YearEnd, 0, QDate(2024, 2, 29), QDate(2024, 12, 31)},
    PeriodCase{"YearEndFeb2024Early", Bound::YearEnd, 0, QDate(2024, 2, 1), QDate(2024, 12, 31)},
    PeriodCase{"YearStartOnDec31", Bound::YearStart, 0, QDate(2026, 12, 31), QDate(2026, 1, 1)},
    PeriodCase{"YearStartLastYear", Bound::YearStart, -1, QDate(2026, 1, 1), QDate(2025, 1, 1)},
    PeriodCase{"YearEndLastYear", Bound::YearEnd, -1, QDate(2026, 1, 1), QDate(2025, 12, 31)},
    PeriodCase{"YearEndNextYear", Bound::YearEnd, 1, QDate(2026, 12, 31), QDate(2027, 12, 31)},
    PeriodCase{"WeekStartOnSunday", Bound::WeekStart, 0, QDate(2026, 12, 13), QDate(2026, 12, 13)},
    PeriodCase{"WeekEndOnSaturday", Bound::WeekEnd, 0, QDate(2026, 12, 19), QDate(2026, 12, 19)},
    PeriodCase{"WeekStartOnSaturday", Bound::WeekStart, 0, QDate(2026, 12, 19), QDate(2026, 12, 13)},
    PeriodCase{"WeekEndOnSunday", Bound::WeekEnd, 0, QDate(2026, 12, 13), QDate(2026, 12, 19)},
    PeriodCase{"WeekStartMidweek", Bound::WeekStart, 0, QDate(2026, 12, 16), QDate(2026, 12, 13)},
    PeriodCase{"WeekStartLastWeek", Bound::WeekStart, -1, QDate(2026, 12, 16), QDate(2026, 12, 6)},
    PeriodCase{"WeekEndLastWeek", Bound::WeekEnd, -1, QDate(2026, 12, 16), QDate(2026, 12, 12)},
    PeriodCase{"WeekStartOverYearEnd", Bound::WeekStart, 0, QDate(2027, 1, 1), QDate(2026, 12, 27)},
    PeriodCase{"WeekEndOverYearEnd", Bound::WeekEnd, 0, QDate(2026, 12, 28), QDate(2027, 1, 2)},
    PeriodCase{"WeekEndOverLeapDay", Bound::WeekEnd, 0, QDate(2024, 2, 26), QDate(2024, 3, 2)},
    PeriodCase{"WeekStartNextWeekOverLeapDay", Bound::WeekStart, 1, QDate(2024, 2, 22), QDate(2024, 2, 25)}));

} // namespace
