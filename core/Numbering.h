#pragma once
// Document numbers from the counter rows of JBBill, internal keys of base-data
// records and the operator-visible numeric codes.
//
// Drawing a number (save 1) advances the counter with one conditional UPDATE …
// RETURNING, which locks the counter row until the caller's transaction ends:
// two sessions drawing the same kind at once get different numbers, and a save
// that rolls back gives its number back. A proposal (save 0) only reads.
//
// The routines without a connection work on DMFM->PADOConnetion1. Server errors
// are raised as DbError; a missing counter row or a key that would pass its width
// is reported in an error box and leaves the result empty.
#include <QSqlDatabase>
#include <QString>

// Numbering modes of the account set (GGetBillType).
constexpr int kBillNoDaily = 0;     // prefix, YYYYMMDD, "-", serial of the day
constexpr int kBillNoRunning = 1;   // organisation code, prefix, running serial
constexpr int kBillNoManual = 2;    // typed by hand: windows draw nothing

// save: 0 proposes the next number without moving the counter, 1 draws it.
void NewBillNo(const QString& billName, int save, QString& number);
void NewBillNoRunning(const QString& billName, int save, QString& number);
void NewBillNoDaily(const QString& billName, int save, QString& number);

void NewBillNo(const QSqlDatabase& db, const QString& billName, int save, QString& number);
void NewBillNoRunning(const QSqlDatabase& db, const QString& billName, int save, QString& number);
void NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save, QString& number);

// Next internal key of a base-data table: organisation code + serial of `width`
// digits (6 for records, 4 for category nodes).
void NextSerialCode(const QString& table, const QString& keyField, int width, QString& code);
void NextSerialCode(const QSqlDatabase& db, const QString& table, const QString& keyField, int width,
                    QString& code);

// Next operator-visible code of `width` digits (5 goods, 4 customers and
// suppliers, 3 employees, stores and categories). Only codes of that length made
// of digits count.
void NextNumericCode(const QString& table, const QString& field, int width, QString& code);
void NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width,
                     QString& code);

// Makes sure the account set has an organisation code: takes it from JBOrgan or
// creates the row "001" with code "1111", and writes it into the registry.
void EnsureOrganCode();

// Organisation code used when an account set has none.
inline QString DefaultOrganCode() { return QStringLiteral("1111"); }
