#pragma once
// TfrmSelectPayDetail: the payables picker of the supplier payment: the supplier's
// open goods received (TableType 1) and purchase expenses (2).
#include "SelectSettleDetail.h"

class TfrmSelectPayDetail : public TfrmSelectSettleDetail {
    Q_OBJECT
public:
    explicit TfrmSelectPayDetail(QWidget* parent = nullptr);

    QString SupplierNo;          // only this supplier's documents (bound); empty: every supplier

protected:
    QString partnerField() const override { return QStringLiteral("SupplierNo"); }
    QString partnerNo() const override { return SupplierNo; }
};
