#pragma once
// Writes of the finance-side base data that must hold up against other workstations:
// the settlement account's balance and the key of a new in/out kind. No widgets here;
// the editors ask and show, these write.
#include "Decimal.h"
#include "Session.h"

#include <QSqlDatabase>
#include <QString>

class DataSet;

// Writes the pending row of a settlement account (JBAccountDetail) in one transaction.
// A new account starts with Amount = BeginAmount. For a changed account the stored
// balance moves by the change of the opening balance,
//     Amount = Amount + (BeginAmount now - openedBeginAmount),
// in one conditional UPDATE, so postings made while the editor was open are kept; when
// another workstation changed the opening balance meanwhile nothing is written and a
// DbError is raised. Amount itself is never written from the row of a changed account.
// The operator needs the account list's add or change right (frmRePayTypeInfo); a
// refusal is raised before anything is written.
void WriteSettlementAccount(const Session& session, DataSet& row, const Decimal& openedBeginAmount, bool isNew);
// The same inside the caller's transaction: the row goes into writer, which the caller
// marks written after its commit.
class BatchWriter;
void WriteSettlementRow(const QSqlDatabase& db, DataSet& row, const Decimal& openedBeginAmount, bool isNew,
                        BatchWriter& writer);

// Writes the pending row of an in/out kind (JBSTInOutType). A new kind gets the table's
// largest key plus 1 (1 for an empty table), drawn under a table lock inside the
// write's transaction, so two workstations adding at once get different keys. The
// operator needs the kinds list's add or change right (frmInOutTypeInFo).
void WriteInOutType(const Session& session, DataSet& row, bool isNew);
// The key of a new in/out kind, drawn under the table lock (caller's transaction).
int NextInOutTypeKey(const QSqlDatabase& db);

// Direct children of the subject with the given name (TypeNo, TypeName, ...).
void OpenChildSubjects(const QSqlDatabase& db, const QString& parentName, DataSet& ds);

// Why a subject cannot be deleted: 0 it can, 1 a system subject, 2 an account is filed
// under it.
int SubjectDeleteRefusal(const QSqlDatabase& db, const QString& typeNo);
