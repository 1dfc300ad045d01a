#include "DmBrim.h"
#include "Globals.h"
#include "MainForm.h"
#include "ReportHooks.h"
#include "SelectStore.h"

int main(int argc, char* argv[])
{
    TBrimApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimtek"));
    QApplication::setOrganizationName(QStringLiteral("brimtek"));

    InstallReportHooks();
    InstallBaseDataWindows();
    TfrmMain window;
    TDMFM dm;
    if (!window.IniMain())
        return 0;
    window.showMaximized();
    return app.exec();
}
