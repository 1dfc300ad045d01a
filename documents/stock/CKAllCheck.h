#pragma once
// TfrmCKAllCheck ("盘点单（方法二）"): the whole stock-taking of one store. Its lines are
// never typed: "开始盘点" lists every stock row of the store with its book quantity
// (only while the document is being added), "盘点数据汇总" puts the sums of the audited
// count entries on the list, and the audit sums them again, shows what looks missed
// or counted in excess (TfrmAllCheckMsg) and, once confirmed, stores the summed lines
// and posts their differences in one transaction (engine/posting/WholeStockTaking.h).
// No red reversal.
#include "StockBill.h"

#include <QPushButton>
#include <functional>

class QGroupBox;
class TfrmAllCheckMsg;

class TfrmCKAllCheck : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKAllCheck(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbBeginTime;
    QLineEdit* suidbEndTime;
    QGroupBox* grpFunctions;      // "功能按钮"
    QPushButton* suibtCreateGoods;
    QPushButton* suibtDistrCheck;

    // Shows the check dialog modally and gives its blnOK; tests answer here.
    std::function<bool(TfrmAllCheckMsg& dialog)> runCheckMessage;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void HookDetailEvents() override;
    void DetailValueChange(const QString& field) override;
    void SetsuiToolar(int kind) override;
    bool HasGoodsLines() const override { return false; }

    // Sums the count entries of the document into its lines (mode 1 the summary
    // button, 2 the audit's check); false when refused or, at the audit, not confirmed.
    bool SumCountEntries(const QString& orderNo, int mode);

public slots:
    void suibtCreateGoodsClick();
    void suibtDistrCheckClick();

protected:
    void PrepareSave() override;
    void dtsMainAfterOpen() override;
    QList<QWidget*> TabStopsAfterHeader() const override { return {suibtCreateGoods, suibtDistrCheck}; }
};

// Registers the whole stock-taking, the count entry and their pickers for their
// menu commands.
void InstallWholeCheckWindows();
