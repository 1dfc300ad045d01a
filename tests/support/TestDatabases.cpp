#include "TestDatabases.h"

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
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

Session EngineAccountSetTest::session() const
{
    Session s;
    s.db = db_;
    s.options.registryDb = registryDb;
    return s;
}

} // namespace testsupport
