#pragma once
// TfrmMainDock: the simple desktop. For a period it shows what needs the operator's
// attention (stock alarms, notices, birthdays, their open memos, documents waiting for
// audit), the shop's figures and a chart of the daily turnover; an entry opens the
// window of its details through the window registry. It reads only.
#include "RootMDI.h"
#include "WindowHandOver.h"

#include <QDate>
#include <QPointF>
#include <QStringList>
#include <functional>

class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QValueAxis;

class TfrmMainDock : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmMainDock(QWidget* parent = nullptr);

    // The input methods the desktop offers, in the system's order, and the switch to one.
    // Tests replace them.
    static std::function<QStringList()>& inputMethods();
    static std::function<void(const QString&)>& switchInputMethod();

    // Panels (a header button takes each out for the life of the window).
    QGroupBox* dxLayoutGroup2 = nullptr;    // "日营业额曲线图"
    QGroupBox* dxLayoutGroup3 = nullptr;    // "系统消息"
    QGroupBox* dxLayoutGroup11 = nullptr;   // "中文输入法"

    QDateEdit* dtSBeginDate = nullptr;
    QDateEdit* dtSEndDate = nullptr;
    QPushButton* cxButton4 = nullptr;       // chart "查询"
    QChartView* dbChartLine = nullptr;
    QLineSeries* LineSeries1 = nullptr;

    QDateEdit* dtBeginDate = nullptr;
    QDateEdit* dtEndDate = nullptr;
    QPushButton* cxButton5 = nullptr;       // messages "查询"
    QTreeWidget* cxListView2 = nullptr;     // "公告信息": caption, detail, hidden key
    QTreeWidget* cxListView3 = nullptr;     // "个人备忘录"
    QTreeWidget* cxListView9 = nullptr;     // "待审核单据"
    QTreeWidget* cxListView5 = nullptr;     // "经营情况": caption, value

    QComboBox* suiComboBox1 = nullptr;      // input methods
    // The sentence of a set older than the program, above the panels, shown when a part
    // of the page could not be read from such a set.
    QLabel* lblOlderSet = nullptr;

    void IniForm() override;

    // The chart's series: its points and labels, for the window's own checks.
    QStringList chartLabels() const { return chartLabels_; }
    QList<double> chartValues() const { return chartValues_; }

    // The days (0 the first of the period) whose date the turnover chart's axis shows,
    // for a period of `days` days starting on `begin`, days `dayWidth` pixels apart and
    // labels that need `room` pixels side by side: the first and the last day always, and
    // between them every day, every other day, every seventh day, the 1st and the 16th of
    // each month, or the 1st of every month (of every second, third, sixth or twelfth),
    // the first of these that leaves each label its room.
    static QList<int> AxisLabelDays(const QDate& begin, int days, double dayWidth, double room);

    void LoadMemos();
    void LoadNotices();
    void AddStockAlarms();
    int CountAlarmGoods(const QString& dataNo);
    void LoadUnauditedCounts();
    void LoadShopFigures();
    virtual void BindTurnoverSeries();
    virtual void ClearTurnoverSeries();

public slots:
    void cxButton4Click();
    void cxButton5Click();
    void noticeClicked(QTreeWidgetItem* item);
    void memoClicked(QTreeWidgetItem* item);
    void unauditedClicked(QTreeWidgetItem* item);
    void suiComboBox1Change(int index);

private:
    bool periodIsDates(QDateEdit* begin, QDateEdit* end);
    void loadMessages();
    // Runs a part of the page; see lblOlderSet.
    void readPart(const std::function<void()>& part);
    void runTurnover();
    void labelTurnoverDays();
    void placeValueLabels();
    // The tip of the turnover line: on coming onto it or leaving it (the series' hover),
    // and following the pointer (the view's moves) to the day nearest it.
    void showTurnoverTip(const QPointF& point, bool over);
    void followTurnoverTip(const QPoint& at);
    void showTurnoverDay(int day);
    QGroupBox* panel(const char* name, const QString& caption);
    QTreeWidget* entryList(const char* name, int columns);
    void addEntry(QTreeWidget* list, const QString& caption, const QString& detail, const QString& key);
    void openEntryWindow(const QString& className, const WindowHandOver& handOver, bool keepOpenOne);

    QChart* chart_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QDate chartBegin_;
    QStringList chartLabels_;
    QList<double> chartValues_;
    QStringList chartAmounts_;   // each day's amount as the tip and the labels write it
    // Each day's value label, drawn by the window over the chart; none on a day without deliveries.
    QList<QGraphicsSimpleTextItem*> valueLabels_;
    static constexpr qreal kValueLabelZ = 100;   // above the line and its marks
    bool valueLabelsShown_ = true;   // the days are far enough apart for labels at all
    bool onTurnoverLine_ = false;
    bool loadingIme_ = false;
};
