// Production planning against a fresh account set: the demand balance over stock, sales
// orders, plans, manufacturing and purchase orders with its suggestions; its
// confirmation into plans; the projection's periods and figures; MRP runs and the
// material requirements of a run, with the options a run stores; and clerks at several
// workstations confirming and running at once (waits decided by pg_locks).
#include "Language.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "mrp/Mrp.h"

#include <gtest/gtest.h>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

QString Num(const Decimal& d)
{
    return d.normalized().toNormalizedString();
}

class MrpTest : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // G: a finished goods with safety stock 3; 10 in the planning store S1, 100 in
        // S2 that does not count for planning.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag, MinStorage, BaseUnit, Model) values "
                  "('G', 'g-1', '成品甲', 12, 1, 3, '台', 'M1'), ('H', 'h-1', '成品乙', 5, 1, 0, '台', '');"
                  "insert into JBStore (StoreNo, StoreCode, StoreName, MrpFlag) values ('S1', 's1', '一号仓', 1), "
                  "('S2', 's2', '二号仓', 0);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 10), ('G', 'S2', 100)");
    }
    Session clerk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("planner");
        return s;
    }
    void salesOrder(const QString& no, const QString& delivery, const QList<QPair<QString, int>>& lines, int audited = 1)
    {
        ExecQuery(db(), "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values (?, '2024-03-01', ?, ?)",
                  {no, delivery, audited});
        int serial = 0;
        for (const auto& [goods, qty] : lines)
            ExecQuery(db(), "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values (?, ?, ?, ?)",
                      {no, ++serial, goods, qty});
    }
    void purchaseOrder(const QString& no, const QString& delivery, const QString& goods, int qty)
    {
        ExecQuery(db(), "insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values (?, '2024-03-01', ?, 1)",
                  {no, delivery});
        ExecQuery(db(), "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values (?, 1, ?, ?)",
                  {no, goods, qty});
    }
    // The case of the integration: 10 in stock, demand 8 on 5 April (SO1), supply 5 on
    // 10 April (PO1), demand 9 on 12 April (SO2).
    void aprilEvents()
    {
        salesOrder("SO1", "2024-04-05", {{"G", 8}});
        purchaseOrder("PO1", "2024-04-10", "G", 5);
        salesOrder("SO2", "2024-04-12", {{"G", 9}});
    }
    static QString listed(const QList<DemandSuggestion>& suggestions)
    {
        QStringList out;
        for (const DemandSuggestion& s : suggestions)
            out << Num(s.quantity) + "@" + s.workDate.date().toString("MM-dd");
        return out.join(",");
    }
    // The suggestions written for a run.
    QString suggestions(qint64 run) { return listed(DemandSuggestions(db(), run)); }
    // "下一步" as the window takes it, opening rows dated 15 March.
    DemandStep step(const QList<SalesLineKey>& ticked, const QList<SalesLineKey>& unticked, bool safety,
                    const QDateTime& asOf = {})
    {
        const DemandStep s = BuildDemandBalance(clerk(), ticked, unticked, safety, asOf.isValid() ? asOf : march15());
        EXPECT_TRUE(s.ok) << qPrintable(s.text);
        return s;
    }
    // Every balance row there is, with the transaction that wrote it.
    QString everyRow()
    {
        return scalar("select coalesce(string_agg(RunId || ' ' || OrderName || ' ' || trim_scale(Quantity)::text || ' ' "
                      "|| coalesce(IsZhengHe, 0) || ' ' || xmin::text, ', ' order by Id), '') from SCMrpPlanBala");
    }
    // The run's rows in their order, "name quantity", and the balance they end at.
    QString rows(qint64 run)
    {
        return ScalarQuery(db(),
                           "select string_agg(OrderName || ' ' || trim_scale(Quantity)::text, ', ' order by GoodsNo, Seq) "
                           "from SCMrpPlanBala where RunId = ?",
                           {run})
            .toString();
    }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? Num(d) : v.toString();
    }
    QDateTime march15() const { return QDateTime(QDate(2024, 3, 15), QTime(8, 0)); }
};

// ------------------------------------------------------------------ the balance

struct BalanceCase {
    const char* name;
    bool safety;
    bool everySource;   // besides the April events: a second order, plans, manufacturing orders
    QList<SalesLineKey> ticked;
    QList<SalesLineKey> unticked;
    const char* suggestions;
    const char* rows;
    const char* end;   // the balance after the last event
};

class DemandBalance : public MrpTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(DemandBalance, SuggestsWhatKeepsTheBalanceFromFallingBelowZero)
{
    const BalanceCase& c = GetParam();
    aprilEvents();
    if (c.everySource) {
        salesOrder("SO3", "2024-04-20", {{"G", 4}, {"G", 6}});   // one order, two lines of G
        salesOrder("SO4", "2024-04-25", {{"G", 50}}, 0);          // not audited: no demand
        // An audited plan with 7 open on 15 April (2 of 9 ordered), a stopped plan, a
        // completed order still to deliver 3 of G by 19 April, an order of H consuming
        // 2 of G (5 less 3 taken) from 18 April.
        ExecPlain(db(),
                  "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) "
                  "values ('PL1', '2024-03-01', 'G', 9, 2, '2024-04-15', 1, 0), "
                  "('PL2', '2024-03-01', 'G', 40, 0, '2024-04-16', 1, 1);"
                  "insert into SCManuOrder (OrderNo, OrderDate, GoodsNo, Quantity, InStoreQty, BeginDate, EndDate, CheckFlag, "
                  "InAllFlag) values ('MO1', '2024-03-01', 'G', 4, 1, '2024-04-01', '2024-04-19', 1, 1), "
                  "('MO2', '2024-03-01', 'H', 1, 0, '2024-04-18', '2024-04-30', 1, 0);"
                  "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity) values "
                  "('MO2', 1, 'G', 5, 3)");
    }
    const DemandStep shown = BuildDemandBalance(clerk(), c.ticked, c.unticked, c.safety, march15());
    ASSERT_TRUE(shown.ok) << qPrintable(shown.text);
    EXPECT_EQ(listed(shown.suggestions), QString::fromUtf8(c.suggestions));
    for (const DemandSuggestion& s : shown.suggestions)
        EXPECT_EQ(QStringList({s.goodsNo, s.goodsCode, s.goodsName, s.model, s.unit}).join(' '), "G g-1 成品甲 M1 台");
    // The step writes nothing.
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala"), "0");
    EXPECT_EQ(shown.basis.asOf, march15());
    // Written from the step's basis, the run holds the same suggestions.
    const DemandRun run = WriteDemandRun(clerk(), 0, shown.basis);
    ASSERT_TRUE(run.ok) << qPrintable(run.text);
    EXPECT_EQ(suggestions(run.runId), QString::fromUtf8(c.suggestions));
    EXPECT_EQ(run.suggestions, shown.suggestions.size());
    EXPECT_EQ(rows(run.runId), QString::fromUtf8(c.rows));
    // Each goods has one opening row however many of its lines were ticked.
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala where RunId = ? and OrderName = '期初库存'", {run.runId}),
              c.ticked.isEmpty() ? "0" : "1");
    const QString end = scalar("select 10 - case when bool_or(IsSafe = 1) then 3 else 0 end "
                               "+ sum(case when OrderName = '期初库存' then 0 when InOutFlag = 0 then Quantity else -Quantity end) "
                               "from SCMrpPlanBala where RunId = ?",
                               {run.runId});
    EXPECT_EQ(end, QString::fromUtf8(c.end));
}

const SalesLineKey SO1{"SO1", 1, "G"}, SO2{"SO2", 1, "G"}, SO31{"SO3", 1, "G"}, SO32{"SO3", 2, "G"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DemandBalance,
    ::testing::Values(
        // Opening 10 less safety 3: 7 - 8 → 1 on 4 April; + 5 = 5; - 9 → 4 on 11 April.
        BalanceCase{"april with safety stock", true, false, {SO1, SO2}, {}, "1@04-04,4@04-11",
                    "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 建议生产 4, 销售订单 9", "0"},
        // 10 - 8 = 2; + 5 = 7; - 9 → 2 on 11 April.
        BalanceCase{"april without safety stock", false, false, {SO1, SO2}, {}, "2@04-11",
                    "期初库存 10, 销售订单 8, 进货订单 5, 建议生产 2, 销售订单 9", "0"},
        // Then + 7 (plan), - 2 (material of MO2), + 3 (MO1), - 4 - 6 (SO3's two lines).
        BalanceCase{"every source", true, true, {SO1, SO2, SO31, SO32}, {}, "1@04-04,4@04-11,2@04-19",
                    "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 建议生产 4, 销售订单 9, 主生产计划单 7, "
                    "生产单 2, 生产单 3, 销售订单 4, 建议生产 2, 销售订单 6",
                    "0"},
        BalanceCase{"every source without safety stock", false, true, {SO1, SO2, SO31, SO32}, {}, "2@04-11,2@04-19",
                    "期初库存 10, 销售订单 8, 进货订单 5, 建议生产 2, 销售订单 9, 主生产计划单 7, 生产单 2, 生产单 3, "
                    "销售订单 4, 建议生产 2, 销售订单 6",
                    "0"},
        // SO2 listed but not ticked, and SO3's second line: their demand stays out, the
        // ticked first line of SO3 keeps its own.
        BalanceCase{"unticked lines", true, true, {SO1, SO31}, {SO2, SO32}, "1@04-04",
                    "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 主生产计划单 7, 生产单 2, 生产单 3, 销售订单 4", "9"},
        BalanceCase{"nothing ticked", true, true, {}, {SO1, SO2, SO31, SO32}, "", "", "null"}),
    [](const ::testing::TestParamInfo<BalanceCase>& i) {
        QString n = QString::fromUtf8(i.param.name);
        return n.replace(' ', '_').toStdString();
    });

TEST_F(MrpTest, ABalanceStartingBelowZeroWithoutEventsSuggestsNothing)
{
    ExecPlain(db(), "update JBGoods set MinStorage = 30 where GoodsNo = 'G'");
    salesOrder("SO9", "2024-04-05", {{"G", 1}});
    const DemandStep shown = step({{"SO9", 1, "G"}}, {{"SO9", 1, "G"}}, true);
    EXPECT_EQ(listed(shown.suggestions), "");
    const DemandRun run = WriteDemandRun(clerk(), 0, shown.basis);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(rows(run.runId), "期初库存 10");
    EXPECT_EQ(suggestions(run.runId), "");
}

// G's stock in two planning stores (10 in S1, 4 in S3) opens the balance together.
// 14 less safety 3: 11 - 8 = 3; + 5 = 8; - 9 → 1 on 11 April.
TEST_F(MrpTest, StockInEveryPlanningStoreOpensTheBalance)
{
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, MrpFlag) values ('S3', 's3', '三号仓', 1);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S3', 4)");
    aprilEvents();
    const DemandStep shown = step({SO1, SO2}, {}, true);
    EXPECT_EQ(listed(shown.suggestions), "1@04-11");
    const DemandRun run = WriteDemandRun(clerk(), 0, shown.basis);
    ASSERT_TRUE(run.ok) << qPrintable(run.text);
    EXPECT_EQ(rows(run.runId), "期初库存 14, 销售订单 8, 进货订单 5, 建议生产 1, 销售订单 9");
}

// A run written again from a later step (the projection opened after "上一步" and
// "下一步", ticks or stock changed or not, or the confirmation): the run's rows come out
// as a new run's would, and rows that stay the same are not written again.
struct RerunCase {
    const char* name;
    QList<SalesLineKey> before, after;
    bool safetyBefore, safetyAfter;
    int stockAfter;        // of G in the planning store
    int daysLater;         // the second "下一步" that many days after the first
    const char* kept;      // rows of the first computation still there, untouched
};

class DemandRerun : public MrpTest, public ::testing::WithParamInterface<RerunCase> {
protected:
    QString described(qint64 run)
    {
        return scalar("select string_agg(OrderName || ' ' || trim_scale(Quantity)::text || ' ' || to_char(WorkDate, 'MM-DD') "
                      "|| ' ' || IsSafe || ' ' || coalesce(IsZhengHe, 0), ', ' order by GoodsNo, Seq) "
                      "from SCMrpPlanBala where RunId = ?",
                      {run});
    }
};

TEST_P(DemandRerun, ComesOutAsANewRunWithoutRewritingWhatStays)
{
    const RerunCase& c = GetParam();
    aprilEvents();
    // The window passes the lines listed but not ticked.
    const auto unticked = [](const QList<SalesLineKey>& ticked) {
        QList<SalesLineKey> out;
        for (const SalesLineKey& l : {SO1, SO2})
            if (std::none_of(ticked.begin(), ticked.end(), [&](const SalesLineKey& t) { return t.orderNo == l.orderNo; }))
                out << l;
        return out;
    };
    const DemandRun first = WriteDemandRun(clerk(), 0, step(c.before, unticked(c.before), c.safetyBefore).basis);
    ASSERT_TRUE(first.ok) << qPrintable(first.text);
    ExecPlain(db(), "create temp table before_rerun as select xmin::text as WrittenBy, * from SCMrpPlanBala");
    ExecQuery(db(), "update CKCurrStore set Quantity = ? where GoodsNo = 'G' and StoreNo = 'S1'", {c.stockAfter});
    const QDateTime later = march15().addDays(c.daysLater).addSecs(3600);
    const DemandBasis after = step(c.after, unticked(c.after), c.safetyAfter, later).basis;
    const DemandRun again = WriteDemandRun(clerk(), first.runId, after);
    ASSERT_TRUE(again.ok) << qPrintable(again.text);
    EXPECT_EQ(again.runId, first.runId);
    const DemandRun fresh = WriteDemandRun(clerk(), 0, after);
    EXPECT_EQ(described(again.runId), described(fresh.runId));
    EXPECT_EQ(suggestions(again.runId), suggestions(fresh.runId));
    EXPECT_EQ(again.suggestions, fresh.suggestions);
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala b join before_rerun o using (Id, RunId, Seq, GoodsNo, WorkDate, "
                     "OrderName, OrderNo, InOutFlag, Quantity, IsSafe) where b.xmin::text = o.WrittenBy and b.RunId = ?",
                     {first.runId}),
              QString::fromUtf8(c.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemandRerun,
    ::testing::Values(
        // Nothing changed an hour later: all six rows stay, the opening with its time.
        RerunCase{"same lines", {SO1, SO2}, {SO1, SO2}, true, true, 10, 0, "6"},
        // The next day the opening moves to it; the events and suggestions stay.
        RerunCase{"next day", {SO1, SO2}, {SO1, SO2}, true, true, 10, 1, "5"},
        // SO2 unticked: its demand and the suggestion before it go.
        RerunCase{"fewer lines", {SO1, SO2}, {SO1}, true, true, 10, 0, "4"},
        RerunCase{"more lines", {SO1}, {SO1, SO2}, true, true, 10, 0, "4"},
        // Without safety stock every row's IsSafe changes; the suggestions move.
        RerunCase{"safety stock off", {SO1, SO2}, {SO1, SO2}, true, false, 10, 0, "0"},
        // 4 in stock: the opening and the first suggestion (now 7) change; the second
        // is 4 as before and stays with the events.
        RerunCase{"stock changed", {SO1, SO2}, {SO1, SO2}, true, true, 4, 0, "4"},
        RerunCase{"nothing ticked", {SO1, SO2}, {}, true, true, 10, 0, "0"}),
    [](const ::testing::TestParamInfo<RerunCase>& i) {
        QString n = QString::fromUtf8(i.param.name);
        return n.replace(' ', '_').toStdString();
    });

// ------------------------------------------------------------------ confirmation

TEST_F(MrpTest, ConfirmationWritesPlansMarksLinesAndReplacesTheConfirmedBalance)
{
    aprilEvents();
    // An earlier confirmed balance of G goes (it suggested nothing; its line is freed
    // again for the run below); another clerk's run written for the projection stays.
    ASSERT_TRUE(ConfirmDemandIntegration(clerk(), 0, step({SO1}, {SO2}, false)).isEmpty());
    EXPECT_EQ(scalar("select count(*) || '/' || count(distinct RunId) from SCMrpPlanBala where IsZhengHe = 1"), "3/1");
    ExecPlain(db(), "update XSOrderDetail set PlanFlag = 0");
    const DemandRun other = WriteDemandRun(clerk(), 0, step({SO2}, {}, false).basis);
    // The step writes nothing; the confirmation writes the run's rows and the plans.
    const DemandStep shown = step({SO1, SO2}, {}, true);
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala where coalesce(IsZhengHe, 0) = 0"), "5");
    EXPECT_EQ(ConfirmDemandIntegration(clerk(), 0, shown), QString());
    EXPECT_EQ(scalar("select string_agg(trim_scale(Quantity)::text || '@' || to_char(FinishDate, 'MM-DD') || ' ' || Memo "
                     "|| ' ' || coalesce(CheckFlag, 0) || ' ' || Operator || ' ' || trim_scale(CKPrice)::text, ', ' "
                     "order by FinishDate) from SCMPlan"),
              "1@04-04 由销售订单需求整合生成 0 planner 12, 4@04-11 由销售订单需求整合生成 0 planner 12");
    EXPECT_EQ(scalar("select count(distinct OrderNo) from SCMPlan"), "2");
    EXPECT_EQ(scalar("select string_agg(OrderNo || ':' || PlanFlag, ',' order by OrderNo) from XSOrderDetail"), "SO1:1,SO2:1");
    const qint64 run = ScalarQuery(db(), "select max(RunId) from SCMrpPlanBala where IsZhengHe = 1").toLongLong();
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala where IsZhengHe = 1 and RunId <> ?", {run}), "0");
    EXPECT_EQ(scalar("select string_agg(OrderName || ' ' || trim_scale(Quantity)::text, ', ' order by Seq) "
                     "from SCMrpPlanBala where IsZhengHe = 1"),
              "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 建议生产 4, 销售订单 9");
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala where RunId = ?", {other.runId}), "5");
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala"), "11");

    // The same lines again: refused, nothing written.
    const QString before = everyRow();
    const QString refused = ConfirmDemandIntegration(clerk(), 0, step({SO1}, {}, true));
    EXPECT_TRUE(refused.startsWith("整合失败！原因：")) << qPrintable(refused);
    EXPECT_EQ(scalar("select count(*) from SCMPlan"), "2");
    EXPECT_EQ(everyRow(), before);
}

TEST_F(MrpTest, ConfirmationWritesTheRunOfTheStepShown)
{
    aprilEvents();
    // The projection wrote the run with the safety stock; then "上一步", the box
    // cleared, "下一步": one suggestion of 2, written at confirmation over the run.
    const DemandRun projected = WriteDemandRun(clerk(), 0, step({SO1, SO2}, {}, true).basis);
    ASSERT_TRUE(projected.ok);
    const DemandStep shown = step({SO1, SO2}, {}, false);
    EXPECT_EQ(listed(shown.suggestions), "2@04-11");
    EXPECT_EQ(suggestions(projected.runId), "1@04-04,4@04-11");
    EXPECT_EQ(ConfirmDemandIntegration(clerk(), projected.runId, shown), QString());
    EXPECT_EQ(scalar("select string_agg(trim_scale(Quantity)::text || '@' || to_char(FinishDate, 'MM-DD'), ',') from SCMPlan"),
              "2@04-11");
    EXPECT_EQ(scalar("select string_agg(OrderName || ' ' || trim_scale(Quantity)::text || ' ' || IsSafe || ' ' || IsZhengHe, "
                     "', ' order by Seq) from SCMrpPlanBala where RunId = ?",
                     {projected.runId}),
              "期初库存 10 0 1, 销售订单 8 0 1, 进货订单 5 0 1, 建议生产 2 0 1, 销售订单 9 0 1");
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala"), "5");
}

// The data changes between "下一步" and "确  认": suggestions that no longer come out as
// shown refuse the confirmation, with nothing written; other changes are confirmed with
// the balance as it is now.
struct ChangeCase {
    const char* name;
    const char* change;
    bool projected;        // the run's rows were written for the projection before
    bool refused;
    const char* rows;      // the confirmed balance when confirmed
};

class ChangeBeforeConfirmation : public MrpTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeBeforeConfirmation, RefusesSuggestionsOtherThanShown)
{
    const ChangeCase& c = GetParam();
    aprilEvents();
    const DemandStep shown = step({SO1, SO2}, {}, true);
    ASSERT_EQ(listed(shown.suggestions), "1@04-04,4@04-11");
    qint64 run = 0;
    if (c.projected)
        run = WriteDemandRun(clerk(), 0, shown.basis).runId;
    // Another clerk's work meanwhile.
    ExecPlain(db(), QString::fromUtf8(c.change));
    const QString before = everyRow();
    const QString result = ConfirmDemandIntegration(clerk(), run, shown);
    if (c.refused) {
        EXPECT_EQ(result, "整合失败！原因：生产建议已变动，请重新计算");
        EXPECT_EQ(scalar("select count(*) from SCMPlan"), "0");
        EXPECT_EQ(scalar("select sum(coalesce(PlanFlag, 0)) from XSOrderDetail"), "0");
        EXPECT_EQ(everyRow(), before);
        return;
    }
    EXPECT_EQ(result, QString());
    EXPECT_EQ(scalar("select string_agg(trim_scale(Quantity)::text || '@' || to_char(FinishDate, 'MM-DD'), ',' "
                     "order by FinishDate) from SCMPlan"),
              "1@04-04,4@04-11");
    EXPECT_EQ(scalar("select string_agg(OrderName || ' ' || trim_scale(Quantity)::text, ', ' order by Seq) "
                     "from SCMrpPlanBala where IsZhengHe = 1"),
              QString::fromUtf8(c.rows));
    EXPECT_EQ(scalar("select count(*) from SCMrpPlanBala where coalesce(IsZhengHe, 0) = 0"), "0");
}

const char* const kAprilRows = "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 建议生产 4, 销售订单 9";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeBeforeConfirmation,
    ::testing::Values(
        // 4 in the planning store: 7 would be suggested on 4 April.
        ChangeCase{"stock taken", "update CKCurrStore set Quantity = 4 where GoodsNo = 'G' and StoreNo = 'S1'", false, true,
                   ""},
        ChangeCase{"stock taken after the projection",
                   "update CKCurrStore set Quantity = 4 where GoodsNo = 'G' and StoreNo = 'S1'", true, true, ""},
        // SO2 grown to 12: 7 on 11 April.
        ChangeCase{"demand grown", "update XSOrderDetail set Quantity = 12 where OrderNo = 'SO2'", true, true, ""},
        // A purchase of 3 on 1 April covers the first shortfall.
        ChangeCase{"supply added",
                   "insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values ('PO2', '2024-03-01', "
                   "'2024-04-01', 1); insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('PO2', 1, 'G', 3)",
                   false, true, ""},
        // Stock of a store that does not count for planning.
        ChangeCase{"other store", "update CKCurrStore set Quantity = 0 where StoreNo = 'S2'", true, false, kAprilRows},
        // Supply after the last demand: the same suggestions, the balance as it is now.
        ChangeCase{"supply after the last demand",
                   "insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values ('PO3', '2024-03-01', "
                   "'2024-05-01', 1); insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('PO3', 1, 'G', 6)",
                   true, false,
                   "期初库存 10, 建议生产 1, 销售订单 8, 进货订单 5, 建议生产 4, 销售订单 9, 进货订单 6"},
        ChangeCase{"nothing", "select 1", false, false, kAprilRows}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) {
        QString n = QString::fromUtf8(i.param.name);
        return n.replace(' ', '_').toStdString();
    });

TEST_F(MrpTest, TwoWorkstationsConfirmingTheSameLinesMakeOneSetOfPlans)
{
    aprilEvents();
    const DemandStep a = step({SO1, SO2}, {}, true);
    const DemandStep b = step({SO1, SO2}, {}, true);
    ASSERT_TRUE(a.ok && b.ok);
    // A third clerk holds the first line; both confirmations queue behind it.
    testsupport::OwnConnection holder(accountDb);
    ExecPlain(holder.db(), "begin");
    ExecPlain(holder.db(), "select 1 from XSOrderDetail where OrderNo = 'SO1' for update");
    std::atomic<int> pids[2] = {0, 0};
    QString results[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            testsupport::OwnConnection c(accountDb);
            Session s = clerk();
            s.db = c.db();
            pids[i] = ScalarQuery(c.db(), "select pg_backend_pid()").toInt();
            results[i] = ConfirmDemandIntegration(s, 0, i == 0 ? a : b);
        });
    int waiting = 0;
    while (waiting < 2) {
        waiting = 0;
        for (auto& p : pids)
            if (p != 0 && ScalarQuery(db(), "select count(*) from pg_locks where pid = ? and not granted", {p.load()}).toInt() > 0)
                ++waiting;
        QThread::yieldCurrentThread();
    }
    ExecPlain(holder.db(), "commit");
    for (auto& t : threads)
        t.join();
    EXPECT_NE(results[0].isEmpty(), results[1].isEmpty()) << qPrintable(results[0] + " / " + results[1]);
    EXPECT_EQ(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by FinishDate) from SCMPlan"), "1,4");
    EXPECT_EQ(scalar("select count(distinct RunId) from SCMrpPlanBala where IsZhengHe = 1"), "1");
}

// ------------------------------------------------------------------ projection

struct PeriodCase {
    const char* name;
    ProjectionStep step;
    QDate start;
    int count;
    QStringList first;   // labels of the first rows
    QStringList last;    // "begin..end label" of the last rows
};
// A failing case names itself.
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class Projection : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(Projection, PeriodsFromTheStart)
{
    const PeriodCase& c = GetParam();
    const QList<ProjectionPeriod> periods = ProjectionPeriods(c.start, c.step);
    ASSERT_EQ(periods.size(), c.count);
    for (int i = 0; i < c.first.size(); ++i)
        EXPECT_EQ(periods.at(i).label, c.first.at(i)) << i;
    for (int i = 0; i < c.last.size(); ++i) {
        const ProjectionPeriod& p = periods.at(periods.size() - c.last.size() + i);
        EXPECT_EQ(p.begin.toString("MM-dd") + ".." + p.end.toString("MM-dd") + " " + p.label, c.last.at(i));
    }
    EXPECT_EQ(periods.at(0).end, c.start.addDays(-1));
    EXPECT_EQ(periods.at(1).begin, c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Projection,
    ::testing::Values(
        // 16 March to 31 May: 77 days after the overdue row and the start day.
        PeriodCase{"day", ProjectionStep::Day, QDate(2024, 3, 15), 79, {"已经超期", "2024-03-15", "2024-03-16"},
                   {"05-31..05-31 2024-05-31"}},
        PeriodCase{"month", ProjectionStep::Month, QDate(2024, 3, 15), 5, {"已经超期", "2024-03-15"},
                   {"03-16..04-01 2024-04-01", "04-02..05-01 2024-05-01", "05-02..06-01 2024-06-01"}},
        // Friday 15 March 2024: the first week is its weekend, the last ends after 1 June.
        PeriodCase{"week", ProjectionStep::Week, QDate(2024, 3, 15), 14, {"已经超期", "2024-03-15", "2024-03-17", "2024-03-24"},
                   {"05-20..05-26 2024-05-26", "05-27..06-02 2024-06-02"}},
        PeriodCase{"month from the first", ProjectionStep::Month, QDate(2024, 1, 1), 5, {"已经超期", "2024-01-01"},
                   {"01-02..02-01 2024-02-01", "02-02..03-01 2024-03-01", "03-02..04-01 2024-04-01"}}),
    [](const ::testing::TestParamInfo<PeriodCase>& i) {
        QString n = QString::fromUtf8(i.param.name);
        return n.replace(' ', '_').toStdString();
    });

TEST_F(MrpTest, TheConfirmedBalanceProjectsByMonth)
{
    aprilEvents();
    const DemandStep shown = step({SO1, SO2}, {}, true);
    const DemandRun run = WriteDemandRun(clerk(), 0, shown.basis);
    // Before confirmation only the run's own balance is there.
    StockProjection p = ProjectStock(db(), "G-1", "", true, 0, ProjectionStep::Month);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.text, "没找到【该商品】");
    p = ProjectStock(db(), "", "成品甲", false, run.runId, ProjectionStep::Month);
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    ASSERT_TRUE(ConfirmDemandIntegration(clerk(), run.runId, shown).isEmpty());
    p = ProjectStock(db(), "G-1", "", true, 0, ProjectionStep::Month);
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_EQ(p.start, QDate(2024, 3, 15));
    EXPECT_TRUE(p.isSafe);
    EXPECT_EQ(Num(p.opening), "10");
    EXPECT_EQ(Num(p.safetyStock), "3");
    QStringList projected, april;
    for (const ProjectionRow& r : p.rows)
        projected << r.label + "=" + Num(r.projected);
    EXPECT_EQ(projected.join(", "), "已经超期=10, 2024-03-15=10, 2024-04-01=10, 2024-05-01=3, 2024-06-01=3");
    const ProjectionRow& may = p.rows.at(3);
    EXPECT_EQ(Num(may.orderNeed) + "/" + Num(may.otherNeed) + "/" + Num(may.planReceive) + "/" + Num(may.suggested), "17/0/5/5");
    QStringList events;
    for (const ProjectionEvent& e : p.events)
        events << e.workDate + " " + e.orderName + " " + Num(e.inQuantity) + "/" + Num(e.outQuantity);
    EXPECT_EQ(events.join(", "), "2024-04-04 建议生产 1/0, 2024-04-05 销售订单 0/8, 2024-04-10 进货订单 5/0, "
                                 "2024-04-11 建议生产 4/0, 2024-04-12 销售订单 0/9");
    // Nothing to look for, and a goods unknown.
    EXPECT_EQ(ProjectStock(db(), " ", "", true, 0, ProjectionStep::Day).text, "请选择【商品】");
    EXPECT_EQ(ProjectStock(db(), "x' or '1'='1", "", true, 0, ProjectionStep::Day).text, "没找到【该商品】");
}

// ------------------------------------------------------------------ MRP runs

class MrpRuns : public MrpTest {
protected:
    void SetUp() override
    {
        MrpTest::SetUp();
        // P = 2 A (loss 10 %) + 1 B + 1 C, A = 3 C; stock A 5, B 0, C 4 in the planning
        // store (and 100 of each in the other); A keeps 1 as safety stock.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CombineFlag, MinStorage) values "
                  "('P', 'P', '成品', 1, 0), ('A', 'A', '部件', 1, 1), ('B', 'B', '零件乙', 0, 0), ('C', 'C', '零件丙', 0, 0);"
                  "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values "
                  "('P', 'A', 2, 10), ('P', 'B', 1, 0), ('P', 'C', 1, 0), ('A', 'C', 3, 0);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 5), ('C', 'S1', 4), "
                  "('A', 'S2', 100), ('B', 'S2', 100), ('C', 'S2', 100);"
                  "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) values "
                  "('PL1', '2024-03-01', 'P', 10, 0, '2024-04-15', 1, 0), ('PL2', '2024-03-02', 'P', 5, 0, '2024-04-16', 1, 0), "
                  "('PL3', '2024-03-03', 'P', 5, 0, '2024-04-17', 0, 0), ('PL4', '2024-03-04', 'P', 5, 0, '2024-04-18', 1, 1), "
                  "('PL5', '2024-03-05', 'P', 5, 5, '2024-04-19', 1, 0)");
    }
    QString offered()
    {
        return scalar("select coalesce(string_agg(OrderNo, ',' order by OrderNo), '') from P_MrpPlanORder()");
    }
    QString requirements(const QString& run)
    {
        return scalar("select string_agg(GoodsNo || ' ' || trim_scale(MaterialQty)::text || '/' || trim_scale(StQty)::text "
                      "|| '/' || trim_scale(DiffQty)::text, ', ' order by GoodsNo) from P_MrpRequirement(?)",
                      {run});
    }
};

struct RequirementCase {
    const char* name;
    bool safety, loss;
    const char* expected;
};

class Requirements : public MrpRuns, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(Requirements, ComponentsNettedLevelByLevel)
{
    const RequirementCase& c = GetParam();
    const MrpRunResult run = CreateMrpRun(clerk(), {"PL1"}, c.safety, c.loss);
    ASSERT_TRUE(run.ok) << qPrintable(run.text);
    EXPECT_EQ(requirements(run.runNo), QString::fromUtf8(c.expected));
    // The analysis reads the same rows through its module SQL.
    const QString sql = ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = 'SQLQryMaterialAny'").toString();
    EXPECT_EQ(scalar("select string_agg(GoodsCode || ' ' || trim_scale(MaterialQty)::text || '/' || trim_scale(StQty)::text "
                     "|| '/' || trim_scale(DiffQty)::text, ', ' order by GoodsCode) from ("
                         + QString(sql).replace("%s", "OrderNo = ?") + ") q",
                     {run.runNo}),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Requirements,
    ::testing::Values(RequirementCase{"plain", false, false, "A 20/5/-15, B 10/0/-10, C 55/4/-51"},
                      RequirementCase{"loss rate", false, true, "A 22/5/-17, B 10/0/-10, C 61/4/-57"},
                      RequirementCase{"safety stock", true, false, "A 20/5/-16, B 10/0/-10, C 58/4/-54"}),
    [](const ::testing::TestParamInfo<RequirementCase>& i) {
        QString n = QString::fromUtf8(i.param.name);
        return n.replace(' ', '_').toStdString();
    });

TEST_F(MrpRuns, ACyclicBillEnds)
{
    // C made of A closes a cycle P → A → C → A: the requirements still end, A and C once.
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('C', 'A', 1)");
    const MrpRunResult run = CreateMrpRun(clerk(), {"PL1"}, false, false);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(scalar("select string_agg(GoodsNo, ',' order by GoodsNo) from P_MrpRequirement(?)", {run.runNo}), "A,B,C");
}

TEST_F(MrpRuns, APlanEntersOneRunAndAnEmptyRunIsAHeader)
{
    // Only audited, running plans with something open are offered.
    EXPECT_EQ(offered(), "PL1,PL2");
    const MrpRunResult first = CreateMrpRun(clerk(), {"PL2", "PL1"}, true, false);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.recorded, 2);
    // A second run from the same list takes nothing again, and is not stored: no header,
    // no number drawn, the text says why.
    const QString counter = scalar("select concat_ws(' ', OrderNo, BillLine, BillDate, BillCount) from JBBill "
                                   "where BillName = 'MrpCal'");
    const MrpRunResult second = CreateMrpRun(clerk(), {"PL2", "PL1", "PL3"}, false, true);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.taken);
    EXPECT_EQ(second.runNo, "");
    EXPECT_EQ(second.recorded, 0);
    EXPECT_EQ(second.text, TranslateText("所选的计划单已在其他MRP运算单中，本次运算未保存") + "！");
    EXPECT_EQ(scalar("select count(*) from SCMrp"), "1");
    EXPECT_EQ(scalar("select concat_ws(' ', OrderNo, BillLine, BillDate, BillCount) from JBBill "
                     "where BillName = 'MrpCal'"),
              counter);
    EXPECT_EQ(offered(), "");
    EXPECT_EQ(scalar("select string_agg(SerialNo || ' ' || BillOrderNo || ' ' || GoodsNo || ' ' || trim_scale(Quantity)::text "
                     "|| ' ' || OrderName || ' ' || to_char(WorkDate, 'MM-DD') || ' ' || InOutFlag, ', ' order by SerialNo) "
                     "from SCMrpDetail where OrderNo = ?",
                     {first.runNo}),
              "1 PL2 P 5 计划生产需求 04-16 0, 2 PL1 P 10 计划生产需求 04-15 0");
    EXPECT_EQ(scalar("select concat(Operator, ' ', IsSafe, IsLose) from SCMrp where OrderNo = ?", {first.runNo}), "planner 10");
    // Nothing ticked at all: a header without lines, as the window always stored it.
    const MrpRunResult empty = CreateMrpRun(clerk(), {}, false, true);
    ASSERT_TRUE(empty.ok);
    EXPECT_FALSE(empty.taken);
    EXPECT_EQ(scalar("select concat(IsSafe, '/', IsLose) from SCMrp where OrderNo = ?", {empty.runNo}), "0/1");
    EXPECT_EQ(scalar("select count(*) from SCMrp"), "2");
    EXPECT_EQ(scalar("select count(*) from SCMrpDetail where OrderNo = ?", {empty.runNo}), "0");
    EXPECT_EQ(requirements(empty.runNo), "null");
}

TEST_F(MrpRuns, EightWorkstationsRunOverTheSamePlans)
{
    for (int i = 0; i < 20; ++i)
        ExecQuery(db(),
                  "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) "
                  "values (?, '2024-03-01', 'P', 1, 0, '2024-05-01', 1, 0)",
                  {QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'))});
    const QStringList plans =
        ScalarQuery(db(), "select string_agg(OrderNo, ',' order by OrderNo) from P_MrpPlanORder()").toString().split(',');
    ASSERT_EQ(plans.size(), 22);
    std::latch start(8);
    std::mutex m;
    QStringList numbers, failures;
    int recorded = 0;
    int taken = 0;   // runs that found every plan taken by another: not stored
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            testsupport::OwnConnection c(accountDb);
            Session s = clerk();
            s.db = c.db();
            // Each workstation ticks the list in its own order.
            QStringList mine = plans;
            std::rotate(mine.begin(), mine.begin() + i * 2, mine.end());
            start.arrive_and_wait();
            const MrpRunResult r = CreateMrpRun(s, mine, false, false);
            std::lock_guard lock(m);
            if (r.ok) {
                numbers << r.runNo;
                recorded += r.recorded;
            } else if (r.taken) {
                ++taken;
            } else {
                failures << r.text;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join('\n'));
    EXPECT_EQ(numbers.size() + taken, 8);
    EXPECT_GE(numbers.size(), 1);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(recorded, 22);
    EXPECT_EQ(scalar("select count(*) from SCMrp"), QString::number(numbers.size()));
    // No run stored without a line.
    EXPECT_EQ(scalar("select count(*) from SCMrp m where not exists (select 1 from SCMrpDetail d where d.OrderNo = m.OrderNo)"),
              "0");
    EXPECT_EQ(scalar("select count(distinct BillOrderNo) || '/' || count(*) from SCMrpDetail"), "22/22");
    // Every run whole: its lines numbered 1..n without a gap.
    EXPECT_EQ(scalar("select count(*) from (select OrderNo from SCMrpDetail group by OrderNo "
                     "having max(SerialNo) <> count(*)) x"),
              "0");
}

}  // namespace
