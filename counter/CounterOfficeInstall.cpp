/*
 * Registers window factories under the class names of three counter windows and leaves the sale
 * order window to its own install function.
 */
#include "CounterOfficeInstall.h"

#include "Main/MainCommands.h"
#include "QTDaySaleTotal.h"
#include "QTOnOverLog.h"
#include "QTSaleOrder.h"
#include "SHOPSysSet.h"

void InstallCounterOfficeWindows()
{
    InstallQTSaleOrderWindow();
    // The integer argument is ignored; each call creates a new window with owner as its parent.
    RegisterWindowFactory(QStringLiteral("TfrmQTDaySale_Total"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmQTDaySale_Total(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmQTOnOverLog"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmQTOnOverLog(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmSHOPSysSet"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmSHOPSysSet(owner); });
}
