// Sixteen connections against one, each saving and auditing 10-line documents
// (goods received and goods delivered, alternately) over 5,000 goods, each
// workstation in a share of goods and partners of its own, through
// DocumentStore and PostingService, as clerks at their workstations would. The two
// sides run interleaved, each at least five times; prints the medians of documents
// per second, their ratio, and the deadlocks and duplicate numbers seen; beside them,
// in the same rounds, pgbench on the same server at the same connections, the ratio
// the machine itself gives.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_clerks [rounds] [documents per connection] [connections]
// (cmake --build build --target bench_clerks; scripts/throwaway-server.sh starts a server.)
#include "Rights.h"
#include "BenchStats.h"
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kGoods = 5000, kLines = 10;
// Each workstation sells and buys goods of its own share of the catalogue (the sixteen
// shares of the goods, 312 each), so that the measure is of clerks working side by
// side, not of two postings queueing for one goods row. One connection works in one
// share of the same size.
constexpr int kDesks = 16, kShare = kGoods / kDesks;

QString Goods(int i)
{
    return QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'));
}

struct Round {
    double docsPerSecond = 0;
    int deadlocks = 0;
    int failures = 0;
    QString firstFailure;
};

Round Run(const QString& database, int connections, int documentsEach, quint32 seed)
{
    std::atomic<int> deadlocks{0}, failures{0};
    std::latch ready(connections + 1);
    std::latch go(1);
    std::vector<std::thread> threads;
    QString firstFailure;
    std::mutex lock;
    for (int s = 0; s < connections; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(database);
            // The benchmark stands for the program at work: no operator's rights apply.
            Session session = ProgramActsSession(c.db());
            session.operatorName = QStringLiteral("desk %1").arg(s);
            session.options.getBillType = 0;
            const DocumentKind& received = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
            const DocumentKind& delivered = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
            QRandomGenerator random(seed + quint32(s));
            ready.arrive_and_wait();
            go.wait();
            for (int d = 0; d < documentsEach; ++d) {
                const bool in = d % 2 == 0;
                const DocumentKind& kind = in ? received : delivered;
                DocumentStore store(session, kind);
                DataSet header, lines;
                store.open({}, header, lines);
                header.append();
                header.setValue("OrderDate", QDateTime::currentDateTime());
                header.setValue("StoreNo", "W");
                header.setValue("InOutTypeNo", 1);
                // Each workstation serves partners of its own, as clerks at different
                // desks do: the partner's row is not one queue for all of them.
                header.setValue(in ? "SupplierNo" : "ClientNo", (in ? QStringLiteral("S%1") : QStringLiteral("C%1")).arg(s));
                header.setValue("Amount", kLines * 20);
                header.post();
                for (int i = 1; i <= kLines; ++i) {
                    lines.append();
                    lines.setValue("SerialNo", i);
                    lines.setValue("GoodsNo", Goods(1 + (s % kDesks) * kShare + int(random.bounded(kShare))));
                    lines.setValue("Quantity", 2);
                    lines.setValue("Price", 10);
                    lines.setValue("Amount", 20);
                    lines.post();
                }
                QString text;
                const StoreResult saved = store.save(header, lines, true);
                if (!saved.ok) {
                    text = saved.text;
                } else {
                    const PostingResult r = PostingService(session).audit(kind, saved.orderNo,
                                                                          in ? GoodsReceivedSteps() : GoodsDeliveredSteps());
                    text = r.text;
                }
                if (!text.isEmpty()) {
                    ++failures;
                    if (text.contains(QLatin1String("deadlock")))
                        ++deadlocks;
                    std::lock_guard<std::mutex> g(lock);
                    if (firstFailure.isEmpty())
                        firstFailure = text;
                }
            }
        });
    ready.arrive_and_wait();
    QElapsedTimer t;
    t.start();
    go.count_down();
    for (auto& th : threads)
        th.join();
    const double seconds = t.nsecsElapsed() / 1e9;
    return {connections * documentsEach / seconds, deadlocks.load(), failures.load(), firstFailure};
}

// The machine's own measure of the same question: PostgreSQL's pgbench on the same
// server, one connection and sixteen, with its simple update transactions (five round
// trips each) and with single-row reads (one round trip each, nothing shared). Where the machine itself gives sixteen clerks little more than one, so
// does any program on it. Absent pgbench, nothing is measured.
class PgbenchReference {
public:
    explicit PgbenchReference(const QSqlDatabase& db)
    {
        for (const QString& dir : {qEnvironmentVariable("BRIMTEK_PGBENCH_DIR"), QStringLiteral("/usr/lib/postgresql")}) {
            if (dir.isEmpty())
                continue;
            if (QFile::exists(dir + QStringLiteral("/pgbench"))) {
                program_ = dir + QStringLiteral("/pgbench");
                break;
            }
            const QStringList versions = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
            for (const QString& v : versions)
                if (QFile::exists(dir + QLatin1Char('/') + v + QStringLiteral("/bin/pgbench"))) {
                    program_ = dir + QLatin1Char('/') + v + QStringLiteral("/bin/pgbench");
                    break;
                }
            if (!program_.isEmpty())
                break;
        }
        if (program_.isEmpty())
            return;
        ExecPlain(db, "drop database if exists brimtek_pgbench");
        ExecPlain(db, "create database brimtek_pgbench");
        if (run({QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("16")}).isNull())
            program_.clear();
    }
    bool ok() const { return !program_.isEmpty(); }
    // Transactions per second of a built-in script over three seconds with `connections`
    // connections.
    double tps(const QString& script, int connections)
    {
        const QString out = run({QStringLiteral("-n"), QStringLiteral("-b"), script,
                                 QStringLiteral("-c"), QString::number(connections), QStringLiteral("-j"),
                                 QString::number(connections), QStringLiteral("-T"), QStringLiteral("3")});
        const qsizetype at = out.indexOf(QStringLiteral("tps = "));
        return at < 0 ? 0 : out.mid(at + 6).section(QLatin1Char(' '), 0, 0).toDouble();
    }

private:
    QString run(QStringList args)
    {
        args << QStringLiteral("-h") << qEnvironmentVariable("BRIMTEK_TEST_SERVER") << QStringLiteral("-U")
             << qEnvironmentVariable("BRIMTEK_TEST_USER", QStringLiteral("postgres")) << QStringLiteral("brimtek_pgbench");
        QProcess p;
        p.start(program_, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput()) + QStringLiteral(" ");
    }
    QString program_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int documentsEach = argc > 2 ? std::max(2, QString::fromLocal8Bit(argv[2]).toInt()) : 40;
    const int many = argc > 3 ? std::clamp(QString::fromLocal8Bit(argv[3]).toInt(), 1, 64) : 16;
    testsupport::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    testsupport::OwnConnection connection(database);
    if (!connection.ok()) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
        return 2;
    }
    const QSqlDatabase db = connection.db();
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) "
                  "select 'S' || s, 's' || s, 'supplier ' || s, 0 from generate_series(0, 15) s;"
                  "insert into JBClient (ClientNo, ClientCode, ClientName) select 'C' || s, 'c' || s, 'client ' || s "
                  "from generate_series(0, 15) s");
    ExecQuery(db,
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
              "select 'G' || lpad(i::text, 4, '0'), 'G' || lpad(i::text, 4, '0'), 'goods ' || i, 10 from generate_series(1, ?) i",
              {kGoods});
    ExecPlain(db, "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, 'W', 100000 from JBGoods");
    // A firm's tables carry statistics (the server gathers them within its first minute
    // after such a load); without them every plan takes 5,000 goods for a hundred.
    ExecPlain(db, "analyze");

    Run(database, 1, 4, 1);   // warm caches and plans
    PgbenchReference pgbench(db);
    QList<double> one, sixteen;
    const QStringList scripts{QStringLiteral("simple-update"), QStringLiteral("select-only")};
    QList<QList<double>> pgOne(scripts.size()), pgMany(scripts.size());
    int deadlocks = 0, failures = 0;
    QString firstFailure;
    for (int r = 0; r < rounds; ++r) {
        const Round a = Run(database, 1, documentsEach, 100 + r);
        const Round b = Run(database, many, documentsEach, 1000 + many * r);
        one << a.docsPerSecond;
        sixteen << b.docsPerSecond;
        for (qsizetype i = 0; pgbench.ok() && i < scripts.size(); ++i) {
            pgOne[i] << pgbench.tps(scripts.at(i), 1);
            pgMany[i] << pgbench.tps(scripts.at(i), many);
        }
        deadlocks += a.deadlocks + b.deadlocks;
        failures += a.failures + b.failures;
        if (firstFailure.isEmpty())
            firstFailure = a.firstFailure.isEmpty() ? b.firstFailure : a.firstFailure;
    }
    const int duplicates = ScalarQuery(db, "select (select count(*) - count(distinct OrderNo) from CKJHCheck) "
                                           "+ (select count(*) - count(distinct OrderNo) from CKXSCheck)")
                               .toInt();
    const double o = bench::Median(one), s = bench::Median(sixteen);
    QTextStream out(stdout);
    out << "10-line goods received and delivered, saved and audited over " << kGoods << " goods; "
        << documentsEach << " documents per connection, each in its own " << kShare << " goods, median of " << rounds << " interleaved rounds\n"
        << "  1 connection    " << QString::number(o, 'f', 1).rightJustified(8) << " docs/s\n"
        << QStringLiteral("  %1 connections").arg(many).leftJustified(18) << QString::number(s, 'f', 1).rightJustified(8) << " docs/s\n"
        << "  ratio           " << QString::number(o > 0 ? s / o : 0.0, 'f', 2).rightJustified(8) << "\n"
        << "  deadlocks " << deadlocks << ", failures " << failures << ", duplicate numbers " << duplicates
        << ", cores " << std::thread::hardware_concurrency() << "\n";
    if (!firstFailure.isEmpty())
        out << "  first failure: " << firstFailure << "\n";
    QList<double> po, pm;
    for (qsizetype i = 0; pgbench.ok() && i < scripts.size(); ++i) {
        po << bench::Median(pgOne.at(i));
        pm << bench::Median(pgMany.at(i));
        out << "pgbench " << scripts.at(i) << " on the same server, the same rounds\n"
            << "  1 connection    " << QString::number(po.last(), 'f', 0).rightJustified(8) << " tps\n"
            << QStringLiteral("  %1 connections").arg(many).leftJustified(18)
            << QString::number(pm.last(), 'f', 0).rightJustified(8) << " tps\n"
            << "  ratio           " << QString::number(bench::Ratio(pm.last(), po.last()), 'f', 2).rightJustified(8)
            << "\n";
    }
    out.flush();
    bench::TableRow(QStringLiteral("%1 connections saving and auditing, documents per second").arg(many), s,
                    QStringLiteral("1 connection"), o, QStringLiteral("docs/s"));
    for (qsizetype i = 0; i < po.size(); ++i)
        bench::TableRow(QStringLiteral("the machine: pgbench %1, %2 connections").arg(scripts.at(i)).arg(many), pm.at(i),
                        QStringLiteral("1 connection"), po.at(i), QStringLiteral("tps"));
    // The target's own measure: the clerks' gain from `many` connections against the gain
    // pgbench's simple update, five statements of its own per transaction with one row
    // updated in a shared table, gets from the same connections in the same rounds.
    if (!po.isEmpty() && o > 0 && po.first() > 0)
        bench::TableRow(QStringLiteral("%1 connections against 1, gain in documents per second").arg(many), s / o,
                        QStringLiteral("pgbench simple-update's own %1/1 gain").arg(many), pm.first() / po.first(),
                        QStringLiteral("×"));
    return 0;
}
