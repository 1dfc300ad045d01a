// The production chain over a fresh account set with negative stock refused: a plan
// of 100 finished goods P (30 of it ordered already), its bill of materials A 2 @3 and
// B 0.5 @4, an order of 70, material issued and returned, the order completed and its
// goods received at the material cost; each document audited, reversed and taken back,
// stock and progress checked after every step. Then the refusals, one table.
#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/ProductionPostings.h"
#include "posting/StockPostings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& PrKind(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

struct PrLine {
    const char* goods;
    const char* quantity;
    const char* ckPrice;
    const char* order = "";   // the manufacturing order line it names
    int orderSerial = 0;
};

class Production : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, CombineFlag) values "
                  "('P', 'p', 'P', 'pc', 10, 1), ('A', 'a', 'A', 'kg', 3, 0), ('B', 'b', 'B', 'm', 4, 0);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'store 1');"
                  "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D1', 'd1', 'shop');"
                  "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('P', 'A', 2, 0), ('P', 'B', 0.5, 0);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('P', 'S1', 30), ('A', 'S1', 200), ('B', 'S1', 50)");
    }
    PostingResult post(PostingAction action, const char* module, const QString& no)
    {
        Session s = session();
        s.operatorName = QStringLiteral("keeper");
        PostingService service(s);
        const DocumentKind& k = PrKind(module);
        // Each kind posts through its own steps, as its window does.
        const PostingSteps steps = StepsOf(k);
        switch (action) {
        case PostingAction::Audit: return service.audit(k, no, steps);
        case PostingAction::Red: return service.red(k, no, steps);
        case PostingAction::UnAudit: return service.unAudit(k, no, steps);
        }
        return {};
    }
    PostingResult audit(const char* m, const QString& no) { return post(PostingAction::Audit, m, no); }
    PostingResult red(const char* m, const QString& no) { return post(PostingAction::Red, m, no); }
    PostingResult unAudit(const char* m, const QString& no) { return post(PostingAction::UnAudit, m, no); }

    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString stock(const char* goods)
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = 'S1'",
                      {QString::fromLatin1(goods)});
    }
    QString cost(const char* goods) { return scalar("select CostPrice from JBGoods where GoodsNo = ?", {QString::fromLatin1(goods)}); }
    QString col(const char* table, const char* column, const QString& no)
    {
        return scalar(QStringLiteral("select coalesce(%1, 0) from %2 where OrderNo = ?").arg(QLatin1String(column), QLatin1String(table)),
                      {no});
    }
    // TakeQuantity or UsedQty of the order's two lines, "A/B".
    QString lines(const char* column, const QString& order)
    {
        return scalar(QStringLiteral("select string_agg(coalesce(%1, 0)::numeric(18,2)::text, '/' order by SerialNo) "
                                     "from SCManuOrderDetail where OrderNo = ?")
                          .arg(QLatin1String(column)),
                      {order});
    }

    void plan(const QString& no, const char* quantity, const char* ordered)
    {
        ExecQuery(db(),
                  "insert into SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, ManuQuantity, FinishDate) "
                  "values (?, now(), 'clerk', 'P', cast(? as numeric), cast(? as numeric), now())",
                  {no, QString::fromLatin1(quantity), QString::fromLatin1(ordered)});
    }
    // An order of `quantity` P with the bill's materials × quantity.
    void order(const QString& no, const QString& planNo, int quantity)
    {
        ExecQuery(db(),
                  "insert into SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, GoodsNo, Quantity, MPlanOrderNo) "
                  "values (?, now(), 'clerk', 'D1', 'P', ?, ?)",
                  {no, quantity, planNo});
        ExecQuery(db(),
                  "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice) "
                  "select ?, row_number() over (order by c.CGoodsNo), c.CGoodsNo, c.Quantity * ?, g.CostPrice "
                  "from JBGoodsCombine c join JBGoods g on g.GoodsNo = c.CGoodsNo where c.GoodsNo = 'P'",
                  {no, quantity});
    }
    void stockDocument(const char* table, const QString& no, const QList<PrLine>& ls,
                       const QList<QPair<QString, QVariant>>& extra = {})
    {
        QStringList names{"OrderNo", "OrderDate", "Operator", "StoreNo", "DepartmentNo"};
        QStringList marks{"?", "now()", "'clerk'", "'S1'", "'D1'"};
        QVariantList values{no};
        for (const auto& [n, v] : extra) {
            names << n;
            marks << "?";
            values << v;
        }
        ExecQuery(db(), QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), names.join(','), marks.join(',')),
                  values);
        int serial = 0;
        for (const PrLine& l : ls)
            ExecQuery(db(),
                      QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, "
                                     "RelatedOrderNo, OrderSerialNo) values (?, ?, ?, cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric) * cast(? as numeric), nullif(?, ''), nullif(?, 0))")
                          .arg(QLatin1String(table)),
                      {no, ++serial, QString::fromLatin1(l.goods), QString::fromLatin1(l.quantity),
                       QString::fromLatin1(l.ckPrice), QString::fromLatin1(l.quantity), QString::fromLatin1(l.ckPrice),
                       QString::fromLatin1(l.order), l.orderSerial});
    }
    void issue(const QString& no, const char* a, const char* b)
    {
        stockDocument("SCTakeMaterial", no, {{"A", a, "3", "MO1", 1}, {"B", b, "4", "MO1", 2}});
    }
    void giveBack(const QString& no, const char* a)
    {
        stockDocument("SCReturnMaterial", no, {{"A", a, "3", "MO1", 1}});
    }
    void receipt(const QString& no, const char* quantity)
    {
        stockDocument("SCInStoreOrder", no, {{"A", "140", "3", "MO1", 1}, {"B", "35", "4", "MO1", 2}},
                      {{"ManuOrderNo", QStringLiteral("MO1")}, {"GoodsNo", QStringLiteral("P")},
                       {"Quantity", QString::fromLatin1(quantity)}, {"CKAmount", QStringLiteral("560")},
                       {"CKPrice", QStringLiteral("8")}});
    }
};

#define EXPECT_POSTED(r) EXPECT_TRUE((r).ok) << qPrintable((r).text)

TEST_F(Production, TheChainPostsAndEveryStepTakesBack)
{
    // Plan of 100, 30 ordered: 70 open.
    plan("PL1", "100", "30");
    EXPECT_POSTED(audit("frmSCMPlan", "PL1"));
    EXPECT_EQ(PlanOpenQuantity(db(), "PL1").normalized().toNormalizedString(), "70");

    // The order of 70 takes the plan's open quantity; its materials are the bill × 70.
    order("MO1", "PL1", 70);
    EXPECT_EQ(lines("Quantity", "MO1"), "140.00/35.00");
    EXPECT_POSTED(audit("frmSCManuOrder", "MO1"));
    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "100");
    EXPECT_EQ(PlanOpenQuantity(db(), "PL1").normalized().toNormalizedString(), "0");
    EXPECT_EQ(scalar("select count(*) from SCMPlan a where Quantity>coalesce(ManuQuantity,0) and CheckFlag=1 "
                     "and coalesce(a.StopFlag,0)=0"),
              "0");   // the plan is no longer offered
    EXPECT_POSTED(unAudit("frmSCManuOrder", "MO1"));
    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "30");
    EXPECT_POSTED(audit("frmSCManuOrder", "MO1"));
    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "100");

    // Issue: TakeQuantity 140/35, stock out; the red copy and the un-audit take it back.
    issue("TM1", "140", "35");
    EXPECT_POSTED(audit("frmSCTakeMaterial", "TM1"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");
    EXPECT_EQ(stock("A"), "60");
    EXPECT_EQ(stock("B"), "15");
    const PostingResult r1 = red("frmSCTakeMaterial", "TM1");
    EXPECT_POSTED(r1);
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "0.00/0.00");
    EXPECT_EQ(stock("A"), "200");
    EXPECT_EQ(stock("B"), "50");
    issue("TM2", "140", "35");
    EXPECT_POSTED(audit("frmSCTakeMaterial", "TM2"));
    EXPECT_POSTED(unAudit("frmSCTakeMaterial", "TM2"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "0.00/0.00");
    EXPECT_EQ(stock("A"), "200");
    EXPECT_POSTED(audit("frmSCTakeMaterial", "TM2"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");

    // Return: TakeQuantity and stock back by what comes back, and forth again.
    giveBack("RM1", "10");
    EXPECT_POSTED(audit("frmReturnMaterial", "RM1"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "130.00/35.00");
    EXPECT_EQ(stock("A"), "70");
    EXPECT_POSTED(red("frmReturnMaterial", "RM1"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");
    EXPECT_EQ(stock("A"), "60");
    giveBack("RM2", "10");
    EXPECT_POSTED(audit("frmReturnMaterial", "RM2"));
    EXPECT_POSTED(unAudit("frmReturnMaterial", "RM2"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");
    EXPECT_EQ(stock("A"), "60");

    // Completion, then the receipt of 70 at 560: 30 @ 10 in stock become 100 @ 8.6.
    EXPECT_EQ(FinishManuOrder(session(), "MO1"), "");
    EXPECT_EQ(col("SCManuOrder", "InAllFlag", "MO1"), "1");
    receipt("IS1", "70");
    EXPECT_POSTED(audit("frmSCInStoreOrder", "IS1"));
    EXPECT_EQ(stock("P"), "100");
    EXPECT_EQ(cost("P"), "8.6");
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO1"), "70");
    EXPECT_EQ(col("SCManuOrder", "InAllFlag", "MO1"), "1");
    EXPECT_EQ(lines("UsedQty", "MO1"), "140.00/35.00");
    EXPECT_POSTED(red("frmSCInStoreOrder", "IS1"));
    EXPECT_EQ(stock("P"), "30");
    EXPECT_EQ(cost("P"), "10");
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO1"), "0");
    EXPECT_EQ(lines("UsedQty", "MO1"), "0.00/0.00");
    receipt("IS2", "70");
    EXPECT_POSTED(audit("frmSCInStoreOrder", "IS2"));
    EXPECT_POSTED(unAudit("frmSCInStoreOrder", "IS2"));
    EXPECT_EQ(stock("P"), "30");
    EXPECT_EQ(cost("P"), "10");
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO1"), "0");
    EXPECT_EQ(lines("UsedQty", "MO1"), "0.00/0.00");
    EXPECT_POSTED(audit("frmSCInStoreOrder", "IS2"));

    // 90 of the 100 delivered: taking the receipt back would leave the stock negative.
    ExecPlain(db(), "update CKCurrStore set Quantity = Quantity - 90 where GoodsNo = 'P' and StoreNo = 'S1'");
    EXPECT_FALSE(unAudit("frmSCInStoreOrder", "IS2").ok);
    EXPECT_FALSE(red("frmSCInStoreOrder", "IS2").ok);
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO1"), "70");
    EXPECT_EQ(stock("P"), "10");
}

// Every refusal leaves the documents as they were.
TEST_F(Production, Refusals)
{
    plan("PL1", "100", "30");
    ASSERT_TRUE(audit("frmSCMPlan", "PL1").ok);
    plan("PL2", "100", "0");
    order("MO1", "PL1", 70);
    order("MO2", "PL1", 80);
    order("MO3", "PL2", 10);   // its plan is not audited
    order("MO4", "", 5);
    ASSERT_TRUE(audit("frmSCManuOrder", "MO1").ok);
    ASSERT_TRUE(audit("frmSCManuOrder", "MO4").ok);
    issue("TM1", "1", "1");
    ASSERT_TRUE(audit("frmSCTakeMaterial", "TM1").ok);
    ASSERT_EQ(FinishManuOrder(session(), "MO1"), "");
    receipt("IS1", "0");
    receipt("IS2", "5");
    ExecPlain(db(), "update SCInStoreOrder set ManuOrderNo = 'MO2' where OrderNo = 'IS2';"
                    "update SCInStoreOrderDetail set RelatedOrderNo = 'MO2' where OrderNo = 'IS2'");
    stockDocument("SCTakeMaterial", "TM2", {{"A", "1", "3", "MO3", 1}});

    const struct {
        const char* what;
        std::function<QString()> act;
        QString text;
    } cases[] = {
        {"over-ordering the plan", [&] { return audit("frmSCManuOrder", "MO2").text; },
         TranslateText("主生产计划单") + "《PL1》" + TranslateText("的未加工数量只有") + "0" + TranslateText("，加工数量不能超过它！")},
        {"an order of an unaudited plan", [&] { return audit("frmSCManuOrder", "MO3").text; },
         TranslateText("主生产计划单") + "《PL2》" + TranslateText("未审核，不能审核！")},
        {"plan un-audit once ordered", [&] { return unAudit("frmSCMPlan", "PL1").text; }, TranslateText("该单已加工，不能反审核！")},
        {"order un-audit with material issued", [&] { return unAudit("frmSCManuOrder", "MO1").text; },
         TranslateText("该单已领料，不能反审核！")},
        {"plan red reversal", [&] { return red("frmSCMPlan", "PL1").text; }, TranslateText("主生产计划单不能冲红！")},
        {"order red reversal", [&] { return red("frmSCManuOrder", "MO1").text; }, TranslateText("加工单不能冲红！")},
        {"completion twice", [&] { return FinishManuOrder(session(), "MO1"); }, TranslateText("该单已完工，不需再完工")},
        {"completion unaudited", [&] { return FinishManuOrder(session(), "MO2"); }, TranslateText("该单未审核")},
        {"receipt of quantity 0", [&] { return audit("frmSCInStoreOrder", "IS1").text; },
         "【" + TranslateText("入库数量") + "】" + TranslateText("不能为0") + "！"},
        {"receipt of an unaudited order", [&] { return audit("frmSCInStoreOrder", "IS2").text; },
         TranslateText("加工单") + "《MO2》" + TranslateText("未审核，不能审核！")},
        {"issue for an unaudited order", [&] { return audit("frmSCTakeMaterial", "TM2").text; },
         TranslateText("加工单") + "《MO3》" + TranslateText("未审核，不能审核！")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.act(), c.text) << c.what;

    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "100");
    EXPECT_EQ(col("SCMPlan", "CheckFlag", "PL1"), "1");
    EXPECT_EQ(col("SCManuOrder", "CheckFlag", "MO1"), "1");
    EXPECT_EQ(col("SCManuOrder", "CheckFlag", "MO2"), "0");
    EXPECT_EQ(col("SCManuOrder", "HasRed", "MO1"), "0");
    EXPECT_EQ(scalar("select count(*) from SCManuOrder"), "4");   // no red copy written
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO2"), "0");
    EXPECT_EQ(stock("P"), "30");

    // With the issue taken back and nothing received, the order and then the plan go back.
    ASSERT_TRUE(unAudit("frmSCTakeMaterial", "TM1").ok);
    EXPECT_TRUE(unAudit("frmSCManuOrder", "MO1").ok);
    EXPECT_EQ(col("SCManuOrder", "InAllFlag", "MO1"), "0");
    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "30");
    ExecPlain(db(), "update SCMPlan set ManuQuantity = 0 where OrderNo = 'PL1'");
    EXPECT_TRUE(unAudit("frmSCMPlan", "PL1").ok);
}

// Material issued stays with the receipts that consumed it: with the receipt of 70
// standing (140 A and 35 B consumed), neither the issue's un-audit nor its red copy nor
// a return may lower what was issued below 140 / 35. Material issued beyond what was
// consumed may go back. Then the whole chain is taken back in reverse, every figure
// back to where it started.
TEST_F(Production, IssuedMaterialStaysWithTheReceiptsThatUsedIt)
{
    plan("PL1", "100", "30");
    ASSERT_TRUE(audit("frmSCMPlan", "PL1").ok);
    order("MO1", "PL1", 70);
    ASSERT_TRUE(audit("frmSCManuOrder", "MO1").ok);
    issue("TM1", "140", "35");
    ASSERT_TRUE(audit("frmSCTakeMaterial", "TM1").ok);
    ASSERT_EQ(FinishManuOrder(session(), "MO1"), "");
    receipt("IS1", "70");
    ASSERT_TRUE(audit("frmSCInStoreOrder", "IS1").ok);
    giveBack("RM1", "10");

    const QString consumed = TranslateText("加工单") + "《MO1》" + TranslateText("的物料") + "【A】" + TranslateText("已入库耗用")
                             + "140" + TranslateText("，领料数量不能少于它，");
    const struct {
        const char* what;
        std::function<PostingResult()> act;
        QString text;
    } cases[] = {
        {"issue un-audited", [&] { return unAudit("frmSCTakeMaterial", "TM1"); }, consumed + TranslateText("不能反审核！")},
        {"issue reversed", [&] { return red("frmSCTakeMaterial", "TM1"); }, consumed + TranslateText("不能冲红！")},
        {"return audited", [&] { return audit("frmReturnMaterial", "RM1"); }, consumed + TranslateText("不能审核！")},
    };
    for (const auto& c : cases) {
        const PostingResult r = c.act();
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.information) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        // Nothing moved: 200 - 140 A, 50 - 35 B, 30 + 70 P at (300 + 560) / 100.
        EXPECT_EQ(stock("A"), "60") << c.what;
        EXPECT_EQ(stock("B"), "15") << c.what;
        EXPECT_EQ(stock("P"), "100") << c.what;
        EXPECT_EQ(cost("P"), "8.6") << c.what;
        EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00") << c.what;
        EXPECT_EQ(lines("UsedQty", "MO1"), "140.00/35.00") << c.what;
        EXPECT_EQ(col("SCTakeMaterial", "CheckFlag", "TM1"), "1") << c.what;
        EXPECT_EQ(col("SCTakeMaterial", "HasRed", "TM1"), "0") << c.what;
        EXPECT_EQ(col("SCReturnMaterial", "CheckFlag", "RM1"), "0") << c.what;
        EXPECT_EQ(scalar("select count(*) from SCTakeMaterial"), "1") << c.what;   // no red copy kept
    }

    // 10 A issued beyond what was consumed may go back, by un-audit or by a return.
    stockDocument("SCTakeMaterial", "TM2", {{"A", "10", "3", "MO1", 1}});
    ASSERT_TRUE(audit("frmSCTakeMaterial", "TM2").ok);
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "150.00/35.00");
    EXPECT_EQ(stock("A"), "50");
    EXPECT_POSTED(audit("frmReturnMaterial", "RM1"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");
    EXPECT_EQ(stock("A"), "60");
    EXPECT_POSTED(unAudit("frmReturnMaterial", "RM1"));
    EXPECT_POSTED(unAudit("frmSCTakeMaterial", "TM2"));
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "140.00/35.00");
    EXPECT_EQ(stock("A"), "60");

    // The chain taken back in reverse: receipt, issue, order, plan.
    EXPECT_POSTED(unAudit("frmSCInStoreOrder", "IS1"));
    EXPECT_EQ(stock("P"), "30");
    EXPECT_EQ(cost("P"), "10");
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO1"), "0");
    EXPECT_EQ(lines("UsedQty", "MO1"), "0.00/0.00");
    EXPECT_POSTED(unAudit("frmSCTakeMaterial", "TM1"));
    EXPECT_EQ(stock("A"), "200");
    EXPECT_EQ(stock("B"), "50");
    EXPECT_EQ(cost("A"), "3");
    EXPECT_EQ(cost("B"), "4");
    EXPECT_EQ(lines("TakeQuantity", "MO1"), "0.00/0.00");
    EXPECT_POSTED(unAudit("frmSCManuOrder", "MO1"));
    EXPECT_EQ(col("SCManuOrder", "InAllFlag", "MO1"), "0");
    EXPECT_EQ(col("SCMPlan", "ManuQuantity", "PL1"), "30");
    EXPECT_EQ(PlanOpenQuantity(db(), "PL1").normalized().toNormalizedString(), "70");
}

// A receipt consumes no more than was issued to its order and not yet consumed. An
// order of 10 P with 30 A and 5 B issued: a receipt of 15 whose lines were scaled to
// 45 A / 7.5 B is refused and moves nothing; with the lines at what was issued it
// posts 15 P at 110 / 15, and a second receipt finds nothing left to consume.
TEST_F(Production, AReceiptConsumesOnlyWhatWasIssued)
{
    order("MO2", "", 10);
    ASSERT_TRUE(audit("frmSCManuOrder", "MO2").ok);
    stockDocument("SCTakeMaterial", "TM1", {{"A", "30", "3", "MO2", 1}, {"B", "5", "4", "MO2", 2}});
    ASSERT_TRUE(audit("frmSCTakeMaterial", "TM1").ok);
    ASSERT_EQ(FinishManuOrder(session(), "MO2"), "");
    const auto receiptOf = [&](const QString& no, const char* a, const char* b, const char* quantity, const char* amount,
                               const char* price) {
        stockDocument("SCInStoreOrder", no, {{"A", a, "3", "MO2", 1}, {"B", b, "4", "MO2", 2}},
                      {{"ManuOrderNo", QStringLiteral("MO2")}, {"GoodsNo", QStringLiteral("P")},
                       {"Quantity", QString::fromLatin1(quantity)}, {"CKAmount", QString::fromLatin1(amount)},
                       {"CKPrice", QString::fromLatin1(price)}});
    };
    const QString over = TranslateText("加工单") + "《MO2》" + TranslateText("的物料");
    const QString tail = TranslateText("，耗用数量不能超过它！");
    receiptOf("IS1", "45", "7.5", "15", "165", "11");
    receiptOf("IS2", "30", "5.5", "15", "112", "7.466667");
    const struct {
        const char* what;
        const char* receipt;
        QString text;
    } cases[] = {
        {"scaled past both materials", "IS1", over + "【A】" + TranslateText("已领未耗用的数量只有") + "30" + tail},
        {"past the second material only", "IS2", over + "【B】" + TranslateText("已领未耗用的数量只有") + "5" + tail},
    };
    for (const auto& c : cases) {
        const PostingResult r = audit("frmSCInStoreOrder", QString::fromLatin1(c.receipt));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(stock("P"), "30") << c.what;
        EXPECT_EQ(cost("P"), "10") << c.what;
        EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO2"), "0") << c.what;
        EXPECT_EQ(lines("UsedQty", "MO2"), "0.00/0.00") << c.what;
        EXPECT_EQ(col("SCInStoreOrder", "CheckFlag", QString::fromLatin1(c.receipt)), "0") << c.what;
    }
    // At what was issued: (30 × 10 + 15 × 7.333333) / 45 = 9.111111.
    receiptOf("IS3", "30", "5", "15", "110", "7.333333");
    EXPECT_POSTED(audit("frmSCInStoreOrder", "IS3"));
    EXPECT_EQ(stock("P"), "45");
    EXPECT_EQ(cost("P"), "9.111111");
    EXPECT_EQ(lines("UsedQty", "MO2"), "30.00/5.00");
    EXPECT_EQ(col("SCManuOrder", "InStoreQty", "MO2"), "15");
    receiptOf("IS4", "1", "0", "1", "3", "3");
    EXPECT_EQ(audit("frmSCInStoreOrder", "IS4").text, over + "【A】" + TranslateText("已领未耗用的数量只有") + "0" + tail);
    // The red copy gives the consumption back; the same lines then post again.
    EXPECT_POSTED(red("frmSCInStoreOrder", "IS3"));
    EXPECT_EQ(lines("UsedQty", "MO2"), "0.00/0.00");
    EXPECT_EQ(stock("P"), "30");
    EXPECT_EQ(cost("P"), "10");
    EXPECT_POSTED(audit("frmSCInStoreOrder", "IS4"));
    EXPECT_EQ(lines("UsedQty", "MO2"), "1.00/0.00");
}

// The check of what a receipt consumes against what was issued holds when a stored
// receipt is edited, not only when it is first saved: raising a material past what is
// left is refused and the stored lines stay as they were.
TEST_F(Production, AnEditedReceiptIsCheckedAgainstWhatWasIssued)
{
    order("MO2", "", 10);
    ASSERT_TRUE(audit("frmSCManuOrder", "MO2").ok);
    stockDocument("SCTakeMaterial", "TM1", {{"A", "30", "3", "MO2", 1}, {"B", "5", "4", "MO2", 2}});
    ASSERT_TRUE(audit("frmSCTakeMaterial", "TM1").ok);
    ASSERT_EQ(FinishManuOrder(session(), "MO2"), "");

    Session keeper = session();
    keeper.operatorName = QStringLiteral("keeper");
    keeper.options.getBillType = 0;
    DocumentStore store(keeper, PrKind("frmSCInStoreOrder"));
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("StoreNo", "S1");
    header.setValue("DepartmentNo", "D1");
    header.setValue("ManuOrderNo", "MO2");
    header.setValue("GoodsNo", "P");
    header.setValue("Quantity", 15);
    header.post();
    int serial = 0;
    for (const auto& [goods, quantity] : {std::pair{"A", 30}, std::pair{"B", 5}}) {
        lines.append();
        lines.setValue("SerialNo", ++serial);
        lines.setValue("GoodsNo", QString::fromLatin1(goods));
        lines.setValue("Quantity", quantity);
        lines.setValue("CKPrice", 3);
        lines.setValue("RelatedOrderNo", "MO2");
        lines.setValue("OrderSerialNo", serial);
        lines.post();
    }
    const StoreResult saved = store.save(header, lines, true);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);

    DataSet storedHeader, storedLines;
    store.open(saved.orderNo, storedHeader, storedLines);
    ASSERT_EQ(storedLines.recordCount(), 2);
    storedLines.first();
    storedLines.edit();
    storedLines.setValue("Quantity", 31);
    storedLines.post();
    const StoreResult edited = store.save(storedHeader, storedLines, false);
    EXPECT_FALSE(edited.ok);
    EXPECT_EQ(edited.text, TranslateText("加工单") + "《MO2》" + TranslateText("的物料") + "【A】"
                               + TranslateText("已领未耗用的数量只有") + "30" + TranslateText("，耗用数量不能超过它！"));
    EXPECT_EQ(scalar("select Quantity from SCInStoreOrderDetail where OrderNo = ? and SerialNo = 1", {saved.orderNo}), "30");
}

// The expansion lists every level with its cumulative quantity; a goods on its own
// path is listed but not expanded again, so a cyclic bill ends; the reverse goes up.
TEST_F(Production, BillOfMaterialsExpansion)
{
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('C', 'c', 'C', 'g');"
                    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('A', 'C', 4)");
    const auto rows = [&](const QString& sql) {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), sql);
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString() + ":"
                       + Decimal::fromVariant(q.value(2)).normalized().toNormalizedString() + ":" + q.value(3).toString();
        return out.join(' ');
    };
    EXPECT_EQ(rows("select Path, Level, TotalQuantity, Unit from P_ExpandBom('P')"), "P/A:1:2:kg P/A/C:2:8:g P/B:1:0.5:m");
    EXPECT_EQ(rows("select Path, Level, TotalQuantity, Unit from P_ReverseBom('C')"), "C/A:1:4:kg C/A/P:2:8:pc");
    EXPECT_EQ(rows("select Path, Level, TotalQuantity, GoodsCode from Expand('p', '')"),
              "P/A:1:2:a P/A/C:2:8:c P/B:1:0.5:b");

    // A made of B, B made of A: both expansions end.
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('B', 'A', 1), ('A', 'B', 1)");
    EXPECT_EQ(rows("select Path, Level, TotalQuantity, Unit from P_ExpandBom('B')"),
              "B/A:1:1:kg B/A/B:2:1:m B/A/C:2:4:g");
    EXPECT_EQ(scalar("select count(*) from P_ExpandBom(null)"), "14");
    EXPECT_EQ(scalar("select max(Level) from P_ReverseBom(null)"), "3");
}

// Two ticked sales-order lines become two unaudited plans with consecutive numbers,
// each naming its order and the line's quantity; the lines are marked planned, the
// open lines of P_AutoCreatePlan no longer list them, and a line converted again is
// refused. A line without a date is refused before anything is written.
TEST_F(Production, SalesOrderLinesBecomePlans)
{
    ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
                    "('SO1', now(), now() + interval '3 days', 1), ('SO2', now(), now() + interval '1 day', 0);"
                    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
                    "('SO1', 1, 'P', 12), ('SO1', 2, 'A', 5), ('SO2', 1, 'P', 7)");
    // Only the audited order's open lines are offered.
    EXPECT_EQ(scalar("select string_agg(OrderNo || '/' || SerialNo, ' ' order by SerialNo) "
                     "from P_AutoCreatePlan(null, null, '', '')"),
              "SO1/1 SO1/2");
    const QDateTime due = ScalarQuery(db(), "select DeliveryDate from XSOrder where OrderNo = 'SO1'").toDateTime();
    Session s = session();
    s.operatorName = QStringLiteral("planner");
    const PlanConversion first = CreatePlanFromSalesLine(s, {"SO1", 1, Decimal(12), due});
    const PlanConversion second = CreatePlanFromSalesLine(s, {"SO1", 2, Decimal(5), due});
    ASSERT_TRUE(first.ok) << qPrintable(first.text);
    ASSERT_TRUE(second.ok) << qPrintable(second.text);
    const auto serial = [](const QString& no) {
        int i = int(no.size());
        while (i > 0 && no.at(i - 1).isDigit())
            --i;
        return std::pair{no.left(i), no.mid(i).toLongLong()};
    };
    EXPECT_EQ(serial(first.planNo).first, serial(second.planNo).first);
    EXPECT_EQ(serial(first.planNo).second + 1, serial(second.planNo).second) << qPrintable(first.planNo + " " + second.planNo);
    EXPECT_EQ(col("SCMPlan", "CheckFlag", first.planNo), "0");
    EXPECT_EQ(scalar("select SaleORder || ':' || GoodsNo || ':' || SOQuantity::numeric(18,0) || ':' || Operator "
                     "from SCMPlan where OrderNo = ?",
                     {second.planNo}),
              "SO1:A:5:planner");
    EXPECT_EQ(scalar("select sum(PlanFlag) from XSOrderDetail where OrderNo = 'SO1'"), "2");
    EXPECT_EQ(scalar("select count(*) from P_AutoCreatePlan(null, null, '', '')"), "0");

    const PlanConversion again = CreatePlanFromSalesLine(s, {"SO1", 1, Decimal(12), due});
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.text.startsWith(TranslateText("转主计划单失败！出错原因："))) << qPrintable(again.text);
    const PlanConversion undated = CreatePlanFromSalesLine(s, {"SO2", 1, Decimal(7), QDateTime()});
    EXPECT_EQ(undated.text, TranslateText("请选择") + "【" + TranslateText("送货日期") + "】");
    EXPECT_EQ(scalar("select count(*) from SCMPlan"), "2");
    EXPECT_EQ(scalar("select coalesce(PlanFlag, 0) from XSOrderDetail where OrderNo = 'SO2'"), "0");
}

// The overview counts the four production documents beside the others; a store,
// workshop or worker a production document names cannot be deleted; a reset empties
// the new tables with the documents.
TEST_F(Production, OverviewGuardsAndReset)
{
    plan("PL1", "10", "0");
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E1', 'e1', 'worker');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S2', 's2', 'store 2');"
                    "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo) values ('TM1', now(), 'S2');"
                    "insert into SCReturnMaterial (OrderNo, OrderDate, DepartmentNo) values ('RM1', now(), 'D1');"
                    "insert into SCInStoreOrder (OrderNo, OrderDate, EmployeeNo, CKAmount) values ('IS1', now(), 'E1', 5)");
    EXPECT_EQ(scalar("select string_agg(OrderType || ':' || OrderNo, ' ' order by OrderNo) from V_JXCAllOrder "
                     "where OrderNo in ('PL1', 'TM1', 'RM1', 'IS1')"),
              "生产验收入库单:IS1 主生产计划单:PL1 退料单:RM1 领料单:TM1");
    const struct {
        const char* table;
        const char* key;
        const char* value;
    } named[] = {{"JBStore", "StoreNo", "S2"}, {"JBDepartMent", "DepartmentNo", "D1"}, {"JBEmployee", "EmployeeNo", "E1"}};
    for (const auto& n : named) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(n.table), QLatin1String(n.key)));
        q.addBindValue(QString::fromLatin1(n.value));
        EXPECT_FALSE(q.exec()) << n.table;
        EXPECT_EQ(q.lastError().nativeErrorCode(), "23503") << n.table;
    }
    for (const char* t : {"SCMPlan", "SCTakeMaterial", "SCReturnMaterial", "SCInStoreOrder", "SCTakeMaterialDetail",
                          "SCReturnMaterialDetail", "SCInStoreOrderDetail"})
        EXPECT_EQ(scalar("select TLevel from XTTables where TableName = ?", {QString::fromLatin1(t)}),
                  QString::fromLatin1(t).endsWith("Detail") ? "5" : "4")
            << t;
}

// Keeping a bill: a goods without components is refused, a component named twice is
// refused with nothing written, a saved list replaces the bill and an emptied one
// deletes it.
TEST_F(Production, KeepingABillOfMaterials)
{
    EXPECT_EQ(BomMaintenanceRefusal(db(), "A"), TranslateText("该商品不包含物料，不能进行物料清单维护"));
    EXPECT_EQ(BomMaintenanceRefusal(db(), "P"), "");
    const auto bill = [&] {
        return scalar("select string_agg(CGoodsNo || ' ' || Quantity::numeric(18,1), ', ' order by CGoodsNo) "
                      "from JBGoodsCombine where GoodsNo = 'P'");
    };
    DataSet twice;
    twice.open(db(), "select * from (values ('A', 1.0, 0.0), ('B', 2.0, 0.0), ('A', 3.0, 0.0)) v(CGoodsNo, Quantity, LoseRate)");
    EXPECT_EQ(SaveBillOfMaterials(session(), "P", twice), "【A】" + TranslateText("已存在") + "！");
    EXPECT_EQ(bill(), "A 2.0, B 0.5");
    DataSet changed;
    changed.open(db(), "select * from (values ('B', 1.5, 2.0), ('', 9.0, 0.0)) v(CGoodsNo, Quantity, LoseRate)");
    EXPECT_EQ(SaveBillOfMaterials(session(), "P", changed), "");
    EXPECT_EQ(bill(), "B 1.5");
    // P is made of B now: B made of P, or of itself, is refused and nothing of the new
    // bill is kept.
    for (const char* component : {"P", "B"}) {
        DataSet circle;
        circle.open(db(), QStringLiteral("select * from (values ('%1', 1.0, 0.0)) v(CGoodsNo, Quantity, LoseRate)")
                              .arg(QLatin1String(component)));
        const QString name = scalar(QStringLiteral("select GoodsName from JBGoods where GoodsNo = '%1'").arg(QLatin1String(component)));
        EXPECT_EQ(SaveBillOfMaterials(session(), "B", circle), "【" + name + "】" + TranslateText("由本商品组成，不能作为其物料") + "！")
            << component;
        EXPECT_EQ(scalar("select count(*) from JBGoodsCombine where GoodsNo = 'B'"), "0") << component;
    }
    DataSet emptied;
    emptied.open(db(), "select * from (values ('', 0.0, 0.0)) v(CGoodsNo, Quantity, LoseRate)");
    EXPECT_EQ(SaveBillOfMaterials(session(), "P", emptied), "");
    EXPECT_EQ(bill(), "null");
}

} // namespace
