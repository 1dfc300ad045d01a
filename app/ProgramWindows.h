#pragma once
// Every subsystem's windows, registered as the program registers them at its start: the
// program's main and the tests of the program as a whole call this one list.
#include "AdminInstall.h"
#include "CounterOfficeInstall.h"
#include "CrmInstall.h"
#include "DesktopInstall.h"
#include "DocumentsInstall.h"
#include "QueriesInstall.h"
#include "ReportHooks.h"
#include "SelectStore.h"
#include "StartPageInstall.h"

inline void InstallProgramWindows()
{
    InstallReportHooks();
    InstallBaseDataWindows();
    InstallDocumentWindows();
    InstallQueryWindows();
    InstallStartPage();
    InstallDesktopWindows();
    InstallAdminWindows();
    InstallCrmWindows();
    InstallCounterOfficeWindows();
}
