#pragma once
// TfrmSelectReciveDetail: the receivables picker of the receipt from customers: the
// customer's open goods delivered (TableType 1) and sales expenses (2).
#include "SelectSettleDetail.h"

class TfrmSelectReciveDetail : public TfrmSelectSettleDetail {
    Q_OBJECT
public:
    explicit TfrmSelectReciveDetail(QWidget* parent = nullptr);

    QString ClientNo;            // only this customer's documents (bound); empty: every customer

protected:
    QString partnerField() const override { return QStringLiteral("ClientNo"); }
    QString partnerNo() const override { return ClientNo; }
};
