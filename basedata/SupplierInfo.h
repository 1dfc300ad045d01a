#pragma once
// Suppliers: the list, the record editor and the picker.
#include "PartnerBase.h"
#include "Select.h"

class QCheckBox;

class TfrmSupplierEdit : public TfrmPartnerEdit {
    Q_OBJECT
public:
    explicit TfrmSupplierEdit(QWidget* owner);

    Decimal& fltOldNeedPay = fltOldBalance;   // NeedPay as the row was opened (shown only)

    QCheckBox* chkStopFlag;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class TfrmSupplierInfo : public TfrmPartnerInfo {
    Q_OBJECT
public:
    explicit TfrmSupplierInfo(QWidget* parent = nullptr);
};

class TfrmSelectSupplier : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectSupplier(QWidget* parent = nullptr);
};
