/*
 * Drives the settlement document window for one trading side, with the captions, control names,
 * partner field and rules of that side taken from side_. The position in suicmbPayType decides
 * most of the behaviour: whether an account is needed, whether lines may write off documents, and
 * what is checked on saving. Lines come in through bPickExecute and PickSettledDocuments,
 * btAutoPayClick spreads the header's amount over them, and SaveBill checks the whole and stores
 * copies of header and lines. Blank lines pad the grid, so they are removed before picking or
 * saving and put back afterwards.
 */
#include "SettlementBill.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "SelectSettleDetail.h"
#include "SqlUtil.h"
#include "posting/DocumentStore.h"
#include "posting/PurchasingPostings.h"
#include "posting/SettlementKinds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

QString SettleBillT(const char* text) { return TranslateText(QString::fromUtf8(text)); }

// Kinds whose lines write off documents.
bool SettleBillSettles(int payType)
{
    return payType == int(PayKind::Payable) || payType == int(PayKind::AdvanceAgainstPayable);
}

QLineEdit* SettleBillEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TfrmSettlementBill::TfrmSettlementBill(const SettlementWindowSide& side, QWidget* parent)
    : TfrmRootOrderBill(QLatin1String(side.moduleNo), parent), side_(side)
{
    const QString module = QLatin1String(side.moduleNo);
    setWindowTitle(QString::fromUtf8(side.caption));
    lblTitle->setText(QString::fromUtf8(side.title));
    setDocumentKind(module);
    // The footer: "合计" under the document number, the sums of the money columns.
    slstFieldNames = {QStringLiteral("PayOrderNo"), QStringLiteral("NeedPayAmount"), QStringLiteral("Amount"),
                      QStringLiteral("RealPayAmount"), QStringLiteral("NowCollated"), QStringLiteral("Adjust")};

    const auto lookup = [this](const char* editName, const char* buttonName, int tag, QLineEdit*& edit,
                               QPushButton*& button) {
        edit = SettleBillEdit(pnlMainFields, editName);
        edit->setProperty(kLookupTagProperty, tag);
        button = NewLookupButton(buttonName, tag);
    };
    // side.names is read by position: edit and button in pairs from 0 to 7, the amount edit at 8
    // and the automatic button at 9.
    lookup(side.names[0], side.names[1], side.partnerTag, partnerEdit_, partnerButton_);
    lookup(side.names[2], side.names[3], DocumentLookups::Department, departmentEdit_, departmentButton_);
    lookup(side.names[4], side.names[5], DocumentLookups::Salesman, employeeEdit_, employeeButton_);
    lookup(side.names[6], side.names[7], DocumentLookups::Account, accountEdit_, accountButton_);
    amountEdit_ = SettleBillEdit(pnlMainFields, side.names[8]);
    amountEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memoEdit_ = SettleBillEdit(pnlMainFields, "suidbMemo");
    suicmbPayType = new QComboBox(pnlMainFields);
    suicmbPayType->setObjectName(QStringLiteral("suicmbPayType"));
    suicmbPayType->addItems(side.kinds);
    // Keeps the untranslated kinds, since IniForm replaces the texts shown.
    suicmbPayType->setProperty("keyItems", side.kinds);
    suicmbPayType->setEnabled(false);
    autoPayButton_ = new QPushButton(QString::fromUtf8(side.autoCaption), pnlMainFields);
    autoPayButton_->setObjectName(QLatin1String(side.names[9]));

    // Relies on the base having given the panel a QGridLayout; the cast does not check it.
    auto* grid = static_cast<QGridLayout*>(pnlMainFields->layout());
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), pnlMainFields); };
    grid->addWidget(label(side.partnerLabel), 0, 0);
    grid->addWidget(EditWithButton(partnerEdit_, partnerButton_), 0, 1);
    grid->addWidget(label("部  门"), 0, 2);
    grid->addWidget(EditWithButton(departmentEdit_, departmentButton_), 0, 3);
    grid->addWidget(label("业务员"), 0, 4);
    grid->addWidget(EditWithButton(employeeEdit_, employeeButton_), 0, 5);
    grid->addWidget(label(side.kindCaption), 1, 0);
    grid->addWidget(suicmbPayType, 1, 1);
    grid->addWidget(label(side.amountCaption), 1, 2);
    auto* amountBox = new QWidget(pnlMainFields);
    auto* amountLayout = new QHBoxLayout(amountBox);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->addWidget(amountEdit_, 1);
    amountLayout->addWidget(autoPayButton_);
    grid->addWidget(amountBox, 1, 3);
    grid->addWidget(label("结算账户"), 1, 4);
    grid->addWidget(EditWithButton(accountEdit_, accountButton_), 1, 5);
    grid->addWidget(label("备   注"), 2, 0);
    // Spans columns 1 to 5, the full width beside its label.
    grid->addWidget(memoEdit_, 2, 1, 1, 5);

    bindField(partnerEdit_, QLatin1String(side.partnerNameField));
    bindField(departmentEdit_, QStringLiteral("DepartmentName"));
    bindField(employeeEdit_, QStringLiteral("EmployeeName"));
    bindField(accountEdit_, QStringLiteral("RePayName"));
    bindField(amountEdit_, QStringLiteral("Amount"));
    bindField(memoEdit_, QStringLiteral("Memo"));

    // "选单" in the tool bar.
    bOtherB->setText(QString::fromUtf8(side.pickCaption));
    // A widget in a QToolBar is shown and hidden through the action that wraps it, so the action
    // belonging to btBB has to be found first.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &TBrimAction::execute, this, &TfrmSettlementBill::bPickExecute);
    connect(autoPayButton_, &QPushButton::clicked, this, &TfrmSettlementBill::btAutoPayClick);
    // Connected after the list is filled, because adding the first items already changes the index
    // and would call PayTypeChange on a window still being built.
    connect(suicmbPayType, &QComboBox::currentIndexChanged, this, &TfrmSettlementBill::PayTypeChange);
}

TfrmSettlementBill::~TfrmSettlementBill() = default;

QString TfrmSettlementBill::sideText(const char* text) const { return SettleBillT(text); }

void TfrmSettlementBill::IniForm()
{
    TfrmRootOrderBill::IniForm();
    // The kinds in the operator's language; the stored value is the position.
    const int at = suicmbPayType->currentIndex();
    // Blocked so that relabelling cannot reach PayTypeChange, which may clear the account and the
    // lines.
    QSignalBlocker block(suicmbPayType);
    for (int i = 0; i < side_.kinds.size(); ++i)
        suicmbPayType->setItemText(i, TranslateText(side_.kinds.at(i)));
    suicmbPayType->setCurrentIndex(at);
}

// The stored kind counts from 1 and the list from 0: the first entry is kind 1, the second kind 2.
// The order of side_.kinds must therefore not change.
int TfrmSettlementBill::payType() const { return suicmbPayType->currentIndex() + 1; }

// The state of the save button serves as the sign that the document is open for changes.
bool TfrmSettlementBill::savingPossible() const { return bSave->isEnabled(); }

void TfrmSettlementBill::HookDetailEvents()
{
    // Settlement lines keep only their arithmetic (Amount = NowCollated + Adjust); the
    // written-off document's store is shown, never looked up.
    TfrmRootOrderBill::HookDetailEvents();
    // Must follow the base call, which binds the handler removed here.
    unbindLineHandler(QStringLiteral("StoreName"));
}

void TfrmSettlementBill::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootOrderBill::initDbGrid(grid, dataNo);
    if (grid != dbgDetail)
        return;
    // The amounts an operator may change on a line.
    QList<TBrimGridColumn> columns = dbgDetail->columns();
    // The columns are edited in a copy, which goes back to the grid only if something in it
    // changed.
    bool changed = false;
    for (TBrimGridColumn& c : columns) {
        for (const char* f : {"NowCollated", "Adjust", "Memo"})
            if (c.fieldName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0 && c.readOnly) {
                c.readOnly = false;
                changed = true;
            }
        // The settled document's stamps: the system's own users read in the operator's
        // language (the administrator, the mobile client, the counter's daily close).
        for (const char* f : {"PDOperator", "PDCheckMan"})
            if (c.fieldName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0 && c.pickList.isEmpty()) {
                // Set only where the column has no list yet, so a list already configured is kept.
                c.pickList = {QStringLiteral("系统管理员"), QStringLiteral("手机端用户"), QStringLiteral("零售收银员")};
                changed = true;
            }
    }
    if (changed)
        dbgDetail->setColumns(columns);
}

// Brings the kind list and the account controls in line with the document just opened.
void TfrmSettlementBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // Without a record or a PayType column the kind falls back to Payable, the first entry.
    const PayKind kind = PayKindOfType(dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("PayType"))
                                           ? dtsMain->fieldByName(QStringLiteral("PayType")).asInteger()
                                           : int(PayKind::Payable));
    {
        // Showing a stored document is not a change of kind; unblocked, PayTypeChange could clear
        // its account and lines while it is loaded for editing.
        QSignalBlocker block(suicmbPayType);
        suicmbPayType->setCurrentIndex(int(kind) - int(PayKind::Payable));
    }
    suicmbPayType->setEnabled(savingPossible());
    // Outside editing the account controls stay as the base class left them.
    if (savingPossible())
        setAccountEnabled(PayKindUsesAccount(kind));
}

void TfrmSettlementBill::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    // The kind is unlocked only when the base call has left the toolbar in state 1.
    if (toolbarKind() != 1)
        return;
    {
        QSignalBlocker block(suicmbPayType);
        // A new document starts with the first kind, for which the account controls are opened
        // below.
        suicmbPayType->setCurrentIndex(0);
    }
    suicmbPayType->setEnabled(true);
    setAccountEnabled(true);
}

void TfrmSettlementBill::bEditExecute()
{
    TfrmRootOrderBill::bEditExecute();
    if (toolbarKind() != 2)
        return;
    suicmbPayType->setEnabled(true);
    // Unlike a new document, an existing one may have a kind without an account, so the controls
    // follow its kind.
    setAccountEnabled(PayKindUsesAccount(PayKindOfType(payType())));
}

void TfrmSettlementBill::bCancelExecute()
{
    TfrmRootOrderBill::bCancelExecute();
    suicmbPayType->setEnabled(false);
}

void TfrmSettlementBill::setAccountEnabled(bool enabled)
{
    accountEdit_->setEnabled(enabled);
    accountButton_->setEnabled(enabled);
}

// Throws away all lines and starts again with blank ones. It does nothing while the lines are
// closed.
void TfrmSettlementBill::reopenLinesEmpty()
{
    if (!dtsDetail->isActive())
        return;
    ControlsDisabled hold(*dtsDetail);
    // Drops a half-typed line first, so that it is not posted while the rows are being cleared.
    dtsDetail->cancel();
    ClearDataSet(*dtsDetail);
    // The line numbering starts over together with the lines.
    intSeria = 0;
    AppendBlankLines(*dtsDetail, kDocumentBlankLines);
}

// Reacts to a choice by the operator. Outside editing it returns at once, so looking at a document
// never alters it.
void TfrmSettlementBill::PayTypeChange(int index)
{
    if (!savingPossible() || !dtsMain->isActive())
        return;
    const int kind = index + 1;
    const bool account = PayKindUsesAccount(PayKindOfType(kind));
    setAccountEnabled(account);
    if (!account) {
        // A kind without an account must not keep the one chosen before, so its type, number and
        // name are all emptied.
        setMasterField(QStringLiteral("RePayType"), QVariant());
        setMasterField(QStringLiteral("BankNo"), QVariant());
        // The name is cleared with the header's field signals held, so no handler answers to it;
        // loadControls then refreshes the bound edits.
        FieldSignalHold hold(*dtsMain);
        setMasterField(QStringLiteral("RePayName"), QVariant());
        loadControls();
    }
    // Kinds that write off nothing lose their lines at once. Changing back does not restore them;
    // they have to be picked again.
    if (!SettleBillSettles(kind))
        reopenLinesEmpty();
}

// Checks that picking makes sense, clears the padding, lets the operator pick and pads the lines
// again.
void TfrmSettlementBill::bPickExecute()
{
    if (dbgDetail->isReadOnly() || !dtsDetail->isActive()) {
        // An empty text means this side stays silent. The pointer itself is read, so it must not
        // be null.
        if (*side_.notEditingText)
            ShowErrorBox(sideText(side_.notEditingText));
        return;
    }
    // On a side with quietForAdvance the second kind is left without a message; otherwise it falls
    // to the test below.
    if (side_.quietForAdvance && payType() == 2)
        return;
    if (!SettleBillSettles(payType())) {
        ShowInfoBox(sideText(side_.notSettlingText));
        return;
    }
    const QString partner = dtsMain->isActive() && !dtsMain->isEmpty()
                                ? dtsMain->value(QLatin1String(side_.partnerNoField)).toString().trimmed()
                                : QString();
    // An empty partner would make the picker list the documents of every partner, so one must be
    // chosen first.
    if (partner.isEmpty()) {
        ShowInfoBox(SettleBillT("请选择") + QStringLiteral("【") + sideText(side_.partnerCaption) + QStringLiteral("】"));
        return;
    }
    ControlsDisabled hold(*dtsDetail);
    // A line still being typed is posted before rows are removed. Taking the blank rows out lets
    // the picked ones follow directly on the filled ones.
    dtsDetail->checkBrowseMode();
    DeleteEmptyRows(*dtsDetail, QStringLiteral("PayOrderNo"));
    // Numbering goes on from the highest number among the lines that remain.
    intSeria = MaxIntInDataSet(*dtsDetail, QStringLiteral("SerialNo"));
    PickSettledDocuments(partner);
    // Runs also when nothing was picked or the picker could not open, so the grid gets its blank
    // rows back in each case.
    FillBlankRows(*dtsDetail, 20);
}

// Collects the operator's choice in a temporary data set and copies it into the lines, leaving out
// documents already there.
void TfrmSettlementBill::PickSettledDocuments(const QString& partnerNo)
{
    DataSet picked;
    try {
        // A condition that is never true opens the line statement without rows, which gives picked
        // the columns of the lines and no data.
        picked.open(DMFM->PADOConnetion1, ModuleStatementWhere(strDSql, QStringLiteral("1=2")));
    } catch (const DbError&) {
        ShowErrorBox(SettleBillT("SQL语句存在语法错误"));
        return;
    }
    const std::unique_ptr<TfrmSelectSettleDetail> dialog = newPicker(partnerNo);
    // The dialog only points to picked. It is declared after picked and so is destroyed before it.
    dialog->dtsReturn = &picked;
    dialog->strWhere = TfrmSelectSettleDetail::openDocumentsCondition();
    // The dialog's result is not needed: its rows are added only by the choose step, so leaving it
    // otherwise keeps picked empty and the loop below does nothing.
    ShowModal(dialog.get());

    const int payField = dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
    for (int r = 0; r < picked.recordCount(); ++r) {
        const QString no = picked.valueAt(r, picked.fieldIndex(QStringLiteral("PayOrderNo"))).toString();
        bool taken = false;
        // Compares with all lines present by now, including those added earlier in this loop, so a
        // number that comes twice is taken once. Each refusal shows its own message, and the loop
        // goes on with the next document.
        for (int l = 0; l < dtsDetail->recordCount() && !taken; ++l)
            taken = dtsDetail->valueAt(l, payField).toString() == no;
        if (taken) {
            ShowInfoBox(SettleBillT("单据") + QStringLiteral("《") + no + QStringLiteral("》") + SettleBillT("已被选过")
                        + QStringLiteral("！"));
            continue;
        }
        dtsDetail->append();
        for (const char* f : {"PayOrderNo", "PDOrderDate", "PDRelateOrderNo", "CollateType", "StoreName", "PDOperator",
                              "PDCheckMan", "PDCheckDate", "PDDptNAme", "PDEployName", "NeedPayAmount", "RealPayAmount",
                              "NowCollated", "TableType"}) {
            const QString field = QLatin1String(f);
            // Copies a field only when both sides have it, so a line statement without one of
            // these columns still works.
            if (dtsDetail->hasField(field) && picked.hasField(field))
                dtsDetail->setValue(field, picked.valueAt(r, picked.fieldIndex(field)));
        }
        // With no adjustment yet, Amount equals NowCollated: an open 300 gives NowCollated 300,
        // Adjust 0 and Amount 300.
        dtsDetail->setValue(QStringLiteral("Adjust"), 0);
        const Decimal now = Decimal::fromVariant(dtsDetail->value(QStringLiteral("NowCollated")));
        dtsDetail->setValue(QStringLiteral("Amount"), now.toVariant());
        dtsDetail->post();
    }
}

// Spreads the header's amount over the lines. It returns without a message for the second kind,
// for read-only lines and when either data set is closed.
void TfrmSettlementBill::btAutoPayClick()
{
    if (payType() == 2 || dbgDetail->isReadOnly() || !dtsMain->isActive() || !dtsDetail->isActive())
        return;
    // Posts the header first, so that an amount just entered in it is the one read below.
    dtsMain->checkBrowseMode();
    const Decimal amount = Decimal::fromVariant(dtsMain->value(QStringLiteral("Amount")));
    if (amount.isZero()) {
        ShowErrorBox(SettleBillT("请输入") + QStringLiteral("【") + sideText(side_.amountCaption) + QStringLiteral("】"));
        amountEdit_->setFocus();
        return;
    }
    {
        ControlsDisabled hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        QVector<PayableLine> lines;
        const int payField = dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
        const int needField = dtsDetail->fieldIndex(QStringLiteral("NeedPayAmount"));
        const int realField = dtsDetail->fieldIndex(QStringLiteral("RealPayAmount"));
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            PayableLine l;
            // Blank rows go in as well, marked as having no document. That keeps position r in the
            // result the same as row r in the data set.
            l.hasDocument = !dtsDetail->valueAt(r, payField).toString().trimmed().isEmpty();
            l.needPay = Decimal::fromVariant(dtsDetail->valueAt(r, needField));
            l.realPay = Decimal::fromVariant(dtsDetail->valueAt(r, realField));
            lines << l;
        }
        const AutoPayResult result = AutoPayAllocation(amount, lines);
        for (int r = 0; r < dtsDetail->recordCount() && r < result.nowCollated.size(); ++r) {
            // No value means the allocation leaves this line alone, and what it held before stays.
            if (!result.nowCollated.at(r))
                continue;
            dtsDetail->setRecNo(r);
            dtsDetail->edit();
            dtsDetail->setValue(QStringLiteral("NowCollated"), result.nowCollated.at(r)->toVariant());
            const Decimal adjust = Decimal::fromVariant(dtsDetail->value(QStringLiteral("Adjust")));
            // An adjustment already entered is kept and added in: 200 allocated with an adjustment
            // of -5 gives an Amount of 195.
            dtsDetail->setValue(QStringLiteral("Amount"), (*result.nowCollated.at(r) + adjust).toVariant());
            dtsDetail->post();
        }
        // The loop moved the current record, so it is set back to the first line.
        if (dtsDetail->recordCount() > 0)
            dtsDetail->setRecNo(0);
    }
}

// Checks the header, then the lines, and stops at the first fault. The refusal is shown here,
// returned in errorText and the focus goes to the control concerned, so a caller must not show the
// text again.
void TfrmSettlementBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto refuse = [&errorText](const QString& text, QWidget* focus) {
        errorText = text;
        ShowErrorBox(text);
        if (focus)
            focus->setFocus();
    };
    // A column missing from the data set counts as empty too.
    auto empty = [&master](const QString& f) {
        return !master.hasField(f) || master.value(f).toString().trimmed().isEmpty();
    };
    auto notEmpty = [](const char* caption) {
        return QStringLiteral("【") + SettleBillT(caption) + QStringLiteral("】") + SettleBillT("不能为空") + QStringLiteral("！");
    };
    const int kind = payType();
    if (empty(QStringLiteral("OrderDate")))
        return refuse(SettleBillT("开单日期不能为空！"), dbOrderDate);
    if (empty(QLatin1String(side_.partnerNoField)))
        return refuse(notEmpty(side_.partnerCaption), partnerEdit_);
    if (suicmbPayType->currentText().trimmed().isEmpty())
        return refuse(notEmpty(side_.kindCaption), suicmbPayType);
    // Reads the edit and not the data set, and only for kinds that use an account.
    if (PayKindUsesAccount(PayKindOfType(kind)) && accountEdit_->text().trimmed().isEmpty())
        return refuse(notEmpty("结算帐户"), accountEdit_);
    if (empty(QStringLiteral("Amount")))
        return refuse(notEmpty(side_.amountCaption), amountEdit_);
    // The other kinds are stored without lines, so the header checks are enough for them.
    if (!SettleBillSettles(kind))
        return;
    QVector<Decimal> amounts;
    const int payField = detail.fieldIndex(QStringLiteral("PayOrderNo"));
    for (int r = 0; detail.isActive() && r < detail.recordCount(); ++r) {
        const QString no = detail.valueAt(r, payField).toString().trimmed();
        // Padding rows carry no document number and are passed over.
        if (no.isEmpty())
            continue;
        const int type = detail.valueAt(r, detail.fieldIndex(QStringLiteral("TableType"))).toInt();
        // The side decides which TableType it may settle; the document number goes into the
        // refusal so that the operator can find the line.
        const QString wrongType = SettlementLineTypeRefusal(side_.side, type, no);
        if (!wrongType.isEmpty())
            return refuse(wrongType, dbgDetail);
        amounts << Decimal::fromVariant(detail.valueAt(r, detail.fieldIndex(QStringLiteral("Amount"))));
    }
    // Reached with an empty list when every row was blank.
    if (amounts.isEmpty())
        return refuse(SettleBillT("单据明细不能为空！"), dbgDetail);
    // The header's amount is judged against the Amounts of the lines, which include their
    // adjustments.
    const QString total = SettlementTotalRefusal(side_.side, kind,
                                                 Decimal::fromVariant(master.value(QStringLiteral("Amount"))), amounts);
    if (!total.isEmpty())
        refuse(total, amountEdit_);
}

// Completes the header from the lines, validates, stores and reloads. On a failure the window
// stays in editing with the operator's input.
void TfrmSettlementBill::SaveBill(int, QString& errorText)
{
    errorText.clear();
    if (!dtsMain->isActive())
        return;
    QString saved;
    // False only when ValidateBill has already shown its message. It starts as true so that an
    // error thrown before or during validation is still shown below.
    bool validated = true;
    QString failedField;   // the field a refused value is in, and its line (0: the header)
    int failedLine = 0;
    {
        ControlsDisabled hold(*dtsDetail);
        try {
            dtsDetail->checkBrowseMode();
            if (dtsMain->state() == DataSet::State::Browse)
                dtsMain->edit();
            dtsMain->setValue(QStringLiteral("PayType"), payType());
            // Must come before the sum and the record count, so that RecordCount counts the
            // document lines and not the padding.
            DeleteEmptyRows(*dtsDetail, QStringLiteral("PayOrderNo"));
            Decimal adjust;
            const int adjustField = dtsDetail->fieldIndex(QStringLiteral("Adjust"));
            for (int r = 0; r < dtsDetail->recordCount(); ++r)
                adjust += Decimal::fromVariant(dtsDetail->valueAt(r, adjustField));
            // The header carries the sum of the line adjustments: 5 and -2 give 3.
            dtsMain->setValue(QStringLiteral("TAdjustAmount"), adjust.toVariant());
            if (dtsMain->hasField(QStringLiteral("RecordCount")))
                dtsMain->setValue(QStringLiteral("RecordCount"), dtsDetail->recordCount());
            dtsMain->post();
            ValidateBill(*dtsMain, *dtsDetail, errorText);
            validated = errorText.isEmpty();
            if (validated) {
                // The store gets copies, so clearing the lines of a kind that keeps none does not
                // touch those in the window.
                DataSet header, lines;
                header.cloneFrom(*dtsMain);
                header.setRecNo(dtsMain->recNo());
                lines.cloneFrom(*dtsDetail);
                // Only the settling kinds keep lines.
                if (!SettleBillSettles(payType()))
                    ClearDataSet(lines);
                const StoreResult r = DocumentStore(CurrentSession(), *kind_).save(header, lines, intEdit == 1);
                if (r.ok) {
                    saved = r.orderNo;
                } else {
                    errorText = r.text;
                    failedField = r.field;
                    failedLine = r.line;
                }
            }
        } catch (const DataSetError& e) {
            errorText = e.text();
        }
        // Runs after success, refusal and DataSetError alike, because the blank rows were removed
        // above.
        PadBlankLines();
    }
    if (!errorText.isEmpty()) {
        if (validated)
            ShowErrorBox(errorText);
        // The header was posted before the checks, so it is put back into edit for the operator to
        // go on correcting.
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        if (!failedField.isEmpty())
            focusRefusedValue(failedField, failedLine);
        return;
    }
    // The number comes from the store's answer and becomes the window's document key before the
    // reload.
    strMTableIDValue = saved;
    SetsuiToolar(3);
    ReloadBill();
}

void TfrmSettlementBill::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

// The data sets passed in are not used here or in the two methods below; the base class's posting
// step supplies the text that goes back to the caller.
void TfrmSettlementBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmSettlementBill::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = RedDocument();
}

void TfrmSettlementBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

void TfrmSettlementBill::bQueryExecute() { OpenPickedDocument(); }
