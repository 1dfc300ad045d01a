#pragma once
// Production planning over the account set: the sales-order demand integration (a
// dated balance of stock, demand and supply per goods, with suggested production
// where it would fall below zero, confirmed into plans), the stock projection over
// that balance, and MRP runs (which plans a run takes, and what material they need,
// worked out by P_MrpRequirement).
//
// A step of the integration computes the balance and its suggestions without writing
// them (P_MrpBalancedEvents, of which P_MrpBalanceRows makes the rows). The balance is
// written only where it is read: as the rows of a run (its RunId) for the projection,
// and at confirmation, from the same basis the step used. A run's rows stay apart from
// other clerks' until confirmed, so several clerks may integrate at once; confirming
// marks the ticked order lines with one conditional update each, so a line confirmed
// meanwhile refuses the whole confirmation, and so do suggestions that no longer come
// out as shown. Plans are written as documents of the plan kind.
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

// What a step of the integration ("下一步") balanced: the ticked lines, whose goods are
// balanced (each once), the lines listed but not ticked, whose demand is left out, the
// safety flag and the time the opening rows are dated with.
struct DemandBasis {
    QList<SalesLineKey> ticked, unticked;
    bool safetyStock = false;
    QDateTime asOf;
    // The goods of the ticked lines, each once, in the order first ticked.
    QStringList goods() const;
};

// One suggestion of a balance.
struct DemandSuggestion {
    QString goodsNo, goodsCode, goodsName, model, unit;
    QDateTime workDate;
    Decimal quantity;
};

// A step: the balance computed and nothing written.
struct DemandStep {
    bool ok = false;
    DemandBasis basis;     // asOf: the one given, else the server's date and time then
    QList<DemandSuggestion> suggestions;   // by date, goods code and place
    QString text;          // failure: "【销售订单】整合失败！出错原因：…"
};

// Balances the goods of the ticked lines in one statement, writing nothing: the events
// leave out the listed lines that are not ticked. asOf dates the opening rows (invalid:
// the server's date and time).
DemandStep BuildDemandBalance(const Session& session, const QList<SalesLineKey>& ticked,
                              const QList<SalesLineKey>& unticked, bool safetyStock, const QDateTime& asOf = {});

struct DemandRun {
    bool ok = false;
    qint64 runId = 0;      // the run's identity: the balance rows it wrote
    int suggestions = 0;
    QString text;          // failure: "【销售订单】整合失败！出错原因：…"
};

// Writes the balance of basis as run runId's unconfirmed rows, for the projection to
// read. A runId of 0 draws a new run; a known one is computed again in place: its rows
// that come out the same are not written again. Joins a transaction already open. An
// operator who may not open the integration window (frmSCSOmrpBala) is refused with
// its words and nothing is written; so is his confirmation below.
DemandRun WriteDemandRun(const Session& session, qint64 runId, const DemandBasis& basis);

// The suggestions written for run runId, in the order a step gives them.
QList<DemandSuggestion> DemandSuggestions(const QSqlDatabase& db, qint64 runId);

// Confirms the step shown in one transaction: the ticked lines are marked planned
// (PlanFlag 0 → 1; a line marked meanwhile refuses it all), the balance of its basis is
// written as run runId's rows (0: a new run), and unless its suggestions are the ones
// shown (goods, date and quantity; the data changed since the step) it is refused. Then
// one unaudited plan is written per suggestion ("由销售订单需求整合生成"), and the run's
// rows replace the confirmed balance of their goods. Empty on success, else
// "整合失败！原因：…", with nothing written.
QString ConfirmDemandIntegration(const Session& session, qint64 runId, const DemandStep& shown);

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
    bool taken = false;    // plans were given but other runs had taken them all: nothing stored
    QString text;
};
// Stores a run over the plans given in one transaction, its number drawn inside: the
// header with the two options, and a line per plan that is still offered
// (P_MrpPlanORder) and in no other run; plans are locked first, so concurrent runs
// over the same plans record each plan once. A run given plans of which it can take
// none is not stored (no header, no number drawn): taken, with the text saying so.
// An operator who may not open the MRP window (frmMRPCalculate) is refused with its
// words and nothing is stored.
MrpRunResult CreateMrpRun(const Session& session, const QStringList& planNos, bool safetyStock, bool lossRate);
