#pragma once
// TfrmXSPay: the receipt from customers, a settlement document (TfrmSettlementBill)
// whose settling kinds ("应收款", "预收冲应收") write off the customer's open goods
// delivered and sales expenses chosen in the receivables picker
// (TfrmSelectReciveDetail); "自动收款" spreads the amount over them in line order.
#include "SettlementBill.h"

class TfrmXSPay : public TfrmSettlementBill {
    Q_OBJECT
public:
    explicit TfrmXSPay(QWidget* parent = nullptr);
    ~TfrmXSPay() override;

    QLineEdit* suidbClient;
    QPushButton* btClient;
    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbCounterMan;
    QPushButton* btCounterMan;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;
    QLineEdit* suidbPayAmount;
    QLineEdit* suidbMemo;
    QPushButton* spbtAutoPay;     // "自动收款"

    // Shows the receivables picker for the customer and adds the chosen documents as lines.
    void PickReceivables(const QString& clientNo) { PickSettledDocuments(clientNo); }

protected:
    std::unique_ptr<TfrmSelectSettleDetail> newPicker(const QString& partnerNo) override;
};

// Registers the receipt window for its menu commands.
void InstallXSPayWindows();
