#include "BaseDataInstall.h"

void InstallGoodsListWindows()
{
}
