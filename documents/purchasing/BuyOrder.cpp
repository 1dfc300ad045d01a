/*
 * Sets up the purchase order as the supplier variant of the shared order window. One constant
 * table of captions, names and functions goes to the base constructor, which leaves only the
 * widget aliases and the delivery date to do here. The install function registers factories that
 * build this window and the purchase return.
 */
#include "BuyOrder.h"

#include "BuyReturnOrder.h"
#include "Main/MainCommands.h"
#include "WindowHandOver.h"
#include "posting/PurchasingPostings.h"

namespace {

const OrderWindowSide& BuyOrderSide()
{
    // Built on the first call and kept until the program ends, so a reference to it outlives the
    // windows.
    static const OrderWindowSide side{&PartnerSide::supplier(), "frmBuyOrder", "采购订单", "采购订单", "供应商", "仓库",
                                      "预付", "预付金额", "结算账户", PurchaseOrderRefusal, "InStoreQty", false};
    return side;
}

} // namespace

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent) : TfrmPartnerOrderBill(BuyOrderSide(), parent)
{
    suidbSupplier = partnerEdit_;
    btSupplier = partnerButton_;
    dbDtDeleryDate = AddDeliveryDate("收货日期");
}

void InstallPurchaseOrderWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmBuyOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmBuyOrder(owner);
        // Set after construction, so the constructor cannot rely on knowing which bill to open.
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmBuyReturnOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmBuyReturnOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
