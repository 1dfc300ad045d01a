// A document's stock lines posted by the grouped statements of P_PostStockLines give
// what the loop of one P_UpdateCostPrice and one P_InOutCurrStock per line gave, line
// for line: each case is saved through DocumentStore and audited (and reversed or
// taken back) through PostingService twice, on two fresh account sets with the same
// rows, once as the set stands and once with P_PostStockLines replaced by the loop as
// it stood before it was grouped; every stock row (quantity, cost, value), every
// goods' cost and every result the clerk reads must be the same.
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
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The loop, word for word as the set ran it before its lines were grouped: the
// reference every case is held against. It takes the grouped function's place, so it
// takes Locked too (the loop locks each row as it goes, held or not), and LastBuy and
// BuyDate, the last buying price written after the lines as the program wrote it then.
constexpr const char* kLoop = R"(
create or replace function P_PostStockLines(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean default false,
    LastBuy boolean default false, BuyDate timestamp default null,
    out FailedLine integer, out FailedQty numeric)
language plpgsql as $$
declare
    i integer;
    v_msg smallint;
    v_qty numeric;
begin
    FailedLine := 0;
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0)
       or coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Quantities, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    for i in 1 .. coalesce(array_length(Goods, 1), 0) loop
        if coalesce(WithCost, false) then
            perform P_UpdateCostPrice(Goods[i], Quantities[i], Prices[i], InOutFlag);
        end if;
        select s.ReturnMsg, s.ReturnQty into v_msg, v_qty
          from P_InOutCurrStock(Goods[i], Stores[i], Quantities[i], NegInFlag, InOutFlag) s;
        if coalesce(NegInFlag, 0) = 1 and v_msg = 1 then
            FailedLine := i;
            FailedQty := v_qty;
            return;
        end if;
    end loop;
    if coalesce(LastBuy, false) then
        update JBGoods g set LastBuyDate = BuyDate, LastBuyPrice = l.Price
          from (select distinct on (GoodsNo) GoodsNo, Price
                  from unnest(Goods, Prices) with ordinality as u(GoodsNo, Price, n)
                 order by GoodsNo, n desc) l
         where g.GoodsNo = l.GoodsNo;
    end if;
end $$)";

enum class Kind { Received, Delivered };
enum class Then { Nothing, Red, UnAudit };

struct Line {
    const char* goods;
    const char* store;      // null: the header's store
    const char* quantity;
    const char* price;      // null: no price
};

struct Case {
    const char* name;
    Kind kind;
    bool minusStorage;
    // Rows before the document, run as they stand: goods A, B, C (cost 5, null, 2)
    // and stores S1, S2, S3 exist.
    const char* before;
    QList<Line> lines;
    Then then = Then::Nothing;
    const char* refusalHolds = nullptr;   // a text the refusal must hold, if refused
};

const QList<Case>& Cases()
{
    static const QList<Case> cases{
        {"received into new and known rows, two stores, zero and no price", Kind::Received, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 10)",
         {{"A", nullptr, "4", "8"}, {"B", "S2", "3", nullptr}, {"A", "S2", "6", "2"}, {"C", nullptr, "0", "9"},
          {"B", nullptr, "2.5", "1.1"}}},
        {"the same goods three times, the cost rounded after each", Kind::Received, false,
         "update JBGoods set CostPrice = 0.333333 where GoodsNo = 'A';"
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 3)",
         {{"A", nullptr, "3", "2"}, {"A", nullptr, "0.5", "3"}, {"A", "S2", "0.5", "3"}}},
        {"the cost moves away and back, a row of another cost elsewhere rewritten", Kind::Received, false,
         "update JBGoods set CostPrice = 4 where GoodsNo = 'A';"
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 10), ('A', 'S3', 1);"
         "update CKCurrStore set CostPrice = 9 where StoreNo = 'S3'",
         {{"A", nullptr, "10", "6"}, {"A", nullptr, "20", "3"}}},
        {"the cost moves once, a row of another cost elsewhere follows", Kind::Received, false,
         "update JBGoods set CostPrice = 4 where GoodsNo = 'A';"
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 10), ('A', 'S3', 1), ('B', 'S3', 2);"
         "update CKCurrStore set CostPrice = 7 where StoreNo = 'S3';"
         "update CKCurrStore set Amount = 55 where GoodsNo = 'B'",
         {{"A", nullptr, "10", "6"}, {"B", nullptr, "0", "3"}}},
        {"stock below zero before, through zero and above", Kind::Received, true,
         "update JBGoods set CostPrice = 3 where GoodsNo = 'A';"
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', -5), ('A', 'S2', 1)",
         {{"A", nullptr, "2", "8"}, {"A", nullptr, "2", "9"}, {"A", nullptr, "10", "4"}, {"A", "S2", "1", "100"}}},
        {"a received line with a negative quantity", Kind::Received, true,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 2), ('C', 'S1', 4)",
         {{"C", nullptr, "-4", "50"}, {"A", nullptr, "-1", "1"}, {"A", nullptr, "-2", "1"}, {"C", nullptr, "3", "1"}}},
        {"received, then reversed by a red copy at the lines' cost", Kind::Received, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 2), ('B', 'S1', 1)",
         {{"A", nullptr, "3", "20"}, {"A", nullptr, "1", "1"}, {"B", "S2", "4", "2"}, {"B", nullptr, "1", "7"}},
         Then::Red},
        {"received, then taken back", Kind::Received, true,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 1)",
         {{"A", nullptr, "3", "9"}, {"A", "S2", "2", "3"}, {"C", nullptr, "5", "0"}}, Then::UnAudit},
        {"received from zero stock and reversed at a price of nothing", Kind::Received, true,
         "update JBGoods set CostPrice = 10 where GoodsNo = 'A'",
         {{"A", nullptr, "2", "30"}, {"A", nullptr, "1", "0"}}, Then::Red},
        {"delivered below zero where negative stock is allowed", Kind::Delivered, true,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 2), ('B', 'S2', 1)",
         {{"A", nullptr, "5", "1"}, {"B", "S2", "3", "1"}, {"A", nullptr, "-1", "1"}, {"C", nullptr, "0", "1"},
          {"A", nullptr, "2", "1"}}},
        {"delivered in full to zero", Kind::Delivered, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 5), ('A', 'S2', 1), ('B', 'S1', 2)",
         {{"A", nullptr, "3", "1"}, {"B", nullptr, "2", "1"}, {"A", "S2", "1", "1"}, {"A", nullptr, "2", "1"}}},
        {"refused at the first line the stock cannot cover", Kind::Delivered, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 5), ('B', 'S1', 2)",
         {{"B", nullptr, "1", "1"}, {"A", nullptr, "3", "1"}, {"A", nullptr, "3", "1"}, {"B", nullptr, "5", "1"}},
         Then::Nothing, "\"goods A\" "},
        {"refused where another store has the stock", Kind::Delivered, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S2', 5), ('C', 'S1', 1)",
         {{"C", nullptr, "1", "1"}, {"A", nullptr, "1", "1"}}, Then::Nothing, "\"goods A\" "},
        {"refused on a store without a stock row", Kind::Delivered, false, "",
         {{"B", "S3", "0", "1"}, {"C", "S2", "0.0001", "1"}}, Then::Nothing, "\"goods C\" "},
        {"each goods on one line: stock in another store, none, a null cost, one taken out", Kind::Received, true,
         "update JBGoods set CostPrice = 4 where GoodsNo = 'A';"
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S2', 6), ('C', 'S1', 3)",
         {{"A", nullptr, "4", "7"}, {"B", nullptr, "2", "3"}, {"C", nullptr, "-1", "5"}}, Then::UnAudit},
        {"each goods on one line, refused where a line takes out more than the stock", Kind::Received, false,
         "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 1), ('B', 'S1', 4)",
         {{"B", nullptr, "-4", "1"}, {"C", nullptr, "2", "1"}, {"A", nullptr, "-3", "1"}}, Then::Nothing, "\"goods A\" "},
    };
    return cases;
}

class StockLinesSet : public EngineAccountSetTest {
protected:
    // Everything a posting leaves that the clerk or a later posting reads.
    static QString Stored(const QSqlDatabase& db)
    {
        const QString stock =
            ScalarQuery(db, "select string_agg(GoodsNo || '/' || StoreNo || ' ' || Quantity::text || ' @ ' "
                            "|| coalesce(CostPrice::text, 'null') || ' = ' || coalesce(Amount::text, 'null'), '; ' "
                            "order by GoodsNo, StoreNo) from CKCurrStore")
                .toString();
        const QString costs = ScalarQuery(db, "select string_agg(GoodsNo || ' ' || coalesce(CostPrice::text, 'null') "
                                              "|| ', last bought ' || coalesce(LastBuyPrice::text, 'null') || ' on ' "
                                              "|| coalesce(LastBuyDate::text, 'null'), '; ' order by GoodsNo) from JBGoods")
                                  .toString();
        return QStringLiteral("stock: ") + stock + QStringLiteral("\ncost: ") + costs;
    }

    // The case saved, audited and reversed or taken back on a fresh set; what the clerk
    // was told and what the set holds afterwards.
    struct Outcome {
        QStringList told;   // per action: "done" or the refusal
        QString stored;
    };
    Outcome run(const Case& c, bool loop)
    {
        clerkset::ClerkSet set(scratch, session(),
                               "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S3', 's3', 'three');"
                               "insert into JBClient (ClientNo, ClientCode, ClientName) values ('K', 'k', 'client')");
        QSqlDatabase& db = set.db();
        if (*c.before)
            ExecPlain(db, QString::fromUtf8(c.before));
        if (loop)
            ExecPlain(db, QString::fromLatin1(kLoop));
        Session& s = set.clerk();
        s.options.minusStorage = c.minusStorage;
        const bool received = c.kind == Kind::Received;
        const DocumentKind& kind = *FindDocumentKind(received ? QStringLiteral("frmCKJHOrder") : QStringLiteral("frmCKXSOrder"));
        const PostingSteps steps = received ? GoodsReceivedSteps() : GoodsDeliveredSteps();

        DocumentStore store(s, kind);
        DataSet header, lines;
        clerkset::NewDocument(store, header, lines, received, QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        int serial = 0;
        for (const Line& l : c.lines) {
            lines.append();
            lines.setValue("SerialNo", ++serial);
            lines.setValue("GoodsNo", QString::fromLatin1(l.goods));
            if (l.store)
                lines.setValue("StoreNo", QString::fromLatin1(l.store));
            lines.setValue("Quantity", Decimal::fromString(QString::fromLatin1(l.quantity)).toVariant());
            if (l.price)
                lines.setValue("Price", Decimal::fromString(QString::fromLatin1(l.price)).toVariant());
            lines.post();
        }
        const StoreResult saved = store.save(header, lines, true);
        EXPECT_TRUE(saved.ok) << qPrintable(saved.text);
        Outcome o;
        auto tell = [&o](const PostingResult& r) { o.told << (r.ok ? QStringLiteral("done") : r.text); };
        const PostingResult audited = PostingService(s).audit(kind, saved.orderNo, steps);
        tell(audited);
        if (audited.ok && c.then == Then::Red)
            tell(PostingService(s).red(kind, saved.orderNo, steps));
        else if (audited.ok && c.then == Then::UnAudit)
            tell(PostingService(s).unAudit(kind, saved.orderNo, steps));
        o.stored = Stored(db);
        return o;
    }
};

TEST_F(StockLinesSet, GroupedPostingLeavesWhatTheLoopLeft)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Outcome grouped = run(c, false);
        const Outcome loop = run(c, true);
        EXPECT_EQ(grouped.told.join(QLatin1Char('\n')).toStdString(), loop.told.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(grouped.stored.toStdString(), loop.stored.toStdString());
        // The case posts what it is meant to: the refusal it is meant to give, every
        // action done elsewhere (a case refused by mistake would compare nothing).
        const QString told = grouped.told.join(QLatin1Char('\n'));
        if (c.refusalHolds) {
            ASSERT_EQ(grouped.told.size(), 1);
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.refusalHolds))) << qPrintable(told);
            EXPECT_TRUE(told.contains(QStringLiteral("的出库数量可能使库存变为负数"))) << qPrintable(told);
        } else {
            EXPECT_EQ(grouped.told, QStringList(QList<QString>(c.then == Then::Nothing ? 1 : 2, QStringLiteral("done"))))
                << qPrintable(told);
        }
    }
}

} // namespace
