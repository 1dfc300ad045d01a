#pragma once
// TfrmPartnerOrderBill: the purchase and sales orders and their returns, one window
// for both sides. The partner's header, the settlement choice ("清货", the advance,
// "货款结清") with the advance amount and the settlement account, the checks before a
// save, and the engine's steps of the kind for audit, red reversal and un-audit. The
// window asks and shows; DocumentStore and PostingService write.
//
// TfrmPartnerReturnBill adds what a return has: a new return may take its lines from
// an audited order, what is left to send back of it.
//
// What differs between the sides (the partner, the texts, the checks' own wording,
// the order a return comes from) is one OrderWindowSide value.
#include "PartnerSide.h"
#include "RootOrderBill.h"
#include "Decimal.h"

#include <optional>

class DataSet;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlDatabase;

struct OrderWindowSide {
    const PartnerSide* partner;
    const char* moduleNo;          // "frmBuyOrder"
    const char* caption;           // window caption
    const char* title;             // header title
    const char* partnerLabel;      // caption beside the partner edit
    const char* storeLabel;        // caption beside the store edit
    const char* advanceBox;        // "预付": the advance choice
    const char* advanceLabel;      // "预付金额"
    const char* accountLabel;      // "结算账户"
    // The checks of the settlement choice, in the kind's own words.
    QString (*refusal)(int settleType, const QString& storeNo, const QString& rePayType,
                       const std::optional<Decimal>& preAmount, int lineCount);
    const char* receivedField;     // a line's quantity may not go below it; null: no such check
    bool keepsCost;                // the header keeps the lines' cost (CKAmount)
};

// The order a return takes its lines from.
struct ReturnSourceSide {
    const char* orderModule;       // "frmBuyOrder": the picker
    const char* editName;          // "suidbBuyOrder"
    const char* memoLead;          // "由进货订单《"
    const char* nothingLeft;       // told when nothing of the order can be sent back
    const char* nothingLeftTail;   // appended to it untranslated ("！" or nothing)
    void (*openLines)(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial);
};

class TfrmPartnerOrderBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmPartnerOrderBill(const OrderWindowSide& side, QWidget* parent = nullptr);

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

    const OrderWindowSide& orderSide() const { return side_; }

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void DetailValueChange(const QString& field) override;

public slots:
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;
    // The delivery date of an order, right of the store.
    QDateTimeEdit* AddDeliveryDate(const char* caption);

    QLineEdit* partnerEdit_;
    QPushButton* partnerButton_;

private:
    OrderWindowSide side_;
};

class TfrmPartnerReturnBill : public TfrmPartnerOrderBill {
    Q_OBJECT
public:
    TfrmPartnerReturnBill(const OrderWindowSide& side, const ReturnSourceSide& source, QWidget* parent = nullptr);

    // Chooses an order (new returns only) and takes its lines.
    void btClick();
    // Replaces header party, store, staff and every line with those of the order.
    void TakeOrderLines(const QString& orderNo);

protected:
    QLineEdit* orderEdit_;
    QPushButton* orderButton_;

private:
    ReturnSourceSide source_;
};
