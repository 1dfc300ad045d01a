#pragma once
// Writing one base-data record: the service every record editor saves through.
// It owns the transaction: it stamps the row (change number DownLogNo, the key of a
// new row) under a lock held to the commit, writes the row, runs the editor's extra
// steps, commits, and only then marks the row written. Nothing here talks to the
// user: a failure is raised as DbError and the window words it.
#include "DataSet.h"
#include "Rights.h"
#include "Session.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// How one record is saved. Only table and key are required; the hooks are the
// editors' own writes, all inside the same transaction.
struct RecordSave {
    QString table;           // the row's table (the data set's update table when empty)
    QString keyField;        // internal key, drawn for a new row
    QString moduleNo;        // the list whose bAdd / bEdit right the save needs (none: a record
                             // no list's rights cover; the set's version is still asked)
    bool isNew = false;
    int keyWidth = 6;        // serial digits after the organisation code

    // Draws the key of a new row instead of organisation code + serial (an integer
    // key, say). Runs under the record lock.
    std::function<QVariant(QSqlDatabase& db)> drawKey;
    // Before the row, once its key is known (rows the record refers to first).
    std::function<void(QSqlDatabase& db, const QString& key)> beforeRow;
    // Writes the row itself instead of the plain write of its pending changes (a
    // balance shifted in place, a password column kept out). Adds the row to writer
    // or marks it written in committed().
    std::function<void(QSqlDatabase& db, BatchWriter& writer)> writeRow;
    // After the row: rows that refer to it (rights, components, a picture).
    std::function<void(QSqlDatabase& db, const QString& key)> afterRow;
    // After the commit, before the caller refreshes and logs.
    std::function<void()> committed;
};

// Saves the current row of row (in edit, insert or browse state) as how says, in one
// transaction on the session's connection. Returns the row's key. Throws DbError /
// DataSetError; then nothing is kept and the row keeps its pending changes.
QString SaveRecord(const Session& session, DataSet& row, const RecordSave& how);

// Deletes the row with the given key in one transaction; steps() runs first inside it
// (rows that must go with it). With a module, the operator needs its bDelete right;
// without one, a set older than the program refuses it all the same.
// Throws DbError (a row still referenced included; the refusal of a missing right).
void DeleteRecord(const Session& session, const QString& table, const QString& keyField, const QVariant& key,
                  const std::function<void(QSqlDatabase& db)>& steps = {}, const QString& moduleNo = {});

// Takes the lock under which keys and change numbers of a table are drawn; held until
// the transaction open on db ends. Two workstations saving into the same table queue
// here, so the second reads the first one's committed numbers.
void LockRecordNumbers(const QSqlDatabase& db, const QString& table);
// The table's largest DownLogNo plus 1 (1 for an empty table). Under LockRecordNumbers.
int NextChangeNumber(const QSqlDatabase& db, const QString& table);
// The next internal key: organisation code + serial of width digits, after the largest
// key of that shape (LargestSerialKey). Under LockRecordNumbers. Throws DbError when every serial
// of the width is used, or when the organisation code leaves the key too long for its column.
QString NextRecordKey(const QSqlDatabase& db, const QString& table, const QString& keyField, const QString& orgCode,
                      int width);

// The first column of the row's current values that is longer than its column allows
// (lower case), for naming the field of a "value too long" failure; empty when none.
// limit, when given, receives the number of characters the column takes.
QString TooLongField(const QSqlDatabase& db, const QString& table, const DataSet& row, int* limit = nullptr);
