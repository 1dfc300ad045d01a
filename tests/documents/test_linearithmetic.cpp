// Line arithmetic on a line data set: a table of edits, each on a fresh line, with
// the values the line must hold afterwards.
#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/LineArithmetic.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;
using Values = QMap<QString, QString>;

// A purchase line with the scales of the line tables.
void MakeLine(DataSet& ds)
{
    // The scales declared here are part of what the tests check: quantities and prices keep four
    // decimals and amounts two, so an expected value has to be the one left after rounding to its
    // column.
    ds.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    ds.addField(QStringLiteral("Unit"), FieldKind::Text, 20);
    ds.addField(QStringLiteral("MixUnit"), FieldKind::Text, 50);
    ds.addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("RealQuantity"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("UnitRate"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("UnitQuantity"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("UnitPrice"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("OrigPrice"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("Discount"), FieldKind::Decimal, 9, 4);
    ds.addField(QStringLiteral("Price"), FieldKind::Decimal, 18, 4);
    // Two decimals make a net of 0.125 come out as 0.13, which the case tax_on_the_rounded_net
    // relies on.
    ds.addField(QStringLiteral("BuyAmount"), FieldKind::Decimal, 18, 2);
    ds.addField(QStringLiteral("TaxRate"), FieldKind::Decimal, 9, 4);
    ds.addField(QStringLiteral("TaxAmount"), FieldKind::Decimal, 18, 2);
    ds.addField(QStringLiteral("Amount"), FieldKind::Decimal, 18, 2);
    ds.addField(QStringLiteral("CKPrice"), FieldKind::Decimal, 18, 6);
    ds.addField(QStringLiteral("CKAmount"), FieldKind::Decimal, 18, 2);
    // NowCollated and Adjust are the two parts of a settlement line's sum, which goes into Amount:
    // 80 and 5 give 85.
    ds.addField(QStringLiteral("NowCollated"), FieldKind::Decimal, 18, 2);
    ds.addField(QStringLiteral("Adjust"), FieldKind::Decimal, 18, 2);
    ds.createDataSet();
}

// Writes only the fields named in the map, so on a line used twice the others keep what they held.
// An empty string is stored as null, not as an empty text or zero.
void Fill(DataSet& ds, const Values& values)
{
    FieldSignalHold hold(ds);   // the starting line, not an edit
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.setValue(it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value()));
}

// Gives a field as comparable text. Null becomes an empty string, and a decimal loses its trailing
// zeros, so an amount held as 40.00 is compared as "40" whatever the scale of its column.
QString Text(DataSet& ds, const QString& field)
{
    const QVariant v = ds.value(field);
    if (v.isNull())
        return QString();
    if (IsDecimalVariant(v))
        return v.value<Decimal>().toNormalizedString();
    return v.toString();
}

// One row of the table: a line filled with start, a single edit of field to value, then the
// checks. The last two members have defaults, so a row without a message or stock taking can leave
// them out.
struct EditCase {
    const char* name;
    Values start;
    const char* field;
    const char* value;
    // Fields not listed here are not checked. A case that must leave something alone therefore has
    // to name it: quantity_zero_refused lists the typed 0 and also the old BuyAmount of 40.
    Values expected;
    const char* message = "";   // the refusal or warning; "" none
    bool stockTaking = false;
};
// A failing case names itself.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The first case runs forward: 4 × 10 = 40 net, 25 % tax is 10, total 50. The second runs back
// from the total: 50 / 1.25 = 40 net, 40 / 4 = 10 as price, while Discount stays 35 although 10 of
// a list price of 20 would be 50. A typed price does set the discount: 7.5 of 10 is 75. A typed
// net does too: 50 / 4 = 12.5, which is 125 % of 10.
const EditCase kEdits[] = {
    {"quantity_price_tax", {{"Price", "10"}, {"TaxRate", "25"}}, "Quantity", "4",
     {{"BuyAmount", "40"}, {"TaxAmount", "10"}, {"Amount", "50"}}},
    {"amount_back_to_price_discount_kept",
     {{"Quantity", "4"}, {"Price", "7"}, {"OrigPrice", "20"}, {"Discount", "35"}, {"TaxRate", "25"}}, "Amount", "50",
     {{"Price", "10"}, {"BuyAmount", "40"}, {"TaxAmount", "10"}, {"Discount", "35"}}},
    {"discount_80", {{"Quantity", "1"}, {"OrigPrice", "10"}}, "Discount", "80",
     {{"Price", "8"}, {"BuyAmount", "8"}, {"Amount", "8"}}},
    {"discount_0_is_none", {{"Quantity", "1"}, {"OrigPrice", "10"}, {"Price", "9"}}, "Discount", "0",
     {{"Discount", "100"}, {"Price", "9"}}},
    {"price_sets_discount", {{"Quantity", "2"}, {"OrigPrice", "10"}}, "Price", "7.5",
     {{"Discount", "75"}, {"BuyAmount", "15"}}},
    {"price_without_list_price", {{"Quantity", "1"}, {"OrigPrice", "0"}, {"Discount", "50"}}, "Price", "12",
     {{"Discount", "100"}}},
    {"tax_amount_gives_rate", {{"Quantity", "1"}, {"Price", "100"}, {"BuyAmount", "100"}}, "TaxAmount", "20",
     {{"TaxRate", "20"}, {"Amount", "120"}}},
    {"tax_amount_on_zero_net", {{"BuyAmount", "0"}, {"TaxRate", "5"}, {"Amount", "0"}}, "TaxAmount", "20",
     {{"TaxRate", "5"}, {"Amount", "0"}}},
    {"tax_rate", {{"Quantity", "2"}, {"Price", "50"}, {"BuyAmount", "100"}}, "TaxRate", "13",
     {{"TaxAmount", "13"}, {"Amount", "113"}}},
    {"net_rounded_then_tax", {{"Price", "9.99"}, {"TaxRate", "17"}}, "Quantity", "3",
     {{"BuyAmount", "29.97"}, {"TaxAmount", "5.09"}, {"Amount", "35.06"}}},
    // The net is rounded before the tax is taken on it: 0.125 is 0.13, its tax 0.07.
    {"tax_on_the_rounded_net", {{"Price", "0.125"}, {"TaxRate", "50"}}, "Quantity", "1",
     {{"BuyAmount", "0.13"}, {"TaxAmount", "0.07"}, {"Amount", "0.2"}}},
    {"net_amount_gives_price", {{"Quantity", "4"}, {"OrigPrice", "10"}, {"TaxRate", "25"}}, "BuyAmount", "50",
     {{"Price", "12.5"}, {"Discount", "125"}, {"TaxAmount", "12.5"}, {"Amount", "62.5"}}},
    {"quantity_zero_refused", {{"Quantity", "4"}, {"Price", "10"}, {"BuyAmount", "40"}}, "Quantity", "0",
     {{"Quantity", "0"}, {"BuyAmount", "40"}}, "【数量】不能为0"},
    {"net_amount_with_quantity_zero", {{"Quantity", "0"}, {"Price", "10"}}, "BuyAmount", "40",
     {{"Price", "10"}}, "【数量】不能为0"},
    {"stock_taking_takes_zero", {{"Quantity", "4"}, {"Price", "10"}, {"BuyAmount", "40"}}, "Quantity", "0",
     {{"BuyAmount", "0"}, {"Amount", "0"}}, "", true},
    {"stock_taking_unit_quantity", {{"Quantity", "1"}, {"UnitRate", "1"}}, "UnitQuantity", "7",
     {{"RealQuantity", "7"}, {"Quantity", "1"}}, "", true},
    {"tax_rate_minus_100", {{"Quantity", "1"}, {"TaxRate", "-100"}, {"Price", "3"}}, "Amount", "50",
     {{"Price", "3"}}, "【税率】不能为负数"},
    {"amount_with_quantity_zero_keeps_price", {{"Quantity", "0"}, {"Price", "3"}}, "Amount", "50",
     {{"Price", "3"}, {"BuyAmount", "50"}}},
    {"unit_quantity_with_rate_zero", {{"Quantity", "5"}, {"UnitRate", "0"}}, "UnitQuantity", "7",
     {{"Quantity", "5"}}},
    {"unit_price_with_no_rate", {{"Quantity", "1"}, {"Price", "4"}}, "UnitPrice", "9", {{"Price", "4"}}},
    {"unit_price_times_rate", {{"Quantity", "1"}, {"UnitRate", "1"}, {"OrigPrice", "10"}}, "UnitPrice", "9",
     {{"Price", "9"}, {"Discount", "90"}, {"BuyAmount", "9"}}},
    {"list_price_alone", {{"Quantity", "2"}, {"Price", "5"}, {"BuyAmount", "10"}}, "OrigPrice", "8",
     {{"Price", "5"}, {"BuyAmount", "10"}}},
    {"cost_amount", {{"Price", "1"}, {"CKPrice", "2.5"}}, "Quantity", "4", {{"CKAmount", "10"}}},
    {"settlement_line", {{"Adjust", "5"}}, "NowCollated", "80", {{"Amount", "85"}}},
};

class LineEdits : public ::testing::TestWithParam<EditCase> {};

// Runs one table row: fill the line, hook the arithmetic, make the edit through the data set as a
// user would, then compare fields and messages.
TEST_P(LineEdits, LineHoldsItsRelations)
{
    const EditCase& c = GetParam();
    DataSet ds;
    MakeLine(ds);
    ds.append();
    Fill(ds, c.start);
    LineRules rules;
    rules.stockTaking = c.stockTaking;
    // The connection is a default-constructed one, so cases in this table must do without goods
    // data; none of them sets GoodsNo. Cases that read units or reference prices belong in
    // LineUnits.
    LineArithmetic arithmetic(ds, QSqlDatabase(), rules);
    // Hooking comes after Fill and before the edit: from here on a changed field starts the
    // arithmetic by itself.
    arithmetic.hook();
    QStringList messages;
    // Connected before the edit, because a message sent during setValue would otherwise be missed.
    QObject::connect(&arithmetic, &LineArithmetic::lineMessage,
                     [&](const LineMessage& m) { messages << m.text; });
    ds.setValue(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
        EXPECT_EQ(Text(ds, it.key()), it.value()) << qPrintable(it.key());
    // All messages are joined, so a second or repeated one fails the case as well as a missing
    // one. With "" expected, the edit must have stayed silent.
    EXPECT_EQ(messages.join(QLatin1Char('|')), QString::fromUtf8(c.message));
    // The edit must not leave the field signals held, or the next edit on the line would start
    // nothing.
    EXPECT_FALSE(ds.fieldSignalsHeld());
}

// The case name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, LineEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Settlement lines keep their sum; their other fields start nothing.
TEST(LineArithmeticRules, SettlementLinesKeepOnlyTheirSum)
{
    DataSet ds;
    MakeLine(ds);
    ds.append();
    Fill(ds, {{"Price", "10"}, {"Adjust", "1"}});
    LineRules rules;
    // With the value handlers off, an edit of quantity, price or tax rate must not calculate
    // anything; the sum of NowCollated and Adjust still has to work.
    rules.valueHandlers = false;
    LineArithmetic arithmetic(ds, QSqlDatabase(), rules);
    arithmetic.hook();
    ds.setValue("Quantity", 3);
    ds.setValue("TaxRate", 10);
    // Null rather than 0 shows that BuyAmount was never written; with the handlers on, 3 × 10
    // would have given 30.
    EXPECT_TRUE(ds.value("BuyAmount").isNull());
    ds.setValue("NowCollated", 20);
    // 20 + 1 from Adjust.
    EXPECT_EQ(Text(ds, "Amount"), "21");
    ds.setValue("Amount", 50);   // typed over: no price follows
    EXPECT_EQ(Text(ds, "Price"), "10");
}

// Units read from the goods: base "box", 12 "piece" to a box, a "carton" of 10 boxes.
class LineUnits : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the insert below already uses db().
        EngineAccountSetTest::SetUp();
        // G1 has both extra units with reference prices, a highest purchase price of 30 and
        // DiscountFlag 0. G3 has no small unit, a crate of 3, reference prices of 0 and
        // DiscountFlag 1, which the discount warning needs.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, "
                        "BigUnitQty, SUBRefPrice, SUSRefPrice, BUBRefPrice, BUSRefPrice, MaxBPrice, DiscountFlag) values "
                        "('G1', 'g1', 'goods one', 'box', 'piece', 12, 'carton', 10, 1.5, 2, 95, 120, 30, 0), "
                        "('G3', 'g3', 'goods three', 'box', '', 0, 'crate', 3, 0, 0, 0, 0, 0, 1)");
        MakeLine(ds);
        ds.append();
    }
    // Sets the unit without starting the arithmetic, then calls unitChanged directly, so it works
    // whether or not the arithmetic is hooked. The inner block ends the hold before that call.
    LineMessage chooseUnit(const char* unit, LineArithmetic& a)
    {
        {
            FieldSignalHold hold(ds);   // the window's picker writes the unit
            ds.setValue(QStringLiteral("Unit"), QString::fromLatin1(unit));
        }
        return a.unitChanged();
    }
    // GoogleTest builds a new fixture for each test, so no line carries over from one test to the
    // next.
    DataSet ds;
};

TEST_F(LineUnits, SmallUnitProposesItsPriceAndKeepsTheBaseQuantity)
{
    Fill(ds, {{"GoodsNo", "G1"}, {"Unit", "box"}, {"UnitRate", "1"}, {"Quantity", "2"}, {"Price", "20"}});
    LineArithmetic a(ds, db(), {false, UnitPriceSource::Purchase, false});
    chooseUnit("piece", a);
    // The rate counts line units in one base unit: 12 pieces to a box, so 2 boxes are 24 pieces.
    EXPECT_EQ(Text(ds, "UnitRate"), "12");
    EXPECT_EQ(Text(ds, "UnitQuantity"), "24");
    EXPECT_EQ(Text(ds, "UnitPrice"), "1.5");
    // The proposed piece price replaces the old price of 20: 1.5 × 12 = 18 a box, and 2 boxes make
    // 36.
    EXPECT_EQ(Text(ds, "Price"), "18");
    EXPECT_EQ(Text(ds, "Quantity"), "2");
    EXPECT_EQ(Text(ds, "MixUnit"), "24piece");
    EXPECT_EQ(Text(ds, "BuyAmount"), "36");
}

TEST_F(LineUnits, BigUnitRateIsATenth)
{
    Fill(ds, {{"GoodsNo", "G1"}, {"Unit", "box"}, {"UnitRate", "1"}, {"Quantity", "30"}, {"Price", "9"}});
    LineArithmetic a(ds, db(), {false, UnitPriceSource::Purchase, false});
    chooseUnit("carton", a);
    // A carton holds 10 boxes, so one box is 0.1 carton: 30 boxes are 3 cartons, and 95 a carton
    // is 9.5 a box.
    EXPECT_EQ(Text(ds, "UnitRate"), "0.1");
    EXPECT_EQ(Text(ds, "UnitQuantity"), "3");
    EXPECT_EQ(Text(ds, "UnitPrice"), "95");
    EXPECT_EQ(Text(ds, "Price"), "9.5");
    EXPECT_EQ(Text(ds, "Quantity"), "30");
    EXPECT_EQ(Text(ds, "BuyAmount"), "285");
}

// A crate of 3: its rate 1/3 is rounded in its column, yet a typed unit quantity
// gives the exact base quantity.
TEST_F(LineUnits, BigUnitQuantityStaysExact)
{
    Fill(ds, {{"GoodsNo", "G3"}, {"Unit", "box"}, {"UnitRate", "1"}, {"Quantity", "30"}, {"Price", "2"}});
    LineArithmetic a(ds, db(), {});
    chooseUnit("crate", a);
    EXPECT_EQ(Text(ds, "UnitRate"), "0.3333");
    // 30 / 3 = 10. Multiplying by the stored rate would give 30 × 0.3333 = 9.999.
    EXPECT_EQ(Text(ds, "UnitQuantity"), "10");
    a.hook();
    ds.setValue(QStringLiteral("UnitQuantity"), 4);
    // 4 crates × 3 = 12. Dividing by the stored rate would give 4 / 0.3333, about 12.0012.
    EXPECT_EQ(Text(ds, "Quantity"), "12");
    EXPECT_EQ(Text(ds, "MixUnit"), "4crate");
    // Without reference prices the unit price is the line's price: 2 a crate.
    EXPECT_EQ(Text(ds, "UnitPrice"), "2");
    // 2 a crate / 3 boxes, rounded to the four decimals of Price. The net is 12 × 0.6667 = 8.0004,
    // which its two decimals bring to 8.
    EXPECT_EQ(Text(ds, "Price"), "0.6667");
    EXPECT_EQ(Text(ds, "BuyAmount"), "8");
}

TEST_F(LineUnits, EmptyOrUnknownUnitChangesNothing)
{
    // G3 leaves its small unit empty: an empty unit must not pick it with rate 0.
    for (const char* unit : {"", "barrel"}) {
        // The same line serves both passes, so every field checked below is set again here.
        Fill(ds, {{"GoodsNo", "G3"}, {"Unit", ""}, {"UnitRate", "1"}, {"Quantity", "5"}, {"Price", "2"}, {"UnitQuantity", "5"}});
        LineArithmetic a(ds, db(), {});
        chooseUnit(unit, a);
        EXPECT_EQ(Text(ds, "UnitRate"), "1") << unit;
        EXPECT_EQ(Text(ds, "UnitQuantity"), "5") << unit;
        EXPECT_EQ(Text(ds, "Price"), "2") << unit;
    }
}

TEST_F(LineUnits, QuantityFollowsIntoTheLineUnit)
{
    Fill(ds, {{"GoodsNo", "G1"}, {"Unit", "piece"}, {"UnitRate", "12"}, {"Price", "1"}});
    LineArithmetic a(ds, db(), {});
    a.hook();
    ds.setValue(QStringLiteral("Quantity"), 3);
    // 3 boxes × 12 pieces; here the base quantity is typed and the unit quantity follows.
    EXPECT_EQ(Text(ds, "UnitQuantity"), "36");
    EXPECT_EQ(Text(ds, "MixUnit"), "36piece");
}

TEST_F(LineUnits, WarningsOfTheGoods)
{
    Fill(ds, {{"GoodsNo", "G1"}, {"Quantity", "1"}, {"OrigPrice", "40"}});
    // This arithmetic is not hooked: setValue only stores the value, and each check runs when
    // valueChanged is called, which hands its message back.
    LineArithmetic buyOrder(ds, db(), {false, UnitPriceSource::Purchase, true});
    EXPECT_EQ(buyOrder.valueChanged(QStringLiteral("Quantity")).text, QString());
    // One above the highest purchase price of 30 that G1 carries.
    ds.setValue(QStringLiteral("Price"), 31);
    const LineMessage high = buyOrder.valueChanged(QStringLiteral("Price"));
    EXPECT_EQ(high.kind, LineMessage::Kind::Information);
    EXPECT_EQ(high.text, QStringLiteral("价格大于最高进价。最高进价：30"));
    EXPECT_EQ(Text(ds, "Price"), "31");   // only a warning
    // In English with English marks.
    TranslationLanguage() = 1;
    ds.setValue(QStringLiteral("Price"), 32);
    // The text is fetched while the language is switched and compared after it is set back. The
    // language is shared state, and the Chinese text expected further down depends on the reset.
    const QString english = buyOrder.valueChanged(QStringLiteral("Price")).text;
    TranslationLanguage() = 0;
    EXPECT_EQ(english, QStringLiteral("The price is above the highest purchase price. Highest purchase price: 30"));

    // The line changes to G3, whose DiscountFlag is 1. Unlike the price warning, this message
    // comes with a correction: the discount of 80 goes back to 100 and the price stays at 10.
    Fill(ds, {{"GoodsNo", "G3"}, {"OrigPrice", "10"}, {"Price", "10"}, {"Discount", "80"}});
    const LineMessage noDiscount = buyOrder.valueChanged(QStringLiteral("Discount"));
    EXPECT_EQ(noDiscount.text, QStringLiteral("该商品为非折扣商品，不能打折扣！"));
    EXPECT_EQ(Text(ds, "Discount"), "100");
    EXPECT_EQ(Text(ds, "Price"), "10");
}

} // namespace
