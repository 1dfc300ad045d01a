#include "FinanceService.h"

#include "DataSet.h"
#include "DbError.h"
#include "RecordService.h"
#include "SqlUtil.h"

namespace {

Decimal amountOf(const DataSet& row, const QString& field)
{
    return Decimal::fromVariant(row.value(field));
}

} // namespace

void WriteSettlementRow(const QSqlDatabase& db, DataSet& row, const Decimal& openedBeginAmount, bool isNew,
                        BatchWriter& writer)
{
    const QString begin = QStringLiteral("BeginAmount");
    const QString amount = QStringLiteral("Amount");
    if (isNew && row.hasField(amount)) {
        // A new account starts with its opening balance.
        const QVariant opening = row.value(begin);
        if (row.state() == DataSet::State::Browse)
            row.edit();
        row.setValue(amount, opening);
    }
    row.checkBrowseMode();
    if (!isNew) {
        const Decimal now = amountOf(row, begin);
        if (now != openedBeginAmount) {
            // Relative to the stored balance, not to the one read when the editor opened:
            // documents posted meanwhile stay in it. The opening balance must still be
            // the one the editor started from, else two editors would both shift it.
            // The opening balance itself goes with the row's other changed columns
            // below, where the writer checks it still holds what was read.
            const QString key = row.value(QStringLiteral("AccSubjectNo")).toString();
            QSqlQuery q = ExecQuery(
                db,
                QStringLiteral("update JBAccountDetail set Amount = coalesce(Amount, 0) + (cast(? as numeric) - cast(? as numeric)) "
                               "where AccSubjectNo = ? and coalesce(BeginAmount, 0) = cast(? as numeric)"),
                {now.toString(), openedBeginAmount.toString(), key, openedBeginAmount.toString()});
            if (q.numRowsAffected() != 1)
                throw DbError(QStringLiteral("记录已被其他用户修改或删除"), QString(), DbFailure::Other);
        }
    }
    // The row's other columns; Amount is not among the changed ones, and the written row
    // reads back the balance the server now holds.
    writer.add(row);
    writer.writePending();
}

void WriteSettlementAccount(const Session& session, DataSet& row, const Decimal& openedBeginAmount, bool isNew)
{
    RequireRight(session, QStringLiteral("frmRePayTypeInfo"), isNew ? QStringLiteral("bAdd") : QStringLiteral("bEdit"));
    const QSqlDatabase& db = session.db;
    BatchWriter writer(db);
    TransactionGuard tx(db);
    WriteSettlementRow(db, row, openedBeginAmount, isNew, writer);
    tx.commit();
    writer.markWritten();
}

int NextInOutTypeKey(const QSqlDatabase& db)
{
    // The lock conflicts with itself and with every write: a second workstation
    // waits here until the first one committed, then reads the new largest key.
    ExecPlain(db, QStringLiteral("lock table JBSTInOutType in share row exclusive mode"));
    const QVariant max = ScalarQuery(db, QStringLiteral("select max(STInOutTypeNo) from JBSTInOutType"));
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

void WriteInOutType(const Session& session, DataSet& row, bool isNew)
{
    RequireRight(session, QStringLiteral("frmInOutTypeInFo"), isNew ? QStringLiteral("bAdd") : QStringLiteral("bEdit"));
    const QSqlDatabase& db = session.db;
    row.checkBrowseMode();
    BatchWriter writer(db);
    writer.add(row);
    TransactionGuard tx(db);
    if (isNew) {
        const int key = NextInOutTypeKey(db);
        row.edit();
        row.setValue(QStringLiteral("STInOutTypeNo"), key);
        row.post();
    }
    writer.writePending();
    tx.commit();
    writer.markWritten();
}

void OpenChildSubjects(const QSqlDatabase& db, const QString& parentName, DataSet& ds)
{
    // ParentNo holds the parent's key as a number; the keys are digits.
    ds.close();
    ds.open(db,
            QStringLiteral("select c.* from JBAccountObj c where c.ParentNo in ("
                           "select case when p.TypeNo ~ '^[0-9]{1,18}$' then cast(p.TypeNo as bigint) end "
                           "from JBAccountObj p where p.TypeName = ?) order by c.TypeCode"),
            {parentName});
}

int SubjectDeleteRefusal(const QSqlDatabase& db, const QString& typeNo)
{
    const QVariant sys = ScalarQuery(db, QStringLiteral("select coalesce(SysFlag, 0) from JBAccountObj where TypeNo = ?"), {typeNo});
    if (sys.isValid() && sys.toInt() == 1)
        return 1;
    if (ScalarQuery(db, QStringLiteral("select count(*) from JBAccountDetail where TypeNo = ?"), {typeNo}).toInt() > 0)
        return 2;
    return 0;
}
