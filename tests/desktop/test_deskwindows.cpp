// The simple desktop as the operator sees it: the period, the lists, the rights that
// hide the chart and the figures, and entries that open their windows.
#include "DesktopInstall.h"
#include "DesktopTest.h"
#include "Main/MainCommands.h"
#include "MainDock.h"
#include "Notices.h"
#include "RootSet.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include <memory>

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
        {"both, with the counter", true, true, true, 13, true},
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
            EXPECT_EQ(w->chartLabels(), (QStringList{today.addDays(-1).toString("yyyy-MM-dd"), today.toString("yyyy-MM-dd")}));
            EXPECT_EQ(w->chartValues(), (QList<double>{50, 25}));
        }
        if (c.figures == 5)
            EXPECT_EQ(w->cxListView5->topLevelItem(0)->text(0), "销售总件数：");  // no-translation
        if (c.figures > 0)
            EXPECT_EQ(w->cxListView5->topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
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

} // namespace
