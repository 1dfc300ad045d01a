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

namespace {

// The steps of a kind whose steps need nothing of the kind.
template <PostingSteps (*Steps)()>
PostingSteps Fixed(const DocumentKind&)
{
    return Steps();
}

DocumentKind Kind(const char* moduleNo, const char* caption, const char* header, const char* lines, const char* counter,
                  const char* headerSql, const char* lineSql, LockGroup group, int number)
{
    DocumentKind k;
    k.moduleNo = QString::fromLatin1(moduleNo);
    k.caption = QString::fromUtf8(caption);
    k.headerTable = QString::fromLatin1(header);
    k.lineTable = QString::fromLatin1(lines);
    k.counter = QString::fromLatin1(counter);
    k.headerSql = QString::fromLatin1(headerSql);
    k.lineSql = QString::fromLatin1(lineSql);
    k.lockGroup = group;
    k.lockNumber = number;
    return k;
}

// Header columns that are the sums of the line columns of the same name.
QVector<HeaderTotal> Sums(std::initializer_list<const char*> columns)
{
    QVector<HeaderTotal> sums;
    for (const char* c : columns)
        sums.push_back({QLatin1String(c), QLatin1String(c)});
    return sums;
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

const QStringList kGoodsFooter{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("Amount")};
const QStringList kBuyFooter{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("BuyAmount"),
                             QStringLiteral("TaxAmount"), QStringLiteral("Amount")};
const QStringList kSaleFooter{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("SaleAmount"),
                              QStringLiteral("TaxAmount"), QStringLiteral("Amount")};
const QStringList kSettleFooter{QStringLiteral("PayOrderNo"), QStringLiteral("NowCollated"), QStringLiteral("Adjust"),
                                QStringLiteral("Amount")};
const QStringList kStockFooter{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
const QStringList kExpenseFooter{QStringLiteral("ExpenseCode"), QStringLiteral("Amount")};

QVector<DocumentKind> Build()
{
    using G = LockGroup;
    QVector<DocumentKind> all;
    const QStringList buyLines{QStringLiteral("Quantity"), QStringLiteral("BuyAmount"), QStringLiteral("TaxAmount"),
                               QStringLiteral("Amount")};
    const QStringList saleLines{QStringLiteral("Quantity"), QStringLiteral("SaleAmount"), QStringLiteral("TaxAmount"),
                                QStringLiteral("Amount"), QStringLiteral("CKAmount")};
    const QStringList orderHeader{QStringLiteral("Amount"), QStringLiteral("BuyAmount"), QStringLiteral("TaxAmount"),
                                  QStringLiteral("PreAmount")};
    const QStringList saleHeader{QStringLiteral("Amount"), QStringLiteral("SaleAmount"), QStringLiteral("TaxAmount"),
                                 QStringLiteral("PreAmount"), QStringLiteral("CKAmount")};

    // ---- orders and returns
    {
        auto k = Kind("frmBuyOrder", "采购订单", "JHOrder", "JHOrderDetail", "JHOrder", "SQLJHOrder", "SQLJHOrderDetail",
                      G::OrdersAndReturns, 1);
        k.typeNames = {QStringLiteral("进货订单")};
        k.steps = Fixed<PurchaseOrderSteps>;
        k.footerFields = kBuyFooter;
        k.headerTotals = Sums({"BuyAmount", "TaxAmount", "Amount"});
        k.countsLines = true;
        k.priceProposal = PriceProposal::Purchase;
        k.unitPrices = UnitPriceSource::Purchase;
        k.highestPriceWarning = true;
        k.orderKind = OrderKind::PurchaseOrder;
        k.postsCost = true;   // settled orders receive their goods at audit
        k.redNegatedHeader = orderHeader;
        k.redNegatedLines = buyLines;
        k.redClearedLines = {QStringLiteral("InStoreQty"), QStringLiteral("ReturnQty")};
        all << k;
    }
    {
        auto k = Kind("frmBuyReturnOrder", "采购退回单", "JHReOrder", "JHReOrderDetail", "JHReOrder", "SQLJHReOrder",
                      "SQLJHReORderDetail", G::OrdersAndReturns, 2);
        k.typeNames = {QStringLiteral("进货退回单")};
        k.steps = Fixed<PurchaseReturnSteps>;
        k.footerFields = kBuyFooter;
        k.headerTotals = Sums({"BuyAmount", "TaxAmount", "Amount"});
        k.countsLines = true;
        k.priceProposal = PriceProposal::Purchase;
        k.unitPrices = UnitPriceSource::Purchase;
        k.orderKind = OrderKind::PurchaseReturn;
        k.isReturn = true;
        k.postsCost = true;
        k.redNegatedHeader = orderHeader;
        k.redNegatedLines = buyLines;
        k.redClearedLines = {QStringLiteral("InStoreQty")};
        all << k;
    }
    {
        auto k = Kind("frmSaleOrder", "销售订单", "XSOrder", "XSOrderDetail", "XSOrder", "SQLXSOrder", "SQLXSOderDetail",
                      G::OrdersAndReturns, 3);
        k.typeNames = {QStringLiteral("销售订单")};
        k.steps = Fixed<SaleOrderSteps>;
        k.footerFields = kSaleFooter;
        k.headerTotals = Sums({"SaleAmount", "TaxAmount", "Amount"});
        k.countsLines = true;
        k.priceProposal = PriceProposal::Sale;
        k.unitPrices = UnitPriceSource::Sale;
        k.orderKind = OrderKind::SalesOrder;
        k.redNegatedHeader = saleHeader;
        k.redNegatedLines = saleLines;
        k.redClearedLines = {QStringLiteral("OutStoreQty"), QStringLiteral("ReturnQty")};
        all << k;
    }
    {
        auto k = Kind("frmSaleReturnOrder", "销售退回单", "XSReOrder", "XSReOrderDetail", "XSReOrder", "SQLXSReOrder",
                      "SQLXSReOrderDetail", G::OrdersAndReturns, 4);
        k.typeNames = {QStringLiteral("销售退回单")};
        k.steps = Fixed<SaleReturnSteps>;
        k.footerFields = kSaleFooter;
        k.headerTotals = Sums({"SaleAmount", "TaxAmount", "Amount"});
        k.countsLines = true;
        k.priceProposal = PriceProposal::Sale;
        k.unitPrices = UnitPriceSource::Sale;
        k.orderKind = OrderKind::SalesReturn;
        k.isReturn = true;
        k.redNegatedHeader = saleHeader;
        k.redNegatedLines = saleLines;
        k.redClearedLines = {QStringLiteral("OutStoreQty")};
        all << k;
    }
    // Production: the plan and the manufacturing order lock before the documents that
    // record their progress in them (ProductionPostings.h). Neither has red copies.
    {
        auto k = Kind("frmSCMPlan", "主生产计划单", "SCMPlan", "", "SCMPlan", "SQLSCMPlan", "", G::OrdersAndReturns, 5);
        k.typeNames = {QStringLiteral("主生产计划单")};
        k.steps = Fixed<PlanSteps>;
        k.saveRefusal = PlanRefusal;
        k.footerFields = {QStringLiteral("GoodsCode"), QStringLiteral("Quantity")};
        k.redNegatedHeader = {};
        k.redNegatedLines = {};
        all << k;
    }
    {
        auto k = Kind("frmSCManuOrder", "加工单", "SCManuOrder", "SCManuOrderDetail", "SCManuOrder", "SQLSCManuOrder",
                      "SQLSCManuOrderDetail", G::OrdersAndReturns, 6);
        k.typeNames = {QStringLiteral("生产单")};
        k.steps = Fixed<ManuOrderSteps>;
        k.saveRefusal = ManuOrderRefusal;
        k.footerFields = kStockFooter;
        k.redNegatedHeader = {};
        k.redNegatedLines = {};
        all << k;
    }
    // ---- goods received or delivered, expenses, stock documents
    {
        auto k = Kind("frmCKJHOrder", "采购入库单", "CKJHCheck", "CKJHCheckDetail", "CKJHCheck", "SQLCKJHCheck",
                      "SQLCKJHCheckeDetail", G::GoodsAndExpenses, 1);
        k.settledBy = SettledBy::Payments;
        k.typeNames = {QStringLiteral("采购收货入库单"), QStringLiteral("采购退货出库单")};
        k.footerFields = kBuyFooter;
        k.headerTotals = Sums({"Amount"});
        k.countsLines = true;
        k.priceProposal = PriceProposal::Purchase;
        k.unitPrices = UnitPriceSource::Purchase;
        k.steps = Fixed<GoodsReceivedSteps>;   // InOutTypeNo 1 in, 2 back out
        k.postsCost = true;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("CKAmount"), QStringLiteral("PayAmount"),
                              QStringLiteral("AdjustAmount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("TaxAmount"),
                             QStringLiteral("BuyAmount"), QStringLiteral("CKAmount")};
        all << k;
    }
    {
        auto k = Kind("frmJHExpense", "采购费用单", "JHExpense", "JHExpenseDetail", "JHExpense", "SQLJHExpense",
                      "SQLJHExpenseDetail", G::GoodsAndExpenses, 2);
        k.settledBy = SettledBy::Payments;
        k.typeNames = {QStringLiteral("采购费用单")};
        k.steps = Fixed<PurchaseExpenseSteps>;
        k.footerFields = kExpenseFooter;
        k.headerTotals = Sums({"Amount"});
        k.countsLines = true;
        k.countedLineColumns = {QStringLiteral("ExpenseNo")};
        k.lineValueHandlers = false;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")};
        k.redNegatedLines = {QStringLiteral("Amount")};
        all << k;
    }
    {
        auto k = Kind("frmCKXSOrder", "销售出库单", "CKXSCheck", "CKXSCheckDetail", "CKXSCheck", "SQLCKXSCheck",
                      "SQLCKXSCheckeDetail", G::GoodsAndExpenses, 3);
        k.settledBy = SettledBy::Receipts;
        k.typeNames = {QStringLiteral("销售发货出库单"), QStringLiteral("销售退货入库单")};
        k.footerFields = kSaleFooter;
        k.headerTotals = Sums({"Amount", "CKAmount"});   // the cost beside the amount
        k.countsLines = true;
        k.priceProposal = PriceProposal::Sale;
        k.unitPrices = UnitPriceSource::Sale;
        k.steps = Fixed<GoodsDeliveredSteps>;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("CKAmount"), QStringLiteral("PayAmount"),
                              QStringLiteral("AdjustAmount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("TaxAmount"),
                             QStringLiteral("SaleAmount"), QStringLiteral("CKAmount")};
        all << k;
    }
    {
        auto k = Kind("frmXSExpense", "销售费用单", "XSExpense", "XSExpenseDetail", "XSExpens", "SQLXSExpense",
                      "SQLXSExpenseDetail", G::GoodsAndExpenses, 4);
        k.settledBy = SettledBy::Receipts;
        k.typeNames = {QStringLiteral("销售费用单")};
        k.steps = Fixed<SaleExpenseSteps>;
        k.footerFields = kExpenseFooter;
        k.headerTotals = Sums({"Amount"});
        k.countsLines = true;
        k.countedLineColumns = {QStringLiteral("ExpenseNo")};
        k.lineValueHandlers = false;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")};
        k.redNegatedLines = {QStringLiteral("Amount")};
        all << k;
    }
    {
        auto k = Kind("frmInitStoreGoods", "期初库存", "CKInitStore", "CKInitStoreDetail", "CKInitStore",
                      "SQLCKInitStore", "SQLCKInitStoreDetail", G::GoodsAndExpenses, 5);
        k.typeNames = {QStringLiteral("期初库存商品录入单")};
        k.footerFields = kStockFooter;
        k.headerTotals = Sums({"CKAmount"});
        k.steps = Fixed<OpeningStockSteps>;   // cost at each line's CKPrice
        k.saveRefusal = StoreStockRefusal;
        k.postsCost = true;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("CKAmount")};
        all << k;
    }
    // Stock documents: their postings are their own steps (StockPostings.h); the
    // red copy negates the cost values with the quantities.
    {
        auto k = Kind("frmCKMove", "仓库调拨单", "CKMove", "CKMoveDetail", "CKMove", "SQLCKMove", "SQLCKMoveDetail",
                      G::GoodsAndExpenses, 6);
        k.typeNames = {QStringLiteral("调拨单")};
        k.steps = Fixed<TransferSteps>;
        k.saveRefusal = TransferRefusal;
        k.footerFields = {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount"),
                          QStringLiteral("Amount")};
        k.headerTotals = Sums({"CKAmount", "Amount"});
        k.priceProposal = PriceProposal::SaleReference;
        k.redNegatedHeader = {QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        all << k;
    }
    {
        auto k = Kind("frmCKOtherInOut", "其他收发货单", "CKOtherInOut", "CKOtherInOutDetail", "CKOtherInOut",
                      "SQLCKOtherInOut", "SQLCKOtherInOutDetail", G::GoodsAndExpenses, 7);
        k.typeNames = {QStringLiteral("其他收发货单")};
        k.steps = Fixed<OtherInOutSteps>;
        k.saveRefusal = OtherInOutRefusal;
        k.footerFields = kStockFooter;
        k.headerTotals = Sums({"CKAmount"});
        k.redNegatedHeader = {QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        all << k;
    }
    const struct {
        const char* module; const char* caption; const char* header; int number; bool cost;
    } assembled[] = {
        {"frmCKCombine", "组装单", "CKCombine", 8, true},   // the assembled goods at its cost
        {"frmCKDepart", "拆卸单", "CKDepart", 9, false},
    };
    for (const auto& a : assembled) {
        const QString header = QString::fromLatin1(a.header);
        auto k = Kind(a.module, a.caption, a.header, "", a.header, "", "", G::GoodsAndExpenses, a.number);
        k.typeNames = {k.caption};
        k.lineTable = header + QStringLiteral("Detail");
        k.headerSql = QStringLiteral("SQL") + header;
        k.lineSql = QStringLiteral("SQL") + header + QStringLiteral("Detail");
        k.footerFields = kStockFooter;
        // The header's Quantity is the quantity made, not the components' sum.
        k.headerTotals = Sums({"CKAmount"});
        k.productCost = true;
        k.postsCost = a.cost;
        k.steps = a.cost ? Fixed<AssemblySteps> : Fixed<DismantlingSteps>;
        k.saveRefusal = a.cost ? AssemblyRefusal : DismantlingRefusal;
        k.dismantling = !a.cost;
        k.redNegatedHeader = {QStringLiteral("CKAmount"), QStringLiteral("Quantity")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        all << k;
    }
    {
        auto k = Kind("frmCKLose", "报损单", "CKLose", "CKLoseDetail", "CKLose", "SQLCKLose", "SQLCKLoseDetail",
                      G::GoodsAndExpenses, 10);
        k.typeNames = {QStringLiteral("报损单")};
        k.steps = Fixed<LossSteps>;
        k.saveRefusal = StoreStockRefusal;
        k.footerFields = kStockFooter;
        k.headerTotals = Sums({"CKAmount"});
        k.redNegatedHeader = {QStringLiteral("CKAmount")};
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        all << k;
    }
    // Stock-taking: method one counts a store on one document; method two lists the
    // store's stock on a whole stock-taking fed by count entries. Zero counts are
    // accepted and a unit quantity sets the counted quantity.
    const QStringList checkFooter{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"),
                                  QStringLiteral("AccountQuantity"), QStringLiteral("RealQuantity"),
                                  QStringLiteral("CKAmount")};
    {
        auto k = Kind("frmCKCheck", "盘点单（方法一）", "CKCheck", "CKCheckDetail", "CKCheck", "SQLCKCheck",
                      "SQLCKCheckeDetail", G::GoodsAndExpenses, 11);
        k.typeNames = {QStringLiteral("盘点单（方法一）")};
        k.steps = Fixed<StockTakingSteps>;
        k.saveRefusal = StockTakingRefusal;
        k.stockTaking = true;
        k.footerFields = checkFooter;
        k.headerTotals = {{QStringLiteral("Amount"), QStringLiteral("CKAmount")}};   // the differences' value
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        all << k;
    }
    {
        auto k = Kind("frmCKAdjPrice", "成本调价单", "CKAdjustPc", "CKAdjustPcDetail", "CKAdjustPc", "SQLCKAdjPrice",
                      "SQLCKAdjPriceDetail", G::GoodsAndExpenses, 12);
        k.typeNames = {QStringLiteral("成本调价单")};
        k.steps = Fixed<CostAdjustmentSteps>;
        k.saveRefusal = DatedStockRefusal;
        k.footerFields = kGoodsFooter;
        k.headerTotals = Sums({"Amount"});
        k.lineValueHandlers = false;
        k.postsCost = true;
        all << k;
    }
    {
        auto k = Kind("frmCKAllCheck", "盘点单（方法二）", "CKWholeCheck", "CKWholeCheckDetail", "CKWholeCheck",
                      "SQLCKWholeCheck", "SQLCKWholeCheckDetail", G::GoodsAndExpenses, 13);
        k.typeNames = {QStringLiteral("盘点单（方法二）")};
        k.steps = Fixed<StockTakingSteps>;
        k.stockTaking = true;
        k.footerFields = checkFooter;
        k.headerTotals = {{QStringLiteral("Amount"), QStringLiteral("CKAmount")}};   // the differences' value
        k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        all << k;
    }
    {
        auto k = Kind("frmCKInputCheck", "盘点数录入单（方法二）", "CKSaveCheck", "CKSaveCheckDetail", "CKSaveCheck",
                      "SQLCKSaveCheck", "SQLCKSaveCheckDetail", G::GoodsAndExpenses, 14);
        k.typeNames = {QStringLiteral("盘点数录入单（方法二）")};
        k.steps = Fixed<CountEntrySteps>;
        k.footerFields = {QStringLiteral("GoodsCode"), QStringLiteral("Quantity")};
        k.redNegatedHeader = {};
        k.redNegatedLines = {QStringLiteral("Quantity")};
        all << k;
    }
    // Material issue and return, and the production receipt: stock documents whose
    // steps also move the manufacturing order's progress.
    {
        const struct {
            const char* module; const char* caption; const char* header; int number;
        } production[] = {
            {"frmSCTakeMaterial", "领料单", "SCTakeMaterial", 15},
            {"frmReturnMaterial", "退料单", "SCReturnMaterial", 16},
            {"frmSCInStoreOrder", "生产验收入库单", "SCInStoreOrder", 17},
        };
        for (const auto& p : production) {
            const QString header = QString::fromLatin1(p.header);
            auto k = Kind(p.module, p.caption, p.header, "", p.header, "", "", G::GoodsAndExpenses, p.number);
            k.typeNames = {k.caption};
            k.lineTable = header + QStringLiteral("Detail");
            k.headerSql = QStringLiteral("SQL") + header;
            k.lineSql = QStringLiteral("SQL") + header + QStringLiteral("Detail");
            k.footerFields = kStockFooter;
            const bool receipt = header == QLatin1String("SCInStoreOrder");
            // A receipt's Quantity is the quantity received, its CKPrice the materials' cost of one.
            k.headerTotals = Sums({"CKAmount"});
            k.productCost = receipt;
            k.steps = receipt ? Fixed<ProductionReceiptSteps>
                              : header == QLatin1String("SCTakeMaterial") ? Fixed<MaterialIssueSteps>
                                                                          : Fixed<MaterialReturnSteps>;
            k.saveRefusal = receipt ? ProductionReceiptRefusal : MaterialRefusal;
            if (receipt)
                k.storedRefusal = ProductionReceiptStoredRefusal;
            k.postsCost = receipt;   // the finished goods come in at the material cost
            k.redNegatedHeader = receipt ? QStringList{QStringLiteral("CKAmount"), QStringLiteral("Quantity")}
                                         : QStringList{QStringLiteral("CKAmount")};
            k.redNegatedLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
            all << k;
        }
    }
    // ---- payments and receipts, cash documents
    {
        auto k = Kind("frmJHPay", "采购付款单", "JHPay", "JHPayDetail", "JHPay", "SQLJHPay", "SQLJHPayDetail",
                      G::PaymentsAndReceipts, 1);
        k.typeNames = {QStringLiteral("采购付款单")};
        k.steps = Fixed<SupplierPaymentSteps>;
        k.footerFields = kSettleFooter;
        k.headerTotals = {{QStringLiteral("Amount"), QStringLiteral("Amount")},
                          {QStringLiteral("TAdjustAmount"), QStringLiteral("Adjust")}};
        k.countsLines = true;
        k.countedLineColumns = {QStringLiteral("PayOrderNo")};
        k.totalsFromLines = SettlementTotalsFromLines;
        k.lineValueHandlers = false;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("TAdjustAmount")};
        k.redNegatedLines = {QStringLiteral("NowCollated"), QStringLiteral("Adjust"), QStringLiteral("Amount")};
        all << k;
    }
    {
        auto k = Kind("frmXSPay", "销售收款单", "XSReceive", "XSReceiveDetail", "XSReceive", "SQLXSPay",
                      "SQLXSPayDetail", G::PaymentsAndReceipts, 2);
        k.typeNames = {QStringLiteral("销售收款单")};
        k.steps = Fixed<CustomerReceiptSteps>;
        k.footerFields = kSettleFooter;
        k.headerTotals = {{QStringLiteral("Amount"), QStringLiteral("Amount")},
                          {QStringLiteral("TAdjustAmount"), QStringLiteral("Adjust")}};
        k.countsLines = true;
        k.countedLineColumns = {QStringLiteral("PayOrderNo")};
        k.totalsFromLines = SettlementTotalsFromLines;
        k.lineValueHandlers = false;
        k.redNegatedHeader = {QStringLiteral("Amount"), QStringLiteral("TAdjustAmount")};
        k.redNegatedLines = {QStringLiteral("NowCollated"), QStringLiteral("Adjust"), QStringLiteral("Amount")};
        all << k;
    }
    // Finance documents: money between the firm and its settlement accounts. The
    // income picker's module SQL keys keep their historic spelling.
    {
        const struct {
            const char* module; const char* caption; const char* header; const char* headerSql; const char* lineSql;
            int number; bool income;
        } finance[] = {
            {"frmCWExpense", "其他费用单", "CWExpense", "SQLCWExpense", "SQLCWExpenseDetail", 3, false},
            {"frmCWIncome", "其他收入单", "CWInCome", "SQLCWIncome", "SQLCWIncomeDetail", 4, true},
            {"frmCWBank", "银行存取款单", "CWBank", "SQLCWBank", "SQLCWBankDetail", 5, false},
        };
        for (const auto& f : finance) {
            const QString header = QString::fromLatin1(f.header);
            auto k = Kind(f.module, f.caption, f.header, "", f.header, f.headerSql, f.lineSql, G::PaymentsAndReceipts,
                          f.number);
            k.typeNames = {k.caption};
            k.lineTable = header + QStringLiteral("Detail");
            // The transfer's lines carry both accounts; its window shows no footer row.
            k.footerFields = header == QLatin1String("CWBank")
                                 ? QStringList{QStringLiteral("OutRePayCode"), QStringLiteral("Amount")}
                                 : QStringList{QStringLiteral("ExpenseName"), QStringLiteral("Amount")};
            k.headerTotals = Sums({"Amount"});
            k.countsLines = true;
            // A transfer's line counts with both its accounts, the others' with their item.
            k.countedLineColumns = header == QLatin1String("CWBank")
                                       ? QStringList{QStringLiteral("OutRePayType"), QStringLiteral("InRePayType")}
                                       : QStringList{QStringLiteral("ExpenseNo")};
            k.lineValueHandlers = false;
            k.incomeItems = f.income;
            k.steps = FinanceSteps;
            k.financeDocument = f.income                           ? FinanceDocument::Income
                                : header == QLatin1String("CWBank") ? FinanceDocument::Transfer
                                                                   : FinanceDocument::Expense;
            k.redNegatedHeader = {QStringLiteral("Amount")};
            k.redNegatedLines = {QStringLiteral("Amount")};
            all << k;
        }
    }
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
