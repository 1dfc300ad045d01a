#pragma once
// The audit, red-reversal and un-audit steps of the production documents for the
// frames of PostingService, and the commands and checks their windows share:
//
//     PostingService(session).audit(*FindDocumentKind("frmSCManuOrder"), no, ManuOrderSteps());
//
// Plans and manufacturing orders lock before the documents that record progress in
// them: an order plans its plan, an issue or return the orders its lines name, a
// receipt its order and the stock row of its finished goods, so every progress test
// runs under the lock of the row it tests:
// - an order's audit raises the plan's ManuQuantity only on a plan still audited and
//   only up to its Quantity (over-ordering is refused, naming plan and open quantity);
// - a plan's un-audit is refused while ManuQuantity is not 0;
// - an order's un-audit is refused once goods were received or material issued;
// - issue, return and receipt post only against an audited order.
// Plans and orders have no red reversal.
#include "DataSet.h"
#include "Decimal.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

PostingSteps PlanSteps();               // frmSCMPlan: a stamp; un-audit refused once ordered
PostingSteps ManuOrderSteps();          // frmSCManuOrder: the plan's ManuQuantity
PostingSteps MaterialIssueSteps();      // frmSCTakeMaterial: out of StoreNo, TakeQuantity raised
PostingSteps MaterialReturnSteps();     // frmReturnMaterial: into StoreNo, TakeQuantity lowered
PostingSteps ProductionReceiptSteps();  // frmSCInStoreOrder: goods in at CKPrice, InStoreQty and UsedQty
// The checks before a production document is saved (each kind's saveRefusal), worded
// as the operator reads them; empty when it may be saved. Lines without a goods are
// not counted.
QString PlanRefusal(const DataSet& header, const DataSet& lines);
QString ManuOrderRefusal(const DataSet& header, const DataSet& lines);
QString ProductionReceiptRefusal(const DataSet& header, const DataSet& lines);
QString MaterialRefusal(const DataSet& header, const DataSet& lines);   // issue and return

// A receipt's lines that would consume more of an order line than was issued to it and
// not yet consumed (TakeQuantity − UsedQty), summed per order line: the refusal the
// audit gives, naming the first such material; empty when every line fits. The audit
// asks it under the order's lock; the save asks it too (the kind's storedRefusal), so
// that a receipt only the audit would refuse is not stored.
QString ProductionReceiptConsumptionRefusal(const QSqlDatabase& db, const QString& orderNo, const DataSet& lines);
QString ProductionReceiptStoredRefusal(const QSqlDatabase& db, const DataSet& header, const DataSet& lines);
// An issue's lines that would take more of an order line than it still needs
// (Quantity − TakeQuantity), summed per order line: a warning naming the first such
// material; empty when none. Issuing more is allowed (waste, a spare): the window asks.
QString MaterialIssueExcessWarning(const QSqlDatabase& db, const DataSet& lines);

// "完工": sets InAllFlag of an audited, not yet completed order in one conditional
// update. Empty on success, else "该单未审核" or "该单已完工，不需再完工". The
// operator needs the order's audit right (the completion follows the audit); its
// refusal (RightRefusal) is returned before anything is read.
QString FinishManuOrder(const Session& session, const QString& orderNo);

// What of a plan is still to be put into production: Quantity − ManuQuantity.
Decimal PlanOpenQuantity(const QSqlDatabase& db, const QString& planNo);

// One ticked sales-order line made into an unaudited plan ("销售订单转主生产计划单"), in
// its own transaction: the line is marked planned (PlanFlag 0 → 1, one conditional
// update, so a line converted meanwhile is refused), the plan's number is drawn inside
// and the plan carries the order (SaleORder) and the line's quantity (SOQuantity).
struct SalesLineToPlan {
    QString orderNo;
    int serialNo = 0;
    Decimal quantity;      // the quantity to plan
    QDateTime finishDate;  // the planned completion: the line's delivery date
};
struct PlanConversion {
    bool ok = false;
    QString planNo;
    QString text;          // "请选择【送货日期】", "转主计划单失败！出错原因：…", OlderSetText
};
PlanConversion CreatePlanFromSalesLine(const Session& session, const SalesLineToPlan& line);

// ---- bills of materials ("物料清单维护")
// "该商品不包含物料，不能进行物料清单维护" for a goods without components; empty when
// its bill may be kept.
QString BomMaintenanceRefusal(const QSqlDatabase& db, const QString& goodsNo);
// Replaces the goods' components with the rows of `components` (CGoodsNo, Quantity,
// LoseRate; rows without a component skipped) in one transaction with the goods row
// locked; an emptied list deletes the bill. A component named twice is refused
// ("【name】已存在！") before anything is written, a component that is made of the goods
// itself ("【name】由本商品组成，不能作为其物料！") with nothing kept. Empty on success, else the refusal
// or the failure's text. The operator needs the change right of the bill of
// materials; its refusal (RightRefusal) comes first.
QString SaveBillOfMaterials(const Session& session, const QString& goodsNo, const DataSet& components);
