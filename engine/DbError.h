#pragma once
// One place that turns PostgreSQL SQLSTATEs and the codes our functions raise into
// a kind of failure. Callers word the message their window's rules ask for.
#include <QSqlError>
#include <QString>
#include <stdexcept>

enum class DbFailure {
    None,
    DuplicateKey,      // 23505
    StillReferenced,   // 23503
    ConnectionLost,    // class 08, 57P01..57P03, or a connection error
    NotNull,           // 23502
    TooLong,           // 22001: a text longer than its column
    Syntax,            // class 42 (bad statement, missing table or column)
    BusinessRule,      // raised by our functions with a code of their own
    Other,
    Overflow,          // 22003: a number past its column's precision
    Conflict           // 40P01 deadlock, 40001 serialization: another session's work collided
};

DbFailure ClassifySqlState(const QString& sqlState);
DbFailure ClassifySqlError(const QSqlError& error);

// A statement that failed because a table's columns are no longer those it was written
// or prepared for: a column or table gone (42703, 42P01), a column of another type now
// (42804), a kept statement whose rows changed their columns (0A000 "cached plan must
// not change result type"), each as the server words it. Another connection changed
// the table (an upgrade).
bool IsColumnsChangedError(const QString& sqlState, const QString& message);
bool IsColumnsChangedError(const QSqlError& error);

// Codes the account set's functions raise (SQLSTATE class BR, a BusinessRule).
namespace BusinessCode {
inline constexpr char NegativeStock[] = "BR001";   // a movement would leave the stock negative
inline constexpr char NotFound[] = "BR002";        // the goods, order or order line named does not exist
inline constexpr char BadArgument[] = "BR003";     // an argument outside its range
inline constexpr char NoRight[] = "BR004";         // the operator lacks the right the call needs (raised by services)
inline constexpr char UnsendableText[] = "BR005";  // a value holds a NUL or half a character (refused before sending)
inline constexpr char NoNumber[] = "BR006";        // the kind has no counter row: no number was drawn
inline constexpr char OlderSet[] = "BR007";        // the set stands below the program's version (raised by services)
} // namespace BusinessCode

// An error raised to the caller. what() is UTF-8 of message().
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlState = {}, DbFailure kind = DbFailure::Other);
    // A failure with no error recorded (the driver closed a dropped connection) is a
    // lost connection.
    explicit DbError(const QSqlError& error);
    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    DbFailure kind() const { return kind_; }

private:
    QString message_;
    QString sqlState_;
    DbFailure kind_;
};

// IsColumnsChangedError of a failure raised.
bool IsColumnsChangedError(const DbError& error);

// The texts of a failed document save. A duplicate key means the document number
// is taken already; any other failure is worded as FailureText words a save
// (FailureText.h, which also words it with what the document's store knows).
QString DuplicateBillNoText();
QString SaveFailureText(const DbError& error);
