// The whole stock-taking over a store of 10^5 stock rows, each step beside the same
// work done by one server-side statement:
//   1. "开始盘点" up to the saved document: FillWholeCountLines (the store's stock read
//      in one statement into the lines) and DocumentStore::save, against one
//      INSERT … SELECT of the lines from the stock;
//   2. the summation of 10^5 counted lines (two audited count entries) into the
//      stored list: the list opened and SumCountEntries (one GROUP BY read, matched
//      through a hash), against one statement joining the list to the GROUP BY sums.
// Each pair runs interleaved (engine, server, engine, server …) after one warm-up of
// each, and prints the medians and their ratios; the last lines are the table rows
// that scripts/bench.sh collects.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_stocktaking [rows] [runs]
// (cmake --build build --target bench_stocktaking; scripts/bench.sh --stocktaking does both.)
#include "Rights.h"
#include "BenchStats.h"
#include "DataSet.h"
#include "OwnFreshSet.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/WholeStockTaking.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

[[noreturn]] void BenchStkFail(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(text));
    std::exit(1);
}

// "开始盘点" on store W and the save of the new document, as the window does it.
double BenchStkStartThroughEngine(const Session& session, const DocumentKind& kind, int expectedRows)
{
    QElapsedTimer t;
    t.start();
    DocumentStore store(session, kind);
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("Operator", "bench");
    header.setValue("StoreNo", "W");
    header.post();
    if (FillWholeCountLines(session.db, QStringLiteral("W"), lines) != expectedRows)
        BenchStkFail("start", QStringLiteral("wrong number of lines"));
    const StoreResult saved = store.save(header, lines, true);
    if (!saved.ok)
        BenchStkFail("save", saved.text);
    return bench::Ms(t);
}

// "开始盘点" alone: the lines filled, nothing saved.
double BenchStkFillOnly(const Session& session, const DocumentKind& kind, int expectedRows)
{
    DataSet header, lines;
    DocumentStore(session, kind).open({}, header, lines);
    QElapsedTimer t;
    t.start();
    if (FillWholeCountLines(session.db, QStringLiteral("W"), lines) != expectedRows)
        BenchStkFail("fill", QStringLiteral("wrong number of lines"));
    return bench::Ms(t);
}

// The floor of the fill: the same statement's rows read, every cell once.
double BenchStkReadOnly(const QSqlDatabase& db, int expectedRows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare("select a.GoodsNo, a.Quantity, coalesce(g.CostPrice, 0), g.GoodsCode, g.GoodsName, g.BarCode, g.Model, "
              "g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName "
              "from CKCurrStore a left join JBGoods g on g.GoodsNo = a.GoodsNo where a.StoreNo = ? "
              "order by g.GoodsCode, a.GoodsNo");
    q.addBindValue(QStringLiteral("W"));
    if (!q.exec())
        RaiseQueryError(db, q);
    int rows = 0;
    for (; q.next(); ++rows)
        for (int c = 0; c < 14; ++c)
            q.value(c);
    if (rows != expectedRows)
        BenchStkFail("read", QStringLiteral("wrong number of lines"));
    return bench::Ms(t);
}

// The same document written by the server from the stock in one statement.
double BenchStkStartOnServer(const QSqlDatabase& db, const QString& no)
{
    QElapsedTimer t;
    t.start();
    TransactionGuard tx(db);
    ExecQuery(db, "insert into CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, Amount) values (?, now(), 'bench', 'W', 0)",
              {no});
    ExecQuery(db,
              "insert into CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, Quantity, CKPrice) "
              "select ?, row_number() over (order by g.GoodsCode, a.GoodsNo), a.GoodsNo, a.Quantity, 0, "
              "coalesce(g.CostPrice, 0) from CKCurrStore a left join JBGoods g on g.GoodsNo = a.GoodsNo "
              "where a.StoreNo = 'W'",
              {no});
    tx.commit();
    return bench::Ms(t);
}

// The stored list opened and the audited entries summed into it.
double BenchStkSumThroughEngine(const Session& session, const DocumentKind& kind, const QString& no, int expectedRows)
{
    QElapsedTimer t;
    t.start();
    DataSet header, lines;
    DocumentStore(session, kind).open(no, header, lines);
    const WholeCountSummary s = SumCountEntries(session.db, no, QStringLiteral("W"), lines);
    if (!s.ok())
        BenchStkFail("summation", s.refusal);
    if (lines.recordCount() != expectedRows)
        BenchStkFail("summation", QStringLiteral("wrong number of lines"));
    return bench::Ms(t);
}

// The list joined to the entries' sums per goods by the server, every line read.
double BenchStkSumOnServer(const QSqlDatabase& db, const QString& no, int expectedRows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare("select d.SerialNo, d.GoodsNo, coalesce(s.Counted, 0), coalesce(s.Counted, 0) - d.AccountQuantity, "
              "round((coalesce(s.Counted, 0) - d.AccountQuantity) * d.CKPrice, 2) "
              "from CKWholeCheckDetail d left join (select a.GoodsNo, sum(a.Quantity) as Counted "
              "from CKSaveCheckDetail a join CKSaveCheck b on b.OrderNo = a.OrderNo "
              "where b.CheckFlag = 1 and b.WholeOrderNo = ? group by a.GoodsNo) s on s.GoodsNo = d.GoodsNo "
              "where d.OrderNo = ? order by d.SerialNo");
    q.addBindValue(no);
    q.addBindValue(no);
    if (!q.exec())
        RaiseQueryError(db, q);
    int rows = 0;
    while (q.next())
        ++rows;
    if (rows != expectedRows)
        BenchStkFail("summation on the server", QStringLiteral("wrong number of lines"));
    return bench::Ms(t);
}

QString BenchStkMs(double ms)
{
    return QString::number(ms, 'f', 1).rightJustified(10);
}

QString BenchStkRatio(double a, double b)
{
    return QString::number(bench::Ratio(a, b), 'f', 2).rightJustified(10);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    // Goods with costs; store W holds every goods, a tenth at 0 and a tenth below 0.
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store')");
    ExecQuery(db,
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) "
              "select 'G' || lpad(g::text, 7, '0'), 'C' || lpad(g::text, 7, '0'), 'goods ' || g, (g % 50) + 0.25, 'pc' "
              "from generate_series(1, ?::int) g",
              {rows});
    ExecQuery(db,
              "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
              "select 'G' || lpad(g::text, 7, '0'), 'W', case when g % 10 = 0 then 0 when g % 10 = 1 then -2 "
              "else g % 37 end from generate_series(1, ?::int) g",
              {rows});
    ExecPlain(db, "vacuum analyze JBGoods");
    ExecPlain(db, "vacuum analyze CKCurrStore");
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(db);
    session.operatorName = QStringLiteral("bench");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKAllCheck"));

    // ---- 1. "开始盘点" up to the saved document
    int serverRun = 0;
    const QList<double> start = bench::InterleavedMedians(
        runs, {[&] { return BenchStkStartThroughEngine(session, kind, rows); },
               [&] { return BenchStkStartOnServer(db, QStringLiteral("SRV%1").arg(serverRun++)); }});
    const QList<double> fill = bench::InterleavedMedians(
        runs, {[&] { return BenchStkFillOnly(session, kind, rows); }, [&] { return BenchStkReadOnly(db, rows); }});

    // ---- 2. the summation of `rows` counted lines: two audited entries of the list
    // SRV0, the first counting the first half of the goods, the second most of the rest
    // and, once more, every tenth goods of the first half; the last goods go uncounted.
    ExecPlain(db, "insert into CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) values "
                  "('E1', now(), 'SRV0', 'W', 1), ('E2', now(), 'SRV0', 'W', 1)");
    const int half = rows / 2;
    ExecQuery(db,
              "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
              "select 'E1', g, 'G' || lpad(g::text, 7, '0'), g % 41 from generate_series(1, ?::int) g",
              {half});
    ExecQuery(db,
              "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
              "select 'E2', g, 'G' || lpad(case when g <= ?::int then g + ?::int else (g - ?::int) * 10 end::text, 7, '0'), 1 "
              "from generate_series(1, ?::int) g",
              {rows - half - half / 10, half, rows - half - half / 10, rows - half});
    ExecPlain(db, "vacuum analyze CKSaveCheckDetail");
    ExecPlain(db, "vacuum analyze CKWholeCheckDetail");
    const QList<double> sum = bench::InterleavedMedians(
        runs, {[&] { return BenchStkSumThroughEngine(session, kind, QStringLiteral("SRV0"), rows); },
               [&] { return BenchStkSumOnServer(db, QStringLiteral("SRV0"), rows); }});
    const int counted = ScalarQuery(db, "select count(*) from CKSaveCheckDetail").toInt();

    const double se = start.at(0), ss = start.at(1), me = sum.at(0), ms = sum.at(1);
    QTextStream out(stdout);
    out << "Whole stock-taking over " << rows << " stock rows, median of " << runs << " interleaved runs\n"
        << "\"开始盘点\" up to the saved document\n"
        << "  FillWholeCountLines + DocumentStore::save " << BenchStkMs(se) << " ms\n"
        << "  one INSERT ... SELECT                     " << BenchStkMs(ss) << " ms\n"
        << "  ratio                                     " << BenchStkRatio(se, ss) << "\n"
        << "  per line, whole start                     " << QString::number(se * 1000 / rows, 'f', 2).rightJustified(10)
        << " µs\n"
        << "  of which the lines filled alone           " << BenchStkMs(fill.at(0)) << " ms\n"
        << "  the same statement's rows only read       " << BenchStkMs(fill.at(1)) << " ms\n"
        << "summation of " << counted << " counted lines into the list\n"
        << "  open + SumCountEntries                    " << BenchStkMs(me) << " ms\n"
        << "  one statement over the GROUP BY sums      " << BenchStkMs(ms) << " ms\n"
        << "  ratio                                     " << BenchStkRatio(me, ms) << "\n";
    out.flush();
    bench::TableRow(QStringLiteral("\"开始盘点\" over %1 stock rows, up to the saved document").arg(rows), se,
                    QStringLiteral("one `INSERT … SELECT`"), ss);
    bench::TableRow(QStringLiteral("\"开始盘点\" over %1 stock rows, the lines filled").arg(rows), fill.at(0),
                    QStringLiteral("the statement's rows read"), fill.at(1));
    bench::TableRow(QStringLiteral("summation of %1 count entries").arg(counted), me, QStringLiteral("one `GROUP BY`"), ms);
    return 0;
}
