#pragma once
// TfrmPartnerDocument: what goods received and delivered and the purchase and sales
// expenses share, for either side. The partner, department, salesman and remarks of
// the header, each lookup with its "..." button; the settle-at-once row ("结款" and
// the settlement account) that is chosen only while a document is entered and shows
// the stored choice otherwise; the document picker of the query command; saving,
// deleting and the postings through the engine.
//
// What differs between the sides is one PartnerDocumentSide value.
#include "PartnerSide.h"
#include "RootOrderBill.h"

class QCheckBox;
class QPushButton;

struct PartnerDocumentSide {
    const PartnerSide* partner;
    const char* moduleNo;          // "frmCKJHOrder"
    const char* caption;           // window caption
    const char* title;             // header title
    const char* partnerLabel;      // caption beside the partner edit
    const char* accountLabel;      // caption beside the settlement account
    const char* accountRefusal;    // "结款" without an account
    bool followsRedCopy;           // after a red reversal the window shows the red copy
};

class TfrmPartnerDocument : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmPartnerDocument(const PartnerDocumentSide& side, QWidget* parent = nullptr);

    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbCounterMan;
    QPushButton* btCounterMan;
    QLineEdit* suidbMemo;
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;

    const PartnerDocumentSide& partnerSide() const { return side_; }

    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SelectClient() override;
    void SetsuiToolar(int kind) override;

public slots:
    void bAddExecute() override;
    void bQueryExecute() override;

protected:
    // Header rows: the partner at (0, 0); department and salesman on staffRow, the
    // settle-at-once row below it and the remarks below that, over memoSpan columns.
    // Columns 2 and after of row 0 and of the rows between are the window's own.
    void PlacePartnerHeader(int staffRow, int memoSpan);
    void dtsMainAfterOpen() override;
    // The partner's figures beside the header, shown again whenever they may have
    // moved (a partner chosen, a document shown or posted); none by default.
    virtual void ShowPartnerState() {}
    // The checks every kind of the family shares, in order: date, partner, then the
    // window's own (ownChecks, which refuses through RefuseBill and returns true), the
    // lines (a line counts with lineField filled), the account of "结款".
    void ValidatePartnerDocument(DataSet& master, DataSet& detail, QString& errorText, const QString& lineField,
                                 const std::function<bool(DataSet& master)>& ownChecks);

    QLineEdit* partnerEdit_ = nullptr;
    QPushButton* partnerButton_ = nullptr;

private:
    PartnerDocumentSide side_;
};
