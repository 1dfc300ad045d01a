/*
 * Makes the skinned window modal and, when the program shows it, sets its margins, fixes its size
 * and centres it on its screen.
 */
#include "RootDialog.h"

#include "Globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TfrmRootDialog::TfrmRootDialog(const QString& name, QWidget* parent) : TfrmRootSui(name, parent)
{
    setModal(true);
    setSizeGripEnabled(false);
}

void TfrmRootDialog::showEvent(QShowEvent* event)
{
    TfrmRootSui::showEvent(event);
    // Spontaneous show events come from the window system, such as after minimising, and leave the
    // position alone.
    if (event->spontaneous())
        return;
    borderWidth_ = GIsWindowsXP ? 0 : 2;
    setContentsMargins(borderWidth_, borderWidth_, borderWidth_, borderWidth_);
    // Not sizable, centred on the desktop.
    setFixedSize(size());
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}
