// The stock-taking by store over a fresh account set with negative stock refused:
// the audit posts each line's difference into the header's store and stamps EndTime,
// the un-audit takes it out again; a full count appends the goods of the store that
// were not counted, in the same transaction as the posting, so a refused audit keeps
// nothing; the line rules (difference, value, unit) and the duplicate search.
#include "DataSet.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/StockTaking.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& StTakeKind()
{
    return *FindDocumentKind(QStringLiteral("frmCKCheck"));
}

struct StTakeLine {
    const char* goods;
    const char* book;
    const char* counted;
};

class StockTaking : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // Costs: X 2, Y 3, Z 4, W 5 (W lives in the other store).
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                  "('X', 'x', 'X', 2, 'pc'), ('Y', 'y', 'Y', 3, 'pc'), ('Z', 'z', 'Z', 4, 'kg'), ('W', 'w', 'W', 5, 'pc');"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'store 1'), ('S2', 's2', 'store 2')");
    }
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("keeper");
        return s;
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
    QString stock(const char* goods, const char* store = "S1")
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    // A saved stock-taking of store with the lines (difference and value computed at
    // the goods' cost); BeginTime "2026-01-01 00:00:00", Amount their sum.
    void document(const QString& no, const char* store, const QList<StTakeLine>& lines)
    {
        ExecQuery(db(),
                  "insert into CKCheck (OrderNo, OrderDate, Operator, StoreNo, BeginTime) "
                  "values (?, now(), 'clerk', nullif(?, ''), '2026-01-01 00:00:00')",
                  {no, QString::fromLatin1(store)});
        int serial = 0;
        for (const StTakeLine& l : lines)
            ExecQuery(db(),
                      "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, "
                      "CKPrice, CKAmount, Unit, UnitRate, UnitQuantity) "
                      "select ?, ?, g.GoodsNo, cast(? as numeric), cast(? as numeric), cast(? as numeric) - cast(? as numeric), "
                      "g.CostPrice, (cast(? as numeric) - cast(? as numeric)) * g.CostPrice, g.BaseUnit, 1, cast(? as numeric) "
                      "from JBGoods g where g.GoodsNo = ?",
                      {no, ++serial, QString::fromLatin1(l.book), QString::fromLatin1(l.counted),
                       QString::fromLatin1(l.counted), QString::fromLatin1(l.book), QString::fromLatin1(l.counted),
                       QString::fromLatin1(l.book), QString::fromLatin1(l.counted), QString::fromLatin1(l.goods)});
        ExecQuery(db(),
                  "update CKCheck set Amount = (select coalesce(sum(CKAmount), 0) from CKCheckDetail where OrderNo = ?) "
                  "where OrderNo = ?",
                  {no, no});
    }
    // "goods book counted difference value" per line, in line order.
    QString lines(const QString& no)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(),
                                "select GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount from CKCheckDetail "
                                "where OrderNo = ? order by SerialNo",
                                {no});
        while (q.next()) {
            QStringList v{q.value(0).toString()};
            for (int i = 1; i < 6; ++i)
                v << Decimal::fromVariant(q.value(i)).normalized().toNormalizedString();
            out << v.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral(" | "));
    }
    QString header(const QString& no, const char* column)
    {
        return scalar(QStringLiteral("select %1 from CKCheck where OrderNo = ?").arg(QLatin1String(column)), {no});
    }
};

const QRegularExpression kStTakeTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

// ---------------------------------------------------------------- audit and un-audit

TEST_F(StockTaking, CountedLessLowersTheStockAndUnAuditRaisesItAgain)
{
    setStock("X", "S1", "10");
    document("PD-1", "S1", {{"X", "10", "8"}});
    EXPECT_EQ(s(lines("PD-1")), "X 10 8 -2 2 -4");

    const StockTakingAudit a = AuditStockTaking(desk(), StTakeKind(), "PD-1", CountMethod::Partial);
    ASSERT_TRUE(a.ok) << s(a.text);
    EXPECT_EQ(a.addedLines, 0);
    EXPECT_EQ(s(stock("X")), "8");
    EXPECT_EQ(s(header("PD-1", "CheckFlag")), "1");
    EXPECT_EQ(s(header("PD-1", "CheckMan")), "keeper");
    EXPECT_EQ(s(header("PD-1", "Amount")), "-4");
    EXPECT_TRUE(kStTakeTime.match(header("PD-1", "EndTime")).hasMatch()) << s(header("PD-1", "EndTime"));
    EXPECT_NE(s(header("PD-1", "BeginTime")), "2026-01-01 00:00:00");   // restamped by the audit
    EXPECT_TRUE(kStTakeTime.match(header("PD-1", "BeginTime")).hasMatch());

    // A second audit is refused and posts nothing.
    const StockTakingAudit again = AuditStockTaking(desk(), StTakeKind(), "PD-1", CountMethod::Full);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(s(again.text), s(TranslateText(QStringLiteral("该单已审核，不能再次审核。"))));
    EXPECT_EQ(s(stock("X")), "8");

    const StockTakingAudit u = UnAuditStockTaking(desk(), StTakeKind(), "PD-1");
    ASSERT_TRUE(u.ok) << s(u.text);
    EXPECT_EQ(s(stock("X")), "10");
    EXPECT_EQ(s(header("PD-1", "CheckFlag")), "0");
    EXPECT_EQ(s(header("PD-1", "EndTime")), "null");
}

// Full and partial count of a store holding X 5 (counted), Y 0 and Z −3 (not
// counted); W in the other store is never touched.
struct StTakeMethodCase {
    CountMethod method;
    const char* lines;
    int added;
    const char* y;
    const char* z;
    const char* amount;
    bool unAuditOk;   // taking Z's +3 out again would leave it at −3
    const char* zAfterUnAudit;
};

class StockTakingMethod : public StockTaking, public ::testing::WithParamInterface<StTakeMethodCase> {};

TEST_P(StockTakingMethod, UncountedGoodsFollowTheMethod)
{
    const StTakeMethodCase& c = GetParam();
    setStock("X", "S1", "5");
    setStock("Y", "S1", "0");
    setStock("Z", "S1", "-3");
    setStock("W", "S2", "4");
    document("PD-2", "S1", {{"X", "5", "5"}});

    const StockTakingAudit a = AuditStockTaking(desk(), StTakeKind(), "PD-2", c.method);
    ASSERT_TRUE(a.ok) << s(a.text);
    EXPECT_EQ(a.addedLines, c.added);
    EXPECT_EQ(s(lines("PD-2")), c.lines);
    EXPECT_EQ(s(stock("X")), "5");
    EXPECT_EQ(s(stock("Y")), c.y);
    EXPECT_EQ(s(stock("Z")), c.z);
    EXPECT_EQ(s(stock("W", "S2")), "4");
    EXPECT_EQ(s(header("PD-2", "Amount")), c.amount);

    // The un-audit takes the differences out again under the negative-stock rule; the
    // appended lines stay either way.
    const StockTakingAudit u = UnAuditStockTaking(desk(), StTakeKind(), "PD-2");
    EXPECT_EQ(u.ok, c.unAuditOk) << s(u.text);
    EXPECT_EQ(s(stock("Z")), c.zAfterUnAudit);
    EXPECT_EQ(s(header("PD-2", "CheckFlag")), c.unAuditOk ? "0" : "1");
    EXPECT_EQ(s(lines("PD-2")), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, StockTakingMethod,
    ::testing::Values(StTakeMethodCase{CountMethod::Partial, "X 5 5 0 2 0", 0, "0", "-3", "0", true, "-3"},
                      StTakeMethodCase{CountMethod::Full, "X 5 5 0 2 0 | Y 0 0 0 3 0 | Z -3 0 3 4 12", 2, "0", "0", "12",
                                       false, "0"}));

TEST_F(StockTaking, RefusedFullCountLeavesTheStoredDocumentAsItWas)
{
    // The book was 10 when X was counted, but 5 are left now: taking 10 out is refused.
    setStock("X", "S1", "5");
    setStock("Y", "S1", "2");
    document("PD-3", "S1", {{"X", "10", "0"}});
    const QString before = lines("PD-3");

    const StockTakingAudit a = AuditStockTaking(desk(), StTakeKind(), "PD-3", CountMethod::Full);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.contains(QStringLiteral("X"))) << s(a.text);
    EXPECT_EQ(a.addedLines, 0);
    EXPECT_EQ(s(lines("PD-3")), s(before));   // Y's line was not kept
    EXPECT_EQ(s(header("PD-3", "BeginTime")), "2026-01-01 00:00:00");
    EXPECT_EQ(s(header("PD-3", "Amount")), "-20");
    EXPECT_EQ(s(header("PD-3", "CheckFlag")), "0");
    EXPECT_EQ(s(header("PD-3", "EndTime")), "null");
    EXPECT_EQ(s(stock("X")), "5");
    EXPECT_EQ(s(stock("Y")), "2");
}

struct StTakeRefusalCase {
    const char* name;
    const char* store;
    const char* orderNo;
    const char* text;
};

class StockTakingRefusals : public StockTaking, public ::testing::WithParamInterface<StTakeRefusalCase> {};

TEST_P(StockTakingRefusals, NothingIsPosted)
{
    const StTakeRefusalCase& c = GetParam();
    setStock("X", "S1", "5");
    setStock("Y", "S1", "1");
    document("PD-4", c.store, {{"X", "5", "4"}});
    const StockTakingAudit a = AuditStockTaking(desk(), StTakeKind(), QString::fromUtf8(c.orderNo), CountMethod::Full);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(s(a.text), s(TranslateText(QString::fromUtf8(c.text))));
    EXPECT_EQ(s(stock("X")), "5");
    EXPECT_EQ(s(lines("PD-4")), "X 5 4 -1 2 -2");
    EXPECT_EQ(s(header("PD-4", "CheckFlag")), "0");
}

INSTANTIATE_TEST_SUITE_P(Refusals, StockTakingRefusals,
                         ::testing::Values(StTakeRefusalCase{"no store", "", "PD-4", "【盘点仓库】不能为空！"},
                                           StTakeRefusalCase{"no document", "S1", "PD-404", "空单不能审核！"}),
                         [](const auto& info) {
                             return std::string(info.param.name) == "no store" ? "NoStore" : "NoDocument";
                         });

TEST_F(StockTaking, RedReversalIsRefusedAndWritesNothing)
{
    setStock("X", "S1", "10");
    document("PD-5", "S1", {{"X", "10", "8"}});
    ASSERT_TRUE(AuditStockTaking(desk(), StTakeKind(), "PD-5", CountMethod::Partial).ok);
    const PostingResult r = PostingService(desk()).red(StTakeKind(), "PD-5", StockTakingSteps());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(s(r.text), s(TranslateText(QStringLiteral("盘点单不能冲红。"))));
    EXPECT_EQ(s(scalar("select count(*) from CKCheck")), "1");
    EXPECT_EQ(s(header("PD-5", "HasRed")), "0");
    EXPECT_EQ(s(stock("X")), "8");
}

TEST_F(StockTaking, HostileNumbersAreRefusedAsUnknownDocuments)
{
    setStock("X", "S1", "5");
    document("PD-6", "S1", {{"X", "5", "4"}});
    for (const QString& hostile : testsupport::InjectionStrings()) {
        const StockTakingAudit a = AuditStockTaking(desk(), StTakeKind(), hostile, CountMethod::Full);
        EXPECT_FALSE(a.ok) << s(hostile);
        EXPECT_EQ(s(a.text), s(TranslateText(QStringLiteral("空单不能审核！")))) << s(hostile);
    }
    EXPECT_EQ(s(lines("PD-6")), "X 5 4 -1 2 -2");
    EXPECT_EQ(s(stock("X")), "5");
    EXPECT_EQ(s(header("PD-6", "CheckFlag")), "0");
}

TEST_F(StockTaking, ServerTimeTextHasTheStoredForm)
{
    EXPECT_TRUE(kStTakeTime.match(StockTakingTimeText(db())).hasMatch()) << s(StockTakingTimeText(db()));
}

// ---------------------------------------------------------------- line rules

void StTakeLines(DataSet& lines)
{
    lines.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("AccountQuantity"), FieldKind::Decimal, 18, 4);
    lines.addField(QStringLiteral("RealQuantity"), FieldKind::Decimal, 18, 4);
    lines.addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 4);
    lines.addField(QStringLiteral("CKPrice"), FieldKind::Decimal, 18, 6);
    lines.addField(QStringLiteral("CKAmount"), FieldKind::Decimal, 18, 2);
    lines.addField(QStringLiteral("Unit"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("UnitRate"), FieldKind::Decimal, 18, 6);
    lines.addField(QStringLiteral("UnitQuantity"), FieldKind::Decimal, 18, 4);
    lines.addField(QStringLiteral("MixUnit"), FieldKind::Text, 50);
    lines.addField(QStringLiteral("BigUnitQty"), FieldKind::Decimal, 18, 4);
    lines.createDataSet();
}

QString StTakeValue(const DataSet& lines, const char* field)
{
    const QVariant v = lines.value(QLatin1String(field));
    if (v.isNull())
        return QStringLiteral("null");
    if (lines.fieldDef(lines.fieldIndex(QLatin1String(field))).kind == FieldKind::Text)
        return v.toString();
    return Decimal::fromVariant(v).normalized().toNormalizedString();
}

struct StTakeCountCase {
    const char* name;
    const char* book;
    const char* counted;
    const char* rate;
    bool typed;
    const char* difference;
    const char* value;
    const char* unitQuantity;
    const char* mixUnit;
};
// A failing case names itself.
void PrintTo(const StTakeCountCase& c, std::ostream* os) { *os << c.name; }

class StockTakingCount : public ::testing::TestWithParam<StTakeCountCase> {};

TEST_P(StockTakingCount, DifferenceValueAndUnitQuantity)
{
    const StTakeCountCase& c = GetParam();
    DataSet lines;
    StTakeLines(lines);
    lines.append();
    lines.setValue(QStringLiteral("GoodsNo"), QStringLiteral("X"));
    lines.setValue(QStringLiteral("AccountQuantity"), Decimal::fromString(QString::fromLatin1(c.book)).toVariant());
    lines.setValue(QStringLiteral("RealQuantity"), Decimal::fromString(QString::fromLatin1(c.counted)).toVariant());
    lines.setValue(QStringLiteral("CKPrice"), Decimal(5).toVariant());
    lines.setValue(QStringLiteral("Unit"), QStringLiteral("box"));
    lines.setValue(QStringLiteral("UnitRate"), Decimal::fromString(QString::fromLatin1(c.rate)).toVariant());
    lines.setValue(QStringLiteral("UnitQuantity"), Decimal(7).toVariant());
    StockTakingCountLine(lines, c.typed);
    EXPECT_EQ(s(StTakeValue(lines, "Quantity")), c.difference);
    EXPECT_EQ(s(StTakeValue(lines, "CKAmount")), c.value);
    EXPECT_EQ(s(StTakeValue(lines, "UnitQuantity")), c.unitQuantity);
    EXPECT_EQ(s(StTakeValue(lines, "MixUnit")), c.mixUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StockTakingCount,
    ::testing::Values(StTakeCountCase{"less", "10", "8", "1", true, "-2", "-10", "8", "8box"},
                      StTakeCountCase{"none", "10", "0", "1", true, "-10", "-50", "0", "0box"},
                      StTakeCountCase{"more", "-3", "0", "1", true, "3", "15", "0", "0box"},
                      StTakeCountCase{"bigunit", "25", "20", "0.1", true, "-5", "-25", "2", "2box"},
                      StTakeCountCase{"notTyped", "10", "8", "0.1", false, "-2", "-10", "7", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StTakeUnitCase {
    const char* name;
    const char* unit;
    const char* lineBigQty;
    const char* rate;
    const char* unitQuantity;
    const char* mixUnit;
};
// A failing case names itself.
void PrintTo(const StTakeUnitCase& c, std::ostream* os) { *os << c.name; }

class StockTakingUnit : public ::testing::TestWithParam<StTakeUnitCase> {};

TEST_P(StockTakingUnit, RateAndUnitQuantityFollowTheUnit)
{
    const StTakeUnitCase& c = GetParam();
    StockTakingUnits units;
    units.found = true;
    units.baseUnit = QStringLiteral("pc");
    units.smallUnit = QStringLiteral("half");
    units.bigUnit = QStringLiteral("box");
    units.smallUnitQty = Decimal(2);
    units.bigUnitQty = Decimal(10);
    DataSet lines;
    StTakeLines(lines);
    lines.append();
    lines.setValue(QStringLiteral("GoodsNo"), QStringLiteral("X"));
    lines.setValue(QStringLiteral("RealQuantity"), Decimal(20).toVariant());
    lines.setValue(QStringLiteral("UnitRate"), Decimal(9).toVariant());
    lines.setValue(QStringLiteral("UnitQuantity"), Decimal(9).toVariant());
    lines.setValue(QStringLiteral("BigUnitQty"), Decimal::fromString(QString::fromLatin1(c.lineBigQty)).toVariant());
    lines.setValue(QStringLiteral("Unit"), QString::fromUtf8(c.unit));
    StockTakingUnitChosen(lines, units);
    EXPECT_EQ(s(StTakeValue(lines, "UnitRate")), c.rate);
    EXPECT_EQ(s(StTakeValue(lines, "UnitQuantity")), c.unitQuantity);
    EXPECT_EQ(s(StTakeValue(lines, "MixUnit")), c.mixUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Units, StockTakingUnit,
    ::testing::Values(StTakeUnitCase{"base", "pc", "10", "1", "20", "20pc"},
                      StTakeUnitCase{"small", "half", "10", "2", "40", "40half"},
                      StTakeUnitCase{"big", "box", "10", "0.1", "2", "2box"},
                      // Without the line's content the big unit changes nothing.
                      StTakeUnitCase{"bigWithoutContent", "box", "0", "9", "9", "null"},
                      StTakeUnitCase{"unknown", "crate", "10", "9", "9", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StockTakingLines, TheOtherLineOfTheSameGoodsIsFound)
{
    DataSet lines;
    StTakeLines(lines);
    for (const char* g : {"X", "Y", "", "", "X"}) {
        lines.append();
        lines.setValue(QStringLiteral("GoodsNo"), *g ? QVariant(QString::fromLatin1(g)) : QVariant());
        lines.post();
    }
    EXPECT_EQ(StockTakingDuplicateLine(lines, 4), 0);
    EXPECT_EQ(StockTakingDuplicateLine(lines, 0), 4);
    EXPECT_EQ(StockTakingDuplicateLine(lines, 1), -1);
    EXPECT_EQ(StockTakingDuplicateLine(lines, 2), -1);   // blank lines are no goods
}

TEST(StockTakingLines, RefusalsBeforeSavingComeInOrder)
{
    DataSet header;
    header.addField(QStringLiteral("OrderDate"), FieldKind::DateTime);
    header.addField(QStringLiteral("StoreNo"), FieldKind::Text, 20);
    header.createDataSet();
    header.append();
    DataSet lines;
    StTakeLines(lines);
    lines.append();
    lines.post();
    EXPECT_EQ(s(StockTakingRefusal(header, lines)), s(TranslateText(QStringLiteral("开单日期不能为空！"))));
    header.setValue(QStringLiteral("OrderDate"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_EQ(s(StockTakingRefusal(header, lines)),
              s(QStringLiteral("【") + TranslateText(QStringLiteral("盘点仓库")) + QStringLiteral("】")
                + TranslateText(QStringLiteral("不能为空")) + QStringLiteral("！")));
    header.setValue(QStringLiteral("StoreNo"), QStringLiteral("S1"));
    EXPECT_EQ(s(StockTakingRefusal(header, lines)), s(TranslateText(QStringLiteral("单据明细不能为空！"))));
    lines.edit();
    lines.setValue(QStringLiteral("GoodsNo"), QStringLiteral("X"));
    lines.post();
    EXPECT_EQ(s(StockTakingRefusal(header, lines)), "");
}

} // namespace
