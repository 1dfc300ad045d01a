#pragma once
// TfrmSysTemReset "系统重建": empties the account set with three options after a
// safety backup; ResetService does the work in one transaction. Pictures and the
// settings key change only after its commit.
#include "RootDialog.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

class TfrmSysTemReset : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSysTemReset(QWidget* parent = nullptr);
    QCheckBox* chkKeepBase;
    QCheckBox* chkKeepFirst;
    QCheckBox* chkKeepUser;
    QProgressBar* pbProgress;
    QPushButton* btnStart;    // "开始重建"
    QPushButton* btnCancel;   // "取消"

    void btnStartClick();

private:
    void applyOptionRule();
};
