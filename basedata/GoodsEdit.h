#pragma once
// TfrmGoodsEdit: the goods card, the record editor of JBGoods. Beside the goods row
// it keeps the extra barcodes (JBGoodsBarCode), the components of an assembled goods
// (JBGoodsCombine) and the picture (JBGoodsPicture), shows the stock per store, and
// fills a new goods from the goods catalogue by barcode. A save writes all of it in
// one transaction.
#include "RootSet.h"

#include <functional>

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QVBoxLayout;
class TBrimGrid;

// The goods picker of the component page. The goods list's group sets it; the picker
// it makes is owned by `owner`, searches code and name for the texts, is restricted by
// `where`, and sends WM_GOODS_PICKED to its owner for every goods picked.
using GoodsPickerFactory =
    std::function<QDialog*(QWidget* owner, const QString& code, const QString& name, const QString& where)>;
GoodsPickerFactory& GoodsPickerForCard();

// Chooses the picture file of "新增图片"; empty: nothing chosen. Tests replace it.
using PictureFileChooser = std::function<QString(QWidget* owner)>;
PictureFileChooser& GoodsPictureFileChooser();

class TfrmGoodsEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmGoodsEdit(QWidget* owner);

    bool blnImageChanged = false;   // the picture was replaced or removed since the show

    DataSet* dtsBarCode;        // extra barcodes
    DataSet* dtsGoodsCombine;   // components
    DataSet* dtsGoodsStore;     // stock per store, read only
    DataSet* dsBrand;           // brands in use

    // Above the pages.
    QLineEdit* suidbGoodsCode;
    QLineEdit* suidbGoodsName;
    QTabWidget* pgcGoods;
    QWidget* tsBase;
    QWidget* tsPrices;
    QWidget* tsSales;
    QWidget* tsOther;
    QWidget* tsStore;
    QWidget* tsCombine;

    // "基本信息"
    QLineEdit* suidbBarCode;
    QLineEdit* edtGoodsType;
    QPushButton* btGoodsType;
    QComboBox* cmbBrand;
    QLineEdit* suidbModel;
    QLineEdit* suidbClolor;
    QLineEdit* suidbWeight;
    QLineEdit* suidbProduceArea;
    QLineEdit* suidbProduceName;
    QLineEdit* suidbBaseUnit;
    QLineEdit* suidbSmallUnit;
    QLineEdit* suidbSmallUnitQty;
    QLineEdit* suidbBigUnit;
    QLineEdit* suidbBigUnitQty;
    QLineEdit* suidbBRefPrice;
    QLineEdit* suidbSRefPrice;
    QPlainTextEdit* suidbMemo;
    QGroupBox* grpBarCode;
    TBrimGrid* grdBarCode;
    QPushButton* sptADD;
    QPushButton* spdDelete;

    // "其它价格"
    QLineEdit* suidbBPriceLevel[4];
    QLineEdit* suidbSPriceLevel[4];
    QLineEdit* suidbMaxBPrice;
    QLineEdit* suidbMinSPrice;
    QLineEdit* suidbCostPrice;   // shown only, masked without the cost right
    QLineEdit* suidbMemberPrice;

    // "促销设置" (kept hidden)
    QDateTimeEdit* suidbSBeginDate;
    QDateTimeEdit* suidbSEndDate;
    QLineEdit* suidbSalesQty;
    QLineEdit* suidbFinishSaleQty;
    QLineEdit* suidbSalesPrice;
    QComboBox* cmbSalesType;

    // "其它信息"
    QLineEdit* suidbMaxStorage;
    QLineEdit* suidbMinStorage;
    QLineEdit* suidbSUBRefPrice;
    QLineEdit* suidbSUSRefPrice;
    QLineEdit* suidbSUMemberPrice;
    QLineEdit* suidbBUBRefPrice;
    QLineEdit* suidbBUSRefPrice;
    QLineEdit* suidbBMemberPrice;
    QLabel* imgPicture;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;

    // "库存信息", "商品组成"
    TBrimGrid* dbgGoodsStore;
    TBrimGrid* dbgGoodsCombine;
    QMenu* pmCombine;
    QAction* N1;

    // Flags at the bottom.
    QCheckBox* suidbStopFlag;
    QCheckBox* suidbNewFlag;
    QCheckBox* suidbStoreFlag;
    QCheckBox* suidbDiscountFlag;
    QCheckBox* suidbCombine;

    void IniForm() override;
    // Fills the current component line from the goods; a goods already listed is
    // refused and its new line removed. Always 0.
    virtual int FillComponentLine(const QString& goodsNo);
    // A component by its exact name, else its exact code, else through the picker.
    void AddComponentByText(const QString& text);
    // Fills the row from the goods catalogue when it knows the barcode.
    void LookupCatalogue(const QString& barcode);
    // The barcode is the main barcode of another goods or any goods' extra barcode.
    bool IsBarcodeUsed(const QString& barcode);
    // Shows the picture of a file as the goods' new picture.
    bool LoadPictureFile(const QString& fileName);
    // The selected line of a grid, as a row of its data set.
    void setComponentRow(int row);

public slots:
    void suibtSaveClick();
    void sptADDClick();
    void spdDeleteClick();
    void grdBarCodeDblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btGoodsTypeClick();
    void suidbCombineClick();
    void dbgGoodsCombineDblClick();
    void N1Click();

protected:
    bool CheckInput() override;
    void prepareSave() override;
    // Extra barcodes, components and picture join the row's transaction.
    void saveSteps(RecordSave& how) override;
    void saved() override;
    FailureContext failureContext() const override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void FormClose() override;

private:
    QLineEdit* boundEdit(QWidget* parent, const char* name, const QString& field, bool number = false);
    QCheckBox* boundCheckBox(const char* name, const QString& text, const QString& field);
    void buildCodeAndName(QVBoxLayout* body);
    void buildBasePage();
    void buildPricesPage();
    void buildPromotionPage();
    void buildOtherPage();
    void buildStockPage();
    void buildComponentsPage();
    void buildFlags(QVBoxLayout* body);
    void connectButtons();
    void connectKeys();
    void LoadStoreStock();
    void OpenComponents();
    void OpenExtraBarcodes();
    void ShowGoodsPicture();
    void showCostPrice();
    void setCombineGridEditable();
    void goodsPicked(qint32 goodsKey, int lParam);
    QString rowText(const QString& field) const;
    QString goodsKey() const;
};
