#pragma once
// TfrmMobileSet "手机端参数设置": the mobile client's defaults (MB_SysSet, one row).
#include "RootDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmMobileSet : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmMobileSet(QWidget* parent = nullptr);
    QLineEdit* edtAddGoodsCount;   // "添加商品查询行数"
    QLineEdit* edtRptLines;        // "报表显示查询行数"
    QCheckBox* chkChart3D;         // "2D"
    QRadioButton* rbAmount;        // "按金额汇总"
    QRadioButton* rbQuantity;      // "按数量汇总"
    QRadioButton* rbLine;          // "线状图"
    QRadioButton* rbBar;           // "柱状图"
    QRadioButton* rbDay;           // "按日期汇总"
    QRadioButton* rbMonth;         // "按月汇总"
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void IniForm() override;
    void btnOKClick();
};
