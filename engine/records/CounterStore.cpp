/*
 * Writes a record row together with its password hash, and reads or replaces a cashier's rights.
 * Nothing here opens a transaction, so the caller's own transaction has to hold the steps of a
 * save together. WritePasswordRow sends the row through the writer first and then has
 * StorePasswordHash update the password column by key.
 */
#include "CounterStore.h"

#include "DataSet.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"

void StorePasswordHash(QSqlDatabase db, const QString& table, const QString& keyField, const QString& key,
                       const QString& passwordColumn, const QString& typed)
{
    // Table and column names cannot be bound as parameters, so they go through the quoting
    // helpers, while the typed text and the key stay bound values.
    const QString sql = QStringLiteral("update %1 set %2 = HashPassword(?) where %3 = ?")
                            .arg(QuotedTable(db, table), QuotedColumn(db, table, passwordColumn),
                                 QuotedColumn(db, table, keyField));
    // A null QString would bind as SQL NULL, so it becomes an empty text and is hashed like any
    // other.
    QSqlQuery q = ExecQuery(db, sql, {typed.isNull() ? QStringLiteral("") : typed, key});
    if (q.numRowsAffected() != 1)
        throw DbError(QStringLiteral("no row with the key to take the password"));
}

bool PasswordMatches(QSqlDatabase db, const QString& table, const QString& keyField, const QString& key,
                     const QString& passwordColumn, const QString& typed)
{
    const QString pw = QuotedColumn(db, table, passwordColumn);
    // The stored hash serves as the salt, so the same typed text gives the same hash again; a NULL
    // password column matches nothing.
    const QString sql = QStringLiteral("select 1 from %1 where %2 = ? and %3 = crypt(?, %3)")
                            .arg(QuotedTable(db, table), QuotedColumn(db, table, keyField), pw);
    return ScalarQuery(db, sql, {key, typed.isNull() ? QStringLiteral("") : typed}).isValid();
}

void WritePasswordRow(QSqlDatabase db, DataSet& row, const QString& keyField, const QString& passwordColumn,
                      const PasswordChange& password, BatchWriter& writer)
{
    row.checkBrowseMode();
    // A password column the statement happened to return is never written from the
    // data set: a new row leaves it to the table, a changed row keeps what was read.
    const int pwField = row.fieldIndex(passwordColumn);
    const QString key = row.value(keyField).toString();
    writer.add(row);
    if (pwField >= 0 && row.rowStatus() == DataSet::RowStatus::Inserted) {
        row.edit();
        row.setValue(pwField, QVariant());
        row.post();
    }
    // The hash update finds its row by key, so a new row must be in the table before it runs.
    writer.writePending();
    if (password.typed)
        StorePasswordHash(db, row.updateTable(), keyField, key, passwordColumn, *password.typed);
}

QList<int> ReadCashierRights(QSqlDatabase db, const QString& cashierNo)
{
    QSqlQuery q = ExecQuery(db, QStringLiteral("select RightID from QTCashierRight where CashierNo = ? order by RightID"),
                            {cashierNo});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void WriteCashierRights(QSqlDatabase db, const QString& cashierNo, const QList<int>& rightIds)
{
    // Clearing first makes the given list the whole set; an empty list leaves the cashier without
    // rights.
    ExecQuery(db, QStringLiteral("delete from QTCashierRight where CashierNo = ?"), {cashierNo});
    for (int id : rightIds)
        ExecQuery(db, QStringLiteral("insert into QTCashierRight (CashierNo, RightID) values (?, ?)"), {cashierNo, id});
}
