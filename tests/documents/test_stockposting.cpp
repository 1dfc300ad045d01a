// Audit, red reversal and un-audit of the stock documents over a fresh account set
// with negative stock refused: goods G, components A (cost 3) and B (cost 4), the
// assembled goods P (2 A + 1 B) and Q (3 A + 1 B), stores S1 and S2.
#include "DataSet.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/StockPostings.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& StkKind(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

struct StkLine {
    const char* goods;
    const char* quantity;
    const char* ckPrice = "0";
};

class StockPosting : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag) values "
                  "('G', 'g', 'G', 0, 0), ('A', 'a', 'A', 3, 0), ('B', 'b', 'B', 4, 0), ('P', 'p', 'P', 0, 1), "
                  "('Q', 'q', 'Q', 0, 1);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'store 1'), ('S2', 's2', 'store 2');"
                  "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values "
                  "('P', 'A', 2, 10), ('P', 'B', 1, 0), ('Q', 'A', 3, 0), ('Q', 'B', 1, 0)");
    }
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("keeper");
        return s;
    }
    PostingResult audit(const char* module, const QString& no)
    {
        return PostingService(desk()).audit(StkKind(module), no, StepsOf(StkKind(module)));
    }
    PostingResult red(const char* module, const QString& no)
    {
        return PostingService(desk()).red(StkKind(module), no, StepsOf(StkKind(module)));
    }
    PostingResult unAudit(const char* module, const QString& no)
    {
        return PostingService(desk()).unAudit(StkKind(module), no, StepsOf(StkKind(module)));
    }

    void setStock(const char* goods, const char* store, const char* quantity)
    {
        ExecQuery(db(),
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, ?, cast(? as numeric)) "
                  "on conflict (GoodsNo, StoreNo) do update set Quantity = excluded.Quantity",
                  {QString::fromLatin1(goods), QString::fromLatin1(store), QString::fromLatin1(quantity)});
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
    QString stock(const char* goods, const char* store)
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    QString loseQty(const char* goods, const char* store)
    {
        return scalar("select coalesce(sum(LoseQty), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    QString cost(const char* goods)
    {
        return scalar("select CostPrice from JBGoods where GoodsNo = ?", {QString::fromLatin1(goods)});
    }
    QString flag(const char* table, const char* column, const QString& no)
    {
        return scalar(QStringLiteral("select %1 from %2 where OrderNo = ?").arg(QLatin1String(column), QLatin1String(table)),
                      {no});
    }

    // A header with the given columns (all but OrderDate and Operator) and its lines
    // with Quantity, CKPrice and CKAmount = Quantity × CKPrice.
    void document(const char* table, const QString& no, const QList<QPair<QString, QVariant>>& columns,
                  const QList<StkLine>& lines)
    {
        QStringList names{QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("Operator")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("now()"), QStringLiteral("'clerk'")};
        QVariantList values{no};
        for (const auto& [name, value] : columns) {
            names << name;
            marks << QStringLiteral("?");
            values << value;
        }
        ExecQuery(db(), QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), names.join(','), marks.join(',')),
                  values);
        int serial = 0;
        for (const StkLine& l : lines)
            ExecQuery(db(),
                      QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                                     "values (?, ?, ?, cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric) * cast(? as numeric))")
                          .arg(QLatin1String(table)),
                      {no, ++serial, QString::fromLatin1(l.goods), QString::fromLatin1(l.quantity),
                       QString::fromLatin1(l.ckPrice), QString::fromLatin1(l.quantity), QString::fromLatin1(l.ckPrice)});
    }
    void transfer(const QString& no, const char* out, const char* in, const QList<StkLine>& lines)
    {
        document("CKMove", no, {{"OutStoreNo", QString::fromLatin1(out)}, {"InStoreNo", QString::fromLatin1(in)}}, lines);
    }
    void loss(const QString& no, const char* store, const QList<StkLine>& lines)
    {
        document("CKLose", no, {{"StoreNo", QString::fromLatin1(store)}}, lines);
    }
    // An assembly (or dismantling: table CKDepart) of `quantity` of an assembled goods
    // with the component lines given.
    void assembled(const char* table, const QString& no, const char* goods, const char* quantity, const char* ckPrice,
                   const QList<StkLine>& lines)
    {
        document(table, no,
                 {{"StoreNo", QStringLiteral("S1")}, {"GoodsNo", QString::fromLatin1(goods)},
                  {"Quantity", QString::fromLatin1(quantity)}, {"CKPrice", QString::fromLatin1(ckPrice)},
                  {"CKAmount", (D(quantity) * D(ckPrice)).toString()}},
                 lines);
    }
};

// ---- transfer

TEST_F(StockPosting, TransferBeyondTheStockIsRefusedAndMovesNothing)
{
    setStock("G", "S1", "3");
    transfer("T1", "S1", "S2", {{"G", "5"}});
    const PostingResult r = audit("frmCKMove", "T1");
    ASSERT_FALSE(r.ok);
    // The goods and the stock it has, in the words of a delivery short of stock: no
    // failure of the system.
    EXPECT_TRUE(r.text.contains(QStringLiteral("商品\"G\" 的出库数量可能使库存变为负数！该商品当前库存为3"))) << s(r.text);
    EXPECT_FALSE(r.text.contains(QStringLiteral("系统在检查库存时发生错误"))) << s(r.text);
    EXPECT_EQ(stock("G", "S1"), "3");
    EXPECT_EQ(stock("G", "S2"), "0");   // the in-store posting came first and was rolled back
    EXPECT_EQ(flag("CKMove", "CheckFlag", "T1"), "0");
}

TEST_F(StockPosting, TransferAuditReversalAndUnAudit)
{
    setStock("G", "S1", "3");
    transfer("T1", "S1", "S2", {{"G", "2", "5"}});
    ExecPlain(db(), "update CKMoveDetail set Price = 8, Amount = 16; update CKMove set Amount = 16, CKAmount = 10");
    ASSERT_TRUE(audit("frmCKMove", "T1").ok);
    EXPECT_EQ(stock("G", "S1"), "1");
    EXPECT_EQ(stock("G", "S2"), "2");

    const PostingResult r = red("frmCKMove", "T1");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(stock("G", "S1"), "3");
    EXPECT_EQ(stock("G", "S2"), "0");
    EXPECT_EQ(scalar("select Quantity from CKMoveDetail where OrderNo = ?", {r.redNo}), "-2");
    EXPECT_EQ(scalar("select CKAmount from CKMoveDetail where OrderNo = ?", {r.redNo}), "-10");
    EXPECT_EQ(scalar("select Amount from CKMoveDetail where OrderNo = ?", {r.redNo}), "-16");
    EXPECT_EQ(scalar("select Amount::text || ' ' || CKAmount::text || ' ' || CheckFlag || ' ' || RedFlag from CKMove "
                     "where OrderNo = ?",
                     {r.redNo}),
              "-16.00 -10.00 1 1");
    EXPECT_EQ(red("frmCKMove", "T1").text, QStringLiteral("该单已冲红，不能再次冲红。"));
    EXPECT_EQ(unAudit("frmCKMove", "T1").text, QStringLiteral("该单已冲红，不能反审核。"));
    EXPECT_EQ(stock("G", "S1"), "3");

    transfer("T2", "S1", "S2", {{"G", "2"}});
    ASSERT_TRUE(audit("frmCKMove", "T2").ok);
    ASSERT_TRUE(unAudit("frmCKMove", "T2").ok);
    EXPECT_EQ(stock("G", "S1"), "3");
    EXPECT_EQ(stock("G", "S2"), "0");
    EXPECT_EQ(flag("CKMove", "CheckFlag", "T2"), "0");
}

// Un-auditing a transfer whose goods left the in-store meanwhile: refused naming the
// goods and what the in-store holds, the out-store keeps what it had.
TEST_F(StockPosting, TransferUnAuditRefusedWhenTheInStoreSoldTheGoods)
{
    setStock("G", "S1", "3");
    transfer("T1", "S1", "S2", {{"G", "2"}});
    ASSERT_TRUE(audit("frmCKMove", "T1").ok);
    loss("L1", "S2", {{"G", "1"}});
    ASSERT_TRUE(audit("frmCKLose", "L1").ok);
    const PostingResult r = unAudit("frmCKMove", "T1");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.text.contains(QStringLiteral("商品\"G\" 的出库数量可能使库存变为负数！该商品当前库存为1"))) << s(r.text);
    EXPECT_EQ(stock("G", "S1"), "1");
    EXPECT_EQ(stock("G", "S2"), "1");
    EXPECT_EQ(flag("CKMove", "CheckFlag", "T1"), "1");
}

TEST_F(StockPosting, TransferWithinOneStoreIsRefused)
{
    setStock("G", "S1", "3");
    transfer("T1", "S1", "S1", {{"G", "2"}});
    EXPECT_EQ(audit("frmCKMove", "T1").text, QStringLiteral("调出仓库与调入仓库不能相同！"));
    EXPECT_EQ(stock("G", "S1"), "3");
    EXPECT_EQ(flag("CKMove", "CheckFlag", "T1"), "0");
}

// ---- opening stock: the cost comes from the line's CKPrice, not its Price

TEST_F(StockPosting, OpeningStockCostsAndTakesBack)
{
    struct StkOpeningCase {
        const char* name;
        bool reverse;       // red reversal instead of un-audit
        const char* cost;   // after taking the second document back
    };
    // Either way the stock is back where the second document found it, and so is
    // its cost.
    for (const StkOpeningCase& c : {StkOpeningCase{"un-audit", false, "5"}, StkOpeningCase{"red", true, "5"}}) {
        SCOPED_TRACE(c.name);
        ExecPlain(db(), "delete from CKInitStoreDetail; delete from CKInitStore; delete from CKCurrStore;"
                        "update JBGoods set CostPrice = 0 where GoodsNo = 'G'");
        document("CKInitStore", "Q1", {{"StoreNo", QStringLiteral("S1")}}, {{"G", "10", "5"}});
        document("CKInitStore", "Q2", {{"StoreNo", QStringLiteral("S1")}}, {{"G", "10", "7"}});
        ExecPlain(db(), "update CKInitStoreDetail set Price = 99; update CKInitStore set CKAmount = 70 where OrderNo = 'Q2'");
        ASSERT_TRUE(audit("frmInitStoreGoods", "Q1").ok);
        EXPECT_EQ(stock("G", "S1"), "10");
        EXPECT_EQ(cost("G"), "5");
        ASSERT_TRUE(audit("frmInitStoreGoods", "Q2").ok);
        EXPECT_EQ(stock("G", "S1"), "20");
        EXPECT_EQ(cost("G"), "6");
        const PostingResult r = c.reverse ? red("frmInitStoreGoods", "Q2") : unAudit("frmInitStoreGoods", "Q2");
        ASSERT_TRUE(r.ok) << s(r.text);
        EXPECT_EQ(stock("G", "S1"), "10");
        EXPECT_EQ(cost("G"), c.cost);
        if (c.reverse) {
            EXPECT_EQ(scalar("select CKAmount from CKInitStore where OrderNo = ?", {r.redNo}), "-70");
            EXPECT_EQ(red("frmInitStoreGoods", "Q2").text, QStringLiteral("该单已冲红，不能再次冲红。"));
        }
    }
}

TEST_F(StockPosting, OpeningStockWithoutStoreIsRefused)
{
    document("CKInitStore", "Q1", {}, {{"G", "10", "5"}});
    EXPECT_EQ(audit("frmInitStoreGoods", "Q1").text, QStringLiteral("【仓库】不能为空！"));
    EXPECT_EQ(scalar("select count(*) from CKCurrStore"), "0");
    EXPECT_EQ(cost("G"), "0");
}

// ---- other in and out

TEST_F(StockPosting, InOutTypesOfEachDirection)
{
    ExecPlain(db(), "insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag) values (9, 'extra out', 1), (8, 'extra in', 0)");
    for (int direction : {0, 1}) {
        QStringList got;
        for (const InOutType& t : InOutTypes(db(), direction))
            got << t.no + QLatin1Char(' ') + t.name;
        const QSqlDatabase& c = db();
        QStringList expected;
        QSqlQuery q = ExecQuery(c, "select STInOutTypeNo, Name from JBSTInOutType where InOutFlag = ? order by STInOutTypeNo",
                                {direction});
        while (q.next())
            expected << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        EXPECT_EQ(got, expected) << direction;
        EXPECT_TRUE(got.contains(direction == 0 ? QStringLiteral("8 extra in") : QStringLiteral("9 extra out")));
        EXPECT_FALSE(got.contains(direction == 0 ? QStringLiteral("9 extra out") : QStringLiteral("8 extra in")));
    }
    // Seeded names read in the operator's language.
    const int language = TranslationLanguage();
    TranslationLanguage() = 1;
    QStringList english;
    for (const InOutType& t : InOutTypes(db(), 0))
        english << t.name;
    TranslationLanguage() = language;
    EXPECT_TRUE(english.contains(QStringLiteral("Other in"))) << s(english.join('|'));
    EXPECT_FALSE(english.contains(QStringLiteral("其他入库")));
}

TEST_F(StockPosting, OtherInOutMovesByItsDirection)
{
    setStock("G", "S1", "10");
    struct StkDirectionCase {
        const char* no;
        QVariant flag;
        const char* after;   // stock after the audit
    };
    for (const StkDirectionCase& c : {StkDirectionCase{"O1", 0, "14"}, StkDirectionCase{"O2", 1, "6"},
                                      StkDirectionCase{"O3", QVariant(), "10"}, StkDirectionCase{"O4", 7, "10"}}) {
        SCOPED_TRACE(c.no);
        setStock("G", "S1", "10");
        document("CKOtherInOut", c.no, {{"StoreNo", QStringLiteral("S1")}, {"InOutFlag", c.flag}, {"InOutTypeNo", 1}},
                 {{"G", "4"}});
        ASSERT_TRUE(audit("frmCKOtherInOut", c.no).ok);
        EXPECT_EQ(stock("G", "S1"), c.after);
        EXPECT_EQ(flag("CKOtherInOut", "CheckFlag", c.no), "1");
        ASSERT_TRUE(unAudit("frmCKOtherInOut", c.no).ok);
        EXPECT_EQ(stock("G", "S1"), "10");
    }
}

TEST_F(StockPosting, OtherInUnAuditRefusedAfterTheGoodsLeft)
{
    document("CKOtherInOut", "O1", {{"StoreNo", QStringLiteral("S1")}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {{"G", "5"}});
    ASSERT_TRUE(audit("frmCKOtherInOut", "O1").ok);
    loss("L1", "S1", {{"G", "3"}});
    ASSERT_TRUE(audit("frmCKLose", "L1").ok);
    EXPECT_EQ(stock("G", "S1"), "2");
    const PostingResult r = unAudit("frmCKOtherInOut", "O1");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.text.contains(QStringLiteral("的出库数量可能使库存变为负数！该商品当前库存为2"))) << s(r.text);
    EXPECT_EQ(stock("G", "S1"), "2");
    EXPECT_EQ(flag("CKOtherInOut", "CheckFlag", "O1"), "1");
    // Reversed: its red copy takes the 5 out as well, and is refused the same way.
    EXPECT_FALSE(red("frmCKOtherInOut", "O1").ok);
    EXPECT_EQ(scalar("select count(*) from CKOtherInOut"), "1");
}

// ---- assembly

TEST_F(StockPosting, ComponentsFilledAndScaled)
{
    DataSet lines;
    lines.open(db(), "select d.*, g.GoodsCode, g.GoodsName, g.BaseUnit, g.Model, g.BarCode from CKCombineDetail d "
                     "left join JBGoods g on g.GoodsNo = d.GoodsNo where 1 = 2");
    const DocumentKind& assembly = StkKind("frmCKCombine");
    EXPECT_EQ(ProductStoreHint(assembly, QString()), QStringLiteral("请选择【组装仓库】"));
    EXPECT_EQ(ProductStoreHint(StkKind("frmCKDepart"), QString()), QStringLiteral("请选择【拆卸仓库】"));
    EXPECT_EQ(ProductStoreHint(assembly, QStringLiteral("S1")), QString());
    FillComponents(db(), "P", "", 1, lines);
    EXPECT_TRUE(lines.isEmpty());

    auto show = [&] {
        QStringList rows;
        for (int r = 0; r < lines.recordCount(); ++r)
            rows << lines.valueAt(r, lines.fieldIndex("GoodsCode")).toString() + QLatin1Char(' ')
                        + Decimal::fromVariant(lines.valueAt(r, lines.fieldIndex("Quantity"))).normalized().toNormalizedString()
                        + QLatin1Char(' ')
                        + Decimal::fromVariant(lines.valueAt(r, lines.fieldIndex("CKAmount"))).normalized().toNormalizedString();
        return rows.join(QStringLiteral(", "));
    };
    FillComponents(db(), "P", "S1", 1, lines);
    EXPECT_EQ(show(), "a 2 6, b 1 4");
    EXPECT_EQ(AssemblyCostPrice(lines, 1), D("10"));

    struct StkScaleCase {
        int from, to;
        const char* lines;
        const char* costPrice;
    };
    for (const StkScaleCase& c : {StkScaleCase{1, 5, "a 10 30, b 5 20", "10"}, StkScaleCase{5, 2, "a 4 12, b 2 8", "10"},
                                  StkScaleCase{2, 0, "a 0 0, b 0 0", "0"}, StkScaleCase{0, 3, "a 0 0, b 0 0", "0"}}) {
        ScaleComponents(lines, c.from, c.to);
        EXPECT_EQ(show(), c.lines) << c.from << " -> " << c.to;
        EXPECT_EQ(AssemblyCostPrice(lines, c.to), D(c.costPrice)) << c.to;
        EXPECT_EQ(ProductQuantityHint(c.to), c.to == 0 ? QStringLiteral("【成品数量】不能为0") : QString());
    }
    // Choosing the goods again starts from its bill of materials.
    FillComponents(db(), "P", "S1", 5, lines);
    EXPECT_EQ(show(), "a 10 30, b 5 20");
    EXPECT_EQ(AssemblyCostPrice(lines, 5), D("10"));
    // The goods number is bound, whatever it holds.
    for (const QString& hostile : testsupport::InjectionStrings()) {
        FillComponents(db(), hostile, "S1", 1, lines);
        EXPECT_TRUE(lines.isEmpty()) << s(hostile);
    }
    EXPECT_EQ(scalar("select count(*) from JBUser"), "1");
}

TEST_F(StockPosting, AssemblyAuditCostsTheGoodsAtItsComponents)
{
    setStock("A", "S1", "10");
    setStock("B", "S1", "5");
    assembled("CKCombine", "Z1", "P", "5", "10", {{"A", "10", "3"}, {"B", "5", "4"}});
    ASSERT_TRUE(audit("frmCKCombine", "Z1").ok);
    EXPECT_EQ(stock("A", "S1"), "0");
    EXPECT_EQ(stock("B", "S1"), "0");
    EXPECT_EQ(stock("P", "S1"), "5");
    EXPECT_EQ(cost("P"), "10");

    const PostingResult r = red("frmCKCombine", "Z1");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(stock("A", "S1"), "10");
    EXPECT_EQ(stock("B", "S1"), "5");
    EXPECT_EQ(stock("P", "S1"), "0");
    EXPECT_EQ(scalar("select Quantity::text || ' ' || CKAmount::text from CKCombine where OrderNo = ?", {r.redNo}),
              "-5.0000 -50.00");
}

TEST_F(StockPosting, AssemblyShortOfAComponentKeepsTheGoodsAsItWas)
{
    setStock("A", "S1", "9");
    setStock("B", "S1", "5");
    assembled("CKCombine", "Z1", "P", "5", "10", {{"A", "10", "3"}, {"B", "5", "4"}});
    const PostingResult r = audit("frmCKCombine", "Z1");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.text.contains(QStringLiteral("商品\"A\" 的出库数量可能使库存变为负数！该商品当前库存为9"))) << s(r.text);
    EXPECT_EQ(stock("P", "S1"), "0");
    EXPECT_EQ(cost("P"), "0");
    EXPECT_EQ(stock("A", "S1"), "9");
    EXPECT_EQ(stock("B", "S1"), "5");
}

// The assembled goods follow the negative-stock option: once some of it has left the
// store, the un-audit cannot take all of it out again.
TEST_F(StockPosting, AssemblyUnAuditRefusedAfterTheGoodsLeft)
{
    setStock("A", "S1", "10");
    setStock("B", "S1", "5");
    assembled("CKCombine", "Z1", "P", "5", "10", {{"A", "10", "3"}, {"B", "5", "4"}});
    ASSERT_TRUE(audit("frmCKCombine", "Z1").ok);
    loss("L1", "S1", {{"P", "3"}});
    ASSERT_TRUE(audit("frmCKLose", "L1").ok);
    struct StkTakeBackCase {
        const char* name;
        bool reverse;
    };
    for (const StkTakeBackCase& c : {StkTakeBackCase{"un-audit", false}, StkTakeBackCase{"red", true}}) {
        const PostingResult r = c.reverse ? red("frmCKCombine", "Z1") : unAudit("frmCKCombine", "Z1");
        ASSERT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.text.contains(QStringLiteral("商品\"P\" 的出库数量可能使库存变为负数！该商品当前库存为2"))) << s(r.text);
        EXPECT_EQ(stock("P", "S1"), "2") << c.name;
        EXPECT_EQ(stock("A", "S1"), "0") << c.name;
        EXPECT_EQ(cost("P"), "10") << c.name;
        EXPECT_EQ(flag("CKCombine", "CheckFlag", "Z1"), "1") << c.name;
    }
    ASSERT_TRUE(unAudit("frmCKLose", "L1").ok);
    ASSERT_TRUE(unAudit("frmCKCombine", "Z1").ok);
    EXPECT_EQ(stock("P", "S1"), "0");
    EXPECT_EQ(stock("A", "S1"), "10");
    EXPECT_EQ(stock("B", "S1"), "5");
}

// ---- dismantling

TEST_F(StockPosting, DismantlingGivesTheComponentsBackWithoutCost)
{
    ExecPlain(db(), "update JBGoods set CostPrice = 20 where GoodsNo = 'Q'");
    setStock("Q", "S1", "2");
    assembled("CKDepart", "C1", "Q", "2", "13", {{"A", "6", "3"}, {"B", "2", "4"}});
    ASSERT_TRUE(audit("frmCKDepart", "C1").ok);
    EXPECT_EQ(stock("Q", "S1"), "0");
    EXPECT_EQ(stock("A", "S1"), "6");
    EXPECT_EQ(stock("B", "S1"), "2");
    EXPECT_EQ(cost("Q"), "20");
    EXPECT_EQ(cost("A"), "3");
    EXPECT_EQ(cost("B"), "4");
    struct StkBackCase {
        const char* name;
        bool reverse;
    };
    for (const StkBackCase& c : {StkBackCase{"un-audit", false}, StkBackCase{"red", true}}) {
        SCOPED_TRACE(c.name);
        if (c.reverse) {
            ASSERT_TRUE(audit("frmCKDepart", "C1").ok);
        }
        const PostingResult r = c.reverse ? red("frmCKDepart", "C1") : unAudit("frmCKDepart", "C1");
        ASSERT_TRUE(r.ok) << s(r.text);
        EXPECT_EQ(stock("Q", "S1"), "2");
        EXPECT_EQ(stock("A", "S1"), "0");
        EXPECT_EQ(stock("B", "S1"), "0");
        EXPECT_EQ(cost("Q"), "20");
    }
}

TEST_F(StockPosting, DismantlingMoreThanTheStockAddsNoComponent)
{
    setStock("Q", "S1", "1");
    assembled("CKDepart", "C1", "Q", "2", "13", {{"A", "6", "3"}, {"B", "2", "4"}});
    const PostingResult r = audit("frmCKDepart", "C1");
    ASSERT_FALSE(r.ok);
    // The goods and the stock it has, as a transfer short of stock says.
    EXPECT_TRUE(r.text.contains(QStringLiteral("商品\"Q\" 的出库数量可能使库存变为负数！该商品当前库存为1"))) << s(r.text);
    EXPECT_FALSE(r.text.contains(QStringLiteral("系统在检查库存时发生错误"))) << s(r.text);
    EXPECT_EQ(stock("Q", "S1"), "1");
    EXPECT_EQ(stock("A", "S1"), "0");
    EXPECT_EQ(stock("B", "S1"), "0");
}

// ---- loss

TEST_F(StockPosting, LossRaisesTheLossTotalAndTakesItBack)
{
    struct StkLossCase {
        const char* name;
        bool reverse;
        const char* afterText;   // what un-auditing the document afterwards answers
    };
    for (const StkLossCase& c : {StkLossCase{"un-audit", false, "该单未审核，不能反审核。"},
                                 StkLossCase{"red", true, "该单已冲红，不能反审核。"}}) {
        SCOPED_TRACE(c.name);
        const QString no = QString::fromLatin1(c.name);
        setStock("G", "S1", "10");
        loss(no, "S1", {{"G", "3"}});
        ASSERT_TRUE(audit("frmCKLose", no).ok);
        EXPECT_EQ(stock("G", "S1"), "7");
        EXPECT_EQ(loseQty("G", "S1"), "3");
        const PostingResult r = c.reverse ? red("frmCKLose", no) : unAudit("frmCKLose", no);
        ASSERT_TRUE(r.ok) << s(r.text);
        EXPECT_EQ(stock("G", "S1"), "10");
        EXPECT_EQ(loseQty("G", "S1"), "0");
        EXPECT_EQ(unAudit("frmCKLose", no).text, QString::fromUtf8(c.afterText));
    }
}

TEST_F(StockPosting, LossBeyondTheStockKeepsTheTotal)
{
    setStock("G", "S1", "2");
    loss("L1", "S1", {{"G", "3"}});
    const PostingResult r = audit("frmCKLose", "L1");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.text.contains(QStringLiteral("该商品当前库存为2"))) << s(r.text);
    EXPECT_EQ(stock("G", "S1"), "2");
    EXPECT_EQ(loseQty("G", "S1"), "0");
}

TEST_F(StockPosting, LossTotalCreatesAMissingStockRowAndBindsTheStore)
{
    EXPECT_EQ(scalar("select P_AddLoseQty('G', 'S2', 4)"), "4");
    EXPECT_EQ(scalar("select Quantity::text || ' ' || LoseQty::text from CKCurrStore where GoodsNo = 'G' and StoreNo = 'S2'"),
              "0.0000 4.0000");
    EXPECT_EQ(scalar("select P_AddLoseQty('G', 'S2', -1)"), "3");

    // A store number holding quotes is a value like any other.
    const QString store = QStringLiteral("S'1 or '1'='1");
    ExecQuery(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values (?, 'q', 'quoted')", {store});
    ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', ?, 5)", {store});
    ExecQuery(db(), "insert into CKLose (OrderNo, OrderDate, StoreNo) values ('L1', now(), ?)", {store});
    ExecPlain(db(), "insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('L1', 1, 'G', 2)");
    ASSERT_TRUE(audit("frmCKLose", "L1").ok);
    EXPECT_EQ(scalar("select LoseQty from CKCurrStore where StoreNo = ?", {store}), "2");
    EXPECT_EQ(scalar("select coalesce(sum(LoseQty), 0) from CKCurrStore where StoreNo <> ?", {store}), "3");
}

TEST_F(StockPosting, LossWithoutStoreIsRefused)
{
    loss("L1", "", {{"G", "3"}});
    ExecPlain(db(), "update CKLose set StoreNo = null");
    EXPECT_EQ(audit("frmCKLose", "L1").text, QStringLiteral("【仓库】不能为空！"));
    EXPECT_EQ(scalar("select count(*) from CKCurrStore"), "0");
}

// The document overview counts unaudited stock documents under their type names,
// beside the documents it listed before.
TEST_F(StockPosting, OverviewCountsStockDocuments)
{
    transfer("T1", "S1", "S2", {{"G", "1"}});
    loss("L1", "S1", {{"G", "1"}});
    assembled("CKCombine", "Z1", "P", "1", "10", {{"A", "2", "3"}});
    assembled("CKDepart", "C1", "Q", "1", "10", {{"A", "3", "3"}});
    document("CKOtherInOut", "O1", {{"StoreNo", QStringLiteral("S1")}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {{"G", "1"}});
    document("CKInitStore", "Q1", {{"StoreNo", QStringLiteral("S1")}}, {{"G", "1"}});
    ExecPlain(db(), "update CKLose set CheckFlag = 1");
    QStringList got;
    QSqlQuery q = ExecQuery(db(), "select OrderType || ' ' || OrderNo from V_JXCAllOrder where coalesce(CheckFlag, 0) = 0 "
                                  "order by 1");
    while (q.next())
        got << q.value(0).toString();
    EXPECT_EQ(got.join(QStringLiteral(", ")), QStringLiteral("其他收发货单 O1, 拆卸单 C1, 期初库存商品录入单 Q1, 组装单 Z1, 调拨单 T1"));
}

// ---- the checks before saving

TEST_F(StockPosting, ChecksBeforeSaving)
{
    struct StkCheckCase {
        const char* module;
        const char* table;
        QList<QPair<QString, QVariant>> header;
        bool withLine;
        const char* expected;
    };
    const QVariant today = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    const QList<StkCheckCase> cases = {
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}, {"InStoreNo", "S2"}}, true, ""},
        {"frmCKMove", "CKMove", {{"OrderDate", QVariant()}, {"OutStoreNo", "S1"}, {"InStoreNo", "S2"}}, true,
         "开单日期不能为空！"},
        {"frmCKMove", "CKMove", {{"InStoreNo", "S2"}}, true, "【调出仓库】不能为空！"},
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}}, true, "【调入仓库】不能为空！"},
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}, {"InStoreNo", "S1"}}, true, "调出仓库与调入仓库不能相同！"},
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}, {"InStoreNo", "S2"}}, false, "单据明细不能为空！"},
        {"frmInitStoreGoods", "CKInitStore", {{"StoreNo", "S1"}}, true, ""},
        {"frmInitStoreGoods", "CKInitStore", {}, true, "【仓库】不能为空！"},
        {"frmCKLose", "CKLose", {}, true, "【仓库】不能为空！"},
        {"frmCKLose", "CKLose", {{"StoreNo", "S1"}}, false, "单据明细不能为空！"},
        {"frmCKOtherInOut", "CKOtherInOut", {{"InOutFlag", 1}, {"InOutTypeNo", 2}, {"StoreNo", "S1"}}, true, ""},
        {"frmCKOtherInOut", "CKOtherInOut", {{"InOutTypeNo", 2}, {"StoreNo", "S1"}}, true, "【出入库类型】不能为空！"},
        {"frmCKOtherInOut", "CKOtherInOut", {{"InOutFlag", 0}, {"StoreNo", "S1"}}, true, "【收发货类型】不能为空！"},
        {"frmCKOtherInOut", "CKOtherInOut", {{"InOutFlag", 0}, {"InOutTypeNo", 1}}, true, "【仓库】不能为空！"},
        {"frmCKCombine", "CKCombine", {{"StoreNo", "S1"}, {"GoodsNo", "P"}, {"Quantity", 2}}, true, ""},
        {"frmCKCombine", "CKCombine", {{"GoodsNo", "P"}, {"Quantity", 2}}, true, "【组装仓库】不能为空！"},
        {"frmCKCombine", "CKCombine", {{"StoreNo", "S1"}, {"Quantity", 2}}, true, "【组装商品】不能为空！"},
        {"frmCKCombine", "CKCombine", {{"StoreNo", "S1"}, {"GoodsNo", "P"}, {"Quantity", QVariant()}}, true,
         "【组装数量】不能为空！"},
        {"frmCKCombine", "CKCombine", {{"StoreNo", "S1"}, {"GoodsNo", "P"}, {"Quantity", 0}}, true, "【成品数量】不能为0"},
        {"frmCKDepart", "CKDepart", {{"GoodsNo", "Q"}, {"Quantity", 2}}, true, "【拆卸仓库】不能为空！"},
        {"frmCKDepart", "CKDepart", {{"StoreNo", "S1"}, {"Quantity", 2}}, true, "【拆卸商品】不能为空！"},
        {"frmCKDepart", "CKDepart", {{"StoreNo", "S1"}, {"GoodsNo", "Q"}, {"Quantity", QVariant()}}, true,
         "【拆卸数量】不能为空！"},
        {"frmCKDepart", "CKDepart", {{"StoreNo", "S1"}, {"GoodsNo", "Q"}, {"Quantity", 2}}, false, "单据明细不能为空！"},
    };
    for (const StkCheckCase& c : cases) {
        DataSet header;
        header.open(db(), QStringLiteral("select * from %1 where 1 = 2").arg(QLatin1String(c.table)));
        header.append();
        header.setValue("OrderDate", today);
        for (const auto& [field, value] : c.header)
            header.setValue(field, value);
        header.post();
        // Lines padded with blank rows as the window holds them.
        DataSet lines;
        lines.open(db(), QStringLiteral("select * from %1Detail where 1 = 2").arg(QLatin1String(c.table)));
        for (int i = 0; i < 3; ++i) {
            lines.append();
            lines.setValue("SerialNo", i + 1);
            if (c.withLine && i == 1) {
                lines.setValue("GoodsNo", "G");
                lines.setValue("Quantity", 1);
            }
            lines.post();
        }
        EXPECT_EQ(DocumentSaveRefusal(StkKind(c.module), header, lines), QString::fromUtf8(c.expected))
            << c.module << " " << c.expected;
    }
}

} // namespace
