#include "DesktopInstall.h"
#include "AdminInstall.h"
#include "CounterOfficeInstall.h"
#include "CrmInstall.h"
#include "DmBrim.h"
#include "GuidForm.h"
#include "LogoImage.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocalServer.h"
#include "MainForm.h"
#include "QueriesInstall.h"
#include "ReportHooks.h"
#include "SelectStore.h"
#include "StartPageInstall.h"

#include <QLabel>
#include <QSqlDatabase>

int main(int argc, char* argv[])
{
    TBrimApplication app(argc, argv);
    SetProgramIdentity();

    InstallReportHooks();
    InstallBaseDataWindows();
    InstallDocumentWindows();
    InstallQueryWindows();
    InstallStartPage();
    InstallDesktopWindows();
    InstallAdminWindows();
    InstallCrmWindows();
    InstallCounterOfficeWindows();
    // The start page's banner shows the logo of the program's title, drawn by the desktop's logo form.
    StartPageLogoSource() = [](const QString& title) {
        QLabel image;
        return LogoImages().LoadImage(title, &image) ? image.pixmap() : QPixmap();
    };
    int result = 0;
    {
        TfrmMain window;
        TDMFM dm;
        if (window.IniMain()) {
            window.showMaximized();
            result = app.exec();
        }
    }
    // The program's own server stops with the last program that uses it.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
    if (IsLocalServerName(GServerName))
        LocalServer::instance().stopIfUnused();
    return result;
}
