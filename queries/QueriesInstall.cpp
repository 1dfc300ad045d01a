#include "QueriesInstall.h"

#include "QryClientLevel.h"
#include "RootReport.h"

void InstallQueryWindows()
{
    InstallChartQueryWindows();
}
