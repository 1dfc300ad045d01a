// Times the report engine and the workbook writer on large inputs:
//   bench_reports [detail rows] [export rows]
#include "ReportEngine.h"
#include "RowSource.h"
#include "TemplateFactory.h"
#include "Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

using namespace report;

namespace {

long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

MemoryRowSource DetailRows(int n)
{
    MemoryRowSource rows({QStringLiteral("SerialNo"), QStringLiteral("Category"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                          QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")});
    rows.reserve(n);
    for (int i = 1; i <= n; ++i)
        rows.appendRow({i, QStringLiteral("类别%1").arg(i / 500), QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("商品名称%1").arg(i), QStringLiteral("%1.0000").arg(i % 50 + 1), QStringLiteral("12.5000"),
                        QString::number((i % 50 + 1) * 12.5, 'f', 4)});
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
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
    l.groupField = QStringLiteral("Category");
    const ReportTemplate tmpl = MakeDocumentTemplate(l);
    ReportInputs in;
    in.addSource(QStringLiteral("Master"), &master);
    in.addSource(QStringLiteral("Detail"), &detail);
    in.functions.add(QStringLiteral("ChangeToCh"), [](const FunctionCall& c) { return Value::text(c.arg(0).toText()); });
    in.functions.add(QStringLiteral("ChangeToEn"), [](const FunctionCall& c) { return Value::text(c.arg(0).toText()); });

    QElapsedTimer t;
    t.start();
    const PreparedReport prepared = PrepareReport(tmpl, in);
    const qint64 prepareMs = t.elapsed();
    t.restart();
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    WriteReportPdf(prepared, pdf);
    const qint64 pdfMs = t.elapsed();
    std::printf("render %d detail rows: prepare %lld ms, PDF %lld ms, %d pages, %.1f MB\n", detailRows, prepareMs, pdfMs,
                prepared.pageCount(), QFileInfo(pdf).size() / 1048576.0);

    // 100,000 rows to a workbook.
    const MemoryRowSource rows = DetailRows(exportRows);
    t.restart();
    const QString xlsx = dir.filePath(QStringLiteral("bench.xlsx"));
    WriteXlsx(ExportTable::allFields(&rows), xlsx, QStringLiteral("商品"));
    const qint64 xlsxMs = t.elapsed();
    std::printf("export %d rows x %d columns to .xlsx: %lld ms, %.1f MB\n", exportRows, int(rows.fieldNames().size()), xlsxMs,
                QFileInfo(xlsx).size() / 1048576.0);
    t.restart();
    const Sheet back = ReadXlsx(xlsx);
    std::printf("read back: %lld ms, %d rows\n", t.elapsed(), int(back.rows.size()));
    std::printf("peak resident memory: %.1f MB\n", PeakRssKb() / 1024.0);
    return 0;
}
