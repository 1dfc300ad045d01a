#pragma once
// TfrmCKJHOrder: goods received from a supplier into a store ("采购收货") or sent back
// to it against a purchase return ("采购退回"). Lines are typed, picked or taken from
// an audited purchase order or return; "结款" settles the document at its audit with
// a generated payment. The window asks and shows; the engine's goods-received steps
// post (stock, cost, source progress, payable or payment).
#include "SupplierDocument.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmCKJHOrder : public TfrmSupplierDocument {
    Q_OBJECT
public:
    explicit TfrmCKJHOrder(QWidget* parent = nullptr);

    QComboBox* suiCmbInStoreType;   // item 0 "采购收货" (type 1), item 1 "采购退回" (type 2)
    QLineEdit* suidbBuyOrder;       // the source document (BillOrderNo)
    QPushButton* bt;                // takes the lines of a source document

    // The in/out type the box shows: 1, 2, or 0 when none is chosen.
    int chosenInOutType() const;

    // Replaces the lines by the open lines of an audited purchase order (fromReturn
    // false) or purchase return and copies its parties; false when it does not exist.
    bool TakeSourceLines(const QString& sourceNo, bool fromReturn);

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SetsuiToolar(int kind) override;
    void IniForm() override;

public slots:
    // A new document proposes the first type, goods in.
    void bAddExecute() override;
    // A copied document keeps its type.
    void CopyTaken() override;
    // The button beside the source number: the picker of the type's source documents.
    void btClick();

protected:
    void dtsMainAfterOpen() override;

private:
};

// Registers the goods-received and purchase-expense windows for their commands.
void InstallPurchasingReceiptWindows();
