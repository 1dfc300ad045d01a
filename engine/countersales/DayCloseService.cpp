#include "DayCloseService.h"

#include "DataSet.h"
#include "DbError.h"
#include "Decimal.h"
#include "Language.h"
#include "ModuleMeta.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PostingHelpers.h"
#include "posting/PostingService.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVector>

namespace {

QString CloseText(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// The memos of what a close writes, in the language of the clerk who closed, as a red
// reversal writes its memo.
const char* const CloseGeneratedMemo = "由(零售)单《日结》的方式生成";
const char* const CloseDayOrderMemo = "零售日结单";

// One day order: a business day, store, guide and kind.
struct DayGroup {
    QDate day;
    QString store;
    QVariant guide;    // null for sales without a guide
    bool isReturn = false;
    Decimal adjust;    // the rounding-off its counter sales dropped
};

bool CloseHasRow(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q = ExecQuery(db, sql);
    return q.next();
}

// The reason a failed close gives: the program's own words (a refusal raised by the
// program itself carries them), never the server's text.
QString CloseFailureReason(const DbError& e)
{
    if (e.kind() == DbFailure::ConnectionLost)
        return CloseText("与服务器的连接已断开");
    if (e.kind() == DbFailure::Conflict)
        return CloseText("其他用户正在同时处理相同的数据，操作发生冲突，请重试");
    const bool ownWords = e.sqlState().isEmpty()
                          || (e.kind() == DbFailure::BusinessRule && !e.message().startsWith(QLatin1String("ERROR"))
                              && !e.message().contains(QRegularExpression(QStringLiteral("\\([0-9A-Z]{5}\\)\\s*$"))));
    return ownWords ? e.message() : CloseText("零售数据有误，未能生成日结单据");
}

} // namespace

QString DayCloseService::NegativeStockSql()
{
    return QStringLiteral(
        "select b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit, "
        "sum(coalesce(QTQuantity, 0)) as QTQuantity, sum(coalesce(STQuantity, 0)) as STQuantity, "
        "sum(coalesce(Quantity, 0)) as Quantity from ("
        " select StoreNo, GoodsNo, Quantity as QTQuantity, 0 as STQuantity, -Quantity as Quantity from V_QTSaleDetail"
        " union all select StoreNo, GoodsNo, 0, Quantity, Quantity from CKCurrStore) a "
        "left join JBStore b on a.StoreNo = b.StoreNo left join JBGoods c on a.GoodsNo = c.GoodsNo "
        "group by b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit "
        "having sum(coalesce(Quantity, 0)) < 0 and sum(coalesce(QTQuantity, 0)) > 0 "
        "order by b.StoreCode, c.GoodsCode");
}

DayCheckResult DayCloseService::check(const Progress& progress)
{
    const auto step = [&progress](int value) {
        if (progress)
            progress(value);
    };
    step(10);
    const QSqlDatabase& db = session_.db;
    DayCheckResult result;
    if (!CloseHasRow(db, QStringLiteral("select 1 from V_QTSaleDetail"))) {
        result.nothingOpen = true;
        result.findings << CloseText("没有汇总的零售数据。");
        return result;
    }
    struct Probe {
        const char* key;
        const char* code;
        const char* text;
    };
    static const Probe probes[] = {
        {"StoreNo", "StoreCode", "系统在检查仓库资料时发生错误！某些仓库可能后台已删除"},
        {"ShopNo", "ShopCode", "系统在检查零售店资料时发生错误！某些零售店可能后台已删除"},
        {"EmployeeNo", "EmployeeCode", "系统在检查导购员资料时发生错误！某些导购员可能后台已删除"},
        {"GoodsNo", "GoodsCode", "系统在检查商品资料时发生错误！某些商品可能后台已删除"},
    };
    static const int stepAfter[] = {20, 30, 40, 70};
    int probe = 0;
    for (const Probe& p : probes) {
        if (CloseHasRow(db, QStringLiteral("select 1 from V_QTSaleDetail where %1 is not null and coalesce(%2, '') = ''")
                           .arg(QLatin1String(p.key), QLatin1String(p.code))))
            result.findings << CloseText(p.text);
        step(stepAfter[probe++]);
    }
    if (!session_.options.minusStorage
        && CloseHasRow(db, QStringLiteral("select 1 from (") + NegativeStockSql() + QStringLiteral(") n"))) {
        result.negativeStock = true;
        result.findings << CloseText("系统在检查库存时发生错误！某些商品可能产生负库存");
    }
    step(100);
    return result;
}

namespace {

// A temporary table of the session, made once and emptied by each commit; emptied here
// too. Made only where missing: "if not exists" would have the server say so each time.
void FreshTempTable(const QSqlDatabase& db, const QString& name, const QString& columns)
{
    if (ScalarQuery(db, QStringLiteral("select to_regclass(?) is null"), {QStringLiteral("pg_temp.") + name}).toBool())
        ExecPlain(db, QStringLiteral("create temp table %1 (%2) on commit delete rows").arg(name, columns));
    ExecPlain(db, QStringLiteral("delete from %1").arg(name));
}

// The sales this close took: those whose row this transaction wrote (the update that
// took them is the close's only write to the sales). Read only on the way to a refusal.
const char* const TakenSales =
    "(select OrderNo, StoreNo from QTSaleORder where TotalFlag = 1 and xmin = cast(pg_current_xact_id() as xid))";

// The counter sales this close takes, grouped into their day-order lines
// (qt_close_lines) and the rounding-off their day orders carry (qt_close_adjust). The
// sales table is held first (a counter's sale written meanwhile waits for the close and
// stays open for the next one; a delete of an open sale waits and then finds it
// closed), so the sales open now are the ones the close groups and then closes: read
// without a write, the grouping may be shared among the server's parallel workers. Nobody
// else sees them closed before the close commits; a refused close rolls them back
// open. A line holds goods, price, discount, cost price and line memo within a business
// day, store, guide and kind, numbered within its day order; returns turned positive.
// The rounding-off is counted once per sale that dropped some, on the sales day order of
// its day, store and guide when it has a line of quantity 0 or more, else on the
// return; a sale without lines drops nothing. Returns how many sales were taken.
int TakeAndGroupSales(const QSqlDatabase& db)
{
    // One close at a time on the set: a second one waits here and then finds only what
    // is still open.
    ExecQuery(db, QStringLiteral("select pg_advisory_xact_lock(?)"), {DayCloseLockKey});
    ExecPlain(db, QStringLiteral("lock table QTSaleORder in share row exclusive mode"));
    // The open sales, by a condition the planner counts from the column's statistics (a
    // coalesce it would count as one row in two hundred); the grouping and the update
    // that closes them take the same rows.
    const QString open = QStringLiteral("(TotalFlag = 0 or TotalFlag is null)");
    const QString sales = QStringLiteral("(select OrderNo, cast(OrderDate as date) as Day, StoreNo, EmployeeNo, AdjustAmount "
                                         "from QTSaleORder where %1)").arg(open);
    // Made by each close and dropped by its commit; one left by a close earlier in the
    // same transaction goes first (only where it is: "if exists" would have the server
    // say so each time).
    for (const char* table : {"qt_close_lines", "qt_close_adjust"})
        if (!ScalarQuery(db, QStringLiteral("select to_regclass(?) is null"), {QStringLiteral("pg_temp.") + QLatin1String(table)})
                 .toBool())
            ExecPlain(db, QStringLiteral("drop table pg_temp.") + QLatin1String(table));
    ExecPlain(db,
              QStringLiteral(
                  "create temp table qt_close_lines on commit drop as "
                  "select IsReturn, Day, StoreNo, EmployeeNo, cast(null as integer) as GroupNo, "
                  " cast(row_number() over (partition by IsReturn, Day, StoreNo, EmployeeNo "
                  " order by GoodsNo, Price, Discount, CKPrice, Memo) as integer) as SerialNo, "
                  " GoodsNo, round(Price * 100 / (case coalesce(Discount, 0) when 0 then 100 else Discount end), 3) as OrigPrice, "
                  " Price, Discount, CKPrice, Memo, Quantity, Amount, CKAmount from ("
                  "  select coalesce(a.Quantity, 0) < 0 as IsReturn, b.Day, b.StoreNo, "
                  "  b.EmployeeNo, a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '') as Memo, "
                  // A day-order line holds lines of one kind: its sums are turned
                  // positive once, not each counter line on its way into them.
                  "  case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.Quantity, 0)) "
                  "  else sum(coalesce(a.Quantity, 0)) end as Quantity, "
                  "  case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.Amount, 0)) "
                  "  else sum(coalesce(a.Amount, 0)) end as Amount, "
                  "  case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.CKAmount, 0)) "
                  "  else sum(coalesce(a.CKAmount, 0)) end as CKAmount "
                  "  from QTSaleOrderDetail a join %1 b on b.OrderNo = a.OrderNo "
                  "  group by 1, 2, 3, 4, a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '')) g")
                  .arg(sales));
    // Only a sale that dropped something is looked at, by its own lines.
    ExecPlain(db,
              QStringLiteral("create temp table qt_close_adjust on commit drop as "
                             "select not s.HasSale as IsReturn, t.Day, t.StoreNo, t.EmployeeNo, sum(t.AdjustAmount) as Adjust "
                             "from %1 t "
                             "cross join lateral (select bool_or(coalesce(d.Quantity, 0) >= 0) as HasSale "
                             "from QTSaleOrderDetail d where d.OrderNo = t.OrderNo) s "
                             "where coalesce(t.AdjustAmount, 0) <> 0 and s.HasSale is not null group by 1, 2, 3, 4")
                  .arg(sales));
    return ExecQuery(db, QStringLiteral("update QTSaleORder set TotalFlag = 1, Memo = '' where %1").arg(open))
        .numRowsAffected();
}

// A counter line without goods cannot become a day-order line: the clerk is told which
// sale and which line, before anything is written. Asked of the grouped lines first, so
// that the counter lines are searched only when one is there.
void RefuseLinesWithoutGoods(const QSqlDatabase& db)
{
    if (!CloseHasRow(db, QStringLiteral("select 1 from qt_close_lines where coalesce(GoodsNo, '') = '' limit 1")))
        return;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select a.OrderNo, a.SerialNo from QTSaleOrderDetail a "
                                               "join %1 t on t.OrderNo = a.OrderNo "
                                               "where coalesce(a.GoodsNo, '') = '' "
                                               "order by a.OrderNo, a.SerialNo limit 1")
                                    .arg(QLatin1String(TakenSales)));
    if (q.next())
        throw PostingRefusal{
            CloseText("零售单【%1】第%2行没有商品编号，不能日结").arg(q.value(0).toString()).arg(q.value(1).toInt())};
}

// A counter sale without a store cannot become a day order: its goods would leave no
// store's stock, and the close would still report success. Refused before anything is
// written, naming the sales (the first ten); a sale without lines moves nothing and
// is closed as before.
void RefuseSalesWithoutStore(const QSqlDatabase& db)
{
    if (!CloseHasRow(db, QStringLiteral("select 1 from qt_close_lines where coalesce(StoreNo, '') = '' limit 1")))
        return;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select distinct t.OrderNo from %1 t "
                                               "join QTSaleOrderDetail a on a.OrderNo = t.OrderNo "
                                               "where coalesce(t.StoreNo, '') = '' order by t.OrderNo limit 11")
                                    .arg(QLatin1String(TakenSales)));
    QStringList sales;
    while (q.next())
        sales << q.value(0).toString();
    if (sales.size() > 10) {
        sales.resize(10);
        sales << QStringLiteral("…");
    }
    throw PostingRefusal{CloseText("零售单【%1】没有仓库，不能日结").arg(sales.join(QStringLiteral("、")))};
}

// The day orders, sales first, with the rounding-off their counter sales dropped.
QVector<DayGroup> DayGroups(const QSqlDatabase& db)
{
    QVector<DayGroup> groups;
    QSqlQuery q = ExecQuery(
        db, QStringLiteral("select distinct IsReturn, Day, StoreNo, EmployeeNo from qt_close_lines order by 1, 2, 3, 4 nulls first"));
    while (q.next()) {
        DayGroup g;
        g.isReturn = q.value(0).toBool();
        g.day = q.value(1).toDate();
        g.store = q.value(2).toString();
        g.guide = q.value(3);
        groups << g;
    }
    if (groups.isEmpty())
        return groups;
    QHash<QString, int> groupOf;
    const auto key = [](bool isReturn, const QDate& day, const QString& store, const QVariant& guide) {
        return QString::number(int(isReturn)) + day.toString(Qt::ISODate) + QChar(0) + store + QChar(0)
               + (guide.isNull() ? QStringLiteral("n") : QStringLiteral("g") + guide.toString());
    };
    for (int i = 0; i < groups.size(); ++i)
        groupOf.insert(key(groups.at(i).isReturn, groups.at(i).day, groups.at(i).store, groups.at(i).guide), i);
    QSqlQuery a = ExecQuery(db, QStringLiteral("select IsReturn, Day, StoreNo, EmployeeNo, Adjust from qt_close_adjust"));
    while (a.next()) {
        const auto g = groupOf.constFind(key(a.value(0).toBool(), a.value(1).toDate(), a.value(2).toString(), a.value(3)));
        if (g != groupOf.cend())
            groups[*g].adjust += Decimal::fromVariant(a.value(4));
    }
    return groups;
}

// The fixed rows a close writes to: the retail customer "0" and the retail account of
// code "003", named in the closing clerk's language when the close creates them.
// Returns the account's number.
QString RetailAccount(const QSqlDatabase& db)
{
    ExecQuery(db, QStringLiteral("insert into JBClient (ClientNo, ClientCode, ClientName, PriceLevel, AccounType, "
                                 "PreAmount, AdvanceAmount, NeedRecive, StopFlag, NewFlag) "
                                 "select '0', 'RetailClient-999', ?, 0, 0, 0, 0, 0, 0, 0 "
                                 "where not exists (select 1 from JBClient where ClientNo = '0')"),
              {CloseText("零售顾客")});
    const auto account = [&db] {
        return ScalarQuery(db, QStringLiteral("select AccSubjectNo from JBAccountDetail where lower(AccSubjectCode) = '003'"))
            .toString();
    };
    QString number = account();
    if (number.isEmpty()) {
        ExecQuery(db, QStringLiteral("insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) "
                                     "values ('003', '003', ?, '21120015') on conflict do nothing"),
                  {CloseText("零售账户")});
        number = account();
        if (number.isEmpty())
            throw PostingRefusal{CloseText("零售账户") + CloseText("不存在")};
    }
    return number;
}

// Locks in the framework's order: counters, stock rows, customer, account. Returns the
// stock rows held whose goods and store exist: their lines are posted without being
// locked or looked up again.
QSet<StockKey> LockCloseRows(const QSqlDatabase& db, const QString& account)
{
    ExecQuery(db, QStringLiteral("select 1 from JBBill where BillName = any(cast(? as text[])) order by BillName for update"),
              {TextArrayLiteral({QStringLiteral("CKXSCheck"), QStringLiteral("XSOrder"), QStringLiteral("XSReOrder"),
                                 QStringLiteral("XSReceive")})});
    QList<StockKey> keys;
    QSet<StockKey> held;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select l.GoodsNo, l.StoreNo, "
                                               "exists (select 1 from JBGoods g where g.GoodsNo = l.GoodsNo) "
                                               "and exists (select 1 from JBStore s where s.StoreNo = l.StoreNo) "
                                               "from (select distinct GoodsNo, StoreNo from qt_close_lines "
                                               "where GoodsNo is not null and StoreNo is not null) l"));
    while (q.next()) {
        const StockKey key{q.value(0).toString(), q.value(1).toString()};
        keys << key;
        if (q.value(2).toBool())
            held.insert(key);
    }
    LockStockRows(db, keys);
    ExecPlain(db, QStringLiteral("select 1 from JBClient where ClientNo = '0' for update"));
    ExecQuery(db, QStringLiteral("select 1 from JBAccountDetail where AccSubjectNo = ? for update"), {account});
    return held;
}

// Each counter's numbers drawn together, one statement a counter under its row lock,
// and handed out in the groups' order: the numbers that drawing each day order's three
// (day order, goods delivery, receipt) one after the other would give. They are kept
// with the group in qt_close_groups; the lines learn their group.
QStringList DrawCloseNumbers(const Session& session, const QString& counter, int count)
{
    const NumberBatch batch = NewBillNos(session, counter, count);
    if (!batch.ok() || batch.numbers.size() != count)
        throw PostingRefusal{TranslateText(QStringLiteral("取单号")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")};
    return batch.numbers;
}

void NumberDayOrders(const Session& session, const QVector<DayGroup>& groups)
{
    const QSqlDatabase& db = session.db;
    int returns = 0;
    for (const DayGroup& g : groups)
        returns += g.isReturn ? 1 : 0;
    const QStringList salesNos = DrawCloseNumbers(session, QStringLiteral("XSOrder"), int(groups.size()) - returns);
    const QStringList returnNos = DrawCloseNumbers(session, QStringLiteral("XSReOrder"), returns);
    const QStringList deliveryNos = DrawCloseNumbers(session, QStringLiteral("CKXSCheck"), int(groups.size()));
    const QStringList receiptNos = DrawCloseNumbers(session, QStringLiteral("XSReceive"), int(groups.size()));
    QStringList no, kind, day, store, guide, adjust, orderNos;
    int sale = 0, ret = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const DayGroup& g = groups.at(i);
        orderNos << (g.isReturn ? returnNos.at(ret++) : salesNos.at(sale++));
        no << QString::number(i);
        kind << (g.isReturn ? QStringLiteral("t") : QStringLiteral("f"));
        day << g.day.toString(Qt::ISODate);
        store << g.store;
        guide << g.guide.toString();
        adjust << g.adjust.toString();
    }
    QStringList guideNull;
    for (const DayGroup& g : groups)
        guideNull << (g.guide.isNull() ? QStringLiteral("t") : QStringLiteral("f"));
    FreshTempTable(db, QStringLiteral("qt_close_groups"),
                   QStringLiteral("GroupNo integer primary key, IsReturn boolean, Day date, StoreNo varchar, "
                                  "EmployeeNo varchar, Adjust numeric, OrderNo varchar, DeliveryNo varchar, "
                                  "ReceiptNo varchar, Amount numeric, Net numeric"));
    ExecQuery(db,
              QStringLiteral("insert into qt_close_groups (GroupNo, IsReturn, Day, StoreNo, EmployeeNo, Adjust, OrderNo, "
                             "DeliveryNo, ReceiptNo) "
                             "select n, r, d, s, case when gn then null else e end, a, o, dn, rn from unnest("
                             "cast(? as integer[]), cast(? as boolean[]), cast(? as date[]), cast(? as text[]), "
                             "cast(? as text[]), cast(? as boolean[]), cast(? as numeric[]), cast(? as text[]), "
                             "cast(? as text[]), cast(? as text[])) u(n, r, d, s, e, gn, a, o, dn, rn)"),
              {QStringLiteral("{") + no.join(QLatin1Char(',')) + QStringLiteral("}"),
               QStringLiteral("{") + kind.join(QLatin1Char(',')) + QStringLiteral("}"),
               QStringLiteral("{") + day.join(QLatin1Char(',')) + QStringLiteral("}"), TextArrayLiteral(store),
               TextArrayLiteral(guide), QStringLiteral("{") + guideNull.join(QLatin1Char(',')) + QStringLiteral("}"),
               QStringLiteral("{") + adjust.join(QLatin1Char(',')) + QStringLiteral("}"), TextArrayLiteral(orderNos),
               TextArrayLiteral(deliveryNos), TextArrayLiteral(receiptNos)});
    // A line finds its group by equal store (a sale without a store was refused above).
    ExecPlain(db, QStringLiteral("update qt_close_lines l set GroupNo = g.GroupNo from qt_close_groups g "
                                 "where g.IsReturn = l.IsReturn and g.Day = l.Day and g.StoreNo = l.StoreNo "
                                 "and g.EmployeeNo is not distinct from l.EmployeeNo"));
}

// The day orders with their lines, stored audited and finished, each naming the goods
// delivery and receipt that settle it; the groups learn their amounts.
void WriteDayOrders(const Session& session, const QString& account)
{
    const QSqlDatabase& db = session.db;
    for (const bool returns : {false, true}) {
        const QString table = returns ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
        ExecQuery(db,
                  QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, OutStoreQty, "
                                 "DisCount, SaleAmount, TaxAmount, Amount, UnitRate, CKPrice, CKAmount, Memo) "
                                 "select g.OrderNo, l.SerialNo, l.GoodsNo, l.OrigPrice, l.Price, l.Quantity, l.Quantity, "
                                 "l.Discount, l.Amount, 0, l.Amount, 1, l.CKPrice, l.CKAmount, l.Memo "
                                 "from qt_close_lines l join qt_close_groups g on g.GroupNo = l.GroupNo where g.IsReturn = ?")
                      .arg(table),
                  {returns});
        ExecQuery(db,
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, Operator, "
                                 "CheckFlag, FinishFlag, CheckMan, CheckDate, SettleTypeFlag, SaleAmount, Amount, TaxAmount, "
                                 "CKAmount, tmpAdjAmount, Memo, QTCloseFlag, CKXSCheckOrderNo, XSReceiveOrderNo) "
                                 "select g.OrderNo, g.Day, '0', g.StoreNo, g.EmployeeNo, ?, '零售收银员', 1, 1, ?, current_date, "
                                 "3, coalesce(s.Amount, 0), coalesce(s.Amount, 0), 0, coalesce(s.CKAmount, 0), g.Adjust, "
                                 "?, 1, g.DeliveryNo, g.ReceiptNo from qt_close_groups g left join ("
                                 " select d.OrderNo, sum(d.Amount) as Amount, sum(d.CKAmount) as CKAmount from %1Detail d "
                                 " join qt_close_groups k on k.OrderNo = d.OrderNo group by d.OrderNo) s on s.OrderNo = g.OrderNo "
                                 "where g.IsReturn = ? order by g.GroupNo")
                      .arg(table),
                  {account, session.operatorName, CloseText(CloseDayOrderMemo), returns});
        ExecQuery(db,
                  QStringLiteral("update qt_close_groups g set Amount = h.Amount, Net = coalesce(h.Amount, 0) - g.Adjust "
                                 "from %1 h where h.OrderNo = g.OrderNo and g.IsReturn = ?")
                      .arg(table),
                  {returns});
    }
}

// The day orders' headers as their generated documents copy them.
const char* const DayOrderHeaders =
    "(select g.GroupNo, g.IsReturn, g.Adjust, g.Net, g.DeliveryNo, g.ReceiptNo, h.OrderNo, h.OrderDate, h.ClientNo, h.StoreNo, "
    "h.DepartmentNo, h.EmployeeNo, h.Operator, h.Amount, h.CKAmount, h.RePayType, h.RecordCount, h.RedFlag, h.RedDate, "
    "h.RedMan from qt_close_groups g join XSOrder h on h.OrderNo = g.OrderNo where not g.IsReturn "
    "union all select g.GroupNo, g.IsReturn, g.Adjust, g.Net, g.DeliveryNo, g.ReceiptNo, h.OrderNo, h.OrderDate, h.ClientNo, "
    "h.StoreNo, h.DepartmentNo, h.EmployeeNo, h.Operator, h.Amount, h.CKAmount, h.RePayType, h.RecordCount, h.RedFlag, "
    "h.RedDate, h.RedMan from qt_close_groups g join XSReOrder h on h.OrderNo = g.OrderNo where g.IsReturn)";

// The goods deliveries (a return puts the goods back), their lines at the goods' cost,
// paid by the day order's amount less its rounding-off.
void WriteDeliveries(const Session& session)
{
    const QSqlDatabase& db = session.db;
    ExecQuery(db,
              QStringLiteral("insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, "
                             "DepartmentNo, EmployeeNo, Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, "
                             "CheckMan, RePayType, RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType, AdjustAmount, "
                             "QTCloseFlag, XSReceiveOrderNO) "
                             "select h.DeliveryNo, h.OrderDate, coalesce(h.ClientNo, ''), h.StoreNo, "
                             "case when h.IsReturn then 2 else 1 end, '', h.DepartmentNo, h.EmployeeNo, h.Operator, h.Net, "
                             "h.Amount, h.CKAmount, 0, 1, current_date, ?, h.RePayType, h.RecordCount, ?, "
                             "coalesce(h.RedFlag, 0), h.RedDate, h.RedMan, 1, h.Adjust, 1, h.ReceiptNo from %1 h "
                             "order by h.GroupNo")
                  .arg(QLatin1String(DayOrderHeaders)),
              {session.operatorName, CloseText(CloseGeneratedMemo)});
    ExecPlain(db, QStringLiteral(
                      "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, "
                      "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, "
                      "UnitRate, RelatedOrderNo, OrderSerialNo, Memo) "
                      "select g.DeliveryNo, d.SerialNo, btrim(d.GoodsNo), coalesce(d.Quantity, 0), d.OrigPrice, d.Price, d.DisCount, "
                      "d.SaleAmount, d.TaxRate, d.TaxAmount, d.Amount, coalesce(j.CostPrice, 0), "
                      "round(coalesce(j.CostPrice, 0) * coalesce(d.Quantity, 0), 2), 0, 0, d.Unit, d.MixUnit, d.UnitRate, "
                      "'', d.SerialNo, d.Memo from qt_close_groups g join ("
                      " select OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, SaleAmount, TaxRate, "
                      " TaxAmount, Amount, Unit, MixUnit, UnitRate, Memo from XSOrderDetail "
                      " union all select OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, SaleAmount, "
                      " TaxRate, TaxAmount, Amount, Unit, MixUnit, UnitRate, Memo from XSReOrderDetail) d "
                      "on d.OrderNo = g.OrderNo left join JBGoods j on j.GoodsNo = btrim(d.GoodsNo) "
                      "where coalesce(btrim(d.GoodsNo), '') <> '' order by g.GroupNo, d.SerialNo"));
    ExecPlain(db, QStringLiteral(
                      "update CKXSCheck a set CKAmount = (select sum(coalesce(b.CKAmount, 0)) from CKXSCheckDetail b "
                      "where b.OrderNo = a.OrderNo), Amount = (select sum(c.Amount) from CKXSCheckDetail c "
                      "where c.OrderNo = a.OrderNo) where a.OrderNo in (select DeliveryNo from qt_close_groups)"));
}

// The stock the deliveries move: every sales line out, then every return line back,
// in the day orders' order, so that a refusal names the line a posting per day order
// would have named.
void PostDeliveries(const Session& session, const QSet<StockKey>& held)
{
    for (const bool returns : {false, true}) {
        DataSet lines;
        lines.open(session.db,
                   QStringLiteral("select d.GoodsNo, d.Quantity, g.StoreNo from qt_close_groups g "
                                  "join CKXSCheckDetail d on d.OrderNo = g.DeliveryNo where g.IsReturn = ? "
                                  "order by g.GroupNo, d.SerialNo"),
                   {returns});
        PostStockLines(session, lines, held, QString(), returns ? 0 : 1, false);
    }
}

// The receipts settling the deliveries into the retail account (a return pays out),
// and the account moved by what they settled.
void WriteReceipts(const Session& session, const QString& account)
{
    const QSqlDatabase& db = session.db;
    ExecQuery(db,
              QStringLiteral("insert into XSReceive (OrderNo, OrderDate, ClientNo, DepartmentNo, EmployeeNo, Operator, PayType, "
                             "RePayType, CheckFlag, CheckMan, CheckDate, LastAmount, Amount, RecordCount, Memo, RedFlag, RedDate, "
                             "RedMan, BillOrderNo, TAdjustAmount, QTCloseFlag) "
                             "select h.ReceiptNo, h.OrderDate, coalesce(h.ClientNo, ''), h.DepartmentNo, h.EmployeeNo, h.Operator, "
                             "1, h.RePayType, 1, ?, current_date, 0, s.Sign * coalesce(h.Amount, 0), 1, ?, coalesce(h.RedFlag, 0), "
                             "h.RedDate, h.RedMan, '', s.Sign * h.Adjust, 1 "
                             "from %1 h cross join lateral (select case when h.IsReturn then -1 else 1 end as Sign) s "
                             "order by h.GroupNo")
                  .arg(QLatin1String(DayOrderHeaders)),
              {session.operatorName, CloseText(CloseGeneratedMemo)});
    ExecPlain(db, QStringLiteral("insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, "
                                 "Amount, Memo) "
                                 "select g.ReceiptNo, 1, g.DeliveryNo, 1, s.Sign * g.Net, s.Sign * g.Adjust, "
                                 "s.Sign * coalesce(g.Amount, 0), '' from qt_close_groups g "
                                 "cross join lateral (select case when g.IsReturn then -1 else 1 end as Sign) s "
                                 "order by g.GroupNo"));
    ExecQuery(db,
              QStringLiteral("update JBAccountDetail set Amount = coalesce(Amount, 0) + (select coalesce(sum(case when IsReturn "
                             "then -Net else Net end), 0) from qt_close_groups) where AccSubjectNo = ?"),
              {account});
}

} // namespace

DayCloseResult DayCloseService::close(const Progress& progress)
{
    const auto step = [&progress](int value) {
        if (progress)
            progress(value);
    };
    DayCloseResult result;
    const QSqlDatabase& db = session_.db;
    if (const QString refusal = ModuleRightRefusal(session_, QStringLiteral("frmQTDaySale_Total")); !refusal.isEmpty()) {
        result.information = true;
        result.text = refusal;
        return result;
    }
    // Set-based: the counter lines are grouped once, and each kind of row is written by
    // one statement for all day orders, however many lines the day had.
    try {
        TransactionGuard tx(db);
        // Each statement reads the day's lines once or a few small tables: compiling its
        // expressions costs more than it saves (a quarter of a second where the planner
        // counts the lateral reads of the rounding-off high).
        ExecPlain(db, QStringLiteral("set local jit = off"));
        const int taken = TakeAndGroupSales(db);
        step(10);
        RefuseLinesWithoutGoods(db);
        RefuseSalesWithoutStore(db);
        const QVector<DayGroup> groups = DayGroups(db);
        if (groups.isEmpty()) {
            result.information = true;
            result.text = CloseText("没有汇总的零售数据");
            return result;   // the guard rolls the marks back
        }
        const QString account = RetailAccount(db);
        const QSet<StockKey> held = LockCloseRows(db, account);
        step(30);
        NumberDayOrders(session_, groups);
        WriteDayOrders(session_, account);
        step(50);
        WriteDeliveries(session_);
        PostDeliveries(session_, held);
        step(75);
        WriteReceipts(session_, account);
        step(95);
        for (const DayGroup& g : groups)
            (g.isReturn ? result.returnOrders : result.salesOrders)++;
        result.closedSales = taken;
        tx.commit();
        step(100);
        result.ok = true;
        result.text = CloseText("零售数据日结") + CloseText("完毕");
    } catch (const PostingRefusal& r) {
        result.salesOrders = result.returnOrders = 0;
        result.text = CloseText("零售数据日结") + CloseText("失败") + QStringLiteral("！") + CloseText("出错原因") + QStringLiteral(":") + r.text;
    } catch (const DbError& e) {
        result.salesOrders = result.returnOrders = 0;
        result.text = CloseText("零售数据日结") + CloseText("失败") + QStringLiteral("！") + CloseText("出错原因") + QStringLiteral(":") + CloseFailureReason(e);
    }
    return result;
}
