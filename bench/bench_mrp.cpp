// Production planning at size: 10^4 goods in bills of materials six levels deep (each
// goods above the last level made of three of the next), an audited plan of every top
// goods and one MRP run over them all.
//  - the material requirements of the run (P_MrpRequirement: expansion, low-level
//    codes, netting level by level) beside the bare recursive expansion of the same
//    plans (P_ExpandBom of each run line);
//  - the integration's "下一步" over 10^4 ticked sales-order lines of 10^4 goods (the
//    balance computed and its suggestions read, nothing written) beside the event query
//    alone (P_MrpCalSCPlan over the same goods, in a session of its own): again in the
//    same window, as after "上一步", and the first of a new window; and, for the record,
//    what the projection or the confirmation then pays to write the run's rows.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_mrp [runs]
// (cmake --build build --target bench_mrp; scripts/bench.sh --mrp does both.)
#include "Rights.h"
#include "BenchStats.h"
#include "OwnFreshSet.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "mrp/Mrp.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    const QString& database = set.database();
    // Levels 0..5 of 500, 1000, 1500, 2000, 2500 and 2500 goods: 10^4 in all.
    ExecPlain(db,
              "create temp table lv (l int, first int, n int);"
              "insert into lv values (0, 1, 500), (1, 501, 1000), (2, 1501, 1500), (3, 3001, 2000), (4, 5001, 2500), "
              "(5, 7501, 2500);"
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CombineFlag, MinStorage) "
              "select 'G' || lpad(g::text, 6, '0'), 'g' || g, 'goods ' || g, case when g <= 7500 then 1 else 0 end, g % 3 "
              "from generate_series(1, 10000) g;"
              "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) "
              "select distinct on (p.g, c.g) 'G' || lpad(p.g::text, 6, '0'), 'G' || lpad(c.g::text, 6, '0'), 1 + k, 5 "
              "from lv a join lv b on b.l = a.l + 1 "
              "cross join generate_series(a.first, a.first + a.n - 1) p (g) "
              "cross join generate_series(0, 2) k "
              "cross join lateral (select b.first + ((p.g * 7919 + k * 104729) % b.n) as g) c;"
              "insert into JBStore (StoreNo, StoreCode, StoreName, MrpFlag) values ('S1', 's1', 'main', 1);"
              "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
              "select GoodsNo, 'S1', (substr(GoodsNo, 2)::int % 50) from JBGoods;"
              "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) "
              "select 'PL' || lpad(g::text, 6, '0'), now(), 'G' || lpad(g::text, 6, '0'), 10, 0, now() + interval '30 days', 1, 0 "
              "from generate_series(1, 500) g;"
              // 1,000 sales orders of 10 lines: one line for each of the 10^4 goods; a purchase
              // order line for every third goods.
              "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) "
              "select 'SO' || lpad(o::text, 5, '0'), now(), now() + (o % 60) * interval '1 day', 1 from generate_series(1, 1000) o;"
              "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
              "select 'SO' || lpad(((g - 1) / 10 + 1)::text, 5, '0'), (g - 1) % 10 + 1, 'G' || lpad(g::text, 6, '0'), 20 + g % 40 "
              "from generate_series(1, 10000) g;"
              "insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) "
              "select 'PO' || lpad(o::text, 5, '0'), now(), now() + (o % 45) * interval '1 day', 1 from generate_series(1, 334) o;"
              "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
              "select 'PO' || lpad(((g / 3 - 1) / 10 + 1)::text, 5, '0'), (g / 3 - 1) % 10 + 1, 'G' || lpad(g::text, 6, '0'), 15 "
              "from generate_series(3, 10000, 3) g;"
              "analyze");
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(db);
    session.orgCode = QStringLiteral("1111");
    session.operatorName = QStringLiteral("bench");
    QStringList plans;
    for (int g = 1; g <= 500; ++g)
        plans << QStringLiteral("PL%1").arg(g, 6, 10, QLatin1Char('0'));
    const MrpRunResult run = CreateMrpRun(session, plans, true, true);
    if (!run.ok || run.recorded != 500) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(run.text));
        return 1;
    }
    const int paths = ScalarQuery(db,
                                  "select count(*) from SCMrpDetail d cross join lateral P_ExpandBom(d.GoodsNo) b "
                                  "where d.OrderNo = ?",
                                  {run.runNo})
                          .toInt();
    const int rows = ScalarQuery(db, "select count(*) from P_MrpRequirement(?)", {run.runNo}).toInt();
    const QList<double> req = bench::InterleavedMedians(
        runs, {bench::Timed([&] { ScalarQuery(db, "select count(*) from P_MrpRequirement(?)", {run.runNo}); }),
               bench::Timed([&] {
                   ScalarQuery(db,
                               "select count(*) from SCMrpDetail d cross join lateral P_ExpandBom(d.GoodsNo) b "
                               "where d.OrderNo = ?",
                               {run.runNo});
               })});

    QList<SalesLineKey> ticked;
    QStringList goods;
    QSqlQuery lines = ExecQuery(db, "select OrderNo, SerialNo, GoodsNo from XSOrderDetail order by OrderNo, SerialNo");
    while (lines.next()) {
        ticked.append({lines.value(0).toString(), lines.value(1).toInt(), lines.value(2).toString()});
        goods << lines.value(2).toString();
    }
    int suggestions = 0;
    int events = 0;
    const QString goodsList = TextArrayLiteral(goods);
    // The event query alone in a session of its own, as it runs without the step: on the
    // step's connection it would pay for the memory the step left behind, and the step
    // for its.
    scratchsets::OwnConnection eventsConnection(database);
    if (!eventsConnection.ok()) {
        std::fprintf(stderr, "cannot connect a second time\n");
        return 2;
    }
    const QSqlDatabase eventsDb = eventsConnection.db();
    // The window's step: the opening time of the step before it.
    QDateTime asOf;
    const QList<double> next = bench::InterleavedMedians(
        runs, {bench::Timed([&] {
                   const DemandStep step = BuildDemandBalance(session, ticked, {}, true, asOf);
                   asOf = step.basis.asOf;
                   suggestions = int(step.suggestions.size());
               }),
               // Prepared for the call alone, as the step's own statement: one kept for the
               // session is planned after five runs for arrays of any length, and then
               // compares every goods with every value.
               bench::Timed([&] {
                   QSqlQuery q(eventsDb);
                   q.prepare("select count(*) from P_MrpCalSCPlan(cast(? as varchar[]), '{}', '{}')");
                   q.addBindValue(goodsList);
                   if (q.exec() && q.next())
                       events = q.value(0).toInt();
               }),
               // The first "下一步" of a window: the server's time taken for the opening.
               bench::Timed([&] { BuildDemandBalance(session, ticked, {}, true); })});
    // Apart, not to disturb the steps: the run's rows written, as the projection or the
    // confirmation does.
    const DemandStep written = BuildDemandBalance(session, ticked, {}, true, asOf);
    const QList<double> write = bench::InterleavedMedians(runs, {[&] {
                                                              QElapsedTimer t;
                                                              t.start();
                                                              const DemandRun r = WriteDemandRun(session, 0, written.basis);
                                                              const double ms = bench::Ms(t);
                                                              DiscardDemandRun(db, r.runId);
                                                              return ms;
                                                          }});

    std::printf("goods 10000 in 6 levels, plans 500, expansion rows %d, components %d, runs %d\n", paths, rows, runs);
    std::printf("P_MrpRequirement %.1f ms, bare expansion %.1f ms\n", req.at(0), req.at(1));
    std::printf("ticked lines %lld, events %d, suggestions %d: next %.1f ms (first of a window %.1f ms), events alone %.1f ms; "
                "the run's rows written %.1f ms\n",
                static_cast<long long>(ticked.size()), events, suggestions, next.at(0), next.at(2), next.at(1), write.at(0));
    bench::TableRow(QStringLiteral("MRP requirements, 10^4 goods 6 levels"), req.at(0), QStringLiteral("expansion"), req.at(1));
    bench::TableRow(QStringLiteral("integration 下一步, 10^4 goods"), next.at(0), QStringLiteral("events"), next.at(1));
    bench::TableRow(QStringLiteral("integration first 下一步, 10^4 goods"), next.at(2), QStringLiteral("events"), next.at(1));
    return 0;
}
