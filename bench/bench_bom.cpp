// Time to the bill-of-materials list's tree over 10^4 goods in bills of six levels (one
// kit at the top, each goods made of six others below it), beside the bare recursive
// query: the statement the window ran, read to its end. The two take turns.
//
// Run: scripts/bench.sh --bom  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_bom [goods] [runs]
#include "BenchStats.h"
#include "DmBrim.h"
#include "Globals.h"
#include "QrySCBom.h"
#include "QueryWindowBench.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTextStream>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int goods = args.size() > 1 ? std::max(7, args.at(1).toInt()) : 10000;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    GOperatorName = QStringLiteral("bench");
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // Goods g (from 2) is a component of goods (g - 2) / 6 + 1: six per goods, six levels
    // for 10^4 goods.
    ExecQuery(db, QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CombineFlag) "
                                 "select g::text, 'B' || lpad(g::text, 6, '0'), '物料 ' || g, 'M' || (g % 10), '个', 1 "
                                 "from generate_series(1, ?::int) g"),
              {goods});
    ExecQuery(db, QStringLiteral("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) "
                                 "select ((g - 2) / 6 + 1)::text, g::text, 1 + g % 3, 0 from generate_series(2, ?::int) g"),
              {goods});
    ExecPlain(db, QStringLiteral("vacuum analyze JBGoods"));
    ExecPlain(db, QStringLiteral("vacuum analyze JBGoodsCombine"));
    InstallBomWindows();

    QString statement;
    QVariantList values;
    int nodes = 0;
    qint64 rows = 0;
    const QList<double> medians = bench::InterleavedMedians(
        runs,
        {[&] {
             QElapsedTimer t;
             t.start();
             std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmSCBom"), nullptr));
             w->resize(1000, 700);
             w->show();
             QApplication::processEvents();
             auto* list = qobject_cast<TfrmSCBom*>(w.get());
             list->suitreeBase->viewport()->grab();
             const double ms = bench::Ms(t);
             nodes = list->intTreeIndex;
             statement = w->statement();
             values = w->statementValues();
             w->close();
             return ms;
         },
         [&] {
             QElapsedTimer t;
             t.start();
             QSqlQuery q = ExecQuery(db, statement, values);
             rows = 0;
             QString last;
             while (q.next()) {
                 ++rows;
                 last = q.value(3).toString();
             }
             return bench::Ms(t);
         }});
    QTextStream out(stdout);
    out << "goods " << goods << ", expansion rows " << rows << ", tree nodes " << nodes << "\n"
        << "bill-of-materials tree, ms (median of " << runs << ", interleaved)\n"
        << "  list window (query, rows, tree)  " << medians.at(0) << "\n"
        << "  bare recursive query             " << medians.at(1) << "\n"
        << "  ratio                            " << QString::number(bench::Ratio(medians.at(0), medians.at(1)), 'f', 2)
        << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("物料清单 tree, %1 goods in six levels").arg(goods), medians.at(0),
                    QStringLiteral("bare recursive query"), medians.at(1));
    return 0;
}
