#pragma once
// Shared fixture of the window-side tests: the databases of TestDatabases.h behind
// the data module's main connection and the login globals, message boxes recorded.
#include "DmBrim.h"
#include "TestDatabases.h"
#include "RecordingMessageBoxes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Makes the operator exist in JBUser (named "操作员" + number) and logs it in.
void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser);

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
