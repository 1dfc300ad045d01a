#include "QueriesInstall.h"

#include "RootReport.h"

void InstallQueryWindows()
{
}
