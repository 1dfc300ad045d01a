// The documents an audit generates, written from a source's header and lines.
#include "DataSet.h"
#include "DbError.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PostingService.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The tests call the generating functions directly, without auditing anything, and pass them data
// sets opened on the source document. O1 is the purchase order and X1 the sales order they copy
// from.
class GeneratedDocs : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // The figures are chosen so that their origin shows. The goods cost 7.5 and 3 while the
        // purchase lines are priced 20 and 50, and X1's header carries a CKAmount of 40 although
        // its line costs 3 × 3 = 9. Changing one of them means recalculating the expected strings
        // below.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G1', 'g1', 'one', 7.5), ('G2', 'g2', 'two', 3);"
                  "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DepartmentNo, EmployeeNo, Operator, SettleTypeFlag, "
                  "PreAmount, RePayType, Amount, BuyAmount, RecordCount) values "
                  "('O1', '2026-12-10 10:00', 'S', 'W', 'D', 'E', 'clerk', 3, 40, 'A1', 500, 400, 2);"
                  "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, Discount, BuyAmount, TaxRate, "
                  "TaxAmount, Amount, Unit, UnitRate) values "
                  "('O1', 1, 'G1', 10, 25, 20, 80, 200, 25, 50, 250, 'box', 1), ('O1', 2, 'G2', 4, 50, 50, 100, 200, 25, 50, 250, 'box', 1);"
                  "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, Operator, SettleTypeFlag, PreAmount, RePayType, Amount, "
                  "SaleAmount, CKAmount) values ('X1', '2026-12-11', 'C', 'W', 'clerk', 1, 30, 'A1', 90, 90, 40);"
                  "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount) "
                  "values ('X1', 1, 'G2', 3, 30, 90, 90)");
    }
    Session desk() const
    {
        Session s = session();
        // Differs from the "clerk" stored on the orders, so a test can tell the copied Operator
        // from the CheckMan taken from the session.
        s.operatorName = QStringLiteral("auditor");
        return s;
    }
    QString row(const QString& sql, const QVariantList& values = {})
    {
        // Null becomes the word "null", so that it cannot be mistaken for an empty string.
        const QVariant v = ScalarQuery(db(), sql, values);
        return v.isNull() ? QStringLiteral("null") : v.toString();
    }
};

// Goods documents from an order and from a return: type, cost of the lines, links.
TEST_F(GeneratedDocs, GoodsReceivedFromOrderOrReturn)
{
    struct GenCase {
        GeneratedSource from;
        const char* header;   // InOutTypeNo|CollateType|Amount|CKAmount
        const char* lines;    // SerialNo/CKPrice/CKAmount/RelatedOrderNo/OrderSerialNo
    };
    // From an order the cost is the order's own: 10 at 20 and 4 at 50 give 200 + 200 = 400. From a
    // return it is the goods' cost price: 10 × 7.5 = 75 and 4 × 3 = 12, together 87. Amount stays
    // 500 in both.
    const GenCase cases[] = {
        {GeneratedSource::Order, "1|1|500|400", "1/20/200/O1/1,2/50/200/O1/2"},
        {GeneratedSource::Return, "2|1|500|87", "1/7.5/75/O1/1,2/3/12/O1/2"},
    };
    int n = 0;
    for (const GenCase& c : cases) {
        const QString no = QStringLiteral("G%1").arg(++n);
        DataSet header, lines;
        header.open(db(), "select * from JHOrder where OrderNo = 'O1'");
        lines.open(db(), "select * from JHOrderDetail where OrderNo = 'O1' order by SerialNo");
        InsertCKJHCheck(desk(), header, no, "memo", c.from);
        InsertCKJHCheckDetail(desk(), lines, no, c.from);
        // trim_scale drops trailing zeros, so the expected text does not depend on the columns'
        // scale. concat_ws skips nulls, so an unset column shortens the string and the comparison
        // fails.
        EXPECT_EQ(row("select concat_ws('|', InOutTypeNo, CollateType, trim_scale(Amount), trim_scale(CKAmount)) from CKJHCheck "
                      "where OrderNo = ?", {no}),
                  QString::fromLatin1(c.header));
        // The generated document is audited from the start, dated today in CheckDate, but keeps
        // the source's OrderDate and Operator. BillOrderNo holds the number of the order it came
        // from, and nothing is settled yet, so PayAmount is 0.
        EXPECT_EQ(row("select concat_ws('|', BillOrderNo, SupplierNo, StoreNo, DepartmentNo, EmployeeNo, Operator, CheckFlag, "
                      "CheckMan, CheckDate = current_date, trim_scale(PayAmount), RePayType, RecordCount, Memo, RedFlag, "
                      "to_char(OrderDate, 'YYYY-MM-DD HH24:MI')) from CKJHCheck where OrderNo = ?", {no}),
                  "O1|S|W|D|E|clerk|1|auditor|t|0|A1|2|memo|0|2026-12-10 10:00");
        EXPECT_EQ(row("select string_agg(concat_ws('/', SerialNo, trim_scale(CKPrice), trim_scale(CKAmount), RelatedOrderNo, "
                      "OrderSerialNo), ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
                  QString::fromLatin1(c.lines));
        // The same string is expected for both sources. A return keeps its quantities and amounts
        // positive and is told apart by InOutTypeNo 2.
        EXPECT_EQ(row("select string_agg(concat_ws('/', trim_scale(Quantity), trim_scale(OrigPrice), trim_scale(Price), "
                      "trim_scale(DisCount), trim_scale(BuyAmount), trim_scale(TaxRate), trim_scale(TaxAmount), Unit), ',' "
                      "order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
                  "10/25/20/80/200/25/50/box,4/50/50/100/200/25/50/box");
    }
}

// Lines without a SerialNo column take 1; values with quotes travel bound.
TEST_F(GeneratedDocs, SourceWithoutLineNumbers)
{
    DataSet header, lines;
    header.open(db(), "select * from JHOrder where OrderNo = 'O1'");
    // The query picks the order's second line but leaves SerialNo out, so the 1 expected below can
    // only be the default and not a copied value.
    lines.open(db(), "select OrderNo, GoodsNo, Quantity, Price, BuyAmount, Amount from JHOrderDetail where SerialNo = 2");
    InsertCKJHCheck(desk(), header, "G'1", "it's; drop table JHOrder --", GeneratedSource::Order);
    InsertCKJHCheckDetail(desk(), lines, "G'1", GeneratedSource::Order);
    EXPECT_EQ(row("select concat_ws('|', SerialNo, GoodsNo, trim_scale(CKPrice)) from CKJHCheckDetail where OrderNo = 'G''1'"), "1|G2|50");
    EXPECT_EQ(row("select Memo from CKJHCheck where OrderNo = 'G''1'"), "it's; drop table JHOrder --");
}

TEST_F(GeneratedDocs, MoneyDocumentsSignsAndKinds)
{
    struct MoneyCase {
        bool positive;
        int payType;
        const char* amount;
    };
    // Pay type 1 takes the order's Amount of 500 and type 2 its PreAmount of 40. The flag only
    // decides the sign.
    const MoneyCase cases[] = {{true, 1, "500"}, {true, 2, "40"}, {false, 1, "-500"}, {false, 2, "-40"}};
    int n = 0;
    DataSet header;
    header.open(db(), "select * from JHOrder where OrderNo = 'O1'");
    for (const MoneyCase& c : cases) {
        const QString no = QStringLiteral("P%1").arg(++n);
        InsertJHPay(desk(), header, no, c.positive, PayKind(c.payType), "m");
        EXPECT_EQ(row("select concat_ws('|', PayType, trim_scale(Amount), CheckFlag, CheckMan, BillOrderNo, SupplierNo, RePayType, "
                      "trim_scale(LastAmount), RecordCount) from JHPay where OrderNo = ?", {no}),
                  QStringLiteral("%1|%2|1|auditor|O1|S|A1|0|1").arg(c.payType).arg(QLatin1String(c.amount)));
    }
    // G9 names no stored document. It is written to PayOrderNo as given, and the false flag turns
    // the 500 into -500, as it does in the header.
    InsertJHPayDetail(desk(), header, "P3", false, "", "G9");
    EXPECT_EQ(row("select concat_ws('|', SerialNo, PayOrderNo, TableType, trim_scale(NowCollated), trim_scale(Adjust), "
                  "trim_scale(Amount)) from JHPayDetail where OrderNo = 'P3'"),
              "1|G9|1|-500|0|-500");
    // Naming an expense as the source changes TableType from 1 to 2, which records what sort of
    // document PayOrderNo refers to.
    InsertJHPayDetail(desk(), header, "P1", true, "", "E9", GeneratedSource::Expense);
    EXPECT_EQ(row("select concat_ws('|', PayOrderNo, TableType) from JHPayDetail where OrderNo = 'P1'"), "E9|2");
}

TEST_F(GeneratedDocs, SalesDocuments)
{
    DataSet header, lines;
    header.open(db(), "select * from XSOrder where OrderNo = 'X1'");
    lines.open(db(), "select * from XSOrderDetail where OrderNo = 'X1' order by SerialNo");
    InsertCKXSCheck(desk(), header, "D1", "memo", GeneratedSource::Order);
    InsertCKXSCheckDetail(desk(), lines, "D1");
    // No filter is needed, because this test generates just one document. CKAmount is 3 × 3 = 9
    // from the goods' cost, not the 40 on the order's header, and CollateType is 0 where the
    // purchase side has 1.
    EXPECT_EQ(row("select concat_ws('|', ClientNo, InOutTypeNo, CollateType, trim_scale(Amount), trim_scale(CKAmount), BillOrderNo) "
                  "from CKXSCheck"),
              "C|1|0|90|9|X1");
    EXPECT_EQ(row("select concat_ws('|', trim_scale(CKPrice), trim_scale(SaleAmount), RelatedOrderNo, OrderSerialNo) from CKXSCheckDetail"),
              "3|90|X1|1");
    InsertXSReceive(desk(), header, "C1", true, PayKind::Advance, "pre");
    // The detail call takes no pay kind, so the line carries the order's full Amount of 90 while
    // the receipt's header holds the advance of 30.
    InsertXSReceiveDetail(desk(), header, "C1", true, "", "D1");
    EXPECT_EQ(row("select concat_ws('|', PayType, trim_scale(Amount), ClientNo, BillOrderNo, CheckFlag) from XSReceive"), "2|30|C|X1|1");
    EXPECT_EQ(row("select concat_ws('|', PayOrderNo, trim_scale(NowCollated), trim_scale(Amount)) from XSReceiveDetail"), "D1|90|90");
}

TEST_F(GeneratedDocs, NumbersAndDeletion)
{
    EXPECT_FALSE(DrawGeneratedNumber(desk(), "CKJHCheck").isEmpty());
    // Without its row in JBBill a document type has no counter to draw from, and the draw must
    // throw instead of returning an empty number.
    ExecPlain(db(), "delete from JBBill where BillName = 'JHPay'");
    try {
        DrawGeneratedNumber(desk(), "JHPay");
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the refusal's text can be checked as well.
        ADD_FAILURE() << "a missing counter drew a number";
    } catch (const PostingRefusal& r) {
        EXPECT_EQ(r.text, QStringLiteral("取单号失败！"));
    }
    DataSet header, lines;
    header.open(db(), "select * from JHOrder where OrderNo = 'O1'");
    lines.open(db(), "select * from JHOrderDetail where OrderNo = 'O1' order by SerialNo");
    InsertCKJHCheck(desk(), header, "G1", "", GeneratedSource::Order);
    InsertCKJHCheckDetail(desk(), lines, "G1", GeneratedSource::Order);
    // One call removes the header and its lines, as both counts of 0 show.
    DeleteGeneratedDocument(db(), "CKJHCheck", "G1");
    EXPECT_EQ(row("select count(*) from CKJHCheck"), "0");
    EXPECT_EQ(row("select count(*) from CKJHCheckDetail"), "0");
    // JHOrder holds source orders, not generated ones. The call throws, and the count below shows
    // that the order is still there.
    EXPECT_THROW(DeleteGeneratedDocument(db(), "JHOrder", "O1"), DbError);
    EXPECT_EQ(row("select count(*) from JHOrder"), "1");
}

} // namespace
