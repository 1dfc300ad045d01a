// The share and transfer wizards, driven by clicks: find and tick customers, choose
// receivers, finish; the lists and the log change together or not at all.
#include "BaseDataTest.h"
#include "ClientManage.h"
#include "CrmInstall.h"
#include "KHBaseData.h"
#include "MainForm.h"
#include "ShareClient.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the share and transfer wizards from ticking customers to the finish button, and checks
// the marks in JBClient.OperatorRight together with the log in KHOPChange. SetUp seeds three
// operators and three customers: one marked for 002, one for 005 and one without a mark. Each test
// sets the login globals first and builds its window afterwards, so the list follows that
// operator. Further tests open the wizards from the customer process window and look up the help
// chapter of each window.
class ShareWizard : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values "
                        "('002', 'u002', 'Zhang', 0), ('003', 'u003', 'Li', 0), ('005', 'u005', 'Wang', 0)");
        ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) values "
                        "('C1', 'c1', 'One', 'P002P'), ('C2', 'c2', 'Two', 'P005P'), ('C3', 'c3', 'Three', null)");
        // Operator 002 may use the three windows.
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select '002', r, ModuleId "
                        "from XTModule, (values (1), (2), (3), (4)) as v(r) "
                        "where ModuleNo in ('frmShareClient', 'frmMoveClient', 'frmClientManage')");
        InstallCrmWindows();
    }
    void TearDown() override
    {
        // The name is set by login and is global, so it is cleared before the next test.
        GOperatorName.clear();
        BaseDataTest::TearDown();
    }
    // Sets only the three globals that stand for the logged-in operator; no password or right is
    // checked here.
    void login(const char* no, const char* code, const char* name)
    {
        GOperatorNo = no;
        GOperatorCode = code;
        GOperatorName = name;
    }
    // Gives the first row with that text, or -1 if there is none; tick and choose check for the -1
    // before clicking. Each row must have an item in the column.
    static int rowOf(QTableWidget* t, int column, const QString& text)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, column)->text() == text)
                return r;
        return -1;
    }
    static void clickRow(QTableWidget* t, int row, int column = 1)
    {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, column)).center());
    }
    // The tick of a customer: its cell made current, then the space bar.
    static void tick(TfrmShareMoveBase& w, const QString& code)
    {
        const int r = rowOf(w.dbgClient, 1, code);
        ASSERT_GE(r, 0) << qPrintable(code);
        clickRow(w.dbgClient, r, 0);
        QTest::keyClick(w.dbgClient, Qt::Key_Space);
    }
    // Makes the operator with this code current and moves him to the receivers with the add
    // button. One call adds one receiver.
    static void choose(TfrmShareMoveBase& w, const QString& userCode)
    {
        const int r = rowOf(w.dbgOperator, 0, userCode);
        ASSERT_GE(r, 0) << qPrintable(userCode);
        clickRow(w.dbgOperator, r);
        QTest::mouseClick(w.spdAddOne, Qt::LeftButton);
    }
    // A customer without marks reads as an empty string, whether the column is null or empty.
    QString marks(const QString& client)
    {
        return ScalarQuery(db(), "select OperatorRight from JBClient where ClientNo = ?", {client}).toString();
    }
    // Builds one line per log row, such as C1:Zhang>Li:共享, in the order of the keys. In SQL a null
    // part makes the whole line null, so an incomplete log row would show up as an empty string.
    QStringList log()
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ClientNo || ':' || OldOpName || '>' || NewOpName || ':' || ChangeType "
                                      "from KHOPChange order by KHOPChangeNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static QStringList codes(QTableWidget* t, int column)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, column)->text();
        return out;
    }
};

TEST_F(ShareWizard, AnOperatorSharesATickedCustomerWithTwoColleagues)
{
    login("002", "u002", "Zhang");
    TfrmShareClient w;
    w.show();
    // c1 carries the mark of 002 and c3 has none; c2 belongs to 005 and is not offered.
    EXPECT_EQ(codes(w.dbgClient, 1), (QStringList{"c1", "c3"}));
    EXPECT_EQ(codes(w.dbgOperator, 0), (QStringList{"u002", "u003", "u005"}));

    QTest::mouseClick(w.suibtNext, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{"【客户】不能为空"});
    // Without a ticked customer the wizard stays on its first page.
    EXPECT_EQ(w.pages->currentIndex(), 0);

    tick(w, "c1");
    QTest::mouseClick(w.suibtNext, Qt::LeftButton);
    EXPECT_EQ(w.pages->currentIndex(), 1);
    EXPECT_EQ(w.suiMoveReason->toPlainText(), "操作员：Zhang 共享客户资料");

    boxes->clear();
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    // Finishing without a receiver is refused too, and the wizard stays open for the choice that
    // follows.
    EXPECT_EQ(boxes->messages(), QStringList{"请选择需共享的目的操作员"});
    choose(w, "u003");
    choose(w, "u005");
    EXPECT_EQ(codes(w.dbgSelectOperator, 0), (QStringList{"u003", "u005"}));
    boxes->clear();
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{"共享客户资料完毕"});
    // A share keeps the old marks and appends one for each receiver: P002P, then P003P and P005P,
    // with no separator between them. The log gets one row per receiver.
    EXPECT_EQ(marks("C1"), "P002PP003PP005P");
    EXPECT_EQ(log(), (QStringList{"C1:Zhang>Li:共享", "C1:Zhang>Wang:共享"}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShareWizard, TheProposedReasonReadsInEnglish)
{
    login("001", "001", "系统管理员");
    GLanguageFlag = 1;
    TfrmShareClient w;
    w.show();
    tick(w, "c1");
    QTest::mouseClick(w.suibtNext, Qt::LeftButton);
    const QString reason = w.suiMoveReason->toPlainText();
    // The language flag is global and is put back before the check, so a failure here cannot leave
    // later tests in English.
    GLanguageFlag = 0;
    EXPECT_EQ(reason, "Operator: Administrator Shared Customers");
}

// C1 starts with two owners, 002 and 003. The administrator transfers it on behalf of Zhang, the
// owner shown in the box, and not in his own name.
TEST_F(ShareWizard, TheAdministratorTransfersForAnOwnerAndKeepsHisLogin)
{
    ExecPlain(db(), "update JBClient set OperatorRight = 'P002PP003P' where ClientNo = 'C1'");
    login("001", "001", "Admin");
    TfrmMoveClient w;
    w.show();
    EXPECT_EQ(codes(w.dbgClient, 1), (QStringList{"c1", "c2", "c3"}));
    ASSERT_FALSE(w.grpOwner->isHidden());
    EXPECT_EQ(w.dbCmbOperator->currentText(), "Zhang");
    tick(w, "c1");
    QTest::mouseClick(w.suibtNext, Qt::LeftButton);
    choose(w, "u005");
    boxes->answerNext(mrYes);
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), (QStringList{"确实要转移客户资料？", "【转移客户资料】完毕"}));
    // A transfer takes out only the chosen owner's mark and appends the receiver's: P002PP003P
    // loses P002P and gains P005P, while 003 keeps his share.
    EXPECT_EQ(marks("C1"), "P003PP005P");
    // The old name in the log is the owner Zhang, although Admin is logged in.
    EXPECT_EQ(log(), QStringList{"C1:Zhang>Wang:转移"});
    // Acting for another owner must not leave that owner behind as the logged-in operator.
    EXPECT_EQ(GOperatorNo, "001");
    EXPECT_EQ(GOperatorName, "Admin");
}

TEST_F(ShareWizard, AnOperatorTransfersHisOwnCustomerWithoutTheOwnerChoice)
{
    login("002", "u002", "Zhang");
    TfrmMoveClient w;
    w.show();
    EXPECT_TRUE(w.grpOwner->isHidden());
    tick(w, "c3");
    QTest::mouseClick(w.suibtNext, Qt::LeftButton);
    EXPECT_EQ(w.suiMoveReason->toPlainText(), "操作员：Zhang  转移客户");
    choose(w, "u003");
    choose(w, "u005");
    boxes->answerNext(mrYes);
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    // C3 had no mark to take out, so only the marks of the two receivers are left.
    EXPECT_EQ(marks("C3"), "P003PP005P");
    EXPECT_EQ(log(), (QStringList{"C3:Zhang>Li:转移", "C3:Zhang>Wang:转移"}));
}

TEST_F(ShareWizard, TheProcessWindowOpensTheWizardOnItsCustomer)
{
    login("002", "u002", "Zhang");
    TfrmClientManage w;
    w.show();
    // Stops with C3 as the current row, because the share action works on the current customer.
    for (int r = 0; r < w.rowCount(); ++r) {
        w.setCurrentRow(r);
        if (w.currentValue("ClientNo").toString() == "C3")
            break;
    }
    w.NShareClient->trigger();
    // The wizard is made as a child of the process window, which is how the test finds it. It
    // opens with the customer's code filled in and the list narrowed to that customer.
    auto* wizard = w.findChild<TfrmShareClient*>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->suiEdtClientCode->text(), "c3");
    EXPECT_EQ(codes(wizard->dbgClient, 1), QStringList{"c3"});

    // A system user is sent to the share instead of the transfer.
    login("001", "001", "Admin");
    boxes->clear();
    // The window was opened by 002 and stays open, so the action has to look at the operator at
    // the moment it is used.
    w.NMoveClient->trigger();
    EXPECT_EQ(boxes->messages(), QStringList{"系统管理员不能移交客户，请共享客户！"});
    // The refusal comes before a wizard is made, so no transfer window exists.
    EXPECT_EQ(w.findChild<TfrmMoveClient*>(), nullptr);
}

// F1 opens the manual at the chapter of the customer window in use.
TEST_F(ShareWizard, F1FindsTheChapterOfEachCustomerWindow)
{
    login("002", "u002", "Zhang");
    TfrmClientManage manage;
    TfrmShareClient share;
    TfrmMoveClient move;
    TfrmKHBaseData types;
    // Sharing and transferring have one chapter in common, while the process window and the type
    // tables each have their own. The windows need not be shown for the lookup.
    EXPECT_EQ(TfrmMain::helpChapterOf(&manage), QStringLiteral("crm"));
    EXPECT_EQ(TfrmMain::helpChapterOf(&share), QStringLiteral("crmshare"));
    EXPECT_EQ(TfrmMain::helpChapterOf(&move), QStringLiteral("crmshare"));
    EXPECT_EQ(TfrmMain::helpChapterOf(&types), QStringLiteral("crmtypes"));
}

} // namespace
