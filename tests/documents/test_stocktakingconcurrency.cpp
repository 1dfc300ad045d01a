// Stock-takings audited and taken back on sixteen workstations at once while
// transfers move the same goods between the same stores, each thread on its own
// connection. Decided by the results and by the sums the database holds
// afterwards, never by waiting: no posting fails for anything but short stock
// (a deadlock would surface as an unexpected failure), and every stock row equals
// what it held plus the postings that stayed committed.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/StockPostings.h"
#include "posting/StockTaking.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

class StockTakingConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // Twelve goods with 12 in each of two stores.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                        "select 'G' || lpad(i::text, 2, '0'), 'g' || i, 'goods ' || i, 10 from generate_series(0, 11) i;"
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
                        "select GoodsNo, s, 12 from JBGoods, unnest(array['S1', 'S2']) s");
    }
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("counter");
        return s;
    }
    int number(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    static QString stkcGoods(int i) { return QStringLiteral("G%1").arg(i % 12, 2, 10, QLatin1Char('0')); }

    // Lines of a stock-taking over distinct goods in falling order (the transfers'
    // locks take them rising): book 12, counted 12 + a difference between -6 and +3;
    // the window stores the difference in Quantity.
    void countLines(const char* table, const QString& no, std::minstd_rand& pick, int count)
    {
        const int first = 11 - int(pick() % 3);
        for (int l = 0; l < count; ++l) {
            const int difference = int(pick() % 10) - 6;
            ExecQuery(db(),
                      QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, "
                                     "Quantity, CKPrice, CKAmount) values (?, ?, ?, 12, ?, ?, 10, ? * 10)")
                          .arg(QLatin1String(table)),
                      {no, l + 1, stkcGoods(first - l * 2), 12 + difference, difference, difference});
        }
    }
    // The document of session s, number i: a stock-taking of either method or a
    // transfer either way, over overlapping goods.
    const DocumentKind& make(int s, int i, std::minstd_rand& pick, QString& no)
    {
        no = QStringLiteral("T%1_%2").arg(s).arg(i);
        const QString store = (s + i) % 2 == 0 ? QStringLiteral("S1") : QStringLiteral("S2");
        switch ((s + i) % 4) {
        case 0:
            ExecQuery(db(), "insert into CKCheck (OrderNo, OrderDate, StoreNo) values (?, now(), ?)", {no, store});
            countLines("CKCheck", no, pick, 4);
            return *FindDocumentKind(QStringLiteral("frmCKCheck"));
        case 1:
            ExecQuery(db(), "insert into CKWholeCheck (OrderNo, OrderDate, StoreNo) values (?, now(), ?)", {no, store});
            countLines("CKWholeCheck", no, pick, 3);
            return *FindDocumentKind(QStringLiteral("frmCKAllCheck"));
        default: {
            const bool forth = (s + i) % 4 == 2;
            ExecQuery(db(), "insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo) values (?, now(), ?, ?)",
                      {no, forth ? "S1" : "S2", forth ? "S2" : "S1"});
            for (int l = 1; l <= 4; ++l)
                ExecQuery(db(),
                          "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                          "values (?, ?, ?, ?, 10, ? * 10)",
                          {no, l, stkcGoods(int(pick() % 12)), int(pick() % 4) + 1, 0});
            return *FindDocumentKind(QStringLiteral("frmCKMove"));
        }
        }
    }
};

TEST_F(StockTakingConcurrency, SixteenWorkstationsCountWhileGoodsMove)
{
    constexpr int sessions = 16;
    constexpr int documents = 12;
    struct StkcPlanned {
        const DocumentKind* kind;
        QString no;
    };
    std::vector<std::vector<StkcPlanned>> planned(sessions);
    for (int s = 0; s < sessions; ++s) {
        std::minstd_rand pick(s + 7);
        for (int i = 0; i < documents; ++i) {
            QString no;
            const DocumentKind& kind = make(s, i, pick, no);
            planned[s].push_back({&kind, no});
        }
    }

    std::mutex lock;
    QStringList unexpected;
    int posted = 0, shortStock = 0, counts = 0;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            const Session session = sessionOn(c.db());
            start.arrive_and_wait();
            auto note = [&](const PostingResult& r, bool stockTaking) {
                std::lock_guard<std::mutex> g(lock);
                if (r.ok) {
                    ++posted;
                    counts += stockTaking ? 1 : 0;
                } else if (r.text.contains(QStringLiteral("的出库数量可能使库存变为负数"))
                           || r.text.contains(QStringLiteral("某些商品可能产生负库存"))
                           || r.text.contains(QStringLiteral("负库存")))
                    ++shortStock;
                else
                    unexpected << r.text;
                return r.ok;
            };
            PostingService service(session);
            for (int i = 0; i < documents; ++i) {
                const StkcPlanned& d = planned[s][i];
                const bool stockTaking = d.kind->stockTaking;
                const PostingSteps steps = stockTaking ? StockTakingSteps() : StepsOf(*d.kind);
                if (!note(service.audit(*d.kind, d.no, steps), stockTaking))
                    continue;
                // Every other posted document is taken back again.
                if ((s + i) % 2 == 1)
                    note(service.unAudit(*d.kind, d.no, steps), stockTaking);
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join('\n'));
    EXPECT_GT(counts, 0);
    EXPECT_GT(posted, counts);   // transfers went through as well
    EXPECT_EQ(number("select count(*) from CKCurrStore where Quantity < 0"), 0);
    // Each stock row: 12 plus the differences of every audited stock-taking and the
    // moves of every audited transfer.
    EXPECT_EQ(number("with m as ("
                     " select d.GoodsNo, h.StoreNo, d.Quantity from CKCheckDetail d join CKCheck h using (OrderNo) "
                     "  where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.StoreNo, d.Quantity from CKWholeCheckDetail d "
                     "  join CKWholeCheck h using (OrderNo) where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.InStoreNo, d.Quantity from CKMoveDetail d join CKMove h using (OrderNo) "
                     "  where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.OutStoreNo, -d.Quantity from CKMoveDetail d join CKMove h using (OrderNo) "
                     "  where h.CheckFlag = 1) "
                     "select count(*) from CKCurrStore c where c.Quantity <> 12 "
                     " + coalesce((select sum(m.Quantity) from m where m.GoodsNo = c.GoodsNo and m.StoreNo = c.StoreNo), 0)"),
              0);
    // The end time stands exactly on the audited stock-takings.
    for (const char* table : {"CKCheck", "CKWholeCheck"}) {
        EXPECT_EQ(number(QStringLiteral("select count(*) from %1 where (CheckFlag = 1) <> (EndTime is not null)")
                             .arg(QLatin1String(table))),
                  0)
            << table;
    }
}

} // namespace
