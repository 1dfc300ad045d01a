#pragma once
// What a window's print command does with a template: the report variables every
// window sets, then the preview or, with print preview off, one copy at once on
// the default printer.
#include "ReportEngine.h"
#include "ReportStore.h"

#include <functional>

class QWidget;

namespace report {

// "操作员" and "打印员": the operator's name.
void SetStandardVariables(ReportInputs& inputs);

// Where a prepared report goes; replaceable so that tests see what would be printed.
struct ReportOutputHooks {
    std::function<void(const PreparedReport&)> preview;
    std::function<void(const PreparedReport&)> print;
};
void SetReportOutputHooks(ReportOutputHooks hooks);

// Prepares tmpl and previews it (GPrintPreview on) or prints it on the default
// printer. Throws ReportError for faults of the template or when no printer exists.
void ShowOrPrintReport(const ReportTemplate& tmpl, const ReportInputs& inputs, QWidget* parent = nullptr);

// Called with a stored template and the inputs just before the report is prepared:
// the caller adds what depends on the template (the window's report variables).
using PrintPreparation = std::function<void(const ReportTemplate&, ReportInputs&)>;

// The print menu's template item ("Pm" + ReportNo): loads that row of XTReport,
// titles the report with its name and shows or prints it.
void PrintStoredReport(const QString& menuItemName, const ReportInputs& inputs, QWidget* parent = nullptr,
                       const PrintPreparation& prepare = {});

// Prints on the default printer: all pages, one copy, collated.
void PrintOnDefaultPrinter(const PreparedReport& report);

} // namespace report
