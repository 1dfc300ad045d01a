/*
 * Configures the shared return window for customers by passing it two constant tables: the
 * window's own texts and the sales order it can take lines from.
 */
#include "SaleReturnOrder.h"

#include "posting/SalesPostings.h"

namespace {

const OrderWindowSide& SaleReturnSide()
{
    // Uses its own SaleReturnRefusal, unlike the purchase return, which shares the order's
    // function.
    static const OrderWindowSide side{&PartnerSide::client(), "frmSaleReturnOrder", "销售退回单", "销售退回单", "客户",
                                      "仓  库", "预收", "预收金额", "结算帐户", SaleReturnRefusal, nullptr, true};
    return side;
}

const ReturnSourceSide& SaleReturnSource()
{
    // "frmSaleOrder" repeats the name in SaleOrderSide(); keep the two equal.
    static const ReturnSourceSide source{"frmSaleOrder", "suidbSaleOrder", "由销售订单《",
                                         "该销售订单商品未出库", "！", OpenSaleReturnableLines};
    return source;
}

} // namespace

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget* parent)
    : TfrmPartnerReturnBill(SaleReturnSide(), SaleReturnSource(), parent)
{
    suidbClient = partnerEdit_;
    btClient = partnerButton_;
    suidbSaleOrder = orderEdit_;
    bt = orderButton_;
}
