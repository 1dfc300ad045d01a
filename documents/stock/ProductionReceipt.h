#pragma once
// Production receipt ("生产验收入库单"): the finished goods of a completed, audited
// manufacturing order of the workshop ("选生产单") received into a store at the cost
// of the materials consumed. The header carries the goods and the quantity received;
// the lines are the materials, proposed as issued less consumed and scaled with the
// received quantity; the cost price is their cost ÷ the quantity. Posting is
// TfrmStockBill's with the kind's steps (ProductionPostings.h).
#include "StockBill.h"

#include "Decimal.h"

class TfrmSCInStoreOrder : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmSCInStoreOrder(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbManuOrderNo;
    QLineEdit* suidbGoodsName;
    QLineEdit* suidbQuantity;
    QLineEdit* suidbCKPrice;
    QLineEdit* suidbCKAmount;
    QPushButton* btBB;   // "选生产单"
    Decimal dblMasterOldQty;   // the quantity the lines were last scaled from

    // The order's goods, open quantity and materials (issued less consumed).
    bool FillFromManuOrder(const QString& orderNo);
    void DetailValueChange(const QString& field) override;
    void SaveBill(int flag, QString& errorText) override;

public slots:
    void btBBClick();

protected:
    void dtsMainAfterOpen() override;
    void LinesAfterPost() override;
    // "选生产单" is the keyboard's too: Tab reaches it after the header, Space presses it.
    QList<QWidget*> TabStopsAfterHeader() const override { return {btBB}; }

private:
    void masterChanged(int field);
    void scaleLines();
    void showCost();
};

void InstallProductionReceiptWindow();
