#include "DocumentsInstall.h"

void InstallDocumentWindows()
{
}
