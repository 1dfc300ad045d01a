#pragma once
// TQryChartPanel: the chart part of a chart query window — a bar chart and a pie chart
// of one figure per row, the chart-type box, the zoom and "保存图形". The window hands
// it the rows after every query; the panel keeps no data of its own beyond the series.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QStackedWidget;

class QChartView;
class QBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QValueAxis;
class QPieSeries;

class TQryChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit TQryChartPanel(QWidget* parent = nullptr);

    // One bar and one slice per entry, in the order given; the title of both charts.
    void setRows(const QStringList& labels, const QList<double>& values);
    void setTitle(const QString& title);
    QString title() const { return title_; }
    QStringList labels() const { return labels_; }
    QList<double> values() const { return values_; }

    // The chart the type box shows (0 bars, 1 pie) and its picture.
    int chartType() const;
    QPixmap chartPicture() const;
    // "保存图形": asks for a file and writes the chart the type box names as a bitmap.
    // False when nothing was written (cancelled or the file could not be written).
    bool saveChart();

    // Asks for the bitmap's file name; empty when cancelled. Tests replace it.
    std::function<QString(QWidget* parent)> askBitmapFile;

    // Components, by the names of the window definition.
    QStackedWidget* PageControl1 = nullptr;   // page 0 bars, page 1 pie; no tab headers
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QChartView* DBChart2 = nullptr;           // bars
    QChartView* DBChart1 = nullptr;           // pie
    QBarSeries* Series2 = nullptr;
    QBarSet* Series2Bars = nullptr;
    QBarCategoryAxis* Series2Labels = nullptr;
    QValueAxis* Series2Values = nullptr;
    QPieSeries* Series1 = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* cmbChartType = nullptr;
    // Qt Charts draws no 3D: the box and the two rotations exist but stay hidden.
    QCheckBox* suiCheckBox1 = nullptr;
    QLabel* lblZoom = nullptr;
    QSlider* suiTrackBar1 = nullptr;          // zoom, 0..100
    QLabel* lblRotateLR = nullptr;
    QSlider* suiTrackBar2 = nullptr;
    QLabel* lblRotateUD = nullptr;
    QSlider* suiTrackBar3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;      // "保存图形"
    QMenu* suipopSaveBmp = nullptr;
    QAction* N11 = nullptr;

public slots:
    void cmbChartTypeChange();
    void suiTrackBar1Change();
    void N11Click();

private:
    void redraw();
    // The bars' names on the axis, each on as many lines as its bar's width needs.
    void fitBarNames();
    // The pointer on a bar: its name and value.
    void showBarTip(bool over, int index);

    QString title_;
    QStringList labels_;
    QList<double> values_;
    QSizeF fittedSize_;   // the chart size the names were fitted to
};

// ---------------------------------------------------------------- the window

#include "RootReport.h"

class QSplitter;

// TfrmRootQryChart: a query window with a chart of its rows above the grid. A member
// names the chart's columns in its descriptor (strXvalue, strYvalue, strRlblValueField)
// and reads its rows whole (readAll). Every query of the base redraws the chart; a
// double-click on the grid and "隐藏网格"/"显示网格" hide or show the grid instead of
// drilling down.
class TfrmRootQryChart : public TfrmRootReport {
    Q_OBJECT
public:
    explicit TfrmRootQryChart(const QueryDescriptor& descriptor, QWidget* parent = nullptr,
                              std::unique_ptr<TQueryHook> hook = {}, const WindowHandOver& handOver = {});

    QString strXvalue;
    QString strYvalue;
    QString strRlblValueField;
    // The charts' title: the caption as designed, set before the window is translated.
    QString strTitle;

    TQryChartPanel* pnlChart = nullptr;
    QSplitter* Splitter1 = nullptr;

    void IniForm() override;
    // Whether the grid is shown (tbB then reads "隐藏网格").
    bool gridShown() const;

public slots:
    // The grid's double-click and tbB: hides or shows the grid.
    void ToggleGrid();

protected:
    // The one new slot: hands both charts the rows of the query in force.
    virtual void BindChartSeries();
    void dtsReportAfterOpen() override;
    // A chart window never drills down.
    void DrillDown(int viewType) override;

private:
    void showGridButton();
};

// Registers a chart member: its descriptor, with a window of class W made for it.
template <class W>
void RegisterChartQueryWindow(const QueryDescriptor& descriptor, QueryHookFactory hookFactory = {})
{
    QueryHookFactory hooks = hookFactory;
    RegisterQueryWindow(descriptor, std::move(hookFactory),
                        [hooks](const QueryDescriptor& d, QWidget* owner) -> TfrmRootReport* {
                            return new W(d, owner, hooks ? hooks() : nullptr);
                        });
}
