// A 50-line goods received saved and audited end to end through DocumentStore and
// PostingService (data sets, number drawn in the save, the audit frame's locks and
// the kind's steps), beside its floor: the same rows and columns written set-based in
// the same two transactions, each one statement and one round trip: the number drawn
// from its counter, the header and every line (the lines' goods rows key-share locked
// in key order first, as the program's save locks them); then, after the locks the program
// takes, in its order (the goods rows of the lines and their stock rows, each in key
// order, then the supplier: what keeps postings over the same goods from deadlocking),
// the audit stamp (flag, auditor, date), the cost, last buying date and price of every
// goods and its cost trail (the cost before and after and the stock after, one row per
// goods, which a later reversal reads), the stock of every line in one upsert and the
// payable. The program does more than that floor: it tests the operator's right with
// each, reads the columns' types for the save's checks (once a session) and reads the
// document under the locks. The ordered locks alone are printed for scale. After the
// runs the two sides' trails of their last documents are compared row for row. Beside
// the times, the round trips each side makes for one document (RoundTrips.h), the
// program's save and audit apart. The same engine path with the stock posted by the
// per-line loop it had before (P_PostStockLinesEach) and the row by row functions a
// hand-written routine would call are printed for scale. Prints the medians and ratios.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_document [runs]
// (cmake --build build --target bench_document; scripts/throwaway-server.sh starts a server.)
#include "Rights.h"
#include "BenchStats.h"
#include "LoopPosting.h"
#include "RoundTrips.h"
#include "DataSet.h"
#include "OwnFreshSet.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/AuditLines.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLines = 50;

QString BenchGoods(int i)
{
    return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Round trips of one document: the program's save and audit, and the floor's.
struct Trips {
    std::uint64_t save = 0, audit = 0, floor = 0;
};

qint64 ThroughEngine(const Session& session, const DocumentKind& kind, qint64* saveUs = nullptr, QString* orderNo = nullptr,
                     Trips* trips = nullptr)
{
    // The document as the window holds it when the clerk saves (opened blank, then
    // typed) is the save's input, as the floor's array of goods is built before its clock
    // starts.
    DocumentStore store(session, kind);
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("SupplierNo", "S");
    header.setValue("StoreNo", "W");
    header.setValue("InOutTypeNo", 1);
    header.setValue("Amount", kLines * 20);
    header.post();
    for (int i = 1; i <= kLines; ++i) {
        lines.append();
        lines.setValue("SerialNo", i);
        lines.setValue("GoodsNo", BenchGoods(i));
        lines.setValue("Quantity", 2);
        lines.setValue("Price", 10);
        lines.setValue("BuyAmount", 20);
        lines.setValue("Amount", 20);
        lines.post();
    }
    const std::uint64_t tripsBefore = bench::RoundTrips();
    QElapsedTimer t;
    t.start();
    const StoreResult saved = store.save(header, lines, true);
    if (!saved.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.text));
        std::exit(1);
    }
    if (saveUs)
        *saveUs = t.nsecsElapsed() / 1000;
    const std::uint64_t tripsSaved = bench::RoundTrips();
    if (orderNo)
        *orderNo = saved.orderNo;
    const PostingResult audited = PostingService(session).audit(kind, saved.orderNo, GoodsReceivedSteps());
    if (!audited.ok) {
        std::fprintf(stderr, "audit failed: %s\n", qPrintable(audited.text));
        std::exit(1);
    }
    const qint64 us = t.nsecsElapsed() / 1000;
    if (trips) {
        trips->save = tripsSaved - tripsBefore;
        trips->audit = bench::RoundTrips() - tripsSaved;
    }
    return us;
}

// The floor: two round trips, each one statement committed as it runs. The save draws
// the number from the kind's counter as the program draws it (the day's serial, begun
// again on a new day) and writes header and lines, the lines' goods rows key-share
// locked in key order before the first line is written, as the program's save takes
// them (a line's foreign key takes the same lock in line order, and a posting over the
// same goods, taking them in key order, would otherwise deadlock with it); the audit stamps the header, averages the
// cost of every goods and keeps its trail, moves the stock and the payable. The bench's
// lines name each goods once, so averaging the cost per goods over the whole document is
// the same arithmetic as P_UpdateCostPrice line by line.
qint64 SetBased(const QSqlDatabase& db, const QStringList& goods, QString* orderNo = nullptr, Trips* trips = nullptr)
{
    const std::uint64_t tripsBefore = bench::RoundTrips();
    QElapsedTimer t;
    t.start();
    const QString no =
        ScalarQuery(db,
                    "with n as (update JBBill set "
                    "             BillLine = case when BillDate is not null "
                    "                              and cast(BillDate as date) >= cast(localtimestamp as date) "
                    "                             then coalesce(BillLine, 0) + 1 else 1 end, "
                    "             BillDate = case when BillDate is not null "
                    "                              and cast(BillDate as date) >= cast(localtimestamp as date) "
                    "                             then cast(cast(BillDate as date) as timestamp) "
                    "                             else cast(cast(localtimestamp as date) as timestamp) end "
                    "            where BillName = 'CKJHCheck' "
                    "           returning coalesce(PreNo, '') || to_char(BillDate, 'YYYYMMDD') || '-' "
                    "                     || case when length(BillLine::text) >= 4 then BillLine::text "
                    "                             else lpad(BillLine::text, 4, '0') end as no), "
                    "h as (insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount) "
                    "      select n.no, now(), 'S', 'W', 1, ? from n returning OrderNo), "
                    "g as (select cast(? as varchar[]) as a), "
                    "locked as materialized (select 1 from JBGoods where GoodsNo = any(cast((select a from g) as varchar[])) "
                    "                        order by GoodsNo for key share), "
                    "l as (insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount) "
                    "      select h.OrderNo, l.n, l.g, 2, 10, 20, 20 "
                    "        from h cross join unnest((select a from g)) with ordinality as l(g, n) "
                    "       where (select count(*) from locked) >= 0) "
                    "select OrderNo from h",
                    {kLines * 20, TextArrayLiteral(goods)})
            .toString();
    // The audit's statements see the document and the figures as they were before it,
    // each writing rows of its own. Before any of them writes, the rows the program locks
    // are locked in the program's order: the goods of the lines and their stock rows, each
    // in key order, then the supplier (the stamp's one-time condition counts them).
    ExecQuery(db,
              "with g as materialized (select distinct d.GoodsNo from CKJHCheckDetail d where d.OrderNo = ?), "
              "lockgoods as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g) "
              "                           order by j.GoodsNo for update), "
              "lockstock as materialized (select 1 from CKCurrStore c where c.StoreNo = 'W' "
              "                           and c.GoodsNo in (select g.GoodsNo from g) "
              "                           order by c.GoodsNo, c.StoreNo for update), "
              "locksupplier as materialized (select 1 from JBSupplier p where p.SupplierNo = 'S' for update), "
              "stamp as (update CKJHCheck set CheckFlag = 1, CheckMan = 'bench', CheckDate = current_date "
              "               where OrderNo = ? and coalesce(CheckFlag, 0) = 0 "
              "                 and (select count(*) from lockgoods) + (select count(*) from lockstock) "
              "                     + (select count(*) from locksupplier) >= 0 returning OrderNo), "
              "l as (select d.GoodsNo, sum(d.Quantity) as q, sum(d.Quantity * d.Price) as v, sum(d.Amount) as a, "
              "             (array_agg(d.Price order by d.SerialNo desc))[1] as p "
              "        from CKJHCheckDetail d join stamp s on s.OrderNo = d.OrderNo group by d.GoodsNo), "
              "b as (select l.GoodsNo, l.q, l.v, l.p, g.CostPrice as before, s.total, t.Seq from l "
              "        join JBGoods g on g.GoodsNo = l.GoodsNo "
              "       cross join lateral (select coalesce(sum(c.Quantity), 0) as total from CKCurrStore c "
              "                            where c.GoodsNo = l.GoodsNo) s "
              "        left join lateral (select t.Seq from CKCostTrail t where t.GoodsNo = l.GoodsNo "
              "                            order by t.Seq desc limit 1) t on true), "
              "u as (update JBGoods g set LastBuyDate = now(), LastBuyPrice = b.p, CostPrice = case "
              "        when b.total + b.q <= 0 then g.CostPrice "
              "        when b.total <= 0 then round(b.v / b.q, 6) "
              "        when b.total * coalesce(g.CostPrice, 0) + b.v < 0 then g.CostPrice "
              "        else round((b.total * coalesce(g.CostPrice, 0) + b.v) / (b.total + b.q), 6) end "
              "      from b where g.GoodsNo = b.GoodsNo returning g.GoodsNo, g.CostPrice), "
              "trail as (insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter) "
              "          select 'ckjhcheck', ?, b.GoodsNo, coalesce(b.Seq, 0) + 1, b.before, u.CostPrice, 1, b.total + b.q "
              "            from b join u on u.GoodsNo = b.GoodsNo "
              "           where u.CostPrice is distinct from b.before or b.q <> 0), "
              "stock as (insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity) "
              "          select l.GoodsNo, 'W', l.q from l "
              "          on conflict (GoodsNo, StoreNo) do update set Quantity = c.Quantity + excluded.Quantity) "
              "update JBSupplier set NeedPay = coalesce(NeedPay, 0) + (select sum(l.a) from l) "
              " where SupplierNo = 'S' and exists (select 1 from l)",
              {no, no, no});
    if (orderNo)
        *orderNo = no;
    const qint64 us = t.nsecsElapsed() / 1000;
    if (trips)
        trips->floor = bench::RoundTrips() - tripsBefore;
    return us;
}

// The ordered locks of the goods and stock rows alone (both sides take them), in a
// transaction rolled back afterwards.
qint64 Extras(const QSqlDatabase& db, const QStringList& goods)
{
    const QString goodsArray = TextArrayLiteral(goods);
    const QString stores = TextArrayLiteral(QStringList(goods.size(), QStringLiteral("W")));
    QElapsedTimer t;
    TransactionGuard tx(db);
    t.start();
    ExecQuery(db, "select P_LockStockRows(cast(? as varchar[]), cast(? as varchar[]))", {goodsArray, stores});
    return t.nsecsElapsed() / 1000;   // the guard rolls back
}

// A document's cost trail as text, row by row (the sequence and stock after depend on
// what was posted before it, so they are left out).
QString Trail(const QSqlDatabase& db, const QString& orderNo)
{
    return ScalarQuery(db,
                       "select string_agg(concat_ws(':', DocTable, GoodsNo, CostBefore, CostAfter, Known), ',' "
                       "order by GoodsNo) from CKCostTrail where OrderNo = ?",
                       {orderNo})
        .toString();
}

qint64 BareSql(const QSqlDatabase& db, int run)
{
    QElapsedTimer t;
    t.start();
    const QString no = QStringLiteral("BARE%1").arg(run);
    {
        TransactionGuard tx(db);
        ExecQuery(db,
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount) "
                  "values (?, now(), 'S', 'W', 1, ?)",
                  {no, kLines * 20});
        for (int i = 1; i <= kLines; ++i)
            ExecQuery(db,
                      "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount) "
                      "values (?, ?, ?, 2, 10, 20, 20)",
                      {no, i, BenchGoods(i)});
        tx.commit();
    }
    {
        TransactionGuard tx(db);
        ExecQuery(db, "update CKJHCheck set CheckFlag = 1 where OrderNo = ? and coalesce(CheckFlag, 0) = 0", {no});
        for (int i = 1; i <= kLines; ++i) {
            ExecQuery(db, "select P_UpdateCostPrice(?, 2, 10, 0)", {BenchGoods(i)});
            ExecQuery(db, "select * from P_InOutCurrStock(?, 'W', 2, 1, 0)", {BenchGoods(i)});
        }
        ExecQuery(db, "update JBSupplier set NeedPay = coalesce(NeedPay, 0) + ? where SupplierNo = 'S'", {kLines * 20});
        tx.commit();
    }
    return t.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 's', 'supplier', 0)");
    for (int i = 1; i <= kLines; ++i)
        ExecQuery(db, "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 10)",
                  {BenchGoods(i), BenchGoods(i), BenchGoods(i)});
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(db);
    session.operatorName = QStringLiteral("bench");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));

    QStringList goods;
    for (int i = 1; i <= kLines; ++i)
        goods << BenchGoods(i);

    // One of each first, so that all measure warm caches and prepared plans.
    ThroughEngine(session, kind);
    SetBased(db, goods);
    BareSql(db, 0);
    QList<double> engine, setBased, bare, saves, extras, loop;
    QString engineNo, floorNo;
    Trips trips;   // of the last run, on warm sessions as every run after the first
    for (int r = 1; r <= runs; ++r) {
        qint64 save = 0;
        engine << ThroughEngine(session, kind, &save, &engineNo, &trips) / 1000.0;
        saves << save / 1000.0;
        extras << Extras(db, goods) / 1000.0;
        setBased << SetBased(db, goods, &floorNo, &trips) / 1000.0;
        bare << BareSql(db, r) / 1000.0;
    }
    const QString engineTrail = Trail(db, engineNo);
    if (engineTrail.isEmpty() || engineTrail != Trail(db, floorNo)) {
        std::fprintf(stderr, "the floor keeps another cost trail than the program:\n%s\n%s\n", qPrintable(engineTrail),
                     qPrintable(Trail(db, floorNo)));
        return 1;
    }
    // The engine once more with the stock posted by the loop it had before, for scale.
    ExecPlain(db, bench::kLoopPostingSql);
    // The audit's lines as they went before they were written set-based: the cost and
    // stock read, the lines posted, then the trail kept by its own function.
    ExecPlain(db, "create or replace function P_PostAuditLines(Goods varchar[], Stores varchar[], Quantities numeric[], "
                  "Prices numeric[], WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean, "
                  "LastBuy boolean, BuyDate timestamp, TrailTable varchar, TrailOrderNo varchar) returns void "
                  "language plpgsql as $$ declare g varchar[]; s numeric[]; c numeric[]; begin "
                  "select array_agg(j.GoodsNo order by j.GoodsNo), array_agg(coalesce((select sum(k.Quantity) "
                  "from CKCurrStore k where k.GoodsNo = j.GoodsNo), 0) order by j.GoodsNo), "
                  "array_agg(j.CostPrice order by j.GoodsNo) into g, s, c from JBGoods j where j.GoodsNo = any(Goods); "
                  "perform P_PostStockLinesOrRefuse(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag, "
                  "Locked, LastBuy, BuyDate); "
                  "if TrailTable is not null then perform P_KeepCostTrail(TrailTable, TrailOrderNo, g, s, c, true); end if; "
                  "end $$");
    // The engine's lines through the function so replaced, not its own statement.
    const AuditLinesThroughFunction called;
    ThroughEngine(session, kind);
    for (int r = 1; r <= runs; ++r)
        loop << ThroughEngine(session, kind) / 1000.0;
    const double e = bench::Median(engine), f = bench::Median(setBased), b = bench::Median(bare);
    QTextStream out(stdout);
    auto ms = [](double v) { return QString::number(v, 'f', 2).rightJustified(9); };
    out << "50-line goods received, saved and audited, median of " << runs << " interleaved runs\n"
        << "  DocumentStore + PostingService      " << ms(e) << " ms\n"
        << "    of which the save                   " << ms(bench::Median(saves)) << " ms\n"
        << "    the goods and stock row locks alone " << ms(bench::Median(extras)) << " ms (both sides take them)\n"
        << "  set-based, the same locks           " << ms(f) << " ms (floor)\n"
        << "  the same with the per-line loop     " << ms(bench::Median(loop)) << " ms (the posting before, for scale)\n"
        << "  row by row posting functions        " << ms(b) << " ms (for scale)\n"
        << "  ratio to the floor                  " << ms(bench::Ratio(e, f)) << "\n";
    if (trips.floor == 0)
        out << "  round trips not counted: the driver's calls of the client library were not seen\n";
    else
        out << "round trips of one document (the last run)\n"
            << "  DocumentStore + PostingService      " << QString::number(trips.save + trips.audit).rightJustified(9)
            << " (save " << trips.save << ", audit " << trips.audit << ")\n"
            << "  set-based, one statement a table    " << QString::number(trips.floor).rightJustified(9) << " (floor)\n";
    out.flush();
    bench::TableRow(QStringLiteral("50-line goods received, save + audit"), e,
                    QStringLiteral("the same rows and commits in two round trips, with the program's ordered locks"), f);
    if (trips.floor != 0)
        bench::CountRow(QStringLiteral("round trips of a 50-line goods received, save + audit"),
                        (long long)(trips.save + trips.audit), QStringLiteral("the same rows and commits, one statement each"),
                        (long long)trips.floor);
    return 0;
}
