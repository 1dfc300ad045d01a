/*
 * Ties three window class names to the functions that build them, so that other code can open
 * these windows by name.
 */
#include "DesktopInstall.h"

#include "Main/MainCommands.h"
#include "MainDock.h"
#include "Notices.h"

void InstallDesktopWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmMainDock"),
                          [](QWidget* owner, const WindowHandOver&) -> QWidget* { return new TfrmMainDock(owner); });
    // The hand-over is stored before the pointer is returned, so the caller receives a window that
    // already knows which record to show.
    RegisterWindowFactory(QStringLiteral("TfrmAfficheInfo"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmAfficheInfo(owner);
        w->setHandOver(h);
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmFZMemory"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmFZMemory(owner);
        w->setHandOver(h);
        return w;
    });
}
