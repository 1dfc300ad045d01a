#pragma once
// The sales order (TfrmSaleOrder): goods a customer orders, with the settlement choice
// ("清货", "预收", "货款结清"). The customer side of TfrmPartnerOrderBill; it adds the
// customer's credit labels and refuses an audit priced below cost unless the account
// set allows it.
#include "PartnerOrderBill.h"

class TfrmSaleOrder : public TfrmPartnerOrderBill {
    Q_OBJECT
public:
    explicit TfrmSaleOrder(QWidget* parent = nullptr);

    QLineEdit* suidbClient;
    QPushButton* btClient;
    QDateTimeEdit* dbDtDeleryDate;
    QLabel* lblNeedRecive;   // "客户欠款": the customer's receivable
    QLabel* lblMaxDay;       // "信用天数"
    QLabel* lblMaxAmount;    // "信用额度"

    void SelectClient() override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    // The credit labels of the shown order's customer (0 without one).
    void RefreshCredit();

protected:
    void dtsMainAfterOpen() override;
};

// Registers the sales order and sales return windows for their commands.
void InstallSalesOrderWindows();
