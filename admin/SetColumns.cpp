/*
 * Runs a dialog in which picking a leaf of the module tree loads that module's column rows into a
 * grid, where three own-setting fields can be edited and saved. Selection drives the loading:
 * moduleChanged offers to save open edits, LoadModuleColumns reopens dtsColumns, and markClean
 * then resets the change tracking. The tree must be filled before a search can find a node, so the
 * first show loads it and only then looks for strIniDataNo. Unsaved work is tracked in two places,
 * the flag blnChange and the data set's own pending changes, and both count when leaving a module
 * or closing.
 */
#include "SetColumns.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "ModuleSqlStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The fields an operator may change. Click tracking and the read-only marking in LoadModuleColumns
// both compare against this list, while setColumnsGridColumns carries its own readOnly flags, so
// the two must be kept in agreement.
const QStringList& setColumnsOwnFields()
{
    static const QStringList fields = {QStringLiteral("CClientName"), QStringLiteral("ClientWidth"),
                                       QStringLiteral("ClientVisibleFlag")};
    return fields;
}

QList<TBrimGridColumn> setColumnsGridColumns()
{
    struct Def {
        const char* field;
        const char* title;
        int width;
        bool readOnly;
        bool yesNo;
    };
    static const Def defs[] = {{"SqCFieldName", "默认列名", 90, true, false},
                               {"FieldWidth", "宽 度", 49, true, false},
                               {"VisibleFlag", "默认可见", 52, true, true},
                               {"CClientName", "自定义列名", 85, false, false},
                               {"ClientWidth", "自定义宽度", 62, false, false},
                               {"ClientVisibleFlag", "是否可见", 50, false, true}};
    QList<TBrimGridColumn> columns;
    for (const Def& d : defs) {
        TBrimGridColumn c;
        c.fieldName = QString::fromLatin1(d.field);
        c.title = QString::fromUtf8(d.title);
        c.width = d.width;
        c.readOnly = d.readOnly;
        // A yes/no field is handled in one of two ways. VisibleFlag is read-only, so it keeps the
        // yesNo flag; ClientVisibleFlag is editable, so the flag stays false here and the combo
        // editor below takes over.
        c.yesNo = d.yesNo && d.readOnly;
        if (d.yesNo && !d.readOnly) {
            // Visibility the operator picks: yes or no, stored as 1 or 0.
            c.editor = TBrimGridColumn::ComboEditor;
            // pickList and keyList are paired by position, so the two lists must keep the same
            // order and length.
            c.pickList = {TranslateText(QStringLiteral("是")), TranslateText(QStringLiteral("否"))};
            c.keyList = {QStringLiteral("1"), QStringLiteral("0")};
            c.alignment = Qt::AlignCenter;
        }
        // Matches by the end of the field name, so FieldWidth and ClientWidth are both
        // right-aligned as numbers.
        if (QByteArray(d.field).endsWith("Width"))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << c;
    }
    return columns;
}

// Adds the nodes depth first, calling itself with each new item as the parent of its children. The
// parent item owns what is added. NameRole keeps the translated name, so the search compares with
// the text the operator sees.
void setColumnsAddNodes(QTreeWidgetItem* parent, const QList<ModuleTreeNode>& nodes)
{
    for (const ModuleTreeNode& n : nodes) {
        const QString shown = TranslateText(n.name);
        auto* item = new QTreeWidgetItem(parent, QStringList{shown});
        item->setData(0, TfrmSetColumns::DataTypeRole, n.dataType);
        item->setData(0, TfrmSetColumns::DataNoRole, n.dataNo);
        item->setData(0, TfrmSetColumns::NameRole, shown);
        setColumnsAddNodes(item, n.children);
    }
}

} // namespace

TfrmSetColumns::TfrmSetColumns(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSetColumns"), parent)
{
    setWindowTitle(QStringLiteral("模块列设置"));
    dtsColumns = new DataSet(this);
    dtsColumns->setObjectName(QStringLiteral("dtsColumns"));

    suiTreeModule = new QTreeWidget(this);
    suiTreeModule->setObjectName(QStringLiteral("suiTreeModule"));
    suiTreeModule->setHeaderHidden(true);
    suiTreeModule->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This single top-level item stays for the life of the dialog. Other methods reach it as
    // topLevelItem(0) to refill its children, to start the search and to exclude it as a module.
    auto* root = new QTreeWidgetItem(suiTreeModule, QStringList{QStringLiteral("系统模块")});
    root->setData(0, DataNoRole, QString());

    suiEdtModlueName = new QLineEdit(this);
    suiEdtModlueName->setObjectName(QStringLiteral("suiEdtModlueName"));
    suiEdtDataNo = new QLineEdit(this);
    suiEdtDataNo->setObjectName(QStringLiteral("suiEdtDataNo"));
    // Stays hidden: it carries the opener's data number from showEvent to the search handler.
    suiEdtDataNo->setVisible(false);
    suiButton1 = new QPushButton(QStringLiteral("查找"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton1->setAutoDefault(false);

    dbgColumns = new TBrimGrid(this);
    dbgColumns->setObjectName(QStringLiteral("dbgColumns"));
    columnsModel_ = new DataSetModel(dtsColumns, this);
    dbgColumns->setSourceModel(columnsModel_);
    dbgColumns->setColumns(setColumnsGridColumns());
    dbgColumns->horizontalHeader()->setSectionsClickable(false);

    spbtSave = new QPushButton(QStringLiteral("保   存"), this);
    spbtSave->setObjectName(QStringLiteral("spbtSave"));
    spbtCancel = new QPushButton(QStringLiteral("取  消"), this);
    spbtCancel->setObjectName(QStringLiteral("spbtCancel"));
    spbtDefault = new QPushButton(QStringLiteral("恢复默认值"), this);
    spbtDefault->setObjectName(QStringLiteral("spbtDefault"));
    // Auto-default buttons in a dialog react to Enter. Switching it off leaves Enter in a search
    // box to the returnPressed connections alone.
    for (QPushButton* b : {spbtSave, spbtCancel, spbtDefault})
        b->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("模块名称"), this);
    search->addWidget(nameLabel);
    search->addWidget(suiEdtModlueName, 1);
    search->addWidget(suiEdtDataNo);
    search->addWidget(suiButton1);
    auto* left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(suiTreeModule, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(spbtDefault);
    buttons->addWidget(spbtSave);
    buttons->addWidget(spbtCancel);
    auto* rightSide = new QVBoxLayout;
    rightSide->addWidget(dbgColumns, 1);
    rightSide->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(rightSide, 5);
    resize(1180, 560);

    // Fires for mouse, keyboard and setCurrentItem alike, which is how a search hit gets its
    // columns loaded without a call of its own.
    connect(suiTreeModule, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { moduleChanged(current); });
    // The pressed index belongs to the grid's proxy and has to be mapped to the source model
    // before its column can be looked up. Edits begun from the keyboard do not pass here;
    // hasUnsavedChanges finds those through the data set.
    connect(dbgColumns, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        const TBrimGridColumn* c = dbgColumns->columnForModelColumn(dbgColumns->proxy()->mapToSource(index).column());
        if (c && setColumnsOwnFields().contains(c->fieldName, Qt::CaseInsensitive))
            blnChange = true;
    });
    connect(spbtSave, &QPushButton::clicked, this, &TfrmSetColumns::spbtSaveClick);
    connect(spbtCancel, &QPushButton::clicked, this, &TfrmSetColumns::spbtCancelClick);
    connect(spbtDefault, &QPushButton::clicked, this, &TfrmSetColumns::spbtDefaultClick);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmSetColumns::suiButton1Click);
    connect(suiEdtModlueName, &QLineEdit::returnPressed, suiButton1, &QPushButton::click);
    connect(suiEdtDataNo, &QLineEdit::returnPressed, suiButton1, &QPushButton::click);
}

TfrmSetColumns::~TfrmSetColumns() = default;

void TfrmSetColumns::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Reloading then would throw away the selection and the edits.
    if (event->spontaneous() || shownOnce_)
        return;
    shownOnce_ = true;
    LoadModuleTree();
    blnChange = false;
    blnSave = false;
    suiEdtDataNo->setText(strIniDataNo);
    // click() runs the handler at once, so the module is already selected when this method
    // returns. The number is used only if the name box is empty.
    if (!strIniDataNo.isEmpty())
        suiButton1->click();
}

void TfrmSetColumns::LoadModuleTree()
{
    QTreeWidgetItem* root = suiTreeModule->topLevelItem(0);
    // takeChildren hands ownership to the caller, so the detached items must be deleted here. If
    // the read below fails, the root is left without children.
    qDeleteAll(root->takeChildren());
    try {
        setColumnsAddNodes(root, ReadModuleTree(DMFM->PADOConnetion1));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    suiTreeModule->expandAll();
    suiTreeModule->setFocus();
}

// Reopens the grid's data set for one module. After a DbError it returns before shownDataNo_ is
// changed, and the marking and translation below are skipped.
void TfrmSetColumns::LoadModuleColumns(const QString& dataNo)
{
    try {
        // Runs before the open, so that whatever it stores is already there when the rows are
        // read.
        FillEmptyOwnColumnSettings(CurrentSession());
        OpenOwnColumnSettings(DMFM->PADOConnetion1, *dtsColumns, dataNo);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    shownDataNo_ = dataNo;
    // The design captions are shown translated; the save never writes them back.
    const int caption = dtsColumns->fieldIndex(QStringLiteral("SqCFieldName"));
    for (int i = 0; i < dtsColumns->fieldCount(); ++i) {
        const QString name = dtsColumns->fieldDef(i).name;
        dtsColumns->fieldDef(i).readOnly = !setColumnsOwnFields().contains(name, Qt::CaseInsensitive);
    }
    // Language 0 shows the captions as stored. For another language each row is edited and posted
    // in memory, with the controls frozen for the length of this block.
    if (caption >= 0 && GLanguageFlag != 0) {
        ControlsDisabled frozen(*dtsColumns);
        for (int r = 0; r < dtsColumns->recordCount(); ++r) {
            dtsColumns->setRecNo(r);
            dtsColumns->edit();
            dtsColumns->setValue(caption, TranslateText(dtsColumns->value(caption).toString()));
            dtsColumns->post();
        }
        // The loop leaves the data set on its last row; an empty set has no row to go back to.
        if (!dtsColumns->isEmpty())
            dtsColumns->first();
    }
    // The caption edits above are posted like an operator's changes. Clearing them here keeps a
    // freshly loaded module from asking to be saved.
    markClean();
}

void TfrmSetColumns::markClean()
{
    if (!dtsColumns->isActive())
        return;
    // Ends an open edit first, so the row is settled before the bookmarks of all rows are
    // collected and reported as written.
    dtsColumns->checkBrowseMode();
    QVector<Bookmark> rows;
    for (int s = 0; s < dtsColumns->allRowCount(); ++s)
        rows << dtsColumns->rowAt(s).id;
    dtsColumns->markWritten(rows, {});
    blnChange = false;
}

bool TfrmSetColumns::hasUnsavedChanges()
{
    if (blnChange)
        return true;
    if (!dtsColumns->isActive())
        return false;
    // A value typed into the current row is not a pending change until the row is posted, so the
    // open edit is tested separately. Rows already posted but not saved are found by
    // hasPendingChanges.
    if ((dtsColumns->state() == DataSet::State::Edit || dtsColumns->state() == DataSet::State::Insert)
        && dtsColumns->isModified())
        return true;
    return dtsColumns->hasPendingChanges();
}

void TfrmSetColumns::moduleChanged(QTreeWidgetItem* current)
{
    if (!current || current->childCount() > 0 || current == suiTreeModule->topLevelItem(0))
        return;   // a group: the grid keeps the module it shows
    // The tree already points at the new node, but dtsColumns still holds the old module's rows,
    // so saving here writes the old module. Answering no drops the edits, as the load below
    // replaces the rows.
    if (hasUnsavedChanges()) {
        if (AskQuestionBox(TranslateText(QStringLiteral("列设置已改变！要保存设置吗？"))) == mrYes)
            spbtSave->click();
        blnChange = false;
        if (!isVisible())
            return;   // the save closed the dialog
    }
    LoadModuleColumns(current->data(0, DataNoRole).toString());
}

void TfrmSetColumns::spbtSaveClick()
{
    if (!dtsColumns->isActive())
        return;
    // An open cell editor is a child of the viewport. A save started by click() from code does not
    // move the focus by itself, so the editor has to be closed here.
    if (QWidget* f = QApplication::focusWidget(); f && dbgColumns->viewport()->isAncestorOf(f))
        dbgColumns->setFocus();   // commits the cell being typed
    try {
        dtsColumns->checkBrowseMode();
        SaveOwnColumnSettings(CurrentSession(), *dtsColumns);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // Reached only after a successful save; a failed one returns above with the changes still
    // marked, ready for another try.
    markClean();
    // Opened for one particular module, the dialog is finished after its first save and closes.
    // Opened with an empty strIniDataNo, it stays open for further modules.
    if (!strIniDataNo.isEmpty()) {
        strIniDataNo.clear();
        blnSave = true;
        accept();
    }
}

void TfrmSetColumns::spbtCancelClick()
{
    // Set only while reject() runs, so that FormCloseQuery lets this way of closing pass without a
    // question.
    cancelling_ = true;
    reject();
    cancelling_ = false;
}

bool TfrmSetColumns::FormCloseQuery()
{
    // Closing otherwise than by "取消" keeps nothing unsaved without asking.
    if (cancelling_ || !hasUnsavedChanges())
        return true;
    if (AskQuestionBox(TranslateText(QStringLiteral("列设置已改变！要保存设置吗？"))) == mrYes)
        spbtSaveClick();
    // True on every path: the question decides whether to save, not whether the dialog closes.
    return true;
}

void TfrmSetColumns::spbtDefaultClick()
{
    QTreeWidgetItem* item = suiTreeModule->currentItem();
    // Works on the tree's current node, not on shownDataNo_. With a group selected the grid may
    // still show an earlier module, and that one must not be reset.
    if (!item || item->childCount() > 0 || item == suiTreeModule->topLevelItem(0))
        return;
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要恢复默认值吗？"))) != mrYes)
        return;
    const QString dataNo = item->data(0, DataNoRole).toString();
    try {
        RestoreDefaultColumnSettings(CurrentSession(), dataNo);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // The grid shows the defaults now, so a later save cannot write the old values back.
    LoadModuleColumns(dataNo);
}

void TfrmSetColumns::suiButton1Click()
{
    const QString name = suiEdtModlueName->text();
    const QString dataNo = suiEdtDataNo->text();
    if (name.isEmpty() && dataNo.isEmpty())
        return;
    QTreeWidgetItem* root = suiTreeModule->topLevelItem(0);
    QTreeWidgetItemIterator it(root);
    ++it;   // the nodes after the root, in tree order
    for (; *it; ++it) {
        QTreeWidgetItem* node = *it;
        // A name takes precedence and the data number is ignored while one is entered. Either
        // matches as a part of the text, in any letter case, and the search starts from the top
        // each time.
        const bool match = !name.isEmpty()
            ? node->data(0, NameRole).toString().contains(name, Qt::CaseInsensitive)
            : node->data(0, DataNoRole).toString().contains(dataNo, Qt::CaseInsensitive);
        if (!match)
            continue;
        suiTreeModule->scrollToItem(node);
        suiTreeModule->setFocus();
        // Changing the current item triggers moduleChanged, which loads the columns. If the node
        // is already current no signal is sent and the grid stays as it is.
        suiTreeModule->setCurrentItem(node);
        return;
    }
}
