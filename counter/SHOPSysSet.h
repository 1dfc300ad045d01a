#pragma once
// TfrmSHOPSysSet "零售店设置": the one row of shop settings (receipt texts and content,
// print switches, decimals and points), saved through ShopSettingsService.
#include "RootDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmSHOPSysSet : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSHOPSysSet(QWidget* parent = nullptr);

    QLineEdit* edtHeader;
    QLineEdit* edtHeaderExplain;
    QLineEdit* edtFooterExplain;
    QLineEdit* edtFooter;
    QComboBox* cmbPrintContent;
    QCheckBox* chkPrintDiscount;
    QCheckBox* chkPrintCardNo;
    QCheckBox* chkPrintOrderNo;
    QCheckBox* chkPrintDisAmount;
    QCheckBox* chkPrintPOSEmployee;
    QSpinBox* spnAmountPoint;
    QLineEdit* edtPerJFAmount;
    QCheckBox* chkSPNotDiscount;
    QCheckBox* chkVIPNotDiscount;
    QCheckBox* chkVoucher;
    QPushButton* btnSave;     // "保存"
    QPushButton* btnCancel;   // "取消"

    // The receipt contents offered, as stored.
    static const QStringList& PrintContents();

public slots:
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QPair<QCheckBox*, QString>> switches() const;
    bool loaded_ = false;
};
