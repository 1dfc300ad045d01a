/*
 * Adds a supplier header and a settle-at-once choice to the root order window. A derived window
 * calls PlaceSupplierHeader() first, because the handlers for opening, toolbar changes and adding
 * all use the check box it creates. The stored CollateType drives the box when a document opens,
 * and the toolbar state decides whether the box and the account can be changed.
 */
#include "SupplierDocument.h"

#include "DataSet.h"
#include "DocumentLookups.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TfrmSupplierDocument::TfrmSupplierDocument(const QString& moduleNo, QWidget* parent) : TfrmRootOrderBill(moduleNo, parent)
{
    setDocumentKind(moduleNo);
}

void TfrmSupplierDocument::PlaceSupplierHeader(int memoSpan)
{
    suidbSupplier = AddHeaderEdit(0, 0, QStringLiteral("供应商"), "suidbSupplier", QStringLiteral("SupplierName"),
                                  DocumentLookups::Supplier, "btSupplier", &btSupplier);
    suidbDepartment = AddHeaderEdit(1, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(1, 2, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, "btCounterMan", &btCounterMan);
    // Created by hand and not through AddHeaderEdit(), so its state is copied from CollateType in
    // dtsMainAfterOpen().
    chkCollateMoney = new QCheckBox(QStringLiteral("结款"), pnlMainFields);
    chkCollateMoney->setObjectName(QStringLiteral("chkCollateMoney"));
    HeaderGrid()->addWidget(chkCollateMoney, 2, 0);
    suidbRePayType = AddHeaderEdit(2, 2, QStringLiteral("结算账户"), "suidbRePayType", QStringLiteral("RePayName"),
                                   DocumentLookups::Account, "btSelectRePay", &btSelectRePay);
    // The account is chosen only with "结款" (the framework's settle-at-once box).
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, findChild<QWidget*>(QStringLiteral("lblRePayType"))})
        if (w)
            w->setEnabled(false);
    suidbMemo = AddHeaderEdit(3, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, memoSpan);
}

void TfrmSupplierDocument::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // Without the blocker, showing the stored choice would emit the same signals as a user's
    // click.
    const QSignalBlocker block(chkCollateMoney);
    // Ticked only for CollateType 1; an empty data set or a missing field gives an unticked box.
    chkCollateMoney->setChecked(!dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("CollateType"))
                                && dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
}

void TfrmSupplierDocument::SetsuiToolar(int kind)
{
    TfrmRootOrderBill::SetsuiToolar(kind);
    // The settle-at-once choice is made only while entering.
    const bool entry = kind == 1 || kind == 2;
    chkCollateMoney->setEnabled(entry);
    // The tick is read at the time of this call. With kind 1 and an unticked box, the box is
    // enabled while the account stays disabled; any kind other than 1 or 2 disables both.
    const bool account = entry && chkCollateMoney->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, findChild<QWidget*>(QStringLiteral("lblRePayType"))})
        if (w)
            w->setEnabled(account);
}

void TfrmSupplierDocument::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    // If the base did not reach kind 1, the tick and CollateType of the document on show must stay
    // untouched.
    if (toolbarKind() != 1)
        return;
    {
        const QSignalBlocker block(chkCollateMoney);
        chkCollateMoney->setChecked(false);
    }
    // Written explicitly, since the blocked setChecked() above sends no signal that could carry
    // the value to the record.
    setMasterField(QStringLiteral("CollateType"), 0);
}

void TfrmSupplierDocument::bQueryExecute() { OpenPickedDocument(); }
