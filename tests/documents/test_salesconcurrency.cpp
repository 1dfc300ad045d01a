// Sales postings from many workstations at once: each thread has its own connection.
// Decided by the results and by the sums the database holds afterwards, never by
// waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

// Fixture for the concurrent tests. Documents are prepared on the fixture's own connection before
// any thread starts, and the sums are read on it after the threads have been joined.
class SalesConcurrency : public EngineAccountSetTest {
protected:
    // Seeds customers C0 to C3 and goods G00 to G49 with 20 of each in store W, 1,000 pieces in
    // total. Goods numbers are padded to two digits, so the tests must pad theirs the same way or
    // their lines would name goods that do not exist.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values ('A1', '1001', 'cash', 0);"
                        "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                        "select 'C' || i, 'c' || i, 'customer ' || i, 0, 0 from generate_series(0, 3) i;"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) "
                        "select 'G' || lpad(i::text, 2, '0'), 'g' || i, 'goods ' || i, 10 from generate_series(0, 49) i;"
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, 'W', 20 from JBGoods");
    }
    // Copies the fixture's session and swaps in the given connection. Qt allows a database
    // connection to be used only in the thread that created it, so each worker passes its own
    // here.
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("desk");
        return s;
    }
    // An order of `lines` (goods, quantity) at 20 each, no tax.
    void order(const QString& no, const QString& client, int settle, const QVector<QPair<QString, int>>& lines)
    {
        // The header goes in with zero amounts and is completed from its lines below. With settle
        // type 1 the order's audit generates the delivery itself; with 0 the tests add one through
        // delivery().
        ExecQuery(db(),
                  "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, RePayType, Amount, SaleAmount) "
                  "values (?, now(), ?, 'W', ?, 'A1', 0, 0)",
                  {no, client, settle});
        int serial = 0;
        for (const auto& [goods, quantity] : lines)
            ExecQuery(db(),
                      "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, "
                      "Amount) values (?, ?, ?, ?, 20, ? * 20, 0, 0, ? * 20)",
                      {no, ++serial, goods, quantity, quantity, quantity});
        // Header totals are summed from the stored lines, so they cannot drift from them:
        // quantities 5 and 3 at 20 give 160.
        ExecQuery(db(), "update XSOrder h set Amount = (select sum(Amount) from XSOrderDetail d where d.OrderNo = h.OrderNo), "
                        "SaleAmount = (select sum(SaleAmount) from XSOrderDetail d where d.OrderNo = h.OrderNo) where OrderNo = ?",
                  {no});
    }
    // A delivery of the order's whole lines, not audited.
    void delivery(const QString& no, const QString& orderNo, const QString& quantityExpr = QStringLiteral("Quantity"))
    {
        // Customer and store are taken over from the order, so the order must exist first;
        // otherwise the select finds no row and nothing is inserted.
        ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, CollateType, Amount) "
                        "select ?, now(), ClientNo, StoreNo, 1, OrderNo, 0, 0 from XSOrder where OrderNo = ?",
                  {no, orderNo});
        // The quantity expression is pasted into the SQL text, so it may be a column or a
        // constant: the default copies each line's quantity, "4" delivers 4 on every line.
        // RelatedOrderNo and OrderSerialNo tie each line to its order line, which the progress
        // checks rely on.
        ExecQuery(db(),
                  QStringLiteral("insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount, "
                                 "CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) select ?, SerialNo, GoodsNo, %1, Price, "
                                 "%1 * Price, %1 * Price, 10, %1 * 10, OrderNo, SerialNo from XSOrderDetail where OrderNo = ?")
                      .arg(quantityExpr),
                  {no, orderNo});
        ExecQuery(db(), "update CKXSCheck h set Amount = (select sum(Amount) from CKXSCheckDetail d where d.OrderNo = h.OrderNo) "
                        "where OrderNo = ?",
                  {no});
    }
    int number(const QString& sql)
    {
        // A null result reads as 0, so the queries that expect 0 use counts, which are not null.
        return ScalarQuery(db(), sql).toInt();
    }
};

// Two deliveries of the last 6 of an order line audited at once, round after round:
// the source test runs under the order's lock, so one posts and the other is told the
// order is finished.
TEST_F(SalesConcurrency, TwoDeliveriesOfTheLastSixPostOnce)
{
    constexpr int rounds = 6;
    const DocumentKind& orders = *FindDocumentKind(QStringLiteral("frmSaleOrder"));
    const DocumentKind& deliveries = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    for (int r = 0; r < rounds; ++r) {
        const QString o = QStringLiteral("O%1").arg(r);
        // Each round has its own order and its own goods, G00 to G05, so rounds do not disturb
        // each other's progress or stock.
        order(o, QStringLiteral("C%1").arg(r % 4), 0, {{QStringLiteral("G%1").arg(r, 2, 10, QLatin1Char('0')), 10}});
        ASSERT_TRUE(PostingService(sessionOn(db())).audit(orders, o, SaleOrderSteps()).ok);
        // The first 4 of 10 are posted beforehand, which leaves 6 open. Both contenders are then
        // written for the full 6, so either fits alone but the two together would deliver 16.
        delivery("F" + o, o, "4");
        ASSERT_TRUE(PostingService(sessionOn(db())).audit(deliveries, "F" + o, GoodsDeliveredSteps()).ok);
        delivery("A" + o, o, "6");
        delivery("B" + o, o, "6");
    }
    // Each delivery from a store and for a customer of its own: they share only the
    // order and the goods of its line.
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('WA', 'wa', 'store a'), ('WB', 'wb', 'store b');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) select GoodsNo, s, 20 from JBGoods, "
                    "unnest(array['WA', 'WB']) s;"
                    "update CKXSCheck set StoreNo = 'W' || left(OrderNo, 1), ClientNo = case left(OrderNo, 1) when 'A' then 'C1' "
                    "else 'C2' end where left(OrderNo, 1) in ('A', 'B')");
    // Both results accumulate over the rounds. Every access from a thread is made under the
    // round's mutex, and a round's threads are joined before the next round starts.
    int posted = 0;
    QStringList refusals;
    for (int r = 0; r < rounds; ++r) {
        const QString o = QStringLiteral("O%1").arg(r);
        std::mutex lock;
        // The latch holds each thread until both have opened their connections, so that the two
        // audits start as close together as possible instead of one after the other.
        std::latch start(2);
        std::vector<std::thread> threads;
        // The number is captured by value because the loop variable is gone by the time the thread
        // runs. The rest is captured by reference, which holds because the threads are joined
        // before those locals go out of scope.
        for (const QString& no : {"A" + o, "B" + o})
            threads.emplace_back([&, no] {
                testsupport::OwnConnection c(accountDb);
                start.arrive_and_wait();
                // The posting runs outside the mutex, which guards the counters alone. Taking it
                // earlier would put the two audits in sequence and leave the database locks
                // untested.
                const PostingResult res = PostingService(sessionOn(c.db())).audit(deliveries, no, GoodsDeliveredSteps());
                std::lock_guard<std::mutex> g(lock);
                if (res.ok)
                    ++posted;
                else
                    refusals << res.text;
            });
        for (auto& t : threads)
            t.join();
    }
    // One success and one refusal per round: six of each. The refusal text matters as well, since
    // a failure for another reason would give the same counts.
    EXPECT_EQ(posted, rounds);
    ASSERT_EQ(refusals.size(), rounds);
    for (const QString& text : refusals)
        EXPECT_EQ(text, QStringLiteral("该单引用的销售订单已完成！不能再引用！"));
    // The progress must read 4 + 6 = 10 on each line; a second delivery slipping through would
    // make it 16.
    EXPECT_EQ(number("select count(*) from XSOrderDetail where OutStoreQty <> 10"), 0);
    // Three stores with 50 goods at 20 hold 3,000. Each of the six rounds takes out 4 from W and 6
    // from WA or WB, which leaves 2,940.
    EXPECT_EQ(number("select sum(Quantity)::int from CKCurrStore"), 3 * 50 * 20 - rounds * 10);
}

// An order's reversal and its generated delivery's own reversal at once: both lock the
// order before the delivery, so neither deadlocks; the goods come back exactly once.
TEST_F(SalesConcurrency, OrderAndItsDeliveryReversedTogether)
{
    constexpr int rounds = 8;
    const DocumentKind& orders = *FindDocumentKind(QStringLiteral("frmSaleOrder"));
    const DocumentKind& deliveries = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    for (int r = 0; r < rounds; ++r) {
        const QString o = QStringLiteral("O%1").arg(r);
        // Settle type 1 makes the audit below generate the delivery. The two lines use different
        // goods, G00 to G07 and G10 to G17, so no two orders meet on the same stock.
        order(o, QStringLiteral("C%1").arg(r % 4), 1,
              {{QStringLiteral("G%1").arg(r, 2, 10, QLatin1Char('0')), 5}, {QStringLiteral("G%1").arg(r + 10), 3}});
        ASSERT_TRUE(PostingService(sessionOn(db())).audit(orders, o, SaleOrderSteps()).ok);
    }
    QStringList unexpected;
    for (int r = 0; r < rounds; ++r) {
        const QString o = QStringLiteral("O%1").arg(r);
        // The generated delivery's number is read here on the fixture's connection, before the
        // threads start, because a worker must not use that connection.
        const QString d = ScalarQuery(db(), "select CKXSCheckOrderNo from XSOrder where OrderNo = ?", {o}).toString();
        std::mutex lock;
        std::latch start(2);
        std::vector<std::thread> threads;
        for (int which = 0; which < 2; ++which)
            threads.emplace_back([&, which] {
                testsupport::OwnConnection c(accountDb);
                start.arrive_and_wait();
                const PostingResult res = which == 0 ? PostingService(sessionOn(c.db())).red(orders, o, SaleOrderSteps())
                                                     : PostingService(sessionOn(c.db())).red(deliveries, d, GoodsDeliveredSteps());
                // The delivery may find itself reversed by its order already.
                if (!res.ok && !(which == 1 && res.text == QStringLiteral("该单已冲红，不能再次冲红。"))) {
                    // The tolerance is one-sided: the delivery may be refused as already reversed,
                    // but the order's own reversal has to succeed even when the delivery's came
                    // first.
                    std::lock_guard<std::mutex> g(lock);
                    unexpected << res.text;
                }
            });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join('\n'));
    // Each order took out 8 pieces. Returning them twice would push the sum above 1,000, returning
    // them not at all would leave it below.
    EXPECT_EQ(number("select sum(Quantity)::int from CKCurrStore"), 50 * 20);
    EXPECT_EQ(number("select count(*) from JBClient where NeedRecive <> 0"), 0);
    // Originals have RedFlag 0 and must all be marked as reversed, whichever thread won; red
    // copies are left out by the filter.
    EXPECT_EQ(number("select count(*) from XSOrder where RedFlag = 0 and HasRed = 0"), 0);
}

// Sixteen workstations audit, reverse and un-audit orders and deliveries of ten lines
// over fifty shared goods for four shared customers, with too little stock for all of
// them and negative stock refused.
TEST_F(SalesConcurrency, SixteenWorkstations)
{
    constexpr int sessions = 16;
    constexpr int documents = 5;
    for (int s = 0; s < sessions; ++s) {
        // A fixed seed per session makes the documents the same on every run, while the
        // interleaving still varies. Adding 1 matters: this generator treats seed 0 like seed 1,
        // so sessions 0 and 1 would otherwise draw identical lines.
        std::minstd_rand pick(s + 1);
        for (int i = 0; i < documents; ++i) {
            // Ten lines of 1 to 6 pieces, 35 on average. The same goods may come up more than once
            // in an order, so one posting can touch a stock row repeatedly.
            QVector<QPair<QString, int>> lines;
            for (int l = 0; l < 10; ++l)
                lines.append({QStringLiteral("G%1").arg(int(pick() % 50), 2, 10, QLatin1Char('0')), int(pick() % 6) + 1});
            const QString o = QStringLiteral("O%1_%2").arg(s).arg(i);
            // The plan must be computed as in the switch below. With five documents per session
            // each session gets each plan once. The 32 orders meant to be kept would need about
            // 1,120 pieces on average, more than the 1,000 in stock.
            const int plan = (s + i) % 5;
            order(o, QStringLiteral("C%1").arg(s % 4), plan < 3 ? 1 : 0, lines);
            // Plans 3 and 4 use settle type 0 and need a delivery of their own. Its number swaps
            // the leading letter, O3_2 becoming D3_2, and the threads rebuild it by the same rule.
            if (plan >= 3)
                delivery("D" + o.mid(1), o);
        }
    }
    const DocumentKind& orders = *FindDocumentKind(QStringLiteral("frmSaleOrder"));
    const DocumentKind& deliveries = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    std::mutex lock;
    QStringList unexpected;
    int posted = 0, shortStock = 0;
    std::latch start(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            testsupport::OwnConnection c(accountDb);
            const Session session = sessionOn(c.db());
            start.arrive_and_wait();
            // Sorts a result into posted, short of stock, or unexpected, and returns whether it
            // passed so that the next step can depend on it. It counts postings, not documents: an
            // order audited and then reversed adds 2. A stock shortage is a normal outcome here.
            auto note = [&](const PostingResult& r) {
                std::lock_guard<std::mutex> g(lock);
                if (r.ok)
                    ++posted;
                else if (r.text.contains(QStringLiteral("的出库数量可能使库存变为负数")))
                    ++shortStock;
                else
                    unexpected << r.text;
                return r.ok;
            };
            for (int i = 0; i < documents; ++i) {
                const QString o = QStringLiteral("O%1_%2").arg(s).arg(i);
                const QString d = "D" + o.mid(1);
                PostingService service(session);
                switch ((s + i) % 5) {
                case 0:   // clear goods, then reversed
                    // The reversal is tried only after a successful audit. An order refused for
                    // lack of stock has nothing to reverse, and the attempt would land among the
                    // unexpected results.
                    if (note(service.audit(orders, o, SaleOrderSteps())))
                        note(service.red(orders, o, SaleOrderSteps()));
                    break;
                case 1:   // clear goods, then un-audited
                    if (note(service.audit(orders, o, SaleOrderSteps())))
                        note(service.unAudit(orders, o, SaleOrderSteps()));
                    break;
                case 2:   // clear goods, kept
                    note(service.audit(orders, o, SaleOrderSteps()));
                    break;
                case 3:   // delivered, the delivery reversed
                    // Here the order and its delivery are separate postings. If the delivery is
                    // refused for lack of stock, the order stays audited with nothing delivered,
                    // and the sums below must hold for that state too.
                    if (note(service.audit(orders, o, SaleOrderSteps())) && note(service.audit(deliveries, d, GoodsDeliveredSteps())))
                        note(service.red(deliveries, d, GoodsDeliveredSteps()));
                    break;
                default:  // delivered, kept
                    if (note(service.audit(orders, o, SaleOrderSteps())))
                        note(service.audit(deliveries, d, GoodsDeliveredSteps()));
                    break;
                }
            }
        });
    // After the joins no worker is left, so the counters can be read without the mutex and the
    // sums below see a database at rest.
    for (auto& t : threads)
        t.join();

    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join('\n'));
    // This and the next check keep the run from passing emptily: some postings must have gone
    // through and some must have run into the stock limit, otherwise the sums would prove little.
    EXPECT_GT(posted, 0);
    EXPECT_GT(shortStock, 0);   // the stock is too little for every order
    EXPECT_EQ(number("select count(*) from CKCurrStore where Quantity < 0"), 0);
    // Stock: what was there less every audited delivery line (generated ones, red
    // copies with their negative quantities, and deliveries of plain orders).
    EXPECT_EQ(number("select count(*) from JBGoods g where 20 - coalesce((select sum(d.Quantity) from CKXSCheckDetail d "
                     "join CKXSCheck h on h.OrderNo = d.OrderNo where h.CheckFlag = 1 and d.GoodsNo = g.GoodsNo), 0) "
                     "<> (select Quantity from CKCurrStore c where c.GoodsNo = g.GoodsNo)"),
              0);
    // Receivables: the sum of the audited deliveries of each customer.
    EXPECT_EQ(number("select count(*) from JBClient c where c.NeedRecive <> coalesce((select sum(h.Amount) from CKXSCheck h "
                     "where h.CheckFlag = 1 and h.ClientNo = c.ClientNo), 0)"),
              0);
    // A refused or un-audited order has generated nothing, and moved no progress.
    EXPECT_EQ(number("select count(*) from CKXSCheck h join XSOrder o on o.OrderNo = h.BillOrderNo where o.CheckFlag = 0"), 0);
    // An order that was refused, or un-audited after posting, must show no delivered quantity; a
    // leftover here would mean that part of a posting survived its rollback or its un-audit.
    EXPECT_EQ(number("select count(*) from XSOrderDetail d join XSOrder o on o.OrderNo = d.OrderNo "
                     "where o.CheckFlag = 0 and coalesce(d.OutStoreQty, 0) <> 0"),
              0);
    // Delivered quantities match the audited deliveries of each order line.
    EXPECT_EQ(number("select count(*) from XSOrderDetail l join XSOrder o on o.OrderNo = l.OrderNo where o.RedFlag = 0 "
                     "and coalesce(l.OutStoreQty, 0) <> coalesce((select sum(d.Quantity) from CKXSCheckDetail d join CKXSCheck h "
                     "on h.OrderNo = d.OrderNo where h.CheckFlag = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0 "
                     "and d.RelatedOrderNo = l.OrderNo and d.OrderSerialNo = l.SerialNo), 0) "
                     "and not (o.HasRed = 1 and o.SettleTypeFlag = 1)"),
              0);
}

} // namespace
