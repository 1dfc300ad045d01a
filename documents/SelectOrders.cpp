#include "SelectOrders.h"

namespace {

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
    if (!r)
        return;
    w->setWindowTitle(QString::fromUtf8(r->caption));
    mData = QString::fromLatin1(r->masterSql);
    dData = QString::fromLatin1(r->detailSql);
}

QString selectOrdersModule(const char* className)
{
    return QString::fromLatin1(className + 1);
}

} // namespace

const QList<DocumentPickerRow>& DocumentPickerRows()
{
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
        {"frmXSPay", "TfrmSelectXSPay", "选择销售收款单", "SQLSelectXSPay", "SQLSelectXSPayDetail"},
    };
    return rows;
}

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
BRIMTEK_SELECT_ORDER_CTOR(TfrmSelectXSPay)

#undef BRIMTEK_SELECT_ORDER_CTOR

void RegisterDocumentPickers()
{
    const auto make = [](const char* className) -> std::function<TfrmRootSelectOrder*(QWidget*)> {
        const QByteArray name(className);
#define BRIMTEK_SELECT_ORDER_FACTORY(ClassName) \
    if (name == #ClassName)                     \
        return [](QWidget* owner) -> TfrmRootSelectOrder* { return new ClassName(owner); };
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectBOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKJHOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectReBOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectJHExpense)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectJHPay)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectReSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectCKXSOrder)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectXSExpense)
        BRIMTEK_SELECT_ORDER_FACTORY(TfrmSelectXSPay)
#undef BRIMTEK_SELECT_ORDER_FACTORY
        return {};
    };
    for (const DocumentPickerRow& r : DocumentPickerRows())
        if (auto factory = make(r.className))
            RegisterDocumentPicker(QString::fromLatin1(r.documentModule), std::move(factory));
}
