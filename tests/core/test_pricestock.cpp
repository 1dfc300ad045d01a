/*
 * Checks prices, stock sums, goods flags and the masking of cost columns against a small account
 * set with known figures. PriceStock fills the tables before a test, and tables of cases then
 * compare what the look-up functions return with numbers worked out from those rows, so one
 * changed row can shift several expected values. CostMask builds on the same rows, adds operators
 * with different rights and opens a data set on the goods. Its tests name the operator in the
 * globals first, then mask fields and read them back as display text or stored value.
 */
#include "DataRoutines.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "Globals.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <gtest/gtest.h>
#include <utility>
#include "TestHelpers.h"

// GoogleTest prints a Decimal through this overload, so a failed comparison shows the number as
// text.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toString().toStdString();
}

namespace {

// A small set of goods, stores and documents with known prices and stock.
class PriceStock : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts would still run on an account set that is not ready.
        if (HasFatalFailure())
            return;
        // The rows are chosen to tell similar answers apart. R5 holds the highest price of S2 (15)
        // but is its oldest document, R2 and R3 fall on the same day, R8 has the highest price of
        // G1 (99) but no date, and D4 is the latest document of C1 but holds no G1. Zero and null
        // prices stand beside real ones.
        const char* script[] = {
            "insert into JBGoods(GoodsNo, GoodsCode, GoodsName, CostPrice, MaxBPrice, MinSPrice, "
            "StopFlag, DiscountFlag, StoreFlag, CombineFlag, NewFlag) values "
            "('G1', '00001', 'Goods 1', 12.3456, 20, null, 0, 1, 0, 0, 0), "
            "('G2', '00002', 'Goods 2', null, null, null, 0, 0, 0, 0, 0), "
            "('G3', '00003', 'Goods 3', 0, 0, 5.5, 1, 0, 1, null, 2), "
            "('G4', '00004', 'Goods 4', 3, null, null, 0, 0, 0, 0, 1)",
            "insert into JBStore(StoreNo, StoreCode, StoreName) values ('W1', '001', 'Store 1'), "
            "('W2', '002', 'Store 2'), ('W3', '003', 'Store 3')",
            // Goods received of G1 and G4.
            "insert into CKJHCheck(OrderNo, OrderDate, SupplierNo) values "
            "('R1', '2026-01-05', 'S1'), ('R2', '2026-02-10', 'S2'), ('R3', '2026-02-10 08:00', 'S1'), "
            "('R5', '2025-12-31', 'S2'), ('R6', '2026-01-20', 'S2'), ('R7', '2026-03-01', 'S1'), "
            "('R8', null, 'S3')",
            "insert into CKJHCheckDetail(OrderNo, SerialNo, GoodsNo, Price) values "
            "('R1', 1, 'G1', 10), ('R1', 2, 'G1', 0), "
            "('R2', 1, 'G1', 9.5), ('R2', 2, 'G1', null), "
            "('R3', 1, 'G1', 11.25), ('R3', 2, 'G1', 11.75), ('R3', 3, 'G3', 4), "
            "('R5', 1, 'G1', 15), "
            "('R6', 1, 'G1', 0.01), "
            "('R7', 1, 'G4', 0), ('R7', 2, 'G4', null), "
            "('R8', 1, 'G1', 99)",
            // Goods delivered of G1.
            "insert into CKXSCheck(OrderNo, OrderDate, ClientNo) values "
            "('D1', '2026-03-01', 'C1'), ('D2', '2026-03-05', 'C2'), ('D3', '2026-02-01', 'C1'), "
            "('D4', '2026-03-05', 'C1')",
            "insert into CKXSCheckDetail(OrderNo, SerialNo, GoodsNo, Price) values "
            "('D1', 1, 'G1', 30), ('D1', 2, 'G1', 28.5), "
            "('D2', 1, 'G1', 35), ('D2', 2, 'G1', 0), "
            "('D3', 1, 'G1', 27), "
            "('D4', 1, 'G4', null)",
            "insert into CKCurrStore(GoodsNo, StoreNo, Quantity) values "
            "('G1', 'W1', 10.5), ('G1', 'W2', -2.25), ('G2', 'W1', 4), ('G3', 'W2', 0.0001)",
        };
        for (const char* sql : script)
            ExecPlain(db(), QString::fromLatin1(sql));
    }
};

// The partner is a supplier for the buying kinds and a customer for the sales kinds; an empty one
// means any partner. The kind is a plain int so that values outside the known kinds, 0 and 10, can
// be passed too.
struct PriceCase {
    const char* name;
    int kind;
    const char* partner;
    const char* goods;
    const char* expected;
};

// For S1 the latest receipt of G1 is R3, whose lines cost 11.25 and 11.75: the last price is that
// of the first line, the maximum is 11.75, and the minimum is 10 from R1, whose second line of 0
// is skipped. R8 has no date, so its 99 counts for the maximum but not as a last price. C1 last
// bought G1 at 30 on D1, because the later D4 holds only G4.
const PriceCase kPriceCases[] = {
    {"CostPrice", gpCostPrice, "", "G1", "12.3456"},
    {"CostPriceIgnoresPartner", gpCostPrice, "S1", "G1", "12.3456"},
    {"NullCostPrice", gpCostPrice, "", "G2", "0"},
    {"CostOfUnknownGoods", gpCostPrice, "", "G9", "0"},
    // Latest goods received.
    {"LastBuyOfSupplier", gpLastBuyPrice, "S1", "G1", "11.25"},
    {"LastBuyOfOtherSupplier", gpLastBuyPrice, "S2", "G1", "9.5"},
    {"LastBuyOfAnySupplier", gpLastBuyPrice, "", "G1", "11.25"},
    {"LastBuyNeverReceived", gpLastBuyPrice, "", "G2", "0"},
    {"LastBuyUnknownSupplier", gpLastBuyPrice, "S9", "G1", "0"},
    {"LastBuyNullPriceCountsAsZero", gpLastBuyPrice, "S1", "G4", "0"},
    {"LastBuyDocumentWithoutDateNotLatest", gpLastBuyPrice, "S3", "G1", "0"},
    // Extremes skip 0 and null prices.
    {"MaxBuyAny", gpMaxBuyPrice, "", "G1", "99"},
    {"MaxBuyOfSupplier", gpMaxBuyPrice, "S1", "G1", "11.75"},
    {"MaxBuyOfOtherSupplier", gpMaxBuyPrice, "S2", "G1", "15"},
    {"MinBuyAny", gpMinBuyPrice, "", "G1", "0.01"},
    {"MinBuyOfSupplierSkipsZero", gpMinBuyPrice, "S1", "G1", "10"},
    {"MinBuyOfOtherSupplierSkipsNull", gpMinBuyPrice, "S2", "G1", "0.01"},
    {"MinBuyOnlyZeroAndNull", gpMinBuyPrice, "", "G4", "0"},
    {"MaxBuyOnlyZeroAndNull", gpMaxBuyPrice, "S1", "G4", "0"},
    {"MaxBuyNeverReceived", gpMaxBuyPrice, "", "G2", "0"},
    // Latest goods delivered and sales extremes.
    {"LastSaleOfCustomer", gpLastSalePrice, "C1", "G1", "30"},
    {"LastSaleOfOtherCustomer", gpLastSalePrice, "C2", "G1", "35"},
    {"LastSaleOfAnyCustomer", gpLastSalePrice, "", "G1", "35"},
    {"LastSaleNeverDelivered", gpLastSalePrice, "C1", "G2", "0"},
    {"MaxSaleAny", gpMaxSalePrice, "", "G1", "35"},
    {"MaxSaleOfCustomer", gpMaxSalePrice, "C1", "G1", "30"},
    {"MinSaleAny", gpMinSalePrice, "", "G1", "27"},
    {"MinSaleOfCustomerSkipsZero", gpMinSalePrice, "C2", "G1", "35"},
    {"MinSaleOnlyNull", gpMinSalePrice, "C1", "G4", "0"},
    // Limits.
    {"BuyLimit", gpBuyPriceLimit, "", "G1", "20"},
    {"BuyLimitNull", gpBuyPriceLimit, "", "G2", "0"},
    {"SaleLimit", gpSalePriceLimit, "", "G3", "5.5"},
    {"SaleLimitNull", gpSalePriceLimit, "", "G1", "0"},
    {"SaleLimitUnknownGoods", gpSalePriceLimit, "", "G9", "0"},
    {"KindZero", 0, "", "G1", "0"},
    {"KindTen", 10, "", "G1", "0"},
    // Values are bound, never pasted.
    {"QuotedPartner", gpMaxBuyPrice, "S1' or '1'='1", "G1", "0"},
    {"UnquotedPartner", gpMinBuyPrice, "0 or 1=1", "G1", "0"},
    {"QuotedGoods", gpCostPrice, "", "G1' or GoodsNo='G3", "0"}};

// One account set for the whole table: the cases only read.
TEST_F(PriceStock, GoodsPricesByKind)
{
    for (const PriceCase& c : kPriceCases) {
        // Puts the name of the case into a failure message; the EXPECT below lets the remaining
        // cases run on.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetGoodsPrice(QString::fromLatin1(c.partner), QString::fromLatin1(c.goods), c.kind), D(c.expected));
    }
}

// An empty store or goods leaves that condition out of the sum.
struct StockCase {
    const char* name;
    const char* store;
    const char* goods;
    const char* expected;
};

// The four stock rows give 10.5 - 2.25 + 4 + 0.0001 = 12.2501 in all, 10.5 + 4 = 14.5 for W1 and
// 10.5 - 2.25 = 8.25 for G1. Negative stock is kept as it is. The quoted texts must give 0; a
// total of 12.2501 would mean the text had become part of the condition.
TEST_F(PriceStock, StockSumsByStoreAndGoods)
{
    const StockCase cases[] = {
        {"Everything", "", "", "12.2501"},
        {"Store", "W1", "", "14.5"},
        {"StoreWithoutRows", "W3", "", "0"},
        {"Goods", "", "G1", "8.25"},
        {"GoodsWithoutRows", "", "G4", "0"},
        {"Both", "W1", "G1", "10.5"},
        {"BothNegative", "W2", "G1", "-2.25"},
        {"BothWithoutRow", "W2", "G2", "0"},
        {"QuotedStore", "W1' or '1'='1", "", "0"},
        {"QuotedGoods", "", "G1' or '1'='1", "0"},
    };
    for (const StockCase& c : cases)
        EXPECT_EQ(GetStockQuantity(QString::fromLatin1(c.store), QString::fromLatin1(c.goods)), D(c.expected))
            << c.name;
}

// With no rows left, both the overall sum and one store and goods pair must come back as zero, not
// as an error.
TEST_F(PriceStock, StockOfAnEmptyTableIsZero)
{
    ExecPlain(db(), QStringLiteral("delete from CKCurrStore"));
    EXPECT_EQ(GetStockQuantity(QString(), QString()), Decimal());
    EXPECT_EQ(GetStockQuantity(QStringLiteral("W1"), QStringLiteral("G1")), Decimal());
}

// G3 covers the odd values: its CombineFlag is null and its NewFlag is 2, and both read as not
// set, while G4 with NewFlag 1 reads as new. Unknown goods and the kinds 0 and 6 give false as
// well.
TEST_F(PriceStock, GoodsFlags)
{
    struct FlagCase {
        const char* goods;
        int kind;
        bool expected;
    };
    const FlagCase cases[] = {
        {"G3", gfStop, true},     {"G3", gfDiscount, false}, {"G3", gfStore, true},
        {"G3", gfCombine, false}, {"G3", gfNew, false},      {"G1", gfDiscount, true},
        {"G1", gfStop, false},    {"G4", gfNew, true},       {"G9", gfStop, false},
        {"G3", 0, false},         {"G3", 6, false},          {"G3' or '1'='1", gfStop, false},
    };
    for (const FlagCase& c : cases)
        EXPECT_EQ(GoodsFlagSet(QString::fromLatin1(c.goods), c.kind), c.expected) << c.goods << " kind " << c.kind;
}

TEST_F(PriceStock, HostileTextIsPlainData)
{
    // G1's prices for a partner nobody has: the goods' own columns, and no document price.
    const std::pair<int, const char*> unknownPartner[] = {
        {gpCostPrice, "12.3456"},  {gpLastBuyPrice, "0"},  {gpMaxBuyPrice, "0"},
        {gpMinBuyPrice, "0"},      {gpLastSalePrice, "0"}, {gpMaxSalePrice, "0"},
        {gpMinSalePrice, "0"},     {gpBuyPriceLimit, "20"}, {gpSalePriceLimit, "0"},
    };
    for (const QString& bad : testsupport::InjectionStrings()) {
        SCOPED_TRACE(bad.toStdString());
        for (const auto& [kind, expected] : unknownPartner) {
            // A hostile partner is just a partner nobody has.
            EXPECT_EQ(GetGoodsPrice(bad, QStringLiteral("G1"), kind), D(expected)) << kind;
            // As a goods number the text matches no goods, so even the kinds read from the goods'
            // own columns fall to zero.
            EXPECT_EQ(GetGoodsPrice(QString(), bad, kind), Decimal()) << kind;
        }
        EXPECT_EQ(GetStockQuantity(bad, QString()), Decimal());
        EXPECT_EQ(GetStockQuantity(QString(), bad), Decimal());
        EXPECT_EQ(GetStockQuantity(bad, bad), Decimal());
        EXPECT_FALSE(GoodsFlagSet(bad, gfStop));
    }
    // One user and an unchanged stock total show that none of the texts ran as a statement on
    // these two tables.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBUser")).toInt(), 1);
    EXPECT_EQ(GetStockQuantity(QString(), QString()), D("12.2501"));
}

// Operators with and without the right to see cost prices.
class CostMask : public PriceStock {
protected:
    // Sets up three operators: T02 without any right, T03 as a system user, and T04 with a grant.
    // The grant needs three rows that fit together: module 9301, right type 9401 and the XTOPRight
    // row that joins them to T04.
    void SetUp() override
    {
        PriceStock::SetUp();
        if (HasFatalFailure())
            return;
        ExecPlain(db(), QStringLiteral(
            "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
            "('T02', 'clerk', 'Clerk', '', 0), ('T03', 'boss', 'Boss', '', 1), ('T04', 'keeper', 'Keeper', '', 0)"));
        ExecPlain(db(), QStringLiteral("insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values "
                                       "(9301, 'CostPriceView', 'Cost', 0)"));
        ExecPlain(db(), QStringLiteral("insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values "
                                       "(9401, 'View', 'Browse')"));
        ExecPlain(db(), QStringLiteral("insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T04', 9401, 9301)"));
        // The order matters to the tests: row 0 is G1 with cost 12.3456 and limit 20, row 1 is G4
        // with cost 3 and a null limit.
        OpenDataSet(ds, QStringLiteral("select GoodsNo, GoodsName, CostPrice, MaxBPrice, MinSPrice from JBGoods "
                                       "where GoodsNo in ('G1', 'G4') order by GoodsNo"));
    }
    // Call it before MaskCostFields, which decides by the operator named here.
    void loginAs(const char* no, const char* code)
    {
        GOperatorNo = QString::fromLatin1(no);
        GOperatorCode = QString::fromLatin1(code);
    }
    // Reads a cell as a grid would show it, through a model on the data set, so the display format
    // is applied.
    QString shown(int row, const char* field)
    {
        DataSetModel model(&ds);
        return model.data(model.index(row, ds.fieldIndex(QString::fromLatin1(field)))).toString();
    }
    DataSet ds;
};

TEST_F(CostMask, WithoutTheRightCostsReadAsterisks)
{
    loginAs("T02", "clerk");
    // The lower-case name must still find CostPrice, and the empty name in the middle must not
    // keep MaxBPrice from being masked.
    MaskCostFields(ds, QStringLiteral("costprice"), QString(), QStringLiteral("MaxBPrice"));
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex(QStringLiteral("CostPrice"))).displayFormat, QStringLiteral("******"));
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex(QStringLiteral("MaxBPrice"))).displayFormat, QStringLiteral("******"));
    EXPECT_TRUE(ds.fieldDef(ds.fieldIndex(QStringLiteral("MinSPrice"))).displayFormat.isEmpty());
    EXPECT_EQ(shown(0, "CostPrice"), QStringLiteral("******"));
    EXPECT_EQ(shown(1, "MaxBPrice"), QString());   // a null shows nothing either way
    // The values stay usable for totals.
    DataSetModel model(&ds);
    // The footer adds the real values behind the asterisks: 12.3456 + 3 = 15.3456.
    model.setSumFields({QStringLiteral("CostPrice")});
    EXPECT_EQ(model.footerSum(QStringLiteral("CostPrice")), D("15.3456"));
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("CostPrice")).asDecimal(), D("12.3456"));
}

TEST_F(CostMask, WithTheRightOrAsSystemUserCostsShow)
{
    // T04 passes by its grant, T03 by SystemFlag alone, since it has no row in XTOPRight.
    for (auto [no, code] : {std::pair{"T04", "keeper"}, std::pair{"T03", "boss"}}) {
        SCOPED_TRACE(code);
        loginAs(no, code);
        MaskCostFields(ds, QStringLiteral("CostPrice"), QStringLiteral("MaxBPrice"));
        EXPECT_EQ(ds.fieldDef(ds.fieldIndex(QStringLiteral("CostPrice"))).displayFormat, QStringLiteral("0.###"));
        // The format shows at most three decimals, so 12.3456 is rounded to 12.346 and 20 stays
        // without a decimal point.
        EXPECT_EQ(shown(0, "CostPrice"), QStringLiteral("12.346"));
        EXPECT_EQ(shown(0, "MaxBPrice"), QStringLiteral("20"));
    }
}

TEST_F(CostMask, TextAndMissingFieldsAreLeftAlone)
{
    // T02 lacks the right, so a numeric cost field would be masked here; the text field stays
    // readable because of its type, and the unknown name is passed over.
    loginAs("T02", "clerk");
    MaskCostFields(ds, QStringLiteral("GoodsName"), QStringLiteral("NoSuchField"), QString());
    EXPECT_TRUE(ds.fieldDef(ds.fieldIndex(QStringLiteral("GoodsName"))).displayFormat.isEmpty());
    EXPECT_EQ(shown(0, "GoodsName"), QStringLiteral("Goods 1"));
}

} // namespace
