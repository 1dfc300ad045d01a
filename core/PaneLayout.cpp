/*
 * Restores and records the width of a splitter's first pane, under one ini key per window name.
 * KeepTreePaneWidth reads the stored width once, then writes it back on every handle move.
 */
#include "PaneLayout.h"

#include "Globals.h"
#include "IniFile.h"

#include <QSplitter>

namespace {
const QString kSection = QStringLiteral("WindowLayout");
QString keyOf(const QString& windowName) { return windowName + QStringLiteral(".TreeWidth"); }
} // namespace

int KeptTreePaneWidth(const QString& windowName)
{
    if (GIniFileName.isEmpty() || windowName.isEmpty())
        return kDefaultTreePaneWidth;
    bool ok = false;
    const int width = ReadIniString(GIniFileName, kSection, keyOf(windowName)).toInt(&ok);
    // Text that is no number leaves ok false; that, zero and negatives all give the default of
    // 200.
    return ok && width > 0 ? width : kDefaultTreePaneWidth;
}

void SaveTreePaneWidth(const QString& windowName, int width)
{
    if (GIniFileName.isEmpty() || windowName.isEmpty() || width <= 0)
        return;
    WriteIniString(GIniFileName, kSection, keyOf(windowName), QString::number(width));
}

void KeepTreePaneWidth(QSplitter* split, const QString& windowName)
{
    if (!split || split->count() < 2)
        return;
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // A collapsed tree would have width 0, which SaveTreePaneWidth refuses to store.
    split->setChildrenCollapsible(false);
    // A kept 200 asks for 800 beside it, a kept 100 for the minimum of 600.
    const int width = KeptTreePaneWidth(windowName);
    // The list's share is only a start: the splitter gives it whatever room is left.
    split->setSizes({width, qMax(width * 4, 600)});
    QObject::connect(split, &QSplitter::splitterMoved, split, [split, windowName] {
        const QList<int> sizes = split->sizes();
        if (!sizes.isEmpty())
            SaveTreePaneWidth(windowName, sizes.first());
    });
}
