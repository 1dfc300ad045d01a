/*
 * Builds three editing dialogs on TfrmRootSet, each binding its inputs to the row in dtsBaseInfo
 * and checking that row in CheckInput before a save. The first two leave the saving to the base
 * class. The top-up editor takes over the save button: it looks a card up, copies the card's code
 * and balance into the row and hands the values to TopUpService, after which its own pending row
 * is dropped. When a card is picked the order is ensureEditing, setValue, loadControls,
 * showAmounts, since each step works on what the one before it left.
 */
#include "CounterMasterEdits.h"

#include "BaseData.h"
#include "Buttons.h"
#include "DataRoutines.h"
#include "CounterEdits.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "countersales/TopUpService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// "【" + caption + "】" + text (+ tail), each Chinese piece translated by itself.
QString captionHint(const char* caption, const char* text, const QString& tail = {})
{
    // The tail is appended as it stands, without translation. Before translation, 折扣率 with 必须大于0
    // and the tail ！ gives 【折扣率】必须大于0！
    return QStringLiteral("【") + TranslateText(QString::fromUtf8(caption)) + QStringLiteral("】")
           + TranslateText(QString::fromUtf8(text)) + tail;
}

// The parent owns the new widget, so nothing here deletes it. Callers pass the name of the member
// that receives the pointer as the object name.
template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A closed set, a set without rows and a missing field all give an empty string, just like a blank
// value. Blanks at both ends are cut, so a field holding only spaces counts as empty in
// refuseEmpty too.
QString fieldText(const DataSet* ds, const QString& field)
{
    if (!ds->isActive() || ds->isEmpty() || !ds->hasField(field))
        return {};
    return ds->value(field).toString().trimmed();
}

// Refuses when the field is empty: the hint and the focus on its input.
bool refuseEmpty(const DataSet* ds, const QString& field, const char* caption, QWidget* input, const QString& tail = {})
{
    if (!fieldText(ds, field).isEmpty())
        return false;
    // Reached only for an empty field; the true returned below means "refused", so CheckInput must
    // turn it into false.
    ShowInfoBox(captionHint(caption, "不能为空", tail));
    input->setFocus();
    return true;
}

} // namespace

// ---------------------------------------------------------------- counter groups

TfrmShopTemEdit::TfrmShopTemEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmShopTemEdit"), owner)
{
    setWindowTitle(QStringLiteral("柜组资料编辑"));
    strModuleCName = QStringLiteral("柜组资料编辑");
    intCodeWidth = 0;
    dtsShop = new DataSet(this);
    auto* form = new QFormLayout(pnlBody);
    edtShopTemCode = named<QLineEdit>(pnlBody, "edtShopTemCode");
    edtShopTemName = named<QLineEdit>(pnlBody, "edtShopTemName");
    cmbShop = named<QComboBox>(pnlBody, "cmbShop");
    form->addRow(QStringLiteral("柜组编号"), edtShopTemCode);
    form->addRow(QStringLiteral("柜组名称"), edtShopTemName);
    form->addRow(QStringLiteral("所属店"), cmbShop);
    bindField(edtShopTemCode, QStringLiteral("ShopTemCode"));
    bindField(edtShopTemName, QStringLiteral("ShopTemName"));
    bindField(cmbShop, QStringLiteral("ShopNo"));
}

void TfrmShopTemEdit::IniForm()
{
    // Closed first so that each call reads the shops afresh. If the query fails, the error is
    // shown and the dialog still goes on to the base IniForm.
    dtsShop->close();
    try {
        dtsShop->open(DMFM->PADOConnetion1, QStringLiteral("select ShopNo, ShopNAme from QTShop order by ShopCode, ShopNo"));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // Filled before the base IniForm runs, so the combo already has its shops by then.
    FillComboFromDataSet(cmbShop, *dtsShop, QStringLiteral("ShopNo"), QStringLiteral("ShopNAme"), true);
    TfrmRootSet::IniForm();
}

bool TfrmShopTemEdit::CheckInput()
{
    // The || chain stops at the first empty field, so the operator gets one message at a time, in
    // the order code, name, shop. The base check runs only once all three are filled.
    if (refuseEmpty(dtsBaseInfo, QStringLiteral("ShopTemCode"), "柜组编号", edtShopTemCode)
        || refuseEmpty(dtsBaseInfo, QStringLiteral("ShopTemName"), "柜组名称", edtShopTemName)
        || refuseEmpty(dtsBaseInfo, QStringLiteral("ShopNo"), "所属店", cmbShop))
        return false;
    return TfrmRootSet::CheckInput();
}

// ---------------------------------------------------------------- points bands

TfrmCardDiscountEdit::TfrmCardDiscountEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmCardDiscountEdit"), owner)
{
    setWindowTitle(QStringLiteral("累计积分折扣编辑"));
    strModuleCName = QStringLiteral("累计积分折扣编辑");
    intCodeWidth = 0;
    auto* form = new QFormLayout(pnlBody);
    edtDownAmount = named<QLineEdit>(pnlBody, "edtDownAmount");
    edtUpAmount = named<QLineEdit>(pnlBody, "edtUpAmount");
    edtDiscount = named<QLineEdit>(pnlBody, "edtDiscount");
    form->addRow(QStringLiteral("积分下限"), edtDownAmount);
    form->addRow(QStringLiteral("积分上限"), edtUpAmount);
    form->addRow(QStringLiteral("折扣率(%)"), edtDiscount);
    for (QLineEdit* e : {edtDownAmount, edtUpAmount, edtDiscount})
        e->setAlignment(Qt::AlignRight);
    BindDecimalEdit(this, edtDownAmount, QStringLiteral("DownAmount"));
    BindDecimalEdit(this, edtUpAmount, QStringLiteral("UpAmount"));
    BindDecimalEdit(this, edtDiscount, QStringLiteral("Discount"));
}

bool TfrmCardDiscountEdit::CheckInput()
{
    const QString bang = QStringLiteral("！");
    // These checks come before the comparison below, so Discount is known to hold some text when
    // it is converted to a Decimal.
    if (refuseEmpty(dtsBaseInfo, QStringLiteral("DownAmount"), "积分下限", edtDownAmount, bang)
        || refuseEmpty(dtsBaseInfo, QStringLiteral("UpAmount"), "积分上限", edtUpAmount, bang)
        || refuseEmpty(dtsBaseInfo, QStringLiteral("Discount"), "折扣率", edtDiscount, bang))
        return false;
    // Zero is refused as well as negative values: 0 and -5 stop here, 0.5 goes on to the base
    // check.
    if (Decimal::fromVariant(dtsBaseInfo->value(QStringLiteral("Discount"))) <= Decimal(0)) {
        ShowInfoBox(captionHint("折扣率", "必须大于0", bang));
        edtDiscount->setFocus();
        return false;
    }
    return TfrmRootSet::CheckInput();
}

// ---------------------------------------------------------------- top-ups

TfrmAddCardAmountEdit::TfrmAddCardAmountEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmAddCardAmountEdit"), owner)
{
    setWindowTitle(QStringLiteral("储值卡充值编辑"));
    strModuleCName = QStringLiteral("储值卡充值编辑");
    intCodeWidth = 0;
    auto* form = new QFormLayout(pnlBody);
    edtCardsCode = named<QLineEdit>(pnlBody, "edtCardsCode");
    btCard = NewButton(pnlBody, "btCard", QStringLiteral("......."));
    auto* cardRow = new QHBoxLayout;
    // Stretch 1 gives the spare width to the card code; the button keeps its own size.
    cardRow->addWidget(edtCardsCode, 1);
    cardRow->addWidget(btCard);
    edtEndAmount = named<QLineEdit>(pnlBody, "edtEndAmount");
    edtAmount = named<QLineEdit>(pnlBody, "edtAmount");
    dtpAddDate = named<QDateTimeEdit>(pnlBody, "dtpAddDate");
    dtpAddDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtOperator = named<QLineEdit>(pnlBody, "edtOperator");
    form->addRow(QStringLiteral("卡号"), cardRow);
    form->addRow(QStringLiteral("上次卡余额"), edtEndAmount);
    form->addRow(QStringLiteral("充值金额"), edtAmount);
    form->addRow(QStringLiteral("充值日期"), dtpAddDate);
    form->addRow(QStringLiteral("经手人"), edtOperator);
    edtEndAmount->setAlignment(Qt::AlignRight);
    edtAmount->setAlignment(Qt::AlignRight);
    bindField(edtCardsCode, QStringLiteral("CardsCode"));
    BindDecimalEdit(this, edtEndAmount, QStringLiteral("EndAmount"));
    BindDecimalEdit(this, edtAmount, QStringLiteral("Amount"));
    bindField(dtpAddDate, QStringLiteral("AddDate"));
    bindField(edtOperator, QStringLiteral("Operator"));
    // Read only: the balance comes from the card, date and operator from the top-up.
    edtEndAmount->setReadOnly(true);
    dtpAddDate->setReadOnly(true);
    edtOperator->setReadOnly(true);
    connect(btCard, &QPushButton::clicked, this, &TfrmAddCardAmountEdit::btCardClick);
    connect(edtCardsCode, &QLineEdit::returnPressed, this, &TfrmAddCardAmountEdit::btCardClick);
    // Enter emits returnPressed first and editingFinished after it. btCardClick clears the
    // modified mark, so the test below fails the second time and the card is looked up once.
    connect(edtCardsCode, &QLineEdit::editingFinished, this, [this] {
        // Leaving the input with text in it looks the card up (Enter did already).
        if (intEdit != 3 && !edtCardsCode->text().trimmed().isEmpty() && edtCardsCode->isModified()) {
            // Cleared before the lookup, so that another editingFinished arriving while pickCard
            // runs does not start a second one.
            edtCardsCode->setModified(false);
            pickCard(edtCardsCode->text().trimmed());
        }
    });
    // The save goes through the top-up service, not the plain row write.
    disconnect(suibtSave, &QPushButton::clicked, nullptr, nullptr);
    // Must come after the disconnect above, which removes every receiver of this button's clicked
    // signal and would take this one with it.
    connect(suibtSave, &QPushButton::clicked, this, &TfrmAddCardAmountEdit::saveTopUp);
}

void TfrmAddCardAmountEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // Mode 1 is a new top-up. An existing one keeps its stored date and operator.
    if (intEdit == 1 && dtsBaseInfo->isActive()) {
        ensureEditing();
        // A valid date with a null QTime gives midnight, so only the day is recorded.
        dtsBaseInfo->setValue(QStringLiteral("AddDate"), QDateTime(QDate::currentDate(), QTime()));
        dtsBaseInfo->setValue(QStringLiteral("Operator"), GOperatorName);
        loadControls();
    }
    // Comes after the controls are loaded, because it reformats the text already standing in the
    // inputs.
    showAmounts();
    edtCardsCode->setFocus();
}

void TfrmAddCardAmountEdit::showAmounts()
{
    // Money shows with its two decimals, as the lists show it.
    for (QLineEdit* e : {edtEndAmount, edtAmount}) {
        // Text that does not parse, or is empty, is left alone: 12.5 becomes 12.50, while a blank
        // input stays blank instead of turning into a zero.
        bool ok = false;
        const Decimal d = Decimal::fromString(e->text().trimmed(), &ok);
        if (ok && !e->text().trimmed().isEmpty())
            e->setText(d.toString(2));
    }
}

void TfrmAddCardAmountEdit::btCardClick()
{
    // Mode 3 allows no changes; the same test guards the editingFinished handler and saveTopUp.
    if (intEdit == 3)
        return;
    edtCardsCode->setModified(false);
    pickCard(edtCardsCode->text().trimmed());
}

void TfrmAddCardAmountEdit::pickCard(const QString& typed)
{
    DataSet card;
    // The search is limited to cards of type 储值卡. The answer lands in the local set card, and
    // found alone is not relied on: the set must also be open and hold a row.
    const bool found = FindOrPickCard(QStringLiteral("CardsCode"), typed, QStringLiteral("CardType='储值卡'"), card);
    ensureEditing();
    if (found && card.isActive() && !card.isEmpty()) {
        dtsBaseInfo->setValue(QStringLiteral("CardsCode"), card.value(QStringLiteral("CardsCode")));
        // The card's Amount is its balance and goes to EndAmount. The row's own Amount is the sum
        // being added and is not touched here.
        dtsBaseInfo->setValue(QStringLiteral("EndAmount"), card.value(QStringLiteral("Amount")));
    } else {
        // Without a card both fields are emptied together, so an old balance never stays beside a
        // code that was not found. CheckInput then refuses the save for the missing CardsCode.
        dtsBaseInfo->setValue(QStringLiteral("CardsCode"), QVariant());
        dtsBaseInfo->setValue(QStringLiteral("EndAmount"), QVariant());
    }
    loadControls();
    showAmounts();
}

bool TfrmAddCardAmountEdit::CheckInput()
{
    if (refuseEmpty(dtsBaseInfo, QStringLiteral("CardsCode"), "卡号", edtCardsCode)
        || refuseEmpty(dtsBaseInfo, QStringLiteral("Amount"), "充值金额", edtAmount))
        return false;
    // Ends in CheckNumberInput, where the other two editors here call the base CheckInput.
    return CheckNumberInput();
}

void TfrmAddCardAmountEdit::saveTopUp()
{
    if (intEdit == 3 || !CheckInput())
        return;
    TopUp t;
    // An empty number stands for a new top-up; otherwise the key of the edited record is passed
    // on.
    t.addCardNo = intEdit == 1 ? QString() : strKeyValue;
    t.cardsCode = fieldText(dtsBaseInfo, QStringLiteral("CardsCode"));
    t.amount = Decimal::fromVariant(dtsBaseInfo->value(QStringLiteral("Amount")));
    t.addDate = dtsBaseInfo->value(QStringLiteral("AddDate")).toDateTime();
    t.operatorName = dtsBaseInfo->value(QStringLiteral("Operator")).toString();
    const TopUpResult r = TopUpService(CurrentSession()).save(t);
    if (!r.ok) {
        ShowErrorBox(r.text);
        edtCardsCode->setFocus();
        return;   // the row keeps what was typed
    }
    // Stored by the service: the editor's own pending row is dropped, the list reads
    // the stored one.
    strKeyValue = r.addCardNo;
    // Done only after the service has reported success; on failure the return above leaves the
    // pending row as it is for another try.
    dtsBaseInfo->cancel();
    dtsBaseInfo->cancelUpdates();
    SendRefreshList(parentWidget());
    ::WriteUserLog(GOperatorNo, savedLogLine(intEdit == 1) + QLatin1Char(' ') + r.addCardNo);
    ShowInfoBox(r.text);
    // The log line above must be written before this branch, since it still needs to know whether
    // the saved record was new, and intEdit is set to 1 here even after an edit.
    if (suichkContinue->isChecked()) {
        // A new top-up: today, this operator, the card to be chosen.
        intEdit = 1;
        // With the old key left in place, the dialog would go on holding the number of the top-up
        // just saved.
        strKeyValue.clear();
        if (dtsBaseInfo->state() != DataSet::State::Insert)
            dtsBaseInfo->append();
        dtsBaseInfo->setValue(QStringLiteral("AddDate"), QDateTime(QDate::currentDate(), QTime()));
        dtsBaseInfo->setValue(QStringLiteral("Operator"), GOperatorName);
        loadControls();
        edtCardsCode->setFocus();
    } else {
        // The qualified name calls TfrmRootDialog's version directly and passes by any override in
        // a class derived from it.
        TfrmRootDialog::done(QDialog::Accepted);
    }
}
