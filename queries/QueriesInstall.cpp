#include "QueriesInstall.h"

#include "QryClientLevel.h"
#include "QryDocuments.h"
#include "QryOAMSG.h"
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
    InstallOAQueryWindow();
}
