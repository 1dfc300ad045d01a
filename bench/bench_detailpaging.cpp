// The goods-received detail (采购入库单明细表) paged by its lines' key, at 10^4, 10^5 and
// 10^6 lines (documents of 10 lines, half of them in the month shown): its first screen
// beside the bare paged model on the statement, values and key the window ran, and beside
// a bare keyset page on the same index (the statement's first 64 rows in the key's order,
// read through one plain query: same rows, columns and order). The page after the middle
// line and the old order by the computed text key are printed for scale.
//
// The goods-received summary (采购入库单汇总表) at the same sizes: its rows sorted by
// 价税合计 after a title click, and its footer from the opening until the sums are
// there, each beside the same statements run bare (the ordered statement's first page;
// the first page in the key's order and then one statement with the footer's sums).
//
// Run: scripts/bench.sh --detailpaging  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_detailpaging [runs] [lines...]
#include "DataSet.h"
#include "DmBrim.h"
#include "QryDocuments.h"
#include "QueryPeriods.h"
#include "QueryWindowBench.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>

namespace {

const QString kDetail = QStringLiteral("TfrmQryCKJHCheckDetail");
const QString kSummary = QStringLiteral("TfrmQryCKJHCheckTotal");

// Waits until every background count and sum asked so far has run: the worker takes
// them in turn, so a sum asked now comes after them.
void DrainBackground()
{
    PagedQueryModel probe;
    probe.setQuery(DMFM->PADOConnetion1, QStringLiteral("select 1 as One"));
    QEventLoop loop;
    QObject::connect(&probe, &PagedQueryModel::sumsArrived, &loop, &QEventLoop::quit);
    probe.sumInBackground({QStringLiteral("One")});
    if (!probe.sumKnown(QStringLiteral("One")))
        loop.exec();
}

// Reads every value of a statement's rows through one plain query.
double BareRowsMs(const QString& sql, const QVariantList& values)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(PagedQueryModel::readConnection(DMFM->PADOConnetion1));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(SqlValue(v));
    if (!q.exec())
        std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(q.lastError().text()));
    QString last;
    while (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            last = q.value(c).toString();
    return bench::Ms(t);
}

QString Wrapped(const QString& statement) { return QStringLiteral("select * from (") + statement + QStringLiteral("\n) as paged_rows"); }

// Adds documents of ten lines up to `lines` lines, numbered on from those there.
void GrowTo(const QSqlDatabase& db, int lines)
{
    const int have = ScalarQuery(db, QStringLiteral("select count(*) from CKJHCheck")).toInt();
    ExecQuery(db, QStringLiteral("insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, CheckFlag) "
                                 "select 'JH' || lpad(g::text, 8, '0'), timestamp '2026-05-01' + (g % 61) * interval '1 day', "
                                 "'S' || (g % 100 + 1), 'ST1', 1 + (g % 50 = 0)::int, 1 "
                                 "from generate_series(?::int + 1, ?::int / 10) g"),
              {have, lines});
    ExecQuery(db, QStringLiteral("insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, "
                                 "BuyAmount, TaxRate, TaxAmount, Amount) "
                                 "select h.OrderNo, s, 'G' || ((s * 97 + right(h.OrderNo, 4)::int) % 1000 + 1), "
                                 "case when s = 3 then 'ST2' end, s, 2.5, 2.5 * s, 13, 0.33 * s, 2.83 * s "
                                 "from CKJHCheck h cross join generate_series(1, 10) s where h.OrderNo > ('JH' || lpad(?::text, 8, '0'))"),
              {have});
    ExecPlain(db, QStringLiteral("vacuum analyze CKJHCheck"));
    ExecPlain(db, QStringLiteral("vacuum analyze CKJHCheckDetail"));
}

void Detail(QTextStream& out, int lines, int runs)
{
    QString statement;
    QVariantList values;
    bench::QueryWindowMs(kDetail, statement, values);   // the statement the bare sides run
    DrainBackground();
    const QString key = QueryDescriptorFor(kDetail)->keyField;
    const QString firstPage = Wrapped(statement) + QStringLiteral(" order by orderno, serialno limit 64");
    const QList<double> ms = bench::InterleavedMedians(
        runs, {[&] {
                   QString s;
                   QVariantList v;
                   const double t = bench::QueryWindowMs(kDetail, s, v);
                   DrainBackground();
                   return t;
               },
               [&] {
                   const double t = bench::BarePagedModelMs(statement, values, key);
                   DrainBackground();
                   return t;
               },
               [&] { return BareRowsMs(firstPage, values); }});
    // A page deep in the list: after the middle line of the period.
    QSqlQuery mid(DMFM->PADOConnetion1);
    mid.prepare(Wrapped(statement) + QStringLiteral(" order by orderno, serialno offset ? limit 1"));
    for (const QVariant& v : values)
        mid.addBindValue(SqlValue(v));
    mid.addBindValue(lines / 4);
    mid.exec();
    mid.next();
    QVariantList deepValues = values;
    deepValues << mid.value(QStringLiteral("orderno")) << mid.value(QStringLiteral("serialno"));
    const QString deepPage =
        Wrapped(statement) + QStringLiteral(" where (orderno, serialno) > (?, ?) order by orderno, serialno limit 64");
    const QList<double> deep = bench::InterleavedMedians(runs, {[&] { return BareRowsMs(deepPage, deepValues); }});
    const double textKey =
        BareRowsMs(Wrapped(statement) + QStringLiteral(" order by linekey limit 64"), values);   // once: it sorts every line
    out << "lines " << lines << ", 采购入库单明细表 first screen ms (median of " << runs << ", interleaved)\n"
        << "  query window                 " << ms.at(0) << "\n"
        << "  bare paged model             " << ms.at(1) << "\n"
        << "  bare keyset page (64 rows)   " << ms.at(2) << "\n"
        << "  keyset page after the middle " << deep.at(0) << "   (for scale)\n"
        << "  by the computed text key     " << textKey << "   (for scale: the order before, once)\n";
    out.flush();
    bench::TableRow(QStringLiteral("采购入库单明细表 first screen, %1 lines").arg(lines), ms.at(0),
                    QStringLiteral("bare keyset page on the same index"), ms.at(2));
    bench::TableRow(QStringLiteral("采购入库单明细表 first screen, %1 lines, against the bare paged model").arg(lines), ms.at(0),
                    QStringLiteral("bare paged model"), ms.at(1));
}

void Summary(QTextStream& out, int lines, int runs)
{
    // The summary opened, its 价税合计 title clicked, and clicked again (largest first):
    // the second click is timed.
    QString ordered, bareStatement;
    QVariantList values;
    QStringList footer;
    auto sorted = [&] {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(kSummary, nullptr));
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        DrainBackground();
        PagedQueryModel* model = w->dtsReport;
        const int amount = model->fieldIndex(QStringLiteral("Amount"));
        w->dbgReport->markSortColumn(amount, false);   // the first click: smallest first
        QApplication::processEvents();
        DrainBackground();
        QElapsedTimer t;
        t.start();
        w->dbgReport->markSortColumn(amount, false);   // the second: largest first, timed
        QApplication::processEvents();
        bench::ReadFirstScreen(w->dbgReport->model());
        w->dbgReport->viewport()->grab();
        const double ms = bench::Ms(t);
        ordered = model->orderedStatement();
        bareStatement = Wrapped(model->statement());
        values = model->statementValues();
        w->close();
        DrainBackground();
        return ms;
    };
    // The summary opened until its footer's sums are there.
    auto footed = [&] {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(kSummary, nullptr));
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        w->grab();   // the footer painted asks for its sums
        PagedQueryModel* model = w->dtsReport;
        footer = QueryDescriptorFor(kSummary)->footerFields.mid(1);
        QEventLoop loop;
        QObject::connect(model, &PagedQueryModel::sumsArrived, &loop, &QEventLoop::quit);
        while (!model->sumKnown(footer.last()))
            loop.exec();
        const double ms = bench::Ms(t);
        w->close();
        DrainBackground();
        return ms;
    };
    sorted();
    QStringList sums;
    for (const QString& f : QueryDescriptorFor(kSummary)->footerFields.mid(1))
        sums << QStringLiteral("sum(%1)").arg(f.toLower());
    const QList<double> ms = bench::InterleavedMedians(
        runs, {sorted, [&] { return BareRowsMs(ordered + QStringLiteral(" limit 64"), values); }, footed,
               [&] {
                   // What the window shows before its footer, then the footer: the first page
                   // in the key's order and the sums, each a statement of its own.
                   return BareRowsMs(bareStatement + QStringLiteral(" order by orderno limit 64"), values)
                          + BareRowsMs(QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (")
                                           + bareStatement + QStringLiteral(") as bare"),
                                       values);
               }});
    out << "lines " << lines << ", 采购入库单汇总表 ms (median of " << runs << ", interleaved)\n"
        << "  sorted by 价税合计 (title click)   " << ms.at(0) << "\n"
        << "  the same ordered page, bare        " << ms.at(1) << "\n"
        << "  opened until the footer's sums     " << ms.at(2) << "\n"
        << "  first page, then the sums, bare    " << ms.at(3) << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("采购入库单汇总表 sorted by 价税合计, %1 lines").arg(lines), ms.at(0),
                    QStringLiteral("the same ordered page, bare"), ms.at(1));
    bench::TableRow(QStringLiteral("采购入库单汇总表 opened until its footer, %1 lines").arg(lines), ms.at(2),
                    QStringLiteral("its first page and then its sums, bare"), ms.at(3));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? args.at(1).toInt() : 5;
    QList<int> sizes;
    for (int i = 2; i < args.size(); ++i)
        sizes << args.at(i).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000, 1000000};

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecPlain(db, QStringLiteral(
        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) "
        "select 'S' || g, 'S' || g, '供应商 ' || g from generate_series(1, 100) g;"
        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '总仓'), ('ST2', 's2', '南仓');"
        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) "
        "select 'G' || g, 'G' || g, '商品 ' || g, '个' from generate_series(1, 1000) g"));
    InstallStockBillQueryWindows();
    QueryServerTime() = [] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0)); };
    QTextStream out(stdout);
    for (int lines : sizes) {
        GrowTo(db, lines);
        Detail(out, lines, runs);
        Summary(out, lines, runs);
    }
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
