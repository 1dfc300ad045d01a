#pragma once
// An operator logged in on a scratch account set, as the login dialog leaves one.
#include <QSqlDatabase>
#include <QString>

namespace scratchsets {

// Makes the operator exist in JBUser (named "操作员" + number) and logs it in.
void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser);

} // namespace scratchsets
