// A 50-line goods received saved and audited end to end through DocumentStore and
// PostingService (data sets, number drawn in the save, the audit frame's locks and
// the kind's steps), beside the bare SQL a hand-written routine would run for the
// same lines: inserts, then the cost and stock functions and the payable, in one
// transaction each. Prints both medians and their ratio.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_document [runs]
// (cmake --build build --target bench_document; scripts/throwaway-server.sh starts a server.)
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentStore.h"
#include "documents/PostingService.h"
#include "documents/PurchasingPostings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLines = 50;

QString BenchGoods(int i)
{
    return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
}

qint64 ThroughEngine(const Session& session, const DocumentKind& kind, qint64* saveUs = nullptr)
{
    QElapsedTimer t;
    t.start();
    DocumentStore store(session, kind);
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("SupplierNo", "S");
    header.setValue("StoreNo", "W");
    header.setValue("InOutTypeNo", 1);
    header.setValue("Amount", kLines * 20);
    header.post();
    for (int i = 1; i <= kLines; ++i) {
        lines.append();
        lines.setValue("SerialNo", i);
        lines.setValue("GoodsNo", BenchGoods(i));
        lines.setValue("Quantity", 2);
        lines.setValue("Price", 10);
        lines.setValue("BuyAmount", 20);
        lines.setValue("Amount", 20);
        lines.post();
    }
    const StoreResult saved = store.save(header, lines, true);
    if (!saved.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.text));
        std::exit(1);
    }
    if (saveUs)
        *saveUs = t.nsecsElapsed() / 1000;
    const PostingResult audited = PostingService(session).audit(kind, saved.orderNo, GoodsReceivedSteps());
    if (!audited.ok) {
        std::fprintf(stderr, "audit failed: %s\n", qPrintable(audited.text));
        std::exit(1);
    }
    return t.nsecsElapsed() / 1000;
}

qint64 BareSql(const QSqlDatabase& db, int run)
{
    QElapsedTimer t;
    t.start();
    const QString no = QStringLiteral("BARE%1").arg(run);
    {
        TransactionGuard tx(db);
        ExecQuery(db,
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount) "
                  "values (?, now(), 'S', 'W', 1, ?)",
                  {no, kLines * 20});
        for (int i = 1; i <= kLines; ++i)
            ExecQuery(db,
                      "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount) "
                      "values (?, ?, ?, 2, 10, 20, 20)",
                      {no, i, BenchGoods(i)});
        tx.commit();
    }
    {
        TransactionGuard tx(db);
        ExecQuery(db, "update CKJHCheck set CheckFlag = 1 where OrderNo = ? and coalesce(CheckFlag, 0) = 0", {no});
        for (int i = 1; i <= kLines; ++i) {
            ExecQuery(db, "select P_UpdateCostPrice(?, 2, 10, 0)", {BenchGoods(i)});
            ExecQuery(db, "select * from P_InOutCurrStock(?, 'W', 2, 1, 0)", {BenchGoods(i)});
        }
        ExecQuery(db, "update JBSupplier set NeedPay = coalesce(NeedPay, 0) + ? where SupplierNo = 'S'", {kLines * 20});
        tx.commit();
    }
    return t.nsecsElapsed() / 1000;
}

qint64 Median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    testsupport::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    testsupport::OwnConnection connection(database);
    if (!connection.ok()) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
        return 2;
    }
    const QSqlDatabase db = connection.db();
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 's', 'supplier', 0)");
    for (int i = 1; i <= kLines; ++i)
        ExecQuery(db, "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 10)",
                  {BenchGoods(i), BenchGoods(i), BenchGoods(i)});
    Session session;
    session.db = db;
    session.operatorName = QStringLiteral("bench");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));

    // One of each first, so that both measure warm caches and prepared plans.
    ThroughEngine(session, kind);
    BareSql(db, 0);
    QList<qint64> engine, bare, saves;
    for (int r = 1; r <= runs; ++r) {
        qint64 save = 0;
        engine << ThroughEngine(session, kind, &save);
        saves << save;
        bare << BareSql(db, r);
    }
    const qint64 e = Median(engine), b = Median(bare);
    QTextStream out(stdout);
    out << "50-line goods received, saved and audited, median of " << runs << " runs\n"
        << "  DocumentStore + PostingService  " << QString::number(e / 1000.0, 'f', 2).rightJustified(9) << " ms\n"
        << "    of which the save               " << QString::number(Median(saves) / 1000.0, 'f', 2).rightJustified(9) << " ms\n"
        << "  bare SQL functions              " << QString::number(b / 1000.0, 'f', 2).rightJustified(9) << " ms\n"
        << "  ratio                           " << QString::number(b > 0 ? double(e) / double(b) : 0.0, 'f', 2).rightJustified(9)
        << "\n";
    return 0;
}
