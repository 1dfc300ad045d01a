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
// account set, a fresh registry, and sessions on them.
class EngineAccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase& db() { return db_; }
    // Connection and registry of the account set, with no operator: the program's own
    // session (ProgramActsSession), which no rights check stops. A test of what an
    // operator may do takes operatorSession.
    Session session() const;
    // The same connection as the operator of that number and code (his rights apply).
    Session operatorSession(const QString& no, const QString& code, const QString& name = {}) const;

    ScratchDatabases scratch;
    QString accountDb;
    QString registryDb;

private:
    QString name_;
    QSqlDatabase db_;
};

} // namespace testsupport
