#pragma once
// Throw-away account sets on a PostgreSQL server, for the tests, the benchmarks and the
// screenshot program: the server named by BRIMTEK_TEST_SERVER (or one this process starts
// when none is named), template databases built from sql/ once per server, and databases
// copied from them that are dropped when their owner ends. Needs the engine only.
#include "SchemaVersions.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace scratchsets {

// Server ("/socket/folder" or "host", either with ":port" or ",port") and its user, from
// the environment scripts/test.sh and scripts/bench.sh set.
QString ServerName();
QString ServerUser();
// The server's host or socket folder and its port.
void ServerHostPort(QString* host, int* port);

// Opens conn on a database of the server, as the program opens its own
// (ProgramApplicationName).
bool Connect(QSqlDatabase& conn, const QString& database);

// A connection of its own on a database of the server (another workstation, or one per
// thread), removed when the scope ends. The server sees it as another copy of the
// program's.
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

// Databases made for one owner (a test, a benchmark, a picture) and dropped when it ends.
class ScratchDatabases {
public:
    ~ScratchDatabases();
    QString create(const QString& templateName = {});   // empty template: an empty database
    QString freshAccountSet() { return create(AccountTemplate()); }
    QString freshDemoSet() { return create(DemoTemplate()); }
    QString freshAccountSetAt(const QString& version) { return create(AccountTemplateAt(version)); }
    QString freshRegistry();    // a registry database holding AccountInfo
    void forget(const QString& name);   // its owner dropped it itself
    // Drops one of them now, as the program drops its own databases: plainly first
    // (which ends an autovacuum worker in it), by force only where sessions remain.
    void drop(const QString& name);
    QString uniqueName(const QString& prefix = QStringLiteral("t"));

private:
    QStringList names_;
};

} // namespace scratchsets
