/*
 * Implements exact decimal arithmetic on an integer mantissa and a scale that stays within
 * 0..MaxScale. Text, doubles and variants mostly enter through parse, which answers nullopt for
 * what it cannot hold, while the arithmetic throws std::overflow_error through the checked
 * helpers. Sums first bring both operands to the larger scale; products add the scales and let
 * fromParts round back to MaxScale. Rounding works on magnitudes, half away from zero. Values of
 * 64 bits take shorter paths in several methods, and these must give the same results as the
 * 128-bit paths.
 */
#include "Decimal.h"

#include <QLocale>
#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Int = Decimal::Int;

constexpr Int Pow10(int n)
{
    Int r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// 10^0 .. 10^38 (10^38 still fits a signed 128-bit integer).
const Int* Pow10Table()
{
    static Int table[39] = {};
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i <= 38; ++i)
            table[i] = Pow10(i);
        ready = true;
    }
    return table;
}

Int P10(int n)
{
    // The table ends at 10^38, so a larger shift is reported as an overflow and not read past the
    // end.
    if (n < 0 || n > 38)
        throw std::overflow_error("decimal overflow");
    return Pow10Table()[n];
}

Int MulChecked(Int a, Int b)
{
    Int r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("decimal overflow");
    return r;
}

Int AddChecked(Int a, Int b)
{
    Int r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("decimal overflow");
    return r;
}

bool Fits64(Int v)
{
    return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
}

// a / b rounded half away from zero; b > 0.
Int DivRoundPos(Int a, Int b)
{
    // Most values fit 64 bits, where a division is one instruction and not a call.
    if (Fits64(a) && Fits64(b) && a != std::numeric_limits<qint64>::min()) {
        const bool neg = a < 0;
        // The test above leaves out the least 64-bit value because it has no positive counterpart,
        // so this negation stays in range.
        const quint64 n = quint64(neg ? -qint64(a) : qint64(a)), d = quint64(b);
        quint64 q = n / d;
        const quint64 r = n % d;
        // Means 2r >= d, written so that doubling cannot overflow. For 25 / 10 the remainder 5
        // meets 10 - 5, and 2 becomes 3; -25 gives -3.
        if (r >= d - r)
            ++q;
        return neg ? -Int(q) : Int(q);
    }
    const bool neg = a < 0;
    const Int n = neg ? -a : a;
    Int q = n / b;
    const Int r = n % b;
    if (r >= b - r)
        ++q;
    return neg ? -q : q;
}

void RegisterConverters()
{
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toNormalizedString(); });
        QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        // A variant's conversion from text has no ok flag here: malformed text becomes 0.
        QMetaType::registerConverter<QString, Decimal>([](const QString& s) { return Decimal::fromString(s); });
        return true;
    }();
    (void)done;
}

// Runs at load of any program that uses Decimal, so QVariant::toString() on a
// Decimal works from the start (a driver binding a Decimal sees its text).
const bool kRegistered = (RegisterConverters(), true);

} // namespace

Decimal Decimal::fromParts(Int mantissa, int scale)
{
    Decimal d;
    if (scale < 0) {
        // A negative scale is turned into trailing zeros: mantissa 5 at scale -2 is stored as 500
        // at scale 0.
        d.setMant(MulChecked(mantissa, P10(-scale)));
        d.scale_ = 0;
    } else if (scale > MaxScale) {
        // Digits past MaxScale are rounded away, so scale 20 divides the mantissa by 100.
        d.setMant(DivRoundPos(mantissa, P10(scale - MaxScale)));
        d.scale_ = MaxScale;
    } else {
        d.setMant(mantissa);
        d.scale_ = scale;
    }
    return d;
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    return parse(QStringView(text));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    // The common form, as the driver hands numeric columns over ("-12.340"): digits
    // read straight into the mantissa, without the texts the general form builds.
    {
        const QChar* c = text.constData();
        const qsizetype n = text.size();
        qsizetype i = 0;
        const bool neg = n > 0 && c[0] == QLatin1Char('-');
        if (n > 0 && (neg || c[0] == QLatin1Char('+')))
            ++i;
        Int m = 0;
        int digits = 0, fraction = -1;
        for (; i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u >= '0' && u <= '9') {
                m = m * 10 + (u - '0');
                ++digits;
                if (fraction >= 0)
                    ++fraction;
            } else if (u == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        // Blanks around the number, an exponent or more than 18 decimals fail this test and go on
        // to the general form, which trims, shifts and rounds.
        if (i == n && digits > 0 && digits <= 36 && fraction <= MaxScale) {
            Decimal d;
            d.setMant(neg ? -m : m);
            // A fraction of -1 means no point was seen and becomes scale 0; ".5" has fraction 1
            // and gives mantissa 5 at scale 1.
            d.scale_ = std::max(fraction, 0);
            return d;
        }
    }
    const QStringView s = text.trimmed();
    int i = 0;
    const int n = int(s.size());
    bool neg = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        neg = s[i] == QLatin1Char('-');
        ++i;
    }
    QString intDigits, fracDigits;
    // isDigit also accepts digits of other scripts, which the subtraction of '0' further down
    // would turn into wrong values; the bound of 128 keeps to ASCII.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128)
        intDigits += s[i++];
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128)
            fracDigits += s[i++];
    }
    // A lone sign or point is refused, while "5." and ".5" each have digits on one side and pass.
    if (intDigits.isEmpty() && fracDigits.isEmpty())
        return std::nullopt;
    long exp = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool eneg = false;
        if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
            eneg = s[i] == QLatin1Char('-');
            ++i;
        }
        QString ed;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128)
            ed += s[i++];
        // Four exponent digits limit the zeros added below to fewer than ten thousand.
        if (ed.isEmpty() || ed.size() > 4)
            return std::nullopt;
        exp = ed.toLong();
        if (eneg)
            exp = -exp;
    }
    if (i != n)
        return std::nullopt;

    // Move the point by the exponent inside the digit strings.
    QString all = intDigits + fracDigits;
    // "1.5E-2" has digits 15 and point 1 - 2 = -1, so one zero goes in front: 015 with the point
    // at 0, which reads as 0.015. "1e3" has point 4 and is padded to 1000.
    long point = long(intDigits.size()) + exp;   // digits before the point
    if (point < 0) {
        all = QString(int(-point), QLatin1Char('0')) + all;
        point = 0;
    } else if (point > all.size()) {
        all += QString(int(point - all.size()), QLatin1Char('0'));
    }
    QString ip = all.left(int(point));
    QString fp = all.mid(int(point));
    bool roundUp = false;
    if (fp.size() > MaxScale) {
        // The first dropped digit alone decides. The sign is applied later, so negative values
        // also round away from zero.
        roundUp = fp[MaxScale].unicode() >= '5';
        fp.truncate(MaxScale);
    }
    Int m = 0;
    // A value too large for the mantissa is an expected outcome of parsing, so the helpers'
    // exception ends here as nullopt.
    try {
        for (QChar c : ip)
            m = AddChecked(MulChecked(m, 10), c.unicode() - '0');
        for (QChar c : fp)
            m = AddChecked(MulChecked(m, 10), c.unicode() - '0');
        if (roundUp)
            m = AddChecked(m, 1);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    Decimal d;
    d.setMant(neg ? -m : m);
    // The scale counts the decimals as written: "12.340" keeps scale 3, and toString gives the
    // zero back.
    d.scale_ = int(fp.size());
    return d;
}

Decimal Decimal::fromString(const QString& text, bool* ok)
{
    const auto d = parse(text);
    if (ok)
        *ok = d.has_value();
    return d.value_or(Decimal());
}

Decimal Decimal::fromDouble(double v, int scale)
{
    // NaN and the infinities have no decimal form and become 0, as does a finite double beyond the
    // mantissa's range.
    if (!std::isfinite(v))
        return {};
    // Shortest text that reads back as the same double, then exact rounding.
    const auto d = parse(QString::number(v, 'g', 17));
    if (!d)
        return {};
    // With 17 digits 0.1 prints as 0.10000000000000001; the shortest form is 0.1, and that is the
    // value kept.
    const auto shortText = parse(QString::number(v, 'g', QLocale::FloatingPointShortest));
    return (shortText ? *shortText : *d).round(std::clamp(scale, 0, MaxScale)).normalized();
}

Decimal Decimal::fromVariant(const QVariant& v, bool* ok)
{
    if (ok)
        *ok = true;
    if (!v.isValid() || v.isNull()) {
        if (ok)
            *ok = false;
        return {};
    }
    // Tested ahead of the switch, since a Decimal falling to the default branch would be turned
    // into text and parsed again.
    if (IsDecimalVariant(v))
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Decimal(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Decimal(v.toULongLong());
    case QMetaType::Bool:
        return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        // ok is passed on, so unreadable text clears the flag set to true at the start.
        return fromString(v.toString(), ok);
    }
}

QString Decimal::toString() const
{
    // Written backwards into one buffer: a document's lines turn thousands of amounts
    // into text for every statement that sends them.
    const Int m = mant();
    const bool neg = m < 0;
    char buf[96];   // 39 digits, the point, the zeros before it (scale at most 38), the sign
    int pos = int(sizeof buf);
    int written = 0;
    // Digits arrive from the last to the first, so the point is due once scale_ digits have been
    // written, just before the next one.
    const auto digit = [&](int d) {
        if (written == scale_ && scale_ > 0)
            buf[--pos] = '.';
        buf[--pos] = char('0' + d);
        ++written;
    };
    if (small()) {
        // The magnitude as unsigned: the least 64-bit value has none as signed.
        quint64 n = neg ? 0 - lo_ : lo_;
        while (n != 0) {
            digit(int(n % 10));
            n /= 10;
        }
    } else {
        // Negative values are worked on as they are, so the least one does not overflow.
        Int n = neg ? m : -m;
        while (n != 0) {
            digit(int(-(n % 10)));
            n /= 10;
        }
    }
    // Guarantees a digit before the point. Mantissa -5 at scale 2 writes 5, then a 0, then the
    // point and another 0, and ends as -0.05. Zero, which the loops above skip, gets all its
    // digits here.
    while (written <= scale_)
        digit(0);
    if (neg)
        buf[--pos] = '-';
    return QString::fromLatin1(buf + pos, int(sizeof buf) - pos);
}

QString Decimal::toNormalizedString() const
{
    return normalized().toString();
}

QString Decimal::toString(int decimals) const
{
    const int d = std::clamp(decimals, 0, MaxScale);
    // round only lowers the scale and rescaled only raises it, so both are needed for an exact
    // count: with two decimals 2.345 gives 2.35 and 3 gives 3.00.
    return round(d).rescaled(d).toString();
}

double Decimal::toDouble() const
{
    // Reading the text rounds to binary once; dividing a converted mantissa by a power of ten
    // could round twice.
    return toString().toDouble();
}

long long Decimal::toLongLong() const
{
    // The power fits 64 bits because the scale is at most 18; a larger MaxScale would break this
    // cast.
    if (small())
        return qint64(lo_) / qint64(P10(scale_));
    const Int i = mant() / P10(scale_);
    if (i > std::numeric_limits<long long>::max())
        return std::numeric_limits<long long>::max();
    if (i < std::numeric_limits<long long>::min())
        return std::numeric_limits<long long>::min();
    return (long long)i;
}

QVariant Decimal::toVariant() const
{
    // A static initialiser elsewhere may make a variant before this unit's own initialisers have
    // run, so registration is ensured here as well.
    RegisterConverters();
    return QVariant::fromValue(*this);
}

Decimal Decimal::round(int decimals) const
{
    // Nothing is padded: 1.5 rounded to 3 decimals stays at scale 1.
    if (decimals >= scale_)
        return *this;
    Decimal d;
    if (decimals >= 0) {
        d.setMant(DivRoundPos(mant(), P10(scale_ - decimals)));
        d.scale_ = decimals;
    } else {
        const int drop = scale_ - decimals;
        // A mantissa stays below 2 * 10^38, so dividing by 10^39 or more always rounds to 0.
        if (drop > 38)
            return {};
        // 1250.0 rounded to -2 drops three mantissa digits, 12500 / 1000 = 12.5, which becomes 13
        // and then 1300. Rounding up can enlarge the value, hence the checked product.
        d.setMant(MulChecked(DivRoundPos(mant(), P10(drop)), P10(-decimals)));
        d.scale_ = 0;
    }
    return d;
}

Decimal Decimal::truncate(int decimals) const
{
    if (decimals >= scale_)
        return *this;
    Decimal d;
    if (decimals >= 0) {
        // Integer division cuts toward zero, so -1.29 at one decimal gives -1.2.
        d.setMant(mant() / P10(scale_ - decimals));
        d.scale_ = decimals;
    } else {
        const int drop = scale_ - decimals;
        if (drop > 38)
            return {};
        // No check is needed here: the digits put back never exceed those removed.
        d.setMant((mant() / P10(drop)) * P10(-decimals));
        d.scale_ = 0;
    }
    return d;
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    if (d.small()) {
        qint64 m = qint64(d.lo_);
        // Stopping at scale 0 keeps the zeros of whole numbers, so 100 stays 100 while 1.500
        // becomes 1.5. Zero ends at scale 0.
        while (d.scale_ > 0 && m % 10 == 0) {
            m /= 10;
            --d.scale_;
        }
        d.setMant(m);
        return d;
    }
    while (d.scale_ > 0 && d.mant() % 10 == 0) {
        d.setMant(d.mant() / 10);
        --d.scale_;
    }
    return d;
}

Decimal Decimal::rescaled(int scale) const
{
    // A smaller scale would lose digits, so it is ignored; round or truncate does that.
    if (scale <= scale_)
        return *this;
    scale = std::min(scale, MaxScale);
    Decimal d;
    // Throws when the added zeros no longer fit, even though the value itself is unchanged.
    d.setMant(MulChecked(mant(), P10(scale - scale_)));
    d.scale_ = scale;
    return d;
}

Decimal Decimal::abs() const
{
    return mant() < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.setMant(-mant());
    return d;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    // Equal scales need no alignment. If the 64-bit sum overflows, control drops to the 128-bit
    // path below.
    if (scale_ == o.scale_ && small() && o.small()) {
        qint64 sum;
        if (!__builtin_add_overflow(qint64(lo_), qint64(o.lo_), &sum)) {
            Decimal d;
            d.setMant(sum);
            d.scale_ = scale_;
            return d;
        }
    }
    // 1.5 + 0.25 becomes 150 + 25 at scale 2, which is 1.75. The larger scale is kept, so 1.50 +
    // 0.50 is 2.00.
    const int s = std::max(scale_, o.scale_);
    Decimal d;
    d.setMant(AddChecked(rescaled(s).mant(), o.rescaled(s).mant()));
    d.scale_ = s;
    return d;
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    Decimal a = *this, b = o;
    Int m;
    // Trailing zeros can overflow the product of the mantissas although the value would fit, so
    // they are dropped and the product is tried once more; a second overflow throws.
    if (__builtin_mul_overflow(a.mant(), b.mant(), &m)) {
        a = a.normalized();
        b = b.normalized();
        m = MulChecked(a.mant(), b.mant());
    }
    // The scales can add up to 36, and fromParts rounds what lies past 18. The full product has to
    // fit before that rounding.
    return fromParts(m, a.scale_ + b.scale_);
}

Decimal Decimal::divide(const Decimal& o, int scale) const
{
    if (o.mant() == 0)
        throw std::domain_error("division by zero");
    scale = std::clamp(scale, 0, MaxScale);
    // value = (m1 / 10^s1) / (m2 / 10^s2); wanted: round(value * 10^scale).
    const bool neg = (mant() < 0) != (o.mant() < 0);
    // Magnitudes are divided and the sign is put back at the end, so 0.125 and -0.125 round alike.
    Int n = mant() < 0 ? -mant() : mant();
    Int dd = o.mant() < 0 ? -o.mant() : o.mant();
    // The power of ten still owed to the mantissas' quotient. It is negative when the dividend has
    // more decimals than the result needs.
    const int e = scale + o.scale_ - scale_;
    Int q;
    if (e >= 0) {
        // Long division digit by digit keeps the intermediate values in range.
        q = n / dd;
        Int r = n % dd;
        for (int i = 0; i < e; ++i) {
            Int r10;
            if (__builtin_mul_overflow(r, Int(10), &r10)) {
                // Remainder too large to shift: fall back to scaling the divisor down.
                throw std::overflow_error("decimal overflow");
            }
            // Each pass brings down one more decimal. 2 / 3 at scale 2 starts with q 0 and
            // remainder 2, then gives 6 and 66, each with remainder 2; the test after the loop
            // makes it 67, which is 0.67.
            q = AddChecked(MulChecked(q, 10), r10 / dd);
            r = r10 % dd;
        }
        if (r >= dd - r)
            q = AddChecked(q, 1);
    } else {
        Int big;
        if (-e > 38 || __builtin_mul_overflow(dd, P10(-e), &big)) {
            q = 0;
        } else {
            // 1.25 / 1 at scale 1 has e = -1, so 125 is divided by 10: 12 with remainder 5,
            // rounded up to 13, which is 1.3.
            q = n / big;
            const Int r = n % big;
            if (r >= big - r)
                ++q;
        }
    }
    Decimal d;
    d.setMant(neg ? -q : q);
    d.scale_ = scale;
    return d;
}

Decimal Decimal::operator/(const Decimal& o) const
{
    // Dropping the zeros makes 1 / 4 come out as 0.25 and not with 18 decimals.
    return divide(o, MaxScale).normalized();
}

int Decimal::compare(const Decimal& o) const
{
    if (scale_ == o.scale_)
        return mant() < o.mant() ? -1 : (mant() > o.mant() ? 1 : 0);
    // Settles unlike signs without scaling. The overflow cases below rely on both operands having
    // the same sign.
    if (sign() != o.sign())
        return sign() < o.sign() ? -1 : 1;
    const int s = std::max(scale_, o.scale_);
    Int a, b;
    // One of the two factors is 10^0, so only the operand with the smaller scale really grows: 1.5
    // against 1.50 compares 150 with 150.
    const bool oa = __builtin_mul_overflow(mant(), P10(s - scale_), &a);
    const bool ob = __builtin_mul_overflow(o.mant(), P10(s - o.scale_), &b);
    if (oa || ob) {
        // Only the larger-scaled side can stay in range; the overflowing one is larger in magnitude.
        if (oa && !ob)
            return sign();
        // Here o is the larger in magnitude: a positive o makes this value the smaller one, a
        // negative o makes it the greater.
        if (ob && !oa)
            return -o.sign();
        return (*this - o).sign();
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // Order and equality go by value alone, so 1.5 and 1.50 are equal although toString tells them
    // apart.
    const int c = compare(o);
    return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}
