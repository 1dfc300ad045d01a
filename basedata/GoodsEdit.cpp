/*
 * The card for one goods row: tabbed pages of bound fields over dtsBaseInfo, with the extra
 * barcodes, the components and the picture kept beside it. The constructor builds and binds the
 * controls, then IniForm loads the row and the side data. Saving runs from suibtSaveClick through
 * CheckInput and RunSave, with prepareSave, saveSteps and saved supplying the goods' own part. The
 * mode intEdit steers nearly every handler: 1 is a new goods, 2 a change to an existing one, and 3
 * only shows it. Component picks come back as events, handled in goodsPicked.
 */
#include "GoodsEdit.h"

#include "records/GoodsService.h"

#include "BarCodeInput.h"
#include "BaseData.h"
#include "BaseDataInstall.h"
#include "Buttons.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "GoodsCatalogue.h"
#include "GoodsPictures.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "Select.h"
#include "SqlUtil.h"
#include "TypeWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

// Hands out a reference to one shared factory, so that another module can install its picker by
// assigning to it. It starts empty, and AddComponentByText then uses a plain picker.
GoodsPickerFactory& GoodsPickerForCard()
{
    static GoodsPickerFactory factory;
    return factory;
}

// Kept as a replaceable function, so the file dialog can be swapped for something else. The
// default offers three filters joined by ;;, the separator Qt expects, and gives an empty name
// when the operator cancels.
PictureFileChooser& GoodsPictureFileChooser()
{
    static PictureFileChooser chooser = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                            QStringList{FileDialogFilter(QStringLiteral("图片文件"), QStringLiteral("*.jpg *.jpeg *.bmp")),
                                                        FileDialogFilter(QStringLiteral("JPEG 图片"), QStringLiteral("*.jpg *.jpeg")),
                                                        FileDialogFilter(QStringLiteral("位图"), QStringLiteral("*.bmp"))}
                                                .join(QStringLiteral(";;")));
    };
    return chooser;
}

namespace {

const QString kGoods = QStringLiteral("JBGoods");
// The position of each text is its stored UnitType: 基本单位 is 0, 小件单位 is 1 and 大件单位 is 2. The key
// list in buildBasePage must stay in the same order.
const QStringList kUnitTypes = {QStringLiteral("基本单位"), QStringLiteral("小件单位"), QStringLiteral("大件单位")};

// Columns are read only unless told otherwise; the components' quantity and loss rate are the two
// that pass false.
TBrimGridColumn gridColumn(const char* field, const QString& title, int width, bool readOnly = true)
{
    TBrimGridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = title;
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

TBrimGrid* makeGrid(QWidget* parent, const char* name, DataSet* ds)
{
    auto* grid = new TBrimGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // The model is a child of the grid and goes with it; the data set stays with the card.
    auto* model = new DataSetModel(ds, grid);
    grid->setSourceModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// The data set row behind the grid's current index.
int gridRow(TBrimGrid* grid)
{
    QModelIndex i = grid->currentIndex();
    // The view may show the rows through a proxy that orders them differently, so its row number
    // must be mapped back before it is used on the data set.
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(grid->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : -1;
}

// The field of the grid's current column; empty when no column is selected.
QString gridField(TBrimGrid* grid)
{
    const QModelIndex i = grid->currentIndex();
    if (!i.isValid())
        return {};
    // The column's header carries the field name under UserRole, so the answer does not depend on
    // the caption or on where the column stands.
    return grid->model()->headerData(i.column(), Qt::Horizontal, Qt::UserRole).toString();
}

// A caption at the right of its column, next to its field.
QLabel* captionLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Builds the card in a fixed order: data sets, pages, remaining bindings, then signals. The later
// steps use pointers set by the earlier ones.
TfrmGoodsEdit::TfrmGoodsEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmGoodsEdit"), owner)
{
    setWindowTitle(QStringLiteral("商品资料编辑"));
    strModuleCName = QStringLiteral("商品资料编辑");
    strCodeField = QStringLiteral("GoodsCode");
    strCodeCaption = QStringLiteral("商品编号");
    strNameField = QStringLiteral("GoodsName");
    strNameCaption = QStringLiteral("商品名称");
    intCodeWidth = 5;
    suichkContinue->setText(QStringLiteral("保留数据继续录入"));

    // These must exist before the pages are built, because makeGrid hands the pointers to the grid
    // models.
    dtsBarCode = new DataSet(this);
    dtsGoodsCombine = new DataSet(this);
    dtsGoodsStore = new DataSet(this);
    dsBrand = new DataSet(this);

    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    buildCodeAndName(body);
    pgcGoods = new QTabWidget(pnlBody);
    pgcGoods->setObjectName(QStringLiteral("pgcGoods"));
    body->addWidget(pgcGoods, 1);
    buildBasePage();
    buildPricesPage();
    buildPromotionPage();
    buildOtherPage();
    buildStockPage();
    buildComponentsPage();
    buildFlags(body);

    bindField(suidbSBeginDate, QStringLiteral("SBeginDate"));
    bindField(suidbSEndDate, QStringLiteral("SEndDate"));
    // Bound only now that buildPromotionPage has filled the list with its items.
    bindField(cmbSalesType, QStringLiteral("SalesType"));

    connectButtons();
    connectKeys();
    // A new row starts in the category the owner's tree has selected.
    connect(dtsBaseInfo, &DataSet::newRecord, this, [this] {
        if (!strTypeNOValue.isEmpty() && dtsBaseInfo->hasField(QStringLiteral("GoodsTypeNo")))
            dtsBaseInfo->setValue(QStringLiteral("GoodsTypeNo"), strTypeNOValue);
    });
    resize(840, 560);
}

// ---- building the card

QLineEdit* TfrmGoodsEdit::boundEdit(QWidget* parent, const char* name, const QString& field, bool number)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (number)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty field name leaves the edit unbound; the cost price uses this and is filled by
    // showCostPrice.
    if (!field.isEmpty())
        bindField(e, field);
    return e;
}

// The parent is the body panel and not a page, because the flags stand below the tabs and stay in
// view on each of them.
QCheckBox* TfrmGoodsEdit::boundCheckBox(const char* name, const QString& text, const QString& field)
{
    auto* c = new QCheckBox(text, pnlBody);
    c->setObjectName(QLatin1String(name));
    bindField(c, field);
    return c;
}

// Code and name above the pages.
void TfrmGoodsEdit::buildCodeAndName(QVBoxLayout* body)
{
    auto* head = new QGridLayout;
    suidbGoodsCode = boundEdit(pnlBody, "suidbGoodsCode", QStringLiteral("GoodsCode"));
    suidbGoodsName = boundEdit(pnlBody, "suidbGoodsName", QStringLiteral("GoodsName"));
    head->addWidget(captionLabel(pnlBody, QStringLiteral("商品编号")), 0, 0);
    head->addWidget(suidbGoodsCode, 0, 1);
    head->addWidget(captionLabel(pnlBody, QStringLiteral("商品名称")), 0, 2);
    head->addWidget(suidbGoodsName, 0, 3);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(3, 5);
    body->addLayout(head);
}

// The page "基本信息": category, brand, units, reference prices, memo and the extra barcodes.
void TfrmGoodsEdit::buildBasePage()
{
    tsBase = new QWidget;
    tsBase->setObjectName(QStringLiteral("tsBase"));
    auto* g = new QGridLayout(tsBase);
    suidbBarCode = boundEdit(tsBase, "suidbBarCode", QStringLiteral("BarCode"));
    // Not bound to a field: IniForm and btGoodsTypeClick set its text, while the row itself
    // carries GoodsTypeNo.
    edtGoodsType = new QLineEdit(tsBase);
    edtGoodsType->setObjectName(QStringLiteral("edtGoodsType"));
    edtGoodsType->setReadOnly(true);
    btGoodsType = NewButton(tsBase, "btGoodsType", QStringLiteral("......."));
    btGoodsType->setFixedWidth(40);
    auto* type = new QHBoxLayout;
    type->setSpacing(2);
    type->addWidget(edtGoodsType, 1);
    type->addWidget(btGoodsType);
    cmbBrand = new QComboBox(tsBase);
    cmbBrand->setObjectName(QStringLiteral("cmbBrand"));
    // The list is still empty here. IniForm fills it with the brands before the row is loaded.
    bindField(cmbBrand, QStringLiteral("BrandNo"));
    suidbModel = boundEdit(tsBase, "suidbModel", QStringLiteral("Model"));
    suidbClolor = boundEdit(tsBase, "suidbClolor", QStringLiteral("Clolor"));
    suidbWeight = boundEdit(tsBase, "suidbWeight", QStringLiteral("Weight"));
    suidbProduceArea = boundEdit(tsBase, "suidbProduceArea", QStringLiteral("ProduceArea"));
    suidbProduceName = boundEdit(tsBase, "suidbProduceName", QStringLiteral("ProduceName"));
    suidbBaseUnit = boundEdit(tsBase, "suidbBaseUnit", QStringLiteral("BaseUnit"));
    suidbSmallUnit = boundEdit(tsBase, "suidbSmallUnit", QStringLiteral("SmallUnit"));
    suidbSmallUnitQty = boundEdit(tsBase, "suidbSmallUnitQty", QStringLiteral("SmallUnitQty"), true);
    suidbBigUnit = boundEdit(tsBase, "suidbBigUnit", QStringLiteral("BigUnit"));
    suidbBigUnitQty = boundEdit(tsBase, "suidbBigUnitQty", QStringLiteral("BigUnitQty"), true);
    suidbBRefPrice = boundEdit(tsBase, "suidbBRefPrice", QStringLiteral("BRefPrice"), true);
    suidbSRefPrice = boundEdit(tsBase, "suidbSRefPrice", QStringLiteral("SRefPrice"), true);
    suidbMemo = new QPlainTextEdit(tsBase);
    suidbMemo->setObjectName(QStringLiteral("suidbMemo"));
    suidbMemo->setFixedHeight(44);
    bindField(suidbMemo, QStringLiteral("Memo"));

    const QList<std::pair<QString, QWidget*>> left = {
        {QStringLiteral("条码编号"), suidbBarCode},   {QStringLiteral("型号规格"), suidbModel},
        {QStringLiteral("重    量"), suidbWeight},     {QStringLiteral("厂    家"), suidbProduceName},
        {QStringLiteral("基本单位"), suidbBaseUnit},  {QStringLiteral("小件单位"), suidbSmallUnit},
        {QStringLiteral("大件单位"), suidbBigUnit},
    };
    const QList<std::pair<QString, QWidget*>> right = {
        {QStringLiteral("皮料种类"), suidbClolor},      {QStringLiteral("产    地"), suidbProduceArea},
        {QStringLiteral("参考进价"), suidbBRefPrice},   {QStringLiteral("参考销价"), suidbSRefPrice},
        {QStringLiteral("小件内装数"), suidbSmallUnitQty}, {QStringLiteral("大件内装数"), suidbBigUnitQty},
    };
    g->addWidget(captionLabel(tsBase, QStringLiteral("商品类别")), 0, 0);
    g->addLayout(type, 0, 1);
    g->addWidget(captionLabel(tsBase, QStringLiteral("品牌名称")), 0, 2);
    g->addWidget(cmbBrand, 0, 3);
    // Row 0 holds the category and the brand, so the pairs start one row lower.
    for (int i = 0; i < left.size(); ++i) {
        g->addWidget(captionLabel(tsBase, left[i].first), i + 1, 0);
        g->addWidget(left[i].second, i + 1, 1);
    }
    // The right column pairs the unit contents with their units.
    const int rightRow[] = {1, 2, 3, 4, 6, 7};
    for (int i = 0; i < right.size(); ++i) {
        g->addWidget(captionLabel(tsBase, right[i].first), rightRow[i], 2);
        g->addWidget(right[i].second, rightRow[i], 3);
    }
    g->addWidget(captionLabel(tsBase, QStringLiteral("备注")), 8, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(suidbMemo, 8, 1, 1, 3);

    grpBarCode = new QGroupBox(QStringLiteral("辅助条码"), tsBase);
    grpBarCode->setObjectName(QStringLiteral("grpBarCode"));
    auto* bl = new QVBoxLayout(grpBarCode);
    grdBarCode = makeGrid(grpBarCode, "grdBarCode", dtsBarCode);
    grdBarCode->setReadOnly(true);
    TBrimGridColumn unit = gridColumn("UnitType", QStringLiteral("条码类型"), 66);
    unit.pickList = kUnitTypes;
    // The keys are what UnitType stores; the pick list gives the text shown for each, so key 1
    // reads 小件单位.
    unit.keyList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    grdBarCode->setColumns({gridColumn("BarCode", QStringLiteral("条码"), 110), unit});
    sptADD = NewButton(grpBarCode, "sptADD", QStringLiteral("新增[F7]"));
    spdDelete = NewButton(grpBarCode, "spdDelete", QStringLiteral("删除[F8]"));
    auto* bb = new QHBoxLayout;
    bb->addWidget(sptADD);
    bb->addWidget(spdDelete);
    bl->addWidget(grdBarCode, 1);
    bl->addLayout(bb);
    grpBarCode->setMinimumWidth(250);
    // Spans rows 0 to 8, the full height of the fields beside it, so a row added to the left needs
    // a larger span.
    g->addWidget(grpBarCode, 0, 4, 9, 1);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(4, 3);
    pgcGoods->addTab(tsBase, QStringLiteral("基本信息"));
}

// The page "其它价格": the price levels, the price limits, the cost and the member price.
void TfrmGoodsEdit::buildPricesPage()
{
    tsPrices = new QWidget;
    tsPrices->setObjectName(QStringLiteral("tsPrices"));
    auto* g = new QGridLayout(tsPrices);
    const QString buyCaptions[] = {QStringLiteral("进价级别1"), QStringLiteral("进价级别2"),
                                   QStringLiteral("进价级别3"), QStringLiteral("进价级别4")};
    const QString saleCaptions[] = {QStringLiteral("销价级别1"), QStringLiteral("销价级别2"),
                                    QStringLiteral("销价级别3"), QStringLiteral("销价级别4")};
    // Names and fields are made from the same number: i = 0 gives the edit suidbBPriceLevel1 bound
    // to BPriceLevel1, and i = 3 gives level 4. The temporary name lives until boundEdit has
    // copied it.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        suidbBPriceLevel[i] = boundEdit(tsPrices, QByteArray("suidbBPriceLevel" + n.toLatin1()).constData(),
                                        QStringLiteral("BPriceLevel") + n, true);
        suidbSPriceLevel[i] = boundEdit(tsPrices, QByteArray("suidbSPriceLevel" + n.toLatin1()).constData(),
                                        QStringLiteral("SPriceLevel") + n, true);
        g->addWidget(captionLabel(tsPrices, buyCaptions[i]), i, 0);
        g->addWidget(suidbBPriceLevel[i], i, 1);
        g->addWidget(captionLabel(tsPrices, saleCaptions[i]), i, 2);
        g->addWidget(suidbSPriceLevel[i], i, 3);
    }
    suidbMaxBPrice = boundEdit(tsPrices, "suidbMaxBPrice", QStringLiteral("MaxBPrice"), true);
    suidbMinSPrice = boundEdit(tsPrices, "suidbMinSPrice", QStringLiteral("MinSPrice"), true);
    // Left without a field on purpose of display: showCostPrice writes the formatted text, and
    // nothing typed can reach the row through it.
    suidbCostPrice = boundEdit(tsPrices, "suidbCostPrice", QString(), true);
    suidbCostPrice->setReadOnly(true);
    suidbMemberPrice = boundEdit(tsPrices, "suidbMemberPrice", QStringLiteral("MemberPrice"), true);
    g->addWidget(captionLabel(tsPrices, QStringLiteral("最高进价")), 4, 0);
    g->addWidget(suidbMaxBPrice, 4, 1);
    g->addWidget(captionLabel(tsPrices, QStringLiteral("最低销价")), 4, 2);
    g->addWidget(suidbMinSPrice, 4, 3);
    g->addWidget(captionLabel(tsPrices, QStringLiteral("成本价")), 5, 0);
    g->addWidget(suidbCostPrice, 5, 1);
    g->addWidget(captionLabel(tsPrices, QStringLiteral("会 员 价")), 5, 2);
    g->addWidget(suidbMemberPrice, 5, 3);
    g->setRowStretch(6, 1);
    g->setColumnStretch(4, 1);
    pgcGoods->addTab(tsPrices, QStringLiteral("其它价格"));
}

// The page "促销设置": kept hidden, so the card leaves the promotion alone.
void TfrmGoodsEdit::buildPromotionPage()
{
    tsSales = new QWidget;
    tsSales->setObjectName(QStringLiteral("tsSales"));
    auto* g = new QGridLayout(tsSales);
    suidbSBeginDate = new QDateTimeEdit(tsSales);
    suidbSBeginDate->setObjectName(QStringLiteral("suidbSBeginDate"));
    suidbSBeginDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    suidbSEndDate = new QDateTimeEdit(tsSales);
    suidbSEndDate->setObjectName(QStringLiteral("suidbSEndDate"));
    suidbSEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    suidbSalesQty = boundEdit(tsSales, "suidbSalesQty", QStringLiteral("SalesQty"), true);
    suidbFinishSaleQty = boundEdit(tsSales, "suidbFinishSaleQty", QStringLiteral("FinishSaleQty"), true);
    suidbFinishSaleQty->setReadOnly(true);
    suidbSalesPrice = boundEdit(tsSales, "suidbSalesPrice", QStringLiteral("SalesPrice"), true);
    cmbSalesType = new QComboBox(tsSales);
    cmbSalesType->setObjectName(QStringLiteral("cmbSalesType"));
    // Each item carries i + 1 as its data, so 按促销时间 is 1, 按促销量 is 2 and 按限时限量 is 3. Changing the
    // order of the texts would change what the numbers mean.
    for (int i = 0; i < 3; ++i)
        cmbSalesType->addItem(QStringList{QStringLiteral("按促销时间"), QStringLiteral("按促销量"),
                                          QStringLiteral("按限时限量")}[i],
                              i + 1);
    g->addWidget(captionLabel(tsSales, QStringLiteral("开始时间")), 0, 0);
    g->addWidget(suidbSBeginDate, 0, 1);
    g->addWidget(captionLabel(tsSales, QStringLiteral("结束时间")), 0, 2);
    g->addWidget(suidbSEndDate, 0, 3);
    g->addWidget(captionLabel(tsSales, QStringLiteral("促销限量")), 1, 0);
    g->addWidget(suidbSalesQty, 1, 1);
    g->addWidget(captionLabel(tsSales, QStringLiteral("已促销量")), 1, 2);
    g->addWidget(suidbFinishSaleQty, 1, 3);
    g->addWidget(captionLabel(tsSales, QStringLiteral("促销价")), 2, 0);
    g->addWidget(suidbSalesPrice, 2, 1);
    g->addWidget(cmbSalesType, 2, 3);
    g->setRowStretch(3, 1);
    pgcGoods->addTab(tsSales, QStringLiteral("促销设置"));
}

// The page "其它信息": stock limits, the prices of the small and big units, the picture.
void TfrmGoodsEdit::buildOtherPage()
{
    tsOther = new QWidget;
    tsOther->setObjectName(QStringLiteral("tsOther"));
    auto* g = new QGridLayout(tsOther);
    suidbMaxStorage = boundEdit(tsOther, "suidbMaxStorage", QStringLiteral("MaxStorage"), true);
    suidbMinStorage = boundEdit(tsOther, "suidbMinStorage", QStringLiteral("MinStorage"), true);
    suidbSUBRefPrice = boundEdit(tsOther, "suidbSUBRefPrice", QStringLiteral("SUBRefPrice"), true);
    suidbSUSRefPrice = boundEdit(tsOther, "suidbSUSRefPrice", QStringLiteral("SUSRefPrice"), true);
    suidbSUMemberPrice = boundEdit(tsOther, "suidbSUMemberPrice", QStringLiteral("SUMemberPrice"), true);
    suidbBUBRefPrice = boundEdit(tsOther, "suidbBUBRefPrice", QStringLiteral("BUBRefPrice"), true);
    suidbBUSRefPrice = boundEdit(tsOther, "suidbBUSRefPrice", QStringLiteral("BUSRefPrice"), true);
    suidbBMemberPrice = boundEdit(tsOther, "suidbBMemberPrice", QStringLiteral("BMemberPrice"), true);
    const QList<std::pair<QString, QLineEdit*>> rows = {
        {QStringLiteral("最高库存"), suidbMaxStorage},       {QStringLiteral("最低库存"), suidbMinStorage},
        {QStringLiteral("小件参考进价"), suidbSUBRefPrice},  {QStringLiteral("大件参考进价"), suidbBUBRefPrice},
        {QStringLiteral("小件参考销价"), suidbSUSRefPrice},  {QStringLiteral("大件参考销价"), suidbBUSRefPrice},
        {QStringLiteral("小件会员价"), suidbSUMemberPrice},  {QStringLiteral("大件会员价"), suidbBMemberPrice},
    };
    // Two pairs share a row: even entries go to columns 0 and 1, odd ones to 2 and 3. Entry 3,
    // 大件参考进价, lands in row 1 at columns 2 and 3, beside its small-unit partner, entry 2. The list
    // must keep these partners next to each other.
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(captionLabel(tsOther, rows[i].first), i / 2, (i % 2) * 2);
        g->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    auto* pic = new QGroupBox(QStringLiteral("图片"), tsOther);
    auto* pl = new QVBoxLayout(pic);
    imgPicture = new QLabel(pic);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setFixedSize(180, 150);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    // Scaling touches the display only. The label keeps the picture at its own size, and that is
    // what saveSteps turns into JPEG.
    imgPicture->setScaledContents(true);
    SpeedButton1 = NewButton(pic, "SpeedButton1", QStringLiteral("新增图片"));
    SpeedButton2 = NewButton(pic, "SpeedButton2", QStringLiteral("删除图片"));
    auto* pb = new QHBoxLayout;
    pb->addWidget(SpeedButton1);
    pb->addWidget(SpeedButton2);
    pl->addWidget(imgPicture, 0, Qt::AlignHCenter);
    pl->addLayout(pb);
    g->addWidget(pic, 0, 4, 5, 1, Qt::AlignTop);
    g->setRowStretch(5, 1);
    pgcGoods->addTab(tsOther, QStringLiteral("其它信息"));
}

// The page "库存信息": the goods' stock in each store, read only.
void TfrmGoodsEdit::buildStockPage()
{
    tsStore = new QWidget;
    tsStore->setObjectName(QStringLiteral("tsStore"));
    auto* l = new QVBoxLayout(tsStore);
    dbgGoodsStore = makeGrid(tsStore, "dbgGoodsStore", dtsGoodsStore);
    dbgGoodsStore->setReadOnly(true);
    // The field names must match the column names in the statement of LoadStoreStock.
    dbgGoodsStore->setColumns({gridColumn("StoreCode", QStringLiteral("仓库编号"), 80),
                               gridColumn("StoreName", QStringLiteral("仓库名称"), 140),
                               gridColumn("Quantity", QStringLiteral("库存数"), 80),
                               gridColumn("LoseQty", QStringLiteral("损坏数量"), 80),
                               gridColumn("CostPrice", QStringLiteral("成本价"), 80),
                               gridColumn("Amount", QStringLiteral("当前库存金额"), 100)});
    l->addWidget(dbgGoodsStore);
    pgcGoods->addTab(tsStore, QStringLiteral("库存信息"));
}

// The page "商品组成": the components of a goods split or assembled, with its pop-up menu.
void TfrmGoodsEdit::buildComponentsPage()
{
    tsCombine = new QWidget;
    tsCombine->setObjectName(QStringLiteral("tsCombine"));
    auto* l = new QVBoxLayout(tsCombine);
    dbgGoodsCombine = makeGrid(tsCombine, "dbgGoodsCombine", dtsGoodsCombine);
    // The goods' code, name, model and unit belong to the component's own record and are filled in
    // by FillComponentLine, so only the quantity and the loss rate can be typed.
    dbgGoodsCombine->setColumns({gridColumn("GoodsCode", QStringLiteral("商品编号"), 90),
                                 gridColumn("GoodsName", QStringLiteral("商品名称"), 160),
                                 gridColumn("Model", QStringLiteral("规格"), 90),
                                 gridColumn("BaseUnit", QStringLiteral("基本单位"), 70),
                                 gridColumn("Quantity", QStringLiteral("数量"), 70, false),
                                 gridColumn("LoseRate", QStringLiteral("损耗率(%)"), 80, false)});
    pmCombine = new QMenu(dbgGoodsCombine);
    N1 = pmCombine->addAction(QStringLiteral("删除行"));
    N1->setObjectName(QStringLiteral("N1"));
    dbgGoodsCombine->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports the position relative to the viewport, not to the whole
    // widget, so the viewport has to do the mapping.
    connect(dbgGoodsCombine, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmCombine->popup(dbgGoodsCombine->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TfrmGoodsEdit::N1Click);
    l->addWidget(dbgGoodsCombine);
    pgcGoods->addTab(tsCombine, QStringLiteral("商品组成"));
}

// The flags at the bottom.
void TfrmGoodsEdit::buildFlags(QVBoxLayout* body)
{
    auto* flags = new QHBoxLayout;
    suidbStopFlag = boundCheckBox("suidbStopFlag", QStringLiteral("停止"), QStringLiteral("StopFlag"));
    suidbNewFlag = boundCheckBox("suidbNewFlag", QStringLiteral("新商品"), QStringLiteral("NewFlag"));
    suidbStoreFlag = boundCheckBox("suidbStoreFlag", QStringLiteral("非存库商品"), QStringLiteral("StoreFlag"));
    suidbDiscountFlag = boundCheckBox("suidbDiscountFlag", QStringLiteral("非折扣商品"), QStringLiteral("DiscountFlag"));
    suidbCombine = boundCheckBox("suidbCombine", QStringLiteral("可拆分/组装"), QStringLiteral("CombineFlag"));
    for (QCheckBox* c : {suidbStopFlag, suidbNewFlag, suidbStoreFlag, suidbDiscountFlag, suidbCombine})
        flags->addWidget(c);
    flags->addStretch();
    body->addLayout(flags);
}

// Has to run after the pages are built, since it connects to their buttons and grids.
void TfrmGoodsEdit::connectButtons()
{
    // The card's own save replaces the editor's (F5 clicks the same button).
    suibtSave->disconnect(this);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmGoodsEdit::suibtSaveClick);
    connect(sptADD, &QPushButton::clicked, this, &TfrmGoodsEdit::sptADDClick);
    connect(spdDelete, &QPushButton::clicked, this, &TfrmGoodsEdit::spdDeleteClick);
    connect(grdBarCode, &QAbstractItemView::doubleClicked, this, &TfrmGoodsEdit::grdBarCodeDblClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmGoodsEdit::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmGoodsEdit::SpeedButton2Click);
    connect(btGoodsType, &QPushButton::clicked, this, &TfrmGoodsEdit::btGoodsTypeClick);
    connect(suidbCombine, &QCheckBox::clicked, this, &TfrmGoodsEdit::suidbCombineClick);
    connect(dbgGoodsCombine, &QAbstractItemView::doubleClicked, this, &TfrmGoodsEdit::dbgGoodsCombineDblClick);
    // Keeps the data set on the line the operator is on, because deleting and filling work on the
    // data set's current record. A Qt view gets a new selection model together with a new model,
    // so replacing the grid's model would lose this connection.
    connect(dbgGoodsCombine->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { setComponentRow(gridRow(dbgGoodsCombine)); });
}

// F7 and F8 work the extra barcodes while their box is shown.
void TfrmGoodsEdit::connectKeys()
{
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, this, [this] {
        if (grpBarCode->isVisible())
            sptADDClick();
    });
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, [this] {
        if (grpBarCode->isVisible())
            spdDeleteClick();
    });
}

// ---- set-up

void TfrmGoodsEdit::IniForm()
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // Brands first, so that the row's brand finds its item when the row loads.
    try {
        dsBrand->close();
        dsBrand->open(db, QStringLiteral("Select * From JBBrand Where coalesce(StopFlag,0)<>1 Order By BrandCode"));
    } catch (const DbError& e) {
        // A failed read is reported and the card still opens, though the brand list may then be
        // empty.
        ShowErrorBox(e.message());
    }
    FillComboFromDataSet(cmbBrand, *dsBrand, QStringLiteral("BrandNo"), QStringLiteral("BrandName"), true);

    // The root's set-up comes before the steps that depend on the row: the cost field is masked
    // first, then the controls are loaded, then the unbound cost price is shown, so both show what
    // the masking leaves.
    TfrmRootSet::IniForm();
    if (dtsBaseInfo->isActive())
        MaskCostFields(*dtsBaseInfo, QStringLiteral("CostPrice"));
    loadControls();
    showCostPrice();
    suidbCostPrice->setEnabled(false);
    suidbFinishSaleQty->setEnabled(false);
    // A new goods shows the name of the category selected by the owner; an existing one shows the
    // name held in its row.
    if (intEdit == 1)
        edtGoodsType->setText(strTypeNameValue);
    else
        edtGoodsType->setText(rowText(QStringLiteral("GoodsTypeName")));
    // The picture, barcode and category buttons are off when the card only shows the goods. Their
    // handlers test the mode again, as F7, F8 and Enter can start the same work.
    for (QPushButton* b : {btGoodsType, sptADD, spdDelete, SpeedButton1, SpeedButton2})
        b->setEnabled(intEdit != 3);

    // The four loads share one try, so an error in one also skips those after it; the operator
    // sees the message and the card stays open.
    try {
        LoadStoreStock();
        OpenComponents();
        ShowGoodsPicture();
        OpenExtraBarcodes();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }

    // A missing or null CombineFlag reads as 0 and hides the page. suidbCombineClick relies on
    // this starting state.
    pgcGoods->setTabVisible(pgcGoods->indexOf(tsCombine), rowText(QStringLiteral("CombineFlag")).toInt() != 0);
    pgcGoods->setTabVisible(pgcGoods->indexOf(tsSales), false);
    TranslateComboBox(cmbSalesType);
}

void TfrmGoodsEdit::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Resetting the mark then would make the save leave out a picture already changed,
    // and going back to the first page would disturb the operator.
    if (!e->spontaneous())
        blnImageChanged = false;
    TfrmRootSet::showEvent(e);
    if (!e->spontaneous()) {
        pgcGoods->setCurrentIndex(0);
        suidbGoodsCode->setFocus();
    }
}

void TfrmGoodsEdit::FormClose()
{
    TfrmRootSet::FormClose();
    imgPicture->clear();
}

// Gives the field as text, and empty text when the set is closed, has no row or lacks the field.
// Callers can therefore ask for optional fields without testing first; a missing CombineFlag
// becomes 0 through toInt.
QString TfrmGoodsEdit::rowText(const QString& field) const
{
    if (!dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty() || !dtsBaseInfo->hasField(field))
        return {};
    return dtsBaseInfo->value(field).toString();
}

// The row's own key comes first. Without one, the key the card was opened with is used, except for
// a new goods, which gets an empty key so that it cannot pick up another goods' stock, components
// or barcodes.
QString TfrmGoodsEdit::goodsKey() const
{
    const QString key = rowText(QStringLiteral("GoodsNo"));
    return key.isEmpty() && intEdit != 1 ? strKeyValue : key;
}

// Fills the unbound cost price edit, so it must be called after each change of row or reload. The
// edit is blank when there is no row, no such field or a null value, which keeps an unknown cost
// apart from a cost of 0; otherwise the field's display format is used if it has one.
void TfrmGoodsEdit::showCostPrice()
{
    const int f = dtsBaseInfo->isActive() ? dtsBaseInfo->fieldIndex(QStringLiteral("CostPrice")) : -1;
    if (f < 0 || dtsBaseInfo->isEmpty()) {
        suidbCostPrice->clear();
        return;
    }
    const QVariant v = dtsBaseInfo->value(f);
    const QString format = dtsBaseInfo->fieldDef(f).displayFormat;
    if (v.isNull())
        suidbCostPrice->clear();
    else if (!format.isEmpty())
        suidbCostPrice->setText(FormatNumber(Decimal::fromVariant(v), format));
    else
        suidbCostPrice->setText(v.toString());
}

void TfrmGoodsEdit::LoadStoreStock()
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // One row per store; figures of the stock table that this account set lacks show empty.
    QStringList figures;
    // With Amount missing from the table, its part reads cast(null as numeric) as Amount, while an
    // existing LoseQty becomes c.LoseQty as LoseQty, apart from quoting. The set has the same
    // columns either way, so the grid needs no special case.
    for (const char* column : {"OccupyQty", "LoseQty", "CostPrice", "Amount"}) {
        const QString name = QLatin1String(column);
        figures << (ColumnExists(QStringLiteral("CKCurrStore"), name)
                        ? QStringLiteral("c.") + QuotedColumn(db, QStringLiteral("CKCurrStore"), name) + QStringLiteral(" as ") + name
                        : QStringLiteral("cast(null as numeric) as ") + name);
    }
    dtsGoodsStore->close();
    // The goods is tested inside the join and not in a Where, so a store that holds none of it
    // still gets a row, with empty figures. The key is bound twice, once for each question mark.
    dtsGoodsStore->open(db,
                        QStringLiteral("select cast(? as varchar(20)) as GoodsNo, a.StoreNo, a.StoreCode, a.StoreName, "
                                       "c.Quantity, %1 From JBStore a "
                                       "left join CKCurrStore c on c.StoreNo = a.StoreNo and c.GoodsNo = ? "
                                       "order by a.StoreCode")
                            .arg(figures.join(QStringLiteral(", "))),
                        {goodsKey(), goodsKey()});
    MaskCostFields(*dtsGoodsStore, QStringLiteral("CostPrice"), QStringLiteral("Amount"));
}

void TfrmGoodsEdit::OpenComponents()
{
    dtsGoodsCombine->close();
    // GoodsNo is the goods being composed and CGoodsNo the component. The left join keeps a line
    // whose component no longer has a goods record; its name and code are then empty.
    dtsGoodsCombine->open(DMFM->PADOConnetion1,
                          QStringLiteral("Select a.*, c.GoodsCode, c.GoodsName, c.BaseUnit, c.Model From JBGoodsCombine a "
                                         "Left Join JBGoods c On a.CGoodsNo = c.GoodsNo Where a.GoodsNo = ? "
                                         "Order By c.GoodsCode"),
                          {goodsKey()});
    setCombineGridEditable();
}

// The grid and its model each have a read-only switch, so both are set from the mode.
void TfrmGoodsEdit::setCombineGridEditable()
{
    dbgGoodsCombine->setReadOnly(intEdit == 3);
    if (auto* m = qobject_cast<DataSetModel*>(dbgGoodsCombine->sourceModel()))
        m->setReadOnly(intEdit == 3);
}

void TfrmGoodsEdit::OpenExtraBarcodes()
{
    dtsBarCode->close();
    dtsBarCode->open(DMFM->PADOConnetion1, QStringLiteral("Select * From JBGoodsBarCode Where GoodsNo = ? Order By BarCode"),
                     {goodsKey()});
}

void TfrmGoodsEdit::ShowGoodsPicture()
{
    // Cleared before the key is tested, so a goods without a key does not go on showing the
    // previous picture.
    imgPicture->clear();
    const QString key = goodsKey();
    if (key.isEmpty())
        return;
    LoadGoodsPicture(imgPicture, key);
}

// ---- keys

bool TfrmGoodsEdit::eventFilter(QObject* watched, QEvent* e)
{
    // The barcode and the code edit both feed the catalogue, as a clerk may scan into either. For
    // these two the key still reaches the root's filter below.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The catalogue lookup, then the root's Enter moves on as usual.
            if (watched == suidbBarCode)
                LookupCatalogue(suidbBarCode->text());
            else if (watched == suidbGoodsCode)
                LookupCatalogue(suidbGoodsCode->text());
            else if (watched == edtGoodsType) {
                // The category edit is read only, so Enter opens the tree in its place. Returning
                // true ends the key here and keeps the root from acting on it too.
                btGoodsType->click();
                return true;
            }
        }
    }
    return TfrmRootSet::eventFilter(watched, e);
}

// ---- catalogue

void TfrmGoodsEdit::LookupCatalogue(const QString& barcode)
{
    if (intEdit == 3)
        return;
    CatalogueGoods g;
    // Without a match nothing has been touched yet, so an unknown barcode leaves both the row and
    // its state as they were.
    if (!LookupGoodsCatalogue(barcode, g))
        return;
    ensureEditing();
    // An empty text from the catalogue is written as null and replaces what the row had: a match
    // without a model clears Model.
    auto set = [this](const char* field, const QString& value) {
        dtsBaseInfo->setValue(QLatin1String(field), value.isEmpty() ? QVariant() : QVariant(value));
    };
    set("GoodsName", g.goodsName);
    set("BarCode", g.barcode);
    // A code already in the row is kept; the barcode stands in for it only when the code is blank.
    if (rowText(QStringLiteral("GoodsCode")).trimmed().isEmpty())
        set("GoodsCode", g.barcode);
    set("Model", g.model);
    set("BaseUnit", g.unit);
    set("ProduceArea", g.produceArea);
    // The values went straight into the data set, so the controls are loaded again, and the cost
    // price apart from them because it is not bound.
    loadControls();
    showCostPrice();
}

// ---- extra barcodes

void TfrmGoodsEdit::sptADDClick()
{
    if (intEdit == 3)
        return;
    TfrmBarCodeInPut dlg(this);
    dlg.strBarCode.clear();
    dlg.intBarType = 0;
    dlg.blnEdit = 1;
    ShowModal(&dlg);
    // An empty barcode after the dialog means there is nothing to add.
    if (dlg.strBarCode.isEmpty())
        return;
    // The line goes into the card's own barcode set, which saveSteps passes on with the save. A
    // new goods has no key yet, so GoodsNo stays null here.
    dtsBarCode->append();
    dtsBarCode->setValue(QStringLiteral("GoodsNo"), goodsKey().isEmpty() ? QVariant() : QVariant(goodsKey()));
    dtsBarCode->setValue(QStringLiteral("BarCode"), dlg.strBarCode);
    dtsBarCode->setValue(QStringLiteral("UnitType"), dlg.intBarType);
    dtsBarCode->post();
}

void TfrmGoodsEdit::spdDeleteClick()
{
    if (intEdit == 3 || !dtsBarCode->isActive() || dtsBarCode->isEmpty())
        return;
    // deleteRecord works on the data set's position, so that is first moved to the line marked in
    // the grid.
    const int row = gridRow(grdBarCode);
    if (row >= 0)
        dtsBarCode->setRecNo(row);
    dtsBarCode->deleteRecord();
}

void TfrmGoodsEdit::grdBarCodeDblClick()
{
    const int row = gridRow(grdBarCode);
    if (row < 0 || !dtsBarCode->isActive())
        return;
    // Read by row number, which leaves the data set's current record where it is.
    const QString barcode = dtsBarCode->valueAt(row, dtsBarCode->fieldIndex(QStringLiteral("BarCode"))).toString();
    if (barcode.isEmpty())
        return;
    TfrmBarCodeInPut dlg(this);
    dlg.strBarCode = barcode;
    dlg.intBarType = dtsBarCode->valueAt(row, dtsBarCode->fieldIndex(QStringLiteral("UnitType"))).toInt();
    // Opened with blnEdit 0, against 1 when adding, and nothing is read back afterwards, so a
    // double click changes no barcode.
    dlg.blnEdit = 0;
    ShowModal(&dlg);
}

// ---- picture

bool TfrmGoodsEdit::LoadPictureFile(const QString& fileName)
{
    // A file that cannot be read as an image gives a null pixmap; the picture shown and the
    // changed mark then stay as they were. On success the picture waits in the label until
    // saveSteps takes it.
    const QPixmap picture(fileName);
    if (picture.isNull())
        return false;
    imgPicture->setPixmap(picture);
    blnImageChanged = true;
    return true;
}

void TfrmGoodsEdit::SpeedButton1Click()
{
    if (intEdit == 3)
        return;
    // An unset chooser is treated like a cancelled dialog: the name is empty and nothing is
    // loaded.
    const QString file = GoodsPictureFileChooser() ? GoodsPictureFileChooser()(this) : QString();
    if (!file.isEmpty())
        LoadPictureFile(file);
}

void TfrmGoodsEdit::SpeedButton2Click()
{
    if (intEdit == 3)
        return;
    // Removes the picture from the row, where it has such a field, and from the label. The changed
    // mark together with the empty label is what tells saveSteps to pass on an empty picture.
    ensureEditing();
    if (dtsBaseInfo->hasField(QStringLiteral("Picture")))
        dtsBaseInfo->setValue(QStringLiteral("Picture"), QVariant());
    imgPicture->clear();
    blnImageChanged = true;
}

// ---- category

void TfrmGoodsEdit::btGoodsTypeClick()
{
    if (intEdit == 3)
        return;
    // The tree registered for the table is used if there is one, otherwise the standard goods
    // tree. Either way it is deleted here, after the key and the name have been copied out.
    TfrmTypeBase* tree = CreateTypeTree(QStringLiteral("JBGoodsType"), this);
    if (!tree)
        tree = new TfrmGoodsType(this);
    ShowModal(tree);
    const QString key = tree->handBack().pickedTypeNo;
    const QString name = tree->handBack().pickedTypeName;
    delete tree;
    // An empty key means no category was picked, so the row keeps its old one and does not enter
    // editing.
    if (key.isEmpty())
        return;
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("GoodsTypeNo"), key);
    if (dtsBaseInfo->hasField(QStringLiteral("GoodsTypeName")))
        dtsBaseInfo->setValue(QStringLiteral("GoodsTypeName"), name);
    edtGoodsType->setText(name);
}

// ---- components

void TfrmGoodsEdit::suidbCombineClick()
{
    // Flips the page and does not read the box, so it is right only while page and flag start out
    // in step, as IniForm leaves them. With the flag at 0 the page is hidden, and the first click
    // shows it.
    const int page = pgcGoods->indexOf(tsCombine);
    pgcGoods->setTabVisible(page, !pgcGoods->isTabVisible(page));
}

// Moves the component set to a row given by the grid. The -1 of gridRow, a row past the end and
// the row already current are ignored, so the last case causes no needless move.
void TfrmGoodsEdit::setComponentRow(int row)
{
    if (row < 0 || !dtsGoodsCombine->isActive() || row >= dtsGoodsCombine->recordCount() || row == dtsGoodsCombine->recNo())
        return;
    dtsGoodsCombine->setRecNo(row);
}

void TfrmGoodsEdit::dbgGoodsCombineDblClick()
{
    if (intEdit == 3 || dbgGoodsCombine->isReadOnly())
        return;
    // Only a double click in the code column opens the picker; in the quantity and loss rate it is
    // left to the grid's own editing.
    if (gridField(dbgGoodsCombine).compare(QStringLiteral("GoodsCode"), Qt::CaseInsensitive) == 0)
        AddComponentByText(QString());
}

void TfrmGoodsEdit::N1Click()
{
    if (intEdit == 3 || !dtsGoodsCombine->isActive() || dtsGoodsCombine->isEmpty() || gridField(dbgGoodsCombine).isEmpty())
        return;
    // Moves the set to the marked line first, so that the line deleted is the one the operator
    // sees selected.
    setComponentRow(gridRow(dbgGoodsCombine));
    dtsGoodsCombine->deleteRecord();
}

// Writes a goods into the current component line, replacing what stood there, with a quantity of
// 1. An unknown key changes nothing. The signal hold is a local object and so lasts until the
// method returns, through the post and a possible delete.
int TfrmGoodsEdit::FillComponentLine(const QString& goodsNo)
{
    DataSet goods;
    goods.open(DMFM->PADOConnetion1, QStringLiteral("Select * From JBGoods Where GoodsNo = ?"), {goodsNo});
    if (goods.isEmpty())
        return 0;
    DataSet& ds = *dtsGoodsCombine;
    FieldSignalHold hold(ds);
    ds.edit();
    ds.setValue(QStringLiteral("CGoodsNo"), goods.value(QStringLiteral("GoodsNo")));
    for (const char* f : {"GoodsCode", "GoodsName", "Model", "BaseUnit"})
        ds.setValue(QLatin1String(f), goods.value(QLatin1String(f)));
    ds.setValue(QStringLiteral("Quantity"), 1);
    ds.post();
    // Tested after the post, with the new line already in the set. If the component is there
    // twice, the operator is told its name and the line just filled is removed again.
    if (ValueIsDuplicated(ds, QStringLiteral("CGoodsNo"), goodsNo)) {
        ShowInfoBox(QStringLiteral("【") + goods.value(QStringLiteral("GoodsName")).toString() + QStringLiteral("】")
                    + TranslateText(QStringLiteral("已存在")));
        ds.deleteRecord();
    }
    return 0;
}

// Adds the component whose name or code equals the text, regardless of case, trying the name
// first; otherwise it opens a picker on the text. A stopped goods or one without CombineFlag = 1
// is not taken by the direct match. The column names come from the fixed list, so only the typed
// text needs binding.
void TfrmGoodsEdit::AddComponentByText(const QString& text)
{
    if (intEdit == 3)
        return;
    const QSqlDatabase db = DMFM->PADOConnetion1;
    for (const char* column : {"GoodsName", "GoodsCode"}) {
        const QVariant key = ScalarQuery(db,
                                         QStringLiteral("Select GoodsNo From JBGoods Where coalesce(StopFlag,0)=0 And "
                                                        "CombineFlag=1 And lower(%1)=lower(?)")
                                             .arg(QLatin1String(column)),
                                         {text});
        if (key.isValid() && !key.isNull()) {
            FillComponentLine(key.toString());
            return;
        }
    }
    const QString where = QStringLiteral(" CombineFlag=1 ");
    if (GoodsPickerForCard()) {
        // The goods picker sends its picks to this window while it is open.
        QDialog* picker = GoodsPickerForCard()(this, text, text, where);
        if (!picker)
            return;
        // The picks arrive as events while the picker is open, so nothing is read from it
        // afterwards except to clear its condition.
        ShowModal(picker);
        if (auto* select = qobject_cast<TfrmSelect*>(picker))
            select->strWhereSelect.clear();
        delete picker;
        return;
    }
    // Until the goods picker is installed: a single pick on the goods table.
    TfrmSelect picker(QStringLiteral("frmSelectGoodsOne"), this);
    picker.setWindowTitle(QStringLiteral("选择商品"));
    picker.strTableKey = QStringLiteral("GoodsNo");
    picker.strCodeFieldName = QStringLiteral("GoodsCode");
    picker.strNameFieldName = QStringLiteral("GoodsName");
    // The alias a is needed because the condition below names a.StopFlag.
    picker.strPlainTemplate = QStringLiteral("Select * From JBGoods a Where %s");
    picker.strCodeFieldValue = text;
    picker.strNameFieldValue = text;
    picker.strWhereSelect = where + QStringLiteral(" And coalesce(a.StopFlag,0)=0");
    ShowModal(&picker);
    // The single pick is sent as the same event an installed picker would send, so both ways end
    // in goodsPicked. The 2 marks it as the last pick.
    if (picker.blnSelect && !picker.returnKeyValue.isEmpty())
        SendGoodsPicked(this, qint32(picker.returnKeyValue.toLongLong()), 2);
}

bool TfrmGoodsEdit::event(QEvent* e)
{
    // Takes the goods key from wParam and the way to go on from lParam. Returning true marks the
    // event as handled; other events go to the root.
    if (e->type() == GoodsPickedEventType()) {
        const auto* picked = static_cast<TGoodsPickedEvent*>(e);
        goodsPicked(picked->wParam, picked->lParam);
        return true;
    }
    return TfrmRootSet::event(e);
}

// Puts a picked goods into the current line, then gets ready for what follows. With lParam 1 more
// picks are expected: the set moves on and, past its end, adds a blank line for the next goods.
// With 2 the picking is over and the set is left in editing on the line just filled. Other values
// only fill the line.
void TfrmGoodsEdit::goodsPicked(qint32 goodsKey, int lParam)
{
    DataSet& ds = *dtsGoodsCombine;
    if (!ds.isActive())
        return;
    // The line in hand (a blank one left by the previous pick included) is kept.
    if (!ds.isEmpty()) {
        ds.edit();
        ds.post();
    }
    FillComponentLine(QString::number(goodsKey));
    if (lParam == 1) {
        ds.next();
        if (ds.eof())
            ds.append();
    } else if (lParam == 2) {
        ds.checkBrowseMode();
        // A mark of 0 stands for no line to go back to, as when a duplicate was removed and the
        // set is now empty. The blank line added next then stays and is the one put into editing.
        const Bookmark mark = ds.isEmpty() ? 0 : ds.bookmark();
        ds.append();
        if (mark && ds.bookmarkValid(mark))
            ds.gotoBookmark(mark);   // drops the untouched blank line again
        if (!ds.isEmpty())
            ds.edit();
    }
}

// ---- save

bool TfrmGoodsEdit::CheckInput()
{
    if (!TfrmRootSet::CheckInput())
        return false;
    // Looks at the row's values, not at the edits. Spaces alone count as blank, but a quantity of
    // 0 counts as filled.
    auto filled = [this](const char* field) { return !rowText(QLatin1String(field)).trimmed().isEmpty(); };
    // A small or big unit is counted in base units, so a row with SmallUnit filled and BaseUnit
    // blank is refused.
    if ((filled("SmallUnit") || filled("BigUnit")) && !filled("BaseUnit")) {
        ShowInfoBox(TranslateText(QStringLiteral("大件或小件单位不为空时，基本单位不能为空！")));
        suidbSmallUnit->setFocus();
        return false;
    }
    // Unit and contents must be both filled or both blank. BigUnit filled with BigUnitQty blank
    // gives true != false and is refused, and so is a quantity without its unit.
    if (filled("SmallUnit") != filled("SmallUnitQty") || filled("BigUnit") != filled("BigUnitQty")) {
        ShowInfoBox(TranslateText(QStringLiteral("大件或小件单位不为空时，内装数不能为空！")));
        return false;
    }
    const QString barcode = rowText(QStringLiteral("BarCode")).trimmed();
    // The main barcode is optional; the search is made only when there is one.
    if (!barcode.isEmpty() && IsBarcodeUsed(barcode)) {
        ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("条码")) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("已存在")));
        suidbBarCode->setFocus();
        return false;
    }
    // A component that is this goods or is made of it would make the goods of itself.
    if (rowText(QStringLiteral("CombineFlag")).toInt() != 0 && dtsGoodsCombine->isActive()) {
        // Settles a line still being edited, so that the loop below reads its final component.
        dtsGoodsCombine->checkBrowseMode();
        QStringList components;
        const int fc = dtsGoodsCombine->fieldIndex(QStringLiteral("CGoodsNo"));
        for (int r = 0; r < dtsGoodsCombine->recordCount(); ++r)
            components << dtsGoodsCombine->valueAt(r, fc).toString();
        // Gives the text of the refusal, or an empty one when the components are acceptable. The
        // page is brought forward so that the operator sees the lines concerned.
        const QString refusal = ComponentCycleRefusal(DMFM->PADOConnetion1, goodsKey(), components);
        if (!refusal.isEmpty()) {
            ShowInfoBox(refusal);
            pgcGoods->setCurrentWidget(tsCombine);
            return false;
        }
    }
    return true;
}

// Searches the main barcodes first and then the extra ones, without regard to case. When an
// existing goods is changed, its own row is left out of the first search; otherwise saving it with
// the same barcode would be refused.
bool TfrmGoodsEdit::IsBarcodeUsed(const QString& barcode)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    QString sql = QStringLiteral("Select GoodsNo From JBGoods Where lower(BarCode)=lower(?)");
    QVariantList values{barcode};
    if (intEdit == 2) {
        sql += QStringLiteral(" And GoodsNo<>?");
        values << goodsKey();
    }
    if (ScalarQuery(db, sql, values).isValid())
        return true;
    // The goods' own extra barcodes count too.
    return ScalarQuery(db, QStringLiteral("Select GoodsNo From JBGoodsBarCode Where lower(BarCode)=lower(?)"), {barcode})
        .isValid();
}

// Tidies the row before it is written: a blank category becomes null, so the row does not point to
// a category with an empty key, and flags that were not set become 0.
void TfrmGoodsEdit::prepareSave()
{
    if (rowText(QStringLiteral("GoodsTypeNo")).trimmed().isEmpty())
        dtsBaseInfo->setValue(QStringLiteral("GoodsTypeNo"), QVariant());
    for (const char* flag : {"StopFlag", "NewFlag", "DiscountFlag", "StoreFlag"})
        if (dtsBaseInfo->value(QLatin1String(flag)).isNull())
            dtsBaseInfo->setValue(QLatin1String(flag), 0);
}

void TfrmGoodsEdit::saveSteps(RecordSave& how)
{
    // A line still being edited in either grid is settled first, so that the steps work on
    // finished lines. The parts hold pointers to the card's own sets and not copies.
    dtsBarCode->checkBrowseMode();
    dtsGoodsCombine->checkBrowseMode();
    GoodsParts parts;
    parts.extraBarcodes = dtsBarCode;
    parts.components = dtsGoodsCombine;
    parts.combined = rowText(QStringLiteral("CombineFlag")).toInt() != 0;
    // The picture is filled in only when it was changed, so an ordinary save does not encode it
    // again. A cleared label gives an empty array, which differs from leaving the part unset.
    if (blnImageChanged) {
        const QPixmap pm = imgPicture->pixmap();
        parts.picture = pm.isNull() ? QByteArray() : PictureToJpeg(pm.toImage());
    }
    AddGoodsSteps(how, parts);
}

// Drops the mark once the save is through, so a further save from the same card does not send the
// same picture again.
void TfrmGoodsEdit::saved()
{
    blnImageChanged = false;
}

FailureContext TfrmGoodsEdit::failureContext() const
{
    // Starts from the root's context and adds which fields hold the barcode and the code.
    FailureContext c = TfrmRootSet::failureContext();
    c.barcodeField = QStringLiteral("BarCode");
    c.codeField = QStringLiteral("GoodsCode");
    return c;
}

void TfrmGoodsEdit::suibtSaveClick()
{
    // The tests run from left to right and stop at the first refusal, so RunSave is reached only
    // with checked input, and after a failure the card stays open with its data.
    if (intEdit == 3 || !CheckInput() || !RunSave())
        return;
    loadControls();
    ShowInfoBoxTimed(TranslateText(QStringLiteral("保存成功")));
    if (suichkContinue->isChecked()) {
        AddData();
        // AddData may leave the set without a row in editing, so the state is tested before
        // writing. Code and barcode identify a single goods and are blanked, while the remaining
        // values may serve the next one.
        if (dtsBaseInfo->state() == DataSet::State::Insert || dtsBaseInfo->state() == DataSet::State::Edit) {
            dtsBaseInfo->setValue(QStringLiteral("GoodsCode"), QVariant());
            dtsBaseInfo->setValue(QStringLiteral("BarCode"), QVariant());
        }
        // Extra barcodes belong to the goods just saved; the components may repeat.
        if (dtsBarCode->isActive())
            ClearDataSet(*dtsBarCode);
        // The blanked fields were changed in the data set only, so the controls have to be loaded
        // again before the clerk types the next code.
        loadControls();
        showCostPrice();
        suidbGoodsCode->setFocus();
    } else {
        // Calls the root dialog's done by its full name, which passes over an override in a class
        // nearer to the card.
        TfrmRootDialog::done(QDialog::Accepted);
    }
}

// Makes the card available under its name. It has to run before a list asks for that editor.
void InstallGoodsCardWindows()
{
    RegisterEditor(QStringLiteral("TfrmGoodsEdit"), [](QWidget* owner) -> TfrmRootSet* { return new TfrmGoodsEdit(owner); });
}
