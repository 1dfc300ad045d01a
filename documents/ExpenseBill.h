#pragma once
// TfrmExpenseBill: costs that arise with a supplier (TfrmJHExpense) or a customer
// (TfrmXSExpense), one expense item and amount a line. The expense type says who owes
// whom ("对方垫付", "我方垫付", "自营费用"); "结款" settles it at its audit with a
// generated payment or receipt. There are no goods lines. The engine's expense steps
// post.
#include "PartnerDocument.h"

class QComboBox;

class TfrmExpenseBill : public TfrmPartnerDocument {
    Q_OBJECT
public:
    TfrmExpenseBill(const PartnerDocumentSide& side, QWidget* parent = nullptr);

    QComboBox* suidbExpenseType;   // keys "对方垫付", "我方垫付", "自营费用" (item data, property keyItems)

    void HookDetailEvents() override;
    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void SetsuiToolar(int kind) override;
    void IniForm() override;
    // A line with its expense item: the one the save keeps.
    bool LineIsFilled(int row) const override;

public slots:
    void bAddExecute() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void showExpenseType();
};
