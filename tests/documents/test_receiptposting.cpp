// Audit, red reversal and un-audit of the receipt from customers over a fresh account
// set: customer C (receivable 500, advance 200), account A1 holding 1,000, and an
// audited goods delivered D1 of 500 that nothing has collected yet.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"
#include "posting/SettlementPostings.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The lookup result is dereferenced unchecked, so a module number that FindDocumentKind does not
// know must not be passed here.
const DocumentKind& RcptKind(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

// One line of a receipt. The amounts stay text until the database casts them to numeric, so no
// floating point rounding can creep into the expected figures. The table type defaults to 1, which
// lets a line on a delivery be written with three values.
struct RcptLine {
    const char* payOrderNo;
    const char* nowCollated;
    const char* adjust;
    int tableType = 1;
};

class ReceiptPosting : public EngineAccountSetTest {
protected:
    // The base set-up runs first because the seeding below goes through db(). The 25 of G in stock
    // cover the two orders of 10 that the last test posts within one account set.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G', 'g', 'goods G', 60);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                  "values ('C', 'c', 'customer', 500, 200);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A1', '1001', 'cash', 1000);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25)");
        // D1 is written as already audited and moves no figure by itself, so the customer's 500
        // receivable above is seeded by hand to agree with it.
        openDelivery("D1", "500");
    }
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("cashier");
        return s;
    }
    // Inserts just a header with CheckFlag 1, bypassing the posting service. Opening another
    // delivery therefore leaves the receivable as it was. A return (type 2) is stored with a
    // positive amount too: R1 is entered as 100 and asks -100.
    void openDelivery(const QString& no, const QString& amount, int type = 1)
    {
        ExecQuery(db(),
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                  "values (?, now(), 'C', 'W', ?, cast(? as numeric), 1)",
                  {no, type, amount});
    }
    // A receipt of a kind for C from A1 (none for kinds 3, 4) with its lines.
    void receipt(const QString& no, int kind, const QString& amount, const QVector<RcptLine>& lines = {})
    {
        // The header's adjustment total is derived from the lines, while its Amount comes from the
        // caller, so a test can make header and lines disagree on purpose.
        Decimal adjust;
        for (const RcptLine& l : lines)
            adjust += Decimal::fromString(QString::fromLatin1(l.adjust));
        // Kinds 3 and 4 get a null account: they work on the advance and leave A1 alone, as the
        // expected figures in the first test show.
        ExecQuery(db(),
                  "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, RePayType, Amount, TAdjustAmount, Operator) "
                  "values (?, now(), 'C', ?, ?, cast(? as numeric), cast(? as numeric), 'clerk')",
                  {no, kind, kind == 3 || kind == 4 ? QVariant() : QVariant(QStringLiteral("A1")), amount,
                   adjust.toString()});
        int serial = 0;
        // A line's Amount is collected plus adjusted, so 90 and 10 store 100. Both values are
        // bound twice because the placeholders are positional. Serial numbers start at 1.
        for (const RcptLine& l : lines)
            ExecQuery(db(),
                      "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                      "values (?, ?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric) + cast(? as numeric))",
                      {no, ++serial, QString::fromLatin1(l.payOrderNo), l.tableType, QString::fromLatin1(l.nowCollated),
                       QString::fromLatin1(l.adjust), QString::fromLatin1(l.nowCollated), QString::fromLatin1(l.adjust)});
    }
    // StepsOf picks the steps from the kind, so this helper and the two below serve receipts,
    // deliveries, expenses and orders alike. Each call builds a new service on the cashier's
    // session, and the result is handed back for the test to judge.
    PostingResult audit(const char* module, const QString& no)
    {
        const DocumentKind& k = RcptKind(module);
        return PostingService(desk()).audit(k, no, StepsOf(k));
    }
    PostingResult red(const char* module, const QString& no)
    {
        const DocumentKind& k = RcptKind(module);
        return PostingService(desk()).red(k, no, StepsOf(k));
    }
    PostingResult unAudit(const char* module, const QString& no)
    {
        const DocumentKind& k = RcptKind(module);
        return PostingService(desk()).unAudit(k, no, StepsOf(k));
    }
    // Numbers are normalized so that 1090.00 from the database compares equal to "1090". A value
    // that does not parse as a number, such as a document number or two amounts joined by a slash,
    // comes back as its plain text with its decimals kept.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Receivable / advance / account.
    QString figures()
    {
        // The seeded state reads "500/200/1000", which is the baseline the tests return to after a
        // reversal.
        return scalar("select NeedRecive from JBClient where ClientNo = 'C'") + QLatin1Char('/')
               + scalar("select AdvanceAmount from JBClient where ClientNo = 'C'") + QLatin1Char('/')
               + scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'");
    }
    QString paid(const QString& table, const QString& no)
    {
        // A table name cannot be a bound value, so it is put into the statement text, while the
        // document number is bound. The result reads collected+adjusted, for instance "90+10".
        return scalar(QStringLiteral("select PayAmount from %1 where OrderNo = ?").arg(table), {no}) + QLatin1Char('+')
               + scalar(QStringLiteral("select AdjustAmount from %1 where OrderNo = ?").arg(table), {no});
    }
};

// Each kind moves what it should; un-audit and red reversal put every figure back.
TEST_F(ReceiptPosting, KindsMoveTheirFiguresAndComeBackExactly)
{
    // The expected figures are absolute, not differences, so each case relies on the previous one
    // having restored the baseline.
    struct KindCase {
        int kind;
        const char* amount;
        bool line;             // writes off D1: NowCollated 90, Adjust 10
        const char* audited;   // receivable/advance/account after the audit
        const char* settled;   // D1 PayAmount+AdjustAmount after the audit
    };
    // Kind 1 lowers the receivable by the full 100, but A1 gains 90 because the adjusted 10 brings
    // no cash. Kind 3 takes the whole 100 from the advance. Kind 2 adds 70 to advance and account,
    // kind 4 adds 70 to receivable and advance, and kind 5 turns 70 of receivable into cash
    // without naming a document.
    const KindCase cases[] = {
        {1, "100", true, "400/200/1090", "90+10"},
        {2, "70", false, "500/270/1070", "0+0"},
        {3, "100", true, "400/100/1000", "90+10"},
        {4, "70", false, "570/270/1000", "0+0"},
        {5, "70", false, "430/200/1070", "0+0"},
    };
    int n = 0;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one account set and their receipts stay in it, so each needs a number of
        // its own.
        const QString no = QStringLiteral("SK%1").arg(++n);
        receipt(no, c.kind, QString::fromLatin1(c.amount),
                c.line ? QVector<RcptLine>{{"D1", "90", "10"}} : QVector<RcptLine>{});
        const PostingResult a = audit("frmXSPay", no);
        // A fatal assertion ends the whole test here, since the later cases would start from
        // figures that are no longer the baseline.
        ASSERT_TRUE(a.ok) << qPrintable(a.text);
        EXPECT_EQ(figures(), QString::fromLatin1(c.audited));
        EXPECT_EQ(paid("CKXSCheck", "D1"), QString::fromLatin1(c.settled));
        ASSERT_TRUE(unAudit("frmXSPay", no).ok);
        EXPECT_EQ(figures(), "500/200/1000");
        EXPECT_EQ(paid("CKXSCheck", "D1"), "0+0");
        // The same receipt is audited a second time. This shows that un-audit left it fit for
        // posting again, and it gives the reversal below an audited document to work on.
        ASSERT_TRUE(audit("frmXSPay", no).ok);
        EXPECT_EQ(figures(), QString::fromLatin1(c.audited));
        const PostingResult r = red("frmXSPay", no);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), "500/200/1000");
        EXPECT_EQ(paid("CKXSCheck", "D1"), "0+0");
        // The red copy carries the amount and the adjustment with their signs turned. The two
        // columns are joined in SQL, so the text keeps both decimals: 70 without lines reads
        // "-70.00/0.00".
        EXPECT_EQ(scalar("select Amount || '/' || TAdjustAmount from XSReceive where OrderNo = ?", {r.redNo}),
                  c.line ? QStringLiteral("-100.00/-10.00") : QStringLiteral("-%1.00/0.00").arg(QLatin1String(c.amount)));
    }
}

// A line may not take a document past what it asks, in absolute value: the refusal
// names it and nothing is kept. A return delivery asks a negative amount.
TEST_F(ReceiptPosting, OverCollectionIsRefusedNamingTheDocument)
{
    openDelivery("R1", "100", 2);
    // Collecting 400 of 500 leaves 100 open on D1, the limit the next receipts are measured
    // against.
    receipt("SK1", 1, "400", {{"D1", "400", "0"}});
    ASSERT_TRUE(audit("frmXSPay", "SK1").ok);
    // The adjustment counts towards the limit: 90 alone would fit into the open 100, but 90 + 20 =
    // 110 does not.
    receipt("SK2", 1, "110", {{"D1", "90", "20"}});
    EXPECT_EQ(audit("frmXSPay", "SK2").text, QStringLiteral("单据《D1》结算金额超过未结金额！"));
    // The header matches its lines (100 - 200 = -100) and D1's line fits exactly, so the refusal
    // can come from R1 alone, where -200 goes past -100.
    receipt("SK3", 1, "-100", {{"D1", "100", "0"}, {"R1", "-200", "0"}});
    EXPECT_EQ(audit("frmXSPay", "SK3").text, QStringLiteral("单据《R1》结算金额超过未结金额！"));
    // D1 stays at 400 although its own line in SK3 was acceptable: one bad line discards the whole
    // receipt. The figures below show just SK1, 500 - 400 and 1,000 + 400.
    EXPECT_EQ(paid("CKXSCheck", "D1"), "400+0");
    EXPECT_EQ(paid("CKXSCheck", "R1"), "0+0");
    EXPECT_EQ(figures(), "100/200/1400");
    // Both lines reach their limits exactly and cancel out. A receipt of 0 is accepted as long as
    // it has lines that add up to 0.
    receipt("SK4", 1, "0", {{"D1", "100", "0"}, {"R1", "-100", "0"}});
    const PostingResult fits = audit("frmXSPay", "SK4");
    ASSERT_TRUE(fits.ok) << qPrintable(fits.text);
    EXPECT_EQ(paid("CKXSCheck", "R1"), "-100+0");
}

// Lines naming a table type other than goods delivered (1) or expense (2), documents
// the picker would not offer, and amounts that differ from the lines are refused
// before anything moves.
TEST_F(ReceiptPosting, RefusalsBeforeAnythingMoves)
{
    // D2 is not audited, D3 is audited but already reversed; the two must be refused with the same
    // message.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, ClientNo, InOutTypeNo, Amount, CheckFlag, HasRed) values "
                    "('D2', 'C', 1, 10, 0, 0), ('D3', 'C', 1, 10, 1, 1)");
    struct RefusalCase {
        const char* no;
        int kind;
        const char* amount;
        RcptLine line;
        const char* text;
    };
    // Each row breaks one rule and keeps the others. In the first four the header equals the line,
    // so the total check cannot be what refuses them; in SK5 the line is fine and 200 differs from
    // 100.
    const RefusalCase cases[] = {
        {"SK1", 1, "100", {"D1", "100", "0", 3}, "单据《D1》不是销售出库单或销售费用单，不能收款！"},
        {"SK2", 3, "100", {"D1", "100", "0", 0}, "单据《D1》不是销售出库单或销售费用单，不能收款！"},
        {"SK3", 1, "5", {"D2", "5", "0"}, "单据《D2》未审核或已冲红，不能收款！"},
        {"SK4", 1, "5", {"D3", "5", "0"}, "单据《D3》未审核或已冲红，不能收款！"},
        {"SK5", 1, "200", {"D1", "100", "0"}, "收款金额必须与收款明细的总金额相等！"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.no);
        receipt(QString::fromLatin1(c.no), c.kind, QString::fromLatin1(c.amount), {c.line});
        EXPECT_EQ(audit("frmXSPay", QString::fromLatin1(c.no)).text, QString::fromUtf8(c.text));
    }
    // A header of 0 equals the sum of no lines, so the total agrees and the missing lines are the
    // reason for the refusal.
    receipt("SK6", 1, "0");
    EXPECT_EQ(audit("frmXSPay", "SK6").text, QStringLiteral("单据明细不能为空！"));
    EXPECT_EQ(figures(), "500/200/1000");
    EXPECT_EQ(paid("CKXSCheck", "D1"), "0+0");
    EXPECT_EQ(scalar("select count(*) from XSReceive where CheckFlag = 1"), "0");
    // Totals are compared by value, not by scale: 100 + 50.000 matches 150.00. An empty string
    // means there is no objection. Kind 2 below passes with an amount of 1 and no lines, because
    // it does not write off documents.
    EXPECT_EQ(SettlementTotalRefusal(SettlementSide::Customer, 1, Decimal::fromString("150.00"),
                                     {Decimal(100), Decimal::fromString("50.000")}),
              QString());
    EXPECT_EQ(SettlementTotalRefusal(SettlementSide::Customer, 2, Decimal(1), {}), QString());
}

// A receipt that wrote off part of a delivery or of an expense: their un-audit is
// refused; once the receipt is un-audited it passes.
TEST_F(ReceiptPosting, WrittenOffDocumentsCannotBeUnAudited)
{
    // Unlike D1, the expense is entered un-audited and posted through the service, so its audit
    // raises the receivable from 500 to 580.
    ExecPlain(db(), "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, CollateType, Amount) "
                    "values ('E1', now(), 'C', '我方垫付', 0, 80);"
                    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('E1', 1, 'X', 80)");
    ASSERT_TRUE(audit("frmXSExpense", "E1").ok);
    EXPECT_EQ(figures(), "580/200/1000");
    // The header is 100 + 25 + 5 = 130. The trailing 2 makes the second line refer to an expense
    // instead of a delivery.
    receipt("SK1", 1, "130", {{"D1", "100", "0"}, {"E1", "25", "5", 2}});
    ASSERT_TRUE(audit("frmXSPay", "SK1").ok);
    EXPECT_EQ(paid("XSExpense", "E1"), "25+5");
    EXPECT_EQ(unAudit("frmCKXSOrder", "D1").text, QStringLiteral("该单已结款，不能反审核。"));
    EXPECT_EQ(unAudit("frmXSExpense", "E1").text, QStringLiteral("该单已结款，不能反审核。"));
    ASSERT_TRUE(unAudit("frmXSPay", "SK1").ok);
    EXPECT_EQ(paid("XSExpense", "E1"), "0+0");
    // With the write-off taken back, the expense can be un-audited, which removes its 80 from the
    // receivable again.
    const PostingResult back = unAudit("frmXSExpense", "E1");
    EXPECT_TRUE(back.ok) << qPrintable(back.text);
    EXPECT_EQ(figures(), "500/200/1000");
}

// A receipt a "货款结清" order generated can be reversed or un-audited here: the
// collection is taken back (the delivery is open again, the receivable owes it), and
// the order's own un-audit then refuses naming the receipt.
TEST_F(ReceiptPosting, GeneratedReceiptReversedOrUnAuditedHere)
{
    // Both ways run in one account set, and the first order stays audited because its un-audit is
    // refused. The second round therefore starts from a receivable of 1670, not 500, and the
    // checks compare with figures read in each round.
    for (const char* how : {"red", "unaudit"}) {
        SCOPED_TRACE(how);
        const QString o = QStringLiteral("O-") + QLatin1String(how);
        ExecQuery(db(), "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, RePayType, Amount, "
                        "SaleAmount, Operator) values (?, now(), 'C', 'W', 3, 'A1', 1170, 1000, 'clerk')",
                  {o});
        ExecQuery(db(), "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, OrigPrice, DisCount, TaxRate, "
                        "SaleAmount, TaxAmount, Amount) values (?, 1, 'G', 10, 100, 100, 100, 17, 1000, 170, 1170)",
                  {o});
        const QString before = figures();
        ASSERT_TRUE(audit("frmSaleOrder", o).ok);
        // The order's audit stores the numbers of the delivery and the receipt it generated in the
        // order's own row; they are read before the receipt is taken back.
        const QString d = scalar("select CKXSCheckOrderNo from XSOrder where OrderNo = ?", {o});
        const QString rc = scalar("select XSReceiveOrderNo from XSOrder where OrderNo = ?", {o});
        EXPECT_EQ(paid("CKXSCheck", d), "1170+0");
        const Decimal cashAfterOrder = Decimal::fromString(scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"));
        const PostingResult r = QLatin1String(how) == QLatin1String("red") ? red("frmXSPay", rc) : unAudit("frmXSPay", rc);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(paid("CKXSCheck", d), "0+0");
        EXPECT_EQ(Decimal::fromString(scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'")), cashAfterOrder - Decimal(1170));
        // The audit raised the receivable by 1170 and collected it at once. Undoing just the
        // collection leaves the delivery's 1170 owed on top of the earlier balance.
        EXPECT_EQ(Decimal::fromString(scalar("select NeedRecive from JBClient where ClientNo = 'C'")),
                  Decimal::fromString(before.section(QLatin1Char('/'), 0, 0)) + Decimal(1170));
        EXPECT_EQ(unAudit("frmSaleOrder", o).text,
                  QStringLiteral("由此单生成的单据《") + rc
                      + (QLatin1String(how) == QLatin1String("red") ? QStringLiteral("》已冲红，不能反审核。")
                                                                    : QStringLiteral("》已反审核，不能反审核。")));
    }
}

} // namespace
