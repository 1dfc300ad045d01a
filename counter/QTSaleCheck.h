#pragma once
// TfrmQTSaleCheck "零售数据检查": the goods whose stock the pending counter sales
// would drive below zero, per store, with the export and the printed list.
#include "RootDialog.h"

class DataSet;
class QPushButton;
class TBrimGrid;
class TDataSetModel;

class TfrmQTSaleCheck : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmQTSaleCheck(QWidget* parent = nullptr);

    TBrimGrid* DBGridEh1;
    DataSet* dtsQTSaleCheck;
    QPushButton* suiButton1;   // "导 出"
    QPushButton* suiBtPrint;   // "打 印": the print menu
    QPushButton* suiButton2;   // "退 出"

public slots:
    void suiButton1Click();

    bool CanPrint() override;

protected:
    void showEvent(QShowEvent* event) override;
};
