#pragma once
// A pop-up menu used as a clerk uses it: a click on the tool button that opens it, then
// a click on the item. The menu runs an event loop of its own while it is open, so the
// click on the item is a step queued before the button's click; the call reports
// whether that step ran and found its item.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace testsupport {

// The visible button of the window that opens the menu: a tool button holding it
// (its own or its action's) or a push button holding it. Null when there is none.
inline QAbstractButton* MenuButton(const QWidget* window, const QMenu* menu)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        if (auto* t = qobject_cast<QToolButton*>(b)) {
            if (t->menu() == menu || (t->defaultAction() && t->defaultAction()->menu<QMenu*>() == menu))
                return b;
        } else if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu() == menu) {
            return b;
        }
    }
    return nullptr;
}

// Opens a menu by a mouse click on its button and clicks the first enabled item that
// `which` accepts. False when no menu opened or it holds no such item (it is closed
// again then).
inline bool ClickMenuItem(QAbstractButton* button, const std::function<bool(const QAction*)>& which)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    bool opened = false;
    bool clicked = false;
    QTimer::singleShot(0, button, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || !which(a))
                continue;
            clicked = true;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return opened && clicked;
}

} // namespace testsupport
