// The audit of a goods received or delivered writes its cost, last buying price, cost
// trail and stock set-based (the program's own statement, AuditLinesSql, or the same
// work through P_PostAuditLines: one statement from one read of the lines, goods and
// stock). Held against each other and against the way it went before: the frame reading the
// goods' cost and stock under its locks, the stock lines posted by
// P_PostStockLinesOrRefuse and the trail kept by P_KeepCostTrail. A sequence of
// documents (receipts at changing costs, deliveries, red copies, an un-audit, a goods
// on two and three lines, a delivery taking one goods out of one store on two lines and
// one refused at its second, a receipt at the goods' own cost, a cost written outside
// the chain, a cost that moves and comes back) runs through DocumentStore and
// PostingService on three fresh sets with the same rows, once each way; after every
// action every row of the chain of cost postings, every stock row and every goods'
// cost and last buying price must be the same.
#include "ClerkSet.h"
#include "DataSet.h"
#include "DbError.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/AuditLines.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"

#include <QDateTime>
#include <QHash>
#include <optional>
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

// Before: the stub above, the frame keeping the trail. Function: P_PostAuditLines as the
// set has it, called. Statement: the program's own statement.
enum class Way { Before, Function, Statement };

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
    QStringList run(Way way)
    {
        const bool before = way == Way::Before;
        std::optional<AuditLinesThroughFunction> called;
        if (way != Way::Statement)
            called.emplace();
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
    const QStringList now = run(Way::Statement);
    const QStringList called = run(Way::Function);
    const QStringList before = run(Way::Before);
    ASSERT_EQ(now.size(), before.size());
    ASSERT_EQ(now.size(), called.size());
    for (qsizetype i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("after action %1").arg(i + 1).toStdString());
        EXPECT_EQ(now.at(i).toStdString(), before.at(i).toStdString());
        EXPECT_EQ(now.at(i).toStdString(), called.at(i).toStdString());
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

// Lines the program's statement does not post itself (a quantity past the stock's four
// places, a document already in the trail) go from inside it to P_PostAuditLines, line
// by line; a shortfall and a missing stock row are refused in the function's words.
// Each case runs on one set both ways, each in a transaction rolled back after it.
TEST_F(AuditTrail, TheStatementHandsOnAndRefusesAsTheFunctionDoes)
{
    clerkset::ClerkSet set(scratch, session(),
                           "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 4), ('C', 'S1', 1), "
                           "('C', 'S2', 1)");
    QSqlDatabase& db = set.db();
    const QVariant noText{QMetaType(QMetaType::QString)};
    const QVariant bought{QDateTime(QDate(2026, 12, 5), QTime(10, 0))};
    struct Case {
        const char* name;
        AuditLinesForm form;
        QVariantList values;
        const char* first = "";     // run in the transaction before
        const char* expected = "";  // "done", or the code the refusal raises
    };
    const QList<Case> cases{
        {"a received quantity past four places", AuditLinesForm::WithCost,
         {"{A,C}", "{S1,S1}", "{1.00001,2}", "{6,3}", true, 1, 0, true, true, bought, "CKJHCheck", "T1"}, "", "done"},
        {"a received goods on two lines, one past four places", AuditLinesForm::WithCostRepeated,
         {"{A,A}", "{S1,S1}", "{1.00001,2}", "{6,3}", true, 1, 0, true, true, bought, "CKJHCheck", "T1"}, "", "done"},
        {"a goods received already in the trail", AuditLinesForm::WithCost,
         {"{A,C}", "{S1,S2}", "{1,2}", "{6,3}", true, 1, 0, true, false, QVariant(QMetaType(QMetaType::QDateTime)),
          "CKJHCheck", "T1"},
         "insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter) "
         "values ('ckjhcheck', 'T1', 'C', 1, 1, 2, 1, 2)",
         "done"},
        {"a delivered quantity past four places", AuditLinesForm::WithoutCost,
         {"{A}", "{S1}", "{1.00001}", "{NULL}", false, 1, 1, true, false, QVariant(QMetaType(QMetaType::QDateTime)),
          noText, noText},
         "", "done"},
        {"a delivery short at its second line", AuditLinesForm::WithoutCost,
         {"{C,A,A}", "{S1,S1,S1}", "{1,3,2}", "{NULL,NULL,NULL}", false, 1, 1, true, false,
          QVariant(QMetaType(QMetaType::QDateTime)), noText, noText},
         "", "BR001"},
        {"a delivery short, negative stock allowed", AuditLinesForm::WithoutCost,
         {"{A,A}", "{S1,S1}", "{3,2}", "{NULL,NULL}", false, 0, 1, true, false,
          QVariant(QMetaType(QMetaType::QDateTime)), noText, noText},
         "", "done"},
        {"a goods received whose stock row is missing", AuditLinesForm::WithCost,
         {"{A,B}", "{S1,S2}", "{1,1}", "{6,3}", true, 1, 0, true, true, bought, "CKJHCheck", "T2"}, "", "BR002"},
        {"a goods on two lines whose stock row is missing", AuditLinesForm::WithCostRepeated,
         {"{B,B}", "{S2,S2}", "{1,1}", "{6,3}", true, 1, 0, true, true, bought, "CKJHCheck", "T2"}, "", "BR002"},
    };
    const QString called = QStringLiteral(
        "select P_PostAuditLines(cast(? as varchar[]), cast(? as varchar[]), cast(? as numeric[]), cast(? as numeric[]), "
        "?, ?, ?, ?, ?, cast(? as timestamp), cast(? as varchar), cast(? as varchar))");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList told;
        for (const QString& sql : {AuditLinesSql(c.form), called}) {
            ExecPlain(db, QStringLiteral("begin"));
            if (*c.first)
                ExecPlain(db, QString::fromUtf8(c.first));
            QString result;
            try {
                ExecStatement(db, sql, c.values);
                result = QStringLiteral("done\n") + Stored(db);
            } catch (const DbError& e) {
                // The refusal's code and words, its stock and line, not where it was raised.
                QStringList said = e.message().split(QLatin1Char('\n'));
                said.removeIf([](const QString& l) { return l.startsWith(QLatin1String("CONTEXT:")); });
                result = e.sqlState() + QLatin1Char(' ') + said.join(QLatin1Char('\n'));
            }
            ExecPlain(db, QStringLiteral("rollback"));
            told << result;
        }
        EXPECT_EQ(told.at(0).toStdString(), told.at(1).toStdString());
        EXPECT_TRUE(told.at(0).startsWith(QLatin1String(c.expected))) << qPrintable(told.at(0));
    }
}

} // namespace audittrail
