/*
 * Builds the picker dialog and runs it from opening to answer. IniForm turns module SQL or a plain
 * template into strSelectSQL; the opening text, a search, a category click and the return from the
 * editor then go through openRows, which appends a condition to that SQL and remembers it for the
 * next reading. The rows live in pagedSelect or dtsSelect, as blnPaged says, and the accessors
 * hide which. Row numbers count in the source model, not in the grid's proxy. Field names, key and
 * conditions must be set before IniForm; the answer is in the return fields once blnSelect is
 * true.
 */
#include "Select.h"

#include "Buttons.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FilterCondition.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "PaneLayout.h"
#include "MessageBox.h"
#include "FailureText.h"
#include "PagedQueryModel.h"
#include "DataRoutines.h"
#include "RootSet.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QFontMetrics>
#include <QStyle>
#include <QVBoxLayout>

// Only builds and wires the controls. No rows are read here, because the SQL name, key and field
// names are assigned after this constructor has run.
TfrmSelect::TfrmSelect(const QString& name, QWidget* parent) : TfrmRootDialog(name, parent)
{
    dtsSelect = new DataSet(this);
    suiTreeSelect = new QTreeWidget(this);
    suiTreeSelect->setObjectName(QStringLiteral("suiTreeSelect"));
    suiTreeSelect->setHeaderHidden(true);
    suiTreeSelect->hide();
    dbgSelect = new TBrimGrid(this);
    dbgSelect->setObjectName(QStringLiteral("dbgSelect"));
    dbgSelect->setReadOnly(true);
    dbgSelect->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSelect->setIndicatorVisible(true);
    model_ = new DataSetModel(dtsSelect, this);
    model_->setReadOnly(true);
    pagedSelect = new PagedQueryModel(this);
    // A failure that arrives by signal does not pass through the catch in openRows, so it is shown
    // from here.
    connect(pagedSelect, &PagedQueryModel::readFailed, this, [](const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(FailureText(e, context));
    });
    // The grid starts on the unpaged model. blnPaged may still change before IniForm, so openRows
    // puts pagedSelect in its place at the first paged reading.
    dbgSelect->setSourceModel(model_);

    suiCodeWhere = new QLineEdit(this);
    suiCodeWhere->setObjectName(QStringLiteral("suiCodeWhere"));
    suicmbSelectType = new QComboBox(this);
    suicmbSelectType->setObjectName(QStringLiteral("suicmbSelectType"));
    // The order matters: IniForm and siobtQueryClick go by the index, 0 for the code column and 1
    // for the name column.
    suicmbSelectType->addItems({QStringLiteral("按编号查询"), QStringLiteral("按名称查询")});
    suicmbSelectType->setProperty("keyItems", QStringList{QStringLiteral("按编号查询"), QStringLiteral("按名称查询")});
    siobtQuery = NewButton(this, "siobtQuery", QStringLiteral("查询"));
    suibtSelect = NewButton(this, "suibtSelect", QStringLiteral("选择"));
    suibtEdit = NewButton(this, "suibtEdit", QStringLiteral("修 改"));
    suibtAdd = NewButton(this, "suibtAdd", QStringLiteral("新 增"));
    suibtQuit = NewButton(this, "suibtQuit", QStringLiteral("退出"));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("关键字"), this));
    search->addWidget(suiCodeWhere);
    search->addWidget(suicmbSelectType);
    search->addWidget(siobtQuery);
    auto* split = new QSplitter(this);
    split->addWidget(suiTreeSelect);
    split->addWidget(dbgSelect);
    KeepTreePaneWidth(split, name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {suibtSelect, suibtEdit, suibtAdd, suibtQuit})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(search);
    v->addWidget(split, 1);
    v->addLayout(buttons);
    // The rows need room to be told apart (the dialog is not sizable once shown).
    dbgSelect->setMinimumSize(420, 260);
    resize(800, 520);

    // The slots below are declared without virtual, so these connections reach the versions of
    // TfrmSelect. A subclass with a slot of the same name must disconnect these and connect its
    // own, as TfrmSelectGoods does.
    connect(suibtSelect, &QPushButton::clicked, this, &TfrmSelect::suibtSelectClick);
    connect(dbgSelect, &QAbstractItemView::doubleClicked, this, &TfrmSelect::suibtSelectClick);
    connect(siobtQuery, &QPushButton::clicked, this, &TfrmSelect::siobtQueryClick);
    connect(suiCodeWhere, &QLineEdit::returnPressed, this, &TfrmSelect::siobtQueryClick);
    connect(suiTreeSelect, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { suiTreeSelectClick(i); });
    connect(suibtAdd, &QPushButton::clicked, this, &TfrmSelect::bAddExecute);
    connect(suibtEdit, &QPushButton::clicked, this, &TfrmSelect::bEditExecute);
    connect(suibtQuit, &QPushButton::clicked, this, &TfrmSelect::suibtQuitClick);
    // Lets eventFilter see Enter before the grid handles it.
    dbgSelect->installEventFilter(this);

    QAction* saveLayout = suiDetailMenu->addAction(QStringLiteral("保存界面"));
    saveLayout->setObjectName(QStringLiteral("N1"));
    // strMDataSQL is read at the click, since subclasses assign it after this constructor. It is
    // the same name that IniForm passes to initDbGrid.
    connect(saveLayout, &QAction::triggered, this, [this] { SaveGridColumns(dbgSelect, strMDataSQL); });
    AddModuleColumnsItem(QStringLiteral("对不起，只有系统管理才有该权限！"));
    AttachDetailMenu(dbgSelect);
}

void TfrmSelect::LoadModuleRights()
{
    // The picker is open to every operator; add and change ask the list's rights.
    OpNoViewRight = false;
}

// The steps build on one another: template, condition, strSelectSQL, tree, rows, columns, current
// row. Missing module SQL or a failed reading ends the method early, and the later steps are
// skipped.
void TfrmSelect::IniForm()
{
    TfrmRootDialog::IniForm();
    // A plain template wins over the module SQL. The key field is not looked up on this path, so
    // the caller has to supply strTableKey.
    if (!strPlainTemplate.isEmpty()) {
        baseTemplate_ = strPlainTemplate;
    } else {
        QString sql;
        if (!GetModuleSQL(strMDataSQL, sql) || sql.isEmpty())
            return;
        baseTemplate_ = sql;
        if (strTableKey.isEmpty())
            GetModuleKeyField(strMDataSQL, strTableKey);
    }
    // Later conditions are appended with a leading "and", so something must stand before them:
    // "where 1=1 and (...)" is valid where an empty condition would not be.
    if (strWhereSelect.trimmed().isEmpty())
        strWhereSelect = QStringLiteral(" 1=1");
    // strSelectSQL never takes in the typed text or the category; openRows adds those for one
    // reading. The unfilled template is kept for the editor, which needs other conditions.
    strSelectSQL = FillCondition(baseTemplate_, strWhereSelect);

    // The tree is filled once; a second IniForm finds the root and does not add another.
    if (typeTable.isSet() && suiTreeSelect->topLevelItemCount() == 0) {
        suiTreeSelect->show();
        auto* root = new QTreeWidgetItem(suiTreeSelect, QStringList{windowTitle()});
        try {
            if (treeByAutoCode)
                LoadTypeTreeByAutoCode(suiTreeSelect, root, typeTable);
            else
                LoadTypeTree(suiTreeSelect, root, QStringLiteral("0"), typeTable);
        } catch (const DbError& e) {
            // A failure in the categories does not end the opening: the rows below are still read.
            ShowErrorBox(e.message());
        }
        fitTreePane();
    }

    // The typed text narrows the rows on opening; both given: code or name contains it.
    QString addition;
    QVariantList values;
    const QString C = strCodeFieldValue, N = strNameFieldValue;
    // The cast lets ILIKE work on columns that are not text. Only the column name enters the SQL;
    // what was typed is bound as a value.
    auto contains = [](const QString& column) { return QStringLiteral("CAST(%1 AS text) ILIKE ?").arg(column); };
    if (!C.isEmpty() && !N.isEmpty()) {
        // The brackets keep the Or inside the added condition; without them a matching name would
        // bring in rows that strWhereSelect excludes.
        addition = QStringLiteral(" and (") + contains(strCodeFieldName) + QStringLiteral(" Or ") + contains(strNameFieldName)
                   + QLatin1Char(')');
        // The values follow the order of the question marks: code "12" and name "bolt" give
        // "%12%", then "%bolt%".
        values << QStringLiteral("%") + LikeLiteral(C) + QLatin1Char('%') << QStringLiteral("%") + LikeLiteral(N) + QLatin1Char('%');
        // The box shows the code alone although both texts narrowed the rows, so pressing the
        // query button next searches by code only.
        suiCodeWhere->setText(C);
        suicmbSelectType->setCurrentIndex(0);
    } else if (!C.isEmpty()) {
        addition = QStringLiteral(" and (") + contains(strCodeFieldName) + QLatin1Char(')');
        values << QStringLiteral("%") + LikeLiteral(C) + QLatin1Char('%');
        suiCodeWhere->setText(C);
        suicmbSelectType->setCurrentIndex(0);
    } else if (!N.isEmpty()) {
        addition = QStringLiteral(" and (") + contains(strNameFieldName) + QLatin1Char(')');
        values << QStringLiteral("%") + LikeLiteral(N) + QLatin1Char('%');
        suiCodeWhere->setText(N);
        suicmbSelectType->setCurrentIndex(1);
    } else {
        suiCodeWhere->clear();
        suicmbSelectType->setCurrentIndex(0);
    }
    // Kept apart from addition_, which each successful search or category click replaces.
    typedAddition_ = addition;
    typedValues_ = values;
    waitForChoice_ = false;
    if (!openRows(addition, values))
        return;
    initDbGrid(dbgSelect, strMDataSQL);
    // Cleared at each opening, so that leaving without a choice is not taken for an earlier pick.
    blnSelect = false;
    // openRows has just made the first row current, and this undoes it. It must come before
    // goToTypedCode, because a start code may have been handed over with no typed text, and its
    // row then still becomes current.
    if (noRowChosenAtOpening && addition.isEmpty())
        clearChosenRow();
    goToTypedCode();
    dbgSelect->setFocus();
}

// The start code handed over goes before the typed code. The comparison ignores case and outer
// spaces; without an exact match the current row stays as it was.
void TfrmSelect::goToTypedCode()
{
    // A code typed that a row has exactly: that row is current, not the first row whose
    // code merely holds it ("001" before "0010"), so that Enter takes what was typed.
    const QString code = (handOver_.startCode.isEmpty() ? strCodeFieldValue : handOver_.startCode).trimmed();
    if (code.isEmpty() || strCodeFieldName.isEmpty() || !hasField(strCodeFieldName))
        return;
    for (int r = 0; r < rowCount(); ++r)
        if (valueAt(r, strCodeFieldName).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0) {
            waitForChoice_ = false;
            setCurrentRow(r);
            return;
        }
}

void TfrmSelect::fitTreePane()
{
    // The categories' names are read whole in either language (the English ones are
    // longer): the tree's pane is at least as wide as its widest name at its depth.
    const QFontMetrics metrics(suiTreeSelect->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(suiTreeSelect); *it; ++it) {
        int depth = 1;   // the root's own branch mark
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // A node directly under the root has depth 2: with an indentation of 20 and a name 100
        // wide it needs 140.
        widest = qMax(widest, depth * suiTreeSelect->indentation() + metrics.horizontalAdvance(TranslateText((*it)->text(0))));
    }
    // Adds the frame, a scroll bar and a small margin: 140 with a frame of 1 and a scroll bar of
    // 16 gives 174. The limit of 360 below keeps a very long name from crowding out the grid.
    const int wanted = widest + 2 * suiTreeSelect->frameWidth()
                       + suiTreeSelect->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, suiTreeSelect) + 16;
    // The splitter gives the pane no less, whatever width was kept for it.
    suiTreeSelect->setMinimumWidth(qMin(wanted, 360));
}

// The flag is needed beside the empty index: currentRow() answers 0 for an invalid index when
// there are rows, so without the flag suibtSelectClick would take the first row.
void TfrmSelect::clearChosenRow()
{
    // The grid shows no current row, and its focus does not make the first one current:
    // Down or Home goes to the first row.
    waitForChoice_ = true;
    // Selection and current index are separate in Qt; clearing the selection alone would leave a
    // current row that can be picked.
    dbgSelect->selectionModel()->clearSelection();
    dbgSelect->setCurrentIndex(QModelIndex());
}

// The addition has to start with "and", and its question marks must match values in number and
// order. Returns false once the error has been shown.
bool TfrmSelect::openRows(const QString& addition, const QVariantList& values)
{
    try {
        if (blnPaged) {
            // Key and default order are set only at this switch, so strTableKey and
            // strCodeFieldName must be final before the first paged reading.
            if (dbgSelect->sourceModel() != pagedSelect) {
                dtsSelect->close();
                pagedSelect->setKeyField(strTableKey);
                // Ordered by code, the key last, so that pages follow one another.
                if (!strCodeFieldName.isEmpty())
                    pagedSelect->setDefaultOrder({PagedQueryModel::SortField{strCodeFieldName, Qt::AscendingOrder}});
                dbgSelect->setSourceModel(pagedSelect);
            }
            pagedSelect->setQuery(DMFM->PADOConnetion1, strSelectSQL + addition, values);
        } else {
            dtsSelect->close();
            dtsSelect->open(DMFM->PADOConnetion1, strSelectSQL + addition, values);
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    // Remembered only after a successful reading, so a reopening after the editor repeats the last
    // condition that worked.
    addition_ = addition;
    values_ = values;
    // Sent before a row is made current, so that listeners first drop what belonged to the old
    // rows, as TfrmSelectGoods does with its marks.
    emit rowsOpened();
    if (rowCount() > 0)
        setCurrentRow(0);
    return true;
}

QAbstractItemModel* TfrmSelect::rowsModel() const
{
    return blnPaged ? static_cast<QAbstractItemModel*>(pagedSelect) : static_cast<QAbstractItemModel*>(model_);
}

bool TfrmSelect::isOpen() const
{
    // A paged query counts as open once its fields are known, however many rows it has.
    return blnPaged ? !pagedSelect->fieldNames().isEmpty() : dtsSelect->isActive();
}

int TfrmSelect::rowCount() const
{
    if (blnPaged)
        return pagedSelect->rowCount();
    return dtsSelect->isActive() ? dtsSelect->recordCount() : 0;
}

// Without a current index the answer is 0 when there are rows and -1 when there are none. Code
// that must know whether a row was really chosen has to test the grid's index.
int TfrmSelect::currentRow() const
{
    QModelIndex i = dbgSelect->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgSelect->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

// Takes a source row and maps it through the proxy, so the right record becomes current even when
// the grid shows another order.
void TfrmSelect::setCurrentRow(int row)
{
    QModelIndex i = rowsModel()->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgSelect->model()))
        i = proxy->mapFromSource(i);
    // On a shown cell: from a hidden one (the key) Down would stay on the row.
    for (int c = 0; i.isValid() && c < dbgSelect->model()->columnCount(); ++c)
        if (!dbgSelect->isColumnHidden(c)) {
            i = i.sibling(i.row(), c);
            break;
        }
    dbgSelect->setCurrentIndex(i);
    // dtsSelect has a record position of its own, which has to follow the grid.
    if (!blnPaged)
        dtsSelect->setRecNo(row);
}

bool TfrmSelect::hasField(const QString& field) const
{
    return blnPaged ? pagedSelect->fieldIndex(field) >= 0 : dtsSelect->hasField(field);
}

QVariant TfrmSelect::valueAt(int row, const QString& field) const
{
    // Catches the -1 of currentRow() too, so currentText gives an empty string when there are no
    // rows.
    if (row < 0 || row >= rowCount())
        return {};
    if (blnPaged)
        return pagedSelect->value(row, field);
    const int f = dtsSelect->fieldIndex(field);
    return f < 0 ? QVariant() : dtsSelect->valueAt(row, f);
}

int TfrmSelect::rowOfKey(const QVariant& key) const
{
    if (!key.isValid() || key.isNull() || !hasField(strTableKey))
        return -1;
    if (blnPaged) {
        try {
            return pagedSelect->findRow(strTableKey, key);
        } catch (const DbError&) {
            return -1;   // the next read reports the failure
        }
    }
    // Compared as text, so a key held as the string "42" finds a row whose field is the number 42.
    const QString wanted = key.toString();
    const int f = dtsSelect->fieldIndex(strTableKey);
    for (int r = 0; r < rowCount(); ++r)
        if (dtsSelect->valueAt(r, f).toString() == wanted)
            return r;
    return -1;
}

QString TfrmSelect::currentText(const QString& field) const
{
    return valueAt(currentRow(), field).toString();
}

void TfrmSelect::suibtSelectClick()
{
    if (rowCount() == 0)
        return;
    // Applies only after clearChosenRow; as soon as the operator moves to a row the index is valid
    // and the pick goes through.
    if (waitForChoice_ && !dbgSelect->currentIndex().isValid())
        return;
    // The answer is complete before accept() closes the dialog. A field that the rows lack gives
    // an empty string.
    returnKeyValue = currentText(strTableKey);
    returnCodeValue = currentText(strCodeFieldName);
    returnNameValue = currentText(strNameFieldName);
    blnSelect = true;
    accept();
}

// A search starts again from strSelectSQL, so it replaces the category or opening text instead of
// narrowing it further. An empty box gives "%%", which matches every row whose column is not null.
void TfrmSelect::siobtQueryClick()
{
    const QString t = suiCodeWhere->text().trimmed();
    const QString column = suicmbSelectType->currentIndex() == 1 ? strNameFieldName : strCodeFieldName;
    openRows(QStringLiteral(" and (CAST(%1 AS text) ILIKE ?)").arg(column),
             {QStringLiteral("%") + LikeLiteral(t) + QLatin1Char('%')});
}

void TfrmSelect::suiTreeSelectClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QVariantList values;
    // AutoCodeCondition fills values for its own placeholders. A node without data restricts
    // nothing and brings back all rows that strSelectSQL allows.
    const QString condition = HasNodeData(item) ? AutoCodeCondition(NodeData(item).AutoValue, values) : QStringLiteral("1=1");
    openRows(QStringLiteral(" And ") + condition, values);
}

void TfrmSelect::bAddExecute()
{
    if (!HasRight(GOperatorNo, strRightModuleNo, QStringLiteral("bAdd"))) {
        ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
        return;
    }
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    if (!frmSRootSet)
        return;
    QString table;
    TableNameFromSQL(strSelectSQL, table);
    frmSRootSet->strTableName = table;
    frmSRootSet->strTableKey = strTableKey;
    // The same editor object serves adding and changing, so the key left by an earlier change must
    // be cleared.
    frmSRootSet->strKeyValue.clear();
    // "1=2" is never true: the editor gets the list's columns without any existing record.
    frmSRootSet->strBaseSQL = FillCondition(baseTemplate_, QStringLiteral("1=2"));
    frmSRootSet->baseValues.clear();
    frmSRootSet->strTypeNOValue.clear();
    frmSRootSet->strTypeNameValue.clear();
    frmSRootSet->intEdit = 1;
    ShowModal(frmSRootSet);
    // Read again whether or not a record was saved. A new row shows only if it meets the current
    // condition, and the first row becomes current.
    openRows(addition_, values_);
}

void TfrmSelect::bEditExecute()
{
    if (!HasRight(GOperatorNo, strRightModuleNo, QStringLiteral("bEdit"))) {
        ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
        return;
    }
    if (!frmSRootSet || rowCount() == 0 || currentText(strTableKey).isEmpty())
        return;
    // Lists without a SysFlag field pass this check; where the field exists, rows with the value 1
    // are refused.
    if (hasField(QStringLiteral("SysFlag")) && currentText(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能修改")));
        return;
    }
    // Taken before the editor opens, because openRows moves the current row to the first one.
    const QString key = currentText(strTableKey);
    QString table;
    TableNameFromSQL(strSelectSQL, table);
    frmSRootSet->strTableName = table;
    frmSRootSet->strTableKey = strTableKey;
    // The picker's own restriction is left out here; strKeyValue tells the editor which record is
    // meant.
    frmSRootSet->strBaseSQL = FillCondition(baseTemplate_, QStringLiteral("1=1"));
    frmSRootSet->baseValues.clear();
    frmSRootSet->strKeyValue = key;
    frmSRootSet->intEdit = 2;
    ShowModal(frmSRootSet);
    if (!openRows(addition_, values_))
        return;
    // The change may have moved the row or taken it out of the condition. In the latter case
    // rowOfKey gives -1 and the first row stays current.
    if (const int row = rowOfKey(key); row >= 0)
        setCurrentRow(row);
}

void TfrmSelect::suibtQuitClick()
{
    reject();
}

bool TfrmSelect::event(QEvent* e)
{
    // The editor's refresh: the picker reopens its rows after the editor anyway.
    if (e->type() == RefreshListEventType())
        return true;
    return TfrmRootDialog::event(e);
}

bool TfrmSelect::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the grid picks the row.
    if (watched == dbgSelect && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // press from the grid and from a default button of the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            suibtSelectClick();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, e);
}
