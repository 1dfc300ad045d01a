#include "MainDock.h"

#include "Buttons.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DesktopData.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSet.h"
#include "Rights.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMap>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The input-method framework of the desktop session (IBus), asked for its engines.
QStringList mainDockSystemInputMethods()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ibus")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("ibus"), {QStringLiteral("list-engine"), QStringLiteral("--name-only")});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    QStringList names;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}

void mainDockSwitchSystemInputMethod(const QString& name)
{
    if (!name.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("ibus")).isEmpty())
        QProcess::startDetached(QStringLiteral("ibus"), {QStringLiteral("engine"), name});
}

// The turnover chart's view: it tells the window where the pointer moves.
class TurnoverChartView : public QChartView {
public:
    using QChartView::QChartView;
    std::function<void(const QPoint&)> pointerMoved;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QChartView::mouseMoveEvent(event);   // the line's hover first: it says whether the pointer is on it
        if (pointerMoved)
            pointerMoved(event->position().toPoint());
    }
};

QDateEdit* mainDockDateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    SetupNullableDateEdit(e);   // blank stands for "no date"
    return e;
}

} // namespace

std::function<QStringList()>& TfrmMainDock::inputMethods()
{
    static std::function<QStringList()> f = mainDockSystemInputMethods;
    return f;
}

std::function<void(const QString&)>& TfrmMainDock::switchInputMethod()
{
    static std::function<void(const QString&)> f = mainDockSwitchSystemInputMethod;
    return f;
}

TfrmMainDock::TfrmMainDock(QWidget* parent) : TfrmRootMDI(QStringLiteral("frmMainDock"), parent)
{
    setWindowTitle(QStringLiteral("简易桌面"));
    strModuleCName = QStringLiteral("简易桌面");

    // ---- the chart panel
    dxLayoutGroup2 = panel("dxLayoutGroup2", QStringLiteral("日营业额曲线图"));
    auto* chartRow = new QHBoxLayout;
    dtSBeginDate = mainDockDateEdit(dxLayoutGroup2, "dtSBeginDate");
    dtSEndDate = mainDockDateEdit(dxLayoutGroup2, "dtSEndDate");
    cxButton4 = NewButton(dxLayoutGroup2, "cxButton4", QStringLiteral("查询"));
    chartRow->addWidget(new QLabel(QStringLiteral("开始时间"), dxLayoutGroup2));
    chartRow->addWidget(dtSBeginDate);
    chartRow->addWidget(new QLabel(QStringLiteral("结束时间"), dxLayoutGroup2));
    chartRow->addWidget(dtSEndDate);
    chartRow->addWidget(cxButton4);
    chartRow->addStretch();
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    LineSeries1 = new QLineSeries;
    LineSeries1->setObjectName(QStringLiteral("LineSeries1"));
    QPen pen(Qt::red);
    pen.setWidth(2);
    LineSeries1->setPen(pen);
    LineSeries1->setPointsVisible(true);
    // The series writes its values as short numbers ("1e+07"); the window draws the
    // amounts itself (placeValueLabels), as the grids show money.
    LineSeries1->setPointLabelsVisible(false);
    chart_->addSeries(LineSeries1);
    // The axes stay for the life of the window; a query gives them new days and values.
    axisX_ = new QCategoryAxis(chart_);
    axisX_->setObjectName(QStringLiteral("dbChartLineDays"));
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setTruncateLabels(false);
    axisY_ = new QValueAxis(chart_);
    axisY_->setObjectName(QStringLiteral("dbChartLineAmounts"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    LineSeries1->attachAxis(axisX_);
    LineSeries1->attachAxis(axisY_);
    dbChartLine = new TurnoverChartView(chart_, dxLayoutGroup2);
    dbChartLine->setObjectName(QStringLiteral("dbChartLine"));
    dbChartLine->setRenderHint(QPainter::Antialiasing);
    dbChartLine->setMinimumHeight(220);
    // Value labels are drawn outside the series' own area (the highest day's above the
    // plot), where a partial update would leave the last query's labels standing and cut
    // the new ones: the view repaints whole.
    dbChartLine->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The days labelled depend on the room the plot has; a resize labels them anew.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { labelTurnoverDays(); });
    connect(LineSeries1, &QLineSeries::hovered, this, &TfrmMainDock::showTurnoverTip);
    // The series tells only when the pointer comes onto the line or leaves it: on the
    // line, the tip follows the pointer from day to day.
    static_cast<TurnoverChartView*>(dbChartLine)->pointerMoved = [this](const QPoint& at) { followTurnoverTip(at); };
    auto* chartBox = static_cast<QVBoxLayout*>(dxLayoutGroup2->layout());
    chartBox->addLayout(chartRow);
    chartBox->addWidget(dbChartLine, 1);

    // ---- the message panel: four lists side by side, each captioned below
    dxLayoutGroup3 = panel("dxLayoutGroup3", QStringLiteral("系统消息"));
    auto* msgRow = new QHBoxLayout;
    dtBeginDate = mainDockDateEdit(dxLayoutGroup3, "dtBeginDate");
    dtEndDate = mainDockDateEdit(dxLayoutGroup3, "dtEndDate");
    cxButton5 = NewButton(dxLayoutGroup3, "cxButton5", QStringLiteral("查询"));
    msgRow->addWidget(new QLabel(QStringLiteral("开始时间"), dxLayoutGroup3));
    msgRow->addWidget(dtBeginDate);
    msgRow->addWidget(new QLabel(QStringLiteral("结束时间"), dxLayoutGroup3));
    msgRow->addWidget(dtEndDate);
    msgRow->addWidget(cxButton5);
    msgRow->addStretch();
    auto* lists = new QGridLayout;
    cxListView2 = entryList("cxListView2", 3);
    cxListView3 = entryList("cxListView3", 3);
    cxListView9 = entryList("cxListView9", 3);
    cxListView5 = entryList("cxListView5", 2);
    const std::pair<QTreeWidget*, QString> captioned[] = {
        {cxListView2, QStringLiteral("公告信息")},
        {cxListView3, QStringLiteral("个人备忘录")},
        {cxListView9, QStringLiteral("待审核单据")},
        {cxListView5, QStringLiteral("经营情况")},
    };
    int column = 0;
    for (const auto& [list, caption] : captioned) {
        list->setParent(dxLayoutGroup3);
        lists->addWidget(list, 0, column);
        auto* l = new QLabel(caption, dxLayoutGroup3);
        l->setAlignment(Qt::AlignCenter);
        lists->addWidget(l, 1, column);
        // The figures need room for their labels and values side by side.
        lists->setColumnStretch(column, list == cxListView9 ? 2 : 3);
        ++column;
    }
    auto* msgBox = static_cast<QVBoxLayout*>(dxLayoutGroup3->layout());
    msgBox->addLayout(msgRow);
    msgBox->addLayout(lists, 1);

    // ---- the input-method panel
    dxLayoutGroup11 = panel("dxLayoutGroup11", QStringLiteral("中文输入法"));
    suiComboBox1 = new QComboBox(dxLayoutGroup11);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    suiComboBox1->setMinimumWidth(220);
    auto* imeRow = new QHBoxLayout;
    imeRow->addWidget(suiComboBox1);
    imeRow->addStretch();
    static_cast<QVBoxLayout*>(dxLayoutGroup11->layout())->addLayout(imeRow);

    // Shown in a set older than the program where a part of the page cannot be read.
    lblOlderSet = new QLabel(this);
    lblOlderSet->setObjectName(QStringLiteral("lblOlderSet"));
    lblOlderSet->setWordWrap(true);
    lblOlderSet->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblOlderSet);
    v->addWidget(dxLayoutGroup2, 2);
    v->addWidget(dxLayoutGroup3, 3);
    v->addWidget(dxLayoutGroup11);
    resize(960, 700);

    connect(cxButton4, &QPushButton::clicked, this, &TfrmMainDock::cxButton4Click);
    connect(cxButton5, &QPushButton::clicked, this, &TfrmMainDock::cxButton5Click);
    connect(cxListView2, &QTreeWidget::itemClicked, this, &TfrmMainDock::noticeClicked);
    connect(cxListView3, &QTreeWidget::itemClicked, this, &TfrmMainDock::memoClicked);
    connect(cxListView9, &QTreeWidget::itemClicked, this, &TfrmMainDock::unauditedClicked);
    connect(suiComboBox1, &QComboBox::currentIndexChanged, this, &TfrmMainDock::suiComboBox1Change);
}

QGroupBox* TfrmMainDock::panel(const char* name, const QString& caption)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(QLatin1String(name));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 6);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(caption, box);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    // The header button takes the panel out for the life of the window.
    auto* close = new QToolButton(box);
    close->setObjectName(QLatin1String(name) + QStringLiteral("Close"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, box, &QWidget::hide);
    head->addWidget(title);
    head->addStretch();
    head->addWidget(close);
    v->addLayout(head);
    return box;
}

QTreeWidget* TfrmMainDock::entryList(const char* name, int columns)
{
    auto* t = new QTreeWidget(this);
    t->setObjectName(QLatin1String(name));
    t->setColumnCount(columns);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->header()->setStretchLastSection(false);
    // The count or figure always shows whole; a caption longer than the room left (an
    // English one, say) is shortened, and its tip holds it whole.
    t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    if (columns == 3)
        t->setColumnHidden(2, true);   // the entry's key
    return t;
}

void TfrmMainDock::addEntry(QTreeWidget* list, const QString& caption, const QString& detail, const QString& key)
{
    auto* item = new QTreeWidgetItem(list, QStringList{caption, detail, key});
    item->setToolTip(0, caption);
    if (list == cxListView5)
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmMainDock::IniForm()
{
    TfrmRootMDI::IniForm();
    const QDate today = GetServerTime().date();
    const DeskPeriod period = DefaultDeskPeriod(today);
    for (QDateEdit* e : {dtBeginDate, dtSBeginDate})
        e->setDate(period.begin);
    for (QDateEdit* e : {dtEndDate, dtSEndDate})
        e->setDate(period.end);

    loadingIme_ = true;
    suiComboBox1->clear();
    suiComboBox1->addItems(inputMethods()());
    suiComboBox1->setCurrentIndex(suiComboBox1->findText(GImeName));
    loadingIme_ = false;

    try {
        loadMessages();
        if (!HasModuleRight(QStringLiteral("SeeMonthMoney"))) {
            dxLayoutGroup2->hide();
            return;
        }
        BindTurnoverSeries();
        readPart([this] { runTurnover(); });
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmMainDock::readPart(const std::function<void()>& part)
{
    if (!CurrentSession().setOlderThanProgram) {
        part();
        return;
    }
    // The set may lack what the part reads (a column, a view, a catalogue row its
    // upgrade brings): the part stays as far as it got, and the page says why in the
    // set's words, not the server's.
    try {
        part();
    } catch (const DbError&) {
        lblOlderSet->setText(OlderSetText());
        lblOlderSet->show();
    }
}

void TfrmMainDock::loadMessages()
{
    readPart([this] { LoadMemos(); });
    readPart([this] { LoadNotices(); });
    readPart([this] { LoadUnauditedCounts(); });
    if (HasModuleRight(QStringLiteral("SeeShopMoney")))
        readPart([this] { LoadShopFigures(); });
}

bool TfrmMainDock::periodIsDates(QDateEdit* begin, QDateEdit* end)
{
    for (const auto& [edit, caption] : {std::pair{begin, QStringLiteral("开始日期")}, std::pair{end, QStringLiteral("结束日期")}}) {
        if (!edit->date().isValid() || edit->date() <= edit->minimumDate()) {
            ShowInfoBox(TranslateText(QStringLiteral("请选择")) + QStringLiteral("【") + TranslateText(caption)
                        + QStringLiteral("】"));
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmMainDock::cxButton4Click()
{
    if (!periodIsDates(dtSBeginDate, dtSEndDate))
        return;
    try {
        ClearTurnoverSeries();
        BindTurnoverSeries();
        readPart([this] { runTurnover(); });
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmMainDock::cxButton5Click()
{
    if (!periodIsDates(dtBeginDate, dtEndDate))
        return;
    try {
        loadMessages();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// ---------------------------------------------------------------- lists

void TfrmMainDock::LoadMemos()
{
    cxListView3->clear();
    for (const DeskEntry& e : LoadDeskMemos(DMFM->PADOConnetion1, GOperatorNo, {dtBeginDate->date(), dtEndDate->date()}))
        addEntry(cxListView3, e.caption, e.detail, e.key);
}

void TfrmMainDock::LoadNotices()
{
    cxListView2->clear();
    AddStockAlarms();
    for (const DeskEntry& e : LoadDeskNotices(DMFM->PADOConnetion1, {dtBeginDate->date(), dtEndDate->date()}))
        addEntry(cxListView2, e.caption, e.detail, e.key);
    for (const DeskBirthday& b : LoadDeskBirthdays(DMFM->PADOConnetion1, GetServerTime().date(), GAlarmBeforeDay)) {
        const QString born = b.birthDate.toString(TranslateText(QStringLiteral("yy年MM月dd日")));
        addEntry(cxListView2, TranslateText(QStringLiteral("生日")) + QStringLiteral(":") + b.holder, born,
                 QStringLiteral("BH:") + b.cardsCode);
    }
}

int TfrmMainDock::CountAlarmGoods(const QString& dataNo)
{
    QString sql;
    // A missing row has been reported by GetModuleSQL; the count then fails on the
    // empty statement and that failure reaches the caller.
    GetModuleSQL(dataNo, sql);
    return CountTemplateRows(DMFM->PADOConnetion1, sql);
}

void TfrmMainDock::AddStockAlarms()
{
    const int lack = CountAlarmGoods(QStringLiteral("SQLQryCKGoodsLack"));
    if (lack > 0)
        addEntry(cxListView2, TranslateText(QStringLiteral("短缺商品")), TranslateText(QStringLiteral("(%1)个")).arg(lack),
                 QStringLiteral("lack"));
    const int over = CountAlarmGoods(QStringLiteral("SQLQryCKGoodsAlarm"));
    if (over != 0)
        addEntry(cxListView2, TranslateText(QStringLiteral("积压商品")), TranslateText(QStringLiteral("(%1)个")).arg(over),
                 QStringLiteral("Over"));
}

void TfrmMainDock::LoadUnauditedCounts()
{
    cxListView9->clear();
    for (const DeskEntry& e : LoadDeskUnaudited(DMFM->PADOConnetion1, {dtBeginDate->date(), dtEndDate->date()}))
        addEntry(cxListView9, TranslateText(e.caption), e.detail, e.key);
}

void TfrmMainDock::LoadShopFigures()
{
    cxListView5->clear();
    // The counter menu shows exactly for an account set of the counter program.
    for (const DeskFigure& f :
         LoadDeskShopFigures(DMFM->PADOConnetion1, {dtBeginDate->date(), dtEndDate->date()}, GPosAccount))
        addEntry(cxListView5, TranslateText(f.label) + (GLanguageFlag == 0 ? QStringLiteral("：") : QStringLiteral(":")),
                 f.value, QString());
}

// ---------------------------------------------------------------- chart

void TfrmMainDock::BindTurnoverSeries()
{
    if (!chart_->series().contains(LineSeries1)) {
        chart_->addSeries(LineSeries1);
        LineSeries1->attachAxis(axisX_);
        LineSeries1->attachAxis(axisY_);
    }
    QPen pen = LineSeries1->pen();
    pen.setWidth(2);
    LineSeries1->setPen(pen);
}

void TfrmMainDock::ClearTurnoverSeries()
{
    LineSeries1->clear();
    chartLabels_.clear();
    chartValues_.clear();
    chartAmounts_.clear();
    qDeleteAll(valueLabels_);
    valueLabels_.clear();
    for (QAbstractSeries* s : chart_->series())
        if (s != LineSeries1) {
            chart_->removeSeries(s);
            delete s;
        }
}

namespace {

// The axis step: 1, 2, 2.5 or 5 times a power of ten, giving about six steps over span.
double roundAxisStep(double span)
{
    const double raw = span / 6;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (raw <= m * magnitude * (1 + 1e-9))
            return m * magnitude;
    return 10 * magnitude;
}

} // namespace

void TfrmMainDock::runTurnover()
{
    const QDate begin = dtSBeginDate->date();
    const QDate end = dtSEndDate->date();
    QMap<QDate, Decimal> sums;
    for (const DeskTurnoverDay& d : LoadDeskTurnover(DMFM->PADOConnetion1, {begin, end}))
        sums.insert(d.day, d.amount);
    LineSeries1->clear();
    chartLabels_.clear();
    chartValues_.clear();
    chartAmounts_.clear();
    qDeleteAll(valueLabels_);
    valueLabels_.clear();
    chartBegin_ = begin;
    // Every day of the period is a point: a day without deliveries is 0, so the line
    // does not run straight between two days with sales. Only days with deliveries carry
    // their amount as a label.
    double low = 0;
    double high = 0;
    for (QDate day = begin; day.isValid() && day <= end; day = day.addDays(1)) {
        const Decimal amount = sums.value(day, Decimal());
        const double value = amount.toDouble();
        const int at = int(chartValues_.size());
        chartLabels_ << day.toString(QStringLiteral("yyyy-MM-dd"));
        chartValues_ << value;
        // Money as the grids show it: to its two places.
        chartAmounts_ << FormatNumber(amount, QStringLiteral("0.00"));
        LineSeries1->append(at, value);
        QGraphicsSimpleTextItem* label = nullptr;
        if (sums.contains(day)) {
            label = new QGraphicsSimpleTextItem(chartAmounts_.last(), chart_);
            label->setFont(LineSeries1->pointLabelsFont());
            label->setBrush(LineSeries1->pointLabelsColor());
            label->setZValue(kValueLabelZ);
            label->hide();   // placed, and shown where it has room, once the plot has its size
        }
        valueLabels_ << label;
        low = qMin(low, value);
        high = qMax(high, value);
    }
    // Round steps from a multiple of the step at or below the lowest value to one above
    // the highest; a period without deliveries shows 0 to 5.
    const double step = high > low ? roundAxisStep(high - low) : 1;
    const double bottom = std::floor(low / step + 1e-9) * step;
    const double top = high > low ? (std::floor(high / step + 1e-9) + 1) * step : 5;
    axisY_->setRange(bottom, top);
    axisY_->setTickCount(int(std::lround((top - bottom) / step)) + 1);
    axisY_->setLabelFormat(step == std::floor(step) ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    labelTurnoverDays();
}

QList<int> TfrmMainDock::AxisLabelDays(const QDate& begin, int days, double dayWidth, double room)
{
    QList<int> out;
    if (days <= 0)
        return out;
    const int last = days - 1;
    out << 0;
    if (last == 0)
        return out;
    const auto apart = [&](int a, int b) { return (b - a) * dayWidth >= room; };
    // Candidates between the first and the last day.
    const auto everyNth = [&](int n) {
        QList<int> found;
        for (int d = n; d < last; d += n)
            found << d;
        return found;
    };
    const auto onDaysOfMonth = [&](const QList<int>& monthDays, int everyMonths) {
        QList<int> found;
        for (int d = 1; d < last; ++d) {
            const QDate date = begin.addDays(d);
            if (monthDays.contains(date.day()) && (date.month() - 1) % everyMonths == 0)
                found << d;
        }
        return found;
    };
    QList<int> inner;
    if (apart(0, 1))
        inner = everyNth(1);
    else if (apart(0, 2))
        inner = everyNth(2);
    else if (apart(0, 7))
        inner = everyNth(7);
    else if (apart(0, 13))   // 16 February to 1 March is the shortest half month
        inner = onDaysOfMonth({1, 16}, 1);
    else {
        int months = 12;
        for (int m : {1, 2, 3, 6})
            if (apart(0, 28 * m)) {
                months = m;
                break;
            }
        inner = onDaysOfMonth({1}, months);
    }
    // A label too near the first or the last day gives way to it.
    for (int d : inner)
        if (apart(out.last(), d) && apart(d, last))
            out << d;
    out << last;
    return out;
}

void TfrmMainDock::labelTurnoverDays()
{
    const int days = int(chartLabels_.size());
    const QFontMetricsF fm(axisX_->labelsFont());
    const double gap = 4;
    const double wide = fm.horizontalAdvance(QStringLiteral("0000-00-00")) + gap;   // a level label
    const double high = fm.height() + gap;                                         // an upright one
    // Before the first layout the plot has no size yet: the view's width stands for it.
    double width = chart_->plotArea().width();
    if (width < 1)
        width = qMax(100, dbChartLine->width() - 80);
    // The first and the last point sit half a day in from the ends at least, and far enough
    // for their own date to stay on the axis.
    const auto layout = [&](double room, double& pad) {
        const double half = room / 2 + 1;
        pad = width > 2 * half ? qMax(0.5, half * (days - 1) / (width - 2 * half)) : 0.5;
        return width / qMax(1.0, days - 1 + 2 * pad);
    };
    double pad = 0.5;
    double dayWidth = layout(wide, pad);
    double room = wide;
    int angle = 0;
    if (dayWidth < wide) {   // not a level date for every day: upright dates
        room = high;
        angle = -90;
        dayWidth = layout(high, pad);
    }
    const QList<int> labelled = AxisLabelDays(chartBegin_, days, dayWidth, room);
    QStringList texts;
    for (int d : labelled)
        texts << chartLabels_.at(d);
    const double min = -pad;
    const double max = qMax(days - 1, 0) + pad;
    // A new plot area comes back here; the same labels need no new layout.
    if (texts == axisX_->categoriesLabels() && axisX_->labelsAngle() == angle && qFuzzyCompare(axisX_->min(), min)
        && qFuzzyCompare(axisX_->max(), max)) {
        placeValueLabels();
        return;
    }
    for (const QString& t : axisX_->categoriesLabels())
        axisX_->remove(t);
    axisX_->setStartValue(min);
    for (int i = 0; i < labelled.size(); ++i)
        axisX_->append(texts.at(i), labelled.at(i));
    axisX_->setLabelsAngle(angle);
    axisX_->setRange(min, max);
    // Value labels only where the days are a line of text apart, and marks where they do
    // not run into one another; a denser period (a year) is read by the tip of each point.
    valueLabelsShown_ = dayWidth >= QFontMetricsF(LineSeries1->pointLabelsFont()).height();
    LineSeries1->setPointsVisible(dayWidth >= LineSeries1->markerSize() + 2);
    placeValueLabels();
}

void TfrmMainDock::placeValueLabels()
{
    // Before the first layout the points have no place yet; the plot's change comes back here.
    if (chart_->plotArea().width() < 1)
        return;
    // A label stands centred above its point; from the first day on, one that would run
    // into a label already standing (neighbouring days of like amounts in a narrow window)
    // is left out, and its amount is read from the point's tip.
    const QFontMetricsF fm(LineSeries1->pointLabelsFont());
    const double lift = LineSeries1->pen().widthF() / 2 + 2;
    const double gap = 4;
    QList<QRectF> standing;
    for (int at = 0; at < chartValues_.size() && at < valueLabels_.size(); ++at) {
        QGraphicsSimpleTextItem* label = valueLabels_.at(at);
        if (!label)
            continue;
        const QPointF point = chart_->mapToPosition(QPointF(at, chartValues_.at(at)), LineSeries1);
        const double width = fm.horizontalAdvance(label->text()) + gap;
        const QRectF box(point.x() - width / 2, point.y() - lift - fm.ascent(), width, fm.height());
        bool room = valueLabelsShown_;
        for (const QRectF& other : standing)
            room = room && !other.intersects(box);
        if (room)
            standing << box;
        label->setPos(box.left() + gap / 2, box.top());
        label->setVisible(room);
    }
}

void TfrmMainDock::showTurnoverTip(const QPointF& point, bool over)
{
    onTurnoverLine_ = over;
    showTurnoverDay(over ? int(std::lround(point.x())) : -1);
}

void TfrmMainDock::followTurnoverTip(const QPoint& at)
{
    if (!onTurnoverLine_)
        return;
    // The day nearest the pointer along the axis.
    const QPointF inChart = chart_->mapFromScene(dbChartLine->mapToScene(at));
    showTurnoverDay(int(std::lround(chart_->mapToValue(inChart, LineSeries1).x())));
}

void TfrmMainDock::showTurnoverDay(int day)
{
    if (day < 0 || day >= chartLabels_.size() || day >= chartAmounts_.size()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), chartLabels_.at(day) + QStringLiteral("  ") + chartAmounts_.at(day), dbChartLine);
}

// ---------------------------------------------------------------- entry clicks

void TfrmMainDock::openEntryWindow(const QString& className, const WindowHandOver& handOver, bool keepOpenOne)
{
    if (keepOpenOne && IsFormOpen(ModuleNameOfClass(className))) {
        // The window already open is the one shown, restored to its normal size.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == ModuleNameOfClass(className)) {
                QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
                frame->showNormal();
                frame->raise();
                w->activateWindow();
                return;
            }
    }
    // Until a window is built its entry does nothing; what it would be handed travels
    // with this one opening and never waits for the next window.
    OpenHandedWindow(className, this, handOver);
}

void TfrmMainDock::noticeClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString key = item->text(2);
    if (key.isEmpty())
        return;
    if (key == QLatin1String("lack")) {
        openEntryWindow(QStringLiteral("TfrmQryCKGoodsLack"), {}, true);
    } else if (key == QLatin1String("Over")) {
        openEntryWindow(QStringLiteral("TfrmQryCKOverTotal"), {}, true);
    } else if (key.startsWith(QLatin1String("BH:"))) {
        const QString code = key.mid(3);
        openEntryWindow(QStringLiteral("TfrmCardsInfo"),
                        WindowHandOver::forDrill(QStringLiteral("CardsCode = ?"), {code},
                                                 QStringLiteral("【") + code + QStringLiteral("】")),
                        false);
    } else {
        openEntryWindow(QStringLiteral("TfrmAfficheInfo"),
                        WindowHandOver::forDrill(QStringLiteral("AfficheNo = ?"), {key}), false);
    }
}

void TfrmMainDock::memoClicked(QTreeWidgetItem* item)
{
    if (!item || item->text(2).isEmpty())
        return;
    openEntryWindow(QStringLiteral("TfrmFZMemory"),
                    WindowHandOver::forDrill(QStringLiteral("FZMemoryNo = ?"), {item->text(2)}), false);
}

void TfrmMainDock::unauditedClicked(QTreeWidgetItem* item)
{
    if (!item || item->text(0).isEmpty())
        return;
    // The summary takes the stored type name; it runs over its own default period.
    openEntryWindow(QStringLiteral("TfrmQryAllOrderMsg"),
                    WindowHandOver::forDrill(QStringLiteral("OrderType = ?"), {item->text(2)}, item->text(0)), false);
}

void TfrmMainDock::suiComboBox1Change(int index)
{
    if (loadingIme_ || index < 0)
        return;
    // Windows shown from now on take the method; those open keep theirs.
    GImeName = suiComboBox1->itemText(index);
    switchInputMethod()(GImeName);
}
