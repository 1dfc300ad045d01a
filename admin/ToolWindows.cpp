/*
 * Registers a factory under the class name of each tool window and sets the hook that opens the
 * upgrade maker as a modal dialog. It has to run before one of these windows is requested by name.
 */
#include "ToolWindows.h"

#include "system/AdminServices.h"
#include "BaseData.h"
#include "CreateUpgrade.h"
#include "DataRoutines.h"
#include "DbError.h"
#include "Globals.h"
#include "ImportBaseInfo.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "MobileSet.h"
#include "PDAPrint2.h"
#include "PrintBarcode.h"
#include "Root.h"
#include "Vouchers.h"

#include <memory>

namespace {

// A database failure counts as "no", so the upgrade maker stays closed when the operator's
// standing cannot be read.
bool systemUser()
{
    try {
        return IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

void InstallToolWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmImportBaseInfo"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmImportBaseInfo(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmPrintBarcode"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmPrintBarcode(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmPDAPrint2"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmPDAPrint2(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmMobileSet"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmMobileSet(owner);
    });
    // This factory takes the whole hand-over, because TfrmVoucherInfo chooses its view from
    // handOver.page.
    RegisterWindowFactory(QStringLiteral("TfrmVoucherInfo"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        return new TfrmVoucherInfo(owner, handOver);
    });
    RegisterWindowFactory(QStringLiteral("TfrmAbout"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmAbout(owner);
    });
    // The maker writes scripts every account set will run: system users only.
    RegisterWindowFactory(QStringLiteral("TfrmCreateUpgrade"), [](QWidget* owner, int) -> QWidget* {
        if (!systemUser()) {
            ShowInfoBox(OnlySystemUserText());
            // The operator has already been told why, and the caller must cope with getting no
            // window.
            return nullptr;
        }
        return new TfrmCreateUpgrade(owner);
    });
    // This way in bypasses the factory above and so repeats its check. The unique_ptr destroys the
    // dialog when the lambda ends, after ShowModal() has returned.
    RootHooks().openUpgradeMaker = [](TfrmRoot* owner) {
        if (!systemUser()) {
            ShowInfoBox(OnlySystemUserText());
            return;
        }
        auto maker = std::make_unique<TfrmCreateUpgrade>(owner);
        ShowModal(maker.get());
    };
}
