// Time to the first screen of document queries over 10^6 rows, beside the bare paged
// model on the same statement, values and key: the document overview (10^6 purchase
// orders of the month among the documents of every kind), the sales delivery detail
// (10^5 deliveries of 10 lines each), the mobile sales summary over the same
// deliveries, and the cash and bank account detail with its running balance over
// 10^5 audited receipts into ten accounts.
//
// Run: scripts/bench.sh --docquery  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_docqueries [rows] [runs]
#include "DmBrim.h"
#include "QryAnalysis.h"
#include "QryDocuments.h"
#include "QueryPeriods.h"
#include "QueryWindowBench.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 1000000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral(
        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) "
        "select 'S' || g, 'S' || g, '供应商 ' || g from generate_series(1, 100) g;"
        "insert into JBClient (ClientNo, ClientCode, ClientName) "
        "select 'C' || g, 'C' || g, '客户 ' || g from generate_series(1, 100) g;"
        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '总仓');"
        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) "
        "select 'G' || g, 'G' || g, '商品 ' || g, '个' from generate_series(1, 1000) g"));
    ExecQuery(db, QStringLiteral("insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, CheckFlag) "
                                 "select 'CG' || lpad(g::text, 8, '0'), timestamp '2026-06-01' + (g % 30) * interval '1 day', "
                                 "'S' || (g % 100 + 1), g % 1000 + 0.25, g % 2 from generate_series(1, ?::int) g"),
              {rows});
    ExecQuery(db, QStringLiteral("insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo) "
                                 "select 'XC' || lpad(g::text, 8, '0'), timestamp '2026-06-01' + (g % 30) * interval '1 day', "
                                 "'C' || (g % 100 + 1), 'ST1', 1 from generate_series(1, ?::int / 10) g"),
              {rows});
    ExecPlain(db, QStringLiteral(
        "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount, CKPrice, CKAmount) "
        "select h.OrderNo, s, 'G' || ((s * 97 + length(h.OrderNo)) % 1000 + 1), s, 2, 2 * s, 2 * s, 1.25, 1.25 * s "
        "from CKXSCheck h cross join generate_series(1, 10) s"));
    ExecPlain(db, QStringLiteral(
        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, BeginAmount) "
        "select 'BA' || g, 'B' || lpad(g::text, 2, '0'), '账户 ' || g, 1000 * g from generate_series(1, 10) g"));
    ExecQuery(db, QStringLiteral("insert into XSReceive (OrderNo, OrderDate, ClientNo, RePayType, Amount, CheckFlag) "
                                 "select 'SK' || lpad(g::text, 8, '0'), timestamp '2026-05-01' + (g % 60) * interval '1 day', "
                                 "'C' || (g % 100 + 1), 'BA' || (g % 10 + 1), g % 500 + 0.5, 1 "
                                 "from generate_series(1, ?::int / 10) g"),
              {rows});
    // VACUUM runs alone: never inside the block several statements make.
    ExecPlain(db, QStringLiteral("vacuum analyze XSReceive"));
    ExecPlain(db, QStringLiteral("vacuum analyze JHOrder"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKXSCheck"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKXSCheckDetail"));

    InstallDocumentOverviewWindows();
    InstallStockBillQueryWindows();
    InstallMobileSummaryWindows();
    InstallFinanceQueryWindows();
    QueryServerTime() = [] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0)); };
    QTextStream out(stdout);
    out << "rows " << rows << "\n";
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryAllOrderMsg"), runs);
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryCKXSCheckDetail"), runs);
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryMBSaleTotal"), runs);
    bench::CompareQueryWindow(out, QStringLiteral("TfrmQryAccountDetail"), runs);
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
