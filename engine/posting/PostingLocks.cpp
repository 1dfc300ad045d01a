#include "PostingLocks.h"

#include "Language.h"
#include "Rights.h"
#include "StockLocks.h"
#include "posting/PostingHelpers.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

PostingRefusal StateRefusal(const char* chinese)
{
    return PostingRefusal{TranslateText(QString::fromUtf8(chinese)), true};
}

QString HeaderIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.headerTable.toLower());
}

QString LineIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.lineTable.toLower());
}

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

namespace {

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

} // namespace

DataSet::Opening StoredCostState(const DocumentKind& kind, const KindColumns& columns, const QString& orderNo,
                                 DataSet& into)
{
    const QString keys = StoredStockKeys(kind, columns);
    if (keys.isEmpty())
        return {nullptr, {}, {}};
    return {&into, GoodsCostStateSql(QStringLiteral("select s.g from (%1) s").arg(keys)), {orderNo}};
}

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

QList<DataSet::Opening> PlannedLockOpenings(const Session& session, const PostingContext& c, LockPlan plan,
                                            DataSet& taken)
{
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
        if (k == &c.kind && no == c.orderNo)
            openings.append(OwnHeaderTaking(taken, session, c.kind, c.action, c.orderNo, c.date));
        else
            openings.append({nullptr, QStringLiteral("select 1 from %1 where OrderNo = ? for update").arg(HeaderIdent(*k)),
                             {no}});
    }
    // Counters whose numbers were drawn before the posting are not held.
    QStringList counters;
    for (const QString& counter : plan.counters)
        if (c.drawnNumbers.value(counter).isEmpty())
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

void TakeOwnHeader(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, PostingAction action,
                   const QString& orderNo, const QDate& date, int attempt)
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

namespace {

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

} // namespace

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
