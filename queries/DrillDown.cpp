#include "DrillDown.h"

const QList<QPair<QString, QString>>& DocumentTypeWindows()
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("进货订单"), QStringLiteral("TfrmBuyOrder")},
        {QStringLiteral("进货退回单"), QStringLiteral("TfrmBuyReturnOrder")},
        {QStringLiteral("销售订单"), QStringLiteral("TfrmSaleOrder")},
        {QStringLiteral("销售退回单"), QStringLiteral("TfrmSaleReturnOrder")},
        {QStringLiteral("采购收货入库单"), QStringLiteral("TfrmCKJHOrder")},
        {QStringLiteral("采购退货出库单"), QStringLiteral("TfrmCKJHOrder")},
        {QStringLiteral("销售发货出库单"), QStringLiteral("TfrmCKXSOrder")},
        {QStringLiteral("销售退货入库单"), QStringLiteral("TfrmCKXSOrder")},
        {QStringLiteral("采购费用单"), QStringLiteral("TfrmJHExpense")},
        {QStringLiteral("采购付款单"), QStringLiteral("TfrmJHPay")},
        {QStringLiteral("销售费用单"), QStringLiteral("TfrmXSExpense")},
        {QStringLiteral("销售收款单"), QStringLiteral("TfrmXSPay")},
        {QStringLiteral("期初库存商品录入单"), QStringLiteral("TfrmInitStoreGoods")},
        {QStringLiteral("调拨单"), QStringLiteral("TfrmCKMove")},
        {QStringLiteral("其他收发货单"), QStringLiteral("TfrmCKOtherInOut")},
        {QStringLiteral("组装单"), QStringLiteral("TfrmCKCombine")},
        {QStringLiteral("拆卸单"), QStringLiteral("TfrmCKDepart")},
        {QStringLiteral("报损单"), QStringLiteral("TfrmCKLose")},
        {QStringLiteral("盘点单（方法一）"), QStringLiteral("TfrmCKCheck")},
        {QStringLiteral("盘点单（方法二）"), QStringLiteral("TfrmCKAllCheck")},
        {QStringLiteral("盘点数录入单（方法二）"), QStringLiteral("TfrmCKInputCheck")},
        {QStringLiteral("其他费用单"), QStringLiteral("TfrmCWExpense")},
        {QStringLiteral("其他收入单"), QStringLiteral("TfrmCWIncome")},
        {QStringLiteral("银行存取款单"), QStringLiteral("TfrmCWBank")},
        {QStringLiteral("主生产计划单"), QStringLiteral("TfrmSCMPlan")},
        {QStringLiteral("生产单"), QStringLiteral("TfrmSCManuOrder")},
        {QStringLiteral("领料单"), QStringLiteral("TfrmSCTakeMaterial")},
        {QStringLiteral("退料单"), QStringLiteral("TfrmReturnMaterial")},
        {QStringLiteral("生产验收入库单"), QStringLiteral("TfrmSCInStoreOrder")},
        {QStringLiteral("成本调价单"), QStringLiteral("TfrmCKAdjPrice")},
    };
    return table;
}

QString DocumentClassOfTypeName(const QString& typeName)
{
    for (const auto& [name, cls] : DocumentTypeWindows())
        if (name == typeName)
            return cls;
    return {};
}
