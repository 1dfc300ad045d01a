/*
 * Creates, starts and stops a PostgreSQL cluster of the program's own and prepares the role the
 * program works under. ensureRunning takes the steps in order: folders, initdb, settings, use
 * claim, start, role. Copies of the program share the cluster through a lock file: a running copy
 * holds a shared lock, and a leaving one stops the server only if it can get the lock alone.
 * Administrative steps connect as the cluster's superuser through the socket folder.
 */
#include "LocalServer.h"

#include "IniFile.h"
#include "SqlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <pwd.h>
#include <unistd.h>

// An empty name, "." and "(local)" in any case mean the cluster managed here. "localhost" is not
// among them and counts as the name of a server.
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

// The effective user counts, as it is the one PostgreSQL's own programs test when they refuse to
// run as root.
bool LocalServer::runningAsRoot() const
{
    return ::geteuid() == 0;
}

QString LocalServer::baseFolder() const
{
    // An override goes before the other choices, root's folder included.
    if (!baseOverride_.isEmpty())
        return baseOverride_;
    if (runningAsRoot())
        return QStringLiteral("/var/lib/brimtek");
    // A cluster made by an earlier version, one folder deeper, stays in use where it is.
    const QString earlier = DataDir() + QStringLiteral("/brimtek");
    // The deeper folder is taken only while the usual place holds no cluster; when both hold one,
    // the usual place wins.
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

// Picks the highest version folder that contains pg_ctl, or returns empty when there is none.
// Names are compared as versions, since as text "9.6" would come after "16". A name that does not
// begin with a number gives a null version, which is not greater than the starting value, and is
// passed over.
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

// Without a server folder the bare name is returned, which leaves the search to PATH.
QString LocalServer::tool(const QString& name)
{
    const QString dir = binFolder();
    return dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
}

// Runs a program to its end; true only for a normal exit with code 0 within the time limit. Under
// root the program is started through runuser as another account, because PostgreSQL's server
// programs refuse to run as root.
bool LocalServer::run(const QString& program, const QStringList& args, QString* output, int timeoutMs) const
{
    QProcess p;
    // Merged, so that output also carries what the program writes as errors.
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
    // No input will follow: a program that asks for some meets the end of file instead of waiting
    // until the timeout.
    p.closeWriteChannel();
    // After a timeout, output still gets what was printed so far, and the program is killed when p
    // goes out of scope.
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
    // pg_ctl status exits with 0 only while a server runs on this folder, so the result of run is
    // the answer. A call that fails or times out also counts as not running.
    return run(tool(QStringLiteral("pg_ctl")), {QStringLiteral("status"), QStringLiteral("-D"), clusterFolder()},
               nullptr, 10000);
}

namespace {
// Changes owner and group of the path itself, not of what lies in it. False when the account does
// not exist or the change is refused.
bool giveToUser(const QString& path, const char* user)
{
    const passwd* pw = ::getpwnam(user);
    if (!pw)
        return false;
    return ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}
} // namespace

// Can be called again at any time: with the cluster made and the server up, only the folders, the
// claim and the role are gone through. On failure error, when given, gets the reason and below it
// the output of the program that failed.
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
    // The cluster is set up with trust authentication, so these modes decide which accounts of the
    // machine can reach the socket. Opening the folders to others would let them connect as any
    // role.
    const auto privateDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(baseFolder(), privateDir);
    QFile::setPermissions(socketFolder(), privateDir);
    // Started by root, the server runs under another account, which must be able to enter and
    // write both folders, now closed to all but their owner.
    if (runningAsRoot()) {
        giveToUser(baseFolder(), "postgres");
        giveToUser(socketFolder(), "postgres");
    }

    if (!isInitialised()) {
        // A half-made cluster folder from an interrupted first start is made again.
        QDir(clusterFolder()).removeRecursively();
        // Encoding and locale are given outright, so sorting and stored text do not depend on the
        // environment of whoever starts the program first.
        if (!run(tool(QStringLiteral("initdb")),
                 {QStringLiteral("-D"), clusterFolder(), QStringLiteral("-U"), superUser(), QStringLiteral("-A"),
                  QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8")},
                 &out))
            return fail(QStringLiteral("initdb failed"));
        // Only the private socket: nothing listens on the network.
        QFile conf(clusterFolder() + QStringLiteral("/postgresql.auto.conf"));
        // postgresql.auto.conf is read after postgresql.conf, so these lines win over the defaults
        // there. They are written only when the cluster is made: a later change of port() or of
        // the socket folder does not reach an existing cluster.
        const QString settings = QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nport = %2\n")
                                     .arg(socketFolder())
                                     .arg(port());
        // The cluster's files belong to the other account. Root therefore writes a temporary file,
        // hands it over and lets that account copy it into place, which keeps the ownership right.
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
    // Claimed before the server is looked at: a copy leaving now does not stop it under
    // this one, or has stopped it before this one looks.
    claimUse();
    // With -w pg_ctl waits until the server is ready, for at most 120 seconds. The limit of run is
    // longer, 150 seconds, so that pg_ctl can report its own failure before it is cut off.
    if (!isRunning()
        && !run(tool(QStringLiteral("pg_ctl")),
                {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                 QStringLiteral("-D"), clusterFolder(), QStringLiteral("-l"), baseFolder() + QStringLiteral("/server.log")},
                &out, 150000))
        return fail(QStringLiteral("the local database server did not start"));
    return ensureProgramRole(error);
}

namespace {

// A connection of the cluster's superuser, removed when the scope ends.
class SuperConnection {
public:
    // The connection name is fixed, so two of these must not live at once: addDatabase replaces a
    // connection whose name is in use. Callers end one in an inner scope before the next is
    // opened.
    SuperConnection(const LocalServer& server, const QString& database)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        // libpq takes a host that begins with a slash as the folder of a Unix socket; the port
        // then only selects the socket file in it.
        db_.setHostName(server.socketFolder());
        db_.setPort(server.port());
        db_.setUserName(server.superUser());
        db_.setDatabaseName(database);
        db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=brimtek_setup"));
        ok_ = db_.open();
    }
    ~SuperConnection()
    {
        db_.close();
        // Qt wants no handle left when a connection is removed, so db_ is emptied first. A query
        // declared after this object is destroyed before it and is gone by then.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    SuperConnection(const SuperConnection&) = delete;
    SuperConnection& operator=(const SuperConnection&) = delete;
    bool ok() const { return ok_; }
    QSqlDatabase& db() { return db_; }

private:
    QString name_ = QStringLiteral("brimtek_local_setup");
    QSqlDatabase db_;
    bool ok_ = false;
};

// Everything of a database that is not the system's own and not an extension's goes to
// the program's role: tables (with the sequences they own), views, sequences, routines,
// types and schemas. REASSIGN OWNED cannot do it: the bootstrap superuser also owns
// the system's objects.
const char* const kHandOver = R"(do $$
declare r record;
begin
  for r in select c.oid::regclass::text as name, c.relkind from pg_class c
           join pg_namespace n on n.oid = c.relnamespace
           where n.nspname <> 'information_schema' and n.nspname not like 'pg\_%'
             and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f') and c.relowner <> 'brimtek'::regrole
             and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid
                             and d.deptype in ('e', 'a', 'i'))
  loop
    execute format('alter %s %s owner to brimtek',
                   case r.relkind when 'v' then 'view' when 'm' then 'materialized view' when 'S' then 'sequence'
                                  when 'f' then 'foreign table' else 'table' end, r.name);
  end loop;
  for r in select p.oid::regprocedure::text as name, p.prokind from pg_proc p
           join pg_namespace n on n.oid = p.pronamespace
           where n.nspname <> 'information_schema' and n.nspname not like 'pg\_%' and p.proowner <> 'brimtek'::regrole
             and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid
                             and d.deptype = 'e')
  loop
    execute format('alter %s %s owner to brimtek',
                   case r.prokind when 'a' then 'aggregate' when 'p' then 'procedure' else 'function' end, r.name);
  end loop;
  for r in select t.oid::regtype::text as name, t.typtype from pg_type t
           join pg_namespace n on n.oid = t.typnamespace
           where n.nspname <> 'information_schema' and n.nspname not like 'pg\_%' and t.typowner <> 'brimtek'::regrole
             and t.typtype in ('c', 'd', 'e', 'r')
             and (t.typrelid = 0 or (select relkind from pg_class where oid = t.typrelid) = 'c')
             and not exists (select 1 from pg_depend d where d.classid = 'pg_type'::regclass and d.objid = t.oid
                             and d.deptype = 'e')
  loop
    execute format('alter %s %s owner to brimtek', case r.typtype when 'd' then 'domain' else 'type' end, r.name);
  end loop;
  for r in select n.nspname from pg_namespace n
           where n.nspname <> 'information_schema' and n.nspname not like 'pg\_%' and n.nspname <> 'public'
             and n.nspowner <> 'brimtek'::regrole
             and not exists (select 1 from pg_depend d where d.classid = 'pg_namespace'::regclass
                             and d.objid = n.oid and d.deptype = 'e')
  loop
    execute format('alter schema %I owner to brimtek', r.nspname);
  end loop;
end $$)";

} // namespace

// Works through two connections in turn: one inside the database, because its objects can be
// altered only from there, then one on postgres for the owner of the database itself.
bool LocalServer::handOver(const QString& database, QString* error) const
{
    {
        SuperConnection inside(*this, database);
        QSqlQuery q(inside.db());
        // The block is a single statement, so an error in it also undoes the changes of owner it
        // had already made.
        if (!inside.ok() || !q.exec(QString::fromLatin1(kHandOver))) {
            // Without a connection the query has nothing useful to report, so the text then comes
            // from the connection.
            if (error)
                *error = QStringLiteral("cannot hand the database %1 to the program's role: %2")
                             .arg(database, inside.ok() ? q.lastError().text() : inside.db().lastError().text());
            return false;
        }
    }
    // The database itself last: one not yet the role's is handed over again at the
    // next start when anything above failed half-way.
    SuperConnection maint(*this, QStringLiteral("postgres"));
    QSqlQuery q(maint.db());
    QString quoted;
    try {
        // A throw leaves quoted empty, and the test below turns that into the false result and its
        // message.
        quoted = QuoteIdent(database);
    } catch (const std::exception&) {
    }
    if (!maint.ok() || quoted.isEmpty()
        || !q.exec(QStringLiteral("alter database ") + quoted + QStringLiteral(" owner to ") + programRole())) {
        if (error)
            *error = QStringLiteral("cannot hand the database %1 to the program's role").arg(database);
        return false;
    }
    return true;
}

bool LocalServer::ensureProgramRole(QString* error)
{
    // The folder is remembered rather than a plain yes, so another base folder makes the work run
    // again. It is set only after all steps succeeded; after a failure the next call tries anew.
    if (roleReadyFor_ == clusterFolder())
        return true;
    // The names are gathered here and handed over after the scope below, since handOver opens a
    // connection of the same name.
    QStringList earlier;
    {
        SuperConnection su(*this, QStringLiteral("postgres"));
        // The role is made only when missing but altered in either case, so an existing one ends
        // with the same rights. The last query lists the databases the role does not own yet; one
        // already handed over no longer appears.
        QSqlQuery q(su.db());
        // No superuser and no role administration: what the program may do on the
        // server is make databases and work in its own.
        if (!su.ok()
            || !q.exec(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'brimtek') "
                                      "then create role brimtek login createdb; end if; end $$"))
            || !q.exec(QStringLiteral("alter role brimtek login createdb nosuperuser nocreaterole"))
            || !q.exec(QStringLiteral("select datname from pg_database where not datistemplate "
                                      "and datname <> 'postgres' and datdba <> 'brimtek'::regrole order by datname"))) {
            if (error)
                *error = QStringLiteral("cannot make the program's database role: ")
                         + (su.ok() ? q.lastError().text() : su.db().lastError().text());
            return false;
        }
        while (q.next())
            earlier << q.value(0).toString();
    }
    for (const QString& database : earlier)
        if (!handOver(database, error))
            return false;
    roleReadyFor_ = clusterFolder();
    return true;
}

// Fast mode cuts open sessions off and rolls their transactions back instead of waiting for them,
// which is why stopIfUnused counts the sessions first. A server that is not running counts as
// stopped.
bool LocalServer::stop()
{
    if (!isRunning())
        return true;
    return run(tool(QStringLiteral("pg_ctl")),
               {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-D"), clusterFolder()},
               nullptr);
}

// Counts the client sessions other than its own. The result is -1 when the server is not running
// or cannot be asked; that does not mean nobody is connected, so callers must test for exactly 0.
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
            // The server's background processes stand in pg_stat_activity too, hence the test of
            // backend_type. Without leaving out the asking session itself the count could not
            // reach 0.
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

// Takes a shared lock, which several copies can hold together, and keeps it until releaseUse or
// the end of the process. A second call changes nothing. When the file cannot be opened, the start
// goes on without a claim.
void LocalServer::claimUse()
{
    if (useLock_ >= 0)
        return;
    // Not inherited by the programs started from here (the server itself among them),
    // which would hold the claim on after this copy ended.
    useLock_ = ::open(QFile::encodeName(baseFolder() + QStringLiteral("/users.lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (useLock_ < 0)
        return;
    // Waits while a copy that is leaving stops the server.
    while (::flock(useLock_, LOCK_SH) != 0 && errno == EINTR) {
    }
}

// Asks for the lock alone without waiting, opening the file first if this copy holds no claim. On
// a descriptor with the shared lock flock converts it, and refuses while another copy holds its
// own. A refusal can cost the shared lock as well, so the caller has to let go afterwards.
bool LocalServer::takeUseAlone()
{
    if (useLock_ < 0)
        useLock_ = ::open(QFile::encodeName(baseFolder() + QStringLiteral("/users.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return useLock_ >= 0 && ::flock(useLock_, LOCK_EX | LOCK_NB) == 0;
}

void LocalServer::releaseUse()
{
    if (useLock_ < 0)
        return;
    ::close(useLock_);   // lets go of the lock
    // Lets a later claimUse open the file again.
    useLock_ = -1;
}

// True when the server was down already or has been stopped here. The lock is taken before the
// sessions are counted and kept until stop has returned, so a copy starting meanwhile waits in
// claimUse and looks at the server only afterwards. The count finds clients that do not use the
// lock file.
bool LocalServer::stopIfUnused()
{
    if (!isRunning()) {
        releaseUse();
        return true;
    }
    // Another copy of the program holds its claim, or another program (a tool, an
    // earlier version) is connected: that one is the last to leave.
    const bool stopped = takeUseAlone() && connectedSessions() == 0 && stop();
    releaseUse();
    return stopped;
}
