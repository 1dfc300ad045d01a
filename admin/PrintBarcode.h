#pragma once
// TfrmPrintBarcode "条码打印": goods gathered into a label list held in memory (never
// written back to the goods) are printed with the module's label templates, exported
// to a workbook, to the three files of a label printing program or to a scale's goods
// file. TfrmOutChengType "选择导出类型" chooses the scale brand.
#include "system/LabelExport.h"
#include "RootDialog.h"

#include <functional>

class DataSet;
class QComboBox;
class QLineEdit;
class QPushButton;
class TBrimGrid;

class TfrmOutChengType : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOutChengType(QWidget* parent = nullptr);
    QComboBox* cmbType;        // the brands, "托利多" first
    QPushButton* btnOK;        // "确定"
    QPushButton* btnCancel;    // "取消"
    ScaleBrand brand() const;
};

class TfrmPrintBarcode : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmPrintBarcode(QWidget* parent = nullptr);

    QLineEdit* edtGoods;        // "输入编号或名称按回车"
    QPushButton* btnPick;       // "选商品"
    QPushButton* btnDelete;     // "删除行"
    QPushButton* btnPrint;      // "打印" (the print menu)
    QPushButton* btnExcel;      // "导出"
    QPushButton* btnLabels;     // "导出打印"
    QPushButton* btnScale;      // "导出电子称"
    QPushButton* btnExit;       // "退出"
    TBrimGrid* dbgList;
    DataSet* dtsList;           // the label list
    DataSet* dtsPrint;          // one row per copy, by barcode: what a template prints

    // The save dialog of the label and scale files: title, filter, default extension;
    // empty when cancelled. Tests answer it.
    std::function<QString(const QString&, const QString&, const QString&)> askSaveFile;

    void btnPickClick();
    void btnDeleteClick();
    void btnExcelClick();
    void btnLabelsClick();
    void btnScaleClick();
    // Rebuilds dtsPrint from the list; false when there is nothing to print.
    bool BuildPrintRows();
    QList<LabelRow> labelRows() const;
    // Writes a cell still being edited into the list.
    void finishEditing();

    void IniForm() override;

protected:
    void PrintMenuClick(QAction* item) override;
    bool CanPrint() override { return true; }

private:
    int running_ = 1;
};
