#pragma once
// TfrmCKJHOrder: goods received from a supplier into a store ("采购收货") or sent back
// to it against a purchase return ("采购退回"). Lines are typed, picked or taken from
// an audited purchase order or return; "结款" settles the document at its audit with
// a generated payment. The supplier side of TfrmGoodsMoveBill; the engine's
// goods-received steps post (stock, cost, source progress, payable or payment).
#include "GoodsMoveBill.h"

class TfrmCKJHOrder : public TfrmGoodsMoveBill {
    Q_OBJECT
public:
    explicit TfrmCKJHOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
};

// Registers the goods-received and purchase-expense windows for their commands.
void InstallPurchasingReceiptWindows();
