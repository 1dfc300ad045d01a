// Sixteen workstations saving and auditing goods delivered and transfers over fifty
// shared goods at once, each on a connection of its own, as clerks would: a new
// document is numbered and saved, saved again with a line changed, then audited.
// Decided by the results and the stored rows, never by waiting.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"
#include "posting/StockPostings.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

// 16 desks times 8 documents make 128 documents, 64 of them deliveries. These ask for 64 x 6 lines
// of 1 to 3 pieces, about 768 pieces on average, while 50 goods x 2 stores x 6 hold only 600. That
// shortage is what produces refusals; raising kOpening or lowering the line count can remove it.
constexpr int kGoods = 50, kSessions = 16, kDocumentsEach = 8, kLinesEach = 6, kOpening = 6;

// Pads to two digits, so 1 gives G01 and 50 gives G50. The setup and the document lines both build
// their numbers here, so they name the same rows.
QString GoodsNo(int i)
{
    return QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The server words its errors in the language it is set to, so both the English and the Chinese
// word are looked for. The match is case-sensitive.
bool Deadlock(const QString& text)
{
    return text.contains(QLatin1String("deadlock")) || text.contains(QStringLiteral("死锁"));
}

class SavesAndAudits : public EngineAccountSetTest {};

// Runs in three stages: stock is laid out on the fixture's connection, the desks work in parallel,
// and once all have been joined the stored rows are compared with what the desks counted.
TEST_F(SavesAndAudits, SixteenWorkstationsNeverDeadlockAndStockAddsUp)
{
    for (int i = 1; i <= kGoods; ++i)
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, 1)",
                  {GoodsNo(i), GoodsNo(i), GoodsNo(i)});
    // The series 0 to 15 must cover every session number below kSessions: desk s uses client Cs
    // and account As. With a client and account of its own, each desk meets the others over the
    // goods, not over these rows.
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName) "
                    "select 'C' || s, 'c' || s, 'client ' || s from generate_series(0, 15) s;"
                    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                    "select 'A' || s, 'a' || s, 'cash ' || s, 0 from generate_series(0, 15) s");
    // Every goods gets a row in both stores. The stock comparison at the end starts from these
    // rows, so a missing one would go unchecked.
    for (int i = 1; i <= kGoods; ++i)
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, 'S1', ?), (?, 'S2', ?)",
                  {GoodsNo(i), kOpening, GoodsNo(i), kOpening});
    const DocumentKind delivered = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    const DocumentKind transfer = *FindDocumentKind(QStringLiteral("frmCKMove"));

    // Guards failures, refusals and audited while the desks run; after the joins they are read
    // without it.
    std::mutex lock;
    QStringList failures;          // anything but a refusal for short stock
    int refusals = 0, audited = 0;
    std::atomic<int> deadlocks{0};
    std::latch start(kSessions);
    std::vector<std::thread> threads;
    // s is captured by value because the loop goes on changing it; the rest is captured by
    // reference and must outlive the threads, which the joins ensure.
    for (int s = 0; s < kSessions; ++s)
        threads.emplace_back([&, s] {
            // A Qt database connection may be used only in the thread that created it, so it is
            // opened here and not before the thread starts.
            testsupport::OwnConnection c(accountDb);
            // this-> is needed: the new variable already hides the fixture's method within its own
            // initializer.
            Session session = this->session();
            session.db = c.db();
            session.operatorName = QStringLiteral("desk %1").arg(s);
            session.options.getBillType = 0;
            // A fixed seed per desk repeats the same choices in each run; only the interleaving of
            // the desks varies.
            QRandomGenerator random(20261214 + s);
            // Holds each desk until all sixteen are connected, so that their work overlaps.
            start.arrive_and_wait();
            for (int d = 0; d < kDocumentsEach; ++d) {
                const bool isTransfer = d % 2 == 1;
                const DocumentKind& kind = isTransfer ? transfer : delivered;
                DocumentStore store(session, kind);
                DataSet header, lines;
                store.open({}, header, lines);
                header.append();
                header.setValue("OrderDate", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
                if (isTransfer) {
                    header.setValue("OutStoreNo", random.bounded(2) ? "S1" : "S2");
                    // The receiving store is always the other one. Desks moving the same goods in
                    // opposite directions touch the same two stock rows in opposite roles, a
                    // likely ground for deadlocks.
                    header.setValue("InStoreNo", header.value("OutStoreNo").toString() == "S1" ? "S2" : "S1");
                } else {
                    header.setValue("StoreNo", random.bounded(2) ? "S1" : "S2");
                    header.setValue("ClientNo", QStringLiteral("C%1").arg(s));
                    header.setValue("InOutTypeNo", 1);
                    // Every other delivery is settled at once: its audit writes a receipt.
                    header.setValue("CollateType", d % 4 == 0 ? 1 : 0);
                    header.setValue("RePayType", QStringLiteral("A%1").arg(s));
                    header.setValue("Amount", 10);
                }
                header.post();
                for (int l = 1; l <= kLinesEach; ++l) {
                    lines.append();
                    lines.setValue("SerialNo", l);
                    lines.setValue("GoodsNo", GoodsNo(1 + int(random.bounded(kGoods))));
                    lines.setValue("Quantity", 1 + int(random.bounded(3)));
                    lines.setValue("Price", 2);
                    lines.post();
                }
                QString failure;
                const StoreResult saved = store.save(header, lines, true);
                if (!saved.ok) {
                    failure = QStringLiteral("save ") + saved.text;
                } else {
                    // The clerk changes a line's goods and saves again.
                    lines.setRecNo(int(random.bounded(kLinesEach)));
                    lines.edit();
                    lines.setValue("GoodsNo", GoodsNo(1 + int(random.bounded(kGoods))));
                    lines.post();
                    const StoreResult again = store.save(header, lines, false);
                    if (!again.ok)
                        failure = QStringLiteral("edit ") + again.text;
                }
                // Stays at its default when a save failed; the tally below tests failure first and
                // so never reads it then.
                PostingResult r;
                if (failure.isEmpty()) {
                    r = PostingService(session).audit(kind, saved.orderNo,
                                                      isTransfer ? TransferSteps() : GoodsDeliveredSteps());
                    // Only the two texts for short stock count as an expected refusal. Any other
                    // audit error becomes a failure.
                    if (!r.ok && !r.text.contains(QStringLiteral("的出库数量可能使库存变为负数"))
                        && !r.text.contains(QStringLiteral("某些商品可能产生负库存")))
                        failure = QStringLiteral("audit ") + saved.orderNo + QLatin1Char(' ') + r.text;
                }
                // Taken only after the saves and the audit, so the desks' database work is not
                // serialized. Each document then lands in exactly one of failures, audited and
                // refusals.
                std::lock_guard<std::mutex> g(lock);
                if (Deadlock(failure))
                    ++deadlocks;
                if (!failure.isEmpty())
                    failures << failure;
                else if (r.ok)
                    ++audited;
                else
                    ++refusals;
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(deadlocks.load(), 0);
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
    // Without at least one audit the stock comparison below would hold trivially, with nothing
    // moved.
    EXPECT_GT(audited, 0);
    EXPECT_GT(refusals, 0);   // the stock is short on purpose
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKCurrStore where Quantity < 0").toInt(), 0);
    // Numbers: every document saved under a number of its own.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKXSCheck").toInt() + ScalarQuery(db(), "select count(*) from CKMove").toInt(),
              kSessions * kDocumentsEach);

    // Stock rows = opening + the lines of every audited document, no more, no less.
    const QVariant mismatch = ScalarQuery(db(),
        "with moved as ("
        "  select d.GoodsNo, h.StoreNo, -d.Quantity q from CKXSCheck h join CKXSCheckDetail d on d.OrderNo = h.OrderNo "
        "   where h.CheckFlag = 1 "
        "  union all select d.GoodsNo, h.InStoreNo, d.Quantity from CKMove h join CKMoveDetail d on d.OrderNo = h.OrderNo "
        "   where h.CheckFlag = 1 "
        "  union all select d.GoodsNo, h.OutStoreNo, -d.Quantity from CKMove h join CKMoveDetail d on d.OrderNo = h.OrderNo "
        "   where h.CheckFlag = 1), "
        "posted as (select GoodsNo, StoreNo, sum(q) q from moved group by GoodsNo, StoreNo) "
        "select count(*) from CKCurrStore c left join posted p on p.GoodsNo = c.GoodsNo and p.StoreNo = c.StoreNo "
        " where c.Quantity <> ? + coalesce(p.q, 0)",
        {kOpening});
    // Counts stock rows that differ from the expected sum. With 6 at opening, an audited delivery
    // of 2 and an audited transfer in of 3, a row must hold 7; a row nothing moved must still hold
    // 6.
    EXPECT_EQ(mismatch.toInt(), 0);
    // Ties the desks' own count to the stored flags: a refused audit must not leave its document
    // marked as audited.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKXSCheck where CheckFlag = 1").toInt()
                  + ScalarQuery(db(), "select count(*) from CKMove where CheckFlag = 1").toInt(),
              audited);
    // A receipt for each settled delivery that was audited, none for a refused one.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XSReceive").toInt(),
              ScalarQuery(db(), "select count(*) from CKXSCheck where CheckFlag = 1 and CollateType = 1").toInt());
    // Equal counts alone could hide a receipt tied to the wrong document, so each receipt must
    // also be named by an audited delivery.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XSReceive r where not exists (select 1 from CKXSCheck h "
                                "where h.XSReceiveOrderNo = r.OrderNo and h.CheckFlag = 1)")
                  .toInt(),
              0);
}

} // namespace
