#pragma once
// A plain, non-modal message with a running animation, shown while a long step runs.
#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmShowMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowMessage(QWidget* parent = nullptr);
    void start();   // starts Animate1

    QLabel* lblMsg = nullptr;
    QProgressBar* Animate1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;
};
