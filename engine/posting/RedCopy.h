#pragma once
// A red reversal's copy of the document it reverses (PostingRun's steps phase writes it
// before the kind's steps post it).
#include "Session.h"
#include "posting/DocumentKind.h"

#include <QDate>
#include <QString>

// The red copy: header and goods lines under the new number, its amounts and
// quantities negated and its progress columns at 0, stamped red and audited.
void WriteRedCopy(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, const QString& orderNo,
                  const QString& redNo, const QDate& date);
