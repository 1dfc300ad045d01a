#pragma once
// The document picker of the stock-taking by store.
#include "RootSelectOrder.h"

// "选择盘点单（方法一）" over "SQLSelectCKCheck" / "SQLSelectCKCheckDetail".
class TfrmSelectCKCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKCheck(QWidget* parent = nullptr);
};

// Registers the picker for the window's module number "frmCKCheck".
void RegisterStockTakingPickers();
