/*
 * Registers four window classes under their class names, each with a function that creates the
 * window for a given owner; no window is made here.
 */
#include "CrmInstall.h"

#include "Main/MainCommands.h"
#include "ClientManage.h"
#include "KHBaseData.h"
#include "ShareClient.h"

void InstallCrmWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmKHBaseData"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmKHBaseData(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmClientManage"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmClientManage(owner); });
    // From the process window: opened on the customer code handed over.
    RegisterWindowFactory(QStringLiteral("TfrmShareClient"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmShareClient(owner);
        // The hand-over is set before the window is returned, so the caller gets a window that
        // already knows what to open on.
        w->setHandOver(h);
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmMoveClient"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmMoveClient(owner);
        w->setHandOver(h);
        return w;
    });
}
