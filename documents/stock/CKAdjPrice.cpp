/*
 * Lets the operator enter new cost prices for goods and sends audit and un-audit to the common
 * posting routine. A goods placed on a line first gets its present cost as both old and new price
 * together with its stock; later edits of the new cost or of the change per unit go through
 * CostLineChanged, which keeps the line consistent. Red reversal is hidden, disabled and refused
 * at every entry the window has. The window and its document picker become available through the
 * install function at the end.
 */
#include "CKAdjPrice.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "PriceStock.h"
#include "SelectCKAdjPrice.h"
#include "WindowHandOver.h"
#include "posting/CostAdjustment.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Writes a value rounded to the line field's scale.
void CKAdjPricePut(DataSet& lines, const char* field, const Decimal& value)
{
    // A negative index means that the data set has no such field; the value is then dropped.
    const int i = lines.fieldIndex(QLatin1String(field));
    if (i < 0)
        return;
    const FieldDef& f = lines.fieldDef(i);
    // A decimal field of scale 2 turns 12.344 into 12.34 before it is stored. Fields of another
    // kind, or with a negative scale, get the value unrounded.
    lines.setValue(i, (f.kind == FieldKind::Decimal && f.scale >= 0 ? value.round(f.scale) : value).toVariant());
}

} // namespace

TfrmCKAdjPrice::TfrmCKAdjPrice(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKAdjPrice"), parent)
{
    setWindowTitle(QStringLiteral("成本调价单"));
    lblTitle->setText(QStringLiteral("成本调价单"));
    PlaceStaffAndMemo(0, 3);

    // No red reversal: neither the tool bar nor the pop-up menu offers it.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbRed)
            a->setVisible(false);
    // The menu entry is recognised by its Chinese caption and is found only while the menu carries
    // exactly that text.
    for (QAction* a : suiOrderMenu->actions())
        if (a->text() == QStringLiteral("冲红"))
            a->setVisible(false);
}

void TfrmCKAdjPrice::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmCKAdjPrice::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // Not offered; should it be run all the same, nothing is posted.
    errorText = TranslateText(QStringLiteral("成本调价单不能冲红！"));
}

void TfrmCKAdjPrice::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

void TfrmCKAdjPrice::SetsuiToolar(int kind)
{
    TfrmStockBill::SetsuiToolar(kind);
    // Comes after the base call, so that whatever state it gave bRed is overruled; the same order
    // is kept after opening.
    bRed->setEnabled(false);
}

void TfrmCKAdjPrice::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    bRed->setEnabled(false);
}

// ---------------------------------------------------------------- lines

void TfrmCKAdjPrice::HookDetailEvents()
{
    TfrmStockBill::HookDetailEvents();
    // The kind binds none of the framework's value handlers: only the change per unit
    // and the new cost recompute a line.
    for (const char* f : {"Price", "CkNPrice"})
        if (dtsDetail->hasField(QLatin1String(f)))
            bindLineHandler(QLatin1String(f), LineHandler::Value);
}

void TfrmCKAdjPrice::DetailValueChange(const QString& field)
{
    // CostLineChanged writes other fields of the same line; with signals live, those writes would
    // call this handler again.
    FieldSignalHold hold(*dtsDetail);
    if (dtsDetail->state() == DataSet::State::Browse)
        dtsDetail->edit();
    CostLineChanged(*dtsDetail, field);
}

void TfrmCKAdjPrice::AfterFillGoodsLine()
{
    const QString goods = dtsDetail->value(QStringLiteral("GoodsNo")).toString();
    // A line without a goods has no cost or stock to fetch and stays as it is.
    if (goods.isEmpty())
        return;
    const Decimal cost = GetGoodsPrice(QString(), goods, gpCostPrice);
    const Decimal stock = GetStockQuantity(QString(), goods);
    FieldSignalHold hold(*dtsDetail);
    if (dtsDetail->state() == DataSet::State::Browse)
        dtsDetail->edit();
    // Both prices start equal: a cost of 8.50 fills 8.50 into each, so the line stands for no
    // change until the operator edits it.
    CKAdjPricePut(*dtsDetail, "CKOPrice", cost);
    CKAdjPricePut(*dtsDetail, "CkNPrice", cost);
    CKAdjPricePut(*dtsDetail, "Quantity", stock);
}

// ---------------------------------------------------------------- registration

void InstallCostAdjustmentWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCKAdjPrice"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmCKAdjPrice(owner);
        // The number of the document to open is set before the window is handed back to its
        // opener.
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
    RegisterDocumentPicker(QStringLiteral("frmCKAdjPrice"),
                           [](QWidget* owner) -> TfrmRootSelectOrder* { return new TfrmSelectCKAdjPrice(owner); });
}
