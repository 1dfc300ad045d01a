// Time to the first screen of the goods list over 100,000 goods: the window is created,
// shown and its first rows painted; beside its floor, the bare paged model in a plain
// view on the statement, values, order and key the window's list ran. The same window reading
// every row into its data set is printed for scale. The sides run interleaved after one
// warm-up of each; the table's row is the run whose ratio of window to bare model is the
// median of the runs' ratios.
//
// Run: scripts/bench.sh --goodslist  (builds, starts a throw-away server, runs this)
// or, with a server of your own:     BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                    QT_QPA_PLATFORM=offscreen build/bin/bench_goodslist [goods] [runs]
#include "DmBrim.h"
#include "GoodsInfo.h"
#include "QueryWindowBench.h"
#include "SelectStore.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

double FirstScreenMs(bool paged, int& rowsRead, QString* statement = nullptr, QVariantList* values = nullptr,
                     QList<PagedQueryModel::SortField>* order = nullptr)
{
    QElapsedTimer t;
    t.start();
    TfrmGoodsInfo w;
    w.blnPaged = paged;
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    // The rows the operator sees first, as the grid shows them.
    QAbstractItemModel* m = w.dbgBaseInfo->model();
    bench::ReadFirstScreen(m);
    w.dbgBaseInfo->viewport()->grab();
    const double ms = bench::Ms(t);
    rowsRead = w.rowCount();
    if (statement && w.pagedBaseData) {
        *statement = w.pagedBaseData->statement();
        *values = w.pagedBaseData->statementValues();
        *order = bench::ListOrder(*w.pagedBaseData);
    }
    w.close();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int goods = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    InstallBaseDataWindows();
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral("insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
                                 "select (11110000 + t)::text, lpad(t::text, 2, '0'), '类别 ' || t, 0, (11110000 + t)::text "
                                 "from generate_series(1, 20) t"));
    // In chunks, each its own transaction: the bar-code check takes a lock per goods.
    constexpr int kChunk = 5000;
    for (int first = 1; first <= goods; first += kChunk)
        ExecQuery(db, QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, GoodsTypeNo, Model, BaseUnit, "
                                     "BRefPrice, SRefPrice, CostPrice) "
                                     "select (1111000000 + g)::text, lpad(g::text, 6, '0'), '商品名称 ' || g, "
                                     "(6900000000000 + g)::text, (11110001 + g % 20)::text, 'M' || (g % 50), '个', "
                                     "g % 100 + 0.5, g % 100 + 1.25, g % 100 + 0.75 from generate_series(?::int, ?::int) g"),
                  {first, std::min(goods, first + kChunk - 1)});
    ExecPlain(db, QStringLiteral("vacuum analyze JBGoods"));

    int pagedRows = 0, wholeRows = 0;
    QString statement;
    QVariantList values;
    QList<PagedQueryModel::SortField> order;
    FirstScreenMs(true, pagedRows, &statement, &values, &order);   // the statement the bare model runs
    if (statement.isEmpty()) {
        std::fprintf(stderr, "the goods list is not paged: nothing to compare\n");
        return 1;
    }
    const bench::PairedMedians paired = bench::InterleavedPaired(
        runs, {[&] { return FirstScreenMs(true, pagedRows); },
               [&] { return bench::BarePagedModelMs(statement, values, QStringLiteral("GoodsNo"), order); },
               [&] { return FirstScreenMs(false, wholeRows); }});
    const QList<double>& ms = paired.medians;
    QTextStream out(stdout);
    out << "goods     list                 first screen ms (median of " << runs << " interleaved)   rows read\n"
        << QString::number(goods).leftJustified(10) << QStringLiteral("goods window").leftJustified(21)
        << QString::number(ms.at(0), 'f', 1).rightJustified(12) << QString::number(pagedRows).rightJustified(14) << "\n"
        << QString::number(goods).leftJustified(10) << QStringLiteral("bare paged model").leftJustified(21)
        << QString::number(ms.at(1), 'f', 1).rightJustified(12) << "   (floor)\n"
        << QString::number(goods).leftJustified(10) << QStringLiteral("whole data set").leftJustified(21)
        << QString::number(ms.at(2), 'f', 1).rightJustified(12) << QString::number(wholeRows).rightJustified(14)
        << "   (for scale)\n"
        << "goods window against the bare paged model, the median of the runs' own ratio (side by side) "
        << QString::number(bench::Ratio(paired.now, paired.floor), 'f', 2) << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("goods list first screen, %1 goods").arg(goods), paired.now,
                    QStringLiteral("bare paged model on its statement"), paired.floor);
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
