#include "BaseDataInstall.h"

void InstallPartnerWindows()
{
}
