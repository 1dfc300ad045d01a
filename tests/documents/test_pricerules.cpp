// Price proposals by the account set's price modes, against a fresh account set.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/LineArithmetic.h"
#include "posting/PriceRules.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Checks which price a goods line is offered for a purchase, a sale or a transfer, and what that
// price then does to the line. SetUp stores goods, partners, past orders and one registry row,
// each price distinct enough to show which source was used. withModes builds the session that
// picks the price mode, and the tests call the price functions with it directly or through
// SetLinePrices on a line with hooked arithmetic. Account number 7 must stay the same in the
// registry row and in withModes, or the cost factor is not found.
class PriceRules : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // G1's receipts from S1 cost 6, 5 and 4: a result of 5 would mean the lower number won the
        // tie, 4 that the earlier date did. G2 has only a cost and one receipt from S0, which
        // leaves the fallbacks nothing else to find.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BRefPrice, SRefPrice, BPriceLevel2, SPriceLevel3, CostPrice) "
                  "values ('G1', 'g1', 'one', 7, 15, 8, 16, 10), ('G2', 'g2', 'two', 0, 0, 0, 0, 10);"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, PriceLevel) values "
                  "('S1', 's1', 'level two', 2), ('S0', 's0', 'no level', 0);"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, PriceLevel) values ('C1', 'c1', 'level three', 3);"
                  // Two receipts of S1 at one moment: the higher number's price counts.
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo) values "
                  "('JH-0001', '2026-12-01 10:00', 'S1'), ('JH-0002', '2026-12-01 10:00', 'S1'), "
                  "('JH-0003', '2026-11-01 10:00', 'S1'), ('JH-0004', '2026-11-01', 'S0');"
                  "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Price) values "
                  "('JH-0002', 1, 'G1', 6), ('JH-0001', 1, 'G1', 5), ('JH-0003', 1, 'G1', 4), ('JH-0004', 1, 'G2', 3);"
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo) values ('XS-0001', '2026-12-02', 'C1');"
                  "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Price) values ('XS-0001', 1, 'G1', 21);");
        testsupport::OwnConnection registry(registryDb);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the factor row.
        ASSERT_TRUE(registry.ok());
        ExecPlain(registry.db(), "insert into AccountInfo (AccountNo, AccountName, DBName, CPriceX, CPriceY) "
                                 "values (7, 'prices', 'prices_db', 1.2, null)");
    }
    // Only the registry row is chosen by accountNo; goods and history still come from this account
    // set, so 99 stands for a set that is not registered.
    Session withModes(int buy, int sale, int accountNo = 7) const
    {
        Session s = session();
        s.options.accountNo = accountNo;
        s.options.buyPriceType = buy;
        s.options.salePriceType = sale;
        return s;
    }
};

// partner is a supplier in the purchase table and a client in the sale table. price is compared as
// normalized text, so write "12", not "12.0".
struct ModeCase {
    const char* name;
    int mode;
    const char* partner;
    const char* goods;
    const char* price;
};

TEST_F(PriceRules, PurchaseModesAndFallbacks)
{
    // Mode 1 does not fall back: S0 never delivered G1, so it gives 0 although the reference is 7.
    // Mode 2 tries the level price, then the reference, then that supplier's own last price: S0
    // gets 3 for G2, while S1, which never delivered it, gets 0.
    const ModeCase cases[] = {
        {"reference", 0, "S1", "G1", "7"},
        {"last price, higher number of one date", 1, "S1", "G1", "6"},
        {"last price, never delivered", 1, "S0", "G1", "0"},
        {"level", 2, "S1", "G1", "8"},
        {"level 0 falls back to the reference", 2, "S0", "G1", "7"},
        {"no level, no reference: the last price", 2, "S0", "G2", "3"},
        {"no level, no reference, no history", 2, "S1", "G2", "0"},
        {"no supplier", 2, "", "G1", "7"},
        {"cost × CPriceX 1.2", 3, "S1", "G1", "12"},
        {"any other mode is the cost mode", 9, "S1", "G1", "12"},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(GetBuyPrice(withModes(c.mode, 0), QString::fromLatin1(c.partner), QString::fromLatin1(c.goods))
                      .toNormalizedString(),
                  QString::fromLatin1(c.price))
            << c.name;
}

TEST_F(PriceRules, SaleModes)
{
    const ModeCase cases[] = {
        {"reference", 0, "C1", "G1", "15"},
        {"last sale price", 1, "C1", "G1", "21"},
        {"level 3", 2, "C1", "G1", "16"},
        {"cost × null CPriceY counts as 1", 3, "C1", "G1", "10"},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(GetSalePrice(withModes(0, c.mode), QString::fromLatin1(c.partner), QString::fromLatin1(c.goods))
                      .toNormalizedString(),
                  QString::fromLatin1(c.price))
            << c.name;
}

// The factor is read at each proposal, so a change takes effect at once; an account
// set without its registry row proposes 0.
TEST_F(PriceRules, CostFactorReadAtEachProposal)
{
    EXPECT_EQ(GetCostBuyPrice(withModes(3, 3), "G1").toNormalizedString(), "12");
    {
        testsupport::OwnConnection registry(registryDb);
        ExecPlain(registry.db(), "update AccountInfo set CPriceX = null where AccountNo = 7");
    }
    EXPECT_EQ(GetCostBuyPrice(withModes(3, 3), "G1").toNormalizedString(), "10");
    // A missing row differs from a null factor: the null counts as 1 and gives the cost 10, the
    // missing row gives 0.
    EXPECT_EQ(GetCostBuyPrice(withModes(3, 3, 99), "G1").toNormalizedString(), "0");
}

// The proposal goes through the line's field signals: hooked arithmetic follows.
TEST_F(PriceRules, LineProposalRunsTheArithmetic)
{
    DataSet ds;
    for (const char* f : {"OrigPrice", "Price", "UnitPrice", "LastPrice", "Quantity", "BuyAmount", "TaxRate",
                          "TaxAmount", "Amount", "Discount", "UnitRate"})
        ds.addField(QString::fromLatin1(f), FieldKind::Decimal, 18, 4);
    ds.createDataSet();
    ds.append();
    {
        FieldSignalHold hold(ds);
        // Set before hook(), so the arithmetic first runs on the proposal. Quantity 2 makes
        // BuyAmount twice the price, 2 × 6 = 12.
        ds.setValue("Quantity", 2);
        ds.setValue("UnitRate", 1);
    }
    LineArithmetic a(ds, db(), {});
    a.hook();

    SetLinePrices(withModes(1, 1), ds, PriceProposal::Purchase, "S1", "G1");
    EXPECT_EQ(ds.value("OrigPrice").value<Decimal>().toNormalizedString(), "6");
    EXPECT_EQ(ds.value("Price").value<Decimal>().toNormalizedString(), "6");
    EXPECT_EQ(ds.value("UnitPrice").value<Decimal>().toNormalizedString(), "6");
    EXPECT_EQ(ds.value("LastPrice").value<Decimal>().toNormalizedString(), "6");
    EXPECT_EQ(ds.value("BuyAmount").value<Decimal>().toNormalizedString(), "12");
    EXPECT_EQ(ds.value("Discount").value<Decimal>().toNormalizedString(), "100");

    // Sales: the customer's own last sale price, not a supplier's purchase price.
    SetLinePrices(withModes(0, 0), ds, PriceProposal::Sale, "C1", "G1");
    EXPECT_EQ(ds.value("Price").value<Decimal>().toNormalizedString(), "15");
    // LastPrice comes from the history even though mode 0 takes Price from the reference.
    EXPECT_EQ(ds.value("LastPrice").value<Decimal>().toNormalizedString(), "21");
    EXPECT_EQ(ds.value("BuyAmount").value<Decimal>().toNormalizedString(), "30");

    // A transfer: the sale reference price, nothing else.
    ds.setValue("OrigPrice", QVariant());
    // The sale left 21 here; without clearing, the null checks below could not show that a
    // transfer leaves both fields alone.
    ds.setValue("LastPrice", QVariant());
    SetLinePrices(withModes(0, 0), ds, PriceProposal::SaleReference, "", "G1");
    EXPECT_EQ(ds.value("Price").value<Decimal>().toNormalizedString(), "15");
    EXPECT_TRUE(ds.value("OrigPrice").isNull());
    EXPECT_TRUE(ds.value("LastPrice").isNull());

    // G2's reference prices are 0, so a Price still at 15 shows that None wrote nothing.
    SetLinePrices(withModes(0, 0), ds, PriceProposal::None, "", "G2");
    EXPECT_EQ(ds.value("Price").value<Decimal>().toNormalizedString(), "15");
}

} // namespace
