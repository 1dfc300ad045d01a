// The goods pickers: marked goods travel to the owner as WM_GOODS_PICKED in the
// order they were marked; the single picker of the goods routine.
#include "BaseDataTest.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "Grid/BrimGrid.h"
#include "InjectionStrings.h"
#include "PagedQueryModel.h"
#include "SelectGoods.h"
#include "SelectStore.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A window that receives the picked goods, as a document window does.
class Receiver : public QWidget {
public:
    // One pair per message in order of arrival: the goods key as a number, then 1 while more may
    // follow or 2 on the last goods.
    QList<QPair<qint32, int>> got;

protected:
    bool event(QEvent* e) override
    {
        // The event number is asked for at run time, and the cast below is valid only once the
        // type has matched.
        if (e->type() == GoodsPickedEventType()) {
            auto* p = static_cast<TGoodsPickedEvent*>(e);
            got << qMakePair(p->wParam, p->lParam);
            return true;
        }
        // Everything else must go on to QWidget, or the window would stop handling its ordinary
        // events.
        return QWidget::event(e);
    }
};

class GoodsPicker : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // AutoCode is the path from the top: the parent's 11110001 followed by the type's own
        // 11110002 gives 1111000111110002.
        ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
                        "('11110001', '01', 'Hardware', 0, '11110001'), "
                        "('11110002', '0101', 'Screws', 11110001, '1111000111110002')");
        // A004 is stopped and also an assembly, A002 is an assembly still in use, and A005 has an
        // empty key. The filter cases tell the conditions apart by these rows.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, StopFlag, CombineFlag) values "
                        "('1111000001', 'A001', 'Screw M6', '11110002', 0, 0), "
                        "('1111000002', 'A002', 'Hex key', '11110001', 0, 1), "
                        "('1111000003', 'A003', 'Bolt', '11110001', 0, 0), "
                        "('1111000004', 'A004', 'Nut', '11110002', 1, 1), "
                        "('', 'A005', 'Keyless', '11110001', 0, 0)");
    }

    // A picker owned by the receiver, shown, with its rows in key order.
    std::unique_ptr<TfrmSelectGoods> openPicker(const QString& where = {})
    {
        // The picker has the receiver as owner and is held by a unique_ptr too. That works because
        // it is destroyed at the end of the test, before the receiver, and a deleted widget leaves
        // its parent's list.
        std::unique_ptr<TfrmSelectGoods> s(NewGoodsPicker(&receiver));
        // Conditions have to be set before show, which loads the rows.
        s->strWhereSelect = where;
        s->show();
        // The mouse clicks below aim at cell positions, so the window must really be on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        return s;
    }

    // Finds a row by its key, so that the tests do not depend on the display order. An empty key
    // is a legal search and finds the Keyless row; -1 means that the key is not listed.
    static int rowOf(TfrmSelectGoods& s, const QString& key)
    {
        for (int r = 0; r < s.rowCount(); ++r)
            if (s.valueAt(r, "GoodsNo").toString() == key)
                return r;
        return -1;
    }

    // Marks a row the way the operator does: a click on it.
    static void clickRow(TfrmSelectGoods& s, int row)
    {
        // The row number belongs to the source model while the grid shows the proxy, so the index
        // is mapped before its position is asked for.
        const QModelIndex i = s.dbgSelect->proxy()->mapFromSource(s.dbgSelect->sourceModel()->index(row, 1));
        // Without scrolling first, a row outside the visible part would give a point that the
        // viewport does not show.
        s.dbgSelect->scrollTo(i);
        QTest::mouseClick(s.dbgSelect->viewport(), Qt::LeftButton, {}, s.dbgSelect->visualRect(i).center());
    }

    // A member of the fixture, so it outlives the pickers that the tests hold as locals.
    Receiver receiver;
};

// ---------------------------------------------------------------- picking

enum class Finish { SelectButton, Enter, DoubleClick };

struct PickCase {
    const char* name;
    QStringList marked;        // keys clicked, in order (a key twice takes its mark away)
    const char* current;       // key of the current row before finishing ("" keeps the first row)
    Finish finish;
    QList<QPair<qint32, int>> expected;
    // The expected intChangeTap after the pick: 1 when finished by Enter, 2 by the button or a
    // double click. It is 0 on opening.
    int tap;
};

class GoodsPick : public GoodsPicker, public ::testing::WithParamInterface<PickCase> {};

TEST_P(GoodsPick, SendsTheMarkedGoodsInTheOrderTheyWereMarked)
{
    const PickCase& c = GetParam();
    auto s = openPicker();
    EXPECT_EQ(s->intChangeTap, 0);
    // Without a condition all five goods are listed, the stopped one and the keyless one included.
    ASSERT_EQ(s->rowCount(), 5);
    for (const QString& key : c.marked)
        clickRow(*s, rowOf(*s, key));
    // Moves the cursor without marking the row, which is what separates the Enter cases from
    // clicked rows.
    if (*c.current)
        s->setCurrentRow(rowOf(*s, QString::fromLatin1(c.current)));
    switch (c.finish) {
    case Finish::SelectButton:
        s->suibtSelect->click();
        break;
    case Finish::Enter:
        QTest::keyClick(s->dbgSelect, Qt::Key_Return);
        break;
    case Finish::DoubleClick: {
        const QModelIndex i = s->dbgSelect->proxy()->mapFromSource(
            s->dbgSelect->sourceModel()->index(rowOf(*s, QString::fromLatin1(c.current)), 1));
        const QPoint at = s->dbgSelect->visualRect(i).center();
        // A real double click reaches the grid as a click and then a double click, so both are
        // sent to the same point. Together they must leave the row picked once: 1111000004 is
        // expected a single time, after the marked 1111000001.
        QTest::mouseClick(s->dbgSelect->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->dbgSelect->viewport(), Qt::LeftButton, {}, at);
        break;
    }
    }
    EXPECT_EQ(receiver.got, c.expected);
    EXPECT_EQ(s->intChangeTap, c.tap);
    // Each way of finishing also hides the picker.
    EXPECT_FALSE(s->isVisible());
    // The row under the cursor is the dialog's own answer as well.
    EXPECT_TRUE(s->blnSelect);
}

// Two cases show the rules best. Clicks on 1, 2, 1, 3 leave marks on 2 and 3, so 2 goes out with 1
// and 3 with 2. Enter adds the current row at the end if it is unmarked, but a marked one keeps
// its place: marks on 2 and 1 with the cursor on 2 send 2, then 1. When the last mark has an empty
// key no message with 2 is sent, so a receiver cannot count on one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsPick,
    ::testing::Values(
        PickCase{"three_marked_then_select", {"1111000003", "1111000001", "1111000002"}, "", Finish::SelectButton,
                 {{1111000003, 1}, {1111000001, 1}, {1111000002, 2}}, 2},
        PickCase{"a_mark_taken_away", {"1111000001", "1111000002", "1111000001", "1111000003"}, "", Finish::SelectButton,
                 {{1111000002, 1}, {1111000003, 2}}, 2},
        PickCase{"enter_on_an_unmarked_row", {}, "1111000002", Finish::Enter, {{1111000002, 2}}, 1},
        PickCase{"enter_adds_the_current_row_last", {"1111000003", "1111000001"}, "1111000004", Finish::Enter,
                 {{1111000003, 1}, {1111000001, 1}, {1111000004, 2}}, 1},
        PickCase{"enter_on_a_marked_row_sends_it_once", {"1111000002", "1111000001"}, "1111000002", Finish::Enter,
                 {{1111000002, 1}, {1111000001, 2}}, 1},
        PickCase{"an_empty_key_is_passed_over", {"1111000001", "", "1111000003"}, "", Finish::SelectButton,
                 {{1111000001, 1}, {1111000003, 2}}, 2},
        PickCase{"an_empty_key_marked_last_leaves_no_last_message", {"1111000001", ""}, "", Finish::SelectButton,
                 {{1111000001, 1}}, 2},
        PickCase{"double_click_on_an_unmarked_row", {"1111000001"}, "1111000004", Finish::DoubleClick,
                 {{1111000001, 1}, {1111000004, 2}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsPicker, SelectWithoutAMarkSendsNothing)
{
    auto s = openPicker();
    // The cursor alone is no mark: nothing is sent and the tap stays 0, yet returnKeyValue still
    // holds the key of this row.
    s->setCurrentRow(rowOf(*s, "1111000002"));
    s->suibtSelect->click();
    EXPECT_TRUE(receiver.got.isEmpty());
    EXPECT_EQ(s->intChangeTap, 0);
    EXPECT_EQ(s->returnKeyValue, "1111000002");
    EXPECT_FALSE(s->isVisible());
}

TEST_F(GoodsPicker, EachGoodsIsHandledBeforeTheNextIsSent)
{
    // The receiver sees the goods one by one, synchronously, while the pick runs.
    auto s = openPicker();
    int sentBeforeSelectReturned = -1;
    for (const char* key : {"1111000001", "1111000002"})
        clickRow(*s, rowOf(*s, key));
    // Qt calls slots in the order they were connected, so this one runs after the picker's own.
    // Had the goods been posted instead of sent, the receiver would still be empty here.
    QObject::connect(s->suibtSelect, &QPushButton::clicked, s.get(),
                     [&] { sentBeforeSelectReturned = int(receiver.got.size()); });
    s->suibtSelect->click();
    EXPECT_EQ(sentBeforeSelectReturned, 2);
}

TEST_F(GoodsPicker, ShowingAgainStartsWithoutMarksAndWithTapZero)
{
    auto s = openPicker();
    clickRow(*s, rowOf(*s, "1111000001"));
    s->suibtSelect->click();
    EXPECT_EQ(s->intChangeTap, 2);
    // Emptied so that the last check sees only what the second showing sends.
    receiver.got.clear();
    // The same picker object is shown again; showing is what resets the tap and the marks left
    // from the first pick.
    s->show();
    EXPECT_EQ(s->intChangeTap, 0);
    EXPECT_TRUE(s->markedRows().isEmpty());
    s->suibtSelect->click();
    EXPECT_TRUE(receiver.got.isEmpty());
}

TEST_F(GoodsPicker, MarksSurviveASortAndASearchClearsThem)
{
    auto s = openPicker();
    clickRow(*s, rowOf(*s, "1111000003"));
    clickRow(*s, rowOf(*s, "1111000001"));
    s->dbgSelect->sortByTitle(s->pagedSelect->fieldIndex("GoodsName"));
    // Rows are looked up again after the sort, since their numbers may have changed. The marks
    // must still name the same goods in the order of the clicks, 3 before 1.
    EXPECT_EQ(s->markedRows(), (QList<int>{rowOf(*s, "1111000003"), rowOf(*s, "1111000001")}));
    // "A00" matches all five codes, so the marks go because of the search itself and not because
    // their rows are no longer listed.
    s->suiCodeWhere->setText("A00");
    s->siobtQuery->click();
    EXPECT_TRUE(s->markedRows().isEmpty());
}

// code is the text handed over as both code and name; where is the caller's own SQL condition,
// which goes with it.
struct WhereCase {
    const char* name;
    const char* code;
    const char* where;
    QStringList expected;
};

class GoodsPickerRows : public GoodsPicker, public ::testing::WithParamInterface<WhereCase> {};

TEST_P(GoodsPickerRows, OpensOnTheTypedTextInsideTheCallersCondition)
{
    const WhereCase& c = GetParam();
    std::unique_ptr<TfrmSelectGoods> s(NewGoodsPicker(&receiver));
    // All three values are set before show, as the opening query uses them.
    s->strCodeFieldValue = QString::fromUtf8(c.code);
    s->strNameFieldValue = QString::fromUtf8(c.code);
    s->strWhereSelect = QString::fromUtf8(c.where);
    s->show();
    QStringList keys;
    for (int r = 0; r < s->rowCount(); ++r)
        keys << s->valueAt(r, "GoodsNo").toString();
    // Sorted as text, so an empty key comes first in the expected lists.
    keys.sort();
    EXPECT_EQ(keys, c.expected);
}

// The component condition does not mention StopFlag, so the stopped 1111000004 stays in. "key"
// finds Hex key and also Keyless, so case does not matter. The condition is SQL and is applied as
// such, while the quote in the typed text is only compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsPickerRows,
    ::testing::Values(WhereCase{"documents_leave_stopped_goods_out", "", " coalesce(a.StopFlag,0)=0",
                                {"", "1111000001", "1111000002", "1111000003"}},
                      WhereCase{"components_are_assemblies_only", "", " CombineFlag=1 ", {"1111000002", "1111000004"}},
                      WhereCase{"code_or_name_contains_the_text", "key", " coalesce(a.StopFlag,0)=0",
                                {"", "1111000002"}},
                      WhereCase{"a_quote_is_plain_text", "A00' or '1'='1", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsPicker, HostileTextsFindNothing)
{
    for (const QString& v : testsupport::InjectionStrings()) {
        SCOPED_TRACE(v.toStdString());
        std::unique_ptr<TfrmSelectGoods> s(NewGoodsPicker(&receiver));
        // Each text takes both ways in: handed over before opening, then typed into the search
        // field.
        s->strCodeFieldValue = v;
        s->show();
        EXPECT_EQ(s->rowCount(), 0);
        s->suiCodeWhere->setText(v);
        s->siobtQuery->click();
        EXPECT_EQ(s->rowCount(), 0);
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods").toInt(), 5);
    EXPECT_TRUE(ScalarQuery(db(), "select to_regclass('jbuser') is not null").toBool());
}

TEST_F(GoodsPicker, TheCategoryTreeIsReadInOnePassByItsPaths)
{
    auto s = openPicker();
    // The tree has a single top item, and the categories hang below it: Hardware, then Screws
    // inside Hardware.
    ASSERT_EQ(s->suiTreeSelect->topLevelItemCount(), 1);
    QTreeWidgetItem* root = s->suiTreeSelect->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "Hardware");
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), "Screws");
    // The handler is called directly with the item. Screws holds Screw M6 and the stopped Nut,
    // which makes two rows.
    s->suiTreeSelectClick(root->child(0)->child(0));
    EXPECT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->strRightModuleNo, "frmGoodsInfo");
    EXPECT_EQ(s->AddEditSQL, "SQLGoods");
}

// ---------------------------------------------------------------- single picker

TEST_F(GoodsPicker, TheGoodsRoutineOpensTheSinglePickerOnItsOwnRows)
{
    DataSet ds;
    QStringList offered;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelectGoodsOne*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->windowTitle(), "选择商品");
        EXPECT_EQ(s->suiTreeSelect->topLevelItem(0)->childCount(), 1);
        for (int r = 0; r < s->rowCount(); ++r)
            offered << s->valueAt(r, "GoodsNo").toString();
        // offered is still in row order here, so a position in it is a row number. That is why it
        // is sorted only after the pick.
        s->setCurrentRow(int(offered.indexOf("1111000003")));
        s->suibtSelect->click();
    });
    EXPECT_TRUE(FindOrPickGoods("GoodsCode", "A00", "", ds));
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"", "1111000001", "1111000002", "1111000003"}));   // the stopped goods left out
    EXPECT_EQ(ds.value("GoodsName").toString(), "Bolt");
    EXPECT_TRUE(FindOrPickGoods("GoodsCode", "a002", "", ds));   // exact code: no dialog
    // Still 1 from the first call, so the exact code, typed in lower case, opened nothing.
    EXPECT_EQ(modalShown, 1);
}

// systemUser chooses who is logged in, and add chooses between the add and the change button.
struct RefusalCase {
    const char* name;
    bool systemUser;
    bool add;
};

class GoodsPickerOneRights : public GoodsPicker, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GoodsPickerOneRights, NeitherAddsNorChangesAndTellsOthersWhy)
{
    const RefusalCase& c = GetParam();
    // The login comes before the picker is created, so the picker meets the operator under test
    // from the start.
    testsupport::LogInOperator(db(), c.systemUser ? "S01" : "T01", c.systemUser ? "boss" : "clerk", c.systemUser);
    GOperatorName.clear();
    TfrmSelectGoodsOne s;
    s.show();
    (c.add ? s.suibtAdd : s.suibtEdit)->click();
    EXPECT_EQ(modalShown, 0);
    // Both kinds of user are refused, but only the ordinary operator is given a message; for the
    // system user the button does nothing visible.
    if (c.systemUser)
        EXPECT_TRUE(boxes->messages().isEmpty());
    else
        EXPECT_EQ(boxes->messages(), QStringList{"对不起，您没有权限使用该功能，请与后台管理员联系"});
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods").toInt(), 5);
}

// The four cases cover both buttons for both kinds of user.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsPickerOneRights,
                         ::testing::Values(RefusalCase{"add_by_an_operator", false, true},
                                           RefusalCase{"change_by_an_operator", false, false},
                                           RefusalCase{"add_by_a_system_user", true, true},
                                           RefusalCase{"change_by_a_system_user", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
