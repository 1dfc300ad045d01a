// Purchasing postings from many workstations at once: each thread has its own
// connection. Decided by joins and results, never by waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "documents/DocumentKind.h"
#include "documents/PostingService.h"
#include "documents/PurchasingPostings.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

class PurchConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G1', 'g1', 'one', 8);"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 's', 'sup', 0);"
                        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values ('A1', '1001', 'cash', 1000)");
    }
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("desk");
        return s;
    }
};

// Eight receipts of 10 against one order line of 10: the source test runs under the
// order's lock, so exactly one passes it.
TEST_F(PurchConcurrency, EightReceiptsAgainstOneOrderLinePostOnce)
{
    ExecPlain(db(), "insert into JHOrder (OrderNo, SupplierNo, StoreNo, Amount, CheckFlag) values ('O1', 'S', 'W', 100, 1);"
                    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) values ('O1', 1, 'G1', 10, 10, 100)");
    constexpr int sessions = 8;
    // Each receipt into a store and from a supplier of its own: only the order's
    // lock can put them in one queue.
    for (int i = 1; i <= sessions; ++i) {
        ExecQuery(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values (?, ?, ?)",
                  {QStringLiteral("W%1").arg(i), QStringLiteral("w%1").arg(i), QStringLiteral("store %1").arg(i)});
        ExecQuery(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values (?, ?, ?, 0)",
                  {QStringLiteral("S%1").arg(i), QStringLiteral("s%1").arg(i), QStringLiteral("sup %1").arg(i)});
        ExecQuery(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, Amount) "
                        "values (?, ?, ?, 1, 'O1', 100)",
                  {QStringLiteral("R%1").arg(i), QStringLiteral("S%1").arg(i), QStringLiteral("W%1").arg(i)});
        ExecQuery(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, RelatedOrderNo, "
                        "OrderSerialNo) values (?, 1, 'G1', 10, 10, 100, 'O1', 1)", {QStringLiteral("R%1").arg(i)});
    }
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    std::mutex lock;
    std::vector<QString> posted, refused;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 1; s <= sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            const QString no = QStringLiteral("R%1").arg(s);
            const PostingResult r = PostingService(sessionOn(c.db())).audit(kind, no, GoodsReceivedSteps());
            std::lock_guard<std::mutex> g(lock);
            (r.ok ? posted : refused).push_back(r.ok ? no : r.text);
        });
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(refused.size(), 7u);
    for (const QString& r : refused)
        EXPECT_EQ(r, QStringLiteral("该单引用的采购订单已完成。不能再入库！"));
    EXPECT_EQ(ScalarQuery(db(), "select InStoreQty::int from JHOrderDetail").toInt(), 10);
    EXPECT_EQ(ScalarQuery(db(), "select sum(Quantity)::int from CKCurrStore").toInt(), 10);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck where CheckFlag = 1").toInt(), 1);
    EXPECT_EQ(ScalarQuery(db(), "select sum(NeedPay)::int from JBSupplier").toInt(), 100);
}

// Two payments settle the same two documents, their lines in opposite order, each
// asking more than what the other leaves open. Round after round: no deadlock, one
// of the two posts, and no document is ever settled beyond its amount.
TEST_F(PurchConcurrency, TwoPaymentsSettlingTheSameDocumentsInOppositeOrder)
{
    constexpr int rounds = 12;
    for (int r = 0; r < rounds; ++r) {
        const QString a = QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0'));
        const QString b = QStringLiteral("B%1").arg(r, 2, 10, QLatin1Char('0'));
        for (const QString& doc : {a, b})
            ExecQuery(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                            "values (?, 'S', 'W', 1, 100, 1)", {doc});
        ExecQuery(db(), "insert into JHPay (OrderNo, SupplierNo, PayType, RePayType, Amount) values (?, 'S', 1, 'A1', 120), "
                        "(?, 'S', 1, 'A1', 120)",
                  {"P" + a, "P" + b});
        ExecQuery(db(), "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) values "
                        "(?, 1, ?, 1, 60, 0, 60), (?, 2, ?, 1, 60, 0, 60), (?, 1, ?, 1, 60, 0, 60), (?, 2, ?, 1, 60, 0, 60)",
                  {"P" + a, a, "P" + a, b, "P" + b, b, "P" + b, a});
    }
    ExecPlain(db(), "update JBSupplier set NeedPay = 2400");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmJHPay"));
    std::atomic<int> posted{0}, overLimit{0}, other{0};
    std::mutex lock;
    QStringList otherTexts;
    for (int r = 0; r < rounds; ++r) {
        const QString a = QStringLiteral("PA%1").arg(r, 2, 10, QLatin1Char('0'));
        const QString b = QStringLiteral("PB%1").arg(r, 2, 10, QLatin1Char('0'));
        std::latch start(2);
        std::vector<std::thread> threads;
        for (const QString& no : {a, b})
            threads.emplace_back([&, no] {
                testsupport::OwnConnection c(accountDb);
                start.arrive_and_wait();
                const PostingResult res = PostingService(sessionOn(c.db())).audit(kind, no, SupplierPaymentSteps());
                if (res.ok)
                    ++posted;
                else if (res.text.contains(QStringLiteral("结算金额超过未结金额")))
                    ++overLimit;
                else {
                    ++other;
                    std::lock_guard<std::mutex> g(lock);
                    otherTexts << res.text;
                }
            });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ(other.load(), 0) << qPrintable(otherTexts.join('\n'));
    EXPECT_EQ(posted.load(), rounds);
    EXPECT_EQ(overLimit.load(), rounds);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck where PayAmount > Amount").toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select sum(PayAmount)::int from CKJHCheck").toInt(), rounds * 120);
    EXPECT_EQ(ScalarQuery(db(), "select NeedPay::int from JBSupplier where SupplierNo = 'S'").toInt(), 2400 - rounds * 120);
    EXPECT_EQ(ScalarQuery(db(), "select Amount::int from JBAccountDetail where AccSubjectNo = 'A1'").toInt(), 1000 - rounds * 120);
}

} // namespace
