// The program's own database server stops with the last program that uses it: a
// program that ends while another one is still connected leaves it running.
#include "DmBrim.h"
#include "LocalServer.h"
#include "ServerOps.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OwnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (LocalServer::binFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL server programs not installed";
        ASSERT_TRUE(dir.isValid());
        server().setBaseFolder(dir.path());
        QString error;
        ASSERT_TRUE(server().ensureRunning(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        server().stop();
        server().setBaseFolder(QString());
    }
    static LocalServer& server() { return LocalServer::instance(); }

    QTemporaryDir dir;
};

TEST_F(OwnServer, StaysWhileAnotherProgramIsConnectedAndStopsAfterTheLast)
{
    const QString name = QStringLiteral("other_program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        other.setHostName(server().socketFolder());
        other.setPort(server().port());
        other.setUserName(server().superUser());
        other.setDatabaseName(QStringLiteral("postgres"));
        ASSERT_TRUE(other.open());
        EXPECT_EQ(server().connectedSessions(), 1);
        EXPECT_FALSE(server().stopIfUnused());
        EXPECT_TRUE(server().isRunning());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("select 1")));   // the other program works on
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A closed session can take a moment to leave the server's list; the stop waits
    // for that through the count, not through a pause.
    int sessions = server().connectedSessions();
    for (int i = 0; i < 200 && sessions != 0; ++i)
        sessions = server().connectedSessions();
    ASSERT_EQ(sessions, 0);
    EXPECT_TRUE(server().stopIfUnused());
    EXPECT_FALSE(server().isRunning());
    EXPECT_TRUE(server().stopIfUnused());   // nothing left to stop
}

// A connection of its own on the local cluster, removed when the scope ends.
class OwnSession {
public:
    OwnSession(const QString& user, const QString& database)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db_.setHostName(LocalServer::instance().socketFolder());
        db_.setPort(LocalServer::instance().port());
        db_.setUserName(user);
        db_.setDatabaseName(database);
        ok_ = db_.open();
    }
    ~OwnSession()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    // True when the statement ran; the error text otherwise.
    QString run(const QString& sql)
    {
        QSqlQuery q(db_);
        return q.exec(sql) ? QString() : q.lastError().text();
    }
    QString value(const QString& sql)
    {
        QSqlQuery q(db_);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

private:
    QString name_ = QStringLiteral("own_server_session");
    QSqlDatabase db_;
    bool ok_ = false;
};

// The program reaches its own cluster through its own role, never the superuser; a
// database an earlier build made as the superuser is handed to that role at the next
// start, with everything in it, and the program works on in it.
TEST_F(OwnServer, TheProgramWorksAsItsOwnRoleAndTakesOverEarlierDatabases)
{
    {
        OwnSession su(server().superUser(), QStringLiteral("postgres"));
        ASSERT_TRUE(su.ok());
        ASSERT_EQ(su.run(QStringLiteral("create database earlier_set")), QString());
    }
    {
        OwnSession su(server().superUser(), QStringLiteral("earlier_set"));
        ASSERT_TRUE(su.ok());
        for (const char* sql : {"create extension pgcrypto", "create table t (id serial primary key, v text)",
                                "create table u (id integer generated always as identity, a numeric(18,2))",
                                "create sequence s", "create view vt as select id from t",
                                "create function f() returns integer language sql as 'select 1'",
                                "create type mood as enum ('a', 'b')", "create schema extra",
                                "create table extra.x (a integer)", "insert into t (v) values ('kept')"})
            ASSERT_EQ(su.run(QString::fromLatin1(sql)), QString()) << sql;
    }
    // The next start of the program.
    server().setBaseFolder(dir.path());
    QString error;
    ASSERT_TRUE(server().ensureProgramRole(&error)) << error.toStdString();

    QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("own_program"));
    {
        // Settings of an earlier build may still name the superuser: the role is taken all the same.
        ASSERT_TRUE(ConnectDatabase(conn, QStringLiteral("."), QStringLiteral("postgres"), QStringLiteral("earlier_set"), {}))
            << conn.lastError().text().toStdString();
        QSqlQuery q(conn);
        ASSERT_TRUE(q.exec(QStringLiteral("select current_user, rolsuper, rolcreatedb, rolcreaterole from pg_roles "
                                          "where rolname = current_user")) && q.next());
        EXPECT_EQ(q.value(0).toString(), LocalServer::programRole());
        EXPECT_FALSE(q.value(1).toBool());
        EXPECT_TRUE(q.value(2).toBool());
        EXPECT_FALSE(q.value(3).toBool());
        // What the program does in a set it now owns.
        for (const char* sql : {"insert into t (v) values ('new')", "insert into u (a) values (1.5)",
                                "alter table t add column w integer", "select nextval('s')",
                                "create or replace view vt as select id, v from t",
                                "create or replace function f() returns integer language sql as 'select 2'",
                                "alter type mood add value 'c'", "insert into extra.x values (1)",
                                "create extension if not exists pgcrypto",
                                "select crypt('x', gen_salt('bf'))"}) {
            QSqlQuery w(conn);
            EXPECT_TRUE(w.exec(QString::fromLatin1(sql))) << sql << ": " << w.lastError().text().toStdString();
        }
        // What only the superuser may do stays out of reach.
        for (const char* sql : {"create role intruder", "copy (select 1) to program 'true'",
                                "alter system set work_mem = '1GB'", "drop extension pgcrypto cascade"}) {
            QSqlQuery w(conn);
            EXPECT_FALSE(w.exec(QString::fromLatin1(sql))) << sql;
        }
        ASSERT_TRUE(UseDatabase(conn, MaintenanceDBName()));
        EXPECT_TRUE(DatabaseExists(conn, QStringLiteral("earlier_set")));
        CreateDatabase(conn, QStringLiteral("made_by_the_program"));
        EXPECT_TRUE(DropDatabase(conn, QStringLiteral("made_by_the_program")));
        EXPECT_TRUE(DropDatabase(conn, QStringLiteral("earlier_set")));
        conn.close();
    }
    conn = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("own_program"));
}

} // namespace
