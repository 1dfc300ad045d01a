#include "DmBrim.h"
#include "GuidForm.h"
#include "LogoImage.h"
#include "Globals.h"
#include "IniFile.h"
#include "MainForm.h"
#include "ReportHooks.h"
#include "SelectStore.h"
#include "StartUp.h"
#include "ProgramWindows.h"

#include <QLabel>

int main(int argc, char* argv[])
{
    TBrimApplication app(argc, argv);
    SetProgramIdentity();

    InstallProgramWindows();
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
    LeaveServer();
    return result;
}
