/*
 * Carries out backups and restores and reports how each ended as a Result. The right is asked
 * first through refusalOf, which lets other database errors go on to the caller. isBackupFile is
 * used at both ends: on the file a restore is given and on the files that backup and restore have
 * just written. restore replaces a database that exists and hands over to restoreAsNew when the
 * server does not hold it.
 */
#include "BackupService.h"

#include "AccountRegistry.h"
#include "DmBrim.h"
#include "DbError.h"
#include "SqlUtil.h"

#include "IniFile.h"
#include "LocalServer.h"
#include "ModuleMeta.h"
#include "Rights.h"
#include "ServerOps.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <filesystem>
#include <system_error>

QString BackupService::defaultFolder()
{
    const QString folder = QDir(DataDir()).filePath(QStringLiteral("Backup"));
    QDir().mkpath(folder);
    return folder;
}

QString BackupService::resolvePath(const QString& typed)
{
    const QString t = typed.trimmed();
    // A separator anywhere marks a path: "./a.dat" stays as typed, "a.dat" becomes a.dat in the
    // Backup folder. Empty input stays empty, so callers can still tell that nothing was typed.
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')))
        return t;
    return QDir(defaultFolder()).filePath(t);
}

bool BackupService::isBackupFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(LocalServer::tool(QStringLiteral("pg_restore")), {QStringLiteral("--list"), file});
    if (!p.waitForStarted(30000))
        return false;
    // Starting is limited to 30 seconds, the run itself is not. The listing covers the table of
    // contents only, which is why the restores also call BackupReadsWhole.
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

// The right of the work as a result: Done when it may go on. A failure to ask is raised.
BackupService::Result refusalOf(const Session& session, const QString& moduleNo)
{
    try {
        RequireModuleRight(session, moduleNo);
    } catch (const DbError& e) {
        if (IsOlderSetError(e))
            return BackupService::Result::SystemUserOnly;
        if (IsNoRightError(e))
            return BackupService::Result::NoRight;
        throw;
    }
    return BackupService::Result::Done;
}

} // namespace

BackupService::Result BackupService::backup(const Session& session, const QString& database, const QString& file,
                                            QString* reason)
{
    if (const Result refused = refusalOf(session, QStringLiteral("frmBackUp")); refused != Result::Done)
        return refused;
    const QString target = resolvePath(file);
    // The temporary file lies beside the target, so the rename stays within one folder, and the
    // process number keeps two running programs from writing to the same one.
    const QString part = target + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    if (!BackupDatabase(session.db, database, part) || !isBackupFile(part)) {
        QFile::remove(part);
        // The reason is the target's path here, but the system's message when the rename fails.
        if (reason)
            *reason = target;
        return Result::Failed;
    }
    // rename() replaces an older file in one step: it is never half written.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        if (reason)
            *reason = QString::fromStdString(ec.message());
        return Result::Failed;
    }
    return Result::Done;
}

BackupService::Result BackupService::restoreRefusal(const Session& session)
{
    return refusalOf(session, QStringLiteral("frmDataBaseRestore"));
}

BackupService::Result BackupService::restore(const Session& session, const QString& database, const QString& file,
                                             QString* safetyFile)
{
    if (const Result refused = restoreRefusal(session); refused != Result::Done)
        return refused;
    if (!isBackupFile(file))
        return Result::NotABackup;
    if (!BackupReadsWhole(file))
        return Result::Damaged;
    {
        // Without a maintenance connection the question stays open and the restore goes on as for
        // an existing database; the safety backup must then succeed before anything is replaced.
        ScopedConnection maint(session.db, MaintenanceDBName());
        if (maint.open() && !DatabaseExists(maint.db(), database))
            return restoreAsNew(session, database, database, file);
    }
    const QString safety = QDir(defaultFolder()).filePath(
        database + QStringLiteral("_before_restore_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")) + QStringLiteral(".dat"));
    // Given out before the backup is tried, so the name is also set on SafetyBackupFailed, when
    // the file itself has been removed.
    if (safetyFile)
        *safetyFile = safety;
    if (!BackupDatabase(session.db, database, safety) || !isBackupFile(safety)) {
        QFile::remove(safety);
        return Result::SafetyBackupFailed;
    }
    return RestoreDatabase(file, database, {}) ? Result::Done : Result::Failed;
}

BackupService::Result BackupService::restoreAsNew(const Session& session, const QString& accountName,
                                                  const QString& database, const QString& file)
{
    if (const Result refused = refusalOf(session, QStringLiteral("frmDataBaseRestore")); refused != Result::Done)
        return refused;
    if (!isBackupFile(file))
        return Result::NotABackup;
    if (!BackupReadsWhole(file))
        return Result::Damaged;
    // Names are checked before RestoreDatabase runs, so that a database already there is not taken
    // for the new one.
    if (!CheckAccount(accountName, database))
        return Result::NameRefused;
    const QString dataFolder = GetSQLDataFolder();
    if (!RestoreDatabase(file, database.trimmed(), dataFolder))
        return Result::Failed;   // told why; no database left behind
    try {
        // The database exists by now, but its registry row does not. If the row fails, the new
        // database is dropped below, over the maintenance database, because PostgreSQL does not
        // drop a database from a connection that is using it.
        RegistryLink reg;
        TransactionGuard tx(reg.db());
        insetToAccount(accountName.trimmed(), database.trimmed(), dataFolder);
        tx.commit();
    } catch (const DbError&) {
        QSqlDatabase main = session.db;
        ScopedConnection maint(main, MaintenanceDBName());
        if (maint.open())
            DropOwnDatabase(maint.db(), database.trimmed());
        return Result::Failed;
    }
    return Result::Done;
}
