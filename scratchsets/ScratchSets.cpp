#include "ScratchSets.h"

#include "DbError.h"
#include "ProgramConnection.h"
#include "SchemaVersions.h"
#include "posting/DemonstrationPostings.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace scratchsets {

namespace {

// A program started by hand (a test, a benchmark, the screenshot program) has no server
// from scripts/test.sh: it makes one of its own the way scripts/throwaway-server.sh does
// (a cluster in a fresh folder under /tmp, a private socket only, the program's role
// brimtek) and removes it at exit.
// Only a program that reaches the database gets one.
std::string g_ownServer;   // the folder; empty while there is none
bool g_ownServerAsPostgres = false;
std::string g_ownServerPgCtl;

void StopOwnServer()
{
    if (g_ownServer.empty())
        return;
    const std::string stop = std::string(g_ownServerAsPostgres ? "runuser -u postgres -- " : "") + g_ownServerPgCtl
                             + " -D " + g_ownServer + "/data -m immediate -w stop >/dev/null 2>&1";
    if (std::system(stop.c_str()) != 0)
        std::fprintf(stderr, "could not stop the test server in %s\n", g_ownServer.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(g_ownServer, ignored);
    g_ownServer.clear();
}

void RunOrFail(const QString& program, const QStringList& arguments, const char* step)
{
    QStringList args = arguments;
    QString run = program;
    if (g_ownServerAsPostgres) {
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments;
        run = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(run, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QByteArray out = p.readAll();
        StopOwnServer();
        qFatal("no test server: %s failed (%s): %s", step, qPrintable(p.errorString()), out.constData());
    }
}

QString StartOwnServer()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (found.isEmpty())
        qFatal("BRIMTEK_TEST_SERVER is not set and no PostgreSQL is installed in /usr/lib/postgresql "
               "(scripts/install-deps.sh installs it)");
    const QString bin = versions.filePath(found.last()) + QStringLiteral("/bin/");
    g_ownServerPgCtl = (bin + QStringLiteral("pg_ctl")).toStdString();
    // In the system's temporary folder (TMPDIR), as the script's. The server's socket
    // path must stay within the 107 bytes a Unix socket's name may have.
    QByteArray folderName = QFile::encodeName(QDir::tempPath()) + "/brimtek-pg.XXXXXX";
    if (folderName.size() + qsizetype(qstrlen("/.s.PGSQL.5432")) > 107)
        qFatal("no test server: the temporary folder %s is too long for a server socket; set a shorter TMPDIR "
               "or BRIMTEK_TEST_SERVER", qPrintable(QDir::tempPath()));
    char* folder = folderName.data();
    if (!mkdtemp(folder))
        qFatal("no test server: cannot make a folder under %s", qPrintable(QDir::tempPath()));
    g_ownServer = folder;
    std::atexit(StopOwnServer);
    const QString dir = QString::fromLocal8Bit(folder);
    // PostgreSQL refuses to run as root: the cluster then belongs to the postgres user.
    if (geteuid() == 0) {
        const passwd* pg = getpwnam("postgres");
        if (!pg || chown(folder, pg->pw_uid, pg->pw_gid) != 0)
            qFatal("no test server: running as root needs the postgres user");
        g_ownServerAsPostgres = true;
    }
    std::fprintf(stderr, "BRIMTEK_TEST_SERVER is not set: a throw-away server in %s for this run\n", folder);
    const QString data = dir + QStringLiteral("/data");
    RunOrFail(bin + QStringLiteral("initdb"),
              {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-A"),
               QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
              "initdb");
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append | QIODevice::Text))
        qFatal("no test server: cannot write %s", qPrintable(conf.fileName()));
    conf.write(QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nfsync = off\nsynchronous_commit = off\n")
                   .arg(dir)
                   .toUtf8());
    conf.close();
    RunOrFail(bin + QStringLiteral("pg_ctl"),
              {QStringLiteral("-D"), data, QStringLiteral("-l"), dir + QStringLiteral("/server.log"), QStringLiteral("-w"),
               QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
              "pg_ctl start");
    // Everything runs as the program's own role, as under scripts/test.sh.
    RunOrFail(bin + QStringLiteral("psql"),
              {QStringLiteral("-h"), dir, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
               QStringLiteral("postgres"), QStringLiteral("-qAtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
               QStringLiteral("-c"), QStringLiteral("create role brimtek login createdb")},
              "create role");
    // Programs the tests start (psql, pg_dump) find it the same way.
    qputenv("BRIMTEK_TEST_SERVER", dir.toLocal8Bit());
    qputenv("BRIMTEK_TEST_USER", "brimtek");
    return dir;
}

} // namespace

QString ServerName()
{
    const QString s = qEnvironmentVariable("BRIMTEK_TEST_SERVER");
    if (!s.isEmpty())
        return s;
    static const QString own = StartOwnServer();
    return own;
}

QString ServerUser()
{
    const QString u = qEnvironmentVariable("BRIMTEK_TEST_USER");
    return u.isEmpty() ? QStringLiteral("brimtek") : u;
}

void ServerHostPort(QString* host, int* port)
{
    // A socket folder or a host, either with ":port" or ",port" after it.
    const QString server = ServerName();
    *host = server;
    *port = 5432;
    int sep = int(server.lastIndexOf(QLatin1Char(',')));
    if (sep < 0)
        sep = int(server.lastIndexOf(QLatin1Char(':')));
    bool ok = false;
    const int p = sep > 0 ? server.mid(sep + 1).toInt(&ok) : 0;
    if (ok) {
        *host = server.left(sep);
        *port = p;
    }
}

namespace {

bool connectAs(QSqlDatabase& conn, const QString& database, const QString& applicationName)
{
    QString host;
    int port = 0;
    ServerHostPort(&host, &port);
    if (conn.isOpen())
        conn.close();
    conn.setHostName(host);
    conn.setPort(port);
    conn.setUserName(ServerUser());
    conn.setDatabaseName(database);
    conn.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=") + applicationName);
    conn.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return conn.open();
}

} // namespace

bool Connect(QSqlDatabase& conn, const QString& database)
{
    return connectAs(conn, database, ProgramApplicationName());
}

namespace {

QStringList scriptsIn(const QString& sub)
{
    QDir dir(QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/") + sub);
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

bool Exists(const QSqlDatabase& db, const QString& name)
{
    return ScalarQuery(db, QStringLiteral("select 1 from pg_database where datname = ?"), {name}).isValid();
}

// Runs a script of the program (batches split at "GO" lines); a failure ends the run.
void RunScript(const QSqlDatabase& db, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    try {
        for (const QString& batch : SplitSqlBatches(QString::fromUtf8(f.readAll())))
            if (!batch.trimmed().isEmpty())
                ExecPlain(db, batch);
    } catch (const DbError& e) {
        qFatal("script %s failed: %s", qPrintable(fileName), qPrintable(e.message()));
    }
}

struct Maintenance {
    QString name = QStringLiteral("scratchsets_maint_%1").arg(QRandomGenerator::global()->generate());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    Maintenance()
    {
        if (!Connect(db, QStringLiteral("postgres")))
            qFatal("cannot connect to the test server: %s", qPrintable(db.lastError().text()));
    }
    ~Maintenance()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

// Runs scripts into a new database (a copy of base, when given) and keeps it as a
// template, once per server: parallel programs wait on an advisory lock while one
// of them builds it. The versions are then recorded as the build records them; the
// demonstration set's documents are posted as the build posts them.
QString buildTemplate(const QString& prefix, const QStringList& scripts, const QList<SchemaVersionScripts>& versions,
                      const QString& base = {}, bool postDemonstration = false)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(base.toUtf8());
    for (const QString& s : scripts) {
        QFile f(s);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(s.toUtf8());
            hash.addData(f.readAll());
        }
    }
    const QString name = prefix + QString::fromLatin1(hash.result().toHex().left(12));
    Maintenance m;
    ExecQuery(m.db, QStringLiteral("select pg_advisory_lock(hashtext(?))"), {name});
    if (!Exists(m.db, name)) {
        const QString building = name + QStringLiteral("_building");
        if (Exists(m.db, building))
            ExecPlain(m.db, QStringLiteral("drop database ") + QuoteIdent(building));
        ExecPlain(m.db, QStringLiteral("create database ") + QuoteIdent(building)
                            + (base.isEmpty() ? QString()
                                              : QStringLiteral(" template ") + QuoteIdent(base)
                                                    + QStringLiteral(" strategy file_copy")));
        {
            const QString cname = QStringLiteral("scratchsets_build");
            {
                QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
                if (!Connect(b, building))
                    qFatal("cannot connect to %s", qPrintable(building));
                for (const QString& s : scripts)
                    RunScript(b, s);
                if (postDemonstration) {
                    const QString failed = PostDemonstrationDocuments(b);
                    if (!failed.isEmpty())
                        qFatal("cannot post the demonstration documents: %s", qPrintable(failed));
                }
                try {
                    RecordSchemaVersions(b, versions);
                } catch (const DbError& e) {
                    qFatal("cannot record the schema versions: %s", qPrintable(e.message()));
                }
                b.close();
            }
            QSqlDatabase::removeDatabase(cname);
        }
        ExecPlain(m.db, QStringLiteral("alter database ") + QuoteIdent(building) + QStringLiteral(" rename to ")
                            + QuoteIdent(name));
    }
    ExecQuery(m.db, QStringLiteral("select pg_advisory_unlock(hashtext(?))"), {name});
    return name;
}

} // namespace

QStringList AccountScripts()
{
    return scriptsIn(QStringLiteral("account"));
}

QStringList DemoScripts()
{
    return AccountScripts() + scriptsIn(QStringLiteral("demo"));
}

QList<SchemaVersionScripts> AccountScriptVersions()
{
    try {
        return GroupScriptsByVersion(AccountScripts());
    } catch (const DbError& e) {
        qFatal("%s", qPrintable(e.message()));
    }
}

QString AccountTemplate()
{
    static const QString name = buildTemplate(QStringLiteral("tpl_account_"), AccountScripts(), AccountScriptVersions());
    return name;
}

QString DemoTemplate()
{
    static const QString name = buildTemplate(QStringLiteral("tpl_demo_"), DemoScripts(), AccountScriptVersions(), {}, true);
    return name;
}

QString AccountTemplateAt(const QString& version)
{
    static QHash<QString, QString> built;
    if (built.contains(version))
        return built.value(version);
    const QList<SchemaVersionScripts> versions = AccountScriptVersions();
    for (int i = 0; i < versions.size(); ++i) {
        if (versions[i].version != version)
            continue;
        // Each version is the one before it plus its own scripts, as sets grew.
        const QString base = i == 0 ? QString() : AccountTemplateAt(versions[i - 1].version);
        const QString name = buildTemplate(QStringLiteral("tpl_at_%1_").arg(QString(version).replace(QLatin1Char('.'), QLatin1Char('_'))),
                                           versions[i].files, {versions[i]}, base);
        built.insert(version, name);
        return name;
    }
    qFatal("no account script makes version %s", qPrintable(version));
}

QString ScratchDatabases::uniqueName(const QString& prefix)
{
    return QStringLiteral("%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() % 100000000);
}

QString ScratchDatabases::create(const QString& templateName)
{
    Maintenance m;
    const QString name = uniqueName();
    QString sql = QStringLiteral("create database ") + QuoteIdent(name);
    if (templateName.isEmpty())
        sql += QStringLiteral(" template template0 encoding 'UTF8'");
    else
        sql += QStringLiteral(" template ") + QuoteIdent(templateName) + QStringLiteral(" strategy file_copy");
    ExecPlain(m.db, sql);
    names_ << name;
    return name;
}

QString ScratchDatabases::freshRegistry()
{
    const QString name = create();
    const QString cname = QStringLiteral("scratchsets_registry");
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
        if (!Connect(r, name))
            qFatal("cannot connect to %s", qPrintable(name));
        RunScript(r, QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/registry/account.brim"));
        r.close();
    }
    QSqlDatabase::removeDatabase(cname);
    return name;
}

void ScratchDatabases::forget(const QString& name)
{
    names_.removeAll(name);
}

namespace {
// A plain drop ends an autovacuum worker in the database but waits for client sessions
// (five seconds, then fails); a forced one ends client sessions but may not end an
// autovacuum worker for a role that is no superuser. Either order falls back on the
// other.
void DropDatabase(const QSqlDatabase& db, const QString& name, bool plainFirst)
{
    const QString plain = QStringLiteral("drop database if exists ") + QuoteIdent(name);
    const QString forced = plain + QStringLiteral(" with (force)");
    if (!QSqlQuery(db).exec(plainFirst ? plain : forced))
        QSqlQuery(db).exec(plainFirst ? forced : plain);
}
} // namespace

void ScratchDatabases::drop(const QString& name)
{
    Maintenance m;
    DropDatabase(m.db, name, true);
    forget(name);
}

ScratchDatabases::~ScratchDatabases()
{
    if (names_.isEmpty())
        return;
    // An owner may leave a session behind (a list's read connection): forced first.
    Maintenance m;
    for (const QString& n : names_)
        DropDatabase(m.db, n, false);
}

OwnConnection::OwnConnection(const QString& database)
    : name_(QStringLiteral("own_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    // Named as another copy of the program would be, not as this one.
    ok_ = connectAs(db_, database, QStringLiteral("brimtek_other"));
}

OwnConnection::~OwnConnection()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace scratchsets
