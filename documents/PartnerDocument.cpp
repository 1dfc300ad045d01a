/*
 * Gives the windows for both partner sides their common header, settlement choice, checks and
 * postings, with the differing texts and fields taken from one side value. A derived window places
 * the header first, since opening a document and switching the toolbar both use the controls
 * created there. Saving, deleting and posting go to the root document class, whose answer is
 * handed back as the error text. After a posting the partner's figures are shown anew.
 */
#include "PartnerDocument.h"

#include "DataSet.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TfrmPartnerDocument::TfrmPartnerDocument(const PartnerDocumentSide& side, QWidget* parent)
    : TfrmRootOrderBill(QLatin1String(side.moduleNo), parent), side_(side)
{
    setDocumentKind(QLatin1String(side.moduleNo));
    setWindowTitle(QString::fromUtf8(side.caption));
    lblTitle->setText(QString::fromUtf8(side.title));
}

// Builds three rows downwards from staffRow: with staffRow 2 the department and salesman sit on
// row 2, the settlement choice on row 3 and the memo on row 4. The partner always takes row 0.
void TfrmPartnerDocument::PlacePartnerHeader(int staffRow, int memoSpan)
{
    const PartnerSide& partner = *side_.partner;
    partnerEdit_ = AddHeaderEdit(0, 0, QString::fromUtf8(side_.partnerLabel), partner.editName, QLatin1String(partner.nameField),
                                 partner.lookupTag, partner.buttonName, &partnerButton_);
    suidbDepartment = AddHeaderEdit(staffRow, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(staffRow, 2, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, "btCounterMan", &btCounterMan);
    chkCollateMoney = new QCheckBox(QStringLiteral("结款"), pnlMainFields);
    chkCollateMoney->setObjectName(QStringLiteral("chkCollateMoney"));
    HeaderGrid()->addWidget(chkCollateMoney, staffRow + 1, 0);
    suidbRePayType = AddHeaderEdit(staffRow + 1, 2, QString::fromUtf8(side_.accountLabel), "suidbRePayType",
                                   QStringLiteral("RePayName"), DocumentLookups::Account, "btSelectRePay", &btSelectRePay);
    // The account is chosen only with "结款" (the framework's settle-at-once box).
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, findChild<QWidget*>(QStringLiteral("lblRePayType"))})
        if (w)
            w->setEnabled(false);
    suidbMemo = AddHeaderEdit(staffRow + 2, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr,
                              memoSpan);
}

void TfrmPartnerDocument::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    ShowPartnerState();
    // Showing the stored choice must not look like a click by the operator, so the box's signals
    // are blocked while it is set.
    const QSignalBlocker block(chkCollateMoney);
    // An empty record, a missing CollateType column or a value other than 1 leaves the box
    // unchecked.
    chkCollateMoney->setChecked(!dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("CollateType"))
                                && dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
}

void TfrmPartnerDocument::SetsuiToolar(int kind)
{
    TfrmRootOrderBill::SetsuiToolar(kind);
    // The settle-at-once choice is made only while entering.
    const bool entry = kind == 1 || kind == 2;
    chkCollateMoney->setEnabled(entry);
    // Outside entry the account is locked even when the box is checked.
    const bool account = entry && chkCollateMoney->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, findChild<QWidget*>(QStringLiteral("lblRePayType"))})
        if (w)
            w->setEnabled(account);
}

void TfrmPartnerDocument::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    // If the base did not reach the new-document state, the record on show must keep its
    // settlement choice.
    if (toolbarKind() != 1)
        return;
    {
        const QSignalBlocker block(chkCollateMoney);
        chkCollateMoney->setChecked(false);
    }
    // The blocked box reports nothing, so the field is set here to agree with it.
    setMasterField(QStringLiteral("CollateType"), 0);
    ShowPartnerState();
}

void TfrmPartnerDocument::bQueryExecute() { OpenPickedDocument(); }

void TfrmPartnerDocument::SelectClient()
{
    TfrmRootOrderBill::SelectClient();
    ShowPartnerState();
}

// Stops at the first failed check, so the operator gets one message and one control to mend. An
// empty errorText afterwards means the document passed.
void TfrmPartnerDocument::ValidatePartnerDocument(DataSet& master, DataSet& detail, QString& errorText,
                                                  const QString& lineField,
                                                  const std::function<bool(DataSet& master)>& ownChecks)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        // A column the master lacks counts as empty, as does a text of blanks.
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    if (empty("OrderDate"))
        RefuseBill(TranslateText(QStringLiteral("开单日期不能为空！")), dbOrderDate, errorText);
    else if (empty(side_.partner->noField))
        RefuseBill(EmptyFieldText(side_.partner->caption), partnerEdit_, errorText);
    else if (ownChecks(master))
        return;
    else if (FilledLineCount(detail, lineField) == 0)
        RefuseBill(TranslateText(QStringLiteral("单据明细不能为空！")), dbgDetail, errorText);
    else if (master.value(QStringLiteral("CollateType")).toInt() == 1 && empty("RePayType"))
        RefuseBill(TranslateText(QString::fromUtf8(side_.accountRefusal)), suidbRePayType, errorText);
}

void TfrmPartnerDocument::SaveBill(int, QString& errorText) { errorText = SaveDocument(); }

void TfrmPartnerDocument::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

// The figures are shown again whether or not the posting was refused; the outcome is in errorText.
// The two data sets are not used.
void TfrmPartnerDocument::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
    ShowPartnerState();
}

void TfrmPartnerDocument::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // Sides that follow the red copy go through RedDocument(), which moves the window to it; the
    // others post the reversal and stay on the document.
    errorText = side_.followsRedCopy ? RedDocument() : PostDocument(PostingAction::Red);
    ShowPartnerState();
}

void TfrmPartnerDocument::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
    ShowPartnerState();
}
