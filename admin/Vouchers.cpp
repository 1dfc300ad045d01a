/*
 * Maintains vouchers one at a time, in batches and as a list. The list window is described by
 * kVoucherRow, which names its table, key and editor class. The editor binds its controls to
 * fields of the record in dtsBaseInfo and checks them in CheckInput(). The batch dialog checks its
 * own inputs and hands them to VoucherService::CreateBatch(), and the list is refreshed once the
 * dialog closes. In the WeChat view the list is narrowed and both ways of adding vouchers are
 * hidden.
 */
#include "Vouchers.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DbError.h"
#include "Decimal.h"
#include "Language.h"
#include "MessageBox.h"
#include "system/VoucherService.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// Caption and phrase are translated separately and then joined: "面值" gives 【面值】不能为空 when neither
// is translated.
QString emptyText(const char* caption)
{
    return QStringLiteral("【") + tr8(caption) + QStringLiteral("】") + tr8("不能为空");
}

// The row has no separate name column, so VoucherCode serves as both code and name.
const ListWindowRow kVoucherRow = {.className = "TfrmVoucherInfo", .moduleNo = "frmVoucherInfo",
                                   .caption = "购物券/礼券资料", .moduleSql = "SQLVoucherInfo", .table = "QTVoucher",
                                   .key = "VoucherNo", .codeField = "VoucherCode", .nameField = "VoucherCode",
                                   .editor = EditorOf<TfrmVoucherEdit>, .values = ListValues::Translated,
                                   .translateFields = "BackStatus"};

} // namespace

TfrmVoucherEdit::TfrmVoucherEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmVoucherEdit"), owner)
{
    setWindowTitle(QStringLiteral("购物券/礼券资料编辑"));
    strModuleCName = QStringLiteral("购物券/礼券资料编辑");
    intCodeWidth = 0;   // voucher codes are printed on the voucher: always typed
    auto* form = new QFormLayout(pnlBody);
    edtVoucherCode = addEdit(form, "edtVoucherCode", QStringLiteral("礼券编号"), QStringLiteral("VoucherCode"));
    edtAmount = addEdit(form, "edtAmount", QStringLiteral("礼券面值"), QStringLiteral("Amount"));
    // The format shows the date only, though the control and the bound value can also carry a time
    // of day.
    auto date = [&](const char* name, const QString& caption, const QString& field) {
        auto* e = new QDateTimeEdit(pnlBody);
        e->setObjectName(QLatin1String(name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        form->addRow(caption, e);
        bindField(e, field);
        return e;
    };
    edtBeginDate = date("edtBeginDate", QStringLiteral("开始日期"), QStringLiteral("BeginDate"));
    edtEndDate = date("edtEndDate", QStringLiteral("有效日期"), QStringLiteral("EndDate"));
    chkIsBack = new QCheckBox(QStringLiteral("是否已回收"), pnlBody);
    chkIsBack->setObjectName(QStringLiteral("chkIsBack"));
    form->addRow(QString(), chkIsBack);
    bindField(chkIsBack, QStringLiteral("IsBack"));
}

void TfrmVoucherEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // In the other modes the record keeps the dates it was loaded with.
    if (intEdit != 1)
        return;
    // A new voucher is valid from the server's today.
    try {
        ensureEditing();
        // A valid date with a null QTime gives midnight, so BeginDate starts with the day.
        // setValue() changes only the record, which is why loadControls() has to follow. If the
        // server's time cannot be read, the form stays open and CheckInput() still insists on a
        // begin date.
        dtsBaseInfo->setValue(QStringLiteral("BeginDate"), QDateTime(GetServerTime().date(), QTime()));
        loadControls();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// Stops at the first input it refuses, puts the focus there and returns false. Most values are
// read from the record and not from the controls, so edits must have reached dtsBaseInfo before
// this runs.
bool TfrmVoucherEdit::CheckInput()
{
    auto value = [this](const char* f) { return dtsBaseInfo->value(QString::fromLatin1(f)); };
    auto blank = [&](const char* f) { return value(f).isNull() || value(f).toString().trimmed().isEmpty(); };
    if (blank("VoucherCode")) {
        ShowInfoBox(tr8("编号不能为空"));
        edtVoucherCode->setFocus();
        return false;
    }
    // The amount is judged by the text in its edit, and only blank text is refused here;
    // CheckNumberInput() has the last word.
    if (edtAmount->text().trimmed().isEmpty()) {
        ShowInfoBox(emptyText("面值"));
        edtAmount->setFocus();
        return false;
    }
    // A null field converts to an invalid QDateTime, so this catches a missing date as well.
    if (!value("BeginDate").toDateTime().isValid()) {
        ShowInfoBox(emptyText("开始日期"));
        edtBeginDate->setFocus();
        return false;
    }
    if (!value("EndDate").toDateTime().isValid()) {
        ShowInfoBox(emptyText("有效日期"));
        edtEndDate->setFocus();
        return false;
    }
    // Done only after the checks above, so input they refuse leaves IsBack untouched.
    ZeroIfNull(QStringLiteral("IsBack"));
    return CheckNumberInput();
}

TfrmAllAddVoucher::TfrmAllAddVoucher(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmAllAddVoucher"), parent)
{
    setWindowTitle(QStringLiteral("批量生成礼券"));
    auto* all = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtStartCode = new QLineEdit(this);
    edtCount = new QLineEdit(this);
    edtBeginDate = new QDateEdit(QDate::currentDate(), this);
    // addMonths() stops at the end of a shorter month: opened on 31 January, the dialog offers 28
    // or 29 February. Both defaults come from this computer's clock, so opening the dialog needs
    // no database.
    edtEndDate = new QDateEdit(QDate::currentDate().addMonths(1), this);
    for (QDateEdit* d : {edtBeginDate, edtEndDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    edtAmount = new QLineEdit(this);
    edtCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("起始号码"), edtStartCode);
    form->addRow(QStringLiteral("张数"), edtCount);
    form->addRow(QStringLiteral("开始日期"), edtBeginDate);
    form->addRow(QStringLiteral("有效日期"), edtEndDate);
    form->addRow(QStringLiteral("面值金额"), edtAmount);
    all->addLayout(form);
    auto* row = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    all->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAllAddVoucher::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the inputs one after another and stops at the first refusal, with the focus on the field
// concerned. Nothing reaches the service until all of them pass.
void TfrmAllAddVoucher::btnOKClick()
{
    const QString start = edtStartCode->text().trimmed();
    auto refuse = [](const QString& text, QWidget* focus) {
        ShowInfoBox(text);
        focus->setFocus();
    };
    if (start.isEmpty())
        return refuse(emptyText("起始号码"), edtStartCode);
    // Only the first character is tested: 0012 is refused here, while A0012 goes on to
    // SplitStartCode() below.
    if (start.startsWith(QLatin1Char('0')))
        return refuse(QStringLiteral("【") + tr8("起始号码") + QStringLiteral("】") + tr8("不能以0开头"), edtStartCode);
    bool ok = false;
    // ok is false for empty text, for 12.5 and for numbers beyond int such as 3000000000; the
    // second test then refuses 0 and negative counts.
    const int count = edtCount->text().trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return refuse(QStringLiteral("【") + tr8("数量") + QStringLiteral("】") + tr8("必须大于0"), edtCount);
    const std::optional<Decimal> amount = Decimal::parse(edtAmount->text());
    // Text that cannot be parsed gives no value and is refused together with zero and negative
    // amounts.
    if (!amount || !(Decimal() < *amount))
        return refuse(QStringLiteral("【") + tr8("面值") + QStringLiteral("】") + tr8("必须大于0"), edtAmount);
    if (!edtBeginDate->date().isValid())
        return refuse(emptyText("开始日期"), edtBeginDate);
    if (!edtEndDate->date().isValid())
        return refuse(emptyText("有效日期"), edtEndDate);
    // The service's own splitting decides, so the dialog passes on no start code that the service
    // could not take apart.
    if (!VoucherService::SplitStartCode(start).ok)
        return refuse(QStringLiteral("【") + tr8("起始号码") + QStringLiteral("】") + tr8("必须是数字"), edtStartCode);
    try {
        VoucherService::CreateBatch(CurrentSession(), start, count, amount->round(2), edtBeginDate->date(),
                                    edtEndDate->date());
    } catch (const DbError& e) {
        // A broken business rule brings its own message; other database failures share one fixed
        // text. Both return before accept(), so the dialog stays open with its inputs for another
        // try.
        if (e.kind() == DbFailure::BusinessRule)
            ShowErrorBox(e.message());
        else
            ShowErrorBox(tr8("保存失败，已存在相同编号"));
        return;
    }
    accept();
}

TfrmVoucherInfo::TfrmVoucherInfo(QWidget* parent, const WindowHandOver& handOver) : TfrmListWindow(kVoucherRow, parent)
{
    setHandOver(handOver);
    bAllAdd = new QAction(QStringLiteral("批量生成礼券"), this);
    bAllAdd->setObjectName(QStringLiteral("bAllAdd"));
    suitbHead->addAction(bAllAdd);
    connect(bAllAdd, &QAction::triggered, this, &TfrmVoucherInfo::bAllAddExecute);
    // Only an explicit hand-over opens the view of WeChat cards and coupons.
    weChat_ = handOver.page == 1;
    if (weChat_) {
        // coalesce counts a null IsWXTake as 0, so such rows stay out of this view.
        strWhere = QStringLiteral("coalesce(IsWXTake, 0) = 1");
        setWindowTitle(QStringLiteral("微信会员卡/优惠券"));
        bAllAdd->setVisible(false);
        bAdd->setVisible(false);
    }
}

// The list is read again even when the dialog was cancelled. The dialog lives on the stack and is
// gone when this method returns.
void TfrmVoucherInfo::bAllAddExecute()
{
    TfrmAllAddVoucher dialog(this);
    ShowModal(&dialog);
    RefreshList();
}

void TfrmVoucherInfo::IniForm()
{
    TfrmListWindow::IniForm();
    // Hides both actions again after the base class has set up the form, so nothing done there can
    // bring them back in the WeChat view.
    if (weChat_) {
        bAdd->setVisible(false);
        bAllAdd->setVisible(false);
    }
}
