/*
 * Gives each engine test its own named PostgreSQL connection on a fresh account set and hands out
 * sessions on it. The sessions are of use only once SetUp has connected, and TearDown drops the
 * connection again.
 */
#include "TestDatabases.h"

#include "Rights.h"

#include <QSqlError>
#include <QUuid>

namespace testsupport {

void EngineAccountSetTest::SetUp()
{
    name_ = QStringLiteral("engine_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    registryDb = scratch.freshRegistry();
    accountDb = scratch.freshAccountSet();
    ASSERT_TRUE(Connect(db_, accountDb)) << qPrintable(db_.lastError().text());
}

void EngineAccountSetTest::TearDown()
{
    db_.close();
    // Qt warns when a connection is removed while a QSqlDatabase still refers to it, so the member
    // lets go first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

Session EngineAccountSetTest::session() const
{
    Session s = ProgramActsSession(db_);
    s.options.registryDb = registryDb;
    return s;
}

Session EngineAccountSetTest::operatorSession(const QString& no, const QString& code, const QString& name) const
{
    Session s = session();
    s.programActs = false;
    s.operatorNo = no;
    s.operatorCode = code;
    s.operatorName = name;
    return s;
}

} // namespace testsupport
