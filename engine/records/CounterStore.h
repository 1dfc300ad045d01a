#pragma once
// Writing the counter masters and operators: a row of a record editor together with
// its password hash and, for cashiers, their rights, in one transaction. Passwords are
// salted hashes made by the server from the bound typed text; the typed text is never
// stored, logged or read back.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class DataSet;

// What becomes of a row's password on a save: nothing (keep the stored one), or the
// hash of the typed text (which may be empty).
struct PasswordChange {
    std::optional<QString> typed;
    static PasswordChange keep() { return {}; }
    static PasswordChange set(const QString& text) { return {text.isNull() ? QStringLiteral("") : text}; }
};

// Writes the pending changes of row (table and key as the data set names them), then
// the password hash of the row with that key, inside the caller's transaction (a
// record save, which asked the right): the row goes into writer, which the caller
// marks written after its commit.
class BatchWriter;
void WritePasswordRow(QSqlDatabase db, DataSet& row, const QString& keyField, const QString& passwordColumn,
                      const PasswordChange& password, BatchWriter& writer);

// Sets the password column of one row to the hash of the typed text (caller's transaction).
void StorePasswordHash(QSqlDatabase db, const QString& table, const QString& keyField, const QString& key,
                       const QString& passwordColumn, const QString& typed);
// The check every program on the database uses: crypt(typed, stored) = stored.
bool PasswordMatches(QSqlDatabase db, const QString& table, const QString& keyField, const QString& key,
                     const QString& passwordColumn, const QString& typed);

// The cashier rights (QTCashierRight.RightID) of a cashier, ascending.
QList<int> ReadCashierRights(QSqlDatabase db, const QString& cashierNo);
// Replaces the rights of a cashier by the given ones (caller's transaction).
void WriteCashierRights(QSqlDatabase db, const QString& cashierNo, const QList<int>& rightIds);
