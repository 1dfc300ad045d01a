// Time to the first screen of a query window over 10^6 purchase orders, beside the bare
// paged model on the same statement and values: what the window adds (filter panel,
// condition, column rows, footer sums by the server, print menu) costs the ratio shown.
// The two run interleaved (window, bare, window, bare …) after one warm-up of each.
//
// Run: scripts/bench.sh --query  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_query [orders] [runs]
#include "BenchStats.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "QueryPeriods.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "WindowBench.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <algorithm>

namespace {

// The count of the paged model behind `m` (through any proxies) has arrived.
void benchQueryWaitForCount(QAbstractItemModel* m)
{
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m))
        m = proxy->sourceModel();
    auto* paged = qobject_cast<PagedQueryModel*>(m);
    if (!paged)
        return;
    if (!paged->rowCountKnown()) {
        QEventLoop loop;
        QObject::connect(paged, &PagedQueryModel::rowCountArrived, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QApplication::processEvents();
}

double benchQueryWindowMs(QString& statement, QVariantList& values, double* untilCount = nullptr)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmBenchQryOrders"), nullptr));
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    bench::ReadFirstScreen(w->dbgReport->model());
    w->dbgReport->viewport()->grab();
    const double ms = bench::Ms(t);
    if (untilCount) {
        // Until the count has come and the grid spans the whole list.
        benchQueryWaitForCount(w->dbgReport->model());
        *untilCount = bench::Ms(t);
    }
    statement = w->statement();
    values = w->statementValues();
    w->close();
    return ms;
}

double benchQueryBareMs(const QString& statement, const QVariantList& values, double* untilCount = nullptr)
{
    QElapsedTimer t;
    t.start();
    PagedQueryModel model;
    model.setKeyField(QStringLiteral("OrderNo"));
    model.setQuery(DMFM->PADOConnetion1, statement, values);
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    bench::ReadFirstScreen(&model);
    view.viewport()->grab();
    const double ms = bench::Ms(t);
    if (untilCount) {
        benchQueryWaitForCount(&model);
        *untilCount = bench::Ms(t);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = args.size() > 1 ? args.at(1).toInt() : 1000000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral(
        "insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLBenchQryOrders', 'b', 'b', "
        "'Select * From (Select a.OrderNo, a.OrderDate, s.SupplierName, a.Amount, a.Memo From JHOrder a "
        "Left Join JBSupplier s On s.SupplierNo = a.SupplierNo) x Where %s');"
        "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, CClientName, "
        "ClientWidth, ClientVisibleFlag) values "
        "('SQLBenchQryOrders', 1, 'OrderNo', '单号', 120, 1, '单号', 120, 1),"
        "('SQLBenchQryOrders', 2, 'OrderDate', '开单日期', 120, 1, '开单日期', 120, 1),"
        "('SQLBenchQryOrders', 3, 'SupplierName', '供应商', 120, 1, '供应商', 120, 1),"
        "('SQLBenchQryOrders', 4, 'Amount', '金额', 90, 1, '金额', 90, 1);"
        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) "
        "select 'S' || g, 'S' || g, '供应商 ' || g from generate_series(1, 100) g"));
    ExecQuery(db, QStringLiteral("insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, Memo) "
                                 "select 'CG' || lpad(g::text, 8, '0'), timestamp '2026-01-01' + (g % 365) * interval '1 day', "
                                 "'S' || (g % 100 + 1), g % 1000 + 0.25, 'memo ' || g from generate_series(1, ?::int) g"),
              {orders});
    ExecPlain(db, QStringLiteral("vacuum analyze JHOrder"));

    QueryDescriptor d;
    d.className = QStringLiteral("TfrmBenchQryOrders");
    d.caption = QStringLiteral("采购订单汇总表");
    d.moduleSql = QStringLiteral("SQLBenchQryOrders");
    d.dateField = QStringLiteral("OrderDate");
    d.defaultPeriod = QueryPeriod::ThisYear;
    d.footerFields = {QStringLiteral("OrderNo"), QStringLiteral("Amount")};
    d.keyField = QStringLiteral("OrderNo");
    d.filters = {{QStringLiteral("开始日期"), QStringLiteral("OrderDate"), 31},
                 {QStringLiteral("结束日期"), QStringLiteral("OrderDate"), 32},
                 {QStringLiteral("供应商"), QStringLiteral("SupplierName"), 21, 1}};
    RegisterQueryWindow(d);
    QueryServerTime() = [] { return QDateTime(QDate(2026, 6, 1), QTime(9, 0)); };

    QString statement;
    QVariantList values;
    benchQueryWindowMs(statement, values);   // the statement the bare model runs
    const QList<double> ms = bench::InterleavedMedians(
        runs, {[&] { return benchQueryWindowMs(statement, values); }, [&] { return benchQueryBareMs(statement, values); }});
    const double window = ms.at(0), bare = ms.at(1);
    QTextStream out(stdout);
    out << "orders " << orders << ", first screen ms (median of " << runs << " interleaved runs)\n"
        << "  query window      " << QString::number(window, 'f', 1) << "\n"
        << "  bare paged model  " << QString::number(bare, 'f', 1) << "\n"
        << "  ratio             " << QString::number(bench::Ratio(window, bare), 'f', 2) << "\n";
    out.flush();
    // The count in the background, until the grid spans the whole list.
    double windowCount = 0, bareCount = 0;
    const QList<double> counted = bench::InterleavedMedians(
        runs, {[&] { benchQueryWindowMs(statement, values, &windowCount); return windowCount; },
               [&] { benchQueryBareMs(statement, values, &bareCount); return bareCount; }});
    out << "until the count has come and the grid spans every row\n"
        << "  query window      " << QString::number(counted.at(0), 'f', 1) << "\n"
        << "  bare paged model  " << QString::number(counted.at(1), 'f', 1) << "\n"
        << "  ratio             " << QString::number(bench::Ratio(counted.at(0), counted.at(1)), 'f', 2) << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("query window first screen, %1 rows").arg(orders), window,
                    QStringLiteral("bare paged model"), bare);
    bench::TableRow(QStringLiteral("query window until the count spans %1 rows").arg(orders), counted.at(0),
                    QStringLiteral("bare paged model"), counted.at(1));
    // Every connection to the scratch database ends before it is dropped.
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
