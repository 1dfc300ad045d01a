#pragma once
// The "报表" drop-down of a list window: copies of the main menu's report commands,
// so that a list opens the same report windows as the main menu.
#include <QString>
#include <QStringList>

class QMenu;
class TfrmRootBaseInfo;

// The list's drop-down (made and shown on the first call; the tool bar's "报表").
QMenu* ReportDropDown(TfrmRootBaseInfo* list);
// Adds a copy of the main-menu command of that component name; "-" adds a separator.
void AddReportMenuItem(QMenu* menu, const QString& commandName);
// Empties the drop-down and adds the commands in order.
void SetReportMenuItems(QMenu* menu, const QStringList& commandNames);
