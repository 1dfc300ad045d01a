#include "DocumentKind.h"

#include "DataSet.h"

#include "posting/CostAdjustment.h"
#include "posting/ProductionPostings.h"
#include "posting/FinancePostings.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"
#include "posting/SettlementPostings.h"
#include "posting/StockPostings.h"
#include "posting/StockTaking.h"
#include "posting/WholeStockTaking.h"

#include <cstddef>
#include <iterator>

namespace {

// The steps of a kind whose steps need nothing of the kind.
template <PostingSteps (*Steps)()>
PostingSteps Fixed(const DocumentKind&)
{
    return Steps();
}

// A settlement's lines make its totals only when it settles documents (PayType 1
// or 3); an advance or a direct payment keeps no lines and its amount is typed.
bool SettlementTotalsFromLines(const DataSet& header)
{
    if (!header.isActive() || header.isEmpty() || !header.hasField(QStringLiteral("PayType")))
        return false;
    const int payType = header.value(QStringLiteral("PayType")).toInt();
    return payType == 1 || payType == 3;
}

// The families of kinds: what their members share unless a kind's row says otherwise.
enum class Family {
    PurchaseOrder,     // purchase orders and returns
    SaleOrder,         // sales orders and returns
    ProductionOrder,   // the plan and the manufacturing order: no red copies
    GoodsReceived,     // goods documents of a side, settled line by line
    GoodsDelivered,
    PurchaseExpense,   // expenses of a side: lines of an item and an amount
    SaleExpense,
    Stock,             // stock documents: lines at their cost value
    MadeGoods,         // assembly, dismantling, production receipt: the goods made at the lines' cost
    StockTaking,       // counted documents: the differences' value
    Settlement,        // payments and receipts
    Cash,              // money between the firm and its settlement accounts
};

// What a family's kinds share. Column lists are names with blanks between; a total is
// "Header=Line", or one name for both, or "Header=0" for a column the kind keeps at 0.
struct FamilyDefaults {
    Family family;
    const char* footer = "GoodsCode Quantity CKAmount";
    const char* sums = "";
    bool countsLines = false;
    const char* counted = "";
    PriceProposal price = PriceProposal::None;   // the unit prices of the same side go with it
    SettledBy settledBy = SettledBy::Nothing;
    bool lineValueHandlers = true;
    bool productCost = false;
    bool stockTaking = false;
    bool (*totalsFromLines)(const DataSet&) = nullptr;
    const char* redHeader = "";
    const char* redLines = "";
};

using P = PriceProposal;
using S = SettledBy;

constexpr const char* kBuyFooter = "GoodsCode Quantity BuyAmount TaxAmount Amount";
constexpr const char* kSaleFooter = "GoodsCode Quantity SaleAmount TaxAmount Amount";

constexpr FamilyDefaults kFamilies[] = {
    {.family = Family::PurchaseOrder, .footer = kBuyFooter, .sums = "BuyAmount TaxAmount Amount", .countsLines = true,
     .price = P::Purchase, .redHeader = "Amount BuyAmount TaxAmount PreAmount",
     .redLines = "Quantity BuyAmount TaxAmount Amount"},
    {.family = Family::SaleOrder, .footer = kSaleFooter, .sums = "SaleAmount TaxAmount Amount CKAmount",
     .countsLines = true, .price = P::Sale, .redHeader = "Amount SaleAmount TaxAmount PreAmount CKAmount",
     .redLines = "Quantity SaleAmount TaxAmount Amount CKAmount"},
    {.family = Family::ProductionOrder},
    {.family = Family::GoodsReceived, .footer = kBuyFooter, .sums = "Amount CKAmount", .countsLines = true,
     .price = P::Purchase, .settledBy = S::Payments, .redHeader = "Amount CKAmount PayAmount AdjustAmount",
     .redLines = "Quantity Amount TaxAmount BuyAmount CKAmount"},
    {.family = Family::GoodsDelivered, .footer = kSaleFooter, .sums = "Amount CKAmount", .countsLines = true,
     .price = P::Sale, .settledBy = S::Receipts, .redHeader = "Amount CKAmount PayAmount AdjustAmount",
     .redLines = "Quantity Amount TaxAmount SaleAmount CKAmount"},
    {.family = Family::PurchaseExpense, .footer = "ExpenseCode Amount", .sums = "Amount", .countsLines = true,
     .counted = "ExpenseNo", .settledBy = S::Payments, .lineValueHandlers = false,
     .redHeader = "Amount PayAmount AdjustAmount", .redLines = "Amount"},
    {.family = Family::SaleExpense, .footer = "ExpenseCode Amount", .sums = "Amount", .countsLines = true,
     .counted = "ExpenseNo", .settledBy = S::Receipts, .lineValueHandlers = false,
     .redHeader = "Amount PayAmount AdjustAmount", .redLines = "Amount"},
    {.family = Family::Stock, .sums = "CKAmount", .redHeader = "CKAmount", .redLines = "Quantity CKAmount"},
    // The header's Quantity is the quantity made, not the lines' sum.
    {.family = Family::MadeGoods, .sums = "CKAmount", .productCost = true, .redHeader = "CKAmount Quantity",
     .redLines = "Quantity CKAmount"},
    // Zero counts are accepted and a unit quantity sets the counted quantity.
    {.family = Family::StockTaking, .footer = "GoodsCode Quantity AccountQuantity RealQuantity CKAmount",
     .sums = "Amount=CKAmount", .stockTaking = true, .redHeader = "Amount", .redLines = "Quantity CKAmount"},
    {.family = Family::Settlement, .footer = "PayOrderNo NowCollated Adjust Amount", .sums = "Amount TAdjustAmount=Adjust",
     .countsLines = true, .counted = "PayOrderNo", .lineValueHandlers = false, .totalsFromLines = SettlementTotalsFromLines,
     .redHeader = "Amount TAdjustAmount", .redLines = "NowCollated Adjust Amount"},
    {.family = Family::Cash, .footer = "ExpenseName Amount", .sums = "Amount", .countsLines = true, .counted = "ExpenseNo",
     .lineValueHandlers = false, .redHeader = "Amount", .redLines = "Amount"},
};

// The families' rows stand in the order of Family, so a kind finds its own by index.
constexpr bool FamiliesInOrder()
{
    for (std::size_t i = 0; i < std::size(kFamilies); ++i)
        if (std::size_t(kFamilies[i].family) != i)
            return false;
    return std::size(kFamilies) == std::size_t(Family::Cash) + 1;
}
static_assert(FamiliesInOrder());

// What few kinds are.
enum Trait : unsigned {
    NoLines = 1u << 0,
    PostsCost = 1u << 1,             // its steps may move the goods' cost
    IsReturn = 1u << 2,
    HighestPriceWarning = 1u << 3,
    SaleReferencePrice = 1u << 4,    // the goods' sale reference price is proposed
    Dismantles = 1u << 5,
    IncomeItems = 1u << 6,
    AmountLines = 1u << 7,           // lines of a goods and an amount, no line arithmetic
};

// A kind's row: where it stands, then what it says beyond its family. Its lines are
// the header's name + "Detail", its counter the header's name, its module SQL keys
// "SQL" + the table's name, its overview name its caption, unless it says otherwise.
struct KindKey {
    const char* module;
    const char* caption;
    const char* header;
    Family family;
    LockGroup group;
    int number;   // place in the group's lock order
    PostingStepsOf steps;
};
struct KindOptions {
    SaveRefusalOf saveRefusal = nullptr;
    StoredRefusalOf storedRefusal = nullptr;
    unsigned traits = 0;
    OrderKind orderKind = OrderKind::None;
    std::optional<FinanceDocument> cash = std::nullopt;
    const char* typeNames[2] = {};     // the overview's names of its rows
    const char* headerSql = nullptr;
    const char* lineSql = nullptr;
    const char* counter = nullptr;
    // Null: the family's.
    const char* footer = nullptr;
    const char* sums = nullptr;
    const char* counted = nullptr;
    const char* redHeader = nullptr;
    const char* redLines = nullptr;
    const char* redCleared = "";   // progress columns a red copy starts at 0
};
struct KindRow {
    KindKey key;
    KindOptions is;
};

using F = Family;
using G = LockGroup;

// Every kind, in lock order. Production: the plan and the manufacturing order lock
// before the documents that record their progress in them (ProductionPostings.h).
const KindRow kKinds[] = {
    // ---- orders and returns
    {{"frmBuyOrder", "采购订单", "JHOrder", F::PurchaseOrder, G::OrdersAndReturns, 1, Fixed<PurchaseOrderSteps>},
     {.traits = HighestPriceWarning | PostsCost,   // settled orders receive their goods at audit
      .orderKind = OrderKind::PurchaseOrder, .typeNames = {"进货订单"}, .redCleared = "InStoreQty ReturnQty"}},
    {{"frmBuyReturnOrder", "采购退回单", "JHReOrder", F::PurchaseOrder, G::OrdersAndReturns, 2, Fixed<PurchaseReturnSteps>},
     {.traits = IsReturn | PostsCost, .orderKind = OrderKind::PurchaseReturn, .typeNames = {"进货退回单"},
      .lineSql = "SQLJHReORderDetail", .redCleared = "InStoreQty"}},
    {{"frmSaleOrder", "销售订单", "XSOrder", F::SaleOrder, G::OrdersAndReturns, 3, Fixed<SaleOrderSteps>},
     {.orderKind = OrderKind::SalesOrder, .lineSql = "SQLXSOderDetail", .redCleared = "OutStoreQty ReturnQty"}},
    {{"frmSaleReturnOrder", "销售退回单", "XSReOrder", F::SaleOrder, G::OrdersAndReturns, 4, Fixed<SaleReturnSteps>},
     {.traits = IsReturn, .orderKind = OrderKind::SalesReturn, .redCleared = "OutStoreQty"}},
    {{"frmSCMPlan", "主生产计划单", "SCMPlan", F::ProductionOrder, G::OrdersAndReturns, 5, Fixed<PlanSteps>},
     {.saveRefusal = PlanRefusal, .traits = NoLines, .footer = "GoodsCode Quantity"}},
    {{"frmSCManuOrder", "加工单", "SCManuOrder", F::ProductionOrder, G::OrdersAndReturns, 6, Fixed<ManuOrderSteps>},
     {.saveRefusal = ManuOrderRefusal, .typeNames = {"生产单"}, .sums = "CKAmount=0"}},   // it carries no cost value
    // ---- goods received or delivered, expenses, stock documents
    {{"frmCKJHOrder", "采购入库单", "CKJHCheck", F::GoodsReceived, G::GoodsAndExpenses, 1, Fixed<GoodsReceivedSteps>},
     {.traits = PostsCost, .typeNames = {"采购收货入库单", "采购退货出库单"}, .lineSql = "SQLCKJHCheckeDetail"}},
    {{"frmJHExpense", "采购费用单", "JHExpense", F::PurchaseExpense, G::GoodsAndExpenses, 2, Fixed<PurchaseExpenseSteps>},
     {}},
    {{"frmCKXSOrder", "销售出库单", "CKXSCheck", F::GoodsDelivered, G::GoodsAndExpenses, 3, Fixed<GoodsDeliveredSteps>},
     {.typeNames = {"销售发货出库单", "销售退货入库单"}, .lineSql = "SQLCKXSCheckeDetail"}},
    {{"frmXSExpense", "销售费用单", "XSExpense", F::SaleExpense, G::GoodsAndExpenses, 4, Fixed<SaleExpenseSteps>},
     {.counter = "XSExpens"}},
    {{"frmInitStoreGoods", "期初库存", "CKInitStore", F::Stock, G::GoodsAndExpenses, 5, Fixed<OpeningStockSteps>},
     {.saveRefusal = StoreStockRefusal, .traits = PostsCost,   // cost at each line's CKPrice
      .typeNames = {"期初库存商品录入单"}, .sums = "Amount CKAmount", .redHeader = "Amount CKAmount",
      .redLines = "Quantity Amount CKAmount"}},
    {{"frmCKMove", "仓库调拨单", "CKMove", F::Stock, G::GoodsAndExpenses, 6, Fixed<TransferSteps>},
     {.saveRefusal = TransferRefusal, .traits = SaleReferencePrice, .typeNames = {"调拨单"},
      .footer = "GoodsCode Quantity CKAmount Amount", .sums = "CKAmount Amount", .redHeader = "CKAmount Amount",
      .redLines = "Quantity CKAmount Amount"}},
    {{"frmCKOtherInOut", "其他收发货单", "CKOtherInOut", F::Stock, G::GoodsAndExpenses, 7, Fixed<OtherInOutSteps>},
     {.saveRefusal = OtherInOutRefusal, .sums = "CKAmount Amount", .redHeader = "CKAmount Amount",
      .redLines = "Quantity CKAmount Amount"}},
    {{"frmCKCombine", "组装单", "CKCombine", F::MadeGoods, G::GoodsAndExpenses, 8, Fixed<AssemblySteps>},
     {.saveRefusal = AssemblyRefusal, .traits = PostsCost}},   // the assembled goods at its cost
    {{"frmCKDepart", "拆卸单", "CKDepart", F::MadeGoods, G::GoodsAndExpenses, 9, Fixed<DismantlingSteps>},
     {.saveRefusal = DismantlingRefusal, .traits = Dismantles}},
    {{"frmCKLose", "报损单", "CKLose", F::Stock, G::GoodsAndExpenses, 10, Fixed<LossSteps>},
     {.saveRefusal = StoreStockRefusal, .redLines = "Quantity CKAmount Amount"}},
    // Method one counts a store on one document; method two lists the store's stock on
    // a whole stock-taking fed by count entries.
    {{"frmCKCheck", "盘点单（方法一）", "CKCheck", F::StockTaking, G::GoodsAndExpenses, 11, Fixed<StockTakingSteps>},
     {.saveRefusal = StockTakingRefusal, .lineSql = "SQLCKCheckeDetail"}},
    {{"frmCKAdjPrice", "成本调价单", "CKAdjustPc", F::Stock, G::GoodsAndExpenses, 12, Fixed<CostAdjustmentSteps>},
     {.saveRefusal = DatedStockRefusal, .traits = PostsCost | AmountLines, .headerSql = "SQLCKAdjPrice",
      .lineSql = "SQLCKAdjPriceDetail", .footer = "GoodsCode Quantity Amount", .sums = "Amount", .redHeader = "Amount",
      .redLines = "Quantity Amount"}},
    {{"frmCKAllCheck", "盘点单（方法二）", "CKWholeCheck", F::StockTaking, G::GoodsAndExpenses, 13, Fixed<StockTakingSteps>},
     {}},
    {{"frmCKInputCheck", "盘点数录入单（方法二）", "CKSaveCheck", F::Stock, G::GoodsAndExpenses, 14, Fixed<CountEntrySteps>},
     {.footer = "GoodsCode Quantity", .sums = "", .redHeader = "", .redLines = "Quantity"}},
    // Material issue and return, and the production receipt: stock documents whose
    // steps also move the manufacturing order's progress; the receipt's goods come in
    // at the material cost.
    {{"frmSCTakeMaterial", "领料单", "SCTakeMaterial", F::Stock, G::GoodsAndExpenses, 15, Fixed<MaterialIssueSteps>},
     {.saveRefusal = MaterialRefusal}},
    {{"frmReturnMaterial", "退料单", "SCReturnMaterial", F::Stock, G::GoodsAndExpenses, 16, Fixed<MaterialReturnSteps>},
     {.saveRefusal = MaterialRefusal}},
    {{"frmSCInStoreOrder", "生产验收入库单", "SCInStoreOrder", F::MadeGoods, G::GoodsAndExpenses, 17,
      Fixed<ProductionReceiptSteps>},
     {.saveRefusal = ProductionReceiptRefusal, .storedRefusal = ProductionReceiptStoredRefusal, .traits = PostsCost}},
    // ---- payments and receipts, cash documents
    {{"frmJHPay", "采购付款单", "JHPay", F::Settlement, G::PaymentsAndReceipts, 1, Fixed<SupplierPaymentSteps>}, {}},
    {{"frmXSPay", "销售收款单", "XSReceive", F::Settlement, G::PaymentsAndReceipts, 2, Fixed<CustomerReceiptSteps>},
     {.headerSql = "SQLXSPay", .lineSql = "SQLXSPayDetail"}},
    // The income picker's module SQL keys keep their historic spelling.
    {{"frmCWExpense", "其他费用单", "CWExpense", F::Cash, G::PaymentsAndReceipts, 3, FinanceSteps},
     {.cash = FinanceDocument::Expense}},
    {{"frmCWIncome", "其他收入单", "CWInCome", F::Cash, G::PaymentsAndReceipts, 4, FinanceSteps},
     {.traits = IncomeItems, .cash = FinanceDocument::Income, .headerSql = "SQLCWIncome", .lineSql = "SQLCWIncomeDetail"}},
    // A transfer's lines carry both accounts and count with both.
    {{"frmCWBank", "银行存取款单", "CWBank", F::Cash, G::PaymentsAndReceipts, 5, FinanceSteps},
     {.cash = FinanceDocument::Transfer, .footer = "OutRePayCode Amount", .counted = "OutRePayType InRePayType"}},
};

QStringList Names(const char* own, const char* family)
{
    return QString::fromLatin1(own ? own : family).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QVector<HeaderTotal> Totals(const char* own, const char* family)
{
    QVector<HeaderTotal> totals;
    for (const QString& t : Names(own, family)) {
        const qsizetype at = t.indexOf(QLatin1Char('='));
        const QString line = at < 0 ? t : t.mid(at + 1);
        totals.push_back({at < 0 ? t : t.left(at), line == QLatin1String("0") ? QString() : line});
    }
    return totals;
}

DocumentKind Make(const KindRow& row)
{
    const KindKey& key = row.key;
    const KindOptions& is = row.is;
    const FamilyDefaults& family = kFamilies[int(key.family)];
    const auto text = [](const char* own, const QString& otherwise) { return own ? QString::fromLatin1(own) : otherwise; };
    DocumentKind k;
    k.moduleNo = QString::fromLatin1(key.module);
    k.caption = QString::fromUtf8(key.caption);
    for (const char* name : is.typeNames)
        if (name)
            k.typeNames << QString::fromUtf8(name);
    if (k.typeNames.isEmpty())
        k.typeNames << k.caption;
    k.headerTable = QString::fromLatin1(key.header);
    k.lineTable = is.traits & NoLines ? QString() : k.headerTable + QStringLiteral("Detail");
    k.counter = text(is.counter, k.headerTable);
    k.headerSql = text(is.headerSql, QStringLiteral("SQL") + k.headerTable);
    k.lineSql = text(is.lineSql, k.lineTable.isEmpty() ? QString() : QStringLiteral("SQL") + k.lineTable);
    k.footerFields = Names(is.footer, family.footer);
    k.lockGroup = key.group;
    k.lockNumber = key.number;
    k.priceProposal = is.traits & SaleReferencePrice ? PriceProposal::SaleReference : family.price;
    k.unitPrices = family.price == PriceProposal::Purchase ? UnitPriceSource::Purchase
                   : family.price == PriceProposal::Sale   ? UnitPriceSource::Sale
                                                           : UnitPriceSource::None;
    k.stockTaking = family.stockTaking;
    k.incomeItems = is.traits & IncomeItems;
    k.highestPriceWarning = is.traits & HighestPriceWarning;
    k.lineValueHandlers = family.lineValueHandlers && !(is.traits & AmountLines);
    k.steps = key.steps;
    k.saveRefusal = is.saveRefusal;
    k.storedRefusal = is.storedRefusal;
    k.dismantling = is.traits & Dismantles;
    k.financeDocument = is.cash;
    k.postsCost = is.traits & PostsCost;
    k.headerTotals = Totals(is.sums, family.sums);
    k.countsLines = family.countsLines;
    k.countedLineColumns = Names(is.counted, family.counted);
    k.productCost = family.productCost;
    k.totalsFromLines = family.totalsFromLines;
    k.orderKind = is.orderKind;
    k.isReturn = is.traits & IsReturn;
    k.settledBy = family.settledBy;
    k.redNegatedHeader = Names(is.redHeader, family.redHeader);
    k.redNegatedLines = Names(is.redLines, family.redLines);
    k.redClearedLines = Names(is.redCleared, "");
    return k;
}

QVector<DocumentKind> Build()
{
    QVector<DocumentKind> all;
    for (const KindRow& row : kKinds)
        all << Make(row);
    return all;
}

} // namespace

const QVector<DocumentKind>& DocumentKinds()
{
    static const QVector<DocumentKind> all = Build();
    return all;
}

QString DocumentSaveRefusal(const DocumentKind& kind, const DataSet& header, const DataSet& lines)
{
    return kind.saveRefusal ? kind.saveRefusal(header, lines) : QString();
}

QString DocumentStoredRefusal(const DocumentKind& kind, const QSqlDatabase& db, const DataSet& header, const DataSet& lines)
{
    return kind.storedRefusal ? kind.storedRefusal(db, header, lines) : QString();
}

const DocumentKind* FindDocumentKind(const QString& moduleNo)
{
    for (const DocumentKind& k : DocumentKinds())
        if (k.moduleNo.compare(moduleNo, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKindOfTable(const QString& headerTable)
{
    for (const DocumentKind& k : DocumentKinds())
        if (k.headerTable.compare(headerTable, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

bool IsDocumentTable(const QString& table)
{
    if (table.isEmpty())
        return false;   // a kind without lines has no line table
    for (const DocumentKind& k : DocumentKinds())
        if (k.headerTable.compare(table, Qt::CaseInsensitive) == 0 || k.lineTable.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
