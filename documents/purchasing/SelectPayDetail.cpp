/*
 * Passes the picker's name, title and query name to the shared settlement picker.
 */
#include "SelectPayDetail.h"

TfrmSelectPayDetail::TfrmSelectPayDetail(QWidget* parent)
    : TfrmSelectSettleDetail(QStringLiteral("frmSelectPayDetail"), QStringLiteral("付款选择进货单"),
                             QStringLiteral("SQLSelectPayDetail"), parent)
{
}
