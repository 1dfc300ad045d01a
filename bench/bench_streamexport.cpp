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
#include "BenchTiming.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

const char* kStreamSql = "select Id, Code, Name, Amount, Quantity, Stamp from BenchExport";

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
    const qint64 rss0 = bench::StatusKb("VmRSS:");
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
    const double ms = bench::Ms(t);
    const qint64 peak = bench::StatusKb("VmHWM:");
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

    const QList<int> sizes = bench::RowCounts(args);

    testsupport::ScratchDatabases scratch;
    const QString database = scratch.create();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
    if (!testsupport::Connect(db, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
        return 2;
    }
    bench::CreateRowsTable(db, QStringLiteral("BenchExport"));
    QTextStream out(stdout);
    auto measure = [&](const char* kind, const char* format) {
        return bench::MeasureInChild({QString::fromLatin1(kind), QString::fromLatin1(format), database}, 3, out);
    };
    out << "ms; memory as peak growth of the resident set during the export, KiB\n";
    int have = 0;
    for (int n : sizes) {
        bench::FillRowsTable(db, QStringLiteral("BenchExport"), have, n);
        have = n;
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
