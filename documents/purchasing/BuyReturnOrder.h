#pragma once
// The purchase return (TfrmBuyReturnOrder): goods sent back to a supplier, with the
// settlement choice of the purchase order and the stock and money going the other
// way. A new return may take its lines from an audited purchase order: what was
// received and not yet returned. The supplier side of TfrmPartnerReturnBill.
#include "PartnerOrderBill.h"

class TfrmBuyReturnOrder : public TfrmPartnerReturnBill {
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
    QLineEdit* suidbBuyOrder;
    QPushButton* bt;
};
