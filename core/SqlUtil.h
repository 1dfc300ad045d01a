#pragma once
// Small helpers for running statements with bound values; every failure is raised
// as a DbError.
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

// Prepares sql (positional '?' placeholders), binds the values in order and runs it.
QSqlQuery ExecQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Runs text that takes no values, possibly several statements; nothing in it is
// read as a placeholder.
void ExecPlain(const QSqlDatabase& db, const QString& sql);
// First column of the first row, or an invalid QVariant when there is no row.
QVariant ScalarQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Quotes an identifier for PostgreSQL. Throws DbError for a name PostgreSQL refuses
// (empty, NUL, over 63 bytes).
QString QuoteIdent(const QString& name);
// The catalogue's own spelling of a table of the connection's current schema,
// found without regard to case; empty when there is none.
QString CatalogTableName(const QSqlDatabase& db, const QString& table);
// The table as a quoted identifier, after checking it against the catalogue.
QString QuotedTable(const QSqlDatabase& db, const QString& table);

// The unit of work of a service. The first guard on a connection opens the
// transaction and owns it: it commits in commit() and rolls back unless that ran.
// A guard made while another is open on the same connection joins it: its commit()
// leaves the decision to the owner, and leaving it without commit() marks the whole
// transaction for rollback, so the owner's commit() rolls back and raises instead of
// writing half the work. A step that must go on after an expected error uses a
// Savepoint. Guards are used on the thread that owns the connection.
class TransactionGuard {
public:
    explicit TransactionGuard(QSqlDatabase db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit();
    // This guard opened the transaction (false: it joined one already open).
    bool owner() const { return owner_; }
    // A guard is open on the connection.
    static bool active(const QSqlDatabase& db);

private:
    QSqlDatabase db_;
    bool owner_ = false;
    bool done_ = false;
};

// A savepoint inside a transaction, for code that must go on after an expected error.
class Savepoint {
public:
    Savepoint(QSqlDatabase db, const QString& name);
    ~Savepoint();
    void release();
    void rollback();

private:
    QSqlDatabase db_;
    QString name_;
    bool done_ = false;
};
