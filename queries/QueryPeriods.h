#pragma once
// The periods of a query window's "时间段" menu and its default period: their bounds
// on a given day, their names and the explanation a window shows for them.
#include "RootReport.h"

#include <QDate>
#include <QDateTime>
#include <functional>

struct QueryPeriodBounds {
    QDate begin;
    QDate end;
    bool isValid() const { return begin.isValid() && end.isValid(); }
};

// The bounds of a period on the day `today` (weeks run Sunday to Saturday).
QueryPeriodBounds PeriodBounds(QueryPeriod period, const QDate& today);
// "今天", "本周", "上周", "本月", "上月", "本年", "上年" (untranslated); empty for None.
QString PeriodName(QueryPeriod period);
// "【时间段:本月】", translated.
QString PeriodExplanation(QueryPeriod period);
// The menu's period commands in menu order, with their component names and captions.
struct QueryPeriodCommand {
    const char* name;
    const char* caption;
    QueryPeriod period;
};
const QList<QueryPeriodCommand>& QueryPeriodCommands();

// Where the query windows take "now" from: the server's time. Tests put a fixed day here.
std::function<QDateTime()>& QueryServerTime();
