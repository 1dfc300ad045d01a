#pragma once
// The sales order (TfrmSaleOrder) and what it shares with the sales return: the
// customer's header, the settlement choice ("清货", "预收", "货款结清") with the advance
// and the settlement account, the checks before a save, and the engine's steps of the
// kind for audit, red reversal and un-audit. The order adds the customer's credit
// labels and refuses an audit priced below cost unless the account set allows it. The
// window asks and shows; DocumentStore and PostingService write.
#include "RootOrderBill.h"

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSalesOrderBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmSalesOrderBill(const QString& moduleNo, QWidget* parent = nullptr);

    QLineEdit* suidbClient;
    QPushButton* btClient;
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

    // True when a line of the stored document has goods delivered (OutStoreQty).
    bool HasDeliveredLines(const QString& orderNo) const;

public slots:
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;
    // The order's wording of a refusal of the header checks, in the document's own words.
    virtual QString RefusalText(const QString& orderText) const { return orderText; }
    // Places a labelled edit (and its lookup button when tag > 0) in the header grid.
    QLineEdit* addHeaderEdit(int row, int column, const QString& label, const char* editName, const QString& field,
                             int tag = 0, QPushButton** button = nullptr, const char* buttonName = nullptr);
    QGridLayout* headerGrid() const;
};

class TfrmSaleOrder : public TfrmSalesOrderBill {
    Q_OBJECT
public:
    explicit TfrmSaleOrder(QWidget* parent = nullptr);

    QDateTimeEdit* dbDtDeleryDate;
    QLabel* lblNeedRecive;   // "客户欠款": the customer's receivable
    QLabel* lblMaxDay;       // "信用天数"
    QLabel* lblMaxAmount;    // "信用额度"

    void SelectClient() override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    // The credit labels of the shown order's customer (0 without one).
    void RefreshCredit();

protected:
    void dtsMainAfterOpen() override;
};

// Registers the sales order and sales return windows for their commands.
void InstallSalesOrderWindows();
