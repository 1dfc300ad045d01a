// The simple desktop as the operator sees it: the period, the lists, the rights that
// hide the chart and the figures, and entries that open their windows.
#include "AccountUpgrade.h"
#include "CurrentSession.h"
#include "DesktopInstall.h"
#include "KeyDates.h"
#include "countersales/DayCloseService.h"
#include "DesktopTest.h"
#include "Main/MainCommands.h"
#include "MainDock.h"
#include "Notices.h"
#include "Rights.h"
#include "RootSet.h"
#include "TestDatabases.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QChartView>
#include <QValueAxis>
#include <QTest>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include <memory>
#include <ostream>

namespace {

using testsupport::DesktopTest;

class DeskWindow : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        InstallDesktopWindows();
        TfrmMainDock::inputMethods() = [] { return QStringList{"pinyin", "wubi"}; };
        switched.clear();
        TfrmMainDock::switchInputMethod() = [this](const QString& name) { switched << name; };
        GImeName.clear();
        GPosAccount = false;
        GAlarmBeforeDay = 7;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRoot*>(w))
                w->deleteLater();
        GPosAccount = false;
        GImeName.clear();
        DesktopTest::TearDown();
    }

    static QStringList rowsOf(QTreeWidget* list, int column)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(column);
        return rows;
    }
    static QStringList entriesOf(QTreeWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
        return rows;
    }
    template <class W>
    static W* openWindow()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    std::unique_ptr<TfrmMainDock> showDesk()
    {
        auto w = std::make_unique<TfrmMainDock>();
        w->show();
        return w;
    }

    // A date typed into a period editor, section by section as the clerk types it.
    static void typeDate(QDateEdit* d, const QDate& date)
    {
        testsupport::KeyDate(d, date);
        ASSERT_EQ(d->date(), date) << s(d->objectName());
    }
    // Everything the event loop owes the window: its layout, its painting, what waits to be deleted.
    static void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // The chart's query for a period typed into its editors.
    static void queryChart(TfrmMainDock& w, const QDate& begin, const QDate& end)
    {
        typeDate(w.dtSBeginDate, begin);
        typeDate(w.dtSEndDate, end);
        QTest::mouseClick(w.cxButton4, Qt::LeftButton);
        settle();
    }
    // The value labels the turnover chart draws over its plot (not the axes' labels): for
    // each, the day of the point nearest below it, its text and where it stands in the scene.
    static QMap<int, QPair<QString, QRectF>> drawnValueLabels(TfrmMainDock& w)
    {
        QChart* chart = w.dbChartLine->chart();
        QLineSeries* series = w.LineSeries1;
        const QRectF plot = chart->mapRectToScene(chart->plotArea());
        QMap<int, QPair<QString, QRectF>> out;
        for (QGraphicsItem* item : chart->scene()->items()) {
            QString text;
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                text = t->toPlainText();
            else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                text = t->text();
            const QRectF box = item->sceneBoundingRect();
            if (!item->isVisible() || text.isEmpty() || box.center().x() < plot.left() || box.center().y() > plot.bottom())
                continue;   // the axes' labels
            int day = 0;
            for (int at = 1; at < series->count(); ++at)
                if (std::abs(chart->mapToScene(chart->mapToPosition(series->at(at), series)).x() - box.center().x())
                    < std::abs(chart->mapToScene(chart->mapToPosition(series->at(day), series)).x() - box.center().x()))
                    day = at;
            EXPECT_FALSE(out.contains(day)) << s(text) << " and " << s(out.value(day).first);
            out.insert(day, {text, box});
        }
        return out;
    }
    static QValueAxis* valueAxis(TfrmMainDock& w)
    {
        const QList<QAbstractAxis*> axes = w.dbChartLine->chart()->axes(Qt::Vertical);
        return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes.first()) : nullptr;
    }

    QStringList switched;
};

TEST_F(DeskWindow, ThePeriodIsTheServersDateLessFifteenDaysToTheDate)
{
    const QDate today = serverDate();
    auto w = showDesk();
    for (QDateEdit* e : {w->dtBeginDate, w->dtSBeginDate})
        EXPECT_EQ(e->date(), today.addDays(-15)) << s(e->objectName());
    for (QDateEdit* e : {w->dtEndDate, w->dtSEndDate})
        EXPECT_EQ(e->date(), today) << s(e->objectName());
    EXPECT_EQ(w->dtBeginDate->text(), today.addDays(-15).toString("yyyy-MM-dd"));
}

TEST_F(DeskWindow, NoticesListStockAlarmsNoticesAndBirthdays)
{
    const QDate today = serverDate();
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', 'Main');"
                    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, MinStorage) values "
                    "('G1', '01', 'One', 10), ('G2', '02', 'Two', 10), ('G3', '03', 'Three', 10);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                    "('G1', 'S1', 1), ('G2', 'S1', 2), ('G3', 'S1', 30)");
    ExecQuery(db(),
              "insert into FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent) values "
              "('A1', ?, 'Wang', 'stock count', 'x'), ('A2', ?, 'Li', 'too old', 'x')",
              {QDateTime(today.addDays(-2), QTime(9, 0)), QDateTime(today.addDays(-16), QTime(9, 0))});
    // A birthday three days ahead (in this year) and one past the alarm's reach.
    const QDate soon = today.addDays(3);
    const QDate late = today.addDays(20);
    ExecQuery(db(),
              "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, BirhtDate) values "
              "('C1', 'K1', 'Soon', 'A', 'A', ?), ('C2', 'K2', 'Late', 'A', 'A', ?)",
              {QDate(1990, soon.month(), qMin(soon.day(), 28)), QDate(1990, late.month(), qMin(late.day(), 28))});
    auto w = showDesk();
    QStringList expected = {"短缺商品|(2)个", "Wang|stock count"};  // no-translation
    if (soon.year() == today.year() && soon.day() <= 28)
        expected << QStringLiteral("生日:Soon|") + QDate(1990, soon.month(), soon.day()).toString("yy年MM月dd日");  // no-translation
    EXPECT_EQ(entriesOf(w->cxListView2), expected);
    EXPECT_TRUE(w->cxListView2->isColumnHidden(2));
    EXPECT_EQ(rowsOf(w->cxListView2, 2).mid(0, 2), (QStringList{"lack", "A1"}));
}

TEST_F(DeskWindow, UnauditedCountsLargestFirstAndOwnOpenMemos)
{
    const QDate today = serverDate();
    ExecQuery(db(),
              "insert into XSOrder (OrderNo, OrderDate, CheckFlag) values ('X1', ?, 0), ('X2', ?, 0), ('X3', ?, 0)",
              {today, today.addDays(-1), today.addDays(-15)});
    ExecQuery(db(), "insert into JHOrder (OrderNo, OrderDate, CheckFlag) values ('J1', ?, 0), ('J2', ?, 1)",
              {today, today});
    ExecQuery(db(),
              "insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
              "('M1', '101', ?, ?, 0, 'mine'), ('M2', '102', ?, ?, 0, 'not mine'), ('M3', '101', ?, ?, 1, 'done')",
              {today, today.addDays(2), today, today.addDays(2), today, today.addDays(2)});
    auto w = showDesk();
    EXPECT_EQ(entriesOf(w->cxListView9), (QStringList{"销售订单|(3)", "进货订单|(1)"}));  // no-translation
    EXPECT_EQ(entriesOf(w->cxListView3), QStringList{today.addDays(2).toString("yyyy-MM-dd") + "|mine"});
    EXPECT_EQ(rowsOf(w->cxListView3, 2), QStringList{"M1"});
}

// In English the captions are longer than in Chinese: the counts and figures still show
// whole, the captions give way and keep their whole text in the tip.
TEST_F(DeskWindow, CountsAndFiguresShowWholeInEitherLanguage)
{
    const QDate today = serverDate();
    ExecQuery(db(), "insert into XSOrder (OrderNo, OrderDate, CheckFlag) values ('X1', ?, 0), ('X2', ?, 0)", {today, today});
    ExecQuery(db(), "insert into JHOrder (OrderNo, OrderDate, CheckFlag) values ('J1', ?, 0)", {today});
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);   // sees the figures
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        auto w = std::make_unique<TfrmMainDock>();
        w->resize(900, 600);
        w->show();
        QApplication::processEvents();
        for (QTreeWidget* list : {w->cxListView9, w->cxListView5}) {
            ASSERT_GT(list->topLevelItemCount(), 0) << s(list->objectName());
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                const QRect cell = list->visualItemRect(item);
                const int room = list->header()->sectionSize(1);
                EXPECT_GE(room, fm.horizontalAdvance(item->text(1))) << language << " " << s(item->text(1));
                EXPECT_LE(list->header()->sectionPosition(1) + room, list->viewport()->width()) << language;
                EXPECT_EQ(item->toolTip(0), item->text(0)) << language;
                EXPECT_GT(cell.height(), 0);
            }
        }
        EXPECT_EQ(w->windowTitle(), language == 0 ? QStringLiteral("简易桌面") : QStringLiteral("Simple Desktop"));
    }
    GLanguageFlag = 0;
}

TEST_F(DeskWindow, RightsHideTheChartAndTheFigures)
{
    const QDate today = serverDate();
    ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, CheckFlag, InOutTypeNo, Amount) values "
                    "('C1', ?, 1, 1, 50), ('C2', ?, 0, 1, 25)",
              {today.addDays(-1), today});
    struct DeskRightsCase {
        const char* name;
        bool shopRight;
        bool monthRight;
        bool counter;
        int figures;
        bool chart;
    };
    const DeskRightsCase cases[] = {
        {"no rights", false, false, false, 0, false},
        {"shop figures only", true, false, false, 5, false},
        {"chart only", false, true, false, 0, true},
        {"both, with the counter", true, true, true, 14, true},
    };
    for (const DeskRightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExecPlain(db(), "delete from XTOPRight where UserNo = '101'");
        if (c.shopRight)
            grantModule("101", "SeeShopMoney");
        if (c.monthRight)
            grantModule("101", "SeeMonthMoney");
        GPosAccount = c.counter;
        auto w = showDesk();
        EXPECT_EQ(w->cxListView5->topLevelItemCount(), c.figures);
        EXPECT_EQ(w->dxLayoutGroup2->isVisible(), c.chart);
        if (c.chart) {
            // A point for every day of the period, the days without deliveries at 0.
            QStringList labels;
            QList<double> values;
            for (QDate d = today.addDays(-15); d <= today; d = d.addDays(1)) {
                labels << d.toString("yyyy-MM-dd");
                values << (d == today ? 25 : d == today.addDays(-1) ? 50 : 0);
            }
            EXPECT_EQ(w->chartLabels(), labels);
            EXPECT_EQ(w->chartValues(), values);
        }
        if (c.figures == 5) {
            EXPECT_EQ(w->cxListView5->topLevelItem(0)->text(0), "销售总件数：");  // no-translation
        }
        if (c.figures > 0) {
            EXPECT_EQ(w->cxListView5->topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
        }
    }
}

TEST_F(DeskWindow, ASystemUserSeesChartAndFigures)
{
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
    auto w = showDesk();
    EXPECT_TRUE(w->dxLayoutGroup2->isVisible());
    EXPECT_EQ(w->cxListView5->topLevelItemCount(), 5);
}

TEST_F(DeskWindow, ANonDatePeriodIsRefusedAndNothingReloads)
{
    grantModule("101", "SeeMonthMoney");
    auto w = showDesk();
    ExecQuery(db(), "insert into XSOrder (OrderNo, OrderDate, CheckFlag) values ('X1', ?, 0)", {serverDate()});
    struct DeskPeriodRefusal {
        const char* name;
        QDateEdit* TfrmMainDock::*edit;
        QPushButton* TfrmMainDock::*button;
        const char* message;
    };
    const DeskPeriodRefusal cases[] = {
        {"messages, begin", &TfrmMainDock::dtBeginDate, &TfrmMainDock::cxButton5, "请选择【开始日期】"},  // no-translation
        {"messages, end", &TfrmMainDock::dtEndDate, &TfrmMainDock::cxButton5, "请选择【结束日期】"},  // no-translation
        {"chart, begin", &TfrmMainDock::dtSBeginDate, &TfrmMainDock::cxButton4, "请选择【开始日期】"},  // no-translation
        {"chart, end", &TfrmMainDock::dtSEndDate, &TfrmMainDock::cxButton4, "请选择【结束日期】"},  // no-translation
    };
    for (const DeskPeriodRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        QDateEdit* edit = (*w).*c.edit;
        const QDate kept = edit->date();
        edit->setDate(edit->minimumDate());
        boxes->clear();
        ((*w).*c.button)->click();
        EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(w->cxListView9->topLevelItemCount(), 0);
        edit->setDate(kept);
    }
    boxes->clear();
    w->cxButton5->click();
    EXPECT_TRUE(boxes->messages().isEmpty());
    EXPECT_EQ(w->cxListView9->topLevelItemCount(), 1);
}

TEST_F(DeskWindow, ANoticeEntryOpensAListOfExactlyThatNotice)
{
    const QDate today = serverDate();
    ExecQuery(db(),
              "insert into FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent) values "
              "('A1', ?, 'Wang', 'first', 'x'), ('A2', ?, 'Li', 'second', 'y'), ('A3', ?, 'Li', 'third', 'z')",
              {QDateTime(today, QTime(8, 0)), QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(10, 0))});
    auto w = showDesk();
    for (const char* key : {"A2", "A1"}) {
        SCOPED_TRACE(key);
        const QList<QTreeWidgetItem*> found = w->cxListView2->findItems(QString::fromLatin1(key), Qt::MatchExactly, 2);
        ASSERT_EQ(found.size(), 1);
        emit w->cxListView2->itemClicked(found.first(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int open = 0;
        TfrmAfficheInfo* list = nullptr;
        for (QWidget* x : QApplication::allWidgets())
            if (auto* l = qobject_cast<TfrmAfficheInfo*>(x); l && l->isVisible()) {
                ++open;
                list = l;
            }
        // Clicking again replaces the open notice window by one of the clicked notice.
        ASSERT_EQ(open, 1);
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->currentValue("AfficheNo").toString(), key);
        EXPECT_EQ(list->suidbAfficheSubject->text(), key == QLatin1String("A2") ? "second" : "first");
    }
}

TEST_F(DeskWindow, AMemoEntryOpensThatMemoAndEmptyEntriesDoNothing)
{
    const QDate today = serverDate();
    ExecQuery(db(),
              "insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
              "('M1', '101', ?, ?, 0, 'one'), ('M2', '101', ?, ?, 0, 'two')",
              {today, today, today, today});
    auto w = showDesk();
    const QList<QTreeWidgetItem*> found = w->cxListView3->findItems("M2", Qt::MatchExactly, 2);
    ASSERT_EQ(found.size(), 1);
    emit w->cxListView3->itemClicked(found.first(), 0);
    auto* memos = openWindow<TfrmFZMemory>();
    ASSERT_NE(memos, nullptr);
    ASSERT_EQ(memos->rowCount(), 1);
    EXPECT_EQ(memos->currentValue("FZMemoryNo").toString(), "M2");

    // Entries of windows not built yet open nothing and leave nothing pending.
    const QStringList before = BuiltWindowClasses();
    EXPECT_FALSE(before.contains("TfrmCardsInfo"));
    auto* birthday = new QTreeWidgetItem(w->cxListView2, QStringList{"x", "y", "BH:K1"});
    emit w->cxListView2->itemClicked(birthday, 0);
    auto* empty = new QTreeWidgetItem(w->cxListView2, QStringList{"x", "y", ""});
    emit w->cxListView2->itemClicked(empty, 0);
    EXPECT_EQ(openWindow<TfrmAfficheInfo>(), nullptr);
}

TEST_F(DeskWindow, TheInputMethodBoxSetsTheNameWindowsTakeAfterwards)
{
    GImeName = QStringLiteral("wubi");
    auto w = showDesk();
    EXPECT_EQ(w->suiComboBox1->count(), 2);
    EXPECT_EQ(w->suiComboBox1->currentText(), "wubi");
    EXPECT_TRUE(switched.isEmpty());
    w->suiComboBox1->setCurrentIndex(0);
    EXPECT_EQ(GImeName, "pinyin");
    EXPECT_EQ(switched, QStringList{"pinyin"});
}

// The box lists every input method of the system: in English its panel is captioned for
// any input method, not for a Chinese one.
TEST_F(DeskWindow, TheInputMethodPanelIsCaptionedInTheLanguage)
{
    for (const auto& [language, caption] : {std::pair{0, QStringLiteral("中文输入法")}, std::pair{1, QStringLiteral("Input method")}}) {
        GLanguageFlag = language;
        auto w = showDesk();
        QStringList titles;
        for (const QLabel* l : w->dxLayoutGroup11->findChildren<QLabel*>())
            titles << l->text();
        EXPECT_EQ(titles, QStringList{caption}) << language;
    }
    GLanguageFlag = 0;
}

TEST_F(DeskWindow, AHeaderButtonTakesItsPanelOut)
{
    auto w = showDesk();
    auto* close = w->dxLayoutGroup11->findChild<QToolButton*>("dxLayoutGroup11Close");
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(w->dxLayoutGroup11->isVisible());
    EXPECT_TRUE(w->dxLayoutGroup3->isVisible());
}

// With the counter on, every figure of "经营情况" is what SQL over the counter's tables and
// the documents counts for the period: the counter's as the counter queries count them
// (closed sales too), the deliveries over every goods-delivered document audited or not
// but the daily close's, as the turnover chart, whose points add up to the sales total.
TEST_F(DeskWindow, TheFiguresAreTheCountersAndTheDeliveriesOfThePeriod)
{
    db().close();
    ASSERT_TRUE(testsupport::Connect(db(), scratch.freshDemoSet()));
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
    GPosAccount = true;
    // The month of the demonstration's counter sales, whatever the clock says now.
    const QDate today = ScalarQuery(db(), "select max(OrderDate)::date from QTSaleORder").toDate();
    ASSERT_TRUE(today.isValid());
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    auto at = [&](int day, int hour) { return QDateTime(first.addDays(day - 1), QTime(hour, 0)); };
    // Beside the demonstration's open counter sales, unaudited delivery and receipts: a sale
    // the daily close took, one of the month before, an unaudited return of goods
    // delivered, receipts into the cash account, one of them not audited.
    ExecQuery(db(),
              "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, Amount, RealAmount, CashAmount, Card1Amount, "
              "TotalFlag) values ('LS-T1', ?, '1001000001', '1001000002', 9, 9, 4, 5, 1), "
              "('LS-T0', ?, '1001000001', '1001000002', 1000, 1000, 1000, 0, 1)",
              {at(3, 10), at(0, 10)});
    ExecPlain(db(), "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) values "
                    "('LS-T1', 1, '1001000001', 3, 3, 9), ('LS-T0', 1, '1001000001', 100, 10, 1000)");
    ExecQuery(db(),
              "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
              "('T-TH-1', ?, '1001000001', '1001000001', 2, 14, 0)",
              {at(6, 9)});
    ExecPlain(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Amount) values "
                    "('T-TH-1', 1, '1001000001', '1001000001', 7, 14)");
    ExecQuery(db(),
              "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, RePayType, Amount, CheckFlag) values "
              "('T-SK-1', ?, '1001000001', 1, '0000000001', 12.5, 1), ('T-SK-2', ?, '1001000001', 1, '0000000001', 99, 0)",
              {at(9, 9), at(9, 10)});

    auto w = showDesk();
    typeDate(w->dtBeginDate, first);
    typeDate(w->dtEndDate, last);
    QTest::mouseClick(w->cxButton5, Qt::LeftButton);
    typeDate(w->dtSBeginDate, first);
    typeDate(w->dtSEndDate, last);
    QTest::mouseClick(w->cxButton4, Qt::LeftButton);
    ASSERT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('|'));

    // Money as text at two places, pieces as whole as they are.
    const char* const lines = "from QTSaleORder a join QTSaleOrderDetail b on b.OrderNo = a.OrderNo "
                              "where a.OrderDate::date between ? and ?";
    const char* const sales = "from QTSaleORder a where a.OrderDate::date between ? and ?";
    const char* const delivered = "from CKXSCheck h join CKXSCheckDetail d on d.OrderNo = h.OrderNo "
                                  "where h.OrderDate::date between ? and ? and coalesce(h.QTCloseFlag, 0) = 0";
    const char* const received = "from XSReceive r left join JBAccountDetail a on a.AccSubjectNo = r.RePayType "
                                 "left join JBAccountObj o on o.TypeNo = a.TypeNo "
                                 "where r.CheckFlag = 1 and r.OrderDate::date between ? and ? "
                                 "and coalesce(r.QTCloseFlag, 0) = 0";
    const QString bank = QStringLiteral("o.AutoCode like (select AutoCode from JBAccountObj where TypeName = '银行存款') || '%'");  // no-translation
    struct DeskFigureSql {
        const char* label;
        QString sql;
    };
    const QList<DeskFigureSql> figures = {
        {"一共有零售店", "select count(*)::text from QTShop where ?::date is not null and ?::date is not null"},  // no-translation
        {"零售总件数", QStringLiteral("select trim_scale(sum(coalesce(b.Quantity, 0)))::text ") + lines},  // no-translation
        {"零售总金额", QStringLiteral("select round(sum(coalesce(a.Amount, 0)), 2)::text ") + sales},  // no-translation
        {"零售退货件数", QStringLiteral("select trim_scale(coalesce(sum(-b.Quantity) filter (where b.Quantity < 0), 0))::text ") + lines},  // no-translation
        {"零售退货金额", QStringLiteral("select round(coalesce(sum(-b.Amount) filter (where b.Quantity < 0), 0), 2)::text ") + lines},  // no-translation
        {"零售现金收款金额", QStringLiteral("select round(sum(coalesce(a.CashAmount, 0)), 2)::text ") + sales},  // no-translation
        {"零售储值卡收款金额", QStringLiteral("select round(sum(coalesce(a.CardAmount, 0)), 2)::text ") + sales},  // no-translation
        {"零售银行卡收款金额", QStringLiteral("select round(sum(coalesce(a.BankCardAmount, 0)), 2)::text ") + sales},  // no-translation
        {"零售其他收款金额", QStringLiteral("select round(sum(coalesce(a.Card1Amount, 0)), 2)::text ") + sales},  // no-translation
        {"销售总件数", QStringLiteral("select trim_scale(sum(d.Quantity))::text ") + delivered + " and h.InOutTypeNo = 1"},  // no-translation
        {"销售退货件数", QStringLiteral("select trim_scale(sum(d.Quantity))::text ") + delivered + " and h.InOutTypeNo = 2"},  // no-translation
        {"销售总金额", "select round(sum(Amount), 2)::text from CKXSCheck where OrderDate::date between ? and ? and InOutTypeNo = 1 "  // no-translation
                  "and coalesce(QTCloseFlag, 0) = 0"},
        {"销售现金收款金额", QStringLiteral("select round(coalesce(sum(r.Amount) filter (where not coalesce(") + bank  // no-translation
                                 + ", false)), 0), 2)::text " + received},
        {"销售银行卡收款金额", QStringLiteral("select round(coalesce(sum(r.Amount) filter (where ") + bank  // no-translation
                                   + "), 0), 2)::text " + received},
    };
    ASSERT_EQ(w->cxListView5->topLevelItemCount(), figures.size());
    QMap<QString, QString> shown;
    for (int i = 0; i < figures.size(); ++i) {
        const QTreeWidgetItem* item = w->cxListView5->topLevelItem(i);
        const QString label = QString::fromUtf8(figures.at(i).label);
        EXPECT_EQ(item->text(0), label + QStringLiteral("："));  // no-translation
        const QString expected = ScalarQuery(db(), figures.at(i).sql, {first, last}).toString();
        EXPECT_EQ(item->text(1), expected) << s(label);
        shown.insert(label, item->text(1));
    }
    // What the counter queries show for the month, and every kind of figure at work.
    EXPECT_EQ(shown.value("零售总件数"), "37");  // no-translation
    EXPECT_EQ(shown.value("零售总金额"), "79.00");  // no-translation
    EXPECT_EQ(shown.value("零售退货件数"), "2");  // no-translation
    EXPECT_EQ(shown.value("零售退货金额"), "3.00");  // no-translation
    EXPECT_EQ(shown.value("零售其他收款金额"), "5.00");  // no-translation
    EXPECT_EQ(shown.value("销售总金额"), "278.20");  // no-translation
    EXPECT_EQ(shown.value("销售退货件数"), "7");  // no-translation
    EXPECT_EQ(shown.value("销售现金收款金额"), "12.50");  // no-translation
    EXPECT_EQ(shown.value("销售银行卡收款金额"), "100.00");  // no-translation

    // The chart: one point per day of the month, the deliveries of each day audited or not.
    QSqlQuery days = ExecQuery(db(),
                               "select to_char(g.d, 'YYYY-MM-DD'), coalesce(sum(h.Amount), 0)::float8 "
                               "from generate_series(?::date, ?::date, interval '1 day') g(d) "
                               "left join CKXSCheck h on h.OrderDate::date = g.d and h.InOutTypeNo = 1 "
                               "and coalesce(h.QTCloseFlag, 0) = 0 "
                               "group by g.d order by g.d",
                               {first, last});
    QStringList labels;
    QList<double> values;
    while (days.next()) {
        labels << days.value(0).toString();
        values << days.value(1).toDouble();
    }
    EXPECT_EQ(labels.size(), first.daysTo(last) + 1);
    EXPECT_EQ(w->chartLabels(), labels);
    EXPECT_EQ(w->chartValues(), values);
    double total = 0;
    for (double v : w->chartValues())
        total += v;
    EXPECT_EQ(QString::number(total, 'f', 2), shown.value("销售总金额"));  // no-translation
}

// The value axis steps in round numbers from 0 (or below the lowest day) to one step above
// the highest day, whatever the size of the figures.
TEST_F(DeskWindow, TheTurnoverAxisStepsInRoundNumbers)
{
    grantModule("101", "SeeMonthMoney");
    struct DeskAxisCase {
        const char* name;
        QList<double> amounts;   // one delivery a day from the 1st
        double step;
        double bottom;
        double top;
    };
    const DeskAxisCase cases[] = {
        {"the demonstration's month", {255.6, 0, 22.6}, 50, 0, 300},
        {"a few yuan", {50, 25}, 10, 0, 60},
        {"cents", {0.3, 0.12}, 0.05, 0, 0.35},
        {"thousands", {12345, 800}, 2500, 0, 12500},
        {"a top on a step", {300}, 50, 0, 350},
        {"a day below zero", {-30, 100}, 25, -50, 125},
        {"no deliveries", {}, 1, 0, 5},
    };
    auto w = showDesk();
    int month = 0;
    for (const DeskAxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QDate first(2020, 1 + month++, 1);
        for (int i = 0; i < c.amounts.size(); ++i)
            if (c.amounts.at(i) != 0)
                ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values (?, ?, 1, ?, 0)",
                          {QStringLiteral("AX-%1-%2").arg(month).arg(i), first.addDays(i), c.amounts.at(i)});
        typeDate(w->dtSBeginDate, first);
        typeDate(w->dtSEndDate, first.addDays(9));
        QTest::mouseClick(w->cxButton4, Qt::LeftButton);
        QValueAxis* y = valueAxis(*w);
        ASSERT_NE(y, nullptr);
        EXPECT_DOUBLE_EQ(y->min(), c.bottom);
        EXPECT_DOUBLE_EQ(y->max(), c.top);
        ASSERT_GT(y->tickCount(), 1);
        EXPECT_NEAR((y->max() - y->min()) / (y->tickCount() - 1), c.step, c.step * 1e-9);
        EXPECT_EQ(w->chartValues().size(), 10);
        EXPECT_EQ(w->dbChartLine->chart()->axes(Qt::Horizontal).size(), 1);
    }
}

// The daily close turns the open counter sales into deliveries and receipts of its own:
// every figure of "经营情况" and every point of the chart read the same after it. A counter
// sale counts once, with the counter's figures; the close's receipt, which books the card
// and stored-value takings to the retail account, is no cash received.
TEST_F(DeskWindow, TheDailyCloseChangesNoFigureAndNoPoint)
{
    db().close();
    ASSERT_TRUE(testsupport::Connect(db(), scratch.freshDemoSet()));
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
    GPosAccount = true;
    const QDate today = ScalarQuery(db(), "select max(OrderDate)::date from QTSaleORder").toDate();
    ASSERT_TRUE(today.isValid());
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    auto w = showDesk();
    typeDate(w->dtBeginDate, first);
    typeDate(w->dtEndDate, last);
    typeDate(w->dtSBeginDate, first);
    typeDate(w->dtSEndDate, last);
    auto query = [&] {
        QTest::mouseClick(w->cxButton5, Qt::LeftButton);
        QTest::mouseClick(w->cxButton4, Qt::LeftButton);
    };
    auto figures = [&] {
        QMap<QString, QString> shown;
        for (int i = 0; i < w->cxListView5->topLevelItemCount(); ++i)
            shown.insert(w->cxListView5->topLevelItem(i)->text(0).chopped(1), w->cxListView5->topLevelItem(i)->text(1));
        return shown;
    };
    query();
    const QMap<QString, QString> before = figures();
    const QStringList daysBefore = w->chartLabels();
    const QList<double> pointsBefore = w->chartValues();
    ASSERT_EQ(before.size(), 14);
    // The month's counter sales: five, one paid by stored-value card (28.00), one by bank
    // card in part (5.00), one a return (3.00 given back).
    const QMap<QString, QString> hand = {
        {"零售总金额", "70.00"},          {"零售退货件数", "2"},           {"零售退货金额", "3.00"},  // no-translation
        {"零售现金收款金额", "36.50"},    {"零售储值卡收款金额", "28.00"}, {"零售银行卡收款金额", "5.00"},  // no-translation
        {"销售总金额", "278.20"},         {"销售现金收款金额", "0.00"},    {"销售银行卡收款金额", "100.00"},  // no-translation
    };
    for (auto it = hand.begin(); it != hand.end(); ++it)
        EXPECT_EQ(before.value(it.key()), it.value()) << s(it.key());

    const int open = ScalarQuery(db(), "select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 0").toInt();
    ASSERT_EQ(open, 5);
    const DayCloseResult closed = DayCloseService(CurrentSession()).close();
    ASSERT_TRUE(closed.ok) << s(closed.text);
    EXPECT_EQ(closed.closedSales, open);
    // The close's deliveries and receipts lie in the period, the whole takings (card and
    // stored value too) booked to the retail account.
    EXPECT_EQ(ScalarQuery(db(), "select round(sum(Amount), 2)::text from CKXSCheck where QTCloseFlag = 1 "
                                "and InOutTypeNo = 1 and OrderDate::date between ? and ?",
                          {first, last})
                  .toString(),
              "73.00");
    EXPECT_EQ(ScalarQuery(db(), "select round(sum(Amount), 2)::text from XSReceive where QTCloseFlag = 1 "
                                "and CheckFlag = 1 and OrderDate::date between ? and ?",
                          {first, last})
                  .toString(),
              "70.00");

    query();
    ASSERT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('|'));
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(w->chartLabels(), daysBefore);
    EXPECT_EQ(w->chartValues(), pointsBefore);
    double total = 0;
    for (double v : w->chartValues())
        total += v;
    EXPECT_EQ(QString::number(total, 'f', 2), figures().value("销售总金额"));  // no-translation
}

// Between two queries the chart on screen is what a fresh painting of it shows: no value
// label, date or line of the query before stays standing, and the label of a day just
// under the top of the value axis, which reaches above the plot, stands whole.
TEST_F(DeskWindow, AQueryRepaintsTheWholeChart)
{
    grantModule("101", "SeeMonthMoney");
    const QDate first(2020, 3, 1);
    ExecQuery(db(),
              "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values "
              "('P1', ?, 1, 255.6, 0), ('P2', ?, 1, 22.6, 0), ('P3', ?, 1, 1000, 0), ('P4', ?, 1, 10, 0), "
              "('P5', ?, 1, 12345, 0), ('P6', ?, 1, 800, 0)",
              {first.addDays(2), first.addDays(5), first.addDays(40), first.addDays(44), first.addDays(62),
               first.addDays(65)});
    auto w = showDesk();
    w->resize(960, 700);
    settle();
    struct DeskRepaintCase {
        const char* name;
        int from;
        int to;
    };
    const DeskRepaintCase cases[] = {
        {"a fortnight", 0, 15},         {"another fortnight", 30, 45},
        {"a month", 0, 30},             {"the first again", 0, 15},
        {"a top under the axis' top", 60, 75}, {"a year", 0, 365},
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    for (const DeskRepaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        queryChart(*w, first.addDays(c.from), first.addDays(c.to));
        const QPoint at = w->dbChartLine->mapTo(w->window(), QPoint(0, 0));
        const QImage onScreen = screen->grabWindow(w->window()->winId(), at.x(), at.y(), w->dbChartLine->width(),
                                                   w->dbChartLine->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage painted = w->dbChartLine->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(onScreen.size(), painted.size());
        int stale = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                stale += onScreen.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(stale, 0);
    }
}

// Every point can be read against its date: the first and the last day carry their date on
// the axis, the dates shown never run into one another or off the chart, a month dates
// every day, a year at least every sixteenth, and each point's tip names its day and
// amount.
TEST_F(DeskWindow, TheTurnoverAxisDatesEveryPointReadably)
{
    grantModule("101", "SeeMonthMoney");
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values "
                    "('A1', '2026-03-03', 1, 12345, 0), ('A2', '2026-03-20', 1, 800, 0), ('A3', '2024-02-29', 1, 5, 0)");
    struct DeskAxisDaysCase {
        const char* name;
        QDate begin;
        QDate end;
        int width;
        int widestGap;   // days between two dates shown, at most
    };
    const DeskAxisDaysCase cases[] = {
        {"the default fortnight", QDate(2026, 3, 1), QDate(2026, 3, 16), 960, 1},
        {"a month", QDate(2026, 3, 1), QDate(2026, 3, 31), 960, 1},
        {"a leap February", QDate(2024, 2, 1), QDate(2024, 2, 29), 960, 1},
        {"a quarter", QDate(2026, 1, 1), QDate(2026, 3, 31), 960, 7},
        {"a year", QDate(2026, 1, 1), QDate(2026, 12, 31), 960, 16},
        {"a year, wide", QDate(2026, 1, 1), QDate(2026, 12, 31), 1600, 16},
        {"a month, narrow", QDate(2026, 3, 1), QDate(2026, 3, 31), 520, 2},
        {"a single day", QDate(2026, 3, 3), QDate(2026, 3, 3), 960, 0},
    };
    auto w = showDesk();
    const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    for (const DeskAxisDaysCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->resize(c.width, 700);
        queryChart(*w, c.begin, c.end);
        QChart* chart = w->dbChartLine->chart();
        const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* days = qobject_cast<QCategoryAxis*>(axes.first());
        ASSERT_NE(days, nullptr);
        const QStringList labels = days->categoriesLabels();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first(), c.begin.toString("yyyy-MM-dd"));
        EXPECT_EQ(labels.last(), c.end.toString("yyyy-MM-dd"));
        for (int i = 1; i < labels.size(); ++i)
            EXPECT_LE(QDate::fromString(labels.at(i - 1), Qt::ISODate).daysTo(QDate::fromString(labels.at(i), Qt::ISODate)),
                      c.widestGap)
                << s(labels.at(i));
        // What the chart shows: each date once, whole inside the chart, none over another.
        QStringList shown;
        QList<QRectF> boxes;
        for (QGraphicsItem* item : chart->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible() && dated.match(t->toPlainText()).hasMatch()) {
                shown << t->toPlainText();
                boxes << t->sceneBoundingRect();
            }
        shown.sort();
        QStringList expected = labels;
        expected.sort();
        EXPECT_EQ(shown, expected);
        const QRectF inside = w->dbChartLine->sceneRect();
        for (int i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside.contains(boxes.at(i))) << s(shown.at(i));
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes.at(i).intersects(boxes.at(j))) << s(shown.at(i)) << " " << s(shown.at(j));
        }
        // Each point's tip: its day and its amount.
        const int day = int(c.begin.daysTo(c.end) / 2);
        emit w->LineSeries1->hovered(QPointF(day, w->chartValues().at(day)), true);
        EXPECT_EQ(QToolTip::text(), c.begin.addDays(day).toString("yyyy-MM-dd") + "  "
                                        + QString::number(w->chartValues().at(day), 'f', 2));
        emit w->LineSeries1->hovered(QPointF(day, 0), false);
    }
}

struct FirstVersionDeskCase {
    const char* name;
    bool systemUser;   // declines the upgrade and sees the chart; else may not upgrade
};

void PrintTo(const FirstVersionDeskCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirstVersionDesk : public DeskWindow, public ::testing::WithParamInterface<FirstVersionDeskCase> {};

// A set of the first version, not upgraded: the desktop shows what the set can answer
// and says the set's sentence where a part cannot be read (the administrator's chart
// reads a column the set lacks); the server's words never reach the clerk, neither on
// opening nor on either 查询.
TEST_P(FirstVersionDesk, OpensWithoutServerWords)
{
    const FirstVersionDeskCase& c = GetParam();
    QTemporaryDir tmp;
    const QString package = tmp.filePath("Upgrade.dat");
    WriteUpgradePackage(db(), package);
    ASSERT_TRUE(testsupport::Connect(db(), scratch.freshAccountSetAt(testsupport::AccountScriptVersions().first().version)));
    if (c.systemUser) {
        testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
    } else {
        testsupport::LogInOperator(db(), QStringLiteral("101"), QStringLiteral("101"), false);
        ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                        "select '101', m.ModuleId, r.RightTypeNo from XTModule m cross join XTSysRight r");
    }
    UpgradeHooks hooks;
    hooks.packageFile = package;
    boxes->answerNext(c.systemUser ? mrNo : mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks), int(kUpgradeNothing));
    ASSERT_EQ(boxes->messages().last(), OlderSetText());

    boxes->clear();
    auto w = showDesk();
    settle();
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('\n'));
    if (c.systemUser) {
        EXPECT_TRUE(w->lblOlderSet->isVisible());
    }
    if (w->lblOlderSet->isVisible()) {
        EXPECT_EQ(w->lblOlderSet->text(), OlderSetText());
    }
    QTest::mouseClick(w->cxButton5, Qt::LeftButton);
    QTest::mouseClick(w->cxButton4, Qt::LeftButton);
    settle();
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Logins, FirstVersionDesk,
                         ::testing::Values(FirstVersionDeskCase{"AdministratorDeclines", true},
                                           FirstVersionDeskCase{"OperatorMayNotUpgrade", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a set of this version the sentence never shows.
TEST_F(DeskWindow, ACurrentSetShowsNoOlderSetSentence)
{
    auto w = showDesk();
    settle();
    EXPECT_FALSE(w->lblOlderSet->isVisible());
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('\n'));
}

// A value label stands only where it has room: two neighbouring days of the same amount in a
// narrow window do not print their figures over each other (each label where the chart draws
// it), while every point's tip keeps its figure.
TEST_F(DeskWindow, ValueLabelsStandOnlyWhereTheyHaveRoom)
{
    grantModule("101", "SeeMonthMoney");
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values "
                    "('V1', '2026-06-10', 1, 1234.5, 0), ('V2', '2026-06-11', 1, 1234.5, 0), "
                    "('V3', '2026-06-14', 1, 80, 0)");
    struct DeskValueLabelCase {
        const char* name;
        int width;
    };
    const DeskValueLabelCase cases[] = {{"narrow", 700}, {"wide", 1600}};
    auto w = showDesk();
    for (const DeskValueLabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->resize(c.width, 700);
        settle();
        queryChart(*w, QDate(2026, 6, 1), QDate(2026, 6, 16));
        QLineSeries* series = w->LineSeries1;
        QStringList shown;
        QList<QRectF> boxes;
        for (const auto& [day, label] : drawnValueLabels(*w).asKeyValueRange()) {
            shown << QDate(2026, 6, 1).addDays(day).toString("MM-dd") + " " + label.first;
            boxes << label.second;
        }
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes.at(i).intersects(boxes.at(j))) << s(shown.at(i)) << " over " << s(shown.at(j));
        // The first of the two and the lone day keep their labels; a wide window shows all three.
        EXPECT_TRUE(shown.contains("06-10 1234.50")) << s(shown.join(", "));
        EXPECT_TRUE(shown.contains("06-14 80.00")) << s(shown.join(", "));
        EXPECT_EQ(shown.size(), c.width >= 1600 ? 3 : 2) << s(shown.join(", "));
        // Every day's tip keeps its figure.
        for (int day : {9, 10}) {
            emit series->hovered(QPointF(day, 1234.5), true);
            EXPECT_EQ(QToolTip::text(), QDate(2026, 6, 1).addDays(day).toString("yyyy-MM-dd") + "  1234.50");
            emit series->hovered(QPointF(day, 0), false);
        }
    }
}

// Sliding the pointer along the turnover line, the tip names the day nearest the pointer
// and its amount; each labelled day reads its amount above its own point; both show the
// amount as the grids show money, to two places.
TEST_F(DeskWindow, TheTurnoverTipAndLabelsReadTheDaysUnderThem)
{
    grantModule("101", "SeeMonthMoney");
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values "
                    "('T1', '2026-06-03', 1, 9999999.99, 0), ('T2', '2026-06-05', 1, 12345.67, 0), "
                    "('T3', '2026-06-09', 1, 800.5, 0), ('T4', '2026-06-12', 1, 4000000, 1)");
    const QDate begin(2026, 6, 1);
    const QMap<int, QString> amounts{{2, "9999999.99"}, {4, "12345.67"}, {8, "800.50"}, {11, "4000000.00"}};
    struct DeskTipCase {
        const char* name;
        int width;
    };
    const DeskTipCase cases[] = {{"narrow", 700}, {"wide", 1280}};
    auto w = showDesk();
    for (const DeskTipCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->resize(c.width, 700);
        settle();
        queryChart(*w, begin, QDate(2026, 6, 16));
        QChartView* view = w->dbChartLine;
        QChart* chart = view->chart();
        QLineSeries* series = w->LineSeries1;
        ASSERT_EQ(series->count(), 16);
        QList<QPointF> points;   // each day's point, in the view
        for (int day = 0; day < series->count(); ++day)
            points << QPointF(view->mapFromScene(chart->mapToPosition(series->at(day), series)));
        const double dayWidth = points.at(1).x() - points.at(0).x();
        const auto reading = [&](int day) {
            return begin.addDays(day).toString("yyyy-MM-dd") + "  " + amounts.value(day, "0.00");
        };

        // The labels: each day with deliveries its own amount, over its own point.
        QMap<int, QString> labelled;
        for (const auto& [day, label] : drawnValueLabels(*w).asKeyValueRange()) {
            const QPointF middle = view->mapFromScene(label.second.center());
            EXPECT_LT(std::abs(middle.x() - points.at(day).x()), 2.0) << s(label.first);
            EXPECT_LT(middle.y(), points.at(day).y()) << s(label.first);
            labelled.insert(day, label.first);
        }
        EXPECT_EQ(labelled, amounts);

        // The pointer slides along the line, from the first day's point to the last's.
        const int from = int(std::ceil(points.first().x())), to = int(std::floor(points.last().x()));
        int readings = 0;
        for (int k = 0; k <= 40; ++k) {
            const int x = from + (to - from) * k / 40;
            int seg = 0;
            while (seg + 2 < points.size() && points.at(seg + 1).x() < x)
                ++seg;
            const QPointF a = points.at(seg), b = points.at(seg + 1);
            const QPoint at(x, int(std::lround(a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()))));
            int nearest = 0;
            for (int day = 1; day < points.size(); ++day)
                if (std::abs(points.at(day).x() - x) < std::abs(points.at(nearest).x() - x))
                    nearest = day;
            if (std::abs(std::abs(points.at(nearest).x() - x) - dayWidth / 2) < 1)
                continue;   // halfway between two days
            QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            EXPECT_EQ(QToolTip::text(), reading(nearest)) << "at " << x << "," << at.y();
            ++readings;
        }
        EXPECT_GE(readings, 30);
        // Off the line, the next period's line is come onto afresh.
        QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), view->viewport()->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &away);
    }
}

} // namespace
