#include "TestServer.h"

#include "Globals.h"
#include "SqlUtil.h"

namespace testsupport {

void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser)
{
    ExecQuery(db, "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values (?,?,?,?) on conflict do nothing",
              {no, code, QStringLiteral("操作员") + no, systemUser ? 1 : 0});
    GOperatorNo = no;
    GOperatorCode = code;
    GOperatorName = QStringLiteral("操作员") + no;
}

void AccountSetTest::SetUp()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    ResetLoginState();
    registryDb = scratch.freshRegistry();
    GRegistryDBName = registryDb;
    accountDb = scratch.freshAccountSet();
    ASSERT_TRUE(Connect(db(), accountDb)) << qPrintable(db().lastError().text());
    GDBName = accountDb;
}

void AccountSetTest::TearDown()
{
    db().close();
    boxes.reset();
    dm.reset();
    GRegistryDBName = QStringLiteral("msdb");
}

} // namespace testsupport
