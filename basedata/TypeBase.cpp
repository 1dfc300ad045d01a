/*
 * Shows a table of categories as a tree and edits it one node at a time. The tree is loaded in
 * FormCreate; to add or rename, the tree window fills the public fields of frmTypeEdit, shows it
 * and reads strName back, where empty means that nothing was saved. The dialog loads its row in
 * IniForm and writes it through SaveRecord. After a success the tree window changes just the node
 * concerned and announces the table. A picked category is put into handBack_ before the window
 * closes.
 */
#include "TypeBase.h"
#include "TableChanges.h"

#include "Buttons.h"
#include "CurrentSession.h"
#include "FailureText.h"
#include "records/RecordService.h"

#include "DataSet.h"
#include "DataSetSource.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "GridExport.h"
#include "Language.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "RootSet.h"
#include "SqlUtil.h"
#include "StaffCommon.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- edit dialog

TfrmTypeEdit::TfrmTypeEdit(const QString& name, QWidget* parent) : TfrmRootDialog(name, parent)
{
    dtsDialog = new DataSet(this);
    suidbCode = new QLineEdit(this);
    suidbCode->setObjectName(QStringLiteral("suidbCode"));
    suidnName = new QLineEdit(this);
    suidnName->setObjectName(QStringLiteral("suidnName"));
    suibtSave = NewButton(this, "suibtSave", QStringLiteral("保存"));
    suibtQuit = NewButton(this, "suibtQuit", QStringLiteral("退出"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类别编号"), suidbCode);
    form->addRow(QStringLiteral("类别名称"), suidnName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suibtSave);
    buttons->addWidget(suibtQuit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    // Room for a category name as long as people type them (the dialog is not sizable).
    suidnName->setMinimumWidth(260);
    resize(380, sizeHint().height());
    connect(suibtSave, &QPushButton::clicked, this, &TfrmTypeEdit::suibtSaveClick);
    connect(suibtQuit, &QPushButton::clicked, this, &TfrmTypeEdit::suibtQuitClick);
}

void TfrmTypeEdit::IniForm()
{
    TfrmRootDialog::IniForm();
    const QSqlDatabase db = DMFM->PADOConnetion1;
    dtsDialog->close();
    // The condition 1=2 matches no row but still delivers the columns, so a new category starts
    // from an empty set. That emptiness is also how suibtSaveClick tells an add from a rename.
    if (strKeyValue.isEmpty())
        dtsDialog->open(db, QStringLiteral("select * from %1 where 1=2").arg(QuotedTable(db, strTableName)));
    else
        dtsDialog->open(db, QStringLiteral("select * from %1 where %2=?")
                                .arg(QuotedTable(db, strTableName), QuotedColumn(db, strTableName, KeyNo)),
                        {strKeyValue});
    // The rows come from a plain select, so the table and key to write back to are named here.
    dtsDialog->setUpdateTable(strTableName);
    dtsDialog->setKeyFields({KeyNo});
    LimitToColumn(suidbCode, *dtsDialog, strFieldCode);
    LimitToColumn(suidnName, *dtsDialog, strFieldName);
    const bool any = !dtsDialog->isEmpty();
    suidbCode->setText(any ? dtsDialog->value(strFieldCode).toString() : QString());
    suidnName->setText(any ? dtsDialog->value(strFieldName).toString() : QString());
    // The dialog is used again and again. Without this, leaving it unsaved would hand back the
    // name of the previous save, and the tree would add or rename a node for it.
    strName.clear();
}

void TfrmTypeEdit::suibtSaveClick()
{
    // A blank code is replaced by a proposed one. If the proposal comes back blank too, the next
    // check stops the save.
    if (suidbCode->text().trimmed().isEmpty()) {
        QString code;
        NextNumericCode(strTableName, strFieldCode, 3, code);
        suidbCode->setText(code);
    }
    if (suidbCode->text().trimmed().isEmpty()) {
        ShowInfoBox(EmptyFieldText(QStringLiteral("类别编号")));
        suidbCode->setFocus();
        return;
    }
    if (suidnName->text().trimmed().isEmpty()) {
        ShowInfoBox(EmptyFieldText(QStringLiteral("类别名称")));
        suidnName->setFocus();
        return;
    }
    // Taken before append(), after which the set is no longer empty.
    const bool isNew = dtsDialog->isEmpty();
    const QString code = suidbCode->text().trimmed();
    try {
        if (isNew) {
            // Tested before append(), so this return leaves no unfinished row in the set.
            if (RecordExists(strTableName, strFieldCode, code)) {
                ShowInfoBox(QStringLiteral("【") + code + QStringLiteral("】") + TranslateText(QStringLiteral("已存在。")));
                return;
            }
            dtsDialog->append();
            // "0" is the parent of the top categories, the same value FormCreate starts loading
            // from.
            dtsDialog->setValue(strFieldPID, intPIDValue.isEmpty() ? QStringLiteral("0") : intPIDValue);
        } else {
            dtsDialog->edit();
        }
        dtsDialog->setValue(strFieldCode, code);
        dtsDialog->setValue(strFieldName, suidnName->text().trimmed());
        RecordSave how;
        how.table = strTableName;
        how.keyField = KeyNo;
        how.isNew = isNew;
        how.keyWidth = 4;
        how.moduleNo = strRightModuleNo;
        if (isNew) {
            // The node's path code ends in its own key, known only once drawn.
            how.writeRow = [this](QSqlDatabase&, BatchWriter& writer) {
                // With the parent path 00010005 and the new key 0012, AutoCode becomes
                // 000100050012. At the top level the parent path is empty and AutoCode is the key
                // alone.
                const QString key = dtsDialog->value(KeyNo).toString();
                dtsDialog->edit();
                dtsDialog->setValue(QStringLiteral("AutoCode"), strPAutoValue.isEmpty() ? key : strPAutoValue + key);
                dtsDialog->post();
                writer.add(*dtsDialog);
                writer.writePending();
            };
        }
        SaveRecord(CurrentSession(), *dtsDialog, how);
    } catch (const std::exception& e) {
        // Drops both the open edit and the changes already posted, so the clerk can correct the
        // input and save again. If an appended row stayed behind, the next attempt would find the
        // set not empty and take the add for a rename.
        dtsDialog->cancel();
        dtsDialog->cancelUpdates();
        FailureContext context;
        context.codeField = strFieldCode;
        // FailureText is given a DbError, so any other exception is wrapped in one with its own
        // text.
        const auto* db = dynamic_cast<const DbError*>(&e);
        ShowErrorBox(FailureText(db ? *db : DbError(QString::fromUtf8(e.what())), context));
        return;
    }
    // Read after the save, because a new row gets its key during it. bAddExecute uses it as the
    // new node's key.
    strSavedKey = dtsDialog->value(KeyNo).toString();
    strName = suidnName->text().trimmed();
    accept();
}

void TfrmTypeEdit::suibtQuitClick()
{
    reject();
}

void TfrmTypeEdit::FormClose()
{
    TfrmRootDialog::FormClose();
    // An append or edit still open when the dialog closes is dropped; an inactive set has nothing
    // to cancel.
    if (dtsDialog->state() != DataSet::State::Browse && dtsDialog->isActive())
        dtsDialog->cancel();
}

// ---------------------------------------------------------------- tree window

TfrmTypeBase::TfrmTypeBase(const QString& name, const QString& caption, QWidget* parent) : TfrmRootDialog(name, parent)
{
    setWindowTitle(caption);
    suitreeBase = new QTreeWidget(this);
    suitreeBase->setObjectName(QStringLiteral("suitreeBase"));
    suitreeBase->setHeaderHidden(true);
    suitreeBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This item carries the window's caption and is no category. rootNode() relies on it being the
    // first top-level item, and picking, renaming and deleting all refuse it.
    new QTreeWidgetItem(suitreeBase, QStringList{caption});
    suibtAdd = NewButton(this, "suibtAdd", QStringLiteral("新 增"));
    suibtEdit = NewButton(this, "suibtEdit", QStringLiteral("修  改"));
    suibtDelete = NewButton(this, "suibtDelete", QStringLiteral("删   除"));
    suibtExport = NewButton(this, "suibtExport", QStringLiteral("导   出"));
    suibtQuit = NewButton(this, "suibtQuit", QStringLiteral("退   出"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {suibtAdd, suibtEdit, suibtDelete, suibtExport, suibtQuit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* h = new QHBoxLayout(this);
    h->addWidget(suitreeBase, 1);
    h->addLayout(buttons);
    // A tree of several levels needs width and height to be read (the dialog is not sizable).
    suitreeBase->setMinimumSize(300, 360);
    resize(460, 480);
    connect(bAdd, &TBrimAction::execute, this, &TfrmTypeBase::bAddExecute);
    connect(bEdit, &TBrimAction::execute, this, &TfrmTypeBase::bEditExecute);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmTypeBase::bDeleteOrderExecute);
    connect(bExport, &TBrimAction::execute, this, &TfrmTypeBase::bExportExecute);
    // The buttons run the actions and the actions call the slots, so whatever else runs an action
    // ends up in the same code.
    connect(suibtAdd, &QPushButton::clicked, bAdd, &TBrimAction::run);
    connect(suibtEdit, &QPushButton::clicked, bEdit, &TBrimAction::run);
    connect(suibtDelete, &QPushButton::clicked, bDeleteOrder, &TBrimAction::run);
    connect(suibtExport, &QPushButton::clicked, bExport, &TBrimAction::run);
    connect(suibtQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(suitreeBase, &QTreeWidget::itemDoubleClicked, this, [this] { ReturnSelectedType(); });
    // Lets eventFilter see Enter before the tree handles it.
    suitreeBase->installEventFilter(this);
}

// Needs types to be filled beforehand, since the load takes its table and columns from there. It
// also clears an earlier pick. A database error is shown and does not stop the window from being
// created.
void TfrmTypeBase::FormCreate()
{
    handBack_ = {};
    try {
        LoadTypeTree(suitreeBase, rootNode(), QStringLiteral("0"), types);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// A tree without a parent counts as a picker too.
bool TfrmTypeBase::isPicker() const
{
    // Opened from the main window it only manages the tree.
    return !parentWidget() || parentWidget()->objectName() != QLatin1String("frmMain");
}

QTreeWidgetItem* TfrmTypeBase::rootNode() const
{
    return suitreeBase->topLevelItem(0);
}

QTreeWidgetItem* TfrmTypeBase::selectedNode() const
{
    return suitreeBase->currentItem();
}

void TfrmTypeBase::showEvent(QShowEvent* e)
{
    TfrmRootDialog::showEvent(e);
    suitreeBase->setFocus();
    // With noNodeChosen_ set, the root takes the cursor even if another node had it. Otherwise the
    // first category gets it, unless a node is already current.
    if (noNodeChosen_ && rootNode())
        suitreeBase->setCurrentItem(rootNode());
    else if (rootNode() && rootNode()->childCount() > 0 && !selectedNode())
        suitreeBase->setCurrentItem(rootNode()->child(0));
}

bool TfrmTypeBase::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == suitreeBase && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ReturnSelectedType();
            // Enter is consumed even when there is nothing to pick, so it does not go on to the
            // dialog's own key handling.
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, e);
}

// Reads the stored path of one category. Table and column names are quoted into the statement,
// while the key is passed as a parameter.
QString TfrmTypeBase::GetAutoCode(const QString& table, const QString& keyField, const QString& key)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    return ScalarQuery(db, QStringLiteral("select AutoCode from %1 where %2=?")
                               .arg(QuotedTable(db, table), QuotedColumn(db, table, keyField)),
                       {key})
        .toString();
}

void TfrmTypeBase::ReturnSelectedType()
{
    // On the root, or in a tree opened from the main window, Enter and double click do nothing and
    // the window stays open.
    QTreeWidgetItem* node = selectedNode();
    if (!isPicker() || !node || node == rootNode() || !HasNodeData(node))
        return;
    const TNodeData d = NodeData(node);
    handBack_.pickedTypeNo = d.SonID;
    handBack_.pickedAutoCode = d.AutoValue;
    handBack_.pickedTypeName = node->text(0).trimmed();
    accept();
}

void TfrmTypeBase::bAddExecute()
{
    // An empty GOrgDptNo stops an add before the dialog opens; renaming and deleting do not test
    // it.
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    QTreeWidgetItem* node = selectedNode();
    if (!node || !frmTypeEdit)
        return;
    // The new category becomes a child of the selected one. With the root selected it goes to the
    // top level, with parent "0" and an empty path.
    const bool top = node == rootNode() || !HasNodeData(node);
    // strFieldCode and strFieldName are not set here, though the dialog reads and writes through
    // them, so they must be filled before the first add or rename.
    frmTypeEdit->strTableName = types.table;
    frmTypeEdit->strRightModuleNo = strModuleNo;
    frmTypeEdit->KeyNo = types.keyField;
    frmTypeEdit->strFieldPID = types.parentField;
    // The empty key makes IniForm open an empty set; a key left from a rename would load that row
    // instead.
    frmTypeEdit->strKeyValue.clear();
    frmTypeEdit->intPIDValue = top ? QStringLiteral("0") : NodeData(node).SonID;
    // The parent's path is read from the table, not from the node.
    frmTypeEdit->strPAutoValue = top ? QString() : GetAutoCode(types.table, types.keyField, NodeData(node).SonID);
    strPAutoVaue = frmTypeEdit->strPAutoValue;
    ShowModal(frmTypeEdit);
    strCaption = frmTypeEdit->strName;
    if (strCaption.isEmpty())
        return;
    TNodeData d;
    d.ParentID = top ? QStringLiteral("0") : NodeData(node).SonID;
    d.SonID = frmTypeEdit->strSavedKey;
    d.Soncaption = strCaption;
    // Built the same way as the AutoCode the dialog saved. The two must agree, because
    // ReturnSelectedType hands out this copy without reading the table.
    d.AutoValue = strPAutoVaue + d.SonID;
    auto* child = new QTreeWidgetItem(node, QStringList{strCaption});
    SetNodeData(child, d);
    node->setExpanded(true);
    TableChanges::announce(types.table, this);
}

void TfrmTypeBase::bEditExecute()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node || node == rootNode() || !HasNodeData(node) || !frmTypeEdit)
        return;
    frmTypeEdit->strTableName = types.table;
    frmTypeEdit->strRightModuleNo = strModuleNo;
    frmTypeEdit->KeyNo = types.keyField;
    frmTypeEdit->strFieldPID = types.parentField;
    // The key makes IniForm load this row. A rename writes code and name and leaves the stored
    // parent and path alone, so neither is handed over.
    frmTypeEdit->strKeyValue = NodeData(node).SonID;
    ShowModal(frmTypeEdit);
    strCaption = frmTypeEdit->strName;
    if (strCaption.isEmpty())
        return;
    node->setText(0, strCaption);
    // d is a copy, so the new caption has to be put back into the node; parent, key and path stay
    // as they were.
    TNodeData d = NodeData(node);
    d.Soncaption = strCaption;
    SetNodeData(node, d);
    TableChanges::announce(types.table, this);
}

void TfrmTypeBase::bDeleteOrderExecute()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node || node == rootNode() || !HasNodeData(node))
        return;
    // Deleting a node with children would leave their rows pointing to a parent that is gone.
    if (node->childCount() > 0) {
        ShowErrorBox(TranslateText(QStringLiteral("该节点包含下级子结点，不能删除！")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该节点吗？"))) == mrNo)
        return;
    try {
        DeleteRecord(CurrentSession(), types.table, types.keyField, NodeData(node).SonID, {}, strModuleNo);
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Delete;
        ShowErrorBox(FailureText(e, context));
        return;
    }
    // Reached once the database has taken the delete; after an error the node stays. Deleting the
    // item also takes it out of the tree widget.
    delete node;
    TableChanges::announce(types.table, this);
}

void TfrmTypeBase::bExportExecute()
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    DataSet ds;
    try {
        // The whole table is read afresh with all its columns, whichever node is selected.
        ds.open(db, QStringLiteral("select * from %1").arg(QuotedTable(db, types.table)));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    ExportDataSet(&ds, windowTitle());
}
