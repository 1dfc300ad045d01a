// The program's own database server stops with the last program that uses it: a
// program that ends while another one is still connected leaves it running.
#include "LocalServer.h"

#include <QSqlDatabase>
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

} // namespace
