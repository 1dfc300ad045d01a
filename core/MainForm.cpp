#include "MainForm.h"

#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "LoginService.h"
#include "MessageBox.h"
#include "ServerOps.h"
#include "Splash.h"
#include "StartUp.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    GIniFileName = DefaultIniFileName();
    setWindowTitle(GAppTitle);
    QApplication::setApplicationDisplayName(GAppTitle);
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(QBrush(WelcomePicture(QSize(1024, 700))));
    setCentralWidget(mdiArea);
    resize(1024, 700);
}

bool TfrmMain::IniMain()
{
    return ::IniMain(this);
}

void TfrmMain::IniForm()
{
    GServerName = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"));
    QString version;
    try {
        version = GetSchemaVersion(DMFM->PADOConnetion1);
    } catch (const DbError&) {
    }
    const QStringList panels{
        TranslateText(QStringLiteral("服务器名")) + QStringLiteral(" : ") + GServerName,
        TranslateText(QStringLiteral("帐套名")) + QStringLiteral(" : ") + GAccountName,
        TranslateText(QStringLiteral("当前用户")) + QStringLiteral(" : ") + GOperatorName,
        TranslateText(QStringLiteral("版本")) + QStringLiteral(" : ") + GAppTitle + QStringLiteral(" V") + version};
    // Tabbed module windows unless the settings say otherwise ("True" exactly, or nothing).
    const QString tabbed = ReadIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"));
    mdiArea->setViewMode(tabbed.isEmpty() || tabbed == QLatin1String("True") ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    const int widths[] = {180, 320, 240, 160};
    for (int i = 0; i < panels.size(); ++i) {
        auto* l = new QLabel(panels[i], statusBar());
        l->setMinimumWidth(widths[i]);
        statusBar()->addWidget(l);
    }
}

void TfrmMain::showEvent(QShowEvent* e)
{
    static bool first = true;
    if (first) {
        first = false;
        try {
            EnsureLayByGoods();
        } catch (const DbError& err) {
            ShowErrorBox(err.message());
        }
        IniForm();
        messagePollOn = GUseOA;
    }
    QMainWindow::showEvent(e);
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    // Module windows first: one that keeps unsaved changes keeps the program open.
    mdiArea->closeAllSubWindows();
    if (!mdiArea->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    if (!AskExitSystem()) {
        messagePollOn = false;
        e->ignore();
        return;
    }
    e->accept();
}

TBrimApplication::TBrimApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TBrimApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        static bool busy = false;   // detached while it runs
        if (!busy && DMFM) {
            busy = true;
            ApplicationEvents1Exception(DMFM->PADOConnetion1);
            busy = false;
        }
        return false;
    }
}
