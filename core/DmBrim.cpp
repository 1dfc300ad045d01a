#include "DmBrim.h"

#include "LocalServer.h"
#include "ProgramConnection.h"

#include <QAtomicInt>
#include <QSqlQuery>

TDMFM* DMFM = nullptr;

TDMFM::TDMFM()
{
    PADOConnetion1 = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("PADOConnetion1"));
    PADOConnetion1.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!DMFM)
        DMFM = this;
}

TDMFM::~TDMFM()
{
    if (DMFM == this)
        DMFM = nullptr;
    PADOConnetion1.close();
    PADOConnetion1 = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("PADOConnetion1"));
}

bool ResolveEndpoint(const QString& server, ServerEndpoint* ep, QString* error)
{
    const QString s = server.trimmed();
    *ep = ServerEndpoint{};
    if (IsLocalServerName(s)) {
        LocalServer& local = LocalServer::instance();
        if (!local.ensureRunning(error))
            return false;
        ep->host = local.socketFolder();
        ep->port = local.port();
        ep->local = true;
        return true;
    }
    // A socket folder may carry a port like a host does: the server's socket file is
    // named after its port, so "/run/postgresql:5433" is another server than
    // "/run/postgresql".
    const bool socketFolder = s.startsWith(QLatin1Char('/'));
    int sep = s.lastIndexOf(QLatin1Char(','));
    if (sep < 0 && (socketFolder || s.count(QLatin1Char(':')) == 1))
        sep = s.lastIndexOf(QLatin1Char(':'));
    if (sep > 0) {
        bool ok = false;
        const int port = s.mid(sep + 1).trimmed().toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            if (error)
                *error = QStringLiteral("bad port in server name: ") + s;
            return false;
        }
        ep->host = s.left(sep).trimmed();
        ep->port = port;
        return true;
    }
    ep->host = s;
    return true;
}

void PrepareConnection(QSqlDatabase& db, const ServerEndpoint& ep, const QString& user, const QString& database,
                       const QString& password, int connectTimeoutSeconds)
{
    db.setHostName(ep.host);
    db.setPort(ep.port);
    // The local cluster is reached as the program's own role, never as its superuser,
    // whatever user settings of an earlier build still name.
    db.setUserName(ep.local ? LocalServer::programRole() : user);
    db.setPassword(password);
    db.setDatabaseName(database.isEmpty() ? MaintenanceDBName() : database);
    db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=%2").arg(connectTimeoutSeconds).arg(ProgramApplicationName()));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

bool SetStatementTimeout(const QSqlDatabase& db, int seconds)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("set statement_timeout = %1").arg(qint64(seconds) * 1000));
}
