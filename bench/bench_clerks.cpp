// Sixteen clerks against one, each saving and auditing 10-line documents (goods
// received and goods delivered, alternately) over 5,000 goods, each workstation in a
// share of goods and partners of its own, through DocumentStore and PostingService.
// Each clerk is a process of its own, as a workstation is: the program starts copies
// of itself (`--clerk`), each connects and says it is ready (with its backend's process
// number), all start together on a line on their standard input and report their
// documents, failures, deadlocks and the numbers they drew on their standard output.
//
// The measure is the server's processor time per document: each backend's own, read
// from /proc (the benchmark runs on the server's machine) at the start line and after
// its clerk has reported, while it is still connected, summed and divided by the
// documents. Each clerk does 200 documents by default. At one connection its backend's
// warm-up (caches, first plans) then counts little; at sixteen, both sides' time per
// document still falls by a quarter to a third from 200 documents a connection to 600
// (what a session costs once weighs that much there), their ratio much the same.
// Documents per second (all clerks' documents from the start line until the last one
// has reported) and the gain of N connections over one are printed for information:
// the gain follows the machine's other work and rewards a document that idles between
// round trips.
//
// The comparator, in the same rounds at the same connections: pgbench running
// bench/pgbench_goods_received.sql, the same 10-line goods received and goods
// delivered saved and audited set-based in the same tables (the number drawn under the
// counter's row lock, header and lines inserted, stock moved, the goods received's cost
// and cost trail and the supplier's payable, the goods delivered's receivable), each
// client in the same share of goods and with its own partners, each doing as many
// documents as a clerk, its save and its audit taking the same ordered locks first (the
// save the lines' goods rows, key-share, in key order); its sessions plan
// each line by its keys (no whole-table scans or hashes for ten lines). Its backends'
// processor time is read the same way (found among the server's sessions as they
// connect, read every millisecond until pgbench ends). The account set starts with a
// firm's history of 4,000 documents, so that both sides' plans are made for tables with
// rows.
// Prints the medians of both sides at 1 and at N connections, the clerks' server time
// per document against the script's (the target's measure), the gains, and the
// deadlocks and duplicate numbers seen.
//
// Run with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 build/bin/bench_clerks [rounds] [documents per connection] [connections]
// (cmake --build build --target bench_clerks; scripts/throwaway-server.sh starts a server.
// BRIMTEK_PGBENCH_DIR names pgbench's folder, BRIMTEK_BENCH_DIR the folder of the script.)
#include "Rights.h"
#include "BenchStats.h"
#include "DataSet.h"
#include "OwnFreshSet.h"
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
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

// One clerk's document: a goods received (in) or delivered of the given lines, saved
// through DocumentStore and audited through PostingService; the number it drew, and
// the failure's text (empty when both went through).
QString SaveAndAudit(const Session& session, bool in, int desk, const QStringList& goods, QString* number)
{
    const DocumentKind& kind = *FindDocumentKind(in ? QStringLiteral("frmCKJHOrder") : QStringLiteral("frmCKXSOrder"));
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
    header.setValue("Amount", goods.size() * 20);
    header.post();
    for (qsizetype i = 0; i < goods.size(); ++i) {
        lines.append();
        lines.setValue("SerialNo", int(i + 1));
        lines.setValue("GoodsNo", goods.at(i));
        lines.setValue("Quantity", 2);
        lines.setValue("Price", 10);
        lines.setValue("Amount", 20);
        lines.post();
    }
    const StoreResult saved = store.save(header, lines, true);
    if (!saved.ok)
        return saved.text;
    *number = saved.orderNo;
    return PostingService(session).audit(kind, saved.orderNo, in ? GoodsReceivedSteps() : GoodsDeliveredSteps()).text;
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
    QRandomGenerator random(seed);
    // The backend's number, so that the harness can read its processor time.
    std::printf("ready %lld\n", ScalarQuery(c.db(), "select pg_backend_pid()").toLongLong());
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    int failures = 0, deadlocks = 0;
    QString firstFailure;
    QStringList numbers;
    for (int d = 0; d < documents; ++d) {
        const bool in = d % 2 == 0;
        QStringList goods;
        for (int i = 1; i <= kLines; ++i)
            goods << Goods(1 + (desk % kDesks) * kShare + int(random.bounded(kShare)));
        QString number;
        const QString text = SaveAndAudit(session, in, desk, goods, &number);
        if (!number.isEmpty())
            numbers << QStringLiteral("number %1 %2").arg(in ? QStringLiteral("in") : QStringLiteral("out"), number);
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
    // Connected until the harness has read the backend's processor time.
    std::fgets(line, sizeof line, stdin);
    return 0;
}

// Processor time a process has used so far, in milliseconds: the scheduler's own
// account in nanoseconds where the kernel keeps it, else its user and system ticks;
// -1 once the process is gone. The benchmark's server runs on this machine.
double ProcessCpuMs(qint64 pid)
{
    if (FILE* f = std::fopen(qPrintable(QStringLiteral("/proc/%1/schedstat").arg(pid)), "r")) {
        unsigned long long ns = 0;
        const int read = std::fscanf(f, "%llu", &ns);
        std::fclose(f);
        if (read == 1)
            return ns / 1e6;
    }
    FILE* f = std::fopen(qPrintable(QStringLiteral("/proc/%1/stat").arg(pid)), "r");
    if (!f)
        return -1;
    char buffer[1024] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    // The fields after the command's closing parenthesis: state, parent, …; user and
    // system time are the 12th and 13th of them.
    const QList<QByteArray> fields = QByteArray(buffer, qsizetype(n)).mid(QByteArray(buffer).lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Round {
    double docsPerSecond = 0;
    double serverMsPerDocument = 0;   // the backends' processor time per document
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
    std::vector<qint64> backends;
    for (auto& p : clerks) {
        const QByteArray ready = WaitForLine(*p) ? p->readLine().trimmed() : QByteArray();
        if (!ready.startsWith("ready ")) {
            std::fprintf(stderr, "a clerk did not start\n");
            std::exit(1);
        }
        backends.push_back(ready.mid(6).toLongLong());
    }
    // Each backend's processor time from the start line until its clerk has reported:
    // the clerk stays connected until its write channel closes.
    std::vector<double> before;
    for (const qint64 pid : backends)
        before.push_back(ProcessCpuMs(pid));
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
    double serverMs = 0;
    for (size_t i = 0; i < backends.size(); ++i) {
        const double after = ProcessCpuMs(backends.at(i));
        if (after < 0 || before.at(i) < 0) {
            std::fprintf(stderr, "the processor time of backend %lld cannot be read\n", backends.at(i));
            std::exit(1);
        }
        serverMs += after - before.at(i);
    }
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
    round.serverMsPerDocument = documents > 0 ? serverMs / documents : 0;
    return round;
}

// The comparator: pgbench running the set-based goods received on the same account set.
// Absent pgbench or the script, nothing is measured.
class PgbenchDocuments {
public:
    PgbenchDocuments(const QSqlDatabase& db, const QString& database) : db_(db), database_(database)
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
    // The script run `transactionsEach` times by each of `connections` clients; each run
    // saves and audits two documents, a goods received and a goods delivered. Documents
    // per second, and the processor time of pgbench's backends per document: each
    // backend is found among the server's sessions as it connects and its time read
    // every millisecond until pgbench ends (the time after the last reading, at most a
    // millisecond's, is not counted).
    Round run(int connections, int transactionsEach) { return run(connections, transactionsEach, true); }
    // The script run `transactions` times by one client, its goods drawn from `seed`,
    // unmeasured.
    void runOnce(quint32 seed, int transactions) { run(1, transactions, false, seed); }

private:
    Round run(int connections, int transactionsEach, bool measured, std::optional<quint32> seed = std::nullopt)
    {
        QString host;
        int port = 0;
        scratchsets::ServerHostPort(&host, &port);
        QStringList args{QStringLiteral("-n"), QStringLiteral("-M"), QStringLiteral("prepared"), QStringLiteral("-f"), script_,
                         QStringLiteral("-c"), QString::number(connections), QStringLiteral("-j"), QString::number(connections),
                         QStringLiteral("-t"), QString::number(transactionsEach), QStringLiteral("-h"), host, QStringLiteral("-U"),
                         scratchsets::ServerUser()};
        if (port > 0)
            args << QStringLiteral("-p") << QString::number(port);
        if (seed)
            args << QStringLiteral("--random-seed=%1").arg(*seed);
        args << database_;
        QProcess p;
        // Every document is ten lines: the plans the planner would pick for the lines of
        // an average order (its statistics guess dozens of lines), hashing or scanning
        // the whole goods and stock tables, are not the fastest way to do ten lines' work;
        // the script's sessions plan each line by its keys, as the program's statements
        // over ten-element arrays are planned.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGOPTIONS"),
                           QStringLiteral("-c enable_seqscan=off -c enable_hashjoin=off -c enable_mergejoin=off"));
        p.setProcessEnvironment(environment);
        p.start(program_, args);
        if (!p.waitForStarted(60000)) {
            std::fprintf(stderr, "pgbench did not start\n");
            std::exit(1);
        }
        // pgbench's first connection, which only looks at the server before the clients
        // connect, runs no statement: a backend counts once it has run one.
        QHash<qint64, std::pair<double, double>> backends;   // first and last reading
        QSet<qint64> clients;
        bool allConnected = false;
        while (measured && p.state() != QProcess::NotRunning) {
            if (!allConnected) {
                QSqlQuery q = ExecQuery(db_, "select pid, query <> '' from pg_stat_activity where datname = current_database() "
                                             "and application_name = 'pgbench' and pid <> pg_backend_pid()");
                while (q.next()) {
                    const qint64 pid = q.value(0).toLongLong();
                    if (!backends.contains(pid))
                        if (const double now = ProcessCpuMs(pid); now >= 0)
                            backends.insert(pid, {now, now});
                    if (q.value(1).toBool() && backends.contains(pid))
                        clients.insert(pid);
                }
                allConnected = clients.size() >= connections;
            }
            for (auto it = backends.begin(); it != backends.end(); ++it)
                if (const double now = ProcessCpuMs(it.key()); now >= 0)
                    it->second = now;
            p.waitForFinished(1);
        }
        if (!measured)
            p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "pgbench failed:\n%s\n", p.readAllStandardError().constData());
            std::exit(1);
        }
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (out.contains(QLatin1String("number of failed transactions: ")) &&
            !out.contains(QLatin1String("number of failed transactions: 0 "))) {
            std::fprintf(stderr, "pgbench had failed transactions:\n%s\n", qPrintable(out));
            std::exit(1);
        }
        if (!measured)
            return {};
        if (!allConnected) {
            std::fprintf(stderr, "%d of pgbench's %d clients seen at work\n", int(clients.size()), connections);
            std::exit(1);
        }
        const qsizetype at = out.indexOf(QStringLiteral("tps = "));
        const int documents = 2 * connections * transactionsEach;
        double serverMs = 0;
        for (const qint64 pid : std::as_const(clients))
            serverMs += backends.value(pid).second - backends.value(pid).first;
        Round round;
        round.docsPerSecond = at < 0 ? 0 : 2 * out.mid(at + 6).section(QLatin1Char(' '), 0, 0).toDouble();
        round.serverMsPerDocument = serverMs / documents;
        return round;
    }

    QSqlDatabase db_;   // the harness's own connection, which finds pgbench's backends
    QString database_;
    QString program_;
    QString script_;
};

// The benchmark's account set: store 'W', 5,000 goods at cost 10 with 100,000 in stock,
// 64 suppliers and customers, and a firm's history.
void PrepareSet(const QSqlDatabase& db)
{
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
    // A firm's history: 2,000 audited goods received and as many goods delivered of ten
    // lines, with the cost trail of the received, so that the document tables' plans are
    // made for tables with rows, as a firm's are, not for empty ones.
    ExecPlain(db,
              "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
              "select 'H' || d, now() - interval '1 day', 'S' || d % 16, 'W', 1, 200, 1 from generate_series(1, 2000) d;"
              "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount) "
              "select 'H' || d, i, 'G' || lpad((1 + (d * 10 + i) % 5000)::text, 4, '0'), 2, 10, 20, 20 "
              "from generate_series(1, 2000) d, generate_series(1, 10) i;"
              "insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter) "
              "select 'ckjhcheck', OrderNo, GoodsNo, row_number() over (partition by GoodsNo order by OrderNo), 10, 10, 1, "
              "100000 from CKJHCheckDetail;"
              "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
              "select 'H' || d, now() - interval '1 day', 'C' || d % 16, 'W', 1, 200, 1 from generate_series(1, 2000) d;"
              "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
              "select 'H' || d, i, 'G' || lpad((1 + (d * 10 + i) % 5000)::text, 4, '0'), 2, 10, 20 "
              "from generate_series(1, 2000) d, generate_series(1, 10) i");
    // A firm's tables carry statistics (the server gathers them within its first minute
    // after such a load); without them every plan takes 5,000 goods for a hundred.
    ExecPlain(db, "analyze");
}

QString Column(double v, int decimals)
{
    return QString::number(v, 'f', decimals).rightJustified(8);
}

// The rows of a query as text, one line a row, each time stamp cut to its day (the two
// sides write theirs at different moments).
QStringList RowsText(const QSqlDatabase& db, const char* sql)
{
    QStringList rows;
    QSqlQuery q = ExecQuery(db, QString::fromLatin1(sql));
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = q.value(i);
            cells << r.fieldName(i) + QLatin1Char('=')
                         + (v.isNull()                                      ? QStringLiteral("null")
                            : v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                                            : v.toString());
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The check's costs and stocks, under which a goods bought on two lines comes out
// otherwise averaged line after line (as the program averages) than averaged once for
// the document. Bought at the cost price, every average comes out even and the two ways
// agree; here each goods has a stock between 20 and 30 (not 21, 23 or 28, at which no
// such cost is found) and a cost between 7.001 and 7.999, the first from a stepping
// start at which the script's two lines of 2 at 10 end a millionth apart: two steps
// each rounded to the cost's six places against one.
void MakeUnevenCosts(const QSqlDatabase& db)
{
    ExecPlain(db, "update CKCurrStore set Quantity = (array[20, 22, 24, 25, 26, 27, 29, 30])[1 + substr(GoodsNo, 2)::int % 8]");
    ExecPlain(db,
              "update JBGoods j set CostPrice = p.c "
              "from (select g.GoodsNo, "
              "             (select x.c from generate_series(0, 999) k "
              "               cross join lateral (select 7 + ((g.i * 37 + k) % 999 + 1) / 1000.0 as c) x "
              "               where round(((g.s + 2) * round((g.s * x.c + 20) / (g.s + 2), 6) + 20) / (g.s + 4), 6) "
              "                     <> round((g.s * x.c + 40) / (g.s + 4), 6) "
              "               order by k limit 1) as c "
              "        from (select c.GoodsNo, c.Quantity as s, substr(c.GoodsNo, 2)::int as i from CKCurrStore c) g) p "
              "where j.GoodsNo = p.GoodsNo");
    if (ScalarQuery(db, "select count(*) from JBGoods where CostPrice is null or CostPrice = 10").toInt() > 0) {
        std::fprintf(stderr, "a goods of the check has no uneven cost\n");
        std::exit(1);
    }
}

// The goods on several lines of the script's goods received (as saved on `db`), and those
// among them that come out otherwise averaged line after line than averaged once for the
// document, both worked out from the cost and stock the document found (its cost trail's
// cost before, and the stock it left less its lines): what either side wrote as the cost
// after does not count.
std::pair<int, int> GoodsOnSeveralLines(const QSqlDatabase& db)
{
    const QVariantList n = RowQuery(
        db,
        "with recursive r as materialized ("
        "    select d.OrderNo, d.GoodsNo, d.Quantity as q, d.Price as p,"
        "           row_number() over (partition by d.OrderNo, d.GoodsNo order by d.SerialNo) as k,"
        "           count(*) over (partition by d.OrderNo, d.GoodsNo) as n"
        "      from CKJHCheckDetail d join CKJHCheck h using (OrderNo) where h.CheckMan = 'pgbench'),"
        "b as materialized ("
        "    select t.OrderNo, t.GoodsNo, t.CostBefore as c, t.StockAfter - x.q as s, x.q, x.v, x.n"
        "      from CKCostTrail t"
        "      join (select r.OrderNo, r.GoodsNo, sum(r.q) as q, sum(r.q * r.p) as v, count(*) as n from r"
        "             group by r.OrderNo, r.GoodsNo having count(*) > 1) x"
        "        on x.OrderNo = t.OrderNo and x.GoodsNo = t.GoodsNo"
        "     where t.DocTable = 'ckjhcheck' and t.StockAfter - x.q > 0),"
        "steps (OrderNo, GoodsNo, k, s, c) as ("
        "    select b.OrderNo, b.GoodsNo, 0::bigint, b.s::numeric, b.c::numeric from b"
        "    union all"
        "    select st.OrderNo, st.GoodsNo, r.k, st.s + r.q, round((st.s * st.c + r.q * r.p) / (st.s + r.q), 6)"
        "      from steps st join r on r.OrderNo = st.OrderNo and r.GoodsNo = st.GoodsNo and r.k = st.k + 1)"
        "select count(*), count(*) filter (where st.c <> round((b.s * b.c + b.v) / (b.s + b.q), 6))"
        "  from b join steps st on st.OrderNo = b.OrderNo and st.GoodsNo = b.GoodsNo and st.k = b.n");
    return {n.value(0).toInt(), n.value(1).toInt()};
}

// The comparator's check: pgbench runs the script for client 0 on one set, a run at a
// time (a goods received and a delivery each), five runs' goods drawn from a seed of
// their own (1, 2, …), until a goods received names a goods on several lines that
// averages unevenly there (the first five have one); a clerk saves and audits the same
// documents (the same lines, in the same order) through DocumentStore and
// PostingService on a second set made the same way. Both sets have the uneven costs of
// MakeUnevenCosts. Every row either side wrote must be the same on both: counters,
// headers, lines, goods (cost, last buying price and date), cost trail, stock and
// partners. Exit 0 when they are, 1 when not, 77 without pgbench.
int Check()
{
    scratchsets::ScratchDatabases scratch;
    const QString scriptSide = scratch.freshAccountSet(), clerkSide = scratch.freshAccountSet();
    scratchsets::OwnConnection script(scriptSide), clerk(clerkSide);
    if (!script.ok() || !clerk.ok()) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER (scripts/throwaway-server.sh)\n");
        return 2;
    }
    for (const QSqlDatabase& db : {script.db(), clerk.db()}) {
        PrepareSet(db);
        MakeUnevenCosts(db);
    }
    PgbenchDocuments pgbench(script.db(), scriptSide);
    if (!pgbench.ok()) {
        std::fprintf(stderr, "no pgbench: nothing to check\n");
        return 77;
    }
    constexpr int kRunsEach = 5, kMaxRuns = 100;
    int runs = 0;
    for (int uneven = 0; uneven == 0;) {
        if (runs == kMaxRuns) {
            std::fprintf(stderr, "no goods received of %d runs names a goods on several lines that averages unevenly\n", runs);
            return 1;
        }
        pgbench.runOnce(quint32(1 + runs / kRunsEach), kRunsEach);
        runs += kRunsEach;
        uneven = GoodsOnSeveralLines(script.db()).second;
    }
    // The script's documents in the order it wrote them: a goods received, then a delivery.
    QList<QStringList> of[2];   // the lines' goods of each goods received, of each delivery
    for (int k = 0; k < 2; ++k) {
        QSqlQuery q = ExecQuery(script.db(), QStringLiteral("select array_to_string(array_agg(d.GoodsNo order by d.SerialNo), ',') "
                                                            "from %1 h join %1Detail d using (OrderNo) "
                                                            "where h.CheckMan = 'pgbench' group by h.OrderNo order by h.OrderNo")
                                                 .arg(QLatin1String(k == 0 ? "CKJHCheck" : "CKXSCheck")));
        while (q.next())
            of[k] << q.value(0).toString().split(QLatin1Char(','));
    }
    QList<std::pair<bool, QStringList>> documents;
    for (qsizetype i = 0; i < std::min(of[0].size(), of[1].size()); ++i)
        documents << std::make_pair(true, of[0].at(i)) << std::make_pair(false, of[1].at(i));
    if (documents.size() != 2 * runs) {
        std::fprintf(stderr, "the script wrote %d documents, not %d\n", int(documents.size()), 2 * runs);
        return 1;
    }
    Session session = ProgramActsSession(clerk.db());
    session.operatorName = QStringLiteral("pgbench");   // the script's stamp
    session.options.getBillType = 0;
    for (const auto& [in, goods] : std::as_const(documents)) {
        QString number;
        if (const QString text = SaveAndAudit(session, in, 0, goods, &number); !text.isEmpty()) {
            std::fprintf(stderr, "the clerk's document failed: %s\n", qPrintable(text));
            return 1;
        }
    }
    const char* const tables[] = {
        "select * from JBBill where BillName in ('CKJHCheck', 'CKXSCheck') order by BillName",
        "select * from CKJHCheck where OrderNo not like 'H%' order by OrderNo",
        "select * from CKJHCheckDetail where OrderNo not like 'H%' order by OrderNo, SerialNo",
        "select * from CKXSCheck where OrderNo not like 'H%' order by OrderNo",
        "select * from CKXSCheckDetail where OrderNo not like 'H%' order by OrderNo, SerialNo",
        "select * from JBGoods order by GoodsNo",
        "select * from CKCostTrail order by GoodsNo, Seq, OrderNo",
        "select * from CKCurrStore order by GoodsNo, StoreNo",
        "select * from JBSupplier order by SupplierNo",
        "select * from JBClient order by ClientNo",
    };
    int differences = 0;
    for (const char* sql : tables) {
        const QStringList a = RowsText(script.db(), sql), b = RowsText(clerk.db(), sql);
        if (a.size() != b.size()) {
            std::fprintf(stderr, "%s\n  the script: %d rows, the clerk: %d rows\n", sql, int(a.size()), int(b.size()));
            ++differences;
        }
        int shown = 0;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a.at(i) != b.at(i)) {
                ++differences;
                if (shown++ < 3)
                    std::fprintf(stderr, "%s\n  the script: %s\n  the clerk:  %s\n", sql, qPrintable(a.at(i)),
                                 qPrintable(b.at(i)));
            }
    }
    const int written = ScalarQuery(script.db(), "select count(*) from CKCostTrail t join CKJHCheck h using (OrderNo) "
                                                 "where h.CheckMan = 'pgbench'")
                            .toInt();
    const auto [several, uneven] = GoodsOnSeveralLines(clerk.db());
    std::printf("%d documents, %d rows of their cost trail, %d goods on several lines of a goods received (%d averaged "
                "unevenly): %d differences\n",
                int(documents.size()), written, several, uneven, differences);
    return differences == 0 && written > 0 && uneven > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--check"))
        return Check();
    if (args.value(1) == QLatin1String("--clerk"))
        return Clerk(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toUInt());
    const int rounds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    // Enough documents that the backend's warm-up (its caches, its first plans) does not count.
    const int documentsEach = argc > 2 ? std::max(2, QString::fromLocal8Bit(argv[2]).toInt() / 2 * 2) : 200;
    const int many = argc > 3 ? std::clamp(QString::fromLocal8Bit(argv[3]).toInt(), 1, kMaxConnections) : 16;
    bench::OwnFreshSet set;
    if (!set.ok())
        return 2;
    const QSqlDatabase db = set.db();
    const QString& database = set.database();
    PrepareSet(db);

    PgbenchDocuments pgbench(db, database);
    Run(database, 1, 4, 1);   // warm the server's caches
    if (pgbench.ok())
        pgbench.run(1, 2);
    // Documents per second and server time per document of each side, at 1 and at
    // `many` connections.
    QList<double> one, sixteen, pgOne, pgMany, cpuOne, cpuMany, pgCpuOne, pgCpuMany;
    int deadlocks = 0, failures = 0;
    QString firstFailure;
    QStringList numbers;
    for (int r = 0; r < rounds; ++r) {
        const Round a = Run(database, 1, documentsEach, 100 + r);
        if (pgbench.ok()) {
            const Round p = pgbench.run(1, documentsEach / 2);
            pgOne << p.docsPerSecond;
            pgCpuOne << p.serverMsPerDocument;
        }
        const Round b = Run(database, many, documentsEach, 1000 + many * r);
        if (pgbench.ok()) {
            const Round p = pgbench.run(many, documentsEach / 2);
            pgMany << p.docsPerSecond;
            pgCpuMany << p.serverMsPerDocument;
        }
        one << a.docsPerSecond;
        sixteen << b.docsPerSecond;
        cpuOne << a.serverMsPerDocument;
        cpuMany << b.serverMsPerDocument;
        deadlocks += a.deadlocks + b.deadlocks;
        failures += a.failures + b.failures;
        numbers << a.numbers << b.numbers;
        if (firstFailure.isEmpty())
            firstFailure = a.firstFailure.isEmpty() ? b.firstFailure : a.firstFailure;
    }
    // The script did the work it stands for: every one of its documents audited, with
    // its lines; every goods received with its cost trail.
    if (pgbench.ok()) {
        const QVariantList done = RowQuery(
            db, "select (select count(*) from CKJHCheck where CheckMan = 'pgbench'), "
                "(select count(*) from CKJHCheck where CheckMan = 'pgbench' and CheckFlag = 1), "
                "(select count(distinct d.OrderNo) from CKJHCheckDetail d join CKJHCheck h using (OrderNo) "
                " where h.CheckMan = 'pgbench'), "
                "(select count(distinct t.OrderNo) from CKCostTrail t join CKJHCheck h using (OrderNo) "
                " where h.CheckMan = 'pgbench'), "
                "(select count(*) from CKXSCheck where CheckMan = 'pgbench'), "
                "(select count(*) from CKXSCheck where CheckMan = 'pgbench' and CheckFlag = 1), "
                "(select count(distinct d.OrderNo) from CKXSCheckDetail d join CKXSCheck h using (OrderNo) "
                " where h.CheckMan = 'pgbench')");
        if (done.value(0).toInt() == 0 || done.value(1) != done.value(0) || done.value(2) != done.value(0)
            || done.value(3) != done.value(0) || done.value(4) != done.value(0) || done.value(5) != done.value(0)
            || done.value(6) != done.value(0)) {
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
    const double co = bench::Median(cpuOne), cm = bench::Median(cpuMany);
    QTextStream out(stdout);
    const QString manyLabel = QStringLiteral("  %1 connections").arg(many).leftJustified(18);
    out << "10-line goods received and delivered, saved and audited over " << kGoods << " goods; "
        << documentsEach << " documents per connection, each clerk a process in its own " << kShare
        << " goods, median of " << rounds << " interleaved rounds\n"
        << "  server processor time per document (the backends' own, from the start line to the disconnect)\n"
        << "  1 connection    " << Column(co, 3) << " ms\n"
        << manyLabel << Column(cm, 3) << " ms\n"
        << "  documents per second\n"
        << "  1 connection    " << Column(o, 1) << " docs/s\n"
        << manyLabel << Column(s, 1) << " docs/s\n"
        << "  gain            " << Column(bench::Ratio(s, o), 2) << "\n"
        << "  deadlocks " << deadlocks << ", failures " << failures << ", duplicate numbers " << duplicates << " ("
        << numbers.size() << " numbers reported), cores " << std::thread::hardware_concurrency() << "\n";
    if (!firstFailure.isEmpty())
        out << "  first failure: " << firstFailure << "\n";
    double po = 0, pm = 0, pco = 0, pcm = 0;
    if (pgbench.ok()) {
        po = bench::Median(pgOne);
        pm = bench::Median(pgMany);
        pco = bench::Median(pgCpuOne);
        pcm = bench::Median(pgCpuMany);
        out << "pgbench " << QFileInfo(pgbench.script()).fileName()
            << " (the same documents, received and delivered, set-based) on the same server, the same rounds\n"
            << "  server processor time per document\n"
            << "  1 connection    " << Column(pco, 3) << " ms\n"
            << manyLabel << Column(pcm, 3) << " ms\n"
            << "  documents per second\n"
            << "  1 connection    " << Column(po, 1) << " docs/s\n"
            << manyLabel << Column(pm, 1) << " docs/s\n"
            << "  gain            " << Column(bench::Ratio(pm, po), 2) << "\n"
            << "server time per document, clerks against the script: 1 connection "
            << QString::number(bench::Ratio(co, pco), 'f', 2) << ", " << many << " connections "
            << QString::number(bench::Ratio(cm, pcm), 'f', 2) << "\n"
            << "gain of " << many << " connections against 1 (for information): clerks "
            << QString::number(bench::Ratio(s, o), 'f', 2) << ", pgbench script " << QString::number(bench::Ratio(pm, po), 'f', 2)
            << "\n";
    }
    out.flush();
    if (pgbench.ok()) {
        // The target's measure: what the server spends on a clerk's document against
        // what it spends on the script's same document.
        bench::TableRow(QStringLiteral("%1 clerks, server processor time per document").arg(many), cm,
                        QStringLiteral("the pgbench script's, same documents, %1 connections").arg(many), pcm);
        bench::TableRow(QStringLiteral("1 clerk (in the rounds of %1), server processor time per document").arg(many), co,
                        QStringLiteral("the pgbench script's, same documents, 1 connection"), pco);
    }
    bench::CountRow(QStringLiteral("%1 clerks, deadlocks + failures + duplicate numbers").arg(many),
                    deadlocks + failures + duplicates, QStringLiteral("numbers drawn"), numbers.size());
    bench::TableRow(QStringLiteral("%1 clerks (processes) saving and auditing, documents per second").arg(many), s,
                    QStringLiteral("1 clerk"), o, QStringLiteral("docs/s"));
    if (pgbench.ok())
        bench::TableRow(QStringLiteral("pgbench script, %1 connections, documents per second").arg(many), pm,
                        QStringLiteral("1 connection"), po, QStringLiteral("docs/s"));
    return 0;
}
