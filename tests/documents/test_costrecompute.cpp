// The cost recomputation over a fresh account set: every goods' cost from all its
// goods-received lines (returns counting out), the stock rows valued at it, the goods'
// own cost, the delivery and counter-sale lines re-costed and the delivery headers
// summed; a non-system operator refused; a failing statement leaves everything as it was.
#include "CostRecompute.h"
#include "DbError.h"
#include "FailureText.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

class CostRecompute : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // G: bought 10 at 5.00 and 10 at 7.00, 5 returned worth 30 -> 6.
        // Z: 4 bought, 4 returned -> 0.  N: never received -> null.
        // T: 3 bought for 1.00 -> 0.333333.  W: 0.0004 bought, nothing left after the
        // three-place sums -> 0.  M: received, but no stock row -> goods cost null.
        ExecPlain(db(),
                  "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values "
                  "('U1', 'boss', 'boss', 1), ('U2', 'clerk', 'clerk', 0);"
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                  "('G', 'g', 'G', 1), ('Z', 'z', 'Z', 1), ('N', 'n', 'N', 1), ('T', 't', 'T', 1), "
                  "('W', 'w', 'W', 1), ('M', 'm', 'M', 1);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two');"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                  "('G', 'S1', 3), ('G', 'S2', 7), ('Z', 'S1', 1), ('N', 'S1', 2), ('T', 'S1', 3), ('W', 'S2', 5);"
                  "insert into CKJHCheck (OrderNo, InOutTypeNo) values ('R1', 1), ('R2', 1), ('RT', 2);"
                  "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) values "
                  "('R1', 1, 'G', 10, 50), ('R2', 1, 'G', 10, 70), ('RT', 1, 'G', 5, 30), "
                  "('R1', 2, 'Z', 4, 20), ('RT', 2, 'Z', 4, 24), ('R1', 3, 'T', 3, 1), ('R2', 2, 'W', 0.0004, 1), "
                  "('R2', 3, 'M', 2, 8), ('R2', 4, 'N', 0, 99);"
                  "insert into CKXSCheck (OrderNo, CKAmount) values ('X1', 1), ('X2', 1);"
                  "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                  "('X1', 1, 'G', 2, 1, 1), ('X1', 2, 'N', 1, 1, 1), ('X1', 3, 'T', 3, 1, 1), ('X2', 1, 'G', 1, 1, 1);"
                  "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                  "('Q1', 1, 'G', 4, 1, 1), ('Q1', 2, 'Z', 1, 1, 1), ('Q1', 3, 'N', 2, 1, 1)");
    }
    Session as(const char* code) const
    {
        Session s = session();
        s.operatorCode = QString::fromLatin1(code);
        return s;
    }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Every cost figure the run writes, as one text (to compare before and after).
    QString everything()
    {
        QStringList parts;
        for (const char* sql : {"select GoodsNo || ':' || coalesce(CostPrice::text, '-') from JBGoods order by 1",
                                "select GoodsNo || StoreNo || ':' || coalesce(CostPrice::text, '-') || '/' || "
                                "coalesce(Amount::text, '-') from CKCurrStore order by 1",
                                "select OrderNo || SerialNo || ':' || coalesce(CKPrice::text, '-') || '/' || "
                                "coalesce(CKAmount::text, '-') from CKXSCheckDetail order by 1",
                                "select OrderNo || SerialNo || ':' || coalesce(CKPrice::text, '-') || '/' || "
                                "coalesce(CKAmount::text, '-') from QTSaleOrderDetail order by 1",
                                "select OrderNo || ':' || coalesce(CKAmount::text, '-') from CKXSCheck order by 1"}) {
            QSqlQuery q = ExecQuery(db(), QString::fromLatin1(sql));
            while (q.next())
                parts << q.value(0).toString();
        }
        return parts.join(QLatin1Char(' '));
    }
};

struct CostRecomputeCase {
    const char* goods;
    const char* store;
    const char* stockCost;    // every stock row of the goods
    const char* stockValue;
    const char* goodsCost;
};

TEST_F(CostRecompute, CostsFollowTheReceivedLinesEverywhere)
{
    QList<int> steps;
    ASSERT_EQ(RecomputeCosts(as("BOSS"), [&steps](int n) { steps << n; }), CostRecomputeResult::Done);
    EXPECT_EQ(steps, (QList<int>{10, 10, 10, 10, 10, 10, 20, 20}));

    const CostRecomputeCase cases[] = {
        {"G", "S1", "6", "18", "6"},
        {"G", "S2", "6", "42", "6"},
        {"Z", "S1", "0", "0", "0"},
        {"N", "S1", "null", "0", "null"},
        {"T", "S1", "0.333333", "1", "0.333333"},
        {"W", "S2", "0", "0", "0"},
    };
    for (const CostRecomputeCase& c : cases) {
        SCOPED_TRACE(std::string(c.goods) + c.store);
        const QVariantList key{QString::fromLatin1(c.goods), QString::fromLatin1(c.store)};
        EXPECT_EQ(s(scalar("select CostPrice from CKCurrStore where GoodsNo = ? and StoreNo = ?", key)), c.stockCost);
        EXPECT_EQ(s(scalar("select Amount from CKCurrStore where GoodsNo = ? and StoreNo = ?", key)), c.stockValue);
        EXPECT_EQ(s(scalar("select CostPrice from JBGoods where GoodsNo = ?", {key.first()})), c.goodsCost);
    }
    // Received, but without any stock row: the goods has no cost.
    EXPECT_EQ(s(scalar("select CostPrice from JBGoods where GoodsNo = 'M'")), "null");

    // Lines take the goods' cost (null without one, valued 0 then); headers their sums.
    EXPECT_EQ(s(scalar("select string_agg(OrderNo || SerialNo || '=' || coalesce(CKPrice::text, 'null') || '/' || "
                       "CKAmount::text, ' ' order by OrderNo, SerialNo) from CKXSCheckDetail")),
              "X11=6.000000/12.00 X12=null/0.00 X13=0.333333/1.00 X21=6.000000/6.00");
    EXPECT_EQ(s(scalar("select string_agg(OrderNo || SerialNo || '=' || coalesce(CKPrice::text, 'null') || '/' || "
                       "CKAmount::text, ' ' order by OrderNo, SerialNo) from QTSaleOrderDetail")),
              "Q11=6.000000/24.00 Q12=0.000000/0.00 Q13=null/0.00");
    EXPECT_EQ(s(scalar("select count(*) from CKXSCheck h where h.CKAmount is distinct from "
                       "(select sum(d.CKAmount) from CKXSCheckDetail d where d.OrderNo = h.OrderNo)")),
              "0");
    EXPECT_EQ(s(scalar("select CKAmount from CKXSCheck where OrderNo = 'X1'")), "13");
}

TEST_F(CostRecompute, OnlyASystemOperatorMayRunIt)
{
    const QString before = everything();
    int steps = 0;
    for (const char* code : {"clerk", "nobody", ""}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(RecomputeCosts(as(code), [&steps](int) { ++steps; }), CostRecomputeResult::NotPermitted);
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(everything(), before);
}

TEST_F(CostRecompute, AFailingStatementRollsEverythingBack)
{
    // The last statement (the delivery headers) fails: the seven before it are undone.
    ExecPlain(db(), "create function cost_refuse() returns trigger language plpgsql as "
                    "$$ begin raise exception 'headers are closed'; end $$;"
                    "create trigger cost_refuse before update on CKXSCheck for each row execute function cost_refuse()");
    const QString before = everything();
    QList<int> steps;
    try {
        RecomputeCosts(as("boss"), [&steps](int n) { steps << n; });
        FAIL() << "the run went through";
    } catch (const DbError& e) {
        FailureContext c;
        c.action = FailedAction::RecomputeCost;
        EXPECT_EQ(s(FailureText(e, c)), "重算成本失败！出错原因：headers are closed");
    }
    EXPECT_EQ(steps.size(), 7);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(TransactionGuard::active(db()));
    // The connection takes work again, and a run without the fault goes through.
    ExecPlain(db(), "drop trigger cost_refuse on CKXSCheck");
    EXPECT_EQ(RecomputeCosts(as("boss")), CostRecomputeResult::Done);
    EXPECT_EQ(s(scalar("select CostPrice from JBGoods where GoodsNo = 'G'")), "6");
}

} // namespace
