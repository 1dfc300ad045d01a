#include "RootQryChart.h"

#include "Language.h"
#include "MessageBox.h"
#include "DataSet.h"
#include "Grid/BrimGrid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QStackedWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

namespace {

QChartView* qryChartMakeView(QChart* chart, QWidget* parent)
{
    chart->setAnimationOptions(QChart::NoAnimation);   // a redraw shows the rows at once
    chart->setDropShadowEnabled(false);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::NoRubberBand);     // no zooming or panning with the mouse
    return view;
}

QString qryChartPercent(double part, double whole)
{
    const double p = whole > 0 ? part * 100.0 / whole : 0.0;
    return QString::number(p, 'f', 1) + QLatin1Char('%');
}

// A bar's name in lines no wider than room, as the axis draws its labels (rich text):
// broken between words, and a word wider than the room (a Chinese name has no spaces)
// between its characters. A name that fits stands as it is.
QString qryChartWrappedName(const QString& name, double room, const QFontMetricsF& fm)
{
    if (fm.horizontalAdvance(name) <= room)
        return name;
    QStringList lines;
    QString line;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        for (qsizetype i = 0; i < word.size();) {
            // A character outside the basic plane is two code units; they stay together.
            const qsizetype width = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString c = word.mid(i, width);
            if (!line.isEmpty() && fm.horizontalAdvance(line + c) > room) {
                lines << line;
                line.clear();
            }
            line += c;
            i += width;
        }
    }
    if (!line.isEmpty())
        lines << line;
    for (QString& l : lines)
        l = l.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

QSlider* qryChartSlider(int position, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setValue(position);
    return s;
}

} // namespace

TQryChartPanel::TQryChartPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlChart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));

    auto* barChart = new QChart;
    Series2 = new QBarSeries(barChart);
    Series2->setLabelsVisible(true);                   // each bar shows its value
    Series2->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series2->setLabelsFormat(QStringLiteral("@value"));
    Series2->setLabelsPrecision(15);                   // a count reads whole, never as 1e+06
    Series2Bars = new QBarSet(QString(), Series2);
    Series2->append(Series2Bars);
    barChart->addSeries(Series2);
    Series2Labels = new QBarCategoryAxis(barChart);
    // A name wider than its bar is drawn on more lines (fitBarNames), never cut short.
    Series2Labels->setTruncateLabels(false);
    Series2Values = new QValueAxis(barChart);
    Series2Values->setLabelFormat(QStringLiteral("%g"));
    barChart->addAxis(Series2Labels, Qt::AlignBottom);
    barChart->addAxis(Series2Values, Qt::AlignLeft);
    Series2->attachAxis(Series2Labels);
    Series2->attachAxis(Series2Values);
    // The values stand above the bars, on the plot: the theme colours them to stand out
    // from the bar (white), which vanishes on the plot; they take the axis labels' colour.
    Series2Bars->setLabelColor(Series2Labels->labelsBrush().color());
    barChart->legend()->setVisible(false);             // the axis names each bar
    connect(barChart, &QChart::plotAreaChanged, this, &TQryChartPanel::fitBarNames);
    connect(Series2, &QBarSeries::hovered, this, &TQryChartPanel::showBarTip);
    DBChart2 = qryChartMakeView(barChart, TabSheet1);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));

    auto* pieChart = new QChart;
    Series1 = new QPieSeries(pieChart);
    Series1->setPieSize(0.7);
    pieChart->addSeries(Series1);
    pieChart->setBackgroundRoundness(0);
    DBChart1 = qryChartMakeView(pieChart, TabSheet2);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));

    for (auto [sheet, view] : {std::pair{TabSheet1, DBChart2}, std::pair{TabSheet2, DBChart1}}) {
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(view);
        PageControl1->addWidget(sheet);
    }
    PageControl1->setCurrentIndex(0);
    row->addWidget(PageControl1, 1);

    suipopSaveBmp = new QMenu(this);
    N11 = suipopSaveBmp->addAction(QStringLiteral("保存图形"));
    N11->setObjectName(QStringLiteral("N11"));
    connect(N11, &QAction::triggered, this, &TQryChartPanel::N11Click);
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QWidget* w : {static_cast<QWidget*>(DBChart1), static_cast<QWidget*>(DBChart2)})
        w->setContextMenuPolicy(Qt::NoContextMenu);   // the page control's menu shows over the charts
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { suipopSaveBmp->popup(PageControl1->mapToGlobal(at)); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* side = new QVBoxLayout(Panel1);
    cmbChartType = new QComboBox(Panel1);
    cmbChartType->setObjectName(QStringLiteral("cmbChartType"));
    cmbChartType->addItems({QStringLiteral("柱状图"), QStringLiteral("饼状图")});
    cmbChartType->setCurrentIndex(0);
    side->addWidget(cmbChartType);
    suiCheckBox1 = new QCheckBox(QStringLiteral("三维立体图"), Panel1);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    suiCheckBox1->setChecked(true);
    suiCheckBox1->setVisible(false);
    side->addWidget(suiCheckBox1);
    lblZoom = new QLabel(QStringLiteral("缩放"), Panel1);
    side->addWidget(lblZoom);
    suiTrackBar1 = qryChartSlider(100, Panel1);
    suiTrackBar1->setObjectName(QStringLiteral("suiTrackBar1"));
    side->addWidget(suiTrackBar1);
    lblRotateLR = new QLabel(QStringLiteral("左右旋转"), Panel1);
    suiTrackBar2 = qryChartSlider(0, Panel1);
    suiTrackBar2->setObjectName(QStringLiteral("suiTrackBar2"));
    lblRotateUD = new QLabel(QStringLiteral("上下旋转"), Panel1);
    suiTrackBar3 = qryChartSlider(0, Panel1);
    suiTrackBar3->setObjectName(QStringLiteral("suiTrackBar3"));
    for (QWidget* w : {static_cast<QWidget*>(lblRotateLR), static_cast<QWidget*>(suiTrackBar2),
                       static_cast<QWidget*>(lblRotateUD), static_cast<QWidget*>(suiTrackBar3)}) {
        w->setVisible(false);
        side->addWidget(w);
    }
    SpeedButton1 = new QPushButton(QStringLiteral("保存图形"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    side->addWidget(SpeedButton1);
    side->addStretch(1);
    Panel1->setMinimumWidth(140);
    Panel1->setMaximumWidth(180);
    row->addWidget(Panel1);

    connect(cmbChartType, &QComboBox::currentIndexChanged, this, &TQryChartPanel::cmbChartTypeChange);
    connect(suiTrackBar1, &QSlider::valueChanged, this, &TQryChartPanel::suiTrackBar1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TQryChartPanel::N11Click);

    askBitmapFile = [](QWidget* owner) {
        QFileDialog dialog(owner, TranslateText(QStringLiteral("保存图形")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(FileDialogFilter(QStringLiteral("位图"), QStringLiteral("*.bmp")));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
}

void TQryChartPanel::setTitle(const QString& title)
{
    title_ = title;
    DBChart1->chart()->setTitle(title);
    DBChart2->chart()->setTitle(title);
}

void TQryChartPanel::setRows(const QStringList& labels, const QList<double>& values)
{
    labels_ = labels;
    values_ = values;
    redraw();
}

void TQryChartPanel::redraw()
{
    const int n = int(std::min(labels_.size(), values_.size()));
    double total = 0, top = 0;
    for (int i = 0; i < n; ++i) {
        total += values_.at(i);
        top = std::max(top, values_.at(i));
    }

    Series2Bars->remove(0, Series2Bars->count());
    for (int i = 0; i < n; ++i)
        Series2Bars->append(values_.at(i));
    fittedSize_ = QSizeF();
    fitBarNames();
    // Room above the highest bar for its value; whole numbers as whole steps.
    Series2Values->setRange(0, top > 0 ? top * 1.15 : 1);
    Series2Values->applyNiceNumbers();

    Series1->clear();
    for (int i = 0; i < n; ++i) {
        auto* slice = Series1->append(labels_.at(i) + QStringLiteral("  ") + qryChartPercent(values_.at(i), total),
                                      values_.at(i));
        slice->setLabelVisible(values_.at(i) > 0);   // a slice of nothing has no room for a mark
    }
}

void TQryChartPanel::fitBarNames()
{
    QChart* chart = DBChart2->chart();
    // New names of their own change the axis and call again: the same chart size keeps them.
    if (!fittedSize_.isEmpty() && chart->size() == fittedSize_)
        return;
    const qsizetype n = std::min(labels_.size(), values_.size());
    const QFontMetricsF fm(Series2Labels->labelsFont());
    const double room = n > 0 ? chart->plotArea().width() / double(n) - fm.averageCharWidth() : 0;
    QStringList categories;
    for (qsizetype i = 0; i < n; ++i) {
        // Before the first layout there is no room to measure: the names stand whole until then.
        QString name = room > 0 ? qryChartWrappedName(labels_.at(i), room, fm) : labels_.at(i);
        // Equal names would fold into one category of the axis; a row keeps its own bar.
        while (categories.contains(name))
            name += QLatin1Char(' ');
        categories << name;
    }
    fittedSize_ = room > 0 ? chart->size() : QSizeF();
    if (categories == Series2Labels->categories())
        return;
    Series2Labels->clear();
    Series2Labels->append(categories);
}

void TQryChartPanel::showBarTip(bool over, int index)
{
    if (!over || index < 0 || index >= std::min(labels_.size(), values_.size())) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), labels_.at(index) + QStringLiteral("  ") + QString::number(values_.at(index), 'g', 15),
                       DBChart2);
}

int TQryChartPanel::chartType() const
{
    return cmbChartType->currentIndex() == 1 ? 1 : 0;
}

void TQryChartPanel::cmbChartTypeChange()
{
    PageControl1->setCurrentIndex(chartType());
}

void TQryChartPanel::suiTrackBar1Change()
{
    // The zoom shrinks the whole drawing about its centre; 100 fills the page.
    const qreal f = std::max(1, suiTrackBar1->value()) / 100.0;
    for (QChartView* v : {DBChart1, DBChart2})
        v->setTransform(QTransform::fromScale(f, f));
}

QPixmap TQryChartPanel::chartPicture() const
{
    QChartView* view = chartType() == 1 ? DBChart1 : DBChart2;
    // A page not shown yet has no size of its own: draw it at the size of the page shown.
    if (!view->isVisible() || view->size().isEmpty())
        view->resize(PageControl1->currentWidget()->size().expandedTo(QSize(400, 300)));
    return view->grab();
}

bool TQryChartPanel::saveChart()
{
    QString file = askBitmapFile ? askBitmapFile(this) : QString();
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bmp");
    if (chartPicture().save(file, "BMP"))
        return true;
    ShowErrorBox(TranslateText(QStringLiteral("图形保存失败")), file);
    return false;
}

void TQryChartPanel::N11Click()
{
    saveChart();
}

// ---------------------------------------------------------------- the window

TfrmRootQryChart::TfrmRootQryChart(const QueryDescriptor& descriptor, QWidget* parent, std::unique_ptr<TQueryHook> hook,
                                   const WindowHandOver& handOver)
    : TfrmRootReport(descriptor, parent, std::move(hook), handOver),
      strXvalue(descriptor.strXvalue),
      strYvalue(descriptor.strYvalue),
      strRlblValueField(descriptor.strRlblValueField)
{
    // The chart fills the window between the tool bar and the grid; the grid sits under
    // a splitter at the bottom.
    pnlChart = new TQryChartPanel(this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    if (layout() && pnlReport)
        delete layout()->replaceWidget(pnlReport, Splitter1);
    Splitter1->addWidget(pnlChart);
    if (pnlReport)
        Splitter1->addWidget(pnlReport);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    // The grid's button: the base's when it has one on its tool bar.
    if (!tbB && suitbHead) {
        tbB = new QToolButton(suitbHead);
        tbB->setObjectName(QStringLiteral("tbB"));
        tbB->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (auto* bar = qobject_cast<QToolBar*>(suitbHead))
            bar->addWidget(tbB);
        else if (suitbHead->layout())
            suitbHead->layout()->addWidget(tbB);
    }
    if (tbB)
        tbB->setText(QStringLiteral("隐藏网格"));
    pnlChart->PageControl1->setCurrentIndex(descriptor.chartViewType == 1 ? 1 : 0);
    pnlChart->cmbChartType->setCurrentIndex(descriptor.chartViewType == 1 ? 1 : 0);
}

void TfrmRootQryChart::IniForm()
{
    TfrmRootReport::IniForm();
    // The grid's double-click and tbB hide or show the grid in place of the base's drill.
    if (dbgReport) {
        disconnect(dbgReport, &QAbstractItemView::doubleClicked, this, nullptr);
        connect(dbgReport, &QAbstractItemView::doubleClicked, this, &TfrmRootQryChart::ToggleGrid,
                Qt::UniqueConnection);
    }
    if (tbB) {
        disconnect(tbB, nullptr, this, nullptr);
        connect(tbB, &QToolButton::clicked, this, &TfrmRootQryChart::ToggleGrid, Qt::UniqueConnection);
    }
    // A chart window opens no document and hides the buttons its member names.
    setToolButtonVisible(tbC, false);
    hideNamedButtons(descriptor().hiddenButtons);
    showGridButton();
    // The caption as designed: the window is translated after this, the charts' title is not.
    strTitle = windowTitle();
    BindChartSeries();
}

void TfrmRootQryChart::BindChartSeries()
{
    if (!pnlChart)
        return;
    pnlChart->setTitle(strTitle);
    const QString labelField = strRlblValueField.isEmpty() ? strXvalue : strRlblValueField;
    // A bar is named as the grid shows its row: stored Chinese names the grid shows
    // translated (its column's known values) are translated on the chart too.
    const bool translate = descriptor().translatedColumns.contains(labelField, Qt::CaseInsensitive);
    const int labelColumn = dbgReport ? dbgReport->columnIndexOf(labelField) : -1;
    const bool known = labelColumn >= 0 && !dbgReport->column(labelColumn).pickList.isEmpty();
    const auto shown = [&](const QString& label) {
        if (known) {
            const TBrimGridColumn& c = dbgReport->column(labelColumn);
            const int i = int((c.keyList.isEmpty() ? c.pickList : c.keyList).indexOf(label));
            return i >= 0 && i < c.pickList.size() ? TranslateText(c.pickList.at(i)) : label;
        }
        return translate ? TranslateText(label) : label;
    };
    QStringList labels;
    QList<double> values;
    // Every row is drawn: a member reading its rows whole walks them in the data set,
    // whatever part of a long list the grid has read so far.
    const bool whole = descriptor().readAll && dtsRows && dtsRows->isActive();
    const int labelAt = whole ? dtsRows->fieldIndex(labelField) : -1;
    const int valueAt = whole ? dtsRows->fieldIndex(strYvalue) : -1;
    const int n = whole ? dtsRows->recordCount() : rowCount();
    for (int row = 0; row < n; ++row) {
        const QString label = whole ? (labelAt < 0 ? QString() : dtsRows->valueAt(row, labelAt).toString())
                                    : value(row, labelField).toString();
        labels << shown(label);
        values << (whole ? (valueAt < 0 ? 0.0 : dtsRows->valueAt(row, valueAt).toDouble())
                         : value(row, strYvalue).toDouble());
    }
    pnlChart->setRows(labels, values);
}

void TfrmRootQryChart::dtsReportAfterOpen()
{
    TfrmRootReport::dtsReportAfterOpen();
    showGridButton();
    BindChartSeries();
}

void TfrmRootQryChart::showGridButton()
{
    if (!tbB)
        return;
    setToolButtonVisible(tbB, true);
    tbB->setEnabled(true);
    tbB->setText(TranslateText(gridShown() ? QStringLiteral("隐藏网格") : QStringLiteral("显示网格")));
}

bool TfrmRootQryChart::gridShown() const
{
    return pnlReport && !pnlReport->isHidden();
}

void TfrmRootQryChart::ToggleGrid()
{
    if (pnlReport)
        pnlReport->setVisible(!gridShown());
    showGridButton();
}

void TfrmRootQryChart::DrillDown(int)
{
}
