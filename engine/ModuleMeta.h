#pragma once
// Module metadata (the SQL texts of XTSqlData and the grid columns of XTSqlField)
// and the short SQL routines every subsystem shares: inserts built from a data set,
// the password check, record lookups and the server's clock. Each runs on the connection
// (or the session) it is given. Values are bound; names of tables and columns are
// checked against the catalogue and quoted. The windows call the same names without
// a connection (DataRoutines.h).
#include "DataSet.h"
#include "Session.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVariantList>

// ---- module metadata; missing or broken metadata is handed back as a failure
// instead of being raised.
enum class MetaFailure {
    None,
    NoSql,          // the module key has no row (or no column rows)
    BrokenSql,      // reading the rows failed
    NoKeyField      // no column row is flagged as key
};
// The SQL text of a module key; sql keeps its value when there is no row.
MetaFailure GetModuleSQL(const QSqlDatabase& db, const QString& dataNo, QString& sql);
// Opens the column rows of a module key into ds (editable in memory, written back by
// the caller through BatchWriter; the data set's update table is XTSqlField).
MetaFailure OpenModuleFields(const QSqlDatabase& db, const QString& dataNo, DataSet& ds);
// SqFieldName of the column row flagged as key; empty when none.
MetaFailure GetModuleKeyField(const QSqlDatabase& db, const QString& dataNo, QString& keyField);
// ModuleName of a main module; empty when there is none.
void GetModuleName(const QSqlDatabase& db, const QString& moduleNo, QString& name);

// ---- writing documents row by row (errors are raised to the caller)
// "insert into <table>(<columns>) values(:<column>, ...)" for the table's columns, in
// the table's order, that ds also has; empty when none match. Computed columns and
// identity columns that always generate are left out.
void BuildInsertSQL(const QSqlDatabase& db, const QString& table, const DataSet& ds, QString& sql);
// Runs sql once per shown row of ds; each ":name" parameter takes the value of the
// field of that name. The data set is left after its last row.
void ExecForEachRecord(const QSqlDatabase& db, const QString& sql, DataSet& ds);

// ---- operators (their rights: Rights.h)
// The password checked against its stored salted hash.
bool CheckUserPassword(const QSqlDatabase& db, const QString& userCode, const QString& password);

// ---- lookups and short queries (errors are raised as DbError)
// Text columns compare without regard to case.
bool RecordExists(const QSqlDatabase& db, const QString& table, const QString& field, const QVariant& value);
void LookupFieldValue(const QSqlDatabase& db, const QString& table, const QString& keyField,
                      const QString& resultField, const QVariant& keyValue, QString& value);
// First column of the first row as text; empty when there is no row.
void QueryFirstValue(const QSqlDatabase& db, const QString& sql, QString& value, const QVariantList& values = {});
bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column);
int MaxFieldValue(const QSqlDatabase& db, const QString& table, const QString& field);
// Primary key columns joined by commas, in key order; empty without a key.
void GetPrimaryKeyColumns(const QSqlDatabase& db, const QString& table, QString& columns);
// The first word after the first "from" of the statement, in lower case.
void TableNameFromSQL(const QString& sql, QString& table);
void OpenDataSet(const QSqlDatabase& db, DataSet& ds, const QString& sql, const QVariantList& values = {});
// The server's clock (documents, logs and numbering never take the workstation's).
QDateTime GetServerTime(const QSqlDatabase& db);

// The column as a quoted identifier after checking it against the table in the
// catalogue (spelling without regard to case). Throws DbError when absent.
QString QuotedColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// The table and one of its columns quoted as the catalogue spells them, both checked in
// one statement (the same refusals as QuotedTable, then QuotedColumn).
QPair<QString, QString> QuotedTableAndColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// Text of a value as the routines above hand it back (numbers without trailing
// zeros, date-times as yyyy-MM-dd HH:mm:ss).
QString ValueText(const QVariant& v, int postgresTypeOid = 0);
