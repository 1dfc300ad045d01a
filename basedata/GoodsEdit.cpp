#include "BaseDataInstall.h"

void InstallGoodsCardWindows()
{
}
