/*
 * Writes operation log lines and answers operator questions from JBUser, all on the main
 * connection and so in the database it currently stands in. ClientRightFilter builds on
 * IsSystemUser to decide which client rows an operator may see.
 */
#include "AccountStandIns.h"

#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "SqlUtil.h"

#include <QHostInfo>

namespace standin {

void WriteUserLog(const QString& operatorNo, const QString& content)
{
    ExecQuery(DMFM->PADOConnetion1,
              QStringLiteral("Insert Into XTUserLog(UserNo, ActionDate, Computer, ActionContent) "
                             "Values(?, localtimestamp, ?, ?)"),
              {operatorNo, QHostInfo::localHostName(), content});
}

bool IsSystemUser(const QString& userCode)
{
    return ScalarQuery(DMFM->PADOConnetion1,
                       QStringLiteral("Select 1 From JBUser Where UserCode = ? And SystemFlag = 1"), {userCode})
        .isValid();
}

bool IsSystemUserName(const QString& userName)
{
    return ScalarQuery(DMFM->PADOConnetion1,
                       QStringLiteral("Select 1 From JBUser Where UserName = ? And SystemFlag = 1"), {userName})
        .isValid();
}

// Returns a condition to splice into a Where clause. For operator 007 it looks for P007P in
// OperatorRight; the enclosing letters stop 0071 from matching. A null OperatorRight is replaced
// by the pattern itself, so such rows match for everyone.
QString ClientRightFilter(const QString& operatorNo, const QString& operatorCode)
{
    if (IsSystemUser(operatorCode))
        return QStringLiteral(" 1=1 ");
    // The number comes from JBUser; a quote in it is doubled so the condition stays one literal.
    QString no = operatorNo;
    no.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral(" coalesce(OperatorRight,'%P") + no + QStringLiteral("P%') Like '%P") + no
           + QStringLiteral("P%'");
}

} // namespace standin
