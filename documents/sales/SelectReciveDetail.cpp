/*
 * Passes the picker's name, title and query name to the shared settlement picker.
 */
#include "SelectReciveDetail.h"

TfrmSelectReciveDetail::TfrmSelectReciveDetail(QWidget* parent)
    : TfrmSelectSettleDetail(QStringLiteral("frmSelectReciveDetail"), QStringLiteral("收款选择销售单"),
                             QStringLiteral("SQLSelectReciveDetail"), parent)
{
}
