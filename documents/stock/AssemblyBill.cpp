/*
 * Edits a bill that makes one product out of components or takes it apart again; the two windows
 * at the end differ only in module number, captions and title. Choosing a product in the header
 * replaces the detail lines with its components for quantity 1, and a later change of the header
 * quantity scales those lines. Header edits arrive through the master data set's fieldChanged
 * signal, while line edits arrive through DetailValueChange and lead back to the header's cost.
 * dblMasterOldQty ties the two together: it has to hold the quantity the present lines were made
 * for. Code that writes both sides itself holds the field signals, so that its own writes are not
 * taken for typing.
 */
#include "AssemblyBill.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DocumentLookups.h"
#include "FindOrPick.h"
#include "Language.h"
#include "MessageBox.h"
#include "PriceStock.h"
#include "posting/StockPostings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

namespace {

QString AssemblyT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The goods edit writes its text once the operator has finished typing (a tag that no
// lookup claims), so the goods is looked up once and not on every key.
constexpr int kAssemblyProductTag = 90;

// Gives a default Decimal when the data set is closed, empty or lacks the field, so callers can
// read the header without checking its state first.
Decimal AssemblyDecimal(const DataSet& ds, const char* field)
{
    if (!ds.isActive() || ds.isEmpty() || !ds.hasField(QLatin1String(field)))
        return {};
    return Decimal::fromVariant(ds.value(QLatin1String(field)));
}

} // namespace

TfrmAssemblyBill::TfrmAssemblyBill(const QString& moduleNo, const char* storeCaption, const char* goodsCaption,
                                   const char* quantityCaption, QWidget* parent)
    : TfrmStockBill(moduleNo, parent), storeCaption_(QString::fromUtf8(storeCaption))
{
    suidbStoreName = AddHeaderEdit(0, 0, QString::fromUtf8(storeCaption), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");

    auto* goodsLabel = new QLabel(QString::fromUtf8(goodsCaption), pnlMainFields);
    goodsLabel->setObjectName(QStringLiteral("lblGoodsName"));
    suidbGoodsName = NewHeaderEdit("suidbGoodsName");
    suidbGoodsName->setProperty(kLookupTagProperty, kAssemblyProductTag);
    goodsLabel->setBuddy(suidbGoodsName);
    suitbGoodsName = NewLookupButton("suitbGoodsName", 0);
    HeaderGrid()->addWidget(goodsLabel, 0, 2);
    HeaderGrid()->addWidget(EditWithButton(suidbGoodsName, suitbGoodsName), 0, 3);
    bindField(suidbGoodsName, QStringLiteral("GoodsName"));
    connect(suitbGoodsName, &QPushButton::clicked, this, &TfrmAssemblyBill::suitbGoodsNameClick);
    connect(suidbGoodsName, &QLineEdit::returnPressed, this, [this] {
        // A read-only name must neither open the list nor arm the jump to the next field.
        if (suidbGoodsName->isReadOnly())
            return;
        // QLineEdit emits returnPressed before editingFinished, so the flag set here is seen by
        // the handler below during the same key press.
        goodsEnter_ = true;
        // Enter on an empty name opens the list (a changed one is looked up by its change,
        // when the typing ends just after); a product chosen is left as it is.
        if (suidbGoodsName->text() == dtsMain->value(QStringLiteral("GoodsName")).toString()
            && dtsMain->value(QStringLiteral("GoodsNo")).toString().isEmpty())
            suitbGoodsNameClick();
    });
    // Connected after the field's binding: the typed name has been looked up by then.
    connect(suidbGoodsName, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the edit merely loses the focus. Reading and clearing
        // the flag in one step lets only Enter move on, and only once for each press.
        if (!std::exchange(goodsEnter_, false))
            return;
        // The product is chosen: the clerk goes on to its quantity.
        if (dtsMain->isActive() && !dtsMain->isEmpty() && !dtsMain->value(QStringLiteral("GoodsNo")).toString().isEmpty())
            MoveToNextHeaderField(suidbGoodsName);
    });
    suidbQuantity = AddHeaderEdit(0, 4, QString::fromUtf8(quantityCaption), "suidbQuantity", QStringLiteral("Quantity"));

    suidbModel = AddHeaderEdit(1, 0, QStringLiteral("型号规格"), "suidbModel", QStringLiteral("Model"));
    suidbBaseUnit = AddHeaderEdit(1, 2, QStringLiteral("单位"), "suidbBaseUnit", QStringLiteral("BaseUnit"));
    suidbCKPrice = AddHeaderEdit(1, 4, QStringLiteral("成本价"), "suidbCKPrice", QStringLiteral("CKPrice"));
    PlaceStaffAndMemo(2, 5);
    suidbCKAmount = AddHeaderEdit(2, 4, QStringLiteral("成本金额"), "suidbCKAmount", QStringLiteral("CKAmount"));
    // What the goods and its components give is shown, never typed.
    for (QLineEdit* e : {suidbModel, suidbBaseUnit, suidbCKPrice, suidbCKAmount})
        e->setProperty("stamp", true);
    for (QLineEdit* e : {suidbCKPrice, suidbCKAmount, suidbQuantity})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
    RequireField(QStringLiteral("GoodsNo"), suidbGoodsName);
    RequireField(QStringLiteral("Quantity"), suidbQuantity);
    otherRefusalFocus_ = suidbQuantity;

    // Connected last, after the edits, that masterChanged leads to, have been created.
    connect(dtsMain, &DataSet::fieldChanged, this, &TfrmAssemblyBill::masterChanged);
}

// Turns a change of the header into work on the lines. GoodsName starts the product lookup and
// Quantity the scaling; other fields need nothing here. Changes made while signals are held, or
// while saving is disabled, are not the operator's input and are passed over.
void TfrmAssemblyBill::masterChanged(int field)
{
    if (dtsMain->fieldSignalsHeld() || !bSave->isEnabled())
        return;
    const QString name = dtsMain->fieldDef(field).name;
    if (name.compare(QLatin1String("GoodsName"), Qt::CaseInsensitive) == 0)
        SelectProduct(dtsMain->value(field).toString());
    else if (name.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        ScaleComponents();
}

void TfrmAssemblyBill::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    // The stored lines belong to the stored quantity, so that quantity is the base for the first
    // scaling after a document is opened.
    dblMasterOldQty = AssemblyDecimal(*dtsMain, "Quantity");
}

void TfrmAssemblyBill::suitbGoodsNameClick()
{
    if (suidbGoodsName->isReadOnly())
        return;
    SelectProduct(suidbGoodsName->text());
}

// Tries an exact match first, then the pick list, and writes the result to the header and the
// lines. It is reached from the pick button, from Enter on an empty name and from a changed name,
// so it must cope with being called while an earlier call is still showing a box.
void TfrmAssemblyBill::SelectProduct(const QString& text)
{
    // A message box or the pick list takes the focus from the name edit, which can trigger a
    // second lookup; selecting_ turns that one away.
    if (selecting_ || !dtsMain->isActive() || dtsMain->isEmpty())
        return;
    // Restores the flag on each way out, including the early return below and an exception.
    const QScopedValueRollback<bool> busy(selecting_, true);
    // The store comes first because FillComponents needs it to make the lines.
    const QString storeNo = dtsMain->value(QStringLiteral("StoreNo")).toString().trimmed();
    if (storeNo.isEmpty()) {
        ShowInfoBox(AssemblyT("请选择") + QStringLiteral("【") + TranslateText(storeCaption_) + QStringLiteral("】"));
        return;
    }
    const QSqlDatabase db = CurrentSession().db;
    DataSet goods;
    // The product's exact code or name is taken at once, as a goods code on a line is;
    // anything else opens the list narrowed by it.
    bool found = false;
    if (!text.trimmed().isEmpty()) {
        // The text is bound three times: for the code, for the name and for the sort. A code match
        // sorts before a name match, so if "A1" is the code of one product and the name of
        // another, the one with the code is taken. Stopped goods and goods that are not assembled
        // ones never match.
        goods.open(db,
                   QStringLiteral("select * from JBGoods where coalesce(StopFlag,0)=0 and coalesce(CombineFlag,0)=1 "
                                  "and (lower(GoodsCode)=lower(?) or lower(GoodsName)=lower(?)) "
                                  "order by (lower(GoodsCode)=lower(?)) desc, GoodsCode limit 1"),
                   {text.trimmed(), text.trimmed(), text.trimmed()});
        found = !goods.isEmpty();
        if (found)
            goods.first();
    }
    // The same CombineFlag condition goes to the list, so a picked product is an assembled one as
    // well.
    if (!found)
        found = FindOrPickGoods(QStringLiteral("GoodsName"), text, QStringLiteral("coalesce(a.CombineFlag,0)=1"), goods);
    {
        // Without the hold, writing GoodsName below would start another lookup and writing
        // Quantity would scale lines that are just being replaced.
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        if (found) {
            const QString goodsNo = goods.value(QStringLiteral("GoodsNo")).toString();
            for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "BaseUnit", "Model"})
                if (dtsMain->hasField(QLatin1String(f)))
                    dtsMain->setValue(QLatin1String(f), goods.value(QLatin1String(f)));
            dtsMain->setValue(QStringLiteral("CKPrice"), GetGoodsPrice(db, QString(), goodsNo, gpCostPrice).toVariant());
            // The 1 here, the Decimal(1) given to FillComponents and the 1 put into
            // dblMasterOldQty belong together; changing one alone would make the next scaling
            // start from a wrong base.
            dtsMain->setValue(QStringLiteral("Quantity"), 1);
            {
                FieldSignalHold holdLines(*dtsDetail);
                ControlsDisabled controls(*dtsDetail);
                dtsDetail->checkBrowseMode();
                ClearDataSet(*dtsDetail);
                intSeria = 0;
                FillComponents(db, goodsNo, storeNo, Decimal(1), *dtsDetail);
                // Blank lines follow the components, so the operator can still add goods by hand.
                AppendBlankLines(*dtsDetail, kDocumentBlankLines);
            }
            dblMasterOldQty = Decimal(1);
        } else {
            dtsMain->setValue(QStringLiteral("GoodsNo"), QVariant());
            dtsMain->setValue(QStringLiteral("CKPrice"), QVariant());
            for (const char* f : {"GoodsCode", "GoodsName", "BaseUnit", "Model"})
                if (dtsMain->hasField(QLatin1String(f)))
                    dtsMain->setValue(QLatin1String(f), QString());
            dtsMain->setValue(QStringLiteral("Quantity"), 1);
        }
    }
    // The edits are reloaded by hand, after the hold has ended, because the writes above sent no
    // field signals. The cost comes last, once the new lines are complete.
    loadControls();
    UpdateRecordCount();
    dbSumListSumListChanged();
}

// Hands the old and the new header quantity to the free function of the same name, which changes
// the lines; signals of the lines are held so that its writes do not run the line handlers one by
// one.
void TfrmAssemblyBill::ScaleComponents()
{
    const Decimal quantity = AssemblyDecimal(*dtsMain, "Quantity");
    if (quantity.isZero()) {
        ShowInfoBox(QStringLiteral("【") + AssemblyT("成品数量") + QStringLiteral("】") + AssemblyT("不能为0"));
        suidbQuantity->setFocus();
    }
    {
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled controls(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ::ScaleComponents(*dtsDetail, dblMasterOldQty, quantity);
    }
    // The new quantity becomes the base for the next change. After 2 is changed to 6 the lines are
    // made for 6, so a following change to 3 is passed on as 6 and 3, not as 2 and 3.
    dblMasterOldQty = quantity;
    // The held lines have not updated the header, so its cost is refreshed once for all of them.
    dbSumListSumListChanged();
}

void TfrmAssemblyBill::dbSumListSumListChanged() { ShowProductCost(suidbCKAmount, suidbCKPrice); }

void TfrmAssemblyBill::DetailValueChange(const QString& field)
{
    // The base class works out the line first; the header's cost is taken from the lines and would
    // otherwise lag one edit behind.
    TfrmStockBill::DetailValueChange(field);
    dbSumListSumListChanged();
}

void TfrmAssemblyBill::SaveBill(int flag, QString& errorText)
{
    // The header's quantity is the quantity made, not the sum of the component lines:
    // only the cost value is carried up from the lines.
    const QStringList footer = slstFieldNames;
    // With component lines of 4 and 6 and a header quantity of 2, leaving the name in the list
    // would carry 10 up into the header. The list is changed only for the duration of the base
    // call.
    slstFieldNames.removeAll(QStringLiteral("Quantity"));
    TfrmStockBill::SaveBill(flag, errorText);
    slstFieldNames = footer;
    // Runs after the full list is back, so the footer shows the quantity sum again.
    SetFooterSums();
}

// A posted line may have changed the cost value, so the header follows here as well as after each
// value change.
void TfrmAssemblyBill::LinesAfterPost() { dbSumListSumListChanged(); }

// ---------------------------------------------------------------- the two documents

TfrmCKCombine::TfrmCKCombine(QWidget* parent)
    : TfrmAssemblyBill(QStringLiteral("frmCKCombine"), "组装仓库", "组装商品", "组装数量", parent)
{
    setWindowTitle(QStringLiteral("组装单"));
    lblTitle->setText(QStringLiteral("组装单"));
}

TfrmCKDepart::TfrmCKDepart(QWidget* parent)
    : TfrmAssemblyBill(QStringLiteral("frmCKDepart"), "拆卸仓库", "拆卸商品", "拆卸数量", parent)
{
    setWindowTitle(QStringLiteral("拆卸单"));
    lblTitle->setText(QStringLiteral("拆卸单"));
}
