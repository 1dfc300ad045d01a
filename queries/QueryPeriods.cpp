/*
 * Works out the dates, name and explanation text of a query period, and holds the menu's command
 * table and the replaceable clock. The functions share the QueryPeriod value as their key.
 * PeriodBounds never reads the clock itself: the caller passes the day in, for instance one taken
 * from QueryServerTime.
 */
#include "QueryPeriods.h"

#include "DataRoutines.h"
#include "FilterCondition.h"
#include "Language.h"
#include "Periods.h"

QueryPeriodBounds PeriodBounds(QueryPeriod period, const QDate& today)
{
    switch (period) {
    case QueryPeriod::Today:
        return {today, today};
    case QueryPeriod::ThisWeek:
        // The first argument counts periods from the current one: 0 is this week, -1 the week
        // before. Months and years work alike.
        return {WeekStart(0, today), WeekEnd(0, today)};
    case QueryPeriod::LastWeek:
        return {WeekStart(-1, today), WeekEnd(-1, today)};
    case QueryPeriod::ThisMonth:
        return {MonthStart(0, today), MonthEnd(0, today)};
    case QueryPeriod::LastMonth:
        return {MonthStart(-1, today), MonthEnd(-1, today)};
    case QueryPeriod::ThisYear:
        return {YearStart(0, today), YearEnd(0, today)};
    case QueryPeriod::LastYear:
        return {YearStart(-1, today), YearEnd(-1, today)};
    case QueryPeriod::None:
        break;
    }
    // None ends here with two null dates, for which isValid() is false.
    return {};
}

QString PeriodName(QueryPeriod period)
{
    switch (period) {
    case QueryPeriod::Today: return QStringLiteral("今天");
    case QueryPeriod::ThisWeek: return QStringLiteral("本周");
    case QueryPeriod::LastWeek: return QStringLiteral("上周");
    case QueryPeriod::ThisMonth: return QStringLiteral("本月");
    case QueryPeriod::LastMonth: return QStringLiteral("上月");
    case QueryPeriod::ThisYear: return QStringLiteral("本年");
    case QueryPeriod::LastYear: return QStringLiteral("上年");
    case QueryPeriod::None: break;
    }
    return {};
}

QString PeriodExplanation(QueryPeriod period)
{
    if (period == QueryPeriod::None)
        return {};
    // The caption and the name are translated separately, and language 1 gets a space after the
    // colon.
    return ExplanationPart(TranslateText(QStringLiteral("时间段")) + (TranslationLanguage() == 1 ? QStringLiteral(": ") : QStringLiteral(":"))
                           + TranslateText(PeriodName(period)));
}

const QList<QueryPeriodCommand>& QueryPeriodCommands()
{
    // The component names don't follow the menu order: N6 and N7 stand before N4 and N5.
    static const QList<QueryPeriodCommand> commands = {
        {"N1", "今   天", QueryPeriod::Today},     {"N2", "本   周", QueryPeriod::ThisWeek},
        {"N3", "上   周", QueryPeriod::LastWeek},  {"N6", "本   月", QueryPeriod::ThisMonth},
        {"N7", "上   月", QueryPeriod::LastMonth}, {"N4", "本   年", QueryPeriod::ThisYear},
        {"N5", "上   年", QueryPeriod::LastYear},
    };
    return commands;
}

std::function<QDateTime()>& QueryServerTime()
{
    // Handed out by reference, so assigning to it changes the clock for every later caller. The
    // default asks for the server's time at each call and keeps nothing.
    static std::function<QDateTime()> now = [] { return GetServerTime(); };
    return now;
}
