#pragma once
// Values of report expressions. Amounts stay exact: numbers are decimals with a
// 128-bit mantissa, so sums of stored amounts never pass through double.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace report {

class Decimal {
public:
    Decimal() = default;
    static Decimal fromInt(long long v) { Decimal d; d.m_ = v; return d; }
    static Decimal fromDouble(double v);
    // "-1234.5600", "1e3" is refused; false when text is not a plain decimal.
    static bool parse(const QString& text, Decimal& out);

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator/(const Decimal& o) const;   // to 12 places; throws on division by zero
    Decimal operator-() const { Decimal d = *this; d.m_ = -d.m_; return d; }
    int compare(const Decimal& o) const;
    bool isZero() const { return m_ == 0; }
    bool isNegative() const { return m_ < 0; }

    Decimal rounded(int places) const;   // half away from zero
    int scale() const { return scale_; }
    QString toString() const;            // at its own scale: "12.50"
    double toDouble() const;
    long long toLongLong() const;        // truncated

private:
    static void align(Decimal& a, Decimal& b);
    void normalize();                    // drops scale beyond 12 places
    __int128 m_ = 0;
    int scale_ = 0;
};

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
