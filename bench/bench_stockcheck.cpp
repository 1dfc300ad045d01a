// A 5,000-line stock-taking by store saved through DocumentStore and audited
// through its service (the audit frame's locks, the times, Amount, the stamp), beside
// its floor: the same rows and columns saved and audited set-based, in the same two
// transactions: the number drawn from its counter, the header and all lines in one
// insert each (the lines built on the server from the array of goods, where the program
// sends 5,000 of them), the lines' goods rows key-share locked in key order first in the
// lines' statement, as the save takes them; then the goods rows of the lines locked in key order, as the
// audit locks them, the header's stamp, times and amount in one update, and every
// line's difference posted to the stock in one update that leaves no stock below zero
// (negative stock is refused): each stock row locked by its one write. The program does
// more than the floor: it draws the number in a commit of its own, reads the columns'
// types for the save's checks (once a session), reads the document to plan its locks
// and locks the stock rows in key order too (P_LockStockRows, the goods' and the
// stock's locks measured apart). Each side starts on the stock table vacuumed. A count
// moves no cost, so the audit keeps no cost trail (the cost state and P_KeepCostTrail
// are for the kinds that post cost). The same engine path with the stock posted by the
// per-line loop it had before (P_PostStockLinesEach), and the row by row posting
// functions a hand-written routine would call (P_LockStockRows, then P_InOutCurrStock
// per line), are printed for scale. Prints the medians and ratios.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_stockcheck [runs]
// (cmake --build build --target bench_stockcheck; scripts/bench.sh --stockcheck starts a server and runs it.)
#include "Rights.h"
#include "BenchStats.h"
#include "LoopPosting.h"
#include "DataSet.h"
#include "OwnFreshSet.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/StockTaking.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCheckLines = 5000;

QString CheckGoods(int i)
{
    return QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
}

struct CheckTimes {
    qint64 save = 0;
    qint64 audit = 0;
};

// Each run counts one less than the book for every goods and then takes the audit
// back, so that the stock stays the same from run to run.
CheckTimes ThroughService(const Session& session, const DocumentKind& kind)
{
    // The lines as the window holds them when the clerk saves (filled from the stock, or
    // typed) are the save's input, as the floor's array of goods is built before its
    // clock starts.
    CheckTimes times;
    QElapsedTimer t;
    DocumentStore store(session, kind);
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("StoreNo", "W");
    header.post();
    for (int i = 1; i <= kCheckLines; ++i) {
        lines.append();
        lines.setValue("SerialNo", i);
        lines.setValue("GoodsNo", CheckGoods(i));
        lines.setValue("AccountQuantity", 10);
        lines.setValue("RealQuantity", 9);
        lines.setValue("Quantity", -1);
        lines.setValue("CKPrice", 10);
        lines.setValue("CKAmount", -10);
        lines.post();
    }
    t.start();
    const StoreResult saved = store.save(header, lines, true);
    if (!saved.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.text));
        std::exit(1);
    }
    times.save = t.nsecsElapsed() / 1000;
    t.restart();
    const StockTakingAudit audited = AuditStockTaking(session, kind, saved.orderNo, CountMethod::Partial);
    if (!audited.ok) {
        std::fprintf(stderr, "audit failed: %s\n", qPrintable(audited.text));
        std::exit(1);
    }
    times.audit = t.nsecsElapsed() / 1000;
    const StockTakingAudit back = UnAuditStockTaking(session, kind, saved.orderNo);
    if (!back.ok) {
        std::fprintf(stderr, "un-audit failed: %s\n", qPrintable(back.text));
        std::exit(1);
    }
    return times;
}

// The same differences posted by hand: the rows locked in key order, then one
// stock call per line; undone afterwards outside the measurement.
qint64 BarePosting(const QSqlDatabase& db, const QStringList& goods)
{
    const QString goodsArray = TextArrayLiteral(goods);
    const QString storeArray = TextArrayLiteral(QStringList(goods.size(), QStringLiteral("W")));
    QElapsedTimer t;
    t.start();
    {
        TransactionGuard tx(db);
        ExecQuery(db, "select P_LockStockRows(cast(? as varchar[]), cast(? as varchar[]))", {goodsArray, storeArray});
        for (const QString& g : goods)
            ExecQuery(db, "select * from P_InOutCurrStock(?, 'W', -1, 1, 0)", {g});
        tx.commit();
    }
    const qint64 elapsed = t.nsecsElapsed() / 1000;
    ExecPlain(db, "update CKCurrStore set Quantity = 10 where StoreNo = 'W'");
    return elapsed;
}

// The ordered locks of the goods and stock rows the audit takes (the floor takes the
// goods'), alone.
qint64 Locks(const QSqlDatabase& db, const QStringList& goods)
{
    const QString goodsArray = TextArrayLiteral(goods);
    const QString storeArray = TextArrayLiteral(QStringList(goods.size(), QStringLiteral("W")));
    QElapsedTimer t;
    TransactionGuard tx(db);
    t.start();
    ExecQuery(db, "select P_LockStockRows(cast(? as varchar[]), cast(? as varchar[]))", {goodsArray, storeArray});
    return t.nsecsElapsed() / 1000;   // the guard rolls back
}

// The floor: save and audit of the same lines, one statement a table; undone afterwards
// outside the measurement.
qint64 SetBased(const QSqlDatabase& db, const QStringList& goods)
{
    const QString goodsArray = TextArrayLiteral(goods);
    QElapsedTimer t;
    t.start();
    QString no;
    {
        TransactionGuard tx(db);
        QSqlQuery n = ExecQuery(db,
                                "update JBBill set OrderNo = coalesce(OrderNo, 0) + 1 where BillName = 'CKCheck' "
                                "returning PreNo || lpad(OrderNo::text, 6, '0')");
        n.next();
        no = QStringLiteral("SB") + n.value(0).toString();
        // The lines' goods rows key-share locked in key order before the first line is
        // written, as the save takes them: a line's foreign key takes the same lock in
        // line order, and a posting over the same goods, taking them in key order, would
        // otherwise deadlock with it.
        ExecQuery(db, "insert into CKCheck (OrderNo, OrderDate, StoreNo, Operator) values (?, now(), 'W', 'bench')", {no});
        ExecQuery(db,
                  "with g as (select cast(? as varchar[]) as a), "
                  "locked as materialized (select 1 from JBGoods where GoodsNo = any(cast((select a from g) as varchar[])) "
                  "                        order by GoodsNo for key share) "
                  "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, "
                  "CKPrice, CKAmount) "
                  "select ?, l.n, l.g, 10, 9, -1, 10, -10 from unnest((select a from g)) with ordinality as l(g, n) "
                  "where (select count(*) from locked) >= 0",
                  {goodsArray, no});
        tx.commit();
    }
    {
        TransactionGuard tx(db);
        // The goods rows of the lines locked in key order, as the audit locks them before
        // it posts (what keeps two postings over the same goods from deadlocking); each
        // stock row is then locked by its one write below.
        ExecQuery(db,
                  "select 1 from JBGoods g where g.GoodsNo in (select d.GoodsNo from CKCheckDetail d where d.OrderNo = ?) "
                  "order by g.GoodsNo for update",
                  {no});
        ExecQuery(db,
                  "update CKCheck set CheckFlag = 1, CheckMan = 'bench', CheckDate = current_date, "
                  "BeginTime = to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'), "
                  "EndTime = to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'), "
                  "Amount = (select sum(d.CKAmount) from CKCheckDetail d where d.OrderNo = ?) "
                  "where OrderNo = ? and coalesce(CheckFlag, 0) = 0",
                  {no, no});
        const QSqlQuery moved =
            ExecQuery(db,
                      "update CKCurrStore c set Quantity = c.Quantity + d.Quantity "
                      "from (select GoodsNo, sum(Quantity) as Quantity from CKCheckDetail where OrderNo = ? group by GoodsNo) d "
                      "where c.GoodsNo = d.GoodsNo and c.StoreNo = 'W' and c.Quantity + d.Quantity >= 0",
                      {no});
        if (moved.numRowsAffected() != goods.size()) {
            std::fprintf(stderr, "floor: stock would go below zero\n");
            std::exit(1);
        }
        tx.commit();
    }
    const qint64 elapsed = t.nsecsElapsed() / 1000;
    ExecPlain(db, "update CKCurrStore set Quantity = 10 where StoreNo = 'W'");
    return elapsed;
}

QString Ms(double ms)
{
    return QString::number(ms, 'f', 1).rightJustified(9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    ExecPlain(db, QStringLiteral("insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                                 "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                                 "select 'G' || lpad(i::text, 5, '0'), 'g' || i, 'goods ' || i, 10 "
                                 "from generate_series(1, %1) i;"
                                 "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, 'W', 10 from JBGoods;"
                                 "analyze JBGoods; analyze CKCurrStore")
                      .arg(kCheckLines));
    QStringList goods;
    for (int i = 1; i <= kCheckLines; ++i)
        goods << CheckGoods(i);
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(db);
    session.operatorName = QStringLiteral("bench");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKCheck"));

    // One of each first, so that all measure warm caches and prepared plans.
    ThroughService(session, kind);
    SetBased(db, goods);
    BarePosting(db, goods);
    // Every run leaves a dead version of each stock row behind (the posting, then the
    // reset of the quantities): both sides start on the table vacuumed, as autovacuum
    // keeps a live set's, instead of on whatever the runs before left.
    auto vacuum = [&db] { ExecPlain(db, "vacuum CKCurrStore"); };
    QList<double> saves, audits, totals, floors, bare, locks, loop;
    for (int r = 0; r < runs; ++r) {
        vacuum();
        const CheckTimes c = ThroughService(session, kind);
        saves << c.save / 1000.0;
        audits << c.audit / 1000.0;
        totals << (c.save + c.audit) / 1000.0;
        locks << Locks(db, goods) / 1000.0;
        vacuum();
        floors << SetBased(db, goods) / 1000.0;
        bare << BarePosting(db, goods) / 1000.0;
    }
    // The service once more with the stock posted by the loop it had before, for scale.
    ExecPlain(db, bench::kLoopPostingSql);
    ThroughService(session, kind);
    for (int r = 0; r < runs; ++r) {
        const CheckTimes c = ThroughService(session, kind);
        loop << (c.save + c.audit) / 1000.0;
    }
    const double s = bench::Median(saves), a = bench::Median(audits), total = bench::Median(totals),
                 f = bench::Median(floors), b = bench::Median(bare);
    auto ratio = [f](double x) { return QString::number(bench::Ratio(x, f), 'f', 2).rightJustified(9); };
    QTextStream out(stdout);
    auto line = [&out](const char* label, double ms, const QString& tail) {
        out << "  " << QString::fromLatin1(label).leftJustified(42) << Ms(ms) << " ms" << tail << "\n";
    };
    out << kCheckLines << "-line stock-taking, median of " << runs << " interleaved runs\n";
    line("save (DocumentStore)", s, {});
    line("audit (AuditStockTaking)", a, {});
    line("save + audit", total, QStringLiteral("   ratio to the floor ") + ratio(total));
    line("  the goods and stock row locks alone", bench::Median(locks), QStringLiteral("   (the floor takes the goods')"));
    line("set-based, the goods locked (floor)", f, {});
    line("save + audit with the per-line loop", bench::Median(loop), QStringLiteral("   (the posting before, for scale)"));
    line("P_LockStockRows + P_InOutCurrStock per line", b, QStringLiteral("   (the audit's stock only, for scale)"));
    out.flush();
    bench::TableRow(QStringLiteral("%1-line stock-taking, save + audit").arg(kCheckLines), total,
                    QStringLiteral("set-based save + audit, the goods rows locked in key order in each, each stock row written once"), f);
    return 0;
}
