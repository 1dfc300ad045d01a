// The daily close of 10^5 counter lines (20,000 sales of five lines, 3 stores, 5 shop
// guides and none, 30 days, a tenth of the lines taken back) through DayCloseService,
// beside a set-based close writing the same documents by hand (Floor below says what it
// leaves out). Both sides start from the same open sales and stock; what a run wrote is
// taken back outside the measurement. Prints the medians and the ratio; give 200000
// sales for 10^6 lines.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_dayclose [sales] [runs]
// (scripts/bench.sh --dayclose starts a server and runs it.)
#include "BenchStats.h"
#include "OwnFreshSet.h"
#include "SqlUtil.h"
#include "countersales/DayCloseService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

namespace {

// Everything a close wrote goes; the sales open again and the stock is what it was.
void Reopen(const QSqlDatabase& db)
{
    ExecPlain(db, QStringLiteral(
                      "delete from XSOrderDetail where OrderNo in (select OrderNo from XSOrder where QTCloseFlag = 1);"
                      "delete from XSOrder where QTCloseFlag = 1;"
                      "delete from XSReOrderDetail where OrderNo in (select OrderNo from XSReOrder where QTCloseFlag = 1);"
                      "delete from XSReOrder where QTCloseFlag = 1;"
                      "delete from CKXSCheckDetail where OrderNo in (select OrderNo from CKXSCheck where QTCloseFlag = 1);"
                      "delete from CKXSCheck where QTCloseFlag = 1;"
                      "delete from XSReceiveDetail where OrderNo in (select OrderNo from XSReceive where QTCloseFlag = 1);"
                      "delete from XSReceive where QTCloseFlag = 1;"
                      "update QTSaleORder set TotalFlag = 0, Memo = '';"
                      "update CKCurrStore set Quantity = 1000000;"
                      "update JBAccountDetail set Amount = 0 where AccSubjectCode = '003'"));
    // The reopening leaves a dead version of every sale, stock row and document row behind;
    // a live set's autovacuum clears them, and neither the close nor its floor should read
    // through the last run's.
    ExecPlain(db, QStringLiteral("vacuum analyze QTSaleORder, CKCurrStore, JBAccountDetail, JBBill, XSOrder, XSOrderDetail, "
                                 "XSReOrder, XSReOrderDetail, CKXSCheck, CKXSCheckDetail, XSReceive, XSReceiveDetail"));
    // The reopening's writes go to disk now, not in a checkpoint that falls into whichever
    // side runs next (at a million lines they are most of a second). A user without the
    // right to ask for one measures without it.
    QSqlQuery(db).exec(QStringLiteral("checkpoint"));
}

// The milliseconds at which the last close reported each step (its progress values).
QMap<int, double> closeSteps;

double Close(const Session& session)
{
    QElapsedTimer t;
    t.start();
    closeSteps.clear();
    const DayCloseResult r = DayCloseService(session).close([&](int step) { closeSteps[step] = bench::Ms(t); });
    const double ms = bench::Ms(t);
    if (!r.ok) {
        std::fprintf(stderr, "close failed: %s\n", qPrintable(r.text));
        std::exit(1);
    }
    Reopen(session.db);
    return ms;
}

// The floor: the same documents written by hand, set-based, in one transaction, without
// JIT as the close runs. The taken sales are grouped once into their day-order lines;
// each counter is drawn for all its numbers by one update; each table gets its rows
// from one insert (the day orders' lines, the day orders, the deliveries with their
// lines at the goods' cost, the receipts with their lines); the stock moves by one update
// of the grouped quantities per store and goods, the account by one, and the counter
// sales close by one.
// The rounding-off is looked up only for the sales that dropped some, each by one read
// of its lines (whether it sold anything, or only took goods back), as the close does.
// What the close does beyond it: the sales table held before the grouping, the
// advisory lock and the row locks in the framework's order, the check for lines
// without goods, the retail customer and account made where missing, each counter's
// numbers drawn by one statement as every document's counter moves, and the stock posted
// through P_PostStockLines with its rows held, so that a refused stock-out names its
// goods and stock.
const char* const kFloor = R"SQL(
set local jit = off;
create temp table f_lines on commit drop as
 select IsReturn, Day, StoreNo, EmployeeNo,
  dense_rank() over (order by IsReturn, Day, StoreNo, EmployeeNo nulls first) as GroupNo,
  row_number() over (partition by IsReturn, Day, StoreNo, EmployeeNo order by GoodsNo, Price, Discount, CKPrice, Memo) as SerialNo,
  GoodsNo, round(Price * 100 / (case coalesce(Discount, 0) when 0 then 100 else Discount end), 3) as OrigPrice,
  Price, Discount, CKPrice, Memo, Quantity, Amount, CKAmount
 from (select coalesce(a.Quantity, 0) < 0 as IsReturn, cast(b.OrderDate as date) as Day, b.StoreNo, b.EmployeeNo,
        a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '') as Memo,
        case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.Quantity, 0)) else sum(coalesce(a.Quantity, 0)) end as Quantity,
        case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.Amount, 0)) else sum(coalesce(a.Amount, 0)) end as Amount,
        case when coalesce(a.Quantity, 0) < 0 then -sum(coalesce(a.CKAmount, 0)) else sum(coalesce(a.CKAmount, 0)) end as CKAmount
       from QTSaleOrderDetail a join QTSaleORder b on b.OrderNo = a.OrderNo where (b.TotalFlag = 0 or b.TotalFlag is null)
       group by 1, 2, 3, 4, a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '')) g;
create temp table f_groups on commit drop as
 select g.*, coalesce(a.Adjust, 0) as Adjust, s.Amount, s.CKAmount, s.Amount - coalesce(a.Adjust, 0) as Net,
  case when g.IsReturn then -1 else 1 end as Sign,
  'F' || lpad(((case when g.IsReturn then n.ro else n.o end) + g.Ord)::text, 9, '0') as OrderNo, 'FD' || lpad((n.d + g.GroupNo)::text, 8, '0') as DeliveryNo,
  'FR' || lpad((n.r + g.GroupNo)::text, 8, '0') as ReceiptNo
 from (select distinct IsReturn, Day, StoreNo, EmployeeNo, GroupNo,
        dense_rank() over (partition by IsReturn order by GroupNo) as Ord from f_lines) g
 join (select GroupNo, sum(Amount) as Amount, sum(CKAmount) as CKAmount from f_lines group by GroupNo) s
  on s.GroupNo = g.GroupNo
 left join (select not s.HasSale as IsReturn, cast(h.OrderDate as date) as Day, h.StoreNo, h.EmployeeNo,
   sum(h.AdjustAmount) as Adjust from QTSaleORder h
   cross join lateral (select bool_or(coalesce(d.Quantity, 0) >= 0) as HasSale from QTSaleOrderDetail d where d.OrderNo = h.OrderNo) s
   where (h.TotalFlag = 0 or h.TotalFlag is null) and coalesce(h.AdjustAmount, 0) <> 0 and s.HasSale is not null group by 1, 2, 3, 4) a
  on a.IsReturn = g.IsReturn and a.Day = g.Day and a.StoreNo = g.StoreNo and a.EmployeeNo is not distinct from g.EmployeeNo
 cross join (select
   (select coalesce(OrderNo, 0) from JBBill where BillName = 'XSOrder') as o,
   (select coalesce(OrderNo, 0) from JBBill where BillName = 'XSReOrder') as ro,
   (select coalesce(OrderNo, 0) from JBBill where BillName = 'CKXSCheck') as d,
   (select coalesce(OrderNo, 0) from JBBill where BillName = 'XSReceive') as r) n;
update JBBill b set OrderNo = coalesce(b.OrderNo, 0) + c.n from (select 'XSOrder' as BillName, count(*) as n from f_groups
 where not IsReturn union all select 'XSReOrder', count(*) from f_groups where IsReturn union all select 'CKXSCheck', count(*) from f_groups union all select 'XSReceive', count(*) from f_groups) c
 where b.BillName = c.BillName;
insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, OutStoreQty, DisCount, SaleAmount, TaxAmount,
 Amount, UnitRate, CKPrice, CKAmount, Memo)
 select g.OrderNo, l.SerialNo, l.GoodsNo, l.OrigPrice, l.Price, l.Quantity, l.Quantity, l.Discount, l.Amount, 0, l.Amount, 1,
 l.CKPrice, l.CKAmount, l.Memo from f_lines l join f_groups g using (GroupNo) where not g.IsReturn;
insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, OutStoreQty, DisCount, SaleAmount, TaxAmount,
 Amount, UnitRate, CKPrice, CKAmount, Memo)
 select g.OrderNo, l.SerialNo, l.GoodsNo, l.OrigPrice, l.Price, l.Quantity, l.Quantity, l.Discount, l.Amount, 0, l.Amount, 1,
 l.CKPrice, l.CKAmount, l.Memo from f_lines l join f_groups g using (GroupNo) where g.IsReturn;
insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, Operator, CheckFlag, FinishFlag, CheckMan,
 CheckDate, SettleTypeFlag, SaleAmount, Amount, TaxAmount, CKAmount, tmpAdjAmount, Memo, QTCloseFlag, CKXSCheckOrderNo,
 XSReceiveOrderNo)
 select OrderNo, Day, '0', StoreNo, EmployeeNo, '003', '零售收银员', 1, 1, 'bench', current_date, 3, Amount, Amount, 0, CKAmount,
 Adjust, '零售日结单', 1, DeliveryNo, ReceiptNo from f_groups where not IsReturn;
insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, Operator, CheckFlag, FinishFlag, CheckMan,
 CheckDate, SettleTypeFlag, SaleAmount, Amount, TaxAmount, CKAmount, tmpAdjAmount, Memo, QTCloseFlag, CKXSCheckOrderNo,
 XSReceiveOrderNo)
 select OrderNo, Day, '0', StoreNo, EmployeeNo, '003', '零售收银员', 1, 1, 'bench', current_date, 3, Amount, Amount, 0, CKAmount,
 Adjust, '零售日结单', 1, DeliveryNo, ReceiptNo from f_groups where IsReturn;
insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, SaleAmount, TaxAmount, Amount,
 CKPrice, CKAmount, PatchPrice, PatchAmount, UnitRate, RelatedOrderNo, OrderSerialNo, Memo)
 select g.DeliveryNo, l.SerialNo, l.GoodsNo, l.Quantity, l.OrigPrice, l.Price, l.Discount, l.Amount, 0, l.Amount,
 coalesce(j.CostPrice, 0), round(coalesce(j.CostPrice, 0) * l.Quantity, 2), 0, 0, 1, '', l.SerialNo, l.Memo
 from f_lines l join f_groups g using (GroupNo) left join JBGoods j on j.GoodsNo = l.GoodsNo;
insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, EmployeeNo, Operator, PayAmount, Amount,
 CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType, Memo, RedFlag, CollateType, AdjustAmount, QTCloseFlag,
 XSReceiveOrderNO)
 select g.DeliveryNo, g.Day, '0', g.StoreNo, case when g.IsReturn then 2 else 1 end, '', g.EmployeeNo, '零售收银员', g.Net, g.Amount,
 (select sum(CKAmount) from CKXSCheckDetail d where d.OrderNo = g.DeliveryNo), 0, 1, current_date, 'bench', '003',
 '由(零售)单《日结》的方式生成', 0, 1, g.Adjust, 1, g.ReceiptNo from f_groups g;
insert into XSReceive (OrderNo, OrderDate, ClientNo, EmployeeNo, Operator, PayType, RePayType, CheckFlag, CheckMan, CheckDate,
 LastAmount, Amount, RecordCount, Memo, RedFlag, BillOrderNo, TAdjustAmount, QTCloseFlag)
 select ReceiptNo, Day, '0', EmployeeNo, '零售收银员', 1, '003', 1, 'bench', current_date, 0, Sign * Amount, 1,
 '由(零售)单《日结》的方式生成', 0, '', Sign * Adjust, 1 from f_groups;
insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo)
 select ReceiptNo, 1, DeliveryNo, 1, Sign * Net, Sign * Adjust, Sign * Amount, '' from f_groups;
update CKCurrStore c set Quantity = c.Quantity - m.Quantity from (select GoodsNo, StoreNo,
 sum(case when IsReturn then -Quantity else Quantity end) as Quantity from f_lines group by 1, 2) m
 where c.GoodsNo = m.GoodsNo and c.StoreNo = m.StoreNo;
update JBAccountDetail set Amount = coalesce(Amount, 0) + (select sum(Sign * Net) from f_groups) where AccSubjectCode = '003';
update QTSaleORder set TotalFlag = 1, Memo = '' where TotalFlag = 0 or TotalFlag is null
)SQL";

double Floor(const QSqlDatabase& db, int* groupedLines)
{
    QElapsedTimer t;
    t.start();
    {
        TransactionGuard tx(db);
        ExecPlain(db, QString::fromUtf8(kFloor));
        *groupedLines = ScalarQuery(db, QStringLiteral("select count(*) from CKXSCheckDetail d join CKXSCheck h using (OrderNo) "
                                                       "where h.QTCloseFlag = 1")).toInt();
        tx.commit();
    }
    const double ms = bench::Ms(t);
    Reopen(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sales = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    // 50 goods in 3 stores, 5 guides; each sale five lines on one of 30 days, a tenth of
    // them goods taken back, prices in two steps so that lines group.
    ExecPlain(db, QStringLiteral(
                      "insert into JBStore (StoreNo, StoreCode, StoreName) select 'W' || i, 'w' || i, 'store ' || i "
                      "from generate_series(1, 3) i;"
                      "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) select 'E' || i, 'e' || i, 'guide ' || i "
                      "from generate_series(1, 5) i;"
                      "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                      "select 'G' || lpad(i::text, 3, '0'), 'g' || i, 'goods ' || i, 1 from generate_series(1, 50) i;"
                      "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select g.GoodsNo, s.StoreNo, 1000000 "
                      "from JBGoods g cross join JBStore s;"
                      "insert into QTSaleORder (OrderNo, OrderDate, StoreNo, EmployeeNo, AdjustAmount, TotalFlag, Memo) "
                      "select 'LS' || lpad(i::text, 6, '0'), date '2026-11-01' + (i % 30) + time '10:00', 'W' || (1 + i % 3), "
                      "case when i % 6 = 0 then null else 'E' || (i % 6) end, case when i % 7 = 0 then 0.1 else 0 end, 0, '' "
                      "from generate_series(1, %1) i;"
                      "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount, CKPrice, CKAmount) "
                      "select 'LS' || lpad(i::text, 6, '0'), j, 'G' || lpad((1 + (i * 7 + j * 13) % 50)::text, 3, '0'), "
                      "case when (i + j) % 10 = 0 then -1 else 2 end, 2 + (i % 2), 100, "
                      "(case when (i + j) % 10 = 0 then -1 else 2 end) * (2 + (i % 2)), 1, "
                      "case when (i + j) % 10 = 0 then -1 else 2 end "
                      "from generate_series(1, %1) i cross join generate_series(1, 5) j")
                      .arg(sales));
    // The new lines are vacuumed here, not by the server's own vacuum in the middle of
    // whichever side runs when it wakes (a million lines take it seconds).
    ExecPlain(db, QStringLiteral("vacuum analyze"));
    Session session;
    session.db = db;
    session.operatorNo = QStringLiteral("001");
    session.operatorCode = QStringLiteral("001");
    session.operatorName = QStringLiteral("bench");
    session.orgCode = QStringLiteral("1111");
    session.options.minusStorage = false;

    int grouped = 0;
    const QList<double> medians = bench::InterleavedMedians(runs, {[&] { return Close(session); },
                                                                   [&] { return Floor(db, &grouped); }});
    const double close = medians.at(0), bare = medians.at(1);
    QTextStream out(stdout);
    out << sales * 5 << " counter lines (" << sales << " sales), " << grouped << " grouped lines, median of " << runs
        << " interleaved runs\n";
    out << "  daily close (DayCloseService)            " << QString::number(close, 'f', 1).rightJustified(9) << " ms\n";
    out << "  the same documents set-based             " << QString::number(bare, 'f', 1).rightJustified(9) << " ms\n";
    out << "  the last close's steps, ms at each progress value:";
    for (auto it = closeSteps.cbegin(); it != closeSteps.cend(); ++it)
        out << " " << it.key() << "% " << QString::number(it.value(), 'f', 1);
    out << "\n";
    out << "  ratio                                    " << QString::number(bench::Ratio(close, bare), 'f', 2).rightJustified(9)
        << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("daily close of %1 counter lines").arg(sales * 5), close,
                    QStringLiteral("a set-based close writing the same documents"), bare);
    return 0;
}
