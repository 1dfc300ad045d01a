#pragma once
// Shared fixture of the window-side tests: the databases of TestDatabases.h behind
// the data module's main connection and the login globals, message boxes recorded.
#include "DmBrim.h"
#include "OperatorLogin.h"
#include "RecordingMessageBoxes.h"
#include "TestDatabases.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Makes a misused message box recorder (an answer queued for a box that never came, a
// box answered by keys that did not take them) fail the running GoogleTest test or Qt
// Test function; the test mains call it first.
void ReportMessageBoxMisuseAsFailures();

// Fixture for tests on an account set: DMFM's connection stands in a fresh account
// set, GRegistryDBName names a fresh registry, message boxes are recorded.
class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    ScratchDatabases scratch;
    QString accountDb;
    QString registryDb;
};

} // namespace testsupport
