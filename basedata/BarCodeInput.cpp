/*
 * Asks for a barcode and the unit it belongs to. The caller sets strBarCode, intBarType and
 * blnEdit before showing the dialog; showEvent() copies them into the controls, and OK copies the
 * controls back. An empty strBarCode afterwards means that nothing was confirmed.
 */
#include "BarCodeInput.h"

#include "Buttons.h"
#include "Language.h"
#include "MessageBox.h"
#include "StaffCommon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmBarCodeInPut::TfrmBarCodeInPut(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmBarCodeInPut"), parent)
{
    setWindowTitle(QString());
    auto* label = new QLabel(QStringLiteral("条形码"), this);
    suidbBarCode = new QLineEdit(this);
    suidbBarCode->setObjectName(QStringLiteral("suidbBarCode"));
    suidbBarCode->setMaxLength(50);
    label->setBuddy(suidbBarCode);
    rbBaseUnit = new QRadioButton(QStringLiteral("基本单位"), this);
    rbBaseUnit->setObjectName(QStringLiteral("rbBaseUnit"));
    rbSmallUnit = new QRadioButton(QStringLiteral("小件单位"), this);
    rbSmallUnit->setObjectName(QStringLiteral("rbSmallUnit"));
    rbBigUnit = new QRadioButton(QStringLiteral("大件单位"), this);
    rbBigUnit->setObjectName(QStringLiteral("rbBigUnit"));
    units_ = new QButtonGroup(this);
    // The button ids are the values of intBarType, which showEvent() and suibtOKClick() both rely
    // on.
    units_->addButton(rbBaseUnit, 0);
    units_->addButton(rbSmallUnit, 1);
    units_->addButton(rbBigUnit, 2);
    suibtOK = NewButton(this, "suibtOK", QStringLiteral("确定[F5]"));
    suibtCancel = NewButton(this, "suibtCancel", QStringLiteral("取消[Esc]"));

    auto* code = new QHBoxLayout;
    code->addWidget(label);
    code->addWidget(suidbBarCode, 1);
    auto* units = new QHBoxLayout;
    units->addWidget(rbBaseUnit);
    units->addWidget(rbSmallUnit);
    units->addWidget(rbBigUnit);
    units->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suibtOK);
    buttons->addWidget(suibtCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(code);
    v->addLayout(units);
    v->addLayout(buttons);
    resize(360, 130);

    connect(suibtOK, &QPushButton::clicked, this, &TfrmBarCodeInPut::suibtOKClick);
    connect(suibtCancel, &QPushButton::clicked, this, &TfrmBarCodeInPut::suibtCancelClick);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works through the button, so it does nothing while blnEdit keeps the button disabled.
    connect(f5, &QShortcut::activated, this, [this] {
        if (suibtOK->isEnabled())
            suibtOK->click();
    });
}

void TfrmBarCodeInPut::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // Such events come from the window system, for instance on restoring a minimised window;
    // loading again would discard what was typed.
    if (event->spontaneous())
        return;
    suidbBarCode->setText(strBarCode);
    const bool editable = blnEdit == 1;
    suibtOK->setEnabled(editable);
    for (QAbstractButton* b : units_->buttons())
        b->setEnabled(editable);
    suidbBarCode->setReadOnly(!editable);
    // A unit outside 0..2 selects none: an exclusive group cannot be emptied otherwise.
    units_->setExclusive(false);
    // An intBarType of 1 checks the small unit only; 5 or -1 matches no id and leaves all three
    // unchecked.
    for (QAbstractButton* b : units_->buttons())
        b->setChecked(units_->id(b) == intBarType);
    units_->setExclusive(true);
    suidbBarCode->setFocus();
}

void TfrmBarCodeInPut::suibtOKClick()
{
    if (suidbBarCode->text().isEmpty()) {
        ShowErrorBox(EmptyFieldText(QStringLiteral("条形码")));
        suidbBarCode->setFocus();
        return;
    }
    // checkedId() is -1 when no unit is checked, and intBarType then keeps the value the caller
    // gave.
    if (units_->checkedId() >= 0)
        intBarType = units_->checkedId();
    strBarCode = suidbBarCode->text();
    accept();
}

void TfrmBarCodeInPut::suibtCancelClick()
{
    reject();
}

// accept() and reject() both end here, so one place covers each of them. The barcode is cleared
// before the base class finishes the dialog, so code reacting to its closing already sees the
// final value.
void TfrmBarCodeInPut::done(int r)
{
    // Every way out but OK (the button, Esc, the frame) returns no barcode.
    if (r != QDialog::Accepted)
        strBarCode.clear();
    TfrmRootDialog::done(r);
}
