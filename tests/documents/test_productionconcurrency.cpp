// Production documents posted from several workstations at once, each thread on its
// own connection: material issues against one order line, orders against one plan,
// a plan's un-audit racing an order's audit. Decided by the results and by what the
// database holds afterwards, never by waiting.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/ProductionPostings.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& PcKind(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

class ProductionConcurrency : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag) values "
                  "('P', 'p', 'P', 10, 1), ('A', 'a', 'A', 3, 0);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one');"
                  "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D1', 'd1', 'shop');"
                  "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 1);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 100)");
    }
    Session sessionOn(QSqlDatabase& c) const
    {
        Session s = session();
        s.db = c;
        s.operatorName = QStringLiteral("keeper");
        return s;
    }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        return v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString();
    }
    void plan(const QString& no, int quantity)
    {
        ExecQuery(db(),
                  "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate) "
                  "values (?, now(), 'P', ?, 0, now())",
                  {no, quantity});
    }
    void order(const QString& no, const QString& planNo, int quantity)
    {
        ExecQuery(db(),
                  "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, MPlanOrderNo) "
                  "values (?, now(), 'D1', 'P', ?, nullif(?, ''))",
                  {no, quantity, planNo});
        ExecQuery(db(), "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values (?, 1, 'A', ?)",
                  {no, quantity});
    }
    // Runs each job on its own connection, all released at once.
    void atOnce(const std::vector<std::function<void(const Session&)>>& jobs)
    {
        std::latch start(std::ptrdiff_t(jobs.size()));
        std::vector<std::thread> threads;
        for (const auto& job : jobs)
            threads.emplace_back([&, job] {
                testsupport::OwnConnection c(accountDb);
                const Session s = sessionOn(c.db());
                start.arrive_and_wait();
                job(s);
            });
        for (auto& t : threads)
            t.join();
    }
};

// Eight workstations issue 20 each of the 100 in stock on one order line: five pass,
// the others are refused for the stock, and the line took exactly what left the store.
TEST_F(ProductionConcurrency, EightIssuesOnOneOrderLine)
{
    order("MO1", "", 200);
    ASSERT_TRUE(PostingService(session()).audit(PcKind("frmSCManuOrder"), "MO1", ManuOrderSteps()).ok);
    for (int i = 0; i < 8; ++i) {
        const QString no = QStringLiteral("TM%1").arg(i);
        ExecQuery(db(), "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo) values (?, now(), 'S1', 'D1')",
                  {no});
        ExecQuery(db(),
                  "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, "
                  "RelatedOrderNo, OrderSerialNo) values (?, 1, 'A', 20, 3, 60, 'MO1', 1)",
                  {no});
    }
    std::mutex m;
    int posted = 0;
    QStringList other;
    std::vector<std::function<void(const Session&)>> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.push_back([&, i](const Session& s) {
            const PostingResult r = PostingService(s).audit(PcKind("frmSCTakeMaterial"), QStringLiteral("TM%1").arg(i),
                                                             MaterialIssueSteps());
            std::lock_guard<std::mutex> g(m);
            if (r.ok)
                ++posted;
            else if (!r.text.contains(QStringLiteral("负数")) && !r.text.contains(QStringLiteral("负库存")))
                other << r.text;
        });
    atOnce(jobs);
    EXPECT_EQ(posted, 5);
    EXPECT_TRUE(other.isEmpty()) << qPrintable(other.join('\n'));
    EXPECT_EQ(scalar("select Quantity from CKCurrStore where GoodsNo = 'A' and StoreNo = 'S1'"), "0");
    EXPECT_EQ(scalar("select TakeQuantity from SCManuOrderDetail where OrderNo = 'MO1'"), "100");
}

// Two orders of 70 from a plan of 100 audited at once: one is refused.
TEST_F(ProductionConcurrency, TwoOrdersOfOnePlan)
{
    plan("PL1", 100);
    ASSERT_TRUE(PostingService(session()).audit(PcKind("frmSCMPlan"), "PL1", PlanSteps()).ok);
    order("MO1", "PL1", 70);
    order("MO2", "PL1", 70);
    std::mutex m;
    int posted = 0;
    std::vector<std::function<void(const Session&)>> jobs;
    for (const char* no : {"MO1", "MO2"})
        jobs.push_back([&, no](const Session& s) {
            const bool ok = PostingService(s).audit(PcKind("frmSCManuOrder"), QString::fromLatin1(no), ManuOrderSteps()).ok;
            std::lock_guard<std::mutex> g(m);
            posted += ok ? 1 : 0;
        });
    atOnce(jobs);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(scalar("select ManuQuantity from SCMPlan where OrderNo = 'PL1'"), "70");
    EXPECT_EQ(scalar("select count(*) from SCManuOrder where CheckFlag = 1"), "1");
}

// A plan's un-audit racing an order's audit, twenty rounds: the plan is never left
// unaudited with a quantity put into production.
TEST_F(ProductionConcurrency, PlanUnAuditRacingOrderAudit)
{
    for (int round = 0; round < 20; ++round) {
        const QString planNo = QStringLiteral("PL%1").arg(round);
        const QString orderNo = QStringLiteral("MO%1").arg(round);
        plan(planNo, 100);
        ASSERT_TRUE(PostingService(session()).audit(PcKind("frmSCMPlan"), planNo, PlanSteps()).ok);
        order(orderNo, planNo, 40);
        atOnce({[&](const Session& s) { PostingService(s).unAudit(PcKind("frmSCMPlan"), planNo, PlanSteps()); },
                [&](const Session& s) { PostingService(s).audit(PcKind("frmSCManuOrder"), orderNo, ManuOrderSteps()); }});
    }
    EXPECT_EQ(scalar("select count(*) from SCMPlan where coalesce(CheckFlag, 0) = 0 and coalesce(ManuQuantity, 0) <> 0"), "0");
    // Every audited order is counted on its plan, and only those.
    EXPECT_EQ(scalar("select count(*) from SCManuOrder o join SCMPlan p on p.OrderNo = o.MPlanOrderNo "
                     "where p.ManuQuantity <> case when o.CheckFlag = 1 then 40 else 0 end"),
              "0");
}

// One sales-order line converted from two workstations at once: one plan.
TEST_F(ProductionConcurrency, OneSalesLineConvertedTwice)
{
    ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values ('SO1', now(), now(), 1);"
                    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('SO1', 1, 'P', 12)");
    std::mutex m;
    int made = 0;
    std::vector<std::function<void(const Session&)>> jobs;
    for (int i = 0; i < 2; ++i)
        jobs.push_back([&](const Session& s) {
            const bool ok = CreatePlanFromSalesLine(s, {"SO1", 1, Decimal(12), QDateTime::currentDateTime()}).ok;
            std::lock_guard<std::mutex> g(m);
            made += ok ? 1 : 0;
        });
    atOnce(jobs);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(scalar("select count(*) from SCMPlan"), "1");
}

} // namespace
