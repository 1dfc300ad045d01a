#pragma once
// TfrmJHExpense: costs that arise with a supplier, one expense item and amount a line.
// The expense type decides who owes whom: "对方垫付" raises the payable, "我方垫付"
// lowers it, "自营费用" leaves the supplier alone; "结款" settles it at its audit with
// a generated payment. The engine's expense steps post.
#include "SupplierDocument.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmJHExpense : public TfrmSupplierDocument {
    Q_OBJECT
public:
    explicit TfrmJHExpense(QWidget* parent = nullptr);

    QComboBox* suidbExpenseType;   // keys "对方垫付", "我方垫付", "自营费用" (property keyItems)

    void HookDetailEvents() override;
    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SetsuiToolar(int kind) override;
    void IniForm() override;

public slots:
    void bAddExecute() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void showExpenseType();
};
