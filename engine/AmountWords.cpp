#include "AmountWords.h"

#include <QStringList>
#include <cmath>

namespace {

const QStringList& ChineseDigits()
{
    static const QStringList d = {QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"),
                                  QStringLiteral("叁"), QStringLiteral("肆"), QStringLiteral("伍"),
                                  QStringLiteral("陆"), QStringLiteral("柒"), QStringLiteral("捌"),
                                  QStringLiteral("玖")};
    return d;
}

const QString kZero = QStringLiteral("零");
const QString kTen = QStringLiteral("拾");
const QString kHundred = QStringLiteral("佰");
const QString kThousand = QStringLiteral("仟");
const QString kWan = QStringLiteral("万");
const QString kYi = QStringLiteral("亿");
const QString kMinus = QStringLiteral("负");
const QString kYuan = QStringLiteral("元");
const QString kJiao = QStringLiteral("角");
const QString kFen = QStringLiteral("分");
const QString kYuanWhole = QStringLiteral("元整");
const QString kPoint = QStringLiteral("点");

QString StripLeadingZeros(const QString& digits)
{
    int i = 0;
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QString StripTrailingZeros(QString digits)
{
    while (!digits.isEmpty() && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return digits;
}

void Normalise(DecimalDigits& v)
{
    v.integer = StripLeadingZeros(v.integer.isEmpty() ? QStringLiteral("0") : v.integer);
    v.fraction = StripTrailingZeros(v.fraction);
    // Zero carries no sign, however it was written or rounded.
    if (v.integer == QLatin1String("0") && v.fraction.isEmpty())
        v.negative = false;
}

bool AllDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString Digit(QChar c)
{
    return ChineseDigits().at(c.digitValue());
}

// Words of a group of at most four digits; nothing for 0.
QString GroupWords(const QString& group)
{
    const QString g = group.rightJustified(4, QLatin1Char('0'));
    const QChar d1 = g.at(0), d2 = g.at(1), d3 = g.at(2), d4 = g.at(3);
    const QChar zero = QLatin1Char('0');

    const QString thousands = d1 != zero ? Digit(d1) + kThousand : QString();
    QString hundreds;
    if (d2 != zero)
        hundreds = Digit(d2) + kHundred;
    else if (d1 != zero)
        hundreds = kZero;
    QString tens;
    if (d3 != zero)
        tens = (d1 == zero && d2 == zero && d3 == QLatin1Char('1')) ? kTen : Digit(d3) + kTen;
    else if (d2 != zero)
        tens = kZero;
    QString units = d4 != zero ? Digit(d4) : QString();

    if (g.endsWith(QLatin1String("000"))) {
        hundreds.clear();
        tens.clear();
        units.clear();
    } else if (g.endsWith(QLatin1String("00"))) {
        tens.clear();
        units.clear();
    }
    return thousands + hundreds + tens + units;
}

// Words of a group that follows a higher unit: a leading 零 when it lacks thousands.
QString TrailingGroupWords(const QString& group)
{
    const int value = group.toInt();
    if (value == 0)
        return {};
    return (value < 1000 ? kZero : QString()) + GroupWords(group);
}

// Words of the integer part (no leading zeros).
QString IntegerWords(const QString& digits)
{
    if (digits == QLatin1String("0"))
        return kZero;
    const int n = digits.size();
    if (n <= 4)
        return GroupWords(digits);
    if (n <= 8)
        return GroupWords(digits.left(n - 4)) + kWan + TrailingGroupWords(digits.right(4));

    const QString lead = digits.left(n - 8);
    const QString middle = digits.mid(n - 8, 4);
    const QString last = digits.right(4);
    QString w = IntegerWords(lead) + kYi;
    const int m = middle.toInt();
    if (m != 0)
        w += (m < 1000 ? kZero : QString()) + GroupWords(middle) + kWan;
    else if (last.toInt() >= 1000)
        w += kZero;
    return w + TrailingGroupWords(last);
}

const char* const kOnes[] = {"",        "One",     "Two",       "Three",    "Four",
                             "Five",    "Six",     "Seven",     "Eight",    "Nine",
                             "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                             "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
const char* const kPowers[] = {"", "Thousand", "Million", "Billion", "Trillion"};

// English words of a whole number given as digits; larger than 999 in hundreds.
QString HundredsWords(const QString& digitsIn)
{
    const QString digits = StripLeadingZeros(digitsIn);
    if (digits.size() >= 3) {
        QString w = HundredsWords(digits.left(digits.size() - 2)) + QStringLiteral(" Hundred");
        const QString rest = HundredsWords(digits.right(2));
        if (!rest.isEmpty())
            w += QStringLiteral(" and ") + rest;
        return w;
    }
    const int n = digits.toInt();
    if (n <= 19)
        return QString::fromLatin1(kOnes[n]);
    QString w = QString::fromLatin1(kTens[n / 10]);
    if (n % 10 != 0)
        w += QLatin1Char(' ') + QString::fromLatin1(kOnes[n % 10]);
    return w;
}

// English words of a whole number given as digits, in powers of a thousand up to
// trillions.
QString NumberWords(const QString& digitsIn)
{
    const QString digits = StripLeadingZeros(digitsIn);
    if (digits.isEmpty() || digits == QLatin1String("0"))
        return {};
    const int p = std::min(4, int((digits.size() - 1) / 3));
    const QString head = digits.left(digits.size() - 3 * p);
    QString w = HundredsWords(head);
    if (p > 0)
        w += QLatin1Char(' ') + QString::fromLatin1(kPowers[p]);
    const QString rest = NumberWords(digits.right(3 * p));
    if (!rest.isEmpty())
        w += QStringLiteral(" and ") + rest;
    return w;
}

} // namespace

bool ParseDecimalDigits(const QString& textIn, DecimalDigits* out)
{
    QString text = textIn.trimmed();
    DecimalDigits v;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        v.negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int exponent = 0;
    const int e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > 400)
            return false;
        text.truncate(e);
    }
    const int point = text.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if ((integer.isEmpty() && fraction.isEmpty()) || !AllDigits(integer) || !AllDigits(fraction))
        return false;
    // Move the point by the exponent.
    if (exponent > 0) {
        fraction = fraction.leftJustified(exponent, QLatin1Char('0'));
        integer += fraction.left(exponent);
        fraction = fraction.mid(exponent);
    } else if (exponent < 0) {
        integer = integer.rightJustified(-exponent, QLatin1Char('0'));
        fraction = integer.right(-exponent) + fraction;
        integer.chop(-exponent);
    }
    v.integer = integer;
    v.fraction = fraction;
    Normalise(v);
    if (out)
        *out = v;
    return true;
}

DecimalDigits DecimalDigitsFromDouble(double value)
{
    DecimalDigits v;
    if (!std::isfinite(value))
        return v;
    ParseDecimalDigits(QString::number(value, 'e', 14), &v);
    return v;
}

DecimalDigits DecimalDigitsFromDecimal(const Decimal& value)
{
    DecimalDigits v;
    ParseDecimalDigits(value.toString(), &v);
    return v;
}

DecimalDigits RoundDecimalDigits(const DecimalDigits& value, int decimals)
{
    DecimalDigits v = value;
    Normalise(v);
    if (decimals < 0 || v.fraction.size() <= decimals)
        return v;
    const bool up = v.fraction.at(decimals) >= QLatin1Char('5');
    QString digits = v.integer + v.fraction.left(decimals);
    if (up) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    v.integer = digits.left(digits.size() - decimals);
    v.fraction = digits.right(decimals);
    Normalise(v);
    return v;
}

void AmountInChinese(int mode, QString& text, const DecimalDigits& valueIn)
{
    if (mode != acMoney && mode != acNumber)
        return;
    DecimalDigits v = valueIn;
    Normalise(v);
    // Money is written to the fen: anything finer is rounded away first.
    if (mode == acMoney)
        v = RoundDecimalDigits(v, 2);

    const QString sign = v.negative ? kMinus : QString();
    const QString w = IntegerWords(v.integer);
    const QString& f = v.fraction;

    QString d;
    if (!f.isEmpty()) {
        if (mode == acNumber) {
            for (QChar c : f)
                d += Digit(c);
        } else {
            const QString two = f.leftJustified(2, QLatin1Char('0'));
            if (two.at(0) != QLatin1Char('0'))
                d += Digit(two.at(0)) + kJiao;
            else if (w != kZero)
                d += kZero;
            if (two.at(1) != QLatin1Char('0'))
                d += Digit(two.at(1)) + kFen;
        }
    }

    if (mode == acMoney) {
        if (f.isEmpty())
            text = sign + w + kYuanWhole;
        else if (w == kZero)
            text = sign + d;
        else
            text = sign + w + kYuan + d;
    } else {
        text = f.isEmpty() ? sign + w : sign + w + kPoint + d;
    }
}

void AmountInChinese(int mode, QString& text, const QString& decimalText)
{
    DecimalDigits v;
    if (!ParseDecimalDigits(decimalText, &v))
        return;
    AmountInChinese(mode, text, v);
}

void AmountInChinese(int mode, QString& text, const Decimal& value)
{
    AmountInChinese(mode, text, DecimalDigitsFromDecimal(value));
}

void AmountInChinese(int mode, QString& text, double value)
{
    AmountInChinese(mode, text, DecimalDigitsFromDouble(value));
}

void MoneyInChinese(QString& text, const DecimalDigits& amount)
{
    AmountInChinese(acMoney, text, amount);
}

void MoneyInChinese(QString& text, const QString& decimalText)
{
    AmountInChinese(acMoney, text, decimalText);
}

void MoneyInChinese(QString& text, const Decimal& amount)
{
    AmountInChinese(acMoney, text, amount);
}

void MoneyInChinese(QString& text, double amount)
{
    AmountInChinese(acMoney, text, amount);
}

void AmountInEnglish(quint64 value, QString& text)
{
    text = HundredsWords(QString::number(value));
}

void NumberInEnglish(QString& text, qint64 value)
{
    if (value < 0) {
        // Magnitude through unsigned arithmetic, so the most negative value works too.
        const quint64 magnitude = quint64(0) - quint64(value);
        text = QStringLiteral("Minus ") + NumberWords(QString::number(magnitude));
        return;
    }
    text = NumberWords(QString::number(value));
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const DecimalDigits& amount)
{
    const DecimalDigits v = RoundDecimalDigits(amount, 2);
    QString words = NumberWords(v.integer) + QLatin1Char(' ') + unitName;
    const QString cents = HundredsWords(v.fraction.leftJustified(2, QLatin1Char('0')));
    if (!cents.isEmpty())
        words += QStringLiteral(" and ") + cents + QLatin1Char(' ') + centName;
    text = v.negative ? QStringLiteral("Minus ") + words.trimmed() : words;
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const QString& decimalText)
{
    DecimalDigits v;
    if (!ParseDecimalDigits(decimalText, &v))
        return;
    MoneyInEnglish(unitName, centName, text, v);
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const Decimal& amount)
{
    MoneyInEnglish(unitName, centName, text, DecimalDigitsFromDecimal(amount));
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, double amount)
{
    MoneyInEnglish(unitName, centName, text, DecimalDigitsFromDouble(amount));
}
