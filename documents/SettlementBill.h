#pragma once
// TfrmSettlementBill: the settlement document, the base of the supplier payment
// (TfrmJHPay) and the receipt from customers (TfrmXSPay). Five kinds (PayType 1 to 5):
// settling open documents, money in advance, the advance set against open documents,
// the balance turned into an advance and a direct settlement. The settling kinds take
// their lines from the partner's open documents (a TfrmSelectSettleDetail); the
// automatic spread distributes the amount over them in line order. Saving, deleting
// and the postings go through the documents engine with the side's steps.
//
// What differs between the two sides (texts, the partner's lookup and columns, the
// picker, whether a refused "选单" speaks) is one SettlementWindowSide value.
#include "RootOrderBill.h"
#include "posting/SettlementPostings.h"

#include <QStringList>
#include <memory>

class QComboBox;
class QPushButton;
class TfrmSelectSettleDetail;

struct SettlementWindowSide {
    SettlementSide side;
    const char* moduleNo;          // "frmJHPay"
    const char* caption;           // window caption
    const char* title;             // header title
    QStringList kinds;             // the kind list, PayType 1..5
    int partnerTag;                // lookup tag of the partner edit
    const char* partnerNoField;    // "SupplierNo"
    const char* partnerNameField;  // "SupplierName"
    const char* partnerLabel;      // caption beside the partner edit
    const char* partnerCaption;    // the partner in messages ("请选择【…】")
    const char* kindCaption;       // "付款类型"
    const char* amountCaption;     // "付款金额"
    const char* autoCaption;       // "自动付款"
    const char* pickCaption;       // "选 单"
    const char* notSettlingText;   // "选单" for a kind without lines
    const char* notEditingText;    // "选单" while not editing; empty: nothing happens
    bool quietForAdvance;          // "选单" for the advance kind does nothing, silently
    // Object names: partner edit and button, department, salesman, account, amount,
    // automatic spread.
    const char* names[10];
};

class TfrmSettlementBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmSettlementBill(const SettlementWindowSide& side, QWidget* parent = nullptr);
    ~TfrmSettlementBill() override;

    QComboBox* suicmbPayType;

    // The kind as the list shows it: 1 to 5.
    int payType() const;
    const SettlementWindowSide& settlementSide() const { return side_; }

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void HookDetailEvents() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    void IniForm() override;

    // Shows the open-documents picker for the partner and adds the chosen documents as
    // lines; a document already on a line is named and skipped.
    void PickSettledDocuments(const QString& partnerNo);

public slots:
    void bAddExecute() override;
    void bEditExecute() override;
    void bCancelExecute() override;
    void bQueryExecute() override;
    void PayTypeChange(int index);
    void bPickExecute();          // "选单"
    void btAutoPayClick();        // the automatic spread

protected:
    void dtsMainAfterOpen() override;
    // The side's picker on the partner's documents; the caller hands it the work set
    // and the condition.
    virtual std::unique_ptr<TfrmSelectSettleDetail> newPicker(const QString& partnerNo) = 0;

    QLineEdit* partnerEdit_;
    QPushButton* partnerButton_;
    QLineEdit* departmentEdit_;
    QPushButton* departmentButton_;
    QLineEdit* employeeEdit_;
    QPushButton* employeeButton_;
    QLineEdit* accountEdit_;
    QPushButton* accountButton_;
    QLineEdit* amountEdit_;
    QLineEdit* memoEdit_;
    QPushButton* autoPayButton_;

private:
    bool savingPossible() const;
    void setAccountEnabled(bool enabled);
    void reopenLinesEmpty();
    QString sideText(const char* text) const;

    SettlementWindowSide side_;
};
