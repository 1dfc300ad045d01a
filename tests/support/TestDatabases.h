#pragma once
// The databases of a test on the throw-away server that the test command started
// (scratchsets/ScratchSets.h: every test gets a fresh registry and a fresh account-set
// database copied from a template built from sql/ once per run), and the GoogleTest
// fixture on them. Needs the engine only, so engine tests run without any window.
#include "ScratchSets.h"
#include "Session.h"

#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// The tests name the scratch sets as their own.
using namespace scratchsets;

// Fixture for engine tests on an account set: a connection of its own on a fresh
// account set, a fresh registry, and the session of an operator on them.
class EngineAccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase& db() { return db_; }
    // Connection, registry and organisation code of the account set; no operator.
    Session session() const;

    ScratchDatabases scratch;
    QString accountDb;
    QString registryDb;

private:
    QString name_;
    QSqlDatabase db_;
};

} // namespace testsupport
