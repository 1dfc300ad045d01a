#pragma once
// The operation log (XTUserLog). The windows call the same names without a session
// (DataRoutines.h). The rights the windows load on every show are in Rights.h.
#include "DbError.h"
#include "Rights.h"
#include "Session.h"

#include <QString>

// Name of this computer for the log; "127.0.0.1" when it cannot be read, the
// translation of "未知计算机" when it is empty.
QString GetLocalComputerName();

// Writes one log row (server time, this computer). Returns the kind of failure
// (DbFailure::None when the row was written); nothing is raised, the work that was
// being logged goes on.
DbFailure WriteUserLog(const QSqlDatabase& db, const QString& operatorNo, const QString& text);

// Texts of the log lines of windows: the translation of "进入" / "退出" + " [" + name + "]".
QString EnterLogLine(const QString& moduleName);
QString ExitLogLine(const QString& moduleName);
// A stored log line in the operator's language. Lines keep the language of the
// operator who wrote them; the ones of the program's own shapes ("进入 [采购订单]",
// "创建帐套 name", "登陆系统") are read back in the present language.
QString LogLineForDisplay(const QString& line);
