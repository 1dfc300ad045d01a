#pragma once
// Module metadata (the SQL texts of XTSqlData and the grid columns of XTSqlField)
// and the short SQL routines every subsystem shares: inserts built from a data set,
// rights tests, record lookups, the server's clock and the open-window test.
// All run on the main connection (DMFM->PADOConnetion1). Values are bound; names of
// tables and columns are checked against the catalogue and quoted.
#include "DataSet.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

// ---- module metadata; these report missing or broken metadata in a box and return
// false instead of raising.
// The SQL text of a module key; sql keeps its value when there is no row.
bool GetModuleSQL(const QString& dataNo, QString& sql);
// Opens the column rows of a module key into ds (editable in memory, written back by
// the caller through BatchWriter; the data set's update table is XTSqlField).
bool OpenModuleFields(const QString& dataNo, DataSet& ds);
// SqFieldName of the column row flagged as key; empty when none.
bool GetModuleKeyField(const QString& dataNo, QString& keyField);
// ModuleName of a main module; empty when there is none.
void GetModuleName(const QString& moduleNo, QString& name);

// ---- writing documents row by row (errors are raised to the caller)
// "insert into <table>(<columns>) values(:<column>, ...)" for the table's columns, in
// the table's order, that ds also has; empty when none match. Computed columns and
// identity columns that always generate are left out.
void BuildInsertSQL(const QString& table, const DataSet& ds, QString& sql);
// Runs sql once per shown row of ds; each ":name" parameter takes the value of the
// field of that name. The data set is left after its last row.
void ExecForEachRecord(const QString& sql, DataSet& ds);

// ---- rights and operators
bool IsSystemUser(const QString& userCode);
bool IsSystemUserName(const QString& userName);
// True at once while the logged-in operator (GOperatorCode) is a system user.
bool HasRight(const QString& userNo, const QString& moduleNo, const QString& rightName);
// Any right of the logged-in operator (GOperatorNo) on the module.
bool HasModuleRight(const QString& moduleNo);
// The password checked against its stored salted hash.
bool CheckUserPassword(const QString& userCode, const QString& password);

// ---- lookups and short queries (errors are raised as DbError)
// Text columns compare without regard to case.
bool RecordExists(const QString& table, const QString& field, const QVariant& value);
void LookupFieldValue(const QString& table, const QString& keyField, const QString& resultField,
                      const QVariant& keyValue, QString& value);
// First column of the first row as text; empty when there is no row.
void QueryFirstValue(const QString& sql, QString& value, const QVariantList& values = {});
bool ColumnExists(const QString& table, const QString& column);
int MaxFieldValue(const QString& table, const QString& field);
// Primary key columns joined by commas, in key order; empty without a key.
void GetPrimaryKeyColumns(const QString& table, QString& columns);
// The first word after the first "from" of the statement, in lower case.
void TableNameFromSQL(const QString& sql, QString& table);
void OpenDataSet(DataSet& ds, const QString& sql, const QVariantList& values = {});
void ReopenDataSet(DataSet& ds);
// The server's clock (documents, logs and numbering never take the workstation's).
QDateTime GetServerTime();
// True when an open window (a top-level window or a window inside the MDI area)
// has exactly this object name.
bool IsFormOpen(const QString& formName);

// The column as a quoted identifier after checking it against the table in the
// catalogue (spelling without regard to case). Throws DbError when absent.
QString QuotedColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// Text of a value as the routines above hand it back (numbers without trailing
// zeros, date-times as yyyy-MM-dd HH:mm:ss).
QString ValueText(const QVariant& v, int postgresTypeOid = 0);
