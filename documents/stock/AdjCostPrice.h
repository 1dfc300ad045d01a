#pragma once
// TfrmAdjCostPrice: the cost recomputation dialog of the system menu. It asks and shows;
// the recomputation itself is RecomputeCosts (engine/CostRecompute.h), one transaction.
#include "RootDialog.h"

class QPushButton;

class TfrmAdjCostPrice : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAdjCostPrice(QWidget* parent = nullptr);

    QPushButton* suiButton1 = nullptr;   // "开始重算"
    QPushButton* suiButton2 = nullptr;   // "取消"

public slots:
    void suiButton1Click();
    void suiButton2Click();
};

// Registers the dialog for its system-menu command.
void InstallCostRecomputeWindows();
