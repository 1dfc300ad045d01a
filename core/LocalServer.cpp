#include "LocalServer.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVersionNumber>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

bool IsLocalServerName(const QString& server)
{
    const QString s = server.trimmed();
    return s.isEmpty() || s == QLatin1String(".") || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

LocalServer& LocalServer::instance()
{
    static LocalServer server;
    return server;
}

bool LocalServer::runningAsRoot() const
{
    return ::geteuid() == 0;
}

QString LocalServer::baseFolder() const
{
    if (!baseOverride_.isEmpty())
        return baseOverride_;
    if (runningAsRoot())
        return QStringLiteral("/var/lib/brimtek");
    // A cluster made by an earlier version, one folder deeper, stays in use where it is.
    const QString earlier = DataDir() + QStringLiteral("/brimtek");
    if (!QFileInfo::exists(DataDir() + QStringLiteral("/cluster/PG_VERSION"))
        && QFileInfo::exists(earlier + QStringLiteral("/cluster/PG_VERSION")))
        return earlier;
    return DataDir();
}

QString LocalServer::clusterFolder() const
{
    return baseFolder() + QStringLiteral("/cluster");
}

QString LocalServer::socketFolder() const
{
    return baseFolder() + QStringLiteral("/run");
}

QString LocalServer::binFolder()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber n = QVersionNumber::fromString(v);
        if (QFileInfo::exists(root.filePath(v + QStringLiteral("/bin/pg_ctl"))) && n > bestVersion) {
            bestVersion = n;
            best = root.filePath(v + QStringLiteral("/bin"));
        }
    }
    return best;
}

QString LocalServer::tool(const QString& name)
{
    const QString dir = binFolder();
    return dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
}

bool LocalServer::run(const QString& program, const QStringList& args, QString* output, int timeoutMs) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (runningAsRoot()) {
        QStringList all{QStringLiteral("-u"), superUser(), QStringLiteral("--"), program};
        all << args;
        p.start(QStringLiteral("runuser"), all);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000)) {
        if (output)
            *output = p.errorString();
        return false;
    }
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool LocalServer::isInitialised() const
{
    return QFileInfo::exists(clusterFolder() + QStringLiteral("/PG_VERSION"));
}

bool LocalServer::isRunning() const
{
    if (!isInitialised())
        return false;
    return run(tool(QStringLiteral("pg_ctl")), {QStringLiteral("status"), QStringLiteral("-D"), clusterFolder()},
               nullptr, 10000);
}

namespace {
bool giveToUser(const QString& path, const char* user)
{
    const passwd* pw = ::getpwnam(user);
    if (!pw)
        return false;
    return ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}
} // namespace

bool LocalServer::ensureRunning(QString* error)
{
    QString out;
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + (out.isEmpty() ? QString() : QStringLiteral("\n") + out.trimmed());
        return false;
    };
    if (binFolder().isEmpty())
        return fail(QStringLiteral("PostgreSQL server programs not found under /usr/lib/postgresql"));

    QDir().mkpath(baseFolder());
    QDir().mkpath(socketFolder());
    const auto privateDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(baseFolder(), privateDir);
    QFile::setPermissions(socketFolder(), privateDir);
    if (runningAsRoot()) {
        giveToUser(baseFolder(), "postgres");
        giveToUser(socketFolder(), "postgres");
    }

    if (!isInitialised()) {
        // A half-made cluster folder from an interrupted first start is made again.
        QDir(clusterFolder()).removeRecursively();
        if (!run(tool(QStringLiteral("initdb")),
                 {QStringLiteral("-D"), clusterFolder(), QStringLiteral("-U"), superUser(), QStringLiteral("-A"),
                  QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8")},
                 &out))
            return fail(QStringLiteral("initdb failed"));
        // Only the private socket: nothing listens on the network.
        QFile conf(clusterFolder() + QStringLiteral("/postgresql.auto.conf"));
        const QString settings = QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nport = %2\n")
                                     .arg(socketFolder())
                                     .arg(port());
        if (runningAsRoot()) {
            QFile tmp(baseFolder() + QStringLiteral("/auto.conf"));
            if (!tmp.open(QIODevice::WriteOnly) || tmp.write(settings.toUtf8()) < 0)
                return fail(QStringLiteral("cannot write the cluster's settings"));
            tmp.close();
            giveToUser(tmp.fileName(), "postgres");
            if (!run(QStringLiteral("/bin/cp"), {tmp.fileName(), conf.fileName()}, &out))
                return fail(QStringLiteral("cannot write the cluster's settings"));
            tmp.remove();
        } else {
            if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate) || conf.write(settings.toUtf8()) < 0)
                return fail(QStringLiteral("cannot write the cluster's settings"));
        }
    }
    if (isRunning())
        return true;
    if (!run(tool(QStringLiteral("pg_ctl")),
             {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
              QStringLiteral("-D"), clusterFolder(), QStringLiteral("-l"), baseFolder() + QStringLiteral("/server.log")},
             &out, 150000))
        return fail(QStringLiteral("the local database server did not start"));
    return true;
}

bool LocalServer::stop()
{
    if (!isRunning())
        return true;
    return run(tool(QStringLiteral("pg_ctl")),
               {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-D"), clusterFolder()},
               nullptr);
}

int LocalServer::connectedSessions() const
{
    if (!isRunning())
        return -1;
    const QString name = QStringLiteral("brimtek_local_sessions");
    int sessions = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(socketFolder());
        db.setPort(port());
        db.setUserName(superUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=brimtek_probe"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from pg_stat_activity "
                                      "where backend_type = 'client backend' and pid <> pg_backend_pid()"))
                && q.next())
                sessions = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return sessions;
}

bool LocalServer::stopIfUnused()
{
    if (!isRunning())
        return true;
    // Another copy of the program (or a tool) still works on it: that one stops it.
    if (connectedSessions() != 0)
        return false;
    return stop();
}
