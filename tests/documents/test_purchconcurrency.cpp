// Purchasing postings from many workstations at once: each thread has its own
// connection. Decided by joins and results, never by waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

// Fixture for the multi-connection tests. SetUp seeds one goods, store, supplier and account
// through db(), and sessionOn turns a connection opened inside a thread into a session for
// PostingService. The tests prepare their documents on the main thread, let several threads audit
// them, join the threads, and only then read the totals back through db(). Shared results are kept
// in atomics, under a mutex, or in plain fields read after the join.
class PurchConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the inserts below already run through db().
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G1', 'g1', 'one', 8);"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 's', 'sup', 0);"
                        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values ('A1', '1001', 'cash', 1000)");
    }
    // Works on a copy of the fixture's session and swaps in the caller's connection. Qt ties a
    // QSqlDatabase to the thread that opened it, so a thread must pass its own connection and not
    // db(). Since the shared session is just read here, several threads may call this at once.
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
    // The order is inserted as already audited (CheckFlag 1), with nothing received on its one
    // line of 10. One receipt of 10 fills it, so a second one would bring it to 20.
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
        // The receipt names the order in its header, and its line below names the order line.
        // Together the eight ask for 80 against the 10 ordered.
        ExecQuery(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, Amount) "
                        "values (?, ?, ?, 1, 'O1', 100)",
                  {QStringLiteral("R%1").arg(i), QStringLiteral("S%1").arg(i), QStringLiteral("W%1").arg(i)});
        ExecQuery(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, RelatedOrderNo, "
                        "OrderSerialNo) values (?, 1, 'G1', 10, 10, 100, 'O1', 1)", {QStringLiteral("R%1").arg(i)});
    }
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    std::mutex lock;
    std::vector<QString> posted, refused;
    // The latch count must equal the number of threads. With fewer arrivals the waiting threads
    // would block for good and the joins below would not return.
    std::latch start(sessions);
    std::vector<std::thread> threads;
    // The loop variable is captured by value because it changes while threads start. The other
    // locals are captured by reference, which holds because the threads are joined before those
    // locals go out of scope.
    for (int s = 1; s <= sessions; ++s)
        threads.emplace_back([&, s] {
            // The connection is opened before arriving at the latch, so that the time it takes to
            // connect does not spread the audits out.
            testsupport::OwnConnection c(accountDb);
            start.arrive_and_wait();
            const QString no = QStringLiteral("R%1").arg(s);
            const PostingResult r = PostingService(sessionOn(c.db())).audit(kind, no, GoodsReceivedSteps());
            // Taken after the audit has returned. Holding it around the audit would queue the
            // threads in the test itself and leave the order's lock untested.
            std::lock_guard<std::mutex> g(lock);
            (r.ok ? posted : refused).push_back(r.ok ? no : r.text);
        });
    for (auto& t : threads)
        t.join();
    // From here on the vectors are read without the mutex, as every writer has been joined. One
    // posted and seven refused account for all eight threads.
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(refused.size(), 7u);
    // The exact text matters: it shows that the losers saw the finished order, and did not fail on
    // a deadlock or some other database error.
    for (const QString& r : refused)
        EXPECT_EQ(r, QStringLiteral("该单引用的采购订单已完成。不能再入库！"));
    EXPECT_EQ(ScalarQuery(db(), "select InStoreQty::int from JHOrderDetail").toInt(), 10);
    // Summed over all stores and, below, over all suppliers, because which receipt wins is left
    // open. A second posting would show as 20 in stock and 200 payable.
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
        // Zero-padded to two digits, so round 3 uses receipts A03 and B03 and payments PA03 and
        // PB03.
        const QString a = QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0'));
        const QString b = QStringLiteral("B%1").arg(r, 2, 10, QLatin1Char('0'));
        // These receipts are written as audited without running an audit, so nothing has raised
        // the supplier's payable for them. That is made up for after the loop.
        for (const QString& doc : {a, b})
            ExecQuery(db(), "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
                            "values (?, 'S', 'W', 1, 100, 1)", {doc});
        ExecQuery(db(), "insert into JHPay (OrderNo, SupplierNo, PayType, RePayType, Amount) values (?, 'S', 1, 'A1', 120), "
                        "(?, 'S', 1, 'A1', 120)",
                  {"P" + a, "P" + b});
        // PA settles a and then b, PB settles b and then a, 60 on each line. Two payments would
        // put 120 on a document of 100: after the first one 40 is open, less than the 60 the
        // second asks, so the second must be refused.
        ExecQuery(db(), "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) values "
                        "(?, 1, ?, 1, 60, 0, 60), (?, 2, ?, 1, 60, 0, 60), (?, 1, ?, 1, 60, 0, 60), (?, 2, ?, 1, 60, 0, 60)",
                  {"P" + a, a, "P" + a, b, "P" + b, b, "P" + b, a});
    }
    // Twelve rounds of two receipts at 100 each make 2400.
    ExecPlain(db(), "update JBSupplier set NeedPay = 2400");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmJHPay"));
    std::atomic<int> posted{0}, overLimit{0}, other{0};
    std::mutex lock;
    QStringList otherTexts;
    for (int r = 0; r < rounds; ++r) {
        const QString a = QStringLiteral("PA%1").arg(r, 2, 10, QLatin1Char('0'));
        const QString b = QStringLiteral("PB%1").arg(r, 2, 10, QLatin1Char('0'));
        // A std::latch cannot be reset, so each round needs a new one. It is destroyed at the end
        // of the round, after both threads have been joined.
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
                    // Neither success nor the expected refusal, for example a deadlock reported by
                    // the database. The text is kept so that the failing check below can print it.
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
    // One payment of 120 per round, 1440 in all. Had both payments of a round been posted, that
    // round alone would add 240.
    EXPECT_EQ(ScalarQuery(db(), "select sum(PayAmount)::int from CKJHCheck").toInt(), rounds * 120);
    EXPECT_EQ(ScalarQuery(db(), "select NeedPay::int from JBSupplier where SupplierNo = 'S'").toInt(), 2400 - rounds * 120);
    // 1000 less 1440 gives -440: the posting is expected to take the account below zero and not to
    // refuse.
    EXPECT_EQ(ScalarQuery(db(), "select Amount::int from JBAccountDetail where AccSubjectNo = 'A1'").toInt(), 1000 - rounds * 120);
}

// Goods received settled at audit ("结款") generate payments. Their numbers are
// drawn in a short step before the audit's transaction, so an audit waiting on
// another clerk's lock holds no counter row: a second audit of the same kind draws
// its number and posts meanwhile (seen in pg_locks, never by waiting). Eight at
// once then get eight distinct numbers, each in the payment of its own receipt.
TEST_F(PurchConcurrency, SettledReceiptsDrawPaymentNumbersWithoutHoldingTheCounter)
{
    // R1 and R2 serve the first block below, R3 to R10 the second.
    constexpr int receipts = 10;
    // Each receipt gets a goods, store, supplier and account of its own. If two receipts shared
    // such a row, one could wait for the other there, and the wait would say nothing about the
    // payment counter.
    for (int i = 1; i <= receipts; ++i) {
        const QString n = QString::number(i);
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 8)",
                  {"H" + n, "h" + n, "goods " + n});
        ExecQuery(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values (?, ?, ?)", {"W" + n, "w" + n, "store " + n});
        ExecQuery(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values (?, ?, ?, 0)",
                  {"S" + n, "s" + n, "sup " + n});
        ExecQuery(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values (?, ?, ?, 1000)", {"K" + n, "20" + n, "cash " + n});
        // CollateType 1 settles the receipt at audit, from the account named in RePayType. No
        // order is named, so no order row is shared either.
        ExecQuery(db(), "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, CollateType, RePayType, Amount) "
                        "values (?, now(), ?, ?, 1, 1, ?, 100)", {"R" + n, "S" + n, "W" + n, "K" + n});
        ExecQuery(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                        "values (?, 1, ?, 10, 10, 100)", {"R" + n, "H" + n});
    }
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    const QString database = accountDb;
    // State of one audit thread, shared with the main thread. pid and done are atomic because they
    // are polled while the thread runs; result is a plain field and may be read only after the
    // join. The object must outlive its thread.
    struct Audit {
        std::atomic<int> pid{0};
        std::atomic<bool> done{false};
        PostingResult result;
    };
    auto start = [&](Audit& a, const QString& no) {
        return std::thread([&, no] {
            testsupport::OwnConnection c(database);
            // Asked on the connection that does the audit, so the pid found in pg_locks is that of
            // the audit's own backend.
            a.pid = ScalarQuery(c.db(), "select pg_backend_pid()").toInt();
            a.result = PostingService(sessionOn(c.db())).audit(kind, no, GoodsReceivedSteps());
            a.done = true;
        });
    };
    // A third connection for polling, as db() has the holder's transaction open during the first
    // block.
    testsupport::OwnConnection watcher(accountDb);
    // A pid of 0 means the thread has not connected yet and counts as not waiting. After that, a
    // row in pg_locks that is not granted shows the backend blocked on a lock.
    auto waits = [&](const Audit& a) {
        return a.pid != 0
               && ScalarQuery(watcher.db(), "select count(*) from pg_locks where pid = ? and not granted", {a.pid.load()}).toInt() > 0;
    };
    {
        // R1 waits on its supplier, held by another clerk; R2 must not wait on R1.
        auto holder = std::make_unique<TransactionGuard>(db());
        ExecQuery(db(), "select 1 from JBSupplier where SupplierNo = 'S1' for update");
        Audit first, second;
        std::thread t1 = start(first, QStringLiteral("R1"));
        // Ends when the audit has finished or is seen blocked, whichever comes first, so no time
        // limit decides the outcome.
        while (!first.done && !waits(first))
            QThread::yieldCurrentThread();
        ASSERT_FALSE(first.done.load()) << "R1 did not wait for its supplier";
        std::thread t2 = start(second, QStringLiteral("R2"));
        while (!second.done && !waits(second))
            QThread::yieldCurrentThread();
        // Sampled before the holder lets go. Afterwards R2 would finish in either case, and the
        // value would prove nothing.
        const bool secondPostedMeanwhile = second.done;
        holder.reset();   // the other clerk lets go
        t1.join();
        t2.join();
        EXPECT_TRUE(secondPostedMeanwhile) << "R2 waited for R1, which held the payments' counter";
        EXPECT_TRUE(first.result.ok) << qPrintable(first.result.text);
        EXPECT_TRUE(second.result.ok) << qPrintable(second.result.text);
    }
    {
        constexpr int sessions = 8;
        // Held by pointer because atomics can be neither copied nor moved, and because the threads
        // keep references that must stay valid while the vector grows.
        std::vector<std::unique_ptr<Audit>> audits;
        std::vector<std::thread> threads;
        for (int s = 0; s < sessions; ++s) {
            audits.push_back(std::make_unique<Audit>());
            threads.push_back(start(*audits.back(), QStringLiteral("R%1").arg(s + 3)));
        }
        for (auto& t : threads)
            t.join();
        for (const auto& a : audits)
            EXPECT_TRUE(a->result.ok) << qPrintable(a->result.text);
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JHPay").toInt(), receipts);
    // Equal to the count above only if no two payments share a number.
    EXPECT_EQ(ScalarQuery(db(), "select count(distinct OrderNo) from JHPay").toInt(), receipts);
    // Each payment is the one its receipt names, settling that receipt.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck c join JHPay p on p.OrderNo = c.JHPayOrderNo "
                                "and p.BillOrderNo = c.OrderNo join JHPayDetail d on d.OrderNo = p.OrderNo "
                                "and d.PayOrderNo = c.OrderNo where c.CheckFlag = 1 and c.PayAmount = 100")
                  .toInt(),
              receipts);
}

// A receipt edited by another clerk while its audit waits for the header: the audit
// planned its locks from the lines as they were, finds other lines under the lock,
// lets its locks go and takes them again for the lines saved, and posts those.
TEST_F(PurchConcurrency, AuditWaitingOnAnEditPostsTheLinesTheEditSaved)
{
    // The two goods tell the two versions of the line apart: stock of G1 would mean the old line
    // was posted, stock of G2 the edited one.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G2', 'g2', 'two', 8);"
                    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount) "
                    "values ('R1', now(), 'S', 'W', 1, 100);"
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                    "values ('R1', 1, 'G1', 10, 10, 100)");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    const QString database = accountDb;
    std::atomic<int> pid{0};
    std::atomic<bool> done{false};
    PostingResult result;
    testsupport::OwnConnection watcher(accountDb);
    // Opened before the audit thread starts, so the header is certainly locked when the audit gets
    // to it.
    auto editor = std::make_unique<TransactionGuard>(db());
    // Until the commit other connections still read G1 on the line, so the audit begins with the
    // old version.
    ExecPlain(db(), "select 1 from CKJHCheck where OrderNo = 'R1' for update;"
                    "update CKJHCheckDetail set GoodsNo = 'G2' where OrderNo = 'R1'");
    std::thread audit([&] {
        testsupport::OwnConnection c(database);
        pid = ScalarQuery(c.db(), "select pg_backend_pid()").toInt();
        result = PostingService(sessionOn(c.db())).audit(kind, QStringLiteral("R1"), GoodsReceivedSteps());
        done = true;
    });
    while (!done
           && !(pid != 0
                && ScalarQuery(watcher.db(), "select count(*) from pg_locks where pid = ? and not granted", {pid.load()}).toInt() > 0))
        QThread::yieldCurrentThread();
    // Sampled before the commit, because once the header is free the audit runs to its end anyway.
    const bool waited = !done;
    editor->commit();
    editor.reset();
    // Joined before the assertions: a failing ASSERT returns from the test at once, and result may
    // not be read while the thread still writes it.
    audit.join();
    ASSERT_TRUE(waited) << "the audit did not wait for the editor's lock";
    ASSERT_TRUE(result.ok) << qPrintable(result.text);
    // coalesce turns the sum over no rows into 0, which matters for G1, as it may have no stock
    // row at all.
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'G2'").toDouble(), 10.0);
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'G1'").toDouble(), 0.0);
    EXPECT_EQ(ScalarQuery(db(), "select CheckFlag from CKJHCheck where OrderNo = 'R1'").toInt(), 1);
}

} // namespace
