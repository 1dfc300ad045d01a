/*
 * Edits the single row of shop settings in a dialog. The first show reads the row through
 * ShopSettingsService and spreads it over the inputs; saving gathers the inputs into a row with
 * the same column keys and hands it back to the service. The check boxes go both ways through the
 * one table in switches(), so load and save cannot drift apart. The dialog closes as accepted only
 * when the service reports success.
 */
#include "SHOPSysSet.h"

#include "CurrentSession.h"
#include "DbError.h"
#include "Decimal.h"
#include "Language.h"
#include "MessageBox.h"
#include "countersales/ShopSettingsService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a widget under its parent and gives it an object name, so that it can be found by that
// name. W needs a constructor that takes only the parent.
template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The captions are narrow literals, so they are decoded as UTF-8; the object names are plain
// Latin-1.
QCheckBox* tick(QWidget* parent, const char* name, const char* caption)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

// These texts are the stored values themselves, not just captions. Rewording one would leave rows
// saved with the old text without a match when they are loaded.
const QStringList& TfrmSHOPSysSet::PrintContents()
{
    static const QStringList texts = {QStringLiteral("品名+数量+单价+金额"), QStringLiteral("代码+数量+单价+金额"),
                                      QStringLiteral("条码+数量+单价+金额")};
    return texts;
}

TfrmSHOPSysSet::TfrmSHOPSysSet(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSHOPSysSet"), parent)
{
    setWindowTitle(QStringLiteral("零售店设置"));
    auto* all = new QVBoxLayout(this);

    auto* content = new QGroupBox(QStringLiteral("打印内容"), this);
    auto* contentForm = new QFormLayout(content);
    edtHeader = named<QLineEdit>(content, "edtHeader");
    edtHeaderExplain = named<QLineEdit>(content, "edtHeaderExplain");
    edtFooterExplain = named<QLineEdit>(content, "edtFooterExplain");
    edtFooter = named<QLineEdit>(content, "edtFooter");
    cmbPrintContent = named<QComboBox>(content, "cmbPrintContent");
    // The translated text is what the user sees and the untranslated one is the item's data. Load
    // and save use the data, so the stored value does not depend on the interface language.
    for (const QString& t : PrintContents())
        cmbPrintContent->addItem(TranslateText(t), t);
    contentForm->addRow(QStringLiteral("报表标题"), edtHeader);
    contentForm->addRow(QStringLiteral("附属说明"), edtHeaderExplain);
    contentForm->addRow(QStringLiteral("附属脚注"), edtFooterExplain);
    contentForm->addRow(QStringLiteral("报表脚注"), edtFooter);
    contentForm->addRow(QStringLiteral("小票内容"), cmbPrintContent);
    all->addWidget(content);

    auto* options = new QGroupBox(QStringLiteral("打印选项"), this);
    auto* optionGrid = new QGridLayout(options);
    chkPrintDiscount = tick(options, "chkPrintDiscount", "打印折扣");
    chkPrintCardNo = tick(options, "chkPrintCardNo", "打印会员卡号");
    chkPrintOrderNo = tick(options, "chkPrintOrderNo", "打印流水号");
    chkPrintDisAmount = tick(options, "chkPrintDisAmount", "打印优惠金额");
    chkPrintPOSEmployee = tick(options, "chkPrintPOSEmployee", "打印导购员");
    const QList<QCheckBox*> printTicks = {chkPrintDiscount, chkPrintCardNo, chkPrintOrderNo, chkPrintDisAmount,
                                          chkPrintPOSEmployee};
    // Three boxes to a row: the fifth, i = 4, goes to row 1, column 1.
    for (int i = 0; i < printTicks.size(); ++i)
        optionGrid->addWidget(printTicks[i], i / 3, i % 3);
    all->addWidget(options);

    auto* other = new QGroupBox(QStringLiteral("其他设置"), this);
    auto* otherForm = new QFormLayout(other);
    spnAmountPoint = named<QSpinBox>(other, "spnAmountPoint");
    // The spin box clamps what it is given, so a stored value of 6 would show as 4 and be saved as
    // 4.
    spnAmountPoint->setRange(0, 4);
    spnAmountPoint->setAlignment(Qt::AlignRight);
    edtPerJFAmount = named<QLineEdit>(other, "edtPerJFAmount");
    edtPerJFAmount->setAlignment(Qt::AlignRight);
    // Allows digits with at most two decimals: "12", "12.34" and ".5" can be typed, "12.345" and
    // "-1" cannot. Empty text is accepted too and is saved as null.
    edtPerJFAmount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d{0,2}")), edtPerJFAmount));
    chkSPNotDiscount = tick(other, "chkSPNotDiscount", "促销商品不积分");
    chkVIPNotDiscount = tick(other, "chkVIPNotDiscount", "会员价销售不积分");
    chkVoucher = tick(other, "chkVoucher", "礼券消费必须输编号");
    otherForm->addRow(QStringLiteral("金额小数位数"), spnAmountPoint);
    otherForm->addRow(QStringLiteral("每一积分金额"), edtPerJFAmount);
    otherForm->addRow(chkSPNotDiscount);
    otherForm->addRow(chkVIPNotDiscount);
    otherForm->addRow(chkVoucher);
    all->addWidget(other);

    btnSave = named<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    all->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSHOPSysSet::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Pairs each check box with its column. The keys are lower case and must match the row's keys
// exactly, because QVariantHash distinguishes case. A new switch added here is loaded and saved
// without further code.
QList<QPair<QCheckBox*, QString>> TfrmSHOPSysSet::switches() const
{
    return {{chkPrintDiscount, QStringLiteral("printdiscount")},   {chkPrintCardNo, QStringLiteral("printcardno")},
            {chkPrintOrderNo, QStringLiteral("printorderno")},     {chkPrintDisAmount, QStringLiteral("printdisamount")},
            {chkPrintPOSEmployee, QStringLiteral("printposemployee")}, {chkSPNotDiscount, QStringLiteral("spnotdiscount")},
            {chkVIPNotDiscount, QStringLiteral("vipnotdiscount")}, {chkVoucher, QStringLiteral("voucher")}};
}

void TfrmSHOPSysSet::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // Only the first show fills the inputs; a later one would overwrite what the user has typed
    // since.
    if (loaded_)
        return;
    loaded_ = true;
    QVariantHash row;
    try {
        row = ShopSettingsService(CurrentSession()).read();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    if (row.isEmpty()) {
        // No settings yet: the first receipt content starts the row.
        cmbPrintContent->setCurrentIndex(0);
        spnAmountPoint->setValue(2);
        return;
    }
    edtHeader->setText(row.value(QStringLiteral("header")).toString());
    edtHeaderExplain->setText(row.value(QStringLiteral("headerexplain")).toString());
    edtFooterExplain->setText(row.value(QStringLiteral("footerexplain")).toString());
    edtFooter->setText(row.value(QStringLiteral("footer")).toString());
    // A stored text that is not among the offered ones gives -1 from findData. The box then shows
    // no choice, and saving asks for one before it goes on.
    cmbPrintContent->setCurrentIndex(cmbPrintContent->findData(row.value(QStringLiteral("printcontent")).toString()));
    // Only the text "1" ticks a box; null, "0" or a missing column leaves it clear. A bool would
    // turn into "true" and fail the test, so the value has to arrive as a number or text.
    for (const auto& [box, column] : switches())
        box->setChecked(row.value(column).toString() == QLatin1String("1"));
    spnAmountPoint->setValue(row.value(QStringLiteral("amountpoint")).toInt());
    const QVariant per = row.value(QStringLiteral("perjfamount"));
    // Null shows as blank and not as 0, which matches how a blank is saved.
    edtPerJFAmount->setText(per.isNull() ? QString() : Decimal::fromVariant(per).toString());
}

void TfrmSHOPSysSet::btnSaveClick()
{
    // Checked before anything is gathered, because without a choice currentData() would be empty
    // and an empty receipt content would be stored.
    if (cmbPrintContent->currentIndex() < 0) {
        ShowInfoBox(TranslateText(QStringLiteral("请选择")) + QStringLiteral("【") + TranslateText(QStringLiteral("打印内容"))
                    + QStringLiteral("】"));
        cmbPrintContent->setFocus();
        return;
    }
    QVariantHash row;
    row.insert(QStringLiteral("header"), edtHeader->text());
    row.insert(QStringLiteral("headerexplain"), edtHeaderExplain->text());
    row.insert(QStringLiteral("footerexplain"), edtFooterExplain->text());
    row.insert(QStringLiteral("footer"), edtFooter->text());
    row.insert(QStringLiteral("printcontent"), cmbPrintContent->currentData().toString());
    for (const auto& [box, column] : switches())
        row.insert(column, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    row.insert(QStringLiteral("amountpoint"), spnAmountPoint->value());
    const QString per = edtPerJFAmount->text().trimmed();
    // A blank amount becomes a null QVariant of string type, so "not set" stays distinct from an
    // amount of zero and from empty text. Other input is passed on as text, which avoids rounding
    // through a double.
    row.insert(QStringLiteral("perjfamount"), per.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(per));
    // A thrown error fills in only the text, so the test below relies on ok being false in a fresh
    // result.
    ShopSettingsResult r;
    try {
        r = ShopSettingsService(CurrentSession()).save(row);
    } catch (const DbError& e) {
        r.text = TranslateText(QStringLiteral("保存失败")) + QStringLiteral("：") + e.message();
    }
    if (!r.ok) {
        ShowErrorBox(r.text);
        return;   // what was typed stays
    }
    accept();
}
