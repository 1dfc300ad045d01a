/*
 * Gives the partner document window an expense type and rules for lines that hold an expense item
 * and no goods. The type lives in the master field ExpenseType; the combo box mirrors it by key,
 * is refreshed after the document opens or a new one starts, and writes back when the user picks
 * an item. Saving first marks each detail line as filled or blank through its OrderNo, then leaves
 * the real work to the base class.
 */
#include "ExpenseBill.h"

#include "DataSet.h"
#include "Language.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kExpenseTheirs = QStringLiteral("对方垫付");

} // namespace

TfrmExpenseBill::TfrmExpenseBill(const PartnerDocumentSide& side, QWidget* parent) : TfrmPartnerDocument(side, parent)
{
    PlacePartnerHeader(1, 3);
    suidbExpenseType = new QComboBox(pnlMainFields);
    suidbExpenseType->setObjectName(QStringLiteral("suidbExpenseType"));
    const QStringList keys{kExpenseTheirs, QStringLiteral("我方垫付"), QStringLiteral("自营费用")};
    suidbExpenseType->setProperty("keyItems", keys);
    // Text and data start out equal; the data stays the key when the shown text is translated
    // later, and every lookup goes by the data.
    for (const QString& k : keys)
        suidbExpenseType->addItem(k, k);
    // Adding items to an empty combo box selects the first one, so the selection is taken away
    // until a document supplies its type.
    suidbExpenseType->setCurrentIndex(-1);
    suidbExpenseType->setEnabled(false);
    auto* typeCaption = new QLabel(QStringLiteral("费用类型"), pnlMainFields);
    typeCaption->setObjectName(QStringLiteral("lblExpenseType"));
    typeCaption->setBuddy(suidbExpenseType);
    HeaderGrid()->addWidget(typeCaption, 0, 2);
    HeaderGrid()->addWidget(suidbExpenseType, 0, 3);
    // The box stores its key, never the shown (translated) item.
    connect(suidbExpenseType, &QComboBox::activated, this, [this](int index) {
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so showing a
        // stored type does not write it back.
        if (dtsMain->isActive() && bSave->isEnabled())
            setMasterField(QStringLiteral("ExpenseType"), suidbExpenseType->itemData(index));
    });
}

void TfrmExpenseBill::IniForm()
{
    TfrmPartnerDocument::IniForm();
    TranslateComboBoxEh(suidbExpenseType);
    showExpenseType();
}

void TfrmExpenseBill::HookDetailEvents()
{
    // Expense lines carry an amount only: no quantity, price or tax arithmetic.
}

void TfrmExpenseBill::showExpenseType()
{
    const QSignalBlocker block(suidbExpenseType);
    const QString key = dtsMain->isActive() && !dtsMain->isEmpty()
                            ? dtsMain->value(QStringLiteral("ExpenseType")).toString().trimmed()
                            : QString();
    // A missing, empty or unknown key gives -1 from findData, which leaves the box without a
    // selection; ValidateBill then refuses the document.
    suidbExpenseType->setCurrentIndex(suidbExpenseType->findData(key));
}

void TfrmExpenseBill::dtsMainAfterOpen()
{
    TfrmPartnerDocument::dtsMainAfterOpen();
    showExpenseType();
}

void TfrmExpenseBill::SetsuiToolar(int kind)
{
    TfrmPartnerDocument::SetsuiToolar(kind);
    suidbExpenseType->setEnabled(kind == 1 || kind == 2);
}

void TfrmExpenseBill::bAddExecute()
{
    TfrmPartnerDocument::bAddExecute();
    // The base add can end without a new document; the default type is written only when the
    // toolbar has really reached kind 1.
    if (toolbarKind() != 1)
        return;
    setMasterField(QStringLiteral("ExpenseType"), kExpenseTheirs);
    showExpenseType();
}

void TfrmExpenseBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    ValidatePartnerDocument(master, detail, errorText, QStringLiteral("ExpenseNo"), [&](DataSet& m) {
        // Both are checked because the field can hold text that matches none of the keys, in which
        // case the box has no selection. Returning true tells the caller that the document was
        // refused.
        if (suidbExpenseType->currentIndex() < 0 || m.value(QStringLiteral("ExpenseType")).toString().trimmed().isEmpty()) {
            RefuseBill(EmptyFieldText("费用类型"), suidbExpenseType, errorText);
            return true;
        }
        return false;
    });
}

bool TfrmExpenseBill::LineIsFilled(int row) const
{
    // A missing ExpenseNo column counts as not filled. The test must agree with the one in
    // SaveBill, or lines would count as filled here and be dropped there.
    const int item = dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"));
    return item >= 0 && !dtsDetail->valueAt(row, item).toString().trimmed().isEmpty();
}

void TfrmExpenseBill::SaveBill(int flag, QString& errorText)
{
    // Only lines with an expense item count: the others are left out of the save as
    // blank lines (the window tells blank lines by their document number).
    if (dtsDetail->isActive()) {
        // Finishes a line still being edited, so its last input is in the data before the loop
        // moves the cursor.
        dtsDetail->checkBrowseMode();
        // A new document may have no number yet, so a dash stands in: the mark has to be non-empty
        // to set filled lines apart from blank ones.
        const QString mark = shownOrderNo().isEmpty() ? QStringLiteral("-") : shownOrderNo();
        FieldSignalHold hold(*dtsDetail);
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            dtsDetail->setRecNo(r);
            const bool item = !dtsDetail->value(QStringLiteral("ExpenseNo")).toString().trimmed().isEmpty();
            dtsDetail->edit();
            // With three lines of which the second has no expense item, lines one and three get
            // the mark and line two gets null. Marks from an earlier save are overwritten either
            // way.
            dtsDetail->setValue(QStringLiteral("OrderNo"), item ? QVariant(mark) : QVariant());
            dtsDetail->post();
        }
    }
    TfrmPartnerDocument::SaveBill(flag, errorText);
}
