#pragma once
// Creation of an account set from a template backup, and the options of an account set.
#include "RootDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

// A borderless progress bar that creeps forward on its own and jumps by the steps it is sent.
class TfrmProgressForm : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmProgressForm(QWidget* parent = nullptr);
    int intProgressMax = 0;     // 0 means 100
    int intTimerIntervel = 0;   // 0 means 100 ms
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    // WM_PROGRESS_STEP: the bar advances by the number of steps.
    void step(int steps);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class TfrmCreateAccount : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmCreateAccount(QWidget* parent = nullptr);

    // 0 creation, 1 options of the account set in use (GAccountNo).
    void setPage(int page);
    // False (after its box) when an operator is logged in who is no system user.
    bool permitted();

    QString AccountName;
    QString DBName;

    // Page 0
    QLineEdit* suiedtAccountName = nullptr;
    QLineEdit* suiedtDBName = nullptr;
    QRadioButton* suichkEmpty = nullptr;
    QRadioButton* suichkDemo = nullptr;
    // Page 1
    QComboBox* suicmbStoreType = nullptr;
    QComboBox* suicmbGetBillType = nullptr;
    QLabel* lblOrderNoLength = nullptr;
    QSpinBox* edtOrderNoLength = nullptr;
    QCheckBox* chkMinusStorage = nullptr;
    QCheckBox* chkUnderCostSale = nullptr;
    QCheckBox* chkPrintPrivew = nullptr;
    QCheckBox* chkBirthAlarm = nullptr;
    QSpinBox* edtAlarmBeforeDay = nullptr;
    QRadioButton* rbSale[4] = {};
    QLineEdit* edtCPriceY = nullptr;
    QRadioButton* rbBuy[4] = {};
    QLineEdit* edtCPriceX = nullptr;
    QCheckBox* chkUSeOA = nullptr;
    QCheckBox* chkPosFlag = nullptr;
    QCheckBox* chkUseProduce = nullptr;
    QCheckBox* chkUseCRM = nullptr;
    QCheckBox* chkUseReturnOrder = nullptr;

    QStackedWidget* pages = nullptr;

    void suibtNextClick();   // "下一步": create
    void suibtOkClick();     // "确定": save the options

private:
    void buildCreatePage();
    void buildOptionsPage();
    void openOptions(int accountNo);
    void numberingChanged(int index);
    int optionsAccountNo_ = 0;
};
