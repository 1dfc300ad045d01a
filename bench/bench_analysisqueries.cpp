// Time to the first screen of the stock movement detail and summary over 10^6 movement
// lines (10^5 audited deliveries of 10 lines each, half of them in the month shown, and
// 10^5 opening lines), beside the bare paged model on the same statement and values.
//
// Run: scripts/bench.sh --analysis  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_analysisqueries [lines] [runs]
#include "DmBrim.h"
#include "QryAnalysis.h"
#include "QueryPeriods.h"
#include "QueryWindowBench.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? args.at(1).toInt() : 1000000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral(
        "insert into JBClient (ClientNo, ClientCode, ClientName) "
        "select 'C' || g, 'C' || g, '客户 ' || g from generate_series(1, 100) g;"
        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '总仓');"
        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) "
        "select 'G' || g, 'G' || lpad(g::text, 5, '0'), '商品 ' || g, '个' from generate_series(1, 1000) g"));
    ExecQuery(db, QStringLiteral("insert into CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) "
                                 "select 'QC' || lpad(g::text, 8, '0'), timestamp '2026-01-01', 'ST1', 1 "
                                 "from generate_series(1, ?::int / 100) g"),
              {lines});
    ExecPlain(db, QStringLiteral(
        "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) "
        "select h.OrderNo, s, 'G' || s, 'ST1', 100, 1.25, 125 from CKInitStore h cross join generate_series(1, 10) s"));
    ExecQuery(db, QStringLiteral("insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CheckFlag) "
                                 "select 'XC' || lpad(g::text, 8, '0'), timestamp '2026-05-01' + (g % 60) * interval '1 day', "
                                 "'C' || (g % 100 + 1), 'ST1', 1, 1 from generate_series(1, ?::int / 10) g"),
              {lines});
    ExecPlain(db, QStringLiteral(
        "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount, CKPrice, CKAmount) "
        "select h.OrderNo, s, 'G' || ((s * 97 + length(h.OrderNo) + right(h.OrderNo, 3)::int) % 1000 + 1), 1, 2, 2, 2, 1.25, 1.25 "
        "from CKXSCheck h cross join generate_series(1, 10) s"));
    // VACUUM runs alone: never inside the block several statements make.
    ExecPlain(db, QStringLiteral("vacuum analyze CKInitStore"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKInitStoreDetail"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKXSCheck"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKXSCheckDetail"));

    InstallStockMovementWindows();
    QueryServerTime() = [] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0)); };
    QTextStream out(stdout);
    out << "movement lines " << lines + lines / 10 << "\n";
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryCKDetail"), runs);
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryCKTotal"), runs);
    DMFM->PADOConnetion1.close();
    return 0;
}
