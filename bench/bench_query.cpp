// Time to the first screen of a query window over 10^6 purchase orders, beside the bare
// paged model on the same statement and values: what the window adds (filter panel,
// condition, column rows, footer sums by the server, print menu) costs the ratio shown.
//
// Run: scripts/bench.sh --query  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_query [orders] [runs]
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "QueryPeriods.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

class BenchQuerySilentBoxes : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest&) override { return {}; }
};

QString benchQueryFirstScreen(QAbstractItemModel* m)
{
    QString last;
    for (int r = 0; r < 40 && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            last = m->index(r, c).data().toString();
    return last;
}

qint64 benchQueryWindowMs(QString& statement, QVariantList& values)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmBenchQryOrders"), nullptr));
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    benchQueryFirstScreen(w->dbgReport->model());
    w->dbgReport->viewport()->grab();
    const qint64 ms = t.elapsed();
    statement = w->statement();
    values = w->statementValues();
    w->close();
    return ms;
}

qint64 benchQueryBareMs(const QString& statement, const QVariantList& values)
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
    benchQueryFirstScreen(&model);
    view.viewport()->grab();
    return t.elapsed();
}

qint64 benchQueryMedian(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = args.size() > 1 ? args.at(1).toInt() : 1000000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    TDMFM dm;
    BenchQuerySilentBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    testsupport::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    if (!testsupport::Connect(DMFM->PADOConnetion1, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
        return 2;
    }
    GDBName = database;
    GOperatorNo = QStringLiteral("001");
    GOperatorCode = QStringLiteral("001");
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

    QList<qint64> windowTimes, bareTimes;
    QString statement;
    QVariantList values;
    for (int i = 0; i < runs; ++i)
        windowTimes << benchQueryWindowMs(statement, values);
    for (int i = 0; i < runs; ++i)
        bareTimes << benchQueryBareMs(statement, values);
    const qint64 window = benchQueryMedian(windowTimes), bare = benchQueryMedian(bareTimes);
    QTextStream out(stdout);
    out << "orders " << orders << ", first screen ms (median of " << runs << ")\n"
        << "  query window      " << window << "\n"
        << "  bare paged model  " << bare << "\n"
        << "  ratio             " << QString::number(bare > 0 ? double(window) / double(bare) : 0, 'f', 2) << "\n";
    DMFM->PADOConnetion1.close();
    return 0;
}
