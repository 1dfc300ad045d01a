/*
 * Records counted quantities against a whole stock-taking picked from a box. Showing the window
 * reads the open stock-takings into checkOrders_, and the box is rebuilt from that list after each
 * load, opening or adding of a document. Picking an entry copies its number and store into the
 * header, while a rebuild must leave the header alone. Audit and un-audit are passed straight to
 * PostDocument.
 */
#include "CKInputCheck.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Grid/BrimGrid.h"
#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "posting/WholeStockTaking.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace {

QString InputCheckT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

TfrmCKInputCheck::TfrmCKInputCheck(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKInputCheck"), parent)
{
    setWindowTitle(QStringLiteral("盘点数录入单（方法二）"));
    lblTitle->setText(QStringLiteral("盘点数录入单（方法二）"));

    suidbCheckOrderNo = new QComboBox(pnlMainFields);
    suidbCheckOrderNo->setObjectName(QStringLiteral("suidbCheckOrderNo"));
    // Stays disabled until SetsuiToolar sees a toolbar kind that allows a choice.
    suidbCheckOrderNo->setEnabled(false);
    suidbCheckOrderNo->setMinimumContentsLength(16);
    auto* numberCaption = new QLabel(QStringLiteral("盘点单号"), pnlMainFields);
    numberCaption->setObjectName(QStringLiteral("lblCheckOrderNo"));
    numberCaption->setBuddy(suidbCheckOrderNo);
    HeaderGrid()->addWidget(numberCaption, 0, 0);
    HeaderGrid()->addWidget(suidbCheckOrderNo, 0, 1);
    suidbeditStore = AddHeaderEdit(0, 2, QStringLiteral("盘点仓库"), "suidbeditStore", QStringLiteral("StoreName"));
    // The store follows the whole stock-taking.
    suidbeditStore->setProperty("stamp", true);
    suidbeditStore->setEnabled(false);
    PlaceStaffAndMemo(1, 3);
    RequireField(QStringLiteral("WholeOrderNo"), suidbCheckOrderNo);

    for (QAction* item : suiOrderMenu->actions())
        if (item->text() == QStringLiteral("冲红"))
            item->setVisible(false);

    // currentIndexChanged also fires when code changes the index, not only when the operator does;
    // this is why fillLookupBox guards its rebuild.
    connect(suidbCheckOrderNo, &QComboBox::currentIndexChanged, this, &TfrmCKInputCheck::FillStoreFromWholeCheck);
}

void TfrmCKInputCheck::showEvent(QShowEvent* event)
{
    TfrmStockBill::showEvent(event);
    // The list is the one of the moment the window is shown.
    if (!event->spontaneous())
        LoadCheckOrders();
}

void TfrmCKInputCheck::LoadCheckOrders()
{
    // Cleared before the query, so a failed read cannot leave stock-takings of an earlier load on
    // offer. The box is still rebuilt after an error and can show the document's own number.
    checkOrders_.clear();
    try {
        // A null CheckFlag counts as not audited, and the left join keeps a stock-taking whose
        // store has no JBStore row; its store name is then empty.
        QSqlQuery q = ExecQuery(CurrentSession().db,
                                QStringLiteral("select a.OrderNo, a.StoreNo, b.StoreName from CKWholeCheck a "
                                               "left join JBStore b on b.StoreNo = a.StoreNo "
                                               "where coalesce(a.CheckFlag, 0) = 0 order by a.OrderNo"));
        while (q.next())
            checkOrders_.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(FailureText(e, context));
    }
    fillLookupBox();
}

void TfrmCKInputCheck::fillLookupBox()
{
    // Clearing and refilling move the current index. The blocker holds back the box's signals and
    // fillingLookup_ stops the handler, so a rebuild cannot overwrite the header.
    const QSignalBlocker block(suidbCheckOrderNo);
    fillingLookup_ = true;
    suidbCheckOrderNo->clear();
    for (const OpenWholeCheck& c : checkOrders_)
        suidbCheckOrderNo->addItem(c.orderNo, c.orderNo);
    const QString current = dtsMain->isActive() && !dtsMain->isEmpty()
                                ? dtsMain->value(QStringLiteral("WholeOrderNo")).toString().trimmed()
                                : QString();
    // With two open stock-takings and a document bound to a third, findData gives -1, the third is
    // appended and becomes index 2. A document without a number gives -1.
    int index = current.isEmpty() ? -1 : suidbCheckOrderNo->findData(current);
    if (index < 0 && !current.isEmpty()) {
        suidbCheckOrderNo->addItem(current, current);
        index = suidbCheckOrderNo->count() - 1;
    }
    // Set even when the index is -1: Qt selects the first item added to an empty box, which would
    // show a number the document does not have.
    suidbCheckOrderNo->setCurrentIndex(index);
    fillingLookup_ = false;
}

void TfrmCKInputCheck::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    // The box is not filled by the dataset, so it has to be set to the number of the document just
    // opened.
    fillLookupBox();
    bRed->setEnabled(false);
}

void TfrmCKInputCheck::bAddExecute()
{
    TfrmStockBill::bAddExecute();
    // Rebuilding drops the extra item that a previous document may have added for its own closed
    // stock-taking.
    fillLookupBox();
}

void TfrmCKInputCheck::SetsuiToolar(int kind)
{
    TfrmStockBill::SetsuiToolar(kind);
    // The state is read from toolbarKind() after the base call, so that call must stay first.
    suidbCheckOrderNo->setEnabled(toolbarKind() == 1 || toolbarKind() == 2);
    suidbeditStore->setEnabled(false);
    bRed->setEnabled(false);
}

void TfrmCKInputCheck::FillStoreFromWholeCheck(int index)
{
    // Nothing is written during a rebuild, outside editing, without a selected item or while the
    // header dataset is closed.
    if (fillingLookup_ || !bSave->isEnabled() || index < 0 || !dtsMain->isActive())
        return;
    const QString no = suidbCheckOrderNo->itemData(index).toString();
    QString storeNo;
    QString storeName;
    bool found = false;
    // Looked up by number and not by index, since the box can hold one item more than
    // checkOrders_.
    for (const OpenWholeCheck& c : checkOrders_)
        if (c.orderNo == no) {
            storeNo = c.storeNo;
            storeName = c.storeName;
            found = true;
        }
    if (!found)
        return;   // the document's own stock-taking, no longer open: unchanged
    {
        // Written as they are: the store's lookup must not run on the name.
        FieldSignalHold hold(*dtsMain);
        setMasterField(QStringLiteral("WholeOrderNo"), no);
        setMasterField(QStringLiteral("StoreNo"), storeNo);
        setMasterField(QStringLiteral("StoreName"), storeName);
    }
    // Puts the header values written under the hold on the screen.
    loadControls();
}

void TfrmCKInputCheck::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    // The checks form a chain, so only the first failure is reported and its control gets the
    // focus. The store has no check of its own because it comes with the number. Lines left blank
    // do not count as details.
    if (!master.hasField(QStringLiteral("OrderDate")) || master.value(QStringLiteral("OrderDate")).isNull())
        RefuseBill(InputCheckT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (master.value(QStringLiteral("WholeOrderNo")).toString().trimmed().isEmpty())
        RefuseBill(QStringLiteral("【") + InputCheckT("盘点单号") + QStringLiteral("】") + InputCheckT("不能为空")
                       + QStringLiteral("！"),
                   suidbCheckOrderNo, errorText);
    else if (FilledLineCount(detail, BlankLineField()) == 0)
        RefuseBill(InputCheckT("单据明细不能为空！"), dbgDetail, errorText);
}

void TfrmCKInputCheck::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    // The text PostDocument returns is handed on unchanged as the error text.
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmCKInputCheck::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // No red reversal: the command changes nothing.
    errorText.clear();
}

void TfrmCKInputCheck::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}
