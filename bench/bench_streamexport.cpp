// Export of a paged list of 10^4, 10^5 and 10^6 rows to .xlsx and HTML, as the list
// window exports it (ExportGridToFile over a grid showing a PagedQueryModel, sorted by
// a column on the server), each figure beside what it is measured against:
//   time       the whole export, against the rows copied into memory first and
//              written from there (the way before streaming; left out at 10^6);
//   floor      the same ordered statement streamed by bare libpq (single-row mode,
//              on the driver's own connection) and its cells written from libpq's
//              texts through libxlsxwriter in constant-memory mode (.xlsx only): no
//              QVariant, no QString, numbers by std::from_chars and times read by
//              position, nothing the export could leave out (the export also counts
//              the rows first, in the same snapshot);
//   memory     peak growth of the resident set during the export (VmHWM), which
//              stays flat as the rows grow when the rows stream.
// The .xlsx export and its floor run in five interleaved rounds (medians); HTML and
// the copied-first export once each.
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
#include "PsqlResult.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "Workbook.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <type_traits>

#include <xlsxwriter.h>

namespace {

const char* kStreamSql = "select Id, Code, Name, Amount, Quantity, Stamp from BenchExport";

// The few libpq functions the floor calls, taken from the libpq the QPSQL driver has
// loaded (the project builds against Qt only, without libpq's headers).
struct Libpq {
    int (*sendQuery)(void*, const char*) = nullptr;
    int (*setSingleRowMode)(void*) = nullptr;
    void* (*getResult)(void*) = nullptr;
    int (*resultStatus)(const void*) = nullptr;
    int (*ntuples)(const void*) = nullptr;
    char* (*getvalue)(const void*, int, int) = nullptr;
    void (*clear)(void*) = nullptr;
    bool load()
    {
        const auto get = [](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(LoadedLibpqFunction(name));
            return f != nullptr;
        };
        return get(sendQuery, "PQsendQuery") && get(setSingleRowMode, "PQsetSingleRowMode")
               && get(getResult, "PQgetResult") && get(resultStatus, "PQresultStatus") && get(ntuples, "PQntuples")
               && get(getvalue, "PQgetvalue") && get(clear, "PQclear");
    }
};

// A number from the server's text, the fastest exact way (no locale, no copy).
double Number(const char* text)
{
    double v = 0;
    std::from_chars(text, text + std::strlen(text), v);
    return v;
}

// "yyyy-mm-dd hh:mm:ss" read by position; any other form by sscanf.
lxw_datetime Stamp(const char* text)
{
    lxw_datetime dt{};
    const auto two = [text](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    if (std::strlen(text) == 19) {
        dt.year = two(0) * 100 + two(2);
        dt.month = two(5);
        dt.day = two(8);
        dt.hour = two(11);
        dt.min = two(14);
        dt.sec = two(17);
        return dt;
    }
    double second = 0;
    std::sscanf(text, "%d-%d-%d %d:%d:%lf", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.min, &second);
    dt.sec = second;
    return dt;
}

// The floor: the ordered statement's rows one at a time from libpq, each cell written
// as the export types it (numbers as numbers, the stamp as a date and time, texts as
// the UTF-8 libpq gives), by libxlsxwriter in constant-memory mode.
bool WriteFloor(const QSqlDatabase& db, const QString& statement, const QString& file)
{
    Libpq pq;
    // The driver hands out its PGconn* (libpq's struct pg_conn, named so by Qt 6).
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0 || !pq.load())
        return false;
    void* conn = *static_cast<void* const*>(handle.constData());
    if (!conn)
        return false;
    if (!pq.sendQuery(conn, statement.toUtf8().constData()) || !pq.setSingleRowMode(conn))
        return false;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "bench");
    lxw_format* timeFormat = workbook_add_format(wb);
    format_set_num_format(timeFormat, "yyyy-mm-dd hh:mm:ss");
    const char* titles[] = {"Id", "Code", "Name", "Amount", "Quantity", "Stamp"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
    constexpr int kSingleTuple = 9;   // PGRES_SINGLE_TUPLE
    lxw_row_t row = 0;
    bool ok = true;
    while (void* r = pq.getResult(conn)) {
        if (pq.resultStatus(r) == kSingleTuple && pq.ntuples(r) == 1) {
            ++row;
            worksheet_write_number(ws, row, 0, Number(pq.getvalue(r, 0, 0)), nullptr);
            worksheet_write_string(ws, row, 1, pq.getvalue(r, 0, 1), nullptr);
            worksheet_write_string(ws, row, 2, pq.getvalue(r, 0, 2), nullptr);
            worksheet_write_number(ws, row, 3, Number(pq.getvalue(r, 0, 3)), nullptr);
            worksheet_write_number(ws, row, 4, Number(pq.getvalue(r, 0, 4)), nullptr);
            lxw_datetime dt = Stamp(pq.getvalue(r, 0, 5));
            worksheet_write_datetime(ws, row, 5, &dt, timeFormat);
        } else if (pq.resultStatus(r) != 2 /* PGRES_TUPLES_OK, the end */) {
            ok = false;
        }
        pq.clear(r);
    }
    workbook_close(wb);
    return ok;
}

// Prints: ms, peak growth KiB, file size KiB.
int MeasureExport(const QString& kind, const QString& format, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!scratchsets::Connect(db, database)) {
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
    } else if (kind == QLatin1String("floor")) {
        if (!WriteFloor(db, model.orderedStatement(), file)) {
            std::fprintf(stderr, "the floor could not run its statement through libpq\n");
            return 2;
        }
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

    scratchsets::ScratchDatabases scratch;
    const QString database = scratch.create();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
    if (!scratchsets::Connect(db, database)) {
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
    QList<double> streamed, floors;
    for (int n : sizes) {
        bench::FillRowsTable(db, QStringLiteral("BenchExport"), have, n);
        have = n;
        out << "\n" << n << " rows, sorted by an unindexed column\n";
        // .xlsx streamed against its floor: five rounds, interleaved.
        QList<double> streamMs, floorMs, streamPeak;
        QString fileKb;
        for (int round = 0; round < 5; ++round) {
            const QStringList st = measure("stream", "xlsx");
            const QStringList fl = measure("floor", "xlsx");
            streamMs << st.at(0).toDouble();
            streamPeak << st.at(1).toDouble();
            fileKb = st.at(2);
            floorMs << fl.at(0).toDouble();
        }
        const double sm = bench::Median(streamMs), fm = bench::Median(floorMs);
        streamed << sm;
        floors << fm;
        out << QStringLiteral("  xlsx streamed: %1 ms, peak memory %2 (file %3 KiB); bare libpq + libxlsxwriter on the same rows: %4 ms (%5x)\n")
                   .arg(sm, 0, 'f', 0).arg(bench::Median(streamPeak), 0, 'f', 0).arg(fileKb).arg(fm, 0, 'f', 0)
                   .arg(bench::Ratio(sm, fm), 0, 'f', 2);
        if (n <= 100000) {
            const QStringList c = measure("copied", "xlsx");
            out << QStringLiteral("  xlsx copied first: %1 ms, peak memory %2\n").arg(c.at(0), c.at(1));
        }
        const QStringList h = measure("stream", "html");
        out << QStringLiteral("  html streamed: %1 ms, peak memory %2 (file %3 KiB)\n").arg(h.at(0), h.at(1), h.at(2));
        out.flush();
        bench::TableRow(QStringLiteral("streamed `.xlsx`, %1 rows").arg(n), sm,
                        QStringLiteral("bare libpq + libxlsxwriter `constant_memory`"), fm);
    }
    // The largest size against the one before it: how the time grows with the rows.
    const int before = int(sizes.size()) - 2;
    if (before >= 0 && streamed.at(before) > 0) {
        const int n = sizes.last(), m = sizes.at(before);
        bench::TableRow(QStringLiteral("streamed `.xlsx`, %1 rows against %2 (%3× the rows)").arg(n).arg(m).arg(n / std::max(1, m)),
                        streamed.last(), QStringLiteral("%1 rows").arg(m), streamed.at(before));
        // The floor grows as the ordered statement does (the server sorts n rows).
        bench::TableRow(QStringLiteral("its floor, %1 rows against %2").arg(n).arg(m), floors.last(),
                        QStringLiteral("%1 rows").arg(m), floors.at(before));
    }
    db.close();
    return 0;
}
