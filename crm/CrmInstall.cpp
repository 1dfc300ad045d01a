#include "CrmInstall.h"

#include "Main/MainCommands.h"
#include "KHBaseData.h"

void InstallCrmWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmKHBaseData"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmKHBaseData(owner); });
}
