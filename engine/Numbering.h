#pragma once
// Document numbers from the counter rows of JBBill, internal keys of base-data
// records and the operator-visible numeric codes.
//
// Drawing a number (save 1) advances the counter with one conditional UPDATE …
// RETURNING, which locks the counter row until the caller's transaction ends:
// two sessions drawing the same kind at once get different numbers. A caller that
// draws inside its own long transaction holds every other draw of the kind until
// it ends (and gives the number back if it rolls back); the document store draws
// in the one statement that saves a new document (DrawNumberStatement), so the row is
// held as long as that statement runs. A proposal (save 0) only reads.
//
// Server errors are raised as DbError; a missing counter row or a key that would
// pass its width comes back as the result's failure with an empty number. The
// windows call the same names without a session (DataRoutines.h).
#include "Session.h"
#include "SqlUtil.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Numbering modes of the account set (AccountOptions::getBillType).
constexpr int kBillNoDaily = 0;     // prefix, YYYYMMDD, "-", serial of the day
constexpr int kBillNoRunning = 1;   // organisation code, prefix, running serial
constexpr int kBillNoManual = 2;    // typed by hand: windows draw nothing

enum class NumberingFailure {
    None,
    NoBillKind,      // JBBill has no counter row of that name
    WidthTooLarge,   // a serial key wider than 6 digits was asked for
    SerialsUsedUp,   // every serial of the width is taken (detail: the largest key)
    KeyPastColumn    // organisation code + serial longer than the key column (detail: its width)
};

struct NumberResult {
    QString number;                 // empty on failure
    NumberingFailure failure = NumberingFailure::None;
    QString detail = {};
    bool ok() const { return failure == NumberingFailure::None; }
};

// save: 0 proposes the next number without moving the counter, 1 draws it. The
// session gives the connection, the numbering mode, the serial width and the
// organisation code.
NumberResult NewBillNo(const Session& session, const QString& billName, int save);
NumberResult NewBillNoRunning(const Session& session, const QString& billName, int save);
NumberResult NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save);

// The one statement a draw runs (save 1), to be sent with the work that uses the
// number: its one row holds the number in the column OrderNo, made from the counter
// under its lock; no row when the kind has no counter row.
SqlStatement DrawNumberStatement(const Session& session, const QString& billName);

// `count` numbers of one kind drawn by one statement under the counter row's lock:
// the numbers, in order, that as many draws one after the other would give. Empty
// for a count of 0 (the counter is not touched); a missing counter row is the
// failure of the first number.
struct NumberBatch {
    QStringList numbers;
    NumberingFailure failure = NumberingFailure::None;
    QString detail;
    bool ok() const { return failure == NumberingFailure::None; }
};
NumberBatch NewBillNos(const Session& session, const QString& billName, int count);

// The table's largest internal key of the shape organisation code + serial of `width`
// digits, empty when it has none. The code is a prefix of text, whatever its length
// or characters: an empty code or one too long for a number keeps its keys apart
// from every other shape.
QString LargestSerialKey(const QSqlDatabase& db, const QString& table, const QString& keyField, const QString& orgCode,
                         int width);

// The characters the table's key column takes (varchar(n): n), 0 when it takes any
// number. Kept for the session, as the columns are.
int KeyColumnWidth(const QSqlDatabase& db, const QString& table, const QString& keyField);
// The refusal of keys past their column (KeyPastColumn), naming the column's width.
QString KeyPastColumnText(int columnWidth);

// The refusal of running document numbers past the column they are written to,
// naming its width: "机构标志过长，单号不能超过%1位！".
QString NumberPastColumnText(int columnWidth);
// That refusal where the next running number of billName (organisation code, prefix and
// serial) would pass a column of columnWidth characters (0: any length), asked before
// it is drawn; empty where it fits, for daily numbers, and where the kind has no
// counter row (the draw says so). The counter is read only where the code and the
// serial leave less room than its widest prefix.
QString RunningNumberRefusal(const Session& session, const QString& billName, int columnWidth);

// Next internal key of a base-data table: organisation code + serial of `width`
// digits (6 for records, 4 for category nodes). An organisation code too long for
// the key column is refused before any key is read (KeyPastColumn).
NumberResult NextSerialCode(const Session& session, const QString& table, const QString& keyField, int width);

// Next operator-visible code of `width` digits (5 goods, 4 customers and
// suppliers, 3 employees, stores and categories). Only codes of that length made
// of digits count.
QString NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width);

// The account set's organisation code: taken from JBOrgan, or the row "001" with
// DefaultOrganCode() is made; the registry's AccountInfo row (session options)
// carries it too. Returns the code.
QString EnsureOrganCode(const Session& session);

// Organisation code used when an account set has none.
inline QString DefaultOrganCode() { return QStringLiteral("1111"); }

// A text of decimal digits plus one, of any length.
QString IncrementDigits(QString digits);
