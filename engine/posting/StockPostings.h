#pragma once
// The audit, red-reversal and un-audit steps of the stock documents (opening
// stock, transfer, other in/out, assembly, dismantling, loss) for the frames of
// PostingService, the checks their windows run before saving, and the pieces the
// assembly and dismantling windows share (in/out types, bills of materials):
//
//     PostingService(session).audit(*FindDocumentKind("frmCKMove"), no, TransferSteps());
//
// Each kind's steps plan every stock row they move (both stores of a transfer, the
// assembled goods beside its components) so the frame locks them all in one
// LockStockRows call before the first move; a refusal names the goods and its
// stock as the operator reads it, and nothing of the posting is kept.
#include "DataSet.h"
#include "Decimal.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

PostingSteps OpeningStockSteps();      // frmInitStoreGoods: lines in, cost at each line's CKPrice
PostingSteps TransferSteps();          // frmCKMove: in-store first, then out-store
PostingSteps OtherInOutSteps();        // frmCKOtherInOut: direction by the header's InOutFlag
PostingSteps AssemblySteps();          // frmCKCombine: assembled goods in at CKPrice, components out
PostingSteps DismantlingSteps();       // frmCKDepart: assembled goods out, components in, no cost
PostingSteps LossSteps();              // frmCKLose: lines out, the store's LoseQty raised

// The checks before a stock document is saved (each kind's saveRefusal), worded as
// the operator reads them ("调出仓库与调入仓库不能相同！", "【仓库】不能为空！",
// "【出入库类型】不能为空！", "【成品数量】不能为0" ...); empty when it may be saved.
// Every one wants a date and a line with a goods (lines without one are not counted).
QString DatedStockRefusal(const DataSet& header, const DataSet& lines);   // nothing more (cost adjustment)
QString StoreStockRefusal(const DataSet& header, const DataSet& lines);   // a store (opening stock, loss)
QString TransferRefusal(const DataSet& header, const DataSet& lines);     // two different stores
QString OtherInOutRefusal(const DataSet& header, const DataSet& lines);   // direction, type, store
QString AssemblyRefusal(const DataSet& header, const DataSet& lines);     // store, goods, quantity not 0
QString DismantlingRefusal(const DataSet& header, const DataSet& lines);

// Other in/out types of a direction (0 in, 1 out), names translated, by number.
struct InOutType {
    QString no;
    QString name;
};
QVector<InOutType> InOutTypes(const QSqlDatabase& db, int inOutFlag);

// ---- assembly and dismantling
// Replaces the lines with the first level of the goods' bill of materials
// (JBGoodsCombine; LoseRate unused): Quantity = the component's quantity per
// assembled goods × quantity, CKPrice = the component's cost, CKAmount = the two
// multiplied. storeNo is the document's store (the hint "请选择【组装仓库】" comes first).
void FillComponents(const QSqlDatabase& db, const QString& goodsNo, const QString& storeNo, const Decimal& quantity,
                    DataSet& lines);
// The same for a document without a store (the manufacturing order's materials).
void FillComponents(const QSqlDatabase& db, const QString& goodsNo, const Decimal& quantity, DataSet& lines);
// The header quantity changed from oldQuantity to newQuantity: every component line
// takes newQuantity × (its quantity ÷ oldQuantity) and its CKAmount follows; with
// oldQuantity 0 the quantities stay as they are.
void ScaleComponents(DataSet& lines, const Decimal& oldQuantity, const Decimal& newQuantity);
// The assembled goods' unit cost: Σ component CKAmount ÷ quantity (0 for quantity 0).
Decimal AssemblyCostPrice(const DataSet& lines, const Decimal& quantity);
// The hint before an assembled goods may be chosen: "请选择【组装仓库】" (dismantling:
// "拆卸仓库") while the header has no store; empty when it may.
QString ProductStoreHint(const DocumentKind& kind, const QString& storeNo);
// The hint for a header quantity of 0: "【成品数量】不能为0"; empty otherwise.
QString ProductQuantityHint(const Decimal& quantity);
