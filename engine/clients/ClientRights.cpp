/*
 * Adds or removes one operator's mark in a customer's mark list by a single update, whose where
 * clause makes a repeated call change nothing.
 */
#include "ClientRights.h"

#include "SqlUtil.h"

void SetClientOperatorRight(const QSqlDatabase& db, const QString& clientNo, const QString& operatorNo, int mode)
{
    // strpos, not LIKE: "%" and "_" in an operator number are plain characters.
    const QString mark = OperatorMark(operatorNo);
    // For operator 12 the mark is P12P, so removal turns P7PP12P into P7P.
    if (mode == 1)
        ExecQuery(db,
                  QStringLiteral("update JBClient set OperatorRight=replace(OperatorRight,?,'') "
                                 "where ClientNo=? and strpos(coalesce(OperatorRight,''),?)>0"),
                  {mark, clientNo, mark});
    else
        ExecQuery(db,
                  QStringLiteral("update JBClient set OperatorRight=coalesce(OperatorRight,'')||? "
                                 "where ClientNo=? and strpos(coalesce(OperatorRight,''),?)=0"),
                  {mark, clientNo, mark});
}
