/*
 * Adds a code and name search to a list window. The panel puts its button into the list's tool bar
 * and itself into the list's layout, and starts hidden. A search checks both texts, turns them
 * into a condition with bound values and reopens the list with it.
 */
#include "QuickSearch.h"

#include "Buttons.h"
#include "FilterCondition.h"
#include "MessageBox.h"
#include "RootBaseInfo.h"
#include "SqlUtil.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <tuple>

// Code "A1" with an empty name gives " 1=1  And <codeField> ILIKE ? " and the one value "%A1%".
// Values are appended to the caller's list in the order of their placeholders, so the list should
// come in empty.
QString QuickSearchCondition(const QString& codeField, const QString& codeText, const QString& nameField,
                             const QString& nameText, QVariantList& values)
{
    QString condition = QStringLiteral(" 1=1 ");
    const auto add = [&](const QString& field, const QString& text) {
        if (text.isEmpty())
            return;
        condition += QStringLiteral(" And %1 ILIKE ? ").arg(field);
        values << QStringLiteral("%") + LikeLiteral(text) + QLatin1Char('%');
    };
    add(codeField, codeText);
    add(nameField, nameText);
    return condition;
}

TQuickSearchPanel::TQuickSearchPanel(TfrmRootBaseInfo* list, QAction* before, const char* codeEditName,
                                     const char* nameEditName)
    : QWidget(list), list(list)
{
    setObjectName(QStringLiteral("pnlQuik"));
    btBB = new QAction(QStringLiteral("快速查询"), list);
    btBB->setObjectName(QStringLiteral("btBB"));
    list->suitbHead->insertAction(before, btBB);

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(4, 2, 4, 2);
    lblCode = new QLabel(this);
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QString::fromLatin1(codeEditName));
    lblName = new QLabel(this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QString::fromLatin1(nameEditName));
    SpeedButton1 = NewButton(this, "SpeedButton1", QStringLiteral("查询"));
    h->addWidget(lblCode);
    h->addWidget(edtCode);
    h->addWidget(lblName);
    h->addWidget(edtName);
    h->addWidget(SpeedButton1);
    h->addStretch();
    // The list must already have a vertical layout with its first item in place when the panel is
    // made, since the cast is unchecked and the panel goes in as the second item.
    static_cast<QVBoxLayout*>(list->layout())->insertWidget(1, this);
    hide();
    QObject::connect(btBB, &QAction::triggered, this, [this] { toggle(); });
    QObject::connect(SpeedButton1, &QPushButton::clicked, this, [this] { search(); });
    // Enter in either edit searches, as a click on "查询" does.
    for (QLineEdit* edit : {edtCode, edtName})
        QObject::connect(edit, &QLineEdit::returnPressed, SpeedButton1, &QPushButton::click);
}

void TQuickSearchPanel::setCaptions(const QString& code, const QString& name)
{
    lblCode->setText(code);
    lblName->setText(name);
}

void TQuickSearchPanel::toggle()
{
    setVisible(!isVisible());
    // isVisible stays false while the list window itself is hidden; the focus is then not moved.
    if (isVisible())
        edtCode->setFocus();
}

void TQuickSearchPanel::search()
{
    // Without a base statement there is nothing to reopen.
    if (list->strBSQL.isEmpty())
        return;
    const QString code = trimText ? edtCode->text().trimmed() : edtCode->text();
    const QString name = trimText ? edtName->text().trimmed() : edtName->text();
    // A text the server cannot be sent (a pasted NUL or half a character) is refused
    // here, once, naming the box it is in, before any statement is built.
    for (const auto& [text, label, edit] : {std::tuple{code, lblCode, edtCode}, std::tuple{name, lblName, edtName}}) {
        // The caption is used without its colon, plain or full-width, so that it reads well inside
        // the message. The label itself keeps its text.
        const QString caption = label->text().remove(QLatin1Char(':')).remove(QStringLiteral("：")).trimmed();
        if (const QString refusal = UnsendableTextRefusal(caption, text); !refusal.isEmpty()) {
            ShowInfoBox(refusal);
            edit->setFocus();
            return;
        }
    }
    QVariantList values;
    const QString condition = QuickSearchCondition(codeField, code, nameField, name, values);
    // Two empty texts leave only 1=1, which brings all rows of the list back. The first row is
    // selected only if the list opened and has one.
    if (list->OpenList(condition, values) && list->rowCount() > 0)
        list->setCurrentRow(0);
}
