// The daily close of counter sales, the delete of a counter sale and the top-ups of
// stored-value cards over a fresh account set: goods G1 (cost 6) and G2 (cost 3),
// stores W1 and W2, guides E1 and E2, 100 of G1 and G2 in W1 and of G1 in W2, and the
// seeded retail account of code "003".
#include "DbError.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "countersales/CounterSaleService.h"
#include "countersales/DayCloseService.h"
#include "countersales/TopUpService.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

// One row of QTSaleOrderDetail. The figures are text, so they reach PostgreSQL through a cast to
// numeric without passing through a double. The amount is stored as given, not worked out from
// quantity and price, so a case has to keep the three consistent. A negative quantity makes the
// line a return, with a negative amount.
struct Line {
    const char* goods;
    const char* quantity;
    const char* price;
    const char* discount;   // nullptr: none
    const char* amount;
};

// A counter sale as the counter would have stored it. The lines may be empty, which the close has
// to cope with, and the adjust is the rounding-off taken from what the customer pays: 20 with an
// adjust of 0.5 brings 19.50. The cases fill it by position, so the order of the fields matters.
struct Sale {
    const char* no;
    const char* date;
    const char* store;      // nullptr: sold without a store
    const char* guide;      // nullptr: sold without a guide
    const char* adjust;
    std::vector<Line> lines;
};

// Drives the services straight against the database: the helpers write counter sales and read
// stock and account back as text with two decimals, so expectations are plain strings such as
// "97.00". Several tests run more than one close on the same account set and therefore depend on
// what the earlier close left.
class DayClose : public EngineAccountSetTest {
protected:
    // The two costs differ so that a summed delivery cost tells which goods went out. G2 gets no
    // stock row in W2 on purpose: selling it there is how the cases drive stock below zero. The
    // account starts at 1000 so that a return has something to pay out of and each change shows as
    // a difference.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                  "('G1', 'g1', 'goods one', 6), ('G2', 'g2', 'goods two', 3);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop one'), ('W2', 'w2', 'shop two');"
                  "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E1', 'e1', 'guide one'), "
                  "('E2', 'e2', 'guide two');"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W1', 100), ('G2', 'W1', 100), "
                  "('G1', 'W2', 100);"
                  "update JBAccountDetail set Amount = 1000 where AccSubjectCode = '003'");
    }
    // Builds a new session at each call, so a test can change its options without touching
    // another's. The flag decides whether a close may take stock below zero; by default it may
    // not.
    Session desk(bool minusStorage = false) const
    {
        Session s = operatorSession(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("clerk"));
        s.orgCode = QStringLiteral("1111");
        s.options.minusStorage = minusStorage;
        return s;
    }
    // Takes the connection as a parameter because the tests with threads write on a connection of
    // their own. A null store or guide is stored as SQL null, while "" stays an empty string; the
    // store checks need both forms.
    void write(QSqlDatabase& on, const Sale& s)
    {
        // The Memo 'x' is a marker: a closed sale ends with an empty Memo, so an 'x' found later
        // shows that the close left the row alone. TotalFlag is not set here, so the sale starts
        // with whatever the table gives it, which the close must take as open.
        ExecQuery(on,
                  "insert into QTSaleORder (OrderNo, OrderDate, StoreNo, EmployeeNo, AdjustAmount, Memo) "
                  "values (?, cast(? as timestamp), ?, ?, cast(? as numeric), 'x')",
                  {s.no, s.date, s.store ? QVariant(s.store) : QVariant(QMetaType::fromType<QString>()), s.guide ? QVariant(s.guide) : QVariant(QMetaType::fromType<QString>()), s.adjust});
        // Lines are numbered from 1 in the order given. Their CKPrice and CKAmount are stored as
        // 1, which matches neither goods' cost, so a delivery cost merely copied from the lines
        // would miss the expected sums.
        int serial = 0;
        for (const Line& l : s.lines)
            ExecQuery(on,
                      "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount, CKPrice, "
                      "CKAmount) values (?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                      "cast(? as numeric), 1, 1)",
                      {s.no, ++serial, l.goods, l.quantity, l.price,
                       l.discount ? QVariant(l.discount) : QVariant(QMetaType::fromType<QString>()), l.amount});
    }
    // Returns the first value of the query as text. A null comes back as an empty string and can't
    // be told from an empty text, so queries that may find nothing wrap their result in coalesce.
    QString text(const char* sql, const QVariantList& values = {})
    {
        return ScalarQuery(db(), QString::fromUtf8(sql), values).toString();
    }
    // Goods without a row in the store read as "0.00" and not as an empty string; the refused case
    // relies on this for G2 in W2. The cast fixes two decimals, since the comparison is on text.
    QString stock(const QString& goods, const QString& store)
    {
        return text("select cast(coalesce(sum(Quantity), 0) as numeric(18,2)) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                    {goods, store});
    }
    QString account() { return text("select cast(Amount as numeric(18,2)) from JBAccountDetail where AccSubjectCode = '003'"); }
};

// One set of open sales and everything the close should leave behind. Account and stock are
// absolute figures, not changes, so they hold only if both are put back to their starting values
// before the case runs.
struct CloseCase {
    const char* name;
    std::vector<Sale> sales;
    bool minusStorage;
    bool ok;
    int salesOrders;
    int returnOrders;
    const char* account;    // retail account after the close (1000 before)
    std::vector<std::pair<QString, QString>> stock;   // "goods/store" -> quantity
    const char* orderLines; // XSOrderDetail as "goods qty origprice" joined by ';', ordered
    const char* deliveryCost;   // sum of the deliveries' CKAmount (signed by kind)
    const char* textHas;
};

// Runs each case from the same starting point and checks one close from all sides: the result, the
// stock, the account, the order lines, the delivery costs and the flags on the documents and on
// the counter sales.
TEST_F(DayClose, EdgeCases)
{
    // Worked figures: the first case costs 2 x 6 + 1 x 6 + 3 x 3 = 27 and brings 20 + 10 + 15 =
    // 45. The sale with a return brings 20 - 0.5 - 10 = 9.50 and costs 12 - 6 = 6. Merging gives 1
    // + 2 = 3 pieces at 10, with the one at 12 on its own line. A price of 8 at discount 80 goes
    // back to 8 / 0.80 = 10. In the refused case W1 has enough G1, yet its sale is held back too,
    // because one short store stops the whole close.
    const std::vector<CloseCase> cases = {
        {"two guides and a sale without one: three day orders",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "2", "10", nullptr, "20"}}},
          {"S2", "2026-12-01 10:00", "W1", "E2", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S3", "2026-12-01 11:00", "W1", nullptr, "0", {{"G2", "3", "5", nullptr, "15"}}}},
         false, true, 3, 0, "1045.00",
         {{"G1/W1", "97.00"}, {"G2/W1", "97.00"}},
         "G1 1 10.0000;G1 2 10.0000;G2 3 5.0000", "27.00", "完毕"},
        {"a sale and a return in one sale: rounding-off counted once",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0.5", {{"G1", "2", "10", nullptr, "20"}, {"G1", "-1", "10", nullptr, "-10"}}}},
         false, true, 1, 1, "1009.50",
         {{"G1/W1", "99.00"}},
         "G1 2 10.0000", "6.00", "完毕"},
        {"same goods at the same price merge, another price stays apart",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-01 17:00", "W1", "E1", "0", {{"G1", "2", "10", nullptr, "20"}}},
          {"S3", "2026-12-01 18:00", "W1", "E1", "0", {{"G1", "1", "12", nullptr, "12"}}}},
         false, true, 1, 0, "1042.00",
         {{"G1/W1", "96.00"}},
         "G1 1 12.0000;G1 3 10.0000", "24.00", "完毕"},
        {"discount 80 at price 8: undiscounted price 10; discount 0 counts as none",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "8", "80", "8"}, {"G2", "1", "5", "0", "5"}}}},
         false, true, 1, 0, "1013.00",
         {{"G1/W1", "99.00"}, {"G2/W1", "99.00"}},
         "G1 1 10.0000;G2 1 5.0000", "9.00", "完毕"},
        {"two days, two stores",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-02 09:00", "W2", "E1", "0.25", {{"G1", "4", "10", nullptr, "40"}}}},
         false, true, 2, 0, "1049.75",
         {{"G1/W1", "99.00"}, {"G1/W2", "96.00"}},
         "G1 1 10.0000;G1 4 10.0000", "30.00", "完毕"},
        {"negative stock refused: nothing posted, the sales stay open",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-01 09:00", "W2", "E1", "0", {{"G2", "1", "10", nullptr, "10"}}}},
         false, false, 0, 0, "1000.00",
         {{"G1/W1", "100.00"}, {"G2/W2", "0.00"}},
         "", "0", "goods two"},
        {"negative stock allowed",
         {{"S2", "2026-12-01 09:00", "W2", "E1", "0", {{"G2", "1", "10", nullptr, "10"}}}},
         true, true, 1, 0, "1010.00",
         {{"G2/W2", "-1.00"}},
         "G2 1 10.0000", "3.00", "完毕"},
        {"nothing open", {}, false, false, 0, 0, "1000.00", {{"G1/W1", "100.00"}}, "", "0", "没有汇总的零售数据"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed sales, stock and account would otherwise carry over into the next case and shift
        // its absolute figures. The number counters in JBBill are left to run on, which is why no
        // check in this test names a document number.
        ExecPlain(db(), "delete from QTSaleOrderDetail; delete from QTSaleORder; delete from XSOrderDetail; delete from XSOrder; "
                        "delete from XSReOrderDetail; delete from XSReOrder; delete from CKXSCheckDetail; delete from CKXSCheck; "
                        "delete from XSReceiveDetail; delete from XSReceive; delete from CKCurrStore; "
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W1', 100), ('G2', 'W1', 100), "
                        "('G1', 'W2', 100); update JBAccountDetail set Amount = 1000 where AccSubjectCode = '003'");
        for (const Sale& s : c.sales)
            write(db(), s);
        const DayCloseResult r = DayCloseService(desk(c.minusStorage)).close();
        EXPECT_EQ(r.ok, c.ok) << qPrintable(r.text);
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.textHas))) << qPrintable(r.text);
        EXPECT_EQ(r.salesOrders, c.salesOrders);
        EXPECT_EQ(r.returnOrders, c.returnOrders);
        EXPECT_EQ(account(), c.account);
        // The key "G1/W1" is split at the slash into goods and store.
        for (const auto& [key, qty] : c.stock)
            EXPECT_EQ(stock(key.section('/', 0, 0), key.section('/', 1, 1)), qty) << qPrintable(key);
        // Reads the lines of sales orders only, so the returned piece in the mixed case does not
        // appear. Sorting by goods and then quantity makes the text predictable: the single piece
        // at 12 comes before the three at 10.
        EXPECT_EQ(text("select coalesce(string_agg(GoodsNo || ' ' || cast(cast(Quantity as integer) as text) || ' ' || "
                       "cast(OrigPrice as text), ';' order by GoodsNo, Quantity), '') from XSOrderDetail"),
                  QString::fromUtf8(c.orderLines));
        // A return delivery (InOutTypeNo 2) stores its cost as a positive figure, so it has to be
        // subtracted here. Without the sign the mixed case would give 12 + 6 = 18 and not 6.
        EXPECT_EQ(Decimal::fromString(text("select coalesce(sum(case InOutTypeNo when 2 then -CKAmount else CKAmount end), 0) "
                                           "from CKXSCheck")),
                  Decimal::fromString(QString::fromUtf8(c.deliveryCost)));
        // Each day order, sale or return, brings exactly one delivery and one receipt, so a single
        // number serves all three counts. When the close refuses or finds nothing, it is 0 and the
        // checks prove that no document was left behind.
        const int orders = c.salesOrders + c.returnOrders;
        EXPECT_EQ(text("select count(*) from CKXSCheck where QTCloseFlag = 1 and CheckFlag = 1 and BillOrderNo = ''"),
                  QString::number(orders));
        EXPECT_EQ(text("select count(*) from XSReceive where QTCloseFlag = 1 and CheckFlag = 1"), QString::number(orders));
        EXPECT_EQ(text("select count(*) from XSOrder where QTCloseFlag = 1 and CheckFlag = 1 and FinishFlag = 1 and ClientNo = '0'")
                      .toInt() + text("select count(*) from XSReOrder where QTCloseFlag = 1").toInt(),
                  orders);
        // The receipts' settled amounts are what the account moved by.
        EXPECT_EQ(Decimal::fromString(text("select coalesce(sum(NowCollated), 0) from XSReceiveDetail")),
                  Decimal::fromString(QString::fromUtf8(c.account)) - Decimal(1000));
        // A close that went through flags every sale and empties its Memo; one that refused must
        // have flagged none. Since the sales were written with Memo 'x', an empty Memo can only
        // come from the close.
        EXPECT_EQ(text("select count(*) from QTSaleORder where TotalFlag = 1 and Memo = ''"),
                  QString::number(c.ok ? int(c.sales.size()) : 0));
        // Holds after a successful close and after a refused one alike: no sale may be left with
        // '1' in its Memo.
        EXPECT_EQ(text("select count(*) from QTSaleORder where Memo = '1'"), "0");
        // The case with nothing open is also not ok, but it has another message, so the refusal
        // text is looked for only when there were sales to refuse.
        if (!c.ok && !c.sales.empty()) {
            EXPECT_TRUE(r.text.contains(QStringLiteral("的出库数量可能使库存变为负数"))) << qPrintable(r.text);
        }
    }
}

// A counter sale with lines but without a store would give a day order whose goods
// leave no stock: the close refuses, naming the sales, and writes nothing.
TEST_F(DayClose, SalesWithoutStoreRefused)
{
    // A null store and an empty one are both refused, for sales and returns alike, and all
    // offending sales are named in one message, joined by "、". What counts is whether goods would
    // move: the last case has no store either but also no lines, so the close goes through.
    const struct {
        const char* name;
        std::vector<Sale> sales;
        const char* refused;   // the sales the refusal names; nullptr: the close goes through
    } cases[] = {
        {"one sale without a store among sound ones",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-01 10:00", nullptr, "E1", "0", {{"G1", "2", "10", nullptr, "20"}}},
          {"S3", "2026-12-01 11:00", "W2", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}}},
         "S2"},
        {"a blank store", {{"S1", "2026-12-01 09:00", "", nullptr, "0", {{"G2", "1", "5", nullptr, "5"}}}}, "S1"},
        {"a return without a store", {{"S1", "2026-12-01 09:00", nullptr, "E1", "0", {{"G1", "-1", "10", nullptr, "-10"}}}}, "S1"},
        {"two sales without a store, both named",
         {{"S1", "2026-12-01 09:00", nullptr, "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-02 09:00", "", "E2", "0", {{"G2", "1", "5", nullptr, "5"}}}},
         "S1、S2"},
        {"a sale without a store and without lines moves nothing and is closed",
         {{"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
          {"S2", "2026-12-01 10:00", nullptr, "E1", "0", {}}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecPlain(db(), "delete from QTSaleOrderDetail; delete from QTSaleORder; delete from XSOrderDetail; delete from XSOrder; "
                        "delete from XSReOrderDetail; delete from XSReOrder; delete from CKXSCheckDetail; delete from CKXSCheck; "
                        "delete from XSReceiveDetail; delete from XSReceive; delete from CKCurrStore; "
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W1', 100), ('G2', 'W1', 100), "
                        "('G1', 'W2', 100); update JBAccountDetail set Amount = 1000 where AccSubjectCode = '003'");
        for (const Sale& s : c.sales)
            write(db(), s);
        const DayCloseResult r = DayCloseService(desk()).close();
        if (!c.refused) {
            // Only S1 moves stock, 100 - 1 = 99, yet both sales must end up flagged, or the one
            // without lines would come back at every later close.
            EXPECT_TRUE(r.ok) << qPrintable(r.text);
            EXPECT_EQ(stock("G1", "W1"), "99.00");
            EXPECT_EQ(text("select count(*) from QTSaleORder where TotalFlag = 1"), QString::number(int(c.sales.size())));
            continue;
        }
        EXPECT_FALSE(r.ok);
        // The whole text is compared, not a part of it, so a sound sale named by mistake, such as
        // S1 or S3 in the first case, would show.
        EXPECT_EQ(r.text, QStringLiteral("零售数据日结失败！出错原因:零售单【%1】没有仓库，不能日结").arg(QString::fromUtf8(c.refused)));
        EXPECT_EQ(r.salesOrders + r.returnOrders, 0);
        // Nothing written: no documents, stock and account as they were, every sale still open.
        EXPECT_EQ(text("select (select count(*) from XSOrder) + (select count(*) from XSReOrder) + (select count(*) from CKXSCheck) "
                       "+ (select count(*) from XSReceive) + (select count(*) from XSOrderDetail) "
                       "+ (select count(*) from CKXSCheckDetail)"),
                  "0");
        EXPECT_EQ(stock("G1", "W1"), "100.00");
        EXPECT_EQ(stock("G2", "W1"), "100.00");
        EXPECT_EQ(stock("G1", "W2"), "100.00");
        EXPECT_EQ(account(), "1000.00");
        // An open sale may carry 0 or null in its flag, so both are counted. The Memo still being
        // 'x' shows that the refused close left no trace on the sales.
        EXPECT_EQ(text("select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 0 and Memo = 'x'"),
                  QString::number(int(c.sales.size())));
    }
}

// The rounding-off a counter sale dropped lands on one day order of its day, store and
// guide: the sales order when the sale has a line of quantity 0 or more, else the
// return; a sale without lines drops nothing. Each day order carries the sum of its
// sales, and its delivery and receipt carry it too (a return's receipt pays it out).
TEST_F(DayClose, RoundingOffLandsOnItsDayOrder)
{
    // Day orders to expect for 2026-12-01: E1's sales order takes S1, S5 and S6, so 0.5 + 0.25 + 0
    // = 0.75 off 20 + 5 + 10 = 35, leaving 34.25. E1's return takes S2 and the returned line of
    // S5, so 0.30 off 20, leaving 19.70; the 0.25 of S5 is not taken a second time. The sale
    // without a guide gives 5 - 0.10 = 4.90. The 0.2 of S3 appears nowhere.
    const std::vector<Sale> sales = {
        {"S1", "2026-12-01 09:00", "W1", "E1", "0.5", {{"G1", "2", "10", nullptr, "20"}}},
        {"S2", "2026-12-01 10:00", "W1", "E1", "0.3", {{"G1", "-1", "10", nullptr, "-10"}}},
        {"S3", "2026-12-01 11:00", "W1", "E1", "0.2", {}},
        {"S4", "2026-12-01 12:00", "W1", nullptr, "0.1", {{"G2", "1", "5", nullptr, "5"}}},
        {"S5", "2026-12-01 13:00", "W1", "E1", "0.25", {{"G2", "1", "5", nullptr, "5"}, {"G1", "-1", "10", nullptr, "-10"}}},
        {"S6", "2026-12-01 14:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}},
        {"S7", "2026-12-02 09:00", "W1", "E1", "0", {{"G1", "-1", "10", nullptr, "-10"}}},
    };
    for (const Sale& s : sales)
        write(db(), s);
    const DayCloseResult r = DayCloseService(desk()).close();
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // All seven count as closed, including S3, which has no lines and adds to no document.
    EXPECT_EQ(r.closedSales, 7);
    // Each query strings its documents together in a fixed order, with '-' for no guide. The sign
    // differs by document: a return's delivery shows 0.30 and 19.70 as positive figures, while its
    // receipt shows both as negative because money goes out.
    const struct {
        const char* what;
        const char* sql;
        const char* expected;
    } checks[] = {
        {"sales orders", "select string_agg(cast(OrderDate as date) || ' ' || coalesce(EmployeeNo, '-') || ' ' || tmpAdjAmount, ';' "
                         "order by OrderDate, EmployeeNo nulls first) from XSOrder",
         "2026-12-01 - 0.10;2026-12-01 E1 0.75"},
        {"returns", "select string_agg(cast(OrderDate as date) || ' ' || coalesce(EmployeeNo, '-') || ' ' || tmpAdjAmount, ';' "
                    "order by OrderDate, EmployeeNo nulls first) from XSReOrder",
         "2026-12-01 E1 0.30;2026-12-02 E1 0.00"},
        {"deliveries", "select string_agg(InOutTypeNo || ' ' || coalesce(EmployeeNo, '-') || ' ' || AdjustAmount || ' ' || PayAmount, ';' "
                       "order by OrderDate, InOutTypeNo, EmployeeNo nulls first) from CKXSCheck",
         "1 - 0.10 4.90;1 E1 0.75 34.25;2 E1 0.30 19.70;2 E1 0.00 10.00"},
        {"receipts", "select string_agg(coalesce(h.EmployeeNo, '-') || ' ' || h.TAdjustAmount || ' ' || d.Adjust || ' ' || d.NowCollated, ';' "
                     "order by h.OrderDate, d.NowCollated) from XSReceive h join XSReceiveDetail d on d.OrderNo = h.OrderNo",
         "E1 -0.30 -0.30 -19.70;- 0.10 0.10 4.90;E1 0.75 0.75 34.25;E1 0.00 0.00 -10.00"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.expected)) << c.what;
    // 1000 + 4.90 + 34.25 - 19.70 - 10.00
    EXPECT_EQ(account(), "1009.45");
}

// The close draws each counter's numbers together: every day order, delivery and
// receipt carries the number that drawing them one by one, day order by day order,
// would have given, and the counters end where those draws leave them. Both numbering
// modes, over counters that go on, start a new day, start from nothing and pass a width.
TEST_F(DayClose, NumbersDrawnTogetherAreThoseDrawnOneByOne)
{
    // Each mode puts the four counters in a different state. In the daily mode XSOrder goes on
    // from 7, XSReOrder was last used yesterday, CKXSCheck is empty, and XSReceive stands at 9998.
    // Seven receipts are drawn, so the last counter passes 9999 and must produce a number ending
    // in -10000. In the running mode 998 passes 999 in the same way and gives 1000 with a length
    // of three.
    const struct {
        const char* name;
        int billType;
        const char* counters;   // update of JBBill before the close
        const char* has;        // a number the close must have drawn
    } modes[] = {
        {"daily",
         kBillNoDaily,
         "update JBBill set BillLine = 7, BillDate = localtimestamp where BillName = 'XSOrder';"
         "update JBBill set BillLine = 50, BillDate = localtimestamp - interval '1 day' where BillName = 'XSReOrder';"
         "update JBBill set BillLine = null, BillDate = null where BillName = 'CKXSCheck';"
         "update JBBill set BillLine = 9998, BillDate = localtimestamp where BillName = 'XSReceive'",
         "-10000"},
        {"running",
         1,
         "update JBBill set OrderNo = 41 where BillName = 'XSOrder';"
         "update JBBill set OrderNo = 0 where BillName = 'XSReOrder';"
         "update JBBill set OrderNo = null where BillName = 'CKXSCheck';"
         "update JBBill set OrderNo = 998 where BillName = 'XSReceive'",
         "1000"},
    };
    // Gives four sales orders (from S1, S2, S3 and S5) and three returns (from S1's second line,
    // S4 and S6), seven day orders in all. S1 falls into both kinds, and the days, stores and
    // guides are mixed so that the order in which numbers are given out matters.
    const std::vector<Sale> sales = {
        {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}, {"G2", "-1", "5", nullptr, "-5"}}},
        {"S2", "2026-12-01 10:00", "W2", "E2", "0", {{"G1", "1", "10", nullptr, "10"}}},
        {"S3", "2026-12-01 11:00", "W1", nullptr, "0", {{"G2", "2", "5", nullptr, "10"}}},
        {"S4", "2026-12-02 09:00", "W1", "E1", "0", {{"G1", "-1", "10", nullptr, "-10"}}},
        {"S5", "2026-12-02 10:00", "W2", "E1", "0", {{"G1", "2", "10", nullptr, "20"}}},
        {"S6", "2026-12-02 11:00", "W2", "E2", "0", {{"G1", "-1", "10", nullptr, "-10"}}},
    };
    // The date is cut to the day because the two rounds of drawing happen at different times.
    // concat_ws leaves out nulls, so columns a mode does not use take no space in the text.
    const char* const counterState =
        "select string_agg(concat_ws('/', BillName, OrderNo, BillLine, cast(BillDate as date)), ';' order by BillName) "
        "from JBBill where BillName in ('XSOrder', 'XSReOrder', 'CKXSCheck', 'XSReceive')";
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        ExecPlain(db(), "delete from QTSaleOrderDetail; delete from QTSaleORder; delete from XSOrderDetail; delete from XSOrder; "
                        "delete from XSReOrderDetail; delete from XSReOrder; delete from CKXSCheckDetail; delete from CKXSCheck; "
                        "delete from XSReceiveDetail; delete from XSReceive");
        ExecPlain(db(), m.counters);
        // The query writes its own undo: one update statement per counter holding its present
        // values, with nulls written out as null. It has to run after the counters are set and
        // before the close moves them, so that the second round starts from exactly the same
        // point, timestamps included.
        const QString before = text("select string_agg(format('update JBBill set OrderNo = %s, BillLine = %s, BillDate = %s "
                                    "where BillName = %L', coalesce(OrderNo::text, 'null'), coalesce(BillLine::text, 'null'), "
                                    "coalesce(quote_literal(BillDate), 'null'), BillName), ';') from JBBill "
                                    "where BillName in ('XSOrder', 'XSReOrder', 'CKXSCheck', 'XSReceive')");
        for (const Sale& s : sales)
            write(db(), s);
        // The numbering mode and length are session options, so the close and the single draws
        // below must share this one session to be comparable.
        Session clerk = desk();
        clerk.options.getBillType = m.billType;
        clerk.options.orderNoLength = 3;
        const DayCloseResult r = DayCloseService(clerk).close();
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        ASSERT_EQ(r.salesOrders, 4);
        ASSERT_EQ(r.returnOrders, 3);
        // The day orders in the close's order (sales first, then by day, store and guide)
        // with the delivery and receipt each names, and those naming it back.
        const QString drawn = text(
            "select string_agg(concat_ws('/', h.OrderNo, h.CKXSCheckOrderNo, h.XSReceiveOrderNo, c.XSReceiveOrderNo, "
            "d.PayOrderNo), ';' order by h.IsReturn, h.OrderDate, h.StoreNo, h.EmployeeNo nulls first) from ("
            " select false as IsReturn, OrderNo, OrderDate, StoreNo, EmployeeNo, CKXSCheckOrderNo, XSReceiveOrderNo from XSOrder"
            " union all select true, OrderNo, OrderDate, StoreNo, EmployeeNo, CKXSCheckOrderNo, XSReceiveOrderNo from XSReOrder) h "
            "left join CKXSCheck c on c.OrderNo = h.CKXSCheckOrderNo left join XSReceiveDetail d on d.OrderNo = h.XSReceiveOrderNo");
        // Has to be read before the counters are put back, since it is the state the close itself
        // left.
        const QString after = text(counterState);
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(m.has))) << qPrintable(drawn);

        // The same counters drawn one by one, from where they stood.
        ExecPlain(db(), before);
        QStringList oneByOne;
        // Follows the close's order: the first four rounds are sales orders, the last three
        // returns. The order within each counter decides the numbers, so a return drawn too early
        // would shift the deliveries and receipts after it.
        for (int i = 0; i < r.salesOrders + r.returnOrders; ++i) {
            const bool isReturn = i >= r.salesOrders;
            const QString order = NewBillNo(clerk, isReturn ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder"), 1).number;
            const QString delivery = NewBillNo(clerk, QStringLiteral("CKXSCheck"), 1).number;
            const QString receipt = NewBillNo(clerk, QStringLiteral("XSReceive"), 1).number;
            // Matches the five columns read above: the order's own number, the delivery and
            // receipt it names, then the receipt named by the delivery and the delivery named by
            // the receipt. A broken link between documents therefore fails the comparison as well
            // as a wrong number.
            oneByOne << QStringList{order, delivery, receipt, receipt, delivery}.join(QLatin1Char('/'));
        }
        EXPECT_EQ(drawn, oneByOne.join(QLatin1Char(';')));
        EXPECT_EQ(after, text(counterState));
    }
}

// The sale line holds -2 and -20, but the return order holds 2 and 20: the document kind carries
// the direction. Only the receipt is negative, because it pays out. Stock rises to 102 and the
// account falls to 980.
TEST_F(DayClose, ReturnDocumentsPutBackAndPayOut)
{
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "-2", "10", nullptr, "-20"}}});
    ASSERT_TRUE(DayCloseService(desk()).close().ok);
    EXPECT_EQ(text("select InOutTypeNo from CKXSCheck"), "2");
    EXPECT_EQ(text("select cast(Quantity as integer) from XSReOrderDetail"), "2");
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from XSReOrder"), "20.00");
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from XSReceive"), "-20.00");
    EXPECT_EQ(stock("G1", "W1"), "102.00");
    EXPECT_EQ(account(), "980.00");
}

TEST_F(DayClose, SecondCloseFindsNothingAndDocumentsCannotBeTakenBack)
{
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    ASSERT_TRUE(DayCloseService(desk()).close().ok);
    const DayCloseResult again = DayCloseService(desk()).close();
    EXPECT_FALSE(again.ok);
    // Sets "nothing to do" apart from a real failure, as both come back with ok false. The test
    // with four closes at once sorts its results by the same flag.
    EXPECT_TRUE(again.information);
    EXPECT_EQ(text("select count(*) from CKXSCheck"), "1");

    // Pairs the module name by which the document kind is looked up with the table that holds its
    // number. The one closed sale left exactly one document in each table, so the number can be
    // read without a condition.
    const struct {
        const char* module;
        const char* table;
    } kinds[] = {{"frmSaleOrder", "XSOrder"}, {"frmCKXSOrder", "CKXSCheck"}, {"frmXSPay", "XSReceive"}};
    PostingService posting(desk());
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.module);
        const QString no = text(QStringLiteral("select OrderNo from %1").arg(QLatin1String(k.table)).toUtf8().constData());
        const DocumentKind& kind = *FindDocumentKind(QString::fromLatin1(k.module));
        // Both calls run before the first result is checked, as the list is built first. Neither
        // taking back the audit nor a red entry may touch a document made by the daily close; the
        // unchanged stock, account and delivery count below confirm it.
        for (const PostingResult& r : {posting.unAudit(kind, no), posting.red(kind, no)}) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.text.contains(QStringLiteral("零售日结"))) << qPrintable(r.text);
        }
    }
    EXPECT_EQ(stock("G1", "W1"), "99.00");
    EXPECT_EQ(account(), "1010.00");
    EXPECT_EQ(text("select count(*) from CKXSCheck"), "1");
}

// A sale is open while its close flag is 0 or not set at all; one marked closed stays
// out of the close.
TEST_F(DayClose, SalesOpenByAZeroOrAMissingFlag)
{
    // The quantities 1, 2 and 4 make every combination of sales give a different sum, so the stock
    // alone tells which were taken: 100 - 1 - 2 = 97, while 93 would mean S3 was closed again.
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    write(db(), {"S2", "2026-12-01 10:00", "W1", "E1", "0", {{"G1", "2", "10", nullptr, "20"}}});
    write(db(), {"S3", "2026-12-01 11:00", "W1", "E1", "0", {{"G1", "4", "10", nullptr, "40"}}});
    ExecPlain(db(), "update QTSaleORder set TotalFlag = 0 where OrderNo = 'S1';"
                    "update QTSaleORder set TotalFlag = null where OrderNo = 'S2';"
                    "update QTSaleORder set TotalFlag = 1 where OrderNo = 'S3'");
    const DayCloseResult r = DayCloseService(desk()).close();
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(stock("G1", "W1"), "97.00");
    EXPECT_EQ(account(), "1030.00");
    // A flag still null would show as -1, which keeps it apart from 0. S3 reads 1 because the test
    // set it, not because of this close.
    EXPECT_EQ(text("select string_agg(OrderNo || ':' || coalesce(TotalFlag, -1), ',' order by OrderNo) from QTSaleORder"),
              "S1:1,S2:1,S3:1");
    EXPECT_EQ(text("select cast(sum(Quantity) as integer) from XSOrderDetail"), "3");
}

// Four workstations close at once while a fifth holds the close's lock: all four
// wait on it, then exactly one makes documents and the others find nothing.
TEST_F(DayClose, FourClosesAtOnceMakeOneSetOfDocuments)
{
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    write(db(), {"S2", "2026-12-01 09:00", "W1", "E2", "0", {{"G1", "2", "10", nullptr, "20"}}});
    testsupport::OwnConnection holder(accountDb);
    ASSERT_TRUE(holder.ok());
    // The advisory lock lasts until its transaction ends. The guard sits in an optional so that
    // the test can end that transaction at a chosen moment and not only when the scope closes.
    std::optional<TransactionGuard> held(std::in_place, holder.db());
    ExecQuery(holder.db(), "select pg_advisory_xact_lock(?)", {DayCloseLockKey});

    // The result is a plain field: its thread writes it and the test reads it only after the join.
    // The flag is atomic because it is polled while the thread runs. An atomic can't be copied or
    // moved, so the vector gets its full size at once and must not grow.
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
        DayCloseResult result;
    };
    std::vector<Worker> workers(4);
    // The pointer is copied into the lambda, so each thread keeps its own slot while the loop
    // moves on.
    for (Worker& w : workers)
        w.thread = std::thread([&, wp = &w] {
            // A Qt database connection may only be used in the thread that created it, so each
            // worker opens its own and puts it into its session. The done flag is set even if the
            // connection fails, or the waiting loop below could run forever.
            testsupport::OwnConnection c(accountDb);
            if (c.ok()) {
                Session s = desk();
                s.db = c.db();
                wp->result = DayCloseService(s).close();
            }
            wp->done = true;
        });
    // A sale written while the closes wait is theirs too.
    write(db(), {"S3", "2026-12-01 12:00", "W1", "E1", "0", {{"G1", "3", "10", nullptr, "30"}}});
    // Counts the requests for an advisory lock that PostgreSQL has not granted yet. The holder's
    // own lock is granted and so is not counted.
    const auto waitingOnAdvisory = [&] {
        return ScalarQuery(db(), "select count(*) from pg_locks where locktype = 'advisory' and not granted").toInt();
    };
    const auto anyDone = [&] {
        return std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.done.load(); });
    };
    bool allWaited = false;
    // Ends when all four wait at the same moment, or when one finishes although the lock is held.
    // The second condition turns a close that does not respect the lock into a failed check and
    // not an endless loop.
    while (!allWaited && !anyDone()) {
        allWaited = waitingOnAdvisory() == 4;
        QThread::yieldCurrentThread();
    }
    // An EXPECT, not an ASSERT: leaving the test here would destroy threads not yet joined, which
    // ends the whole program.
    EXPECT_TRUE(allWaited);
    // The commit releases the lock and lets the first close in; the others follow one after
    // another, each finding the sales already flagged.
    held->commit();
    held.reset();
    for (Worker& w : workers)
        w.thread.join();
    int made = 0, empty = 0;
    for (const Worker& w : workers) {
        if (w.result.ok)
            ++made;
        else if (w.result.information)
            ++empty;
        else
            ADD_FAILURE() << qPrintable(w.result.text);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(empty, 3);
    // S1 and S3 share day, store and guide and so form one day order, S2 the other. Stock is 100 -
    // 1 - 2 - 3 = 94 and the account 1000 + 10 + 20 + 30 = 1060, so nothing was posted twice.
    EXPECT_EQ(text("select count(*) from CKXSCheck"), "2");
    EXPECT_EQ(text("select count(*) from XSReceive"), "2");
    EXPECT_EQ(stock("G1", "W1"), "94.00");
    EXPECT_EQ(account(), "1060.00");
}

// A counter's sale written while a close runs waits for the close and stays open for
// the next one: the close's documents hold the sales open when it began, no more.
TEST_F(DayClose, ASaleWrittenDuringACloseIsLeftForTheNext)
{
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    // Set by the counter's thread and polled from the progress callback, hence atomic.
    std::atomic<bool> written{false};
    std::thread counter;
    bool waited = false;
    // Asked on a connection of its own: the close's transaction would see one snapshot
    // of the server's activity.
    testsupport::OwnConnection watcher(accountDb);
    ASSERT_TRUE(watcher.ok());
    // The progress callback is used to act in the middle of the close. The test on joinable starts
    // the counter's thread only once, even if step 10 is reported again; assigning to a running
    // thread would end the program.
    const DayCloseResult first = DayCloseService(desk()).close([&](int step) {
        if (step != 10 || counter.joinable())
            return;
        // The close has taken its sales; the counter writes one more now.
        counter = std::thread([&] {
            testsupport::OwnConnection c(accountDb);
            if (c.ok()) {
                QSqlDatabase on = c.db();
                write(on, {"S2", "2026-12-01 10:00", "W1", "E1", "0", {{"G1", "2", "10", nullptr, "20"}}});
            }
            written = true;
        });
        // Until the counter's write waits on a lock the close holds, or is done without.
        while (!waited && !written)
            waited = ScalarQuery(watcher.db(), "select count(*) from pg_stat_activity where datname = current_database() "
                                       "and wait_event_type = 'Lock' and query ilike '%insert into QTSaleORder%'")
                         .toInt()
                     > 0;
    });
    // Joined only after the close has returned. Inside the callback the insert would be waiting
    // for a lock that the close gives up at its end, and the close for the callback, so neither
    // would go on.
    counter.join();
    ASSERT_TRUE(first.ok) << qPrintable(first.text);
    EXPECT_TRUE(waited);
    // S2 was committed after the first close but must not carry its flag: it would count as closed
    // without being in any document. The order lines hold only the one piece of S1.
    EXPECT_EQ(text("select string_agg(OrderNo || ':' || coalesce(TotalFlag, 0), ',' order by OrderNo) from QTSaleORder"),
              "S1:1,S2:0");
    EXPECT_EQ(text("select cast(sum(Quantity) as integer) from XSOrderDetail"), "1");
    EXPECT_EQ(stock("G1", "W1"), "99.00");

    const DayCloseResult second = DayCloseService(desk()).close();
    ASSERT_TRUE(second.ok) << qPrintable(second.text);
    EXPECT_EQ(text("select string_agg(OrderNo || ':' || coalesce(TotalFlag, 0), ',' order by OrderNo) from QTSaleORder"),
              "S1:1,S2:1");
    EXPECT_EQ(stock("G1", "W1"), "97.00");
}

// The check only reports and makes no documents, so one account set can hold all the faults at
// once. S1 asks for more than the stock, and S2 points to a store, shop, guide and goods that do
// not exist.
TEST_F(DayClose, CheckFindsDeletedMastersAndShortStock)
{
    EXPECT_TRUE(DayCloseService(desk()).check().nothingOpen);
    ExecPlain(db(), "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', 'p1', 'shop', 'W1')");
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "150", "10", nullptr, "1500"}}});
    write(db(), {"S2", "2026-12-01 09:00", "WX", "EX", "0", {{"G2", "1", "10", nullptr, "10"}}});
    // The extra line is inserted without goods and gets the unknown 'GX' only after the foreign
    // key is dropped, since the key would reject it.
    ExecPlain(db(), "update QTSaleORder set ShopNo = 'PX' where OrderNo = 'S2'; update QTSaleORder set ShopNo = 'P1' "
                    "where OrderNo = 'S1'; insert into QTSaleOrderDetail (OrderNo, SerialNo, Quantity) values ('S2', 9, 1);"
                    "alter table QTSaleOrderDetail drop constraint if exists qtsaleorderdetail_goodsno_fkey;"
                    "update QTSaleOrderDetail set GoodsNo = 'GX' where OrderNo = 'S2' and SerialNo = 9");
    const DayCheckResult r = DayCloseService(desk()).check();
    EXPECT_FALSE(r.nothingOpen);
    EXPECT_TRUE(r.negativeStock);
    // The findings come in a fixed order: store, shop, guide, goods, then negative stock. The size
    // is asserted first because the lines below index into the list.
    ASSERT_EQ(r.findings.size(), 5);
    EXPECT_TRUE(r.findings[0].contains(QStringLiteral("仓库")));
    EXPECT_TRUE(r.findings[1].contains(QStringLiteral("零售店")));
    EXPECT_TRUE(r.findings[2].contains(QStringLiteral("导购员")));
    EXPECT_TRUE(r.findings[3].contains(QStringLiteral("商品资料")));
    EXPECT_TRUE(r.findings[4].contains(QStringLiteral("负库存")));
    // Runs the service's own query as a subquery. W1 holds 100 of G1 and 150 are sold, hence -50.
    // The sale in the unknown store 'WX' must not appear here; it is reported by the store
    // finding.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select string_agg(StoreCode || ' ' || GoodsCode || ' ' || "
                                               "cast(cast(Quantity as integer) as text), ';') from (")
                                    + DayCloseService::NegativeStockSql() + QStringLiteral(") n"))
                  .toString(),
              "w1 g1 -50");
    // With negative stock allowed the stock is not checked.
    EXPECT_EQ(DayCloseService(desk(true)).check().findings.size(), 4);
}

// The order of the steps sets up the two states: S1 is written before the close and is flagged by
// it, S2 after it and stays open. Deleting S2 must take its lines along and leave one log entry
// naming it, while the refused S1 keeps its line.
TEST_F(DayClose, OpenSaleDeletedClosedOneRefused)
{
    write(db(), {"S1", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    ASSERT_TRUE(DayCloseService(desk()).close().ok);
    write(db(), {"S2", "2026-12-01 09:00", "W1", "E1", "0", {{"G1", "1", "10", nullptr, "10"}}});
    CounterSaleService sales(desk());
    const CounterSaleResult closed = sales.remove(QStringLiteral("S1"), QStringLiteral("前台零售单"));
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.text, QStringLiteral("该单已日结，不允许删除！"));
    EXPECT_EQ(text("select count(*) from QTSaleOrderDetail where OrderNo = 'S1'"), "1");
    EXPECT_TRUE(sales.remove(QStringLiteral("S2"), QStringLiteral("前台零售单")).ok);
    EXPECT_EQ(text("select count(*) from QTSaleORder where OrderNo = 'S2'"), "0");
    EXPECT_EQ(text("select count(*) from QTSaleOrderDetail where OrderNo = 'S2'"), "0");
    EXPECT_EQ(text("select count(*) from XTUserLog where ActionContent like '%(S2)%'"), "1");
}

// Stored-value card A holds 50, B 0; member card M takes no top-ups.
TEST_F(DayClose, TopUpsMoveBalancesRelatively)
{
    ExecPlain(db(), "insert into QTCards (CardNo, CardsCode, CardType, SalesType, Amount, DownLogNo) values "
                    "('1', 'A', '储值卡', 'x', 50, 3), ('2', 'B', '储值卡', 'x', 0, 1), ('3', 'M', '会员卡', 'x', 0, 7)");
    TopUpService topUps(desk());
    // Reads a card's balance straight from the table, so the checks do not depend on what the
    // service reports.
    const auto card = [&](const char* code) {
        return text("select cast(Amount as numeric(18,2)) from QTCards where CardsCode = ?", {QString::fromLatin1(code)});
    };
    // The empty first field makes this a new top-up. The same object is saved again further down,
    // with the number it was given, to edit that record.
    TopUp t{QString(), QStringLiteral("A"), Decimal(100), QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("clerk")};
    TopUpResult r = topUps.save(t);
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(card("A"), "150.00");
    // EndAmount keeps the balance before the top-up, 50, and not the 150 after it.
    EXPECT_EQ(text("select cast(EndAmount as numeric(18,2)) from QTADDCardAmount"), "50.00");
    // The card gets a number above the highest of all cards, 7 + 1 = 8 from card M, and not the
    // next after its own 3.
    EXPECT_EQ(text("select DownLogNo from QTCards where CardsCode = 'A'"), "8");

    // The counter program spends 30 meanwhile: the edit keeps that.
    ExecPlain(db(), "update QTCards set Amount = Amount - 30 where CardsCode = 'A'");
    // With the number filled in, the save changes the existing record and moves the balance by the
    // difference: 150 - 30 = 120, plus 120 - 100 = 20, gives 140. Working from the stored 50 would
    // give 170 and lose the 30 spent.
    t.addCardNo = r.addCardNo;
    t.amount = Decimal(120);
    ASSERT_TRUE(topUps.save(t).ok);
    EXPECT_EQ(card("A"), "140.00");

    // Moving the top-up to another card takes the full 120 from A, 140 - 120 = 20, and gives it to
    // B, 0 + 120 = 120. The record itself moves along, so there is still one.
    t.cardsCode = QStringLiteral("B");
    ASSERT_TRUE(topUps.save(t).ok);
    EXPECT_EQ(card("A"), "20.00");
    EXPECT_EQ(card("B"), "120.00");
    EXPECT_EQ(text("select CardsCode from QTADDCardAmount"), "B");

    // The refused save must leave both sides alone: B keeps its 120 and the record still names B.
    // Taking the amount off the old card before checking the new one's type would show here unless
    // it was rolled back.
    t.cardsCode = QStringLiteral("M");
    EXPECT_FALSE(topUps.save(t).ok);
    EXPECT_EQ(card("B"), "120.00");
    EXPECT_EQ(text("select CardsCode from QTADDCardAmount"), "B");
}

} // namespace
