#include "PostingRun.h"

#include "DbError.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "posting/DocumentStore.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PostingHelpers.h"
#include "posting/PostingLocks.h"
#include "posting/RedCopy.h"

#include <QSet>
#include <optional>
#include <tuple>

namespace {

// The header and lines in one round trip, with the server's date where asked for.
// Statements sent first (the posting's locks), in the same round trip, are run in order
// before the reading; more data sets may be opened after it, in the same round trip too.
void ReadDocument(const QSqlDatabase& db, const DocumentKind& kind, const QString& orderNo, DataSet& header,
                  DataSet& lines, const QStringList& lineColumns, QDate* today = nullptr,
                  const QList<DataSet::Opening>& first = {}, const QList<DataSet::Opening>& after = {})
{
    QStringList selected;
    for (const QString& column : lineColumns)
        selected << QuoteIdent(column.toLower());
    DataSet date;
    QList<DataSet::Opening> openings = first;
    if (today)
        openings.append({&date, QStringLiteral("select current_date"), {}});
    openings.append({&header, QStringLiteral("select * from %1 where OrderNo = ?").arg(HeaderIdent(kind)), {orderNo}});
    if (kind.lineTable.isEmpty())
        lines.close();
    else
        // In the order of their numbers, kept by the data set: the server need not sort.
        openings.append({&lines,
                         QStringLiteral("select %1 from %2 where OrderNo = ?")
                             .arg(selected.isEmpty() ? QStringLiteral("*") : selected.join(QStringLiteral(", ")),
                                  LineIdent(kind)),
                         {orderNo},
                         QStringLiteral("SerialNo")});
    openings += after;
    DataSet::openTogether(db, openings);
    if (today)
        *today = date.isEmpty() ? QDate() : date.valueAt(0, 0).toDate();
}

// The column names of a kind's tables, kept for the session with those a save writes.
KindColumns ColumnsOfKind(const QSqlDatabase& db, const DocumentKind& kind)
{
    KindColumns columns;
    std::tie(columns.header, columns.lines) = DocumentColumnNames(db, kind.headerTable, kind.lineTable);
    return columns;
}

// In a transaction of its own, an audit or un-audit reads nothing before its locks; a
// reversal, whose copy's number is drawn before its transaction, reads and plans first.
PostingRun::LockMode LockModeOf(PostingAction action, bool ownTransaction)
{
    if (!ownTransaction)
        return PostingRun::LockMode::InCallers;
    return action == PostingAction::Red ? PostingRun::LockMode::PlannedFirst : PostingRun::LockMode::Stored;
}

} // namespace

PostingRun::PostingRun(const Session& session, PostingAction action, const DocumentKind& kind, const QString& orderNo,
                       const PostingSteps& steps, bool documentHeld)
    : session_(session), steps_(steps), db_(session.db), mode_(LockModeOf(action, !TransactionGuard::active(session.db))),
      c_(session_, kind, action)
{
    // A caller that holds the document's header locked in its transaction holds the
    // document (every save and delete takes the header first): the document it reads
    // is the one posted, and only the locks are taken.
    held_ = documentHeld && mode_ == LockMode::InCallers;
    c_.commitsOwn = ownTransaction();
    c_.trailWithStock = ownTransaction() && action == PostingAction::Audit && kind.postsCost && steps.trailWithStock;
    c_.orderNo = orderNo;
    c_.sourceNo = orderNo;
}

SqlStatement PostingRun::checkRight() const
{
    const QString right = c_.action == PostingAction::Audit ? QStringLiteral("bCheck")
                        : c_.action == PostingAction::Red   ? QStringLiteral("bRed")
                                                            : QStringLiteral("bUnCheck");
    // A set older than the program is refused in words here: it may lack the server's test.
    if (mode_ == LockMode::Stored && !session_.setOlderThanProgram)
        return RightCheckStatement(session_, c_.kind.moduleNo, right);
    if (const QString refusal = RightRefusal(session_, c_.kind.moduleNo, right); !refusal.isEmpty())
        throw PostingRefusal{refusal, false};
    return {};
}

// The documents of a counter daily close stay as the close made them: the counter
// sales behind them stay closed, so taking them back would leave books and counter
// apart (a correction is a counter return, closed next day).
void PostingRun::refuseClosedByCounter() const
{
    if (c_.action != PostingAction::Audit && c_.header.hasField(QStringLiteral("QTCloseFlag"))
        && c_.number(QStringLiteral("QTCloseFlag")) == Decimal(1))
        throw StateRefusal("该单由零售日结生成，不能反审核或红冲！");
}

PostingRefusal PostingRun::missing() const
{
    return StateRefusal(c_.action == PostingAction::Audit ? "空单不能审核！" : "该单不存在。");
}

void PostingRun::plan()
{
    ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns, &c_.date);
    if (c_.header.isEmpty())
        throw missing();
    refuseClosedByCounter();
    planned_ = planOfDocument();
}

LockPlan PostingRun::planOfDocument() const
{
    LockPlan plan;
    plan.headers.append({&c_.kind, c_.orderNo});
    if (c_.action == PostingAction::Red && !c_.kind.counter.isEmpty())
        plan.counters << c_.kind.counter;
    plan.stock = StockKeys(c_.lines, c_.text(QStringLiteral("StoreNo")));
    plan.suppliers << c_.text(QStringLiteral("SupplierNo"));
    plan.clients << c_.text(QStringLiteral("ClientNo"));
    plan.accounts << c_.text(QStringLiteral("RePayType"));
    if (steps_.plan)
        steps_.plan(c_, plan);
    return plan;
}

// The numbers of the red copy and of the documents the steps generate are drawn
// before the posting's transaction, as a save draws its number: the counter rows are
// held for an instant, not for the whole posting, and postings of one kind run side by
// side. A number the posting then does not use leaves a gap; none is given twice.
QStringList PostingRun::undrawnCounters(const LockPlan& plan) const
{
    QStringList counters;
    for (const QString& counter : plan.counters)
        if (!counter.isEmpty() && c_.drawnNumbers.value(counter).isEmpty() && !counters.contains(counter))
            counters << counter;
    return counters;
}

void PostingRun::drawNumbers(const QStringList& counters)
{
    for (const QString& counter : counters) {
        const NumberResult n = NewBillNo(session_, counter, 1);
        if (n.ok() && !n.number.isEmpty())
            c_.drawnNumbers[counter] << n.number;
    }
}

// The plan is made from the document as read before any lock (or, locking what is
// stored, from the document read under them); a save committed before the header's lock
// was granted may have changed what it names (lines, partner, account, source order),
// and a kind's steps may name rows the document does not (source orders, counters, more
// goods). So the document is planned again as read under the locks: when the plan
// names a row not locked, every lock is let go and taken again, in order, for both
// plans together. Inside a caller's transaction the locks of a plan that fell short are
// let go through a savepoint; in the posting's own transaction, which holds nothing else
// yet, the transaction starts again instead (with the next round trip), so that the
// usual case (the plan holds) costs no savepoint.
void PostingRun::takeAndLock(TransactionGuard& tx, const SqlStatement& rightCheck)
{
    if (mode_ == LockMode::Stored)
        columns_ = ColumnsOfKind(db_, c_.kind);
    QStringList restart;   // statements that open the next round trip (a transaction begun again)
    for (int round = 0;; ++round) {
        std::optional<Savepoint> locks;
        if (mode_ == LockMode::InCallers && !held_)
            locks.emplace(db_, QStringLiteral("posting_locks"));
        const SqlStatement right = round == 0 ? rightCheck : SqlStatement{};
        const LockPlan now = round == 0 && mode_ == LockMode::Stored ? lockStoredAndRead(tx, right, restart)
                                                                     : lockPlannedAndRead(tx, right, restart);
        if (PlanCovers(planned_, now)) {
            if (locks)
                locks->release();
            c_.lockedStock = QSet<StockKey>(planned_.stock.cbegin(), planned_.stock.cend());
            return;
        }
        if (round >= 8)
            throw StateRefusal("记录已被其他用户修改或删除");
        Merge(planned_, now);
        if (locks)
            locks->rollback();
        else
            restart = beginAgain();
    }
}

QList<DataSet::Opening> PostingRun::roundTripOpening(TransactionGuard& tx, QStringList& restart)
{
    QList<DataSet::Opening> first;
    for (const QString& statement : std::as_const(restart))
        first.append({nullptr, statement, {}});
    restart.clear();
    if (const QString begin = tx.takeBegin(); !begin.isEmpty())
        first.append({nullptr, begin, {}});
    // The posting's own transaction plans its statements once for any values.
    if (!first.isEmpty() && first.last().sql == QLatin1String("begin")) {
        first.append({nullptr, QString::fromLatin1(kPlanForAnyValues), {}});
        c_.plansForAnyValues = true;
    }
    return first;
}

// The cost of the goods before the steps (an audit keeps it in the goods' chain of cost
// postings, a reversal gives it back: PostingHelpers.h) is read with the document, under
// the locks. A kind whose steps never move the cost has no place in the chain: nothing
// is read or kept for it.
LockPlan PostingRun::lockStoredAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, QStringList& restart)
{
    QList<DataSet::Opening> after;
    costRows_.close();
    if (frameKeepsCostTrail())
        if (const DataSet::Opening cost = StoredCostState(c_.kind, columns_, c_.sourceNo, costRows_); !cost.sql.isEmpty())
            after.append(cost);
    // The locks go with the reading, in one round trip; the right is tested by the
    // statement that takes the header.
    StoredLocks stored;
    QList<DataSet::Opening> first = roundTripOpening(tx, restart);
    first.append(StoredTakingAndLocks(session_, c_.kind, columns_, c_.action, c_.sourceNo, c_.date, rightCheck, stored));
    ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns, nullptr, first, after);
    // The header rows the action's update took, and the server's day, which came with
    // them: the first of the stored locks' rows.
    qint64 tookRows = 0;
    QDate today;
    for (int r = 0; stored.rows.isActive() && r < stored.rows.recordCount(); ++r)
        if (stored.rows.valueAt(r, 0).toInt() == -1) {
            tookRows = stored.rows.valueAt(r, 3).toLongLong();
            today = stored.rows.valueAt(r, 4).toDate();
            break;
        }
    c_.date = today;
    if (c_.header.isEmpty())
        throw missing();
    if (tookRows == 0)
        takeOwnHeaderAlone();
    if (c_.header.isEmpty())
        throw StateRefusal("该单不存在。");
    refuseClosedByCounter();
    planned_ = StoredLockPlan(c_, stored);
    return planOfDocument();
}

LockPlan PostingRun::lockPlannedAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, QStringList& restart)
{
    QList<DataSet::Opening> after;
    costRows_.close();
    if (frameKeepsCostTrail()) {
        QStringList goods = planned_.goods;
        for (const StockKey& k : planned_.stock)
            goods << k.first;
        if (const SqlStatement cost = GoodsCostStateStatement(goods); !cost.sql.isEmpty())
            after.append({&costRows_, cost.sql, cost.values});
    }
    // The locks go with the reading, in one round trip.
    DataSet taken;
    QList<DataSet::Opening> first = roundTripOpening(tx, restart);
    if (!rightCheck.sql.isEmpty())
        first.append({nullptr, rightCheck.sql, rightCheck.values});
    first += PlannedLockOpenings(session_, c_, planned_, taken);
    if (held_)
        DataSet::openTogether(db_, first + after);
    else
        ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns, nullptr, first, after);
    // The header rows the action's update took: taken's one row.
    if (taken.isEmpty() || taken.valueAt(0, 0).toLongLong() == 0)
        takeOwnHeaderAlone();
    if (c_.header.isEmpty())
        throw StateRefusal("该单不存在。");
    return held_ ? planned_ : planOfDocument();
}

// The action's update took no row: the refusal says why (or, where the row it waited on
// was written again meanwhile, the update is tried again).
void PostingRun::takeOwnHeaderAlone()
{
    TakeOwnHeader(db_, session_, c_.kind, c_.action, c_.sourceNo, c_.date);
    if (!held_)
        ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns);
}

QStringList PostingRun::beginAgain()
{
    // The transaction begins again with the next round trip; numbers the plan now
    // names are drawn outside it first, as before the transaction.
    QStringList restart;
    if (const QStringList counters = undrawnCounters(planned_); !counters.isEmpty()) {
        ExecPlain(db_, QStringLiteral("rollback"));
        drawNumbers(counters);
    } else {
        restart << QStringLiteral("rollback");
    }
    restart << QStringLiteral("begin");
    return restart;
}

void PostingRun::postSteps()
{
    // What is posted: the document as it stands now, or its red copy.
    if (c_.action == PostingAction::Red) {
        const QString redNo = DrawGeneratedNumber(c_, c_.kind.counter);
        WriteRedCopy(db_, session_, c_.kind, c_.sourceNo, redNo, c_.date);
        c_.orderNo = redNo;
        redNo_ = redNo;
        ReadDocument(db_, c_.kind, c_.orderNo, c_.header, c_.lines, steps_.lineColumns);
    }
    const GoodsCostState costBefore = GoodsCostStateOf(costRows_);
    steps_.post(c_);
    // An audit keeps the goods' cost trail with the last statement of the posting; a
    // reversal or un-audit, whose steps averaged the document out, takes it back now.
    if (frameKeepsCostTrail()) {
        if (c_.action != PostingAction::Audit)
            TakeCostTrail(db_, c_.kind.headerTable, c_.sourceNo, costBefore);
        else if (const SqlStatement keep = KeepCostTrailStatement(c_.kind.headerTable, c_.sourceNo, costBefore);
                 !keep.sql.isEmpty())
            c_.atCommit << keep;
    }
}

void PostingRun::commit(TransactionGuard& tx)
{
    // What the steps left to the commit, and an audit's cost trail, go with the commit.
    tx.commit(c_.atCommit);
}
