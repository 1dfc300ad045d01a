#pragma once
// The busy window of the account-set upgrade: stays on top, centred, without a title
// bar; lblMSG names the step and the busy bar runs from the moment it shows.
#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget* parent = nullptr);
    // Shows text in lblMSG and paints it at once: the caller goes on working
    // without returning to the event loop.
    void showStep(const QString& text);

    QLabel* lblMSG = nullptr;
    QProgressBar* Animate1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
