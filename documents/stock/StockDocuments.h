#pragma once
// The stock documents whose lines are typed goods: opening stock, transfer between
// stores, other stock in and out, and loss. Each states its kind and its header;
// the pattern (picker, save, delete, audit, red reversal, un-audit) is TfrmStockBill's.
#include "StockBill.h"

class QComboBox;

// Opening stock ("期初库存商品录入"): the goods a store holds when the account set
// starts, each line at its cost price, which the audit hands to the cost update.
class TfrmInitStoreGoods : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmInitStoreGoods(QWidget* parent = nullptr);
    QLineEdit* suidbStoreName;
};

// Transfer between stores ("仓库调拨单"): lines leave the out-store and enter the
// in-store, priced at the goods' sale reference price.
class TfrmCKMove : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKMove(QWidget* parent = nullptr);
    QLineEdit* suidbOutStoreName;
    QLineEdit* suidbInStoreName;
};

// Other stock in and out ("其他收发货单"): one direction and one in/out type of that
// direction per document.
class TfrmCKOtherInOut : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKOtherInOut(QWidget* parent = nullptr);

    QComboBox* suiCmbStoreType;      // item 0 "入库类" (InOutFlag 0), item 1 "出库类" (1)
    QComboBox* suidblkbInOutType;    // the types of the chosen direction (InOutTypeNo)
    QLineEdit* suidbStoreName;

    void IniForm() override;
    void SetsuiToolar(int kind) override;

public slots:
    void bAddExecute() override;
    void bEditExecute() override;
    void bCancelExecute() override;
    // The direction changed while entering: the type list of that direction.
    void suiCmbStoreTypeChange(int index);

protected:
    void PrepareSave() override;
    void dtsMainAfterOpen() override;

private:
    void loadTypes(int inOutFlag);
    void showStoredType();
    bool loadingTypes_ = false;
};

// Loss ("报损单"): lines written off a store, added to its running loss total.
class TfrmCKLose : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKLose(QWidget* parent = nullptr);
    QLineEdit* suidbStoreName;
};

// Registers the six stock document windows for their menu commands.
void InstallStockWindows();
