/*
 * Makes the SQL editor and the column editor reachable by two routes: the root form's hooks, which
 * run them modally here, and the window factories, which return a dialog not yet shown.
 * InstallAdminWindows sets up both routes, after the operator and tool windows are installed. A
 * factory that refuses the operator returns null instead of a dialog.
 */
#include "AdminInstall.h"

#include "BaseData.h"
#include "DataRoutines.h"
#include "DbError.h"
#include "Globals.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "Operators.h"
#include "MessageBox.h"
#include "Root.h"
#include "SQLMade.h"
#include "SetColumns.h"
#include "ToolWindows.h"

#include <memory>

namespace {

bool adminOperatorIsSystemUser()
{
    try {
        return IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        return false;   // an operator who cannot be checked is no system user
    }
}

} // namespace

void OpenSqlEditor(QWidget* owner)
{
    if (!TfrmSQLMade::OperatorMayOpen())
        return;
    auto editor = std::make_unique<TfrmSQLMade>(owner);
    ShowModal(editor.get());
}

bool OpenColumnEditor(QWidget* owner, const QString& dataNo)
{
    auto editor = std::make_unique<TfrmSetColumns>(owner);
    // Set before the editor is shown, so that it has its data number from the start.
    editor->strIniDataNo = dataNo;
    ShowModal(editor.get());
    // Read while the editor still lives: the unique_ptr destroys it as this function returns.
    return editor->blnSave;
}

void InstallAdminWindows()
{
    InstallOperatorWindows();
    InstallToolWindows();
    RootHooks().openSqlEditor = [](TfrmRoot* owner) { OpenSqlEditor(owner); };
    RootHooks().openColumnEditor = [](TfrmRoot* owner, const QString& dataNo) { return OpenColumnEditor(owner, dataNo); };
    // From the menu: the main window shows the dialog it is given and frees it.
    RegisterWindowFactory(QStringLiteral("TfrmSQLMade"), [](QWidget* owner, int) -> QWidget* {
        if (!TfrmSQLMade::OperatorMayOpen())
            return nullptr;
        return new TfrmSQLMade(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmSetColumns"), [](QWidget* owner, int) -> QWidget* {
        if (!adminOperatorIsSystemUser()) {
            ShowInfoBox(TranslateText(QStringLiteral("对不起，只有系统管理员有该权限！")));
            return nullptr;
        }
        return new TfrmSetColumns(owner);
    });
}
