#pragma once
// The sales return (TfrmSaleReturnOrder): goods a customer sends back, with the
// settlement choice of the sales order and the stock and money going the other way.
// A new return may take its lines from an audited sales order: what was delivered
// and not yet returned, on the order's own line numbers. The customer side of
// TfrmPartnerReturnBill.
#include "PartnerOrderBill.h"

class TfrmSaleReturnOrder : public TfrmPartnerReturnBill {
    Q_OBJECT
public:
    explicit TfrmSaleReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbClient;
    QPushButton* btClient;
    QLineEdit* suidbSaleOrder;
    QPushButton* bt;

};
