#pragma once
// TfrmJHExpense: costs that arise with a supplier. "对方垫付" raises the payable,
// "我方垫付" lowers it, "自营费用" leaves the supplier alone; "结款" settles it at its
// audit with a generated payment. The supplier side of TfrmExpenseBill.
#include "ExpenseBill.h"

class TfrmJHExpense : public TfrmExpenseBill {
    Q_OBJECT
public:
    explicit TfrmJHExpense(QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
};
