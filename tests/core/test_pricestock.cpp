#include "PriceStock.h"

#include "SqlUtil.h"
#include "TestServer.h"

#include <gtest/gtest.h>

inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toString().toStdString();
}

namespace {

Decimal D(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// A small set of goods, stores and documents with known prices and stock.
class PriceStock : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        if (HasFatalFailure())
            return;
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

struct PriceCase {
    const char* name;
    int kind;
    const char* partner;
    const char* goods;
    const char* expected;
};

void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoodsPrices : public PriceStock, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(GoodsPrices, ByKind)
{
    const PriceCase& c = GetParam();
    EXPECT_EQ(GetGoodsPrice(QString::fromLatin1(c.partner), QString::fromLatin1(c.goods), c.kind), D(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodsPrices, ::testing::Values(
    PriceCase{"CostPrice", gpCostPrice, "", "G1", "12.3456"},
    PriceCase{"CostPriceIgnoresPartner", gpCostPrice, "S1", "G1", "12.3456"},
    PriceCase{"NullCostPrice", gpCostPrice, "", "G2", "0"},
    PriceCase{"CostOfUnknownGoods", gpCostPrice, "", "G9", "0"},
    // Latest goods received.
    PriceCase{"LastBuyOfSupplier", gpLastBuyPrice, "S1", "G1", "11.25"},
    PriceCase{"LastBuyOfOtherSupplier", gpLastBuyPrice, "S2", "G1", "9.5"},
    PriceCase{"LastBuyOfAnySupplier", gpLastBuyPrice, "", "G1", "11.25"},
    PriceCase{"LastBuyNeverReceived", gpLastBuyPrice, "", "G2", "0"},
    PriceCase{"LastBuyUnknownSupplier", gpLastBuyPrice, "S9", "G1", "0"},
    PriceCase{"LastBuyNullPriceCountsAsZero", gpLastBuyPrice, "S1", "G4", "0"},
    PriceCase{"LastBuyDocumentWithoutDateNotLatest", gpLastBuyPrice, "S3", "G1", "0"},
    // Extremes skip 0 and null prices.
    PriceCase{"MaxBuyAny", gpMaxBuyPrice, "", "G1", "99"},
    PriceCase{"MaxBuyOfSupplier", gpMaxBuyPrice, "S1", "G1", "11.75"},
    PriceCase{"MaxBuyOfOtherSupplier", gpMaxBuyPrice, "S2", "G1", "15"},
    PriceCase{"MinBuyAny", gpMinBuyPrice, "", "G1", "0.01"},
    PriceCase{"MinBuyOfSupplierSkipsZero", gpMinBuyPrice, "S1", "G1", "10"},
    PriceCase{"MinBuyOfOtherSupplierSkipsNull", gpMinBuyPrice, "S2", "G1", "0.01"},
    PriceCase{"MinBuyOnlyZeroAndNull", gpMinBuyPrice, "", "G4", "0"},
    PriceCase{"MaxBuyOnlyZeroAndNull", gpMaxBuyPrice, "S1", "G4", "0"},
    PriceCase{"MaxBuyNeverReceived", gpMaxBuyPrice, "", "G2", "0"},
    // Latest goods delivered and sales extremes.
    PriceCase{"LastSaleOfCustomer", gpLastSalePrice, "C1", "G1", "30"},
    PriceCase{"LastSaleOfOtherCustomer", gpLastSalePrice, "C2", "G1", "35"},
    PriceCase{"LastSaleOfAnyCustomer", gpLastSalePrice, "", "G1", "35"},
    PriceCase{"LastSaleNeverDelivered", gpLastSalePrice, "C1", "G2", "0"},
    PriceCase{"MaxSaleAny", gpMaxSalePrice, "", "G1", "35"},
    PriceCase{"MaxSaleOfCustomer", gpMaxSalePrice, "C1", "G1", "30"},
    PriceCase{"MinSaleAny", gpMinSalePrice, "", "G1", "27"},
    PriceCase{"MinSaleOfCustomerSkipsZero", gpMinSalePrice, "C2", "G1", "35"},
    PriceCase{"MinSaleOnlyNull", gpMinSalePrice, "C1", "G4", "0"},
    // Limits.
    PriceCase{"BuyLimit", gpBuyPriceLimit, "", "G1", "20"},
    PriceCase{"BuyLimitNull", gpBuyPriceLimit, "", "G2", "0"},
    PriceCase{"SaleLimit", gpSalePriceLimit, "", "G3", "5.5"},
    PriceCase{"SaleLimitNull", gpSalePriceLimit, "", "G1", "0"},
    PriceCase{"SaleLimitUnknownGoods", gpSalePriceLimit, "", "G9", "0"},
    PriceCase{"KindZero", 0, "", "G1", "0"},
    PriceCase{"KindTen", 10, "", "G1", "0"},
    // Values are bound, never pasted.
    PriceCase{"QuotedPartner", gpMaxBuyPrice, "S1' or '1'='1", "G1", "0"},
    PriceCase{"UnquotedPartner", gpMinBuyPrice, "0 or 1=1", "G1", "0"},
    PriceCase{"QuotedGoods", gpCostPrice, "", "G1' or GoodsNo='G3", "0"}));

struct StockCase {
    const char* name;
    const char* store;
    const char* goods;
    const char* expected;
};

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

TEST_F(PriceStock, StockOfAnEmptyTableIsZero)
{
    ExecPlain(db(), QStringLiteral("delete from CKCurrStore"));
    EXPECT_EQ(GetStockQuantity(QString(), QString()), Decimal());
    EXPECT_EQ(GetStockQuantity(QStringLiteral("W1"), QStringLiteral("G1")), Decimal());
}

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

} // namespace
