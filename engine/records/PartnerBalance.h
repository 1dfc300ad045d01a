#pragma once
// Saving a partner row (customer, supplier) whose running balance documents move
// while the editor is open. The editor never writes the balance it read: the row is
// written without it and the stored balance is shifted by the change of the opening
// balance in one UPDATE, so postings made meanwhile are kept.
#include "DataSet.h"
#include "Decimal.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TPartnerBalance {
    QString table;          // "JBClient"
    QString keyField;       // "ClientNo"
    QString openingField;   // "PreAmount"
    QString balanceField;   // "NeedRecive"
    // Columns a new row never takes over from the row it was copied from: totals
    // that documents keep (advances, sales amount and count) and the like.
    QStringList freshFields;
};

// balance := balance + delta for one row, in one statement; returns the stored result.
// Throws DbError (no such row included).
Decimal ShiftPartnerBalance(const QSqlDatabase& db, const TPartnerBalance& p, const QString& key, const Decimal& delta);

// One save of the current row of an editor's data set, inside the caller's transaction.
class PartnerRowSave {
public:
    PartnerRowSave(QSqlDatabase db, DataSet& row, TPartnerBalance p);
    // Writes the row without its balance column and shifts the stored balance by
    // (opening now - openedOpening); a new row counts from 0. Throws on failure.
    void write(const Decimal& openedOpening);
    // After the caller's commit: the row counts as written and holds the stored balance.
    void markWritten();

    QString key() const { return key_; }
    Decimal balance() const { return balance_; }
    Decimal opening() const { return opening_; }

private:
    QSqlDatabase db_;
    DataSet& ds_;
    TPartnerBalance p_;
    BatchWriter writer_;
    Bookmark row_ = 0;
    QString key_;
    Decimal balance_;
    Decimal opening_;
};
