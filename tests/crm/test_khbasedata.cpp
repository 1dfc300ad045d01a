// The customer-relation type tables window: ten pages chosen in a list, each read
// once, with its own editor; system rows and rows in use stay.
#include "system/AdminServices.h"
#include "ActionRun.h"
#include "BaseDataTest.h"
#include "DataSet.h"
#include "Grid/BrimGrid.h"
#include "KHBaseData.h"
#include "TestServer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the window of customer-relation type tables, where a list chooses one of ten pages and
// each page keeps its own data set, grid and count of loads. Tests choose a page, click a row by a
// field's value and run the add or delete action, then compare the table with the page's rows.
// Handlers for the editor and answers to questions are registered before the action, because both
// are used while it runs. The cases cover loading at first choice, refused deletes, and saves the
// editor must turn down without closing.
class KHBaseDataWindow : public testsupport::BaseDataTest {
protected:
    // Picks a page in the data-type list as the clerk does: Alt+Down opens the list,
    // a click on the item chooses it.
    static void choosePage(TfrmKHBaseData& w, int index)
    {
        QComboBox* combo = w.suicmbDataType;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = combo->view();
        // The click below goes to the list's viewport and proves nothing unless the list is really
        // open.
        ASSERT_TRUE(list->isVisible());
        const QRect item = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // Finds the row in the page's data set and clicks the same row number in the grid, so it
    // relies on both having the same order. The first match wins; a missing value fails the test
    // without stopping it.
    static void clickRow(TfrmKHBaseData& w, const QString& field, const QString& value)
    {
        TfrmKHBaseData::Page& p = w.pageList[w.currentPage()];
        const int f = p.rows->fieldIndex(field);
        for (int r = 0; r < p.rows->recordCount(); ++r)
            if (p.rows->valueAt(r, f).toString() == value) {
                int column = 0;
                // Hidden columns have no area to click, so the first visible one is used.
                while (p.grid->isColumnHidden(column))
                    ++column;
                const QRect cell = p.grid->visualRect(p.grid->model()->index(r, column));
                QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        ADD_FAILURE() << "no row " << qPrintable(value);
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
};

// A page is read when it is first chosen, not with the window: page 9 starts at 0 loads, goes to 1
// when chosen, and is still at 1 after a visit to page 1 and back.
TEST_F(KHBaseDataWindow, ChoosingATypeShowsItsPageAndReadsItOnce)
{
    TfrmKHBaseData w;
    w.show();
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.pageList[9].loads, 0);
    choosePage(w, 9);
    EXPECT_EQ(w.suicmbDataType->currentText(), "回访类型");
    EXPECT_EQ(w.currentPage(), 9);
    EXPECT_EQ(w.pageList[9].loads, 1);
    EXPECT_EQ(w.pageList[9].rows->recordCount(), 2);
    choosePage(w, 1);
    choosePage(w, 9);
    EXPECT_EQ(w.pageList[9].loads, 1);
}

TEST_F(KHBaseDataWindow, ASystemRowIsRefusedBeforeAnyQuestion)
{
    TfrmKHBaseData w;
    w.show();
    choosePage(w, 6);
    clickRow(w, "CMeansName", "电话");
    RUN_ACTION(w.bDeleteOrder);
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"系统默认，不能删除"});
    // The error is the only box shown, so no question about deleting came before it.
    EXPECT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(count("select count(*) from KHContactMeans where CMeansName = '电话'"), 1);
}

TEST_F(KHBaseDataWindow, AKindInUseStaysAndAFreeOneGoes)
{
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'c1', 'One')");
    // The contact refers to kind 0000000002, the row 业务洽谈 clicked below, and that keeps the kind
    // from being deleted.
    ExecPlain(db(), "insert into KHContact (ContactNo, ClientNo, CKindNo) values ('1111000001', 'C1', '0000000002')");
    TfrmKHBaseData w;
    w.show();
    choosePage(w, 7);
    clickRow(w, "CKindNAme", "业务洽谈");
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bDeleteOrder);
    // The question comes first and is answered Yes; the refusal follows it, so the last message is
    // the one to check.
    EXPECT_EQ(boxes->messages().last(), "该记录可能已经发生业务关系！不能删除");
    EXPECT_EQ(count("select count(*) from KHContactKind"), 3);
    EXPECT_EQ(w.pageList[7].rows->recordCount(), 3);

    // The messages of the refused delete are dropped so that the exact list below holds only those
    // of the second one.
    boxes->clear();
    clickRow(w, "CKindNAme", "售后跟进");
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bDeleteOrder);
    // For a free row the question is the only message; the table and the page then both go from
    // three rows to two.
    EXPECT_EQ(boxes->messages(), QStringList{"确实要删除该资料吗？"});
    EXPECT_EQ(count("select count(*) from KHContactKind"), 2);
    EXPECT_EQ(w.pageList[7].rows->recordCount(), 2);
}

// The same steps run for pages 1 to 9, each with its own table and name field. One window serves
// all cases, so every editor opens after the others have been used and must still write to its own
// table.
TEST_F(KHBaseDataWindow, EachPageAddsThroughItsOwnEditor)
{
    const struct {
        int page;
        const char* code;   // nullptr: the table has no code
        const char* name;
        const char* table;
        const char* nameField;
    } cases[] = {
        {1, "09", "Fair", "KHBSourece", "KHSoureceName"},
        {2, "09", "Lost", "KHBStatus", "KHStatusNAme"},
        {3, nullptr, "Government", "KHBClientKind", "ClientKindName"},
        {4, nullptr, "Logistics", "KHBIndustry", "IndustryName"},
        {5, nullptr, "Fair credit", "KHBCreditLevel", "CreaditNAme"},
        {6, nullptr, "Text message", "KHContactMeans", "CMeansName"},
        {7, nullptr, "Complaint", "KHContactKind", "CKindNAme"},
        {8, nullptr, "Top", "KHBChanceLevel", "ChanceLeveName"},
        {9, nullptr, "Mail", "KHBInterviewType", "InteviewTypeName"},
    };
    TfrmKHBaseData w;
    w.show();
    for (const auto& c : cases) {
        choosePage(w, c.page);
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmKHTypeEdit*>(d);
            ASSERT_NE(e, nullptr) << c.page;
            // A null code marks a page whose editor is given no code, so only the name and the
            // memo are typed there.
            if (c.code)
                QTest::keyClicks(e->edtCode, c.code);
            QTest::keyClicks(e->edtName, c.name);
            QTest::keyClicks(e->edtMemo, "note");
            e->suibtSave->click();
        });
        RUN_ACTION(w.bAdd);
        // Table and field names cannot be bound as parameters, so they are put into the text; the
        // name being looked up is bound as a value.
        EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select Memo from %1 where %2 = ?").arg(c.table, c.nameField),
                              {QString::fromUtf8(c.name)})
                      .toString(),
                  "note")
            << c.page;
        // After the save the new row is also the current one in the list.
        EXPECT_EQ(w.currentValue(c.nameField).toString(), QString::fromUtf8(c.name)) << c.page;
    }
}

TEST_F(KHBaseDataWindow, ASourceWithoutCodeIsNotSaved)
{
    TfrmKHBaseData w;
    w.show();
    choosePage(w, 1);
    bool ran = false;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmKHTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        // Only the name is typed, which leaves the code as the one thing missing.
        QTest::keyClicks(e->edtName, "Fair");
        e->suibtSave->click();
        ran = true;
        EXPECT_FALSE(boxes->messages().isEmpty());
        EXPECT_TRUE(boxes->messages().first().contains("客户来源编号")) << qPrintable(boxes->messages().first());
        EXPECT_TRUE(e->isVisible());
        // The entry is still unsaved, so a Yes is made ready for a question on closing.
        boxes->answerNext(mrYes);
        e->reject();
    });
    RUN_ACTION(w.bAdd);
    EXPECT_TRUE(ran);
    // The table still has the three rows it came with.
    EXPECT_EQ(count("select count(*) from KHBSourece"), 3);
}

TEST_F(KHBaseDataWindow, ADuplicateNameKeepsTheEditorEditing)
{
    // Names are unique ignoring case.
    ExecPlain(db(), "insert into KHContactMeans (CMeansNo, CMeansName) values ('1111000001', 'Fax')");
    TfrmKHBaseData w;
    w.show();
    choosePage(w, 6);
    bool ran = false;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmKHTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtName, "FAX");
        boxes->clear();
        e->suibtSave->click();
        ran = true;
        EXPECT_EQ(boxes->messagesOfKind(mbkError).size(), 1);
        EXPECT_TRUE(e->isVisible());
        // A failed save must leave the data set in its edit state; back in Browse, the clerk's
        // entry could not be corrected and saved again.
        EXPECT_NE(e->dtsBaseInfo->state(), DataSet::State::Browse);
        boxes->answerNext(mrYes);
        e->reject();
    });
    RUN_ACTION(w.bAdd);
    EXPECT_TRUE(ran);
    // The four include the Fax row inserted above; FAX did not become a fifth.
    EXPECT_EQ(count("select count(*) from KHContactMeans"), 4);
}

// The window reads the clerk's rights when it opens; a delete right the administrator
// takes meanwhile is still held by the open window's action, and the delete itself
// refuses it with the window's words: the row stays.
TEST_F(KHBaseDataWindow, ADeleteRightTakenWhileTheWindowIsOpenIsRefused)
{
    testsupport::LogInOperator(db(), "002", "u002", false);
    // The cross join pairs the window's main module row with every right in XTSysRight, so
    // operator 002 starts with all of them.
    ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select '002', r.RightTypeNo, m.ModuleId "
                    "from XTModule m cross join XTSysRight r where m.ModuleNo = 'frmKHBaseData' and m.IsMain = 1");
    TfrmKHBaseData w;
    w.show();
    // The test means something only if the open window did grant the delete at first.
    ASSERT_TRUE(w.bDeleteOrder->isEnabled());
    choosePage(w, 7);
    // Only the delete right is taken, found by its name, and the window is not told of it.
    ExecPlain(db(), "delete from XTOPRight where UserNo = '002' and RightTypeNo = "
                    "(select RightTypeNo from XTSysRight where AsRightName = 'bDelete')");
    clickRow(w, "CKindNAme", "售后跟进");
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bDeleteOrder);
    // The question still appears and gets its Yes; the refusal comes after it, from the delete
    // itself.
    EXPECT_EQ(boxes->messages().last(), NoRightText());
    EXPECT_EQ(count("select count(*) from KHContactKind"), 3);
    EXPECT_EQ(w.pageList[7].rows->recordCount(), 3);
}

} // namespace
