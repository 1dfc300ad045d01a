/*
 * Handles a stock count of a whole store: it lists the store's goods, sums the separate count
 * entries into those lines and audits the result. The start button fills the lines while a
 * document is being added; once it is stored, the summation button or the audit brings in the
 * counted quantities. Both go through SumCountEntries, whose mode decides whether the operator is
 * asked to confirm. The audit stops unless that summation succeeds and then posts the very lines
 * it has just filled. The grid stays read-only throughout, and intSeria is kept in step with the
 * serial numbers each time the lines are refilled.
 */
#include "CKAllCheck.h"

#include "AllCheckMsg.h"
#include "CKInputCheck.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Grid/BrimGrid.h"
#include "DbError.h"
#include "DocumentLookups.h"
#include "FailureText.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "WholeCheckPickers.h"
#include "WindowHandOver.h"
#include "posting/StockTaking.h"
#include "posting/WholeStockTaking.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

QString AllCheckT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// Used where reading fails in this window, so these errors are all worded as a failed read.
void AllCheckShowReadFailure(const DbError& e)
{
    FailureContext context;
    context.action = FailedAction::Read;
    ShowErrorBox(FailureText(e, context));
}

} // namespace

TfrmCKAllCheck::TfrmCKAllCheck(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKAllCheck"), parent)
{
    setWindowTitle(QStringLiteral("盘点单（方法二）"));
    lblTitle->setText(QStringLiteral("盘点单（方法二）"));
    maskCost_ = true;
    PlaceCountStoreAndTimes(suidbStoreName, suidbBeginTime, suidbEndTime);
    PlaceStaffAndMemo(1, 3);

    grpFunctions = new QGroupBox(QStringLiteral("功能按钮"), pnlMainFields);
    grpFunctions->setObjectName(QStringLiteral("grpFunctions"));
    auto* buttons = new QHBoxLayout(grpFunctions);
    suibtCreateGoods = new QPushButton(QStringLiteral("开始盘点"), grpFunctions);
    suibtCreateGoods->setObjectName(QStringLiteral("suibtCreateGoods"));
    // Disabled until SetsuiToolar finds that a document is being added.
    suibtCreateGoods->setEnabled(false);
    suibtDistrCheck = new QPushButton(QStringLiteral("盘点数据汇总"), grpFunctions);
    suibtDistrCheck->setObjectName(QStringLiteral("suibtDistrCheck"));
    buttons->addWidget(suibtCreateGoods);
    buttons->addWidget(suibtDistrCheck);
    HeaderGrid()->addWidget(grpFunctions, 1, 4, 2, 2);
    connect(suibtCreateGoods, &QPushButton::clicked, this, &TfrmCKAllCheck::suibtCreateGoodsClick);
    connect(suibtDistrCheck, &QPushButton::clicked, this, &TfrmCKAllCheck::suibtDistrCheckClick);

    // No red reversal.
    for (QAction* item : suiOrderMenu->actions())
        if (item->text() == QStringLiteral("冲红"))
            item->setVisible(false);

    // The message dialog is run through a replaceable function, so SumCountEntries depends only on
    // the yes or no it returns. The default gives blnOK, not the result of exec().
    runCheckMessage = [](TfrmAllCheckMsg& dialog) {
        dialog.exec();
        return dialog.blnOK;
    };
}

// ---------------------------------------------------------------- states

void TfrmCKAllCheck::SetsuiToolar(int kind)
{
    TfrmStockBill::SetsuiToolar(kind);
    // The list is made only by "开始盘点", while the document is added.
    suibtCreateGoods->setEnabled(toolbarKind() == 1);
    // Set again at each change of state, after the base class has chosen its own settings: the
    // lines are filled by code and never typed.
    dsDetail->setReadOnly(true);
    dbgDetail->setReadOnly(true);
    bRed->setEnabled(false);
}

void TfrmCKAllCheck::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    // Summing makes sense only for a document that is present and not yet audited; a CheckFlag of
    // 0 marks that state.
    const bool open = dtsMain->isActive() && !dtsMain->isEmpty()
                      && dtsMain->fieldByName(QStringLiteral("CheckFlag")).asInteger() == 0;
    suibtDistrCheck->setEnabled(open);
    bRed->setEnabled(false);
}

// ---------------------------------------------------------------- lines

void TfrmCKAllCheck::HookDetailEvents()
{
    // Calls the root class directly and so passes over TfrmStockBill's own hooks. The counted
    // quantity is then the only field bound here.
    TfrmRootOrderBill::HookDetailEvents();
    if (dtsDetail->hasField(QStringLiteral("RealQuantity")))
        bindLineHandler(QStringLiteral("RealQuantity"), LineHandler::Value);
}

void TfrmCKAllCheck::DetailValueChange(const QString&)
{
    // The count decides: difference = counted − book, valued at the cost price.
    if (dtsDetail->state() == DataSet::State::Browse)
        return;
    FieldSignalHold hold(*dtsDetail);
    auto number = [this](const char* f) {
        const QVariant v = dtsDetail->value(QLatin1String(f));
        // An empty quantity or price counts as zero, so a line with a book stock of 10 and no
        // count gives a difference of -10.
        return v.isNull() ? Decimal() : Decimal::fromVariant(v);
    };
    const Decimal difference = number("RealQuantity") - number("AccountQuantity");
    dtsDetail->setValue(QStringLiteral("Quantity"), difference.toVariant());
    // Counted 8, book 10 and a cost price of 2.50 give a Quantity of -2 and a CKAmount of -5.00. A
    // negative result is a shortage, a positive one a surplus.
    dtsDetail->setValue(QStringLiteral("CKAmount"), (difference * number("CKPrice")).round(2).toVariant());
}

void TfrmCKAllCheck::suibtCreateGoodsClick()
{
    if (!bSave->isEnabled() || !dtsMain->isActive() || !dtsDetail->isActive())
        return;
    const QString storeNo = dtsMain->value(QStringLiteral("StoreNo")).toString().trimmed();
    if (storeNo.isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + AllCheckT("盘点仓库") + QStringLiteral("】") + AllCheckT("不能为空"));
        return;
    }
    {
        FieldSignalHold hold(*dtsDetail);
        ControlsDisabled off(*dtsDetail);
        dtsDetail->checkBrowseMode();
        // Reset before the read, so the counter stays at 0 if FillWholeCountLines throws instead
        // of keeping the number from the earlier lines.
        intSeria = 0;
        try {
            intSeria = FillWholeCountLines(CurrentSession().db, storeNo, *dtsDetail, 1);
        } catch (const DbError& e) {
            AllCheckShowReadFailure(e);
        }
    }
    // Runs after a failed read too, so the footer and the record count match whatever lines are
    // there.
    SetFooterSums();
    UpdateRecordCount();
}

void TfrmCKAllCheck::suibtDistrCheckClick()
{
    const QString number = shownOrderNo();
    // A document being added is not stored: no count entry can name it yet.
    if (number.isEmpty() || toolbarKind() == 1) {
        ShowInfoBox(AllCheckT("空单不能进行盘点数据的汇总") + QStringLiteral("！"));
        return;
    }
    // Mode 1 only shows the findings. The result is not needed, since nothing follows the
    // summation here.
    SumCountEntries(number, 1);
}

// Returns true when the count may go on to the audit: either nothing suspicious was found or the
// operator pressed OK. It returns false when the document cannot be read, when the summation
// refuses or when the operator declines. Mode 2 comes from the audit and adds the request to
// confirm.
bool TfrmCKAllCheck::SumCountEntries(const QString& orderNo, int mode)
{
    // Browsing: the stored lines are summed. Editing keeps what the window holds
    // (the lines are never typed, so they are the stored ones).
    if (toolbarKind() == 3) {
        // ReloadBill opens the document named in strMTableIDValue, so the number has to be set
        // first.
        strMTableIDValue = orderNo;
        ReloadBill();
    }
    if (!dtsMain->isActive() || dtsMain->isEmpty() || !dtsDetail->isActive())
        return false;
    WholeCountSummary summary;
    {
        // The summation goes through many lines; without the hold each counted quantity would run
        // DetailValueChange, and the grid would follow every step.
        FieldSignalHold hold(*dtsDetail);
        ControlsDisabled off(*dtsDetail);
        try {
            summary = ::SumCountEntries(CurrentSession().db, orderNo,
                                        dtsMain->value(QStringLiteral("StoreNo")).toString().trimmed(), *dtsDetail);
        } catch (const DbError& e) {
            AllCheckShowReadFailure(e);
            return false;
        }
    }
    // Finds the highest serial number in use, so lines numbered 1, 2 and 7 give 7 and an empty
    // list gives 0. Counting the lines would give 3 and could lead to a number used twice.
    int highest = 0;
    for (int r = 0; r < dtsDetail->recordCount(); ++r)
        highest = std::max(highest, dtsDetail->valueAt(r, dtsDetail->fieldIndex(QStringLiteral("SerialNo"))).toInt());
    intSeria = highest;
    SetFooterSums();
    UpdateRecordCount();
    // Checked after the counter and the footer are refreshed, so these agree with the lines even
    // when the summation refuses.
    if (!summary.ok()) {
        ShowInfoBox(summary.refusal);
        return false;
    }
    // With both lists empty there is nothing to confirm, so the audit goes on without a box.
    if (summary.missed.isEmpty() && summary.excess.isEmpty())
        return true;
    TfrmAllCheckMsg dialog(this);
    dialog.setContents(dtsMain->value(QStringLiteral("StoreName")).toString(), WholeCountListText(summary.missed),
                       WholeCountListText(summary.excess), mode == 2);
    return runCheckMessage(dialog);
}

// ---------------------------------------------------------------- save, audit

void TfrmCKAllCheck::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    // Only the first failed check is reported, and the focus goes to the control that belongs to
    // it. A document needs a date and at least one filled line.
    errorText.clear();
    if (!master.hasField(QStringLiteral("OrderDate")) || master.value(QStringLiteral("OrderDate")).isNull())
        RefuseBill(AllCheckT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (FilledLineCount(detail, BlankLineField()) == 0)
        RefuseBill(AllCheckT("单据明细不能为空！"), dbgDetail, errorText);
}

void TfrmCKAllCheck::PrepareSave()
{
    try {
        // The time is read before the field is written, so if the query throws, BeginTime keeps
        // its former value and the preparation goes on after the message.
        setMasterField(QStringLiteral("BeginTime"), StockTakingTimeText(CurrentSession().db));
    } catch (const DbError& e) {
        AllCheckShowReadFailure(e);
    }
    // The total is worked out from the lines at this moment, so the header cannot keep a sum from
    // before the last summation.
    setMasterField(QStringLiteral("Amount"), WholeCountAmount(*dtsDetail).toVariant());
}

void TfrmCKAllCheck::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText.clear();
    const QString number = shownOrderNo();
    QVariant stored;
    if (!number.isEmpty()) {
        try {
            // Asks the database instead of the window, because another workstation may have
            // audited the document since it was opened here.
            stored = ScalarQuery(CurrentSession().db,
                                 QStringLiteral("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?"),
                                 {number});
        } catch (const DbError& e) {
            AllCheckShowReadFailure(e);
            errorText = e.message();
            return;
        }
    }
    // An invalid value means that no stored document stands behind the window, for example because
    // the number is empty; 1 means audited already. The two cases get different messages.
    if (!stored.isValid() || stored.toInt() == 1) {
        errorText = stored.isValid() ? AllCheckT("该单已审核，不能再次审核。") : AllCheckT("空单不能审核！");
        ShowInfoBox(errorText);
        return;
    }
    // The summation said why in its own box, or the operator did not confirm.
    if (!SumCountEntries(number, 2)) {
        errorText = AllCheckT("检查有错，停止审核。");
        return;
    }
    // Works on the data sets that SumCountEntries has just refilled, so the two calls must stay in
    // this order.
    const PostingResult r = AuditWholeStockTaking(CurrentSession(), *dtsMain, *dtsDetail);
    if (!r.ok) {
        ShowErrorBox(r.text);
        errorText = r.text;
    }
    // Reloads after a failure as well as after success, so the window shows the state that is
    // really stored.
    strMTableIDValue = number;
    ReloadBill();
}

void TfrmCKAllCheck::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // No red reversal: the command changes nothing.
    errorText.clear();
}

void TfrmCKAllCheck::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

// ---------------------------------------------------------------- registration

namespace {

// One factory for both count windows: each is created for its owner and given the number of the
// document to open before it is returned.
template <class Window>
void AllCheckRegister(const char* className)
{
    RegisterWindowFactory(QLatin1String(className), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new Window(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}

} // namespace

void InstallWholeCheckWindows()
{
    // The pickers are registered together with the windows, so a single call makes both available.
    RegisterWholeCheckPickers();
    AllCheckRegister<TfrmCKAllCheck>("TfrmCKAllCheck");
    AllCheckRegister<TfrmCKInputCheck>("TfrmCKInputCheck");
}
