#pragma once
// TfrmCKCheck ("盘点单（方法一）"): the count of one store. Each line holds the
// store's book quantity of its goods (taken when the goods was put on the line), the
// count and their difference; the audit asks how goods that were not counted are
// treated and posts the differences through the stock-taking service, the un-audit
// takes them out again. A goods entered a second time is merged as the operator
// chooses. There is no red reversal.
#include "StockBill.h"

class TfrmCKCheck : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKCheck(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName = nullptr;
    QLineEdit* suidbBeginTime = nullptr;
    QLineEdit* suidbEndTime = nullptr;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SetsuiToolar(int kind) override;
    void HookDetailEvents() override;
    void DetailUnitChange(const QString& field) override;
    void DetailValueChange(const QString& field) override;
    void AfterFillGoodsLine() override;
    void EditedLinePosted() override;

protected:
    void PrepareSave() override;
    void dtsMainAfterOpen() override;

private:
    void removeRedFromMenu();
};

// Registers the stock-taking window for its menu command and its picker.
void InstallStockTakingWindows();
