// Every header column that sums its lines is the store's, for every kind and every
// caller: whatever a caller types there (a cent off, a hundred off, nothing), the
// stored header, the documents overview's row and what the audit moves follow the
// lines. The lines carry 60 and 40.005 in every money column, the second stored as
// 40.01: every sum is 100.01. And no header column that the overview, a query or a
// posting reads is left as typed unless it is the clerk's own figure.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/HeaderTotals.h"
#include "posting/PostingService.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

Decimal HsD(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

struct HsField {
    const char* name;
    QVariant value;
};

// After the audit: a query of one number and what it changed by, or what it is.
struct HsAfter {
    const char* query;
    const char* value;
    bool change = true;
};

struct HsCase {
    const char* module;
    QVector<HsField> header;
    QVector<HsField> lines[2];
    QStringList money;               // line columns holding 60 and 40.005
    QVector<HsField> sums;           // header column: what the lines make of it
    const char* overview;            // the overview row's amount
    QVector<HsAfter> after;
};

// How a caller types a sum: a cent off, a hundred off, or not at all.
enum class HsTyped { Cent, Hundred, Empty };

constexpr const char* kHsSupplier = "select NeedPay from JBSupplier where SupplierNo = 'S'";
constexpr const char* kHsClient = "select NeedRecive from JBClient where ClientNo = 'C'";
constexpr const char* kHsAccountA = "select Amount from JBAccountDetail where AccSubjectNo = 'A'";
constexpr const char* kHsAccountB = "select Amount from JBAccountDetail where AccSubjectNo = 'B'";
constexpr const char* kHsStockG = "select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'G' and StoreNo = 'W'";

class HeaderSums : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag) values "
                  "('G', 'g', 'goods', 0, 0), ('K', 'k', 'kit', 3, 1), ('M', 'm', 'made', 3, 1), "
                  "('P', 'p', 'product', 3, 1), ('J', 'j', 'adjusted', 4, 0);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store'), ('V', 'v', 'other');"
                  "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D', 'd', 'shop');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                  "values ('S', 's', 'supplier', 0, 0);"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                  "values ('C', 'c', 'customer', 0, 0);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A', 'a', 'account A', 0), ('B', 'b', 'account B', 0);"
                  "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                  "('E1', 'e1', 'freight', '00000002'), ('I1', 'i1', 'interest', '00000001');"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 1000), ('M', 'W', 100), "
                  "('J', 'W', 10);"
                  // Audited documents the settlements write off.
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                  "('RK-1', now(), 'S', 'W', 1, 500, 1), ('RK-2', now(), 'S', 'W', 1, 500, 1);"
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                  "('CK-1', now(), 'C', 'W', 1, 500, 1), ('CK-2', now(), 'C', 'W', 1, 500, 1);"
                  // An audited manufacturing order whose material was issued.
                  "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, CheckFlag) "
                  "values ('MO', now(), 'D', 'P', 1000, 1);"
                  "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) "
                  "values ('MO', 1, 'G', 1000, 500, 0)");
    }
    Session clerk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        s.options.getBillType = 0;
        return s;
    }
    Decimal number(const QString& query, const QString& no = {})
    {
        return Decimal::fromVariant(no.isEmpty() ? ScalarQuery(db(), query) : ScalarQuery(db(), query, {no}));
    }
    // A new document of the case, its sums typed as the caller types them.
    QString save(const DocumentKind& kind, const HsCase& c, HsTyped typed)
    {
        DocumentStore store(clerk(), kind);
        DataSet h, l;
        store.open({}, h, l);
        h.append();
        h.setValue("OrderDate", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        for (const HsField& f : c.header)
            h.setValue(QLatin1String(f.name), f.value);
        for (const HsField& s : c.sums) {
            const Decimal right = Decimal::fromVariant(s.value);
            const QVariant value = typed == HsTyped::Empty  ? QVariant()
                                   : typed == HsTyped::Cent ? (right + HsD("0.01")).toVariant()
                                                            : (right + HsD("100")).toVariant();
            h.setValue(QLatin1String(s.name), value);
        }
        h.post();
        for (int r = 0; r < 2; ++r) {
            l.append();
            l.setValue("SerialNo", r + 1);
            for (const HsField& f : c.lines[r])
                if (l.hasField(QLatin1String(f.name)))   // the goods line is shared: not every kind prices its cost
                    l.setValue(QLatin1String(f.name), f.value);
            for (const QString& m : c.money)
                l.setValue(m, HsD(r == 0 ? "60" : "40.005").toVariant());
            l.post();
        }
        const StoreResult saved = store.save(h, l, true);
        EXPECT_TRUE(saved.ok) << saved.text.toStdString();
        return saved.orderNo;
    }
};

QVector<HsCase> HsCases()
{
    const QVector<HsField> goods{{"GoodsNo", "G"}, {"Quantity", 1}, {"Price", 1}, {"CKPrice", 1}};
    const QVector<HsField> material{{"GoodsNo", "G"}, {"Quantity", 1}, {"RelatedOrderNo", "MO"}, {"OrderSerialNo", 1}};
    const QVector<HsField> counted{{"GoodsNo", "G"}, {"AccountQuantity", 0}, {"RealQuantity", 1}, {"Quantity", 1}};
    const QVector<HsField> expense{{"ExpenseNo", "E1"}};
    const QVector<HsField> income{{"ExpenseNo", "I1"}};
    const QVector<HsField> transfer{{"OutRePayType", "A"}, {"InRePayType", "B"}};
    const QVariant all = HsD("100.01").toVariant();
    const QVector<HsField> buyOrderSums{{"BuyAmount", all}, {"TaxAmount", all}, {"Amount", all}, {"RecordCount", 2}};
    const QVector<HsField> saleOrderSums{
        {"SaleAmount", all}, {"TaxAmount", all}, {"Amount", all}, {"CKAmount", all}, {"RecordCount", 2}};
    const QStringList buyOrderMoney{"BuyAmount", "TaxAmount", "Amount"};
    const QStringList buyMoney{"BuyAmount", "TaxAmount", "Amount", "CKAmount"};
    const QStringList saleMoney{"SaleAmount", "TaxAmount", "Amount", "CKAmount"};
    const QVector<HsField> buyer{{"SupplierNo", "S"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}};
    const QVector<HsField> seller{{"ClientNo", "C"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}};
    const QVector<HsField> store{{"StoreNo", "W"}};
    const QVector<HsField> workshop{{"StoreNo", "W"}, {"DepartmentNo", "D"}};
    return {
        {"frmBuyOrder", buyer, {goods, goods}, buyOrderMoney, buyOrderSums, "100.01", {{kHsSupplier, "100.01"}}},
        {"frmBuyReturnOrder", buyer, {goods, goods}, buyOrderMoney, buyOrderSums, "100.01", {{kHsSupplier, "-100.01"}}},
        {"frmSaleOrder", seller, {goods, goods}, saleMoney, saleOrderSums, "100.01", {{kHsClient, "100.01"}}},
        {"frmSaleReturnOrder", seller, {goods, goods}, saleMoney, saleOrderSums, "100.01", {{kHsClient, "-100.01"}}},
        {"frmSCManuOrder",
         {{"DepartmentNo", "D"}, {"GoodsNo", "P"}, {"Quantity", 10}, {"BeginDate", QDate(2026, 12, 14)},
          {"EndDate", QDate(2026, 12, 20)}},
         {{{"GoodsNo", "G"}, {"Quantity", 1}}, {{"GoodsNo", "G"}, {"Quantity", 1}}}, {"CKAmount"},
         {{"CKAmount", HsD("0").toVariant()}}, "0", {}},   // an order carries no cost value
        {"frmCKJHOrder", {{"SupplierNo", "S"}, {"StoreNo", "W"}, {"InOutTypeNo", 1}}, {goods, goods}, buyMoney,
         {{"Amount", all}, {"CKAmount", all}, {"RecordCount", 2}}, "100.01", {{kHsSupplier, "100.01"}, {kHsStockG, "2"}}},
        {"frmJHExpense", {{"SupplierNo", "S"}, {"ExpenseType", QString::fromUtf8("对方垫付")}}, {expense, expense},
         {"Amount"}, {{"Amount", all}, {"RecordCount", 2}}, "100.01", {{kHsSupplier, "100.01"}}},
        {"frmCKXSOrder", {{"ClientNo", "C"}, {"StoreNo", "W"}, {"InOutTypeNo", 1}}, {goods, goods}, saleMoney,
         {{"Amount", all}, {"CKAmount", all}, {"RecordCount", 2}}, "100.01", {{kHsClient, "100.01"}, {kHsStockG, "-2"}}},
        {"frmXSExpense", {{"ClientNo", "C"}, {"ExpenseType", QString::fromUtf8("我方垫付")}}, {expense, expense},
         {"Amount"}, {{"Amount", all}, {"RecordCount", 2}}, "100.01", {{kHsClient, "100.01"}}},
        {"frmInitStoreGoods", store, {goods, goods}, {"Amount", "CKAmount"}, {{"Amount", all}, {"CKAmount", all}},
         "100.01", {{kHsStockG, "2"}}},
        {"frmCKMove", {{"OutStoreNo", "W"}, {"InStoreNo", "V"}}, {goods, goods}, {"Amount", "CKAmount"},
         {{"CKAmount", all}, {"Amount", all}}, "100.01",
         {{kHsStockG, "-2"}, {"select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'G' and StoreNo = 'V'", "2"}}},
        {"frmCKOtherInOut", {{"StoreNo", "W"}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {goods, goods},
         {"Amount", "CKAmount"}, {{"CKAmount", all}, {"Amount", all}}, "100.01", {{kHsStockG, "2"}}},
        // The goods made come in at the lines' cost: 100.01 for 3.
        {"frmCKCombine", {{"StoreNo", "W"}, {"GoodsNo", "K"}, {"Quantity", 3}}, {goods, goods}, {"CKAmount"},
         {{"CKAmount", all}, {"CKPrice", HsD("33.336667").toVariant()}}, "100.01",
         {{kHsStockG, "-2"},
          {"select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'K' and StoreNo = 'W'", "3"},
          {"select CostPrice from JBGoods where GoodsNo = 'K'", "33.336667", false}}},
        {"frmCKDepart", {{"StoreNo", "W"}, {"GoodsNo", "M"}, {"Quantity", 2}}, {goods, goods}, {"CKAmount"},
         {{"CKAmount", all}, {"CKPrice", HsD("50.005").toVariant()}}, "100.01",
         {{kHsStockG, "2"}, {"select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'M' and StoreNo = 'W'", "-2"}}},
        {"frmCKLose", store, {goods, goods}, {"CKAmount"}, {{"CKAmount", all}}, "100.01", {{kHsStockG, "-2"}}},
        // Stock-taking: the header's Amount is the differences' value.
        {"frmCKCheck", store, {counted, counted}, {"CKAmount"}, {{"Amount", all}}, "100.01", {{kHsStockG, "2"}}},
        {"frmCKAdjPrice", {}, {{{"GoodsNo", "J"}, {"Quantity", 10}, {"CKOPrice", 4}, {"CkNPrice", 5}, {"Price", 1}}, goods},
         {"Amount"}, {{"Amount", all}}, "100.01", {{"select CostPrice from JBGoods where GoodsNo = 'J'", "5", false}}},
        {"frmCKAllCheck", store, {counted, counted}, {"CKAmount"}, {{"Amount", all}}, "100.01", {{kHsStockG, "2"}}},
        {"frmSCTakeMaterial", workshop, {material, material}, {"CKAmount"}, {{"CKAmount", all}}, "100.01",
         {{kHsStockG, "-2"}, {"select TakeQuantity from SCManuOrderDetail where OrderNo = 'MO'", "2"}}},
        {"frmReturnMaterial", workshop, {material, material}, {"CKAmount"}, {{"CKAmount", all}}, "100.01",
         {{kHsStockG, "2"}, {"select TakeQuantity from SCManuOrderDetail where OrderNo = 'MO'", "-2"}}},
        {"frmSCInStoreOrder", {{"StoreNo", "W"}, {"GoodsNo", "P"}, {"ManuOrderNo", "MO"}, {"Quantity", 3}},
         {material, material}, {"CKAmount"}, {{"CKAmount", all}, {"CKPrice", HsD("33.336667").toVariant()}}, "100.01",
         {{"select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'P' and StoreNo = 'W'", "3"},
          {"select CostPrice from JBGoods where GoodsNo = 'P'", "33.336667", false}}},
        // Settling goods documents: the partner by the lines' amount, the account by
        // that less what is adjusted (1 and 0.005, stored 1.01).
        {"frmJHPay", {{"SupplierNo", "S"}, {"PayType", 1}, {"RePayType", "A"}},
         {{{"PayOrderNo", "RK-1"}, {"TableType", 1}, {"Adjust", HsD("1").toVariant()}},
          {{"PayOrderNo", "RK-2"}, {"TableType", 1}, {"Adjust", HsD("0.005").toVariant()}}},
         {"NowCollated", "Amount"}, {{"Amount", all}, {"TAdjustAmount", HsD("1.01").toVariant()}, {"RecordCount", 2}},
         "100.01", {{kHsSupplier, "-100.01"}, {kHsAccountA, "-99.00"}}},
        {"frmXSPay", {{"ClientNo", "C"}, {"PayType", 1}, {"RePayType", "A"}},
         {{{"PayOrderNo", "CK-1"}, {"TableType", 1}, {"Adjust", HsD("1").toVariant()}},
          {{"PayOrderNo", "CK-2"}, {"TableType", 1}, {"Adjust", HsD("0.005").toVariant()}}},
         {"NowCollated", "Amount"}, {{"Amount", all}, {"TAdjustAmount", HsD("1.01").toVariant()}, {"RecordCount", 2}},
         "100.01", {{kHsClient, "-100.01"}, {kHsAccountA, "99.00"}}},
        {"frmCWExpense", {{"RePayType", "A"}}, {expense, expense}, {"Amount"}, {{"Amount", all}, {"RecordCount", 2}},
         "100.01", {{kHsAccountA, "-100.01"}}},
        {"frmCWIncome", {{"RePayType", "A"}}, {income, income}, {"Amount"}, {{"Amount", all}, {"RecordCount", 2}},
         "100.01", {{kHsAccountA, "100.01"}}},
        {"frmCWBank", {}, {transfer, transfer}, {"Amount"}, {{"Amount", all}, {"RecordCount", 2}}, "100.01",
         {{kHsAccountA, "-100.01"}, {kHsAccountB, "100.01"}}},
    };
}

// The columns a kind's save works out from its lines, lower case.
QSet<QString> WorkedOut(const DocumentKind& kind)
{
    QSet<QString> columns;
    for (const HeaderTotal& t : kind.headerTotals)
        columns << t.header.toLower();
    if (kind.countsLines)
        columns << QStringLiteral("recordcount");
    if (kind.productCost)
        columns << QStringLiteral("ckprice");
    return columns;
}

TEST_F(HeaderSums, WhateverIsTypedTheHeaderTheOverviewAndTheAuditFollowTheLines)
{
    const QVector<HsCase> cases = HsCases();
    // Every kind whose header takes anything from its lines is a case.
    QSet<QString> covered;
    for (const HsCase& c : cases)
        covered << QString::fromLatin1(c.module);
    for (const DocumentKind& k : DocumentKinds())
        if (!WorkedOut(k).isEmpty()) {
            EXPECT_TRUE(covered.contains(k.moduleNo)) << qPrintable(k.moduleNo);
        }

    for (const HsCase& c : cases) {
        const DocumentKind& kind = *FindDocumentKind(QLatin1String(c.module));
        // Each sum the case names is one the kind works out, and each it works out is named.
        QSet<QString> named;
        for (const HsField& s : c.sums)
            named << QString::fromLatin1(s.name).toLower();
        EXPECT_EQ(named, WorkedOut(kind)) << c.module;
        for (const HsTyped typed : {HsTyped::Cent, HsTyped::Hundred, HsTyped::Empty}) {
            SCOPED_TRACE(std::string(c.module) + (typed == HsTyped::Cent ? " a cent off" : typed == HsTyped::Hundred ? " a hundred off" : " empty"));
            const QString no = save(kind, c, typed);
            ASSERT_FALSE(no.isEmpty());
            for (const HsField& s : c.sums)
                EXPECT_EQ(number(QStringLiteral("select %1 from %2 where OrderNo = ?").arg(QLatin1String(s.name), kind.headerTable), no),
                          Decimal::fromVariant(s.value))
                    << s.name;
            EXPECT_EQ(number(QStringLiteral("select Amount from V_JXCAllOrder where OrderNo = ?"), no), HsD(c.overview));
            QVector<Decimal> before;
            for (const HsAfter& a : c.after)
                before << number(QString::fromLatin1(a.query));
            const PostingResult r = PostingService(clerk()).audit(kind, no);
            ASSERT_TRUE(r.ok) << r.text.toStdString();
            for (int i = 0; i < c.after.size(); ++i) {
                const Decimal now = number(QString::fromLatin1(c.after[i].query));
                EXPECT_EQ(c.after[i].change ? now - before[i] : now, HsD(c.after[i].value)) << c.after[i].query;
            }
        }
    }
}

// A caller that saves an edited header alone (its lines stored, not passed) meets the
// kind's rules with the stored lines and has its sums worked out from them, whatever
// the kind: sums typed 999 are stored as the lines make them.
TEST_F(HeaderSums, AHeaderSavedAloneTakesItsStoredLines)
{
    for (const HsCase& c : HsCases()) {
        SCOPED_TRACE(c.module);
        const DocumentKind& kind = *FindDocumentKind(QLatin1String(c.module));
        const QString no = save(kind, c, HsTyped::Cent);
        ASSERT_FALSE(no.isEmpty());
        DocumentStore store(clerk(), kind);
        DataSet h, l;
        store.open(no, h, l);
        h.edit();
        for (const HsField& s : c.sums)
            h.setValue(QLatin1String(s.name), HsD("999").toVariant());
        h.post();
        DataSet notPassed;
        const StoreResult saved = store.save(h, notPassed, false);
        ASSERT_TRUE(saved.ok) << saved.text.toStdString();
        for (const HsField& s : c.sums)
            EXPECT_EQ(number(QStringLiteral("select %1 from %2 where OrderNo = ?").arg(QLatin1String(s.name), kind.headerTable), no),
                      Decimal::fromVariant(s.value))
                << s.name;
        EXPECT_EQ(number(QStringLiteral("select count(*) from %1 where OrderNo = ?").arg(kind.lineTable), no), Decimal(2));
    }
}

// A line of an assembly, a dismantling or a production receipt saved without its cost
// is filled as the window fills it when its goods is typed: the goods' cost price,
// and the cost value at price × quantity; the goods made are valued at those lines.
// A cost the caller gives stays as saved. The components cost 10 (G) and 7.5 (H).
TEST_F(HeaderSums, LinesWithoutCostTakeTheGoodsCostAsTheWindowDoes)
{
    ExecPlain(db(),
              "update JBGoods set CostPrice = 10 where GoodsNo = 'G';"
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, CombineFlag) values ('H', 'h', 'part', 7.5, 0);"
              "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('H', 'W', 100);"
              "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) "
              "values ('MO', 2, 'H', 1000, 500, 0)");
    const char* stockValue = "select sum(s.Quantity * coalesce(g.CostPrice, 0)) from CKCurrStore s "
                             "join JBGoods g on g.GoodsNo = s.GoodsNo";
    struct Line {
        QVector<HsField> typed;
        const char* price;    // as stored
        const char* amount;
    };
    const QVector<HsField> g{{"GoodsNo", "G"}, {"Quantity", 2}, {"RelatedOrderNo", "MO"}, {"OrderSerialNo", 1}};
    const QVector<HsField> h{{"GoodsNo", "H"}, {"Quantity", 1}, {"RelatedOrderNo", "MO"}, {"OrderSerialNo", 2}};
    struct {
        const char* module;
        QVector<HsField> header;
        QVector<Line> lines;
        const char* amount;   // the goods made: the header's CKAmount and CKPrice
        const char* price;
        const char* valueChange;   // of the whole stock at book cost, by the audit
        const char* madeCost;      // the goods made's cost after the audit; null: not moved
    } const cases[] = {
        // The components leave at 27.5 and the 2 kits come in at 27.5: the stock keeps its value.
        {"frmCKCombine", {{"StoreNo", "W"}, {"GoodsNo", "K"}, {"Quantity", 2}}, {{g, "10", "20"}, {h, "7.5", "7.5"}},
         "27.5", "13.75", "0", "13.75"},
        // A cost given stays: 12 a piece for G; its value from it where only the price is given.
        {"frmCKCombine", {{"StoreNo", "W"}, {"GoodsNo", "K"}, {"Quantity", 2}},
         {{g + QVector<HsField>{{"CKPrice", 12}, {"CKAmount", 24}}, "12", "24"},
          {h + QVector<HsField>{{"CKPrice", 9}}, "9", "9"}},
         "33", "16.5", "5.5", "15.125"},
        // Dismantling: the components come back valued as the window values them.
        {"frmCKDepart", {{"StoreNo", "W"}, {"GoodsNo", "M"}, {"Quantity", 1}}, {{g, "10", "20"}, {h, "7.5", "7.5"}},
         "27.5", "27.5", nullptr, nullptr},
        // The materials were issued before: the receipt adds the goods made at their cost.
        {"frmSCInStoreOrder", {{"StoreNo", "W"}, {"GoodsNo", "P"}, {"ManuOrderNo", "MO"}, {"Quantity", 2}},
         {{g, "10", "20"}, {h, "7.5", "7.5"}}, "27.5", "13.75", "27.5", "13.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        const DocumentKind& kind = *FindDocumentKind(QLatin1String(c.module));
        DocumentStore store(clerk(), kind);
        DataSet hd, ld;
        store.open({}, hd, ld);
        hd.append();
        hd.setValue("OrderDate", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        for (const HsField& f : c.header)
            hd.setValue(QLatin1String(f.name), f.value);
        hd.post();
        for (int r = 0; r < c.lines.size(); ++r) {
            ld.append();
            ld.setValue("SerialNo", r + 1);
            for (const HsField& f : c.lines[r].typed)
                if (ld.hasField(QLatin1String(f.name)))
                    ld.setValue(QLatin1String(f.name), f.value);
            ld.post();
        }
        const StoreResult saved = store.save(hd, ld, true);
        ASSERT_TRUE(saved.ok) << saved.text.toStdString();
        const QString& no = saved.orderNo;
        for (int r = 0; r < c.lines.size(); ++r) {
            const QString line = QStringLiteral(" from %1 where OrderNo = ? and SerialNo = %2").arg(kind.lineTable).arg(r + 1);
            EXPECT_EQ(number(QStringLiteral("select CKPrice") + line, no), HsD(c.lines[r].price)) << r;
            EXPECT_EQ(number(QStringLiteral("select CKAmount") + line, no), HsD(c.lines[r].amount)) << r;
        }
        EXPECT_EQ(number(QStringLiteral("select CKAmount from %1 where OrderNo = ?").arg(kind.headerTable), no), HsD(c.amount));
        EXPECT_EQ(number(QStringLiteral("select CKPrice from %1 where OrderNo = ?").arg(kind.headerTable), no), HsD(c.price));
        const Decimal before = number(QString::fromLatin1(stockValue));
        const PostingResult r = PostingService(clerk()).audit(kind, no);
        ASSERT_TRUE(r.ok) << r.text.toStdString();
        if (c.valueChange) {
            EXPECT_EQ(number(QString::fromLatin1(stockValue)) - before, HsD(c.valueChange));
        }
        if (c.madeCost) {
            EXPECT_EQ(number(QStringLiteral("select CostPrice from JBGoods where GoodsNo = ?"), c.header[1].value.toString()),
                      HsD(c.madeCost));
        }
    }
}

// The header values the postings read by name (engine/posting): c.number("…"),
// HeaderNumber(header, "…"), what a generated document copies from its order
// (GenHeader(source, …)) and the like.
QSet<QString> HsPostingReads()
{
    QSet<QString> columns;
    const QRegularExpression read(
        QStringLiteral(R"re((?:\bnumber\(QStringLiteral\(|HeaderNumber\(header, |StkHeaderValue\(header, )"(\w+)")re"));
    const QRegularExpression copied(QStringLiteral(R"re(GenHeader\(source, ([^)]*)\))re"));
    const QRegularExpression quoted(QStringLiteral(R"re("(\w+)")re"));
    const QDir dir(QStringLiteral(BRIMTEK_SOURCE_DIR "/engine/posting"));
    for (const QString& name : dir.entryList({QStringLiteral("*.cpp")})) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = read.globalMatch(text); m.hasNext();)
            columns << m.next().captured(1).toLower();
        for (auto m = copied.globalMatch(text); m.hasNext();)
            for (auto q = quoted.globalMatch(m.next().captured(1)); q.hasNext();)
                columns << q.next().captured(1).toLower();
    }
    return columns;
}

// The columns of a table that a text of SQL reads, qualified by the table's name or
// its alias.
QSet<QString> HsSqlReads(const QString& sql, const QString& table)
{
    static const QSet<QString> notAnAlias{"where", "left", "right", "inner", "full", "cross", "join", "on", "group",
                                          "order", "union", "set", "limit", "for", "having", "values", "select"};
    QSet<QString> columns;
    const QRegularExpression from(QStringLiteral(R"((?:from|join|update)\s+%1\b(?:\s+(?:as\s+)?([A-Za-z_]\w*))?)").arg(table),
                                  QRegularExpression::CaseInsensitiveOption);
    for (auto m = from.globalMatch(sql); m.hasNext();) {
        const QRegularExpressionMatch f = m.next();
        QStringList names{table};
        if (!f.captured(1).isEmpty() && !notAnAlias.contains(f.captured(1).toLower()))
            names << f.captured(1);
        for (const QString& n : names) {
            const QRegularExpression qualified(QStringLiteral(R"((?<![\w.])%1\.(\w+))").arg(QRegularExpression::escape(n)),
                                               QRegularExpression::CaseInsensitiveOption);
            for (auto c = qualified.globalMatch(sql); c.hasNext();)
                columns << c.next().captured(1).toLower();
        }
    }
    return columns;
}

TEST_F(HeaderSums, NoHeaderColumnThatIsReadIsLeftAsTyped)
{
    // What the clerk types or the postings keep, never a sum of the lines.
    const QSet<QString> ownFigures{
        QStringLiteral("preamount"),      // the advance typed on an order
        QStringLiteral("payamount"),      // settled so far, kept by the settlements
        QStringLiteral("adjustamount"),   // adjusted so far, kept by the settlements
        QStringLiteral("quantity"),       // the quantity made or ordered
        QStringLiteral("instoreqty"),     // received so far, kept by the receipts
        QStringLiteral("manuquantity"),   // the manufacturing order's quantity, copied from it
        QStringLiteral("ckprice"),        // a manufacturing order's goods' cost when picked (the goods made: worked out)
    };
    QStringList texts;
    for (const char* sql : {"select DataSQL from XTSqlData", "select definition from pg_views where schemaname = 'public'",
                            "select prosrc from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                            "where n.nspname = 'public'"}) {
        QSqlQuery q = ExecQuery(db(), QString::fromLatin1(sql));
        while (q.next())
            texts << q.value(0).toString();
    }
    const QSet<QString> postings = HsPostingReads();
    ASSERT_TRUE(postings.contains(QStringLiteral("amount")) && postings.contains(QStringLiteral("ckamount")));   // the sources were read
    int overviewColumns = 0;
    for (const DocumentKind& k : DocumentKinds()) {
        if (k.lineTable.isEmpty())
            continue;   // nothing to sum
        QSet<QString> numeric;
        QSqlQuery q = ExecQuery(db(),
                                "select column_name from information_schema.columns where table_schema = 'public' "
                                "and table_name = lower(?) and data_type = 'numeric'",
                                {k.headerTable});
        while (q.next())
            numeric << q.value(0).toString();
        QSet<QString> read = postings;
        for (const QString& t : texts)
            read.unite(HsSqlReads(t, k.headerTable));
        overviewColumns += read.contains(QStringLiteral("amount")) || read.contains(QStringLiteral("ckamount"));
        const QSet<QString> workedOut = WorkedOut(k);
        for (const QString& c : read.intersect(numeric))
            EXPECT_TRUE(workedOut.contains(c) || ownFigures.contains(c))
                << qPrintable(k.moduleNo) << ": " << qPrintable(k.headerTable) << "." << qPrintable(c) << " is read and left as typed";
    }
    EXPECT_GT(overviewColumns, 20);   // the readers were read
}

} // namespace
