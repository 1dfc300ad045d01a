/*
 * Runs the two-page dialog that creates an account set and edits its options, and the small
 * progress window shown while the set is created. The first page checks the two names, creates the
 * set and, if the operator agrees, moves to the options page for it; setPage can also open the
 * options of the current account directly. openOptions loads a row into the controls and remembers
 * its account number, which suibtOkClick needs for saving, so it must run before OK is pressed.
 * AccountName and DBName carry the created set back to the caller.
 */
#include "CreateAccount.h"

#include "AccountRegistry.h"
#include "DataRoutines.h"
#include "SharedRoutines.h"
#include "DbError.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "ServerOps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The captions are UTF-8 literals, so they are decoded as such before the translation lookup.
QString T(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

TfrmProgressForm::TfrmProgressForm(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmProgressForm"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(10);
    v->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    // The timer creeps the bar forward one unit per tick and stops moving it at the maximum. It
    // needs a running event loop, so during a blocking call only step() advances the bar.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (ProgressBar1->value() < ProgressBar1->maximum())
            ProgressBar1->setValue(ProgressBar1->value() + 1);
    });
    resize(360, 40);
}

void TfrmProgressForm::step(int steps)
{
    // QProgressBar ignores a value beyond its maximum, so the sum is capped: at 95 of 100, a step
    // of 20 gives 100, where the uncapped 115 would leave the bar at 95.
    ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + steps));
    // Paints at once, since the caller may be busy and not return to the event loop until its work
    // is over.
    ProgressBar1->repaint();
}

void TfrmProgressForm::showEvent(QShowEvent* e)
{
    // Zero stands for a setting the caller left alone and becomes 100 units, or 100 ms per tick
    // below. Both settings are read here, so they have to be set before the form is shown. From
    // the starting value of 10, the timer alone would then fill the bar in 90 ticks, about 9
    // seconds.
    if (intProgressMax == 0)
        intProgressMax = 100;
    if (intTimerIntervel == 0)
        intTimerIntervel = 100;
    ProgressBar1->setMaximum(intProgressMax);
    Timer1->setInterval(intTimerIntervel);
    Timer1->start();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    TfrmRootDialog::showEvent(e);
}

void TfrmProgressForm::closeEvent(QCloseEvent* e)
{
    // Closing only hides the form unless it is set to delete itself, so the timer is stopped
    // explicitly.
    Timer1->stop();
    TfrmRootDialog::closeEvent(e);
}

TfrmCreateAccount::TfrmCreateAccount(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmCreateAccount"), parent)
{
    setWindowTitle(T("帐套选项"));
    auto* v = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    v->addWidget(pages);
    // The build order fixes the page numbers: creation is page 0 and options page 1, which setPage
    // and suibtNextClick rely on.
    buildCreatePage();
    buildOptionsPage();
    resize(560, 420);
}

void TfrmCreateAccount::buildCreatePage()
{
    auto* page = new QWidget(pages);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    suiedtAccountName = new QLineEdit(page);
    suiedtAccountName->setObjectName(QStringLiteral("suiedtAccountName"));
    suiedtDBName = new QLineEdit(page);
    suiedtDBName->setObjectName(QStringLiteral("suiedtDBName"));
    form->addRow(T("帐套名称"), suiedtAccountName);
    form->addRow(T("数据库名"), suiedtDBName);
    v->addLayout(form);
    auto* kind = new QHBoxLayout;
    suichkEmpty = new QRadioButton(T("正式数据"), page);
    suichkEmpty->setObjectName(QStringLiteral("suichkEmpty"));
    suichkDemo = new QRadioButton(T("演示数据"), page);
    suichkDemo->setObjectName(QStringLiteral("suichkDemo"));
    // Real data is the default; suibtNextClick asks only whether the demonstration button is
    // checked, so exactly one of the two must be.
    suichkEmpty->setChecked(true);
    kind->addWidget(suichkEmpty);
    kind->addWidget(suichkDemo);
    kind->addStretch();
    v->addLayout(kind);
    auto* notes = new QLabel(T("注意: ") + QStringLiteral("\n1. ") + T("创建帐套时必须在服务器上进行，请确认。")
                                 + QStringLiteral("\n2. ") + T("帐套名和数据库名首个字符必须是字母。")
                                 + QStringLiteral("\n3. ") + T("数据库名请尽量使用英文名称。")
                                 + QStringLiteral("\n4. ") + T("演示数据用于对本版本的演示，正式数据用于正式使用。"),
                             page);
    notes->setWordWrap(true);
    v->addWidget(notes);
    v->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* next = new QPushButton(T("下一步"), page);
    next->setObjectName(QStringLiteral("suibtNext"));
    auto* cancel = new QPushButton(T("取消"), page);
    cancel->setObjectName(QStringLiteral("suibtCancel"));
    row->addWidget(next);
    row->addWidget(cancel);
    v->addLayout(row);
    connect(next, &QPushButton::clicked, this, &TfrmCreateAccount::suibtNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    pages->addWidget(page);
}

void TfrmCreateAccount::buildOptionsPage()
{
    auto* page = new QWidget(pages);
    auto* v = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    suicmbStoreType = new QComboBox(page);
    suicmbStoreType->setObjectName(QStringLiteral("suicmbStoreType"));
    // The position of an entry is the value saved as storageCountType, so reordering the list
    // would change the meaning of stored accounts. The numbering list below follows the same rule
    // with getBillType.
    suicmbStoreType->addItems({T("加权平均"), T("先进先出"), T("后进先出"), T("最后进价")});
    suicmbGetBillType = new QComboBox(page);
    suicmbGetBillType->setObjectName(QStringLiteral("suicmbGetBillType"));
    suicmbGetBillType->addItems({T("日期+流水型"), T("流水线型"), T("手动输入")});
    lblOrderNoLength = new QLabel(T("流水号长度"), page);
    edtOrderNoLength = new QSpinBox(page);
    edtOrderNoLength->setRange(1, 12);
    grid->addWidget(new QLabel(T("成本核算方式"), page), 0, 0);
    grid->addWidget(suicmbStoreType, 0, 1);
    grid->addWidget(new QLabel(T("取单号方式"), page), 1, 0);
    grid->addWidget(suicmbGetBillType, 1, 1);
    grid->addWidget(lblOrderNoLength, 1, 2);
    grid->addWidget(edtOrderNoLength, 1, 3);
    chkMinusStorage = new QCheckBox(T("允许负库存"), page);
    chkUnderCostSale = new QCheckBox(T("允许低于成本销售"), page);
    chkPrintPrivew = new QCheckBox(T("打印单前需预览"), page);
    chkBirthAlarm = new QCheckBox(T("客户生日提醒"), page);
    edtAlarmBeforeDay = new QSpinBox(page);
    edtAlarmBeforeDay->setRange(0, 365);
    chkUSeOA = new QCheckBox(T("启用OA信息管理"), page);
    grid->addWidget(chkMinusStorage, 2, 0);
    grid->addWidget(chkUnderCostSale, 2, 1);
    grid->addWidget(chkPrintPrivew, 3, 0);
    grid->addWidget(chkUSeOA, 3, 1);
    grid->addWidget(chkBirthAlarm, 4, 0);
    grid->addWidget(new QLabel(T("需要提前提醒的天数"), page), 4, 1);
    grid->addWidget(edtAlarmBeforeDay, 4, 2);
    v->addLayout(grid);

    // Branches of the menu this set uses; the menu and the start page are built at login.
    auto* branches = new QGroupBox(T("启用的功能（下次登录时生效）"), page);
    branches->setObjectName(QStringLiteral("gbBranches"));
    auto* bl = new QGridLayout(branches);
    chkPosFlag = new QCheckBox(T("该帐套为pos帐套"), branches);
    chkUseProduce = new QCheckBox(T("启用生产管理"), branches);
    chkUseCRM = new QCheckBox(T("启用客户关系管理"), branches);
    chkUseReturnOrder = new QCheckBox(T("启用采购退回单和销售退回单"), branches);
    chkPosFlag->setObjectName(QStringLiteral("chkPosFlag"));
    chkUseProduce->setObjectName(QStringLiteral("chkUseProduce"));
    chkUseCRM->setObjectName(QStringLiteral("chkUseCRM"));
    chkUseReturnOrder->setObjectName(QStringLiteral("chkUseReturnOrder"));
    bl->addWidget(chkPosFlag, 0, 0);
    bl->addWidget(chkUseProduce, 0, 1);
    bl->addWidget(chkUseCRM, 1, 0);
    bl->addWidget(chkUseReturnOrder, 1, 1);
    v->addWidget(branches);

    // Builds one price-source box: three choices from items and a fourth, cost price times a
    // factor, with an edit for that factor. The buttons land in the caller's array at the index
    // that is stored as the price type, and the edit is handed back through factor.
    auto priceGroup = [&](const char* title, const char* const items[3], QRadioButton** buttons, QLineEdit** factor) {
        auto* box = new QGroupBox(T(title), page);
        auto* gl = new QGridLayout(box);
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(T(items[i]), box);
            group->addButton(buttons[i], i);
            gl->addWidget(buttons[i], i, 0);
        }
        buttons[3] = new QRadioButton(T("成本价   ×"), box);
        group->addButton(buttons[3], 3);
        gl->addWidget(buttons[3], 3, 0);
        *factor = new QLineEdit(box);
        (*factor)->setFixedWidth(70);
        gl->addWidget(*factor, 3, 1);
        return box;
    };
    static const char* const saleItems[3] = {"销售参考价", "客户最近销售价", "客户级别价格"};
    static const char* const buyItems[3] = {"进货参考价", "供应商最近进价", "供应商级别价格"};
    auto* prices = new QHBoxLayout;
    // The sale box owns edtCPriceY and the purchase box edtCPriceX; loading and saving must keep
    // this pairing.
    prices->addWidget(priceGroup("销售取价方式", saleItems, rbSale, &edtCPriceY));
    prices->addWidget(priceGroup("进货取价方式", buyItems, rbBuy, &edtCPriceX));
    v->addLayout(prices);
    v->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(T("确定"), page);
    ok->setObjectName(QStringLiteral("suibtOk"));
    auto* cancel = new QPushButton(T("取消"), page);
    row->addWidget(ok);
    row->addWidget(cancel);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TfrmCreateAccount::suibtOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the list was filled, so adding the entries does not call the slot;
    // openOptions sets the first visibility itself.
    connect(suicmbGetBillType, &QComboBox::currentIndexChanged, this, &TfrmCreateAccount::numberingChanged);
    pages->addWidget(page);
}

// The serial length is shown only for entry 1, the plain serial numbering. Hiding it keeps its
// value, and suibtOkClick saves that value whichever entry is chosen.
void TfrmCreateAccount::numberingChanged(int index)
{
    lblOrderNoLength->setVisible(index == 1);
    edtOrderNoLength->setVisible(index == 1);
}

// Without an account set or an operator there is nobody to test, so the answer is yes. Otherwise
// only a system user passes, and a failed lookup leaves system false and counts as a refusal.
bool TfrmCreateAccount::permitted()
{
    if (GDBName.isEmpty() || GOperatorCode.isEmpty())
        return true;
    bool system = false;
    try {
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
    }
    if (!system)
        ShowInfoBox(T("对不起，只有系统管理员有该权限！"));
    return system;
}

// Clears the names first, so that a caller reusing the dialog reads empty names unless a set is
// created in this run. UpdateOldAccount takes an empty DBName to mean that no set was made.
void TfrmCreateAccount::setPage(int page)
{
    AccountName.clear();
    DBName.clear();
    pages->setCurrentIndex(page);
    if (page == 1)
        openOptions(GAccountNo);
}

void TfrmCreateAccount::openOptions(int accountNo)
{
    optionsAccountNo_ = accountNo;
    // If the row is missing or cannot be read, the controls show the default values of this
    // structure.
    AccountOptionsRow o;
    try {
        const QSqlRecord row = ReadAccountRow(accountNo);
        if (!row.isEmpty())
            o = OptionsFromRow(row);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // Stored numbers are pulled into the range of the list, so a 7 selects entry 3 and a negative
    // value entry 0.
    suicmbStoreType->setCurrentIndex(qBound(0, o.storageCountType, 3));
    suicmbGetBillType->setCurrentIndex(qBound(0, o.getBillType, 2));
    // Called directly because setting an index that is already current emits no signal, which
    // would leave the length field's visibility unset.
    numberingChanged(suicmbGetBillType->currentIndex());
    edtOrderNoLength->setValue(o.orderNoLength);
    chkMinusStorage->setChecked(o.minusStorage);
    chkUnderCostSale->setChecked(o.underCostSale);
    chkPrintPrivew->setChecked(o.printPreview);
    chkBirthAlarm->setChecked(o.birthAlarm);
    edtAlarmBeforeDay->setValue(o.alarmBeforeDay);
    // Here the bound also protects the array access, as there are buttons for indexes 0 to 3 only.
    rbSale[qBound(0, o.salePriceType, 3)]->setChecked(true);
    rbBuy[qBound(0, o.buyPriceType, 3)]->setChecked(true);
    edtCPriceY->setText(o.cPriceY);
    edtCPriceX->setText(o.cPriceX);
    chkUSeOA->setChecked(o.useOA);
    chkPosFlag->setChecked(o.posAccount);
    chkUseProduce->setChecked(o.useProduce);
    chkUseCRM->setChecked(o.useCRM);
    chkUseReturnOrder->setChecked(o.useReturnOrder);
}

void TfrmCreateAccount::suibtNextClick()
{
    const QString accountName = suiedtAccountName->text().trimmed();
    const QString dbName = suiedtDBName->text().trimmed();
    AccountField bad = AccountField::None;
    bool ok = false;
    try {
        ok = CheckAccount(accountName, dbName, &bad);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (!ok) {
        // Focus goes to the account name only when that is the field reported; any other result
        // points at the database name. The page stays open for another try.
        QLineEdit* edit = bad == AccountField::AccountName ? suiedtAccountName : suiedtDBName;
        edit->setFocus();
        if (bad == AccountField::DBName)
            edit->selectAll();
        return;
    }
    bool created = false;
    {
        // The progress form lives in its own block so that it is gone before the question box
        // appears. The bar starts at 10, this first step takes it to 30, and CreateAccountSet
        // moves it on through the callback.
        TfrmProgressForm progress(this);
        progress.show();
        progress.repaint();
        progress.step(20);
        created = CreateAccountSet(accountName, dbName, suichkDemo->isChecked(), [&](int n) { progress.step(n); });
        progress.close();
    }
    if (!created)
        return;
    // Set only once the set exists, and kept even if the options page is then cancelled. Callers
    // should therefore look at these names, not at the dialog result, to learn whether a set was
    // created.
    AccountName = accountName;
    DBName = dbName;
    if (AskQuestionBox(T("创建帐套") + T("成功") + QStringLiteral("！") + QStringLiteral("\n\r") + T("是否设置该帐套参数选项目？"))
        != mrYes) {
        accept();
        return;
    }
    int no = 0;
    try {
        no = ReadAccountRowByDB(dbName).value(QStringLiteral("AccountNo")).toInt();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // The page is switched directly because setPage(1) would clear the two names just stored and
    // load the options of GAccountNo instead of the new set.
    pages->setCurrentIndex(1);
    openOptions(no);
}

void TfrmCreateAccount::suibtOkClick()
{
    AccountOptionsRow o;
    o.storageCountType = suicmbStoreType->currentIndex();
    o.getBillType = suicmbGetBillType->currentIndex();
    o.orderNoLength = edtOrderNoLength->value();
    o.minusStorage = chkMinusStorage->isChecked();
    o.underCostSale = chkUnderCostSale->isChecked();
    o.printPreview = chkPrintPrivew->isChecked();
    o.birthAlarm = chkBirthAlarm->isChecked();
    o.alarmBeforeDay = edtAlarmBeforeDay->value();
    // Turns the checked button of each group back into its index, the reverse of the selection
    // made in openOptions.
    for (int i = 0; i < 4; ++i) {
        if (rbSale[i]->isChecked())
            o.salePriceType = i;
        if (rbBuy[i]->isChecked())
            o.buyPriceType = i;
    }
    o.cPriceX = edtCPriceX->text();
    o.cPriceY = edtCPriceY->text();
    o.useOA = chkUSeOA->isChecked();
    o.posAccount = chkPosFlag->isChecked();
    o.useProduce = chkUseProduce->isChecked();
    o.useCRM = chkUseCRM->isChecked();
    o.useReturnOrder = chkUseReturnOrder->isChecked();
    try {
        SaveAccountOptions(optionsAccountNo_, o);
        // The row is read back after saving, so what gets applied is what was stored. An error in
        // saving, reading or applying shows the same box and leaves the dialog open with the
        // entries intact.
        ApplyAccountOptions(ReadAccountRow(optionsAccountNo_));
    } catch (const DbError& e) {
        ShowErrorBox(T("保存失败") + QStringLiteral("！") + e.message());
        return;
    }
    accept();
}
