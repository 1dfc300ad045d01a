#pragma once
// TfrmCKAdjPrice: the cost-price adjustment ("成本调价单"). Each line names a goods,
// its cost when it was put on the line (CKOPrice), the new cost (CkNPrice), the
// change per unit (Price), the goods' stock over all stores (Quantity) and the
// change of stock value (Amount). The audit sets the new cost on the goods and on
// every stock row of it, the un-audit sets the old one back; both run through the
// PostingService with the cost adjustment's steps. There is no red reversal, so the
// command is not offered.
#include "StockBill.h"

class TfrmCKAdjPrice : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKAdjPrice(QWidget* parent = nullptr);

    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void HookDetailEvents() override;
    // Replaces the framework's line arithmetic: the new cost and the change per unit
    // follow each other, the value is the stock at the change.
    void DetailValueChange(const QString& field) override;
    // The goods' cost becomes the old and the new cost, its stock over all stores the
    // quantity.
    void AfterFillGoodsLine() override;
    void SetsuiToolar(int kind) override;

protected:
    void dtsMainAfterOpen() override;
};

// Registers the window for its menu command and its picker for the window.
void InstallCostAdjustmentWindows();
