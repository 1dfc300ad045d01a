/*
 * Runs a list window over one table: reads the module's statement into a grid, keeps a current
 * row, and leads adding, changing, viewing and deleting from there. IniForm finds the statement
 * and the key field first, then OpenList reads the rows and remembers the condition and its values
 * so that RefreshList can repeat them. Rows sit either in a data set read whole or in a paged
 * model, as blnPaged says, and the row helpers hide the difference. After a save or delete the
 * list rereads itself, then announces its table so that other open lists can follow.
 */
#include "RootBaseInfo.h"

#include "CurrentSession.h"
#include "FailureText.h"
#include "records/RecordService.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "GridExport.h"
#include "ListTemplate.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "PagedQueryModel.h"
#include "PaneLayout.h"
#include "RootSet.h"
#include "SqlUtil.h"
#include "TableChanges.h"

#include <QAbstractProxyModel>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the tool bar, grid and menus but reads no rows. Statement and key are found in IniForm,
// so a descendant can still choose its module SQL, paging, order field and category tree after
// this constructor has run.
TfrmRootBaseInfo::TfrmRootBaseInfo(const QString& name, QWidget* parent) : TfrmRootMDI(name, parent)
{
    dtsBaseData = new DataSet(this);
    // Both names point at one data set. A paged list leaves it closed until CanPrint opens it for
    // a designed template.
    frDBDataSet1 = dtsBaseData;
    suitbHead = new QToolBar(this);
    suitbHead->setObjectName(QStringLiteral("suitbHead"));
    bAdd->setText(QStringLiteral("新  增 "));
    bAdd->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    bEdit->setText(QStringLiteral("修  改"));
    bEdit->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    bDeleteOrder->setText(QStringLiteral("删  除"));
    bDeleteOrder->setShortcut(QKeySequence(Qt::Key_Delete));
    bExcel->setText(QStringLiteral("导出"));
    bQuery->setText(QStringLiteral("查  询"));
    bQuery->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    bPrint->setText(QStringLiteral("打 印"));
    bQuit->setText(QStringLiteral("退  出"));
    for (QAction* a : {static_cast<QAction*>(bAdd), static_cast<QAction*>(bEdit), static_cast<QAction*>(bDeleteOrder),
                       static_cast<QAction*>(bExcel), static_cast<QAction*>(bQuery)})
        suitbHead->addAction(a);
    bPrint->setMenu(suiPrintMenu);
    suitbHead->addAction(bPrint);
    if (auto* b = qobject_cast<QToolButton*>(suitbHead->widgetForAction(bPrint)))
        b->setPopupMode(QToolButton::InstantPopup);
    suitbHead->addAction(bQuit);

    dbgBaseInfo = new TBrimGrid(this);
    dbgBaseInfo->setObjectName(QStringLiteral("dbgBaseInfo"));
    dbgBaseInfo->setReadOnly(true);
    dbgBaseInfo->setIndicatorVisible(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(suitbHead);
    v->addWidget(dbgBaseInfo, 1);

    connect(bAdd, &TBrimAction::execute, this, &TfrmRootBaseInfo::bAddExecute);
    connect(bEdit, &TBrimAction::execute, this, &TfrmRootBaseInfo::bEditExecute);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmRootBaseInfo::bDeleteOrderExecute);
    connect(bQuery, &TBrimAction::execute, this, &TfrmRootBaseInfo::bQueryExecute);
    connect(bExcel, &TBrimAction::execute, this, &TfrmRootBaseInfo::bExcelExecute);
    connect(bQuit, &TBrimAction::execute, this, &TfrmRootBaseInfo::bQuitExecute);
    connect(dbgBaseInfo, &QAbstractItemView::doubleClicked, this, &TfrmRootBaseInfo::bViewExecute);
    auto* saveColumns = suiDetailMenu->addAction(QStringLiteral("保存列界面"));
    saveColumns->setObjectName(QStringLiteral("btSaveDesk"));
    // The module SQL number is read at the click, not here, because a descendant may change it
    // after construction.
    connect(saveColumns, &QAction::triggered, this, [this] { SaveGridColumns(dbgBaseInfo, strMDataSQL); });
    AddModuleColumnsItem(QStringLiteral("对不起，只有系统管理员有该权限！"));
    AttachDetailMenu(dbgBaseInfo);
    report::OfferDefaultListPrint(this, dbgBaseInfo);   // the print menu's "默认列表"
    connect(&TableChanges::instance(), &TableChanges::rowsChanged, this, &TfrmRootBaseInfo::rowsChangedElsewhere);
}

// Reloads the list when another window changed its table or one that its statement refers to, so
// joined names stay current too. The sender is skipped because it has already reread its own rows,
// and a list without a statement has nothing to reread.
void TfrmRootBaseInfo::rowsChangedElsewhere(const QString& table, const QObject* from)
{
    if (from == this || strBSQL.isEmpty())
        return;
    // Not an either-or with the test below: the category table may also be part of the list's
    // statement, and then both tree and rows are read again.
    if (typeTable.isSet() && table.compare(typeTable.table, Qt::CaseInsensitive) == 0)
        reloadTypeTree();
    if (table.compare(strMTableName, Qt::CaseInsensitive) == 0 || StatementRefersTo(strBSQL, table))
        RefreshList();
}

void TfrmRootBaseInfo::reloadTypeTree()
{
    // Works on a tree with exactly one top item, the root made by SetupTypeTree. The root stays
    // and its children are replaced; without the deletion, loading again would show the branches
    // twice.
    if (!suiTreeType || suiTreeType->topLevelItemCount() != 1)
        return;
    QTreeWidgetItem* root = suiTreeType->topLevelItem(0);
    qDeleteAll(root->takeChildren());
    try {
        LoadTypeTree(suiTreeType, root, QStringLiteral("0"), typeTable);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// Moves the grid out of the window's layout into a splitter with the tree on its left. The
// branches are not read here; IniForm loads them once the list has opened. A second call changes
// nothing.
void TfrmRootBaseInfo::SetupTypeTree(const QString& rootCaption)
{
    if (suiTreeType)
        return;
    suiTreeType = new QTreeWidget(this);
    suiTreeType->setObjectName(QStringLiteral("suiTreeType"));
    suiTreeType->setHeaderHidden(true);
    // The constructor hangs the item into the tree, which then owns it. It is given no node data,
    // and typeTreeClick takes that as the choice of no category.
    auto* root = new QTreeWidgetItem(suiTreeType, QStringList{rootCaption});
    Q_UNUSED(root);
    auto* split = new QSplitter(this);
    layout()->removeWidget(dbgBaseInfo);
    split->addWidget(suiTreeType);
    split->addWidget(dbgBaseInfo);
    // The cast relies on the constructor having given this window a QVBoxLayout; a descendant that
    // replaces the layout would break it.
    static_cast<QVBoxLayout*>(layout())->addWidget(split, 1);
    KeepTreePaneWidth(split, strModuleNo);
    connect(suiTreeType, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { typeTreeClick(item); });
}

// The order matters: statement, key field, condition, rows, tree, columns. If the statement or the
// key field is missing, or the opening fails, the method stops there, and neither the columns nor
// the print menu are set up.
void TfrmRootBaseInfo::IniForm()
{
    TfrmRootMDI::IniForm();
    if (!GetModuleSQL(strMDataSQL, strBSQL) || strBSQL.isEmpty())
        return;
    QString key;
    if (!GetModuleKeyField(strMDataSQL, key) || key.isEmpty())
        return;
    strBTableKey = key;
    // Joined into strWhere itself, so the filter stays in force for later category clicks and
    // queries, which start again from baseCondition.
    if (strModuleNo == QLatin1String("frmClientManage") && !GClientRightFilter.trimmed().isEmpty())
        strWhere = JoinConditions(strWhere, GClientRightFilter);
    if (!OpenList(baseCondition(), handOver_.drillValues))
        return;
    // The tree is filled while the root has no children, so a second run does not double the
    // branches.
    if (suiTreeType && suiTreeType->topLevelItemCount() == 1 && suiTreeType->topLevelItem(0)->childCount() == 0
        && typeTable.isSet()) {
        try {
            LoadTypeTree(suiTreeType, suiTreeType->topLevelItem(0), QStringLiteral("0"), typeTable);
        } catch (const DbError& e) {
            ShowErrorBox(e.message());
        }
    }
    initDbGrid(dbgBaseInfo, strMDataSQL);
    LoadPrintMenu();
}

QString TfrmRootBaseInfo::baseCondition() const
{
    return handOver_.hasDrill() ? JoinConditions(strWhere, handOver_.drillWhere) : strWhere;
}

void TfrmRootBaseInfo::SetReportVariables(QVariantHash& variables)
{
    TfrmRootMDI::SetReportVariables(variables);
    // Joins the two explanations with a space and trims the result, so a missing one leaves no
    // stray blank: "A" and "B" give 'A B', while "B" alone gives 'B'. The single quotes are part
    // of the value handed over.
    const QString explain = (handOver_.drillExplain + QLatin1Char(' ') + queryExplain_).trimmed();
    if (!explain.isEmpty())
        variables.insert(QStringLiteral("查询条件"), QStringLiteral("'%1'").arg(explain));
}

// The field a list is ordered by: the one the window names, else the code field
// that belongs to the key ("ClientNo" -> "ClientCode"), else the first "...Code" field
// of the rows (never the category path "AutoCode"), else the key itself.
void TfrmRootBaseInfo::findOrderField(const QString& statement, const QVariantList& values)
{
    // Set before the read, so the search is made once even when the read throws. The field then
    // stays empty, and orderedStatement falls back to the key alone.
    orderKnown_ = true;
    // The statement's columns, kept for the session: every opening of the list would ask
    // the server for them again, and they change only with text that changes columns,
    // which forgets what was kept.
    const QSqlDatabase db = DMFM->PADOConnetion1;
    const QString memo = QStringLiteral("list columns\n") + statement;
    QStringList fields;
    if (const std::any kept = SessionMemo(db, memo); kept.has_value()) {
        fields = std::any_cast<QStringList>(kept);
    } else {
        QVariantList bound;
        for (const QVariant& v : values)
            bound << SqlValue(v);
        // Asks for the columns without any rows. The statement still holds its placeholders, so
        // the values must be bound here as well. The line break before the bracket keeps a line
        // comment at the end of the statement from swallowing it.
        QSqlQuery q = ExecQuery(db, QStringLiteral("select * from (") + statement + QStringLiteral("\n) as list_rows limit 0"),
                                bound);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            fields << rec.fieldName(i);
        KeepSessionMemo(db, memo, fields);
    }
    // Looks a name up without regard to case and returns it in the spelling of the rows, or empty
    // when they have no such column. An empty result sends the search on to the next rule.
    auto has = [&](const QString& f) {
        for (const QString& x : fields)
            if (x.compare(f, Qt::CaseInsensitive) == 0)
                return x;
        return QString();
    };
    orderField_ = strOrderField.isEmpty() ? QString() : has(strOrderField);
    if (orderField_.isEmpty() && strBTableKey.endsWith(QLatin1String("No"), Qt::CaseInsensitive))
        orderField_ = has(strBTableKey.chopped(2) + QStringLiteral("Code"));
    for (int i = 0; orderField_.isEmpty() && i < fields.size(); ++i)
        if (fields.at(i).endsWith(QLatin1String("code"), Qt::CaseInsensitive)
            && fields.at(i).compare(QLatin1String("AutoCode"), Qt::CaseInsensitive) != 0)
            orderField_ = fields.at(i);
    if (orderField_.isEmpty())
        orderField_ = has(strBTableKey);
}

// The list's statement for a condition, ordered by its order field and then its key, so
// that the rows come in the same order every time and a saved row shows at its place.
QString TfrmRootBaseInfo::orderedStatement(const QString& condition, const QVariantList& values)
{
    // The statement is wrapped as a subselect, so the order refers to its result columns whatever
    // joins or aliases it uses inside.
    const QString statement = FillCondition(strBSQL, condition);
    if (!orderKnown_)
        findOrderField(statement, values);
    QStringList by;
    if (!orderField_.isEmpty())
        by << QuoteIdent(orderField_.toLower());
    // The key breaks ties between equal codes and is left out when it is the order field itself.
    // With ClientCode as order field and ClientNo as key, the rows are ordered by clientcode, then
    // clientno.
    if (!strBTableKey.isEmpty() && orderField_.compare(strBTableKey, Qt::CaseInsensitive) != 0)
        by << QuoteIdent(strBTableKey.toLower());
    if (by.isEmpty())
        return statement;
    return QStringLiteral("select * from (") + statement + QStringLiteral("\n) as list_rows order by ")
           + by.join(QStringLiteral(", "));
}

// Reads the rows for a condition and goes to the first one. A database error thrown on the way is
// shown here and returned as false, so callers need no message of their own.
bool TfrmRootBaseInfo::OpenList(const QString& condition, const QVariantList& values)
{
    try {
        if (blnPaged) {
            // The model orders on the server: by the marked columns, else by the list's
            // order field, and always by the key last.
            const QString statement = FillCondition(strBSQL, condition);
            if (!orderKnown_)
                findOrderField(statement, values);
            // Model, key and default order are set up at the first opening; later openings just
            // hand the model a new query. The order field must therefore be known before this
            // point.
            if (!pagedBaseData) {
                pagedBaseData = new PagedQueryModel(this);
                pagedBaseData->setKeyField(strBTableKey);
                if (!orderField_.isEmpty())
                    pagedBaseData->setDefaultOrder({PagedQueryModel::SortField{orderField_, Qt::AscendingOrder}});
                // Pages fetched while the operator scrolls are read after this method has
                // returned, outside its try block, so their failures arrive as a signal.
                connect(pagedBaseData, &PagedQueryModel::readFailed, this, [](const DbError& e) {
                    FailureContext context;
                    context.action = FailedAction::Read;
                    ShowErrorBox(FailureText(e, context));
                });
                dbgBaseInfo->setSourceModel(pagedBaseData);
            }
            pagedBaseData->setQuery(DMFM->PADOConnetion1, statement, values);
        } else {
            dtsBaseData->close();
            dtsBaseData->open(DMFM->PADOConnetion1, orderedStatement(condition, values), values);
            // The grid's model is made after the first successful opening and kept from then on,
            // since it stays tied to the same data set.
            if (!model_) {
                model_ = new DataSetModel(dtsBaseData, this);
                model_->setReadOnly(true);
                dbgBaseInfo->setSourceModel(model_);
            }
        }
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("打开数据")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
        return false;
    }
    // Remembered after a successful opening, so a failed one leaves RefreshList with the last
    // condition that worked.
    condition_ = condition;
    values_ = values;
    if (rowCount() > 0)
        setCurrentRow(0);
    return true;
}

void TfrmRootBaseInfo::RefreshList()
{
    // The key has to be taken before the rereading, because OpenList moves to the first row. An
    // empty list passes an invalid value, and the list then stays where OpenList put it.
    RefreshList(rowCount() > 0 ? currentValue(strBTableKey) : QVariant());
}

void TfrmRootBaseInfo::RefreshList(const QVariant& key)
{
    if (strBSQL.isEmpty())
        return;
    if (OpenList(condition_, values_) && key.isValid() && !key.isNull())
        LocateKey(key);
}

int TfrmRootBaseInfo::rowOfKey(const QVariant& key) const
{
    if (key.isNull() || !key.isValid())
        return -1;
    // Keys are compared as text: the editor hands its key over as a string, so "12" must also
    // match a number 12 in the rows.
    const QString wanted = key.toString();
    if (blnPaged)
        return pagedBaseData ? pagedBaseData->findRow(strBTableKey, key) : -1;
    const int f = dtsBaseData->fieldIndex(strBTableKey);
    if (f < 0)
        return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (dtsBaseData->valueAt(r, f).toString() == wanted)
            return r;
    return -1;
}

// A paged list counts just the rows fetched so far, so the remaining pages are fetched first; on a
// long list this reads it to the end. Gives -1 for an empty list.
int TfrmRootBaseInfo::lastRow()
{
    if (blnPaged && pagedBaseData)
        while (pagedBaseData->canFetchMore({}))
            pagedBaseData->fetchMore({});
    return rowCount() - 1;
}

bool TfrmRootBaseInfo::LocateKey(const QVariant& key)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void TfrmRootBaseInfo::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    // Freezing is taken off while the base class sets up the columns and put on again for two
    // columns afterwards.
    grid->setFrozenColumns(0);
    TfrmRootMDI::initDbGrid(grid, dataNo);
    grid->setFrozenColumns(2);
}

bool TfrmRootBaseInfo::event(QEvent* e)
{
    if (e->type() == RefreshListEventType()) {
        // The editor saved a row: the list shows it where the order puts it, selected,
        // and the other open lists hear of the change.
        const bool fromEditor = frmSRootSet && frmSRootSet->isVisible() && !frmSRootSet->strKeyValue.isEmpty();
        if (fromEditor)
            RefreshList(frmSRootSet->strKeyValue);
        else
            RefreshList();
        if (fromEditor)
            TableChanges::announce(strMTableName, this);
        return true;
    }
    return TfrmRootMDI::event(e);
}

int TfrmRootBaseInfo::rowCount() const
{
    if (blnPaged)
        return pagedBaseData ? pagedBaseData->rowCount() : 0;
    return dtsBaseData->isActive() ? dtsBaseData->recordCount() : 0;
}

// Gives the row in the source model, not its position in the grid, which may differ behind a
// proxy. With no cell chosen the first row counts as current, and an empty list gives -1.
int TfrmRootBaseInfo::currentRow() const
{
    QModelIndex i = dbgBaseInfo->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgBaseInfo->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

void TfrmRootBaseInfo::setCurrentRow(int row)
{
    QAbstractItemModel* source = blnPaged ? static_cast<QAbstractItemModel*>(pagedBaseData)
                                          : static_cast<QAbstractItemModel*>(model_);
    if (!source || row < 0)
        return;
    QModelIndex i = source->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgBaseInfo->model()))
        i = proxy->mapFromSource(i);
    // On a column the operator sees (the key column is hidden): the column already
    // current, else the first shown from the left, so that the row shows as chosen.
    int column = dbgBaseInfo->currentIndex().column();
    QHeaderView* header = dbgBaseInfo->horizontalHeader();
    // Walks from the left until a shown column is found. With no current column (-1) and a hidden
    // key column leftmost, the first step picks the key, the test rejects it as hidden, and the
    // second step settles on the next column.
    for (int visual = 0; (column < 0 || header->isSectionHidden(column)) && visual < header->count(); ++visual)
        column = header->logicalIndex(visual);
    if (column >= 0)
        i = i.siblingAtColumn(column);
    dbgBaseInfo->setCurrentIndex(i);
    // The data set has a record position of its own, which must follow the grid's choice; a paged
    // list has its values read by row instead.
    if (!blnPaged)
        dtsBaseData->setRecNo(row);
}

// Gives an invalid value when there is no row and, for a list read whole, when the field is
// unknown. Callers can therefore test isNull() once instead of checking for an empty list as well.
QVariant TfrmRootBaseInfo::currentValue(const QString& field) const
{
    const int row = currentRow();
    if (row < 0)
        return {};
    if (blnPaged)
        return pagedBaseData->value(row, field);
    const int f = dtsBaseData->fieldIndex(field);
    return f < 0 ? QVariant() : dtsBaseData->valueAt(row, f);
}

bool TfrmRootBaseInfo::hasListField(const QString& field) const
{
    if (blnPaged)
        return pagedBaseData && pagedBaseData->fieldIndex(field) >= 0;
    return dtsBaseData->hasField(field);
}

// May return null when the list has neither an editor nor a maker. The button handlers check this
// before showEditor, which uses the card unchecked.
TfrmRootSet* TfrmRootBaseInfo::editor()
{
    if (!frmSRootSet && editorMaker_)
        frmSRootSet = editorMaker_();
    return frmSRootSet;
}

// Hands the card its table, key and statement, then shows it modally. The flag is 1 for a new row,
// 2 for changing and 3 for viewing.
void TfrmRootBaseInfo::showEditor(int editFlag)
{
    TfrmRootSet* card = editor();
    card->strTableName = strMTableName;
    card->strTableKey = strBTableKey;
    // A new row opens the statement on a condition that is never true, which yields the columns
    // without rows. Otherwise the condition lets all rows through and strKeyValue names the one
    // wanted. Neither form has a placeholder, so the bound values are cleared.
    card->strBaseSQL = FillCondition(strBSQL, editFlag == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
    card->baseValues.clear();
    card->strKeyValue = editFlag == 1 ? QString() : currentValue(strBTableKey).toString();
    // A new row starts with the category last clicked in the tree; an existing row keeps its own,
    // so nothing is passed.
    card->strTypeNOValue = editFlag == 1 ? strBTypeNoValue : QString();
    card->strTypeNameValue = editFlag == 1 ? strBTypeNameValue : QString();
    card->intEdit = editFlag;
    // Taken before the card opens, because a save rereads the list while the card is shown and may
    // move the current row.
    const QVariant key = currentValue(strBTableKey);
    ShowModal(card);
    // On the row just saved (where the order puts it), else back on the row the
    // operator was on, when it is still there.
    if (!card->strKeyValue.isEmpty() && LocateKey(card->strKeyValue))
        return;
    if (editFlag != 1)
        LocateKey(key);
}

void TfrmRootBaseInfo::bAddExecute()
{
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    if (!editor())
        return;
    showEditor(1);
}

void TfrmRootBaseInfo::bEditExecute()
{
    // A null key also covers the empty list, so no separate row count is needed.
    if (currentValue(strBTableKey).isNull() || !editor())
        return;
    showEditor(2);
}

void TfrmRootBaseInfo::bViewExecute()
{
    if (rowCount() == 0 || !editor())
        return;
    showEditor(3);
}

void TfrmRootBaseInfo::bDeleteOrderExecute()
{
    const QVariant key = currentValue(strBTableKey);
    if (rowCount() == 0 || key.isNull())
        return;
    // SysFlag decides when the list has that field; SystemFlag is looked at in lists without it. A
    // row with SysFlag 0 is thus not held back here, whatever SystemFlag says.
    if ((hasListField(QStringLiteral("SysFlag")) && currentValue(QStringLiteral("SysFlag")).toInt() == 1)
        || (!hasListField(QStringLiteral("SysFlag")) && hasListField(QStringLiteral("SystemFlag"))
            && currentValue(QStringLiteral("SystemFlag")).toInt() == 1)) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该资料吗？"))) != mrYes)
        return;
    try {
        // A refused delete throws, so the log entry, the rereading and the announcement below are
        // all skipped and the list stays as it was.
        DeleteRecord(CurrentSession(), strMTableName, strBTableKey, key, {}, strModuleNo);
    } catch (const DbError& e) {
        ShowDeleteFailure(e);
        return;
    }
    // Logged once the delete is committed; a refused delete is no deletion.
    ::WriteUserLog(GOperatorNo, TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + strModuleCName + key.toString());
    // The row after the deleted one takes its place; without one the list goes to
    // its (new) last row.
    const int row = currentRow();
    // The neighbour's key is read from the rows still in memory, before they are read again. With
    // rows 0 to 4 and row 2 deleted, the key of row 3 is kept and found at row 2 afterwards.
    // Deleting row 4 leaves no key, so LocateKey fails and the last row is chosen.
    QVariant next;
    if (row + 1 < rowCount())
        next = blnPaged ? pagedBaseData->value(row + 1, strBTableKey)
                        : dtsBaseData->valueAt(row + 1, dtsBaseData->fieldIndex(strBTableKey));
    if (strBSQL.isEmpty() || !OpenList(condition_, values_))
        return;
    if (!LocateKey(next) && rowCount() > 0)
        setCurrentRow(lastRow());
    TableChanges::announce(strMTableName, this);
}

void TfrmRootBaseInfo::ShowDeleteFailure(const DbError& error)
{
    FailureContext context;
    context.action = FailedAction::Delete;
    const QString text = FailureText(error, context);
    // A row still in use is a notice, as it always was; anything else is an error.
    if (error.kind() == DbFailure::StillReferenced)
        ShowInfoBox(text);
    else
        ShowErrorBox(text);
}

void TfrmRootBaseInfo::bQueryExecute()
{
    QString condition, explanation;
    if (!ShowFilterDialog(condition, explanation) || condition.trimmed().isEmpty())
        return;
    // Starts from the base condition, not from the one in force, so a new query replaces an
    // earlier query or category instead of narrowing it.
    QString where = JoinConditions(baseCondition(), condition);
    if (strModuleNo == QLatin1String("frmClientInfo") && !GClientRightFilter.trimmed().isEmpty())
        where = JoinConditions(where, GClientRightFilter);
    // The values are listed in the order their conditions were joined: the drill's first, then the
    // filter's. Swapping them would bind values to the wrong conditions. The explanation changes
    // after a successful opening, so it describes the rows shown.
    if (OpenList(where, handOver_.drillValues + LastFilterValues(this)))
        queryExplain_ = explanation;   // printed as the "查询条件"
}

void TfrmRootBaseInfo::bExcelExecute()
{
    ExportGrid(dbgBaseInfo, windowTitle());
}

void TfrmRootBaseInfo::bQuitExecute()
{
    close();
}

// Prepares the rows for printing and says whether there are any. A list read whole needs no
// preparation, because its data set already holds them.
bool TfrmRootBaseInfo::CanPrint()
{
    if (rowCount() == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可打印的数据")) + QStringLiteral("！"));
        return false;
    }
    // Closing also drops the full copy that an earlier print through a designed template may have
    // left in the data set.
    if (blnPaged && printStreams_) {
        // The default list streams the rows in the order shown: no copy in memory.
        dtsBaseData->close();
    } else if (blnPaged) {
        // A designed template prints every row: they are read in full only now.
        try {
            dtsBaseData->close();
            // In the order shown, the operator's sort marking included.
            dtsBaseData->open(DMFM->PADOConnetion1, pagedBaseData->orderedStatement(), pagedBaseData->statementValues());
        } catch (const DbError& e) {
            ShowErrorBox(e.message());
            return false;
        }
    }
    return true;
}

void TfrmRootBaseInfo::PrintMenuClick(QAction* item)
{
    // CanPrint reads this flag, so it must be set before the base class handles the click.
    // Streaming needs a paged list, the default list item and a grid whose paged list can be
    // found; otherwise the rows are read in full.
    printStreams_ = blnPaged && item && item->objectName() == QStringLiteral("Pm") + QLatin1String(report::kDefaultListItem)
                    && PagedListOfGrid(dbgBaseInfo);
    // Clears the flag however the method is left, an exception included, so that a later print
    // through a template is not taken for a streamed one.
    const auto done = qScopeGuard([this] { printStreams_ = false; });
    TfrmRootMDI::PrintMenuClick(item);
}

void TfrmRootBaseInfo::typeTreeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Both branches build on baseCondition, which includes the drill condition, so the drill's
    // values have to come first here too.
    QVariantList values = handOver_.drillValues;
    QString condition;
    queryExplain_.clear();   // the category replaces the query
    if (!HasNodeData(item)) {
        strBTypeNoValue.clear();
        strBTypeNameValue.clear();
        condition = baseCondition();
    } else {
        const TNodeData d = NodeData(item);
        // Kept for showEditor, which offers number and name to a new row. A click on an item
        // without node data clears them again.
        strBTypeNoValue = d.SonID;
        strBTypeNameValue = d.Soncaption;
        condition = JoinConditions(baseCondition(), AutoCodeCondition(d.AutoValue, values));
    }
    OpenList(condition, values);
}
