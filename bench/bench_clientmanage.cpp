// Time to the first screen of the customer progress window (TfrmClientManage) over
// 10^5 customers: the window is created, shown, its customer list's first rows read
// and painted, the first customer's contact records loaded; beside the bare paged model
// in a plain view on the statement, values, order and key the window's list ran. The two run
// interleaved (window, bare, window, bare …) after one warm-up of each; the table's row is
// the run whose ratio of the two is the median of the runs' ratios.
//
// Run: scripts/bench.sh --clientmanage  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_clientmanage [customers] [runs]
#include "ClientManage.h"
#include "CrmInstall.h"
#include "DmBrim.h"
#include "QueryWindowBench.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

namespace {

double BenchClientWindowMs(QString& statement, QVariantList& values, QList<PagedQueryModel::SortField>& order)
{
    QElapsedTimer t;
    t.start();
    TfrmClientManage w;
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    bench::ReadFirstScreen(w.dbgBaseInfo->model());
    w.dbgBaseInfo->viewport()->grab();
    const double ms = bench::Ms(t);
    if (w.pagedBaseData) {
        statement = w.pagedBaseData->statement();
        values = w.pagedBaseData->statementValues();
        order = bench::ListOrder(*w.pagedBaseData);
    }
    w.close();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int customers = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    InstallCrmWindows();
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecQuery(db,
              QStringLiteral("insert into JBClient (ClientNo, ClientCode, ClientName, LinkMan, TelePhone) "
                             "select 'K' || lpad(g::text, 7, '0'), 'C' || lpad(g::text, 7, '0'), '客户 ' || g, "
                             "'联系人 ' || (g % 500), '0571-' || lpad((g % 10000000)::text, 8, '0') "
                             "from generate_series(1, ?::int) g"),
              {customers});
    ExecPlain(db, QStringLiteral("vacuum analyze JBClient"));

    QString statement;
    QVariantList values;
    QList<PagedQueryModel::SortField> order;
    BenchClientWindowMs(statement, values, order);   // the statement the bare model runs
    if (statement.isEmpty()) {
        std::fprintf(stderr, "the customer list is not paged: nothing to compare\n");
        return 1;
    }
    const bench::PairedMedians paired = bench::InterleavedPaired(
        runs, {[&] { return BenchClientWindowMs(statement, values, order); },
               [&] { return bench::BarePagedModelMs(statement, values, QStringLiteral("ClientNo"), order); }});
    const QList<double>& ms = paired.medians;
    QTextStream out(stdout);
    out << "customers " << customers << ", TfrmClientManage first screen ms (median of " << runs
        << " interleaved runs)\n"
        << "  customer window   " << QString::number(ms.at(0), 'f', 1) << "\n"
        << "  bare paged model  " << QString::number(ms.at(1), 'f', 1) << "\n"
        << "  ratio, the median of the runs' own (window and bare model side by side)  "
        << QString::number(bench::Ratio(paired.now, paired.floor), 'f', 2) << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("customer progress window first screen, %1 customers").arg(customers), paired.now,
                    QStringLiteral("bare paged model"), paired.floor);
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
