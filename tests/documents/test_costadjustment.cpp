// The cost-price adjustment over a fresh account set: the audit sets the goods' cost in
// JBGoods and in every stock row of the goods (revalued at its quantity), the un-audit
// writes the old cost back; lines apply in order; a failing audit keeps nothing; goods
// numbers are bound whatever they hold; the line arithmetic between the new cost and
// the change per unit.
#include "DataSet.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/CostAdjustment.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// One line: goods, old cost, new cost, quantity (the change and its value follow).
struct CostAdjLine {
    // A QString where the figures are plain literals, because the hostile numbers reach it as
    // QStrings from InjectionStrings().
    QString goods;
    // Prices and quantities stay text until D() or a numeric cast reads them, so no figure passes
    // through a binary double and 7.25 or 11.5 stays exact.
    const char* oldPrice;
    const char* newPrice;
    // A line that leaves the quantity out is stored with Quantity 0 and therefore Amount 0.
    const char* quantity = "0";
};

// Writes goods, stock rows and documents straight into the tables, posts them through
// PostingService and reads the results back as normalised text. Call order matters: goods() first,
// then stockRow(), then document(), then the posting. Tests reuse numbers such as TJ-1 and G, so
// each one needs an account set of its own.
class CostAdjustmentPosting : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'store 1'), "
                        "('S2', 's2', 'store 2')");
    }
    const DocumentKind& kind() const { return *FindDocumentKind(QStringLiteral("frmCKAdjPrice")); }
    // The audit stamps this operator into CheckMan. It differs from the 'clerk' that document()
    // writes as Operator, so a check of CheckMan can tell the two apart.
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("keeper");
        return s;
    }
    // Each posting builds a new PostingService, so nothing held in that object carries over from
    // an audit to its un-audit.
    PostingResult audit(const QString& no) { return PostingService(desk()).audit(kind(), no, CostAdjustmentSteps()); }
    PostingResult unAudit(const QString& no) { return PostingService(desk()).unAudit(kind(), no, CostAdjustmentSteps()); }

    // The number serves as code and name too, and is bound as a parameter, so a quote in it needs
    // no escaping.
    void goods(const QString& no, const char* cost)
    {
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values (?, ?, ?, cast(? as numeric))",
                  {no, no, no, QString::fromLatin1(cost)});
    }
    // A stock row at the goods' current cost.
    void stockRow(const QString& goodsNo, const char* store, const char* quantity)
    {
        // The row is selected from JBGoods, so the goods must exist already: otherwise the select
        // finds nothing and no row is inserted, without an error. Cost 10 and quantity 5 give
        // Amount 50. The quantity is bound twice because each placeholder takes its own value.
        ExecQuery(db(),
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) "
                  "select g.GoodsNo, ?, cast(? as numeric), g.CostPrice, g.CostPrice * cast(? as numeric) "
                  "from JBGoods g where g.GoodsNo = ?",
                  {QString::fromLatin1(store), QString::fromLatin1(quantity), QString::fromLatin1(quantity), goodsNo});
    }
    // Stores an unaudited document. SerialNo counts from 1 in list order, and that is the order in
    // which the audit applies the lines.
    void document(const QString& no, const QList<CostAdjLine>& lines)
    {
        ExecQuery(db(), "insert into CKAdjustPc (OrderNo, OrderDate, Operator) values (?, now(), 'clerk')", {no});
        int serial = 0;
        for (const CostAdjLine& l : lines) {
            // The old price is what the test types, not what the goods card holds. From 10 to 12
            // with quantity 8, Price becomes 2 and Amount 16.
            const Decimal change = D(l.newPrice) - D(l.oldPrice);
            ExecQuery(db(),
                      "insert into CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, CKOPrice, CkNPrice, Price, Quantity, Amount) "
                      "values (?, ?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                      "cast(? as numeric))",
                      {no, ++serial, l.goods, QString::fromLatin1(l.oldPrice), QString::fromLatin1(l.newPrice),
                       change.toString(), QString::fromLatin1(l.quantity), (change * D(l.quantity)).toString()});
        }
    }
    // Lets one comparison serve numbers and text: a numeric 12.00 reads "12", while a value that
    // is no number, such as an operator name, comes back as it is. A missing or null value reads
    // "null", so it cannot pass for 0.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString cost(const QString& goodsNo) { return scalar("select CostPrice from JBGoods where GoodsNo = ?", {goodsNo}); }
    // The goods' stock rows as "store cost amount, ...".
    QString rows(const QString& goodsNo)
    {
        // Sorting by store keeps the text stable whatever order the rows were written or updated
        // in. A goods without stock rows gives an empty text.
        QSqlQuery q = ExecQuery(db(),
                                "select StoreNo, CostPrice, Amount from CKCurrStore where GoodsNo = ? order by StoreNo",
                                {goodsNo});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ')
                       + Decimal::fromVariant(q.value(1)).normalized().toNormalizedString() + QLatin1Char(' ')
                       + Decimal::fromVariant(q.value(2)).normalized().toNormalizedString();
        return out.join(QStringLiteral(", "));
    }
    QString checkFlag(const QString& no)
    {
        // A flag never set and one put back by the un-audit both read "0".
        return scalar("select coalesce(CheckFlag, 0) from CKAdjustPc where OrderNo = ?", {no});
    }
};

TEST_F(CostAdjustmentPosting, AuditSetsTheNewCostEverywhereAndUnAuditTheOldOne)
{
    goods("G", "10");
    goods("H", "4");
    stockRow("G", "S1", "5");
    stockRow("G", "S2", "3");
    stockRow("H", "S1", "2");
    document("TJ-1", {{"G", "10", "12", "8"}});

    const PostingResult a = audit("TJ-1");
    ASSERT_TRUE(a.ok) << s(a.text);
    EXPECT_EQ(cost("G"), "12");
    // Each row is revalued at its own quantity: 5 x 12 = 60 in S1 and 3 x 12 = 36 in S2.
    EXPECT_EQ(rows("G"), "S1 12 60, S2 12 36");
    EXPECT_EQ(rows("H"), "S1 4 8");   // other goods keep theirs
    EXPECT_EQ(checkFlag("TJ-1"), "1");
    EXPECT_EQ(scalar("select CheckMan from CKAdjustPc where OrderNo = 'TJ-1'"), "keeper");
    // Quantities do not move.
    EXPECT_EQ(scalar("select sum(Quantity) from CKCurrStore where GoodsNo = 'G'"), "8");
    EXPECT_EQ(audit("TJ-1").text, QStringLiteral("该单已审核，不能再次审核。"));
    EXPECT_EQ(rows("G"), "S1 12 60, S2 12 36");

    // The way back uses the same quantities: 5 x 10 = 50 and 3 x 10 = 30.
    const PostingResult u = unAudit("TJ-1");
    ASSERT_TRUE(u.ok) << s(u.text);
    EXPECT_EQ(cost("G"), "10");
    EXPECT_EQ(rows("G"), "S1 10 50, S2 10 30");
    EXPECT_EQ(checkFlag("TJ-1"), "0");
    EXPECT_EQ(unAudit("TJ-1").text, QStringLiteral("该单未审核，不能反审核。"));

    // The stock value follows each row's quantity at the moment of the posting, not
    // the line's snapshot.
    ExecPlain(db(), "update CKCurrStore set Quantity = 4 where GoodsNo = 'G' and StoreNo = 'S1'");
    // The un-audit put the flag back to 0, so the document can be audited again. S1 now gives 4 x
    // 12 = 48, although the line still says 8 for both stores together.
    ASSERT_TRUE(audit("TJ-1").ok);
    EXPECT_EQ(rows("G"), "S1 12 48, S2 12 36");
}

// Lines apply in their order, whatever goods they name and however it is spelled.
TEST_F(CostAdjustmentPosting, LinesApplyInOrder)
{
    struct Case {
        const char* label;
        QString goods;
        QList<const char*> stores;   // each holding 2
        QList<CostAdjLine> lines;
        const char* auditedCost;
        const char* auditedRows;
        const char* unAuditedCost;
    };
    // In the first case the second line overwrites the 12 of the first, so each row is 2 x 15 =
    // 30; the un-audit must end at 10, the cost before both lines, not at the 12 between them. In
    // the last case 0 is a real new cost: it is written to goods and row, and the un-audit still
    // finds its way back to 10.
    const QList<Case> cases{
        {"one goods twice: the last line wins", "T", {"S1", "S2"},
         {{"T", "10", "12", "4"}, {"T", "10", "15", "4"}}, "15", "S1 15 30, S2 15 30", "10"},
        {"no stock rows: only the goods", "N", {}, {{"N", "10", "7.25"}}, "7.25", "", "10"},
        {"a quote in the goods number", "Q'1", {"S1"}, {{"Q'1", "10", "11.5", "2"}}, "11.5", "S1 11.5 23", "10"},
        {"a new cost of 0", "Z", {"S1"}, {{"Z", "10", "0", "2"}}, "0", "S1 0 0", "10"},
    };
    // The cases share one account set, so each needs its own document number and its own goods.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        goods(c.goods, "10");
        for (const char* store : c.stores)
            stockRow(c.goods, store, "2");
        const QString no = QStringLiteral("TJ-%1").arg(++n);
        document(no, c.lines);
        const PostingResult a = audit(no);
        ASSERT_TRUE(a.ok) << s(a.text);
        EXPECT_EQ(cost(c.goods), QLatin1String(c.auditedCost));
        EXPECT_EQ(rows(c.goods), QLatin1String(c.auditedRows));
        ASSERT_TRUE(unAudit(no).ok);
        EXPECT_EQ(cost(c.goods), QLatin1String(c.unAuditedCost));
    }
    // Nothing made a stock row for the goods without one.
    EXPECT_EQ(scalar("select count(*) from CKCurrStore where GoodsNo = 'N'"), "0");
}

// G and the single JBUser row are bystanders: if a goods number were run as SQL or matched other
// goods, their figures could change.
TEST_F(CostAdjustmentPosting, HostileGoodsNumbersAreBoundAsData)
{
    goods("G", "10");
    stockRow("G", "S1", "5");
    int n = 0;
    for (const QString& text : testsupport::InjectionStrings()) {
        // The strings must still differ after the cut, because rows() is expected to show exactly
        // one stock row for each.
        const QString hostile = text.left(20);
        SCOPED_TRACE(s(hostile));
        goods(hostile, "3");
        stockRow(hostile, "S1", "2");
        const QString no = QStringLiteral("TJ-%1").arg(++n);
        document(no, {{hostile, "3", "4", "2"}});
        const PostingResult a = audit(no);
        ASSERT_TRUE(a.ok) << s(a.text);
        EXPECT_EQ(cost(hostile), "4");
        EXPECT_EQ(rows(hostile), "S1 4 8");
    }
    EXPECT_EQ(cost("G"), "10");
    EXPECT_EQ(rows("G"), "S1 10 50");
    EXPECT_EQ(scalar("select count(*) from JBUser"), "1");
}

// The second line's stock value does not fit its column: the first line's cost, the
// second's and the stamp all stay as they were.
TEST_F(CostAdjustmentPosting, FailingAuditKeepsNothing)
{
    goods("A", "10");
    goods("B", "10");
    stockRow("A", "S1", "5");
    stockRow("B", "S1", "5");
    ExecPlain(db(), "update CKCurrStore set Quantity = 100000000 where GoodsNo = 'B'");
    // A stands first so that its cost has already been applied when B fails; with B first there
    // would be nothing to undo. B's value would be 100000000 x 999999999999, close to 10 to the
    // 20th.
    document("TJ-1", {{"A", "10", "12", "5"}, {"B", "10", "999999999999", "1"}});
    const PostingResult a = audit("TJ-1");
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(a.text.isEmpty());
    EXPECT_EQ(cost("A"), "10");
    EXPECT_EQ(rows("A"), "S1 10 50");
    EXPECT_EQ(cost("B"), "10");
    EXPECT_EQ(checkFlag("TJ-1"), "0");
}

// The document is audited first, so the refusal comes from its kind and not from its being
// unaudited.
TEST_F(CostAdjustmentPosting, RedReversalIsRefused)
{
    goods("G", "10");
    stockRow("G", "S1", "5");
    document("TJ-1", {{"G", "10", "12", "5"}});
    ASSERT_TRUE(audit("TJ-1").ok);
    const PostingResult r = PostingService(desk()).red(kind(), "TJ-1", CostAdjustmentSteps());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("成本调价单不能冲红！"));
    // These queries name no order number and rely on TJ-1 being the only document. A count of 1
    // shows that no red copy was written, and the row keeps the audited 5 x 12 = 60.
    EXPECT_EQ(scalar("select count(*) from CKAdjustPc"), "1");
    EXPECT_EQ(scalar("select coalesce(HasRed, 0) from CKAdjustPc"), "0");
    EXPECT_EQ(rows("G"), "S1 12 60");
}

// The plan locks every goods of the lines, those without stock rows too, and all
// stock rows of them.
TEST_F(CostAdjustmentPosting, PlanNamesTheGoodsAndAllTheirStockRows)
{
    goods("G", "10");
    goods("N", "10");
    stockRow("G", "S2", "1");
    stockRow("G", "S1", "1");
    document("TJ-1", {{"N", "10", "12"}, {"G", "10", "12"}, {"N", "10", "13"}});
    const Session session = desk();
    // The context is built by hand and only the plan step runs, so nothing is posted. The lines
    // must be opened before that call, since the plan takes its goods from them.
    PostingContext c(session, kind(), PostingAction::Audit);
    c.lines.open(db(), "select * from CKAdjustPcDetail where OrderNo = 'TJ-1' order by SerialNo");
    LockPlan plan;
    CostAdjustmentSteps().plan(c, plan);
    // N stands in two lines but is named once, at its first mention, ahead of G.
    EXPECT_EQ(plan.goods.join(QLatin1Char(',')), "N,G");
    QStringList stock;
    for (const StockKey& k : plan.stock)
        stock << k.first + QLatin1Char(' ') + k.second;
    // S2 was inserted before S1, yet the plan lists S1 first. N adds no stock key because it has
    // no row.
    EXPECT_EQ(stock.join(QLatin1Char(',')), "G S1,G S2");
}

TEST_F(CostAdjustmentPosting, LineArithmetic)
{
    struct Case {
        const char* label;
        const char* field;
        const char* oldPrice;   // "" null
        const char* quantity;
        const char* typed;
        const char* newPrice;   // CkNPrice, Price, Amount afterwards
        const char* price;
        const char* amount;
    };
    // A typed new cost sets Price to new minus old, and a typed change sets the new cost to old
    // plus change; Amount is Price x Quantity rounded to two places. So -1.5 on 10 gives 8.5 and
    // -1.5 x 8 = -12, -0.001 x 3 = -0.003 becomes 0, and 0.125 x 3 = 0.375 becomes 0.38. A null
    // old cost counts as 0.
    const Case cases[] = {
        {"new cost 12 on 10 for 8", "CkNPrice", "10", "8", "12", "12", "2", "16"},
        {"change -1.5 on 10", "Price", "10", "8", "-1.5", "8.5", "-1.5", "-12"},
        {"field names without regard to case", "cknprice", "10", "3", "9.999", "9.999", "-0.001", "0"},
        {"amount rounded to its scale", "Price", "1", "3", "0.125", "1.125", "0.125", "0.38"},
        {"no old cost", "CkNPrice", "", "2", "3", "3", "3", "6"},
        {"quantity: nothing recomputed", "Quantity", "10", "8", "8", "10", "0", "0"},
    };
    DataSet lines;
    // The false condition brings the table's columns without any rows, so the data set has the
    // real fields to append to.
    lines.open(db(), "select * from CKAdjustPcDetail where false");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lines.append();
        FieldSignalHold hold(lines);
        lines.setValue(QStringLiteral("CKOPrice"), *c.oldPrice ? D(c.oldPrice).toVariant() : QVariant());
        // The line starts as one that changes nothing: new cost equal to old, Price and Amount 0.
        // That is why the Quantity case must still show 10, 0 and 0 afterwards.
        lines.setValue(QStringLiteral("CkNPrice"), *c.oldPrice ? D(c.oldPrice).toVariant() : QVariant());
        lines.setValue(QStringLiteral("Price"), D("0").toVariant());
        lines.setValue(QStringLiteral("Amount"), D("0").toVariant());
        lines.setValue(QStringLiteral("Quantity"), D(c.quantity).toVariant());
        // Set last, so that it replaces the starting value of the field under test, and with the
        // quantity already in place for the Amount.
        lines.setValue(QString::fromLatin1(c.field), D(c.typed).toVariant());
        // The result says whether the field led to a recalculation, which here is true for each
        // field but Quantity.
        EXPECT_EQ(CostLineChanged(lines, QString::fromLatin1(c.field)), QByteArray(c.field) != "Quantity");
        auto shown = [&](const char* f) {
            return Decimal::fromVariant(lines.value(QLatin1String(f))).normalized().toNormalizedString();
        };
        EXPECT_EQ(shown("CkNPrice"), QLatin1String(c.newPrice));
        EXPECT_EQ(shown("Price"), QLatin1String(c.price));
        EXPECT_EQ(shown("Amount"), QLatin1String(c.amount));
        lines.post();
    }
}

} // namespace
