// The start page in the main window: the workbench and the report centre's frame, in
// both languages (group "startpage").
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DocumentsInstall.h"
#include "Globals.h"
#include "GuidForm.h"
#include "MainForm.h"
#include "QueriesInstall.h"
#include "SelectStore.h"
#include "StartPageInstall.h"
#include "StartPageSupport.h"

#include <QCoreApplication>

#include <QMdiSubWindow>

namespace screens {

// Seeds the user row, logs in, fills the globals and runs the installers before the first TfrmMain
// is built. A new main window is then made for each language and gives two pictures: the page as
// it opens and the page after groupClick(8). The result is true only if all four pictures were
// saved.
bool startPage(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    set.exec("insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('001','001','张三',1) "
             "on conflict do nothing");
    LogInForBaseData();
    GOperatorName = QStringLiteral("张三");
    GAccountName = QStringLiteral("测试帐套");
    GPosAccount = true;
    GAppTitle = QStringLiteral("Brimtek");
    InstallBaseDataWindows();
    InstallDocumentWindows();
    InstallQueryWindows();
    InstallStartPage();
    // This tool sits beside the program's folder, not in it: the pictures are there.
    if (FindProgramFile(QStringLiteral("Image/MainTop.jpg")).isEmpty())
        SetStartPageProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    bool ok = true;
    for (int lang : {0, 1}) {
        GLanguageFlag = lang;
        const QString suffix = lang ? QStringLiteral("_en") : QStringLiteral("_zh");
        TfrmMain w;
        w.resize(1180, 720);
        w.show();
        // With the timer stopped, its handler cannot change the window between the two pictures.
        w.Timer1->stop();
        // The cast gives null for an empty pointer as well as for a page of another class, so this
        // one test covers both.
        auto* page = qobject_cast<TfrmGuidForm*>(w.frmGuidForm.data());
        if (!page)
            return false;
        if (QMdiSubWindow* sub = page->subWindow())
            sub->showMaximized();
        settle(300);
        // save stands left of && so that an earlier failure does not skip this picture.
        ok = save(w, folder, QStringLiteral("startpage-workbench") + suffix) && ok;
        page->groupClick(8);
        settle(200);
        ok = save(w, folder, QStringLiteral("startpage-reports") + suffix) && ok;
    }
    GLanguageFlag = 0;
    GPosAccount = false;
    SetStartPageProgramDir(QString());
    return ok;
}

} // namespace screens
