#pragma once
// The upgrade of the account set just logged into, from the upgrade package beside
// the program (Upgrade.dat, docs/upgrade-package.md), and the writer of that package.
//
// Two roads: within the same whole version number the set is upgraded in place in one
// transaction (catalogue, templates, then each newer version's scripts); when the whole
// number grows a new account set is created and the data copied into it.
#include "Decimal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;
class TfrmCreateAccount;
class UpgradePackage;

// Results of UpdateOldAccount.
enum UpgradeResult { kUpgradeFailed = 0, kUpgradeNothing = 1, kUpgradeDone = 2 };

// Start-up must stop: the package cannot be read, the set's version is no number, or
// no account set was created for the upgrade. reason() is the text to show.
class UpgradeStopped : public std::runtime_error {
public:
    explicit UpgradeStopped(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A step of the upgrade failed; text() is shown after the failure box's words.
class UpgradeFailure : public std::runtime_error {
public:
    explicit UpgradeFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct UpgradeVersion {
    Decimal version;
    QString tableSql;
    QString proceViewSql;
};

// Upgrade.dat in the program's folder.
QString UpgradePackageFile();

// The package's versions above current, lowest first.
QList<UpgradeVersion> NewerVersions(const UpgradePackage& package, const Decimal& current);

// The whole-number part grows from current to newest: the new-account-set road.
bool NeedsNewAccountSet(const Decimal& current, const Decimal& newest);

// In-place road on conn, one transaction that it owns: the catalogue emptied and
// refilled from the package, the package's templates merged in, then each version's
// table script and its procedure-and-view script, saved into scriptFolder first. step
// receives the text of each stage. Any failure rolls everything back and raises
// UpgradeFailure (a failing script has shown its own box first).
// The set's version is read again under a lock of XTUpgrade that the transaction
// holds: an upgrade of the same set running elsewhere is waited for, and only the
// versions still above the set's run. False: none was left, nothing was done.
bool UpgradeInPlace(const QSqlDatabase& conn, const UpgradePackage& package, QList<UpgradeVersion> versions,
                    const QString& scriptFolder, const std::function<void(const QString&)>& step = {});

// New-account-set road after the set was created and registered: copies the data of
// oldConn's set into dbName on a connection of its own. A failure removes the new set
// (its database, then its registry row) and raises UpgradeFailure; when the database
// cannot be dropped that is said in a box and the row stays.
void CopyIntoNewAccountSet(QSqlDatabase& oldConn, const QString& dbName,
                           const std::function<void(const QString&)>& step = {});

// Writes the package from an account set: every carried table the set has, emptied
// and refilled in one transaction of the file. A missing file is created.
void WriteUpgradePackage(const QSqlDatabase& account, const QString& fileName);

struct UpgradeHooks {
    // The package to read; empty: UpgradePackageFile().
    QString packageFile;
    // Runs the creation dialog (already on its first page) instead of its modal run.
    std::function<void(TfrmCreateAccount&)> createAccount;
    // Told every text the busy window shows.
    std::function<void(const QString&)> stepShown;
};

// Brings the account set of the main connection up to the package's newest version,
// after asking; only a system user may. Returns an UpgradeResult. Raises UpgradeStopped
// when start-up must end with its reason.
int UpdateOldAccount(QWidget* owner, const UpgradeHooks& hooks = {});

// After a switch of account set: the set now in use is marked older than the program
// exactly as a declined upgrade marks it at login (GSetOlderThanProgram, said once in
// OlderSetText), and the mark of the set left goes when the new one is not older. The
// upgrade itself runs only at the start, never here. A package that cannot be read or
// a set version that is no number is said, and the set is marked older.
void MarkSwitchedAccountSet(const QString& packageFile = {});
