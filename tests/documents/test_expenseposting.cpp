// Audit, un-audit and red reversal of the purchase and sales expenses over a fresh
// account set, one table for both sides: supplier S and customer C owing nothing,
// account A1 holding 1,000, an expense of 200. The expense type moves the partner's
// balance ("对方垫付" raises what we owe the supplier and lowers what the customer
// owes us, "我方垫付" the other way, "自营费用" neither); with "结款" a generated
// payment or receipt settles it instead, carrying the sign of the balance it spares.
// Taking the audit back (un-audit or red) puts every figure back.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

struct ExpenseSide {
    const char* module;        // "frmJHExpense"
    const char* header;        // "JHExpense"
    const char* partnerNo;     // "SupplierNo"
    const char* partner;       // "S"
    const char* balance;       // the partner's balance
    const char* money;         // the generated payment or receipt
    const char* moneyKey;      // the expense's column naming it
    const char* moneyLines;
    int theirs;                // the balance's sign of "对方垫付"
};

const ExpenseSide kPurchase{"frmJHExpense", "JHExpense", "SupplierNo", "S",
                            "select NeedPay from JBSupplier where SupplierNo = 'S'", "JHPay", "JHPayOrderNo", "JHPayDetail", 1};
const ExpenseSide kSales{"frmXSExpense", "XSExpense", "ClientNo", "C",
                         "select NeedRecive from JBClient where ClientNo = 'C'", "XSReceive", "XSReceiveOrderNo",
                         "XSReceiveDetail", -1};

struct ExpenseCase {
    const char* type;
    int collate;
    int balance;               // times the side's sign
    const char* cash;
    int money;                 // the generated document's amount times the side's sign; 0: none
};

const ExpenseCase kCases[] = {
    {"对方垫付", 0, 200, "1000", 0},  {"我方垫付", 0, -200, "1000", 0}, {"自营费用", 0, 0, "1000", 0},
    {"对方垫付", 1, 0, "800", 200},   {"我方垫付", 1, 0, "1200", -200}, {"自营费用", 1, 0, "1000", 0},
};

class ExpensePosting : public EngineAccountSetTest, public testing::WithParamInterface<const ExpenseSide*> {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                  "values ('S', 's', 'supplier', 0, 0);"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                  "values ('C', 'c', 'customer', 0, 0);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A1', '1001', 'cash', 1000)");
    }
    const ExpenseSide& side() const { return *GetParam(); }
    const DocumentKind& kind() const { return *FindDocumentKind(QString::fromLatin1(side().module)); }
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        return s;
    }
    void expense(const QString& no, const QString& type, int collate)
    {
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, ExpenseType, CollateType, RePayType, Amount) "
                                 "values (?, now(), ?, ?, ?, 'A1', 200)")
                      .arg(QLatin1String(side().header), QLatin1String(side().partnerNo)),
                  {no, QLatin1String(side().partner), type, collate});
        ExecQuery(db(), QStringLiteral("insert into %1Detail (OrderNo, SerialNo, ExpenseNo, Amount) values (?, 1, 'E1', 200)")
                            .arg(QLatin1String(side().header)),
                  {no});
    }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString balance() { return scalar(QLatin1String(side().balance)); }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // Every figure an expense may move, to compare before and after.
    QString balances()
    {
        return scalar("select concat_ws('|', (select trim_scale(NeedPay) || '/' || trim_scale(AdvanceAmount) from JBSupplier), "
                      "(select trim_scale(NeedRecive) || '/' || trim_scale(AdvanceAmount) from JBClient), "
                      "(select trim_scale(Amount) from JBAccountDetail where AccSubjectNo = 'A1'))");
    }
};

TEST_P(ExpensePosting, ExpenseKinds)
{
    const ExpenseSide& s = side();
    const QString header = QLatin1String(s.header);
    int n = 0;
    for (const ExpenseCase& c : kCases) {
        SCOPED_TRACE(qPrintable(QString::fromUtf8(c.type) + QString::number(c.collate)));
        const QString no = QStringLiteral("E%1").arg(++n);
        expense(no, QString::fromUtf8(c.type), c.collate);
        const QString before = balances();
        const PostingResult r = PostingService(desk()).audit(kind(), no);
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(balance(), QString::number(c.balance * s.theirs));
        EXPECT_EQ(cash(), c.cash);
        const QString money = scalar(QStringLiteral("select coalesce(%1, '') from %2 where OrderNo = ?").arg(QLatin1String(s.moneyKey), header),
                                     {no});
        const QString expected = c.money ? QString::number(c.money * s.theirs) : QStringLiteral("none");
        EXPECT_EQ(money.isEmpty() || money == "null"
                      ? QStringLiteral("none")
                      : scalar(QStringLiteral("select trim_scale(Amount) from %1 where OrderNo = ?").arg(QLatin1String(s.money)),
                               {money}),
                  expected);
        if (c.money) {
            // Paid as the money document's line says, sign included.
            EXPECT_EQ(scalar(QStringLiteral("select trim_scale(PayAmount) from %1 where OrderNo = ?").arg(header), {no}), expected);
            EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', PayOrderNo, TableType, trim_scale(NowCollated)) from %1 "
                                            "where OrderNo = ?").arg(QLatin1String(s.moneyLines)),
                             {money}),
                      no + "|2|" + expected);
        }
        const PostingResult back = n % 2 ? PostingService(desk()).unAudit(kind(), no) : PostingService(desk()).red(kind(), no);
        ASSERT_TRUE(back.ok) << qPrintable(back.text);
        EXPECT_EQ(balances(), before);
        EXPECT_EQ(balance() + "|" + cash(), "0|1000");
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, ExpensePosting, testing::Values(&kPurchase, &kSales),
                         [](const testing::TestParamInfo<const ExpenseSide*>& info) {
                             return std::string(info.param->header);
                         });

} // namespace
