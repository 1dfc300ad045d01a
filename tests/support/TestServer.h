#pragma once
// Shared fixture: every test gets a fresh registry and a fresh account-set database
// on the throw-away server that the test command started. The account-set template
// is built from sql/ once per run and each test database is copied from it.
#include "DmBrim.h"
#include "RecordingMessageBoxes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Server of the test run ("/socket/folder" or "host:port") and its user, from the
// environment the test command sets.
QString ServerName();
QString ServerUser();

// Opens conn on a database of the test server.
bool Connect(QSqlDatabase& conn, const QString& database);

// A connection of its own on a database of the test server (another workstation, or
// one per thread), removed when the scope ends.
class OwnConnection {
public:
    explicit OwnConnection(const QString& database);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    bool ok() const { return ok_; }
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
    bool ok_ = false;
};

// The account-set scripts in the order they run.
QStringList AccountScripts();
QStringList DemoScripts();
// Name of the template database built from the scripts; built on first use.
QString AccountTemplate();
QString DemoTemplate();

// Makes the operator exist in JBUser (named "操作员" + number) and logs it in.
void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser);

// Databases made for one test and dropped when it ends.
class ScratchDatabases {
public:
    ~ScratchDatabases();
    QString create(const QString& templateName = {});   // empty template: an empty database
    QString freshAccountSet() { return create(AccountTemplate()); }
    QString freshDemoSet() { return create(DemoTemplate()); }
    QString freshRegistry();    // a registry database holding AccountInfo
    void forget(const QString& name);   // a test dropped it itself
    QString uniqueName(const QString& prefix = QStringLiteral("t"));

private:
    QStringList names_;
};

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
