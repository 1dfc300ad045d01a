/*
 * Registers a factory for the start page; an owner of another type yields a null main window.
 */
#include "StartPageInstall.h"

#include "GuidForm.h"
#include "Main/MainCommands.h"
#include "MainForm.h"

void InstallStartPage()
{
    RegisterWindowFactory(QStringLiteral("TfrmGuidForm"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmGuidForm(qobject_cast<TfrmMain*>(owner), owner);
    });
}
