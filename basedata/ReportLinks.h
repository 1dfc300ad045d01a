#pragma once
// The "报表" drop-down of a list window: copies of main-menu report commands, so that
// a list opens the same report windows as the main menu.
#include <QString>
#include <QStringList>

class QMenu;
class TfrmRootBaseInfo;

// The list's "报表" drop-down button (bbtAA) on its tool bar, made on first use and
// placed before "导出"; its menu is suipopReport. An item whose report window is not
// built yet shows disabled.
QMenu* ReportDropDown(TfrmRootBaseInfo* list);
// Adds a copy of the main-menu command (its component name) with the command's caption
// and name; clicking it runs the command in the main window. Unknown commands are
// skipped. An empty name or "-" adds a separator line.
void AddReportMenuItem(QMenu* menu, const QString& commandName);
// Empties the drop-down and adds the commands in order.
void SetReportMenuItems(QMenu* menu, const QStringList& commandNames);
