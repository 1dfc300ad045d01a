/*
 * Provides the editors for member cards, shops, cashiers and operators, with their pickers and
 * registration. Controls are bound to the row in dtsBaseInfo, so typing changes the row, and
 * CheckInput judges it before saving. Passwords and cashier rights are not bound: saveSteps hands
 * over the password separately when the row is written, and writeMore stores the ticked rights
 * after it. IniForm prepares an editor for a record and fills its lists before the base class
 * loads the row; intEdit tells adding (1), changing (2) and viewing (3) apart.
 */
#include "CounterEdits.h"

#include "ListWindows.h"

#include "BaseData.h"
#include "BaseDataInstall.h"
#include "Buttons.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "DataRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A closed or empty data set and an absent column give an invalid QVariant, just as a null would
// read, so checks can ask for a field without testing for a row first.
QVariant rowValue(const DataSet* ds, const QString& field)
{
    if (!ds->isActive() || ds->isEmpty() || !ds->hasField(field))
        return {};
    return ds->value(field);
}

QString rowText(const DataSet* ds, const QString& field)
{
    return rowValue(ds, field).toString();
}

// "【" + caption + "】" + text, each Chinese piece translated by itself.
QString captionHint(const QString& caption, const QString& text)
{
    return QStringLiteral("【") + TranslateText(caption) + QStringLiteral("】") + TranslateText(text);
}

// A row already being changed is left alone, so earlier input is kept. Without a row one is
// appended, otherwise the current one is opened for change.
void startEditing(DataSet* ds)
{
    if (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert)
        return;
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
}

// The shown text stands for the Chinese text in either language.
bool shows(const QString& shown, const QString& chinese)
{
    return shown == chinese || shown == TranslateText(chinese);
}

// A logical column takes two grid columns: column 1 puts the caption in grid column 2 and the
// control in 3. The label is returned so that a caller can hide it together with its control.
QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, control->parentWidget());
    grid->addWidget(label, row, column * 2);
    grid->addWidget(control, row, column * 2 + 1);
    return label;
}

// Creates a control and names it in one step; the name lets findChild and style sheets reach it.
template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// Opens a second record editor in add mode on a table of its own, as the "新增"
// beside a list does; the caller reopens its list afterwards.
void ShowAddEditor(TfrmRootSet* editor, const QString& table, const QString& key, const QString& moduleSql)
{
    QString sql;
    GetModuleSQL(moduleSql, sql);
    editor->strTableName = table;
    editor->strTableKey = key;
    // The editor object is used again on the next click, so key, base values and category of the
    // previous use are cleared here.
    editor->strKeyValue.clear();
    // "1=2" holds for no row: the query delivers the columns without data, and the editor starts
    // blank.
    editor->strBaseSQL = FillCondition(sql, QStringLiteral("1=2"));
    editor->baseValues.clear();
    editor->strTypeNOValue.clear();
    editor->strTypeNameValue.clear();
    // Mode 1 is adding. The fields above have to be set by now, because ShowModal returns only
    // after the dialog has closed.
    editor->intEdit = 1;
    ShowModal(editor);
}

// Stand-in store editor while no store editor is registered: code and name.
TfrmRootSet* PlainStoreEditor(QWidget* owner)
{
    auto* e = new TfrmRootSet(QStringLiteral("frmStoreEdit"), owner);
    e->setWindowTitle(QStringLiteral("仓库资料"));
    auto* form = new QFormLayout(e->pnlBody);
    auto* code = named<QLineEdit>(e->pnlBody, "edtStoreCode");
    auto* name = named<QLineEdit>(e->pnlBody, "edtStoreName");
    form->addRow(QStringLiteral("仓库编号"), code);
    form->addRow(QStringLiteral("仓库名称"), name);
    e->bindField(code, QStringLiteral("StoreCode"));
    e->bindField(name, QStringLiteral("StoreName"));
    return e;
}

} // namespace

void BindDecimalEdit(TfrmRootSet* editor, QLineEdit* edit, const QString& field)
{
    // bindField comes first, for loading and showing the column. The disconnect below then removes
    // the edit's textEdited connections to the editor, so the handler that follows is the one that
    // writes. A textEdited handler added to the editor before this call would be lost as well.
    editor->bindField(edit, field);
    // The text is written only when it reads as a number; anything else leaves the
    // column empty and is judged by the editor's checks.
    QObject::disconnect(edit, &QLineEdit::textEdited, editor, nullptr);
    // The pattern also accepts unfinished input such as "-" or "12.", otherwise a number could not
    // be typed character by character. Letters, thousands separators and exponents are kept out.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), edit));
    // textEdited is emitted for typing and not for setText, so loading a record does not write it
    // back.
    QObject::connect(edit, &QLineEdit::textEdited, editor, [editor, field](const QString& text) {
        DataSet* ds = editor->dtsBaseInfo;
        startEditing(ds);
        bool ok = false;
        // "12.5" is stored as a decimal. Text that does not parse stores a null, while the edit
        // keeps showing what was typed.
        const Decimal d = Decimal::fromString(text.trimmed(), &ok);
        ds->setValue(field, ok ? d.toVariant() : QVariant());
    });
}

// ---------------------------------------------------------------- password rows

TfrmPasswordRootSet::TfrmPasswordRootSet(const QString& name, QWidget* owner) : TfrmRootSet(name, owner)
{
    intCodeWidth = 0;   // these editors propose no code
}

QLineEdit* TfrmPasswordRootSet::makePasswordEdit(const char* name)
{
    // The edit is remembered but not bound to a column, so the typed text never enters the row. It
    // reaches the database through passwordChange when saving.
    passwordEdit_ = named<QLineEdit>(pnlBody, name);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // Typing a password is a change of the row (the closing question sees it).
    connect(passwordEdit_, &QLineEdit::textEdited, this, [this] { ensureEditing(); });
    return passwordEdit_;
}

void TfrmPasswordRootSet::IniForm()
{
    TfrmRootSet::IniForm();
    if (passwordEdit_)
        passwordEdit_->clear();   // the stored hash is never shown
}

PasswordChange TfrmPasswordRootSet::passwordChange() const
{
    // A new record takes the text as it is, even when empty; the cashier editor refuses that case
    // in CheckInput. When changing, an empty edit means "keep" and "abc" means "set to abc".
    const QString typed = passwordEdit_ ? passwordEdit_->text() : QString();
    if (intEdit == 1 || !typed.isEmpty())
        return PasswordChange::set(typed);
    return PasswordChange::keep();
}

// Does nothing by default. An editor with data beyond its row overrides it, as the cashier editor
// does for the rights.
void TfrmPasswordRootSet::writeMore(QSqlDatabase&, const QString&) {}

void TfrmPasswordRootSet::afterSave()
{
    // An editor that stays open must not carry the password over to the next record. clear() does
    // not emit textEdited, so this does not count as a change of the row.
    if (passwordEdit_)
        passwordEdit_->clear();
}

void TfrmPasswordRootSet::prepareSave()
{
    // A check box that was not touched can leave the column null, so it is set to 0 before the row
    // is written.
    ZeroIfNull(QStringLiteral("StopFlag"));
}

void TfrmPasswordRootSet::saveSteps(RecordSave& how)
{
    // The password is captured by value when the steps are set up, so the later write does not
    // depend on the edit, which afterSave empties. It is passed beside the row because the row
    // does not contain it.
    how.writeRow = [this, password = passwordChange()](QSqlDatabase& db, BatchWriter& writer) {
        WritePasswordRow(db, *dtsBaseInfo, strTableKey, strPasswordField, password, writer);
    };
    // Runs after the row is written, with its key and the same connection: dependent rows need a
    // key, which a new record lacks before.
    how.afterRow = [this](QSqlDatabase& db, const QString& key) { writeMore(db, key); };
}

// ---------------------------------------------------------------- cards

TfrmCardsInfoEdit::TfrmCardsInfoEdit(QWidget* owner) : TfrmPasswordRootSet(QStringLiteral("frmCardsInfoEdit"), owner)
{
    setWindowTitle(QStringLiteral("会员卡/储值卡编辑"));
    strModuleCName = QStringLiteral("会员卡/储值卡编辑");
    strCodeField = QStringLiteral("CardsCode");
    strCodeCaption = QStringLiteral("卡编号");

    QWidget* p = pnlBody;
    auto* grid = new QGridLayout(p);
    edtCardsCode = named<QLineEdit>(p, "edtCardsCode");
    edtHolderName = named<QLineEdit>(p, "edtHolderName");
    // The password edit is missing from the bindings below on purpose: makePasswordEdit keeps it
    // apart from the row.
    edtPassword = makePasswordEdit("edtPassword");
    cmbCardType = named<QComboBox>(p, "cmbCardType");
    cmbSalesType = named<QComboBox>(p, "cmbSalesType");
    cmbSex = named<QComboBox>(p, "cmbSex");
    edtDiscount = named<QLineEdit>(p, "edtDiscount");
    edtAmount = named<QLineEdit>(p, "edtAmount");
    dtpSendDate = dateEdit(p, "dtpSendDate");
    dtpBeginDate = dateEdit(p, "dtpBeginDate");
    dtpBirhtDate = dateEdit(p, "dtpBirhtDate");
    edtTelephone = named<QLineEdit>(p, "edtTelephone");
    edtPostNo = named<QLineEdit>(p, "edtPostNo");
    edtAddress = named<QLineEdit>(p, "edtAddress");
    edtMemo = named<QLineEdit>(p, "edtMemo");
    edtSendOperator = named<QLineEdit>(p, "edtSendOperator");
    edtTotalSaleCount = named<QLineEdit>(p, "edtTotalSaleCount");
    edtTotalSaleAmount = named<QLineEdit>(p, "edtTotalSaleAmount");
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), p);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));

    addLabelled(grid, 0, 0, QStringLiteral("卡编号"), edtCardsCode);
    addLabelled(grid, 0, 1, QStringLiteral("持卡人姓名"), edtHolderName);
    addLabelled(grid, 1, 0, QStringLiteral("卡类型"), cmbCardType);
    addLabelled(grid, 1, 1, QStringLiteral("优惠方式"), cmbSalesType);
    // These two labels are kept in members because they appear and disappear with their edits. The
    // other captions stay visible.
    lblAmount = addLabelled(grid, 2, 0, QStringLiteral("卡内金额"), edtAmount);
    lblDiscount = addLabelled(grid, 2, 1, QStringLiteral("折扣率"), edtDiscount);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    addLabelled(grid, 3, 0, QStringLiteral("卡密码"), edtPassword);
    addLabelled(grid, 3, 1, QStringLiteral("性别"), cmbSex);
    addLabelled(grid, 4, 0, QStringLiteral("发卡日期"), dtpSendDate);
    addLabelled(grid, 4, 1, QStringLiteral("有效日期"), dtpBeginDate);
    addLabelled(grid, 5, 0, QStringLiteral("生   日"), dtpBirhtDate);
    addLabelled(grid, 5, 1, QStringLiteral("电话"), edtTelephone);
    addLabelled(grid, 6, 0, QStringLiteral("邮编"), edtPostNo);
    addLabelled(grid, 6, 1, QStringLiteral("地址"), edtAddress);
    addLabelled(grid, 7, 0, QStringLiteral("发卡人"), edtSendOperator);
    addLabelled(grid, 7, 1, QStringLiteral("备注"), edtMemo);
    addLabelled(grid, 8, 0, QStringLiteral("消费总次数"), edtTotalSaleCount);
    addLabelled(grid, 8, 1, QStringLiteral("消费总金额"), edtTotalSaleAmount);
    // The box has its own caption, so it goes straight into column 1, where the controls of the
    // first pair stand.
    grid->addWidget(chkStopFlag, 9, 1);

    bindField(edtCardsCode, QStringLiteral("CardsCode"));
    // Column names are used as the table spells them, here and in the other bindings.
    bindField(edtHolderName, QStringLiteral("HolderNAme"));
    bindField(cmbCardType, QStringLiteral("CardType"));
    bindField(cmbSalesType, QStringLiteral("SalesType"));
    bindField(cmbSex, QStringLiteral("Sex"));
    // Discount and amount go through the decimal binding, so the row receives a number or a null,
    // not raw text.
    BindDecimalEdit(this, edtDiscount, QStringLiteral("Discount"));
    BindDecimalEdit(this, edtAmount, QStringLiteral("Amount"));
    bindField(dtpSendDate, QStringLiteral("SendDate"));
    bindField(dtpBeginDate, QStringLiteral("BeginDate"));
    bindField(dtpBirhtDate, QStringLiteral("BirhtDate"));
    bindField(edtTelephone, QStringLiteral("Telephone"));
    bindField(edtPostNo, QStringLiteral("PostNo"));
    bindField(edtAddress, QStringLiteral("Address"));
    bindField(edtMemo, QStringLiteral("Memo"));
    bindField(edtSendOperator, QStringLiteral("SendOperator"));
    bindField(edtTotalSaleCount, QStringLiteral("TotalSaleCount"));
    bindField(edtTotalSaleAmount, QStringLiteral("TotalSaleAmount"));
    bindField(chkStopFlag, QStringLiteral("StopFlag"));

    // currentIndexChanged also fires when code changes the selection, so the amount and discount
    // fields follow while a record is loaded too.
    connect(cmbCardType, &QComboBox::currentIndexChanged, this, &TfrmCardsInfoEdit::cmbCardTypeChange);
    connect(cmbSalesType, &QComboBox::currentIndexChanged, this, &TfrmCardsInfoEdit::cmbSalesTypeChange);
    // Defaults are written when the data set starts a new row, whichever control caused it.
    connect(dtsBaseInfo, &DataSet::newRecord, this, &TfrmCardsInfoEdit::dtsBaseInfoAfterInsert);
}

void TfrmCardsInfoEdit::IniForm()
{
    // The lists show the texts in the operator's language and store the Chinese ones.
    FillComboWithTexts(cmbCardType, {QStringLiteral("普通会员卡"), QStringLiteral("储值卡")});
    FillComboWithTexts(cmbSalesType, {QStringLiteral("会员价消费"), QStringLiteral("累计积分折扣"), QStringLiteral("固定折扣")});
    FillComboWithTexts(cmbSex, {QStringLiteral("男"), QStringLiteral("女")}, true);
    // The lists are filled before this call, so that a value loaded from the row finds its entry.
    TfrmPasswordRootSet::IniForm();
    // Operator and sales totals are display fields in every mode. They are disabled after the base
    // routine has dealt with the controls.
    for (QWidget* w : {static_cast<QWidget*>(edtSendOperator), static_cast<QWidget*>(edtTotalSaleCount),
                       static_cast<QWidget*>(edtTotalSaleAmount)})
        w->setEnabled(false);
    // When adding, there may be no row yet. The defaults are then just shown, and closing the
    // editor untouched leaves no half-filled row.
    if (intEdit == 1 && (!dtsBaseInfo->isActive() || dtsBaseInfo->isEmpty()))
        showNewCardDefaults();
    // Visibility is settled last and from the row. Without a row both texts are empty, so amount
    // and discount start hidden.
    applyTypeRules(rowText(dtsBaseInfo, QStringLiteral("CardType")), rowText(dtsBaseInfo, QStringLiteral("SalesType")));
}

void TfrmCardsInfoEdit::applyTypeRules(const QString& cardType, const QString& salesType)
{
    // The two rules are independent: a "储值卡" with "会员价消费" shows the amount and hides the discount
    // rate. Hiding an edit does not clear it.
    const bool stored = shows(cardType, QStringLiteral("储值卡"));
    lblAmount->setVisible(stored);
    edtAmount->setVisible(stored);
    const bool fixed = shows(salesType, QStringLiteral("固定折扣"));
    lblDiscount->setVisible(fixed);
    edtDiscount->setVisible(fixed);
}

void TfrmCardsInfoEdit::cmbCardTypeChange()
{
    // The list shows the operator's language, so the text is compared through shows(), which
    // accepts both the Chinese and the translated form.
    const bool stored = shows(cmbCardType->currentText(), QStringLiteral("储值卡"));
    lblAmount->setVisible(stored);
    edtAmount->setVisible(stored);
}

void TfrmCardsInfoEdit::cmbSalesTypeChange()
{
    const bool fixed = shows(cmbSalesType->currentText(), QStringLiteral("固定折扣"));
    lblDiscount->setVisible(fixed);
    edtDiscount->setVisible(fixed);
}

void TfrmCardsInfoEdit::dtsBaseInfoAfterInsert()
{
    // A column the query does not deliver is skipped instead of being written.
    const auto set = [this](const QString& field, const QVariant& v) {
        if (dtsBaseInfo->hasField(field))
            dtsBaseInfo->setValue(field, v);
    };
    set(QStringLiteral("SendDate"), QDate::currentDate());
    set(QStringLiteral("Amount"), 0);
    set(QStringLiteral("SendOperator"), GOperatorName);
    set(QStringLiteral("Password"), QVariant());
    // Brings the controls in line with the values just stored in the row.
    showNewCardDefaults();
}

void TfrmCardsInfoEdit::showNewCardDefaults()
{
    // Shown without writing: the row starts with the first change of the operator.
    const QSignalBlocker a(dtpSendDate), b(edtAmount), c(edtSendOperator);
    // The blockers above last until the end of the function. Without them the bound controls could
    // report these settings as changes of the operator and write them to the row.
    dtpSendDate->setDate(QDate::currentDate());
    edtAmount->setText(QStringLiteral("0"));
    // The name is translated for display; the row gets GOperatorName unchanged in
    // dtsBaseInfoAfterInsert.
    edtSendOperator->setText(TranslateAdminText(GOperatorName));
}

bool TfrmCardsInfoEdit::CheckInput()
{
    // The base rules run first. From here on the first failed check shows its message, moves the
    // focus and stops, so the operator deals with one problem at a time.
    if (!TfrmRootSet::CheckInput())
        return false;
    if (rowText(dtsBaseInfo, QStringLiteral("CardType")).trimmed().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("卡类型"), QStringLiteral("不能为空")));
        cmbCardType->setFocus();
        return false;
    }
    if (rowText(dtsBaseInfo, QStringLiteral("SalesType")).trimmed().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("优惠方式"), QStringLiteral("不能为空")));
        cmbSalesType->setFocus();
        return false;
    }
    const QDate send = rowValue(dtsBaseInfo, QStringLiteral("SendDate")).toDate();
    const QDate begin = rowValue(dtsBaseInfo, QStringLiteral("BeginDate")).toDate();
    // Both days must be given for the comparison; a missing one passes. The same day is refused,
    // and a start one day after the issue is accepted.
    if (begin.isValid() && send.isValid() && send >= begin) {
        ShowInfoBox(TranslateText(QStringLiteral("有效日期不能小于发卡日期")) + QStringLiteral("！"));
        dtpBeginDate->setFocus();
        return false;
    }
    // Read from the edit and not from the row: text that is no number has left the column null
    // there, and would look like an empty rate.
    const QString rate = edtDiscount->text().trimmed();
    if (rowText(dtsBaseInfo, QStringLiteral("SalesType")).trimmed() == QStringLiteral("固定折扣") && rate.isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("折扣率"), QStringLiteral("不能为空")) + QStringLiteral("！"));
        edtDiscount->setFocus();
        return false;
    }
    // A rate that was entered is checked for the other discount types as well; an empty one passes
    // for them.
    if (!rate.isEmpty()) {
        bool ok = false;
        const Decimal d = Decimal::fromString(rate, &ok);
        // "0.85" passes, while "0", "-1" and a lone "-" are refused. There is no upper limit.
        if (!ok || !(d > Decimal(0))) {
            ShowInfoBox(captionHint(QStringLiteral("折扣率"), QStringLiteral("必须大于0")) + QStringLiteral("！"));
            // The rate edit may be hidden at this point, so the focus goes to the discount type,
            // which stays visible.
            cmbSalesType->setFocus();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- shops

TfrmShopInfoEdit::TfrmShopInfoEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmShopInfoEdit"), owner)
{
    setWindowTitle(QStringLiteral("零售店资料编辑"));
    strModuleCName = QStringLiteral("零售店资料编辑");
    strCodeField = QStringLiteral("ShopCode");
    strCodeCaption = QStringLiteral("零售店编号");
    intCodeWidth = 0;
    // Holds the stores offered in cmbStore. It is opened by openStores and deleted with the
    // editor.
    dtsStore = new DataSet(this);

    QWidget* p = pnlBody;
    auto* grid = new QGridLayout(p);
    edtShopCode = named<QLineEdit>(p, "edtShopCode");
    edtShopName = named<QLineEdit>(p, "edtShopName");
    cmbStore = named<QComboBox>(p, "cmbStore");
    btStoreName = NewButton(p, "btStoreName", QStringLiteral("新增"));
    edtTaxRate = named<QLineEdit>(p, "edtTaxRate");
    chkIsRegist = new QCheckBox(QStringLiteral("已使用"), p);
    chkIsRegist->setObjectName(QStringLiteral("chkIsRegist"));
    edtMemo = named<QLineEdit>(p, "edtMemo");
    addLabelled(grid, 0, 0, QStringLiteral("店编号"), edtShopCode);
    addLabelled(grid, 1, 0, QStringLiteral("店名称"), edtShopName);
    addLabelled(grid, 2, 0, QStringLiteral("店仓库"), cmbStore);
    grid->addWidget(btStoreName, 2, 2);
    addLabelled(grid, 3, 0, QStringLiteral("税率"), edtTaxRate);
    grid->addWidget(chkIsRegist, 3, 2);
    addLabelled(grid, 4, 0, QStringLiteral("备注"), edtMemo);

    bindField(edtShopCode, QStringLiteral("ShopCode"));
    bindField(edtShopName, QStringLiteral("ShopNAme"));
    bindField(cmbStore, QStringLiteral("StoreNo"));
    BindDecimalEdit(this, edtTaxRate, QStringLiteral("TaxRate"));
    bindField(chkIsRegist, QStringLiteral("IsRegist"));
    bindField(edtMemo, QStringLiteral("Memo"));
    connect(btStoreName, &QPushButton::clicked, this, &TfrmShopInfoEdit::btStoreNameClick);
}

void TfrmShopInfoEdit::openStores()
{
    // Closed first so that stores added since the last call are read.
    dtsStore->close();
    try {
        // Key order: the store added last comes last.
        dtsStore->open(DMFM->PADOConnetion1, QStringLiteral("Select * From JBStore Order By StoreNo"));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // Runs after a failed open too. Refilling replaces the entries, so a caller with a row on
    // screen has to call loadControls to show the row's store again.
    FillComboFromDataSet(cmbStore, *dtsStore, QStringLiteral("StoreNo"), QStringLiteral("StoreName"));
}

void TfrmShopInfoEdit::IniForm()
{
    // The stores have to be in the list before the base routine shows the row, or its StoreNo
    // would match no entry.
    openStores();
    TfrmRootSet::IniForm();
}

bool TfrmShopInfoEdit::CheckInput()
{
    if (!TfrmRootSet::CheckInput())
        return false;
    // Counts characters without trimming: 8 pass, 9 are refused, and blanks at either end count.
    if (rowText(dtsBaseInfo, QStringLiteral("ShopCode")).length() > 8) {
        ShowInfoBox(captionHint(QStringLiteral("零售店编号"), QStringLiteral("长度不能大于")) + QStringLiteral(" 8"));
        edtShopCode->setFocus();
        return false;
    }
    if (rowText(dtsBaseInfo, QStringLiteral("ShopNAme")).trimmed().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("零售店名称"), QStringLiteral("不能为空")));
        edtShopName->setFocus();
        return false;
    }
    // The row holds the store's key, so this checks that a store was chosen, not how it is named.
    if (rowText(dtsBaseInfo, QStringLiteral("StoreNo")).trimmed().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("店仓库"), QStringLiteral("不能为空")));
        cmbStore->setFocus();
        return false;
    }
    return true;
}

void TfrmShopInfoEdit::saved()
{
    openStores();   // a copy that goes on sees the stores added meanwhile
}

void TfrmShopInfoEdit::btStoreNameClick()
{
    // A record opened for viewing must not change, so the button does nothing in mode 3.
    if (intEdit == 3)
        return;
    // Made on the first click and kept for later ones, with this editor as owner. A registered
    // store editor is preferred; CreateEditor returns null when there is none, and the plain one
    // takes its place.
    if (!frmStoreEdit) {
        frmStoreEdit = CreateEditor(QStringLiteral("TfrmStoreEdit"), this);
        if (!frmStoreEdit)
            frmStoreEdit = PlainStoreEditor(this);
    }
    ShowAddEditor(frmStoreEdit, QStringLiteral("JBStore"), QStringLiteral("StoreNo"), QStringLiteral("SQLStore"));
    openStores();
    // With no store to choose, the controls are reloaded because openStores has just rebuilt the
    // list.
    if (dtsStore->isEmpty()) {
        loadControls();
        return;
    }
    dtsStore->last();
    // The row has to be open for change before setValue. loadControls afterwards shows the new
    // StoreNo in the rebuilt list.
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("StoreNo"), dtsStore->value(QStringLiteral("StoreNo")));
    loadControls();
}

// ---------------------------------------------------------------- cashiers

namespace {

// One permission of a cashier: the number that is saved, the name of its check box, and its
// caption in UTF-8.
struct CashierRight {
    int id;
    const char* objectName;
    const char* caption;
};

// Rights are saved by number, so the number of an existing entry must not change or be used twice.
// The order of the entries decides the place of the boxes.
const CashierRight kCashierRights[] = {
    {1, "suichkCurrClass", "前台当班"},       {2, "suichkChangeClass", "前台交班"},
    {3, "suichkSale", "前台销售"},            {4, "siuchkQrySale", "零售查询"},
    {5, "suiChkChangePWd", "修改密码"},       {6, "suichkSysSet", "参数设置"},
    {7, "suichkQryGoods", "浏览商品"},        {8, "suichkDiscount", "打折"},
    {9, "suichkChangePrice", "修改售价"},     {10, "suichkReturn", "退货"},
    {11, "suichkGive", "赠送"},               {12, "suichkAdd", "充减积分"},
    {13, "suichkOpenBox", "取钱箱款"},        {14, "suichkQryVIPCards", "浏览会员资料"},
    {15, "suichkAdjustAmount", "抹零"},       {16, "suiChkADDAmount", "储值卡充值"},
    {17, "suiChkChangeCardPsw", "修改卡密码"}, {18, "suichkDelline", "删除行"},
    {19, "suichkdelbill", "删单"},            {20, "siuchkQryStore", "库存明细"},
};

} // namespace

TfrmCashierEdit::TfrmCashierEdit(QWidget* owner) : TfrmPasswordRootSet(QStringLiteral("frmCashierEdit"), owner)
{
    setWindowTitle(QStringLiteral("收银员资料编辑"));
    strModuleCName = QStringLiteral("收银员资料编辑");
    strCodeField = QStringLiteral("CashierCode");
    strCodeCaption = QStringLiteral("收银员编号");
    strNameField = QStringLiteral("CashierName");
    strNameCaption = QStringLiteral("收银员名称");
    dtsShop = new DataSet(this);

    QWidget* p = pnlBody;
    auto* v = new QVBoxLayout(p);
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    edtCashierCode = named<QLineEdit>(p, "edtCashierCode");
    edtCashierName = named<QLineEdit>(p, "edtCashierName");
    edtPassword = makePasswordEdit("edtPassword");
    cmbShop = named<QComboBox>(p, "cmbShop");
    btStoreName = NewButton(p, "btStoreName", QStringLiteral("新增"));
    cmbPremiumType = named<QComboBox>(p, "cmbPremiumType");
    edtPremiumRate = named<QLineEdit>(p, "edtPremiumRate");
    addLabelled(grid, 0, 0, QStringLiteral("收银员编号"), edtCashierCode);
    addLabelled(grid, 0, 1, QStringLiteral("收银员名称"), edtCashierName);
    addLabelled(grid, 1, 0, QStringLiteral("收银员密码"), edtPassword);
    addLabelled(grid, 1, 1, QStringLiteral("所属零售店"), cmbShop);
    // Grid column 4 lies right of the second caption and control pair, which takes columns 2 and
    // 3, so the button stands beside the shop list.
    grid->addWidget(btStoreName, 1, 4);
    addLabelled(grid, 2, 0, QStringLiteral("奖金 依据"), cmbPremiumType);
    addLabelled(grid, 2, 1, QStringLiteral("奖金率(%)"), edtPremiumRate);

    grpRights = new QGroupBox(QStringLiteral("权限"), p);
    grpRights->setObjectName(QStringLiteral("grpRights"));
    auto* rights = new QGridLayout(grpRights);
    int i = 0;
    for (const CashierRight& r : kCashierRights) {
        auto* box = new QCheckBox(QString::fromUtf8(r.caption), grpRights);
        box->setObjectName(QLatin1String(r.objectName));
        // The property carries the right's number on the box; rightBox and tickedRights go by it
        // and not by position.
        box->setProperty("RightID", r.id);
        // Four boxes to a line: index 5 gives 5 / 4 = 1 and 5 % 4 = 1, the second box of the
        // second line.
        rights->addWidget(box, i / 4, i % 4);
        // The list is what the rights routines walk through. The box reports through clicked,
        // which setChecked does not emit, so loading stored rights does not mark the cashier as
        // changed.
        rightBoxes_ << box;
        // Ticking a right is a change of the cashier (the closing question sees it).
        connect(box, &QCheckBox::clicked, this, [this] { ensureEditing(); });
        ++i;
    }
    v->addWidget(grpRights);
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = NewButton(p, "SpeedButton1", QStringLiteral("全选"));
    SpeedButton2 = NewButton(p, "SpeedButton2", QStringLiteral("全清"));
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    v->addLayout(buttons);

    bindField(edtCashierCode, QStringLiteral("CashierCode"));
    bindField(edtCashierName, QStringLiteral("CashierName"));
    bindField(cmbShop, QStringLiteral("ShopNo"));
    bindField(cmbPremiumType, QStringLiteral("PremiumType"));
    BindDecimalEdit(this, edtPremiumRate, QStringLiteral("PremiumRate"));
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmCashierEdit::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmCashierEdit::SpeedButton2Click);
    connect(btStoreName, &QPushButton::clicked, this, &TfrmCashierEdit::btStoreNameClick);
}

void TfrmCashierEdit::openShops()
{
    dtsShop->close();
    try {
        // Ordered by key, because btStoreNameClick goes to the last row after a shop was added.
        dtsShop->open(DMFM->PADOConnetion1, QStringLiteral("Select * From QTShop Order By ShopNo"));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    FillComboFromDataSet(cmbShop, *dtsShop, QStringLiteral("ShopNo"), QStringLiteral("ShopNAme"));
}

void TfrmCashierEdit::IniForm()
{
    // Both lists are filled before the base routine loads the row, so that shop and premium type
    // find their entries.
    openShops();
    cmbPremiumType->clear();
    // The number attached to an entry is the value for PremiumType, 0 for gross and 1 for net
    // sales; the text is for display and may be translated.
    cmbPremiumType->addItem(TranslateText(QStringLiteral("毛销售额")), 0);
    cmbPremiumType->addItem(TranslateText(QStringLiteral("净销售额")), 1);
    TfrmPasswordRootSet::IniForm();
    if (intEdit == 1 && rowText(dtsBaseInfo, QStringLiteral("PremiumType")).isEmpty())
        cmbPremiumType->setCurrentIndex(0);   // gross sales unless chosen otherwise
    // The boxes are not bound, so ticks of the previously shown cashier would remain unless
    // removed here.
    SetAllRights(false);
    // Stored rights exist just for a saved cashier, so they are read when changing or viewing and
    // with a key at hand.
    if ((intEdit == 2 || intEdit == 3) && !strKeyValue.isEmpty()) {
        try {
            // A stored number without a box is passed over.
            for (int id : ReadCashierRights(DMFM->PADOConnetion1, strKeyValue))
                if (QCheckBox* box = rightBox(id))
                    box->setChecked(true);
        } catch (const DbError& e) {
            ShowErrorBox(e.message());
        }
    }
}

QCheckBox* TfrmCashierEdit::rightBox(int rightId) const
{
    for (QCheckBox* b : rightBoxes_)
        if (b->property("RightID").toInt() == rightId)
            return b;
    // Null tells the caller that there is no box for this number.
    return nullptr;
}

QList<int> TfrmCashierEdit::tickedRights() const
{
    // Collects numbers in the order of the boxes; the result is empty when none is ticked.
    QList<int> out;
    for (QCheckBox* b : rightBoxes_)
        if (b->isChecked())
            out << b->property("RightID").toInt();
    return out;
}

void TfrmCashierEdit::SetAllRights(bool on)
{
    // setChecked does not emit clicked, so this does not start a change of the row. Buttons that
    // act for the operator call ensureEditing themselves.
    for (QCheckBox* b : rightBoxes_)
        b->setChecked(on);
}

void TfrmCashierEdit::SpeedButton1Click()
{
    if (intEdit == 3)
        return;
    // Marks the row as changed before ticking, so that the closing question notices the new
    // rights.
    ensureEditing();
    SetAllRights(true);
}

void TfrmCashierEdit::SpeedButton2Click()
{
    if (intEdit == 3)
        return;
    ensureEditing();
    SetAllRights(false);
}

bool TfrmCashierEdit::CheckInput()
{
    // Shop and password are judged after the base rules have accepted code and name.
    if (!TfrmRootSet::CheckInput())
        return false;
    // A new cashier needs a password; a changed one keeps its own when none is typed.
    if (intEdit == 1 && edtPassword->text().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("密码"), QStringLiteral("不能为空")));
        edtPassword->setFocus();
        return false;
    }
    if (rowText(dtsBaseInfo, QStringLiteral("ShopNo")).trimmed().isEmpty()) {
        ShowInfoBox(captionHint(QStringLiteral("零售店"), QStringLiteral("不能为空")));
        cmbShop->setFocus();
        return false;
    }
    return true;
}

void TfrmCashierEdit::prepareSave()
{
    // The base step settles the stop flag first.
    TfrmPasswordRootSet::prepareSave();
    if (dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty() && dtsBaseInfo->hasField(QStringLiteral("PremiumType"))
        && dtsBaseInfo->value(QStringLiteral("PremiumType")).isNull()) {
        // The list shows gross sales from the start, but a choice that was never touched leaves
        // the column null. The shown choice is written here: index 1 gives 1, and 0 or no
        // selection gives 0.
        ensureEditing();
        dtsBaseInfo->setValue(QStringLiteral("PremiumType"), cmbPremiumType->currentIndex() == 1 ? 1 : 0);
    }
}

void TfrmCashierEdit::SaveCashierRights(QSqlDatabase& db, const QString& key)
{
    // Passes the complete set of ticked rights, not just the changes.
    WriteCashierRights(db, key, tickedRights());
}

void TfrmCashierEdit::writeMore(QSqlDatabase& db, const QString& key)
{
    // Reached through the afterRow step of saveSteps, so the cashier's row and key exist by now.
    SaveCashierRights(db, key);
}

void TfrmCashierEdit::afterSave()
{
    TfrmPasswordRootSet::afterSave();
    // Reads the shops again, so that an editor that stays open for the next cashier offers those
    // added meanwhile.
    openShops();
    if (suichkContinue->isChecked())
        SetAllRights(false);   // the next cashier starts without rights
}

void TfrmCashierEdit::btStoreNameClick()
{
    if (intEdit == 3)
        return;
    // The shop editor is created directly, because its class is known here; the store editor goes
    // through the registry.
    if (!frmShopEdit)
        frmShopEdit = new TfrmShopInfoEdit(this);
    ShowAddEditor(frmShopEdit, QStringLiteral("QTShop"), QStringLiteral("ShopNo"), QStringLiteral("SQLShopInfo"));
    openShops();
    if (dtsShop->isEmpty()) {
        loadControls();
        return;
    }
    dtsShop->last();
    // As with the stores: open the row for change, store the key, then let loadControls show it in
    // the rebuilt list.
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("ShopNo"), dtsShop->value(QStringLiteral("ShopNo")));
    loadControls();
}

// ---------------------------------------------------------------- operators

TfrmUserEdit::TfrmUserEdit(QWidget* owner) : TfrmPasswordRootSet(QStringLiteral("frmUserEdit"), owner)
{
    setWindowTitle(QStringLiteral("操作员编辑"));
    strModuleCName = QStringLiteral("操作员编辑");
    strCodeField = QStringLiteral("UserCode");
    strCodeCaption = QStringLiteral("操作员编号");
    strNameField = QStringLiteral("UserName");
    strNameCaption = QStringLiteral("操作员名称");
    // The controls are built in a routine of their own, after the names of the code and name
    // columns are set.
    FormCreate();
}

void TfrmUserEdit::FormCreate()
{
    QWidget* p = pnlBody;
    auto* form = new QFormLayout(p);
    edtUserCode = named<QLineEdit>(p, "edtUserCode");
    edtUserName = named<QLineEdit>(p, "edtUserName");
    edtPassword = makePasswordEdit("edtPassword");
    // Made without makePasswordEdit: it is compared with the first edit and not saved, and typing
    // here alone does not mark the row as changed.
    suidbPswConfir = named<QLineEdit>(p, "suidbPswConfir");
    suidbPswConfir->setEchoMode(QLineEdit::Password);
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), p);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    form->addRow(QStringLiteral("操作员编号"), edtUserCode);
    form->addRow(QStringLiteral("操作员名称"), edtUserName);
    form->addRow(QStringLiteral("密     码"), edtPassword);
    form->addRow(QStringLiteral("密码 确认"), suidbPswConfir);
    form->addRow(QString(), chkStopFlag);
    bindField(edtUserCode, QStringLiteral("UserCode"));
    bindField(edtUserName, QStringLiteral("UserName"));
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
}

void TfrmUserEdit::IniForm()
{
    TfrmPasswordRootSet::IniForm();
    // Typed passwords are not kept between uses of the editor.
    suidbPswConfir->clear();
}

bool TfrmUserEdit::CheckInput()
{
    if (!TfrmRootSet::CheckInput())
        return false;
    // Compared exactly, with case and blanks. Two empty edits agree, which when changing an
    // operator means that the password is kept.
    if (edtPassword->text() != suidbPswConfir->text()) {
        ShowInfoBox(TranslateText(QStringLiteral("密码不一致")));
        suidbPswConfir->setFocus();
        return false;
    }
    return true;
}

void TfrmUserEdit::afterSave()
{
    TfrmPasswordRootSet::afterSave();
    // Both edits are emptied together; if one kept its text, the next check would find them
    // different.
    suidbPswConfir->clear();
}

// ---------------------------------------------------------------- pickers

TfrmSelectCards::TfrmSelectCards(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectCards"), parent)
{
    // Describes the card picker to its base class: CardNo is the key of a picked row, CardsCode
    // and HolderNAme are its code and name columns.
    setWindowTitle(QStringLiteral("选择会员卡/储值卡"));
    strMDataSQL = QStringLiteral("SQLSelectCards");
    strRightModuleNo = QStringLiteral("frmCardsInfo");
    strTableKey = QStringLiteral("CardNo");
    strCodeFieldName = QStringLiteral("CardsCode");
    strNameFieldName = QStringLiteral("HolderNAme");
    frmSRootSet = new TfrmCardsInfoEdit(this);
}

TfrmSelectQTShop::TfrmSelectQTShop(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectQTShop"), parent)
{
    setWindowTitle(QStringLiteral("选择零售店"));
    strMDataSQL = QStringLiteral("SQLSelectQTShop");
    // The rights module is that of the shop list, so the picker does not use its own name here.
    strRightModuleNo = QStringLiteral("frmShopInfo");
    strTableKey = QStringLiteral("ShopNo");
    strCodeFieldName = QStringLiteral("ShopCode");
    strNameFieldName = QStringLiteral("ShopNAme");
    frmSRootSet = new TfrmShopInfoEdit(this);
}

TfrmSelectCashier::TfrmSelectCashier(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectCashier"), parent)
{
    setWindowTitle(QStringLiteral("选择收银员"));
    strMDataSQL = QStringLiteral("SQLSelectCashier");
    strRightModuleNo = QStringLiteral("frmCashierInfo");
    strTableKey = QStringLiteral("CashierNo");
    strCodeFieldName = QStringLiteral("CashierCode");
    strNameFieldName = QStringLiteral("CashierName");
    // The picker owns this editor; its shop list is read when the editor is initialised, not here.
    frmSRootSet = new TfrmCashierEdit(this);
}

TfrmSelectUser::TfrmSelectUser(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectUser"), parent)
{
    setWindowTitle(QStringLiteral("frmSelectUser"));
    strMDataSQL = QStringLiteral("SQLUser");
    strRightModuleNo = QStringLiteral("frmUserInfo");
    strTableKey = QStringLiteral("UserNo");
    strCodeFieldName = QStringLiteral("UserCode");
    strNameFieldName = QStringLiteral("UserName");
    frmSRootSet = new TfrmUserEdit(this);
    // Seeded values show in the operator's language: a short list, held whole.
    blnPaged = false;
    // Hooked to afterOpen so that the texts are translated again whenever the list is read. The
    // two columns are passed as one comma-separated string, spelled as in the data.
    connect(dtsSelect, &DataSet::afterOpen, this, [this] {
        TranslateFieldValues(*dtsSelect, QStringLiteral("SysTemDeflault,StoreopDeflault"));
        TranslateAdminName(*dtsSelect, QStringLiteral("UserName"));
    });
}

// ---------------------------------------------------------------- registration

void InstallCounterWindows()
{
    // Has to run before these names are used: until then CreateEditor finds no editor for them.
    RegisterEditor(QStringLiteral("TfrmCardsInfoEdit"), [](QWidget* owner) { return new TfrmCardsInfoEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmShopInfoEdit"), [](QWidget* owner) { return new TfrmShopInfoEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmCashierEdit"), [](QWidget* owner) { return new TfrmCashierEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmUserEdit"), [](QWidget* owner) { return new TfrmUserEdit(owner); });
    // Created without a parent, so no owner window deletes these pickers.
    RegisterSelectDialog(QStringLiteral("Card"), [] { return new TfrmSelectCards; });
    RegisterSelectDialog(QStringLiteral("Shop"), [] { return new TfrmSelectQTShop; });
    RegisterSelectDialog(QStringLiteral("Cashier"), [] { return new TfrmSelectCashier; });
    RegisterSelectDialog(QStringLiteral("User"), [] { return new TfrmSelectUser; });
    // List windows are registered by name alone; no factory is passed for them.
    RegisterListWindow(QStringLiteral("TfrmShopInfo"));
    RegisterListWindow(QStringLiteral("TfrmCashierInfo"));
    RegisterListWindow(QStringLiteral("TfrmCardsInfo"));
    RegisterListWindow(QStringLiteral("TfrmShopTemInfo"));
    RegisterListWindow(QStringLiteral("TfrmCardDiscount"));
    RegisterListWindow(QStringLiteral("TfrmAddCardAmount"));
}
