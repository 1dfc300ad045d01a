// The kinds of documents as data: every choice the framework makes by kind, and
// the kinds' tables and counters against a fresh account set.
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& Kind(const char* moduleNo)
{
    const DocumentKind* k = FindDocumentKind(QString::fromLatin1(moduleNo));
    if (!k)
        throw std::runtime_error(moduleNo);
    return *k;
}

// The modules of the kinds for which a choice holds.
QStringList KindsWhere(const std::function<bool(const DocumentKind&)>& holds)
{
    QStringList modules;
    for (const DocumentKind& k : DocumentKinds())
        if (holds(k))
            modules << k.moduleNo;
    modules.sort();
    return modules;
}

// What the line entry does by kind follows from what the kind is: the side's prices
// for the goods kinds of that side, no arithmetic for amount-only lines, the flags
// the line rules pass on as the kind says them. The rare choices belong to exactly
// the kinds named.
TEST(DocumentKinds, ChoicesFollowTheKind)
{
    for (const DocumentKind& k : DocumentKinds()) {
        const QByteArray m = k.moduleNo.toLatin1();
        // The line rules say what the kind says.
        EXPECT_EQ(k.lineRules().stockTaking, k.stockTaking) << m.data();
        EXPECT_EQ(k.lineRules().highestPriceWarning, k.highestPriceWarning) << m.data();
        EXPECT_EQ(k.lineRules().valueHandlers, k.lineValueHandlers) << m.data();
        // A price proposed from one side's prices goes with that side's unit prices.
        if (k.priceProposal == PriceProposal::Purchase) {
            EXPECT_EQ(k.unitPrices, UnitPriceSource::Purchase) << m.data();
        }
        if (k.priceProposal == PriceProposal::Sale) {
            EXPECT_EQ(k.unitPrices, UnitPriceSource::Sale) << m.data();
        }
        if (k.unitPrices != UnitPriceSource::None) {
            EXPECT_TRUE(k.priceProposal == PriceProposal::Purchase || k.priceProposal == PriceProposal::Sale) << m.data();
        }
        // Lines that carry only an amount have no price and no arithmetic.
        if (!k.lineValueHandlers) {
            EXPECT_EQ(k.priceProposal, PriceProposal::None) << m.data();
            EXPECT_EQ(k.unitPrices, UnitPriceSource::None) << m.data();
        }
        // A counted document proposes no price.
        if (k.stockTaking) {
            EXPECT_EQ(k.priceProposal, PriceProposal::None) << m.data();
        }
        // An order kind is a return exactly when it is the return table.
        EXPECT_EQ(k.isReturn, k.orderKind == OrderKind::PurchaseReturn || k.orderKind == OrderKind::SalesReturn) << m.data();
    }
    // The trade documents take the prices of their side.
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.priceProposal == PriceProposal::Purchase; }),
              (QStringList{"frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder"}));
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.priceProposal == PriceProposal::Sale; }),
              (QStringList{"frmCKXSOrder", "frmSaleOrder", "frmSaleReturnOrder"}));
    EXPECT_EQ(Kind("frmCKMove").priceProposal, PriceProposal::SaleReference);
    // The rare choices, each of exactly its kinds.
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.highestPriceWarning; }), QStringList{"frmBuyOrder"});
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.incomeItems; }), QStringList{"frmCWIncome"});
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.stockTaking; }), (QStringList{"frmCKAllCheck", "frmCKCheck"}));
    // The four order tables, each its own order kind.
    EXPECT_EQ(Kind("frmBuyOrder").orderKind, OrderKind::PurchaseOrder);
    EXPECT_EQ(Kind("frmBuyReturnOrder").orderKind, OrderKind::PurchaseReturn);
    EXPECT_EQ(Kind("frmSaleOrder").orderKind, OrderKind::SalesOrder);
    EXPECT_EQ(Kind("frmSaleReturnOrder").orderKind, OrderKind::SalesReturn);
    EXPECT_EQ(KindsWhere([](const DocumentKind& k) { return k.orderKind != OrderKind::None; }).size(), 4);
    // Payments, expenses and the cash documents keep only their lines' sum.
    for (const char* settlement : {"frmJHExpense", "frmJHPay", "frmXSExpense", "frmXSPay", "frmCWExpense", "frmCWIncome", "frmCWBank"})
        EXPECT_FALSE(Kind(settlement).lineRules().valueHandlers) << settlement;
    for (const char* goods : {"frmBuyOrder", "frmCKJHOrder", "frmCKXSOrder", "frmCKCheck", "frmInitStoreGoods"})
        EXPECT_TRUE(Kind(goods).lineRules().valueHandlers) << goods;
}

TEST(DocumentKinds, FoundByModuleOrTableWithoutRegardToCase)
{
    EXPECT_EQ(FindDocumentKind("FRMBUYORDER"), &Kind("frmBuyOrder"));
    EXPECT_EQ(DocumentKindOfTable("ckjhcheck"), &Kind("frmCKJHOrder"));
    EXPECT_EQ(FindDocumentKind("frmNothing"), nullptr);
    EXPECT_EQ(DocumentKindOfTable("JBGoods"), nullptr);
    EXPECT_TRUE(IsDocumentTable("JHOrderDetail"));
    EXPECT_FALSE(IsDocumentTable("JBGoods"));
    EXPECT_FALSE(IsDocumentTable(""));
}

// Orders and returns lock before goods and expense documents, those before
// payments and receipts; every kind has a place of its own.
TEST(DocumentKinds, LockOrderIsFixedAndTotal)
{
    QSet<int> ranks;
    int last = 0;
    for (const DocumentKind& k : DocumentKinds()) {
        EXPECT_FALSE(ranks.contains(k.lockRank())) << qPrintable(k.moduleNo);
        ranks.insert(k.lockRank());
        EXPECT_GT(k.lockRank(), last) << qPrintable(k.moduleNo);   // listed in lock order
        last = k.lockRank();
    }
    EXPECT_LT(Kind("frmSaleReturnOrder").lockRank(), Kind("frmCKJHOrder").lockRank());
    EXPECT_LT(Kind("frmCKMove").lockRank(), Kind("frmJHPay").lockRank());
    EXPECT_LT(Kind("frmJHPay").lockRank(), Kind("frmXSPay").lockRank());
}

// What every kind must have to be posted at all: steps to post it, a counter to
// number it, a lock group to take its place in the lock order.
TEST(DocumentKinds, EveryKindHasStepsACounterAndALockGroup)
{
    for (const DocumentKind& k : DocumentKinds()) {
        ASSERT_NE(k.steps, nullptr) << qPrintable(k.moduleNo);
        EXPECT_TRUE(bool(StepsOf(k).post)) << qPrintable(k.moduleNo);
        EXPECT_FALSE(k.counter.isEmpty()) << qPrintable(k.moduleNo);
        EXPECT_TRUE(k.lockGroup == LockGroup::OrdersAndReturns || k.lockGroup == LockGroup::GoodsAndExpenses
                    || k.lockGroup == LockGroup::PaymentsAndReceipts)
            << qPrintable(k.moduleNo);
        EXPECT_GT(k.lockNumber, 0) << qPrintable(k.moduleNo);
    }
}

class DocumentKindTables : public EngineAccountSetTest {};

// A kind whose steps were never written is refused, for every kind and every
// action, before anything is read or stamped: it is not posted by some default.
TEST_F(DocumentKindTables, AKindWithoutStepsCannotBePosted)
{
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, OrderDate, InOutTypeNo, Amount) values ('N1', now(), 1, 0)");
    Session s = session();
    s.operatorName = QStringLiteral("checker");
    PostingService service(s);
    const QString refusal = QStringLiteral("该类单据没有过账步骤，不能审核。");
    for (const DocumentKind& kind : DocumentKinds()) {
        DocumentKind k = kind;
        k.steps = nullptr;
        EXPECT_EQ(service.audit(k, "N1").text, refusal) << qPrintable(k.moduleNo);
        EXPECT_EQ(service.red(k, "N1").text, refusal) << qPrintable(k.moduleNo);
        EXPECT_EQ(service.unAudit(k, "N1").text, refusal) << qPrintable(k.moduleNo);
        EXPECT_FALSE(service.audit(k, "N1", PostingSteps{}).ok) << qPrintable(k.moduleNo);
    }
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = 'N1'").toInt(), 0);
    // With its steps the same document is audited.
    const PostingResult audited = service.audit(*FindDocumentKind(QStringLiteral("frmCKJHOrder")), "N1");
    EXPECT_TRUE(audited.ok) << qPrintable(audited.text);
}

// Kinds that say their tables exist have them, with the keys and columns the
// postings use; the others have none yet. Every counter is a JBBill row.
TEST_F(DocumentKindTables, TablesAndCountersOfTheAccountSet)
{
    for (const DocumentKind& k : DocumentKinds()) {
        const bool header = !CatalogTableName(db(), k.headerTable).isEmpty();
        const bool lines = !CatalogTableName(db(), k.lineTable).isEmpty();
        EXPECT_EQ(header, k.tablesExist) << qPrintable(k.headerTable);
        EXPECT_EQ(lines, k.tablesExist && !k.lineTable.isEmpty()) << qPrintable(k.lineTable);
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBill where BillName = ?", {k.counter}).toInt(), 1)
            << qPrintable(k.counter);
        EXPECT_FALSE(k.caption.isEmpty());
        EXPECT_FALSE(k.footerFields.isEmpty());
        if (!k.tablesExist)
            continue;
        for (const QString& column : QStringList{k.headerKey, QStringLiteral("CheckFlag"), QStringLiteral("HasRed"),
                                                 QStringLiteral("RedFlag"), QStringLiteral("Memo")})
            EXPECT_EQ(ScalarQuery(db(), "select count(*) from information_schema.columns where table_name = ? and column_name = ?",
                                  {k.headerTable.toLower(), column.toLower()})
                          .toInt(),
                      1)
                << qPrintable(k.headerTable + "." + column);
        for (const QString& column : k.redNegatedLines + k.redClearedLines)
            EXPECT_EQ(ScalarQuery(db(), "select count(*) from information_schema.columns where table_name = ? and column_name = ?",
                                  {k.lineTable.toLower(), column.toLower()})
                          .toInt(),
                      1)
                << qPrintable(k.lineTable + "." + column);
    }
}

// Every total a kind's header takes from its lines names columns its tables have: a
// total the save works out is stored, never dropped for a misspelt column.
TEST_F(DocumentKindTables, HeaderTotalsNameColumnsOfTheTables)
{
    const auto has = [this](const QString& table, const QString& column) {
        return ScalarQuery(db(), "select count(*) from information_schema.columns where table_name = ? and column_name = ?",
                           {table.toLower(), column.toLower()})
                   .toInt()
               == 1;
    };
    for (const DocumentKind& k : DocumentKinds()) {
        for (const HeaderTotal& t : k.headerTotals) {
            EXPECT_TRUE(has(k.headerTable, t.header)) << qPrintable(k.headerTable + "." + t.header);
            if (!t.line.isEmpty()) {   // else a column the kind keeps at 0
                EXPECT_TRUE(has(k.lineTable, t.line)) << qPrintable(k.lineTable + "." + t.line);
            }
        }
        for (const QString& c : k.countedLineColumns)
            EXPECT_TRUE(has(k.lineTable, c)) << qPrintable(k.lineTable + "." + c);
        if (k.countsLines) {
            EXPECT_TRUE(has(k.headerTable, QStringLiteral("RecordCount"))) << qPrintable(k.headerTable);
        }
        if (k.productCost) {
            for (const char* c : {"Quantity", "CKPrice", "CKAmount"})
                EXPECT_TRUE(has(k.headerTable, QLatin1String(c))) << qPrintable(k.headerTable + "." + c);
        }
    }
}

// Every kind names the type names the documents overview gives its rows, no name
// belongs to two kinds, and the overview has each of them: a query drills by them.
TEST_F(DocumentKindTables, TypeNamesAreTheOverviewsOwn)
{
    const QString overview = ScalarQuery(db(), "select pg_get_viewdef('v_jxcallorder'::regclass)").toString();
    ASSERT_FALSE(overview.isEmpty());
    QStringList seen;
    for (const DocumentKind& k : DocumentKinds()) {
        EXPECT_FALSE(k.typeNames.isEmpty()) << qPrintable(k.moduleNo);
        for (const QString& name : k.typeNames) {
            EXPECT_FALSE(seen.contains(name)) << qPrintable(name);
            seen << name;
            EXPECT_TRUE(overview.contains(QLatin1Char('\'') + name + QLatin1Char('\''))) << qPrintable(k.moduleNo + ": " + name);
        }
    }
}

} // namespace
