// First-screen time and memory of a list of 10^4, 10^5 and 10^6 rows: the paged list
// model beside QSqlQueryModel on the same table and statement.
//
// Run: scripts/bench.sh            (builds, starts a throw-away server, runs this)
// or, with a server of your own:   BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                  build/bin/bench_listmodel [rows ...]
//
// Each measurement runs in a child process of its own, so that one model's memory
// does not hide in the next one's figures. The paged model reads on a connection of
// its own that it opens in setQuery(); so that both figures hold the same work, the
// QSqlQueryModel measurement opens such a connection too (a clone of the same one)
// inside the timed span and reads on it.
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextStream>
#include <cstdio>

namespace {

const char* kSql = "select Id, Code, Name, Amount, Quantity, Stamp from BenchList order by Id";
constexpr int kScreenRows = 50;

// Resident and peak resident memory of this process, in KiB.
qint64 StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

int Measure(const QString& kind, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!testsupport::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect\n");
        return 2;
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ExecPlain(db, QStringLiteral("select 1"));
    const qint64 rss0 = StatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    QString last;
    qint64 rows = 0;
    std::unique_ptr<QAbstractItemModel> keep;
    if (kind == QLatin1String("paged")) {
        auto m = std::make_unique<PagedQueryModel>();
        m->setQuery(db, QString::fromLatin1(kSql));
        for (int r = 0; r < kScreenRows && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                last = m->data(m->index(r, c)).toString();
        rows = m->rowCount();
        keep = std::move(m);
    } else {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(db, QStringLiteral("bench_own"));
        own.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!own.open()) {
            std::fprintf(stderr, "cannot connect\n");
            return 2;
        }
        auto m = std::make_unique<QSqlQueryModel>();
        m->setQuery(QSqlQuery(QString::fromLatin1(kSql), own));
        for (int r = 0; r < kScreenRows && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                last = m->data(m->index(r, c)).toString();
        rows = m->rowCount();
        keep = std::move(m);
    }
    const qint64 ms = t.elapsed();
    const qint64 rss1 = StatusKb("VmRSS:");
    const qint64 peak = StatusKb("VmHWM:");
    std::printf("%lld %lld %lld %lld\n", (long long)ms, (long long)(rss1 - rss0), (long long)(peak - rss0),
                (long long)rows);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--measure"))
        return Measure(args.at(2), args.at(3));

    QList<int> sizes;
    for (int i = 1; i < args.size(); ++i)
        sizes << args.at(i).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000, 1000000};

    testsupport::ScratchDatabases scratch;
    const QString database = scratch.create();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
    if (!testsupport::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
        return 2;
    }
    ExecPlain(db, QStringLiteral("create table BenchList (Id int primary key, Code varchar(20), Name varchar(60), "
                                 "Amount numeric(18,2), Quantity numeric(18,4), Stamp timestamp)"));
    QTextStream out(stdout);
    out << "rows      model           first screen ms   RSS growth KiB   peak growth KiB   rows loaded\n";
    int have = 0;
    for (int n : sizes) {
        ExecQuery(db, QStringLiteral("insert into BenchList select g, 'C' || lpad(g::text, 8, '0'), "
                                     "'商品名称 ' || g, g * 1.25, g % 97 + 0.5, timestamp '2026-01-01' + g * interval '1 minute' "
                                     "from generate_series(?::int, ?::int) g"),
                  {have + 1, n});
        have = n;
        ExecPlain(db, QStringLiteral("vacuum analyze BenchList"));
        for (const char* kind : {"paged", "qsqlquerymodel"}) {
            QProcess p;
            p.start(app.applicationFilePath(), {QStringLiteral("--measure"), QString::fromLatin1(kind), database});
            p.waitForFinished(-1);
            const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
            if (f.size() != 4) {
                out << n << " " << kind << " failed: " << p.readAllStandardError() << "\n";
                continue;
            }
            out << QString::number(n).leftJustified(10) << QString::fromLatin1(kind).leftJustified(16)
                << f.at(0).rightJustified(17) << f.at(1).rightJustified(17) << f.at(2).rightJustified(18)
                << f.at(3).rightJustified(14) << "\n";
            out.flush();
        }
    }
    db.close();
    return 0;
}
