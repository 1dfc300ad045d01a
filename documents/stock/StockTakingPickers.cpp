/*
 * Fills in the common picker's title and its two query names; registration hands over a factory,
 * so a picker exists only once that factory is called.
 */
#include "StockTakingPickers.h"

TfrmSelectCKCheck::TfrmSelectCKCheck(QWidget* parent) : TfrmRootSelectOrder(QStringLiteral("frmSelectCKCheck"), parent)
{
    setWindowTitle(QStringLiteral("选择盘点单（方法一）"));
    strMDataSQL = QStringLiteral("SQLSelectCKCheck");
    strDDataSQL = QStringLiteral("SQLSelectCKCheckDetail");
}

void RegisterStockTakingPickers()
{
    RegisterDocumentPicker(QStringLiteral("frmCKCheck"),
                           [](QWidget* owner) -> TfrmRootSelectOrder* { return new TfrmSelectCKCheck(owner); });
}
