#pragma once
// TfrmQTSaleOrder "前台零售单": a counter sale as the counter program wrote it, read
// only. It has no posting of its own, so adding, editing, copying, audit and red
// reversal are not offered; an open sale can be deleted (CounterSaleService), a sale
// the daily close took never.
#include "RootOrder.h"

class QCheckBox;

class TfrmQTSaleOrder : public TfrmRootOrder {
    Q_OBJECT
public:
    explicit TfrmQTSaleOrder(QWidget* parent = nullptr);

    QLineEdit* suidbShopName;
    QLineEdit* suidbStoreName;
    QLineEdit* suidbAmount;
    QLineEdit* suidbRealAmount;
    QLineEdit* suidbCashierName;
    QLineEdit* suidbEmployeeName;
    QLineEdit* suidbCardCode;
    QLineEdit* suidbAdjustAmount;
    QLineEdit* suidbMemo;
    QCheckBox* chkTotalFlag;   // "是否日结"

    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void SetsuiToolar(int kind) override;

public slots:
    void deleteCounterSale();
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void offerNoEntry();
};

void InstallQTSaleOrderWindow();
