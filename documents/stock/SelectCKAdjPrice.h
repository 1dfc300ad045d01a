#pragma once
// The picker of stored cost-price adjustments ("选择成本调价单"), registered for the
// adjustment window's module number by InstallCostAdjustmentWindows.
#include "RootSelectOrder.h"

class TfrmSelectCKAdjPrice : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKAdjPrice(QWidget* parent = nullptr);
};
