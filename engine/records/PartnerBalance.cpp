/*
 * Saves a partner row so that its running balance moves only by the change in the opening balance.
 * write posts the edits, sends the row without its balance, then lets ShiftPartnerBalance move the
 * stored figure. markWritten relies on the bookmark and balance that write left behind, so it
 * comes second, after the commit.
 */
#include "PartnerBalance.h"

#include "ModuleMeta.h"
#include "SqlUtil.h"

#include <utility>

Decimal ShiftPartnerBalance(const QSqlDatabase& db, const TPartnerBalance& p, const QString& key, const Decimal& delta)
{
    const QString balance = QuotedColumn(db, p.table, p.balanceField);
    // The sum is made in the database on the figure stored at that moment: read as 100, since
    // posted to 130, a delta of 20 gives 150.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("update %1 set %2 = coalesce(%2, 0) + CAST(? AS numeric) where %3 = ? returning %2")
                                .arg(QuotedTable(db, p.table), balance, QuotedColumn(db, p.table, p.keyField)),
                            {delta.toString(), key});
    if (!q.next())
        throw DbError(QStringLiteral("【") + p.table + QStringLiteral("】") + key, QString(), DbFailure::Other);
    return Decimal::fromVariant(q.value(0));
}

PartnerRowSave::PartnerRowSave(QSqlDatabase db, DataSet& row, TPartnerBalance p)
    : db_(std::move(db)), ds_(row), p_(std::move(p)), writer_(db_)
{
}

void PartnerRowSave::write(const Decimal& openedOpening)
{
    if (ds_.state() == DataSet::State::Browse)
        ds_.edit();
    const bool isNew = ds_.state() == DataSet::State::Insert || ds_.rowStatus() == DataSet::RowStatus::Inserted;
    const int balance = ds_.requireField(p_.balanceField);
    // The balance as read stays out of the statement (an unchanged column is not
    // written); a new row takes the table's default and is shifted from there.
    ds_.setValue(balance, isNew ? QVariant() : ds_.oldValue(balance));
    if (isNew)
        for (const QString& f : p_.freshFields)
            if (ds_.hasField(f))
                ds_.setValue(f, QVariant());
    ds_.post();
    row_ = ds_.bookmark();
    key_ = ds_.value(p_.keyField).toString();
    opening_ = Decimal::fromVariant(ds_.value(p_.openingField));
    writer_.add(ds_);
    writer_.writePending();
    // An opening balance raised from 50 to 80 shifts by 30; a new row with 80 shifts by the full
    // 80.
    const Decimal delta = opening_ - (isNew ? Decimal(0) : openedOpening);
    balance_ = ShiftPartnerBalance(db_, p_, key_, delta);
}

void PartnerRowSave::markWritten()
{
    writer_.markWritten();
    const int balance = ds_.fieldIndex(p_.balanceField);
    DataSet::RowValues stored;
    // The writer never carried the balance, so the data set gets the figure the update returned.
    stored.insert(row_, {{balance, balance_.toVariant()}});
    ds_.markWritten({row_}, {}, stored);
}
