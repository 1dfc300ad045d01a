#pragma once
// The road from the program's start to an operator logged into an account set.
#include "AccountUpgrade.h"

#include <QString>
#include <functional>

class QWidget;

// Pages of the account dialog.
enum AccountDialogPage { kServerPage = 0, kAccountPage = 1, kLoginPage = 2 };

struct StartUpHooks {
    // Shows the account dialog on a page and gives its Loginflag. Empty: TfrmUseAccount.
    std::function<bool(int page)> accountDialog;
    // Pause after the server answered, while the splash stands.
    int splashPauseMs = 2000;
    // The upgrade of the set logged into. Empty: UpdateOldAccount with `upgrade`.
    std::function<int(QWidget* owner)> updateOldAccount;
    UpgradeHooks upgrade;
};

// Reads the settings, shows the splash, connects to the registry, makes the default
// account set, runs the account dialog and upgrades the set logged into from the
// upgrade package. False: the program ends without its main window.
bool IniMain(QWidget* owner, const StartUpHooks& hooks = {});

// The program's last step, after its windows closed: every connection closed, and the
// program's own server stopped when this copy is the last to leave it.
void LeaveServer();

// Makes sure the registry and one account set exist: the default set "Vosk3" is
// restored from Data/Kavro.dat when the registry holds no account set of this program.
void CreateDemoAccount(QWidget* owner = nullptr);

// Qt's own texts (file, date and colour dialogs, standard buttons) and the default
// locale (month and day names of the date pickers) in the language of languageFlag
// (0 Chinese, 1 English). False when Qt's Chinese catalogue is missing.
bool LoadQtTranslations(int languageFlag);

// Server page "下一步": tests the server, stores the settings (the password goes to
// libpq's password file, never into ConfigServer.ini), connects the main connection to
// the registry and makes the default account set. Shows the failure boxes.
bool ConnectServer(const QString& server, const QString& user, const QString& password);

// Address offered when no server answers at start.
QString ServerDownloadUrl();

// Every account set holds the goods row "LayBy" (code and bar code "LayBy001");
// added when the main window first shows and the set has none.
void EnsureLayByGoods();
