// The counter-sale view, its picker and the shift log as the clerk uses them: an open
// sale deleted after the question, a closed one refused before it; the shift log
// narrowed by complete date ranges, shop and cashier.
#include "BaseDataTest.h"
#include "KeyDates.h"
#include "CounterOfficeInstall.h"
#include "MainForm.h"
#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "QTOnOverLog.h"
#include "QTSaleOrder.h"
#include "RootSelectOrder.h"
#include "SelectOrders.h"
#include "SHOPSysSet.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Seeds two shops, two cashiers, two sales and three shifts, then drives the real windows over
// them with key presses, mouse clicks and actions. Results are read back from three sides: the
// window's own state, the message boxes recorded by the base fixture, and the tables. Answers and
// dialog handlers have to be queued before the action that needs them, since a modal dialog holds
// the caller until it closes.
class CounterViews : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // LS-1 is open (TotalFlag 0, 3 x 2 = 6) and LS-2 closed (TotalFlag 1, 2 x 2 = 4). Shift
        // JB-2 ends after midnight on the next day, and JB-3 has the cashier of shop P2 working in
        // P1, so the date, shop and cashier filters can be told apart.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'cola');"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop store');"
                  "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', 'p1', 'North shop', 'W1'), "
                  "('P2', 'p2', 'South shop', 'W1');"
                  "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
                  "('C1', 'c1', 'Anna', 'x', 'P1'), ('C2', 'c2', 'Bert', 'x', 'P2');"
                  "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, Amount, RealAmount, TotalFlag) values "
                  "('LS-1', localtimestamp, 'P1', 'W1', 'C1', 6, 6, 0), ('LS-2', localtimestamp, 'P1', 'W1', 'C1', 4, 4, 1);"
                  "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) values "
                  "('LS-1', 1, 'G1', 3, 2, 6), ('LS-2', 1, 'G1', 2, 2, 4);"
                  "insert into QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, GetAmount) values "
                  "('JB-1', 'P1', 'C1', '2026-03-02 08:00', '2026-03-02 18:00', 50), "
                  "('JB-2', 'P2', 'C2', '2026-03-05 08:00', '2026-03-06 02:00', 20), "
                  "('JB-3', 'P1', 'C2', '2026-03-09 08:00', '2026-03-09 18:00', 0)");
    }
    QString text(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toString(); }
    // A blank date input: a step up shows a date, then its sections are typed over.
    static void typeDate(QDateEdit* d, const QDate& date)
    {
        d->setFocus();
        QTest::keyClick(d, Qt::Key_PageUp);
        testsupport::KeyDate(d, date);
    }
    // Reads the data set behind the grid and sorts the numbers, so the comparisons do not depend
    // on the order in which the log lists its shifts.
    static QStringList shifts(TfrmQTOnOverLog& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsSystemLog->rowCount(); ++r)
            out << w.dtsSystemLog->value(r, QStringLiteral("OrderNo")).toString();
        out.sort();
        return out;
    }
};

TEST_F(CounterViews, AnOpenSaleIsDeletedAClosedOneRefusedBeforeTheQuestion)
{
    TfrmQTSaleOrder w;
    w.strMTableIDValue = QStringLiteral("LS-2");
    w.show();
    ASSERT_EQ(w.shownOrderNo(), "LS-2");
    EXPECT_TRUE(w.chkTotalFlag->isChecked());
    EXPECT_FALSE(w.chkTotalFlag->isEnabled());
    // Neither shown on the bar (once it has laid itself out) nor reachable by their keys.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // isVisible() is also false for every button of a window that is not shown; the two buttons
    // expected visible below prove that this is not the reason.
    for (QToolButton* b : {w.suitbAdd, w.suitbEdit, w.suitbDeleteLine, w.suitbCancel, w.suitbSave, w.suitbCopyOrder,
                           w.suitbPrc, w.suitbUnCheck, w.suitbRed})
        EXPECT_FALSE(b->isVisible()) << s(b->objectName());
    // A hidden button does not stop its shortcut, a disabled action does, so the actions are
    // checked apart from the buttons.
    for (TBrimAction* a : {w.bAdd, w.bEdit, w.bSave, w.bCopy, w.bCheck, w.bRed, w.bUnCheck})
        EXPECT_FALSE(a->isEnabled()) << s(a->objectName());
    EXPECT_TRUE(w.suitbPrint->isVisible());
    EXPECT_TRUE(w.suitbDeleteOrder->isVisible());
    EXPECT_EQ(w.dtsDetail->recordCount(), 1);
    // The grid numbers the lines itself: no second "序号" column of the stored number.
    for (int c = 0; c < w.dbgDetail->columnCountDefined(); ++c)
        if (w.dbgDetail->column(c).fieldName.compare(QStringLiteral("SerialNo"), Qt::CaseInsensitive) == 0) {
            EXPECT_FALSE(w.dbgDetail->column(c).visible);
        }

    // run() returns true for the refused delete as well as for the one carried out later, so the
    // outcome has to be read from the messages and the tables.
    EXPECT_TRUE(w.bDeleteOrder->run());
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"该单已日结，不允许删除！"});
    // Having no question recorded is what shows that the refusal came first.
    EXPECT_TRUE(boxes->messagesOfKind(mbkQuestion).isEmpty());
    EXPECT_EQ(text("select count(*) from QTSaleOrderDetail where OrderNo = 'LS-2'"), "1");

    // Without this the refusal of LS-2 would still be in the list and fail the check for errors
    // after the second delete.
    boxes->clear();
    w.strMTableIDValue = QStringLiteral("LS-1");
    // A window already shown moves to another sale by setting the number and then reloading.
    w.ReloadBill();
    ASSERT_EQ(w.shownOrderNo(), "LS-1");
    // Queued ahead, because the question is asked and answered inside run().
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w.bDeleteOrder->run());
    EXPECT_EQ(boxes->messagesOfKind(mbkQuestion), QStringList{"删除该单后不能恢复，确认要删除该单吗？"});
    EXPECT_TRUE(boxes->messagesOfKind(mbkError).isEmpty()) << s(boxes->messages().join('|'));
    // The header and its lines must both go, one log entry must name the sale, and the window must
    // not keep showing the deleted number.
    EXPECT_EQ(text("select count(*) from QTSaleORder where OrderNo = 'LS-1'"), "0");
    EXPECT_EQ(text("select count(*) from QTSaleOrderDetail where OrderNo = 'LS-1'"), "0");
    EXPECT_EQ(text("select count(*) from XTUserLog where ActionContent like '%LS-1%'"), "1");
    EXPECT_TRUE(w.shownOrderNo().isEmpty());
}

TEST_F(CounterViews, TheQueryPicksASaleFromThePicker)
{
    RegisterDocumentPickers();
    TfrmQTSaleOrder w;
    w.show();
    QString caption;
    // The handler runs while bQuery waits for the modal picker. A failed ASSERT in it leaves only
    // the lambda, not the test; the checks after run() then fail too, as no sale was picked.
    onNextDialog([&](QDialog* d) {
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        ASSERT_NE(picker, nullptr);
        caption = picker->windowTitle();
        EXPECT_TRUE(picker->suicmbStatus->isHidden());
        // Open and closed sales are both offered. The number typed in small letters must then
        // leave just LS-2, so the search ignores case.
        ASSERT_EQ(picker->dtsMain->rowCount(), 2);
        QTest::keyClicks(picker->edtOrderNo, "ls-2");
        QTest::mouseClick(picker->btQuery, Qt::LeftButton);
        ASSERT_EQ(picker->dtsMain->rowCount(), 1);
        QTest::mouseClick(picker->btSelect, Qt::LeftButton);
    });
    EXPECT_TRUE(w.bQuery->run());
    EXPECT_EQ(caption, "选择前台零售单");
    EXPECT_EQ(w.shownOrderNo(), "LS-2");
    // The sale stores only the cashier's key C1; the window has to show the name that belongs to
    // it.
    EXPECT_EQ(w.suidbCashierName->text(), "Anna");
}

TEST_F(CounterViews, TheShiftLogTakesOnlyCompleteRanges)
{
    TfrmQTOnOverLog w;
    w.show();
    EXPECT_EQ(shifts(w), (QStringList{"JB-1", "JB-2", "JB-3"}));
    // One hand-over date alone: no hand-over condition.
    typeDate(w.dtOverBeginDate, QDate(2026, 3, 6));
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    // Taken as a lower bound, 6 March would have dropped JB-1, handed over on 2 March. All three
    // staying shows that the half-filled range was ignored.
    EXPECT_EQ(shifts(w), (QStringList{"JB-1", "JB-2", "JB-3"}));
    // Both: the hand-over range applies alone (the shift range is empty).
    typeDate(w.dtOverEndDate, QDate(2026, 3, 9));
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    // JB-1 ended on 2 March and falls out. JB-2 ended on 6 March at 02:00 and JB-3 on 9 March at
    // 18:00, so both end days belong to the range, the last one with its evening hours.
    EXPECT_EQ(shifts(w), (QStringList{"JB-2", "JB-3"}));
    // A shop, in any case, narrows further; a wildcard is a plain character.
    QTest::keyClicks(w.suiEdtShop, "north");
    // Return in the shop box runs the query just as the button does. The dates still apply: North
    // shop has JB-1 and JB-3, and only JB-3 lies in the range.
    QTest::keyClick(w.suiEdtShop, Qt::Key_Return);
    EXPECT_EQ(shifts(w), (QStringList{"JB-3"}));
    QTest::keyClicks(w.edtCashier, "%");
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    // As a wildcard the percent sign would match Bert and keep JB-3; an empty list shows it was
    // searched for literally.
    EXPECT_TRUE(shifts(w).isEmpty());
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('|'));
}

// The shift log opens inside the main window, as every other module window, in both
// ways of showing them.
TEST_F(CounterViews, TheShiftLogOpensAsAModuleWindowOfTheMainWindow)
{
    InstallCounterOfficeWindows();
    const QString ini = GIniFileName;   // the main window takes the workstation's own
    for (bool tabbed : {true, false}) {
        // A fresh main window for each mode, so the count of one subwindow below is not upset by a
        // window left from the other mode.
        TfrmMain main;
        main.resize(1000, 700);
        main.show();
        main.setTabbedDisplay(tabbed);
        QWidget* w = main.runCommand(QStringLiteral("NQTCashierLog"));
        ASSERT_TRUE(qobject_cast<TfrmQTOnOverLog*>(w)) << tabbed;
        // Not a top-level window of its own: its parent must be an MDI subwindow that the main
        // window's area knows and has made active.
        EXPECT_FALSE(w->isWindow()) << tabbed;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr) << tabbed;
        EXPECT_TRUE(main.mdiArea->subWindowList().contains(sub)) << tabbed;
        EXPECT_EQ(main.mdiArea->activeSubWindow(), sub) << tabbed;
        // A second click shows the same window.
        EXPECT_EQ(main.runCommand(QStringLiteral("NQTCashierLog")), w) << tabbed;
        EXPECT_EQ(main.mdiArea->subWindowList().size(), 1) << tabbed;
    }
    GIniFileName = ini;
}

TEST_F(CounterViews, ShopSettingsStartOnTheFirstContentAndSaveTheOneRow)
{
    {
        // The inner scope destroys this dialog before the second one opens, so what the second
        // shows must have come from the database.
        TfrmSHOPSysSet w;
        w.show();
        EXPECT_EQ(w.cmbPrintContent->currentIndex(), 0);
        QTest::keyClicks(w.edtHeader, "North shop");
        // Clicks near the left edge at half height, where the indicator sits. The middle of a wide
        // check box can lie beyond its label, where a click does nothing.
        QTest::mouseClick(w.chkPrintCardNo, Qt::LeftButton, {}, QPoint(5, w.chkPrintCardNo->height() / 2));
        QTest::keyClicks(w.edtPerJFAmount, "10.5");
        QTest::mouseClick(w.btnSave, Qt::LeftButton);
        EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('|'));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(text("select count(*) from QTSysSet"), "1");
    // A null in any of these columns makes the whole concatenation null, so the match also proves
    // that the untouched PrintDiscount was stored as 0. The typed 10.5 comes back with two
    // decimals.
    EXPECT_EQ(text("select Header || '/' || PrintContent || '/' || PrintCardNo || '/' || PrintDiscount || '/' || PerJFAmount "
                   "from QTSysSet"),
              "North shop/品名+数量+单价+金额/1/0/10.50");
    // Opened again, it shows what was saved; a second save keeps one row.
    TfrmSHOPSysSet w;
    w.show();
    EXPECT_EQ(w.edtHeader->text(), "North shop");
    EXPECT_TRUE(w.chkPrintCardNo->isChecked());
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    EXPECT_EQ(text("select count(*) from QTSysSet"), "1");
}

} // namespace
