#pragma once
// Counter vouchers: the list "购物券/礼券资料" (TfrmVoucherInfo), one voucher's editor
// (TfrmVoucherEdit) and the batch dialog (TfrmAllAddVoucher). The list shows WeChat
// cards and coupons instead when it is opened with page 1.
#include "ListWindows.h"
#include "RootDialog.h"
#include "RootSet.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TfrmVoucherEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmVoucherEdit(QWidget* owner);
    QLineEdit* edtVoucherCode;    // "礼券编号"
    QLineEdit* edtAmount;         // "礼券面值"
    QDateTimeEdit* edtBeginDate;  // "开始日期"
    QDateTimeEdit* edtEndDate;    // "有效日期"
    QCheckBox* chkIsBack;         // "是否已回收"
    void IniForm() override;

protected:
    bool CheckInput() override;
};

class TfrmAllAddVoucher : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAllAddVoucher(QWidget* parent = nullptr);
    QLineEdit* edtStartCode;   // "起始号码"
    QLineEdit* edtCount;       // "张数"
    QDateEdit* edtBeginDate;   // "开始日期"
    QDateEdit* edtEndDate;     // "有效日期"
    QLineEdit* edtAmount;      // "面值金额"
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();
};

class TfrmVoucherInfo : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmVoucherInfo(QWidget* parent = nullptr, const WindowHandOver& handOver = {});
    QAction* bAllAdd;   // "批量生成礼券"
    bool isWeChatView() const { return weChat_; }
    void bAllAddExecute();
    void IniForm() override;

private:
    bool weChat_ = false;
};
