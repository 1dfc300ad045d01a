#pragma once
// Exact decimal number for money, prices and quantities: a 128-bit integer mantissa
// and a decimal scale (digits after the point, 0..MaxScale). The mantissa is kept as
// two 64-bit halves, so a Decimal is 24 bytes aligned as a double and a QVariant
// holds it in place, without a heap block per value. PostgreSQL numeric values
// arrive as text under QSql::HighPrecision and go back as text, so nothing passes
// through double on the way.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Decimal {
public:
    static constexpr int MaxScale = 18;
    using Int = __int128;

    constexpr Decimal() = default;
    Decimal(int v) : lo_(quint64(qint64(v))), hi_(v < 0 ? -1 : 0) {}              // NOLINT: implicit on purpose
    Decimal(long v) : lo_(quint64(qint64(v))), hi_(v < 0 ? -1 : 0) {}             // NOLINT
    Decimal(long long v) : lo_(quint64(qint64(v))), hi_(v < 0 ? -1 : 0) {}        // NOLINT
    Decimal(unsigned v) : lo_(v) {}                                              // NOLINT
    Decimal(unsigned long v) : lo_(v) {}                                         // NOLINT
    Decimal(unsigned long long v) : lo_(v) {}                                    // NOLINT
    // No silent way from binary floating point: use fromDouble.
    Decimal(double) = delete;
    Decimal(float) = delete;
    // Mantissa and scale: fromParts(12345, 2) is 123.45.
    static Decimal fromParts(Int mantissa, int scale);

    // Parses "-12.340", "+5", ".5", "1e3", "1.5E-2" (surrounding blanks allowed).
    // Empty or malformed text, or a value beyond the range, gives nullopt.
    static std::optional<Decimal> parse(const QString& text);
    static std::optional<Decimal> parse(QStringView text);
    // Like parse, but malformed text gives 0 and *ok false.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // From a double, rounded to the given scale (for values typed as floating point
    // by a driver or a widget; stored amounts never go this way).
    static Decimal fromDouble(double v, int scale = MaxScale);
    // From a QVariant: Decimal, string (numeric text), integer types, bool, double.
    // Null or invalid gives 0 and *ok false.
    static Decimal fromVariant(const QVariant& v, bool* ok = nullptr);

    // Plain text without exponent, with exactly scale() digits after the point.
    QString toString() const;
    // Plain text with trailing zeros after the point removed ("12.5", "3").
    QString toNormalizedString() const;
    // Text with exactly `decimals` digits after the point (rounded half away from zero).
    QString toString(int decimals) const;
    double toDouble() const;
    // Integer part, truncated toward zero; saturates at the long long range.
    long long toLongLong() const;
    // A QVariant holding this Decimal.
    QVariant toVariant() const;

    Int mantissa() const { return mant(); }
    int scale() const { return scale_; }
    bool isZero() const { return lo_ == 0 && hi_ == 0; }
    bool isNegative() const { return hi_ < 0; }
    int sign() const { return hi_ < 0 ? -1 : (isZero() ? 0 : 1); }

    // Rounds to `decimals` digits half away from zero (SQL Server ROUND); a negative
    // count rounds to tens, hundreds... The result has scale max(decimals, 0).
    Decimal round(int decimals) const;
    // Cuts off digits beyond `decimals` toward zero.
    Decimal truncate(int decimals) const;
    // Same value with trailing zeros after the point removed.
    Decimal normalized() const;
    // Same value at a larger scale (no effect when scale >= current).
    Decimal rescaled(int scale) const;
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    // Exact product; when the scale would pass MaxScale it is rounded to MaxScale.
    Decimal operator*(const Decimal& o) const;
    // Quotient rounded half away from zero to `scale` digits. Throws std::domain_error
    // when o is zero.
    Decimal divide(const Decimal& o, int scale) const;
    // divide at MaxScale, then trailing zeros removed.
    Decimal operator/(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }

    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const;
    int compare(const Decimal& o) const;

private:
    Int mant() const
    {
        using UInt = unsigned __int128;
        return Int((UInt(quint64(hi_)) << 64) | UInt(lo_));
    }
    void setMant(Int m)
    {
        lo_ = quint64(m);
        hi_ = qint64(m >> 64);
    }
    // True when the mantissa fits 64 bits (the high half only repeats the sign).
    bool small() const { return hi_ == (qint64(lo_) < 0 ? -1 : 0); }

    quint64 lo_ = 0;   // low half of the two's complement mantissa
    qint64 hi_ = 0;    // high half, with the sign
    int scale_ = 0;
};

// Small and aligned enough for a QVariant to keep in place (three pointers, a
// double's alignment): a cell of a data set costs no allocation of its own.
static_assert(sizeof(Decimal) <= 24 && alignof(Decimal) <= alignof(double), "a Decimal must fit a QVariant's own storage");
static_assert(QVariant::Private::CanUseInternalSpace<Decimal>, "a QVariant must hold a Decimal in place");

Q_DECLARE_METATYPE(Decimal)

// True for variants the data set treats as exact numbers (Decimal or numeric text
// is not included: only the Decimal type itself).
inline bool IsDecimalVariant(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }
