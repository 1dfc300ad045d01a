#pragma once
// The administration windows: the module SQL editor (command "SQL1", Ctrl+Alt+Shift+A)
// and the column settings editor (command "NXTSetColumns", "修改模块列" of the windows).
// Registers their commands and fills the root form's hooks.
class QWidget;
class QString;

void InstallAdminWindows();

// Shows the module SQL editor modally for a system user; anyone else is refused
// ("对不起，只有系统管理员有该权限！"), however the editor was asked for.
void OpenSqlEditor(QWidget* owner);
// Shows the column settings editor on a data number; true when it saved.
bool OpenColumnEditor(QWidget* owner, const QString& dataNo);
