#pragma once
// TfrmRootMDI: a module window shown as a child of the main window's MDI area. It
// frees itself when closed; opening the module again creates a new window.
#include "Root.h"

#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

// The main window's MDI area; module windows open in it (top-level while none is set).
void SetMainMdiArea(QMdiArea* area);
QMdiArea* MainMdiArea();

class TfrmRootMDI : public TfrmRoot {
    Q_OBJECT
public:
    explicit TfrmRootMDI(const QString& name, QWidget* parent = nullptr);

    // Shows the window as a child of the main window's MDI area, centred in it.
    void showAsChild();
    QMdiSubWindow* subWindow() const;
    // The title bar of the frame is hidden while the main window shows its module
    // windows as tabs.
    bool titleBarVisible() const { return titleBarVisible_; }

    void IniForm() override;

protected:
    void FormClose() override;

private:
    bool titleBarVisible_ = true;
};
