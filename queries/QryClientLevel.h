#pragma once
// TfrmQryClientLevel: customers per customer level, as bars or slices with the total in
// the footer. It has no filter controls: it always shows the whole result of its
// statement (the advanced query can still narrow the customers counted).
#include "RootQryChart.h"

class TfrmQryClientLevel : public TfrmRootQryChart {
    Q_OBJECT
public:
    explicit TfrmQryClientLevel(const QueryDescriptor& descriptor, QWidget* parent = nullptr,
                                std::unique_ptr<TQueryHook> hook = {}, const WindowHandOver& handOver = {});

    void IniForm() override;
};

QueryDescriptor QryClientLevelDescriptor();
// The customers counted per source, kind, industry and status: the same window over
// another lookup table.
QList<QueryDescriptor> CustomerChartDescriptors();
// Registers the chart query windows (the main window's commands then open them).
void InstallChartQueryWindows();
