#pragma once
// Connects the root form's print menu to the report engine: the menu lists the
// module's templates, a template item shows or prints with the window's rows and
// report variables, and the designer item opens the template manager of the module.
#include "DataSetSource.h"
#include "ReportEngine.h"

#include <QVariantHash>
#include <memory>
#include <vector>

class TfrmRoot;

// Fills RootHooks().loadReportMenu, printReport and openReportDesigner. Called once
// at start-up; tests call it again after resetting the hooks.
void InstallReportHooks();

namespace report {

// What a window's templates read. The window's frDBDataSet1 comes first, so that a
// data band naming no source prints its rows; it is also reachable as
// "frDBDataSet1". Every data set the window owns that has an object name
// ("dtsMain", "dtsDetail") is a source of that name, so that a template can read
// "[dtsMain.OrderNo]" beside the lines.
class WindowReportSources {
public:
    explicit WindowReportSources(const TfrmRoot* window);
    WindowReportSources(const WindowReportSources&) = delete;
    WindowReportSources& operator=(const WindowReportSources&) = delete;

    ReportInputs inputs;

private:
    std::vector<std::unique_ptr<DataSetRowSource>> sources_;
};

// The report variables of a print run: the template's own variables, "操作员" and
// "打印员" with the operator's name, then whatever the window's SetReportVariables
// sets or changes ("查询条件", "StortStr" read back and set).
QVariantHash WindowReportVariables(TfrmRoot* window, const ReportTemplate* tmpl);

// A variable's value as the engine takes it: a text in single quotes (the way
// windows hand texts to templates) loses its quotes and doubled quotes inside.
QVariant ReportVariableValue(const QVariant& value);

} // namespace report
