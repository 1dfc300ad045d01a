// The read connection the lists share follows the session: opened when the operator
// logs in, closed when the operator leaves; a list works without a login as well.
#include "Globals.h"
#include "LoginService.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <gtest/gtest.h>

namespace {

class PagedSession : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        PagedQueryModel::closeReadConnections();
        GOrgDptNo.clear();   // no log lines: the session alone is under test
    }
    void TearDown() override
    {
        PagedQueryModel::closeReadConnections();
        GOperatorNo.clear();
        GOperatorCode.clear();
        GOperatorName.clear();
        AccountSetTest::TearDown();
    }

    // Backends of this database other than the main connection.
    int otherBackends()
    {
        return ScalarQuery(db(), "select count(*) from pg_stat_activity where datname = current_database() "
                                 "and pid <> pg_backend_pid() and backend_type = 'client backend'")
            .toInt();
    }
};

TEST_F(PagedSession, LoginOpensTheReadConnectionAndLeavingClosesIt)
{
    ASSERT_FALSE(PagedQueryModel::readConnectionOpen(db()));
    ASSERT_EQ(otherBackends(), 0);
    ApplyOperatorLogin(OperatorIdentity{"101", "101", "clerk"});
    EXPECT_TRUE(PagedQueryModel::readConnectionOpen(db()));
    EXPECT_EQ(otherBackends(), 1);

    // A list opened now reads on that very connection: no further backend.
    PagedQueryModel model;
    model.setQuery(db(), "select UserNo from JBUser");
    EXPECT_EQ(model.database().connectionName(), PagedQueryModel::readConnection(db()).connectionName());
    EXPECT_EQ(otherBackends(), 1);
    model.clear();

    WriteExitSystemLog();
    EXPECT_FALSE(PagedQueryModel::readConnectionOpen(db()));
}

TEST_F(PagedSession, AListWithoutALoginOpensTheConnectionItself)
{
    ASSERT_FALSE(PagedQueryModel::readConnectionOpen(db()));
    PagedQueryModel model;
    model.setQuery(db(), "select UserNo from JBUser order by UserNo");
    EXPECT_TRUE(PagedQueryModel::readConnectionOpen(db()));
    EXPECT_GT(model.rowCount(), 0);
}

} // namespace
