#pragma once
// The audit, red-reversal and un-audit steps of the purchasing documents, for the
// frames of PostingService:
//
//     PostingService(session).audit(*FindDocumentKind("frmBuyOrder"), no, PurchaseOrderSteps());
//
// Each kind's steps read the stored document (its settlement choice, in/out type,
// "结款" tick, expense type or payment kind), never the window's, and plan every
// row they touch so the frame locks it first: the source order of goods received,
// the documents a payment settles, the documents an audit generated, the counters
// their numbers come from. Refusals come back as the operator reads them.
//
// Un-audit takes back what the audit generated: the generated goods received and
// payments are deleted whatever their stamp and each posting is reversed once. It is
// refused, naming the document, while one of them has been reversed, un-audited or
// paid against in its own window (its postings are no longer the audit's).
#include "Decimal.h"
#include "posting/PostingService.h"
#include "posting/SettlementKinds.h"

#include <QString>
#include <QVector>
#include <optional>

class DataSet;

// SettleType (SettleTypeFlag) and PayKind (PayType) are in posting/SettlementKinds.h.

PostingSteps PurchaseOrderSteps();
PostingSteps PurchaseReturnSteps();
PostingSteps GoodsReceivedSteps();
PostingSteps PurchaseExpenseSteps();
PostingSteps SupplierPaymentSteps();


// ---- checks the windows run before saving, worded as the operator reads them
// A purchase order's or return's header: empty when it may be saved.
QString PurchaseOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                             const std::optional<Decimal>& preAmount, int lineCount);
// A line's ordered quantity lowered below what was received: the refusal, and the
// quantity the line goes back to.
std::optional<QString> OrderQuantityRefusal(const Decimal& quantity, const Decimal& inStoreQty);
// A payment of kind 1 or 3: its amount against the lines' sum, both at the stored
// scale (two decimals); empty when they agree or the kind has no lines.
QString PaymentTotalRefusal(int payType, const Decimal& amount, const QVector<Decimal>& lineAmounts);

// ---- lines a purchase return takes from an order
// The order's lines that still have goods to send back: Quantity is what was
// received less what was returned already, amounts recomputed from it at the
// columns' scales; lines with nothing left are not taken. Each line gets its own
// SerialNo from firstSerial on; the order line stays in RelateOrderNo/OrderSerialNo.
void OpenReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial = 1);

// The open lines goods received takes from an audited purchase order (fromReturn
// false) or purchase return: Quantity is what is still open (ordered less received
// or sent back), amounts recomputed from it; CKPrice is the order's price, or the
// goods' cost price for a return. Own line numbers from firstSerial on; the source
// line stays in RelatedOrderNo/OrderSerialNo.
void OpenReceivableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                         int firstSerial = 1);

// ---- "自动付款": spreads the payment amount over the open documents in grid order.
struct PayableLine {
    bool hasDocument = true;   // lines without PayOrderNo are left as they are
    Decimal needPay;           // NeedPayAmount: what the document asks
    Decimal realPay;           // RealPayAmount: what was settled already
};
struct AutoPayResult {
    QVector<std::optional<Decimal>> nowCollated;   // per line; nullopt: untouched
    Decimal unassigned;                            // what no line took
};
AutoPayResult AutoPayAllocation(const Decimal& amount, const QVector<PayableLine>& lines);
