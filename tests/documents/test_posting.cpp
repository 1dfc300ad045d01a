// Audit, red reversal and un-audit of documents over a fresh account set: stock,
// cost and balances move once, refusals keep nothing.
#include "DataSet.h"
#include "DbError.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/PostingHelpers.h"
#include "posting/PostingRun.h"
#include "posting/PostingService.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Goods received into stock with cost, raising the supplier's payable; one of type 2
// sends the goods back and lowers it. Posted by the kind's own steps.
const DocumentKind& ReceiptKind()
{
    // The lookup returns a pointer that is dereferenced at once, so the name must be one the
    // lookup knows; the opening stock test checks its own pointer first.
    return *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
}

// Quantity and price stay text, so the exact decimal written in a test reaches both Decimal and
// the numeric casts in SQL without passing through a double.
struct Line {
    QString goods;
    QString quantity;
    QString price;
    QString store;   // empty: the header's
};

// Each test starts from two goods, two stores and one supplier, writes unaudited documents with
// receipt(), posts them, then reads the tables back through stock() and scalar(), which return
// plain text to compare.
class Posting : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the inserts below already use db().
        EngineAccountSetTest::SetUp();
        // Cost and payable start at 0, so what a test reads later comes from its own postings. G1
        // has a carton of 10 boxes; G2 has no big unit.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, BigUnit, BigUnitQty) values "
                        "('G1', 'g1', 'goods one', 0, 'box', 'carton', 10), ('G2', 'g2', 'goods two', 0, 'box', null, null);"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('P1', 'p1', 'sup', 0)");
    }
    // The operator name is what the audit and reversal tests expect in CheckMan and RedMan. With
    // minusStorage left false, a stock-out past the stock is refused.
    Session operatorSession(bool minusStorage = false) const
    {
        Session s = session();
        s.operatorName = QStringLiteral("checker");
        s.options.minusStorage = minusStorage;
        return s;
    }
    // Writes the lines first, summing their amounts, then the header with that total, always for
    // supplier P1 and store S1. CheckFlag is not set, so the document is unaudited. Lines of 10 at
    // 8 and 1 at 5 give a header Amount of 85.
    void receipt(const QString& no, const QList<Line>& lines, int inOutType = 1)
    {
        Decimal total;
        int serial = 0;
        for (const Line& l : lines) {
            const Decimal amount = Decimal::fromString(l.quantity) * Decimal::fromString(l.price);
            total += amount;
            // An empty store is bound as null rather than as an empty string, which marks the line
            // as having no store of its own. Serial numbers start at 1 and follow the order of the
            // list.
            ExecQuery(db(),
                      "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, Amount) "
                      "values (?, ?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric))",
                      {no, ++serial, l.goods, l.store.isEmpty() ? QVariant() : QVariant(l.store), l.quantity, l.price,
                       amount.toString()});
        }
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount) "
                  "values (?, now(), 'P1', 'S1', ?, cast(? as numeric))",
                  {no, inOutType, total.toString()});
    }
    // The coalesced sum gives "0" both when no stock row exists and when the row holds zero, so
    // callers can't tell the two apart. Normalizing drops trailing zeros, so a stored 10.00
    // compares equal to "10".
    QString stock(const QString& goods, const QString& store = QStringLiteral("S1"))
    {
        return Decimal::fromVariant(ScalarQuery(db(), "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                                                {goods, store}))
            .normalized()
            .toNormalizedString();
    }
    // A null becomes the text "null", a value that reads as a number loses its trailing zeros, and
    // anything else is returned unchanged. Joined results such as "60.00/2.00" are not numbers, so
    // they keep the scale of their columns.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
};

TEST_F(Posting, AuditPostsStockCostAndPayableOnce)
{
    receipt("R1", {{"G1", "10", "8", ""}});
    PostingService service(operatorSession());
    const PostingResult r = service.audit(ReceiptKind(), "R1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    // 10 boxes at 8 give stock 10, cost 8 and a payable of 80.
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(scalar("select CostPrice from JBGoods where GoodsNo = 'G1'"), "8");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "80");
    EXPECT_EQ(scalar("select CheckFlag from CKJHCheck where OrderNo = 'R1'"), "1");
    EXPECT_EQ(scalar("select CheckMan from CKJHCheck where OrderNo = 'R1'"), "checker");
    // The comparison runs in the database against its own current_date, so the clock of the test
    // process plays no part.
    EXPECT_EQ(scalar("select (CheckDate = current_date)::text from CKJHCheck where OrderNo = 'R1'"), "true");

    const PostingResult again = service.audit(ReceiptKind(), "R1");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.text, QStringLiteral("该单已审核，不能再次审核。"));
    // Both figures are read again because a second posting would show here as 20 in stock and 160
    // payable.
    EXPECT_EQ(stock("G1"), "10");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "80");

    // An order number with no document gets the refusal for an empty document, not a database
    // error.
    EXPECT_EQ(service.audit(ReceiptKind(), "none").text, QStringLiteral("空单不能审核！"));
}

// The cost is weighted by quantity: 10 at 8 and 10 at 10 make 180 over 20 boxes, so 9. The payable
// is the sum of both documents, 80 + 100.
TEST_F(Posting, ReceiptsAverageTheCost)
{
    receipt("R1", {{"G1", "10", "8", ""}});
    receipt("R2", {{"G1", "10", "10", ""}});
    PostingService service(operatorSession());
    ASSERT_TRUE(service.audit(ReceiptKind(), "R1").ok);
    ASSERT_TRUE(service.audit(ReceiptKind(), "R2").ok);
    EXPECT_EQ(stock("G1"), "20");
    EXPECT_EQ(scalar("select CostPrice from JBGoods where GoodsNo = 'G1'"), "9");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "180");
}

// A stock-out past the stock names the goods and its stock, and keeps nothing of
// the audit: not the earlier line's movement, not the payable, not the stamp.
TEST_F(Posting, StockOutPastTheStockIsRefusedWhole)
{
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 3), ('G2', 'S1', 50)");
    // The G2 line comes first and would pass, taking 4 from 50. The G1 line then wants 5 from a
    // stock of 3, so an unchanged G2 shows that the refusal covers the whole document.
    receipt("O1", {{"G2", "4", "1", ""}, {"G1", "5", "2", ""}}, 2);
    PostingService service(operatorSession());
    const PostingResult r = service.audit(ReceiptKind(), "O1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("审核失败！出错原因：商品\"goods one\" 的出库数量可能使库存变为负数！该商品当前库存为3"
                                     "\r\n\r\n如果允许负库存，请在帐套参数中设置。"));
    EXPECT_EQ(stock("G1"), "3");
    EXPECT_EQ(stock("G2"), "50");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "0");
    // The header was inserted without a CheckFlag, so coalesce lets an unset flag and a zero flag
    // both count as unaudited.
    EXPECT_EQ(scalar("select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = 'O1'"), "0");

    // Negative stock allowed: the same document goes through.
    const PostingResult allowed = PostingService(operatorSession(true)).audit(ReceiptKind(), "O1");
    ASSERT_TRUE(allowed.ok) << qPrintable(allowed.text);
    // 3 - 5 leaves -2 and 50 - 4 leaves 46. The document's total of 4 x 1 + 5 x 2 = 14 comes off a
    // payable of 0.
    EXPECT_EQ(stock("G1"), "-2");
    EXPECT_EQ(stock("G2"), "46");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "-14");
}

// A goods-received document of type 2 sends the goods back to the supplier.
TEST_F(Posting, ReturnTypeGoesOut)
{
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 10)");
    receipt("B1", {{"G1", "4", "5", ""}}, 2);
    ASSERT_TRUE(PostingService(operatorSession()).audit(ReceiptKind(), "B1").ok);
    // 4 of the 10 go out, and 4 x 5 = 20 comes off the payable, which may go below zero even
    // though negative stock is not allowed in this session.
    EXPECT_EQ(stock("G1"), "6");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "-20");
}

TEST_F(Posting, OpeningStockCostsAtTheLineCostPrice)
{
    // Price and CKPrice differ on purpose: a cost of 7 can only have come from CKPrice, and there
    // is no earlier stock to average with.
    ExecPlain(db(), "insert into CKInitStore (OrderNo, OrderDate, StoreNo) values ('Q1', now(), 'S1');"
                    "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice) "
                    "values ('Q1', 1, 'G1', 6, 99, 7)");
    const DocumentKind* opening = FindDocumentKind(QStringLiteral("frmInitStoreGoods"));
    // Stops the test on an unknown name before the pointer is dereferenced in the next statement.
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(PostingService(operatorSession()).audit(*opening, "Q1").ok);
    EXPECT_EQ(stock("G1"), "6");
    EXPECT_EQ(scalar("select CostPrice from JBGoods where GoodsNo = 'G1'"), "7");
}

// Stock moves at the line's own store when it names one; a big-unit line posts its
// base quantity.
TEST_F(Posting, LineStoreAndBaseQuantity)
{
    receipt("R1", {{"G1", "30", "1", "S2"}, {"G2", "2", "1", ""}});
    // Turns the G1 line into 3 cartons while its Quantity stays at 30 boxes (30 x 0.1 = 3).
    // Posting must therefore move 30, not 3.
    ExecPlain(db(), "update CKJHCheckDetail set Unit = 'carton', UnitRate = 0.1, UnitQuantity = 3 where GoodsNo = 'G1'");
    ASSERT_TRUE(PostingService(operatorSession()).audit(ReceiptKind(), "R1").ok);
    EXPECT_EQ(stock("G1", "S2"), "30");
    // The header's store must stay empty for G1, which shows that the line's store replaces it and
    // is not posted in addition to it.
    EXPECT_EQ(stock("G1", "S1"), "0");
    EXPECT_EQ(stock("G2", "S1"), "2");
}

// The reversal leaves the original in place, marked HasRed, and adds a second document under a new
// number whose negative lines cancel the stock and the payable.
TEST_F(Posting, RedReversalPostsANegatedCopy)
{
    receipt("R1", {{"G1", "10", "8", ""}, {"G2", "1", "5", ""}});
    PostingService service(operatorSession());
    ASSERT_TRUE(service.audit(ReceiptKind(), "R1").ok);
    const PostingResult red = service.red(ReceiptKind(), "R1");
    ASSERT_TRUE(red.ok) << qPrintable(red.text);
    ASSERT_FALSE(red.redNo.isEmpty());
    EXPECT_NE(red.redNo, QStringLiteral("R1"));
    EXPECT_EQ(stock("G1"), "0");
    EXPECT_EQ(stock("G2"), "0");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "0");
    EXPECT_EQ(scalar("select HasRed from CKJHCheck where OrderNo = 'R1'"), "1");
    // The amount is -(10 x 8 + 1 x 5) = -85.00. Joining with || makes the whole result null if one
    // part is null, so this one comparison also proves that every column was filled.
    EXPECT_EQ(scalar("select RedFlag || '/' || CheckFlag || '/' || Amount || '/' || RedMan || '/' || Memo "
                     "from CKJHCheck where OrderNo = ?", {red.redNo}),
              "1/1/-85.00/checker/冲红单据[R1]");
    // The cast to float8 drops the trailing zeros of the stored quantity, and ordering by SerialNo
    // keeps the joined text stable.
    EXPECT_EQ(scalar("select string_agg(GoodsNo || ':' || Quantity::float8, ',' order by SerialNo) "
                     "from CKJHCheckDetail where OrderNo = ?", {red.redNo}),
              "G1:-10,G2:-1");

    // Once reversed, neither document of the pair can be reversed or un-audited again, and each of
    // the four refusals has its own text. The stock read afterwards shows that none of them moved
    // anything.
    EXPECT_EQ(service.red(ReceiptKind(), "R1").text, QStringLiteral("该单已冲红，不能再次冲红。"));
    EXPECT_EQ(service.unAudit(ReceiptKind(), "R1").text, QStringLiteral("该单已冲红，不能反审核。"));
    EXPECT_EQ(service.red(ReceiptKind(), red.redNo).text, QStringLiteral("红单不能冲红。"));
    EXPECT_EQ(service.unAudit(ReceiptKind(), red.redNo).text, QStringLiteral("红单不能反审核。"));
    EXPECT_EQ(stock("G1"), "0");
}

TEST_F(Posting, UnAuditTakesThePostingBack)
{
    receipt("R1", {{"G1", "10", "8", ""}});
    PostingService service(operatorSession());
    // Reversal needs an audited document, so it is refused here before the first audit.
    EXPECT_EQ(service.red(ReceiptKind(), "R1").text, QStringLiteral("该单未审核，不能冲红。"));
    ASSERT_TRUE(service.audit(ReceiptKind(), "R1").ok);
    const PostingResult r = service.unAudit(ReceiptKind(), "R1");
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(stock("G1"), "0");
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "0");
    // The whole stamp is cleared: flag, man and date. Each part is coalesced because a single null
    // would turn the joined text null; an empty CheckMan and a null one look the same here.
    EXPECT_EQ(scalar("select coalesce(CheckFlag, 0) || '/' || coalesce(CheckMan, '') || '/' || coalesce(CheckDate::text, 'null') "
                     "from CKJHCheck where OrderNo = 'R1'"),
              "0//null");
    // The first un-audit cleared the flag, so a repeat is refused and the receipt is not taken out
    // of stock twice.
    EXPECT_EQ(service.unAudit(ReceiptKind(), "R1").text, QStringLiteral("该单未审核，不能反审核。"));
    // Stock taken back below zero is refused like any stock-out.
    ASSERT_TRUE(service.audit(ReceiptKind(), "R1").ok);
    // Lowers the stock behind the document's back: taking back the 10 received from the 4 left
    // would give -6.
    ExecPlain(db(), "update CKCurrStore set Quantity = 4 where GoodsNo = 'G1'");
    // Only the six-character prefix is compared; the reason that follows it is left open.
    EXPECT_EQ(service.unAudit(ReceiptKind(), "R1").text.left(6), QStringLiteral("反审核失败！"));
    // The failed un-audit must leave the document audited, so its flag is still 1.
    EXPECT_EQ(scalar("select CheckFlag from CKJHCheck where OrderNo = 'R1'"), "1");
}

// Inside a caller's transaction the audit's work is the caller's to keep or drop,
// and a refused audit makes the caller's commit fail.
TEST_F(Posting, JoinsTheCallersTransaction)
{
    receipt("R1", {{"G1", "10", "8", ""}});
    {
        // This guard is never committed, so leaving the block drops the audit with everything
        // else, although the audit itself reported success.
        TransactionGuard outer(db());
        ASSERT_TRUE(PostingService(operatorSession()).audit(ReceiptKind(), "R1").ok);
        // Read on the same connection, so the movement is visible before any commit.
        EXPECT_EQ(stock("G1"), "10");
    }   // rolled back
    EXPECT_EQ(stock("G1"), "0");
    EXPECT_EQ(scalar("select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = 'R1'"), "0");

    // Sets the flag by hand, without any posting, so that the next audit is refused as already
    // done.
    ExecPlain(db(), "update CKJHCheck set CheckFlag = 1 where OrderNo = 'R1'");
    TransactionGuard outer(db());
    // This change belongs to the caller and not to the audit. It is here to show that the refusal
    // costs the caller its own work too.
    ExecPlain(db(), "update JBSupplier set NeedPay = 5");
    EXPECT_FALSE(PostingService(operatorSession()).audit(ReceiptKind(), "R1").ok);
    EXPECT_THROW(outer.commit(), DbError);
    // Read while the outer guard is still in scope, so the caller's 5 is already gone by the time
    // commit has thrown.
    EXPECT_EQ(scalar("select NeedPay from JBSupplier where SupplierNo = 'P1'"), "0");
}

// TableType picks the table a line is written off in: 1 for CKJHCheck, 2 for JHExpense. The last
// argument of PostPayLines gives the direction, true to add the paid and adjusted amounts and
// false to take them back.
TEST_F(Posting, SettlementLinesWriteOffTheirDocuments)
{
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, Amount) values ('R9', 100);"
                    "insert into JHExpense (OrderNo, Amount) values ('E9', 30)");
    DataSet lines;
    lines.addField("PayOrderNo", FieldKind::Text, 30);
    lines.addField("TableType", FieldKind::Integer);
    lines.addField("NowCollated", FieldKind::Decimal, 18, 2);
    lines.addField("Adjust", FieldKind::Decimal, 18, 2);
    // The fields are declared before the data set is created, and only then can lines be appended.
    lines.createDataSet();
    auto add = [&](const char* no, const QVariant& type, int paid, int adjust) {
        lines.append();
        lines.setValue("PayOrderNo", no);
        lines.setValue("TableType", type);
        lines.setValue("NowCollated", paid);
        lines.setValue("Adjust", adjust);
        lines.post();
    };
    add("R9", 1, 60, 2);
    add("E9", 2, 30, 0);
    PostPayLines(db(), lines, true);
    EXPECT_EQ(scalar("select PayAmount || '/' || AdjustAmount from CKJHCheck where OrderNo = 'R9'"), "60.00/2.00");
    EXPECT_EQ(scalar("select PayAmount from JHExpense where OrderNo = 'E9'"), "30");
    PostPayLines(db(), lines, false);
    // Taking the same lines back returns 60 and 2 to zero, which is also the starting point the
    // refusal checks below rely on.
    EXPECT_EQ(scalar("select PayAmount || '/' || AdjustAmount from CKJHCheck where OrderNo = 'R9'"), "0.00/0.00");

    // A line of no known type is refused before any line is posted.
    for (const QVariant& bad : {QVariant(3), QVariant(0), QVariant()}) {
        DataSet wrong;
        wrong.cloneFrom(lines);
        // The bad type goes on the last line, so the valid R9 line stands before it. If lines were
        // checked one by one while posting, R9 would already show 60.
        wrong.last();
        wrong.edit();
        wrong.setValue("TableType", bad);
        wrong.post();
        try {
            PostPayLines(db(), wrong, true);
            ADD_FAILURE() << "type " << qPrintable(bad.toString()) << " posted";
        } catch (const DbError& e) {
            // The failure must be reported as a business rule, which sets it apart from other
            // kinds of DbError.
            EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
        }
        EXPECT_EQ(scalar("select PayAmount from CKJHCheck where OrderNo = 'R9'"), "0");
    }
}

TEST_F(Posting, FieldHelpersTakeNamesOnlyFromTheirLists)
{
    receipt("R1", {{"G1", "1", "1", ""}});
    // The argument order differs between the helpers: SetBillField takes order number, value, then
    // field, while GetBillField takes the field before the order number.
    SetBillField(db(), "CKJHCheck", "R1", "P-1", "JHPayOrderNo");
    // Table and field names are matched without regard to case.
    EXPECT_EQ(GetBillField(db(), "ckjhcheck", "jhpayorderno", "R1"), "P-1");
    EXPECT_FALSE(IsBillFlagSet(db(), "CKJHCheck", "CheckFlag", "R1"));
    SetAuditStamp(db(), "CKJHCheck", "R1", QDate(2026, 12, 13), "x");
    EXPECT_TRUE(IsBillFlagSet(db(), "CKJHCheck", "CheckFlag", "R1"));
    ClearAuditStamp(db(), "CKJHCheck", "R1");
    EXPECT_FALSE(IsBillFlagSet(db(), "CKJHCheck", "CheckFlag", "R1"));
    // The row's own number is P9, so the flag can only be found through BillOrderNo.
    ExecPlain(db(), "insert into JHPay (OrderNo, BillOrderNo, HasRed) values ('P9', 'R1', 1)");
    EXPECT_TRUE(IsFlagSetByBillOrderNo(db(), "JHPay", "HasRed", "R1"));
    SetHasRed(db(), "CKJHCheck", "R1");
    EXPECT_TRUE(IsBillFlagSet(db(), "CKJHCheck", "HasRed", "R1"));

    // Each string is tried as a table name and as a field name, where it must throw, and then as a
    // value, where it must be stored and read back unchanged.
    for (const QString& bad : testsupport::InjectionStrings()) {
        EXPECT_THROW(SetBillField(db(), bad, "R1", "v", "Memo"), DbError) << qPrintable(bad);
        EXPECT_THROW(SetBillField(db(), "CKJHCheck", "R1", "v", bad), DbError) << qPrintable(bad);
        EXPECT_THROW(GetBillField(db(), "CKJHCheck", bad, "R1"), DbError) << qPrintable(bad);
        // As a value it is data.
        SetBillField(db(), "CKJHCheck", "R1", bad, "Memo");
        EXPECT_EQ(GetBillField(db(), "CKJHCheck", "Memo", "R1"), bad);
        // An order number that matches no document reads as empty text and does not throw.
        EXPECT_EQ(GetBillField(db(), "CKJHCheck", "Memo", bad), QString());
    }
    // The header table still holds exactly its one row after all the strings have been through it.
    EXPECT_EQ(scalar("select count(*) from CKJHCheck"), "1");
}

TEST_F(Posting, BalancesAndChecksOfSalesDocuments)
{
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax) "
                    "values ('C1', 'c1', 'client', 10.125, 30, null);"
                    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) values ('A1', 'a1', 'cash', 100);"
                    "update JBGoods set CostPrice = 5 where GoodsNo = 'G1'");
    // The last argument selects the figure: 0 the balance, rounded from 10.125 to 10.13, 1 the day
    // limit and 2 the amount limit. A null limit and an unknown client both give 0.
    EXPECT_EQ(GetClientCredit(db(), "C1", 0).toNormalizedString(), "10.13");
    EXPECT_EQ(GetClientCredit(db(), "C1", 1).toNormalizedString(), "30");
    EXPECT_EQ(GetClientCredit(db(), "C1", 2).toNormalizedString(), "0");
    EXPECT_EQ(GetClientCredit(db(), "nobody", 0).toNormalizedString(), "0");
    // The flag before the amount is the direction: false subtracts and true adds. The client's
    // advance goes to -4, the account from 100 to 60 and the supplier's advance to 7.
    UpdateClientAmount(db(), "C1", PartnerFigure::Advance, false, Decimal(4));
    UpdateAccountAmount(db(), "A1", false, Decimal(40));
    UpdateSupplierAmount(db(), "P1", PartnerFigure::Advance, true, Decimal(7));
    EXPECT_EQ(scalar("select AdvanceAmount from JBClient where ClientNo = 'C1'"), "-4");
    EXPECT_EQ(scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"), "60");
    EXPECT_EQ(scalar("select AdvanceAmount from JBSupplier where SupplierNo = 'P1'"), "7");

    DataSet lines;
    lines.addField("GoodsNo", FieldKind::Text, 20);
    lines.addField("GoodsName", FieldKind::Text, 20);
    lines.addField("Price", FieldKind::Decimal, 18, 4);
    // The line carries no cost of its own, so the check has to take the 5 set above from JBGoods.
    lines.createDataSet();
    lines.append();
    lines.setValue("GoodsNo", "G1");
    lines.setValue("GoodsName", "goods one");
    lines.setValue("Price", 4);
    lines.post();
    // The price of 4 is below the cost of 5 in both calls. With true, selling below cost is
    // allowed and no text comes back; with false, the result is the refusal, naming the goods from
    // the line.
    EXPECT_FALSE(CheckBelowCost(db(), lines, true).has_value());
    const auto text = CheckBelowCost(db(), lines, false);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("商品【goods one】的销售价低于成本价！\r\n本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置."));
}

TEST_F(Posting, DeleteAndEditLockOnlyUnauditedDocuments)
{
    receipt("R1", {{"G1", "1", "1", ""}});
    {
        // The guard's block closes before the audit, so the audit runs in its own transaction and
        // not inside this one.
        TransactionGuard tx(db());
        EXPECT_TRUE(PostingService::LockUnaudited(db(), ReceiptKind(), "R1"));
    }
    ASSERT_TRUE(PostingService(operatorSession()).audit(ReceiptKind(), "R1").ok);
    TransactionGuard tx(db());
    EXPECT_FALSE(PostingService::LockUnaudited(db(), ReceiptKind(), "R1"));
    // A missing document gives the same false as an audited one, so the caller can't tell from the
    // result which it was.
    EXPECT_FALSE(PostingService::LockUnaudited(db(), ReceiptKind(), "gone"));
}

// ---- the phases of a posting, each alone

QString StockText(const QList<StockKey>& keys)
{
    // Keys are written as goods, then store, in the order given, so comparing the text also checks
    // the order of the plan.
    QStringList out;
    for (const StockKey& k : keys)
        out << k.first + QLatin1Char(' ') + k.second;
    return out.join(QLatin1Char(','));
}

// The plan reads the document and names the rows it will lock: its stock rows (the
// line's store, else the header's), its partner, and for a reversal the counter of the
// red copy's number; a document that is not there is refused before anything is locked.
TEST_F(Posting, PlanPhaseNamesTheRowsOfTheDocument)
{
    receipt("R1", {{"G1", "10", "8", ""}, {"G2", "1", "5", "S2"}});
    const struct {
        const char* label;
        PostingAction action;
        const char* orderNo;
        const char* stock;       // planned (goods store), or the refusal
        bool counter;            // the kind's counter planned
    } cases[] = {
        {"audit", PostingAction::Audit, "R1", "G1 S1,G2 S2", false},
        {"reversal", PostingAction::Red, "R1", "G1 S1,G2 S2", true},
        {"audit of nothing", PostingAction::Audit, "none", "空单不能审核！", false},
        {"un-audit of nothing", PostingAction::UnAudit, "none", "该单不存在。", false},
    };
    const Session s = operatorSession();
    const PostingSteps steps = StepsOf(ReceiptKind());
    for (const auto& t : cases) {
        SCOPED_TRACE(t.label);
        // With a caller's transaction already open, the run plans inside it. The guard is never
        // committed, so each case ends in a rollback.
        TransactionGuard caller(db());
        PostingRun run(s, t.action, ReceiptKind(), t.orderNo, steps, false);
        EXPECT_TRUE(run.plansInTransaction());
        // The right is checked before planning; the statement it returns is not needed here,
        // because takeAndLock is not called.
        run.checkRight();
        try {
            run.plan();
        } catch (const PostingRefusal& r) {
            // The stock column holds the refusal text for the last two cases. Should plan() not
            // throw for them, the comparison after the catch would fail on that text.
            EXPECT_EQ(r.text, QString::fromUtf8(t.stock));
            continue;
        }
        EXPECT_EQ(StockText(run.planned().stock), QString::fromUtf8(t.stock));
        EXPECT_EQ(run.planned().suppliers, QStringList{"P1"});
        // Only the reversal creates a new document, so only it needs the counter for a number.
        EXPECT_EQ(run.planned().counters.contains(ReceiptKind().counter), t.counter);
        EXPECT_EQ(run.context().text("OrderNo"), "R1");
    }
}

// Numbers are drawn once per counter the plan names, and a counter drawn from is not
// drawn again.
TEST_F(Posting, DrawPhaseDrawsEachCounterOnce)
{
    const QString counter = ReceiptKind().counter;
    // An empty counter name would be skipped like the blank entry below, and the test would prove
    // nothing.
    ASSERT_FALSE(counter.isEmpty());
    PostingRun run(operatorSession(), PostingAction::Red, ReceiptKind(), "R1", StepsOf(ReceiptKind()), false);
    LockPlan plan;
    // The blank entry is dropped and the repeated one counted once, so three entries leave a
    // single counter to draw from.
    plan.counters = {QString(), counter, counter};
    EXPECT_EQ(run.undrawnCounters(plan), QStringList{counter});
    run.drawNumbers(run.undrawnCounters(plan));
    // The number drawn is kept in the run's context under its counter, and that record is what
    // empties the list of undrawn counters afterwards.
    ASSERT_EQ(run.context().drawnNumbers.value(counter).size(), 1);
    EXPECT_FALSE(run.context().drawnNumbers.value(counter).first().isEmpty());
    EXPECT_TRUE(run.undrawnCounters(plan).isEmpty());
}

// After the take-and-lock phase the posting holds its header (taken by its flag) and
// the rows its document names until its transaction ends; the steps and the commit
// then post what was read under those locks. A header already taken is refused.
TEST_F(Posting, TakeAndLockPhaseHoldsTheRowsUntilTheCommit)
{
    receipt("R1", {{"G1", "10", "8", ""}});
    // A second connection is needed because a transaction is never blocked by its own row locks.
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    const auto lockable = [&](const QString& sql) {
        QSqlQuery q(other.db());
        // With nowait, a row locked elsewhere makes the statement fail at once; without it the
        // test would hang on its own lock.
        return q.exec(sql + QStringLiteral(" for update nowait"));
    };
    const QStringList rows{"select 1 from CKJHCheck where OrderNo = 'R1'", "select 1 from JBSupplier where SupplierNo = 'P1'",
                           "select 1 from JBGoods where GoodsNo = 'G1'"};
    const PostingSteps steps = StepsOf(ReceiptKind());
    // The rollback pass must come first: the commit pass leaves R1 audited, and it could not be
    // taken again.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        PostingRun run(operatorSession(), PostingAction::Audit, ReceiptKind(), "R1", steps, false);
        ASSERT_TRUE(run.ownTransaction());
        EXPECT_FALSE(run.plansBeforeTransaction());
        {
            // The right check is prepared before the transaction guard, and its statement is
            // handed to takeAndLock together with the guard.
            const SqlStatement rightCheck = run.checkRight();
            TransactionGuard tx(db(), TransactionGuard::Begin::WithNextRoundTrip);
            run.takeAndLock(tx, rightCheck);
            for (const QString& row : rows)
                EXPECT_FALSE(lockable(row)) << qPrintable(row);
            EXPECT_EQ(run.context().text("OrderNo"), "R1");
            // No stock row was seeded for G1 in S1, yet its key must already count as locked.
            EXPECT_TRUE(run.context().lockedStock.contains(StockKey("G1", "S1")));
            // The flag is already 1 before the steps have run: setting it is how the header is
            // taken. The rollback pass undoes it, which lets the second pass take R1 again.
            EXPECT_EQ(scalar("select CheckFlag from CKJHCheck where OrderNo = 'R1'"), "1");
            run.postSteps();
            if (commit)
                run.commit(tx);
        }
        for (const QString& row : rows)
            EXPECT_TRUE(lockable(row)) << qPrintable(row);
        // The steps ran in both passes, so only the commit makes the difference between 10 and 0.
        EXPECT_EQ(stock("G1"), commit ? "10" : "0");
    }
    PostingRun again(operatorSession(), PostingAction::Audit, ReceiptKind(), "R1", steps, false);
    TransactionGuard tx(db(), TransactionGuard::Begin::WithNextRoundTrip);
    try {
        // R1 was left audited by the commit pass. An empty statement stands in place of the right
        // check, so the refusal comes from the flag alone.
        again.takeAndLock(tx, {});
        ADD_FAILURE() << "an audited document taken again";
    } catch (const PostingRefusal& r) {
        // This is the same text the service returns for a second audit.
        EXPECT_EQ(r.text, QStringLiteral("该单已审核，不能再次审核。"));
        EXPECT_TRUE(r.information);
    }
}

} // namespace
