/*
 * Turns the shared goods-movement window into the supplier receipt by handing its base a constant
 * table, then registers factories for this window and the purchase expense.
 */
#include "CKJHOrder.h"

#include "JHExpense.h"
#include "Main/MainCommands.h"
#include "WindowHandOver.h"
#include "posting/PurchasingPostings.h"

namespace {

const GoodsMoveSide& CKJHSide()
{
    // The values are positional. The inner braces hold the part shared with plain partner
    // documents, then the two movement kinds; receipt comes before return, in the same order as
    // "frmBuyOrder" and "frmBuyReturnOrder".
    static const GoodsMoveSide side{
        {&PartnerSide::supplier(), "frmCKJHOrder", "采购入库单", "采购入库单", "供应商", "结算账户",
         "货款结清或预付时，请选择结算帐户", false},
        {QStringLiteral("采购收货"), QStringLiteral("采购退回")},
        "入库类型", "frmBuyOrder", "frmBuyReturnOrder", "进货订单", "进货退回单", OpenReceivableLines, false, false, 1};
    return side;
}

} // namespace

TfrmCKJHOrder::TfrmCKJHOrder(QWidget* parent) : TfrmGoodsMoveBill(CKJHSide(), parent)
{
    // Aliases of base pointers, not new widgets.
    suidbSupplier = partnerEdit_;
    btSupplier = partnerButton_;
}

void InstallPurchasingReceiptWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCKJHOrder"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCKJHOrder(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmJHExpense"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmJHExpense(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
}
