#pragma once
// TfrmCKXSOrder: goods leaving a store for a customer ("销售出货") or coming back from
// one ("销售退回"). Lines are typed, picked or taken from an audited sales order or
// sales return that is still open; "结款" collects the money at the audit with a
// generated receipt. Three labels beside the customer show what it owes and its
// credit. The customer side of TfrmGoodsMoveBill; the engine's goods-delivered steps
// post (stock, source progress, receivable or receipt).
#include "GoodsMoveBill.h"

class TfrmCKXSOrder : public TfrmGoodsMoveBill {
    Q_OBJECT
public:
    explicit TfrmCKXSOrder(QWidget* parent = nullptr);

    QLineEdit* suidbClient;
    QPushButton* btClient;
    QLineEdit* suiDBEditAmount;     // the document's amount, read only
    QLabel* lblNeedRecive = nullptr; // the customer's receivable
    QLabel* lblMaxDay = nullptr;     // its credit days
    QLabel* lblMaxAmount = nullptr;  // its credit limit

protected:
    // The three credit labels for the header's customer (0 without one).
    void ShowPartnerState() override;
};

// Registers the goods-delivered and sales-expense windows for their commands.
void InstallSalesDeliveryWindows();
