// Audit, red reversal and un-audit of the purchasing documents over a fresh account
// set: supplier S (payable 0), account 现金 1,000, goods G1 with 10 in store W at
// cost 8, and orders of G1 10 at 10 and G2 5 at 20 (amount 200).
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Looks the kind up by module number and dereferences the result unchecked, so the number must be
// a registered one.
const DocumentKind& PurchKindOf(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

// Fixture for the single-connection posting tests. One group of helpers writes unaudited documents
// straight into the tables, a second runs audit, red and unAudit through PostingService, and a
// third reads balances back as normalized text. A test usually builds a document, posts it,
// compares the balances, takes it back and compares again. Amounts are passed as text and cast to
// numeric in SQL, so they do not go through a double.
class PurchPosting : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // G2 starts with no stock row and a cost of 0, so the first receipt of it sets the cost
        // alone, while G1 has to be averaged with its 10 at 8.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                  "('G1', 'g1', 'goods one', 8), ('G2', 'g2', 'goods two', 0);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                  "values ('S', 's', 'supplier', 0, 0);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A1', '1001', '现金', 1000);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)");
    }
    // The operator name set here is what the audit writes as CheckMan, which the tests check as
    // "buyer".
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("buyer");
        return s;
    }
    // An order (or return: table JHReOrder) of G1 10 at 10 and G2 5 at 20.
    void order(const QString& no, int settle, const QString& store = QStringLiteral("W"), const QString& pre = "0",
               const QString& table = QStringLiteral("JHOrder"))
    {
        // An empty store is written as NULL, which is how the tests build an order without a
        // store. The table name is put in by arg() because SQL cannot bind a name as a parameter.
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, SupplierNo, StoreNo, SettleTypeFlag, PreAmount, RePayType, "
                                 "Amount, BuyAmount, TaxAmount, Operator) values (?, '2026-12-10 10:00', 'S', ?, ?, "
                                 "cast(? as numeric), 'A1', 200, 200, 0, 'clerk')")
                      .arg(table),
                  {no, store.isEmpty() ? QVariant() : QVariant(store), settle, pre});
        // The lines come to 10 x 10 + 5 x 20 = 200, the amount in the header. A changed line must
        // be matched there.
        ExecQuery(db(),
                  QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price, OrigPrice, BuyAmount, "
                                 "TaxAmount, Amount) values (?, 1, 'G1', 10, 10, 10, 100, 0, 100), "
                                 "(?, 2, 'G2', 5, 20, 20, 100, 0, 100)")
                      .arg(table),
                  {no, no});
    }
    // Goods received taken from an order: its open lines at the order price.
    void receiptFrom(const QString& no, const QString& orderNo, int collate = 0, int type = 1)
    {
        // Copied from the order by insert-select, so an unknown order number inserts nothing and
        // raises no error here.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, CollateType, "
                  "RePayType, Amount, CKAmount) select ?, OrderDate, SupplierNo, StoreNo, ?, OrderNo, ?, 'A1', "
                  "Amount, BuyAmount from JHOrder where OrderNo = ?",
                  {no, type, collate, orderNo});
        // The quantity is what is still open, but the amounts are copied whole, so this suits an
        // order of which nothing has been received yet. RelatedOrderNo and OrderSerialNo tie the
        // line to the order line whose InStoreQty the audit raises.
        ExecQuery(db(),
                  "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice, BuyAmount, Amount, "
                  "CKAmount, RelatedOrderNo, OrderSerialNo) select ?, SerialNo, GoodsNo, Quantity - InStoreQty, Price, "
                  "Price, BuyAmount, Amount, BuyAmount, OrderNo, SerialNo from JHOrderDetail where OrderNo = ?",
                  {no, orderNo});
    }
    // An audited goods received asking `amount` (no lines needed for settling).
    void openReceipt(const QString& no, const QString& amount)
    {
        // Written as audited without running an audit, so the supplier's payable is raised by hand
        // below to keep the two in step.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                  "values (?, now(), 'S', 'W', 1, cast(? as numeric), 1)",
                  {no, amount});
        ExecQuery(db(), "update JBSupplier set NeedPay = NeedPay + cast(? as numeric)", {amount});
    }
    // One settling line of a payment: now is the part paid, adjust the part written off, and the
    // document is settled by their sum.
    struct PayLine {
        QString document;
        QString now;
        QString adjust;
        // 1 points at a goods received; the expense test passes 2 for an expense.
        int tableType = 1;
    };
    // The header amount is given apart from the lines and is not checked here, so a test can build
    // a payment whose total disagrees with them.
    void payment(const QString& no, int kind, const QString& amount, const QList<PayLine>& lines = {})
    {
        ExecQuery(db(),
                  "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, RePayType, Amount) "
                  "values (?, now(), 'S', ?, 'A1', cast(? as numeric))",
                  {no, kind, amount});
        int serial = 0;
        // Line numbers start at 1 because serial is raised before it is bound. The line's Amount
        // is now plus adjust: 20 and 10 give 30.
        for (const PayLine& l : lines)
            ExecQuery(db(),
                      "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                      "values (?, ?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric) + cast(? as numeric))",
                      {no, ++serial, l.document, l.tableType, l.now, l.adjust, l.now, l.adjust});
    }
    // Writes a single line carrying the whole amount, so header and detail agree.
    void expense(const QString& no, const QString& type, int collate, const QString& amount = "100")
    {
        ExecQuery(db(),
                  "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, CollateType, RePayType, Amount) "
                  "values (?, now(), 'S', ?, ?, 'A1', cast(? as numeric))",
                  {no, type, collate, amount});
        ExecQuery(db(), "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values (?, 1, 'E1', cast(? as numeric))",
                  {no, amount});
    }

    // Runs under the desk session with the steps that belong to the same kind, so document and
    // steps cannot be mismatched. A refusal comes back in the result's text, with ok false.
    PostingResult audit(const char* module, const QString& no)
    {
        return PostingService(desk()).audit(PurchKindOf(module), no, StepsOf(PurchKindOf(module)));
    }
    // On success the result's redNo is the number of the red copy, which the tests use to find
    // what the reversal generated.
    PostingResult red(const char* module, const QString& no)
    {
        return PostingService(desk()).red(PurchKindOf(module), no, StepsOf(PurchKindOf(module)));
    }
    PostingResult unAudit(const char* module, const QString& no)
    {
        return PostingService(desk()).unAudit(PurchKindOf(module), no, StepsOf(PurchKindOf(module)));
    }

    // Gives one value as text for comparison. NULL or no row becomes "null", a number loses its
    // trailing zeros so that 10.00 equals "10", and text that does not parse as a number, such as
    // "1|200", is returned as it is.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Sums over all stores; a goods without a stock row reads "0" and not "null".
    QString stock(const char* goods) { return scalar(QStringLiteral("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = '%1'").arg(goods)); }
    QString cost(const char* goods) { return scalar(QStringLiteral("select CostPrice from JBGoods where GoodsNo = '%1'").arg(goods)); }
    QString needPay() { return scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"); }
    QString advance() { return scalar("select AdvanceAmount from JBSupplier where SupplierNo = 'S'"); }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // Every balance an audit may move, in one line, to compare before and after; the
    // cost of every goods, those taken back out of stock included.
    QString balances()
    {
        // Built so that equal states give equal text: trim_scale drops trailing zeros, each list
        // has a fixed order, and stock rows of 0 are left out, so a row emptied by a reversal
        // compares equal to no row. The last buying price is not included, because an un-audit
        // leaves it as it is.
        return scalar("select concat_ws('|', (select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by GoodsNo) "
                      "from CKCurrStore where Quantity <> 0), (select string_agg(g.GoodsNo || ':' || trim_scale(g.CostPrice)::text, ',' order by g.GoodsNo) "
                      "from JBGoods g), (select trim_scale(NeedPay) || '/' || trim_scale(AdvanceAmount) from JBSupplier where SupplierNo = 'S'), "
                      "(select trim_scale(Amount) from JBAccountDetail where AccSubjectNo = 'A1'), "
                      "(select string_agg(trim_scale(coalesce(InStoreQty, 0))::text || '/' || trim_scale(coalesce(ReturnQty, 0))::text, "
                      "',' order by OrderNo, SerialNo) from JHOrderDetail), "
                      "(select string_agg(OrderNo || ':' || trim_scale(coalesce(PayAmount, 0))::text, ',' order by OrderNo) "
                      "from CKJHCheck))");
    }
};

// ---- purchase order: the settlement choices

TEST_F(PurchPosting, ClearGoodsReceivesTheWholeOrder)
{
    // Settlement 1 takes in the whole order at once and leaves it to be paid later.
    order("O1", 1);
    const PostingResult r = audit("frmBuyOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(stock("G1"), "20");
    // The average of old and new stock: (10 x 8 + 10 x 10) / 20 = 9. G2 had no stock, so its cost
    // is simply the price of 20.
    EXPECT_EQ(cost("G1"), "9");
    EXPECT_EQ(stock("G2"), "5");
    EXPECT_EQ(cost("G2"), "20");
    // The goods are owed for but not paid: payable 200, account unchanged.
    EXPECT_EQ(needPay(), "200");
    EXPECT_EQ(cash(), "1000");
    // One audited goods received of type 1, linked both ways.
    ASSERT_EQ(scalar("select count(*) from CKJHCheck"), "1");
    const QString g = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = 'O1'");
    EXPECT_EQ(scalar("select OrderNo from CKJHCheck where BillOrderNo = 'O1'"), g);
    EXPECT_EQ(scalar("select concat_ws('|', InOutTypeNo, CheckFlag, CheckMan, trim_scale(Amount), trim_scale(CKAmount), CollateType, "
                     "StoreNo, SupplierNo, Memo) from CKJHCheck"),
              "1|1|buyer|200|200|0|W|S|由进货订单《O1》的<清货>方式生成");
    // The generated lines keep the order's number and line number, which is what links the
    // received quantity back to the order line.
    EXPECT_EQ(scalar("select string_agg(concat_ws('/', SerialNo, GoodsNo, trim_scale(Quantity), trim_scale(CKPrice), "
                     "RelatedOrderNo, OrderSerialNo), ',' order by SerialNo) from CKJHCheckDetail"),
              "1/G1/10/10/O1/1,2/G2/5/20/O1/2");
    EXPECT_EQ(scalar("select string_agg(trim_scale(InStoreQty)::text, ',' order by SerialNo) from JHOrderDetail"), "10,5");
    // Both lines are received in full (10 of 10 and 5 of 5), so the order is marked finished.
    EXPECT_EQ(scalar("select FinishFlag from JHOrder where OrderNo = 'O1'"), "1");
    EXPECT_EQ(scalar("select string_agg(trim_scale(LastBuyPrice)::text, ',' order by GoodsNo) from JBGoods"), "10,20");
    EXPECT_EQ(scalar("select count(*) from JHPay"), "0");
}

TEST_F(PurchPosting, ClearGoodsRedReversalTakesItAllBack)
{
    order("O1", 1);
    ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
    const QString g = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = 'O1'");
    const PostingResult r = red("frmBuyOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // A reversal does not alter the amounts of the original. It adds a copy with negative amounts,
    // found through redNo, and marks the original with HasRed.
    EXPECT_EQ(scalar("select trim_scale(Amount) from JHOrder where OrderNo = ?", {r.redNo}), "-200");
    EXPECT_EQ(scalar("select RedFlag from JHOrder where OrderNo = ?", {r.redNo}), "1");
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(stock("G2"), "0");
    // Taking 10 at 10 out of 20 at 9 leaves (180 - 100) / 10 = 8, the cost before the order.
    EXPECT_EQ(cost("G1"), "8");
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(scalar("select HasRed from JHOrder where OrderNo = 'O1'"), "1");
    // The receipt generated by the audit is reversed along with its order and carries the mark
    // too.
    EXPECT_EQ(scalar("select HasRed from CKJHCheck where OrderNo = ?", {g}), "1");
    // The red goods received belongs to the red copy and is negative.
    const QString redG = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = ?", {r.redNo});
    EXPECT_NE(redG, g);
    EXPECT_EQ(scalar("select concat_ws('|', BillOrderNo, trim_scale(Amount), RedFlag) from CKJHCheck where OrderNo = ?", {redG}),
              r.redNo + "|-200|1");
}

TEST_F(PurchPosting, UnAuditPutsEverySettlementBack)
{
    struct Case {
        int settle;
        QString pre;
    };
    // The three settlements that generate documents: 1 a receipt, 2 a payment, 3 both. Only 2
    // needs a prepaid amount.
    for (const Case& c : {Case{1, "0"}, Case{2, "50"}, Case{3, "0"}}) {
        SCOPED_TRACE(c.settle);
        const QString no = QStringLiteral("U%1").arg(c.settle);
        order(no, c.settle, "W", c.pre);
        // Taken after the order is inserted, because the text includes the order lines.
        const QString before = balances();
        ASSERT_TRUE(audit("frmBuyOrder", no).ok);
        // Shows that the audit moved something; otherwise the comparison after the un-audit would
        // pass for a posting that does nothing.
        EXPECT_NE(balances(), before);
        const PostingResult r = unAudit("frmBuyOrder", no);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        // Stock and its cost, payable, account, progress: as before; generated gone.
        EXPECT_EQ(scalar("select count(*) from CKJHCheck"), "0");
        EXPECT_EQ(scalar("select count(*) from JHPay"), "0");
        EXPECT_EQ(scalar("select count(*) from JHPayDetail"), "0");
        EXPECT_EQ(scalar("select count(*) from CKJHCheckDetail"), "0");
        // concat treats NULL as empty, so "//0/0" stands for two cleared links and both flags back
        // at 0.
        EXPECT_EQ(scalar("select concat(CKJHCheckOrderNo, '/', JHPayOrderNo, '/', CheckFlag, '/', FinishFlag) from JHOrder "
                         "where OrderNo = ?", {no}),
                  "//0/0");
        // Last purchase prices stay as the audit wrote them: compare without them.
        EXPECT_EQ(balances(), before);
        // Removes the order, lines first, so that the next round's balances cover its own order
        // alone.
        ExecQuery(db(), "delete from JHOrderDetail where OrderNo = ?", {no});
        ExecQuery(db(), "delete from JHOrder where OrderNo = ?", {no});
    }
}

TEST_F(PurchPosting, PrepayPaysInAdvance)
{
    // No store is given: a prepayment moves no goods, so the audit must accept the order without
    // one.
    order("O1", 2, "", "50");
    const PostingResult r = audit("frmBuyOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(scalar("select concat_ws('|', PayType, trim_scale(Amount), CheckFlag, BillOrderNo, RePayType) from JHPay"),
              "2|50|1|O1|A1");
    EXPECT_EQ(scalar("select OrderNo from JHPay"), scalar("select JHPayOrderNo from JHOrder"));
    // Money paid in advance settles no document yet, so the payment has no lines.
    EXPECT_EQ(scalar("select count(*) from JHPayDetail"), "0");
    // 50 leaves the account and is kept as an advance with the supplier. The payable stays at 0,
    // as nothing has been received.
    EXPECT_EQ(cash(), "950");
    EXPECT_EQ(advance(), "50");
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(stock("G1"), "10");

    const PostingResult back = red("frmBuyOrder", "O1");
    ASSERT_TRUE(back.ok) << qPrintable(back.text);
    EXPECT_EQ(cash(), "1000");
    EXPECT_EQ(advance(), "0");
    // The red payment names the red copy of the order as its source, not the original order.
    EXPECT_EQ(scalar("select trim_scale(Amount) from JHPay where BillOrderNo = ?", {back.redNo}), "-50");
}

TEST_F(PurchPosting, GoodsAndMoneyReceivesAndPays)
{
    order("O1", 3);
    const PostingResult r = audit("frmBuyOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(stock("G1"), "20");
    EXPECT_EQ(stock("G2"), "5");
    // 1000 less 200. The payable ends at 0 because the receipt raises it by 200 and the payment
    // lowers it by the same amount.
    EXPECT_EQ(cash(), "800");
    EXPECT_EQ(needPay(), "0");
    const QString g = scalar("select CKJHCheckOrderNo from JHOrder");
    const QString p = scalar("select JHPayOrderNo from JHOrder");
    // The generated receipt is already settled: PayAmount equals its amount, and it names the
    // payment that settled it.
    EXPECT_EQ(scalar("select concat_ws('|', CollateType, trim_scale(PayAmount), JHPayOrderNo) from CKJHCheck where OrderNo = ?", {g}),
              "1|200|" + p);
    EXPECT_EQ(scalar("select concat_ws('|', PayType, trim_scale(Amount)) from JHPay where OrderNo = ?", {p}), "1|200");
    // The payment has one line, which points at the receipt and not at the order.
    EXPECT_EQ(scalar("select string_agg(concat_ws('|', PayOrderNo, TableType, trim_scale(NowCollated)), ',') from JHPayDetail"),
              g + "|1|200");

    const PostingResult back = red("frmBuyOrder", "O1");
    ASSERT_TRUE(back.ok) << qPrintable(back.text);
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(cash(), "1000");
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(scalar("select HasRed from JHPay where OrderNo = ?", {p}), "1");
}

TEST_F(PurchPosting, RefusalsKeepNothing)
{
    order("O1", 1, "");
    EXPECT_EQ(audit("frmBuyOrder", "O1").text, QStringLiteral("清货或货款结清时请选择仓库"));
    // Reads without a where clause, which works while O1 is the only order, so this check has to
    // stay ahead of O2.
    EXPECT_EQ(scalar("select CheckFlag from JHOrder"), "0");
    // A missing counter stops the audit before anything is generated.
    order("O2", 3);
    // Settlement 3 needs a number for the receipt and one for the payment. With the payment's
    // counter row gone the audit must fail as a whole and not leave a receipt without its payment.
    ExecPlain(db(), "delete from JBBill where BillName = 'JHPay'");
    EXPECT_EQ(audit("frmBuyOrder", "O2").text, QStringLiteral("取单号失败！"));
    EXPECT_EQ(scalar("select count(*) from CKJHCheck"), "0");
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(scalar("select CheckFlag from JHOrder where OrderNo = 'O2'"), "0");
}

TEST_F(PurchPosting, PlainOrderThenGoodsReceived)
{
    // 0 leaves the receipt to be paid later, 1 settles it at its audit. The rounds share one
    // account set, so the first must bring every balance back for the second to start from the
    // same figures.
    for (int collate : {0, 1}) {
        SCOPED_TRACE(collate);
        const QString o = QStringLiteral("P%1").arg(collate), g = QStringLiteral("R%1").arg(collate);
        order(o, 0);
        const QString before = balances();
        ASSERT_TRUE(audit("frmBuyOrder", o).ok);
        EXPECT_EQ(balances(), before);   // the stamp only
        receiptFrom(g, o, collate);
        const PostingResult r = audit("frmCKJHOrder", g);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(scalar("select string_agg(trim_scale(InStoreQty)::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = ?", {o}),
                  "10,5");
        // The receipt raises the payable by 200. With collate 1 a generated payment takes it back
        // to 0 and the account down to 800.
        EXPECT_EQ(needPay(), collate ? "0" : "200");
        EXPECT_EQ(cash(), collate ? "800" : "1000");
        if (collate) {
            EXPECT_EQ(scalar("select concat_ws('|', PayType, trim_scale(Amount), BillOrderNo) from JHPay"), "1|200|" + g);
            EXPECT_EQ(scalar("select trim_scale(PayAmount) from CKJHCheck where OrderNo = ?", {g}), "200");
        }
        // The order's lines show received quantities, so its own un-audit is refused until the
        // receipt has been taken back.
        EXPECT_EQ(unAudit("frmBuyOrder", o).text, QStringLiteral("该单已入库，不能反审核！"));
        // Goods received taken back: the order may be un-audited again.
        const PostingResult back = unAudit("frmCKJHOrder", g);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        // The payment generated by the receipt's audit is removed with the un-audit, not reversed
        // by a red copy.
        EXPECT_EQ(scalar("select count(*) from JHPay"), "0");
        EXPECT_TRUE(unAudit("frmBuyOrder", o).ok);
        EXPECT_EQ(stock("G1"), "10");
        EXPECT_EQ(needPay(), "0");
        EXPECT_EQ(cash(), "1000");
    }
}

// Un-audit of an order whose generated document was changed in its own window.
TEST_F(PurchPosting, UnAuditRefusedWhileAGeneratedDocumentMoved)
{
    struct Case {
        const char* name;
        // 1 makes the audit generate a receipt, 2 a payment; change has to name a step on that
        // same document.
        int settle;
        const char* change;   // what happens in the generated document's own window
        const char* refusal;
    };
    const Case cases[] = {
        {"goods reversed", 1, "red goods", "已冲红，不能反审核。"},
        {"goods un-audited", 1, "unaudit goods", "已反审核，不能反审核。"},
        {"goods paid", 1, "pay goods", "已付款，不能反审核。"},
        {"payment reversed", 2, "red pay", "已冲红，不能反审核。"},
        {"payment un-audited", 2, "unaudit pay", "已反审核，不能反审核。"},
    };
    int n = 0;
    // The cases are not undone, so stock and payable carry over from one to the next. The checks
    // therefore compare with a snapshot and not with fixed numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString o = QStringLiteral("O%1").arg(++n);
        order(o, c.settle, "W", "50");
        ASSERT_TRUE(audit("frmBuyOrder", o).ok);
        // Settlement 1 fills in just this number and settlement 2 just the next one. The case's
        // change and the expected message use whichever exists.
        const QString g = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = ?", {o});
        const QString p = scalar("select JHPayOrderNo from JHOrder where OrderNo = ?", {o});
        const QString change = QLatin1String(c.change);
        PostingResult r;
        // Selects the step by the case's wording. A wording not listed falls into the last branch,
        // which pays 30 of the receipt's 200.
        if (change == "red goods")
            r = red("frmCKJHOrder", g);
        else if (change == "unaudit goods")
            r = unAudit("frmCKJHOrder", g);
        else if (change == "red pay")
            r = red("frmJHPay", p);
        else if (change == "unaudit pay")
            r = unAudit("frmJHPay", p);
        else {
            payment("PAY" + o, 1, "30", {{g, "30", "0"}});
            r = audit("frmJHPay", "PAY" + o);
        }
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        // Taken after the change, so that it measures the refused un-audit alone.
        const QString before = balances();
        const QString named = c.settle == 1 ? g : p;
        // The message is put together from the generated document's number and the reason. The
        // reason is Chinese text in a char array, hence fromUtf8, while the plain ASCII change
        // word can go through Latin-1.
        EXPECT_EQ(unAudit("frmBuyOrder", o).text,
                  QStringLiteral("由此单生成的单据《") + named + QStringLiteral("》") + QString::fromUtf8(c.refusal));
        EXPECT_EQ(balances(), before);
        EXPECT_EQ(scalar("select CheckFlag from JHOrder where OrderNo = ?", {o}), "1");
    }
}

TEST_F(PurchPosting, ReversalSkipsWhatItsOwnWindowTookBack)
{
    order("O1", 1);
    ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
    const QString g = scalar("select CKJHCheckOrderNo from JHOrder");
    // The receipt is reversed by itself, which already brings G1 from 20 back to 10.
    ASSERT_TRUE(red("frmCKJHOrder", g).ok);
    EXPECT_EQ(stock("G1"), "10");
    // Unlike the un-audit, which is refused in this state, the order's reversal goes through and
    // leaves out the part already reversed. Taking the goods out again would bring G1 to 0.
    const PostingResult r = red("frmBuyOrder", "O1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // The stock went out once, with the goods received's own reversal.
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(stock("G2"), "0");
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(scalar("select HasRed from JHOrder where OrderNo = 'O1'"), "1");
}

// ---- goods received

TEST_F(PurchPosting, GoodsReceivedChecksItsSourceAndType)
{
    order("O1", 0);
    ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
    // Both receipts are drafted while the order is fully open, so each asks for all of it: 10 of
    // G1 and 5 of G2.
    receiptFrom("R1", "O1");
    receiptFrom("R2", "O1");
    ASSERT_TRUE(audit("frmCKJHOrder", "R1").ok);
    // R1 has completed the order, so R2 is refused at its audit, although it was in order when
    // drafted.
    EXPECT_EQ(audit("frmCKJHOrder", "R2").text, QStringLiteral("该单引用的采购订单已完成。不能再入库！"));
    // The finish mark is cleared together with setting the stop mark, so that the refusal checked
    // next is the one for a stopped order.
    ExecPlain(db(), "update JHOrder set StopFlag = 1, FinishFlag = 0");
    EXPECT_EQ(audit("frmCKJHOrder", "R2").text, QStringLiteral("该单引用的进货订单已终止。不能入库！"));
    // Without its type it is not posted, nor stamped.
    ExecPlain(db(), "update CKJHCheck set InOutTypeNo = null, BillOrderNo = null where OrderNo = 'R2'");
    EXPECT_EQ(audit("frmCKJHOrder", "R2").text, QStringLiteral("请选择【入库类型】"));
    EXPECT_EQ(scalar("select CheckFlag from CKJHCheck where OrderNo = 'R2'"), "0");
    // 10 from the start and 10 from R1; the three refused audits of R2 added nothing.
    EXPECT_EQ(stock("G1"), "20");
}

TEST_F(PurchPosting, GoodsReceivedPaidCannotBeUnAudited)
{
    // openReceipt writes the receipt as audited and raises the payable. Both are set back here so
    // that the real audit below does that work itself.
    openReceipt("R1", "100");
    ExecPlain(db(), "update CKJHCheck set CheckFlag = 0");
    ExecPlain(db(), "update JBSupplier set NeedPay = 0");
    ASSERT_TRUE(audit("frmCKJHOrder", "R1").ok);
    // A part payment is enough to block the un-audit: 40 of the 100.
    payment("PAY1", 1, "40", {{"R1", "40", "0"}});
    ASSERT_TRUE(audit("frmJHPay", "PAY1").ok);
    EXPECT_EQ(unAudit("frmCKJHOrder", "R1").text, QStringLiteral("该单已结款，不能反审核。"));
}

// A goods received settled at audit ("结款") and reversed: the payment it generated
// is reversed once, with it or before it in its own window; the payable and the
// cash come back, and the money cannot be reversed a second time.
TEST_F(PurchPosting, SettledGoodsReceivedReversedGivesTheMoneyBackOnce)
{
    for (const bool paymentFirst : {false, true}) {
        SCOPED_TRACE(paymentFirst ? "payment reversed first" : "payment reversed with it");
        // Puts the account set back for the second round: documents emptied, lines before headers,
        // then stock, payable and account at their starting values. Costs are not reset, and this
        // test does not check them.
        ExecPlain(db(), "delete from JHPayDetail; delete from JHPay; delete from CKJHCheckDetail; delete from CKJHCheck;"
                        "delete from JHOrderDetail; delete from JHOrder; update CKCurrStore set Quantity = case GoodsNo when 'G1' then 10 else 0 end;"
                        "update JBSupplier set NeedPay = 0; update JBAccountDetail set Amount = 1000");
        order("O1", 0);
        ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
        receiptFrom("R1", "O1", 1);
        ASSERT_TRUE(audit("frmCKJHOrder", "R1").ok);
        const QString p = scalar("select JHPayOrderNo from CKJHCheck where OrderNo = 'R1'");
        // scalar gives the text "null" when the receipt names no payment, so this makes sure that
        // one was generated.
        ASSERT_NE(p, "null");
        EXPECT_EQ(cash(), "800");
        EXPECT_EQ(needPay(), "0");
        // With the payment reversed first, the 200 is back in the account and the receipt, still
        // standing, is owed for again.
        if (paymentFirst) {
            const PostingResult money = red("frmJHPay", p);
            ASSERT_TRUE(money.ok) << qPrintable(money.text);
            EXPECT_EQ(cash(), "1000");
            EXPECT_EQ(needPay(), "200");
        }
        // From here both ways must end alike. If the payment is already reversed, the receipt's
        // reversal takes back the goods and the payable of 200; otherwise it reverses the payment
        // as well.
        const PostingResult r = red("frmCKJHOrder", "R1");
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(stock("G1"), "10");
        EXPECT_EQ(stock("G2"), "0");
        EXPECT_EQ(cash(), "1000");
        EXPECT_EQ(needPay(), "0");
        EXPECT_EQ(scalar("select HasRed from CKJHCheck where OrderNo = 'R1'"), "1");
        EXPECT_EQ(scalar("select HasRed from JHPay where OrderNo = ?", {p}), "1");
        // One red payment, of the whole amount.
        EXPECT_EQ(scalar("select concat_ws('|', count(*), trim_scale(sum(Amount))) from JHPay where RedFlag = 1"), "1|-200");
        // Refused in both rounds, whichever document's reversal marked the payment. The balances
        // below confirm that the refusal moved no money.
        EXPECT_EQ(red("frmJHPay", p).text, QStringLiteral("该单已冲红，不能再次冲红。"));
        EXPECT_EQ(cash(), "1000");
        EXPECT_EQ(needPay(), "0");
    }
}

// ---- supplier payment

TEST_F(PurchPosting, AutoPaymentFillsTheLinesInOrder)
{
    // Expected amounts per line, where "-" means that the line gets no value at all, as opposed to
    // a value of 0. left is what remains unassigned.
    struct AutoCase {
        const char* amount;
        QVector<const char*> expected;
        const char* left;
    };
    // 120 fills the first line with 100 and puts 20 on the second. 200 fills both, 100 and 50, and
    // leaves 50 over. Exactly 100 gives the second line a 0. A negative amount goes to the first
    // line whole.
    for (const AutoCase& c : {AutoCase{"120", {"100", "20", "-"}, "0"}, AutoCase{"200", {"100", "50", "-"}, "50"},
                              AutoCase{"100", {"100", "0", "-"}, "0"}, AutoCase{"-30", {"-30", "0", "-"}, "0"}}) {
        SCOPED_TRACE(c.amount);
        // The first line has 100 open, the second 80 less 30, so 50, and the third is not selected
        // and must stay without a value.
        const QVector<PayableLine> lines{{true, Decimal(100), Decimal()}, {true, Decimal(80), Decimal(30)}, {false, {}, {}}};
        const AutoPayResult r = AutoPayAllocation(Decimal::fromString(c.amount), lines);
        ASSERT_EQ(r.nowCollated.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.nowCollated[i] ? r.nowCollated[i]->normalized().toNormalizedString() : QStringLiteral("-"),
                      QString::fromLatin1(c.expected[i]));
        EXPECT_EQ(r.unassigned.normalized().toNormalizedString(), QString::fromLatin1(c.left));
    }
    // The rest of this test calls the checks directly, with no documents involved. Here the
    // payment says 200 and its lines add up to 150.
    EXPECT_EQ(PaymentTotalRefusal(1, Decimal(200), {Decimal(100), Decimal(50)}),
              QStringLiteral("付款金额必须与付款明细的总金额相等！"));
    // Compared by value, so a different number of decimals (150.00 against 100 + 50.000) is no
    // mismatch. An empty string means no refusal.
    EXPECT_EQ(PaymentTotalRefusal(1, Decimal::fromString("150.00"), {Decimal(100), Decimal::fromString("50.000")}), QString());
    // A payment of type 2 has no lines to agree with, so the total is not compared.
    EXPECT_EQ(PaymentTotalRefusal(2, Decimal(200), {}), QString());
    EXPECT_EQ(OrderQuantityRefusal(Decimal(4), Decimal(5)).value_or(QString()), QStringLiteral("订货数量不能小于入库数量"));
    // Ordering exactly what has been received is allowed; the refusal starts below it, as with 4
    // against 5 above.
    EXPECT_FALSE(OrderQuantityRefusal(Decimal(5), Decimal(5)));
    EXPECT_EQ(PurchaseOrderRefusal(1, "", "A1", std::nullopt, 2), QStringLiteral("清货或货款结清时请选择仓库"));
    // Settlement 2 passes without a store and is stopped by the missing prepaid amount. Settlement
    // 3 in the next check has a store and is stopped by the missing account.
    EXPECT_EQ(PurchaseOrderRefusal(2, "", "A1", std::nullopt, 2), QStringLiteral("预付时，请先输入预付金额"));
    EXPECT_EQ(PurchaseOrderRefusal(3, "W", "", std::nullopt, 2), QStringLiteral("货款结清或预付时，请选择结算帐户"));
    // Settlement 0 asks for neither store nor account, but at least one line is needed: 0 lines
    // are refused and 1 is accepted.
    EXPECT_EQ(PurchaseOrderRefusal(0, "", "", std::nullopt, 0), QStringLiteral("单据明细不能为空！"));
    EXPECT_EQ(PurchaseOrderRefusal(0, "", "", std::nullopt, 1), QString());
}

TEST_F(PurchPosting, PaymentSettlesOpenDocuments)
{
    openReceipt("R1", "100");
    openReceipt("R2", "50");
    payment("PAY1", 1, "120", {{"R1", "100", "0"}, {"R2", "20", "0"}});
    const PostingResult r = audit("frmJHPay", "PAY1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // The two receipts make 150 payable; less 120 leaves 30, which is the part of R2 still open.
    EXPECT_EQ(needPay(), "30");
    EXPECT_EQ(cash(), "880");
    EXPECT_EQ(scalar("select string_agg(trim_scale(PayAmount)::text, ',' order by OrderNo) from CKJHCheck"), "100,20");

    // A line paying 90 and writing off 10.
    payment("PAY2", 1, "30", {{"R2", "20", "10"}});
    ASSERT_TRUE(audit("frmJHPay", "PAY2").ok);
    // The line of PAY2 pays 20 and writes off 10. The payable falls by both, from 30 to 0, but the
    // account falls by the 20 alone, from 880 to 860, although the payment's header says 30.
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(cash(), "860");
    // The paid part adds up over both payments, 20 + 20 = 40, and the write-off is kept apart as
    // 10. Together they settle the 50.
    EXPECT_EQ(scalar("select trim_scale(PayAmount) || '/' || trim_scale(AdjustAmount) from CKJHCheck where OrderNo = 'R2'"), "40/10");

    // Reversal and un-audit restore every balance.
    ASSERT_TRUE(unAudit("frmJHPay", "PAY2").ok);
    const PostingResult back = red("frmJHPay", "PAY1");
    ASSERT_TRUE(back.ok) << qPrintable(back.text);
    EXPECT_EQ(needPay(), "150");
    EXPECT_EQ(cash(), "1000");
    EXPECT_EQ(scalar("select string_agg(trim_scale(PayAmount + AdjustAmount)::text, ',' order by OrderNo) from CKJHCheck"), "0,0");
}

TEST_F(PurchPosting, PaymentRefusals)
{
    openReceipt("R1", "100");
    openReceipt("R2", "50");
    payment("PAY1", 1, "200", {{"R1", "100", "0"}, {"R2", "50", "0"}});
    EXPECT_EQ(audit("frmJHPay", "PAY1").text, QStringLiteral("付款金额必须与付款明细的总金额相等！"));
    // 50 paid and 10 written off make 60 against the 50 open: the write-off counts towards the
    // limit.
    payment("PAY2", 1, "60", {{"R2", "50", "10"}});
    EXPECT_EQ(audit("frmJHPay", "PAY2").text, QStringLiteral("单据《R2》结算金额超过未结金额！"));
    // An amount of 0 agrees with an empty list of lines, so the total check cannot object and the
    // refusal for missing lines is what shows.
    payment("PAY3", 1, "0");
    EXPECT_EQ(audit("frmJHPay", "PAY3").text, QStringLiteral("单据明细不能为空！"));
    // Documents the picker does not offer: not audited, reversed.
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, SupplierNo, InOutTypeNo, Amount, CheckFlag, HasRed) values "
                    "('R3', 'S', 1, 10, 0, 0), ('R4', 'S', 1, 10, 1, 1)");
    payment("PAY4", 1, "5", {{"R3", "5", "0"}});
    EXPECT_EQ(audit("frmJHPay", "PAY4").text, QStringLiteral("单据《R3》未审核或已冲红，不能付款！"));
    // The line for R1 could be settled, but the line for R4 refuses the whole payment, and the
    // message names the document at fault.
    payment("PAY5", 1, "15", {{"R1", "10", "0"}, {"R4", "5", "0"}});
    EXPECT_EQ(audit("frmJHPay", "PAY5").text, QStringLiteral("单据《R4》未审核或已冲红，不能付款！"));
    // After five refusals the payable is still the 100 + 50 of the two open receipts.
    EXPECT_EQ(needPay(), "150");
    EXPECT_EQ(cash(), "1000");
    EXPECT_EQ(scalar("select count(*) from JHPay where CheckFlag = 1"), "0");
}

TEST_F(PurchPosting, PaymentKindsMoveTheirBalances)
{
    struct KindCase {
        int kind;
        const char* needPay;   // after the audit, from 100 payable and 40 advance
        const char* advance;
        const char* cash;
    };
    // Each payment is of 30, starting from payable 100, advance 40 and account 1000. Kind 3 lowers
    // payable and advance together, kind 4 raises both, and neither touches the account.
    const KindCase cases[] = {
        {2, "100", "70", "970"},   // prepayment
        {3, "70", "10", "1000"},   // advance against the payable (the line settles R1)
        {4, "130", "70", "1000"},  // payable turned into advance
        {5, "70", "40", "970"},    // direct payment
    };
    openReceipt("R1", "100");
    ExecPlain(db(), "update JBSupplier set AdvanceAmount = 40");
    int n = 0;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString no = QStringLiteral("K%1").arg(++n);
        // Kind 3 settles a document and so needs a line; the other kinds are posted without any.
        payment(no, c.kind, "30", c.kind == 3 ? QList<PayLine>{{"R1", "30", "0"}} : QList<PayLine>{});
        const QString before = balances();
        const PostingResult r = audit("frmJHPay", no);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(needPay(), c.needPay);
        EXPECT_EQ(advance(), c.advance);
        EXPECT_EQ(cash(), c.cash);
        // Odd rounds un-audit and even rounds reverse, so kinds 2 and 4 are un-audited and kinds 3
        // and 5 reversed. Each must restore the balances, or the next case would start from other
        // figures.
        ASSERT_TRUE((n % 2 ? unAudit("frmJHPay", no) : red("frmJHPay", no)).ok);
        EXPECT_EQ(balances(), before);
    }
}

// ---- purchase return

TEST_F(PurchPosting, ReturnClearGoodsSendsBackAtCost)
{
    order("O1", 1);
    ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
    // Stands for an earlier return of 3, so that 7 of the 10 received are left to send back.
    ExecPlain(db(), "update JHOrderDetail set ReturnQty = 3 where SerialNo = 1");
    // A return of the 7 left of G1, naming the order line.
    ExecPlain(db(), "insert into JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, SettleTypeFlag, ReturnOrderNo, Amount, BuyAmount) "
                    "values ('T1', now(), 'S', 'W', 1, 'O1', 70, 70);"
                    "insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount, RelateOrderNo, OrderSerialNo) "
                    "values ('T1', 1, 'G1', 7, 10, 70, 70, 'O1', 1)");
    const PostingResult r = audit("frmBuyReturnOrder", "T1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // 20 less 7. The payable falls by 7 x 10 = 70, at the buying price, while the generated
    // receipt below values the same goods at cost, 7 x 9 = 63.
    EXPECT_EQ(stock("G1"), "13");
    EXPECT_EQ(needPay(), "130");
    // The return is added to the order line's own count: 3 + 7 = 10, the full quantity received.
    EXPECT_EQ(scalar("select trim_scale(ReturnQty) from JHOrderDetail where SerialNo = 1"), "10");
    EXPECT_EQ(scalar("select trim_scale(InStoreQty) from JHReOrderDetail"), "7");
    // Goods received of type 2 at the goods' cost price (9 after the order came in).
    EXPECT_EQ(scalar("select concat_ws('|', h.InOutTypeNo, trim_scale(d.CKPrice), trim_scale(d.CKAmount)) from CKJHCheck h "
                     "join CKJHCheckDetail d on d.OrderNo = h.OrderNo where h.BillOrderNo = 'T1'"),
              "2|9|63");
    ASSERT_TRUE(unAudit("frmBuyReturnOrder", "T1").ok);
    EXPECT_EQ(stock("G1"), "20");
    EXPECT_EQ(needPay(), "200");
    // Back to the 3 set by hand and not to 0: the un-audit takes off just what this return had
    // added.
    EXPECT_EQ(scalar("select trim_scale(ReturnQty) from JHOrderDetail where SerialNo = 1"), "3");

    // More than is in stock: refused naming the goods.
    ExecPlain(db(), "update JHReOrderDetail set Quantity = 25");
    // 25 is more than the 20 in stock. The message has to name the goods and the current stock,
    // and the stock must stay as it was.
    const PostingResult tooMany = audit("frmBuyReturnOrder", "T1");
    EXPECT_TRUE(tooMany.text.contains(QStringLiteral("商品\"goods one\" 的出库数量可能使库存变为负数！该商品当前库存为20")))
        << qPrintable(tooMany.text);
    EXPECT_EQ(stock("G1"), "20");
}

// A return taken from an order proposes what was received less what came back
// already; lines with nothing left are not taken; line numbers are the return's own.
TEST_F(PurchPosting, ReturnProposesWhatIsLeftToSendBack)
{
    order("O1", 1);
    ASSERT_TRUE(audit("frmBuyOrder", "O1").ok);
    ExecPlain(db(), "update JHOrderDetail set ReturnQty = 3, TaxRate = 10 where SerialNo = 1;"
                    "update JHOrderDetail set ReturnQty = 5 where SerialNo = 2");
    DataSet lines;
    // The last argument is the line number the first proposed line gets, so the numbering can
    // continue after lines a return already has.
    OpenReturnableLines(db(), "O1", lines, 4);
    ASSERT_EQ(lines.recordCount(), 1);
    // Reads from the data set's current record, so the cursor must be on the line before this is
    // called.
    const auto text = [&](const char* f) {
        return Decimal::fromVariant(lines.value(QString::fromLatin1(f))).normalized().toNormalizedString();
    };
    lines.first();
    EXPECT_EQ(lines.value("GoodsNo").toString(), "G1");
    EXPECT_EQ(text("Quantity"), "7");
    EXPECT_EQ(text("BuyAmount"), "70");
    // 10 percent of 70, the tax rate set on the order line; the amount below is the sum of both.
    EXPECT_EQ(text("TaxAmount"), "7");
    EXPECT_EQ(text("Amount"), "77");
    EXPECT_EQ(lines.value("SerialNo").toInt(), 4);
    EXPECT_EQ(lines.value("RelateOrderNo").toString(), "O1");
    EXPECT_EQ(lines.value("OrderSerialNo").toInt(), 1);
}

// Goods received takes the open quantities of an order, or of a return at the goods'
// cost; lines with nothing open are not taken; line numbers are its own.
TEST_F(PurchPosting, GoodsReceivedTakesTheOpenLines)
{
    struct TakeCase {
        bool fromReturn;
        const char* expected;   // SerialNo/GoodsNo/Quantity/CKPrice/BuyAmount/CKAmount/RelatedOrderNo/OrderSerialNo
    };
    order("O1", 0);
    order("T1", 0, "W", "0", "JHReOrder");
    // Open on the order: 10 - 4 = 6 of G1 and nothing of G2. Open on the return: all 10 of G1 and
    // 5 - 1 = 4 of G2.
    ExecPlain(db(), "update JHOrderDetail set InStoreQty = 4 where SerialNo = 1; update JHOrderDetail set InStoreQty = 5 where SerialNo = 2;"
                    "update JHReOrderDetail set InStoreQty = 1 where SerialNo = 2");
    // From the order CKPrice is the order price, 6 x 10 = 60. From the return it is the goods'
    // cost: G1 10 x 8 = 80 against a buying amount of 100, and G2 with cost 0 gives 0 against 80.
    for (const TakeCase& c : {TakeCase{false, "1/G1/6/10/60/60/O1/1"}, TakeCase{true, "1/G1/10/8/100/80/T1/1,2/G2/4/0/80/0/T1/2"}}) {
        DataSet lines;
        OpenReceivableLines(db(), c.fromReturn ? "T1" : "O1", c.fromReturn, lines);
        QStringList rows;
        // Reads by row number and field, without moving the data set's cursor, and normalizes so
        // that differing decimals do not matter.
        const auto n = [&](int r, const char* f) {
            return Decimal::fromVariant(lines.valueAt(r, lines.fieldIndex(QString::fromLatin1(f)))).normalized().toNormalizedString();
        };
        for (int r = 0; r < lines.recordCount(); ++r)
            rows << QStringList{n(r, "SerialNo"), lines.valueAt(r, lines.fieldIndex("GoodsNo")).toString(), n(r, "Quantity"),
                                n(r, "CKPrice"), n(r, "BuyAmount"), n(r, "CKAmount"),
                                lines.valueAt(r, lines.fieldIndex("RelatedOrderNo")).toString(), n(r, "OrderSerialNo")}
                        .join('/');
        EXPECT_EQ(rows.join(','), QString::fromLatin1(c.expected));
    }
}

// The audit writes each goods' last buying date and price with its cost: the price of
// its last line, whether the goods is on one line or on several (the two ways the cost
// is averaged) and whether its cost moves or stays, and a goods on no line keeps its own.
TEST_F(PurchPosting, GoodsReceivedKeepsEachGoodsLastBuyingPrice)
{
    struct BuyCase {
        const char* lines;      // GoodsNo:Quantity:Price, in line order
        const char* lastBuy;    // G1, G2: LastBuyPrice/LastBuyDate
        const char* costs;      // G1, G2
    };
    // Gives G2 a known earlier purchase, so that the first two cases can show it untouched by
    // receipts that do not contain it.
    ExecPlain(db(), "update JBGoods set LastBuyPrice = 7, LastBuyDate = '2026-01-05 09:00' where GoodsNo = 'G2'");
    // The cases build on each other, so their order counts. G1's cost goes from 10 at 8 to (80 +
    // 40) / 15 = 8, then (120 + 60) / 20 = 9, then (180 + 120 + 60) / 40 = 9. In the last case the
    // two prices cancel out, yet the last buying price must become 6.
    const BuyCase cases[] = {
        // Received at its cost (10 at 8): the cost stays, the last buying price is written.
        {"G1:5:8", "8/2026-12-11 10:00:00,7/2026-01-05 09:00:00", "8,0"},
        {"G1:5:12", "12/2026-12-12 10:00:00,7/2026-01-05 09:00:00", "9,0"},
        {"G1:10:12,G2:5:20,G1:10:6", "6/2026-12-13 10:00:00,20/2026-12-13 10:00:00", "9,20"},
    };
    int n = 0;
    for (const BuyCase& c : cases) {
        ++n;
        const QString no = QStringLiteral("B%1").arg(n);
        // Case n is dated n days after 10 December, so the date found in LastBuyDate tells which
        // receipt wrote it.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, RePayType, Amount) "
                  "values (?, timestamp '2026-12-10 10:00' + ? * interval '1 day', 'S', 'W', 1, 'A1', 0)",
                  {no, n});
        int serial = 0;
        // "G1:5:12" becomes goods G1, quantity 5 and price 12, with the price used for both Price
        // and CKPrice. The lines keep the order of the list, which decides the last price.
        for (const QString& line : QString::fromLatin1(c.lines).split(',')) {
            const QStringList f = line.split(':');
            ExecQuery(db(),
                      "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice, BuyAmount, Amount) "
                      "values (?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric), 0, 0)",
                      {no, ++serial, f.at(0), f.at(1), f.at(2), f.at(2)});
        }
        const PostingResult r = audit("frmCKJHOrder", no);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(scalar("select string_agg(trim_scale(LastBuyPrice)::text || '/' || to_char(LastBuyDate, 'YYYY-MM-DD HH24:MI:SS'), "
                         "',' order by GoodsNo) from JBGoods"),
                  QString::fromLatin1(c.lastBuy))
            << c.lines;
        EXPECT_EQ(scalar("select string_agg(trim_scale(CostPrice)::text, ',' order by GoodsNo) from JBGoods"),
                  QString::fromLatin1(c.costs))
            << c.lines;
    }
    // Taken back, the cost goes back; the last buying price stays what was bought last.
    ASSERT_TRUE(unAudit("frmCKJHOrder", "B3").ok);
    // B3 wrote the 6 and the 20, and both remain after it has been un-audited.
    EXPECT_EQ(scalar("select string_agg(trim_scale(LastBuyPrice)::text, ',' order by GoodsNo) from JBGoods"), "6,20");
}

// ---- purchase expense

// The expense types of both sides, audited and taken back: test_expenseposting.cpp.

TEST_F(PurchPosting, PaidExpenseCannotBeUnAudited)
{
    // An expense of this type with collate 0 is owed to the supplier: its audit raises the payable
    // by 100, which the payment below brings back to 0.
    expense("E1", QStringLiteral("对方垫付"), 0);
    ASSERT_TRUE(audit("frmJHExpense", "E1").ok);
    // The last field, 2, makes the payment line point at an expense, so PayAmount is written to
    // JHExpense.
    payment("PAY1", 1, "100", {{"E1", "100", "0", 2}});
    ASSERT_TRUE(audit("frmJHPay", "PAY1").ok);
    EXPECT_EQ(scalar("select trim_scale(PayAmount) from JHExpense"), "100");
    EXPECT_EQ(needPay(), "0");
    EXPECT_EQ(cash(), "900");
    // The same rule as for a paid receipt: while the payment stands, the expense cannot be
    // un-audited.
    EXPECT_EQ(unAudit("frmJHExpense", "E1").text, QStringLiteral("该单已结款，不能反审核。"));
}

} // namespace
