/*
 * Shows a paged customer list with eight tabs of related records beneath it, and opens the editors
 * for both. The tabs vector drives everything below the list: each entry holds the statement,
 * table, key and editor of one kind of record, and the index of the page selects the entry. Moving
 * to another customer or tab calls loadTab, which builds that tab's grid on first use and then
 * reads the rows of the current customer. The menu commands act on the current row of the current
 * tab. Sharing and transferring customers are handed to separate windows.
 */
#include "ClientManage.h"

#include "BaseData.h"
#include "ClientInfo.h"
#include "ClientSet.h"
#include "SaleChanceEdit.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FailureText.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "records/RecordService.h"
#include "SqlUtil.h"
#include "Main/MainCommands.h"
#include "WindowHandOver.h"
#include "clients/SaleChance.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Turns an editor class into a function that creates it, so a tab can hold its editor type as a
// value. T must derive from TfrmRootClientSet and take the owner as its only required argument.
template <class T>
std::function<TfrmRootClientSet*(QWidget*)> clientEditorOf()
{
    return [](QWidget* owner) -> TfrmRootClientSet* { return new T(owner); };
}
} // namespace

TfrmClientManage::TfrmClientManage(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmClientManage"), parent)
{
    setWindowTitle(QStringLiteral("客户进程管理"));
    strModuleCName = QStringLiteral("客户进程");
    strMDataSQL = QStringLiteral("SQLClient");
    strWhere = QStringLiteral("1=1");
    strMTableName = QStringLiteral("JBClient");
    strBTableKey = QStringLiteral("ClientNo");
    blnPaged = true;
    typeTable = {QStringLiteral("JBClientType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    SetupTypeTree(QStringLiteral("客户类别"));
    setEditorMaker([this]() -> TfrmRootSet* { return new TfrmClientEdit(this); });

    auto tab = [](const char* dataNo, const char* table, const char* key, const char* noun,
                  std::function<TfrmRootClientSet*(QWidget*)> editor) {
        Tab t;
        t.dataNo = QString::fromUtf8(dataNo);
        t.table = QString::fromUtf8(table);
        t.key = QString::fromUtf8(key);
        t.noun = QString::fromUtf8(noun);
        t.editor = std::move(editor);
        return t;
    };
    // The order is binding: page captions and grid names below are matched to these entries by
    // position. The last entry has neither key nor editor, and an empty key is what the other
    // methods take as read only.
    tabs = {
        tab("KH_SQLContact", "KHContact", "ContactNo", "联系记录", clientEditorOf<TfrmContactEdit>()),
        tab("KH_SQLContactMan", "KHContactMan", "LinkManNo", "联系人", clientEditorOf<TfrmContactManEdit>()),
        tab("KH_SQLSaleChance", "KHSaleChance", "SaleChanceNo", "销售机会", clientEditorOf<TfrmKHSaleChance>()),
        tab("KH_SQLSever", "KHServer", "KHSeverNo", "服务记录", clientEditorOf<TfrmKHServer>()),
        tab("KH_SQLInterview", "KHInterview", "InteviewNo", "回访记录", clientEditorOf<TfrmKHInterview>()),
        tab("KH_SQLCompact", "KHCompact", "CompactNo", "相关合同", clientEditorOf<TfrmKHCompact>()),
        tab("KH_SQLStop", "KHStop", "StopNo", "终止合作", clientEditorOf<TfrmKHStop>()),
        tab("KH_SQLOPChange", "KHOPChange", "", "", {}),
    };
    // Both arrays need one entry per tab in the same order as above, since the loop indexes them
    // without a bounds check.
    const char* captions[] = {"联 系 记 录", "联 系 人", "销 售 机 会", "服 务 记 录", "回 访 记 录",
                              "相 关 合 同", "终 止 客 户", "经手人变更记录"};
    const char* grids[] = {"dbgContact", "dbgContactMAn", "dbgSaleChance", "dbgServer",
                           "dbgInterview", "dbgCompact", "dbgStop", "dbgChangeOp"};

    suipopClientDetail = new QMenu(this);
    suipopClientDetail->setObjectName(QStringLiteral("suipopClientDetail"));
    NAdd = suipopClientDetail->addAction(QStringLiteral("新增"));
    NEdit = suipopClientDetail->addAction(QStringLiteral("修改"));
    NDelete = suipopClientDetail->addAction(QStringLiteral("删除"));
    NOpen = suipopClientDetail->addAction(QStringLiteral("打开"));
    connect(NAdd, &QAction::triggered, this, &TfrmClientManage::NAddClick);
    connect(NEdit, &QAction::triggered, this, &TfrmClientManage::NEditClick);
    connect(NDelete, &QAction::triggered, this, &TfrmClientManage::NDeleteClick);
    connect(NOpen, &QAction::triggered, this, &TfrmClientManage::NOpenClick);

    suiPageControl1 = new QTabWidget(this);
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    // Only the data set and an empty page are made here. The grid and the model stay null until
    // the tab is first shown, so code that touches them has to allow for that.
    for (int i = 0; i < tabs.size(); ++i) {
        Tab& t = tabs[i];
        t.rows = new DataSet(this);
        t.gridName = QLatin1String(grids[i]);
        t.page = new QWidget(suiPageControl1);
        auto* pageLayout = new QVBoxLayout(t.page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        suiPageControl1->addTab(t.page, QString::fromUtf8(captions[i]));
    }
    // Relies on the base class having given the window a QVBoxLayout; the cast does not check it.
    static_cast<QVBoxLayout*>(layout())->addWidget(suiPageControl1, 1);
    // Connected after the pages are added, because QTabWidget emits currentChanged when it
    // receives its first page. Connected earlier, loadTab would run inside the constructor.
    connect(suiPageControl1, &QTabWidget::currentChanged, this, [this] { loadTab(); });

    // The customer grid's menu and the toolbar's spare buttons share and transfer.
    NShareClient = new QAction(QStringLiteral("共享客户"), this);
    NShareClient->setObjectName(QStringLiteral("NShareClient"));
    NMoveClient = new QAction(QStringLiteral("移交客户"), this);
    NMoveClient->setObjectName(QStringLiteral("NMoveClient"));
    connect(NShareClient, &QAction::triggered, this, &TfrmClientManage::NShareClientClick);
    connect(NMoveClient, &QAction::triggered, this, &TfrmClientManage::NMoveClientClick);
    suiDetailMenu->addSeparator();
    suiDetailMenu->addAction(NShareClient);
    suiDetailMenu->addAction(NMoveClient);
    auto* shareButton = suitbHead->addAction(QStringLiteral("共享客户"));
    shareButton->setObjectName(QStringLiteral("btShareClient"));
    auto* moveButton = suitbHead->addAction(QStringLiteral("转移客户"));
    moveButton->setObjectName(QStringLiteral("btMoveClient"));
    connect(shareButton, &QAction::triggered, this, &TfrmClientManage::NShareClientClick);
    connect(moveButton, &QAction::triggered, this, &TfrmClientManage::NMoveClientClick);

    // A customer is added only on the last level of the categories.
    disconnect(bAdd, &TBrimAction::execute, this, &TfrmRootBaseInfo::bAddExecute);
    // The base's own slot is disconnected first, otherwise the add would start even where the
    // category check refuses it. The new handler calls bAddExecute itself once the check passes.
    connect(bAdd, &TBrimAction::execute, this, &TfrmClientManage::bAddClientExecute);
    resize(960, 680);
}

void TfrmClientManage::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    // A view gets a new selection model with each model it is given, so this has to come after the
    // base has set up the list. A connection made to an earlier selection model would not see the
    // row changes.
    if (QItemSelectionModel* s = dbgBaseInfo->selectionModel())
        connect(s, &QItemSelectionModel::currentRowChanged, this, [this] { loadTab(); });
    suiPageControl1->setCurrentIndex(0);
    // Setting index 0 emits nothing when the first tab is already current, so the load is called
    // outright.
    loadTab();
    // Set last, so that the first tab's grid, prepared just above, is left to the translation done
    // by the opening.
    opened_ = true;
}

// A tab's statement and columns are read when the tab is first shown: the opening
// reads the first tab's only, instead of eight statements and eight column sets of
// which the clerk sees one.
void TfrmClientManage::prepareTab(Tab& t)
{
    if (t.prepared)
        return;
    // Marked before the work is done, so a statement that is not found is not looked up again at
    // each visit. The tab's sql then stays empty and loadTab stops before querying.
    t.prepared = true;
    makeTabGrid(t);
    QString sql;
    if (GetModuleSQL(t.dataNo, sql))
        t.sql = sql;
    initDbGrid(t.grid, t.dataNo);
    // The opening translates the grids it has; a tab prepared later translates its own.
    if (opened_)
        TranslateDBGridEh(t.grid);
}

// The grids of the tabs not shown cost the opening nothing: each is made with its tab.
void TfrmClientManage::makeTabGrid(Tab& t)
{
    t.grid = new TBrimGrid(t.page);
    t.grid->setObjectName(t.gridName);
    t.grid->setReadOnly(true);
    t.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid pointer is captured by value and not through t, which refers to an element of the
    // tabs container. The position arrives in viewport coordinates, hence the mapping through the
    // viewport.
    connect(t.grid, &QWidget::customContextMenuRequested, this, [this, grid = t.grid](const QPoint& at) {
        suipopClientDetail->popup(grid->viewport()->mapToGlobal(at));
    });
    // A tab without a key has no record to open, so a double click does nothing there.
    if (!t.key.isEmpty())
        connect(t.grid, &QAbstractItemView::doubleClicked, this, &TfrmClientManage::NOpenClick);
    // The input-method name the opening gives every input control.
    ApplyImeNameTo(t.grid, GImeName);
    t.page->layout()->addWidget(t.grid);
}

int TfrmClientManage::currentTab() const { return suiPageControl1->currentIndex(); }

// Gives an empty string when the list has no rows; callers take that as "no customer" and stop.
QString TfrmClientManage::currentClientNo() const
{
    return rowCount() > 0 ? currentValue(QStringLiteral("ClientNo")).toString() : QString();
}

// Adds the tab's noun to the menu texts, so 新增 becomes "新增 联系人" on the second tab. The delete
// caption is also used in the log line of NDeleteClick, so it has to fit the current tab.
void TfrmClientManage::captionMenu()
{
    const Tab& t = tabs[currentTab()];
    const QString noun = t.noun.isEmpty() ? QString() : TranslateText(t.noun).trimmed();
    NAdd->setText(TranslateText(QStringLiteral("新增")) + QLatin1Char(' ') + noun);
    NEdit->setText(TranslateText(QStringLiteral("修改")) + QLatin1Char(' ') + noun);
    NDelete->setText(TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + noun);
    // The change log is read only.
    for (QAction* a : {NAdd, NEdit, NDelete, NOpen})
        a->setEnabled(!t.key.isEmpty());
}

void TfrmClientManage::loadTab()
{
    // The index is -1 while there is no page, and it must not reach the tabs vector.
    if (tabs.isEmpty() || currentTab() < 0)
        return;
    captionMenu();
    Tab& t = tabs[currentTab()];
    // Has to precede the test of t.sql, because the statement is fetched in here.
    prepareTab(t);
    const QString client = currentClientNo();
    if (client.isEmpty() || t.sql.isEmpty())
        return;
    try {
        t.rows->close();
        // The customer number is bound, not written into the text. The condition uses the alias a,
        // so each tab's statement must give that alias to the table holding ClientNo. Rows are
        // sorted by the first selected column.
        t.rows->open(DMFM->PADOConnetion1, FillCondition(t.sql, QStringLiteral("a.ClientNo = ?")) + QStringLiteral(" order by 1"),
                     {client});
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(FailureText(e, context));
        return;
    }
    // Made once, after the first successful open, and kept: later loads reopen the same data set
    // beneath it. The grid's columns and settings are thus not rebuilt for each customer.
    if (!t.model) {
        t.model = new DataSetModel(t.rows, this);
        t.model->setReadOnly(true);
        t.grid->setSourceModel(t.model);
    }
    // Makes the first row current. Callers that want another row must set it after loadTab, not
    // before.
    if (!t.rows->isEmpty())
        setTabRow(0);
}

// Returns a row number of the data set, not of the grid. When a proxy sorts the grid, the record
// shown first may be row 7 of the data set, and valueAt needs the 7. The result is -1 when there
// is no row or the grid has not been made.
int TfrmClientManage::tabRow(const Tab& t) const
{
    if (!t.grid)
        return -1;
    QModelIndex i = t.grid->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(t.grid->model()))
        i = proxy->mapToSource(i);
    if (i.isValid())
        return i.row();
    // With no current cell, the first record counts as current.
    return t.rows->isActive() && !t.rows->isEmpty() ? 0 : -1;
}

// Takes a data set row and maps it the opposite way to tabRow. It works on the current tab only.
void TfrmClientManage::setTabRow(int row)
{
    Tab& t = tabs[currentTab()];
    if (!t.model || row < 0)
        return;
    // Looks for the first visible column to hold the current cell. With columns 0 and 1 hidden it
    // picks 2; if all are hidden it stops at the last one.
    int column = 0;
    while (column < t.model->columnCount() - 1 && t.grid->isColumnHidden(column))
        ++column;
    QModelIndex i = t.model->index(row, column);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(t.grid->model()))
        i = proxy->mapFromSource(i);
    t.grid->setCurrentIndex(i);
}

// Returns an invalid value if the data set is closed, the field is unknown or there is no row. Its
// isNull() is true, so the commands can test "nothing to act on" in one step.
QVariant TfrmClientManage::tabValue(const QString& field) const
{
    const Tab& t = tabs[currentTab()];
    const int row = tabRow(t);
    const int f = t.rows->isActive() ? t.rows->fieldIndex(field) : -1;
    if (row < 0 || f < 0)
        return {};
    return t.rows->valueAt(row, f);
}

// Compares as text, because an editor returns its key as a string while the column may hold a
// number. The search runs over t, but setTabRow moves the row of the current tab, so t has to be
// that tab.
bool TfrmClientManage::locateTab(Tab& t, const QVariant& key)
{
    const int f = t.rows->fieldIndex(t.key);
    for (int r = 0; f >= 0 && r < t.rows->recordCount(); ++r)
        if (t.rows->valueAt(r, f).toString() == key.toString()) {
            setTabRow(r);
            return true;
        }
    return false;
}

// Tells the user when the right is missing, so callers simply return. They test for a missing
// record first, which keeps this message from appearing when there was nothing to act on.
bool TfrmClientManage::mayRun(const QString& right)
{
    if (HasRight(GOperatorNo, strModuleNo, right))
        return true;
    ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
    return false;
}

void TfrmClientManage::bAddClientExecute()
{
    QTreeWidgetItem* node = suiTreeType ? suiTreeType->currentItem() : nullptr;
    if (!node)
        return;
    // A category with subcategories is refused; only one without children may take a customer.
    if (node->childCount() > 0) {
        ShowInfoBox(TranslateText(QStringLiteral("只能在最后一级增加")) + QStringLiteral("！"));
        return;
    }
    bAddExecute();
}

// Shared by the menu commands: 1 adds, 2 edits and 3 opens the current record. The fields must be
// set before ShowModal, since the editor is running from then on.
void TfrmClientManage::showTabEditor(int editFlag)
{
    Tab& t = tabs[currentTab()];
    if (!t.editor)
        return;
    // The previous editor is deleted only now and not when it closes, because its strKeyValue is
    // still read after ShowModal returns.
    delete frmRootClientSet;
    frmRootClientSet = t.editor(this);
    frmRootClientSet->strTableName = t.table;
    frmRootClientSet->strTableKey = t.key;
    // For a new record the condition 1=2 matches no row, so the statement yields the columns
    // without data.
    frmRootClientSet->strBaseSQL = FillCondition(t.sql, editFlag == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
    frmRootClientSet->baseValues.clear();
    frmRootClientSet->strClientNo = currentClientNo();
    frmRootClientSet->strKeyValue = editFlag == 1 ? QString() : tabValue(t.key).toString();
    frmRootClientSet->intEdit = editFlag;
    // Taken before the editor runs: a save reloads the tab through event(), which can change the
    // current row.
    const QVariant key = tabValue(t.key);
    ShowModal(frmRootClientSet);
    // Goes to the record the editor names. If that is not found, an edit or view returns to the
    // row it started from, while an add leaves the row as it is.
    if (!frmRootClientSet->strKeyValue.isEmpty() && locateTab(t, frmRootClientSet->strKeyValue))
        return;
    if (editFlag != 1)
        locateTab(t, key);
}

void TfrmClientManage::NAddClick()
{
    if (tabs[currentTab()].key.isEmpty() || !mayRun(QStringLiteral("bAdd")))
        return;
    // An add also needs the organisation mark, which editing and opening do not ask for.
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    if (currentClientNo().isEmpty())
        return;
    showTabEditor(1);
}

void TfrmClientManage::NEditClick()
{
    const Tab& t = tabs[currentTab()];
    if (t.key.isEmpty() || tabValue(t.key).isNull() || !mayRun(QStringLiteral("bEdit")))
        return;
    showTabEditor(2);
}

// Asks for no right, unlike adding, editing and deleting; it passes flag 3 to the editor.
void TfrmClientManage::NOpenClick()
{
    const Tab& t = tabs[currentTab()];
    if (t.key.isEmpty() || tabValue(t.key).isNull())
        return;
    showTabEditor(3);
}

void TfrmClientManage::NDeleteClick()
{
    Tab& t = tabs[currentTab()];
    const QVariant key = tabValue(t.key);
    if (t.key.isEmpty() || key.isNull() || !mayRun(QStringLiteral("bDeleteOrder")))
        return;
    // A tab whose rows have no SysFlag column gives an invalid value, which converts to 0, so its
    // records can be deleted.
    if (tabValue(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该资料吗？"))) != mrYes)
        return;
    try {
        // Sales chances have a delete routine of their own; the other tabs use the general one
        // with their table and key.
        if (t.table == QLatin1String("KHSaleChance"))
            DeleteSaleChance(CurrentSession(), key.toString());
        else
            DeleteRecord(CurrentSession(), t.table, t.key, key, {}, strModuleNo);
    } catch (const DbError& e) {
        ShowDeleteFailure(e);
        return;
    }
    // Logged once the delete is committed; a refused delete is no deletion.
    ::WriteUserLog(GOperatorNo, TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + strModuleCName + NDelete->text()
                                    + key.toString());
    // Read before loadTab, which goes back to the first row. After deleting row 5 of six, five
    // rows are left and min(5, 4) selects row 4, the new last one.
    const int row = tabRow(t);
    loadTab();
    if (t.rows->recordCount() > 0)
        setTabRow(qMin(row, t.rows->recordCount() - 1));
}

// Hands over the customer's ClientCode, not the ClientNo that the tabs are queried with.
void TfrmClientManage::openWizard(const QString& className)
{
    WindowHandOver h;
    h.clientCode = currentValue(QStringLiteral("ClientCode")).toString();
    OpenHandedWindow(className, this, h);
}

void TfrmClientManage::NShareClientClick()
{
    if (currentClientNo().isEmpty())
        return;
    openWizard(QStringLiteral("TfrmShareClient"));
}

void TfrmClientManage::NMoveClientClick()
{
    if (currentClientNo().isEmpty())
        return;
    bool system = false;
    try {
        // If the lookup fails the transfer stops, as it is then unknown whether the operator is
        // the system user.
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (system) {
        ShowInfoBox(TranslateText(QStringLiteral("系统管理员不能移交客户，请共享客户")) + QStringLiteral("！"));
        return;
    }
    openWizard(QStringLiteral("TfrmMoveClient"));
}

// A closed editor object is kept until the next one opens, so a non-null pointer alone does not
// show that an editor sent the refresh; it must also be visible.
bool TfrmClientManage::event(QEvent* e)
{
    // An activity editor saved: its tab shows the saved row. The customer editor's
    // refresh goes to the list.
    if (e->type() == RefreshListEventType() && frmRootClientSet && frmRootClientSet->isVisible()) {
        // After the reload the first row is current, so the saved record is looked up again by its
        // key.
        const QString key = frmRootClientSet->strKeyValue;
        loadTab();
        if (!key.isEmpty())
            locateTab(tabs[currentTab()], key);
        // Ends the event here, so saving a tab record does not pass the refresh on to the base
        // class.
        return true;
    }
    return TfrmRootBaseInfo::event(e);
}
