#include "BaseDataInstall.h"

void InstallCounterWindows()
{
}
