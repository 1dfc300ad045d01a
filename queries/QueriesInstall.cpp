/*
 * Calls the installers of the query windows one after another, so that a single call sets all of
 * them up. Nothing is passed in and no result is looked at: an installer that gives up quietly
 * doesn't keep the ones after it from running.
 */
#include "QueriesInstall.h"

#include "QryAnalysis.h"
#include "QryClientLevel.h"
#include "QryClientRelations.h"
#include "QryCounter.h"
#include "QryDocuments.h"
#include "QryMaterialAny.h"
#include "QryOAMSG.h"
#include "QrySCBom.h"
#include "RootReport.h"
#include "SetGoodsPrice.h"

void InstallQueryWindows()
{
    InstallChartQueryWindows();
    InstallGoodsPriceWindow();
    InstallDocumentOverviewWindows();
    InstallBillQueryWindows();
    InstallStockBillQueryWindows();
    InstallOrderFinishWindows();
    InstallPurchaseSalesAnalysisWindows();
    InstallStockMovementWindows();
    InstallMonthlyGoodsWindows();
    InstallPayablesReceivablesWindows();
    InstallGrossMarginWindows();
    InstallOAQueryWindow();
    InstallMobileSummaryWindows();
    InstallFinanceQueryWindows();
    InstallClientRelationQueryWindows();
    InstallProductionQueryWindows();
    InstallBomWindows();
    InstallCounterQueryWindows();
    InstallMaterialAnalysisWindow();
}
