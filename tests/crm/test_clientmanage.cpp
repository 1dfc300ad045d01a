// The customer process window: the customers an operator may see, their activity
// tabs with the editors behind them, and deletes that keep the data whole.
#include "ActionRun.h"
#include "BaseDataTest.h"
#include "ClientManage.h"
#include "ClientInfo.h"
#include "ClientSet.h"
#include "SaleChanceEdit.h"
#include "DataSet.h"
#include "Grid/BrimGrid.h"
#include "SharedRoutines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Drives the customer process window with simulated clicks and keys against a test database, then
// checks both the tables and the window. SetUp seeds an operator, a two-level type tree and four
// customers whose OperatorRight marks differ. A typical test picks a customer in the grid, picks a
// tab and triggers add, edit or delete. The dialog or question opens inside that trigger, so its
// handler (onNextDialog) or answer (boxes) has to be registered beforehand. A derived fixture adds
// goods and a sale chance with one line for the tests of the line editor.
class ClientManageWindow : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        // The inserts below run on db(), so the base set-up goes ahead of them.
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('002', 'u002', 'Zhang', 0)");
        // City hangs under North through ParentNo, and its AutoCode is the parent's code followed
        // by its own number: 11110001 and 11110002 give 1111000111110002.
        ExecPlain(db(), "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                        "('11110001', '01', 'North', 0, '11110001'), "
                        "('11110002', '02', 'City', 11110001, '1111000111110002')");
        // The marks cover the four cases of the list: C1 names operator 002, C2 names 005, and C3
        // and C4 carry no mark, once as null and once as an empty string.
        ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, OperatorRight) values "
                        "('C1', 'c1', 'One', '11110002', 'P002P'), ('C2', 'c2', 'Two', '11110002', 'P005P'), "
                        "('C3', 'c3', 'Three', '11110002', null), ('C4', 'c4', 'Four', '11110002', '')");
    }
    void TearDown() override
    {
        // The filter is a global and outlives the window, so it is emptied here to keep one test's
        // operator from narrowing the next test's list.
        GClientRightFilter.clear();
        BaseDataTest::TearDown();
    }
    // Clicks the middle of the row's first visible column. Hidden columns are skipped because
    // their cells have no area that a click could hit.
    static void clickCell(TBrimGrid* grid, int row)
    {
        int column = 0;
        while (grid->isColumnHidden(column))
            ++column;
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // currentValue reads the current row only, so the search moves through the rows one by one.
    // The match is then clicked, which makes the choice arrive as a real mouse event. A customer
    // who is not listed fails the test but does not stop it.
    static void clickCustomer(TfrmClientManage& w, const QString& client)
    {
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            if (w.currentValue("ClientNo").toString() == client) {
                clickCell(w.dbgBaseInfo, r);
                return;
            }
        }
        ADD_FAILURE() << "customer not listed " << qPrintable(client);
    }
    static void clickTab(TfrmClientManage& w, int index)
    {
        QTabBar* bar = w.suiPageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // A fatal check in a helper leaves only the helper; the calling test goes on with its next
        // step.
        ASSERT_EQ(w.currentTab(), index);
    }
    // Alt+Down opens the list, a click takes the item.
    static void chooseItem(QComboBox* combo, const QString& text)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = combo->view();
        const int index = combo->findText(text);
        // findText gives -1 for a text that is not in the list, and the check leaves the helper
        // before that row is used.
        ASSERT_GE(index, 0) << qPrintable(text);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(index, 0)).center());
        ASSERT_EQ(combo->currentText(), text);
    }
    // Sorted, so the comparison does not depend on the grid's order. The walk leaves the last row
    // current.
    QStringList listed(TfrmClientManage& w)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            out << w.currentValue("ClientNo").toString();
        }
        out.sort();
        return out;
    }
    // Reads any whole number, not just counts; a null result comes out as 0.
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
};

// Operator 002 sees C1 by his own mark and C3 and C4 because they have none, while C2, marked for
// 005, stays out. Operator 001 sees all four.
TEST_F(ClientManageWindow, AnOperatorSeesHisCustomersAndThoseWithoutMarks)
{
    const struct {
        const char* operatorNo;
        const char* operatorCode;
        QStringList seen;
    } cases[] = {
        {"002", "u002", {"C1", "C3", "C4"}},
        {"001", "001", {"C1", "C2", "C3", "C4"}},
    };
    for (const auto& c : cases) {
        GOperatorNo = c.operatorNo;
        GOperatorCode = c.operatorCode;
        // The operator and the filter are set before the window is built, and each case builds its
        // own window, so no list is left from the case before.
        GClientRightFilter = ClientRightFilter(c.operatorNo, c.operatorCode, 0);
        TfrmClientManage w;
        w.show();
        EXPECT_EQ(listed(w), c.seen) << c.operatorNo;
    }
}

TEST_F(ClientManageWindow, AddingACustomerOnANodeWithChildrenIsRefused)
{
    TfrmClientManage w;
    w.show();
    // The seeded North is the first node under the tree's root item and holds City, so it is not a
    // last level.
    QTreeWidgetItem* north = w.suiTreeType->topLevelItem(0)->child(0);
    ASSERT_NE(north, nullptr);
    ASSERT_GT(north->childCount(), 0);
    w.suiTreeType->setCurrentItem(north);
    RUN_ACTION(w.bAdd);
    EXPECT_EQ(boxes->messages(), QStringList{"只能在最后一级增加！"});
    // The refusal comes before the card: the message is shown and no dialog opens.
    EXPECT_EQ(modalShown, 0);
}

// The customer card is made when a customer is first opened, not with the window: made
// then, it opens on the customer chosen in the list, and the same card serves the next.
TEST_F(ClientManageWindow, TheCustomerCardMadeAtFirstUseOpensOnTheChosenCustomer)
{
    TfrmClientManage w;
    w.show();
    // Kept outside the handlers so that the second opening can be compared with the card of the
    // first.
    QDialog* firstCard = nullptr;
    auto expectCard = [&](const char* code, const char* name) {
        // The handler runs after expectCard has returned, so code and name are copied into it. The
        // window and firstCard are taken by reference because they live until the test ends.
        onNextDialog([&, code, name](QDialog* d) {
            auto* card = qobject_cast<TfrmClientEdit*>(d);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->parentWidget(), &w);
            EXPECT_EQ(card->edtCode->text(), code);
            EXPECT_EQ(card->edtName->text(), name);
            if (!firstCard)
                firstCard = card;
            EXPECT_EQ(card, firstCard) << "a second card was made";
            card->suibtCancel->click();   // closed as the clerk closes it
            EXPECT_FALSE(card->isVisible());
        });
    };
    // A double click opens the customer to look at; another row, then the change button.
    expectCard("c3", "Three");
    clickCustomer(w, "C3");
    const QModelIndex at = w.dbgBaseInfo->currentIndex();
    // clickCustomer has just made C3's cell current, so the double click at the current index
    // falls on the same row.
    QTest::mouseDClick(w.dbgBaseInfo->viewport(), Qt::LeftButton, {}, w.dbgBaseInfo->visualRect(at).center());
    expectCard("c1", "One");
    clickCustomer(w, "C1");
    RUN_ACTION(w.bEdit);
    // Expectations inside a handler that never runs would pass unnoticed; the count proves that
    // both openings took place.
    EXPECT_EQ(modalShown, 2);
}

TEST_F(ClientManageWindow, AContactRecordChecksItsFieldsInOrderAndSavesForTheCustomer)
{
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 0);
    // A failed ASSERT inside the handler leaves only the handler, so this flag tells whether it
    // ran to its end.
    bool ran = false;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmContactEdit*>(d);
        ASSERT_NE(e, nullptr);
        // Each save stops at the first empty field. The first complains of the means, the second,
        // once the means is chosen, of the kind, and the third of the content, so three saves give
        // exactly these three messages in this order.
        const QStringList expected{"【联系方式】不能为空", "【联系性质】不能为空", "【联系内容】不能为空"};
        boxes->clear();
        e->suibtSave->click();
        chooseItem(e->findChild<QComboBox*>("cmbMeans"), "上门拜访");
        e->suibtSave->click();
        chooseItem(e->findChild<QComboBox*>("cmbKind"), "业务洽谈");
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages(), expected);
        QTest::keyClicks(e->findChild<QPlainTextEdit*>("memContent"), "asked for an offer");
        e->suibtSave->click();
        ran = true;
    });
    w.NAdd->trigger();
    EXPECT_TRUE(ran);
    // The chosen texts are stored as their numbers, here 0000000002 for both the means and the
    // kind. The test types no date, so the query also checks that ContactDate comes filled with
    // today.
    EXPECT_EQ(count("select count(*) from KHContact where ClientNo = 'C3' and CMeansNo = '0000000002' "
                    "and CKindNo = '0000000002' and Content = 'asked for an offer' and ContactDate = current_date"),
              1);
    // The tab shows the new record without the test choosing the customer or the tab again.
    EXPECT_EQ(w.tabs[0].rows->recordCount(), 1);
}

TEST_F(ClientManageWindow, KeepAndContinueSavesASecondRecordWithANewKey)
{
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 1);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmContactManEdit*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->findChild<QLineEdit*>("edtCode"), "01");
        QTest::keyClicks(e->findChild<QLineEdit*>("edtName"), "Wang");
        // With this box ticked a save leaves the dialog open for a further record, which the
        // visibility check after the first save confirms.
        QTest::mouseClick(e->suichkContinue, Qt::LeftButton);
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        auto* code = e->findChild<QLineEdit*>("edtCode");
        // Selecting everything first makes the typed 02 replace whatever the field holds. Only the
        // code is typed anew before the second save.
        code->selectAll();
        QTest::keyClicks(code, "02");
        e->suibtSave->click();
        // The dialog is still open after the second save and has to be closed by hand; the two
        // saved rows stay.
        e->reject();
    });
    w.NAdd->trigger();
    // One string checks number, code and customer of both rows: the second save must take the next
    // key, 1111000002, and not write over 1111000001.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(LinkManNo || ':' || LinkManCode || ':' || ClientNo, ',' "
                                "order by LinkManNo) from KHContactMan").toString(),
              "1111000001:01:C3,1111000002:02:C3");
}

TEST_F(ClientManageWindow, DeletingAChanceRemovesItsLines)
{
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one')");
    ExecPlain(db(), "insert into KHSaleChance (SaleChanceNo, ClientNo, Theme) values ('1111000001', 'C3', 'summer')");
    // The line belongs to the chance through SaleChanceNo. Left behind after the delete, it would
    // point to a chance that no longer exists.
    ExecPlain(db(), "insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo) values ('1111000001', 'G1')");
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 2);
    clickCell(w.tabs[2].grid, 0);
    // The question is asked inside trigger, so the Yes must be waiting before the delete starts.
    boxes->answerNext(mrYes);
    w.NDelete->trigger();
    EXPECT_EQ(count("select count(*) from KHSaleChance"), 0);
    EXPECT_EQ(count("select count(*) from KHSaleChanceDetail"), 0);
    EXPECT_EQ(w.tabs[2].rows->recordCount(), 0);
}

// Saving a stop writes two tables, a row in KHStop and StopFlag on the customer. Deleting the stop
// takes back only the first, so the flag still reads 1 at the end.
TEST_F(ClientManageWindow, AStopMarksTheCustomerStoppedAndItsDeleteKeepsTheMark)
{
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 6);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmKHStop*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->findChild<QPlainTextEdit*>("memReasons"), "closed");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());   // the dialog stays open
        // The save does not close this dialog, so the handler closes it to let the add action
        // finish.
        e->reject();
    });
    w.NAdd->trigger();
    EXPECT_EQ(count("select count(*) from KHStop where ClientNo = 'C3' and Reasons = 'closed'"), 1);
    EXPECT_EQ(count("select StopFlag from JBClient where ClientNo = 'C3'"), 1);

    clickCell(w.tabs[6].grid, 0);
    boxes->answerNext(mrYes);
    w.NDelete->trigger();
    EXPECT_EQ(count("select count(*) from KHStop"), 0);
    EXPECT_EQ(count("select StopFlag from JBClient where ClientNo = 'C3'"), 1);
}

TEST_F(ClientManageWindow, AFailingStopSaveLeavesNoRowAndTheFlagAsItWas)
{
    // The customer's row refuses every change.
    ExecPlain(db(), "create function refuse_change() returns trigger language plpgsql as "
                    "$$ begin raise exception 'customer locked'; end $$");
    // The trigger fires on updates only, so the window can still read and list the customers. The
    // stop save fails when it comes to set StopFlag on C3, and the KHStop row must not survive
    // that failure.
    ExecPlain(db(), "create trigger refuse_change before update on JBClient for each row execute function refuse_change()");
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 6);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmKHStop*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->findChild<QPlainTextEdit*>("memReasons"), "closed");
        // Emptied just before the save so that the single error counted below can come only from
        // it.
        boxes->clear();
        e->suibtSave->click();
        EXPECT_EQ(boxes->messagesOfKind(mbkError).size(), 1);
        EXPECT_TRUE(e->isVisible());
        // The reason typed is still unsaved, so a Yes is made ready for a question on closing.
        boxes->answerNext(mrYes);
        e->reject();
    });
    w.NAdd->trigger();
    EXPECT_EQ(count("select count(*) from KHStop"), 0);
    // StopFlag was never set for C3 and may be null; coalesce makes null and 0 count alike as not
    // stopped.
    EXPECT_EQ(count("select coalesce(StopFlag, 0) from JBClient where ClientNo = 'C3'"), 0);
}

// Adds two goods and one sale chance of C3 with a single line for G1. G2 is on no line yet, which
// leaves it free for a test to add.
class SaleChanceEditor : public ClientManageWindow {
protected:
    void SetUp() override
    {
        // The chance refers to customer C3, which the parent fixture inserts, so the parent's
        // set-up runs first.
        ClientManageWindow::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G1', 'g1', 'one', 5), "
                        "('G2', 'g2', 'two', 6)");
        ExecPlain(db(), "insert into KHSaleChance (SaleChanceNo, ClientNo, Theme, ChanceLevelNo) "
                        "values ('1111000001', 'C3', 'summer', '0000000001')");
        ExecPlain(db(), "insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice) values ('1111000001', 'G1', 5)");
    }
    // Opens a line's cell with a double click, types a figure and confirms it with Enter.
    static void typeCell(QTableWidget* t, int row, int column, const char* text)
    {
        // A cell scrolled out of sight cannot be hit by a click, so it is brought into view before
        // its position is taken.
        t->scrollToItem(t->item(row, column));
        const QPoint at = t->visualItemRect(t->item(row, column)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
        QLineEdit* editor = nullptr;   // the cell's open editor (closed ones wait to be freed)
        for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        // The old figure is selected so that typing replaces it instead of adding digits to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the closed editor goes
    }
    // Opens the only chance of C3 and runs the given steps on its dialog while the edit action is
    // still at work. Checks on the database therefore belong after this call, and steps has to
    // save or reject for itself.
    void editChance(TfrmClientManage& w, const std::function<void(TfrmKHSaleChance*)>& steps)
    {
        clickCustomer(w, "C3");
        clickTab(w, 2);
        clickCell(w.tabs[2].grid, 0);
        bool ran = false;
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmKHSaleChance*>(d);
            ASSERT_NE(e, nullptr);
            steps(e);
            ran = true;
        });
        w.NEdit->trigger();
        EXPECT_TRUE(ran);
    }
};

// Three pieces at our 10 make 30.00 and at their 9 make 27.00, so the line's difference is 3.00.
// With a single line the header's difference is the same.
TEST_F(SaleChanceEditor, OurTenAgainstTheirNineOnThreeGivesThreeOnLineAndHeader)
{
    TfrmClientManage w;
    w.show();
    editChance(w, [&](TfrmKHSaleChance* e) {
        ASSERT_EQ(e->dbgDetail->rowCount(), 1);
        e->resize(1400, 900);   // every column in sight
        typeCell(e->dbgDetail, 0, 2, "3");    // quantity
        typeCell(e->dbgDetail, 0, 4, "10");   // our price
        // The amount goes in before the price. 27 over a quantity of 3 is 9 a piece, so the price
        // typed next agrees with it and the amount stays 27.
        typeCell(e->dbgDetail, 0, 7, "27");   // their amount
        typeCell(e->dbgDetail, 0, 6, "9");    // their price
        // The seeded cost price of 5 times the quantity of 3.
        EXPECT_EQ(e->dbgDetail->item(0, 3)->text(), "15.00");   // cost amount, at its scale
        EXPECT_EQ(e->dbgDetail->item(0, 8)->text(), "3.00");
        EXPECT_EQ(e->dbgDetail->item(0, 4)->text(), "10.0000");   // a price at its scale
        EXPECT_TRUE(e->dbgDetail->item(0, 4)->textAlignment() & Qt::AlignRight);
        EXPECT_EQ(e->dbgDetail->horizontalHeaderItem(4)->text(), "我方报价\n单价");   // two levels, two lines
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    // Casting to text keeps each column's scale, so the comparison covers the stored decimals too:
    // four for the quantity, two for the amounts.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo || ':' || cast(Quantity as text) || ':' || "
                                "cast(WeAmount as text) || ':' || cast(ClientAmount as text) || ':' || "
                                "cast(DiffAmount as text), ',') from KHSaleChanceDetail").toString(),
              "G1:3.0000:30.00:27.00:3.00");
    EXPECT_EQ(ScalarQuery(db(), "select cast(DiffAmount as text) from KHSaleChance").toString(), "3.00");
}

TEST_F(SaleChanceEditor, ARepeatedGoodsIsRefusedAndTheLinesStay)
{
    TfrmClientManage w;
    w.show();
    editChance(w, [&](TfrmKHSaleChance* e) {
        boxes->clear();
        // G1 is already on the seeded line, so the call returns false, shows its message and
        // leaves the count at one.
        EXPECT_FALSE(e->addGoods("G1", "one", 5));
        EXPECT_EQ(boxes->messages(), QStringList{"【该商品】已存在"});
        EXPECT_EQ(e->dbgDetail->rowCount(), 1);
        EXPECT_TRUE(e->addGoods("G2", "two", 6));
        EXPECT_EQ(e->dbgDetail->rowCount(), 2);
        // The button deletes the current line, and row 0 is the old G1. A single save then has to
        // remove a stored line and insert a new one, which leaves G2 alone.
        e->dbgDetail->setCurrentCell(0, 0);
        QTest::mouseClick(e->btDeleteLine, Qt::LeftButton);
        e->suibtSave->click();
    });
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo, ',') from KHSaleChanceDetail").toString(), "G2");
}

TEST_F(SaleChanceEditor, CostsAreMaskedWithoutTheCostRight)
{
    // Operator 002 gets right types 1 to 4 on this window, enough to open the chance but not to
    // see its costs.
    ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select '002', r, ModuleId "
                    "from XTModule, (values (1), (2), (3), (4)) as v(r) where ModuleNo = 'frmClientManage'");
    ExecPlain(db(), "update JBClient set OperatorRight = 'P002P' where ClientNo = 'C3'");
    GOperatorNo = "002";
    GOperatorCode = "u002";
    TfrmClientManage w;
    w.show();
    editChance(w, [&](TfrmKHSaleChance* e) {
        // The columns stay in place and only their text is masked. The seeded line does hold a
        // cost price of 5, so the stars cannot be mistaken for an empty value.
        EXPECT_EQ(e->dbgDetail->item(0, 1)->text(), "******");
        EXPECT_EQ(e->dbgDetail->item(0, 3)->text(), "******");
        e->reject();
    });
}

TEST_F(ClientManageWindow, TheChangeLogTabIsReadOnly)
{
    // The log row is written straight into the table, as the tab itself offers no way to add one.
    ExecPlain(db(), "insert into KHOPChange (KHOPChangeNo, ClientNo, ChangeType) values ('1111000001', 'C3', '共享')");
    TfrmClientManage w;
    w.show();
    clickCustomer(w, "C3");
    clickTab(w, 7);
    EXPECT_EQ(w.tabs[7].rows->recordCount(), 1);
    // Add and delete follow the current tab: both are off on the log, and delete comes back on the
    // contact tab.
    EXPECT_FALSE(w.NAdd->isEnabled());
    EXPECT_FALSE(w.NDelete->isEnabled());
    clickTab(w, 0);
    EXPECT_TRUE(w.NDelete->isEnabled());
    // The caption changes with the tab as well and names the kind of record that would be deleted.
    EXPECT_EQ(w.NDelete->text(), "删除 联系记录");
}

} // namespace
