/*
 * Puts the window side's data module and login globals on fresh databases for each test, and turns
 * message box misuse into failures of whichever test framework is running.
 */
#include "TestServer.h"

#include "Globals.h"

#include <QSqlError>
#include <QTest>

namespace testsupport {

void ReportMessageBoxMisuseAsFailures()
{
    RecordingMessageBoxes::failureReport = [](const char* text) {
        if (::testing::UnitTest::GetInstance()->current_test_info())
            ADD_FAILURE() << text;
        else if (QTest::currentTestFunction())
            QTest::qFail(text, __FILE__, __LINE__);
    };
}

void AccountSetTest::SetUp()
{
    // The data module comes first because db() is its member.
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
    // The recorder goes while the data module still stands, the reverse of SetUp.
    boxes.reset();
    dm.reset();
    GRegistryDBName = QStringLiteral("msdb");
}

} // namespace testsupport
