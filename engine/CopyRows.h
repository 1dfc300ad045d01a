#pragma once
// Rows sent to the server with COPY … FROM STDIN on a QPSQL connection: one round trip
// for any number of rows, where a bound insert per row costs one each. The driver does
// not speak COPY, so the few libpq calls are made on its own connection, through the
// libpq it has loaded (LoadedLibpqFunction, beside which PsqlResult.cpp implements
// this); the driver sees nothing of it.
//
//     CopyText data;
//     for (...) { data.value(code); data.null(); data.endRow(); }
//     CopyRows(db, "copy import_stage from stdin", data);   // throws DbError
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

// COPY's text format: values separated by tabs, rows by newlines, \N for NULL, and
// the backslash, tab, newline and carriage return of a value escaped.
class CopyText {
public:
    void value(QStringView text);
    void null();
    void endRow();
    const QByteArray& data() const { return data_; }
    int rows() const { return rows_; }

private:
    void separate();
    QByteArray data_;
    bool rowStarted_ = false;
    int rows_ = 0;
};

// True when the connection can take COPY (QPSQL with libpq loaded).
bool CanCopyRows(const QSqlDatabase& db);
// Runs the COPY … FROM STDIN statement and sends the rows. A failure the server reports
// throws DbError with its SQLSTATE; the connection stays usable (inside a transaction,
// the transaction is aborted as after any failed statement).
void CopyRows(const QSqlDatabase& db, const QString& copyStatement, const CopyText& rows);
