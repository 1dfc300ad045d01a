#pragma once
// Small helpers for running statements with bound values; every failure is raised
// as a DbError.
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <any>
#include <functional>

// Runs sql (positional '?' placeholders) with the values bound in order. A statement
// with values is prepared once per server session and run by name afterwards (see
// KeptPreparedStatements).
QSqlQuery ExecQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The same, on a query that reads its rows forward only with numbers in full
// precision, as a data set fills itself from it.
QSqlQuery ExecForwardQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The same, prepared for this run alone, so that the server plans it for the values at
// hand: a statement kept for the session is planned once for values of any kind after
// a few runs, and for an array of ten thousand goods such a plan may compare every
// row with every element.
QSqlQuery ExecForwardOnce(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Several statements run in one round trip through the session's kept statements
// (a statement without values goes as its text). The query stands at the first
// statement's rows; NextBatchResult moves it on. Not active when the connection keeps
// no statements: the caller then runs them one by one.
struct SqlStatement {
    QString sql;
    QVariantList values;
};
QSqlQuery ExecForwardBatch(const QSqlDatabase& db, const QList<SqlStatement>& statements);
// Moves a batch's query to the next statement's rows and raises that statement's
// failure, but for one: a statement prepared earlier whose table has changed its
// columns since. Then the batch's statements are freed and false is returned, so that
// the batch may run again, prepared anew, where no transaction holds its failure.
bool NextBatchResult(const QSqlDatabase& db, QSqlQuery& q, const QList<SqlStatement>& statements);
// Runs statements whose rows nobody reads in one round trip, in order; the first
// failure is raised and the rest do not run.
void ExecStatements(const QSqlDatabase& db, const QList<SqlStatement>& statements);

// Sent before statements in a transaction, or among several sent in one round trip
// (which the server runs as one transaction): the statements after it, to the end of
// that transaction, are planned once for any values. A document's statements carry its
// lines as arrays, whose contents no plan looks into; planned for each call's values
// (as the server plans a statement the first five times a session) they cost more to
// plan than to run.
inline constexpr const char* kPlanForAnyValues = "set local plan_cache_mode = force_generic_plan";

// The text with its '?' placeholders numbered $first, $first + 1 ... as the server's
// PREPARE takes them; a '?' between quotes is no placeholder, and a $n already written
// stays as it is.
QString NumberedPlaceholders(const QString& sql, int first = 1);
// The same, all or none: outside a transaction the statements go in one round trip,
// which the server runs as one transaction of its own (a failure undoes those before
// it); inside one they join it.
void ExecAtomically(const QSqlDatabase& db, const QList<SqlStatement>& statements);
// Raises the query's error as a DbError. A statement that failed inside a transaction
// cannot free its server-side prepared statement until the transaction is over (the
// server refuses every command but the end), so the query is kept until then and
// freed by ReleaseFailedStatements. Every routine that prepares a statement itself
// raises its failures through this.
[[noreturn]] void RaiseQueryError(const QSqlDatabase& db, const QSqlQuery& query);
// Frees the statements of failed queries kept on the connection; runs when the
// connection can take commands again (a transaction or savepoint was ended, or a
// statement went through).
void ReleaseFailedStatements(const QSqlDatabase& db);
// How many failed queries the connection keeps now.
int KeptFailedStatements(const QSqlDatabase& db);

// Runs text that takes no values, possibly several statements; nothing in it is
// read as a placeholder. The failure of any of the statements raises DbError.
void ExecPlain(const QSqlDatabase& db, const QString& sql);
// Splits a script into batches at lines that read "GO" (trimmed, any case).
QStringList SplitSqlBatches(const QString& script);
// First column of the first row, or an invalid QVariant when there is no row.
QVariant ScalarQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The values of the first row, or an empty list when there is no row.
QVariantList RowQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Runs a statement whose rows nobody reads.
void ExecStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Statements with values stay prepared on the server for the connection's session, so
// a step run once per line or once per document is parsed once, not prepared, run and
// freed every time; text that may change a table's columns (create, alter, drop) frees
// them. How many statements the connection keeps prepared now.
int KeptPreparedStatements(const QSqlDatabase& db);
// What a caller keeps for the connection's server session under a key (the columns of
// a table, say): forgotten with the session (the connection opened again) and whenever
// the connection runs text that may change a table's columns. Empty when nothing is
// kept, or where the connection keeps no statements either.
std::any SessionMemo(const QSqlDatabase& db, const QString& key);
void KeepSessionMemo(const QSqlDatabase& db, const QString& key, std::any value);
void ForgetSessionMemo(const QSqlDatabase& db, const QString& key);

// ---- an account set older than the program: nothing is written into it
// The program tells here which connections reach a set it has marked older than itself
// (the login's mark). On such a connection the server runs every transaction read only,
// so that no statement that writes changes the set, whatever sends it: a window's own
// statement, a service that skips its check, a server function's body. The server's
// refusal (SQLSTATE 25006) is raised as the set's: DbError with OlderSetText and
// BusinessCode::OlderSet (IsOlderSetError). Installed once, before any connection is
// used; without it no connection is marked.
void SetOlderSetTest(std::function<bool(const QSqlDatabase&)> test);
// The connection reaches a set marked older and no OlderSetWritesAllowed is open on it.
bool WritesRefusedOn(const QSqlDatabase& db);
// Puts the connection's server session in the mode its mark asks for, between
// transactions. Every helper here runs it before it sends a statement, and the first
// TransactionGuard of a connection before its BEGIN; code that runs a statement of its
// own on a QSqlQuery runs it first.
void ApplyOlderSetMode(const QSqlDatabase& db);
// The writes the program makes in a set marked older all the same, each named where it
// runs: the log of the login and of the windows opened and closed, the login's own
// goods row. For the scope's length the connection writes; made and left outside a
// transaction.
class OlderSetWritesAllowed {
public:
    explicit OlderSetWritesAllowed(QSqlDatabase db);
    ~OlderSetWritesAllowed();
    OlderSetWritesAllowed(const OlderSetWritesAllowed&) = delete;
    OlderSetWritesAllowed& operator=(const OlderSetWritesAllowed&) = delete;

private:
    QSqlDatabase db_;
};

// A connection of its own for the length of a scope, on the server of another
// connection; removed from Qt's registry when the scope ends.
class ScopedConnection {
public:
    ScopedConnection(const QSqlDatabase& like, const QString& databaseName);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    bool open();
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

// Quotes an identifier for PostgreSQL. Throws DbError for a name PostgreSQL refuses
// (empty, NUL, over 63 bytes).
QString QuoteIdent(const QString& name);

// A NUL character ends a text on its way to the server (the driver writes bound values
// into the statement's text): no value holding one is ever sent. HoldsNul tells such a
// value; NulFieldText words the refusal naming the field ("【名称】不能含有空字符").
bool HoldsNul(const QVariant& value);
QString NulFieldText(const QString& caption);
// Raises a refusal (DbError, BusinessRule) when one of the values holds a NUL.
void RefuseNul(const QVariantList& values);
// Half of a UTF-16 pair without its other half (a paste from a broken source) has no
// UTF-8 form: the driver would send "?" in its place, and what is stored would not be
// what the clerk saw. HoldsHalfCharacter tells such a value.
bool HoldsHalfCharacter(const QVariant& value);
// The refusal of a field's value that cannot travel to the server as it stands,
// naming the field: "【名称】不能含有空字符" for a NUL, "【名称】含有无法保存的字符" for
// half a character; empty when the value can go.
QString UnsendableTextRefusal(const QString& caption, const QVariant& value);
// RefuseNul, and the same refusal for half a character: every statement's values pass
// here before their text is written.
void RefuseUnsendable(const QVariantList& values);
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
    // When a guard that opens the transaction sends its BEGIN: at once, or as the first
    // statement of the caller's next round trip (the caller puts takeBegin() first in
    // it and runs nothing on the connection before).
    enum class Begin { Now, WithNextRoundTrip };
    explicit TransactionGuard(QSqlDatabase db, Begin begin = Begin::Now);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit();
    // The last statements of the unit of work (rows nobody reads), then commit(): for
    // the guard that owns the transaction the statements and the commit go in one
    // round trip. A failure of any of them raises and the transaction rolls back.
    void commit(const QList<SqlStatement>& last);
    // This guard opened the transaction (false: it joined one already open).
    bool owner() const { return owner_; }
    // For Begin::WithNextRoundTrip: the statement that opens the transaction, once
    // ("begin"); empty when it was sent already or the guard joined an open one.
    QString takeBegin();
    // A guard is open on the connection.
    static bool active(const QSqlDatabase& db);

private:
    QSqlDatabase db_;
    bool owner_ = false;
    bool done_ = false;
    bool beginPending_ = false;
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
