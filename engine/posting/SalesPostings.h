#pragma once
// The audit, red-reversal and un-audit steps of the sales documents (sales order,
// goods delivered, sales return, sales expense), for the frames of PostingService:
//
//     PostingService(session).audit(*FindDocumentKind("frmSaleOrder"), no, SaleOrderSteps());
//
// They mirror the purchasing steps: each kind reads the stored document (its
// settlement choice, out-type, "结款" tick, expense type), never the window's, and
// plans every row it touches so the frame locks it first. Refusals come back as the
// operator reads them.
#include "Decimal.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class DataSet;

PostingSteps SaleOrderSteps();          // frmSaleOrder: SettleTypeFlag 0..3 (enum SettleType)
PostingSteps SaleReturnSteps();         // frmSaleReturnOrder
PostingSteps GoodsDeliveredSteps();     // frmCKXSOrder (sale or return delivery by InOutTypeNo 1/2)
PostingSteps SaleExpenseSteps();        // frmXSExpense (expense types, "结款")

// ---- checks the windows run before saving or auditing, worded as the operator reads them
// A sales order's header: empty when it may be saved.
QString SaleOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                         const std::optional<Decimal>& preAmount, int lineCount);
// The same for a sales return, with the return's own texts.
QString SaleReturnRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                          const std::optional<Decimal>& preAmount, int lineCount);
// Lines whose price is below the goods' cost: the refusal ("商品【G】的销售价低于成本价！…"),
// empty when none. The caller logs "不允许单价低于成本销售".
QString BelowCostRefusal(const QSqlDatabase& db, const DataSet& lines);

// A customer's credit for the labels: limit, receivable now, what is left.
struct ClientCredit {
    Decimal limit;
    Decimal receivable;
    Decimal available;
    bool hasLimit = false;
};
ClientCredit GetClientCredit(const QSqlDatabase& db, const QString& clientNo);

// ---- lines taken from other documents
// The open lines a delivery takes from an audited sales order (fromReturn false) or
// sales return: Quantity is what is still open, amounts recomputed from it; own
// SerialNo from firstSerial on; the source line stays in RelatedOrderNo/OrderSerialNo.
void OpenDeliverableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                          int firstSerial = 1);
// The lines a sales return takes from an order: delivered less returned, amounts
// recomputed, keeping the order's line numbers.
void OpenSaleReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial = 1);
