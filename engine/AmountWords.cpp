/*
 * Turns numbers into Chinese capital numerals or English words. Text and doubles become a Decimal
 * first, which is split into a sign, integer digits and fraction digits; whole numbers for English
 * go straight to digits. The word builders work on those digit strings: Chinese in groups of four
 * digits joined by 万 and 亿, English by powers of a thousand with hundreds inside. They share only
 * constant tables, and the result is put into the caller's text.
 */
#include "AmountWords.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace {

// A word's position in the list is its digit's value, which is how Digit finds it, so the order
// must stay.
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

// Keeps the last digit, so "000" becomes "0" rather than an empty string; an empty string stays
// empty.
QString StripLeadingZeros(const QString& digits)
{
    int i = 0;
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

// A double as written with 15 significant digits; nothing for a value beyond the
// range of Decimal. Not-a-number and infinity count as zero.
std::optional<Decimal> DecimalFromDouble(double value)
{
    if (!std::isfinite(value))
        return Decimal();
    // One digit before the point and 14 after it make the 15: 0.1 + 0.2 is written
    // 3.00000000000000e-01 and so reads as 0.3.
    return Decimal::parse(QString::number(value, 'e', 14));
}

Decimal DecimalFromDigits(const DecimalDigits& v)
{
    const QString text = (v.negative ? QStringLiteral("-") : QString()) + v.integer + QLatin1Char('.') + v.fraction;
    return Decimal::parse(text).value_or(Decimal());
}

QString Digit(QChar c)
{
    // The character must be a decimal digit: digitValue gives -1 for others, which is outside the
    // list.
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
    // Zeros between non-zero digits are spoken once: 1005 gets its 零 here and none from the tens,
    // giving 壹仟零伍.
    if (d2 != zero)
        hundreds = Digit(d2) + kHundred;
    else if (d1 != zero)
        hundreds = kZero;
    QString tens;
    // Ten to nineteen drop the leading 壹 when nothing stands above them in the group: 15 is 拾伍,
    // but 115 is 壹佰壹拾伍.
    if (d3 != zero)
        tens = (d1 == zero && d2 == zero && d3 == QLatin1Char('1')) ? kTen : Digit(d3) + kTen;
    else if (d2 != zero)
        tens = kZero;
    QString units = d4 != zero ? Digit(d4) : QString();

    // A 零 set above is right only before a later non-zero digit, so a group ending in zeros drops
    // it: 1200 is 壹仟贰佰.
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
    // An all-zero group adds nothing, so 20000 ends at 贰万. In 10005 the group 0005 is below 1000
    // and gives 壹万零伍.
    if (value == 0)
        return {};
    return (value < 1000 ? kZero : QString()) + GroupWords(group);
}

// Words of the integer part (no leading zeros).
QString IntegerWords(const QString& digits)
{
    // GroupWords gives nothing for 0, so a lone zero is named here.
    if (digits == QLatin1String("0"))
        return kZero;
    const int n = digits.size();
    if (n <= 4)
        return GroupWords(digits);
    if (n <= 8)
        return GroupWords(digits.left(n - 4)) + kWan + TrailingGroupWords(digits.right(4));

    // The lead may itself exceed four digits and goes through this function again: 1 followed by
    // twelve zeros leaves 10000 in it and reads 壹万亿.
    const QString lead = digits.left(n - 8);
    const QString middle = digits.mid(n - 8, 4);
    const QString last = digits.right(4);
    QString w = IntegerWords(lead) + kYi;
    const int m = middle.toInt();
    // An all-zero middle group writes no 万, but the gap needs one 零 if digits follow.
    // TrailingGroupWords adds it for a last group below 1000; from 1000 up it is added here, so
    // 100001234 begins 壹亿零壹仟.
    if (m != 0)
        w += (m < 1000 ? kZero : QString()) + GroupWords(middle) + kWan;
    else if (last.toInt() >= 1000)
        w += kZero;
    return w + TrailingGroupWords(last);
}

// Indexed by value; entry 0 is empty so that a zero remainder adds no words.
const char* const kOnes[] = {"",        "One",     "Two",       "Three",    "Four",
                             "Five",    "Six",     "Seven",     "Eight",    "Nine",
                             "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                             "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
// Indexed by the power of a thousand, which NumberWords caps at 4, the last entry.
const char* const kPowers[] = {"", "Thousand", "Million", "Billion", "Trillion"};

// English words of a whole number given as digits; larger than 999 in hundreds.
QString HundredsWords(const QString& digitsIn)
{
    const QString digits = StripLeadingZeros(digitsIn);
    if (digits.size() >= 3) {
        // All digits above the last two count the hundreds: 1234 splits into 12 and 34 and gives
        // Twelve Hundred and Thirty Four.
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
    // 1234567 has p = 2, head 1, and leaves 234567 for the next call. From 16 digits on p stays at
    // 4 and the head outgrows three digits, so 1 followed by fifteen zeros reads Ten Hundred
    // Trillion.
    const int p = std::min(4, int((digits.size() - 1) / 3));
    const QString head = digits.left(digits.size() - 3 * p);
    QString w = HundredsWords(head);
    if (p > 0)
        w += QLatin1Char(' ') + QString::fromLatin1(kPowers[p]);
    // At p = 0 the rest is empty, which ends the recursion. The next call strips zeros in front,
    // so 1000005 gives One Million and Five.
    const QString rest = NumberWords(digits.right(3 * p));
    if (!rest.isEmpty())
        w += QStringLiteral(" and ") + rest;
    return w;
}

} // namespace

bool ParseDecimalDigits(const QString& text, DecimalDigits* out)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value)
        return false;
    // A null out only tests whether the text reads; on failure *out keeps its value.
    if (out)
        *out = DecimalDigitsFromDecimal(*value);
    return true;
}

DecimalDigits DecimalDigitsFromDecimal(const Decimal& value)
{
    // Zero has no sign in Decimal, so "-0.00" comes out as plain 0.
    const QString text = value.normalized().toString();
    DecimalDigits v;
    v.negative = text.startsWith(QLatin1Char('-'));
    const QString magnitude = v.negative ? text.mid(1) : text;
    const qsizetype point = magnitude.indexOf(QLatin1Char('.'));
    v.integer = point < 0 ? magnitude : magnitude.left(point);
    v.fraction = point < 0 ? QString() : magnitude.mid(point + 1);
    return v;
}

DecimalDigits RoundDecimalDigits(const DecimalDigits& value, int decimals)
{
    const Decimal d = DecimalFromDigits(value);
    // A negative number of decimals means no rounding.
    return DecimalDigitsFromDecimal(decimals < 0 ? d : d.round(decimals));
}

void AmountInChinese(int mode, QString& text, const Decimal& value)
{
    if (mode != acMoney && mode != acNumber)
        return;
    // Money is written to the fen: anything finer is rounded away first.
    const DecimalDigits v = DecimalDigitsFromDecimal(mode == acMoney ? value.round(2) : value);

    // The sign is read after rounding, so -0.001 as money is 零元整 without 负.
    const QString sign = v.negative ? kMinus : QString();
    const QString w = IntegerWords(v.integer);
    const QString& f = v.fraction;

    QString d;
    if (!f.isEmpty()) {
        if (mode == acNumber) {
            for (QChar c : f)
                d += Digit(c);
        } else {
            // Trailing zeros were dropped, so 1.5 arrives as "5" and must become "50" to read as
            // 伍角.
            const QString two = f.leftJustified(2, QLatin1Char('0'));
            // Without jiao a 零 links yuan and fen: 1.05 is 壹元零伍分. Below one yuan there is nothing
            // to link, so 0.05 is just 伍分.
            if (two.at(0) != QLatin1Char('0'))
                d += Digit(two.at(0)) + kJiao;
            else if (w != kZero)
                d += kZero;
            if (two.at(1) != QLatin1Char('0'))
                d += Digit(two.at(1)) + kFen;
        }
    }

    if (mode == acMoney) {
        // A fraction that is not empty holds a non-zero digit, so d has words in both branches
        // below.
        if (f.isEmpty())
            text = sign + w + kYuanWhole;
        else if (w == kZero)
            text = sign + d;
        else
            text = sign + w + kYuan + d;
    } else {
        // Here the fraction is read digit by digit, zeros included: 12.05 is 拾贰点零伍.
        text = f.isEmpty() ? sign + w : sign + w + kPoint + d;
    }
}

void AmountInChinese(int mode, QString& text, const QString& decimalText)
{
    if (const std::optional<Decimal> value = Decimal::parse(decimalText))
        AmountInChinese(mode, text, *value);
}

void AmountInChinese(int mode, QString& text, double value)
{
    if (const std::optional<Decimal> d = DecimalFromDouble(value))
        AmountInChinese(mode, text, *d);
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
    // No Thousand or higher power appears this way: 12345 gives One Hundred and Twenty Three
    // Hundred and Forty Five.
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

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const Decimal& amount)
{
    const DecimalDigits v = DecimalDigitsFromDecimal(amount.round(2));
    QString words = NumberWords(v.integer) + QLatin1Char(' ') + unitName;
    // Padding makes a fraction of "5" fifty cents, not five. "00" gives no words, so a whole
    // amount ends at the unit name.
    const QString cents = HundredsWords(v.fraction.leftJustified(2, QLatin1Char('0')));
    if (!cents.isEmpty())
        words += QStringLiteral(" and ") + cents + QLatin1Char(' ') + centName;
    text = v.negative ? QStringLiteral("Minus ") + words.trimmed() : words;
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const QString& decimalText)
{
    if (const std::optional<Decimal> value = Decimal::parse(decimalText))
        MoneyInEnglish(unitName, centName, text, *value);
}

void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, double amount)
{
    if (const std::optional<Decimal> d = DecimalFromDouble(amount))
        MoneyInEnglish(unitName, centName, text, *d);
}
