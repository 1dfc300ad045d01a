/*
 * Asks a question with radio items in a modal dialog and leaves the chosen index in intResult. The
 * base class builds the whole layout from texts, and the two subclasses supply only those. Callers
 * read intResult after the dialog has closed and treat a negative value as a cancelled step.
 */
#include "CheckDialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TStockTakingChoice::TStockTakingChoice(const QString& name, const QString& caption, const QString& groupCaption,
                                       const QString& question, const QStringList& items, QWidget* parent)
    : TfrmRootDialog(name, parent)
{
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    if (!question.isEmpty()) {
        auto* label = new QLabel(question, this);
        label->setObjectName(QStringLiteral("lblQuestion"));
        v->addWidget(label);
    }
    rgrpCheckOptions = new QGroupBox(groupCaption, this);
    rgrpCheckOptions->setObjectName(QStringLiteral("rgrpCheckOptions"));
    auto* g = new QVBoxLayout(rgrpCheckOptions);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), rgrpCheckOptions);
        b->setObjectName(QStringLiteral("rbItem%1").arg(i));
        // Enter on the choice confirms it (keyPressEvent), as "确定" does.
        b->setProperty("ownEnter", true);
        // The position in the list is also the button's id, so the order of the items decides what
        // intResult means to the callers.
        group_->addButton(b, i);
        g->addWidget(b);
        items_ << b;
    }
    v->addWidget(rgrpCheckOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // Enter on "确定" presses it (the window's Enter would move on from a button).
    btnOK->setProperty("ownEnter", true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    // A first choice is set because checkedId() is -1 with nothing checked, and "确定" would then
    // look like a cancel.
    setItemIndex(0);
    connect(btnOK, &QPushButton::clicked, this, &TStockTakingChoice::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TStockTakingChoice::btnCancelClick);
}

int TStockTakingChoice::itemIndex() const { return group_->checkedId(); }

void TStockTakingChoice::setItemIndex(int index)
{
    // An index without a button is ignored and the earlier choice stays.
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

void TStockTakingChoice::showEvent(QShowEvent* event)
{
    // Reset at each showing, so a dialog used again cannot return its previous answer.
    intResult = -1;
    TfrmRootDialog::showEvent(event);
}

void TStockTakingChoice::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter both confirm; the event ends here and does not reach the base
    // dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    TfrmRootDialog::keyPressEvent(event);
}

void TStockTakingChoice::btnOKClick()
{
    // Stored before accept(), so the result is in place when the dialog closes.
    intResult = itemIndex();
    accept();
}

// intResult keeps the -1 set by showEvent.
void TStockTakingChoice::btnCancelClick() { reject(); }

TfrmCheckMethod::TfrmCheckMethod(QWidget* parent)
    : TStockTakingChoice(QStringLiteral("frmCheckMethod"), QStringLiteral("选择盘点方式"), QStringLiteral("盘点方式"),
                         QString(),
                         {QStringLiteral("商品部分盘点（没有盘到的商品库存保持不变）"),
                          QStringLiteral("商品全部盘点（没有盘到的商品库存清为零）")},
                         parent)
{
}

TfrmCKCheckOptions::TfrmCKCheckOptions(QWidget* parent)
    : TStockTakingChoice(QStringLiteral("frmCKCheckOptions"), QStringLiteral("选择操作方式"), QString(),
                         QStringLiteral("该商品已存在盘点记录，请选择操作方式："),
                         {QStringLiteral("累加原来的盘点数量"), QStringLiteral("覆盖原来的盘点数量")}, parent)
{
    // The label exists only because a question text is passed above; with an empty one this would
    // be null.
    lblQuestion = findChild<QLabel*>(QStringLiteral("lblQuestion"));
}
