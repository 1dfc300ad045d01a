// Server names: a host or a socket folder, either of them with a port after it, lead to
// the same server for the program's own connections and for pg_dump and pg_restore.
#include "DmBrim.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how a server name splits into host and port, first on its own and then against a running
// server. Each row of the table gives a name and the parts it must yield, or marks it as one to
// refuse. An accepted name is resolved, put on a connection and read back from the environment
// made for the command-line tools, so host, port and user are compared at both ends. The fixture
// test then takes both separators through a real connection and a real backup.
struct EndpointCase {
    const char* name;
    const char* server;
    bool ok;
    const char* host;
    int port;
};
// A failing case names itself.
void PrintTo(const EndpointCase& c, std::ostream* os) { *os << c.name; }

class EndpointNames : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointNames, GiveHostAndPort)
{
    const EndpointCase& c = GetParam();
    ServerEndpoint ep;
    QString error;
    // The test stops when the verdict differs, because host and port are worth comparing only
    // after a success.
    ASSERT_EQ(ResolveEndpoint(QString::fromUtf8(c.server), &ep, &error), c.ok) << c.name;
    // A refused name must come with a reason. The empty host and port 0 in those rows are fillers
    // and are not compared.
    if (!c.ok) {
        EXPECT_FALSE(error.isEmpty()) << c.name;
        return;
    }
    EXPECT_EQ(ep.host, QString::fromUtf8(c.host)) << c.name;
    EXPECT_EQ(ep.port, c.port) << c.name;
    // Socket folders and ::1 must leave this flag off too, not just host names.
    EXPECT_FALSE(ep.local) << c.name;

    // The tools get the same server as the connection.
    QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("endpoint_case"));
    // The connection is set up but not opened here, so these cases need no server.
    PrepareConnection(conn, ep, QStringLiteral("brimtek"), {}, {}, 5);
    const QProcessEnvironment env = ServerToolEnvironment(conn);
    EXPECT_EQ(env.value(QStringLiteral("PGHOST")), QString::fromUtf8(c.host)) << c.name;
    EXPECT_EQ(env.value(QStringLiteral("PGPORT")), QString::number(c.port)) << c.name;
    EXPECT_EQ(env.value(QStringLiteral("PGUSER")), QStringLiteral("brimtek")) << c.name;
    // Qt wants no handle left on a connection when it is removed, so the variable is emptied
    // first. The name is then free for the next case.
    conn = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("endpoint_case"));
}

// GoogleTest takes only letters, digits and underscores in test names, so "host colon port"
// becomes host_colon_port. The colons of ::1 belong to the address, which is why its port follows
// a comma.
INSTANTIATE_TEST_SUITE_P(Names, EndpointNames, ::testing::Values(
    EndpointCase{"host", "db.example", true, "db.example", 5432},
    EndpointCase{"host colon port", "db.example:5433", true, "db.example", 5433},
    EndpointCase{"host comma port", "db.example,5434", true, "db.example", 5434},
    EndpointCase{"host blanks around", "  db.example , 6000 ", true, "db.example", 6000},
    EndpointCase{"socket folder", "/run/postgresql", true, "/run/postgresql", 5432},
    EndpointCase{"socket folder colon port", "/run/postgresql:5433", true, "/run/postgresql", 5433},
    EndpointCase{"socket folder comma port", "/run/postgresql,5435", true, "/run/postgresql", 5435},
    EndpointCase{"socket folder trailing slash", "/var/run/pg/:7000", true, "/var/run/pg/", 7000},
    EndpointCase{"ipv6 address alone", "::1", true, "::1", 5432},
    EndpointCase{"ipv6 address comma port", "::1,5440", true, "::1", 5440},
    EndpointCase{"host bad port", "db.example:abc", false, "", 0},
    EndpointCase{"host port too large", "db.example:70000", false, "", 0},
    EndpointCase{"socket folder bad port", "/run/postgresql:x", false, "", 0},
    EndpointCase{"socket folder port zero", "/run/postgresql,0", false, "", 0}),
    [](const auto& info) { std::string n = info.param.name; for (char& c : n) if (!isalnum(c)) c = '_'; return n; });

class EndpointServer : public testsupport::AccountSetTest {};

// The test server under a name that carries its port: the connection and a backup
// through pg_dump both reach it; a port where no server listens reaches nothing.
TEST_F(EndpointServer, PortAfterTheServerNameReachesThatServer)
{
    QString host;
    int port = 0;
    testsupport::ServerHostPort(&host, &port);
    for (const QChar sep : {QLatin1Char(':'), QLatin1Char(',')}) {
        const QString name = host + sep + QString::number(port);
        QSqlDatabase& conn = db();
        ASSERT_TRUE(ConnectDatabase(conn, name, testsupport::ServerUser(), accountDb, {})) << qPrintable(name);
        EXPECT_EQ(conn.port(), port);
        // Each pass gets its own folder, so the size check can't be met by the backup of the pass
        // before.
        QTemporaryDir tmp;
        const QString file = tmp.filePath(QStringLiteral("set.bak"));
        ASSERT_TRUE(BackupDatabase(conn, accountDb, file)) << qPrintable(name);
        EXPECT_GT(QFileInfo(file).size(), 0) << qPrintable(name);
    }
    // Port 65535 has no valid successor, so the test steps down to 65534. With 65536 the name
    // would be refused for its range and no connection would be tried.
    const int elsewhere = port == 65535 ? port - 1 : port + 1;
    EXPECT_FALSE(TestConnection(host + QLatin1Char(':') + QString::number(elsewhere), testsupport::ServerUser(), {}, {}));
}

} // namespace
