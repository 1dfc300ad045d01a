#pragma once
// Minimal local versions of routines whose shared versions come from other parts of
// the program (operation log, system-user tests, the
// customer-visibility filter, the organisation code). Kept in their own namespace so
// that the shared versions replace them without a clash.
#include <QSqlDatabase>
#include <QString>

namespace standin {

void WriteUserLog(const QString& operatorNo, const QString& content);
bool IsSystemUser(const QString& userCode);
bool IsSystemUserName(const QString& userName);
QString ClientRightFilter(const QString& operatorNo, const QString& operatorCode);

} // namespace standin
