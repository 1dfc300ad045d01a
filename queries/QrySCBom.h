#pragma once
// The bills of materials: the list "物料清单" (a tree of every goods that has a bill,
// expanded over all levels, with the details of the chosen node), the reverse listing
// "产品结构逆向展开", and the component editor "物料清单维护" opened from the list.
//
// The list runs its module statement (the expansion, P_ExpandBom) through the query
// window base into the hidden grid and builds the tree from the rows read; its two
// filters narrow the finished goods. It prints the expansion of Expand(code, name).
#include "RootDialog.h"
#include "RootReport.h"

class DataSet;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Tree node data (roles of column 0).
enum BomNodeRole {
    BomSelfIdRole = Qt::UserRole,   // the node's goods number
    BomParentIdRole,                // the parent's goods number (its own for a top node)
    BomModelRole,
    BomBaseUnitRole,
    BomCQuantityRole,               // the component quantity; empty for a top node
};

class TfrmSCBom : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmSCBom(const QueryDescriptor& descriptor, QWidget* parent = nullptr, std::unique_ptr<TQueryHook> hook = {},
              const WindowHandOver& handOver = {});

    int intTreeIndex = 0;             // tree nodes created by the last build
    bool blnCPriceRight = false;      // the operator may see cost prices
    QTreeWidget* suitreeBase = nullptr;
    DataSet* dtsPrintBom = nullptr;   // the rows the print templates print (Expand)
    QWidget* pnlBom = nullptr;
    QWidget* pnlDetail = nullptr;
    QLabel* lblGoodsCode = nullptr;
    QLabel* lblGoodsName = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblBaseUnit = nullptr;
    QLabel* lblGoodsType = nullptr;
    QLabel* lblCostPrice = nullptr;
    QLabel* lblStoreQty = nullptr;
    QLabel* lblCQuantity = nullptr;
    QPushButton* suiButton1 = nullptr;   // "物料清单维护"

    void IniForm() override;
    bool CanPrint() override;

public slots:
    void suitreeBaseClick();
    void suiButton1Click();

protected:
    void dtsReportAfterOpen() override;

private:
    void buildTree();
};

// TfrmSetBom: the components of one goods in an editable grid. A code or name typed into
// "商品代码" finds an active goods that may be combined; otherwise the goods picker opens
// with the text. Saved in one transaction ("确定"); "取消" writes nothing.
class TBrimGrid;
class TfrmSetBom : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSetBom(QWidget* parent = nullptr);

    QString strGoodsNo;
    QString strGoodsCode;
    QString strGoodsName;
    QString strGoodsModel;
    bool blnOK = false;

    DataSet* dtsGoodsCombine = nullptr;
    TBrimGrid* dbgGoodsCombine = nullptr;
    QLabel* lblGoodsCode = nullptr;
    QLabel* lblGoodsName = nullptr;
    QLabel* lblModel = nullptr;
    QPushButton* suiButton1 = nullptr;   // "确定"
    QPushButton* suiButton2 = nullptr;   // "取消"
    QMenu* pmGrid = nullptr;
    QAction* N1 = nullptr;               // "删除行"

    // Fills the current line with a goods (quantity 1); a goods already on another line
    // is refused with "【name】已存在！" and the line goes. Always 0.
    virtual int AddComponent(const QString& goodsNo);
    // A typed text: the goods of that name, else of that code, else the picker.
    void PickComponent(const QString& text);
    void LoadComponents();
    // False (the refusal shown) when nothing was written.
    bool SaveComponents();

public slots:
    void dbgGoodsCombineDblClick();
    void suiButton1Click();
    void suiButton2Click();
    void N1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* e) override;

private:
    void goodsPicked(qint32 goodsKey, int lParam);
    void codeTyped();
    // Keeps one empty line at the end to type the next component into.
    void keepBlankLine();
    bool filling_ = false;
};

// Registers the list, the reverse listing and the editor's module.
QList<QueryDescriptor> BomQueryDescriptors();
void InstallBomWindows();
