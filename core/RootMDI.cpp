#include "RootMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QPointer<QMdiArea>& mdiArea()
{
    static QPointer<QMdiArea> area;
    return area;
}
} // namespace

void SetMainMdiArea(QMdiArea* area) { mdiArea() = area; }
QMdiArea* MainMdiArea() { return mdiArea(); }

TfrmRootMDI::TfrmRootMDI(const QString& name, QWidget* parent) : TfrmRoot(name, parent)
{
    setWindowTitle(QStringLiteral("frmRoot1"));
    setProperty("skin", QStringLiteral("MacOS"));
    setWindowFlags(Qt::Window);
}

QMdiSubWindow* TfrmRootMDI::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void TfrmRootMDI::showAsChild()
{
    QMdiArea* area = MainMdiArea();
    if (!area) {
        show();
        return;
    }
    setWindowFlags(Qt::Widget);
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame is no stop of Tab: taking the keyboard, it hands it back to the control
    // that had it, so Tab from the window's last control would stay there for ever.
    // Tab goes round to the window's first control instead.
    sub->setFocusPolicy(Qt::ClickFocus);
    const QSize s = sub->sizeHint();
    sub->move(qMax(0, (area->viewport()->width() - s.width()) / 2), qMax(0, (area->viewport()->height() - s.height()) / 2));
    sub->show();
    show();
    // The new window is the one the clerk works in: its keys work at once.
    area->setActiveSubWindow(sub);
    TakeKeyboardFocus();
}

void TfrmRootMDI::IniForm()
{
    TfrmRoot::IniForm();
    QMdiArea* area = MainMdiArea();
    titleBarVisible_ = !(area && area->viewMode() == QMdiArea::TabbedView);
}

void TfrmRootMDI::FormClose()
{
    TfrmRoot::FormClose();
    setAttribute(Qt::WA_DeleteOnClose);
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
}
