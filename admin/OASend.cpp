/*
 * Sends one message from the current operator's session to a chosen set of operators. openLists
 * loads all operators into the left grid, and moveRow carries them between the two grids, so an
 * operator stands in exactly one of them. btnSendClick takes its receivers from the right grid,
 * hands them to MessageService and then resets the window. The operator's number travels as hidden
 * data on the first cell of a row, which ties loading, moving and sending together.
 */
#include "OASend.h"

#include "system/AdminServices.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Item role under which the code cell in column 0 keeps the operator's UserNo. The grid shows only
// code and name, but sending needs the number.
constexpr int UserNoRole = Qt::UserRole + 1;

// Both grids are built here so that their columns match: moveRow passes items across by column
// number. Editing is off because the cells only mirror the database.
QTableWidget* operatorGrid(QWidget* owner, const char* name)
{
    auto* g = new QTableWidget(0, 2, owner);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels({TranslateText(QStringLiteral("操作员编号")), TranslateText(QStringLiteral("操作员名称"))});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

QPushButton* oaButton(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TfrmOASend::TfrmOASend(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmOASend"), parent)
{
    setWindowTitle(QStringLiteral("OA信息发送"));
    dbgSource = operatorGrid(this, "dbgSource");
    dbgReceiver = operatorGrid(this, "dbgReceiver");
    btnOne = oaButton(this, "btnOne", ">");
    btnAll = oaButton(this, "btnAll", ">>");
    btnBack = oaButton(this, "btnBack", "<");
    btnBackAll = oaButton(this, "btnBackAll", "<<");
    edtSubject = new QLineEdit(this);
    edtSubject->setObjectName(QStringLiteral("edtSubject"));
    memMsg = new QPlainTextEdit(this);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    // While the text box has the focus, key presses go to it and not to the dialog, so Ctrl+Enter
    // has to be caught by a filter on the box.
    memMsg->installEventFilter(this);
    btnSend = oaButton(this, "btnSend", "发 送");
    btnQuit = oaButton(this, "btnQuit", "退 出");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("系统操作员列表"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("信息接收员列表"), this), 0, 2);
    grid->addWidget(dbgSource, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {btnOne, btnAll, btnBack, btnBackAll})
        middle->addWidget(b);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(dbgReceiver, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("主题"), this), 2, 0);
    grid->addWidget(edtSubject, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("内容"), this), 4, 0);
    grid->addWidget(memMsg, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Ctrl+Enter"), this));
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnQuit);
    grid->addLayout(buttons, 6, 0, 1, 3);
    resize(640, 560);

    // With no current row, currentRow() is -1, and moveRow then does nothing.
    connect(btnOne, &QPushButton::clicked, this, [this] { moveRow(dbgSource, dbgReceiver, dbgSource->currentRow()); });
    connect(btnBack, &QPushButton::clicked, this,
            [this] { moveRow(dbgReceiver, dbgSource, dbgReceiver->currentRow()); });
    connect(btnAll, &QPushButton::clicked, this, [this] { moveAll(dbgSource, dbgReceiver); });
    connect(btnBackAll, &QPushButton::clicked, this, [this] { moveAll(dbgReceiver, dbgSource); });
    connect(dbgSource, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { moveRow(dbgSource, dbgReceiver, row); });
    connect(dbgReceiver, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { moveRow(dbgReceiver, dbgSource, row); });
    connect(btnSend, &QPushButton::clicked, this, &TfrmOASend::btnSendClick);
    connect(btnQuit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOASend::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // The lists load on the first show only. A later show of the same window must not undo the
    // operator's choice of receivers.
    if (!opened_) {
        opened_ = true;
        openLists();
    }
}

bool TfrmOASend::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memMsg && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // key from the text box, which could otherwise still act on it after the message was sent.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            btnSendClick();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, event);
}

void TfrmOASend::openLists()
{
    // Both grids are emptied, since the query brings back all operators on the left; a receiver
    // left on the right would then appear twice.
    dbgSource->setRowCount(0);
    dbgReceiver->setRowCount(0);
    try {
        QSqlQuery q = ExecQuery(CurrentSession().db,
                                QStringLiteral("select UserNo, UserCode, UserName from JBUser order by UserCode"));
        while (q.next()) {
            const int row = dbgSource->rowCount();
            dbgSource->insertRow(row);
            auto* code = new QTableWidgetItem(q.value(1).toString());
            // btnSendClick reads this value back from the receiver grid, so it must sit on the
            // item in column 0.
            code->setData(UserNoRole, q.value(0));
            dbgSource->setItem(row, 0, code);
            dbgSource->setItem(row, 1, new QTableWidgetItem(TranslateAdminText(q.value(2).toString())));
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    if (dbgSource->rowCount() > 0)
        dbgSource->setCurrentCell(0, 0);
}

// Moves the items themselves, so the hidden UserNo goes along. takeItem hands over ownership
// first; removeRow would otherwise delete the items together with their row. The moved operator
// lands at the end of the other list and becomes its current row, so the lists do not stay sorted
// by code.
void TfrmOASend::moveRow(QTableWidget* from, QTableWidget* to, int row)
{
    if (row < 0 || row >= from->rowCount())
        return;
    const int at = to->rowCount();
    to->insertRow(at);
    to->setItem(at, 0, from->takeItem(row, 0));
    to->setItem(at, 1, from->takeItem(row, 1));
    from->removeRow(row);
    to->setCurrentCell(at, 0);
}

void TfrmOASend::moveAll(QTableWidget* from, QTableWidget* to)
{
    // Removing row 0 shifts the next row up to 0, so the same index serves until the grid is
    // empty. Three rows take three moves and arrive in their old order.
    while (from->rowCount() > 0)
        moveRow(from, to, 0);
}

void TfrmOASend::btnSendClick()
{
    // The content is checked before the receivers, so with both missing only this message appears.
    // An empty subject is let through to the service.
    if (memMsg->toPlainText().isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("发送内容")) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("不能为空")));
        memMsg->setFocus();
        return;
    }
    if (dbgReceiver->rowCount() == 0) {
        ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("信息接收员")) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("不能为空")));
        return;
    }
    QStringList receivers;
    for (int r = 0; r < dbgReceiver->rowCount(); ++r)
        receivers << dbgReceiver->item(r, 0)->data(UserNoRole).toString();
    try {
        MessageService::send(CurrentSession(), receivers, edtSubject->text(), memMsg->toPlainText());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());   // nothing was sent; the lists stay
        return;
    }
    ShowInfoBox(QStringLiteral("【OA】") + TranslateText(QStringLiteral("发送")) + TranslateText(QStringLiteral("成功"))
                + QStringLiteral("!"));
    // Runs only after a successful send: the receivers return to the left list and the texts are
    // emptied, ready for the next message.
    openLists();
    edtSubject->clear();
    memMsg->clear();
}
