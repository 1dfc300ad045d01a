/*
 * Puts a report drop-down on a list window's tool bar and fills it from the main menu's command
 * table. Each item carries the command's name as its object name, and that name is the link
 * between the parts. When the menu opens, the name finds the command again to decide whether the
 * item is enabled; on a click, the same name is handed to the main window to run.
 */
#include "ReportLinks.h"

#include "Main/MainCommands.h"
#include "MainForm.h"
#include "RootBaseInfo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

TfrmMain* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMain*>(w))
            return m;
    return nullptr;
}

} // namespace

QMenu* ReportDropDown(TfrmRootBaseInfo* list)
{
    // The object name set below lets a second call find this menu, so the tool bar gets one
    // button.
    if (auto* existing = list->findChild<QMenu*>(QStringLiteral("suipopReport")))
        return existing;
    auto* menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("suipopReport"));
    auto* bbtAA = new QAction(QStringLiteral("报表"), list);
    bbtAA->setObjectName(QStringLiteral("bbtAA"));
    bbtAA->setMenu(menu);
    list->suitbHead->insertAction(list->bExcel, bbtAA);
    if (auto* b = qobject_cast<QToolButton*>(list->suitbHead->widgetForAction(bbtAA)))
        b->setPopupMode(QToolButton::InstantPopup);
    // A report window that is not built yet leaves its item disabled.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const MainCommand* c = FindMainCommand(a->objectName());
            // A filled sameAs names the command whose target window counts. One step is followed;
            // if the name is unknown, c becomes null and the item is disabled.
            if (c && *c->sameAs)
                c = FindMainCommand(QString::fromUtf8(c->sameAs));
            a->setEnabled(c && bool(WindowFactoryFor(QString::fromUtf8(c->target))));
        }
    });
    return menu;
}

void AddReportMenuItem(QMenu* menu, const QString& commandName)
{
    if (commandName.isEmpty() || commandName == QLatin1String("-")) {
        menu->addSeparator();
        return;
    }
    const MainCommand* c = FindMainCommand(commandName);
    if (!c)
        return;
    // Owned by the window, so that its caption is translated with the window's own.
    auto* item = new QAction(QString::fromUtf8(c->caption), menu->parentWidget() ? menu->parentWidget() : menu);
    item->setObjectName(commandName);
    // The main window is looked up at the click; without one, nothing happens.
    QObject::connect(item, &QAction::triggered, item, [commandName] {
        if (TfrmMain* m = mainWindow())
            m->runCommand(commandName);
    });
    menu->addAction(item);
}

void SetReportMenuItems(QMenu* menu, const QStringList& commandNames)
{
    menu->clear();
    for (const QString& name : commandNames)
        AddReportMenuItem(menu, name);
}
