#pragma once
// Values of report expressions. Amounts stay exact: numbers are the program's
// Decimal, so sums of stored amounts never pass through double.
#include "Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace report {

// Quotients of report arithmetic (the "/" operator, AVG) are rounded to this many
// places, trailing zeros dropped: enough for any printed amount, short enough to print.
constexpr int kQuotientScale = 12;
// a / b to kQuotientScale places; throws std::domain_error when b is zero.
Decimal Quotient(const Decimal& a, const Decimal& b);
// A number as written in a report or read from a text field: "-1234.5600", ".5".
// Exponents ("1e3") are refused, so a code such as "12E4" stays a text.
std::optional<Decimal> ParsePlainNumber(const QString& text);

class Value {
public:
    enum Type { Null, Text, Number, DateTime, Date, Bool };
    Value() = default;
    static Value text(const QString& s) { Value v; v.type_ = Text; v.text_ = s; return v; }
    static Value number(const Decimal& d) { Value v; v.type_ = Number; v.num_ = d; return v; }
    static Value boolean(bool b) { Value v; v.type_ = Bool; v.bool_ = b; return v; }
    static Value dateTime(const QDateTime& t) { Value v; v.type_ = DateTime; v.dt_ = t; return v; }
    static Value date(const QDate& d) { Value v; v.type_ = Date; v.dt_ = QDateTime(d, QTime(0, 0)); return v; }
    static Value fromVariant(const QVariant& v);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Null; }
    // A number, or a text that reads as one without a leading zero (codes such as
    // "0012" stay texts); database numerics arrive as such texts.
    bool isNumeric() const;
    bool toNumber(Decimal& out) const;
    Decimal toDecimal() const;           // 0 when not numeric
    bool isDateLike() const { return type_ == DateTime || type_ == Date; }
    QDateTime toDateTime() const;
    bool toBool() const;
    QString toText() const;              // as printed without a display format
    QVariant toVariant() const;

private:
    Type type_ = Null;
    QString text_;
    Decimal num_;
    QDateTime dt_;
    bool bool_ = false;
};

// Delphi-style number format: "#,##0.00", "0.##", "￥#,##0.00元"; a ";" section for
// negatives is honoured.
QString FormatFloat(const QString& format, const Decimal& value);
// Delphi-style date format: yyyy yy mm m dd d hh h nn n ss s zzz, "mm" after "hh"
// meaning minutes; quoted text passes through.
QString FormatDateTime(const QString& format, const QDateTime& value);
// The display format of a report object applied to one value.
QString FormatValue(const QString& format, const Value& value);

} // namespace report
