/*
 * Drives the entry windows for other expenses, other income and transfers between settlement
 * accounts through one shared class. The module number given at construction decides whether the
 * window is a transfer, and that flag then selects the header edits, the line rule and the checks.
 * The same line rule serves ValidateBill, which refuses a document without a counted line, and
 * SaveBill, which marks the lines to keep. A transfer also has its total written to the header's
 * Amount and shown from there. Saving, deleting and posting are handed to functions inherited from
 * the base window.
 */
#include "FinanceBill.h"

#include "DataSet.h"
#include "DocumentLookups.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "WindowHandOver.h"
#include "posting/FinancePostings.h"
#include "posting/HeaderTotals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString FinanceBillT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

// transfer_ is set in the initializer list because the body already branches on it. Just one of
// suiDbAmount and suidbRePayType is created here, in the same header place; the other stays null,
// so code shared by both forms must test the flag or the pointer before using it.
TfrmFinanceBill::TfrmFinanceBill(const QString& moduleNo, const QString& title, QWidget* parent)
    : TfrmRootOrderBill(moduleNo, parent), transfer_(moduleNo.compare(QLatin1String("frmCWBank"), Qt::CaseInsensitive) == 0)
{
    setWindowTitle(title);
    lblTitle->setText(title);
    setDocumentKind(moduleNo);
    pnlBarcodeInput->setVisible(false);

    if (transfer_) {
        // The transfer's total is shown in the header, not under the lines.
        slstFieldNames.clear();
        // Shown by the window itself (not bound): the total keeps its two decimals.
        auto* caption = new QLabel(QStringLiteral("金   额"), pnlMainFields);
        caption->setObjectName(QStringLiteral("lblAmount"));
        suiDbAmount = NewHeaderEdit("suiDbAmount");
        caption->setBuddy(suiDbAmount);
        suiDbAmount->setReadOnly(true);
        suiDbAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        suiDbAmount->setEnabled(false);
        HeaderGrid()->addWidget(caption, 0, 0);
        HeaderGrid()->addWidget(suiDbAmount, 0, 1);
    } else {
        suidbRePayType = AddHeaderEdit(0, 0, QStringLiteral("结算账户"), "suidbRePayType", QStringLiteral("RePayName"),
                                       DocumentLookups::Account, "btSelectRePay", &btSelectRePay);
    }
    suidbDepartment = AddHeaderEdit(1, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(1, 2, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, "btCounterMan", &btCounterMan);
    suidbMemo = AddHeaderEdit(2, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 3);
}

void TfrmFinanceBill::HookDetailEvents()
{
    // Finance lines carry an amount only: no quantity, price or tax arithmetic.
}

// Reads the row by number, without moving the current record. A closed set, a row out of range, a
// missing ExpenseNo field and an ExpenseNo of blanks alone all give false on an expense or income.
bool TfrmFinanceBill::lineCounts(int row) const
{
    if (!dtsDetail->isActive() || row < 0 || row >= dtsDetail->recordCount())
        return false;
    auto value = [this, row](const char* field) {
        const int f = dtsDetail->fieldIndex(QLatin1String(field));
        return f < 0 ? QVariant() : dtsDetail->valueAt(row, f);
    };
    if (transfer_)
        return TransferLineCounts(value("OutRePayType"), value("InRePayType"));
    return !value("ExpenseNo").toString().trimmed().isEmpty();
}

// Gives a default Decimal when the document kind is not set, the lines are closed or the totals
// hold no Amount column.
Decimal TfrmFinanceBill::countedTotal() const
{
    // The total the save stores: the counted lines' amounts, as the engine sums them.
    if (kind_ && dtsDetail->isActive())
        for (const HeaderTotalValue& t : DocumentHeaderTotals(*kind_, *dtsMain, *dtsDetail))
            if (t.column == QLatin1String("Amount"))
                return Decimal::fromVariant(t.value);
    return {};
}

// Reports the first failed check only; errorText stays empty when all of them pass. lineCounts
// looks at dtsDetail, so detail has to be the window's own line set for the count to be right.
void TfrmFinanceBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    int lines = 0;
    for (int r = 0; r < detail.recordCount(); ++r)
        if (lineCounts(r))
            ++lines;
    // The order of the tests matters: suidbRePayType is null on a transfer, so !transfer_ must be
    // asked before its text is read. An account name typed without a RePayType behind it is
    // refused like an empty edit.
    if (empty("OrderDate"))
        RefuseBill(FinanceBillT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (!transfer_ && (suidbRePayType->text().trimmed().isEmpty() || empty("RePayType")))
        RefuseBill(EmptyFieldText("结算帐户"), suidbRePayType, errorText);
    else if (lines == 0)
        RefuseBill(FinanceBillT("单据明细不能为空！"), dbgDetail, errorText);
    else if (transfer_ && SameAccountTransferLine(detail) >= 0)
        RefuseBill(SameAccountTransferText(), dbgDetail, errorText);
}

void TfrmFinanceBill::SaveBill(int, QString& errorText)
{
    // Only counted lines are saved: the others are left out as blank lines (the window
    // tells blank lines by their document number).
    if (dtsDetail->isActive()) {
        // Ends a pending line edit first, since the loop below moves through the records and edits
        // each one.
        dtsDetail->checkBrowseMode();
        // A new document has no number yet, so "-" stands in to keep its counted lines from
        // looking blank. With three expense lines of which the second has no ExpenseNo, OrderNo
        // becomes "-", null, "-".
        const QString mark = shownOrderNo().isEmpty() ? QStringLiteral("-") : shownOrderNo();
        FieldSignalHold hold(*dtsDetail);
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            const bool counts = lineCounts(r);
            dtsDetail->setRecNo(r);
            dtsDetail->edit();
            // Written in both directions: a line completed since the last save gets its mark back,
            // and one whose item was cleared loses it.
            dtsDetail->setValue(QStringLiteral("OrderNo"), counts ? QVariant(mark) : QVariant());
            dtsDetail->post();
        }
    }
    // A transfer has no footer to take its total from.
    if (transfer_)
        setMasterField(QStringLiteral("Amount"), QVariant::fromValue(countedTotal()));
    errorText = SaveDocument();
}

void TfrmFinanceBill::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

// The data sets passed in are not used. UnAuditBill takes the same path with the opposite action.
void TfrmFinanceBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmFinanceBill::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = RedDocument();
}

void TfrmFinanceBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

void TfrmFinanceBill::LinesAfterPost()
{
    // While a transfer is entered its header shows the total of the counted lines.
    if (transfer_ && (toolbarKind() == 1 || toolbarKind() == 2) && dtsMain->isActive() && !dtsMain->isEmpty()) {
        // Needs a header row to write to, hence the test for an open master that is not empty.
        setMasterField(QStringLiteral("Amount"), QVariant::fromValue(countedTotal()));
        showTotal();
    }
}

// A null suiDbAmount means expense or income, where there is nothing to show. A null Amount, or no
// header row, clears the edit, while 1234.5 appears as 1234.50.
void TfrmFinanceBill::showTotal()
{
    if (!suiDbAmount)
        return;
    const bool row = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("Amount"));
    const QVariant v = row ? dtsMain->value(QStringLiteral("Amount")) : QVariant();
    suiDbAmount->setText(v.isNull() ? QString() : Decimal::fromVariant(v).toString(2));
}

void TfrmFinanceBill::SetsuiToolar(int kind)
{
    TfrmRootOrderBill::SetsuiToolar(kind);
    showTotal();
}

// The base runs first, then the edit is refilled from the newly opened header, because no binding
// does it.
void TfrmFinanceBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    showTotal();
}

void TfrmFinanceBill::dtsDetailAfterOpen()
{
    TfrmRootOrderBill::dtsDetailAfterOpen();
    if (transfer_)
        TranslateAccountNames(*dtsDetail, QStringLiteral("OutRePayName,InRePayName"));
}

void TfrmFinanceBill::bQueryExecute() { OpenPickedDocument(); }

TfrmCWExpense::TfrmCWExpense(QWidget* parent) : TfrmFinanceBill(QStringLiteral("frmCWExpense"), QStringLiteral("其他费用单"), parent) {}

TfrmCWIncome::TfrmCWIncome(QWidget* parent) : TfrmFinanceBill(QStringLiteral("frmCWIncome"), QStringLiteral("其他收入单"), parent) {}

// This module number is the one the base constructor compares with, so it alone turns the window
// into a transfer.
TfrmCWBank::TfrmCWBank(QWidget* parent) : TfrmFinanceBill(QStringLiteral("frmCWBank"), QStringLiteral("银行存取款单"), parent) {}

// Each factory sets the number of the document to open after construction, so the constructors
// cannot rely on strMTableIDValue.
void InstallFinanceDocumentWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCWExpense"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCWExpense(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmCWIncome"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCWIncome(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmCWBank"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCWBank(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
}
