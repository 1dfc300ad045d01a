/*
 * Takes a template to paper or to the preview window. PrintStoredReport loads and parses a stored
 * template, lets the caller adjust the inputs and hands over to ShowOrPrintReport, which prepares
 * the pages and then picks the way out by GPrintPreview. A hook set beforehand replaces its way
 * out.
 */
#include "ReportOutput.h"

#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "ReportFunctions.h"
#include "ReportPreview.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {
ReportOutputHooks& Hooks()
{
    static ReportOutputHooks hooks;
    return hooks;
}
} // namespace

void SetReportOutputHooks(ReportOutputHooks hooks)
{
    Hooks() = std::move(hooks);
}

void SetStandardVariables(ReportInputs& inputs)
{
    inputs.setVariable(QStringLiteral("操作员"), TranslateAdminText(GOperatorName));
    inputs.setVariable(QStringLiteral("打印员"), TranslateAdminText(GOperatorName));
}

void PrintOnDefaultPrinter(const PreparedReport& report)
{
    // The hook comes before the printer lookup, so with one set no printer needs to exist.
    if (Hooks().print) { Hooks().print(report); return; }
    if (QPrinterInfo::defaultPrinter().isNull()) throw ReportError(TranslateText(QStringLiteral("没有可用的打印机")));
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setDocName(report.title);
    if (!PrintPreparedReport(report, printer)) throw ReportError(TranslateText(QStringLiteral("没有可用的打印机")));
}

void ShowOrPrintReport(const ReportTemplate& tmpl, const ReportInputs& inputs, QWidget* parent)
{
    // The functions are added to a copy, which leaves the caller's inputs as they were.
    ReportInputs in = inputs;
    AddStandardReportFunctions(in.functions);
    PreparedReport prepared = PrepareReport(tmpl, in);
    if (!GPrintPreview) {
        PrintOnDefaultPrinter(prepared);
        return;
    }
    if (Hooks().preview) { Hooks().preview(prepared); return; }
    ReportPreviewWindow preview(std::move(prepared), parent);
    preview.exec();
}

void PrintStoredReport(const QString& menuItemName, const ReportInputs& inputs, QWidget* parent, const PrintPreparation& prepare)
{
    // "Pm12" gives 12; text that is not a number gives 0, so row 0 is looked for.
    const int reportNo = menuItemName.mid(2).toInt();
    const std::optional<StoredReport> row = ReportStore(DMFM->PADOConnetion1).load(reportNo);
    if (!row) throw ReportError(TranslateText(QStringLiteral("打印报表不存在: %1")).arg(menuItemName.mid(2)));
    ReportTemplate tmpl;
    QString error;
    if (!tmpl.fromXml(row->report, &error)) throw ReportError(error);
    ReportInputs in = inputs;
    in.title = row->reportName;
    // Runs after the title is set and before the pages are prepared, so it can still change the
    // title and the order of the rows.
    if (prepare) prepare(tmpl, in);
    ShowOrPrintReport(tmpl, in, parent);
}

} // namespace report
