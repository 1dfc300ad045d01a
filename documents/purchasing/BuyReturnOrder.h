#pragma once
// The purchase return (TfrmBuyReturnOrder): goods sent back to a supplier, with the
// settlement choice of the purchase order and the stock and money going the other
// way. A new return may take its lines from an audited purchase order: what was
// received and not yet returned.
#include "BuyOrder.h"

class TfrmBuyReturnOrder : public TfrmPurchaseOrderBill {
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbBuyOrder;
    QPushButton* bt;

    // Chooses a purchase order (new returns only) and takes its lines.
    void btClick();
    // Replaces header party, store, staff and every line with those of the order.
    void TakeOrderLines(const QString& orderNo);
};
