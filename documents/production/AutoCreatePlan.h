#pragma once
// TfrmAutoCreatePlan ("销售订单转生产主计划单"): the open lines of audited sales orders
// by delivery date; the clerk ticks lines, may change the quantity to plan and the
// completion date, and each ticked line becomes an unaudited production plan, the
// sales-order line marked planned (CreatePlanFromSalesLine: one transaction per line,
// a line converted meanwhile refused). The list is read again afterwards.
#include "RootDialog.h"

class DataSet;
class DataSetModel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TBrimGrid;

class TfrmAutoCreatePlan : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAutoCreatePlan(QWidget* parent = nullptr);

    QDateEdit* dtBeginDate;
    QDateEdit* dtEndDate;
    QLineEdit* edtOrderNo;      // "单据编号"
    QLineEdit* edtGoodsCode;    // "商品编号"
    QPushButton* suiButton1;    // "查询"
    QPushButton* suiButton2;    // "转成主生产计划单"
    QPushButton* suiButton3;    // "取 消"
    TBrimGrid* dbgAutoPlan;
    DataSet* dtsAutoPlan;

    void IniForm() override;

    // The ticked rows (btSelect 1) of the list.
    int tickedCount() const;
    // Ticks or clears the current row.
    void toggleCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void suiButton1Click();
    void suiButton2Click();

private:
    bool query();
    DataSetModel* model_;
};

void InstallAutoCreatePlanDialog();
