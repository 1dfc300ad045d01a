#pragma once
// TfrmRootDialog: a modal dialog centred on the desktop, not sizable.
#include "RootSui.h"

class TfrmRootDialog : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmRootDialog(const QString& name, QWidget* parent = nullptr);

    // Width of the frame's border: 0 on Windows XP, 2 elsewhere.
    int borderWidth() const { return borderWidth_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int borderWidth_ = 2;
};
