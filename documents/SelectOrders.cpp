/*
 * Supplies the document pickers' constructors and the table that configures them, and registers
 * factories for the pickers defined here. The class name links the parts: a constructor finds its
 * row in DocumentPickerRows by that name and takes the caption and the two SQL keys from it, while
 * RegisterDocumentPickers turns the same name into a factory and files it under the row's document
 * module. Searching, paging and choosing come from TfrmRootSelectOrder; three classes add a small
 * adjustment of their own after being configured. A row may also name a class that is built and
 * registered elsewhere.
 */
#include "SelectOrders.h"

#include "DataSet.h"
#include "LanguageDataSet.h"

namespace {

// Linear search by exact, case-sensitive class name. The returned pointer stays valid until the
// program ends, because it points into the constant static list of DocumentPickerRows.
const DocumentPickerRow* selectOrdersRow(const char* className)
{
    for (const DocumentPickerRow& r : DocumentPickerRows())
        if (qstrcmp(r.className, className) == 0)
            return &r;
    return nullptr;
}

// The picker's module number is its class name without the leading "T".
void selectOrdersConfigure(TfrmRootSelectOrder* w, const char* className, QString& mData, QString& dData)
{
    const DocumentPickerRow* r = selectOrdersRow(className);
    // A class name without a row leaves the title and both keys as the base constructor set them,
    // with no message, so a spelling that differs between class and table shows up only as an
    // unconfigured picker.
    if (!r)
        return;
    // The captions hold Chinese text and need the UTF-8 conversion; the SQL keys below are plain
    // ASCII, for which Latin-1 is enough.
    w->setWindowTitle(QString::fromUtf8(r->caption));
    mData = QString::fromLatin1(r->masterSql);
    dData = QString::fromLatin1(r->detailSql);
}

// Skips the first character, so "TfrmSelectBOrder" gives "frmSelectBOrder". This is the picker's
// own module number, not the "frmBuyOrder" of the document window it is registered under. The name
// must not be empty. Being a free function, it can be called while the base class is still to be
// constructed.
QString selectOrdersModule(const char* className)
{
    return QString::fromLatin1(className + 1);
}

} // namespace

const QList<DocumentPickerRow>& DocumentPickerRows()
{
    // Built once, on the first call, and shared by constructors and registration. Odd spellings
    // such as "TfrmSelecCKOtherInOut" or "TfrmSelectCWInCome" have to stay the same as the class
    // names, since both lookups compare the text exactly.
    static const QList<DocumentPickerRow> rows{
        {"frmBuyOrder", "TfrmSelectBOrder", "选择采购订单", "SQLSelectBOrder", "SQLSelectBOrderDetail"},
        {"frmCKJHOrder", "TfrmSelectCKJHOrder", "选择采购入库单", "SQLSelectCKJH", "SQLSelectCKJHDetail"},
        {"frmBuyReturnOrder", "TfrmSelectReBOrder", "选择进货退货单", "SQLSelectBReOrder", "SQLSelectBReOrderDetail"},
        {"frmJHExpense", "TfrmSelectJHExpense", "选择采购费用单", "SQLSelectJHExpense", "SQLSelectJHExpenseDetail"},
        {"frmJHPay", "TfrmSelectJHPay", "选择采购付款单", "SQLSelectJHPay", "SQLSelectJHPayDetail"},
        {"frmSaleOrder", "TfrmSelectSOrder", "选择销售订单", "SQLSelectSOrder", "SQLSelectSOrderDetail"},
        {"frmSaleReturnOrder", "TfrmSelectReSOrder", "选择销售退回单", "SQLSelectSReOrder", "SQLSelectSReOrderDetail"},
        {"frmCKXSOrder", "TfrmSelectCKXSOrder", "选择销售出库单", "SQLSelectCKXS", "SQLSelectCKXSDetail"},
        {"frmXSExpense", "TfrmSelectXSExpense", "选择销售费用单", "SQLSelectXSExpense", "SQLSelectXSExpenseDetail"},
        // stock documents
        {"frmInitStoreGoods", "TfrmSelectCKInitStore", "选择期初库存商品录入单", "SelectSQLInitStore", "SelectSQLInitStoreDetail"},
        {"frmCKMove", "TfrmSelectCKMove", "选择仓库调拨单", "SQLSelectCKMove", "SQLSelectCKMoveDetail"},
        {"frmCKOtherInOut", "TfrmSelecCKOtherInOut", "选择其他收发货单", "SQLSelectCKOther", "SQLSelectCKOtherDetail"},
        {"frmCKCombine", "TfrmSelectCKCombine", "选择组装单", "SQLSelectCKCombine", "SQLSelectCKCombineDetail"},
        {"frmCKDepart", "TfrmSelectCKDepart", "选择拆卸单", "SelectSQLCKDepart", "SelectSQLCKDepartDetail"},
        {"frmCKLose", "TfrmSelectCKLose", "选择报损单", "SelectSQLCKLose", "SelectSQLCKLoseDetail"},
        // stock-taking, method two: classes and registration in stock/WholeCheckPickers.cpp
        {"frmCKAllCheck", "TfrmSelectCKAllCheck", "选择盘点单（方法二）", "SQLSelectCKWholeCheck", "SQLSelectCKWholeCheckDetail"},
        {"frmCKInputCheck", "TfrmSelectInputCheck", "选择盘点数录入单（方法二）", "SQLSelectCKSaveCheck", "SQLSelectCKSaveCheckDetail"},
        // registered by documents/stock/StockTakingPickers.cpp
        {"frmCKCheck", "TfrmSelectCKCheck", "选择盘点单（方法一）", "SQLSelectCKCheck", "SQLSelectCKCheckDetail"},
        {"frmCWExpense", "TfrmSelectCWExpense", "选择其他费用单", "SQLSelectCWExpense", "SQLSelectCWExpenseDetail"},
        {"frmCWIncome", "TfrmSelectCWInCome", "选择其他收入单", "SelectSQLCWIncome", "SelectSQLCWIncomeDetail"},
        {"frmCWBank", "TfrmSelectCWBank", "选择银行存取款单", "SQLSelectCWBank", "SQLSelectCWBankDetail"},
        {"frmXSPay", "TfrmSelectXSPay", "选择销售收款单", "SQLSelectXSPay", "SQLSelectXSPayDetail"},
        // Its class and registration live beside its window (documents/stock/SelectCKAdjPrice.*).
        {"frmCKAdjPrice", "TfrmSelectCKAdjPrice", "选择成本调价单", "SQLSelectCKAdjPrice", "SQLSelectCKAdjPriceDetail"},
        // production: the manufacturing order's picker also chooses the order an issue,
        // a return or a receipt is made from
        {"frmSCMPlan", "TfrmSelectSCMPlan", "选择主生产计划单", "SQLSelectSCMPlan", ""},
        {"frmSCManuOrder", "TfrmSelectSCManu", "选择生产单", "SQLSelectSCManuOrder", "SQLSelectSCManuOrderDetail"},
        {"frmSCTakeMaterial", "TfrmSelectSCTakeMaterial", "选择领料单", "SelectSCTakeMaterial", "SelectSCTakeMaterialDetail"},
        {"frmReturnMaterial", "TfrmSelectReturnMaterial", "选择退料单", "SelectReturnMaterial", "SelectReturnMaterialDetail"},
        {"frmSCInStoreOrder", "TfrmSelectSCInstore", "选择生产验收入库单", "SQLSelectSCInStore", "SQLSelectSCInStoreDetail"},
        // the counter's sales as the counter program wrote them
        {"frmQTSaleOrder", "TfrmSelectQTSaleORder", "选择前台零售单", "SQLSelectQTSaleOrder", "SQLSelectQTSaleOrderDetail"},
    };
    return rows;
}

// Defines the constructor of a picker that needs nothing beyond its row. #ClassName turns the
// class token into the lookup text, so the two cannot drift apart. For TfrmSelectBOrder the base
// receives "frmSelectBOrder", then the body sets the caption and the keys "SQLSelectBOrder" and
// "SQLSelectBOrderDetail". The expansion is a whole definition, hence no semicolon after its uses.
#define BRIMTEK_SELECT_ORDER_CTOR(ClassName)                                                  \
    ClassName::ClassName(QWidget* parent) : TfrmRootSelectOrder(selectOrdersModule(#ClassName), parent) \
    {                                                                                         \
        selectOrdersConfigure(this, #ClassName, strMDataSQL, strDDataSQL);                    \
    }

BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectBOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKJHOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectReBOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectJHExpense)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectJHPay)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectSOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectReSOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKXSOrder)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectXSExpense)
// stock documents
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKInitStore)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKMove)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelecCKOtherInOut)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKCombine)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKDepart)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCKLose)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCWExpense)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectCWInCome)

TfrmSelectCWBank::TfrmSelectCWBank(QWidget* parent) : TfrmRootSelectOrder(selectOrdersModule("TfrmSelectCWBank"), parent)
{
    selectOrdersConfigure(this, "TfrmSelectCWBank", strMDataSQL, strDDataSQL);
    // Connected in the constructor so that the first load is covered too. The translation has to
    // run again after every load, as it works on the rows then held in dtsDetail. The signal's
    // document number is not needed, and `this` as context ends the connection with the dialog.
    connect(this, &TfrmRootSelectOrder::detailLoaded, this,
            [this] { TranslateAccountNames(*dtsDetail, QStringLiteral("OutRePayName,InRePayName")); });
}
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectXSPay)
// production
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectSCManu)
TfrmSelectSCMPlan::TfrmSelectSCMPlan(QWidget* parent) : TfrmRootSelectOrder(selectOrdersModule("TfrmSelectSCMPlan"), parent)
{
    selectOrdersConfigure(this, "TfrmSelectSCMPlan", strMDataSQL, strDDataSQL);
    // An explicit hide before the dialog is shown keeps the grid hidden when its parent appears.
    // The widget still exists, so the base's dbgDetail pointer remains usable.
    dbgDetail->hide();
}
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectSCTakeMaterial)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectReturnMaterial)
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectSCInstore)

#undef BRIMTEK_SELECT_ORDER_CTOR

TfrmSelectQTSaleORder::TfrmSelectQTSaleORder(QWidget* parent)
    : TfrmRootSelectOrder(selectOrdersModule("TfrmSelectQTSaleORder"), parent)
{
    selectOrdersConfigure(this, "TfrmSelectQTSaleORder", strMDataSQL, strDDataSQL);
    // Only the visibility changes; the list keeps its entries and its current choice.
    suicmbStatus->hide();
}

void RegisterDocumentPickers()
{
    const auto make = [](const char* className) -> std::function<TfrmRootSelectOrder*(QWidget*)> {
        // Wrapped in a QByteArray so that == in the macro below compares the characters; between
        // two plain char pointers it would compare addresses.
        const QByteArray name(className);
#define BRIMTEK_SELECT_ORDER_FACTORY(ClassName) \
    if (name == #ClassName)                     \
        return [](QWidget* owner) -> TfrmRootSelectOrder* { return new ClassName(owner); };
        // A new picker of this file needs a row, a constructor and a line here. Without the line
        // the function falls through to the empty result and the picker is silently left
        // unregistered.
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectBOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKJHOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectReBOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectJHExpense)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectJHPay)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectReSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKXSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectXSExpense)
        // stock documents
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKInitStore)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKMove)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelecCKOtherInOut)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKCombine)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKDepart)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKLose)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCWExpense)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCWInCome)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCWBank)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectXSPay)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSCMPlan)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSCManu)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSCTakeMaterial)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectReturnMaterial)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSCInstore)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectQTSaleORder)
#undef BRIMTEK_SELECT_ORDER_FACTORY
        return {};
    };
    // An empty std::function tests false, so rows whose class is not listed above are passed over:
    // "frmBuyOrder" gets a factory for TfrmSelectBOrder, while "frmCKCheck" is left to its own
    // registration.
    for (const DocumentPickerRow& r : DocumentPickerRows())
        if (auto factory = make(r.className))
            RegisterDocumentPicker(QString::fromLatin1(r.documentModule), std::move(factory));
}
