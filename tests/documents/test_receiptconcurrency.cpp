// Receipts from customers audited from many workstations at once: each thread has its
// own connection. Decided by the results and by the sums the database holds
// afterwards, never by waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"
#include "posting/SettlementPostings.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

class ReceiptConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values ('A1', '1001', 'cash', 0);"
                        "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                        "values ('C', 'c', 'customer', 0, 0);"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                        "select 'G' || i, 'g' || i, 'goods ' || i, 10 from generate_series(0, 7) i;"
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, 'W', 1000 from JBGoods");
    }
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("desk");
        return s;
    }
    // An audited delivery to C whose amount is already on C's receivable.
    void openDelivery(const QString& no, int amount)
    {
        ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                        "values (?, now(), 'C', 'W', 1, ?, 1)",
                  {no, amount});
        ExecQuery(db(), "update JBClient set NeedRecive = NeedRecive + ?", {amount});
    }
    // A saved receipt of kind 1 writing `amount` off the delivery.
    void receipt(const QString& no, const QString& delivery, int amount)
    {
        ExecQuery(db(), "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, RePayType, Amount, TAdjustAmount) "
                        "values (?, now(), 'C', 1, 'A1', ?, 0)",
                  {no, amount});
        ExecQuery(db(), "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                        "values (?, 1, ?, 1, ?, 0, ?)",
                  {no, delivery, amount, amount});
    }
    int number(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values).toInt(); }
    const DocumentKind& receipts() const { return *FindDocumentKind(QStringLiteral("frmXSPay")); }

    // Audits the receipts at once, one connection each; the texts of the refused ones.
    QStringList auditTogether(const QStringList& nos, int& posted)
    {
        std::mutex lock;
        QStringList refused;
        std::latch start(nos.size());
        std::vector<std::thread> threads;
        for (const QString& no : nos)
            threads.emplace_back([&, no] {
                testsupport::OwnConnection c(accountDb);
                start.arrive_and_wait();
                const PostingResult r = PostingService(sessionOn(c.db())).audit(receipts(), no, CustomerReceiptSteps());
                std::lock_guard<std::mutex> g(lock);
                if (r.ok)
                    ++posted;
                else
                    refused << r.text;
            });
        for (auto& t : threads)
            t.join();
        return refused;
    }
};

// Two clerks each saved a receipt writing off the whole of the same delivery of 1170
// and audit at once, round after round: exactly one posts each time.
TEST_F(ReceiptConcurrency, TwoClerksCollectTheSameDeliveryOnce)
{
    constexpr int rounds = 6;
    int posted = 0;
    QStringList refused;
    for (int r = 0; r < rounds; ++r) {
        const QString d = QStringLiteral("D%1").arg(r);
        openDelivery(d, 1170);
        receipt("A" + d, d, 1170);
        receipt("B" + d, d, 1170);
        refused += auditTogether({"A" + d, "B" + d}, posted);
    }
    EXPECT_EQ(posted, rounds);
    ASSERT_EQ(refused.size(), rounds);
    for (int r = 0; r < rounds; ++r)
        EXPECT_TRUE(refused.contains(QStringLiteral("单据《D%1》结算金额超过未结金额！").arg(r))) << r;
    EXPECT_EQ(number("select count(*) from CKXSCheck where PayAmount <> 1170"), 0);
    EXPECT_EQ(number("select NeedRecive::int from JBClient"), 0);
    EXPECT_EQ(number("select Amount::int from JBAccountDetail where AccSubjectNo = 'A1'"), rounds * 1170);
    EXPECT_EQ(number("select count(*) from XSReceive where CheckFlag = 1"), rounds);
}

// Eight workstations audit receipts of 200 against one open delivery of 1000: exactly
// five post.
TEST_F(ReceiptConcurrency, EightReceiptsOfTwoHundredAgainstOneThousand)
{
    openDelivery(QStringLiteral("D"), 1000);
    QStringList nos;
    for (int i = 1; i <= 8; ++i) {
        nos << QStringLiteral("SK%1").arg(i);
        receipt(nos.last(), QStringLiteral("D"), 200);
    }
    int posted = 0;
    const QStringList refused = auditTogether(nos, posted);
    EXPECT_EQ(posted, 5);
    EXPECT_EQ(refused, QStringList(3, QStringLiteral("单据《D》结算金额超过未结金额！")));
    EXPECT_EQ(number("select PayAmount::int from CKXSCheck"), 1000);
    EXPECT_EQ(number("select NeedRecive::int from JBClient"), 0);
    EXPECT_EQ(number("select Amount::int from JBAccountDetail where AccSubjectNo = 'A1'"), 1000);
}

// Receipts, deliveries and their reversals of the same customer from eight
// connections at once: nobody deadlocks, and the receivable, the account and the
// written-off amounts agree with what was posted.
TEST_F(ReceiptConcurrency, ReceiptsDeliveriesAndReversalsOfOneCustomer)
{
    constexpr int sessions = 8;
    constexpr int documents = 4;
    // Each workstation: deliveries of its own goods (not audited yet) and receipts
    // writing off 100 of shared open deliveries S0..S3.
    for (int s = 0; s < 4; ++s)
        openDelivery(QStringLiteral("S%1").arg(s), 1000);
    for (int s = 0; s < sessions; ++s)
        for (int i = 0; i < documents; ++i) {
            const QString d = QStringLiteral("N%1_%2").arg(s).arg(i);
            ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CollateType, Amount) "
                            "values (?, now(), 'C', 'W', 1, 0, 50)",
                      {d});
            ExecQuery(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount, "
                            "CKPrice, CKAmount) values (?, 1, ?, 5, 10, 50, 50, 10, 50)",
                      {d, QStringLiteral("G%1").arg(s)});
            // Two shared deliveries per receipt, in an order that differs between
            // workstations.
            const QString r = QStringLiteral("R%1_%2").arg(s).arg(i);
            const QString first = QStringLiteral("S%1").arg((s + i) % 4), second = QStringLiteral("S%1").arg((s + i + 1) % 4);
            ExecQuery(db(), "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, RePayType, Amount, TAdjustAmount) "
                            "values (?, now(), 'C', 1, 'A1', 100, 0)",
                      {r});
            ExecQuery(db(), "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                            "values (?, 1, ?, 1, 50, 0, 50), (?, 2, ?, 1, 40, 10, 50)",
                      {r, first, r, second});
        }
    const DocumentKind& deliveries = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    std::mutex lock;
    QStringList unexpected;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            const Session session = sessionOn(c.db());
            start.arrive_and_wait();
            auto note = [&](const PostingResult& r) {
                if (!r.ok) {
                    std::lock_guard<std::mutex> g(lock);
                    unexpected << r.text;
                }
                return r.ok;
            };
            PostingService service(session);
            for (int i = 0; i < documents; ++i) {
                const QString d = QStringLiteral("N%1_%2").arg(s).arg(i);
                const QString r = QStringLiteral("R%1_%2").arg(s).arg(i);
                if (note(service.audit(deliveries, d, GoodsDeliveredSteps())) && i % 2 == 0)
                    note(service.red(deliveries, d, GoodsDeliveredSteps()));
                if (note(service.audit(receipts(), r, CustomerReceiptSteps()))) {
                    if (i % 3 == 1)
                        note(service.red(receipts(), r, CustomerReceiptSteps()));
                    else if (i % 3 == 2)
                        note(service.unAudit(receipts(), r, CustomerReceiptSteps()));
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join('\n'));
    // Receivable: the shared 4000 and the deliveries kept, less what the standing
    // receipts collected; the account holds what they collected in cash.
    const int kept = number("select count(*) from CKXSCheck where OrderNo like 'N%' and CheckFlag = 1 and HasRed = 0 "
                            "and RedFlag = 0");
    const int standing = number("select count(*) from XSReceive where CheckFlag = 1 and HasRed = 0 and RedFlag = 0");
    EXPECT_EQ(kept, sessions * documents / 2);
    EXPECT_EQ(standing, sessions * ((documents + 2) / 3));
    EXPECT_EQ(number("select NeedRecive::int from JBClient"), 4000 + kept * 50 - standing * 100);
    EXPECT_EQ(number("select Amount::int from JBAccountDetail where AccSubjectNo = 'A1'"), standing * 90);
    EXPECT_EQ(number("select sum(PayAmount + AdjustAmount)::int from CKXSCheck where OrderNo like 'S%'"), standing * 100);
    EXPECT_EQ(number("select sum(Quantity)::int from CKCurrStore"), 8 * 1000 - kept * 5);
}

} // namespace
