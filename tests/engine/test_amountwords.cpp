/*
 * Checks the wording of amounts in Chinese and English, and the parsing and rounding of decimal
 * text. The Chinese cases sit in two tables, Money and Number, and each row runs through three
 * parameterized tests, one for each way to pass the amount: text, Decimal and double. Several
 * English tests loop over local tables instead. Results come back through a text argument, which
 * some tests fill beforehand to tell replaced text from text left alone. The tests share no state.
 */
#include "AmountWords.h"

#include <gtest/gtest.h>
#include <limits>
#include "TestHelpers.h"

namespace {

// The amount is kept as text so that one row can feed the text, Decimal and double overloads; a
// double member would already have lost the exact value of 1.005.
struct ChineseCase {
    int mode;
    const char* value;      // exact decimal text
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ChineseCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ChineseCase& c, std::ostream* os)
{
    *os << "mode " << c.mode << " of " << c.value;
}

class ChineseWords : public ::testing::TestWithParam<ChineseCase> {};

TEST_P(ChineseWords, FromExactDecimal)
{
    const ChineseCase& c = GetParam();
    // This starting text is part of no expected value, so a call that does nothing, or that
    // appends, fails the comparison.
    QString text = QStringLiteral("unchanged");
    AmountInChinese(c.mode, text, QString::fromUtf8(c.value));
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
}

TEST_P(ChineseWords, FromDecimalGivesTheSame)
{
    const ChineseCase& c = GetParam();
    const auto value = Decimal::parse(QString::fromUtf8(c.value));
    ASSERT_TRUE(value.has_value());
    QString text;
    AmountInChinese(c.mode, text, *value);
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
}

TEST_P(ChineseWords, FromDoubleGivesTheSame)
{
    const ChineseCase& c = GetParam();
    QString text;
    // The double nearest to 1.005 lies slightly below it, yet the table expects 壹元零壹分. Rounding
    // the raw binary value to the fen would give 1.00, so the overload has to work from the short
    // decimal form.
    AmountInChinese(c.mode, text, QString::fromUtf8(c.value).toDouble());
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
}

// The money examples and edge cases.
INSTANTIATE_TEST_SUITE_P(Money, ChineseWords, ::testing::Values(
    ChineseCase{acMoney, "0", "零元整"},
    ChineseCase{acMoney, "100", "壹佰元整"},
    ChineseCase{acMoney, "12.5", "拾贰元伍角"},
    ChineseCase{acMoney, "12.05", "拾贰元零伍分"},
    ChineseCase{acMoney, "0.5", "伍角"},
    ChineseCase{acMoney, "-3", "负叁元整"},
    ChineseCase{acMoney, "10012", "壹万零拾贰元整"},
    ChineseCase{acMoney, "11000", "壹万壹仟元整"},
    ChineseCase{acMoney, "100000000", "壹亿元整"},
    ChineseCase{acMoney, "100001000", "壹亿零壹仟元整"},
    ChineseCase{acMoney, "1000", "壹仟元整"},
    ChineseCase{acMoney, "10", "拾元整"},
    ChineseCase{acMoney, "110", "壹佰壹拾元整"},
    ChineseCase{acMoney, "0.05", "伍分"},
    ChineseCase{acMoney, "12.35", "拾贰元叁角伍分"},
    ChineseCase{acMoney, "-1234.56", "负壹仟贰佰叁拾肆元伍角陆分"},
    ChineseCase{acMoney, "100000", "拾万元整"},
    ChineseCase{acMoney, "10001", "壹万零壹元整"},
    ChineseCase{acMoney, "101000", "拾万壹仟元整"},
    ChineseCase{acMoney, "100000001", "壹亿零壹元整"},
    ChineseCase{acMoney, "100010000", "壹亿零壹万元整"},
    ChineseCase{acMoney, "123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
    ChineseCase{acMoney, "1000000000000", "壹万亿元整"},
    ChineseCase{acMoney, "120000000000", "壹仟贰佰亿元整"},
    // Finer than a fen: rounded half away from zero before the words are chosen.
    ChineseCase{acMoney, "12.345", "拾贰元叁角伍分"},
    ChineseCase{acMoney, "12.344", "拾贰元叁角肆分"},
    ChineseCase{acMoney, "12.999", "拾叁元整"},
    ChineseCase{acMoney, "9999.995", "壹万元整"},
    ChineseCase{acMoney, "0.004", "零元整"},
    ChineseCase{acMoney, "-0.004", "零元整"},
    ChineseCase{acMoney, "-0.005", "负壹分"},
    ChineseCase{acMoney, "1.005", "壹元零壹分"}));

// The group rule, seen through plain numbers.
INSTANTIATE_TEST_SUITE_P(Number, ChineseWords, ::testing::Values(
    ChineseCase{acNumber, "1000", "壹仟"},
    ChineseCase{acNumber, "1005", "壹仟零伍"},
    ChineseCase{acNumber, "1050", "壹仟零伍拾"},
    ChineseCase{acNumber, "1500", "壹仟伍佰"},
    ChineseCase{acNumber, "105", "壹佰零伍"},
    ChineseCase{acNumber, "115", "壹佰壹拾伍"},
    ChineseCase{acNumber, "15", "拾伍"},
    ChineseCase{acNumber, "10", "拾"},
    ChineseCase{acNumber, "10000", "壹万"},
    ChineseCase{acNumber, "0", "零"},
    ChineseCase{acNumber, "0.05", "零点零伍"},
    ChineseCase{acNumber, "3.14159", "叁点壹肆壹伍玖"},
    ChineseCase{acNumber, "-2.5", "负贰点伍"},
    ChineseCase{acNumber, "12.50", "拾贰点伍"}));

TEST(ChineseWordsModes, OtherModesLeaveTheText)
{
    QString text = QStringLiteral("kept");
    AmountInChinese(2, text, QStringLiteral("12"));
    AmountInChinese(-1, text, 12.0);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST(ChineseWordsModes, MoneyInChineseIsTheMoneyMode)
{
    QString text;
    MoneyInChinese(text, QStringLiteral("12.05"));
    EXPECT_EQ(text, QStringLiteral("拾贰元零伍分"));
    MoneyInChinese(text, 0.1 + 0.2);   // 0.30000000000000004 in binary
    EXPECT_EQ(text, QStringLiteral("叁角"));
    // Exactly halfway between -12.00 and -12.01. Rounding goes away from zero, to -12.01, and the
    // empty jiao place is read as 零 before 壹分.
    MoneyInChinese(text, Decimal::fromParts(-120050, 4));   // -12.0050
    EXPECT_EQ(text, QStringLiteral("负拾贰元零壹分"));
}

TEST(ChineseWordsModes, TextThatIsNoNumberLeavesTheText)
{
    // The text is not reset between the calls, so the one check at the end catches a write by any
    // of them. The last input starts with a digit, but is refused as a whole instead of being cut
    // down to 1.
    QString text = QStringLiteral("kept");
    AmountInChinese(acMoney, text, QStringLiteral("12,5"));
    AmountInChinese(acMoney, text, QStringLiteral(""));
    AmountInChinese(acMoney, text, QStringLiteral("1' or '1'='1"));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// Amounts are read by Decimal: what it cannot hold is no amount.
TEST(ChineseWordsModes, ValuesBeyondDecimalLeaveTheText)
{
    QString text = QStringLiteral("kept");
    AmountInChinese(acMoney, text, QStringLiteral("1e40"));
    AmountInChinese(acNumber, text, 1e300);
    MoneyInEnglish(QStringLiteral("Dollars"), QStringLiteral("Cents"), text, QStringLiteral("123456789012345678901234567890123456789012"));
    EXPECT_EQ(text, QStringLiteral("kept"));
    // Still in range, so the exponent notation is not what made 1e40 fail. 10^20 is 10^4 times
    // 10^8 times 10^8, hence 万亿亿.
    AmountInChinese(acMoney, text, QStringLiteral("1e20"));
    EXPECT_EQ(text, QStringLiteral("壹万亿亿元整"));
}

struct EnglishCase {
    qint64 value;
    const char* expected;
};

TEST(EnglishWords, AmountInEnglish)
{
    // Above 99 the words count hundreds, and that count is worded the same way. 123456 is 1234
    // hundreds and 56, and 1234 reads Twelve Hundred and Thirty Four, so Hundred comes twice. Zero
    // gives empty text.
    const EnglishCase cases[] = {
        {0, ""},
        {7, "Seven"},
        {19, "Nineteen"},
        {20, "Twenty"},
        {21, "Twenty One"},
        {100, "One Hundred"},
        {115, "One Hundred and Fifteen"},
        {999, "Nine Hundred and Ninety Nine"},
        {1500, "Fifteen Hundred"},
        {123456, "Twelve Hundred and Thirty Four Hundred and Fifty Six"},
    };
    for (const EnglishCase& c : cases) {
        QString text = QStringLiteral("x");
        AmountInEnglish(quint64(c.value), text);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.value;
    }
}

TEST(EnglishWords, NumberInEnglish)
{
    // Numbers are read in groups of three digits joined by "and". A group of zeros is left out:
    // 3000000000001 goes from trillions straight to One.
    const EnglishCase cases[] = {
        {0, ""},
        {1000, "One Thousand"},
        {1001, "One Thousand and One"},
        {1234567, "One Million and Two Hundred and Thirty Four Thousand and Five Hundred and Sixty Seven"},
        {2000000000, "Two Billion"},
        {3000000000001LL, "Three Trillion and One"},
        // Beyond trillions the count of trillions is written in hundreds.
        {1500000000000000LL, "Fifteen Hundred Trillion"},
        {-42, "Minus Forty Two"},
    };
    for (const EnglishCase& c : cases) {
        QString text = QStringLiteral("x");
        NumberInEnglish(text, c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.value;
    }
    // The most negative value has no positive counterpart in 64 bits.
    QString lowest, highest;
    // Negating this value as qint64 would overflow. The limits end in 808 and 807, so their words
    // differ only in the sign and the last word, and the expected text can be built from the
    // highest value by swapping "Seven", its last five letters.
    NumberInEnglish(lowest, std::numeric_limits<qint64>::min());
    NumberInEnglish(highest, std::numeric_limits<qint64>::max());   // ...807
    ASSERT_TRUE(highest.endsWith(QStringLiteral("Eight Hundred and Seven")));
    highest.chop(5);
    EXPECT_EQ(lowest, QStringLiteral("Minus ") + highest + QStringLiteral("Eight"));
}

struct MoneyCase {
    const char* value;
    const char* expected;
};

TEST(EnglishWords, MoneyInEnglish)
{
    // A whole part of zero has no word, but the space before the unit stays: 0.5 starts with a
    // space. Unit names are used as passed, hence "One Dollars". Rounding can carry: 0.999 becomes
    // 1.00 and has no cents part.
    const MoneyCase cases[] = {
        {"12.5", "Twelve Dollars and Fifty Cents"},
        {"12", "Twelve Dollars"},
        {"0.5", " Dollars and Fifty Cents"},
        {"0", " Dollars"},
        {"1001.01", "One Thousand and One Dollars and One Cents"},
        // Cents are rounded first, so the hundredths never lose a cent to binary fractions.
        {"12.345", "Twelve Dollars and Thirty Five Cents"},
        {"0.999", "One Dollars"},
        {"19.994", "Nineteen Dollars and Ninety Nine Cents"},
        {"-12.5", "Minus Twelve Dollars and Fifty Cents"},
        {"-0.5", "Minus Dollars and Fifty Cents"},
    };
    for (const MoneyCase& c : cases) {
        QString text;
        MoneyInEnglish(QStringLiteral("Dollars"), QStringLiteral("Cents"), text, QString::fromLatin1(c.value));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.value;
        QString fromDecimal;
        MoneyInEnglish(QStringLiteral("Dollars"), QStringLiteral("Cents"), fromDecimal,
                       Decimal::fromString(QString::fromLatin1(c.value)));
        EXPECT_EQ(fromDecimal, QString::fromLatin1(c.expected)) << c.value << " as Decimal";
        QString fromDouble;
        MoneyInEnglish(QStringLiteral("Dollars"), QStringLiteral("Cents"), fromDouble,
                       QString::fromLatin1(c.value).toDouble());
        EXPECT_EQ(fromDouble, QString::fromLatin1(c.expected)) << c.value << " as double";
    }
}

TEST(EnglishWords, HundredthsNotExactInBinaryKeepTheirCent)
{
    // 0.29 and 4.35 are a little below their value in binary; truncating the raw
    // fraction would lose a cent.
    QString text;
    // In double arithmetic 0.29 * 100 is 28.999999999999996 and 4.35 * 100 is 434.99999999999994,
    // so truncation would give 28 and 434 fen.
    MoneyInEnglish(QStringLiteral("Yuan"), QStringLiteral("Fen"), text, 0.29);
    EXPECT_EQ(text, QStringLiteral(" Yuan and Twenty Nine Fen"));
    MoneyInEnglish(QStringLiteral("Yuan"), QStringLiteral("Fen"), text, 4.35);
    EXPECT_EQ(text, QStringLiteral("Four Yuan and Thirty Five Fen"));
}

TEST(DecimalDigitsText, ParseAndRound)
{
    // Reused for each parse, so a call must overwrite what the last one left: the fraction "0015"
    // has to be gone once 1.5E3 is read.
    DecimalDigits v;
    ASSERT_TRUE(ParseDecimalDigits(QStringLiteral(" -0012.3400 "), &v));
    EXPECT_TRUE(v.negative);
    EXPECT_EQ(v.integer, QStringLiteral("12"));
    EXPECT_EQ(v.fraction, QStringLiteral("34"));
    ASSERT_TRUE(ParseDecimalDigits(QStringLiteral("1.5e-3"), &v));
    EXPECT_EQ(v.integer, QStringLiteral("0"));
    EXPECT_EQ(v.fraction, QStringLiteral("0015"));
    ASSERT_TRUE(ParseDecimalDigits(QStringLiteral("1.5E3"), &v));
    EXPECT_EQ(v.integer, QStringLiteral("1500"));
    EXPECT_TRUE(v.fraction.isEmpty());
    EXPECT_FALSE(ParseDecimalDigits(QStringLiteral("."), &v));
    EXPECT_FALSE(ParseDecimalDigits(QStringLiteral("1.2.3"), &v));

    ASSERT_TRUE(ParseDecimalDigits(QStringLiteral("99.995"), &v));
    // The carry runs through all four nines and lengthens the integer part to 100. The fraction,
    // now only zeros, is reduced to empty text.
    const DecimalDigits r = RoundDecimalDigits(v, 2);
    EXPECT_EQ(r.integer, QStringLiteral("100"));
    EXPECT_TRUE(r.fraction.isEmpty());
}

} // namespace
