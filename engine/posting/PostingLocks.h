#pragma once
// The locks of a posting (PostingRun's take-and-lock phase): the statements that take
// the document's own header by the action's flag update and lock the rows a plan
// names, in the frame's fixed order (PostingService.h), and whether what a plan read
// under them names is held. Two ways to the same locks: from a plan made before
// (PlannedLockOpenings), or from what the stored document names, read by the server
// under its header's lock in the posting's first round trip (StoredTakingAndLocks).
#include "DataSet.h"
#include "Session.h"
#include "SqlUtil.h"
#include "posting/PostingService.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A refusal found by the frame itself: worded at once, nothing kept. Its state
// refusals (audited, reversed) are information, as the window's own checks are.
PostingRefusal StateRefusal(const char* chinese);

// The kind's header and line tables as identifiers.
QString HeaderIdent(const DocumentKind& kind);
QString LineIdent(const DocumentKind& kind);

// The column names (lower case) of a kind's header and line tables.
struct KindColumns {
    QStringList header, lines;
};

// (goods, store) of every goods line: the line's store when it has one.
QList<StockKey> StockKeys(const DataSet& lines, const QString& headerStore);

// The rows a stored document names itself, locked from the server's reading of it under
// its header's lock, in the frame's order (goods and stock rows, supplier, client,
// account), each statement giving back the keys it locked: the posting's first round
// trip takes them with the document's own header, before anything is read to plan.
struct StoredLocks {
    // which (0 a stock row, 1 supplier, 2 client, 3 account), key (the goods, or the
    // partner), store (a stock row's): one row each. Before them one row (which -1)
    // whose taken counts the header rows the action's update took, and whose today is
    // the server's day.
    DataSet rows;
};

// The cost state of the goods of the stored lines' stock rows, read under the locks
// (GoodsCostStateStatement for the goods as stored).
DataSet::Opening StoredCostState(const DocumentKind& kind, const KindColumns& columns, const QString& orderNo,
                                 DataSet& into);

// What the stored locks hold, as a plan: the document's own header and the keys the
// statements gave back.
LockPlan StoredLockPlan(const PostingContext& c, const StoredLocks& held);

// One statement: the posting's right test (`right`, RightCheckStatement) where given, then
// the document's own header taken by the action's update, then the goods rows and the
// stock rows (P_LockStockRows), then the partners the header names, each taken after the
// one before it (the count of the one before in its condition), in the frame's order.
DataSet::Opening StoredTakingAndLocks(const Session& session, const DocumentKind& kind, const KindColumns& columns,
                                      PostingAction action, const QString& orderNo, const QDate& date,
                                      const SqlStatement& right, StoredLocks& into);

// The statements of the locks of `plan`, in order, the document's own header (c's) taken
// by the action's update, whose one row in taken counts the rows it took. Counters whose
// numbers c drew before the posting are not held.
QList<DataSet::Opening> PlannedLockOpenings(const Session& session, const PostingContext& c, LockPlan plan,
                                            DataSet& taken);

// The action's update of the document's own header on its own, where the batch took no
// row: refuses in words from the stored flags, or tries again where the row it waited on
// was written anew meanwhile.
void TakeOwnHeader(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, PostingAction action,
                   const QString& orderNo, const QDate& date, int attempt = 0);

// Whether the rows `held` names take in every row `wanted` names (empty keys name
// nothing).
bool PlanCovers(const LockPlan& held, const LockPlan& wanted);
// Adds to `into` what `more` names beyond it.
void Merge(LockPlan& into, const LockPlan& more);
