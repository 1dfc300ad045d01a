// The administration services against a real account set: the rights catalogue,
// granting rights, the password change, the operation log's filter and clear, and
// internal messages handed out once.
#include "system/AdminServices.h"
#include "InjectionStrings.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"
#include "TestHelpers.h"
#include "TestServer.h"
#include "UserLog.h"

#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each test gets the base fixture's account set plus two operators of its own, and drives the
// services through sessions that share one connection and differ only in the operator they name.
// Operator 001 is not inserted here, so the set has to bring it along as the administrator.
class AdminServices : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The doubled quote is SQL escaping: the clerk's password is old'pw, which carries a quote
        // through every password test. Neither operator gets a row in XTOPRight, so whatever they
        // may do has to be granted within the test.
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('002', 'clerk', '文员', HashPassword('old''pw'), 0), "
                        "('003', 'clerk2', '文员二', HashPassword(''), 0)");
    }
    Session as(const QString& no, const QString& code)
    {
        Session s;
        s.db = db();
        s.operatorNo = no;
        s.operatorCode = code;
        return s;
    }
    Session admin() { return as("001", "001"); }
    Session clerk() { return as("002", "clerk"); }
    int count(const QString& sql, const QVariantList& v = {}) { return ScalarQuery(db(), sql, v).toInt(); }
    // Lower case on both sides lets the tests spell a module number without matching the
    // catalogue's case.
    int moduleId(const QString& moduleNo)
    {
        return count("select ModuleId from XTModule where lower(ModuleNo) = lower(?)", {moduleNo});
    }
};

// ---- the catalogue

TEST_F(AdminServices, EveryModuleRowHasAGroupThatExists)
{
    // The left join leaves g.GroupNo null for a module whose group is missing, and equally for a
    // module that names no group.
    QSqlQuery q = ExecQuery(db(), "select m.ModuleNo from XTModule m left join XTModuleGroup g on g.GroupNo = m.GroupNo "
                                  "where g.GroupNo is null order by m.ModuleId");
    QStringList orphans;
    while (q.next())
        orphans << q.value(0).toString();
    EXPECT_TRUE(orphans.isEmpty()) << s(orphans.join(", "));
    // An empty catalogue would have no orphans either; this keeps the check above from passing on
    // nothing.
    EXPECT_GT(count("select count(*) from XTModule"), 180);
}

TEST_F(AdminServices, EveryTopGroupHasTheViewRightAndGroupsNestByCode)
{
    // Parent "0" marks the top level. Only the direct children of each top group are compared, and
    // their codes must begin with the parent's code, which is what lets one AutoCode stand for a
    // whole branch.
    for (const ModuleGroupRow& top : RightsService::childGroups(db(), "0")) {
        const QList<GroupRightRow> rights = RightsService::groupRights(db(), top.autoCode);
        ASSERT_FALSE(rights.isEmpty()) << s(top.name);
        EXPECT_EQ(rights.first().sysFlag, 1) << s(top.name);
        for (const ModuleGroupRow& child : RightsService::childGroups(db(), top.groupNo))
            EXPECT_TRUE(child.autoCode.startsWith(top.autoCode)) << s(child.name);
    }
    EXPECT_EQ(count("select count(*) from XTModuleGroup where ParentNo = '0'"), 12);
}

TEST_F(AdminServices, ModulesOfAGroupIncludeItsSubgroups)
{
    // The lookup goes by AutoCode, not GroupNo: modules() is handed the code of the top group and
    // must also return what hangs below it.
    const QString purchasing = ScalarQuery(db(), "select AutoCode from XTModuleGroup where GropName = '采购管理'").toString();
    QStringList names;
    for (const GroupModuleRow& m : RightsService::modules(db(), purchasing, "002"))
        names << m.moduleName;
    EXPECT_TRUE(names.contains("采购订单"));
    EXPECT_TRUE(names.contains("采购订单汇总表"));   // in the subgroup "单据报表"
    EXPECT_FALSE(names.contains("销售订单"));
}

// ---- granting

TEST_F(AdminServices, SaveWritesTheShownRightsToTickedModulesOnly)
{
    const int order = moduleId("frmBuyOrder"), ret = moduleId("frmBuyReturnOrder"), check = moduleId("frmCKJHOrder");
    // Before the save the clerk holds 1 and 4 on the order and 9 on the check. Saving {1, 2, 7}
    // must replace the order's set, so 4 disappears instead of being merged, while the return
    // order, which had nothing, gets the same three.
    ExecQuery(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('002', 1, ?), ('002', 4, ?), "
                    "('002', 9, ?)", {order, order, check});
    RightsService::save(admin(), "002", {order, ret}, {1, 2, 7});
    EXPECT_EQ(RightsService::heldRights(db(), "002", order), (QSet<int>{1, 2, 7}));
    EXPECT_EQ(RightsService::heldRights(db(), "002", ret), (QSet<int>{1, 2, 7}));
    EXPECT_EQ(RightsService::heldRights(db(), "002", check), (QSet<int>{9}));   // not ticked: kept
    // What was granted works in the clerk's actions; what was not, does not.
    EXPECT_TRUE(HasRight(clerk(), "002", "frmBuyOrder", "bAdd"));
    EXPECT_TRUE(HasRight(clerk(), "002", "frmBuyOrder", "bCheck"));
    EXPECT_FALSE(HasRight(clerk(), "002", "frmBuyOrder", "bDelete"));
}

TEST_F(AdminServices, SaveIsRefusedToAnOperatorWhoIsNoSystemUser)
{
    const int order = moduleId("frmBuyOrder");
    // Caught by hand because the kind and the text of the error matter, not just that one is
    // thrown.
    try {
        RightsService::save(clerk(), "002", {order}, {1, 2, 3, 4});
        FAIL() << "a clerk granted himself rights";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
        EXPECT_EQ(e.message(), OnlySystemUserText());
    }
    // The refusal must come before the first write; a partly stored grant would show up here.
    EXPECT_EQ(count("select count(*) from XTOPRight"), 0);
}

TEST_F(AdminServices, DeletingAnOperatorTakesItsRights)
{
    RightsService::save(admin(), "003", {moduleId("frmBuyOrder")}, {1});
    // The operator is deleted by a bare statement with no service involved, so the database itself
    // has to remove the dependent rights.
    ExecQuery(db(), "delete from JBUser where UserNo = ?", {"003"});
    EXPECT_EQ(count("select count(*) from XTOPRight where UserNo = '003'"), 0);
}

// ---- password change

struct PasswordCase {
    const char* name;
    const char* oldPw;
    const char* newPw;
    const char* confirm;
    OperatorService::PasswordResult result;
};

// The inherited SetUp inserts the clerk for each case, so every case starts from the password
// old'pw.
class PasswordChange : public AdminServices, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordChange, ChangesOnlyWhenOldMatchesAndConfirmationIsEqual)
{
    const PasswordCase c = GetParam();
    // The stored hash is compared as well as the login: a refused change must leave the very same
    // value, not a new hash of the old password.
    const QString before = ScalarQuery(db(), "select PassWord from JBUser where UserNo = '002'").toString();
    EXPECT_EQ(OperatorService::changePassword(clerk(), c.oldPw, c.newPw, c.confirm), c.result);
    const QString after = ScalarQuery(db(), "select PassWord from JBUser where UserNo = '002'").toString();
    const bool changed = c.result == OperatorService::PasswordResult::Changed;
    EXPECT_EQ(after != before, changed);
    // Exactly one of the two passwords may log in afterwards. For "wrong old", the password new
    // must fail and old'pw must still work.
    EXPECT_EQ(CheckUserPassword(db(), "clerk", QString::fromUtf8(c.newPw)), changed);
    EXPECT_EQ(CheckUserPassword(db(), "clerk", "old'pw"), !changed);
    EXPECT_NE(after, QString::fromUtf8(c.newPw));   // never in clear
    // The prefix $2 is that of a bcrypt hash, so an empty new password is stored hashed too.
    EXPECT_TRUE(after.startsWith("$2"));
    // The new password must not turn up in the operation log. With an empty one the pattern
    // becomes %%, which matches every line with content, so the expected number is then the whole
    // log instead of 0.
    EXPECT_EQ(count("select count(*) from XTUserLog where ActionContent like ?", {QString("%") + c.newPw + "%"}),
              QString(c.newPw).isEmpty() ? count("select count(*) from XTUserLog") : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChange,
    ::testing::Values(PasswordCase{"changed", "old'pw", "n3w'\"pw", "n3w'\"pw", OperatorService::PasswordResult::Changed},
                      PasswordCase{"empty new", "old'pw", "", "", OperatorService::PasswordResult::Changed},
                      PasswordCase{"wrong old", "oldpw", "new", "new", OperatorService::PasswordResult::WrongOldPassword},
                      PasswordCase{"case differs", "old'pw", "NewPw", "newpw",
                                   OperatorService::PasswordResult::ConfirmationDiffers}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name: "empty new"
        // becomes empty_new.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(AdminServices, AnotherOperatorsPasswordIsNotTouched)
{
    const QString before = ScalarQuery(db(), "select PassWord from JBUser where UserNo = '003'").toString();
    // This change succeeds, as the old password is right, so an update lacking its operator
    // condition would hit 003 as well.
    OperatorService::changePassword(clerk(), "old'pw", "x", "x");
    EXPECT_EQ(ScalarQuery(db(), "select PassWord from JBUser where UserNo = '003'").toString(), before);
}

// ---- operation log

class UserLog : public AdminServices {
protected:
    void SetUp() override
    {
        AdminServices::SetUp();
        // The rows are picked for the filter's edges: PC-B against PC_B for the underscore, a
        // literal percent sign, and a time of 23:59 for the end of a day.
        ExecPlain(db(), "insert into XTUserLog (UserNo, ActionDate, Computer, ActionContent) values "
                        "('001', '2026-12-01 09:00', 'PC-A', '进入 [采购订单]'), "
                        "('002', '2026-12-02 10:00', 'PC-B', '删除 100%'), "
                        "('002', '2026-12-03 23:59', 'PC_B', '进入 [销售订单]'), "
                        "('003', '2026-12-04 08:00', 'PC-C', '审核')");
    }
    int shown(const LogFilter& f)
    {
        // The statement is counted as a subquery, so its SQL must stand on its own inside
        // brackets, with the values bound in the order of its placeholders.
        const LogStatement st = UserLogService::statement(f);
        return count("select count(*) from (" + st.sql + ") x", st.values);
    }
};

TEST_F(UserLog, FiltersAsTable)
{
    // The filters are filled by position: first day, last day, computer, content, operator code.
    // Reordering the text members of LogFilter would still compile and test the wrong column.
    // Taken as a wildcard, "PC_" would find 4 rows instead of 1; "clerk" finds 3, two of clerk and
    // one of clerk2.
    struct Case {
        const char* name;
        LogFilter f;
        int rows;
    } cases[] = {
        {"none", {}, 4},
        {"from the 2nd", {QDate(2026, 12, 2), {}, {}, {}, {}}, 3},
        {"to the 3rd, whole day", {{}, QDate(2026, 12, 3), {}, {}, {}}, 3},
        {"begin after end", {QDate(2026, 12, 4), QDate(2026, 12, 1), {}, {}, {}}, 0},
        {"underscore literal", {{}, {}, "PC_", {}, {}}, 1},
        {"percent literal", {{}, {}, {}, "100%", {}}, 1},
        {"percent alone", {{}, {}, {}, "%", {}}, 1},
        {"operator code substring", {{}, {}, {}, {}, "clerk"}, 3},
        {"operator code any case", {{}, {}, {}, {}, "CLERK2"}, 1},
        {"description", {{}, {}, {}, "进入", {}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.f), c.rows) << c.name;
    // Each string must be searched for as plain text. None occurs in the four rows, so anything
    // but 0 means it altered the statement.
    for (const QString& bad : testsupport::InjectionStrings()) {
        LogFilter f;
        f.content = bad;
        EXPECT_EQ(shown(f), 0) << s(bad);
    }
}

TEST_F(UserLog, ClearAfterAnOperatorFilterDeletesThoseRowsAndLogsItself)
{
    LogFilter f;
    f.userCode = "clerk2";
    EXPECT_EQ(UserLogService::clear(admin(), f), 1);
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '003'"), 0);
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '002'"), 2);
    // The clear's own line is written under the administrator, names the filter and ends with the
    // number of rows deleted, here 1.
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '001' and ActionContent like '%clerk2%] 1'"), 1);
}

TEST_F(UserLog, ClearNeedsTheDeleteRightOfTheLog)
{
    EXPECT_THROW(UserLogService::clear(clerk(), {}), DbError);
    EXPECT_EQ(count("select count(*) from XTUserLog"), 4);
    RightsService::save(admin(), "002", {moduleId("frmSystemLog")}, {1, 4});
    // An empty filter means the whole log. Getting 4 also shows that neither the refused clear nor
    // the grant added a line.
    EXPECT_EQ(UserLogService::clear(clerk(), {}), 4);
    EXPECT_EQ(count("select count(*) from XTUserLog"), 1);   // the clear's own line
}

// ---- internal messages

TEST_F(AdminServices, ASendToThreeWritesThreeRowsOfOneSendTime)
{
    MessageService::send(admin(), {"001", "002", "003"}, "主题'", "内容");
    EXPECT_EQ(count("select count(*) from FZOAInfo where SendSubject = '主题''' and SendMsg = '内容' and Flag = 0"), 3);
    // The send time has to be taken once for the whole send, not once per receiver.
    EXPECT_EQ(count("select count(distinct SendTime) from FZOAInfo"), 1);
}

TEST_F(AdminServices, SendNeedsTheRightOfTheSendModule)
{
    EXPECT_THROW(MessageService::send(clerk(), {"001"}, "", "x"), DbError);
    RightsService::save(admin(), "002", {moduleId("frmOASend")}, {1});
    MessageService::send(clerk(), {"002"}, "", "to myself");
    const QList<OAMessage> mine = MessageService::claim(db(), "002");
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.first().senderName, "文员");
    EXPECT_EQ(mine.first().text, "to myself");
}

TEST_F(AdminServices, TwoSessionsOfOneOperatorShowAMessageOnce)
{
    // Naming 002 twice stores two messages for him, hence the 2 claimed below and the 3 rows read
    // at the end.
    MessageService::send(admin(), {"002", "002", "003"}, "s", "m");
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    // The other session holds the rows while this one claims: the claim waits on
    // the row locks and then finds them read.
    ExecPlain(other.db(), "begin");
    const int taken = MessageService::claim(other.db(), "002").size();
    EXPECT_EQ(taken, 2);
    ExecPlain(other.db(), "commit");
    EXPECT_TRUE(MessageService::claim(db(), "002").isEmpty());
    EXPECT_EQ(MessageService::claim(db(), "003").size(), 1);
    EXPECT_EQ(count("select count(*) from FZOAInfo where Flag = 1 and ReceiveTime is not null"), 3);
}

TEST_F(AdminServices, AClaimWaitingOnAnotherSessionsClaimGetsNothing)
{
    MessageService::send(admin(), {"002"}, "s", "once");
    testsupport::OwnConnection first(accountDb);
    ASSERT_TRUE(first.ok());
    ExecPlain(first.db(), "begin");
    // Claimed inside an open transaction, so the row stays locked until the commit below.
    ASSERT_EQ(MessageService::claim(first.db(), "002").size(), 1);   // not yet committed
    const QString firstPid = ScalarQuery(first.db(), "select pg_backend_pid()").toString();
    int secondGot = -1;
    // The second claim blocks, so it needs a thread, and its connection is opened in there because
    // a Qt database connection may be used only in the thread that created it.
    QThread* second = QThread::create([&] {
        testsupport::OwnConnection c(accountDb);
        secondGot = MessageService::claim(c.db(), "002").size();
    });
    second->start();
    // The second claim is decided only when it waits on the first one's row lock.
    bool waiting = false;
    // PostgreSQL shows a session waiting for a row lock as an ungranted lock on the holder's
    // transaction id. Committing before that is seen would only test two claims in sequence.
    for (int i = 0; i < 100000 && !waiting; ++i)
        waiting = ScalarQuery(db(), "select count(*) from pg_locks where not granted and locktype = 'transactionid' "
                                    "and pid <> ?", {firstPid}).toInt() > 0;
    ASSERT_TRUE(waiting);
    ExecPlain(first.db(), "commit");
    // secondGot is read only after the thread has ended; its start value -1 would reveal a claim
    // that never returned.
    second->wait();
    delete second;
    EXPECT_EQ(secondGot, 0);
}

} // namespace
