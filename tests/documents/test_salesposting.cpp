// Audit, red reversal and un-audit of the sales documents over a fresh account set:
// customer C (receivable, advance 0), account A1 at 0, goods G at cost 60 with 25 in
// store W, and orders of G 10 at 100 with tax 17: 1000 + 170 = 1170, cost 600,
// advance 300.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The lookup result is dereferenced without a test, so the module number passed in must be one
// that FindDocumentKind knows; a mistyped number ends the test run instead of failing a single
// case.
const DocumentKind& SalesKindOf(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

// The helpers write their documents straight into the tables and leave every check and movement to
// PostingService, so a test can store a document the posting has to refuse. Results are compared
// as joined strings such as "15|1170|0|0", which show all the figures at once when one of them is
// off.
class SalesPosting : public EngineAccountSetTest {
protected:
    // The base set-up has to run first because the inserts go through db(). The expected numbers
    // of all the tests hang on these rows: 25 in stock allows two deliveries of 10 and leaves 5, a
    // third would run short, and the limit of 5000 is what the credit check reads back.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G', 'g', 'goods G', 60);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount, SDayMax, SAmountMax) "
                  "values ('C', 'c', 'customer', 0, 0, 30, 5000);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A1', '1001', 'cash', 0);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25)");
    }
    // Works on a copy of the fixture's session, so the operator name and the below-cost option
    // hold for one service and do not leak into the next call. With the default false, a price
    // under cost is refused at audit.
    Session desk(bool underCost = false) const
    {
        Session s = session();
        s.operatorName = QStringLiteral("seller");
        s.options.underCostSale = underCost;
        return s;
    }
    // An order (or, with table XSReOrder, a return) of G 10 at `price`, tax 17.
    void order(const QString& no, int settle, const QString& table = QStringLiteral("XSOrder"),
               const QString& price = QStringLiteral("100"), const QString& quantity = QStringLiteral("10"),
               const QString& returnOf = QString())
    {
        // A return differs from an order by one extra header column and two extra line columns.
        // The same flag picks the column names, the placeholders and the bound values, and these
        // three must stay in step, otherwise the values shift to the wrong columns.
        const bool isReturn = table == QLatin1String("XSReOrder");
        // PreAmount is 300 whatever the settlement choice, so the tests also show that choices 0,
        // 1 and 3 leave it unposted. An empty returnOf is stored as null, not as an empty order
        // number.
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, PreAmount, RePayType, "
                                 "Operator%2) values (?, '2026-12-10 10:00', 'C', 'W', ?, 300, 'A1', 'clerk'%3)")
                      .arg(table, isReturn ? QStringLiteral(", ReturnOrderNo") : QString(),
                           isReturn ? QStringLiteral(", ?") : QString()),
                  isReturn ? QVariantList{no, settle, returnOf.isEmpty() ? QVariant() : QVariant(returnOf)}
                           : QVariantList{no, settle});
        // The net amount is rounded first and the tax is taken from the rounded net. At a price of
        // 59.99 that gives 599.90, tax 101.983 rounded to 101.98, and 701.88 in total. Cost stays
        // 60 a piece whatever the price. For a return the source order is bound before quantity
        // and price, because its placeholder stands in the select list, ahead of the subquery.
        ExecQuery(db(),
                  QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price, OrigPrice, DisCount, "
                                 "TaxRate, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount%2) "
                                 "select ?, 1, 'G', q, p, p, 100, 17, round(q * p, 2), round(round(q * p, 2) * 0.17, 2), "
                                 "round(q * p, 2) + round(round(q * p, 2) * 0.17, 2), 60, round(q * 60, 2)%3 "
                                 "from (select cast(? as numeric) as q, cast(? as numeric) as p) v")
                      .arg(table, isReturn ? QStringLiteral(", RelateOrderNo, OrderSerialNo") : QString(),
                           isReturn ? QStringLiteral(", ?, 1") : QString()),
                  isReturn ? QVariantList{no, returnOf.isEmpty() ? QVariant() : QVariant(returnOf), quantity, price}
                           : QVariantList{no, quantity, price});
        // The header totals are summed from the stored lines, so this has to follow the line
        // insert. The number is bound twice, once for the sum and once for the header row.
        ExecQuery(db(),
                  QStringLiteral("update %1 h set Amount = s.a, SaleAmount = s.n, TaxAmount = s.t, CKAmount = s.c from "
                                 "(select sum(Amount) a, sum(SaleAmount) n, sum(TaxAmount) t, sum(CKAmount) c from %1Detail "
                                 "where OrderNo = ?) s where h.OrderNo = ?")
                      .arg(table),
                  {no, no});
    }
    // A delivery (type 1 from an order, 2 from a return) of what its source still has
    // open, or a free one when source is empty.
    void delivery(const QString& no, const QString& source, int type = 1, int collate = 0)
    {
        // With an empty source this set stays unopened, so the copy loop has nothing to do and the
        // header totals end at 0. Tests of a free delivery therefore insert their own lines and
        // set the header Amount themselves.
        DataSet lines;
        if (!source.isEmpty())
            OpenDeliverableLines(db(), source, type == 2, lines);
        // The header goes in with zero amounts and gets its totals at the end, once the lines
        // exist. A free delivery has a null BillOrderNo, which is what marks it as having no
        // source.
        ExecQuery(db(),
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, CollateType, "
                  "RePayType, Amount, CKAmount) values (?, now(), 'C', 'W', ?, ?, ?, 'A1', 0, 0)",
                  {no, type, source.isEmpty() ? QVariant() : QVariant(source), collate});
        // Quantities and amounts are bound as text and cast to numeric by the server.
        // RelatedOrderNo and OrderSerialNo are copied along because they tie the line to the
        // source line whose progress the audit moves.
        for (int r = 0; r < lines.recordCount(); ++r) {
            const auto v = [&](const char* f) { return lines.valueAt(r, lines.fieldIndex(QString::fromLatin1(f))); };
            ExecQuery(db(),
                      "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, "
                      "Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values (?, ?, ?, cast(? as numeric), "
                      "cast(? as numeric), cast(? as numeric), cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                      "cast(? as numeric), cast(? as numeric), ?, ?)",
                      {no, v("SerialNo"), v("GoodsNo"), v("Quantity").toString(), v("Price").toString(),
                       v("SaleAmount").toString(), v("TaxRate").toString(), v("TaxAmount").toString(), v("Amount").toString(),
                       v("CKPrice").toString(), v("CKAmount").toString(), v("RelatedOrderNo"), v("OrderSerialNo")});
        }
        // The sum over no lines is null, so coalesce keeps the totals of a delivery without lines
        // at 0.
        ExecQuery(db(),
                  "update CKXSCheck h set Amount = coalesce((select sum(Amount) from CKXSCheckDetail d where d.OrderNo = h.OrderNo), 0), "
                  "CKAmount = coalesce((select sum(CKAmount) from CKXSCheckDetail d where d.OrderNo = h.OrderNo), 0) "
                  "where OrderNo = ?",
                  {no});
    }
    // Stores an expense of one line whose amount equals the header's. With collate 0 the audit is
    // expected to move the receivable, with collate 1 the account A1 named in RePayType.
    void expense(const QString& no, const QString& type, int collate, const QString& amount = QStringLiteral("200"))
    {
        ExecQuery(db(),
                  "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, CollateType, RePayType, Amount) "
                  "values (?, now(), 'C', ?, ?, 'A1', cast(? as numeric))",
                  {no, type, collate, amount});
        ExecQuery(db(), "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values (?, 1, 'E1', cast(? as numeric))",
                  {no, amount});
    }

    // Returns the result instead of asserting on it, so that one helper serves both the tests that
    // expect success and those that compare the refusal text. The kind and its steps are looked up
    // from the same module number and so cannot drift apart.
    PostingResult audit(const char* module, const QString& no, bool underCost = false)
    {
        return PostingService(desk(underCost)).audit(SalesKindOf(module), no, StepsOf(SalesKindOf(module)));
    }
    // The original stays and a negated copy is stored next to it; the number of that copy comes
    // back in redNo. A test that looks at the copy must take the number from there.
    PostingResult red(const char* module, const QString& no)
    {
        return PostingService(desk()).red(SalesKindOf(module), no, StepsOf(SalesKindOf(module)));
    }
    // Unlike red, this leaves no copy: the document returns to its unaudited state and what its
    // audit generated is removed, so the same document can be audited again.
    PostingResult unAudit(const char* module, const QString& no)
    {
        return PostingService(desk()).unAudit(SalesKindOf(module), no, StepsOf(SalesKindOf(module)));
    }

    // Reads one value as text fit for comparison. A missing row and a null both become the word
    // "null", and whatever Decimal accepts is normalised, so 1170.00 compares equal to "1170".
    // Callers that test isEmpty() must select with coalesce(..., ''), since "null" is not empty.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString stock() { return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'G'"); }
    QString receivable() { return scalar("select NeedRecive from JBClient where ClientNo = 'C'"); }
    QString advance() { return scalar("select AdvanceAmount from JBClient where ClientNo = 'C'"); }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // The order is stock, receivable, advance, account, and the expected strings in the case
    // tables rely on it. After a delivery of 10 on credit it reads "15|1170|0|0": 25 - 10 in stock
    // and 1170 owed.
    QString figures() { return stock() + "|" + receivable() + "|" + advance() + "|" + cash(); }
    // Gives delivered/returned of the order's first line, so "10/6" means 10 went out and 6 came
    // back. It reads the sales order lines alone; a return's own progress has to be queried from
    // XSReOrderDetail.
    QString progress(const QString& order)
    {
        return scalar("select trim_scale(coalesce(OutStoreQty, 0)) || '/' || trim_scale(coalesce(ReturnQty, 0)) "
                      "from XSOrderDetail where OrderNo = ? and SerialNo = 1",
                      {order});
    }
    // Every figure an audit may move, to compare before and after; a reversed
    // delivery and its red copy together have nothing paid.
    QString balances()
    {
        // Lines of red copies are left out because a reversal adds such rows, and the strings
        // before and after could not match with them listed. PayAmount is summed over all
        // deliveries, so a reversed delivery at 1170 and its copy at -1170 cancel out. The orders
        // present are part of the string, so the "before" value must be taken after the test has
        // inserted its documents.
        return figures() + "|"
               + scalar("select concat_ws('|', (select string_agg(OrderNo || ':' || trim_scale(coalesce(OutStoreQty, 0))::text || '/' "
                        "|| trim_scale(coalesce(ReturnQty, 0))::text, ',' order by OrderNo, SerialNo) from XSOrderDetail d where not exists (select 1 from XSOrder h "
                        "where h.OrderNo = d.OrderNo and h.RedFlag = 1)), "
                        "(select string_agg(OrderNo || ':' || trim_scale(coalesce(OutStoreQty, 0))::text, ',' order by OrderNo) "
                        "from XSReOrderDetail d where not exists (select 1 from XSReOrder h where h.OrderNo = d.OrderNo and h.RedFlag = 1)), "
                        "(select trim_scale(coalesce(sum(PayAmount), 0)) from CKXSCheck))");
    }
};

// ---- sales order: the settlement choices

TEST_F(SalesPosting, OrderBySettlementChoice)
{
    struct SettleCase {
        int settle;
        const char* delivery;   // InOutTypeNo|CollateType|PayAmount|Amount|CKAmount|CheckFlag, or "none"
        const char* receipt;    // PayType|Amount|lines, or "none"
        const char* figures;    // stock|receivable|advance|account
        const char* progress;   // OutStoreQty/ReturnQty of the order line
    };
    // Choice 0 moves nothing. Choice 1 delivers on credit: stock 25 - 10 = 15, receivable 1170.
    // Choice 2 takes the 300 in advance, which raises both the advance and the account. Choice 3
    // delivers and collects at once, so the receivable ends at 0 and the account at 1170.
    const SettleCase cases[] = {
        {0, "none", "none", "25|0|0|0", "0/0"},
        {1, "1|0|0|1170|600|1", "none", "15|1170|0|0", "10/0"},
        {2, "none", "2|300|0", "25|0|300|300", "0/0"},
        {3, "1|1|1170|1170|600|1", "1|1170|1", "15|0|0|1170", "10/0"},
    };
    // All four choices share one account set. Each pass ends with a reversal back to "25|0|0|0",
    // and the absolute figures of the next case count on that.
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.settle);
        const QString o = QStringLiteral("O%1").arg(c.settle);
        order(o, c.settle);
        // Checks the document as stored before the audit, so an error in the order helper shows
        // here and not as a wrong posting.
        EXPECT_EQ(scalar("select concat_ws('|', trim_scale(SaleAmount), trim_scale(TaxAmount), trim_scale(Amount), "
                         "trim_scale(CKAmount)) from XSOrder where OrderNo = ?", {o}),
                  "1000|170|1170|600");
        const PostingResult r = audit("frmSaleOrder", o);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), QString::fromLatin1(c.figures));
        EXPECT_EQ(progress(o), QString::fromLatin1(c.progress));
        // The order carries the numbers of the delivery and the receipt generated from it. An
        // empty one means that none was generated, which the case table writes as "none".
        const QString d = scalar("select coalesce(CKXSCheckOrderNo, '') from XSOrder where OrderNo = ?", {o});
        const QString rc = scalar("select coalesce(XSReceiveOrderNo, '') from XSOrder where OrderNo = ?", {o});
        EXPECT_EQ(d.isEmpty() ? QStringLiteral("none")
                              : scalar("select concat_ws('|', InOutTypeNo, CollateType, trim_scale(PayAmount), trim_scale(Amount), "
                                       "trim_scale(CKAmount), CheckFlag) from CKXSCheck where OrderNo = ?", {d}),
                  QString::fromLatin1(c.delivery));
        EXPECT_EQ(rc.isEmpty() ? QStringLiteral("none")
                               : scalar("select concat_ws('|', PayType, trim_scale(Amount), "
                                        "(select count(*) from XSReceiveDetail l where l.OrderNo = h.OrderNo)) "
                                        "from XSReceive h where OrderNo = ? and CheckFlag = 1", {rc}),
                  QString::fromLatin1(c.receipt));
        if (!d.isEmpty()) {
            // Linked both ways, line by line.
            EXPECT_EQ(scalar("select concat_ws('|', BillOrderNo, Memo) from CKXSCheck where OrderNo = ?", {d}),
                      o + QString::fromUtf8(c.settle == 1 ? "|由销售订单《O1》的<清货>方式生成" : "|由销售订单《O3》的<货款结清>方式生成"));
            EXPECT_EQ(scalar("select concat_ws('|', RelatedOrderNo, OrderSerialNo, trim_scale(Quantity), trim_scale(CKPrice)) "
                             "from CKXSCheckDetail where OrderNo = ?", {d}),
                      o + "|1|10|60");
        }
        // With goods and money both settled, the receipt's line names the delivery and writes off
        // its whole 1170, while the delivery names the receipt in return. A later un-audit or
        // reversal needs these links to find the documents.
        if (c.settle == 3) {
            EXPECT_EQ(scalar("select concat_ws('|', PayOrderNo, TableType, trim_scale(NowCollated)) from XSReceiveDetail "
                             "where OrderNo = ?", {rc}),
                      d + "|1|1170");
            EXPECT_EQ(scalar("select XSReceiveOrderNo from CKXSCheck where OrderNo = ?", {d}), rc);
        }

        // The red reversal restores every figure and stores the negated copy.
        const PostingResult back = red("frmSaleOrder", o);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        EXPECT_EQ(figures(), "25|0|0|0");
        // The copy's FinishFlag depends on the choice: 1 for choices 1 and 3, whose audit
        // delivered the whole order, and 0 for choices 0 and 2, which delivered nothing. The
        // expression settle % 2 yields exactly that.
        EXPECT_EQ(scalar("select concat_ws('|', trim_scale(Amount), trim_scale(CKAmount), RedFlag, Memo, FinishFlag) from XSOrder "
                         "where OrderNo = ?", {back.redNo}),
                  "-1170|-600|1|" + QString::fromUtf8("冲红单据[") + o + "]|" + (c.settle % 2 ? "1" : "0"));
        EXPECT_EQ(scalar("select trim_scale(Quantity) || '/' || trim_scale(CKAmount) from XSOrderDetail where OrderNo = ?",
                         {back.redNo}),
                  "-10/-600");
        EXPECT_EQ(scalar("select HasRed from XSOrder where OrderNo = ?", {o}), "1");
        // The same number is looked up in both tables, so the query needs no knowledge of whether
        // it holds a delivery or a receipt. Choices that generated nothing leave an empty number
        // and are skipped.
        for (const QString& g : {d, rc})
            if (!g.isEmpty()) {
                EXPECT_EQ(scalar("select coalesce(HasRed, 0) from CKXSCheck where OrderNo = ? union all "
                                 "select coalesce(HasRed, 0) from XSReceive where OrderNo = ?", {g, g}),
                          "1");
            }
    }
}

// Choice 0 is not in the list because it generates no documents and moves no figure, so the check
// that the balances changed would fail for it.
TEST_F(SalesPosting, UnAuditOfASettledOrderTakesItsDocumentsBack)
{
    for (int settle : {1, 2, 3}) {
        SCOPED_TRACE(settle);
        const QString o = QStringLiteral("U%1").arg(settle);
        order(o, settle);
        const QString before = balances();
        ASSERT_TRUE(audit("frmSaleOrder", o).ok);
        // Without this check the comparison after the un-audit would also pass if the audit had
        // posted nothing at all.
        EXPECT_NE(balances(), before);
        const PostingResult r = unAudit("frmSaleOrder", o);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(balances(), before);
        // The four counts are joined as text, not added, so "0000" requires each table to be
        // empty: the generated documents are deleted together with their lines, with no red copies
        // left behind.
        EXPECT_EQ(scalar("select count(*) from CKXSCheck") + scalar("select count(*) from CKXSCheckDetail")
                      + scalar("select count(*) from XSReceive") + scalar("select count(*) from XSReceiveDetail"),
                  "0000");
        // concat treats null as an empty string, so "//0/0" accepts cleared links in either form
        // and requires both flags to be back at 0.
        EXPECT_EQ(scalar("select concat(CKXSCheckOrderNo, '/', XSReceiveOrderNo, '/', CheckFlag, '/', FinishFlag) from XSOrder "
                         "where OrderNo = ?", {o}),
                  "//0/0");
    }
}

TEST_F(SalesPosting, PlainOrderIsDeliveredLater)
{
    order("O1", 0);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    EXPECT_EQ(figures(), "25|0|0|0");
    // Sets the progress directly, as if 4 had gone out before, without touching the stock. This is
    // why the stock later falls from 25 to 19 and not to 15.
    ExecPlain(db(), "update XSOrderDetail set OutStoreQty = 4");
    // The open 6 of the line, amounts and cost recomputed from it.
    DataSet lines;
    OpenDeliverableLines(db(), "O1", false, lines, 3);
    ASSERT_EQ(lines.recordCount(), 1);
    const auto n = [&](const char* f) {
        return Decimal::fromVariant(lines.valueAt(0, lines.fieldIndex(QString::fromLatin1(f)))).normalized().toNormalizedString();
    };
    EXPECT_EQ(QStringList({n("SerialNo"), n("Quantity"), n("SaleAmount"), n("TaxAmount"), n("Amount"), n("CKPrice"),
                           n("CKAmount"), lines.valueAt(0, lines.fieldIndex("RelatedOrderNo")).toString(), n("OrderSerialNo")})
                  .join('|'),
              "3|6|600|102|702|60|360|O1|1");
    EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("GoodsName")).toString(), "goods G");

    // The helper takes the 6 still open. Its audit brings the line to 4 + 6 = 10, the full
    // quantity, and with that the order's FinishFlag becomes 1.
    delivery("D1", "O1");
    const PostingResult r = audit("frmCKXSOrder", "D1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(progress("O1"), "10/0");
    EXPECT_EQ(scalar("select FinishFlag from XSOrder where OrderNo = 'O1'"), "1");
    EXPECT_EQ(figures(), "19|702|0|0");
    // An order with goods already out has to keep its audit, since the delivery's lines refer to
    // it. The delivery must be taken back first.
    EXPECT_EQ(unAudit("frmSaleOrder", "O1").text, QStringLiteral("该单已出库，不能反审核！"));
    // A finished or stopped order is not delivered again.
    delivery("D2", "O1");
    // Nothing of O1 is open any more, so the helper created D2 without lines. This line of 1 piece
    // is inserted directly to give the audit a reference to the finished order.
    ExecPlain(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, RelatedOrderNo, OrderSerialNo) "
                    "values ('D2', 1, 'G', 1, 100, 117, 'O1', 1)");
    EXPECT_EQ(audit("frmCKXSOrder", "D2").text, QStringLiteral("该单引用的销售订单已完成！不能再引用！"));
    // FinishFlag is cleared in the same statement so that the refusal can come from the stop alone
    // and not from the finished state tested before it.
    ExecPlain(db(), "update XSOrder set FinishFlag = 0, StopFlag = 1");
    EXPECT_EQ(audit("frmCKXSOrder", "D2").text, QStringLiteral("该单引用的销售订单已终止！不能再引用！"));
    EXPECT_EQ(figures(), "19|702|0|0");
    // The delivery taken back, the order may be un-audited again.
    ASSERT_TRUE(unAudit("frmCKXSOrder", "D1").ok);
    // The un-audit subtracts the delivery's own 6 from 10 and leaves the 4 set earlier, so
    // progress is moved by difference and not reset to 0.
    EXPECT_EQ(progress("O1"), "4/0");
    EXPECT_EQ(figures(), "25|0|0|0");
}

TEST_F(SalesPosting, OrderRefusalsKeepNothing)
{
    // Below cost: one cent under is refused naming the goods; the cost itself passes.
    order("B1", 1, "XSOrder", "59.99");
    const QString refusal = audit("frmSaleOrder", "B1").text;
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("商品【goods G】的销售价低于成本价！"))) << qPrintable(refusal);
    EXPECT_EQ(scalar("select CheckFlag from XSOrder where OrderNo = 'B1'"), "0");
    DataSet lines;
    // The audit and BelowCostRefusal called directly must give the same text. The query adds
    // GoodsName because the message names the goods.
    lines.open(db(), "select d.*, 'goods G' as GoodsName from XSOrderDetail d where OrderNo = 'B1'");
    EXPECT_EQ(BelowCostRefusal(db(), lines), refusal);
    // Moves the price to exactly the cost of 60, the lowest one that passes. The set has to be
    // opened again afterwards, as it still holds the rows read at 59.99.
    ExecPlain(db(), "update XSOrderDetail set Price = 60");
    lines.open(db(), "select * from XSOrderDetail where OrderNo = 'B1'");
    EXPECT_EQ(BelowCostRefusal(db(), lines), QString());
    // Allowed by the account set's option: no test at all.
    order("B2", 0, "XSOrder", "10");
    EXPECT_TRUE(audit("frmSaleOrder", "B2", true).ok);

    // Short stock: the negative-stock message, nothing generated, receivable unchanged.
    ExecPlain(db(), "update CKCurrStore set Quantity = 5");
    order("S1", 1);
    // The order needs 10 and the store holds 5. The stock is checked within the order's own audit,
    // through the delivery it generates, so the refusal must undo that delivery as well; the next
    // three checks look at the figures, the delivery table and the order's flag.
    const QString shortText = audit("frmSaleOrder", "S1").text;
    EXPECT_TRUE(shortText.contains(QStringLiteral("商品\"goods G\" 的出库数量可能使库存变为负数！该商品当前库存为5")))
        << qPrintable(shortText);
    EXPECT_EQ(figures(), "5|0|0|0");
    EXPECT_EQ(scalar("select count(*) from CKXSCheck"), "0");
    EXPECT_EQ(scalar("select CheckFlag from XSOrder where OrderNo = 'S1'"), "0");

    // Window checks, in their order.
    EXPECT_EQ(SaleOrderRefusal(1, "", "A1", std::nullopt, 1), QStringLiteral("清货或货款结清时请选择仓库"));
    // The arguments are settlement choice, store, account, prepaid amount and number of lines.
    // With choice 0 the missing store and account are not complained about, so the empty detail is
    // what gets reported.
    EXPECT_EQ(SaleOrderRefusal(0, "", "", std::nullopt, 0), QStringLiteral("单据明细不能为空！"));
    EXPECT_EQ(SaleOrderRefusal(2, "", "A1", std::nullopt, 1), QStringLiteral("预付时，请先输入预付金额"));
    // An entered amount of zero differs from none entered: Decimal() gets past the amount check
    // and the missing account is reported, while std::nullopt in the call before stops at the
    // amount.
    EXPECT_EQ(SaleOrderRefusal(2, "", "", Decimal(), 1), QStringLiteral("货款结清或预收时，请选择结算帐户"));
    EXPECT_EQ(SaleOrderRefusal(2, "", "A1", Decimal(), 1), QString());
    EXPECT_EQ(SaleReturnRefusal(2, "", "A1", std::nullopt, 1), QStringLiteral("预收时，请选输入预收金额"));
    EXPECT_EQ(SaleReturnRefusal(3, "W", "", std::nullopt, 1), QStringLiteral("货款结清或预付时，请选择结算帐户"));

    // The limit comes from the customer's SAmountMax. All 5000 is still available although the
    // plain order B2 stands audited, because the receivable is 0. An unknown customer yields no
    // limit instead of an error.
    const ClientCredit credit = GetClientCredit(db(), "C");
    EXPECT_TRUE(credit.hasLimit);
    EXPECT_EQ(credit.limit.normalized().toNormalizedString() + "|" + credit.available.normalized().toNormalizedString(), "5000|5000");
    EXPECT_FALSE(GetClientCredit(db(), "nobody").hasLimit);
}

// Un-audit of an order whose generated document changed in its own window.
TEST_F(SalesPosting, UnAuditRefusedWhileAGeneratedDocumentMoved)
{
    struct MovedCase {
        const char* name;
        int settle;
        const char* change;
        const char* refusal;
    };
    // Each row audits an order, changes what was generated in the given way and expects the
    // un-audit to name the changed document. The change texts are keys compared in the loop below;
    // any key not matched there falls into the branch that raises PayAmount, which is how
    // "receipt" works.
    const MovedCase cases[] = {
        {"delivery reversed", 1, "red delivery", "已冲红，不能反审核。"},
        {"delivery un-audited", 1, "unaudit delivery", "已反审核，不能反审核。"},
        {"delivery written off", 1, "receipt", "已收款，不能反审核。"},
        {"settled delivery written off", 3, "receipt", "已收款，不能反审核。"},
        {"receipt reversed", 2, "red receipt", "已冲红，不能反审核。"},
    };
    // The cases are not taken back and pile up in one account set. The stock still suffices: the
    // first two get their goods back, the next two keep 10 each, which leaves 25 - 20 = 5, and the
    // last delivers nothing.
    int n = 0;
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString o = QStringLiteral("O%1").arg(++n);
        order(o, c.settle);
        ASSERT_TRUE(audit("frmSaleOrder", o).ok);
        const QString d = scalar("select coalesce(CKXSCheckOrderNo, '') from XSOrder where OrderNo = ?", {o});
        const QString rc = scalar("select coalesce(XSReceiveOrderNo, '') from XSOrder where OrderNo = ?", {o});
        const QString change = QLatin1String(c.change);
        // The last branch stands for a receipt entered later. For choice 1 it makes PayAmount 100;
        // for choice 3 it makes 1270, which is 100 more than the order's own collection of 1170,
        // and just that excess has to block the un-audit.
        if (change == "red delivery")
            ASSERT_TRUE(red("frmCKXSOrder", d).ok);
        else if (change == "unaudit delivery")
            ASSERT_TRUE(unAudit("frmCKXSOrder", d).ok);
        else if (change == "red receipt")
            ASSERT_TRUE(PostingService(desk()).red(SalesKindOf("frmXSPay"), rc).ok);
        else
            ExecQuery(db(), "update CKXSCheck set PayAmount = PayAmount + 100 where OrderNo = ?", {d});
        // Taken after the change and not before it, because the refused un-audit must leave the
        // changed state alone, not bring back an earlier one.
        const QString before = balances();
        // Choice 2 generates a receipt and no delivery, so the refusal names the receipt there and
        // the delivery in the other cases.
        const QString named = c.settle == 2 ? rc : d;
        EXPECT_EQ(unAudit("frmSaleOrder", o).text,
                  QStringLiteral("由此单生成的单据《") + named + QStringLiteral("》") + QString::fromUtf8(c.refusal));
        EXPECT_EQ(balances(), before);
        EXPECT_EQ(scalar("select CheckFlag from XSOrder where OrderNo = ?", {o}), "1");
    }
}

// A settled order whose delivery was reversed on its own: its reversal writes neither
// a second delivery nor a receipt naming one, and every figure ends where it began.
TEST_F(SalesPosting, ReversalSkipsWhatItsOwnWindowTookBack)
{
    order("O1", 3);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    const QString d = scalar("select CKXSCheckOrderNo from XSOrder");
    // Reversing the collected delivery also reverses its receipt, which is why the figures are
    // back at the start before the order itself is touched.
    ASSERT_TRUE(red("frmCKXSOrder", d).ok);
    EXPECT_EQ(figures(), "25|0|0|0");
    const PostingResult r = red("frmSaleOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(figures(), "25|0|0|0");
    // Two rows are the delivery and its red copy. A third would mean that the order's reversal had
    // returned the same goods again.
    EXPECT_EQ(scalar("select count(*) from CKXSCheck"), "2");
    // Looks for receipt lines whose PayOrderNo matches no delivery. Such a line would appear if
    // the reversal wrote a red receipt for a delivery copy it had skipped.
    EXPECT_EQ(scalar("select count(*) from XSReceiveDetail l where not exists "
                     "(select 1 from CKXSCheck h where h.OrderNo = l.PayOrderNo)"),
              "0");
    EXPECT_EQ(scalar("select concat(CKXSCheckOrderNo, '/', XSReceiveOrderNo) from XSOrder where OrderNo = ?", {r.redNo}), "/");

    // Only the delivery reversed, its receipt still standing: the money stays too.
    order("O2", 3);
    ASSERT_TRUE(audit("frmSaleOrder", "O2").ok);
    // The table now holds O1, its red copy and O2, so the order number is needed here, unlike in
    // the first half.
    const QString d2 = scalar("select CKXSCheckOrderNo from XSOrder where OrderNo = 'O2'");
    // Sets the flag alone, without posting a reversal, so the receipt stays in force while its
    // delivery counts as reversed.
    ExecQuery(db(), "update CKXSCheck set HasRed = 1 where OrderNo = ?", {d2});
    const QString before = cash();
    ASSERT_TRUE(red("frmSaleOrder", "O2").ok);
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(scalar("select count(*) from XSReceiveDetail l where not exists "
                     "(select 1 from CKXSCheck h where h.OrderNo = l.PayOrderNo)"),
              "0");
}

// A delivered plain order reversed: its copy starts unfinished and undelivered.
TEST_F(SalesPosting, RedCopyOfAFinishedOrderStartsOpen)
{
    order("O1", 0);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    delivery("D1", "O1");
    ASSERT_TRUE(audit("frmCKXSOrder", "D1").ok);
    // Makes sure the original is finished. Otherwise the 0 expected on the copy would prove
    // nothing.
    ASSERT_EQ(scalar("select FinishFlag from XSOrder where OrderNo = 'O1'"), "1");
    const PostingResult r = red("frmSaleOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(scalar("select FinishFlag from XSOrder where OrderNo = ?", {r.redNo}), "0");
    EXPECT_EQ(progress(r.redNo), "0/0");
    // The reversal of a plain order moves no goods or money, so the delivery's own figures stand:
    // 10 out and 1170 owed. Red is accepted here although an un-audit of a delivered order is
    // refused.
    EXPECT_EQ(figures(), "15|1170|0|0");
}

// ---- goods delivered

TEST_F(SalesPosting, DeliveryAudits)
{
    struct DeliveryCase {
        int type;
        int collate;
        const char* figures;    // stock|receivable|advance|account after the audit
        const char* paid;       // the delivery's PayAmount
        const char* receipt;    // the receipt's Amount|line NowCollated|TableType, or "none"
        const char* progress;   // OutStoreQty/ReturnQty of the order line
    };
    // Type 1 takes 10 out of the 25, type 2 brings 10 in, giving 35, and turns the sign of the
    // money. Collated rows leave the receivable at 0 and move the account by the same amount;
    // their PayAmount equals the whole delivery. A return's receipt is an ordinary one with a
    // negative amount.
    const DeliveryCase cases[] = {
        {1, 0, "15|1170|0|0", "0", "none", "10/0"},
        {1, 1, "15|0|0|1170", "1170", "1170|1170|1", "10/0"},
        {2, 0, "35|-1170|0|0", "0", "none", "10/10"},
        {2, 1, "35|0|0|-1170", "-1170", "-1170|-1170|1", "10/10"},
    };
    int n = 0;
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 collate %2").arg(c.type).arg(c.collate).toStdString());
        ++n;
        const QString o = QStringLiteral("O%1").arg(n), t = QStringLiteral("T%1").arg(n), d = QStringLiteral("D%1").arg(n);
        order(o, 0);
        ASSERT_TRUE(audit("frmSaleOrder", o).ok);
        if (c.type == 2) {
            // The order delivered already; a plain return of it brought back by the delivery.
            ExecQuery(db(), "update XSOrderDetail set OutStoreQty = 10 where OrderNo = ?", {o});
            order(t, 0, "XSReOrder", "100", "10", o);
            ASSERT_TRUE(audit("frmSaleReturnOrder", t).ok);
        }
        // A type 2 delivery takes its lines from the return, not from the order. Its audit
        // therefore moves two progress figures: OutStoreQty of the return's line and ReturnQty of
        // the order's line behind it.
        delivery(d, c.type == 2 ? t : o, c.type, c.collate);
        const QString before = balances();
        const PostingResult r = audit("frmCKXSOrder", d);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), QString::fromLatin1(c.figures));
        EXPECT_EQ(progress(o), QString::fromLatin1(c.progress));
        if (c.type == 2) {
            EXPECT_EQ(scalar("select trim_scale(OutStoreQty) from XSReOrderDetail where OrderNo = ?", {t}), "10");
        }
        EXPECT_EQ(scalar("select trim_scale(PayAmount) from CKXSCheck where OrderNo = ?", {d}), QString::fromLatin1(c.paid));
        const QString rc = scalar("select coalesce(XSReceiveOrderNo, '') from CKXSCheck where OrderNo = ?", {d});
        // The join demands that the receipt's line names this delivery and that its header points
        // back through BillOrderNo. If either link is missing no row is found, the result is
        // "null" and the comparison fails.
        EXPECT_EQ(rc.isEmpty() ? QStringLiteral("none")
                               : scalar("select concat_ws('|', trim_scale(h.Amount), trim_scale(l.NowCollated), l.TableType) "
                                        "from XSReceive h join XSReceiveDetail l on l.OrderNo = h.OrderNo and l.PayOrderNo = ? "
                                        "where h.OrderNo = ? and h.PayType = 1 and h.BillOrderNo = ?", {d, rc, d}),
                  QString::fromLatin1(c.receipt));
        // Un-audited, then audited again and reversed: both end where they began.
        const PostingResult undone = unAudit("frmCKXSOrder", d);
        ASSERT_TRUE(undone.ok) << qPrintable(undone.text);
        EXPECT_EQ(balances(), before);
        // The un-audit deletes the generated receipt. A leftover would stand beside the one
        // written when the delivery is audited again below.
        EXPECT_EQ(scalar("select count(*) from XSReceive where BillOrderNo = ?", {d}), "0");
        ASSERT_TRUE(audit("frmCKXSOrder", d).ok);
        EXPECT_EQ(figures(), QString::fromLatin1(c.figures));
        const PostingResult back = red("frmCKXSOrder", d);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        EXPECT_EQ(balances(), before);
    }
}

TEST_F(SalesPosting, DeliveryRefusals)
{
    order("O1", 0);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    // Without an out-type of 1 or 2 it is neither posted nor stamped.
    delivery("D1", "O1");
    // The values on either side of the valid range. The update needs no order number as D1 is the
    // only delivery so far, and CheckFlag is read to show that a refused delivery is not marked as
    // audited.
    for (const char* type : {"0", "3"}) {
        ExecQuery(db(), "update CKXSCheck set InOutTypeNo = cast(? as integer)", {QString::fromLatin1(type)});
        EXPECT_EQ(audit("frmCKXSOrder", "D1").text, QStringLiteral("请选择【出库类型】"));
        EXPECT_EQ(scalar("select CheckFlag from CKXSCheck where OrderNo = 'D1'"), "0");
    }
    // A type that was not filled in must get the same refusal as a wrong one.
    ExecPlain(db(), "update CKXSCheck set InOutTypeNo = null");
    EXPECT_EQ(audit("frmCKXSOrder", "D1").text, QStringLiteral("请选择【出库类型】"));
    EXPECT_EQ(figures(), "25|0|0|0");

    // Written off by a receipt: no un-audit; a collected one likewise once another
    // receipt wrote off more than its own collection.
    ExecPlain(db(), "update CKXSCheck set InOutTypeNo = 1");
    ASSERT_TRUE(audit("frmCKXSOrder", "D1").ok);
    ExecPlain(db(), "update CKXSCheck set PayAmount = 100 where OrderNo = 'D1'");
    EXPECT_EQ(unAudit("frmCKXSOrder", "D1").text, QStringLiteral("该单已结款，不能反审核。"));
    order("O2", 0);
    ASSERT_TRUE(audit("frmSaleOrder", "O2").ok);
    // Collected at audit, so its own receipt has already paid the full 1170. That alone must not
    // block the un-audit; the adjustment of 10 set below goes beyond it and does.
    delivery("D2", "O2", 1, 1);
    ASSERT_TRUE(audit("frmCKXSOrder", "D2").ok);
    ExecPlain(db(), "update CKXSCheck set AdjustAmount = 10 where OrderNo = 'D2'");
    EXPECT_EQ(unAudit("frmCKXSOrder", "D2").text, QStringLiteral("该单已结款，不能反审核。"));
    // Cleared again so that the next refusal can come from the reversed receipt and not from the
    // adjustment.
    ExecPlain(db(), "update CKXSCheck set AdjustAmount = 0 where OrderNo = 'D2'");
    const QString rc = scalar("select XSReceiveOrderNo from CKXSCheck where OrderNo = 'D2'");
    // Called directly instead of through the red helper, which would pass StepsOf for the kind as
    // well.
    ASSERT_TRUE(PostingService(desk()).red(SalesKindOf("frmXSPay"), rc).ok);
    EXPECT_EQ(unAudit("frmCKXSOrder", "D2").text,
              QStringLiteral("由此单生成的单据《") + rc + QStringLiteral("》已冲红，不能反审核。"));
}

// A delivery without a source posts no order progress, whatever its lines say.
TEST_F(SalesPosting, FreeDeliveryPostsNoProgress)
{
    order("O1", 0);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    delivery("F1", "");
    // One line points at a real order and the other at an order that does not exist. Neither may
    // matter, since the header has no source. Header and lines agree: 351 + 117 = 468, and 3 + 1 =
    // 4 pieces take the stock from 25 to 21.
    ExecPlain(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, RelatedOrderNo, OrderSerialNo) "
                    "values ('F1', 1, 'G', 3, 100, 351, 'O1', 1), ('F1', 2, 'G', 1, 100, 117, 'GONE', 7);"
                    "update CKXSCheck set Amount = 468 where OrderNo = 'F1'");
    const PostingResult r = audit("frmCKXSOrder", "F1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(figures(), "21|468|0|0");
    EXPECT_EQ(progress("O1"), "0/0");
    ASSERT_TRUE(red("frmCKXSOrder", "F1").ok);
    EXPECT_EQ(figures(), "25|0|0|0");
}

// A collected delivery whose receipt was reversed on its own: the delivery's reversal
// moves the receivable instead, a return's the other way round.
TEST_F(SalesPosting, CollectedDeliveryReversalAfterItsReceipt)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        const QString d = QStringLiteral("D%1").arg(type);
        // A free delivery has no lines from the helper, so the line and the header total are
        // written next; the audit collects the 1170 of the header.
        delivery(d, "", type, 1);
        ExecQuery(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                        "values (?, 1, 'G', 10, 100, 1170)", {d});
        ExecQuery(db(), "update CKXSCheck set Amount = 1170 where OrderNo = ?", {d});
        ASSERT_TRUE(audit("frmCKXSOrder", d).ok);
        const QString rc = scalar("select XSReceiveOrderNo from CKXSCheck where OrderNo = ?", {d});
        ASSERT_TRUE(PostingService(desk()).red(SalesKindOf("frmXSPay"), rc).ok);
        // Measured between the two reversals. The receipt's reversal has already returned the cash
        // and reopened the debt, so the delivery's reversal has to clear that debt: -1170 for type
        // 1, +1170 for type 2, with the cash unchanged.
        const QString receivableBefore = receivable(), cashBefore = cash();
        ASSERT_TRUE(red("frmCKXSOrder", d).ok);
        EXPECT_EQ(cash(), cashBefore);
        EXPECT_EQ(Decimal::fromString(receivable()) - Decimal::fromString(receivableBefore),
                  Decimal(type == 1 ? -1170 : 1170));
        EXPECT_EQ(stock(), "25");
        // Counts the receipts that are not red copies over both passes, so one is expected after
        // type 1 and two after type 2. The delivery's reversal must not add another.
        EXPECT_EQ(scalar("select count(*) from XSReceive where coalesce(RedFlag, 0) = 0"), QString::number(type));
    }
}

// A goods delivered collected at audit ("结款") and reversed: the receipt it
// generated is reversed once, with it or before it in its own window; the
// receivable and the cash come back, and the money cannot be reversed a second time.
TEST_F(SalesPosting, CollectedDeliveryReversedGivesTheMoneyBackOnce)
{
    for (const bool receiptFirst : {false, true}) {
        SCOPED_TRACE(receiptFirst ? "receipt reversed first" : "receipt reversed with it");
        const QString d = receiptFirst ? QStringLiteral("E2") : QStringLiteral("E1");
        delivery(d, "", 1, 1);
        ExecQuery(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                        "values (?, 1, 'G', 10, 100, 1170)", {d});
        ExecQuery(db(), "update CKXSCheck set Amount = 1170 where OrderNo = ?", {d});
        // The second pass runs on top of the first, so cash, receivable and the number of red
        // receipts are compared as differences from these starting values.
        const QString receivableBefore = receivable(), cashBefore = cash(), redsBefore =
            scalar("select count(*) from XSReceive where RedFlag = 1");
        ASSERT_TRUE(audit("frmCKXSOrder", d).ok);
        const QString rc = scalar("select XSReceiveOrderNo from CKXSCheck where OrderNo = ?", {d});
        // scalar returns the word "null" for an unset column, so this is the test that the audit
        // did generate a receipt.
        ASSERT_NE(rc, "null");
        EXPECT_EQ(Decimal::fromString(cash()) - Decimal::fromString(cashBefore), Decimal(1170));
        EXPECT_EQ(receivable(), receivableBefore);
        // Reversing the receipt alone returns the cash but leaves the goods delivered, so the
        // customer owes 1170 until the delivery is reversed too.
        if (receiptFirst) {
            const PostingResult money = PostingService(desk()).red(SalesKindOf("frmXSPay"), rc);
            ASSERT_TRUE(money.ok) << qPrintable(money.text);
            EXPECT_EQ(cash(), cashBefore);
            EXPECT_EQ(Decimal::fromString(receivable()) - Decimal::fromString(receivableBefore), Decimal(1170));
        }
        const PostingResult r = red("frmCKXSOrder", d);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(stock(), "25");
        EXPECT_EQ(cash(), cashBefore);
        EXPECT_EQ(receivable(), receivableBefore);
        EXPECT_EQ(scalar("select HasRed from CKXSCheck where OrderNo = ?", {d}), "1");
        EXPECT_EQ(scalar("select HasRed from XSReceive where OrderNo = ?", {rc}), "1");
        // One red receipt more, of the whole amount.
        EXPECT_EQ(Decimal::fromString(scalar("select count(*) from XSReceive where RedFlag = 1")) - Decimal::fromString(redsBefore),
                  Decimal(1));
        // Sorting by number downwards picks the highest-numbered red receipt. The amount must be
        // the full -1170, not a part of it.
        EXPECT_EQ(scalar("select trim_scale(Amount) from XSReceive where RedFlag = 1 order by OrderNo desc limit 1"), "-1170");
        EXPECT_EQ(PostingService(desk()).red(SalesKindOf("frmXSPay"), rc).text, QStringLiteral("该单已冲红，不能再次冲红。"));
        EXPECT_EQ(cash(), cashBefore);
        EXPECT_EQ(receivable(), receivableBefore);
    }
}

// ---- sales return

TEST_F(SalesPosting, ReturnOfTheDelivered)
{
    struct ReturnCase {
        int settle;
        const char* figures;   // stock|receivable|advance|account after the return's audit
        const char* progress;
        const char* delivery;  // InOutTypeNo|CollateType|PayAmount, or "none"
        const char* receipt;   // PayType|Amount, or "none"
    };
    // The starting point is O1 delivered on credit, "15|1170|0|0". Choice 1 takes the goods back
    // against the debt. Choice 2 moves no goods and lowers advance and account by 300. Choice 3
    // takes the goods back and pays out 1170, so the debt of the order remains.
    const ReturnCase cases[] = {
        {1, "25|0|0|0", "10/10", "2|0|0", "none"},
        {2, "15|1170|-300|-300", "10/0", "none", "2|-300"},
        {3, "25|1170|0|-1170", "10/10", "2|1|-1170", "1|-1170"},
    };
    order("O1", 1);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    EXPECT_EQ(figures(), "15|1170|0|0");
    int n = 0;
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.settle);
        const QString t = QStringLiteral("T%1").arg(++n);
        // The return takes the 10 delivered, keeping the order's line numbers.
        DataSet lines;
        // Opened before each return is stored, and it must offer the full 10 in every pass. That
        // holds as long as the previous pass was taken back completely.
        OpenSaleReturnableLines(db(), "O1", lines);
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("SerialNo")).toInt(), 1);
        EXPECT_EQ(Decimal::fromVariant(lines.valueAt(0, lines.fieldIndex("Quantity"))).normalized().toNormalizedString(), "10");
        EXPECT_EQ(Decimal::fromVariant(lines.valueAt(0, lines.fieldIndex("Amount"))).normalized().toNormalizedString(), "1170");
        order(t, c.settle, "XSReOrder", "100", "10", "O1");
        const QString before = balances();
        const PostingResult r = audit("frmSaleReturnOrder", t);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), QString::fromLatin1(c.figures));
        EXPECT_EQ(progress("O1"), QString::fromLatin1(c.progress));
        const QString d = scalar("select coalesce(CKXSCheckOrderNo, '') from XSReOrder where OrderNo = ?", {t});
        const QString rc = scalar("select coalesce(XSReceiveOrderNo, '') from XSReOrder where OrderNo = ?", {t});
        EXPECT_EQ(d.isEmpty() ? QStringLiteral("none")
                              : scalar("select concat_ws('|', InOutTypeNo, CollateType, trim_scale(PayAmount)) from CKXSCheck "
                                       "where OrderNo = ?", {d}),
                  QString::fromLatin1(c.delivery));
        EXPECT_EQ(rc.isEmpty() ? QStringLiteral("none")
                               : scalar("select concat_ws('|', PayType, trim_scale(Amount)) from XSReceive where OrderNo = ?", {rc}),
                  QString::fromLatin1(c.receipt));
        if (c.settle == 3) {
            EXPECT_EQ(scalar("select concat_ws('|', PayOrderNo, TableType, trim_scale(NowCollated)) from XSReceiveDetail "
                             "where OrderNo = ?", {rc}),
                      d + "|1|-1170");
        }
        // Choice 2 is left out because it brings no goods back: the order's progress stays at 10/0
        // and a further return would still be allowed.
        if (c.settle != 2) {
            // Everything returned: a second return proposes nothing, and one more is refused.
            DataSet again;
            OpenSaleReturnableLines(db(), "O1", again);
            EXPECT_EQ(again.recordCount(), 0);
            // One piece is enough to exceed the limit, as 10 + 1 is more than the 10 delivered.
            // The return is refused at its audit even though choice 0 would not move any goods
            // itself.
            order(t + "X", 0, "XSReOrder", "100", "1", "O1");
            EXPECT_EQ(audit("frmSaleReturnOrder", t + "X").text, QStringLiteral("商品【goods G】的退货数量不能大于出库数量！"));
            // Nor may the order's delivery be taken back under its return.
            EXPECT_EQ(unAudit("frmSaleOrder", "O1").text, QStringLiteral("商品【goods G】的退货数量不能大于出库数量！"));
            // The refused return has to go, lines and header, because balances() lists every
            // return line that is not a red copy and would differ from the value taken before.
            ExecQuery(db(), "delete from XSReOrderDetail where OrderNo = ?", {t + "X"});
            ExecQuery(db(), "delete from XSReOrder where OrderNo = ?", {t + "X"});
        }
        // Alternates the two ways back: choices 1 and 3 are un-audited, choice 2 is reversed. Both
        // have to restore the same balances.
        const PostingResult back = n % 2 ? unAudit("frmSaleReturnOrder", t) : red("frmSaleReturnOrder", t);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        EXPECT_EQ(balances(), before);
    }
    // 11 of the 10 delivered.
    order("T9", 1, "XSReOrder", "100", "11", "O1");
    // Here the quantity is exceeded by the first return itself. The two checks after it show that
    // O1 stays delivered in full with nothing returned.
    EXPECT_EQ(audit("frmSaleReturnOrder", "T9").text, QStringLiteral("商品【goods G】的退货数量不能大于出库数量！"));
    EXPECT_EQ(figures(), "15|1170|0|0");
    EXPECT_EQ(progress("O1"), "10/0");
}

// A return that brought goods back, taken back by red: stock, cost and every balance
// as before its audit, the red copy's quantities negated, and so are those of the red
// delivery it generates.
TEST_F(SalesPosting, RedOfAReturnThatMovedGoods)
{
    for (const int settle : {1, 3}) {
        SCOPED_TRACE(settle);
        const QString o = QStringLiteral("O%1").arg(settle);
        const QString t = QStringLiteral("T%1").arg(settle);
        // The order is delivered on credit in both passes; settle varies the return alone. The
        // orders stay delivered, so the second pass starts from a stock of 15 and needs 10 of it.
        order(o, 1);
        ASSERT_TRUE(audit("frmSaleOrder", o).ok);
        order(t, settle, "XSReOrder", "100", "10", o);
        // What the return moves beyond itself: stock, balances, the order's progress,
        // the paid amounts, the goods' cost.
        const auto state = [&] {
            // Goes further than balances() by adding the goods' cost price and the stock's value,
            // which a return entering the store could shift. It leaves out the list of return
            // lines.
            return figures() + "|" + progress(o) + "|"
                   + scalar("select concat_ws('|', (select trim_scale(coalesce(sum(PayAmount), 0)) from CKXSCheck), "
                            "(select trim_scale(CostPrice) from JBGoods where GoodsNo = 'G'), "
                            "(select trim_scale(coalesce(sum(Amount), 0)) from CKCurrStore where GoodsNo = 'G'))");
        };
        const QString before = state();
        const QString stockBefore = stock();
        ASSERT_TRUE(audit("frmSaleReturnOrder", t).ok);
        // Shows that the return did bring 10 pieces in, so that the equal state after the reversal
        // means something.
        EXPECT_EQ(Decimal::fromString(stock()) - Decimal::fromString(stockBefore), Decimal(10));
        const PostingResult back = red("frmSaleReturnOrder", t);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        EXPECT_EQ(state(), before);
        // Both numbers are negative: the copy's quantity, and its delivered quantity too, because
        // the red delivery counts as carried out for the copy.
        EXPECT_EQ(scalar("select string_agg(trim_scale(Quantity)::text || '/' || trim_scale(coalesce(OutStoreQty, 0))::text, ',') "
                         "from XSReOrderDetail where OrderNo = ?",
                         {back.redNo}),
                  "-10/-10");
        const QString redDelivery =
            scalar("select coalesce(CKXSCheckOrderNo, '') from XSReOrder where OrderNo = ?", {back.redNo});
        ASSERT_FALSE(redDelivery.isEmpty());
        // The red delivery keeps type 2 and carries -10, so taking the goods out again is a
        // negative return and not a new sale of type 1.
        EXPECT_EQ(scalar("select concat_ws('|', InOutTypeNo, (select string_agg(trim_scale(Quantity)::text, ',') "
                         "from CKXSCheckDetail d where d.OrderNo = h.OrderNo)) from CKXSCheck h where OrderNo = ?",
                         {redDelivery}),
                  "2|-10");
    }
}

// A plain return brought back by a delivery: the order line's ReturnQty moves then,
// and never beyond what was delivered.
TEST_F(SalesPosting, ReturnDeliveryKeepsReturnedWithinDelivered)
{
    order("O1", 1);
    ASSERT_TRUE(audit("frmSaleOrder", "O1").ok);
    // Two returns of 6 against 10 delivered both pass their audit, because a plain return does not
    // move ReturnQty yet. The limit takes effect when the goods come in.
    order("T1", 0, "XSReOrder", "100", "6", "O1");
    order("T2", 0, "XSReOrder", "100", "6", "O1");
    ASSERT_TRUE(audit("frmSaleReturnOrder", "T1").ok);
    ASSERT_TRUE(audit("frmSaleReturnOrder", "T2").ok);
    delivery("D1", "T1", 2);
    delivery("D2", "T2", 2);
    ASSERT_TRUE(audit("frmCKXSOrder", "D1").ok);
    EXPECT_EQ(progress("O1"), "10/6");
    // With 6 already returned the second delivery would make 12 of 10, so it is refused. Stock
    // stays at 25 - 10 + 6 = 21.
    EXPECT_EQ(audit("frmCKXSOrder", "D2").text, QStringLiteral("商品【goods G】的退货数量不能大于出库数量！"));
    EXPECT_EQ(progress("O1"), "10/6");
    EXPECT_EQ(stock(), "21");
    // Goods have come in for T1 through D1, so the return is held by its delivery in the same way
    // as a delivered order.
    EXPECT_EQ(unAudit("frmSaleReturnOrder", "T1").text, QStringLiteral("该单已出库，不能反审核！"));
}

// ---- sales expense

// The expense types of both sides, audited and taken back: test_expenseposting.cpp.

TEST_F(SalesPosting, WrittenOffExpenseCannotBeUnAudited)
{
    expense("E1", QStringLiteral("我方垫付"), 0);
    ASSERT_TRUE(audit("frmXSExpense", "E1").ok);
    // Sets part of the 200 as paid, standing for a receipt that wrote off 50. A partial write-off
    // is enough to block the un-audit.
    ExecPlain(db(), "update XSExpense set PayAmount = 50");
    EXPECT_EQ(unAudit("frmXSExpense", "E1").text, QStringLiteral("该单已结款，不能反审核。"));
    expense("E2", QStringLiteral("对方垫付"), 1);
    ASSERT_TRUE(audit("frmXSExpense", "E2").ok);
    // E2 was settled at its own audit, which alone is no obstacle. The adjustment of 5 goes beyond
    // that settlement and makes the un-audit refuse.
    ExecPlain(db(), "update XSExpense set AdjustAmount = 5 where OrderNo = 'E2'");
    EXPECT_EQ(unAudit("frmXSExpense", "E2").text, QStringLiteral("该单已结款，不能反审核。"));
    // Both refusals leave the postings in place: E1 still adds 200 to the receivable and E2 still
    // takes 200 from the account.
    EXPECT_EQ(receivable() + "|" + cash(), "200|-200");
}

} // namespace
