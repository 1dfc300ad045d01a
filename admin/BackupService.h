#pragma once
// Backing up and restoring the account set on this computer (pg_dump / pg_restore).
// A backup is written under a temporary name, checked to be a readable backup and
// only then renamed, so a failure never replaces an older good file. A restore first
// checks the file, then writes a safety backup of the current set and stops when that
// fails. Rights are checked here, whatever window asks.
#include "Session.h"

#include <QString>

class BackupService {
public:
    // SystemUserOnly: the set is too old for its catalogue to know the work, so only its
    // system users may do it (OlderSetSystemUserOnlyText).
    enum class Result { Done, NoRight, SystemUserOnly, NotABackup, Damaged, SafetyBackupFailed, NameRefused, Failed };

    // A bare file name goes to the folder "Backup" of the data folder; a path is kept.
    static QString resolvePath(const QString& typed);
    // The folder that holds bare names (made when missing).
    static QString defaultFolder();
    // True when pg_restore can read the file's table of contents.
    static bool isBackupFile(const QString& file);

    // Needs a right on frmBackUp.
    static Result backup(const Session& session, const QString& database, const QString& file, QString* reason = nullptr);
    // Needs a right on frmDataBaseRestore. The other sessions must have been ended by
    // the caller; the connection returns to the set whatever happens. A file cut short
    // or damaged is refused (Damaged) before anything changes. A database the server
    // does not hold is made as a new account set of that name (restoreAsNew).
    static Result restore(const Session& session, const QString& database, const QString& file,
                          QString* safetyFile = nullptr);
    // The restore's right alone (Done when it may go on): asked before the other
    // sessions are ended, so that an operator without it ends nobody's work.
    static Result restoreRefusal(const Session& session);
    // Restores the file as a new account set: a new database, registered under the
    // account name given. Names the registry or the server already hold are refused
    // (NameRefused, told in a box); a failed restore leaves neither database nor row.
    static Result restoreAsNew(const Session& session, const QString& accountName, const QString& database,
                               const QString& file);
};
