// Export of a paged list of 10^4, 10^5 and 10^6 rows to .xlsx and HTML, as the list
// window exports it (ExportGridToFile over a grid showing a PagedQueryModel, sorted by
// a column on the server), each figure beside what it is measured against:
//   time       the whole export, against the rows copied into memory first and
//              written from there (the way before streaming; left out at 10^6);
//   memory     peak growth of the resident set during the export (VmHWM), which
//              stays flat as the rows grow when the rows stream.
//
// Run: scripts/bench.sh --streamexport   (builds, starts a throw-away server, runs this)
// or, with a server of your own:         BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                        build/bin/bench_streamexport [rows ...]
//
// Each measurement runs in a child process of its own, so that one export's memory
// does not hide in the next one's figures.
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

const char* kStreamSql = "select Id, Code, Name, Amount, Quantity, Stamp from BenchExport";

qint64 StreamStatusKb(const char* key)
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

// Prints: ms, peak growth KiB, file size KiB.
int MeasureExport(const QString& kind, const QString& format, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!testsupport::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect\n");
        return 2;
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    PagedQueryModel model;
    model.setKeyField(QStringLiteral("Id"));
    model.setQuery(db, QString::fromLatin1(kStreamSql));
    TBrimGrid grid;
    grid.setSourceModel(&model);
    grid.setReadOnly(true);
    grid.markSortColumn(model.fieldIndex(QStringLiteral("Amount")), false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.") + format);
    const qint64 rss0 = StreamStatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    if (kind == QLatin1String("stream")) {
        ExportGridToFile(&grid, file, QStringLiteral("bench"));
    } else {
        // Every row into memory first, then written.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(model.orderedStatement());
        const report::SqlQueryRowSource rows(q);
        report::WriteTable(report::ExportTable::allFields(&rows), file, QStringLiteral("bench"));
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const qint64 peak = StreamStatusKb("VmHWM:");
    std::printf("%.0f %lld %lld\n", ms, (long long)(peak - rss0), (long long)(QFileInfo(file).size() / 1024));
    PagedQueryModel::closeReadConnections();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--measure"))
        return MeasureExport(args.at(2), args.at(3), args.at(4));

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
    ExecPlain(db, QStringLiteral("create table BenchExport (Id int primary key, Code varchar(20), Name varchar(60), "
                                 "Amount numeric(18,2), Quantity numeric(18,4), Stamp timestamp)"));
    QTextStream out(stdout);
    auto measure = [&](const char* kind, const char* format) -> QStringList {
        QProcess p;
        p.start(app.applicationFilePath(),
                {QStringLiteral("--measure"), QString::fromLatin1(kind), QString::fromLatin1(format), database});
        p.waitForFinished(-1);
        const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (f.size() != 3) {
            out << kind << " " << format << " failed: " << p.readAllStandardError() << "\n";
            return {"-1", "-1", "-1"};
        }
        return f;
    };
    out << "ms; memory as peak growth of the resident set during the export, KiB\n";
    int have = 0;
    for (int n : sizes) {
        ExecQuery(db, QStringLiteral("insert into BenchExport select g, 'C' || lpad(g::text, 8, '0'), "
                                     "'商品名称 ' || g, ((g::bigint * 7919) % 1000003) * 1.25, g % 97 + 0.5, "
                                     "timestamp '2026-01-01' + g * interval '1 minute' "
                                     "from generate_series(?::int, ?::int) g"),
                  {have + 1, n});
        have = n;
        ExecPlain(db, QStringLiteral("vacuum analyze BenchExport"));
        out << "\n" << n << " rows, sorted by an unindexed column\n";
        for (const char* format : {"xlsx", "html"}) {
            const QStringList s = measure("stream", format);
            out << QStringLiteral("  %1 streamed: %2 ms, peak memory %3 (file %4 KiB)").arg(QString::fromLatin1(format), s.at(0), s.at(1), s.at(2));
            if (n <= 100000) {
                const QStringList c = measure("copied", format);
                out << QStringLiteral("; copied first: %1 ms, peak memory %2").arg(c.at(0), c.at(1));
            }
            out << "\n";
            out.flush();
        }
    }
    db.close();
    return 0;
}
