#pragma once
// The goods list: the goods of the account set beside their category tree, read a
// page at a time, with a quick search, a delete that also removes the rows that hang
// on a goods, the export of the extra barcodes and their import from a workbook.
#include "QuickSearch.h"
#include "RootBaseInfo.h"

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;

// Shows a cost column of a grid as "******" to operators without the right
// "CostPriceView"; the values themselves stay.
void MaskCostColumn(TBrimGrid* grid, const QString& field);

class TfrmGoodsInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmGoodsInfo(QWidget* parent = nullptr);

    QTreeWidget* suitreeGoodsType = nullptr;
    TQuickSearchPanel* pnlQuik;
    QLineEdit* suiEdtCode;
    QLineEdit* suiEdtName;
    QPushButton* SpeedButton1;     // "查询" of the quick-search panel
    QAction* btBB;                 // "快速查询": shows or hides the panel
    QAction* ToolButton2;          // "导入辅助条码"
    QAction* bbtAA;                // "报表"
    QMenu* suipopReport;

    // The open dialog of the barcode import (opgImport): the chosen file, empty when
    // cancelled. Replaceable for tests.
    std::function<QString(QWidget* parent)> opgImport;

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    bool CanPrint() override;

public slots:
    void bDeleteOrderExecute();
    void SpeedButton1Click();
    void btBBClick();
    void bExcelExecute();
    void ToolButton2Click();
};
