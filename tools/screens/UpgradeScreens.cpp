// The busy window of an account-set upgrade, grabbed while an upgrade runs.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "AccountUpgrade.h"
#include "DbError.h"
#include "Globals.h"
#include "Msg.h"
#include "OperatorLogin.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace screens {

// Writes an upgrade package from the scratch set, then runs the upgrade once per language and
// grabs the busy window from the stepShown hook while it is on screen.
bool upgradeWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    scratchsets::LogInOperator(set.db(), QStringLiteral("901"), QStringLiteral("sysop"), true);
    RecordingMessageBoxes answers;   // "是否需要升级？" is answered Yes
    answers.defaultAnswer = mrYes;
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("Upgrade.dat"));
    set.exec("delete from XTUpgrade");
    set.exec("insert into XTUpgrade (CurrVersion, TableSQL, ProceViewSQL) values (3.10, '', ''), (3.20, 'select 1', 'select 1')");
    try {
        // The package must be written while XTUpgrade still holds both 3.10 and 3.20, because the
        // loop below deletes the newer row.
        WriteUpgradePackage(set.db(), file);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        // Takes the set back to 3.10 so that 3.20 from the package is due again; without this the
        // second language would have no step left to run.
        set.exec("delete from XTUpgrade where CurrVersion > 3.10");
        bool grabbed = false;
        UpgradeHooks h;
        h.packageFile = file;
        h.stepShown = [&](const QString&) {
            if (grabbed)
                return;
            // The busy window is created inside UpdateOldAccount and not handed out, so it is
            // looked up among the visible top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* msg = qobject_cast<TfrmMsg*>(w); msg && msg->isVisible()) {
                    grabbed = true;
                    ok = save(*msg, folder, QStringLiteral("upgrade-msg-%1").arg(language ? "en" : "zh")) && ok;
                }
        };
        // A finished upgrade without a picture counts as a failure too.
        if (UpdateOldAccount(nullptr, h) != kUpgradeDone || !grabbed) {
            std::fprintf(stderr, "upgrade picture: the upgrade did not run\n");
            ok = false;
        }
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
