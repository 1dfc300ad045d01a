#pragma once
// Production planning over the account set: the sales-order demand integration (a
// dated balance of stock, demand and supply per goods, with suggested production
// where it would fall below zero, confirmed into plans), the stock projection over
// that balance, and MRP runs (which plans a run takes, and what material they need,
// worked out by P_MrpRequirement).
//
// A balance belongs to the run that computed it (its RunId) until it is confirmed, so
// several clerks may integrate at once; confirming marks the ticked order lines with
// one conditional update each, so a line confirmed meanwhile refuses the whole
// confirmation. Plans are written as documents of the plan kind.
#include "Decimal.h"
#include "Session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// ---- sales-order demand integration

struct SalesLineKey {
    QString orderNo;
    int serialNo = 0;
    QString goodsNo;
};

struct DemandRun {
    bool ok = false;
    qint64 runId = 0;      // the run's identity: the balance rows it wrote
    int suggestions = 0;
    QString text;          // failure: "【销售订单】整合失败！出错原因：…"
};

// Balances the goods of the ticked lines (each goods once) in one transaction: the
// events leave out the listed lines that are not ticked. A runId of 0 draws a new one;
// a known one replaces that run's earlier rows. asOf dates the opening rows (invalid:
// the server's date and time).
DemandRun BuildDemandBalance(const Session& session, qint64 runId, const QList<SalesLineKey>& ticked,
                             const QList<SalesLineKey>& unticked, bool safetyStock, const QDateTime& asOf = {});

// One suggestion of a run.
struct DemandSuggestion {
    QString goodsNo, goodsCode, goodsName, model, unit;
    QDateTime workDate;
    Decimal quantity;
};
QList<DemandSuggestion> DemandSuggestions(const QSqlDatabase& db, qint64 runId);

// Confirms run runId in one transaction: the ticked lines are marked planned (PlanFlag
// 0 → 1; a line marked meanwhile refuses it all), one unaudited plan is written per
// suggestion ("由销售订单需求整合生成"), and the run's rows replace the confirmed
// balance of their goods. Empty on success, else "整合失败！原因：…".
QString ConfirmDemandIntegration(const Session& session, qint64 runId, const QList<SalesLineKey>& ticked);

// Drops the rows of a run that will not be confirmed.
void DiscardDemandRun(const QSqlDatabase& db, qint64 runId);

// ---- stock projection

enum class ProjectionStep { Day, Week, Month };

struct ProjectionPeriod {
    QString label;         // "已经超期" or the date "yyyy-MM-dd" that ends the period
    QDate begin, end;      // both included
};
// The periods projected from start: overdue, the start day, then days, weeks (Sunday
// to Saturday, labelled by the Sunday that ends each range) or months (labelled by the
// first day that ends each range) up to the first day of the third month after.
QList<ProjectionPeriod> ProjectionPeriods(const QDate& start, ProjectionStep step);

struct ProjectionRow {
    QString label;
    Decimal orderNeed, otherNeed, planReceive, suggested, projected;
};
struct ProjectionEvent {
    QString workDate, orderName, orderNo;
    Decimal inQuantity, outQuantity;
};
struct StockProjection {
    bool ok = false;
    QString text;          // "请选择【商品】", "没找到【该商品】"
    QString goodsNo, goodsCode, goodsName, model, unit;
    QDate start;
    Decimal opening, safetyStock;
    bool isSafe = false;
    QList<ProjectionRow> rows;
    QList<ProjectionEvent> events;
};
// Projects a goods (by code, else by name; case-insensitive) over the confirmed balance
// (confirmed true) or over run runId's.
StockProjection ProjectStock(const QSqlDatabase& db, const QString& code, const QString& name, bool confirmed,
                             qint64 runId, ProjectionStep step);

// ---- MRP runs

struct MrpRunResult {
    bool ok = false;
    QString runNo;
    int recorded = 0;      // plans the run took
    QString text;
};
// Stores a run over the plans given in one transaction, its number drawn inside: the
// header with the two options, and a line per plan that is still offered
// (P_MrpPlanORder) and in no other run; plans are locked first, so concurrent runs
// over the same plans record each plan once.
MrpRunResult CreateMrpRun(const Session& session, const QStringList& planNos, bool safetyStock, bool lossRate);
