/*
 * Manages operators: their list, the rights each one holds per module, and the current operator's
 * own password. TfrmUserInfo opens TfrmUserRightEdit for the selected row after handing it that
 * operator's number, code and name. In the editor a click in the group tree fills the module and
 * right grids, and the current module decides which rights show as ticked. intViewFlag decides
 * whether clicks may change ticks, and blnChange records changed rights until they are saved or
 * dropped. InstallOperatorWindows makes these and related windows available by class name.
 */
#include "Operators.h"

#include "system/AdminServices.h"
#include "BaseData.h"
#include "CounterEdits.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DbError.h"
#include "Globals.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "DataRoutines.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "SysTemReset.h"
#include "BackupWindows.h"
#include "OASend.h"
#include "SystemLog.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// Roles for data the user does not see. AutoCodeRole sits on tree nodes; IdRole holds the module
// or right number and SysFlagRole the view-right flag, both on the name cell in column 0 of a grid
// row.
constexpr int AutoCodeRole = Qt::UserRole + 1;
constexpr int IdRole = Qt::UserRole + 2;
constexpr int SysFlagRole = Qt::UserRole + 3;

QPushButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Column 0 holds the name and column 1 the tick. The rest of the editor relies on this order when
// it reads ids from column 0 and check states from column 1.
QTableWidget* tickGrid(QWidget* owner, const char* name, const char* nameCaption, const char* tickCaption)
{
    auto* g = new QTableWidget(0, 2, owner);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels({TranslateText(QString::fromUtf8(nameCaption)), TranslateText(QString::fromUtf8(tickCaption))});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->verticalHeader()->hide();
    return g;
}

QTableWidgetItem* tickItem(bool on)
{
    auto* item = new QTableWidgetItem;
    // Qt::ItemIsUserCheckable is left out on purpose: the box is drawn, but Qt does not toggle it
    // on a click. Only the cellClicked handlers change it, which lets them enforce grant mode and
    // the view-right rule.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// ---------------------------------------------------------------- operator list

TfrmUserInfo::TfrmUserInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmUserInfo"), parent)
{
    setWindowTitle(QStringLiteral("操作员及权限"));
    strMDataSQL = QStringLiteral("SQLUser");
    strMTableName = QStringLiteral("JBUser");
    strBTableKey = QStringLiteral("UserNo");
    // A condition that holds for all rows, so the list starts unfiltered.
    strWhere = QStringLiteral("1=1");
    frmSRootSet = new TfrmUserEdit(this);
    bbtAA = suitbHead->addAction(QStringLiteral("权限"));
    bbtAA->setObjectName(QStringLiteral("bbtAA"));
    connect(bbtAA, &QAction::triggered, this, &TfrmUserInfo::bbtAAClick);
    // The translation hangs on afterOpen so that it is applied again whenever the data set is
    // reopened, not just the first time.
    connect(dtsBaseData, &DataSet::afterOpen, this, [this] {
        TranslateFieldValues(*dtsBaseData, QStringLiteral("SysTemDeflault,StoreopDeflault"));
        TranslateAdminName(*dtsBaseData, QStringLiteral("UserName"));
    });
}

void TfrmUserInfo::bbtAAClick()
{
    if (currentRow() < 0)
        return;
    // The editor has a parent but is destroyed when this method ends; its destructor removes it
    // from the parent, so it is not deleted twice. The three strings must be set before ShowModal,
    // because showEvent and the later queries read them.
    auto editor = std::make_unique<TfrmUserRightEdit>(this);
    editor->strOPN0 = currentValue(QStringLiteral("UserNo")).toString();
    editor->strOPCode = currentValue(QStringLiteral("UserCode")).toString();
    editor->strOPName = currentValue(QStringLiteral("UserName")).toString();
    ShowModal(editor.get());
}

// ---------------------------------------------------------------- rights editor

TfrmUserRightEdit::TfrmUserRightEdit(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmUserRightEdit"), parent)
{
    setWindowTitle(QStringLiteral("权限设置"));
    suiTreeGroup = new QTreeWidget(this);
    suiTreeGroup->setObjectName(QStringLiteral("suiTreeGroup"));
    suiTreeGroup->setHeaderHidden(true);
    suiTreeGroup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgModule = tickGrid(this, "dbgModule", "模块名称", "选   择");
    dbgGroupRight = tickGrid(this, "dbgGroupRight", "权限名称", "选  择");
    lblUserName = new QLabel(this);
    lblStatus = new QLabel(this);
    suiEdtModlueName = new QLineEdit(this);
    suiEdtModlueName->setObjectName(QStringLiteral("suiEdtModlueName"));
    suiButton1 = button(this, "suiButton1", "查找");
    spbtView = button(this, "spbtView", "授 权");
    spbtSelectAll = button(this, "spbtSelectAll", "全  选");
    spbtClear = button(this, "spbtClear", "全 清");
    spbtSave = button(this, "spbtSave", "保  存");
    spbtQuit = button(this, "spbtQuit", "取  消");

    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblUserName);
    top->addWidget(lblStatus);
    top->addStretch();
    top->addWidget(suiEdtModlueName);
    top->addWidget(suiButton1);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(suiTreeGroup, 1, 0);
    grid->addWidget(dbgModule, 1, 1);
    grid->addWidget(dbgGroupRight, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {spbtView, spbtSelectAll, spbtClear, spbtSave, spbtQuit})
        bottom->addWidget(b);
    grid->addLayout(bottom, 2, 0, 1, 3);
    resize(900, 560);

    connect(suiTreeGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { suiTreeGroupClick(item); });
    // Skips the changes fillers cause while rows come and go, and moves between columns of the
    // same row, which would reload the rights for nothing.
    connect(dbgModule, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row != currentModuleRow_)
            showModuleRights();
    });
    // Qt moves the current cell on the press and reports the click on release. When another row is
    // clicked, showModuleRights has therefore already run, and any clearing of ticks by
    // askToSaveChanges comes before this toggle.
    connect(dbgModule, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (intViewFlag == 2 && column == 1) {
            auto* item = dbgModule->item(row, 1);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(dbgGroupRight, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (intViewFlag == 2 && column == 1)
            dbgGroupRightCellClick(row);
    });
    connect(spbtView, &QPushButton::clicked, this, &TfrmUserRightEdit::spbtViewClick);
    connect(spbtSelectAll, &QPushButton::clicked, this, &TfrmUserRightEdit::spbtSelectAllClick);
    connect(spbtClear, &QPushButton::clicked, this, &TfrmUserRightEdit::spbtClearClick);
    connect(spbtSave, &QPushButton::clicked, this, &TfrmUserRightEdit::spbtSaveClick);
    connect(spbtQuit, &QPushButton::clicked, this, &TfrmUserRightEdit::spbtQuitClick);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmUserRightEdit::suiButton1Click);
    connect(suiEdtModlueName, &QLineEdit::returnPressed, this, &TfrmUserRightEdit::suiButton1Click);
}

void TfrmUserRightEdit::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // opened_ is set only after the check below passes, so a refused dialog is checked again at
    // its next show, while an accepted one keeps its tree and mode.
    if (opened_)
        return;
    bool system = false;
    try {
        // This tests the logged-in operator, who must be a system user to use the editor.
        // editedIsSystem asks the same about the operator being edited.
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        system = false;   // an operator who cannot be checked is no system user
    }
    if (!system) {
        ShowInfoBox(OnlySystemUserText());
        reject();
        return;
    }
    opened_ = true;
    intViewFlag = 1;
    blnChange = false;
    applyMode();
    suiTreeGroup->clear();
    auto* root = new QTreeWidgetItem(suiTreeGroup, {TranslateText(QStringLiteral("系统模块组"))});
    // "0" is the parent number of the top-level groups. The root node itself gets no AutoCodeRole
    // data, which is how suiTreeGroupClick recognises it.
    fillTree(root, QStringLiteral("0"));
    suiTreeGroup->expandAll();
    lblUserName->setText(TranslateText(QStringLiteral("当前编辑用户: ")) + strOPName);
}

// Adds the groups below parentNo and calls itself for each, ending where a group has no children.
// Two keys are in play: groupNo links parent and child here, while autoCode is stored on the node
// for the queries made on a click. Each group costs one query.
void TfrmUserRightEdit::fillTree(QTreeWidgetItem* node, const QString& parentNo)
{
    for (const ModuleGroupRow& g : RightsService::childGroups(CurrentSession().db, parentNo)) {
        auto* child = new QTreeWidgetItem(node, {TranslateText(g.name)});
        child->setData(0, AutoCodeRole, g.autoCode);
        fillTree(child, g.groupNo);
    }
}

bool TfrmUserRightEdit::editedIsSystem() const
{
    try {
        return IsSystemUser(strOPCode);
    } catch (const DbError&) {
        // A failed check counts as an ordinary operator, so the ticks come from the stored rights
        // and are not all shown as held.
        return false;
    }
}

// Settles pending changes before the grids show something else. Callers carry on whatever the
// answer: yes saves first, anything else drops the changes.
bool TfrmUserRightEdit::askToSaveChanges()
{
    if (!blnChange)
        return true;
    if (AskQuestionBox(TranslateText(QStringLiteral("权限设置已改变！要保存设置吗？"))) == mrYes)
        spbtSaveClick();
    // Cleared after either answer, so that a second call in the same action does not ask again.
    // suiTreeGroupClick relies on this, since it asks first and then reaches showModuleRights,
    // which asks too.
    blnChange = false;
    // The module ticks belong to the change just settled. If they stayed, the next rights edited
    // would also go to those earlier modules.
    for (int r = 0; r < dbgModule->rowCount(); ++r)
        dbgModule->item(r, 1)->setCheckState(Qt::Unchecked);
    return true;
}

void TfrmUserRightEdit::suiTreeGroupClick(QTreeWidgetItem* item)
{
    // Must come before the grids are emptied, because saving reads the ticks from them.
    askToSaveChanges();
    const QString code = item ? item->data(0, AutoCodeRole).toString() : QString();
    if (code.isEmpty())
        return;   // the root node selects nothing
    const QSqlDatabase db = CurrentSession().db;
    // Emptying and filling the grids can move the current cell. The flag keeps showModuleRights
    // from running on half-filled grids.
    filling_ = true;
    dbgGroupRight->setRowCount(0);
    // The rights are listed per group, not per module: all modules of the group share these rows,
    // and only the ticks change from module to module.
    for (const GroupRightRow& r : RightsService::groupRights(db, code)) {
        const int row = dbgGroupRight->rowCount();
        dbgGroupRight->insertRow(row);
        auto* name = new QTableWidgetItem(TranslateText(r.rightTypeName));
        name->setData(IdRole, r.rightTypeNo);
        name->setData(SysFlagRole, r.sysFlag);
        dbgGroupRight->setItem(row, 0, name);
        dbgGroupRight->setItem(row, 1, tickItem(false));
    }
    dbgModule->setRowCount(0);
    for (const GroupModuleRow& m : RightsService::modules(db, code, strOPN0)) {
        const int row = dbgModule->rowCount();
        dbgModule->insertRow(row);
        auto* name = new QTableWidgetItem(TranslateText(m.moduleName));
        name->setData(IdRole, m.moduleId);
        dbgModule->setItem(row, 0, name);
        dbgModule->setItem(row, 1, tickItem(false));
    }
    filling_ = false;
    // With -1 as the remembered row, selecting row 0 counts as a change and loads the first
    // module's rights. Had row 0 been remembered from the previous group, the handler would skip
    // it.
    currentModuleRow_ = -1;
    if (dbgModule->rowCount() > 0)
        dbgModule->setCurrentCell(0, 0);
    else
        showModuleRights();
}

// Ticks the rights the edited operator holds for the current module. For a system user all rights
// are ticked without a query. Otherwise each row's IdRole is looked up in the held set: with held
// {2, 5} and rows 1, 2, 5, the last two are ticked.
void TfrmUserRightEdit::showModuleRights()
{
    askToSaveChanges();
    const int row = dbgModule->currentRow();
    // Remembered before the early return, so that an empty module grid also leaves -1 here.
    currentModuleRow_ = row;
    if (row < 0)
        return;
    QSet<int> held;
    const bool all = editedIsSystem();
    if (!all)
        held = RightsService::heldRights(CurrentSession().db, strOPN0, dbgModule->item(row, 0)->data(IdRole).toInt());
    for (int r = 0; r < dbgGroupRight->rowCount(); ++r)
        setRightTicked(r, all || held.contains(dbgGroupRight->item(r, 0)->data(IdRole).toInt()));
}

bool TfrmUserRightEdit::rightTicked(int row) const
{
    return dbgGroupRight->item(row, 1)->checkState() == Qt::Checked;
}

void TfrmUserRightEdit::setRightTicked(int row, bool on)
{
    dbgGroupRight->item(row, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Toggles one right and keeps the rule that no right is ticked without the view right. Say view,
// add and delete are all clear: a click on add ticks add and view, and a click on view then clears
// all three.
void TfrmUserRightEdit::dbgGroupRightCellClick(int row)
{
    const int module = dbgModule->currentRow();
    // Rights are saved for the ticked modules, so the current module must be ticked before its
    // rights can be changed.
    if (module < 0 || dbgModule->item(module, 1)->checkState() != Qt::Checked) {
        ShowWarningBox(TranslateText(QStringLiteral("请选择授权模块名")));
        return;
    }
    // The view right is recognised by its flag, not by its name or position in the grid.
    const bool isView = dbgGroupRight->item(row, 0)->data(SysFlagRole).toInt() == 1;
    if (!rightTicked(row)) {
        setRightTicked(row, true);
        if (!isView)   // any right needs the view right
            for (int r = 0; r < dbgGroupRight->rowCount(); ++r)
                if (dbgGroupRight->item(r, 0)->data(SysFlagRole).toInt() == 1)
                    setRightTicked(r, true);
    } else {
        setRightTicked(row, false);
        if (isView)   // without the view right no other right means anything
            for (int r = 0; r < dbgGroupRight->rowCount(); ++r)
                setRightTicked(r, false);
    }
    dbgGroupRight->setCurrentCell(row, 1);
    blnChange = true;
}

// Acts on the module ticks only; the rights grid stays as it is. Both buttons that lead here are
// hidden outside grant mode, and the test holds the same rule for direct calls.
void TfrmUserRightEdit::tickAllModules(bool on)
{
    if (intViewFlag != 2)
        return;
    for (int r = 0; r < dbgModule->rowCount(); ++r)
        dbgModule->item(r, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Passes one set of rights for all ticked modules together. With modules 3 and 8 ticked and rights
// 1 and 2 ticked, the service receives {3, 8} and {1, 2}, so the rights on screen go with both
// modules and not just the current one.
void TfrmUserRightEdit::spbtSaveClick()
{
    if (dbgModule->rowCount() == 0)
        return;
    QList<int> modules, rights;
    for (int r = 0; r < dbgModule->rowCount(); ++r)
        if (dbgModule->item(r, 1)->checkState() == Qt::Checked)
            modules << dbgModule->item(r, 0)->data(IdRole).toInt();
    for (int r = 0; r < dbgGroupRight->rowCount(); ++r)
        if (rightTicked(r))
            rights << dbgGroupRight->item(r, 0)->data(IdRole).toInt();
    try {
        RightsService::save(CurrentSession(), strOPN0, modules, rights);
    } catch (const DbError& e) {
        // A broken business rule has a message meant for the user and is shown as it is; other
        // database failures get the general text.
        ShowErrorBox(e.kind() == DbFailure::BusinessRule ? e.message() : TranslateText(QStringLiteral("保存失败")));
    }
    blnChange = false;
}

// Brings the controls in line with intViewFlag, so it has to be called after each change of that
// flag. The button names the mode a click leads to, while the label names the present one: in
// grant mode the button reads "查 看" and the label "授权".
void TfrmUserRightEdit::applyMode()
{
    const bool grant = intViewFlag == 2;
    spbtView->setText(TranslateText(grant ? QStringLiteral("查 看") : QStringLiteral("授 权")));
    lblStatus->setText(TranslateText(QStringLiteral("当前状态: ")) + TranslateText(grant ? QStringLiteral("授权") : QStringLiteral("查看")));
    spbtSelectAll->setVisible(grant);
    spbtClear->setVisible(grant);
    spbtSave->setVisible(grant);
}

void TfrmUserRightEdit::spbtViewClick()
{
    // Going back to view mode is allowed at any time and leaves the ticks and blnChange alone, so
    // unsaved changes still raise the question later. Entering grant mode is refused for a system
    // user, who holds all rights anyway.
    if (intViewFlag == 2) {
        intViewFlag = 1;
    } else if (editedIsSystem()) {
        ShowInfoBox(TranslateText(QStringLiteral("系统管理员拥有全部权限，不需要授权")));
        return;
    } else {
        intViewFlag = 2;
    }
    applyMode();
}

void TfrmUserRightEdit::spbtQuitClick()
{
    // Answering yes saves and leaves the dialog open; another click then finds blnChange cleared
    // and closes it. Any other answer closes at once and drops the changes.
    if (blnChange && AskQuestionBox(TranslateText(QStringLiteral("权限设置已改变！要保存设置吗？"))) == mrYes) {
        spbtSaveClick();
        return;
    }
    reject();
}

void TfrmUserRightEdit::suiButton1Click()
{
    if (dbgModule->rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("请选择")) + QStringLiteral("【") + TranslateText(QStringLiteral("模块组"))
                    + QStringLiteral("】"));
        return;
    }
    dbgModule->setFocus();
    const QString text = suiEdtModlueName->text();
    int row = 0;
    // Looks from the top for a name containing the text, as displayed and therefore in the current
    // language. The comparison is case-sensitive, and an empty text matches the first row.
    for (; row < dbgModule->rowCount() - 1; ++row)
        if (dbgModule->item(row, 0)->text().contains(text))
            break;
    // Moving the current cell triggers the handler that shows the rights of the module found,
    // which first asks about unsaved changes.
    dbgModule->setCurrentCell(row, 0);
}

// ---------------------------------------------------------------- password change

TfrmChangePasswoed::TfrmChangePasswoed(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmChangePasswoed"), parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    lblUseName = new QLabel(this);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        // Room for a pass phrase beside the longer English captions.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('x'))));
        return e;
    };
    edtOld = edit("edtOld");
    edtNew = edit("edtNew");
    edtConfirm = edit("edtConfirm");
    suibtSAve = button(this, "suibtSAve", "确    定");
    suibtCancel = button(this, "suibtCancel", "取    消");
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUseName, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("旧密码"), this), 1, 0);
    grid->addWidget(edtOld, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码"), this), 2, 0);
    grid->addWidget(edtNew, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码确认"), this), 3, 0);
    grid->addWidget(edtConfirm, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suibtSAve);
    buttons->addWidget(suibtCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(suibtSAve, &QPushButton::clicked, this, &TfrmChangePasswoed::suibtSAveClick);
    connect(suibtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangePasswoed::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // Set on show and not in the constructor, so the label names the operator current at that
    // moment.
    lblUseName->setText(TranslateText(QStringLiteral("当前用户 : ")) + TranslateAdminText(GOperatorName));
}

void TfrmChangePasswoed::suibtSAveClick()
{
    try {
        // The service makes the comparisons and reports the outcome; this window only translates
        // it into a message. After a wrong old password or a differing confirmation the dialog
        // stays open with its fields filled, and only Changed closes it.
        switch (OperatorService::changePassword(CurrentSession(), edtOld->text(), edtNew->text(), edtConfirm->text())) {
        case OperatorService::PasswordResult::WrongOldPassword:
            ShowErrorBox(TranslateText(QStringLiteral("您输入的旧密码不正确")));
            return;
        case OperatorService::PasswordResult::ConfirmationDiffers:
            ShowErrorBox(TranslateText(QStringLiteral("您输入新密码与新密码确认不一致")));
            return;
        case OperatorService::PasswordResult::Changed:
            ShowInfoBox(TranslateText(QStringLiteral("修改")) + TranslateText(QStringLiteral("成功")) + QStringLiteral("！"));
            accept();
            return;
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());   // the dialog stays open
    }
}

// Nothing is created here: each lambda builds its window when the factory is called, with the
// given owner as Qt parent, and ignores the integer argument. The keys are plain strings, so
// renaming a class does not change its key.
void InstallOperatorWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmUserInfo"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmUserInfo(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmSystemLog"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmSystemLog(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmOASend"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmOASend(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmBackUp"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmBackUp(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmDataBaseRestore"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmDataBaseRestore(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmSysTemReset"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmSysTemReset(owner);
    });
    RegisterWindowFactory(QStringLiteral("TfrmChangePasswoed"), [](QWidget* owner, int) -> QWidget* {
        return new TfrmChangePasswoed(owner);
    });
}
