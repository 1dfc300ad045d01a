// Sixteen clerks against one, each saving and auditing 10-line documents (goods
// received and goods delivered, alternately) over 5,000 goods, each workstation in a
// share of goods and partners of its own, through DocumentStore and PostingService.
// Each clerk is a process of its own, as a workstation is: the program starts copies
// of itself (`--clerk`), each connects and says it is ready, all start together on a
// line on their standard input and report their documents, failures, deadlocks and
// the numbers they drew on their standard output. Documents per second are those of
// all clerks from the start signal until the last one has reported.
//
// The comparator, in the same rounds at the same connections: pgbench running
// bench/pgbench_goods_received.sql, the same 10-line goods received saved and audited
// set-based in the same tables (the number drawn under the counter's row lock, header
// and lines inserted, stock and cost moved, the supplier's payable moved), each client
// in the same share of goods and with its own supplier. Prints the medians of both
// sides at 1 and at N connections, their gains, the clerks' gain against the script's
// (the target's measure), and the deadlocks and duplicate numbers seen.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_clerks [rounds] [documents per connection] [connections]
// (cmake --build build --target bench_clerks; scripts/throwaway-server.sh starts a server.
// BRIMTEK_PGBENCH_DIR names pgbench's folder, BRIMTEK_BENCH_DIR the folder of the script.)
#include "Rights.h"
#include "BenchStats.h"
#include "DataSet.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kGoods = 5000, kLines = 10;
// Each workstation sells and buys goods of its own share of the catalogue (the sixteen
// shares of the goods, 312 each), so that the measure is of clerks working side by
// side, not of two postings queueing for one goods row. One connection works in one
// share of the same size.
constexpr int kDesks = 16, kShare = kGoods / kDesks;
constexpr int kMaxConnections = 64;

QString Goods(int i)
{
    return QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One clerk, in a process of its own: connects, says "ready", waits for a line on its
// standard input, saves and audits its documents and reports
//     done <documents> <failures> <deadlocks>
//     number <kind> <order number>        (one line per document saved)
//     failure <text>                      (the first failure, if any)
int Clerk(const QString& database, int desk, int documents, quint32 seed)
{
    scratchsets::OwnConnection c(database);
    if (!c.ok()) {
        std::fprintf(stderr, "clerk %d cannot connect\n", desk);
        return 2;
    }
    // The benchmark stands for the program at work: no operator's rights apply.
    Session session = ProgramActsSession(c.db());
    session.operatorName = QStringLiteral("desk %1").arg(desk);
    session.options.getBillType = 0;
    const DocumentKind& received = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    const DocumentKind& delivered = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    QRandomGenerator random(seed);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    int failures = 0, deadlocks = 0;
    QString firstFailure;
    QStringList numbers;
    for (int d = 0; d < documents; ++d) {
        const bool in = d % 2 == 0;
        const DocumentKind& kind = in ? received : delivered;
        DocumentStore store(session, kind);
        DataSet header, lines;
        store.open({}, header, lines);
        header.append();
        header.setValue("OrderDate", QDateTime::currentDateTime());
        header.setValue("StoreNo", "W");
        header.setValue("InOutTypeNo", 1);
        // Each workstation serves partners of its own, as clerks at different desks
        // do: the partner's row is not one queue for all of them.
        header.setValue(in ? "SupplierNo" : "ClientNo", (in ? QStringLiteral("S%1") : QStringLiteral("C%1")).arg(desk));
        header.setValue("Amount", kLines * 20);
        header.post();
        for (int i = 1; i <= kLines; ++i) {
            lines.append();
            lines.setValue("SerialNo", i);
            lines.setValue("GoodsNo", Goods(1 + (desk % kDesks) * kShare + int(random.bounded(kShare))));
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
            numbers << QStringLiteral("number %1 %2").arg(in ? QStringLiteral("in") : QStringLiteral("out"), saved.orderNo);
            const PostingResult r =
                PostingService(session).audit(kind, saved.orderNo, in ? GoodsReceivedSteps() : GoodsDeliveredSteps());
            text = r.text;
        }
        if (!text.isEmpty()) {
            ++failures;
            if (text.contains(QLatin1String("deadlock")))
                ++deadlocks;
            if (firstFailure.isEmpty())
                firstFailure = text.simplified();
        }
    }
    // The numbers after the count, so that the harness stops its clock on the first line.
    std::printf("done %d %d %d\n", documents, failures, deadlocks);
    for (const QString& n : std::as_const(numbers))
        std::printf("%s\n", qPrintable(n));
    if (!firstFailure.isEmpty())
        std::printf("failure %s\n", qPrintable(firstFailure));
    std::fflush(stdout);
    return 0;
}

struct Round {
    double docsPerSecond = 0;
    int deadlocks = 0;
    int failures = 0;
    QString firstFailure;
    QStringList numbers;
};

bool WaitForLine(QProcess& p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(120000))
            return false;
    return true;
}

// `connections` clerks, one process each, started together.
Round Run(const QString& database, int connections, int documentsEach, quint32 seed)
{
    std::vector<std::unique_ptr<QProcess>> clerks;
    for (int s = 0; s < connections; ++s) {
        auto p = std::make_unique<QProcess>();
        p->setReadChannel(QProcess::StandardOutput);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--clerk"), database, QString::number(s), QString::number(documentsEach),
                  QString::number(seed + quint32(s))});
        clerks.push_back(std::move(p));
    }
    Round round;
    for (auto& p : clerks)
        if (!WaitForLine(*p) || p->readLine().trimmed() != "ready") {
            std::fprintf(stderr, "a clerk did not start\n");
            std::exit(1);
        }
    QElapsedTimer t;
    t.start();
    for (auto& p : clerks)
        p->write("go\n");
    for (auto& p : clerks)
        p->waitForBytesWritten(-1);
    for (auto& p : clerks) {
        if (!WaitForLine(*p)) {
            std::fprintf(stderr, "a clerk did not report\n");
            std::exit(1);
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    int documents = 0;
    for (auto& p : clerks) {
        p->closeWriteChannel();
        if (!p->waitForFinished(120000) || p->exitCode() != 0) {
            std::fprintf(stderr, "a clerk failed\n");
            std::exit(1);
        }
        const QStringList lines = QString::fromLocal8Bit(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("done "))) {
                const QStringList f = l.split(QLatin1Char(' '));
                documents += f.value(1).toInt();
                round.failures += f.value(2).toInt();
                round.deadlocks += f.value(3).toInt();
            } else if (l.startsWith(QLatin1String("number "))) {
                round.numbers << l.mid(7);
            } else if (l.startsWith(QLatin1String("failure ")) && round.firstFailure.isEmpty()) {
                round.firstFailure = l.mid(8);
            }
        }
    }
    round.docsPerSecond = documents / seconds;
    return round;
}

// The comparator: pgbench running the set-based goods received on the same account set.
// Absent pgbench or the script, nothing is measured.
class PgbenchGoodsReceived {
public:
    explicit PgbenchGoodsReceived(const QString& database) : database_(database)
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
        script_ = qEnvironmentVariable("BRIMTEK_BENCH_DIR", QStringLiteral(BRIMTEK_BENCH_SOURCE_DIR))
                  + QStringLiteral("/pgbench_goods_received.sql");
        if (!QFile::exists(script_)) {
            std::fprintf(stderr, "no %s: the comparator is left out\n", qPrintable(script_));
            program_.clear();
        }
    }
    bool ok() const { return !program_.isEmpty(); }
    QString script() const { return script_; }
    // Documents per second of the script over three seconds with `connections` clients.
    double tps(int connections)
    {
        QString host;
        int port = 0;
        scratchsets::ServerHostPort(&host, &port);
        QStringList args{QStringLiteral("-n"), QStringLiteral("-M"), QStringLiteral("prepared"), QStringLiteral("-f"), script_,
                         QStringLiteral("-c"), QString::number(connections), QStringLiteral("-j"), QString::number(connections),
                         QStringLiteral("-T"), QStringLiteral("3"), QStringLiteral("-h"), host, QStringLiteral("-U"),
                         scratchsets::ServerUser()};
        if (port > 0)
            args << QStringLiteral("-p") << QString::number(port);
        args << database_;
        QProcess p;
        p.start(program_, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "pgbench failed:\n%s\n", p.readAllStandardError().constData());
            std::exit(1);
        }
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (out.contains(QLatin1String("number of failed transactions: ")) &&
            !out.contains(QLatin1String("number of failed transactions: 0 "))) {
            std::fprintf(stderr, "pgbench had failed transactions:\n%s\n", qPrintable(out));
            std::exit(1);
        }
        const qsizetype at = out.indexOf(QStringLiteral("tps = "));
        return at < 0 ? 0 : out.mid(at + 6).section(QLatin1Char(' '), 0, 0).toDouble();
    }

private:
    QString database_;
    QString program_;
    QString script_;
};

QString Column(double v, int decimals)
{
    return QString::number(v, 'f', decimals).rightJustified(8);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--clerk"))
        return Clerk(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toUInt());
    const int rounds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int documentsEach = argc > 2 ? std::max(2, QString::fromLocal8Bit(argv[2]).toInt()) : 40;
    const int many = argc > 3 ? std::clamp(QString::fromLocal8Bit(argv[3]).toInt(), 1, kMaxConnections) : 16;
    scratchsets::ScratchDatabases scratch;
    const QString database = scratch.freshAccountSet();
    scratchsets::OwnConnection connection(database);
    if (!connection.ok()) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
        return 2;
    }
    const QSqlDatabase db = connection.db();
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store')");
    ExecQuery(db,
              "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) "
              "select 'S' || s, 's' || s, 'supplier ' || s, 0 from generate_series(0, ? - 1) s",
              {kMaxConnections});
    ExecQuery(db,
              "insert into JBClient (ClientNo, ClientCode, ClientName) select 'C' || s, 'c' || s, 'client ' || s "
              "from generate_series(0, ? - 1) s",
              {kMaxConnections});
    ExecQuery(db,
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
              "select 'G' || lpad(i::text, 4, '0'), 'G' || lpad(i::text, 4, '0'), 'goods ' || i, 10 from generate_series(1, ?) i",
              {kGoods});
    ExecPlain(db, "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, 'W', 100000 from JBGoods");
    // A firm's tables carry statistics (the server gathers them within its first minute
    // after such a load); without them every plan takes 5,000 goods for a hundred.
    ExecPlain(db, "analyze");

    PgbenchGoodsReceived pgbench(database);
    Run(database, 1, 4, 1);   // warm the server's caches
    if (pgbench.ok())
        pgbench.tps(1);
    QList<double> one, sixteen, pgOne, pgMany;
    int deadlocks = 0, failures = 0;
    QString firstFailure;
    QStringList numbers;
    for (int r = 0; r < rounds; ++r) {
        const Round a = Run(database, 1, documentsEach, 100 + r);
        if (pgbench.ok())
            pgOne << pgbench.tps(1);
        const Round b = Run(database, many, documentsEach, 1000 + many * r);
        if (pgbench.ok())
            pgMany << pgbench.tps(many);
        one << a.docsPerSecond;
        sixteen << b.docsPerSecond;
        deadlocks += a.deadlocks + b.deadlocks;
        failures += a.failures + b.failures;
        numbers << a.numbers << b.numbers;
        if (firstFailure.isEmpty())
            firstFailure = a.firstFailure.isEmpty() ? b.firstFailure : a.firstFailure;
    }
    // The script did the work it stands for: every one of its documents audited, with
    // its lines, the payable and a cost trail.
    if (pgbench.ok()) {
        const QVariantList done = RowQuery(
            db, "select count(*), count(*) filter (where CheckFlag = 1), "
                "(select count(distinct OrderNo) from CKJHCheckDetail where OrderNo like 'PB%'), "
                "(select count(distinct OrderNo) from CKCostTrail where OrderNo like 'PB%') "
                "from CKJHCheck where OrderNo like 'PB%'");
        if (done.value(0).toInt() == 0 || done.value(1) != done.value(0) || done.value(2) != done.value(0)
            || done.value(3) != done.value(0)) {
            std::fprintf(stderr, "the pgbench script left documents unaudited: %s\n",
                         qPrintable(QVariant(done).toStringList().join(QLatin1Char(' '))));
            return 1;
        }
    }
    // Duplicate numbers: those the clerks reported, and those in the tables (the pgbench
    // script's documents among them).
    const int reportedDuplicates = int(numbers.size() - QSet<QString>(numbers.begin(), numbers.end()).size());
    const int duplicates = ScalarQuery(db, "select (select count(*) - count(distinct OrderNo) from CKJHCheck) "
                                           "+ (select count(*) - count(distinct OrderNo) from CKXSCheck)")
                               .toInt()
                           + reportedDuplicates;
    const double o = bench::Median(one), s = bench::Median(sixteen);
    QTextStream out(stdout);
    const QString manyLabel = QStringLiteral("  %1 connections").arg(many).leftJustified(18);
    out << "10-line goods received and delivered, saved and audited over " << kGoods << " goods; "
        << documentsEach << " documents per connection, each clerk a process in its own " << kShare
        << " goods, median of " << rounds << " interleaved rounds\n"
        << "  1 connection    " << Column(o, 1) << " docs/s\n"
        << manyLabel << Column(s, 1) << " docs/s\n"
        << "  ratio           " << Column(bench::Ratio(s, o), 2) << "\n"
        << "  deadlocks " << deadlocks << ", failures " << failures << ", duplicate numbers " << duplicates << " ("
        << numbers.size() << " numbers reported), cores " << std::thread::hardware_concurrency() << "\n";
    if (!firstFailure.isEmpty())
        out << "  first failure: " << firstFailure << "\n";
    double po = 0, pm = 0;
    if (pgbench.ok()) {
        po = bench::Median(pgOne);
        pm = bench::Median(pgMany);
        out << "pgbench " << QFileInfo(pgbench.script()).fileName()
            << " (10-line goods received, set-based) on the same server, the same rounds\n"
            << "  1 connection    " << Column(po, 1) << " docs/s\n"
            << manyLabel << Column(pm, 1) << " docs/s\n"
            << "  ratio           " << Column(bench::Ratio(pm, po), 2) << "\n"
            << "gain of " << many << " connections against 1: clerks " << QString::number(bench::Ratio(s, o), 'f', 2)
            << ", pgbench script " << QString::number(bench::Ratio(pm, po), 'f', 2) << ", clerks against script "
            << QString::number(bench::Ratio(bench::Ratio(s, o), bench::Ratio(pm, po)), 'f', 2) << "\n";
    }
    out.flush();
    bench::TableRow(QStringLiteral("%1 clerks (processes) saving and auditing, documents per second").arg(many), s,
                    QStringLiteral("1 clerk"), o, QStringLiteral("docs/s"));
    if (pgbench.ok()) {
        bench::TableRow(QStringLiteral("pgbench goods received set-based, %1 connections").arg(many), pm,
                        QStringLiteral("1 connection"), po, QStringLiteral("docs/s"));
        // The target's own measure: the clerks' gain from `many` connections against the
        // gain the set-based script gets from the same connections in the same rounds.
        if (o > 0 && po > 0)
            bench::TableRow(QStringLiteral("%1 connections against 1, gain in documents per second").arg(many), s / o,
                            QStringLiteral("the pgbench goods received's own %1/1 gain").arg(many), pm / po,
                            QStringLiteral("×"));
    }
    return 0;
}
