/*
 * Configures the shared return window for suppliers by passing it two constant tables: the
 * window's own texts and the purchase order it can take lines from.
 */
#include "BuyReturnOrder.h"

#include "posting/PurchasingPostings.h"

namespace {

const OrderWindowSide& BuyReturnSide()
{
    // Shares PurchaseOrderRefusal with the purchase order, so a change to that function affects
    // both windows.
    static const OrderWindowSide side{&PartnerSide::supplier(), "frmBuyReturnOrder", "采购退回单", "采购退回单", "供应商",
                                      "仓库", "预付", "预付金额", "结算账户", PurchaseOrderRefusal, "InStoreQty", false};
    return side;
}

const ReturnSourceSide& BuyReturnSource()
{
    // "frmBuyOrder" repeats the name in BuyOrderSide(); keep the two equal.
    static const ReturnSourceSide source{"frmBuyOrder", "suidbBuyOrder", "由进货订单《",
                                         "该进货订单商品未入库", "", OpenReturnableLines};
    return source;
}

} // namespace

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget* parent) : TfrmPartnerReturnBill(BuyReturnSide(), BuyReturnSource(), parent)
{
    suidbSupplier = partnerEdit_;
    btSupplier = partnerButton_;
    suidbBuyOrder = orderEdit_;
    bt = orderButton_;
}
