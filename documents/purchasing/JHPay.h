#pragma once
// TfrmJHPay: the supplier payment, a settlement document (TfrmSettlementBill) whose
// settling kinds take their lines from the payables picker (TfrmSelectPayDetail);
// "自动付款" spreads the amount over them in line order.
#include "SettlementBill.h"

class TfrmJHPay : public TfrmSettlementBill {
    Q_OBJECT
public:
    explicit TfrmJHPay(QWidget* parent = nullptr);
    ~TfrmJHPay() override;

    QLineEdit* suidbSupplierName;
    QPushButton* btSupplier;
    QLineEdit* suidbDepartmentName;
    QPushButton* btDepartment;
    QLineEdit* suidbEmployeeName;
    QPushButton* btEmployee;
    QLineEdit* suidbRePayName;
    QPushButton* btRePay;
    QLineEdit* suidbAmount;
    QLineEdit* suidbMemo;
    QPushButton* btAutoPay;       // "自动付款"
    QToolButton* suitbPick;       // "选 单"

    // Shows the payables picker for the supplier and adds the chosen documents as lines.
    void PickPayableDocuments(const QString& supplierNo) { PickSettledDocuments(supplierNo); }

protected:
    std::unique_ptr<TfrmSelectSettleDetail> newPicker(const QString& partnerNo) override;
};

// Registers the payment window for its menu commands.
void InstallJHPayWindows();
