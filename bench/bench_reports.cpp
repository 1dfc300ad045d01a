// Times the report engine and the workbook writer on large inputs, each beside the
// floor of the same run: the same pages' texts drawn plainly through QPdfWriter, and
// the same cells written through libxlsxwriter directly (values already converted).
// Each pair runs five times, interleaved, after one warm-up of each; medians.
//   bench_reports [detail rows] [export rows]
#include "BenchStats.h"
#include "ReportEngine.h"
#include "RowSource.h"
#include "TemplateFactory.h"
#include "Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <variant>
#include <vector>

#include <cstdio>
#include <fstream>
#include <string>

using namespace report;

namespace {

// Returns the highest resident set the process has reached so far, in kB, as the kernel keeps it.
// Where /proc/self/status can't be opened, the loop never runs and the result is 0.
long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The match must start at column 0. For "VmHWM:   123456 kB", substr(6) drops the label, and
    // stol skips the blanks and stops before the unit, giving 123456.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Builds the rows for both benchmarks. Only SerialNo is an int; the other six columns are text,
// amounts included, and PlainXlsx picks its cell type by that. Row 1 gets category 类别0, quantity
// 2.0000 and amount 25.0000.
MemoryRowSource DetailRows(int n)
{
    MemoryRowSource rows({QStringLiteral("SerialNo"), QStringLiteral("Category"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                          QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")});
    rows.reserve(n);
    // Integer division keeps equal categories adjacent: rows 1 to 499 are 类别0, 500 to 999 are 类别1.
    // With 10,000 rows that makes 21 categories, the last holding a single row.
    for (int i = 1; i <= n; ++i)
        rows.appendRow({i, QStringLiteral("类别%1").arg(i / 500), QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("商品名称%1").arg(i), QStringLiteral("%1.0000").arg(i % 50 + 1), QStringLiteral("12.5000"),
                        QString::number((i % 50 + 1) * 12.5, 'f', 4)});
    return rows;
}

// The floor of the PDF: the same pages with the same texts, drawn plainly: every text
// (and barcode data) of the prepared pages as a line of text in one font at its place,
// in the engine's units; no styles, frames, lines or barcodes.
int PlainPdf(const PreparedReport& report, const QString& file)
{
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    ApplyPageLayout(report, pdf);
    QPainter p(&pdf);
    constexpr double kUnitsPerMm = 100;
    // Maps 100 units per millimetre onto the 600 dpi set above, so the two figures of 600 must
    // stay equal. An item 20 mm from the left is at 2000 units, about 472 dots.
    p.scale(600 / 25.4 / kUnitsPerMm, 600 / 25.4 / kUnitsPerMm);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // The size is given in painter units because the scale applies to text too: 9 points are 3.175
    // mm, so about 318 units. A size in points would be shrunk a second time by the scale.
    font.setPixelSize(qRound(9 * 25.4 / 72 * kUnitsPerMm));
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    for (int page = 0; page < report.pageCount(); ++page) {
        // QPdfWriter starts with its first page open, so a break is needed only before the later
        // ones; one at page 0 would leave a blank sheet in front.
        if (page > 0)
            pdf.newPage();
        for (const PreparedItem& item : report.pages.at(page).items)
            if (!item.text.isEmpty())
                p.drawText(QRectF(item.rect.x() * kUnitsPerMm, item.rect.y() * kUnitsPerMm, item.rect.width() * kUnitsPerMm,
                                  item.rect.height() * kUnitsPerMm),
                           Qt::AlignLeft | Qt::AlignVCenter, item.text);
    }
    p.end();
    return report.pageCount();
}

// The floor of the workbook: the same title row and cells, numbers as numbers and
// texts as UTF-8 strings, through libxlsxwriter with the exporter's options.
double PlainXlsx(const RowSource& rows, const QString& file)
{
    using CellValue = std::variant<std::monostate, double, QByteArray>;
    // All cells are converted and held in memory before the clock starts, so the time returned
    // covers libxlsxwriter alone. These copies do count towards the peak memory printed at the
    // end.
    std::vector<std::vector<CellValue>> cells(size_t(rows.rowCount()));
    const int columns = int(rows.fieldNames().size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        cells[size_t(r)].reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const QVariant v = rows.value(r, c);
            // With rows from DetailRows, this sends one cell of each row down the number path and
            // six down the string path.
            if (v.typeId() == QMetaType::Int)
                cells[size_t(r)].emplace_back(v.toDouble());
            else
                cells[size_t(r)].emplace_back(v.toString().toUtf8());
        }
    }
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    // In this mode libxlsxwriter flushes a row once a later one is begun, so cells must be written
    // in ascending row order: titles first, then the data from row 1 on.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), rows.fieldNames().at(c).toUtf8().constData(), title);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const CellValue& v = cells[r][c];
            // An empty variant would match neither branch and leave the cell unwritten; the
            // conversion loop above stores only doubles and byte arrays.
            if (const double* d = std::get_if<double>(&v))
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), *d, nullptr);
            else if (const QByteArray* b = std::get_if<QByteArray>(&v))
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), b->constData(), nullptr);
        }
    // Closing assembles the .xlsx file and frees the workbook with its sheet and format, so it has
    // to come before the clock is read, and none of the three pointers may be used afterwards.
    workbook_close(wb);
    return bench::Ms(t);
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, since the platform plugin is chosen there;
    // offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int detailRows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int exportRows = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;

    // A document with 10,000 lines: master + detail, groups, sums, barcodes.
    MemoryRowSource master({QStringLiteral("OrderNo"), QStringLiteral("SupplierName"), QStringLiteral("OrderDate")});
    master.appendRow({QStringLiteral("CG20261213-0001"), QStringLiteral("东方贸易公司"), QDate(2026, 12, 13)});
    const MemoryRowSource detail = DetailRows(detailRows);
    DocumentLayout l;
    l.headerFields = {QStringLiteral("供应商：[SupplierName]"), QStringLiteral("日期：[OrderDate]")};
    l.lineFields = {QStringLiteral("SerialNo"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Quantity"),
                    QStringLiteral("Price"), QStringLiteral("Amount")};
    l.lineWidths = {12, 20, 32, 22, 22, 24};
    l.numberFields = {QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")};
    // Category is not among the printed line fields; it serves only to group the rows, which
    // already arrive in category order.
    l.groupField = QStringLiteral("Category");
    const ReportTemplate tmpl = MakeDocumentTemplate(l);
    ReportInputs in;
    // The sources are passed by address, so master and detail have to stay alive through every
    // PrepareReport call below.
    in.addSource(QStringLiteral("Master"), &master);
    in.addSource(QStringLiteral("Detail"), &detail);
    // Both functions hand back their first argument as text, so no real conversion work enters the
    // timings.
    in.functions.add(QStringLiteral("ChangeToCh"), [](const FunctionCall& c) { return Value::text(c.arg(0).toText()); });
    in.functions.add(QStringLiteral("ChangeToEn"), [](const FunctionCall& c) { return Value::text(c.arg(0).toText()); });

    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    // Prepared once, outside the timing, so that the floor pays only for drawing.
    const PreparedReport pagesForTheFloor = PrepareReport(tmpl, in);
    int pages = 0, plainPages = 0;
    double prepareMs = 0;
    const QList<double> pdfMs = bench::InterleavedMedians(
        5, {[&] {
                QElapsedTimer t;
                t.start();
                const PreparedReport prepared = PrepareReport(tmpl, in);
                // The clock runs on after this reading, so the value returned below includes
                // preparation. Each run overwrites prepareMs, so it belongs to the last run while
                // the printed total is a median; their difference is only roughly the writing
                // time.
                prepareMs = bench::Ms(t);
                WriteReportPdf(prepared, pdf);
                pages = prepared.pageCount();
                return bench::Ms(t);
            },
            bench::Timed([&] { plainPages = PlainPdf(pagesForTheFloor, plain); })});
    std::printf("render %d detail rows: prepare + PDF %.0f ms (of which the last prepare %.0f ms), %d pages, %.1f MB\n",
                detailRows, pdfMs.at(0), prepareMs, pages, QFileInfo(pdf).size() / 1048576.0);
    std::printf("  floor, the same pages' texts plainly through QPdfWriter: %.0f ms, %d pages, %.1f MB\n",
                pdfMs.at(1), plainPages, QFileInfo(plain).size() / 1048576.0);

    // 100,000 rows to a workbook.
    const MemoryRowSource rows = DetailRows(exportRows);
    const QString xlsx = dir.filePath(QStringLiteral("bench.xlsx"));
    // The two sides are timed differently: WriteXlsx is measured whole, including fetching values
    // from the rows, while PlainXlsx returns its own time, which leaves the conversion out.
    const QList<double> xlsxMs = bench::InterleavedMedians(
        5, {bench::Timed([&] { WriteXlsx(ExportTable::allFields(&rows), xlsx, QStringLiteral("商品")); }),
            [&] { return PlainXlsx(rows, dir.filePath(QStringLiteral("plain.xlsx"))); }});
    std::printf("export %d rows x %d columns to .xlsx: %.0f ms, %.1f MB\n", exportRows, int(rows.fieldNames().size()),
                xlsxMs.at(0), QFileInfo(xlsx).size() / 1048576.0);
    std::printf("  floor, the same cells through libxlsxwriter directly: %.0f ms\n", xlsxMs.at(1));
    QElapsedTimer t;
    t.start();
    // Reads the workbook left by the last export run, once, so this figure is a single measurement
    // and not a median.
    const Sheet back = ReadXlsx(xlsx);
    std::printf("read back: %lld ms, %d rows\n", t.elapsed(), int(back.rows.size()));
    // The peak covers the whole process: both benchmarks, their floors and the read-back, not the
    // export alone.
    std::printf("peak resident memory: %.1f MB\n", PeakRssKb() / 1024.0);
    bench::TableRow(QStringLiteral("%1 report rows to PDF").arg(detailRows), pdfMs.at(0),
                    QStringLiteral("plain `QPdfWriter` lines"), pdfMs.at(1));
    bench::TableRow(QStringLiteral("`.xlsx` of %1 rows from memory").arg(exportRows), xlsxMs.at(0),
                    QStringLiteral("libxlsxwriter"), xlsxMs.at(1));
    return 0;
}
