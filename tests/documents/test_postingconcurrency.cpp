// Postings from many workstations at once: each thread has its own connection, as
// separate workstations would. Decided by joins and results, never by waiting.
#include "DbError.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QRandomGenerator>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

struct Outcomes {
    std::mutex lock;
    std::vector<QString> refusals;
    std::vector<QString> ok;
    void add(const QString& no, const PostingResult& r)
    {
        std::lock_guard<std::mutex> g(lock);
        (r.ok ? ok : refusals).push_back(r.ok ? no : no + QLatin1Char(' ') + r.text);
    }
};

class PostingConcurrency : public EngineAccountSetTest {
protected:
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("desk");
        return s;
    }
    QString goodsNo(int i) const { return QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')); }
};

TEST_F(PostingConcurrency, EightAuditsOfOneDocumentPostOnce)
{
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one');"
                    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('P1', 'p1', 'sup');"
                    "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount) values ('R1', 'P1', 'S1', 1, 50);"
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price) values ('R1', 1, 'G1', 5, 10)");
    const DocumentKind kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    constexpr int sessions = 8;
    Outcomes outcomes;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            outcomes.add(QStringLiteral("R1"), PostingService(sessionOn(c.db())).audit(kind, QStringLiteral("R1")));
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(outcomes.ok.size(), 1u);
    ASSERT_EQ(outcomes.refusals.size(), 7u);
    for (const QString& r : outcomes.refusals)
        EXPECT_EQ(r, QStringLiteral("R1 该单已审核，不能再次审核。"));
    EXPECT_EQ(ScalarQuery(db(), "select sum(Quantity)::int from CKCurrStore").toInt(), 5);
    EXPECT_EQ(ScalarQuery(db(), "select NeedPay::int from JBSupplier").toInt(), 50);
}

// Sixteen workstations audit documents of ten lines each over fifty shared goods,
// receipts and issues mixed, lines in no particular order, negative stock refused.
// No deadlock; the stock never goes below zero; every refused document is left
// exactly as it was; what was posted adds up to the stock and the payable.
TEST_F(PostingConcurrency, SixteenWorkstationsNeverOversellNorDeadlock)
{
    constexpr int goodsCount = 50, sessions = 16, documentsEach = 6, linesEach = 10;
    for (int i = 1; i <= goodsCount; ++i)
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 1)",
                  {goodsNo(i), goodsNo(i), goodsNo(i)});
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) "
                    "select 'P' || s, 'p' || s, 'sup ' || s, 0 from generate_series(0, 15) s");
    for (int i = 1; i <= goodsCount; ++i)
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, 'S1', 8), (?, 'S2', 8)",
                  {goodsNo(i), goodsNo(i)});
    // Documents: every third one a receipt, the others issues; lines at either store.
    QRandomGenerator random(20261213);
    QStringList numbers;
    for (int s = 0; s < sessions; ++s)
        for (int d = 0; d < documentsEach; ++d) {
            const QString no = QStringLiteral("D%1-%2").arg(s, 2, 10, QLatin1Char('0')).arg(d);
            numbers << no;
            const bool receipt = d % 3 == 0;
            int amount = 0;
            for (int l = 1; l <= linesEach; ++l) {
                const int quantity = 1 + int(random.bounded(4));
                amount += quantity * 2;
                ExecQuery(db(),
                          "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price) values (?, ?, ?, ?, ?, 2)",
                          {no, l, goodsNo(1 + int(random.bounded(goodsCount))), random.bounded(2) ? "S1" : "S2", quantity});
            }
            // A supplier of each workstation's own, so that the partner's lock does not
            // put all postings in one queue: the stock rows' locks must do.
            ExecQuery(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount) values (?, ?, 'S1', ?, ?)",
                      {no, QStringLiteral("P%1").arg(s), receipt ? 1 : 2, amount});
        }
    const DocumentKind kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));

    Outcomes outcomes;
    std::atomic<int> deadlocks{0};
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            PostingService service(sessionOn(c.db()));
            for (int d = 0; d < documentsEach; ++d) {
                const QString no = QStringLiteral("D%1-%2").arg(s, 2, 10, QLatin1Char('0')).arg(d);
                const PostingResult r = service.audit(kind, no);
                if (r.text.contains(QLatin1String("deadlock")) || r.text.contains(QLatin1String("死锁")))
                    ++deadlocks;
                outcomes.add(no, r);
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(deadlocks.load(), 0);
    EXPECT_EQ(outcomes.ok.size() + outcomes.refusals.size(), numbers.size());
    EXPECT_GT(outcomes.ok.size(), 0u);
    EXPECT_GT(outcomes.refusals.size(), 0u);   // the stock is short on purpose
    for (const QString& r : outcomes.refusals)
        EXPECT_TRUE(r.contains(QStringLiteral("的出库数量可能使库存变为负数"))) << qPrintable(r);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKCurrStore where Quantity < 0").toInt(), 0);

    // The stock is the start plus the posted documents' lines, no more, no less;
    // refused documents carry no stamp; the payable adds up the posted ones.
    const QVariant mismatch = ScalarQuery(db(),
        "with posted as (select d.GoodsNo, d.StoreNo, sum(case when h.InOutTypeNo = 1 then d.Quantity else -d.Quantity end) q "
        "                  from CKJHCheck h join CKJHCheckDetail d on d.OrderNo = h.OrderNo "
        "                 where h.CheckFlag = 1 group by d.GoodsNo, d.StoreNo) "
        "select count(*) from CKCurrStore c left join posted p on p.GoodsNo = c.GoodsNo and p.StoreNo = c.StoreNo "
        " where c.Quantity <> 8 + coalesce(p.q, 0)");
    EXPECT_EQ(mismatch.toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck where CheckFlag = 1").toInt(), int(outcomes.ok.size()));
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBSupplier s where NeedPay <> coalesce((select sum(case when "
                                "InOutTypeNo = 1 then Amount else -Amount end) from CKJHCheck h "
                                "where h.CheckFlag = 1 and h.SupplierNo = s.SupplierNo), 0)").toInt(),
              0);
    // Every stock row holds its goods' cost, and its value at that cost, whichever
    // store the postings moved.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKCurrStore c join JBGoods g on g.GoodsNo = c.GoodsNo "
                                "where c.CostPrice is distinct from g.CostPrice "
                                "or c.Amount is distinct from round(c.Quantity * g.CostPrice, 2)").toInt(),
              0);
}

} // namespace
