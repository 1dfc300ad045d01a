#pragma once
// The purchase order (TfrmBuyOrder) and what it shares with the purchase return: the
// supplier's header, the settlement choice ("清货", "预付", "货款结清") with its
// prepaid amount and settlement account, the checks before a save, and the engine's
// steps of the kind for audit, red reversal and un-audit. The window asks and shows;
// DocumentStore and PostingService write.
#include "RootOrderBill.h"

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPurchaseOrderBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmPurchaseOrderBill(const QString& moduleNo, QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
    QLineEdit* suidbStoreName;
    QPushButton* btStoreName;
    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbCounterMan;
    QPushButton* btCounterMan;
    QLineEdit* suidbMemo;

    QGroupBox* grbSelectType;
    QCheckBox* chkSelectPay;
    QCheckBox* chkSelectStore;
    QCheckBox* chkSelectPayNStore;
    QLabel* lblPreAmount;
    QLineEdit* suidbPreAmount;
    QLabel* lblRePayType;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void DetailValueChange(const QString& field) override;

    // True when a line of the stored document has a received (sent back) quantity.
    bool HasReceivedLines(const QString& orderNo) const;

public slots:
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;
    // Places a labelled edit (and its lookup button when tag > 0) in the header grid.
    QLineEdit* addHeaderEdit(int row, int column, const QString& label, const char* editName, const QString& field,
                             int tag = 0, QPushButton** button = nullptr, const char* buttonName = nullptr);
    QGridLayout* headerGrid() const;
};

class TfrmBuyOrder : public TfrmPurchaseOrderBill {
    Q_OBJECT
public:
    explicit TfrmBuyOrder(QWidget* parent = nullptr);

    QDateTimeEdit* dbDtDeleryDate;
};

// Registers the purchase order and purchase return windows for their commands.
void InstallPurchaseOrderWindows();
