/*
 * Registers the document pickers and then runs the install function of each document area in turn:
 * purchasing, sales, stock, production, cost adjustment, finance and payments. It holds no state
 * and checks no results; each call hands over to the unit that owns those windows.
 */
#include "DocumentsInstall.h"

#include "SelectOrders.h"
#include "finance/FinanceBill.h"
#include "purchasing/BuyOrder.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHPay.h"
#include "sales/SaleOrder.h"
#include "sales/CKXSOrder.h"
#include "stock/StockDocuments.h"
#include "stock/MaterialBills.h"
#include "stock/ProductionReceipt.h"
#include "production/AutoCreatePlan.h"
#include "production/ProductionOrders.h"
#include "stock/CKCheck.h"
#include "stock/CKAllCheck.h"
#include "stock/CKAdjPrice.h"
#include "stock/AdjCostPrice.h"
#include "sales/XSPay.h"
#include "production/MrpWindows.h"

// A new family of document windows needs its header included above and its install call added to
// this list, because nothing here finds windows by itself.
void InstallDocumentWindows()
{
    // The document pickers, by the module number of the window that opens them.
    RegisterDocumentPickers();
    InstallPurchaseOrderWindows();
    InstallPurchasingReceiptWindows();
    InstallJHPayWindows();
    InstallSalesOrderWindows();
    InstallSalesDeliveryWindows();
    InstallStockWindows();
    InstallMaterialWindows();
    InstallProductionReceiptWindow();
    InstallProductionOrderWindows();
    InstallAutoCreatePlanDialog();
    InstallStockTakingWindows();
    InstallWholeCheckWindows();
    InstallCostAdjustmentWindows();
    InstallCostRecomputeWindows();
    InstallFinanceDocumentWindows();
    InstallXSPayWindows();
    InstallMrpWindows();
}
