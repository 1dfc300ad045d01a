/*
 * Converts database values into report values and those into printed text. Value::fromVariant
 * picks the type; toNumber, toDateTime and toBool then read a value in the form a caller needs, so
 * text is parsed on demand and not on arrival. FormatValue looks at both the value and the pattern
 * and hands the work to FormatDateTime or FormatFloat, or falls back on toText. FormatFloat works
 * on Decimal and digit strings, so formatting an amount involves no double.
 */
#include "ReportValue.h"

namespace report {

Decimal Quotient(const Decimal& a, const Decimal& b)
{
    // 1 / 4 gives 0.25, and 1 / 3 gives twelve threes after the point.
    return a.divide(b, kQuotientScale).normalized();
}

std::optional<Decimal> ParsePlainNumber(const QString& text)
{
    // Tested first, so the answer does not depend on how Decimal::parse treats exponents.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return std::nullopt;
    return Decimal::parse(text);
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    // Has to precede the switch, which has no case for Decimal and would turn it into text.
    if (IsDecimalVariant(v)) return number(v.value<Decimal>());   // the data sets' exact numerics
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::Double: case QMetaType::Float:
        return number(Decimal::fromVariant(v));
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::QDate:
        return date(v.toDate());
    case QMetaType::QDateTime:
        return dateTime(v.toDateTime());
    case QMetaType::QByteArray:
        return text(QString::fromUtf8(v.toByteArray()));
    default:
        // A type not listed becomes text, which toNumber may still read as a number.
        return text(v.toString());
    }
}

bool Value::isNumeric() const
{
    Decimal d;
    return toNumber(d);
}

// out is written only when the result is true.
bool Value::toNumber(Decimal& out) const
{
    switch (type_) {
    case Number: out = num_; return true;
    case Bool: out = Decimal(bool_ ? 1 : 0); return true;
    case Text: {
        const QString t = text_.trimmed();
        // Skips a minus sign so that the zero test sees the first digit. "0012" and "-05" are
        // refused; "0", "0.5" and "-0.5" go on to the parser.
        const int firstDigit = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (t.size() > firstDigit + 1 && t[firstDigit] == QLatin1Char('0') && t[firstDigit + 1] != QLatin1Char('.'))
            return false;
        const std::optional<Decimal> d = ParsePlainNumber(t);
        if (d) out = *d;
        return d.has_value();
    }
    default: return false;
    }
}

Decimal Value::toDecimal() const
{
    Decimal d;
    // The result can be ignored because a failed toNumber leaves d at its initial value.
    toNumber(d);
    return d;
}

// The result is invalid for text that is no ISO date and for numbers, booleans and null, so
// callers must check isValid().
QDateTime Value::toDateTime() const
{
    if (isDateLike()) return dt_;
    if (type_ == Text) {
        QDateTime t = QDateTime::fromString(text_, Qt::ISODate);
        if (!t.isValid()) t = QDateTime(QDate::fromString(text_, Qt::ISODate), QTime(0, 0));
        return t;
    }
    return {};
}

bool Value::toBool() const
{
    switch (type_) {
    case Bool: return bool_;
    case Number: return !num_.isZero();
    case Text: return !text_.isEmpty() && text_ != QLatin1String("0") && text_.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    case Null: return false;
    default: return true;
    }
}

QString Value::toText() const
{
    switch (type_) {
    case Null: return {};
    case Text: return text_;
    case Number: return num_.toString();
    case Bool: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    case Date: return dt_.date().toString(QStringLiteral("yyyy-MM-dd"));
    case DateTime:
        // A time of exactly midnight is taken as a plain date and not printed.
        return dt_.time() == QTime(0, 0) ? dt_.date().toString(QStringLiteral("yyyy-MM-dd"))
                                         : dt_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

QVariant Value::toVariant() const
{
    switch (type_) {
    case Null: return {};
    case Text: return text_;
    // Passed on as digits to stay exact. fromVariant reads it back as Text, not Number.
    case Number: return num_.toString();
    case Bool: return bool_;
    case Date: return dt_.date();
    case DateTime: return dt_;
    }
    return {};
}

namespace {

QString GroupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" has 6 left at
        // index 1 and 3 at index 4, giving 1,234,567. The caller must have removed sign and
        // fraction.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString FormatFloatSection(const QString& format, const Decimal& value, bool withSign)
{
    // Split into literal prefix, digit pattern and literal suffix.
    int first = -1, last = -1;
    // The pattern is the first unbroken run of 0, #, comma and point; what follows is suffix.
    // "￥#,##0.00元" splits into ￥, #,##0.00 and 元, and 1234.5 prints as ￥1,234.50元.
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    // A section without digit places is printed as it stands, without the value.
    if (first < 0) return format;
    const QString prefix = format.left(first), pattern = format.mid(first, last - first + 1), suffix = format.mid(last + 1);
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    // Zeros are places that must appear, the full length is the limit: under "0.0#" 2 prints as
    // 2.0 and 2.25 as 2.25.
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.size());
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool thousands = intPart.contains(QLatin1Char(','));

    const Decimal r = value.round(maxFrac);
    QString s = r.toString();
    const bool neg = s.startsWith(QLatin1Char('-'));
    if (neg) s.remove(0, 1);
    QString ip = s, fp;
    if (const int p = s.indexOf(QLatin1Char('.')); p >= 0) { ip = s.left(p); fp = s.mid(p + 1); }
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    while (fp.size() < minFrac) fp += QLatin1Char('0');
    // A pattern without a 0 before the point drops a lone zero: 0.5 under "#.##" prints as .5.
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    // Grouping follows the zero padding so that added zeros are grouped too: 12 under "0,000"
    // becomes 0,012.
    if (thousands) ip = GroupThousands(ip);
    QString out = ip;
    if (!fp.isEmpty()) out += QLatin1Char('.') + fp;
    // Zero under "#.##" has lost all its digits by now and would print as nothing.
    if (out.isEmpty()) out = QStringLiteral("0");
    // The sign stands between prefix and digits. Testing the rounded number keeps -0.001 under
    // "0.00" from printing as -0.00.
    return prefix + (withSign && neg && !r.isZero() ? QStringLiteral("-") : QString()) + out + suffix;
}

} // namespace

QString FormatFloat(const QString& format, const Decimal& value)
{
    if (format.isEmpty()) return value.toString();
    const QStringList sections = format.split(QLatin1Char(';'));
    // The negative section supplies its own sign, so it gets the positive amount: -5 under
    // "0.00;(0.00)" prints as (5.00).
    if (sections.size() > 1 && value.isNegative())
        return FormatFloatSection(sections.at(1), -value, false);
    // The third section depends on the unrounded value, so 0.001 still uses the first.
    if (sections.size() > 2 && value.isZero())
        return FormatFloatSection(sections.at(2), value, false);
    return FormatFloatSection(sections.at(0), value, true);
}

QString FormatDateTime(const QString& format, const QDateTime& t)
{
    QString out;
    // Decides what m means. In "yyyy-mm-dd hh:mm" the first mm is the month; hh sets the flag and
    // the second mm gives minutes.
    bool afterHour = false;
    const QString f = format;
    int i = 0;
    // Counts equal letters from i on without regard to case; c must be lower case.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c) ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = f.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the format. Literal text containing field
            // letters such as d or h needs quotes.
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        int n = run(lc);
        if (lc == QLatin1Char('y')) {
            out += n <= 2 ? t.date().toString(QStringLiteral("yy")) : t.date().toString(QStringLiteral("yyyy"));
        } else if (lc == QLatin1Char('m')) {
            if (afterHour) out += n >= 2 ? t.time().toString(QStringLiteral("mm")) : t.time().toString(QStringLiteral("m"));
            else out += n >= 2 ? QStringLiteral("%1").arg(t.date().month(), 2, 10, QLatin1Char('0')) : QString::number(t.date().month());
            afterHour = false;
        } else if (lc == QLatin1Char('d')) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.date().day(), 2, 10, QLatin1Char('0')) : QString::number(t.date().day());
        } else if (lc == QLatin1Char('h')) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.time().hour(), 2, 10, QLatin1Char('0')) : QString::number(t.time().hour());
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.time().minute(), 2, 10, QLatin1Char('0')) : QString::number(t.time().minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.time().second(), 2, 10, QLatin1Char('0')) : QString::number(t.time().second());
        } else if (lc == QLatin1Char('z')) {
            out += QStringLiteral("%1").arg(t.time().msec(), 3, 10, QLatin1Char('0'));
        } else {
            out += c;
            // Only one character was copied, though run() may have counted several equal ones.
            n = 1;
        }
        i += n;
    }
    return out;
}

QString FormatValue(const QString& format, const Value& value)
{
    if (format.isEmpty() || value.isNull()) return value.toText();
    if (value.isDateLike()) return FormatDateTime(format, value.toDateTime());
    Decimal d;
    // Numeric texts are formatted like numbers, so "1234.5" under "#,##0.00" prints as 1,234.50,
    // while the code "0012" is left as it is.
    if (value.toNumber(d) && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))))
        return FormatFloat(format, d);
    if (value.type() == Value::Text) {
        const QDateTime t = value.toDateTime();
        // A text that reads as a date is reformatted only if the pattern holds a year; under
        // "hh:nn" it prints unchanged.
        if (t.isValid() && format.contains(QLatin1Char('y'), Qt::CaseInsensitive)) return FormatDateTime(format, t);
    }
    return value.toText();
}

} // namespace report
