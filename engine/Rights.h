#pragma once
// Who may do what, in one place: the operators' rights (XTOPRight on the modules of
// XTModule, by right type of XTSysRight), the system users who hold every right, and
// the words a refused caller reads. Every service that changes data asks here before
// it starts; the windows' rights load and their own tests read the same rows.
#include "DbError.h"
#include "Session.h"
#include "SqlUtil.h"

#include <QSet>
#include <QString>
#include <QStringList>

// "对不起，您没有权限使用该功能，请与后台管理员联系", translated: the refusal of work
// whose right the operator lacks.
QString NoRightText();
// "对不起，只有系统管理员有该权限！", translated: the refusal of work reserved to system users.
QString OnlySystemUserText();
// "本帐套版本较旧，请由系统管理员登录并升级后再使用", translated: the refusal of work in a
// set older than the program (Session::setOlderThanProgram), and what the login says
// once when the upgrade was not done.
QString OlderSetText();

// "本帐套版本较旧，只有系统管理员可以备份和恢复它的数据", translated: the refusal of an
// operator's backup or restore of a set whose catalogue predates that work's module, so
// that nobody but a system user can hold its right (IsOlderSetError).
QString OlderSetSystemUserOnlyText();

// The work that runs on a set of any version the program can upgrade: the backup and
// the restore (a set is backed up before its upgrade, and an older backup restored to
// be upgraded). Their rights are asked of tables every version has; in a set whose
// catalogue does not know the module yet only a system user may.
const QStringList& AnyVersionModules();
bool IsAnyVersionModule(const QString& moduleNo);

// The session in which the program itself does the work (the demonstration postings
// the build, the upgrade and the template writer run): it needs no operator (one may
// sign the work) and passes every rights check on a module the catalogue knows.
// Nothing else stands in for an operator.
Session ProgramActsSession(const QSqlDatabase& db);

// Windows of the start-up that neither log nor are subject to rights.
const QStringList& StartupModules();
bool IsStartupModule(const QString& moduleNo);

// The eight actions that carry rights, and the right name (XTSysRight.AsRightName)
// that switches each on ("bDelete" switches bDeleteOrder).
const QStringList& RightsBearingActions();
QString RightNameOfAction(const QString& actionName);

bool IsSystemUser(const QSqlDatabase& db, const QString& userCode);
bool IsSystemUserName(const QSqlDatabase& db, const QString& userName);
// The windows' tests: true at once while the session's operator is a system user;
// otherwise the operator (userNo) holds the named right on the module.
bool HasRight(const Session& session, const QString& userNo, const QString& moduleNo, const QString& rightName);
// Any right of the session's operator on the module (system user: true).
bool HasModuleRight(const Session& session, const QString& moduleNo);

// The services' test, before any change: empty when the work may go on, else what the
// caller is told (NoRightText). actionName is a rights-bearing action or right name
// (bAdd, bEdit, bDeleteOrder or bDelete, bCheck, bRed, bUnCheck, bView, …); empty asks
// for any right on the module. In this order:
// - a module number neither the catalogue (XTModule) nor the start-up list knows is
//   refused, whoever asks: a misspelt number opens no door;
// - a start-up module and the program's own session pass;
// - a session without an operator is refused;
// - a system user passes; anyone else needs the right.
// The server states the same rule once, in the account set's function P_RightRefused
// (sql/account/204_round_trips.sql), which this test and RightCheckStatement's
// P_RequireRight call; only the start-up modules are passed here, before it.
// Before all that, a set older than the program refuses every module but the start-up
// ones and AnyVersionModules (OlderSetText), without asking the server; a set so old
// that it lacks the server's rights test is told so too.
QString RightRefusal(const Session& session, const QString& moduleNo, const QString& actionName);
// The same test as a statement sent with the work it guards, first in its round trip:
// it raises BusinessCode::NoRight (IsNoRightError) where RightRefusal refuses, so the
// statements after it in the same round trip, one transaction, never run; the caller
// then says NoRightText(). Empty text for a start-up module. In a set older than the
// program it sends nothing: it raises the refusal itself (IsOlderSetError), and a
// caller that would read the set before sending it asks RightRefusal first.
SqlStatement RightCheckStatement(const Session& session, const QString& moduleNo, const QString& actionName);
// The same test inside the statement it guards (one statement fewer in the round trip):
// `with` opens that statement with the test as its first CTE ("with " alone where
// `right` is empty), `gate` is a condition that holds once the test has passed (empty
// without a test), for the statement to put where its writes wait on it (a
// pseudo-constant condition runs before the rows are looked at), and `values` are the
// test's, which come before the statement's own.
struct RightGuard {
    QString with;
    QString gate;
    QVariantList values;
};
RightGuard GuardedByRight(const SqlStatement& right);
bool IsNoRightError(const DbError& e);
// A refusal of work in a set older than the program; its message is the text to show.
bool IsOlderSetError(const DbError& e);
// The same, for any right on the module.
QString ModuleRightRefusal(const Session& session, const QString& moduleNo);
// RightRefusal raised as DbError (BusinessRule, BusinessCode::NoRight, or OlderSet for
// OlderSetText and OlderSetSystemUserOnlyText) when not empty.
void RequireRight(const Session& session, const QString& moduleNo, const QString& actionName);
void RequireModuleRight(const Session& session, const QString& moduleNo);
// For work reserved to system users, which asks no module's right: raises the refusal
// of a set older than the program (IsOlderSetError) when the session's set is one.
void RequireCurrentSet(const Session& session);

// ---- the windows' rights load, read on every show of a window (nothing is cached)
struct ModuleRights {
    bool applies = true;        // false: start-up window or nobody logged in; the actions keep their own state
    bool noViewRight = false;   // the operator may not open the module
    QString moduleName;         // XTModule.ModuleName of the IsMain row, untranslated
    QSet<QString> held;         // names of the rights-bearing actions the operator holds
};
// Rights of the session's operator on a module. A system user, and any module
// without an IsMain row in XTModule, holds all eight actions on the window; the
// services' test above refuses a module the catalogue does not know. Database errors
// are raised (DbError).
ModuleRights ReadModuleRights(const Session& session, const QString& moduleNo);
