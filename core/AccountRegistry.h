#pragma once
// The registry of account sets (AccountInfo in the registry database) and the
// creation and deletion of account sets. No widgets: the windows ask, these write.
#include "DmBrim.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <memory>

// A connection on the registry database: the main connection when it stands there,
// else one of its own on the same server for the length of the scope.
class RegistryLink {
public:
    RegistryLink();
    QSqlDatabase& db() { return *db_; }

private:
    std::unique_ptr<ScopedConnection> own_;
    QSqlDatabase* db_ = nullptr;
};

struct AccountRow {
    int accountNo = 0;
    QString accountName;
    QString dbName;
    bool posFlag = false;
};

// VersionFlag of every account set this program makes and lists.
constexpr int kAccountVersionFlag = 3;
// Database name of the default account set.
QString DefaultAccountDBName();
// Name of the default account set: title + "(默认帐套)".
QString DefaultAccountName();

// Template backups in the program's Data folder: Kavro.dat (empty), yszt.dat (demonstration).
QString AccountTemplateFile(bool demo);
// Tests point the template folder elsewhere; empty restores the program's own.
void SetAccountTemplateFolder(const QString& folder);

// Runs account.brim when the registry has no AccountInfo (its error box when the file is missing).
void EnsureAccountRegistry();

// Visible account sets (VersionFlag 3, not hidden); only hostedDb when it is given.
QList<AccountRow> ListAccountSets(const QString& hostedDb = {});
// The whole registry row of one account set (empty record when there is none).
QSqlRecord ReadAccountRow(int accountNo);
QSqlRecord ReadAccountRowByDB(const QString& dbName);

// The checks on new names, in order; the first failure is shown with ShowInfoBox.
enum class AccountField { None, AccountName, DBName };
bool CheckAccount(const QString& accountName, const QString& dbName, AccountField* badField = nullptr);

// Inserts the registry row of a new account set (next AccountNo, VersionFlag 3,
// PosFlag 0). False, without inserting, when a name is empty; server errors are raised.
bool insetToAccount(const QString& accountName, const QString& dbName, const QString& dataFolder);
inline bool UpdateAccountInp(const QString& accountName, const QString& dbName, const QString& dataFolder)
{
    return insetToAccount(accountName, dbName, dataFolder);
}

// Restores the template under dbName and registers it. Either both the database and
// its row exist afterwards or neither does. step receives progress steps (20, 20, 50).
// Every failure has been shown when it returns false.
bool CreateAccountSet(const QString& accountName, const QString& dbName, bool demo,
                      const std::function<void(int)>& step = {});

// Drops an account set's database and deletes its registry row; a failed drop keeps
// the row. Moves the main connection to the registry first. Shows the failure box.
bool DeleteAccountSet(int accountNo, const QString& dbName);

// Hides one account set from the list, or shows them all again.
void SetAccountHidden(int accountNo);
void ShowAllAccountSets();

// Copies a registry row into the login state: GetAccountSet takes every option,
// ApplyAccountOptions (the options dialog) all but those that shape the menu (USeOA,
// PosFlag and the branches), which wait for the next login.
void GetAccountSet(const QSqlRecord& row);
void ApplyAccountOptions(const QSqlRecord& row);
// Writes the options of the options page back into the row.
struct AccountOptionsRow {
    int storageCountType = 0;
    int getBillType = 0;
    int orderNoLength = 6;
    bool minusStorage = false;
    bool underCostSale = false;
    bool printPreview = false;
    bool birthAlarm = false;
    int alarmBeforeDay = 0;
    int salePriceType = 0;
    int buyPriceType = 0;
    QString cPriceX = QStringLiteral("1");
    QString cPriceY = QStringLiteral("1");
    bool useOA = false;
    // Menu branches, shown from the next login on.
    bool posAccount = false;       // PosFlag: the counter back office
    bool useProduce = false;       // production
    bool useCRM = false;           // customer relations
    bool useReturnOrder = false;   // purchase and sales return orders and their reports
};
AccountOptionsRow OptionsFromRow(const QSqlRecord& row);
void SaveAccountOptions(int accountNo, const AccountOptionsRow& options);
