#include "SelectCKAdjPrice.h"

// The picker's module number (its advanced-query fields) is its class name without
// the leading "T".
TfrmSelectCKAdjPrice::TfrmSelectCKAdjPrice(QWidget* parent)
    : TfrmRootSelectOrder(QStringLiteral("frmSelectCKAdjPrice"), parent)
{
    setWindowTitle(QStringLiteral("选择成本调价单"));
    strMDataSQL = QStringLiteral("SQLSelectCKAdjPrice");
    strDDataSQL = QStringLiteral("SQLSelectCKAdjPriceDetail");
}
