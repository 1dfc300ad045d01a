#include "BaseDataInstall.h"

void InstallStaffWindows()
{
}
