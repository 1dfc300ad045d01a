#pragma once
// The mark list of a customer (JBClient.OperatorRight): one "P" + operator number
// + "P" per operator who may see it, in the order they were added.
#include <QSqlDatabase>
#include <QString>

// Mode 1 removes operatorNo's mark when present; any other mode appends it when
// absent. Runs on db (inside the caller's transaction when one is open); server
// errors are raised as DbError.
void SetClientOperatorRight(const QSqlDatabase& db, const QString& clientNo, const QString& operatorNo, int mode);

// The mark of one operator.
inline QString OperatorMark(const QString& operatorNo) { return QStringLiteral("P") + operatorNo + QStringLiteral("P"); }
