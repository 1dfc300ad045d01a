#pragma once
// The purchase order (TfrmBuyOrder): goods ordered from a supplier, with the settlement
// choice ("清货", "预付", "货款结清"). The supplier side of TfrmPartnerOrderBill.
#include "PartnerOrderBill.h"

class TfrmBuyOrder : public TfrmPartnerOrderBill {
    Q_OBJECT
public:
    explicit TfrmBuyOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
    QDateTimeEdit* dbDtDeleryDate;
};

// Registers the purchase order and purchase return windows for their commands.
void InstallPurchaseOrderWindows();
