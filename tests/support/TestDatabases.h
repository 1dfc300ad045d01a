#pragma once
// The databases of a test on the throw-away server that the test command started:
// every test gets a fresh registry and a fresh account-set database. The account-set
// template is built from sql/ once per run and each test database is copied from it.
// Needs the engine only, so engine tests run without any window.
#include "SchemaVersions.h"
#include "Session.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// Server of the test run ("/socket/folder" or "host", either with ":port" or ",port")
// and its user, from the environment the test command sets.
QString ServerName();
QString ServerUser();
// The server's host or socket folder and its port.
void ServerHostPort(QString* host, int* port);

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
// The account scripts grouped by schema version, lowest first.
QList<SchemaVersionScripts> AccountScriptVersions();
// Name of the template database built from the scripts; built on first use. Both
// stand at the scripts' newest version.
QString AccountTemplate();
QString DemoTemplate();
// Template of a set an earlier build made: the account scripts up to version only,
// standing at that version. Built on first use, each on the one before it.
QString AccountTemplateAt(const QString& version);

// Databases made for one test and dropped when it ends.
class ScratchDatabases {
public:
    ~ScratchDatabases();
    QString create(const QString& templateName = {});   // empty template: an empty database
    QString freshAccountSet() { return create(AccountTemplate()); }
    QString freshDemoSet() { return create(DemoTemplate()); }
    QString freshAccountSetAt(const QString& version) { return create(AccountTemplateAt(version)); }
    QString freshRegistry();    // a registry database holding AccountInfo
    void forget(const QString& name);   // a test dropped it itself
    // Drops one of them now, as the program drops its own databases: plainly first
    // (which ends an autovacuum worker in it), by force only where sessions remain.
    void drop(const QString& name);
    QString uniqueName(const QString& prefix = QStringLiteral("t"));

private:
    QStringList names_;
};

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
