// The totals a header takes from its lines are the engine's, whoever saves: a header
// saved through DocumentStore with totals its lines do not make is stored with the
// lines' totals, and its audit moves the partner's balance and the accounts by them.
// The lines are 60 and 40.005 in every money column: the second is stored as 40.01,
// so every total is 100.01 (each line at its column's scale), never the header's 999.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/HeaderTotals.h"
#include "posting/PostingService.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Takes text rather than a double, so a figure such as 40.005 is held as written and the rounding
// tests do not start from a binary approximation.
Decimal HtD(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// One field to set, by name. The name is read as Latin-1 when the value goes into the data set, so
// plain column names belong here while other text goes in the value.
struct HtField {
    const char* name;
    QVariant value;
};

// What moves when the document is audited: a balance (a query of one number) and
// the change the audit makes to it.
struct HtMoves {
    // Run without parameters, so it has to name its row itself and hold no placeholder.
    const char* query;
    // Signed, and compared with the figure after the audit less the figure before it: "-100.01"
    // means that the balance falls.
    const char* change;
};

// One row of the test's table. The rows are filled by position, so a member added or moved here
// shifts the meaning of every row.
struct HtCase {
    // The key given to FindDocumentKind, and the text that marks a failure with its case.
    const char* module;
    QVector<HtField> header;          // the header's own fields (the totals are set to 999 besides)
    QVector<HtField> lines[2];        // each line's own fields
    // The first line gets 60 and the second 40.005 in each of these columns, set after the line's
    // own fields, so a column named in both places ends with the money figure.
    QStringList money;              // line columns holding 60 and 40.005
    // The same columns are first filled with 999 on the header, so finding 100.01 in them shows
    // that the typed figure was replaced.
    QStringList totals;             // header columns expected at 100.01
    QVector<HtMoves> moves;
};

// These four queries read rows that SetUp inserts with a balance of 0.
constexpr const char* kHtSupplier = "select NeedPay from JBSupplier where SupplierNo = 'S'";
constexpr const char* kHtClient = "select NeedRecive from JBClient where ClientNo = 'C'";
constexpr const char* kHtAccountA = "select Amount from JBAccountDetail where AccSubjectNo = 'A'";
constexpr const char* kHtAccountB = "select Amount from JBAccountDetail where AccSubjectNo = 'B'";

// Seeds the master data the documents refer to, and gives the tests one way to save a document
// with false totals and one way to read a number back.
class HeaderTotals : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        // Must come before the inserts, which need the account set's database that the base class
        // provides.
        EngineAccountSetTest::SetUp();
        // The codes used here (G, K, W, S, C, A, B, E1, I1) are the ones the test tables refer to.
        // K starts at a cost of 3, unlike any cost expected later, so a cost left untouched cannot
        // pass for a new one. The documents to be settled stand at 500 each, well above the 60 and
        // 40.01 set against them.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G', 'g', 'goods', 0), "
                  "('K', 'k', 'kit', 3);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                  "values ('S', 's', 'supplier', 0, 0);"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                  "values ('C', 'c', 'customer', 0, 0);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A', 'a', 'account A', 0), ('B', 'b', 'account B', 0);"
                  "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                  "('E1', 'e1', 'freight', '00000002'), ('I1', 'i1', 'interest', '00000001');"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 100);"
                  // Audited documents a settlement writes off.
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                  "('RK-1', now(), 'S', 'W', 1, 500, 1), ('RK-2', now(), 'S', 'W', 1, 500, 1);"
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                  "('CK-1', now(), 'C', 'W', 1, 500, 1), ('CK-2', now(), 'C', 'W', 1, 500, 1)");
    }
    // Works on its own Session value and changes only that. Saving and auditing both take their
    // session from here, so they run as the same operator.
    Session clerk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        s.options.getBillType = 0;
        return s;
    }
    Decimal number(const char* query, const QString& no = {})
    {
        // An empty number means a query without parameters; otherwise the number is bound to the
        // query's single placeholder. A query with a placeholder therefore needs a non-empty order
        // number.
        const QVariant v = no.isEmpty() ? ScalarQuery(db(), QString::fromLatin1(query))
                                        : ScalarQuery(db(), QString::fromLatin1(query), {no});
        return Decimal::fromVariant(v);
    }
    // Saves a new document of the header and two lines through the store.
    QString save(const DocumentKind& kind, const QVector<HtField>& header, const QVector<HtField> (&lines)[2],
                 const QStringList& money, const QStringList& bogus)
    {
        DocumentStore store(clerk(), kind);
        DataSet h, l;
        // The empty order number opens a new document. The header and line sets get their columns
        // here, which is why no field is added before values are set.
        store.open({}, h, l);
        h.append();
        h.setValue("OrderDate", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        for (const HtField& f : header)
            h.setValue(QLatin1String(f.name), f.value);
        // Comes after the header's own fields so that the false totals win. Not every kind has
        // every column named, so missing ones are passed over. RecordCount is a count and gets 9,
        // which is equally wrong for a document of two lines.
        for (const QString& t : bogus)
            if (h.hasField(t))
                h.setValue(t, t == QLatin1String("RecordCount") ? QVariant(9) : HtD("999").toVariant());
        h.post();
        for (int r = 0; r < 2; ++r) {
            l.append();
            l.setValue("SerialNo", r + 1);
            for (const HtField& f : lines[r])
                l.setValue(QLatin1String(f.name), f.value);
            // Both lines get their figure in every money column, whatever their quantity and price
            // would make.
            for (const QString& m : money)
                l.setValue(m, HtD(r == 0 ? "60" : "40.005").toVariant());
            l.post();
        }
        // Checked with EXPECT because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns a QString. After a failure the callers stop on an empty
        // order number instead.
        const StoreResult saved = store.save(h, l, true);
        EXPECT_TRUE(saved.ok) << kind.moduleNo.toStdString() << ": " << saved.text.toStdString();
        return saved.orderNo;
    }
};

// Takes each kind through the same path: save with false totals, read the stored header, audit,
// then measure what moved. All cases share one database, so balances carry over from one case to
// the next.
TEST_F(HeaderTotals, StoredHeaderBalanceAndAccountFollowTheLines)
{
    // Both lines keep a price of 60 and a quantity of 1, though the second line's money is 40.005.
    // Totals worked out from price and quantity would be 120, so 100.01 can only come from the
    // money columns.
    const QVector<HtField> goods{{"GoodsNo", "G"}, {"Quantity", 1}, {"Price", 60}};
    const QVector<HtField> expenseLine{{"ExpenseNo", "E1"}};
    const QVector<HtField> incomeLine{{"ExpenseNo", "I1"}};
    const QStringList buyMoney{"BuyAmount", "TaxAmount", "Amount"};
    const QStringList saleMoney{"SaleAmount", "TaxAmount", "Amount"};
    // The signs tell the direction: a purchase raises what is owed to the supplier by 100.01 and
    // its return lowers it by as much. A settlement moves the partner by the full 100.01 but the
    // account by 100.01 - 1.01 = 99.00, out for a payment and in for a receipt. The bank transfer
    // takes 100.01 from A and puts it into B.
    const HtCase cases[] = {
        {"frmBuyOrder", {{"SupplierNo", "S"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}}, {goods, goods}, buyMoney,
         {"BuyAmount", "TaxAmount", "Amount"}, {{kHtSupplier, "100.01"}}},
        {"frmBuyReturnOrder", {{"SupplierNo", "S"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}}, {goods, goods}, buyMoney,
         {"BuyAmount", "TaxAmount", "Amount"}, {{kHtSupplier, "-100.01"}}},
        {"frmSaleOrder", {{"ClientNo", "C"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}}, {goods, goods}, saleMoney,
         {"SaleAmount", "TaxAmount", "Amount"}, {{kHtClient, "100.01"}}},
        {"frmSaleReturnOrder", {{"ClientNo", "C"}, {"StoreNo", "W"}, {"SettleTypeFlag", 1}}, {goods, goods}, saleMoney,
         {"SaleAmount", "TaxAmount", "Amount"}, {{kHtClient, "-100.01"}}},
        {"frmCKJHOrder", {{"SupplierNo", "S"}, {"StoreNo", "W"}, {"InOutTypeNo", 1}}, {goods, goods}, buyMoney,
         {"Amount"}, {{kHtSupplier, "100.01"}}},
        {"frmCKXSOrder", {{"ClientNo", "C"}, {"StoreNo", "W"}, {"InOutTypeNo", 1}}, {goods, goods},
         {"SaleAmount", "TaxAmount", "Amount", "CKAmount"}, {"Amount", "CKAmount"}, {{kHtClient, "100.01"}}},
        {"frmJHExpense", {{"SupplierNo", "S"}, {"ExpenseType", QString::fromUtf8("对方垫付")}}, {expenseLine, expenseLine},
         {"Amount"}, {"Amount"}, {{kHtSupplier, "100.01"}}},
        {"frmXSExpense", {{"ClientNo", "C"}, {"ExpenseType", QString::fromUtf8("我方垫付")}}, {expenseLine, expenseLine},
         {"Amount"}, {"Amount"}, {{kHtClient, "100.01"}}},
        // Settling goods documents: the partner by the lines' amount, the account by
        // that less what is adjusted (1 and 0.005, stored 1.01).
        {"frmJHPay", {{"SupplierNo", "S"}, {"PayType", 1}, {"RePayType", "A"}},
         {{{"PayOrderNo", "RK-1"}, {"TableType", 1}, {"Adjust", HtD("1").toVariant()}},
          {{"PayOrderNo", "RK-2"}, {"TableType", 1}, {"Adjust", HtD("0.005").toVariant()}}},
         {"NowCollated", "Amount"}, {"Amount"}, {{kHtSupplier, "-100.01"}, {kHtAccountA, "-99.00"}}},
        {"frmXSPay", {{"ClientNo", "C"}, {"PayType", 1}, {"RePayType", "A"}},
         {{{"PayOrderNo", "CK-1"}, {"TableType", 1}, {"Adjust", HtD("1").toVariant()}},
          {{"PayOrderNo", "CK-2"}, {"TableType", 1}, {"Adjust", HtD("0.005").toVariant()}}},
         {"NowCollated", "Amount"}, {"Amount"}, {{kHtClient, "-100.01"}, {kHtAccountA, "99.00"}}},
        {"frmCWExpense", {{"RePayType", "A"}}, {expenseLine, expenseLine}, {"Amount"}, {"Amount"},
         {{kHtAccountA, "-100.01"}}},
        {"frmCWIncome", {{"RePayType", "A"}}, {incomeLine, incomeLine}, {"Amount"}, {"Amount"},
         {{kHtAccountA, "100.01"}}},
        {"frmCWBank", {}, {{{"OutRePayType", "A"}, {"InRePayType", "B"}}, {{"OutRePayType", "A"}, {"InRePayType", "B"}}},
         {"Amount"}, {"Amount"}, {{kHtAccountA, "-100.01"}, {kHtAccountB, "100.01"}}},
    };
    for (const HtCase& c : cases) {
        // Names the module in each failure message, since all cases run through the same checks. A
        // failed ASSERT below ends the whole test, so the cases after it do not run.
        SCOPED_TRACE(c.module);
        const DocumentKind& kind = *FindDocumentKind(QLatin1String(c.module));
        // Besides the totals expected at 100.01, the line count and the adjusted total are
        // falsified too. They have other expected values and are checked separately below.
        QStringList bogus = c.totals;
        bogus << QStringLiteral("RecordCount") << QStringLiteral("TAdjustAmount");
        const QString no = save(kind, c.header, c.lines, c.money, bogus);
        ASSERT_FALSE(no.isEmpty());
        // Column and table names cannot be bound as parameters, so they are put into the text and
        // only the order number is bound. The buffer behind qPrintable lives until the end of the
        // full expression, long enough for number() to read it.
        for (const QString& t : c.totals)
            EXPECT_EQ(number(qPrintable(QStringLiteral("select %1 from %2 where OrderNo = ?").arg(t, kind.headerTable)), no),
                      HtD("100.01"))
                << t.toStdString();
        // The stored count must be the two lines, not the 9 typed into the header.
        if (kind.countsLines) {
            EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select RecordCount from %1 where OrderNo = ?").arg(kind.headerTable), {no})
                          .toInt(),
                      2);
        }
        // The second adjustment, 0.005, counts as 0.01, so the total is 1 + 0.01 = 1.01. The same
        // 1.01 is the gap between the partner's move and the account's.
        if (kind.totalsFromLines) {   // the settlements: what is adjusted
            EXPECT_EQ(number(qPrintable(QStringLiteral("select TAdjustAmount from %1 where OrderNo = ?").arg(kind.headerTable)),
                             no),
                      HtD("1.01"));
        }
        // Read after the save and before the audit, so the differences below are the audit's
        // alone.
        QVector<Decimal> before;
        for (const HtMoves& m : c.moves)
            before << number(m.query);
        const PostingResult r = PostingService(clerk()).audit(kind, no);
        ASSERT_TRUE(r.ok) << r.text.toStdString();
        // Compares changes, not balances, because earlier cases have moved the same rows. After
        // the purchase the supplier stands at 100.01, and the return brings that to 0, a change of
        // -100.01.
        for (int i = 0; i < c.moves.size(); ++i)
            EXPECT_EQ(number(c.moves[i].query) - before[i], HtD(c.moves[i].change)) << c.moves[i].query;
    }
}

// An advance keeps no lines: its typed amount is what it posts.
TEST_F(HeaderTotals, AnAdvanceKeepsItsTypedAmount)
{
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmJHPay"));
    DocumentStore store(clerk(), kind);
    DataSet h, l;
    store.open({}, h, l);
    h.append();
    h.setValue("OrderDate", QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    h.setValue("SupplierNo", "S");
    // The settlements in the test above use 1 here and have lines; with 2 the document is saved
    // with the line set left empty.
    h.setValue("PayType", 2);
    h.setValue("RePayType", "A");
    // A total taken from the empty line set would be 0, so finding 250 in the stored header shows
    // that the typed amount was kept.
    h.setValue("Amount", HtD("250").toVariant());
    h.post();
    const StoreResult saved = store.save(h, l, true);
    ASSERT_TRUE(saved.ok) << saved.text.toStdString();
    EXPECT_EQ(number("select Amount from JHPay where OrderNo = ?", saved.orderNo), HtD("250"));
    ASSERT_TRUE(PostingService(clerk()).audit(kind, saved.orderNo).ok);
    // Read as plain balances, without a figure from before: SetUp starts both at 0 and this is the
    // only document the test audits. The supplier's advance rises by 250 and account A falls by
    // 250.
    EXPECT_EQ(number("select AdvanceAmount from JBSupplier where SupplierNo = 'S'"), HtD("250"));
    EXPECT_EQ(number(kHtAccountA), HtD("-250"));
}

// The cost of the goods made: CKAmount is the lines' cost value and CKPrice that value
// ÷ the quantity made, whatever the header said; the assembly's audit takes it as the
// goods' new cost.
TEST_F(HeaderTotals, MadeGoodsCostComesFromTheLines)
{
    // The price is the amount divided by the quantity, to six places: 100.01 / 3 = 33.336667,
    // while 100.01 / 2 = 50.005 comes out even.
    struct {
        const char* module;
        const char* quantity;
        const char* amount;
        const char* price;
    } const cases[] = {
        {"frmCKCombine", "3", "100.01", "33.336667"},
        {"frmCKDepart", "2", "100.01", "50.005"},
        {"frmSCInStoreOrder", "3", "100.01", "33.336667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        const DocumentKind& kind = *FindDocumentKind(QLatin1String(c.module));
        const QVector<HtField> line{{"GoodsNo", "G"}, {"Quantity", 1}};
        // The header names the goods made, K, and the lines the goods used, G. Its cost price of 7
        // is false, and so is the 999 that save() puts into CKAmount; both must give way to the
        // figures from the lines.
        const QString no = save(kind, {{"StoreNo", "W"}, {"GoodsNo", "K"}, {"Quantity", HtD(c.quantity).toVariant()},
                                       {"CKPrice", HtD("7").toVariant()}},
                                {line, line}, {"CKAmount"}, {"CKAmount"});
        ASSERT_FALSE(no.isEmpty());
        const QString table = kind.headerTable;
        EXPECT_EQ(number(qPrintable(QStringLiteral("select CKAmount from %1 where OrderNo = ?").arg(table)), no), HtD(c.amount));
        EXPECT_EQ(number(qPrintable(QStringLiteral("select CKPrice from %1 where OrderNo = ?").arg(table)), no), HtD(c.price));
        // Only the assembly is audited here. Its audit must replace K's seeded cost of 3 with
        // 33.336667.
        if (kind.moduleNo == QLatin1String("frmCKCombine")) {
            ASSERT_TRUE(PostingService(clerk()).audit(kind, no).ok);
            EXPECT_EQ(number("select CostPrice from JBGoods where GoodsNo = 'K'"), HtD(c.price));
        }
    }
}

// The window's running figures come from the same function: without lines' cost
// value or with a quantity of 0 nothing is worked out, and lines without goods do
// not count.
TEST(ProductCostOfLines, GuardsAndLinesThatCount)
{
    // Works on data sets built in memory, with no account set behind them, so only the calculation
    // itself is tested.
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmSCInStoreOrder"));
    DataSet header, lines, bare;
    header.addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 4);
    header.createDataSet();
    header.append();
    header.setValue("Quantity", HtD("4").toVariant());
    header.post();
    lines.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("CKAmount"), FieldKind::Decimal, 18, 2);
    lines.createDataSet();
    // The middle line has no goods. Its 99 must stay out, leaving 10 + 5 = 15; if it counted, the
    // amount would be 114.
    for (const auto& [goods, amount] : {std::pair{"G", "10"}, std::pair{"", "99"}, std::pair{"H", "5"}}) {
        lines.append();
        lines.setValue("GoodsNo", QString::fromLatin1(goods));
        lines.setValue("CKAmount", HtD(amount).toVariant());
        lines.post();
    }
    const std::optional<ProductCost> cost = ProductCostOf(kind, header, lines);
    // Stops the test when there is no result, since the lines below read through the optional. The
    // price expected there is 15 / 4 = 3.75.
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->amount, HtD("15"));
    EXPECT_EQ(cost->price, HtD("3.75"));

    // This set has no CKAmount column at all and no rows, so there is no cost value to work from.
    bare.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    bare.createDataSet();
    EXPECT_FALSE(ProductCostOf(kind, header, bare));
    // The lines are the ones that gave 15 above, so the quantity of 0 alone leads to no result,
    // where a price would need a division by zero.
    header.edit();
    header.setValue("Quantity", HtD("0").toVariant());
    header.post();
    EXPECT_FALSE(ProductCostOf(kind, header, lines));
}

} // namespace

namespace {

// Each line is taken at its column's scale before the lines are added up, as the stored
// lines will read: three lines of 0.005 are 0.01 each once stored, so the header's sum is
// 0.03, where adding first and rounding the sum would give 0.02.
TEST(HeaderTotalsOfLines, EachLineAtItsScaleBeforeTheSum)
{
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    DataSet header, lines;
    // Four places here and in the lines' Amount, so 0.005 is held in full and the rounding to two
    // places comes from the scale function passed in below.
    header.addField(QStringLiteral("Amount"), FieldKind::Decimal, 18, 4);
    header.createDataSet();
    header.append();
    header.post();
    lines.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("Amount"), FieldKind::Decimal, 18, 4);
    lines.createDataSet();
    for (int r = 0; r < 3; ++r) {
        lines.append();
        lines.setValue("GoodsNo", QStringLiteral("G"));
        lines.setValue("Amount", HtD("0.005").toVariant());
        lines.post();
    }
    // Gives two places for whichever column is asked about, in place of scales read from a
    // database.
    const ColumnScaleOf twoPlaces = [](bool, const QString&) { return 2; };
    // Stays empty if no Amount is among the totals returned, so a missing total fails the
    // comparison as well as a wrong one.
    QString amount;
    for (const HeaderTotalValue& t : DocumentHeaderTotals(kind, header, lines, twoPlaces))
        if (t.column == QLatin1String("Amount"))
            amount = Decimal::fromVariant(t.value).toString(2);
    EXPECT_EQ(amount, "0.03");
}

} // namespace
