#pragma once
// The operation log (XTUserLog) and the operator's rights on a module's standard
// actions (XTOPRight), read on every show of a window: nothing is cached. The
// windows call the same names without a session (DataRoutines.h).
#include "DbError.h"
#include "Session.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Name of this computer for the log; "127.0.0.1" when it cannot be read, the
// translation of "未知计算机" when it is empty.
QString GetLocalComputerName();

// Writes one log row (server time, this computer). Returns the kind of failure
// (DbFailure::None when the row was written); nothing is raised, the work that was
// being logged goes on.
DbFailure WriteUserLog(const QSqlDatabase& db, const QString& operatorNo, const QString& text);

// Windows of the start-up that neither log nor are subject to rights.
const QStringList& StartupModules();
bool IsStartupModule(const QString& moduleNo);

// The eight actions that carry rights, and the right name (XTSysRight.AsRightName)
// that switches each on ("bDelete" switches bDeleteOrder).
const QStringList& RightsBearingActions();
QString RightNameOfAction(const QString& actionName);

// Outcome of reading an operator's rights on a module.
struct ModuleRights {
    bool applies = true;        // false: start-up window or nobody logged in; the actions keep their own state
    bool noViewRight = false;   // the operator may not open the module
    QString moduleName;         // XTModule.ModuleName of the IsMain row, untranslated
    QSet<QString> held;         // names of the rights-bearing actions the operator holds
};

// Rights of the session's operator on a module. A system user, and any module
// without an IsMain row in XTModule, holds all eight actions. Database errors are
// raised (DbError).
ModuleRights ReadModuleRights(const Session& session, const QString& moduleNo);

// The refusal the window shows ("对不起，您没有权限使用该功能，…") when the session's
// operator does not hold the action's right on the module (a right-bearing action
// name: bAdd, bEdit, bDeleteOrder or bDelete, bCheck, bRed, bUnCheck); empty when he
// does. The same rule as the window's actions: a system user, a start-up module and a
// module outside the catalogue hold every right. A session without an operator number
// is the program's own work before or without a login (account creation, upgrades,
// tools) and holds them too. Services call it first, so that a caller that skips the
// window is refused alike.
QString RightRefusal(const Session& session, const QString& moduleNo, const QString& actionName);

// Texts of the log lines of windows: the translation of "进入" / "退出" + " [" + name + "]".
QString EnterLogLine(const QString& moduleName);
QString ExitLogLine(const QString& moduleName);
// A stored log line in the operator's language. Lines keep the language of the
// operator who wrote them; the ones of the program's own shapes ("进入 [采购订单]",
// "创建帐套 name", "登陆系统") are read back in the present language.
QString LogLineForDisplay(const QString& line);
