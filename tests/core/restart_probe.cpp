// The program's start and its language-switch restart, for test_languagerestart: it
// starts as the program does (IniMain on the program's own server, the account dialog
// standing in for the clerk), writes to its log whether it reached the account list,
// then switches the language and restarts itself through the language window, until
// the log holds the starts asked for; it ends as the program does (LeaveServer).
//   BRIMTEK_RESTART_FOLDER   the server's base folder, which holds the settings and the log
//   BRIMTEK_RESTART_STARTS   the starts in all
#include "AccountUpgrade.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocalServer.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "RecordingMessageBoxes.h"
#include "Splash.h"
#include "StartUp.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

namespace {

QString logFile()
{
    return qEnvironmentVariable("BRIMTEK_RESTART_FOLDER") + QStringLiteral("/restarts.log");
}

void note(const QString& line)
{
    QFile f(logFile());
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

int startsSoFar()
{
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return QString::fromUtf8(f.readAll()).count(QStringLiteral("start "));
}

} // namespace

int main(int argc, char* argv[])
{
    TBrimApplication app(argc, argv);
    SetProgramIdentity();
    const QString folder = qEnvironmentVariable("BRIMTEK_RESTART_FOLDER");
    LocalServer::instance().setBaseFolder(folder);
    GIniFileName = folder + QStringLiteral("/ConfigServer.ini");
    const int start = startsSoFar() + 1;
    const bool last = start >= qEnvironmentVariableIntValue("BRIMTEK_RESTART_STARTS");

    RecordingMessageBoxes boxes;   // unasked boxes answered No
    StartUpHooks hooks;
    hooks.splashPauseMs = 0;
    hooks.accountDialog = [&](int page) {
        note(QStringLiteral("start %1 %2 language %3")
                 .arg(start)
                 .arg(page == kAccountPage ? QStringLiteral("account list") : QStringLiteral("server page"))
                 .arg(GLanguageFlag));
        return page == kAccountPage;
    };
    hooks.updateOldAccount = [](QWidget*) { return int(kUpgradeNothing); };
    int result = 0;
    {
        TDMFM dm;
        QWidget owner;
        if (IniMain(&owner, hooks) && !last) {
            // The program's own restart, started from this probe's file instead of the program's.
            TfrmSwitchLanguage::restartProgram = [] {
                QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
                QCoreApplication::exit(0);
            };
            QTimer::singleShot(0, &owner, [&] {
                TfrmSwitchLanguage dialog;
                (GLanguageFlag == 1 ? dialog.rbChinese : dialog.rbEnglish)->setChecked(true);
                boxes.answerNext(mrYes);   // "是否需要立即重新启动系统？"
                dialog.suibtSaveClick();
            });
            result = app.exec();
        }
    }
    LeaveServer();
    note(QStringLiteral("left %1").arg(start));
    return result;
}
