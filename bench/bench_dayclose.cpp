// The daily close of 10^5 counter lines (20,000 sales of five lines, 3 stores, 5 shop
// guides and none, 30 days, a tenth of the lines taken back) through DayCloseService,
// beside the bare stock posting of the same grouped lines: the lines grouped on the
// server as the close groups them, then one P_InOutCurrStock per grouped line, in one
// transaction. Both sides start from the same open sales and stock; what a run wrote is
// taken back outside the measurement. Prints the medians and the ratio.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_dayclose [sales] [runs]
// (scripts/bench.sh --dayclose starts a server and runs it.)
#include "BenchStats.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "counter/DayCloseService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
}

double Close(const Session& session)
{
    QElapsedTimer t;
    t.start();
    const DayCloseResult r = DayCloseService(session).close();
    const double ms = bench::Ms(t);
    if (!r.ok) {
        std::fprintf(stderr, "close failed: %s\n", qPrintable(r.text));
        std::exit(1);
    }
    Reopen(session.db);
    return ms;
}

// The grouped lines posted by hand: the grouping on the server, then one stock call
// per grouped line.
double Bare(const QSqlDatabase& db, int* groupedLines)
{
    QElapsedTimer t;
    t.start();
    {
        TransactionGuard tx(db);
        QSqlQuery q = ExecQuery(db, QStringLiteral(
                                        "select b.StoreNo, a.GoodsNo, coalesce(a.Quantity, 0) < 0, sum(abs(coalesce(a.Quantity, 0))) "
                                        "from QTSaleOrderDetail a join QTSaleORder b on b.OrderNo = a.OrderNo "
                                        "where coalesce(b.TotalFlag, 0) = 0 "
                                        "group by cast(b.OrderDate as date), b.StoreNo, b.EmployeeNo, coalesce(a.Quantity, 0) < 0, "
                                        "a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '') order by 1, 2"));
        int n = 0;
        while (q.next()) {
            ExecQuery(db, QStringLiteral("select * from P_InOutCurrStock(?, ?, cast(? as numeric), 1, ?)"),
                      {q.value(1), q.value(0), q.value(3).toString(), q.value(2).toBool() ? 0 : 1});
            ++n;
        }
        tx.commit();
        *groupedLines = n;
    }
    const double ms = bench::Ms(t);
    ExecPlain(db, QStringLiteral("update CKCurrStore set Quantity = 1000000"));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sales = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    testsupport::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    testsupport::OwnConnection connection(database);
    if (!connection.ok()) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
        return 2;
    }
    const QSqlDatabase db = connection.db();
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
                      "from generate_series(1, %1) i cross join generate_series(1, 5) j;"
                      "analyze")
                      .arg(sales));
    Session session;
    session.db = db;
    session.operatorNo = QStringLiteral("001");
    session.operatorCode = QStringLiteral("001");
    session.operatorName = QStringLiteral("bench");
    session.orgCode = QStringLiteral("1111");
    session.options.minusStorage = false;

    int grouped = 0;
    const QList<double> medians = bench::InterleavedMedians(runs, {[&] { return Close(session); },
                                                                   [&] { return Bare(db, &grouped); }});
    const double close = medians.at(0), bare = medians.at(1);
    QTextStream out(stdout);
    out << sales * 5 << " counter lines (" << sales << " sales), " << grouped << " grouped lines, median of " << runs
        << " interleaved runs\n";
    out << "  daily close (DayCloseService)            " << QString::number(close, 'f', 1).rightJustified(9) << " ms\n";
    out << "  bare grouping + P_InOutCurrStock per line" << QString::number(bare, 'f', 1).rightJustified(9) << " ms\n";
    out << "  ratio                                    " << QString::number(bench::Ratio(close, bare), 'f', 2).rightJustified(9)
        << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("daily close of %1 counter lines").arg(sales * 5), close,
                    QStringLiteral("bare grouped stock posting"), bare);
    return 0;
}
