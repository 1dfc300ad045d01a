#pragma once
// The sales return (TfrmSaleReturnOrder): goods a customer sends back, with the
// settlement choice of the sales order and the stock and money going the other way.
// A new return may take its lines from an audited sales order: what was delivered
// and not yet returned, on the order's own line numbers.
#include "SaleOrder.h"

class TfrmSaleReturnOrder : public TfrmSalesOrderBill {
    Q_OBJECT
public:
    explicit TfrmSaleReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSaleOrder;
    QPushButton* bt;

    // Chooses a sales order (new returns only) and takes its lines.
    void btClick();
    // Replaces header party, store, staff and every line with those of the order.
    void LoadReturnFromOrder(const QString& orderNo);

protected:
    QString RefusalText(const QString& orderText) const override;
};
