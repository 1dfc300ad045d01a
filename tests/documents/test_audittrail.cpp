// The audit of a goods received or delivered writes its cost, last buying price, cost
// trail and stock set-based (P_PostAuditLines, one statement from one read of the
// lines, goods and stock). Held against the way it went before: the frame reading the
// goods' cost and stock under its locks, the stock lines posted by
// P_PostStockLinesOrRefuse and the trail kept by P_KeepCostTrail. A sequence of
// documents (receipts at changing costs, deliveries, red copies, an un-audit, a goods
// on two and three lines, a delivery taking one goods out of one store on two lines and
// one refused at its second, a receipt at the goods' own cost, a cost written outside
// the chain, a cost that moves and comes back) runs through DocumentStore and
// PostingService on two fresh sets with the same rows, once each way; after every
// action every row of the chain of cost postings, every stock row and every goods'
// cost and last buying price must be the same.
#include "ClerkSet.h"
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"

#include <QDateTime>
#include <QHash>
#include <gtest/gtest.h>

// Named: the folder's files are compiled together, and their own Line and Step differ.
namespace audittrail {

using testsupport::EngineAccountSetTest;

// The way before: the audit's stock lines posted by P_PostStockLinesOrRefuse; the trail
// (its arguments empty here) left to the frame. It takes the place of P_PostAuditLines
// under the arguments the set's own function has (%1), so that it replaces that
// function rather than standing beside it.
constexpr const char* kBefore = R"(
create or replace function P_PostAuditLines(%1)
returns void
language plpgsql as $$
begin
    if TrailTable is not null then
        raise exception 'the frame keeps the trail in the way before';
    end if;
    perform P_PostStockLinesOrRefuse(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag, Locked,
                                     LastBuy, BuyDate);
end $$)";

// Card: the goods' cost written outside the chain (as the goods card or the cost
// recomputation write it), which the next audit of the goods must notice. Rows: the
// cost of the goods' stock rows taken away (as the cost recomputation leaves a goods
// it never saw received).
enum class Act { Receive, Deliver, Red, UnAudit, Card, Rows };

struct Line {
    const char* goods;
    const char* quantity;   // "-STOCK": all the goods' stock, with the document's lines before
    const char* price;      // "COST": the goods' cost
    const char* store = nullptr;   // null: the header's
};

struct Step {
    Act act;
    QList<Line> lines;   // a new document's (Receive, Deliver)
    int document = 0;    // the earlier document (Red, UnAudit), counted from 1 in saving order
    bool refused = false;  // the clerk is told why not, in the same words either way
};

const QList<Step>& Steps()
{
    static const QList<Step> steps{
        {Act::Receive, {{"A", "10", "6"}, {"B", "4", "3"}, {"C", "2", "9"}}},
        {Act::Deliver, {{"A", "3", "20"}, {"C", "1", "20"}}},
        {Act::Receive, {{"A", "5", "8.5"}, {"C", "1", "2"}}},
        {Act::Red, {}, 1},
        {Act::Receive, {{"B", "2", "3.333"}, {"A", "7", "7"}, {"C", "0", "1"}}},
        {Act::Deliver, {{"B", "1", "5"}, {"A", "2", "5"}}},
        // The goods' own cost: the cost stays, the last buying price and date are written.
        {Act::Receive, {{"A", "1", "COST"}}},
        // A goods on two lines, one line into another store.
        {Act::Receive, {{"B", "3", "4"}, {"B", "1", "6", "S2"}, {"A", "2", "1"}}},
        {Act::UnAudit, {}, 7},
        {Act::Receive, {{"C", "4", "3.25"}, {"B", "2", "0"}}},
        {Act::Red, {}, 5},
        {Act::Card, {{"A", "0", "9.5"}}},
        {Act::Receive, {{"A", "3", "4.4"}, {"B", "1", "5"}, {"C", "2", "6"}}},
        // A goods on three lines, its cost moving at each; two deliveries taking one goods
        // out of one store on two lines, the second short after its first line.
        {Act::Receive, {{"A", "2", "4"}, {"C", "1", "3"}, {"A", "3", "12"}, {"A", "1", "6"}}},
        {Act::Deliver, {{"A", "1", "20"}, {"B", "1", "5"}, {"A", "2", "20"}}},
        {Act::Deliver, {{"B", "1", "5"}, {"B", "99", "5"}}, 0, true},
        {Act::Red, {}, 10},
        // A cost that moves and comes back where it was, over stock rows that had lost it.
        {Act::Card, {{"A", "0", "8.5"}}},
        {Act::Rows, {{"A", "0", ""}}},
        {Act::Receive, {{"A", "2", "30"}, {"A", "-STOCK", "1"}, {"A", "1", "COST"}}},
    };
    return steps;
}

class AuditTrail : public EngineAccountSetTest {
protected:
    // Everything the audits leave that a later posting or the clerk reads.
    static QString Stored(const QSqlDatabase& db)
    {
        const QString trail = ScalarQuery(db, "select string_agg(concat_ws(' ', DocTable, OrderNo, GoodsNo, Seq, CostBefore, "
                                              "CostAfter, Known, StockAfter), '; ' order by GoodsNo, Seq, OrderNo) "
                                              "from CKCostTrail")
                                  .toString();
        const QString stock =
            ScalarQuery(db, "select string_agg(concat_ws(' ', GoodsNo, StoreNo, Quantity, CostPrice, Amount), '; ' "
                            "order by GoodsNo, StoreNo) from CKCurrStore")
                .toString();
        const QString goods = ScalarQuery(db, "select string_agg(concat_ws(' ', GoodsNo, CostPrice, LastBuyPrice, LastBuyDate), "
                                              "'; ' order by GoodsNo) from JBGoods")
                                  .toString();
        const QString partners =
            ScalarQuery(db, "select (select string_agg(SupplierNo || ' ' || NeedPay, '; ') from JBSupplier) || ' / ' "
                            "|| (select string_agg(ClientNo || ' ' || NeedRecive, '; ') from JBClient)")
                .toString();
        return QStringLiteral("trail: %1\nstock: %2\ngoods: %3\npartners: %4").arg(trail, stock, goods, partners);
    }

    // The sequence on a fresh set: what the clerk was told and what the set held after
    // each action.
    QStringList run(bool before)
    {
        clerkset::ClerkSet set(scratch, session(),
                               "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values ('K', 'k', 'client', 0);"
                               "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 4), ('C', 'S2', 1)");
        QSqlDatabase& db = set.db();
        if (before)
            ExecPlain(db, QString::fromLatin1(kBefore).arg(
                              ScalarQuery(db, "select pg_get_function_arguments('P_PostAuditLines'::regproc)").toString()));
        const Session& s = set.clerk();
        const DocumentKind& received = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
        const DocumentKind& delivered = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
        PostingSteps receivedSteps = GoodsReceivedSteps();
        PostingSteps deliveredSteps = GoodsDeliveredSteps();
        // The way before: the frame reads the cost before and keeps the trail itself.
        if (before) {
            receivedSteps.trailWithStock = false;
            deliveredSteps.trailWithStock = false;
        }
        QList<std::pair<bool, QString>> saved;   // received?, number
        QStringList seen;
        int day = 0;
        for (const Step& step : Steps()) {
            QString told;
            if (step.act == Act::Receive || step.act == Act::Deliver) {
                const bool in = step.act == Act::Receive;
                const DocumentKind& kind = in ? received : delivered;
                DocumentStore store(s, kind);
                DataSet header, lines;
                clerkset::NewDocument(store, header, lines, in, QDateTime(QDate(2026, 12, 1).addDays(++day), QTime(9, 0)));
                int serial = 0;
                QHash<QString, Decimal> earlier;   // the document's lines so far, per goods
                for (const Line& l : step.lines) {
                    const QString goods = QString::fromLatin1(l.goods);
                    lines.append();
                    lines.setValue("SerialNo", ++serial);
                    lines.setValue("GoodsNo", goods);
                    if (l.store)
                        lines.setValue("StoreNo", QString::fromLatin1(l.store));
                    const Decimal quantity =
                        QByteArray(l.quantity) == "-STOCK"
                            ? -Decimal::fromVariant(ScalarQuery(
                                              db, "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ?", {goods}))
                                  - earlier.value(goods)
                            : Decimal::fromString(QString::fromLatin1(l.quantity));
                    earlier[goods] = earlier.value(goods) + quantity;
                    const Decimal price =
                        QByteArray(l.price) == "COST"
                            ? Decimal::fromVariant(ScalarQuery(db, "select CostPrice from JBGoods where GoodsNo = ?", {goods}))
                            : Decimal::fromString(QString::fromLatin1(l.price));
                    lines.setValue("Quantity", quantity.toVariant());
                    lines.setValue("Price", price.toVariant());
                    lines.setValue("Amount", (quantity * price).toVariant());
                    lines.post();
                }
                const StoreResult r = store.save(header, lines, true);
                EXPECT_TRUE(r.ok) << qPrintable(r.text);
                saved.append({in, r.orderNo});
                const PostingResult a = PostingService(s).audit(kind, r.orderNo, in ? receivedSteps : deliveredSteps);
                told = a.ok ? QStringLiteral("done") : a.text;
            } else if (step.act == Act::Card) {
                ExecQuery(db, "update JBGoods set CostPrice = ? where GoodsNo = ?",
                          {QString::fromLatin1(step.lines.first().price), QString::fromLatin1(step.lines.first().goods)});
                told = QStringLiteral("done");
            } else if (step.act == Act::Rows) {
                ExecQuery(db, "update CKCurrStore set CostPrice = null where GoodsNo = ?",
                          {QString::fromLatin1(step.lines.first().goods)});
                told = QStringLiteral("done");
            } else {
                const auto& [in, no] = saved.at(step.document - 1);
                const DocumentKind& kind = in ? received : delivered;
                const PostingSteps& steps = in ? receivedSteps : deliveredSteps;
                const PostingResult a = step.act == Act::Red ? PostingService(s).red(kind, no, steps)
                                                             : PostingService(s).unAudit(kind, no, steps);
                told = a.ok ? QStringLiteral("done") : a.text;
            }
            seen << told + QLatin1Char('\n') + Stored(db);
        }
        return seen;
    }
};

TEST_F(AuditTrail, EveryTrailRowAsThePresentWayKeepsIt)
{
    const QStringList now = run(false);
    const QStringList before = run(true);
    ASSERT_EQ(now.size(), before.size());
    for (qsizetype i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("after action %1").arg(i + 1).toStdString());
        EXPECT_EQ(now.at(i).toStdString(), before.at(i).toStdString());
        // Every action was done (a refusal on both sides would compare nothing), but the
        // one meant to be refused, which names its line's goods and stock.
        if (Steps().at(i).refused)
            EXPECT_TRUE(now.at(i).contains(QLatin1String("\"goods B\"")) && !now.at(i).startsWith(QLatin1String("done\n")))
                << qPrintable(now.at(i));
        else
            EXPECT_TRUE(now.at(i).startsWith(QLatin1String("done\n"))) << qPrintable(now.at(i));
    }
    // The sequence kept trail rows that moved the cost and rows it only moved the stock of.
    EXPECT_TRUE(now.last().contains(QLatin1String("ckjhcheck"))) << qPrintable(now.last());
}

} // namespace audittrail
