// Concurrent postings on one account set: each session has its own connection on
// its own thread, as separate workstations would.
#include "DbError.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "TestDatabases.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;


// Failures seen on the worker threads, reported on the test's thread.
struct Failures {
    std::mutex lock;
    std::vector<std::string> texts;
    std::atomic<int> deadlocks{0};
    void add(const DbError& e)
    {
        if (e.sqlState() == QLatin1String("40P01"))
            ++deadlocks;
        std::lock_guard<std::mutex> g(lock);
        texts.push_back((e.sqlState() + QLatin1Char(' ') + e.message()).toStdString());
    }
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> g(lock);
        texts.push_back(text);
    }
};

class StockConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        for (int i = 1; i <= 10; ++i)
            ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 10)",
                      {QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                       QStringLiteral("goods %1").arg(i)});
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two')");
    }
    double stock(const QString& goods, const QString& store)
    {
        return ScalarQuery(db(), "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                           {goods, store})
            .toDouble();
    }
};

// Eight sessions each try twenty times to take one unit of a goods that has 100
// in stock, negative stock refused: exactly 100 takes succeed and the stock ends
// at 0, with no update lost and no deadlock.
TEST_F(StockConcurrency, EightSessionsNeverOversell)
{
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G01', 'S1', 100)");
    constexpr int sessions = 8;
    constexpr int attempts = 20;
    std::atomic<int> taken{0};
    std::atomic<int> refused{0};
    Failures failures;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([&] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            if (!c.ok()) {
                failures.add(std::string("no connection"));
                return;
            }
            for (int i = 0; i < attempts; ++i) {
                try {
                    TransactionGuard tx(c.db());
                    QSqlQuery q = ExecQuery(c.db(), "select ReturnMsg, ReturnQty from P_InOutCurrStock('G01', 'S1', 1, 1, 1)");
                    if (!q.next()) {
                        failures.add(std::string("no answer"));
                        continue;
                    }
                    const int msg = q.value(0).toInt();
                    const double left = q.value(1).toDouble();
                    if (left < 0)
                        failures.add("negative stock answered: " + std::to_string(left));
                    tx.commit();
                    (msg == 0 ? taken : refused)++;
                } catch (const DbError& e) {
                    failures.add(e);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(failures.texts.empty()) << failures.texts.front();
    EXPECT_EQ(failures.deadlocks.load(), 0);
    EXPECT_EQ(taken.load(), 100);
    EXPECT_EQ(refused.load(), sessions * attempts - 100);
    EXPECT_DOUBLE_EQ(stock("G01", "S1"), 0);
}

// The same race through the strict form: the refusals arrive as BR001 errors.
TEST_F(StockConcurrency, StrictFormRefusesWithItsCodeUnderContention)
{
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G01', 'S1', 100)");
    constexpr int sessions = 8;
    constexpr int attempts = 20;
    std::atomic<int> taken{0};
    std::atomic<int> refused{0};
    Failures failures;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([&] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            for (int i = 0; i < attempts && c.ok(); ++i) {
                try {
                    ExecPlain(c.db(), "select P_InOutCurrStockOrFail('G01', 'S1', 1, 1, 1)");
                    ++taken;
                } catch (const DbError& e) {
                    if (e.sqlState() == QLatin1String(BusinessCode::NegativeStock) && e.kind() == DbFailure::BusinessRule)
                        ++refused;
                    else
                        failures.add(e);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(failures.texts.empty()) << failures.texts.front();
    EXPECT_EQ(taken.load(), 100);
    EXPECT_EQ(refused.load(), sessions * attempts - 100);
    EXPECT_DOUBLE_EQ(stock("G01", "S1"), 0);
}

// Two sessions post documents of ten lines over the same goods, one in rising and
// one in falling line order, each line as a document posts it (cost, then stock).
// With the rows locked first in key order they take turns: no deadlock, and every
// movement is counted.
TEST_F(StockConcurrency, OppositeLineOrdersDoNotDeadlock)
{
    for (int i = 1; i <= 10; ++i)
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, 'S1', 1000), (?, 'S2', 1000)",
                  {QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'))});
    constexpr int rounds = 25;
    Failures failures;
    std::atomic<int> posted{0};
    std::latch start(2);
    auto session = [&](bool rising, int inOutFlag) {
        testsupport::OwnConnection c(accountDb);
        start.arrive_and_wait();
        if (!c.ok()) {
            failures.add(std::string("no connection"));
            return;
        }
        QList<StockKey> lines;
        for (int i = 1; i <= 10; ++i) {
            const int n = rising ? i : 11 - i;
            // Lines alternate between the two stores, as a document's own line stores may.
            lines << StockKey(QStringLiteral("G%1").arg(n, 2, 10, QLatin1Char('0')), n % 2 ? QStringLiteral("S1") : QStringLiteral("S2"));
        }
        for (int r = 0; r < rounds; ++r) {
            try {
                TransactionGuard tx(c.db());
                LockStockRows(c.db(), lines);
                for (const StockKey& l : lines) {
                    ExecQuery(c.db(), "select P_UpdateCostPrice(?, 2, 12, ?)", {l.first, inOutFlag});
                    QSqlQuery q = ExecQuery(c.db(), "select ReturnMsg from P_InOutCurrStock(?, ?, 2, 1, ?)",
                                            {l.first, l.second, inOutFlag});
                    if (!q.next() || q.value(0).toInt() != 0)
                        failures.add(std::string("movement refused"));
                }
                tx.commit();
                ++posted;
            } catch (const DbError& e) {
                failures.add(e);
            }
        }
    };
    std::thread a(session, true, 0);    // receipts, lines 1..10
    std::thread b(session, false, 1);   // issues, lines 10..1
    a.join();
    b.join();
    EXPECT_EQ(failures.deadlocks.load(), 0);
    EXPECT_TRUE(failures.texts.empty()) << failures.texts.front();
    EXPECT_EQ(posted.load(), 2 * rounds);
    // Each goods took as much in as out.
    for (int i = 1; i <= 10; ++i) {
        const QString g = QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_DOUBLE_EQ(stock(g, i % 2 ? "S1" : "S2"), 1000) << qPrintable(g);
    }
}

// Four sessions receive the same goods at different prices, each one-line receipt
// posted as a document posts it (cost, then stock) in a transaction of its own,
// without the lock helper: the cost function's own lock on the goods must do. The
// moving average of receipts alone does not depend on their order, so whatever
// the interleaving the cost must end at total value / total quantity: a cost
// computed from a stale stock figure would miss it.
TEST_F(StockConcurrency, ConcurrentReceiptsKeepTheWeightedAverage)
{
    ExecPlain(db(), "update JBGoods set CostPrice = 0 where GoodsNo = 'G01'");
    constexpr int sessions = 4;
    constexpr int receipts = 25;
    Failures failures;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            const int price = 10 * (s + 1);
            for (int i = 0; i < receipts && c.ok(); ++i) {
                try {
                    TransactionGuard tx(c.db());
                    ExecQuery(c.db(), "select P_UpdateCostPrice('G01', 2, ?, 0)", {price});
                    ExecQuery(c.db(), "select * from P_InOutCurrStock('G01', ?, 2, 1, 0)",
                              {s % 2 ? QStringLiteral("S1") : QStringLiteral("S2")});
                    tx.commit();
                } catch (const DbError& e) {
                    failures.add(e);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(failures.texts.empty()) << failures.texts.front();
    EXPECT_DOUBLE_EQ(stock("G01", "S1") + stock("G01", "S2"), 2.0 * sessions * receipts);
    // (10 + 20 + 30 + 40) / 4, up to the rounding of each step to six places.
    EXPECT_NEAR(ScalarQuery(db(), "select CostPrice from JBGoods where GoodsNo = 'G01'").toDouble(), 25.0, 0.001);
}

} // namespace
