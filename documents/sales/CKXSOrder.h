#pragma once
// TfrmCKXSOrder: goods leaving a store for a customer ("销售出货") or coming back from
// one ("销售退回"). Lines are typed, picked or taken from an audited sales order or
// sales return that is still open; "结款" collects the money at the audit with a
// generated receipt. Three labels beside the customer show what it owes and its
// credit. The window asks and shows; the engine's goods-delivered steps post (stock,
// source progress, receivable or receipt).
#include "RootOrderBill.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmCKXSOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    explicit TfrmCKXSOrder(QWidget* parent = nullptr);

    QComboBox* suiCmbInStoreType;   // item 0 "销售出货" (type 1), item 1 "销售退回" (type 2)
    QLineEdit* suidbClient;
    QLineEdit* suidbStoreName;
    QLineEdit* suidbBuyOrder;       // the source document (BillOrderNo)
    QPushButton* bt;                // takes the lines of a source document
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;
    QLineEdit* suiDBEditAmount;     // the document's amount, read only
    QLabel* lblNeedRecive;          // the customer's receivable
    QLabel* lblMaxDay;              // its credit days
    QLabel* lblMaxAmount;           // its credit limit

    // The out-type the list shows: 1, 2, or 0 when none is chosen.
    int chosenInOutType() const;

    // Replace the lines by the open lines of an audited sales order or sales return
    // and copy its parties; false when it does not exist.
    bool LoadFromSalesOrder(const QString& orderNo);
    bool LoadFromSalesReturn(const QString& returnNo);
    // The three credit labels for the header's customer (0 without one).
    void ShowClientCredit();

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SelectClient() override;
    void SetsuiToolar(int kind) override;
    void IniForm() override;

public slots:
    void bAddExecute() override;
    // A copied document keeps its type.
    void CopyTaken() override;
    void bQueryExecute() override;
    // The button beside the source number: the picker of the out-type's source documents.
    void btClick();

protected:
    void dtsMainAfterOpen() override;

private:
    bool loadFromSource(const QString& sourceNo, bool fromReturn);
};

// Registers the goods-delivered and sales-expense windows for their commands.
void InstallSalesDeliveryWindows();
