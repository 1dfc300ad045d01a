#include "CrmInstall.h"

#include "Main/MainCommands.h"
#include "ClientManage.h"
#include "KHBaseData.h"

void InstallCrmWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmKHBaseData"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmKHBaseData(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmClientManage"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmClientManage(owner); });
}
