#pragma once
// Bounds of months, weeks and years, for the default periods of queries (this
// month, last month, this week, last week, this year, last year).
//
// A count moves the period: 0 is the period of the date, -1 the one before, 1 the
// one after. A week runs from Sunday to Saturday.
#include <QDate>

QDate MonthStart(int months, const QDate& date);
QDate MonthEnd(int months, const QDate& date);
QDate WeekStart(int weeks, const QDate& date);
QDate WeekEnd(int weeks, const QDate& date);
QDate YearStart(int years, const QDate& date);
QDate YearEnd(int years, const QDate& date);
