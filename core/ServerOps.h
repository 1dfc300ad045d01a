#pragma once
// Routines that work on the database server as a whole: connecting, switching,
// creating and dropping databases, backup and restore, SQL scripts, sessions, and
// copying an account set's data into another database.
#include "SqlUtil.h"

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class UpgradePackage;

// Connection time-outs of the main connection, in seconds.
constexpr int kConnectTimeout = 50;
constexpr int kCommandTimeout = 1800;
constexpr int kTestConnectTimeout = 35;

// Opens conn on the server ("" and "." are the local cluster). Connecting to the
// registry database creates it first when the server has none. False on any error,
// without a message: the caller words the failure.
bool ConnectDatabase(QSqlDatabase& conn, const QString& server, const QString& user, const QString& database,
                     const QString& password);
bool TestConnection(const QString& server, const QString& user, const QString& password, const QString& database);
// Hosted-server aliases are not offered: every name passes unchanged.
void ResolveServerAlias(const QString& server, QString& database, QString& user, QString& resolvedServer,
                        QString& password);

// Reconnects conn to another database of the same server; false on any error
// (conn is then back on its previous database).
bool UseDatabase(QSqlDatabase& conn, const QString& database);
// Creates an empty database; a server error is raised.
void CreateDatabase(const QSqlDatabase& conn, const QString& database);
// Drops a database; a server error is raised. When conn stands in it, conn moves
// to the maintenance database first.
bool DropDatabase(QSqlDatabase& conn, const QString& database);
// Drops a database of the program's own making that nobody else should be in (a
// scratch set, a copy put aside), conn standing elsewhere; false when it stays. The
// server ends its own workers in it (autovacuum) and waits for closing sessions; only
// sessions still there then are put out (which a role that is no superuser cannot do
// to the server's workers, so that comes second).
bool DropOwnDatabase(const QSqlDatabase& conn, const QString& database);
bool DatabaseExists(const QSqlDatabase& conn, const QString& database);

// Environment of the server's tools (pg_dump, pg_restore) run for conn's server.
QProcessEnvironment ServerToolEnvironment(const QSqlDatabase& conn);

// pg_dump -Fc of the database into file; false on any error, without a message.
bool BackupDatabase(const QSqlDatabase& conn, const QString& database, const QString& fileName);
// Restores a backup under the given name on the main connection's server. The
// restore goes into a temporary database that replaces the existing one only when
// it succeeded. False after an error box.
// When anything fails after the backup was read in, the account set keeps its name
// and its data and the copy is dropped.
bool RestoreDatabase(const QString& backupFile, const QString& database, const QString& dataFolder);
// True when every part of a backup file reads back (its table of contents and all its
// data): a file cut short or with a damaged block is found before anything is restored.
bool BackupReadsWhole(const QString& backupFile);
// The program's words for a backup that does not read back whole.
QString DamagedBackupText();
// For tests: runs when a restore has read the backup into its copy (named copy), just
// before the copy takes the account set's name. Empty: none.
void SetRestoreSwapHook(std::function<void(const QString& copy)> hook);
bool ExecuteSQLScript(const QSqlDatabase& conn, const QString& fileName);

// Ends the other sessions on a database: the program's own (ProgramApplicationName,
// under the program's role) without a word, another copy's or program's, under any
// role, after asking; true when none were there or all were ended, false when the
// operator declined. Sessions the program's role may not end (another role's) raise a
// DbError worded OtherRoleSessionsText once the others were ended.
bool KillDatabaseSessions(const QSqlDatabase& conn, const QString& database);
QString OtherRoleSessionsText();
bool IsConnectionAlive(const QSqlDatabase& conn);
// Data folder of the server's databases, ending with a separator; empty when unknown.
QString GetSQLDataFolder();
// An object (table, view, function) of that name in the database (the connection's
// own database when the name is empty); names match without regard to case.
bool DBObjectExists(const QSqlDatabase& conn, const QString& database, const QString& objectName);
bool TableExists(const QSqlDatabase& conn, const QString& table);
QString GetSchemaVersion(const QSqlDatabase& conn);

// These raise server errors (DbError) to the caller.
bool ExecSQL(const QString& sql);
void DeleteRows(const QSqlDatabase& conn, const QString& table, const QString& condition);
void CopyTableRows(const QSqlDatabase& source, const QSqlDatabase& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable);
void CopyAccountData(const QSqlDatabase& oldConn, const QSqlDatabase& newConn);
// Tables CopyAccountData empties in the new set before copying.
QStringList AccountDataClearedTables();
// The new set keeps its own print templates and gains the old set's templates
// whose names it lacks.
void MergeReportTemplates(const QSqlDatabase& oldConn, const QSqlDatabase& newConn);

// The upgrade package (UpgradePackage.h) as the other side of the copy: the upgrade
// reads the catalogue and the templates from it, the package writer fills it from an
// account set. A package table the writer fills takes the source table's columns.
// Failures of either side are raised as DbError.
void DeleteRows(UpgradePackage& package, const QString& table, const QString& condition);
void CopyTableRows(const UpgradePackage& source, const QSqlDatabase& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable);
void CopyTableRows(const QSqlDatabase& source, UpgradePackage& target, const QString& sourceTable,
                   const QString& condition, const QString& targetTable);
// The account set keeps its own print templates and gains the package's whose names it lacks.
void MergeReportTemplates(const UpgradePackage& source, const QSqlDatabase& target);
