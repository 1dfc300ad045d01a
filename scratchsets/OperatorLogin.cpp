/*
 * Adds an operator to the database and puts the same identity into the process globals.
 */
#include "OperatorLogin.h"

#include "Globals.h"
#include "SqlUtil.h"

namespace scratchsets {

void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser)
{
    // On a conflict the stored row stays unchanged, its SystemFlag included.
    ExecQuery(db, "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values (?,?,?,?) on conflict do nothing",
              {no, code, QStringLiteral("操作员") + no, systemUser ? 1 : 0});
    GOperatorNo = no;
    GOperatorCode = code;
    GOperatorName = QStringLiteral("操作员") + no;
}

} // namespace scratchsets
