#pragma once
// The assembly ("组装单") and dismantling ("拆卸单") windows share one header: the
// store first, then the assembled goods (a goods whose CombineFlag is 1), whose bill
// of materials replaces the lines at quantity 1, then the quantity, which scales the
// components; the header's unit cost is the components' cost value over the quantity.
// The lines may still be changed by hand afterwards.
#include "StockBill.h"

#include "Decimal.h"

class QPushButton;

class TfrmAssemblyBill : public TfrmStockBill {
    Q_OBJECT
public:
    // storeCaption "组装仓库"/"拆卸仓库", quantityCaption "组装数量"/"拆卸数量".
    TfrmAssemblyBill(const QString& moduleNo, const char* storeCaption, const char* goodsCaption,
                     const char* quantityCaption, QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbGoodsName;      // typed name or code of the assembled goods
    QPushButton* suitbGoodsName;    // its pick button
    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    QLineEdit* suidbCKPrice;
    QLineEdit* suidbCKAmount;
    QLineEdit* suidbQuantity;

    // The header quantity last seen: the base the components are scaled from.
    Decimal dblMasterOldQty;

    // Resolves the text as an assembled goods (exact name or code, else the pick
    // dialog); its bill of materials becomes the lines. Without a store only the hint.
    void SelectProduct(const QString& text);
    void suitbGoodsNameClick();
    // The header quantity changed: the components follow it.
    void ScaleComponents();
    // The lines' cost value changed: the header's CKAmount and unit cost follow.
    void dbSumListSumListChanged();

    void DetailValueChange(const QString& field) override;
    void SaveBill(int flag, QString& errorText) override;

protected:
    void dtsMainAfterOpen() override;
    void LinesAfterPost() override;

private:
    void masterChanged(int field);
    QString storeCaption_;
    bool selecting_ = false;
    bool goodsEnter_ = false;   // Enter in the product name, until its typing ended
};

class TfrmCKCombine : public TfrmAssemblyBill {
    Q_OBJECT
public:
    explicit TfrmCKCombine(QWidget* parent = nullptr);
};

class TfrmCKDepart : public TfrmAssemblyBill {
    Q_OBJECT
public:
    explicit TfrmCKDepart(QWidget* parent = nullptr);
};
