#include "PostingRun.h"

#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "posting/DocumentStore.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PostingHelpers.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <tuple>

namespace {

QString T(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// A refusal found by the frame itself: worded at once, nothing kept. Its state
// refusals (audited, reversed) are information, as the window's own checks are.
PostingRefusal StateRefusal(const char* chinese)
{
    return PostingRefusal{T(chinese), true};
}

QString HeaderIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.headerTable.toLower());
}

QString LineIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.lineTable.toLower());
}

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

// (goods, store) of every goods line: the line's store when it has one.
QList<StockKey> StockKeys(const DataSet& lines, const QString& headerStore)
{
    QList<StockKey> keys;
    if (!lines.isActive())
        return keys;
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int store = lines.fieldIndex(QStringLiteral("StoreNo"));
    if (goods < 0)
        return keys;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString g = lines.valueAt(r, goods).toString().trimmed();
        if (g.isEmpty())
            continue;
        QString s = store >= 0 ? lines.valueAt(r, store).toString().trimmed() : QString();
        if (s.isEmpty())
            s = headerStore;
        if (!s.isEmpty())
            keys << StockKey(g, s);
    }
    return keys;
}

// The lock of the rows of a table by their keys, in key order; nothing for no keys.
void LockKeys(QList<SqlStatement>& into, const char* table, const char* key, QStringList values)
{
    values.removeAll(QString());
    values.removeDuplicates();
    if (values.isEmpty())
        return;
    std::sort(values.begin(), values.end());
    into.append({QStringLiteral("select 1 from %1 where %2 = any(cast(? as varchar[])) order by %2 for update")
                     .arg(QLatin1String(table), QLatin1String(key)),
                 {TextArrayLiteral(values)}});
}

using KindColumns = PostingRun::KindColumns;

// The column names of a kind's tables, kept for the session with those a save writes.
KindColumns ColumnsOfKind(const QSqlDatabase& db, const DocumentKind& kind)
{
    KindColumns columns;
    std::tie(columns.header, columns.lines) = DocumentColumnNames(db, kind.headerTable, kind.lineTable);
    return columns;
}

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

// (goods, store) of the stored lines, as StockKeys gives them: the line's store, else
// the header's; lines without goods or store left out. One value: the number. Empty
// for a kind whose lines name no goods or no store.
QString StoredStockKeys(const DocumentKind& kind, const KindColumns& columns)
{
    const bool lineStore = columns.lines.contains(QStringLiteral("storeno"));
    const bool headerStore = columns.header.contains(QStringLiteral("storeno"));
    if (kind.lineTable.isEmpty() || !columns.lines.contains(QStringLiteral("goodsno")) || (!lineStore && !headerStore))
        return {};
    const QString store = lineStore && headerStore ? QStringLiteral("coalesce(nullif(trim(l.StoreNo), ''), trim(h.StoreNo))")
                        : lineStore                ? QStringLiteral("trim(l.StoreNo)")
                                                   : QStringLiteral("trim(h.StoreNo)");
    return QStringLiteral("select distinct k.g, k.s from (select trim(l.GoodsNo) as g, %1 as s from %2 l%3 "
                          "where l.OrderNo = ?) k where k.g <> '' and k.s <> ''")
        .arg(store, LineIdent(kind),
             headerStore ? QStringLiteral(" join %1 h on h.OrderNo = l.OrderNo").arg(HeaderIdent(kind)) : QString());
}

// The cost state of the goods of the stored lines' stock rows, read under the locks
// (GoodsCostStateStatement for the goods as stored).
DataSet::Opening StoredCostState(const DocumentKind& kind, const KindColumns& columns, const QString& orderNo,
                                 DataSet& into)
{
    const QString keys = StoredStockKeys(kind, columns);
    if (keys.isEmpty())
        return {nullptr, {}, {}};
    return {&into, GoodsCostStateSql(QStringLiteral("select s.g from (%1) s").arg(keys)), {orderNo}};
}

// What the stored locks hold, as a plan: the document's own header and the keys the
// statements gave back.
LockPlan StoredLockPlan(const PostingContext& c, const StoredLocks& held)
{
    LockPlan plan;
    plan.headers.append({&c.kind, c.orderNo});
    for (int r = 0; held.rows.isActive() && r < held.rows.recordCount(); ++r) {
        const QString key = held.rows.valueAt(r, 1).toString();
        switch (held.rows.valueAt(r, 0).toInt()) {
        case -1:
            break;
        case 0:
            plan.stock << StockKey(key, held.rows.valueAt(r, 2).toString());
            break;
        case 1:
            plan.suppliers << key;
            break;
        case 2:
            plan.clients << key;
            break;
        default:
            plan.accounts << key;
        }
    }
    return plan;
}

// The conditional update that makes the document this posting's own, or the
// refusal that says why it cannot be.
SqlStatement OwnHeaderUpdate(const Session& session, const DocumentKind& kind, PostingAction action,
                             const QString& orderNo, const QDate& date)
{
    switch (action) {
    case PostingAction::Audit:
        // Without a date read yet, the server's day (the date the posting reads with it).
        return {QStringLiteral("update %1 set CheckFlag = 1, CheckMan = ?, "
                               "CheckDate = coalesce(cast(? as timestamp), cast(current_date as timestamp)) "
                               "where OrderNo = ? and coalesce(CheckFlag, 0) = 0")
                    .arg(HeaderIdent(kind)),
                {session.operatorName, date.isValid() ? QVariant(date.startOfDay()) : QVariant(), orderNo}};
    case PostingAction::Red:
        return {QStringLiteral("update %1 set HasRed = 1 where OrderNo = ? and coalesce(CheckFlag, 0) = 1 "
                               "and coalesce(HasRed, 0) = 0 and coalesce(RedFlag, 0) = 0")
                    .arg(HeaderIdent(kind)),
                {orderNo}};
    case PostingAction::UnAudit:
        break;
    }
    return {QStringLiteral("update %1 set CheckFlag = 0, CheckMan = '', CheckDate = null "
                           "where OrderNo = ? and coalesce(CheckFlag, 0) = 1 "
                           "and coalesce(HasRed, 0) = 0 and coalesce(RedFlag, 0) = 0")
                .arg(HeaderIdent(kind)),
            {orderNo}};
}

// The same update as the CTE `taken`, one row for each header row it took; where a
// gate is given (RightGuard::gate), the update waits on it.
QString TakenCte(const SqlStatement& update, const QString& gate = {})
{
    return QStringLiteral("taken as (") + update.sql + (gate.isEmpty() ? QString() : QStringLiteral(" and ") + gate)
         + QStringLiteral(" returning 1)");
}

// The same update as a statement of a batch whose one row counts the rows it took.
DataSet::Opening OwnHeaderTaking(DataSet& taken, const Session& session, const DocumentKind& kind,
                                 PostingAction action, const QString& orderNo, const QDate& date)
{
    const SqlStatement update = OwnHeaderUpdate(session, kind, action, orderNo, date);
    return {&taken, QStringLiteral("with ") + TakenCte(update) + QStringLiteral(" select count(*) from taken"),
            update.values};
}

// One statement: the posting's right test (`right`, RightCheckStatement) where given, then
// the document's own header taken by the action's update, then the goods rows and the
// stock rows (P_LockStockRows), then the partners the header names, each taken after the
// one before it (the count of the one before in its condition), in the frame's order.
DataSet::Opening StoredTakingAndLocks(const Session& session, const DocumentKind& kind, const KindColumns& columns,
                                      PostingAction action, const QString& orderNo, const QDate& date,
                                      const SqlStatement& right, StoredLocks& into)
{
    const SqlStatement update = OwnHeaderUpdate(session, kind, action, orderNo, date);
    const RightGuard guard = GuardedByRight(right);
    QStringList ctes{TakenCte(update, guard.gate)};
    QStringList rows{QStringLiteral("select -1 as which, cast(null as text) as key, cast(null as text) as store, "
                                    "count(*) as taken, current_date as today from taken")};
    QVariantList values = guard.values + update.values;
    QString before = QStringLiteral("taken");
    const auto after = [&] { return QStringLiteral("(select count(*) from %1) >= 0").arg(before); };
    if (const QString keys = StoredStockKeys(kind, columns); !keys.isEmpty()) {
        ctes << QStringLiteral("k as materialized (%1)").arg(keys)
             << QStringLiteral("locked as materialized (select P_LockStockRows(array_agg(k.g order by k.g, k.s), "
                               "array_agg(k.s order by k.g, k.s)) from k where %1)")
                    .arg(after());
        rows << QStringLiteral("select 0, cast(k.g as text), cast(k.s as text), null, null from k, locked");
        values << orderNo;
        before = QStringLiteral("locked");
    }
    const auto partner = [&](int which, const char* table, const char* key, const char* headerField) {
        if (!columns.header.contains(QString::fromLatin1(headerField).toLower()))
            return;
        const QString name = QStringLiteral("p%1").arg(which);
        ctes << QStringLiteral("%1 as materialized (select %2 as which, cast(%3 as text) as key from %4 where %3 = "
                               "(select trim(h.%5) from %6 h where h.OrderNo = ?) and %7 for update)")
                    .arg(name)
                    .arg(which)
                    .arg(QLatin1String(key), QLatin1String(table), QLatin1String(headerField), HeaderIdent(kind), after());
        rows << QStringLiteral("select which, key, null, null, null from %1").arg(name);
        values << orderNo;
        before = name;
    };
    partner(1, "JBSupplier", "SupplierNo", "SupplierNo");
    partner(2, "JBClient", "ClientNo", "ClientNo");
    partner(3, "JBAccountDetail", "AccSubjectNo", "RePayType");
    return {&into.rows, guard.with + ctes.join(QStringLiteral(", ")) + QLatin1Char(' ') + rows.join(QStringLiteral(" union all ")),
            values};
}

void TakeOwnHeader(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, PostingAction action,
                   const QString& orderNo, const QDate& date, int attempt = 0)
{
    const SqlStatement update = OwnHeaderUpdate(session, kind, action, orderNo, date);
    QSqlQuery q = ExecQuery(db, update.sql, update.values);
    if (q.numRowsAffected() > 0)
        return;
    // Another session may have changed the flags since the document was read: word
    // the refusal from what is stored now.
    QSqlQuery f = ExecQuery(db,
                            QStringLiteral("select coalesce(CheckFlag, 0), coalesce(HasRed, 0), coalesce(RedFlag, 0) "
                                           "from %1 where OrderNo = ?")
                                .arg(HeaderIdent(kind)),
                            {orderNo});
    if (!f.next())
        throw StateRefusal("该单不存在。");
    const bool audited = f.value(0).toInt() == 1, reversed = f.value(1).toInt() == 1, redCopy = f.value(2).toInt() == 1;
    switch (action) {
    case PostingAction::Audit:
        if (audited)
            throw StateRefusal("该单已审核，不能再次审核。");
        break;
    case PostingAction::Red:
        if (reversed)
            throw StateRefusal("该单已冲红，不能再次冲红。");
        if (redCopy)
            throw StateRefusal("红单不能冲红。");
        if (!audited)
            throw StateRefusal("该单未审核，不能冲红。");
        break;
    case PostingAction::UnAudit:
        if (!audited)
            throw StateRefusal("该单未审核，不能反审核。");
        if (reversed)
            throw StateRefusal("该单已冲红，不能反审核。");
        if (redCopy)
            throw StateRefusal("红单不能反审核。");
        break;
    }
    // The stored flags allow it after all: the row the update waited on was replaced
    // (deleted and written again) by a save that committed meanwhile. Try once more
    // on the row as it stands now.
    if (attempt < 2)
        return TakeOwnHeader(db, session, kind, action, orderNo, date, attempt + 1);
    throw StateRefusal("记录已被其他用户修改或删除");
}

// The red copy: header and goods lines under the new number, its amounts and
// quantities negated and its progress columns at 0, stamped red and audited.
void WriteRedCopy(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, const QString& orderNo,
                  const QString& redNo, const QDate& date)
{
    const auto [headerColumns, lineColumns] = DocumentColumnNames(db, kind.headerTable, kind.lineTable);
    QStringList pairs{QStringLiteral("'orderno', cast(? as text)"), QStringLiteral("'redflag', 1"),
                      QStringLiteral("'hasred', 0"), QStringLiteral("'checkflag', 1"),
                      QStringLiteral("'redman', cast(? as text)"), QStringLiteral("'reddate', cast(? as timestamp)"),
                      QStringLiteral("'memo', cast(? as text)")};
    for (const QString& c : kind.redNegatedHeader) {
        const QString col = c.toLower();
        if (headerColumns.contains(col))
            pairs << QStringLiteral("'%1', -h.%2").arg(col, QuoteIdent(col));
    }
    const QString memo = T("冲红单据[") + orderNo + QLatin1Char(']');
    ExecQuery(db,
              QStringLiteral("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(h) || jsonb_build_object(%2))).* "
                             "from %1 h where h.OrderNo = ?")
                  .arg(HeaderIdent(kind), pairs.join(QStringLiteral(", "))),
              {redNo, session.operatorName, date.startOfDay(), memo, orderNo});
    if (kind.lineTable.isEmpty())
        return;
    QStringList linePairs{QStringLiteral("'orderno', cast(? as text)")};
    for (const QString& c : kind.redNegatedLines) {
        const QString col = c.toLower();
        if (lineColumns.contains(col))
            linePairs << QStringLiteral("'%1', -d.%2").arg(col, QuoteIdent(col));
    }
    for (const QString& c : kind.redClearedLines) {
        const QString col = c.toLower();
        if (lineColumns.contains(col))
            linePairs << QStringLiteral("'%1', 0").arg(col);
    }
    const QString goodsOnly = lineColumns.contains(QStringLiteral("goodsno")) ? QStringLiteral(" and d.GoodsNo is not null")
                                                                               : QString();
    ExecQuery(db,
              QStringLiteral("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(d) || jsonb_build_object(%2))).* "
                             "from %1 d where d.OrderNo = ?%3")
                  .arg(LineIdent(kind), linePairs.join(QStringLiteral(", ")), goodsOnly),
              {redNo, orderNo});
}

// Whether the rows `held` names take in every row `wanted` names (empty keys name
// nothing). A plan made again from the document read under its locks usually names
// the same rows in the same order, which one pass over the lists tells; otherwise
// each list of `wanted` is looked up in a set of what `held` names.
template <typename T, typename Skip>
bool ListCovers(const QList<T>& held, const QList<T>& wanted, Skip skip)
{
    if (held == wanted)
        return true;
    const QSet<T> have(held.cbegin(), held.cend());
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const T& v) { return skip(v) || have.contains(v); });
}

bool PlanCovers(const LockPlan& held, const LockPlan& wanted)
{
    const auto empty = [](const QString& v) { return v.isEmpty(); };
    const auto nothing = [](const StockKey&) { return false; };
    // Documents by their header table and number: two kinds over one table name one row.
    const auto headerKeys = [](const LockPlan& p) {
        QStringList keys;
        for (const auto& [k, no] : p.headers)
            keys << (no.isEmpty() ? QString() : k->headerTable.toLower() + QLatin1Char('\n') + no);
        return keys;
    };
    return ListCovers(headerKeys(held), headerKeys(wanted), empty) && ListCovers(held.counters, wanted.counters, empty)
        && ListCovers(held.goods, wanted.goods, empty) && ListCovers(held.suppliers, wanted.suppliers, empty)
        && ListCovers(held.clients, wanted.clients, empty) && ListCovers(held.accounts, wanted.accounts, empty)
        && ListCovers(held.stock, wanted.stock, nothing);
}

void Merge(LockPlan& into, const LockPlan& more)
{
    for (const auto& h : more.headers)
        if (!into.headers.contains(h))
            into.headers.append(h);
    into.counters += more.counters;
    into.goods += more.goods;
    into.suppliers += more.suppliers;
    into.clients += more.clients;
    into.accounts += more.accounts;
    for (const StockKey& k : more.stock)
        if (!into.stock.contains(k))
            into.stock << k;
}

} // namespace

PostingRun::PostingRun(const Session& session, PostingAction action, const DocumentKind& kind, const QString& orderNo,
                       const PostingSteps& steps, bool documentHeld)
    : session_(session), steps_(steps), db_(session.db), ownTransaction_(!TransactionGuard::active(session.db)),
      c_(session_, kind, action)
{
    // In a transaction of its own, an audit or un-audit reads nothing before its locks;
    // a reversal, whose copy's number is drawn before its transaction, reads and plans first.
    lockStored_ = ownTransaction_ && action != PostingAction::Red;
    // A caller that holds the document's header locked in its transaction holds the
    // document (every save and delete takes the header first): the document it reads
    // is the one posted, and only the locks are taken.
    held_ = documentHeld && !ownTransaction_;
    c_.commitsOwn = ownTransaction_;
    c_.trailWithStock = ownTransaction_ && action == PostingAction::Audit && kind.postsCost && steps.trailWithStock;
    c_.orderNo = orderNo;
    c_.sourceNo = orderNo;
}

SqlStatement PostingRun::checkRight() const
{
    const QString right = c_.action == PostingAction::Audit ? QStringLiteral("bCheck")
                        : c_.action == PostingAction::Red   ? QStringLiteral("bRed")
                                                            : QStringLiteral("bUnCheck");
    // A set older than the program is refused in words here: it may lack the server's test.
    if (lockStored_ && !session_.setOlderThanProgram)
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

QList<DataSet::Opening> PostingRun::lockOpenings(DataSet& taken) const
{
    LockPlan plan = planned_;
    std::stable_sort(plan.headers.begin(), plan.headers.end(), [](const auto& a, const auto& b) {
        if (a.first->lockRank() != b.first->lockRank())
            return a.first->lockRank() < b.first->lockRank();
        return a.second < b.second;
    });
    // The headers first, in their order; the document's own is taken by its update,
    // whose count of rows taken goes to taken.
    QList<DataSet::Opening> openings;
    QSet<QString> lockedHeaders;
    taken.close();
    for (const auto& [k, no] : plan.headers) {
        const QString key = k->headerTable.toLower() + QLatin1Char('\n') + no;
        if (no.isEmpty() || lockedHeaders.contains(key))
            continue;
        lockedHeaders.insert(key);
        if (k == &c_.kind && no == c_.orderNo)
            openings.append(OwnHeaderTaking(taken, session_, c_.kind, c_.action, c_.orderNo, c_.date));
        else
            openings.append({nullptr, QStringLiteral("select 1 from %1 where OrderNo = ? for update").arg(HeaderIdent(*k)),
                             {no}});
    }
    // Counters whose numbers were drawn before the posting are not held.
    QStringList counters;
    for (const QString& counter : plan.counters)
        if (c_.drawnNumbers.value(counter).isEmpty())
            counters << counter;
    QList<SqlStatement> locks;
    LockKeys(locks, "JBBill", "BillName", counters);
    if (!plan.goods.isEmpty()) {
        // Goods named on their own join the goods of the stock rows in one ordered
        // lock, so every goods row is still taken in key order.
        QStringList goods = plan.goods;
        for (const StockKey& k : plan.stock)
            goods << k.first;
        LockKeys(locks, "JBGoods", "GoodsNo", goods);
    }
    if (const SqlStatement stock = LockStockRowsStatement(plan.stock); !stock.sql.isEmpty())
        locks.append(stock);
    LockKeys(locks, "JBSupplier", "SupplierNo", plan.suppliers);
    LockKeys(locks, "JBClient", "ClientNo", plan.clients);
    LockKeys(locks, "JBAccountDetail", "AccSubjectNo", plan.accounts);
    for (const SqlStatement& s : locks)
        openings.append({nullptr, s.sql, s.values});
    return openings;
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
    if (lockStored_)
        columns_ = ColumnsOfKind(db_, c_.kind);
    bool fromStored = lockStored_;
    QStringList restart;   // statements that open the next round trip (a transaction begun again)
    for (int round = 0;; ++round) {
        std::optional<Savepoint> locks;
        if (!ownTransaction_ && !held_)
            locks.emplace(db_, QStringLiteral("posting_locks"));
        const LockPlan now = lockAndRead(tx, round == 0 ? rightCheck : SqlStatement{}, fromStored, restart);
        if (PlanCovers(planned_, now)) {
            if (locks)
                locks->release();
            c_.lockedStock = QSet<StockKey>(planned_.stock.cbegin(), planned_.stock.cend());
            return;
        }
        if (round >= 8)
            throw StateRefusal("记录已被其他用户修改或删除");
        Merge(planned_, now);
        fromStored = false;
        if (locks)
            locks->rollback();
        else
            restart = beginAgain();
    }
}

LockPlan PostingRun::lockAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, bool fromStored,
                                 QStringList& restart)
{
    // The cost of the goods before the steps (an audit keeps it in the goods' chain of
    // cost postings, a reversal gives it back: PostingHelpers.h) is read with the
    // document, under the locks. A kind whose steps never move the cost has no place in
    // the chain: nothing is read or kept for it.
    QList<DataSet::Opening> after;
    costRows_.close();
    if (c_.kind.postsCost && !c_.trailWithStock) {
        if (fromStored) {
            if (const DataSet::Opening cost = StoredCostState(c_.kind, columns_, c_.sourceNo, costRows_); !cost.sql.isEmpty())
                after.append(cost);
        } else {
            QStringList goods = planned_.goods;
            for (const StockKey& k : planned_.stock)
                goods << k.first;
            if (const SqlStatement cost = GoodsCostStateStatement(goods); !cost.sql.isEmpty())
                after.append({&costRows_, cost.sql, cost.values});
        }
    }
    // The locks go with the reading, in one round trip.
    DataSet taken;
    StoredLocks stored;
    QList<DataSet::Opening> first;
    for (const QString& statement : std::as_const(restart))
        first.append({nullptr, statement, {}});
    restart.clear();
    if (const QString begin = tx.takeBegin(); !begin.isEmpty())
        first.append({nullptr, begin, {}});
    // A stored document's right is tested by the statement that takes its header.
    if (!rightCheck.sql.isEmpty() && !fromStored)
        first.append({nullptr, rightCheck.sql, rightCheck.values});
    if (fromStored)
        first.append(StoredTakingAndLocks(session_, c_.kind, columns_, c_.action, c_.sourceNo, c_.date, rightCheck, stored));
    else
        first += lockOpenings(taken);
    if (held_)
        DataSet::openTogether(db_, first + after);
    else
        ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns, nullptr, first, after);
    // The header rows the action's update took, and the server's day, which came with
    // them: the taking's own row (the first of the stored locks' rows, or taken's one).
    qint64 tookRows = 0;
    QDate today;
    if (fromStored) {
        for (int r = 0; stored.rows.isActive() && r < stored.rows.recordCount(); ++r)
            if (stored.rows.valueAt(r, 0).toInt() == -1) {
                tookRows = stored.rows.valueAt(r, 3).toLongLong();
                today = stored.rows.valueAt(r, 4).toDate();
                break;
            }
    } else if (!taken.isEmpty()) {
        tookRows = taken.valueAt(0, 0).toLongLong();
    }
    if (fromStored && !held_)
        c_.date = today;
    if (fromStored && c_.header.isEmpty())
        throw missing();
    // The action's update took no row: the refusal says why (or, where the row it
    // waited on was written again meanwhile, the update is tried again).
    if (tookRows == 0) {
        TakeOwnHeader(db_, session_, c_.kind, c_.action, c_.sourceNo, c_.date);
        if (!held_)
            ReadDocument(db_, c_.kind, c_.sourceNo, c_.header, c_.lines, steps_.lineColumns);
    }
    if (c_.header.isEmpty())
        throw StateRefusal("该单不存在。");
    if (fromStored) {
        refuseClosedByCounter();
        planned_ = StoredLockPlan(c_, stored);
    }
    return held_ ? planned_ : planOfDocument();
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
    if (c_.kind.postsCost && !c_.trailWithStock) {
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
