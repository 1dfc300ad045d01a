/*
 * Shows two lists of goods side by side, those possibly missed and those possibly counted in
 * excess, and records whether the operator confirmed them. The constructor builds the fixed layout
 * with empty lists; setContents then fills it and must be called before the dialog is run. The
 * answer is left in blnOK, which setContents clears and only the OK button sets, so a caller reads
 * it after the dialog has ended.
 */
#include "AllCheckMsg.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two-column title strip above a list: "序列号" over the positions, "商品名称" over the names.
QWidget* AllCheckMsgTitleStrip(QWidget* parent, const char* name)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QLatin1String(name));
    // The selector reaches the labels inside the strip, so both title cells get the frame without
    // a style of their own.
    strip->setStyleSheet(QStringLiteral("QLabel { background: palette(button); border: 1px solid palette(mid); "
                                        "padding: 2px 4px; }"));
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* serial = new QLabel(QStringLiteral("序列号"), strip);
    // The position title has a fixed width and the name title takes the rest, so a wider window
    // widens only the name column.
    serial->setFixedWidth(90);
    auto* goods = new QLabel(QStringLiteral("商品名称"), strip);
    h->addWidget(serial);
    h->addWidget(goods, 1);
    return strip;
}

QPlainTextEdit* AllCheckMsgMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    // Each line break in the text stays one row; a long name scrolls sideways instead of running
    // on under the positions.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Positions are padded with blanks: a fixed-width font keeps the names in one column.
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return memo;
}

} // namespace

TfrmAllCheckMsg::TfrmAllCheckMsg(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmAllCheckMsg"), parent)
{
    setWindowTitle(QStringLiteral("盘点单检查信息框"));
    auto* v = new QVBoxLayout(this);

    auto* storeRow = new QHBoxLayout;
    auto* storeCaption = new QLabel(QStringLiteral("仓库:"), this);
    storeCaption->setObjectName(QStringLiteral("Label5"));
    lblStoreName = new QLabel(this);
    lblStoreName->setObjectName(QStringLiteral("lblStoreName"));
    storeRow->addWidget(storeCaption);
    storeRow->addWidget(lblStoreName, 1);
    v->addLayout(storeRow);

    auto* lists = new QGridLayout;
    auto* missedCaption = new QLabel(QStringLiteral("以下商品可能漏盘:"), this);
    missedCaption->setObjectName(QStringLiteral("Label1"));
    auto* excessCaption = new QLabel(QStringLiteral("以下商品可能多盘:"), this);
    excessCaption->setObjectName(QStringLiteral("Label2"));
    suiMemo1 = AllCheckMsgMemo(this, "suiMemo1");
    suiMemo2 = AllCheckMsgMemo(this, "suiMemo2");
    lists->addWidget(missedCaption, 0, 0);
    lists->addWidget(excessCaption, 0, 1);
    // Row 1 lies between the captions and the memos. Each strip shares its grid column with the
    // memo below it, so the two keep the same width.
    lists->addWidget(AllCheckMsgTitleStrip(this, "ValueListEditor1"), 1, 0);
    lists->addWidget(AllCheckMsgTitleStrip(this, "ValueListEditor2"), 1, 1);
    lists->addWidget(suiMemo1, 2, 0);
    lists->addWidget(suiMemo2, 2, 1);
    lists->setVerticalSpacing(2);
    v->addLayout(lists, 1);

    Label3 = new QLabel(QStringLiteral("请确认商品是否漏盘、多盘。"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("若确认本次盘点无误请点击‘确定’，否则单击‘取消’。"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    v->addWidget(Label3);
    v->addWidget(Label4);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确 定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取 消 "), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAllCheckMsg::btnOKClick);
    // Cancel needs no slot of its own: blnOK keeps the false that setContents gave it.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 400);
}

void TfrmAllCheckMsg::setContents(const QString& storeName, const QString& missed, const QString& excess,
                                  bool auditCheck)
{
    // Clears the answer of an earlier run, so a dialog filled again cannot report an old
    // confirmation.
    blnOK = false;
    lblStoreName->setText(storeName);
    // The lists end their rows with CR LF; the memo breaks lines on LF alone.
    suiMemo1->setPlainText(QString(missed).remove(QLatin1Char('\r')));
    suiMemo2->setPlainText(QString(excess).remove(QLatin1Char('\r')));
    // Without the audit check only the two sentences that ask for confirmation disappear. Both
    // buttons stay, and OK still sets blnOK.
    Label3->setVisible(auditCheck);
    Label4->setVisible(auditCheck);
}

void TfrmAllCheckMsg::btnOKClick()
{
    // Set before accept(), which emits the dialog's signals during the call; a slot connected to
    // them already sees the final answer.
    blnOK = true;
    accept();
}
