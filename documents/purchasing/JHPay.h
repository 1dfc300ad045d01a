#pragma once
// TfrmJHPay: the supplier payment. Five kinds (PayType 1 to 5): settling open goods
// received and expenses, paying in advance, offsetting a prepayment against open
// documents, turning a payable into a prepayment and a direct payment. The settling
// kinds take their lines from the payables picker (TfrmSelectPayDetail); "自动付款"
// spreads the amount over them in line order. Saving, deleting and the postings go
// through the documents engine with the payment's steps.
#include "RootOrderBill.h"

class QComboBox;
class QPushButton;

class TfrmJHPay : public TfrmRootOrderBill {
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
    QComboBox* suicmbPayType;
    QPushButton* btAutoPay;       // "自动付款"
    QToolButton* suitbPick;       // "选 单"

    // The kind as the list shows it: 1 to 5.
    int payType() const;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void HookDetailEvents() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    void IniForm() override;

    // Shows the payables picker for the supplier and adds the chosen documents as lines.
    void PickPayableDocuments(const QString& supplierNo);

public slots:
    void bAddExecute() override;
    void bEditExecute() override;
    void bCancelExecute() override;
    void bQueryExecute() override;
    void PayTypeChange(int index);
    void bPickExecute();          // "选 单"
    void btAutoPayClick();        // "自动付款"

protected:
    void dtsMainAfterOpen() override;

private:
    bool savingPossible() const;
    void setAccountEnabled(bool enabled);
    void reopenLinesEmpty();
    bool loadingKind_ = false;
};

// Registers the payment window for its menu commands.
void InstallJHPayWindows();
