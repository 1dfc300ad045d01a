// A list of 10^4, 10^5 and 10^6 rows through the paged list model, each figure beside
// what it is measured against:
//   first screen   the paged model against QSqlQueryModel and against a bare
//                  "... limit 50" on an open connection (the floor);
//   last row       after one drag of the scroll bar to the end (the count has come);
//   sorted page    page 100 of a list sorted by an unindexed number column, against
//                  its first page and against the bare "order by ... limit 50";
//   memory         growth of the resident set after the first screen and after the
//                  drag to the end.
// Every list reads on the shared read connection, opened before the clock starts (as
// it is at login); QSqlQueryModel reads on an open connection too.
//
// Run: scripts/bench.sh --listmodel (builds, starts a throw-away server, runs this)
// or, with a server of your own:   BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                  build/bin/bench_listmodel [rows ...]
//
// Each measurement runs in a child process of its own, so that one model's memory
// does not hide in the next one's figures; each prints its median of the runs after
// the first three, which warm it.
// Every size has a table of its own, all filled first; the children run in seven
// rounds, every kind at every size once a round, a kind's sizes one right after the
// other (the order of the sizes turned round every other round), and the figures are
// the medians over the rounds. The first screen at the largest size against the
// smallest is the median of each round's own ratio, of two children run side by side:
// a stretch of the machine's load that slows both is not read as the list growing
// with its rows. Every run of a first screen (the list's and its floors') follows one
// pass over the largest table's rows, untimed: a list's count of a million rows empties
// the processor's caches for the run after it, and a list of ten thousand rows run after
// the same pass takes as long, so without it the sizes would differ by where the run
// before left the machine, not by the rows the first screen reads.
#include "BenchTiming.h"
#include "PagedQueryModel.h"
#include "ScratchSets.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using bench::Ms;

constexpr int kScreenRows = 50;

// The table of a size's rows.
QString TableOf(int rows) { return QStringLiteral("BenchList%1").arg(rows); }

QString ReadScreen(const QAbstractItemModel& m, int first)
{
    QString last;
    for (int r = first; r < first + kScreenRows && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            last = m.data(m.index(r, c)).toString();
    return last;
}

// A bare statement on an open connection, every cell read: what a list cannot beat.
void ReadStatement(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    while (q.next())
        for (int c = 0; c < 6; ++c)
            q.value(c).toString();
}

void WaitForCount(PagedQueryModel& m)
{
    if (m.rowCountKnown())
        return;
    QEventLoop loop;
    QObject::connect(&m, &PagedQueryModel::rowCountArrived, &loop, &QEventLoop::quit);
    loop.exec();
}

// Prints: figure ms, figure2 ms, RSS growth KiB, peak growth KiB.
// `passOver` is the largest table, whose rows are passed over before each first screen.
int Measure(const QString& kind, const QString& database, const QString& table, const QString& passOver)
{
    const QByteArray sql = QStringLiteral("select Id, Code, Name, Amount, Quantity, Stamp from %1").arg(table).toLatin1();
    const char* kSql = sql.constData();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!scratchsets::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect\n");
        return 2;
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ExecPlain(db, QStringLiteral("select 1"));
    // Opened at login: not part of any list's figures.
    ExecPlain(PagedQueryModel::readConnection(db), QStringLiteral("select 1"));
    const qint64 rss0 = bench::StatusKb("VmRSS:");
    QList<double> a, b;
    // The first runs warm the process and its server backends (the statement prepared
    // and planned, the catalog read, the count's connection opened): the first run costs
    // several times the rest and the next two still ease down, so the figures are the
    // median of the runs after the first three, which the warm-up would otherwise decide.
    constexpr int kWarmRuns = 3;
    const int runs = kind == QLatin1String("qsqlquerymodel") || kind == QLatin1String("sorted") ? 1 : kWarmRuns + 7;
    std::unique_ptr<QAbstractItemModel> keep;
    const bool firstScreen = kind == QLatin1String("paged") || kind == QLatin1String("floor")
                             || kind == QLatin1String("boundfloor");
    for (int run = 0; run < runs; ++run) {
        if (firstScreen)
            ScalarQuery(db, QStringLiteral("select count(*) from %1").arg(QuoteIdent(passOver.toLower())));
        QElapsedTimer t;
        if (kind == QLatin1String("paged")) {
            t.start();
            auto m = std::make_unique<PagedQueryModel>();
            m->setKeyField(QStringLiteral("Id"));
            m->setQuery(db, QString::fromLatin1(kSql));
            ReadScreen(*m, 0);
            a << Ms(t);
            // Its count in the background ends before the next list opens, and the first
            // page is read once more, untimed, on the read connection the lists share:
            // otherwise the next first screen shares the server with this list's pass over
            // every row, or finds that connection's server process idle for the whole
            // pass (woken the slower, the longer it slept), where each floor run finds the
            // one before it on its own connection.
            WaitForCount(*m);
            ReadStatement(PagedQueryModel::readConnection(db),
                          QString::fromLatin1(kSql) + QStringLiteral(" order by Id limit 50"));
            keep = std::move(m);
        } else if (kind == QLatin1String("qsqlquerymodel")) {
            t.start();
            auto m = std::make_unique<QSqlQueryModel>();
            m->setQuery(QSqlQuery(QString::fromLatin1(kSql) + QStringLiteral(" order by Id"), db));
            ReadScreen(*m, 0);
            a << Ms(t);
            keep = std::move(m);
        } else if (kind == QLatin1String("floor")) {
            t.start();
            ReadStatement(db, QString::fromLatin1(kSql) + QStringLiteral(" order by Id limit 50"));
            a << Ms(t);
        } else if (kind == QLatin1String("drag")) {
            // A: the count in the background after the first screen (when one drag can
            // reach the end); B: the last screen after the drag.
            auto m = std::make_unique<PagedQueryModel>();
            m->setKeyField(QStringLiteral("Id"));
            t.start();
            m->setQuery(db, QString::fromLatin1(kSql));
            ReadScreen(*m, 0);
            WaitForCount(*m);
            a << Ms(t);
            QElapsedTimer d;
            d.start();
            ReadScreen(*m, m->rowCount() - kScreenRows);
            b << Ms(d);
            keep = std::move(m);
        } else if (kind == QLatin1String("sorted")) {
            // A: first page sorted by Amount (no index), B: page 100, read by key.
            auto m = std::make_unique<PagedQueryModel>();
            m->setKeyField(QStringLiteral("Id"));
            m->setPageSize(kScreenRows);
            m->setCachedPages(4);
            m->setQuery(db, QString::fromLatin1(kSql));
            WaitForCount(*m);
            t.start();
            m->setSortOrder({PagedQueryModel::SortField{QStringLiteral("Amount"), Qt::DescendingOrder}});
            ReadScreen(*m, 0);
            a << Ms(t);
            // A jump near page 100, then page 100 read by key after it.
            m->value(98 * kScreenRows, 0);
            QElapsedTimer d;
            d.start();
            ReadScreen(*m, 99 * kScreenRows);
            b << Ms(d);
            keep = std::move(m);
        } else if (kind == QLatin1String("boundfloor")) {
            // The floor as the list reads it: one page of 64 rows through a statement
            // kept for the session and planned for its values, as the list's read
            // connection keeps and plans its statements.
            if (run == 0)
                ExecPlain(db, QStringLiteral("set plan_cache_mode = force_custom_plan"));
            t.start();
            {
                QSqlQuery q = ExecForwardQuery(db, QString::fromLatin1(kSql) + QStringLiteral(" order by Id limit ?"), {64});
                while (q.next())
                    for (int c = 0; c < 6; ++c)
                        q.value(c).toString();
            }
            a << Ms(t);
        } else if (kind == QLatin1String("sortedfloor")) {
            t.start();
            ReadStatement(db, QString::fromLatin1(kSql) + QStringLiteral(" order by Amount desc, Id limit 50"));
            a << Ms(t);
        } else {
            return 2;
        }
    }
    if (runs > 1) {
        a.remove(0, kWarmRuns);
        if (!b.isEmpty())
            b.remove(0, kWarmRuns);
    }
    const qint64 rss1 = bench::StatusKb("VmRSS:");
    const qint64 peak = bench::StatusKb("VmHWM:");
    std::printf("%.3f %.3f %lld %lld\n", bench::Median(a), bench::Median(b), (long long)(rss1 - rss0), (long long)(peak - rss0));
    keep.reset();
    PagedQueryModel::closeReadConnections();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--measure"))
        return Measure(args.at(2), args.at(3), args.at(4), args.at(5));

    const QList<int> sizes = bench::RowCounts(args);
    const int largest = *std::max_element(sizes.cbegin(), sizes.cend());

    scratchsets::ScratchDatabases scratch;
    const QString database = scratch.create();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
    if (!scratchsets::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
        return 2;
    }
    for (int n : sizes) {
        bench::CreateRowsTable(db, TableOf(n));
        bench::FillRowsTable(db, TableOf(n), 0, n);
    }
    QTextStream out(stdout);
    out << "median ms; memory as growth of the resident set in KiB\n";
    // Seven rounds, each kind at each size once a round, a kind's sizes side by side; every
    // figure the median over the rounds.
    constexpr int kRounds = 7;
    const char* const kinds[] = {"paged", "qsqlquerymodel", "floor", "boundfloor", "drag", "sorted", "sortedfloor"};
    QHash<QString, QList<QStringList>> rounds;   // "kind size" -> the figures of each round
    for (int round = 0; round < kRounds; ++round)
        for (const char* kind : kinds)
            for (int i = 0; i < sizes.size(); ++i) {
                const int n = sizes.at(round % 2 == 0 ? i : sizes.size() - 1 - i);
                rounds[QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(n)]
                    << bench::MeasureInChild({QString::fromLatin1(kind), database, TableOf(n), TableOf(largest)}, 4,
                                             out);
            }
    for (int n : sizes) {
        const auto medians = [&](const char* kind) {
            const QList<QStringList>& r = rounds.value(QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(n));
            QStringList m;
            for (int i = 0; i < 4; ++i) {
                QList<double> v;
                for (const QStringList& one : r)
                    v << one.at(i).toDouble();
                m << QString::number(bench::Median(v), 'f', i < 2 ? 2 : 0);
            }
            return m;
        };
        const QStringList paged = medians("paged"), qsql = medians("qsqlquerymodel"), floor = medians("floor"),
                          boundFloor = medians("boundfloor"), drag = medians("drag"), sorted = medians("sorted"),
                          sortedFloor = medians("sortedfloor");
        const double p = paged.at(0).toDouble(), q = qsql.at(0).toDouble(), f = floor.at(0).toDouble();
        out << "\n" << n << " rows\n";
        out << QStringLiteral("  first screen: paged %1, QSqlQueryModel %2 (%3x faster), floor limit 50 %4 (%5x the floor)\n")
                   .arg(p, 0, 'f', 2).arg(q, 0, 'f', 1).arg(p > 0 ? q / p : 0, 0, 'f', 1).arg(f, 0, 'f', 2)
                   .arg(f > 0 ? p / f : 0, 0, 'f', 2);
        const double bf = boundFloor.at(0).toDouble();
        out << QStringLiteral("  the same floor as the list reads it (a kept statement), one page of 64 rows %1 (paged %2x that)\n")
                   .arg(bf, 0, 'f', 2).arg(bf > 0 ? p / bf : 0, 0, 'f', 2);
        out << QStringLiteral("  memory after first screen: paged %1 (peak %2), QSqlQueryModel %3 (peak %4)\n")
                   .arg(paged.at(2), paged.at(3), qsql.at(2), qsql.at(3));
        out << QStringLiteral("  one drag to the end: count in the background %1 after the open, last screen %2 after "
                              "the drag; memory %3 (peak %4)\n")
                   .arg(drag.at(0), drag.at(1), drag.at(2), drag.at(3));
        out << QStringLiteral("  sorted by an unindexed number column: first page %1, page 100 %2 (%3x the first), "
                              "bare order by ... limit 50 %4\n")
                   .arg(sorted.at(0), sorted.at(1))
                   .arg(sorted.at(0).toDouble() > 0 ? sorted.at(1).toDouble() / sorted.at(0).toDouble() : 0, 0, 'f', 2)
                   .arg(sortedFloor.at(0));
        out.flush();
        bench::TableRow(QStringLiteral("paged list first screen, %1 rows").arg(n), p,
                        QStringLiteral("bare `limit 50`"), f);
    }
    // Whether the first screen stays the same however many rows the list has: the round
    // whose ratio of the largest size's first screen to the smallest's is the median.
    if (sizes.size() > 1) {
        const auto firstScreens = [&](int n) {
            QList<double> ms;
            for (const QStringList& one : rounds.value(QStringLiteral("paged %1").arg(n)))
                ms << one.at(0).toDouble();
            return ms;
        };
        const auto [large, small] = bench::MedianRatioPair(firstScreens(sizes.last()), firstScreens(sizes.first()));
        bench::TableRow(QStringLiteral("paged list first screen, %1 rows against %2").arg(sizes.last()).arg(sizes.first()),
                        large, QStringLiteral("%1 rows").arg(sizes.first()), small);
    }
    db.close();
    return 0;
}
