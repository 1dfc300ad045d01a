/*
 * Checks how texts with bracketed expressions become strings, how exact decimals take a
 * Delphi-style format, and how a template survives its XML form. Text outside brackets passes
 * through, while a bracketed part is evaluated with names and functions asked of the context. Ctx
 * answers from a fixed table, so a result depends on the text and format of the case alone. Tables
 * of cases feed one test body each for rendered texts, raised errors and formatted numbers; plain
 * tests cover decimal sums and template files.
 */
#include "ReportExpression.h"
#include "ReportTemplate.h"
#include "TemplateFactory.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A context of a few fields and variables, and a registered function.
class Ctx : public ExprContext {
public:
    // Keys are in lower case because lookup() folds the asked name before searching; a key with a
    // capital would not be found. The value types matter: amount is a text whose four places
    // survive into [Amount], exact holds -12345.6789 as a Decimal, and empty is a known name with
    // a null value.
    QHash<QString, QVariant> names{
        {QStringLiteral("amount"), QStringLiteral("1234.5000")},   // a database numeric
        {QStringLiteral("qty"), 3},
        {QStringLiteral("price"), 2.5},
        {QStringLiteral("code"), QStringLiteral("0012")},
        {QStringLiteral("lot"), QStringLiteral("12E4")},
        {QStringLiteral("exact"), QVariant::fromValue(Decimal::fromParts(-123456789, 4))},
        {QStringLiteral("goods name"), QStringLiteral("可乐")},
        {QStringLiteral("操作员"), QStringLiteral("张三")},
        {QStringLiteral("orderdate"), QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9))},
        {QStringLiteral("empty"), QVariant()},
    };
    bool lookup(const QString& name, Value& out) override
    {
        auto it = names.constFind(name.toLower());
        // False marks the name as unknown, which ends in a ReportError for [Nothing]. A null value
        // such as empty still returns true and prints as an empty text.
        if (it == names.constEnd()) return false;
        out = Value::fromVariant(it.value());
        return true;
    }
    bool callFunction(const QString& upper, const FunctionCall& call, Value& out) override
    {
        // The name comes in upper case whatever the template's spelling, so Twice and twice both
        // match here, and the error for an unknown function mentions NOFUNC.
        if (upper != QLatin1String("TWICE")) return false;
        // Doubling as a Decimal keeps the argument's places: 1234.5000 gives 2469.0000.
        out = Value::number(call.arg(0).toDecimal() * Decimal(2));
        return true;
    }
};

struct TextCase {
    const char* text;
    // Applies to numbers and dates; a text value such as 0012 is printed as it is.
    const char* format;
    const char* expected;
};
// A failing case names itself.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.text; }

class TextTemplates : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTemplates, Render)
{
    Ctx ctx;
    const TextCase& c = GetParam();
    EXPECT_EQ(TextTemplate(QString::fromUtf8(c.text)).render(ctx, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << c.text;
}

// Only bracketed parts are computed, so [Qty]*[Price]=[Qty*Price] gives 3*2.5=7.5. A sum keeps the
// larger number of places (1234.5000 + 0.5 = 1235.0000), while + with a text that is no number
// joins: 0012 and A give 0012A. ROUND goes half away from zero, also left of the point: -2.5 gives
// -3, and 1250 at -2 places gives 1300.
INSTANTIATE_TEST_SUITE_P(Expressions, TextTemplates, ::testing::Values(
    TextCase{"plain text", "", "plain text"},
    TextCase{"金额：[Amount]", "", "金额：1234.5000"},
    TextCase{"[AMOUNT]", "#,##0.00", "1,234.50"},
    TextCase{"[amount]", "0.##", "1234.5"},
    TextCase{"[Qty]*[Price]=[Qty*Price]", "", "3*2.5=7.5"},
    TextCase{"[Amount + 0.5]", "", "1235.0000"},
    TextCase{"[Code]", "0.00", "0012"},                       // codes with a leading zero stay texts
    TextCase{"[Code + 'A']", "", "0012A"},
    TextCase{"[Goods Name]", "", "可乐"},                     // names with blanks
    TextCase{"操作员：[操作员]", "", "操作员：张三"},
    TextCase{"[FormatFloat('#,##0.00', [Amount])]", "", "1,234.50"},
    TextCase{"[FormatFloat('0.00;(0.00)', 0 - [Amount])]", "", "(1234.50)"},
    TextCase{"[formatdatetime('yyyy-mm-dd hh:nn:ss', [OrderDate])]", "", "2026-12-13 08:05:09"},
    TextCase{"[FormatDateTime('yyyy年m月d日', OrderDate)]", "", "2026年12月13日"},
    TextCase{"[OrderDate]", "yyyy/mm/dd", "2026/12/13"},
    TextCase{"[IIF(Qty > 2, '多', '少')]", "", "多"},
    TextCase{"[IIF(Empty = '', 'none', 'some')]", "", "none"},
    TextCase{"[Twice([Amount])]", "", "2469.0000"},
    TextCase{"[twice(1.25)]", "0.000", "2.500"},
    TextCase{"[1/3]", "0.0000", "0.3333"},
    TextCase{"[10/3]", "", "3.333333333333"},                // quotients to twelve places
    TextCase{"[-2/3]", "", "-0.666666666667"},
    TextCase{"[1/8]", "", "0.125"},
    TextCase{"[Round(2.5, 2)]", "", "2.50"},                  // ROUND keeps the places asked for
    TextCase{"[Round(-2.5)]", "", "-3"},
    TextCase{"[Round(1250, -2)]", "", "1300"},
    TextCase{"[Round(Exact, 2)]", "", "-12345.68"},
    TextCase{"[Exact]", "#,##0.00", "-12,345.68"},           // a Decimal field stays exact
    TextCase{"[Lot + 1]", "", "12E41"},                       // an exponent does not make a number
    TextCase{"[Copy('ABCDEF', 2, 3)]", "", "BCD"},
    TextCase{"a [unclosed", "", "a [unclosed"},
    TextCase{"[Empty]", "#,##0.00", ""}));

struct ErrorCase {
    const char* text;
    // A part the message must contain; the wording around it is free to change.
    const char* mention;
};
// A failing case names itself.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.text; }

class BadExpressions : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BadExpressions, RaiseReportError)
{
    Ctx ctx;
    try {
        TextTemplate(QString::fromUtf8(GetParam().text)).render(ctx);
        // Reached only when render() raised nothing. An exception of another type is not caught
        // here, and the test framework reports it as a failure.
        FAIL() << GetParam().text;
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text.contains(QString::fromUtf8(GetParam().mention))) << e.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadExpressions, ::testing::Values(
    ErrorCase{"[Nothing]", "Nothing"},
    ErrorCase{"[NoFunc(1)]", "NOFUNC"},
    ErrorCase{"[Qty / 0]", "除数为零"},
    ErrorCase{"[Qty * 'x']", "x"}));

struct FloatCase {
    const char* format;
    // Parsed from text, so 1234567.005 is held exactly; a double cannot hold that value and could
    // round to the wrong cent.
    const char* value;
    const char* expected;
};
// A failing case names itself.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.format; }

class FloatFormats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormats, Format)
{
    const std::optional<Decimal> d = Decimal::parse(QString::fromLatin1(GetParam().value));
    // Stops the test before *d would read an empty optional.
    ASSERT_TRUE(d);
    EXPECT_EQ(FormatFloat(QString::fromUtf8(GetParam().format), *d), QString::fromUtf8(GetParam().expected));
}

// Semicolons split a format into sections for positive, negative and zero values, so 0 prints 零.
// -0.005 rounds to -0.01, but -0.004 rounds to zero and loses its sign. A # leaves out an absent
// digit (0.5 as .5), a 0 prints it (7 as 007).
INSTANTIATE_TEST_SUITE_P(Delphi, FloatFormats, ::testing::Values(
    FloatCase{"#,##0.00", "1234567.005", "1,234,567.01"},   // half away from zero, exactly
    FloatCase{"#,##0.00", "-0.005", "-0.01"},
    FloatCase{"0.00", "-0.004", "0.00"},
    FloatCase{"0", "2.5", "3"},
    FloatCase{"#.##", "0.5", ".5"},
    FloatCase{"0.##", "10", "10"},
    FloatCase{"￥#,##0.00元", "1000", "￥1,000.00元"},
    FloatCase{"000", "7", "007"},
    FloatCase{"0.0000", "1.5", "1.5000"},                    // fewer places than asked are padded
    FloatCase{"#,##0.00;(#,##0.00);零", "0", "零"}));

TEST(DecimalSums, StayExact)
{
    Decimal sum;
    const Decimal tenth = Decimal::fromParts(1, 1);
    // fromParts(1, 1) is 0.1: the digits 1 with one place. A thousand of them make 100 with no
    // remainder, whereas binary doubles would carry an error from the first term on.
    for (int i = 0; i < 1000; ++i) sum = sum + tenth;
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00000000"), sum), QStringLiteral("100.00000000"));
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), QStringLiteral("0.1"));
}

TEST(TemplateFile, RoundTripsEveryProperty)
{
    DocumentLayout l;
    l.lineFields = {QStringLiteral("A"), QStringLiteral("B")};
    l.numberFields = {QStringLiteral("B")};
    l.groupField = QStringLiteral("A");
    ReportTemplate t = MakeDocumentTemplate(l);
    t.page.landscape = true;
    // The indexes rely on the factory giving at least two bands, and at least two objects in the
    // first.
    t.bands[0].objects[1].barcodeType = BarcodeType::QrCode;
    t.bands[0].objects[0].italic = true;
    t.bands[0].objects[0].color = QColor(QStringLiteral("#123456"));
    t.bands[1].startNewPage = true;
    t.setVariable(QStringLiteral("StortStr"), QStringLiteral("B DESC"));
    const QByteArray xml = t.toXml();
    ReportTemplate back;
    QString error;
    ASSERT_TRUE(back.fromXml(xml, &error)) << error.toStdString();
    // Comparing the second writing with the first covers what toXml() writes without naming it
    // piece by piece. A property that toXml() left out would not show here, hence the direct
    // checks below.
    EXPECT_EQ(back.toXml(), xml);
    EXPECT_TRUE(back.page.landscape);
    // Set as StortStr, read as stortstr: variable names are found whatever their case.
    EXPECT_EQ(back.variable(QStringLiteral("stortstr")), QStringLiteral("B DESC"));
    EXPECT_EQ(back.bands[0].objects[1].barcodeType, BarcodeType::QrCode);
    EXPECT_TRUE(ReportTemplate::looksLikeTemplate(xml));
}

TEST(TemplateFile, RefusesForeignAndNewerFiles)
{
    ReportTemplate t;
    QString error;
    // Data that is not XML is refused by the return value, not by an exception.
    EXPECT_FALSE(t.fromXml(QByteArray("FRF2 binary"), &error));
    // Well-formed, but its version is too new; the message has to name the version found.
    EXPECT_FALSE(t.fromXml(QByteArray("<BrimReport version=\"99\"/>"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("99")));
    EXPECT_FALSE(ReportTemplate::looksLikeTemplate(QByteArray("<html/>")));
}

} // namespace
