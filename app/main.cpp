#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "ServerOps.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// Connects to the registry and makes sure it holds AccountInfo.
bool IniMain(QMainWindow& window)
{
    GIniFileName = DefaultIniFileName();
    const QString server = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"));
    const QString user = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"));
    const QString password = UnscramblePassword(ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("admpsw")));
    GLanguageFlag = ReadLanguageFlag(GIniFileName);
    GServerName = server;

    if (!ConnectDatabase(DMFM->PADOConnetion1, server, user, GRegistryDBName, password)) {
        ShowErrorBox(TranslateText(QStringLiteral("无法连接到服务器！系统将退出。")));
        return false;
    }
    if (!DBObjectExists(DMFM->PADOConnetion1, GRegistryDBName, QStringLiteral("ACCountInfo")))
        ExecuteSQLScript(DMFM->PADOConnetion1, AppDir() + QStringLiteral("/account.brim"));

    window.statusBar()->showMessage(
        (server.isEmpty() ? QStringLiteral(".") : server) + QStringLiteral(" / ") + GRegistryDBName);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimtek"));
    QApplication::setOrganizationName(QStringLiteral("brimtek"));

    QMainWindow window;
    window.setWindowTitle(GAppTitle);
    window.setCentralWidget(new QLabel(GAppTitle, &window));
    window.resize(1024, 700);
    TDMFM dm;
    try {
        if (!IniMain(window))
            return 1;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return 1;
    }
    window.show();
    return app.exec();
}
