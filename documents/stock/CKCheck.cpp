/*
 * Lets the operator count one store line by line and post what differs from the books. Putting a
 * goods on a line fetches its book quantity, and every change of goods, unit or count then hands
 * the line to the shared stock-taking routines, which fill in the computed fields. Once a line is
 * posted it is compared with the others, so that a goods entered twice is settled at once. The
 * audit saves, rereads, asks for the method and only then calls the posting service, so it works
 * on stored data and not on what is merely on the screen.
 */
#include "CKCheck.h"

#include "BaseData.h"
#include "CheckDialogs.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "SelectUnit.h"
#include "StockTakingPickers.h"
#include "WindowHandOver.h"
#include "posting/StockTaking.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {

QString CKCheckT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

bool CKCheckIs(const QString& field, const char* name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmCKCheck::TfrmCKCheck(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKCheck"), parent)
{
    setWindowTitle(QStringLiteral("盘点单（方法一）"));
    lblTitle->setText(QStringLiteral("盘点单（方法一）"));
    maskCost_ = true;
    // Creates the three header boxes. RequireField below needs suidbStoreName, which is null until
    // then, so the order matters.
    PlaceCountStoreAndTimes(suidbStoreName, suidbBeginTime, suidbEndTime);
    PlaceStaffAndMemo(1, 5);
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
    removeRedFromMenu();
}

void TfrmCKCheck::removeRedFromMenu()
{
    const QString red = QStringLiteral("冲红");
    // Both the Chinese text and its translation are compared, because the menu may already be
    // translated when this runs.
    for (QAction* a : suiOrderMenu->actions())
        if (a->text() == red || a->text() == TranslateText(red))
            a->setVisible(false);
    // A widget placed on a QToolBar is shown and hidden through its action; hiding suitbRed itself
    // would not last.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbRed)
            a->setVisible(false);
}

void TfrmCKCheck::SetsuiToolar(int kind)
{
    // The base sets the whole toolbar and may enable bRed, so it must run before the line that
    // switches it off.
    TfrmStockBill::SetsuiToolar(kind);
    bRed->setEnabled(false);
}

void TfrmCKCheck::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    bRed->setEnabled(false);   // an audited count is taken back by its un-audit
}

// ---------------------------------------------------------------- save, audit

void TfrmCKCheck::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    // An empty refusal means the bill may be saved. Otherwise RefusalFocus picks the control for
    // the same master and detail, so the message and the focus belong together.
    const QString refusal = StockTakingRefusal(master, detail);
    if (!refusal.isEmpty())
        RefuseBill(refusal, RefusalFocus(master, detail), errorText);
}

void TfrmCKCheck::PrepareSave()
{
    // Every save restamps the start and values the differences.
    if (!dtsMain->isActive() || dtsMain->isEmpty())
        return;
    // The header amount is the sum of the lines' CKAmount: lines of 12.50 and -3.00 give 9.50.
    // checkBrowseMode comes first so that a line still being edited is settled before it is added.
    // Without a CKAmount field f is -1, the loop does not run and the amount stays 0.
    Decimal amount;
    if (dtsDetail->isActive()) {
        dtsDetail->checkBrowseMode();
        const int f = dtsDetail->fieldIndex(QStringLiteral("CKAmount"));
        for (int r = 0; f >= 0 && r < dtsDetail->recordCount(); ++r)
            amount += Decimal::fromVariant(dtsDetail->valueAt(r, f));
    }
    setMasterField(QStringLiteral("BeginTime"), StockTakingTimeText(CurrentSession().db));
    setMasterField(QStringLiteral("Amount"), amount.toVariant());
}

void TfrmCKCheck::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText.clear();
    if (!kind_)
        return;
    // Unsaved changes are saved first. If that fails, its error text ends the audit before
    // anything is asked or posted.
    if (bSave->isEnabled()) {
        SaveBill(0, errorText);
        if (!errorText.isEmpty())
            return;
    }
    // The number is read after the save, and the bill is loaded again so that the checks below see
    // the stored CheckFlag.
    const QString number = shownOrderNo();
    if (!number.isEmpty()) {
        strMTableIDValue = number;
        ReloadBill();
    }
    QString refusal;
    if (number.isEmpty() || dtsMain->isEmpty())
        refusal = CKCheckT("空单不能审核！");
    else if (dtsMain->fieldByName(QStringLiteral("CheckFlag")).asInteger() == 1)
        refusal = CKCheckT("该单已审核，不能再次审核。");
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        errorText = refusal;
        return;
    }
    // intEdit is 2 only while the dialog is open; both ways out set it back to 0.
    intEdit = 2;
    TfrmCheckMethod method(this);
    ShowModal(&method);
    if (method.intResult < 0) {
        auditCancelled_ = true;   // nothing happened: no stamp, no log line
        intEdit = 0;
        return;
    }
    intEdit = 0;
    // The dialog's second item (1) is the full count and its first (0) the partial one, so
    // reordering the items there would swap the methods here.
    const StockTakingAudit r = AuditStockTaking(CurrentSession(), *kind_, number,
                                                method.intResult == 1 ? CountMethod::Full : CountMethod::Partial);
    if (!r.ok) {
        ShowErrorBox(r.text);
        errorText = r.text;
    }
    // Runs after a failed audit too, so the window shows what the database holds either way.
    ReloadBill();
}

void TfrmCKCheck::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // A count is taken back by its un-audit, never reversed.
    errorText = CKCheckT("盘点单不能冲红。");
}

void TfrmCKCheck::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    // Without kind_ nothing is posted and the error text comes back empty.
    errorText = kind_ ? PostDocument(PostingAction::UnAudit) : QString();
}

// ---------------------------------------------------------------- lines

void TfrmCKCheck::HookDetailEvents()
{
    TfrmStockBill::HookDetailEvents();
    // The count drives the line; the difference is computed, never typed.
    for (const char* f : {"RealQuantity", "Quantity"})
        if (dtsDetail->hasField(QLatin1String(f)))
            bindLineHandler(QLatin1String(f), LineHandler::Value);
}

void TfrmCKCheck::DetailValueChange(const QString& field)
{
    // RealQuantity and Quantity bypass the base arithmetic, every other field passes through it
    // first. All of them end in StockTakingCountLine, which is told by the flag whether the count
    // itself changed.
    const bool count = CKCheckIs(field, "RealQuantity");
    // The difference is set by the goods entry and by the count below: the general
    // quantity arithmetic would take the unit quantity from it.
    if (!count && !CKCheckIs(field, "Quantity"))
        TfrmStockBill::DetailValueChange(field);
    if (dtsDetail->state() == DataSet::State::Browse)
        return;
    // The routine writes fields of this same line; without the hold those writes would call this
    // handler again.
    FieldSignalHold hold(*dtsDetail);
    StockTakingCountLine(*dtsDetail, count);
}

void TfrmCKCheck::DetailUnitChange(const QString& field)
{
    Q_UNUSED(field);
    if (!dtsDetail->hasField(QStringLiteral("GoodsNo")))
        return;
    const QString goods = dtsDetail->value(QStringLiteral("GoodsNo")).toString().trimmed();
    if (goods.isEmpty())
        return;
    const QSqlDatabase db = CurrentSession().db;
    // The choice can leave the line in browse state, so edit() is called again before the unit's
    // values are written.
    ChooseLineUnit(*dtsDetail, db, this);
    if (dtsDetail->state() == DataSet::State::Browse)
        dtsDetail->edit();
    FieldSignalHold hold(*dtsDetail);
    StockTakingUnitChosen(*dtsDetail, ReadStockTakingUnits(db, goods));
}

void TfrmCKCheck::AfterFillGoodsLine()
{
    const QString store = dtsMain->isActive() && !dtsMain->isEmpty()
                              ? dtsMain->value(QStringLiteral("StoreNo")).toString().trimmed()
                              : QString();
    // The book quantity belongs to a store, so without one the line gets neither book quantity nor
    // count.
    if (store.isEmpty()) {
        ShowInfoBox(CKCheckT("请选择") + QStringLiteral("【") + CKCheckT("盘点仓库！") + QStringLiteral("】"));
        return;
    }
    const QString goods = dtsDetail->value(QStringLiteral("GoodsNo")).toString();
    const Decimal book = GetStockQuantity(CurrentSession().db, store, goods);
    if (dtsDetail->state() == DataSet::State::Browse)
        dtsDetail->edit();
    FieldSignalHold hold(*dtsDetail);
    // The count starts at 0 and not at the book quantity, so the line shows a difference until the
    // goods is really counted.
    dtsDetail->setValue(QStringLiteral("AccountQuantity"), book.toVariant());
    dtsDetail->setValue(QStringLiteral("RealQuantity"), Decimal().toVariant());
    StockTakingCountLine(*dtsDetail, true);
}

void TfrmCKCheck::EditedLinePosted()
{
    const int newer = dtsDetail->recNo();
    const int earlier = StockTakingDuplicateLine(*dtsDetail, newer);
    if (earlier < 0)
        return;
    // A bookmark is kept because deleting the earlier line shifts the row numbers: with the
    // earlier line at 1 and the newer at 4, the newer one ends up at 3.
    const Bookmark newerMark = dtsDetail->bookmark();
    TfrmCKCheckOptions options(this);
    ShowModal(&options);
    if (options.intResult < 0) {
        // Cancelled: the goods stays on its earlier line as it was.
        dtsDetail->deleteRecord();
        // qMin keeps the index inside the shortened list: with 4 rows left, an index of 4 becomes
        // 3.
        dtsDetail->setRecNo(qMin(earlier, dtsDetail->recordCount() - 1));
    } else {
        // Read before the earlier line is deleted, since its count is gone afterwards.
        const QVariant earlierCount = dtsDetail->valueAt(earlier, dtsDetail->fieldIndex(QStringLiteral("RealQuantity")));
        dtsDetail->setRecNo(earlier);
        dtsDetail->deleteRecord();
        dtsDetail->gotoBookmark(newerMark);
        if (options.intResult == 0) {
            // Added up: the newer line counts both, and its difference and value follow.
            dtsDetail->edit();
            // An earlier count of 5 and a new one of 3 give 8; an empty earlier count adds 0. With
            // choice 1 this block is skipped and the newer line simply stands. The write is made
            // without a FieldSignalHold, so that the handler of RealQuantity can recompute the
            // line.
            const Decimal sum = Decimal::fromVariant(dtsDetail->value(QStringLiteral("RealQuantity")))
                                + (earlierCount.isNull() ? Decimal() : Decimal::fromVariant(earlierCount));
            dtsDetail->setValue(QStringLiteral("RealQuantity"), sum.toVariant());
            dtsDetail->post();
        }
    }
    SetFooterSums();
}

// ---------------------------------------------------------------- registration

void InstallStockTakingWindows()
{
    // The number handed over is only stored here; the window is returned without loading anything
    // in this function.
    RegisterWindowFactory(QStringLiteral("TfrmCKCheck"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmCKCheck(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
    RegisterStockTakingPickers();
}
