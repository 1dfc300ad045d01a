#pragma once
// The daily close of counter sales and its data check. The close turns every open
// counter sale into the sales side of the books in one transaction: per business
// day, store and shop guide a sales day order (lines of quantity 0 or more) and a
// sales return day order (negative lines, turned positive), each stored audited and
// finished, with an audited goods delivery that moves the store's stock and an
// audited receipt that settles it into the retail account (code "003"). The counter
// rows are closed in the same transaction, so a failure leaves nothing behind and a
// success can never be repeated. Closes anywhere on the set run one after another.
#include "Session.h"

#include <QString>
#include <QStringList>
#include <functional>

struct DayCloseResult {
    bool ok = false;
    bool information = false;   // nothing to close or no right: told, not an error
    QString text;                // what the operator is told
    int salesOrders = 0;
    int returnOrders = 0;
    int closedSales = 0;         // counter sales closed
};

struct DayCheckResult {
    bool nothingOpen = false;    // "没有汇总的零售数据。"
    QStringList findings;        // texts, in the order of the checks
    bool negativeStock = false;  // NegativeStockSql lists goods
};

class DayCloseService {
public:
    explicit DayCloseService(const Session& session) : session_(session) {}
    // How far the work has come, 0 to 100; called on the caller's thread between steps.
    using Progress = std::function<void(int)>;
    DayCloseResult close(const Progress& progress = {});
    DayCheckResult check(const Progress& progress = {});
    // Per store and goods: pending counter quantity, stock and what is left after the
    // counter sales, for the goods that would go negative.
    static QString NegativeStockSql();

private:
    Session session_;
};

// The key of the advisory lock every close takes first.
constexpr long long DayCloseLockKey = 0x515444434C4F5345LL;   // "QTDCLOSE"
