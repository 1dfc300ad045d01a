// The operator windows through the clerk's door: the password change dialog and the
// rights editor, driven by keys and clicks.
#include "system/AdminServices.h"
#include "BaseDataTest.h"
#include "Operators.h"
#include "TestHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Adds an ordinary operator to the base data: 002, code clerk, password "old", SystemFlag 0. The
// tests set him against 001, whom the rights editor treats as a system operator. Message boxes are
// read from boxes, so a test compares their texts instead of closing them.
class OperatorWindows : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // HashPassword runs inside the SQL, so the stored value has the form that
        // CheckUserPassword compares with later.
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('002', 'clerk', '文员', HashPassword('old'), 0)");
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
    // to the table itself. The cell needs an item, since item() gives null for an empty one.
    static void clickCell(QTableWidget* g, int row, int column)
    {
        const QRect r = g->visualItemRect(g->item(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The search is recursive because the groups lie below the root node, and it gives null where
    // no node bears exactly this name.
    static QTreeWidgetItem* groupNamed(QTreeWidget* t, const QString& name)
    {
        const auto found = t->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// One attempt at a new password: what is typed into the three fields, whether the password
// changes, and the text of the single box that must appear.
struct PasswordWindowCase {
    const char* name;
    const char* oldPw;
    const char* newPw;
    const char* confirm;
    bool changed;
    const char* box;
};

TEST_F(OperatorWindows, PasswordChangeCases)
{
    const PasswordWindowCase cases[] = {
        {"changed, with a quote", "old", "it's", "it's", true, "修改成功！"},
        {"wrong old", "bad", "x", "x", false, "您输入的旧密码不正确"},
        {"confirmation differs in case", "old", "Abc", "abc", false, "您输入新密码与新密码确认不一致"},
    };
    GOperatorNo = "002";
    GOperatorCode = "clerk";
    for (const auto& c : cases) {
        // The first case does change the password, so each case starts again from "old"; otherwise
        // the later ones would fail on the wrong field.
        ExecPlain(db(), "update JBUser set PassWord = HashPassword('old') where UserNo = '002'");
        boxes->clear();
        TfrmChangePasswoed w;
        w.show();
        QTest::keyClicks(w.edtOld, c.oldPw);
        QTest::keyClicks(w.edtNew, c.newPw);
        QTest::keyClicks(w.edtConfirm, c.confirm);
        QTest::mouseClick(w.suibtSAve, Qt::LeftButton);
        // Checked from both sides: the new password is accepted exactly when the change went
        // through, and the old one exactly when it did not. For "Abc" confirmed as "abc" the old
        // one must still hold.
        EXPECT_EQ(CheckUserPassword(db(), "clerk", c.newPw), c.changed) << c.name;
        EXPECT_EQ(CheckUserPassword(db(), "clerk", "old"), !c.changed) << c.name;
        ASSERT_EQ(boxes->messages().size(), 1) << c.name;
        EXPECT_EQ(boxes->messages().first(), QString::fromUtf8(c.box)) << c.name;
        // The window closes itself after a change and stays open after a refusal, so that the
        // entry can be corrected.
        EXPECT_EQ(w.isVisible(), !c.changed) << c.name;
    }
}

TEST_F(OperatorWindows, RightsEditorRefusesAnOperatorWhoIsNoSystemUser)
{
    // Here the clerk is the one at work, not only the one whose rights are edited; that is what
    // makes the editor refuse to open.
    GOperatorNo = "002";
    GOperatorCode = "clerk";
    TfrmUserRightEdit w;
    w.strOPN0 = "002";
    w.show();
    EXPECT_FALSE(w.opened());
    EXPECT_EQ(boxes->messages(), QStringList{OnlySystemUserText()});
    EXPECT_EQ(w.suiTreeGroup->topLevelItemCount(), 0);
}

TEST_F(OperatorWindows, RightsEditorGrantsTheShownRightsToTickedModules)
{
    TfrmUserRightEdit w;
    w.strOPN0 = "002";
    w.strOPCode = "clerk";
    w.strOPName = "文员";
    w.show();
    ASSERT_TRUE(w.opened());
    // The root node loads nothing.
    w.suiTreeGroupClick(w.suiTreeGroup->topLevelItem(0));
    EXPECT_EQ(w.dbgModule->rowCount(), 0);
    // The handler is called directly with the node, so the tree need not be expanded or scrolled
    // for a click.
    QTreeWidgetItem* purchasing = groupNamed(w.suiTreeGroup, "采购管理");
    ASSERT_TRUE(purchasing);
    w.suiTreeGroupClick(purchasing);
    ASSERT_GT(w.dbgModule->rowCount(), 3);
    ASSERT_GT(w.dbgGroupRight->rowCount(), 3);
    // Ticking a right in view mode does nothing; in grant mode without a ticked module
    // it is refused.
    QTest::mouseClick(w.spbtView, Qt::LeftButton);
    // The button switches the editor from viewing to granting, which intViewFlag shows as 2.
    EXPECT_EQ(w.intViewFlag, 2);
    clickCell(w.dbgGroupRight, 1, 1);
    EXPECT_EQ(boxes->messages(), QStringList{"请选择授权模块名"});
    EXPECT_EQ(w.dbgGroupRight->item(1, 1)->checkState(), Qt::Unchecked);
    // Tick the first two modules, then the add right: the view right comes with it.
    clickCell(w.dbgModule, 0, 1);
    clickCell(w.dbgModule, 1, 1);
    // The second tick left row 1 current. Row 0, the other ticked module, is made current before
    // the right is set, so the right goes to the ticked modules and not just to the current one.
    w.dbgModule->setCurrentCell(0, 0);
    clickCell(w.dbgGroupRight, 1, 1);
    EXPECT_EQ(w.dbgGroupRight->item(0, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(w.dbgGroupRight->item(1, 1)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.blnChange);
    QTest::mouseClick(w.spbtSave, Qt::LeftButton);
    // Two ticked modules times two rights, view and add, give 4 rows over 2 distinct modules.
    EXPECT_EQ(count("select count(*) from XTOPRight where UserNo = '002'"), 4);
    EXPECT_EQ(count("select count(distinct ModuleId) from XTOPRight where UserNo = '002'"), 2);
    // Unticking the view right unticks every right.
    clickCell(w.dbgGroupRight, 0, 1);
    for (int r = 0; r < w.dbgGroupRight->rowCount(); ++r)
        EXPECT_EQ(w.dbgGroupRight->item(r, 1)->checkState(), Qt::Unchecked);
}

TEST_F(OperatorWindows, ASystemOperatorShowsEveryRightAndCannotBeGranted)
{
    TfrmUserRightEdit w;
    w.strOPN0 = "001";
    w.strOPCode = "001";
    w.show();
    w.suiTreeGroupClick(groupNamed(w.suiTreeGroup, "销售管理"));
    for (int r = 0; r < w.dbgGroupRight->rowCount(); ++r)
        EXPECT_EQ(w.dbgGroupRight->item(r, 1)->checkState(), Qt::Checked);
    QTest::mouseClick(w.spbtView, Qt::LeftButton);
    // The refusal leaves the flag at 1, so the editor is still in view mode.
    EXPECT_EQ(w.intViewFlag, 1);
    EXPECT_EQ(boxes->messages(), QStringList{"系统管理员拥有全部权限，不需要授权"});
}

TEST_F(OperatorWindows, MovingToAnotherModuleAfterAChangeAsksOnceAndNoDiscards)
{
    TfrmUserRightEdit w;
    w.strOPN0 = "002";
    w.strOPCode = "clerk";
    w.show();
    w.suiTreeGroupClick(groupNamed(w.suiTreeGroup, "采购管理"));
    QTest::mouseClick(w.spbtView, Qt::LeftButton);
    clickCell(w.dbgModule, 0, 1);
    clickCell(w.dbgModule, 1, 1);
    w.dbgModule->setCurrentCell(0, 0);
    clickCell(w.dbgGroupRight, 2, 1);
    boxes->clear();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    boxes->answerNext(mrNo);
    clickCell(w.dbgModule, 2, 0);   // another module
    EXPECT_EQ(boxes->messages(), QStringList{"权限设置已改变！要保存设置吗？"});
    EXPECT_FALSE(w.blnChange);
    // Answering no also takes the ticks off modules 0 and 1, so a later right cannot reach them by
    // accident.
    for (int r = 0; r < w.dbgModule->rowCount(); ++r)
        EXPECT_EQ(w.dbgModule->item(r, 1)->checkState(), Qt::Unchecked) << r;
    EXPECT_EQ(count("select count(*) from XTOPRight"), 0);
    // The box list was not cleared, so a size of still 1 means that this second move asked
    // nothing.
    clickCell(w.dbgModule, 3, 0);   // no change since: no question
    EXPECT_EQ(boxes->messages().size(), 1);
}

TEST_F(OperatorWindows, FindWithoutMatchStaysOnTheLastModule)
{
    TfrmUserRightEdit w;
    w.strOPN0 = "002";
    w.strOPCode = "clerk";
    w.show();
    w.suiTreeGroupClick(groupNamed(w.suiTreeGroup, "采购管理"));
    QTest::keyClicks(w.suiEdtModlueName, "zzz");
    QTest::keyClick(w.suiEdtModlueName, Qt::Key_Return);
    // No module name contains "zzz", so the search runs through the list and leaves the last row
    // current instead of going back to where it began.
    EXPECT_EQ(w.dbgModule->currentRow(), w.dbgModule->rowCount() - 1);
}

} // namespace
