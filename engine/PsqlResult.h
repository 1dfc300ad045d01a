#pragma once
// The current row of a QPSQL query read from libpq's own result, without a QVariant
// per cell. QSqlResult::handle() hands out the driver's PGresult (Qt documents it for
// that purpose); the few libpq functions needed are looked up in the libpq the driver
// has already loaded (LoadedLibpqFunction), so the engine links nothing beyond Qt.
// Where the driver is not QPSQL, or libpq is not loaded, ok() is false and the caller
// reads q.value().
//
//     PsqlResult raw(q);
//     while (q.next()) {
//         if (raw.seek(q) && !raw.isNull(0)) { const char* text = raw.text(0); ... }
//     }
//
// Values are libpq's text form (the client encoding is UTF-8 on every QPSQL
// connection): valid until the query moves on.
#include <QByteArray>
#include <QSqlQuery>

// A function of the libpq the QPSQL driver has loaded into the process (soname 5, as
// since PostgreSQL 8.0); null when none is loaded. Never loads a library itself.
void* LoadedLibpqFunction(const char* name);

class PsqlResult {
public:
    explicit PsqlResult(const QSqlQuery& q);
    bool ok() const { return ok_; }
    // Points at the query's current row; false when the handle is not a PGresult
    // (then nothing else may be called for this row).
    bool seek(const QSqlQuery& q);
    bool isNull(int column) const;
    const char* text(int column) const;
    int length(int column) const;
    // The column's type, as the server's type OID (23 integer, 1700 numeric...).
    unsigned type(int column) const;
    // The columns of the query's result as libpq describes them: their count and each
    // one's name, type and type modifier, the whole of what the driver's record() is
    // made from. Two results of one shape make the same record. Asked before the first
    // row too (the driver holds the first row's result from the start). False (into
    // left empty) where the query holds no PGresult.
    bool shape(const QSqlQuery& q, QByteArray& into) const;

private:
    bool ok_ = false;
    const void* result_ = nullptr;
    int row_ = 0;
};
