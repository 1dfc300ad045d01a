#pragma once
// TfrmXSExpense: costs that arise with a customer, one expense item and amount a line.
// The expense type says who paid: "对方垫付" (the customer paid for us) lowers the
// receivable, "我方垫付" (we paid for the customer) raises it, "自营费用" leaves the
// customer alone; "结款" settles it at its audit with a generated receipt. There are
// no goods lines, so no bar-code entry. The engine's expense steps post.
#include "RootOrderBill.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmXSExpense : public TfrmRootOrderBill {
    Q_OBJECT
public:
    explicit TfrmXSExpense(QWidget* parent = nullptr);

    QComboBox* suidbExpenseType;   // keys "对方垫付", "我方垫付", "自营费用" (item data)
    QLineEdit* suidbClient;
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;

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
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void showExpenseType();
};
