#include "ReportLinks.h"

#include "Language.h"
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
    if (auto* menu = list->findChild<QMenu*>(QStringLiteral("suipopReport")))
        return menu;
    auto* menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("suipopReport"));
    auto* bbtAA = new QAction(TranslateText(QStringLiteral("报表")), list);
    bbtAA->setObjectName(QStringLiteral("bbtAA"));
    bbtAA->setMenu(menu);
    // Beside the export button, as the tool bar is laid out.
    list->suitbHead->insertAction(list->bExcel, bbtAA);
    if (auto* b = qobject_cast<QToolButton*>(list->suitbHead->widgetForAction(bbtAA)))
        b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void AddReportMenuItem(QMenu* menu, const QString& commandName)
{
    if (commandName == QLatin1String("-")) {
        menu->addSeparator();
        return;
    }
    const MainCommand* c = FindMainCommand(commandName);
    if (!c)
        return;
    TfrmMain* main = mainWindow();
    QAction* original = main ? main->commandAction(commandName) : nullptr;
    auto* item = menu->addAction(original ? original->text() : TranslateText(QString::fromUtf8(c->caption)));
    item->setObjectName(commandName);
    if (original)
        item->setEnabled(original->isEnabled());
    QObject::connect(item, &QAction::triggered, item, [commandName] {
        // The main window runs it, as a click in its own menu would.
        if (TfrmMain* m = mainWindow())
            m->runCommand(commandName);
    });
}

void SetReportMenuItems(QMenu* menu, const QStringList& commandNames)
{
    menu->clear();
    for (const QString& name : commandNames)
        AddReportMenuItem(menu, name);
}
