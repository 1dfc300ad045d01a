/*
 * Carries what stock document windows have in common: shared header rows, the check before a save,
 * the calls that save, delete and post, and the arithmetic of a line. ValidateBill asks the engine
 * for a refusal, and RefusalFocus then picks the control to correct from the fields a window
 * registered with RequireField. Saving runs PrepareSave before SaveDocument, while audit, reversal
 * and un-audit hand over to the posting calls. These steps depend on kind_, which the constructor
 * sets from the module number; where it is null, the check passes and the posting methods fall
 * back to the base class.
 */
#include "StockBill.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "posting/HeaderTotals.h"
#include "posting/StockPostings.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// A product of two line values at the target field's scale.
void StockBillPutProduct(DataSet& lines, const char* target, const char* a, const char* b)
{
    // A missing target or factor leaves the line as it is, so the same call serves documents
    // without price columns.
    const int f = lines.fieldIndex(QLatin1String(target));
    if (f < 0 || !lines.hasField(QLatin1String(a)) || !lines.hasField(QLatin1String(b)))
        return;
    Decimal v = Decimal::fromVariant(lines.value(QLatin1String(a))) * Decimal::fromVariant(lines.value(QLatin1String(b)));
    // At scale 2, 7 × 0.333 = 2.331 is stored as 2.33. A negative scale means the product is kept
    // unrounded.
    const FieldDef& d = lines.fieldDef(f);
    if (d.kind == FieldKind::Decimal && d.scale >= 0)
        v = v.round(d.scale);
    lines.setValue(QLatin1String(target), v.toVariant());
}

} // namespace

TfrmStockBill::TfrmStockBill(const QString& moduleNo, QWidget* parent) : TfrmRootOrderBill(moduleNo, parent)
{
    setDocumentKind(moduleNo);
    // Registered before any field of a derived window, so an empty date is the first thing the
    // clerk is sent to.
    RequireField(QStringLiteral("OrderDate"), dbOrderDate);
}

// The edits are returned through references because the members belong to the derived window. Its
// lookup store takes the first pair of columns, the times the next two.
void TfrmStockBill::PlaceCountStoreAndTimes(QLineEdit*& store, QLineEdit*& beginTime, QLineEdit*& endTime)
{
    store = AddHeaderEdit(0, 0, QStringLiteral("盘点仓库"), "suidbStoreName", QStringLiteral("StoreName"),
                          DocumentLookups::Store, "btStoreName");
    beginTime = AddHeaderEdit(0, 2, QStringLiteral("开始时间"), "suidbBeginTime", QStringLiteral("BeginTime"));
    endTime = AddHeaderEdit(0, 4, QStringLiteral("结束时间"), "suidbEndTime", QStringLiteral("EndTime"));
    for (QLineEdit* e : {beginTime, endTime}) {
        e->setProperty("stamp", true);
        e->setReadOnly(true);
        e->setEnabled(false);
    }
}

void TfrmStockBill::ShowProductCost(QLineEdit* amountEdit, QLineEdit* priceEdit)
{
    // Outside data entry the header must keep its stored cost, so nothing is worked out while
    // saving is disabled.
    if (!kind_ || !bSave->isEnabled() || !dtsMain->isActive() || dtsMain->isEmpty() || !dtsDetail->isActive())
        return;
    const std::optional<ProductCost> cost = ProductCostOf(*kind_, *dtsMain, *dtsDetail);
    if (!cost)
        return;
    {
        // The hold keeps header listeners, such as the receipt's masterChanged, from taking these
        // writes for typing. A header at rest is put into edit state before it is written.
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        dtsMain->setValue(QStringLiteral("CKAmount"), cost->amount.toVariant());
        dtsMain->setValue(QStringLiteral("CKPrice"), cost->price.toVariant());
    }
    for (const auto& [edit, field] : {std::pair{amountEdit, "CKAmount"}, std::pair{priceEdit, "CKPrice"}}) {
        if (!edit)
            continue;
        const QString name = QLatin1String(field);
        // An asterisk means the field's text is masked. Formatting the raw value then would show
        // the cost to an operator who may not see it, so only unmasked text gets the fixed
        // decimals, 12.5 at scale 2 becoming 12.50.
        QString text = dtsMain->fieldByName(name).asString();
        const int scale = dtsMain->fieldDef(dtsMain->fieldIndex(name)).scale;
        if (!text.contains(QLatin1Char('*')) && scale > 0)
            text = Decimal::fromVariant(dtsMain->value(name)).toString(scale);
        // QLineEdit::setText moves the cursor and drops the undo history, so an unchanged text is
        // left alone.
        if (edit->text() != text)
            edit->setText(text);
    }
}

void TfrmStockBill::PlaceStaffAndMemo(int row, int memoSpan)
{
    suidbDepartment = AddHeaderEdit(row, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(row, 2, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, "btCounterMan", &btCounterMan);
    suidbMemo = AddHeaderEdit(row + 1, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr,
                              nullptr, memoSpan);
}

// ---------------------------------------------------------------- the pattern

void TfrmStockBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    // An empty errorText means the document is accepted, so a message from an earlier attempt must
    // not remain.
    errorText.clear();
    if (!kind_)
        return;
    const QString refusal = DocumentSaveRefusal(*kind_, master, detail);
    if (!refusal.isEmpty())
        RefuseBill(refusal, RefusalFocus(master, detail), errorText);
}

QWidget* TfrmStockBill::RefusalFocus(const DataSet& master, const DataSet& detail) const
{
    // A field the header does not have counts as empty. In a transfer with date and both stores
    // filled, a refusal goes to the in-store if there is a filled line and to the grid if there is
    // none.
    for (const auto& [field, control] : required_)
        if (!master.hasField(field) || master.value(field).toString().trimmed().isEmpty())
            return control;
    if (otherRefusalFocus_ && FilledLineCount(detail, BlankLineField()) > 0)
        return otherRefusalFocus_;
    return dbgDetail;
}

void TfrmStockBill::SaveBill(int, QString& errorText)
{
    // What PrepareSave takes from the controls has to be in the header before SaveDocument runs.
    PrepareSave();
    errorText = SaveDocument();
}

void TfrmStockBill::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

// Without a kind there is nothing to post: the base says so.
void TfrmStockBill::AuditBill(DataSet& master, DataSet& detail, QString& errorText)
{
    if (!kind_)
        return TfrmRootOrderBill::AuditBill(master, detail, errorText);
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmStockBill::RedBill(DataSet& master, DataSet& detail, QString& errorText)
{
    if (!kind_)
        return TfrmRootOrderBill::RedBill(master, detail, errorText);
    // Reversal has a call of its own, whereas audit and un-audit share PostDocument and differ
    // only in the action passed.
    errorText = RedDocument();
}

void TfrmStockBill::UnAuditBill(DataSet& master, DataSet& detail, QString& errorText)
{
    if (!kind_)
        return TfrmRootOrderBill::UnAuditBill(master, detail, errorText);
    errorText = PostDocument(PostingAction::UnAudit);
}

void TfrmStockBill::bQueryExecute() { OpenPickedDocument(); }

// ---------------------------------------------------------------- lines

void TfrmStockBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // Once the lines are open and their grid laid out: the grid reads the masks then.
    if (maskCost_ && dtsDetail->isActive())
        MaskCostFields(*dtsDetail, QStringLiteral("CKPrice"), QStringLiteral("CKAmount"));
    // The header's cost total too: a printout of it (in figures or in words) shows it so.
    if (maskCost_ && dtsMain->isActive())
        MaskCostFields(*dtsMain, QStringLiteral("CKAmount"));
}

void TfrmStockBill::HookDetailEvents()
{
    TfrmRootOrderBill::HookDetailEvents();
    // A typed cost price recomputes the cost value.
    if (dtsDetail->hasField(QStringLiteral("CKPrice")))
        bindLineHandler(QStringLiteral("CKPrice"), LineHandler::Value);
}

void TfrmStockBill::DetailValueChange(const QString& field)
{
    // A cost price touches only the cost value, so the base's handling of line amounts is skipped
    // for it.
    if (field.compare(QLatin1String("CKPrice"), Qt::CaseInsensitive) != 0)
        TfrmRootOrderBill::DetailValueChange(field);
    // Stock lines carry no tax: the value is the quantity at the price, the cost value
    // the quantity at the cost price.
    FieldSignalHold hold(*dtsDetail);
    // A line that is not being edited or inserted cannot take the computed values.
    if (dtsDetail->state() == DataSet::State::Browse)
        return;
    // Lines with a SaleAmount or BuyAmount keep the Amount they have. Otherwise a quantity of 4 at
    // price 15 and cost price 9.5 gives Amount 60 and, below, CKAmount 38.
    if (!dtsDetail->hasField(QStringLiteral("SaleAmount")) && !dtsDetail->hasField(QStringLiteral("BuyAmount")))
        StockBillPutProduct(*dtsDetail, "Amount", "Quantity", "Price");
    StockBillPutProduct(*dtsDetail, "CKAmount", "Quantity", "CKPrice");
}
