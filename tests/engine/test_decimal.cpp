/*
 * Checks a decimal type that keeps an integer mantissa and a scale: reading text, rounding,
 * arithmetic, comparison, QVariant conversion and a trip through a numeric column. Two tables of
 * cases drive the parse and round tests, and the other tests stand alone. Most results are
 * compared as toString() text, which shows trailing zeros and so pins the scale too, while ==
 * looks at the value only. Just the last test needs a database.
 */
#include "Decimal.h"
#include "SqlUtil.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include "TestHelpers.h"

namespace {

// The shown text is read only when ok is true, so refused inputs carry an empty one. PrintTo must
// stay in the same namespace as this struct, because GoogleTest finds it by argument-dependent
// lookup.
struct ParseCase {
    const char* text;
    bool ok;
    const char* shown;   // toString()
};
// A failing case names itself.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsAndWritesText)
{
    const ParseCase c = GetParam();
    // The input is decoded as UTF-8 because one case holds non-ASCII digits; the expected texts
    // are plain ASCII, so Latin-1 is enough for them.
    const auto d = Decimal::parse(QString::fromUtf8(c.text));
    // ASSERT rather than EXPECT: it leaves the test before d is dereferenced without a value.
    ASSERT_EQ(d.has_value(), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.shown)) << c.text;
    }
}

// Trailing zeros survive parsing, as in -12.340, but a zero loses its sign, so -0.000 reads back
// as 0.000. At most 18 decimals are kept: in 0.12345678901234567891 the 19th digit is 9, so the
// 18th goes from 8 to 9. An exponent moves the point, so 1.5E-2 becomes 0.015.
INSTANTIATE_TEST_SUITE_P(Texts, DecimalParse, ::testing::Values(
    ParseCase{"0", true, "0"},
    ParseCase{"-12.340", true, "-12.340"},
    ParseCase{" +5 ", true, "5"},
    ParseCase{".5", true, "0.5"},
    ParseCase{"-.05", true, "-0.05"},
    ParseCase{"7.", true, "7"},
    ParseCase{"1e3", true, "1000"},
    ParseCase{"1.5E-2", true, "0.015"},
    ParseCase{"123456789012345678901.123456789012345678", true, "123456789012345678901.123456789012345678"},
    ParseCase{"0.12345678901234567891", true, "0.123456789012345679"},   // 19th digit rounds
    ParseCase{"123456789012345678.123456789012345678", true, "123456789012345678.123456789012345678"},   // 36 digits
    ParseCase{"1234567890123456789.12345678901234567", true, "1234567890123456789.12345678901234567"},   // 37
    ParseCase{"-0.000", true, "0.000"},
    ParseCase{"-92233720368547758.08", true, "-92233720368547758.08"},   // the least 64-bit mantissa
    ParseCase{"-92233720368547758.09", true, "-92233720368547758.09"},   // one beyond it
    ParseCase{"+.5", true, "0.5"},
    ParseCase{"1.-2", false, ""},
    ParseCase{"--1", false, ""},
    ParseCase{"١٢", false, ""},   // digits, but not ASCII ones
    ParseCase{"", false, ""},
    ParseCase{"-", false, ""},
    ParseCase{"1.2.3", false, ""},
    ParseCase{"12a", false, ""},
    ParseCase{"1e", false, ""},
    ParseCase{"999999999999999999999999999999999999999999", false, ""}));

// A negative decimals value rounds to the left of the point: -2 means whole hundreds.
struct RoundCase {
    const char* value;
    int decimals;
    const char* expected;
};
// A failing case names itself.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value; }

class DecimalRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRound, HalfAwayFromZero)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(D(c.value).round(c.decimals).toString(), QString::fromLatin1(c.expected))
        << c.value << " to " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalRound, ::testing::Values(
    RoundCase{"2.345", 2, "2.35"},
    RoundCase{"-2.345", 2, "-2.35"},
    RoundCase{"2.344", 2, "2.34"},
    RoundCase{"2.5", 0, "3"},
    RoundCase{"-2.5", 0, "-3"},
    RoundCase{"0.5", 0, "1"},
    RoundCase{"1.005", 2, "1.01"},   // a double would give 1.00
    RoundCase{"1.2", 4, "1.2"},      // fewer digits: unchanged
    RoundCase{"1250", -2, "1300"},
    RoundCase{"-1249.9", -2, "-1200"}));

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    // A sum or difference takes the larger scale of its operands, hence 10.00 and not 10.
    EXPECT_EQ((D("10.50") - D("0.5")).toString(), "10.00");
    // A product adds the scales: two decimals and one make three, so the trailing zero stays.
    EXPECT_EQ((D("1.25") * D("-0.2")).toString(), "-0.250");
    EXPECT_EQ((D("19.99") * Decimal(3)).toString(), "59.97");
    EXPECT_EQ(D("10").divide(D("3"), 4).toString(), "3.3333");
    EXPECT_EQ(D("2").divide(D("3"), 2).toString(), "0.67");
    EXPECT_EQ(D("-2").divide(D("3"), 2).toString(), "-0.67");
    EXPECT_EQ(D("1").divide(D("8"), 2).toString(), "0.13");   // 0.125 away from zero
    EXPECT_EQ(D("123.45").divide(D("0.01"), 0).toString(), "12345");
    EXPECT_EQ((D("1") / D("4")).toString(), "0.25");
    // A default-constructed Decimal is zero, so this is a division by zero.
    EXPECT_THROW(D("1").divide(Decimal(), 2), std::domain_error);
    EXPECT_EQ(D("123456.789").divide(D("1000"), 2).toString(), "123.46");   // fewer digits than the dividend
    // The exact quotient is -123.456785, a tie at the fifth decimal, which goes away from zero.
    EXPECT_EQ(D("-123456.785").divide(D("1000"), 5).toString(), "-123.45679");
    EXPECT_EQ(D("1").divide(D("0.000001"), 0).toString(), "1000000");
    // Mantissa 15 at scale 19 is 1.5e-18. The scale is cut to 18, which leaves 1.5 units of the
    // last place, rounded to 2.
    EXPECT_EQ(Decimal::fromParts(15, 19).toString(), "0.000000000000000002");
    // Products beyond the scale limit are rounded, not overflowed.
    EXPECT_EQ((D("0.000000001") * D("0.0000000015")).toString(), "0.000000000000000002");
    // Large amounts keep every digit.
    EXPECT_EQ((D("99999999999999999.99") + D("0.01")).toString(), "100000000000000000.00");
}

TEST(Decimal, ComparesAcrossScales)
{
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("1.49"), D("1.5"));
    EXPECT_GT(D("-1"), D("-1.01"));
    EXPECT_LT(D("-0.001"), Decimal());
    EXPECT_EQ(D("-0"), Decimal());
    EXPECT_EQ(D("100.000").normalized().toString(), "100");
    // toString() with a count pads with zeros, which round() does not do.
    EXPECT_EQ(D("1.5").toString(3), "1.500");
    // The fraction is cut off toward zero; rounding down would give -8.
    EXPECT_EQ(D("-7.9").toLongLong(), -7);
    // Scales so far apart that one side cannot be brought to the other's scale.
    EXPECT_GT(D("1000000000000000000000"), D("0.000000000000000001"));
    // Bringing 1e21 to scale 18 needs a mantissa of 1e39, more than a signed 128-bit integer holds
    // (about 1.7e38).
    EXPECT_LT(D("-1000000000000000000000"), D("-0.000000000000000001"));
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68");   // from the shortest text, not the binary value
}

TEST(Decimal, VariantRoundTrip)
{
    const QVariant v = D("12.30").toVariant();
    EXPECT_TRUE(IsDecimalVariant(v));
    // The text taken from the variant has no trailing zero, unlike D("12.30").toString().
    EXPECT_EQ(v.toString(), "12.3");
    EXPECT_EQ(Decimal::fromVariant(v), D("12.3"));
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("4.25"))), D("4.25"));
    EXPECT_EQ(Decimal::fromVariant(QVariant(7)), Decimal(7));
    EXPECT_EQ(Decimal::fromVariant(QVariant(0.1)).toString(), "0.1");
    // Starts as true so that the null variant has to set it to false. The value returned on
    // failure is zero, so only ok tells a failure from a real 0.
    bool ok = true;
    EXPECT_EQ(Decimal::fromVariant(QVariant(), &ok), Decimal());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("abc")), &ok), Decimal());
    EXPECT_FALSE(ok);
    // Two variants made apart, from 12.30 and 12.3, must compare by value.
    EXPECT_EQ(v, D("12.3").toVariant());
}

// Values on both sides of 64 bits: the arithmetic takes a short way for mantissas that
// fit 64 bits and must give the same as the long way.
TEST(Decimal, ExactAcrossSixtyFourBits)
{
    // The minimum is written as a subtraction because 9223372036854775808 alone does not fit a
    // long long.
    const Decimal max64 = Decimal(9223372036854775807LL), min64 = Decimal(-9223372036854775807LL - 1);
    EXPECT_EQ((max64 + Decimal(1)).toString(), "9223372036854775808");
    EXPECT_EQ((min64 - Decimal(1)).toString(), "-9223372036854775809");
    EXPECT_EQ((min64 + max64).toString(), "-1");
    // The intermediate sum leaves the 64-bit range and the result comes back into it.
    EXPECT_EQ((max64 + Decimal(1) - Decimal(2)).toString(), "9223372036854775806");
    EXPECT_EQ(min64.toString(), "-9223372036854775808");
    // The negated minimum has no 64-bit form, so negation and abs() must both widen.
    EXPECT_EQ((-min64).toString(), "9223372036854775808");
    EXPECT_EQ(min64.abs(), max64 + Decimal(1));
    // All 64 bits are set here; read as signed, this would be -1.
    EXPECT_EQ(Decimal(18446744073709551615ULL).toString(), "18446744073709551615");
    EXPECT_EQ(Decimal(-1).mantissa(), Decimal::Int(-1));
    EXPECT_TRUE(Decimal(-1).isNegative());
    EXPECT_EQ(Decimal(-1).sign(), -1);
    EXPECT_EQ(Decimal(0).sign(), 0);
    EXPECT_TRUE((max64 + Decimal(1) - max64 - Decimal(1)).isZero());
    EXPECT_EQ(D("-92233720368547758.08").round(1).toString(), "-92233720368547758.1");
    // The value is -922337203685477580.8, so rounding starts from the least 64-bit mantissa.
    EXPECT_EQ(Decimal::fromParts(min64.mantissa(), 1).round(0).toString(), "-922337203685477581");
    EXPECT_EQ(D("-1234567890123456789012.500").normalized().toString(), "-1234567890123456789012.5");
    EXPECT_EQ(D("-92233720368547758.00").normalized().toString(), "-92233720368547758");
    // A value out of range stops at the nearest limit instead of wrapping round.
    EXPECT_EQ(D("-123456789012345678901.9").toLongLong(), std::numeric_limits<long long>::min());
    EXPECT_EQ(D("-922337203685477580.79").toLongLong(), -922337203685477580LL);
    EXPECT_EQ(D("99999999999999999999999999").compare(D("-99999999999999999999999999")), 1);
    // This is 2^62 times 4, or 2^64. Both factors fit 64 bits, but a product cut to 64 bits would
    // be 0.
    EXPECT_EQ((D("4611686018427387904") * Decimal(4)).toString(), "18446744073709551616");
}

// A data set cell holding a Decimal costs no heap block of its own.
TEST(Decimal, VariantHoldsItInPlace)
{
    // The 23-digit mantissa is beyond 64 bits, so the full width has to fit inside the variant.
    const QVariant v = D("-123456789012345678901.25").toVariant();
    EXPECT_FALSE(v.data_ptr().is_shared);
    EXPECT_EQ(v.value<Decimal>(), D("-123456789012345678901.25"));
    QVariant copy = v;
    EXPECT_EQ(Decimal::fromVariant(copy).toString(), "-123456789012345678901.25");
}

class DecimalOnServer : public testsupport::EngineAccountSetTest {};

TEST_F(DecimalOnServer, BindsAndReadsNumericWithoutLoss)
{
    ExecPlain(db(), "create temp table tdec (a numeric(38,18))");
    // With 20 digits before the point and 18 after it, this fills numeric(38,18) completely; a
    // pass through double would keep only about 17 digits.
    const Decimal big = D("12345678901234567890.123456789012345678");
    ExecQuery(db(), "insert into tdec values (?)", {big.toVariant()});
    ExecQuery(db(), "insert into tdec values (?)", {D("-0.000000000000000001").toVariant()});
    // Descending order puts the large value first and the tiny negative one second.
    QSqlQuery q = ExecQuery(db(), "select a, a * 2 from tdec order by a desc");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value(0)), big);
    EXPECT_EQ(Decimal::fromVariant(q.value(1)), big * Decimal(2));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value(0)).toString(), "-0.000000000000000001");
}

} // namespace
