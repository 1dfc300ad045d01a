#include "BaseDataInstall.h"

void InstallFinanceWindows()
{
}
