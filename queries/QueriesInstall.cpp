#include "QueriesInstall.h"

#include "QryClientLevel.h"
#include "RootReport.h"
#include "SetGoodsPrice.h"

void InstallQueryWindows()
{
    InstallChartQueryWindows();
    InstallGoodsPriceWindow();
}
