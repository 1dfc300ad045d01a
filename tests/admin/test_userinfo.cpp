// The operator list: the administrator's delete refused before any question, a
// delete taking the operator's rights with it, and the "权限" button opening the
// rights editor on the current row.
#include "ActionRun.h"
#include "BaseDataTest.h"
#include "Operators.h"
#include "TestHelpers.h"

#include <QAction>
#include <QTest>

namespace {

// Opens the operator list on the base data plus one ordinary operator, 002, who holds two rights.
// Each test moves to a row with LocateKey and then runs an action, which works on that current
// row, so a failed locate ends the test at once.
class UserList : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('002', 'clerk', 'Bob', HashPassword(''), 0)");
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('002', 1, 1), ('002', 2, 1)");
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
};

TEST_F(UserList, TheAdministratorsDeleteIsRefusedBeforeAnyQuestion)
{
    TfrmUserInfo w;
    w.show();
    ASSERT_TRUE(w.LocateKey("001"));
    RUN_ACTION(w.bDeleteOrder);
    // The whole list is compared, not just its last entry: a question asked before the refusal
    // would show up as an extra message.
    EXPECT_EQ(boxes->messages(), QStringList{"系统默认，不能删除"});
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '001'"), 1);
}

TEST_F(UserList, ADeleteTakesTheOperatorsRights)
{
    TfrmUserInfo w;
    w.show();
    ASSERT_TRUE(w.LocateKey("002"));
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bDeleteOrder);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '002'"), 0);
    // Both rows that SetUp gave 002 must go with the operator.
    EXPECT_EQ(count("select count(*) from XTOPRight where UserNo = '002'"), 0);
}

TEST_F(UserList, TheRightsButtonOpensTheEditorOnTheCurrentOperator)
{
    TfrmUserInfo w;
    w.show();
    ASSERT_TRUE(w.LocateKey("002"));
    // Filled by the handler while the dialog is open. It stays empty if no dialog comes or it is
    // of another type, and the last check then fails.
    QString edited;
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmUserRightEdit*>(d);
        ASSERT_TRUE(e);
        edited = e->strOPN0 + "/" + e->strOPCode + "/" + e->strOPName;
    });
    w.bbtAA->trigger();
    EXPECT_EQ(edited, QString("002/clerk/Bob"));
}

} // namespace
