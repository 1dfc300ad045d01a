#pragma once
// TfrmXSExpense: costs that arise with a customer. The expense type says who paid:
// "对方垫付" (the customer paid for us) lowers the receivable, "我方垫付" (we paid for
// the customer) raises it, "自营费用" leaves the customer alone; "结款" settles it at
// its audit with a generated receipt. The customer side of TfrmExpenseBill.
#include "ExpenseBill.h"

class TfrmXSExpense : public TfrmExpenseBill {
    Q_OBJECT
public:
    explicit TfrmXSExpense(QWidget* parent = nullptr);

    QLineEdit* suidbClient;
    QPushButton* btClient;
};
