/*
 * Runs a two-page wizard that gives customers to other operators, either shared with them or
 * transferred to them. The base class builds both pages, searches customers, keeps the ticks and
 * moves operators between an available and a chosen list; the two derived forms add their titles
 * and a finish() that calls ClientShareService. Control runs from IniForm through the search and
 * Next to suiButton2Click, which closes the window only if finish() succeeds. The choices are kept
 * in the widgets themselves: check states, rows, and record numbers under Qt::UserRole.
 */
#include "ShareClient.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "TypeBase.h"
#include "clients/ClientShareService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The captions also fix the number of columns. Cells cannot be typed in, yet a tick can still be
// set, because Qt toggles a check box by the item's flags and not by the edit triggers.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* t = new QTableWidget(0, captions.size(), parent);
    t->setObjectName(QLatin1String(name));
    QStringList shown;
    for (const QString& c : captions)
        shown << TranslateText(c);
    t->setHorizontalHeaderLabels(shown);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

// Lists the first column of the query under a blank first entry. The blank becomes the current
// one, so a search passes empty text for this condition until the operator picks a name. A DbError
// is left to the caller.
void fillNames(QComboBox* combo, const QString& sql)
{
    combo->clear();
    combo->addItem(QString());
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1, sql);
    while (q.next())
        combo->addItem(q.value(0).toString());
}

} // namespace

// transfer_ decides whether the owner box is built and which words the reason uses. It is set in
// the initializer list because the body already reads it.
TfrmShareMoveBase::TfrmShareMoveBase(const QString& name, bool transfer, QWidget* parent)
    : TfrmRootMDI(name, parent), transfer_(transfer)
{
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("suiPageControl1"));

    // Page 0: find and tick customers.
    auto* find = new QWidget(pages);
    auto* grid = new QGridLayout;
    suiEdtClientCode = new QLineEdit(find);
    suiEdtClientCode->setObjectName(QStringLiteral("suiEdtClientCode"));
    suiEdtClientName = new QLineEdit(find);
    suiEdtClientName->setObjectName(QStringLiteral("suiEdtClientName"));
    suiEdtClientType = new QLineEdit(find);
    suiEdtClientType->setObjectName(QStringLiteral("suiEdtClientType"));
    // Filled from the type tree only, so that the text shown stays equal to typeName_, which is
    // what the search passes on.
    suiEdtClientType->setReadOnly(true);
    btClientType = button(find, "btClientType", QStringLiteral("......."));
    suiCmbLevel = new QComboBox(find);
    suiCmbLevel->setObjectName(QStringLiteral("suiCmbLevel"));
    suiCmbSource = new QComboBox(find);
    suiCmbSource->setObjectName(QStringLiteral("suiCmbSource"));
    suiCmbStatus = new QComboBox(find);
    suiCmbStatus->setObjectName(QStringLiteral("suiCmbStatus"));
    suiButton1 = button(find, "suiButton1", QStringLiteral("查   询"));
    grid->addWidget(new QLabel(QStringLiteral("客户代码"), find), 0, 0);
    grid->addWidget(suiEdtClientCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("客户名称"), find), 0, 2);
    grid->addWidget(suiEdtClientName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("客户区域"), find), 0, 4);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(suiEdtClientType);
    typeRow->addWidget(btClientType);
    grid->addLayout(typeRow, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("客户级别"), find), 1, 0);
    grid->addWidget(suiCmbLevel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("客户来源"), find), 1, 2);
    grid->addWidget(suiCmbSource, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("客户状态"), find), 1, 4);
    grid->addWidget(suiCmbStatus, 1, 5);
    grid->addWidget(suiButton1, 1, 6);
    dbgClient = table(find, "dbgClient",
                      {QStringLiteral("选择"), QStringLiteral("客户代码"), QStringLiteral("客户名称"), QStringLiteral("客户区域"),
                       QStringLiteral("客户级别"), QStringLiteral("客户类型"), QStringLiteral("客户来源"),
                       QStringLiteral("客户状态"), QStringLiteral("信用等级"), QStringLiteral("行业类型"),
                       QStringLiteral("客户需求描述")});
    SpeedButton5 = button(find, "SpeedButton5", QStringLiteral("全选"));
    SpeedButton6 = button(find, "SpeedButton6", QStringLiteral("全清"));
    suibtNext = button(find, "suibtNext", QStringLiteral("下一步"));
    suibtCancel = button(find, "suibtCancel", QStringLiteral("取  消"));
    auto* findButtons = new QHBoxLayout;
    findButtons->addWidget(SpeedButton5);
    findButtons->addWidget(SpeedButton6);
    findButtons->addStretch();
    findButtons->addWidget(suibtNext);
    findButtons->addWidget(suibtCancel);
    auto* findLayout = new QVBoxLayout(find);
    findLayout->addLayout(grid);
    findLayout->addWidget(dbgClient, 1);
    findLayout->addLayout(findButtons);
    pages->addWidget(find);

    // Page 1: the receiving operators and the reason.
    auto* choose = new QWidget(pages);
    // Both operator tables share one layout, code then name, which lets moveOperators copy cells
    // column by column in either direction.
    const QStringList operatorCaptions{QStringLiteral("操作员代码"), QStringLiteral("操作员名称")};
    dbgOperator = table(choose, "dbgOperator", operatorCaptions);
    dbgSelectOperator = table(choose, "dbgSelectOperator", operatorCaptions);
    spdAddOne = button(choose, "spdAddOne", QStringLiteral(">"));
    spdAddAll = button(choose, "spdAddAll", QStringLiteral(">>"));
    spdDeleteOne = button(choose, "spdDeleteOne", QStringLiteral("<"));
    spdDeleteAll = button(choose, "spdDeleteAll", QStringLiteral("<<"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {spdAddOne, spdAddAll, spdDeleteOne, spdDeleteAll})
        moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(dbgOperator, 1);
    lists->addLayout(moves);
    lists->addWidget(dbgSelectOperator, 1);
    suiMoveReason = new QPlainTextEdit(choose);
    suiMoveReason->setObjectName(QStringLiteral("suiMoveReason"));
    suiMoveReason->setMaximumHeight(90);
    suiButton4 = button(choose, "suiButton4", QStringLiteral("上一步"));
    suiButton2 = button(choose, "suiButton2", QStringLiteral("完  成"));
    suiButton3 = button(choose, "suiButton3", QStringLiteral("取  消"));
    auto* chooseButtons = new QHBoxLayout;
    chooseButtons->addStretch();
    chooseButtons->addWidget(suiButton4);
    chooseButtons->addWidget(suiButton2);
    chooseButtons->addWidget(suiButton3);
    auto* chooseLayout = new QVBoxLayout(choose);
    // Only the transfer form creates the owner box and its combo, so later code must ask transfer_
    // or ownerChoice_ before it touches them.
    if (transfer_) {
        grpOwner = new QGroupBox(QStringLiteral("选择所属用户"), choose);
        grpOwner->setObjectName(QStringLiteral("grpOwner"));
        dbCmbOperator = new QComboBox(grpOwner);
        dbCmbOperator->setObjectName(QStringLiteral("dbCmbOperator"));
        auto* g = new QHBoxLayout(grpOwner);
        g->addWidget(dbCmbOperator);
        chooseLayout->addWidget(grpOwner);
    }
    chooseLayout->addLayout(lists, 1);
    chooseLayout->addWidget(new QLabel(transfer_ ? QStringLiteral("转移原因") : QStringLiteral("共享原因"), choose));
    chooseLayout->addWidget(suiMoveReason);
    chooseLayout->addLayout(chooseButtons);
    pages->addWidget(choose);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pages);
    resize(900, 560);

    connect(suiButton1, &QPushButton::clicked, this, &TfrmShareMoveBase::suiButton1Click);
    connect(btClientType, &QPushButton::clicked, this, &TfrmShareMoveBase::btClientTypeClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &TfrmShareMoveBase::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TfrmShareMoveBase::SpeedButton6Click);
    connect(suibtNext, &QPushButton::clicked, this, &TfrmShareMoveBase::suibtNextClick);
    connect(suiButton4, &QPushButton::clicked, this, &TfrmShareMoveBase::suiButton4Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmShareMoveBase::suiButton2Click);
    connect(suibtCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(suiButton3, &QPushButton::clicked, this, &QWidget::close);
    // Adding and taking back are the same move with the two tables swapped; the last argument
    // chooses between the current row and all rows.
    connect(spdAddOne, &QPushButton::clicked, this, [this] { moveOperators(dbgOperator, dbgSelectOperator, false); });
    connect(spdAddAll, &QPushButton::clicked, this, [this] { moveOperators(dbgOperator, dbgSelectOperator, true); });
    connect(spdDeleteOne, &QPushButton::clicked, this, [this] { moveOperators(dbgSelectOperator, dbgOperator, false); });
    connect(spdDeleteAll, &QPushButton::clicked, this, [this] { moveOperators(dbgSelectOperator, dbgOperator, true); });
    connect(dbgOperator, &QAbstractItemView::doubleClicked, this,
            [this] { moveOperators(dbgOperator, dbgSelectOperator, false); });
}

void TfrmShareMoveBase::IniForm()
{
    TfrmRootMDI::IniForm();
    pages->setCurrentIndex(0);
    // The fills share one try block: the first that fails skips those after it, its message is
    // shown, and the search below still runs.
    try {
        fillNames(suiCmbSource, QStringLiteral("select KHSoureceName from KHBSourece order by KHSoureceName"));
        fillNames(suiCmbLevel, QStringLiteral("select LevelName from JBClientLevel order by LevelCode"));
        fillNames(suiCmbStatus, QStringLiteral("select KHStatusNAme from KHBStatus order by KHStatusNAme"));
        // Operators that are neither system users nor stopped can receive customers.
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select UserNo, UserCode, UserName from JBUser "
                                               "where coalesce(SystemFlag,0)=0 and coalesce(StopFlag,0)=0 order by UserCode"));
        // Both lists are emptied before the available one is filled, so an operator chosen earlier
        // does not turn up in both.
        dbgOperator->setRowCount(0);
        dbgSelectOperator->setRowCount(0);
        while (q.next()) {
            const int r = dbgOperator->rowCount();
            dbgOperator->insertRow(r);
            auto* code = new QTableWidgetItem(q.value(1).toString());
            // The operator's number travels with the code cell. moveOperators clones that cell
            // with its data, and receiversOf reads the number from it at the end.
            code->setData(Qt::UserRole, q.value(0));
            dbgOperator->setItem(r, 0, code);
            dbgOperator->setItem(r, 1, new QTableWidgetItem(q.value(2).toString()));
        }
        if (transfer_) {
            // Only a system user may name another owner; for anyone else the box is hidden and
            // finish() uses the login.
            ownerChoice_ = IsSystemUser(GOperatorCode);
            grpOwner->setVisible(ownerChoice_);
            if (ownerChoice_) {
                dbCmbOperator->clear();
                QSqlQuery o = ExecQuery(DMFM->PADOConnetion1,
                                        QStringLiteral("select UserNo, UserName from JBUser where coalesce(StopFlag,0)=0 "
                                                       "and coalesce(SystemFlag,0)=0 order by UserCode"));
                // The name is what the operator sees, while UserNo goes along as item data for
                // finish() to read.
                while (o.next())
                    dbCmbOperator->addItem(o.value(1).toString(), o.value(0));
                dbCmbOperator->setCurrentIndex(dbCmbOperator->count() > 0 ? 0 : -1);
            }
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // The handed-over code must be in the field before the search reads it. The search comes last
    // for the same reason: it also reads the combos filled above.
    suiEdtClientCode->setText(handOver_.clientCode);
    suiButton1Click();
}

// Starts from an empty grid, so every new search drops the ticks of the one before. Next and
// finish() therefore see only customers of the latest result.
void TfrmShareMoveBase::suiButton1Click()
{
    dbgClient->setRowCount(0);
    try {
        // The seven values are bound by position, so their order has to follow the parameters of
        // P_MoveShareClient. The operator's number goes last, after the six conditions from the
        // page.
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select ClientNo, ClientCode, ClientName, TypeName, LevelName, ClientKindName, "
                                               "KHSoureceName, KHStatusNAme, CreaditNAme, IndustryName, Demand "
                                               "from P_MoveShareClient(?, ?, ?, ?, ?, ?, ?)"),
                                {suiEdtClientCode->text().trimmed(), suiEdtClientName->text().trimmed(), typeName_,
                                 suiCmbLevel->currentText(), suiCmbSource->currentText(), suiCmbStatus->currentText(),
                                 GOperatorNo});
        while (q.next()) {
            const int r = dbgClient->rowCount();
            dbgClient->insertRow(r);
            auto* tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            tick->setCheckState(Qt::Unchecked);
            // ClientNo has no column of its own; it sits behind the tick, where tickedClients
            // finds it.
            tick->setData(Qt::UserRole, q.value(0));
            dbgClient->setItem(r, 0, tick);
            // Query and grid columns carry the same index, as the tick stands in the place of
            // ClientNo: value 1 is the customer code in column 1, value 10 the demand in column
            // 10. A column added to the select has to be added to the captions at the same
            // position.
            for (int c = 1; c <= 10; ++c)
                dbgClient->setItem(r, c, new QTableWidgetItem(q.value(c).toString()));
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmShareMoveBase::btClientTypeClick()
{
    TfrmTypeBase* tree = CreateTypeTree(QStringLiteral("JBClientType"), this);
    if (!tree)
        return;
    ShowModal(tree);
    // Has to be read before the tree is deleted. typeName_ takes whatever the tree hands back once
    // it closes, and the new type has no effect on the grid until the next search.
    typeName_ = tree->handBack().pickedTypeName;
    delete tree;
    suiEdtClientType->setText(typeName_);
}

// Ticks the rows now listed, that is, the latest search result and not all customers. Each row has
// its tick cell from suiButton1Click, so the item is not tested.
void TfrmShareMoveBase::SpeedButton5Click()
{
    for (int r = 0; r < dbgClient->rowCount(); ++r)
        dbgClient->item(r, 0)->setCheckState(Qt::Checked);
}

void TfrmShareMoveBase::SpeedButton6Click()
{
    for (int r = 0; r < dbgClient->rowCount(); ++r)
        dbgClient->item(r, 0)->setCheckState(Qt::Unchecked);
}

// Reads the check states afresh on each call, in grid order. Next uses it as a test and finish()
// calls it again for the real list, so no second copy of the choice can go stale.
QStringList TfrmShareMoveBase::tickedClients() const
{
    QStringList out;
    for (int r = 0; r < dbgClient->rowCount(); ++r)
        if (dbgClient->item(r, 0)->checkState() == Qt::Checked)
            out << dbgClient->item(r, 0)->data(Qt::UserRole).toString();
    return out;
}

void TfrmShareMoveBase::suibtNextClick()
{
    // Next is the only way to the second page, so finish() can count on at least one ticked
    // customer and does not test for it again.
    if (tickedClients().isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("客户")) + QStringLiteral("】")
                    + TranslateText(QStringLiteral("不能为空")));
        return;
    }
    // The reason the wizard proposes reads as the operator's language writes it, the
    // administrator named in it too.
    const QString who = TranslatePunctuation(TranslateText(QStringLiteral("操作员")) + QStringLiteral("："))
                        + TranslateAdminText(GOperatorName);
    const QString line = transfer_ ? who + QStringLiteral("  ") + TranslateText(QStringLiteral("转移客户"))
                                   : who + QLatin1Char(' ') + TranslateText(QStringLiteral("共享客户资料"));
    // Appending keeps what is already in the box, so a reason typed before going back is still
    // there after Next is pressed again.
    suiMoveReason->appendPlainText(line);
    pages->setCurrentIndex(1);
}

// Only the visible page changes; ticks, chosen operators and the reason stay as they are.
void TfrmShareMoveBase::suiButton4Click() { pages->setCurrentIndex(0); }

// Copies the rows to the end of the other table first and removes them afterwards, so the
// collected row numbers stay valid while they are being read. With no current row and all false,
// the list is empty and nothing happens.
void TfrmShareMoveBase::moveOperators(QTableWidget* from, QTableWidget* to, bool all)
{
    QList<int> rows;
    if (all) {
        for (int r = 0; r < from->rowCount(); ++r)
            rows << r;
    } else if (from->currentRow() >= 0) {
        rows << from->currentRow();
    }
    for (int r : rows) {
        const int target = to->rowCount();
        to->insertRow(target);
        // A table item belongs to one table and cannot be set into a second, hence the clone. It
        // takes the operator number under Qt::UserRole along.
        to->setItem(target, 0, from->item(r, 0)->clone());
        to->setItem(target, 1, from->item(r, 1)->clone());
    }
    // Removal goes from the bottom up. With rows 0, 1 and 2, removing 0 first would turn the old
    // row 1 into row 0, and the next index would hit the wrong operator.
    for (int i = rows.size() - 1; i >= 0; --i)
        from->removeRow(rows[i]);
}

// A false from finish() means refused, declined or failed; the window then stays open with all
// choices in place for another try.
void TfrmShareMoveBase::suiButton2Click()
{
    if (finish())
        close();
}

namespace {
// Turns the chosen list into service input: the number from the code cell's data, the name from
// the text of column 1.
QList<ShareReceiver> receiversOf(const QTableWidget* t)
{
    QList<ShareReceiver> out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << ShareReceiver{t->item(r, 0)->data(Qt::UserRole).toString(), t->item(r, 1)->text()};
    return out;
}
} // namespace

// Passing false leaves out the owner box and selects the sharing words for the reason.
TfrmShareClient::TfrmShareClient(QWidget* parent) : TfrmShareMoveBase(QStringLiteral("frmShareClient"), false, parent)
{
    setWindowTitle(QStringLiteral("共享客户资料"));
    strModuleCName = QStringLiteral("共享客户资料");
}

bool TfrmShareClient::finish()
{
    const QList<ShareReceiver> receivers = receiversOf(dbgSelectOperator);
    if (receivers.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请选择需共享的目的操作员")));
        return false;
    }
    try {
        // The reason is taken from the box as it now stands, with whatever the operator changed in
        // the proposed line. A DbError keeps the wizard open, and the success message is reached
        // only if the call returns.
        ClientShareService(CurrentSession()).share(tickedClients(), receivers, GOperatorName, suiMoveReason->toPlainText());
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("共享客户资料")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
        return false;
    }
    ShowInfoBox(TranslateText(QStringLiteral("共享客户资料")) + TranslateText(QStringLiteral("完毕")));
    return true;
}

TfrmMoveClient::TfrmMoveClient(QWidget* parent) : TfrmShareMoveBase(QStringLiteral("frmMoveClient"), true, parent)
{
    setWindowTitle(QStringLiteral("转移客户资料"));
    strModuleCName = QStringLiteral("转移客户资料");
}

bool TfrmMoveClient::finish()
{
    const QList<ShareReceiver> receivers = receiversOf(dbgSelectOperator);
    if (receivers.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请选择")) + QStringLiteral("【")
                    + TranslateText(QStringLiteral("需转移的目的操作员")) + QStringLiteral("】"));
        return false;
    }
    // Asked after the receivers are checked and before anything is written. Any answer but yes
    // counts as not finished, so the wizard stays on its second page.
    if (AskQuestionBox(QStringLiteral("确实要转移客户资料？")) != mrYes)
        return false;
    // A system user transfers for the owner chosen; the login stays his own.
    QString giverNo = GOperatorNo;
    QString giverName = GOperatorName;
    // Number and name come from the same combo entry, so they belong to one operator.
    // CurrentSession() is passed on unchanged in either case; only the giver differs.
    if (ownerChoice_) {
        giverNo = dbCmbOperator->currentData().toString();
        giverName = dbCmbOperator->currentText();
    }
    try {
        ClientShareService(CurrentSession())
            .transfer(tickedClients(), receivers, giverNo, giverName, suiMoveReason->toPlainText());
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("转移客户资料")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
        return false;
    }
    ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("转移客户资料")) + QStringLiteral("】")
                + TranslateText(QStringLiteral("完毕")));
    return true;
}
