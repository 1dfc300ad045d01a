/*
 * Runs the program's PostgreSQL housekeeping: connecting, switching, creating, dropping, backing
 * up and restoring databases, running scripts, and copying rows between databases and upgrade
 * packages. A restore loads the backup into a new database and then swaps names, so the old
 * account set stays in place until the copy is complete. RestoreDatabase does not end other users'
 * sessions, so KillDatabaseSessions has to come first or the swap is refused. Row copying matches
 * columns by name and leaves self-filling columns to the target. RestoreDatabase and
 * ExecuteSQLScript turn a DbError into a message box and false; the copy and delete helpers let it
 * reach the caller.
 */
#include "ServerOps.h"

#include "PagedQueryModel.h"
#include "ProgramConnection.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "LocalServer.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "UpgradePackage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

// Two names lead to the registry database, its own and "msdb", in upper or lower case;
// ConnectDatabase replaces either with GRegistryDBName.
bool isRegistryName(const QString& database)
{
    return database.compare(GRegistryDBName, Qt::CaseInsensitive) == 0
           || database.compare(QLatin1String("msdb"), Qt::CaseInsensitive) == 0;
}

// Creates the registry database through the maintenance database when it is missing.
bool ensureRegistryDatabase(const QSqlDatabase& like)
{
    // A PostgreSQL session belongs to one database and cannot open one that does not exist, so the
    // check and the creation go through the maintenance database.
    ScopedConnection maint(like, MaintenanceDBName());
    if (!maint.open())
        return false;
    try {
        if (!DatabaseExists(maint.db(), GRegistryDBName))
            CreateDatabase(maint.db(), GRegistryDBName);
    } catch (const DbError& e) {
        // Another program may have made it meanwhile.
        if (e.sqlState() != QLatin1String("42P04"))
            return false;
    }
    // Also reached after SQLSTATE 42P04 (duplicate database): when another program wins the race
    // between the check and the creation, the database exists, which is all the caller needs.
    return true;
}

// pg_dump and pg_restore reach the server of the connection: the host or socket
// folder and the port it was given, as the connection's own user.
QProcessEnvironment toolEnvironment(const QSqlDatabase& conn)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), conn.hostName());
    // An unset port is not positive in Qt (-1), so it becomes PostgreSQL's default 5432; a port of
    // 5433 is passed on as it is.
    env.insert(QStringLiteral("PGPORT"), QString::number(conn.port() > 0 ? conn.port() : 5432));
    env.insert(QStringLiteral("PGUSER"), conn.userName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(kConnectTimeout));
    // The environment starts as a copy of the program's own, so with an empty password an
    // inherited PGPASSWORD has to be removed, or the tool would log in with a password the
    // connection does not use.
    if (!conn.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), conn.password());
    else
        env.remove(QStringLiteral("PGPASSWORD"));
    // The database is named in the tool's arguments, so an inherited PGDATABASE must not supply
    // another one.
    env.remove(QStringLiteral("PGDATABASE"));
    return env;
}

// Runs a PostgreSQL client tool to its end, blocking the caller, and returns whether it succeeded.
// The output, when asked for, holds the tool's messages, or the process error when the tool did
// not start within 30 seconds.
bool runTool(const QSqlDatabase& conn, const QString& tool, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessEnvironment(toolEnvironment(conn));
    // Error text is merged into standard output, so a single readAll gets both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(LocalServer::tool(tool), args);
    if (!p.waitForStarted(30000)) {
        if (output)
            *output = p.errorString();
        return false;
    }
    // With its input closed, a tool that reads standard input meets the end of it instead of
    // waiting for ever under the unlimited wait below.
    p.closeWriteChannel();
    p.waitForFinished(-1);   // backup and restore have no time limit
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // The exit code means nothing after a crash, so the exit status is tested as well.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::function<void(const QString&)>& restoreSwapHook()
{
    // Being local to the function, the hook is built on first use and does not depend on the order
    // in which static objects are initialised.
    static std::function<void(const QString&)> hook;
    return hook;
}

// Columns of a table the copy writes: those the target fills itself (identity,
// generated, serial) are left to it.
QStringList writableColumns(const QSqlDatabase& target, const QString& catalogName)
{
    QStringList out;
    // The catalog name is compared exactly, so callers pass the name from CatalogTableName. A
    // serial column is recognised by its default: nextval('t_id_seq'::regclass) matches the
    // pattern and is left out, while a column without a default counts as '' and stays in.
    QSqlQuery cols = ExecQuery(target,
        QStringLiteral("select column_name from information_schema.columns where table_schema = current_schema() "
                       "and table_name = ? and is_identity = 'NO' and is_generated = 'NEVER' "
                       "and coalesce(column_default, '') not like 'nextval(%' order by ordinal_position"),
        {catalogName});
    while (cols.next())
        out << cols.value(0).toString();
    return out;
}

// Builds the text from separately translated pieces: the action, "failed", "reason" and then the
// reason as given, which the caller has to translate itself.
QString failureText(const QString& action, const QString& reason)
{
    return TranslateText(action) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
           + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + reason;
}

} // namespace

QProcessEnvironment ServerToolEnvironment(const QSqlDatabase& conn)
{
    return toolEnvironment(conn);
}

// Passes the server name through unchanged and forgets any hosted database name; database, user
// and password are left as the caller set them.
void ResolveServerAlias(const QString& server, QString&, QString&, QString& resolvedServer, QString&)
{
    GHostedDBName.clear();
    resolvedServer = server;
}

// Opens the connection on a database and returns false when the server name does not resolve, the
// registry database cannot be made or the login fails. A blank server name is taken as ".". An
// endpoint that does not resolve leaves the connection as it was; after that point the previous
// session is closed, whatever the result.
bool ConnectDatabase(QSqlDatabase& conn, const QString& server, const QString& user, const QString& database,
                     const QString& password)
{
    QString srv = server.trimmed().isEmpty() ? QStringLiteral(".") : server;
    QString db = database, usr = user, pwd = password, resolved;
    ResolveServerAlias(srv, db, usr, resolved, pwd);
    if (isRegistryName(db))
        db = GRegistryDBName;

    ServerEndpoint ep;
    if (!ResolveEndpoint(resolved, &ep))
        return false;
    // Host, database and user take effect at the next open, so a session still open has to end
    // before the new settings are put in.
    if (conn.isOpen())
        conn.close();
    PrepareConnection(conn, ep, usr, db, pwd, kConnectTimeout);
    // The registry database is created on demand, using the settings just prepared, because
    // opening it below would fail while it does not exist. Other databases are expected to exist.
    if (isRegistryName(db) && !ensureRegistryDatabase(conn))
        return false;
    if (!conn.open())
        return false;
    // The time limit belongs to the server session and is lost with it, so it is set again after
    // each successful open, here and in UseDatabase.
    SetStatementTimeout(conn, kCommandTimeout);
    return true;
}

// Tries a login on a temporary connection with its own timeout and closes it again, so the
// program's main connection is not touched.
bool TestConnection(const QString& server, const QString& user, const QString& password, const QString& database)
{
    QString db = database, usr = user, pwd = password, resolved;
    ResolveServerAlias(server, db, usr, resolved, pwd);
    ServerEndpoint ep;
    bool ok = false;
    if (ResolveEndpoint(resolved, &ep)) {
        const QString name = QStringLiteral("brimtek_test_connection");
        {
            // The inner block ends the life of this handle before removeDatabase runs; Qt warns
            // that the connection is still in use when a handle to it remains.
            QSqlDatabase t = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            PrepareConnection(t, ep, usr, db, pwd, kTestConnectTimeout);
            ok = t.open();
            t.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The wait cursor exists in a program with a graphical application object; without one the
    // cast gives null and the call is skipped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    return ok;
}

// Moves a connection to another database by reconnecting, since PostgreSQL cannot change the
// database of a running session. Session state such as temporary tables and settings is lost. On
// failure it returns false after trying to go back to the previous database; should that fail too,
// the connection stays closed.
bool UseDatabase(QSqlDatabase& conn, const QString& database)
{
    const QString previous = conn.databaseName();
    conn.close();
    conn.setDatabaseName(database);
    if (conn.open()) {
        SetStatementTimeout(conn, kCommandTimeout);
        return true;
    }
    conn.setDatabaseName(previous);
    if (conn.open())
        SetStatementTimeout(conn, kCommandTimeout);
    return false;
}

bool DatabaseExists(const QSqlDatabase& conn, const QString& database)
{
    // Names in pg_database are compared exactly: "Demo" and "demo" are two databases.
    return ScalarQuery(conn, QStringLiteral("select 1 from pg_database where datname = ?"), {database}).isValid();
}

void CreateDatabase(const QSqlDatabase& conn, const QString& database)
{
    // A name cannot be a bound parameter here, so it is quoted into the text. Copying template0
    // permits UTF8 even where template1 has another encoding. PostgreSQL refuses this statement
    // inside a transaction block, so call it outside one.
    ExecPlain(conn, QStringLiteral("create database ") + QuoteIdent(database)
                        + QStringLiteral(" template template0 encoding 'UTF8'"));
}

bool DropDatabase(QSqlDatabase& conn, const QString& database)
{
    const QString quoted = QuoteIdent(database);
    // The server does not drop the database a session is connected to, so the connection first
    // moves to the maintenance database and stays there afterwards. Sessions of others still make
    // the drop fail with a DbError.
    if (conn.databaseName() == database && !UseDatabase(conn, MaintenanceDBName()))
        throw DbError(QStringLiteral("无法连接到服务器！"), QStringLiteral("08000"), DbFailure::ConnectionLost);
    ExecPlain(conn, QStringLiteral("drop database ") + quoted);
    return true;
}

bool DropOwnDatabase(const QSqlDatabase& conn, const QString& database)
{
    const QString drop = QStringLiteral("drop database if exists ") + QuoteIdent(database);
    // The plain drop comes first and fails while someone is connected; the second form, known to
    // PostgreSQL since version 13, ends those sessions. Because of "if exists" an absent database
    // counts as success, and failure is returned, not thrown, so the function can be called while
    // another error is being handled.
    return QSqlQuery(conn).exec(drop) || QSqlQuery(conn).exec(drop + QStringLiteral(" with (force)"));
}

bool BackupDatabase(const QSqlDatabase& conn, const QString& database, const QString& fileName)
{
    if (database.isEmpty() || fileName.isEmpty())
        return false;
    // Writes pg_dump's custom archive format (-Fc), the kind that pg_restore reads in
    // RestoreDatabase and BackupReadsWhole. The tool's messages are dropped; the caller learns the
    // result alone.
    return runTool(conn, QStringLiteral("pg_dump"),
                   {QStringLiteral("-Fc"), QStringLiteral("-f"), fileName, QStringLiteral("-d"), database}, nullptr);
}

bool BackupReadsWhole(const QString& backupFile)
{
    if (!QFileInfo(backupFile).isFile())
        return false;
    // The archive is read to its end into the null device, without a server.
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Without a -d argument pg_restore turns the archive into an SQL script, here on standard
    // output, and so has to read the data through; a truncated file makes it exit with an error.
    p.start(LocalServer::tool(QStringLiteral("pg_restore")), {QStringLiteral("-f"), QStringLiteral("-"), backupFile});
    if (!p.waitForStarted(30000))
        return false;
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString DamagedBackupText()
{
    return TranslateText(QStringLiteral("备份文件已损坏或不完整"));
}

// Restores in three stages: load the file into a new database, swap the names, drop the old set. A
// failure before the swap commits leaves the account set under its name, removes the copy where
// one was made, and is shown to the operator.
bool RestoreDatabase(const QString& backupFile, const QString& database, const QString& /*dataFolder*/)
{
    QSqlDatabase& main = DMFM->PADOConnetion1;
    const QString action = QStringLiteral("恢复数据");
    try {
        QuoteIdent(database);
        if (!QFileInfo::exists(backupFile))
            throw DbError(QStringLiteral("【") + backupFile + QStringLiteral("】") + TranslateText(QStringLiteral("不存在")));

        ScopedConnection maint(main, MaintenanceDBName());
        if (!maint.open())
            throw DbError(maint.db().lastError());
        // Process number and milliseconds keep the temporary names apart between programs and
        // between runs: process 4120 at 1700000000000 gives brimtek_restore_4120_1700000000000.
        const QString stamp = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_')
                              + QString::number(QDateTime::currentMSecsSinceEpoch());
        const QString incoming = QStringLiteral("brimtek_restore_") + stamp;
        const QString outgoing = QStringLiteral("brimtek_replaced_") + stamp;

        CreateDatabase(maint.db(), incoming);
        QString output;
        // Ownership and grants in the file are ignored, so the restored objects belong to the
        // connection's user and roles unknown to this server do no harm. The first error ends the
        // run, so a partly filled copy never gets as far as the swap.
        if (!runTool(main, QStringLiteral("pg_restore"),
                     {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
                      QStringLiteral("-d"), incoming, backupFile},
                     &output)) {
            QSqlQuery(maint.db()).exec(QStringLiteral("drop database ") + QuoteIdent(incoming));
            // The tool's own text is for no clerk: a file that does not read back whole
            // is damaged; else the server would not take the data.
            throw DbError(BackupReadsWhole(backupFile)
                              ? TranslateText(QStringLiteral("数据库服务器未能写入恢复的数据"))
                              : DamagedBackupText());
        }

        // PostgreSQL does not rename a database that has sessions in it, the program's own
        // included, so the main connection leaves the account set for the swap and returns
        // afterwards. Connected elsewhere or closed, it is left alone.
        const bool wasOnTarget = main.isOpen() && main.databaseName() == database;
        if (wasOnTarget)
            UseDatabase(main, MaintenanceDBName());   // when it cannot move, the swap below is refused
        // Called with the copy's name after it is filled and before any name changes.
        if (restoreSwapHook())
            restoreSwapHook()(incoming);
        // When no database has the name yet, nothing is put aside and the copy simply takes it.
        const bool replacing = DatabaseExists(maint.db(), database);
        try {
            // Both renames in one transaction: either the restored copy has the account
            // set's name and the old set is put aside, or no name changed at all.
            TransactionGuard tx(maint.db());
            // The old set has to give up the name first, as two databases cannot share it.
            if (replacing)
                ExecPlain(maint.db(), QStringLiteral("alter database ") + QuoteIdent(database)
                                          + QStringLiteral(" rename to ") + QuoteIdent(outgoing));
            ExecPlain(maint.db(), QStringLiteral("alter database ") + QuoteIdent(incoming)
                                      + QStringLiteral(" rename to ") + QuoteIdent(database));
            tx.commit();
        } catch (const DbError&) {
            // The copy is ours alone: whoever sits in it now is put out with it.
            DropOwnDatabase(maint.db(), incoming);
            // By now the guard has left its scope, so the drop above ran outside the transaction
            // block, as PostgreSQL demands, and the main connection can return to the unchanged
            // account set.
            if (wasOnTarget)
                UseDatabase(main, database);
            throw;
        }
        // The result is ignored on purpose of the swap's commit: the restore has already
        // succeeded, and a failed drop merely leaves the old set under its brimtek_replaced_ name.
        if (replacing)
            DropOwnDatabase(maint.db(), outgoing);
        if (wasOnTarget)
            UseDatabase(main, database);
        return true;
    } catch (const DbError& e) {
        ShowErrorBox(failureText(action, e.message()));
        return false;
    }
}

void SetRestoreSwapHook(std::function<void(const QString& copy)> hook)
{
    restoreSwapHook() = std::move(hook);
}

// Runs a UTF-8 script batch by batch and stops at the first error, with a message and false. It
// opens no transaction of its own, so batches that ran before the failing one are not undone here.
// Blank batches are skipped.
bool ExecuteSQLScript(const QSqlDatabase& conn, const QString& fileName)
{
    QFile f(fileName);
    if (!f.exists()) {
        ShowErrorBox(QStringLiteral("【%1】").arg(fileName) + TranslateText(QStringLiteral("不存在")) + QStringLiteral("!"));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        ShowErrorBox(TranslateText(QStringLiteral("执行SQL脚本文件错误")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + f.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    try {
        for (const QString& batch : SplitSqlBatches(text)) {
            if (batch.trimmed().isEmpty())
                continue;
            ExecPlain(conn, batch);
        }
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("执行SQL脚本文件错误")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
        return false;
    }
    return true;
}

// Ends the sessions in a database so that it can be renamed or dropped. Returns false when the
// operator declines, and throws when the server refuses to end a session.
bool KillDatabaseSessions(const QSqlDatabase& conn, const QString& database)
{
    // The program's own connections (the lists' read connection and their count's) are
    // no other user: closed here, and any the server still lists ended, without asking.
    PagedQueryModel::closeReadConnections();
    // Other users are other clients, under any role: the server shows a role that is no
    // superuser the sessions of other roles with their details (the kind of process
    // among them) hidden, but with their database and role. The server's own workers in
    // the database (an autovacuum worker) have no role and are no one to ask about; the
    // restore's drop ends them itself.
    QSqlQuery q = ExecQuery(conn,
        QStringLiteral("select pid, coalesce(usename = current_user and application_name = ?, false) "
                       "from pg_stat_activity where datname = ? and pid <> pg_backend_pid() "
                       "and (backend_type = 'client backend' or (backend_type is null and usesysid is not null)) "
                       "order by pid"),
        {ProgramApplicationName(), database});
    // A session is the program's own when both role and application name match; hidden details
    // give null, which coalesce turns into false, so a doubtful session counts as another user's
    // and leads to the question.
    QList<qint64> own, others;
    while (q.next())
        (q.value(1).toBool() ? own : others) << q.value(0).toLongLong();
    // The question comes before the first termination, so after a "no" the listed sessions are all
    // still running.
    if (!others.isEmpty()
        && AskQuestionBox(TranslateText(QStringLiteral("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？")))
               != mrYes)
        return false;
    // Another role's session is the program's to end only when its role is granted that
    // role, or pg_signal_backend: else the server refuses, and the operator is told who
    // can end them.
    bool refused = false;
    for (qint64 pid : own + others) {
        try {
            ExecQuery(conn, QStringLiteral("select pg_terminate_backend(?)"), {pid});
        } catch (const DbError& e) {
            // A refusal (42501, insufficient privilege) is remembered and the loop goes on: with
            // sessions 101, 205 and 309 and a refusal for 205, 309 is still ended before the error
            // is thrown. A session that has left meanwhile causes a server warning, not an error.
            if (e.sqlState() != QLatin1String("42501"))
                throw;
            refused = true;
        }
    }
    if (refused)
        throw DbError(OtherRoleSessionsText(), QStringLiteral("42501"));
    return true;
}

QString OtherRoleSessionsText()
{
    return TranslateText(QStringLiteral("其他程序以另一个数据库角色连接着该帐套，本程序无权断开它们。请先关闭这些程序，或请数据库服务器的管理员断开它们（或授予本程序的数据库角色 pg_signal_backend），然后再恢复数据。"));
}

bool IsConnectionAlive(const QSqlDatabase& conn)
{
    if (!conn.isOpen())
        return false;
    QSqlQuery q(conn);
    // The condition is never true, so the server is asked without any rows coming back. The answer
    // is also false in a database that has no JBUser table, even on a working connection.
    return q.exec(QStringLiteral("Select UserNo From JBUser Where 1<>1"));
}

// For a local server the folder is that of its cluster, otherwise the SQLDataRoot entry of the ini
// file. A result that is not empty ends in a slash, "D:/data" becoming "D:/data/", so callers can
// append a file name directly.
QString GetSQLDataFolder()
{
    QString folder;
    const QString server = GIniFileName.isEmpty() ? QString() : ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"));
    if (IsLocalServerName(server))
        folder = LocalServer::instance().clusterFolder();
    else
        folder = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("SQLDataRoot"));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool DBObjectExists(const QSqlDatabase& conn, const QString& database, const QString& objectName)
{
    // Relations in pg_class include views, indexes and sequences besides tables, and pg_proc adds
    // functions. The name is therefore bound twice, and case is ignored on both sides.
    static const QString sql = QStringLiteral(
        "select 1 from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = current_schema() and lower(c.relname) = lower(?) "
        "union all select 1 from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
        "where n.nspname = current_schema() and lower(p.proname) = lower(?) limit 1");
    if (database.isEmpty() || database == conn.databaseName())
        return ScalarQuery(conn, sql, {objectName, objectName}).isValid();
    // An absent database means the object does not exist, while one that exists but cannot be
    // opened is an error; checking first keeps the two apart.
    if (!DatabaseExists(conn, database))
        return false;
    ScopedConnection other(conn, database);
    if (!other.open())
        throw DbError(other.db().lastError());
    return ScalarQuery(other.db(), sql, {objectName, objectName}).isValid();
}

// Counts base tables of the current schema, ignoring case; unlike DBObjectExists, a view of that
// name gives false.
bool TableExists(const QSqlDatabase& conn, const QString& table)
{
    return ScalarQuery(conn,
        QStringLiteral("select 1 from information_schema.tables where table_schema = current_schema() "
                       "and table_type = 'BASE TABLE' and lower(table_name) = lower(?)"),
        {table}).isValid();
}

QString GetSchemaVersion(const QSqlDatabase& conn)
{
    const QVariant v = ScalarQuery(conn, QStringLiteral("Select Max(CurrVersion) As CurrVersion From XTUpgrade"));
    // Max over an empty table still returns one row, holding null, which becomes an empty string.
    return v.isNull() ? QString() : v.toString();
}

// Runs on the program's main connection. Failure arrives as a DbError, not as false.
bool ExecSQL(const QString& sql)
{
    ExecPlain(DMFM->PADOConnetion1, sql);
    return true;
}

void DeleteRows(const QSqlDatabase& conn, const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("delete from ") + QuotedTable(conn, table);
    // The condition is SQL text placed after "where" as it stands; a blank one deletes all rows of
    // the table.
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    ExecPlain(conn, sql);
}

// Copies the rows that meet the condition, matching columns by name in any case. Source columns
// unknown to the target are dropped, and target columns the source lacks get their defaults. A
// table the target does not have is skipped silently. No transaction is opened here, so a caller
// that needs all or nothing has to open one.
void CopyTableRows(const QSqlDatabase& source, const QSqlDatabase& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable)
{
    if (!TableExists(target, targetTable))
        return;
    const QString targetName = CatalogTableName(target, targetTable);

    struct Column { QString name; };
    QList<Column> writable;
    for (const QString& c : writableColumns(target, targetName))
        writable << Column{c};

    const QString cond = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    QSqlQuery src(source);
    // Forward-only reading spares Qt from keeping rows for moving back; the loop below just calls
    // next().
    src.setForwardOnly(true);
    if (!src.exec(QStringLiteral("select * from %1 Where %2").arg(QuotedTable(source, sourceTable), cond)))
        throw DbError(src.lastError());

    const QSqlRecord rec = src.record();
    // Maps each insert position to a source column. Source (ID, Name, Old) and writable target
    // (name, id, extra) give names name,id and fromIndex 1,0, so the first mark takes source value
    // 1 and the second takes value 0.
    QList<int> fromIndex;
    QStringList names, marks;
    for (const Column& c : writable) {
        for (int i = 0; i < rec.count(); ++i) {
            if (rec.fieldName(i).compare(c.name, Qt::CaseInsensitive) == 0) {
                fromIndex << i;
                names << QuoteIdent(c.name);
                marks << QStringLiteral("?");
                break;
            }
        }
    }
    if (names.isEmpty())
        return;
    // Prepared once for all rows; the marks are bound by position, so names, marks and fromIndex
    // must stay in step.
    QSqlQuery ins(target);
    if (!ins.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(QuoteIdent(targetName), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        throw DbError(ins.lastError());
    while (src.next()) {
        for (int k = 0; k < fromIndex.size(); ++k)
            ins.bindValue(k, src.value(fromIndex[k]));
        if (!ins.exec())
            throw DbError(ins.lastError());
    }
}

// Tables emptied in the new account set before the old set's rows come in, so that seeded rows do
// not collide with copied ones.
QStringList AccountDataClearedTables()
{
    // JBAccountObj: the template seeds it as every set's own data, so the old set's
    // rows would meet the new set's seed under the same keys.
    return {QStringLiteral("JBUser"),         QStringLiteral("JBOrgan"),         QStringLiteral("JBAccountDetail"),
            QStringLiteral("JBAccountObj"),
            QStringLiteral("JBSTInOutType"),  QStringLiteral("JBExpenseType"),   QStringLiteral("JBClientLevel"),
            QStringLiteral("KHBChanceLevel"), QStringLiteral("KHBClientKind"),   QStringLiteral("KHBCreditLevel"),
            QStringLiteral("KHBIndustry"),    QStringLiteral("KHBInterviewType"), QStringLiteral("KHBSourece"),
            QStringLiteral("KHBStatus"),      QStringLiteral("KHContactKind"),   QStringLiteral("KHContactMeans"),
            QStringLiteral("XTUserLog")};
}

// Fills a new account set from an old one: clears the seeded tables, copies the tables listed in
// the old set's XTTables, then merges the report templates.
void CopyAccountData(const QSqlDatabase& oldConn, const QSqlDatabase& newConn)
{
    for (const QString& table : AccountDataClearedTables())
        if (TableExists(newConn, table))
            DeleteRows(newConn, table, {});

    // Levels run upwards, so tables with a lower TLevel are filled before those with a higher one.
    // A null SysDefault counts as 0 and the table is copied; levels outside -3 to 8 are not.
    for (int level = -3; level <= 8; ++level) {
        QSqlQuery q = ExecQuery(oldConn,
            QStringLiteral("Select TableName From XTTables Where TLevel=? And coalesce(SysDefault,0)=0 order by TableName"),
            {level});
        while (q.next()) {
            const QString table = q.value(0).toString().trimmed();
            // The new set keeps its own XTUpgrade rows, from which GetSchemaVersion reads the
            // version.
            if (table.compare(QLatin1String("XTUpgrade"), Qt::CaseInsensitive) == 0)
                continue;
            CopyTableRows(oldConn, newConn, table, {}, table);
        }
    }
    MergeReportTemplates(oldConn, newConn);
}

// Adds the old set's templates to the new set's, the new one winning where module and name agree.
// With A and B in the new set and B and C in the old: marking gives #A, #B; copying gives #A, #B,
// B, C; the delete removes the unmarked B; unmarking leaves A, B, C.
void MergeReportTemplates(const QSqlDatabase& oldConn, const QSqlDatabase& newConn)
{
    // The mark tells the target's templates from incoming ones and keeps equal names from meeting
    // during the copy, so it has to come first.
    ExecPlain(newConn, QStringLiteral("update XTReport set ReportName = '#' || ReportName"));
    CopyTableRows(oldConn, newConn, QStringLiteral("XTReport"), {}, QStringLiteral("XTReport"));
    ExecPlain(newConn, QStringLiteral(
        "delete from XTReport a where left(a.ReportName, 1) <> '#' and exists (select 1 from XTReport b "
        "where b.ModuleNo = a.ModuleNo and b.ReportName = '#' || a.ReportName)"));
    ExecPlain(newConn, QStringLiteral(
        "update XTReport set ReportName = substr(ReportName, 2) where left(ReportName, 1) = '#'"));
}

void DeleteRows(UpgradePackage& package, const QString& table, const QString& condition)
{
    package.deleteRows(table, condition);
}

// The same copy with an upgrade package as the source. A table the target lacks is skipped, but
// one the package lacks raises an error naming the package file.
void CopyTableRows(const UpgradePackage& source, const QSqlDatabase& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable)
{
    if (!TableExists(target, targetTable))
        return;
    const QString targetName = CatalogTableName(target, targetTable);
    const QList<PackageColumn> have = source.columns(sourceTable);
    if (have.isEmpty())
        throw DbError(QStringLiteral("【") + source.fileName() + QStringLiteral("】") + TranslateText(QStringLiteral("缺少表"))
                      + QLatin1Char(' ') + sourceTable);
    QList<int> fromIndex;
    QStringList names, marks;
    for (const QString& c : writableColumns(target, targetName)) {
        for (int i = 0; i < have.size(); ++i) {
            if (have[i].name.compare(c, Qt::CaseInsensitive) == 0) {
                fromIndex << i;
                names << QuoteIdent(c);
                marks << QStringLiteral("?");
                break;
            }
        }
    }
    if (names.isEmpty())
        return;
    QSqlQuery ins(target);
    if (!ins.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(QuoteIdent(targetName), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        RaiseQueryError(target, ins);
    // The package hands over row by row, and fromIndex refers to the order of columns(), so the
    // values in a row have to come in that order. An error thrown here ends the copy.
    source.forEachRow(sourceTable, condition, {}, [&](const QList<QVariant>& row) {
        // Decimals, dates and times come as PostgreSQL's own text and are read by the
        // server as values of the column's type.
        for (int k = 0; k < fromIndex.size(); ++k)
            ins.bindValue(k, row[fromIndex[k]]);
        if (!ins.exec())
            RaiseQueryError(target, ins);
    });
}

// Copies from a database into an upgrade package, creating the table there when needed. All
// columns go along, identity and serial ones too, since the package table takes its columns from
// the source.
void CopyTableRows(const QSqlDatabase& source, UpgradePackage& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable)
{
    const QString sourceName = CatalogTableName(source, sourceTable);
    if (sourceName.isEmpty())
        throw DbError(TranslateText(QStringLiteral("缺少表")) + QLatin1Char(' ') + sourceTable);
    QList<PackageColumn> cols;
    QSqlQuery q = ExecQuery(source,
        QStringLiteral("select column_name, data_type from information_schema.columns "
                       "where table_schema = current_schema() and table_name = ? order by ordinal_position"),
        {sourceName});
    while (q.next())
        cols << PackageColumn{q.value(0).toString(), q.value(1).toString()};
    target.ensureTable(targetTable, cols);

    // What the package keeps as text is read as PostgreSQL's text, so decimals keep
    // their digits and dates their wall-clock time.
    QStringList select, names;
    // The select list is built in the order of cols, and the names beside it, so value i of a row
    // belongs to name i.
    for (const PackageColumn& c : cols) {
        names << c.name;
        select << (UpgradePackage::storageOf(c.type) == QLatin1String("TEXT") ? QuoteIdent(c.name) + QStringLiteral("::text")
                                                                               : QuoteIdent(c.name));
    }
    const QString cond = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    QSqlQuery src(source);
    src.setForwardOnly(true);
    if (!src.exec(QStringLiteral("select %1 from %2 Where %3").arg(select.join(QLatin1Char(',')), QuoteIdent(sourceName), cond)))
        RaiseQueryError(source, src);
    // The package pulls the rows: each call appends one row's values, and false tells it that the
    // source has no more.
    target.insertRows(targetTable, names, [&](QList<QVariant>& values) {
        if (!src.next())
            return false;
        for (int i = 0; i < cols.size(); ++i)
            values << src.value(i);
        return true;
    });
}

// Works like the merge between two databases, with the package as the incoming side: where module
// and name agree, the target keeps its own template and the package's copy is deleted.
void MergeReportTemplates(const UpgradePackage& source, const QSqlDatabase& target)
{
    ExecPlain(target, QStringLiteral("update XTReport set ReportName = '#' || ReportName"));
    CopyTableRows(source, target, QStringLiteral("XTReport"), {}, QStringLiteral("XTReport"));
    ExecPlain(target, QStringLiteral(
        "delete from XTReport a where left(a.ReportName, 1) <> '#' and exists (select 1 from XTReport b "
        "where b.ModuleNo = a.ModuleNo and b.ReportName = '#' || a.ReportName)"));
    ExecPlain(target, QStringLiteral(
        "update XTReport set ReportName = substr(ReportName, 2) where left(ReportName, 1) = '#'"));
}
