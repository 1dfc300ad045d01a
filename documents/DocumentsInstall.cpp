#include "DocumentsInstall.h"

#include "SelectOrders.h"
#include "purchasing/JHPay.h"

void InstallDocumentWindows()
{
    // The document pickers, by the module number of the window that opens them.
    RegisterDocumentPickers();
    InstallJHPayWindows();
}
