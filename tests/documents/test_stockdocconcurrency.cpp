// Stock documents from many workstations at once, each thread on its own connection:
// transfers both ways between two stores, losses and assemblies over twenty shared
// goods with negative stock refused. Decided by the results and by the sums the
// database holds afterwards, never by waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/StockPostings.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

// Seeds a small store database and drives PostingService from several threads that are released
// together, then compares the stock table with the documents. Documents are first written unposted
// through the fixture's own connection; header and line build the rows, and make picks a mix by
// arithmetic on session and document number. Each worker opens its own connection, wraps it in a
// session and calls the service. Workers share only result counters and failure lists, guarded by
// a mutex, and the checks run after the threads are joined.
class StockDocConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the inserts below already use db().
        EngineAccountSetTest::SetUp();
        // Twenty goods with 12 in each store; four assembled goods P0..P3, each of
        // one goods and two of another, with nothing in stock.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                        "select 'G' || lpad(i::text, 2, '0'), 'g' || i, 'goods ' || i, 10 from generate_series(0, 19) i;"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag) "
                        "select 'P' || i, 'p' || i, 'assembled ' || i, 0, 1 from generate_series(0, 3) i;"
                        "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) "
                        "select 'P' || i, 'G' || lpad((i * 5)::text, 2, '0'), 1 from generate_series(0, 3) i "
                        "union all select 'P' || i, 'G' || lpad((i * 5 + 2)::text, 2, '0'), 2 from generate_series(0, 3) i;"
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) "
                        "select GoodsNo, s, 12 from JBGoods, unnest(array['S1', 'S2']) s where GoodsNo like 'G%'");
    }
    // Copies the fixture's session and swaps in the caller's connection. QSqlDatabase copies refer
    // to the same connection, so c has to stay open for as long as the returned session is used.
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("keeper");
        return s;
    }
    // Uses the fixture's connection, so it belongs to the test's own thread; Qt does not allow a
    // connection to be used from several threads.
    int number(const QString& sql)
    {
        return ScalarQuery(db(), sql).toInt();
    }
    // Zero-padded to two digits to match the seeded numbers: a draw of 27 gives 7, hence G07.
    // Repeats are possible, so one document may name the same goods on two lines.
    static QString goods(std::minstd_rand& pick)
    {
        return QStringLiteral("G%1").arg(int(pick() % 20), 2, 10, QLatin1Char('0'));
    }
    // Column names are pasted into the SQL and values are bound, so columns must name exactly as
    // many columns as values holds. Two values give "values (?, now(), ?, ?)", with the order
    // number bound first.
    void header(const char* table, const QString& no, const QString& columns, const QVariantList& values)
    {
        QVariantList all{no};
        all << values;
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, %2) values (?, now()%3)").arg(QLatin1String(table), columns, marks),
                  all);
    }
    void line(const char* table, const QString& no, int serial, const QString& goodsNo, int quantity)
    {
        // The quantity is bound twice, the second time for the amount at the fixed price of 10,
        // the cost price the goods were seeded with.
        ExecQuery(db(),
                  QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                                 "values (?, ?, ?, ?, 10, ? * 10)")
                      .arg(QLatin1String(table)),
                  {no, serial, goodsNo, quantity, quantity});
    }
    // The document of session s, number i: its kind by (s + i) % 4.
    const DocumentKind& make(int s, int i, std::minstd_rand& pick, QString& no)
    {
        no = QStringLiteral("D%1_%2").arg(s).arg(i);
        // The store follows the same sum as the kind, so it is fixed per kind: a loss has
        // remainder 2, which is even, and uses S1; an assembly has remainder 3 and uses S2.
        const QString store = (s + i) % 2 == 0 ? QStringLiteral("S1") : QStringLiteral("S2");
        switch ((s + i) % 4) {
        case 0:
        case 1: {
            const bool forth = (s + i) % 4 == 0;
            header("CKMove", no, QStringLiteral("OutStoreNo, InStoreNo"),
                   {forth ? "S1" : "S2", forth ? "S2" : "S1"});
            for (int l = 1; l <= 4; ++l)
                line("CKMove", no, l, goods(pick), int(pick() % 5) + 1);
            return *FindDocumentKind(QStringLiteral("frmCKMove"));
        }
        case 2:
            header("CKLose", no, QStringLiteral("StoreNo"), {store});
            for (int l = 1; l <= 3; ++l)
                line("CKLose", no, l, goods(pick), int(pick() % 4) + 1);
            return *FindDocumentKind(QStringLiteral("frmCKLose"));
        default: {
            // Header and lines must agree with the seeded composition. For p = 2 and quantity 3
            // the header is P2 at 30 each, 90 in all, and the lines are 3 of G10 and 6 of G12; 30
            // is one part plus two parts at 10.
            const int p = int(pick() % 4);
            const int quantity = int(pick() % 3) + 1;
            header("CKCombine", no, QStringLiteral("StoreNo, GoodsNo, Quantity, CKPrice, CKAmount"),
                   {store, QStringLiteral("P%1").arg(p), quantity, 30, quantity * 30});
            line("CKCombine", no, 1, QStringLiteral("G%1").arg(p * 5, 2, 10, QLatin1Char('0')), quantity);
            line("CKCombine", no, 2, QStringLiteral("G%1").arg(p * 5 + 2, 2, 10, QLatin1Char('0')), quantity * 2);
            return *FindDocumentKind(QStringLiteral("frmCKCombine"));
        }
        }
    }
};

TEST_F(StockDocConcurrency, SixteenWorkstations)
{
    constexpr int sessions = 16;
    constexpr int documents = 8;
    struct StkPlanned {
        const DocumentKind* kind;
        QString no;
    };
    std::vector<std::vector<StkPlanned>> planned(sessions);
    for (int s = 0; s < sessions; ++s) {
        // Seeding by session makes the plan repeatable, so that only the interleaving of threads
        // varies. The + 1 matters: minstd_rand turns seed 0 into 1, and sessions 0 and 1 would
        // otherwise draw the same sequence.
        std::minstd_rand pick(s + 1);
        for (int i = 0; i < documents; ++i) {
            QString no;
            const DocumentKind& kind = make(s, i, pick, no);
            // Keeps the address of the kind, so FindDocumentKind must hand out objects that
            // outlive the threads. The plan is complete before any thread starts and is only read
            // afterwards, so it needs no lock.
            planned[s].push_back({&kind, no});
        }
    }

    std::mutex lock;
    QStringList unexpected;
    int posted = 0, shortStock = 0;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            // Opened inside the thread because a Qt connection may only be used by the thread that
            // created it. Connecting before the latch keeps connection time from spreading out the
            // start.
            testsupport::OwnConnection c(accountDb);
            const Session session = sessionOn(c.db());
            start.arrive_and_wait();
            // Sorts a result into success, expected shortage or unexpected failure. Shortages are
            // recognised by message text, so rewording either message in the service would turn
            // them into unexpected failures here. Reversals and take-backs are counted too, so
            // posted can exceed the number of documents.
            auto note = [&](const PostingResult& r) {
                std::lock_guard<std::mutex> g(lock);
                if (r.ok)
                    ++posted;
                else if (r.text.contains(QStringLiteral("的出库数量可能使库存变为负数"))
                         || r.text.contains(QStringLiteral("某些商品可能产生负库存")))
                    ++shortStock;
                else
                    unexpected << r.text;
                return r.ok;
            };
            PostingService service(session);
            for (int i = 0; i < documents; ++i) {
                const StkPlanned& d = planned[s][i];
                const PostingSteps steps = StepsOf(*d.kind);
                // A refused audit leaves nothing to reverse or take back, so the document is
                // finished.
                if (!note(service.audit(*d.kind, d.no, steps)))
                    continue;
                // Spreads the follow-ups over the documents: session 0 reverses document 0, keeps
                // document 1, takes back document 2 and reverses document 3.
                switch ((s + 2 * i) % 3) {
                case 0: note(service.red(*d.kind, d.no, steps)); break;
                case 1: note(service.unAudit(*d.kind, d.no, steps)); break;
                default: break;   // kept
                }
            }
        });
    // Joining also makes the workers' writes visible, so the counters can be read below without
    // the lock.
    for (auto& t : threads)
        t.join();

    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join('\n'));
    // Together with the next check this shows that both outcomes really occurred; otherwise the
    // sums below could match without testing much.
    EXPECT_GT(posted, 0);
    EXPECT_GT(shortStock, 0);   // the stock is too little for every document
    EXPECT_EQ(number("select count(*) from CKCurrStore where Quantity < 0"), 0);
    // Each stock row: what it held plus every audited posting (red copies carry their
    // negated quantities, so a reversed document and its copy cancel out).
    EXPECT_EQ(number("with m as ("
                     " select d.GoodsNo, h.InStoreNo as StoreNo, d.Quantity from CKMoveDetail d join CKMove h using (OrderNo) "
                     "  where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.OutStoreNo, -d.Quantity from CKMoveDetail d join CKMove h using (OrderNo) "
                     "  where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.StoreNo, -d.Quantity from CKLoseDetail d join CKLose h using (OrderNo) "
                     "  where h.CheckFlag = 1"
                     " union all select h.GoodsNo, h.StoreNo, h.Quantity from CKCombine h where h.CheckFlag = 1"
                     " union all select d.GoodsNo, h.StoreNo, -d.Quantity from CKCombineDetail d join CKCombine h using (OrderNo) "
                     "  where h.CheckFlag = 1) "
                     "select count(*) from CKCurrStore c where c.Quantity <> (case when c.GoodsNo like 'G%' then 12 else 0 end) "
                     " + coalesce((select sum(m.Quantity) from m where m.GoodsNo = c.GoodsNo and m.StoreNo = c.StoreNo), 0)"),
              0);
    // LoseQty is a separate running total of losses, so it could drift even when Quantity is
    // right. Null counts as 0 on both sides.
    EXPECT_EQ(number("select count(*) from CKCurrStore c where coalesce(c.LoseQty, 0) <> coalesce((select sum(d.Quantity) "
                     "from CKLoseDetail d join CKLose h using (OrderNo) where h.CheckFlag = 1 and d.GoodsNo = c.GoodsNo "
                     "and h.StoreNo = c.StoreNo), 0)"),
              0);
    // A refused or taken-back posting left no red copy behind: one copy per reversed
    // document, and nothing else stamped.
    for (const char* table : {"CKMove", "CKLose", "CKCombine"}) {
        EXPECT_EQ(number(QStringLiteral("select count(*) from %1 where RedFlag = 1").arg(QLatin1String(table))),
                  number(QStringLiteral("select count(*) from %1 where HasRed = 1").arg(QLatin1String(table))))
            << table;
        // The reversed original has to stay audited: the sums above cancel only when both it and
        // its negated copy are counted.
        EXPECT_EQ(number(QStringLiteral("select count(*) from %1 where HasRed = 1 and CheckFlag <> 1").arg(QLatin1String(table))), 0)
            << table;
    }
}

// Two transfers of the same goods in opposite directions, round after round: each
// locks both stock rows of every line before its first move, so they take turns.
TEST_F(StockDocConcurrency, OppositeTransfersTakeTurns)
{
    constexpr int rounds = 10;
    for (int r = 0; r < rounds; ++r) {
        header("CKMove", QStringLiteral("A%1").arg(r), QStringLiteral("OutStoreNo, InStoreNo"), {"S1", "S2"});
        header("CKMove", QStringLiteral("B%1").arg(r), QStringLiteral("OutStoreNo, InStoreNo"), {"S2", "S1"});
        // The two documents list the same six goods in reverse order, A from G00 to G05 and B from
        // G05 to G00. Locks taken simply in line order would meet head-on and could deadlock.
        for (int l = 0; l < 6; ++l) {
            line("CKMove", QStringLiteral("A%1").arg(r), l + 1, QStringLiteral("G%1").arg(l, 2, 10, QLatin1Char('0')), 1);
            line("CKMove", QStringLiteral("B%1").arg(r), l + 1, QStringLiteral("G%1").arg(5 - l, 2, 10, QLatin1Char('0')), 1);
        }
    }
    const DocumentKind& transfers = *FindDocumentKind(QStringLiteral("frmCKMove"));
    QStringList failures;
    for (int r = 0; r < rounds; ++r) {
        std::mutex lock;
        // A latch cannot be reset, so each round makes a new one; the joins at the end of the
        // round keep it and the mutex alive while threads use them.
        std::latch start(2);
        std::vector<std::thread> threads;
        for (const QString& no : {QStringLiteral("A%1").arg(r), QStringLiteral("B%1").arg(r)})
            threads.emplace_back([&, no] {
                // no is captured by value above, since the list it refers to is gone once the loop
                // ends, while threads may still be running.
                testsupport::OwnConnection c(accountDb);
                start.arrive_and_wait();
                const PostingResult res = PostingService(sessionOn(c.db())).audit(transfers, no, TransferSteps());
                if (!res.ok) {
                    std::lock_guard<std::mutex> g(lock);
                    failures << no + QLatin1Char(' ') + res.text;
                }
            });
        for (auto& t : threads)
            t.join();
    }
    // Each document moves one piece per goods out of a stock of 12, so a shortage cannot explain a
    // failure and every one counts.
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join('\n'));
    // A moves one piece of each goods from S1 to S2 and B moves one back, so every round must end
    // where it began, at 12.
    EXPECT_EQ(number("select count(*) from CKCurrStore where Quantity <> 12"), 0);
}

} // namespace
