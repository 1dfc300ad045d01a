/*
 * Shows a window in which the operator looks for a stored document and hands the chosen number
 * back in strOrderNo, which is empty when nothing was chosen. PickDocument creates the window from
 * a registry of factories keyed by module number, puts the caller's condition into strWhere and
 * runs it modally. IniForm reads the module's statements and makes the first search; later
 * searches build a condition with its values, and openMaster joins both to strWhere. A change of
 * the current document starts a short timer, after which loadDetail reads that document's lines.
 * intGridFlag remembers which of the two grids was used last, so that the shared menu acts on the
 * right one.
 */
#include "RootSelectOrder.h"

#include "BaseData.h"
#include "Buttons.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FailureText.h"
#include "FilterCondition.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "RootSet.h"
#include "SqlUtil.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// The status list's key items, in the order of their conditions.
const QStringList& selectOrderStatusItems()
{
    static const QStringList items{QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("全部")};
    return items;
}

// Returns the first column of every row read. When the read fails midway, the names gathered so
// far are returned, and an empty list makes selectOrderTranslateColumn leave its column alone.
QStringList selectOrderSeededNames(const QString& sql)
{
    QStringList names;
    try {
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1, sql);
        while (q.next())
            names << q.value(0).toString();
    } catch (const DbError&) {
        // The names stay as stored; nothing else depends on them.
    }
    return names;
}

// A column whose values are texts of the system's own (statuses, seeded rows) shows
// them in the operator's language; other values show as stored.
void selectOrderTranslateColumn(TBrimGrid* grid, const QString& field, const QStringList& texts)
{
    // A grid without the field gives a negative index, so translateValues may name columns that
    // only some modules show.
    const int c = grid->columnIndexOf(field);
    if (c < 0 || texts.isEmpty())
        return;
    grid->column(c).pickList = texts;
    grid->column(c).keyList.clear();
}

// The table is a static inside the function, so it is built at the first call. A factory can
// therefore be registered while other static objects are still being set up, whatever their order.
QHash<QString, std::function<TfrmRootSelectOrder*(QWidget*)>>& selectOrderRegistry()
{
    static QHash<QString, std::function<TfrmRootSelectOrder*(QWidget*)>> registry;
    return registry;
}

// The type is tested first because only a key event may be cast to QKeyEvent. Return is the main
// key, Enter the one on the number pad.
bool selectOrderIsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------- the caller's condition

SelectOrderCondition SelectOrderCondition::audited()
{
    SelectOrderCondition c;
    c.auditedOnly = true;
    return c;
}

// Narrows this condition in place. Clauses and values are appended in the same order because the ?
// marks take their values by position: "A = ?" with 1 and then "B = ?" with 2 must give the values
// 1, 2. Once either side asks for audited documents, the result does too.
SelectOrderCondition& SelectOrderCondition::andAlso(const SelectOrderCondition& other)
{
    clause = JoinConditions(clause, other.clause);
    values += other.values;
    auditedOnly = auditedOnly || other.auditedOnly;
    return *this;
}

QString SelectOrderCondition::text() const
{
    // A CheckFlag that is null counts as 0, not audited. This part has no ? mark, so values stays
    // in step with the text.
    return JoinConditions(clause, auditedOnly ? QStringLiteral("coalesce(CheckFlag, 0) = 1") : QString());
}

// ---------------------------------------------------------------- the window

TfrmRootSelectOrder::TfrmRootSelectOrder(const QString& name, QWidget* parent) : TfrmRootSui(name, parent)
{
    dbtBeginDate = new QDateEdit(this);
    dbtBeginDate->setObjectName(QStringLiteral("dbtBeginDate"));
    dbtEndDate = new QDateEdit(this);
    dbtEndDate->setObjectName(QStringLiteral("dbtEndDate"));
    for (QDateEdit* e : {dbtBeginDate, dbtEndDate}) {
        SetupNullableDateEdit(e);
        e->setDisplayFormat(QString::fromLatin1(kDateFormat));
        e->setProperty("ownEnter", true);   // Enter runs the search
    }
    edtOrderNo = new QLineEdit(this);
    edtOrderNo->setObjectName(QStringLiteral("edtOrderNo"));
    suicmbStatus = new QComboBox(this);
    suicmbStatus->setObjectName(QStringLiteral("suicmbStatus"));
    suicmbStatus->addItems(selectOrderStatusItems());
    suicmbStatus->setProperty("keyItems", selectOrderStatusItems());
    btQuery = NewButton(this, "btQuery", QStringLiteral("查找"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    top->addWidget(dbtBeginDate);
    top->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    top->addWidget(dbtEndDate);
    top->addWidget(new QLabel(QStringLiteral("单号"), this));
    top->addWidget(edtOrderNo, 1);
    top->addWidget(new QLabel(QStringLiteral("状态"), this));
    top->addWidget(suicmbStatus);
    top->addWidget(btQuery);

    dtsMain = new PagedQueryModel(this);
    dtsMain->setKeyField(QStringLiteral("OrderNo"));
    dtsMain->setDefaultOrder({PagedQueryModel::SortField{QStringLiteral("OrderDate"), Qt::AscendingOrder}});
    // Read failures the model reports by signal are shown here; those thrown while a query is
    // being set are caught in openMaster.
    connect(dtsMain, &PagedQueryModel::readFailed, this, [](const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(FailureText(e, context));
    });
    dbgMain = new TBrimGrid(this);
    dbgMain->setObjectName(QStringLiteral("dbgMain"));
    dbgMain->setReadOnly(true);
    dbgMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMain->setIndicatorVisible(true);
    dbgMain->setSourceModel(dtsMain);

    dtsDetail = new DataSet(this);
    detailModel_ = new DataSetModel(dtsDetail, this);
    detailModel_->setReadOnly(true);
    dbgDetail = new TBrimGrid(this);
    dbgDetail->setObjectName(QStringLiteral("dbgDetail"));
    dbgDetail->setReadOnly(true);
    dbgDetail->setIndicatorVisible(true);
    dbgDetail->setSourceModel(detailModel_);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(dbgMain);
    split->addWidget(dbgDetail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    btSelect = NewButton(this, "btSelect", QStringLiteral("选择"));
    suiButton3 = NewButton(this, "suiButton3", QStringLiteral("高级查询"));
    suiButton5 = NewButton(this, "suiButton5", QStringLiteral("导出"));
    suiButton6 = NewButton(this, "suiButton6", QStringLiteral("退出"));
    btPrint = NewButton(this, "btPrint", QStringLiteral("打印"));
    btPrint->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {btSelect, suiButton3, suiButton5, btPrint, suiButton6})
        bottom->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(split, 1);
    v->addLayout(bottom);
    resize(960, 600);

    Timer100msDelayOpenDetail = new QTimer(this);
    Timer100msDelayOpenDetail->setObjectName(QStringLiteral("Timer100msDelayOpenDetail"));
    // Every start() begins the 100 ms anew, so five moves 30 ms apart lead to one load, 100 ms
    // after the last of them.
    Timer100msDelayOpenDetail->setSingleShot(true);
    Timer100msDelayOpenDetail->setInterval(100);
    connect(Timer100msDelayOpenDetail, &QTimer::timeout, this, &TfrmRootSelectOrder::loadDetail);

    connect(btQuery, &QPushButton::clicked, this, &TfrmRootSelectOrder::btQueryClick);
    connect(edtOrderNo, &QLineEdit::returnPressed, this, &TfrmRootSelectOrder::btQueryClick);
    connect(btSelect, &QPushButton::clicked, this, &TfrmRootSelectOrder::btSelectClick);
    connect(dbgMain, &QAbstractItemView::doubleClicked, this, &TfrmRootSelectOrder::btSelectClick);
    connect(suiButton3, &QPushButton::clicked, this, &TfrmRootSelectOrder::suiButton3Click);
    connect(suiButton5, &QPushButton::clicked, this, &TfrmRootSelectOrder::suiButton5Click);
    connect(suiButton6, &QPushButton::clicked, this, &TfrmRootSelectOrder::suiButton6Click);
    // Quick moves load the lines once, after the row settled.
    connect(dbgMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmRootSelectOrder::masterRowMoved);

    // One pop-up menu for both grids; its items act on the grid it was opened on.
    QAction* saveLayout = suiDetailMenu->addAction(QStringLiteral("保存界面"));
    saveLayout->setObjectName(QStringLiteral("N1"));
    connect(saveLayout, &QAction::triggered, this, [this] {
        if (intGridFlag == 2)
            SaveGridColumns(dbgDetail, strDDataSQL);
        else
            SaveGridColumns(dbgMain, strMDataSQL);
    });
    const QString refusal = QStringLiteral("对不起，只有系统管理员有该权限！");
    QAction* columns = AddModuleColumnsItem(refusal);
    // Drops every connection from this action to the window, so that only the handler below
    // answers the click. It must stand before that connect, or it would remove the new handler as
    // well.
    disconnect(columns, &QAction::triggered, this, nullptr);
    connect(columns, &QAction::triggered, this,
            [this, refusal] { EditModuleColumns(intGridFlag == 2 ? strDDataSQL : strMDataSQL, refusal); });
    for (TBrimGrid* g : {dbgMain, dbgDetail}) {
        // Connected before AttachDetailMenu because Qt runs slots in the order of their
        // connection: the flag already names this grid when a handler connected there runs.
        connect(g, &QWidget::customContextMenuRequested, this, [this, g] { intGridFlag = g == dbgDetail ? 2 : 1; });
        AttachDetailMenu(g);
    }
}

TfrmRootSelectOrder::~TfrmRootSelectOrder() = default;

void TfrmRootSelectOrder::LoadModuleRights()
{
    // Any operator may look for a document; what is done with it is the caller's right.
    OpNoViewRight = false;
}

// The order matters: statements, period and status first, then the documents, then the lines of
// the first one, and the column texts last, when both grids have their columns. Without a document
// statement it stops early, and strMSQL left empty keeps btQueryClick from searching.
void TfrmRootSelectOrder::IniForm()
{
    TfrmRootSui::IniForm();
    strOrderNo.clear();
    if (!GetModuleSQL(strMDataSQL, strMSQL) || strMSQL.isEmpty())
        return;
    // The documents of a picker without lines (production plans) have no line statement.
    if (strDDataSQL.isEmpty() || !GetModuleSQL(strDDataSQL, strDSQL))
        strDSQL.clear();

    // The period ends on the server's date, so that every workstation offers the same.
    const QDate today = GetServerTime().date();
    // On the 20th the period starts on the 5th, which makes 16 whole days with both ends counted.
    strBeginDate = today.addDays(-15).toString(QString::fromLatin1(kDateFormat));
    strEndDate = today.toString(QString::fromLatin1(kDateFormat));
    setDateText(dbtBeginDate, strBeginDate);
    setDateText(dbtEndDate, strEndDate);

    // The locked status only shows the operator what holds anyway: strWhere.text() adds the
    // audited condition to every search, the advanced one included.
    if (strWhere.auditedOnly) {
        suicmbStatus->setCurrentIndex(1);
        suicmbStatus->setEnabled(false);
    } else {
        suicmbStatus->setCurrentIndex(0);
        suicmbStatus->setEnabled(true);
    }

    QString condition;
    QVariantList values;
    if (buildQueryCondition(condition, values))
        openMaster(condition, values);
    initDbGrid(dbgMain, strMDataSQL);
    // Called directly, not through the timer, so that the lines are read before their grid is set
    // up. Until detailGridReady_ is set below, masterRowMoved does nothing.
    loadDetail();
    if (!strDDataSQL.isEmpty())
        initDbGrid(dbgDetail, strDDataSQL);
    detailGridReady_ = true;
    translateValues();
}

void TfrmRootSelectOrder::setDateText(QDateEdit* edit, const QString& text)
{
    // A text that is not a date in kDateFormat becomes the least date, which dateText reads back
    // as empty.
    const QDate d = QDate::fromString(text, QString::fromLatin1(kDateFormat));
    edit->setDate(d.isValid() ? d : edit->minimumDate());
}

QString TfrmRootSelectOrder::dateText(const QDateEdit* edit) const
{
    // The least date is the editor's "no date".
    if (edit->date() <= edit->minimumDate())
        return {};
    return edit->date().toString(QString::fromLatin1(kDateFormat));
}

QString TfrmRootSelectOrder::statusCondition() const
{
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // window is not shown yet, and a search made then would lose its status.
    if (suicmbStatus->isHidden())
        return {};
    switch (suicmbStatus->currentIndex()) {
    case 0:
        return QStringLiteral("coalesce(CheckFlag, 0) = 0");
    case 1:
        return QStringLiteral("coalesce(CheckFlag, 0) = 1");
    // The third item, and a box with nothing chosen (index -1), set no limit.
    default:
        return {};
    }
}

// Builds the operator's part of the condition from status, period and number. Both dates are
// required: without one the operator is told so, false is returned and the outputs are not to be
// used. Each ? added to condition needs its value appended at the same place in values.
bool TfrmRootSelectOrder::buildQueryCondition(QString& condition, QVariantList& values)
{
    const QString begin = dateText(dbtBeginDate);
    const QString end = dateText(dbtEndDate);
    if (begin.isEmpty() || end.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请选择")) + QStringLiteral("【") + TranslateText(QStringLiteral("开始日期"))
                    + QStringLiteral("，") + TranslateText(QStringLiteral("结束日期")) + QStringLiteral("】"));
        return false;
    }
    strBeginDate = begin;
    strEndDate = end;
    values.clear();
    // Whole days: from the first moment of the begin day to before the day after the end.
    condition = JoinConditions(statusCondition(), QStringLiteral("OrderDate >= ? And OrderDate < ?"));
    // From the 5th to the 20th this asks for times from the 5th 00:00 to before the 21st 00:00, so
    // a document made at 23:59 on the 20th is still found.
    values << QDateTime(dbtBeginDate->date(), QTime(0, 0)) << QDateTime(dbtEndDate->date().addDays(1), QTime(0, 0));
    const QString number = edtOrderNo->text().trimmed();
    if (!number.isEmpty()) {
        // Numbers compare byte by byte; the typed text is a plain part of the number.
        condition = JoinConditions(condition, QStringLiteral("OrderNo Collate \"C\" ilike ?"));
        // The typed text may stand anywhere in the number and in either case: a12 is searched as
        // %a12% and finds XA125.
        values << QVariant(QLatin1Char('%') + LikeLiteral(number) + QLatin1Char('%'));
    }
    return true;
}

// Runs the document query under the caller's condition and the given one. The caller's text and
// values both come first, which keeps each ? with its value. Returns false after showing a message
// when the query fails.
bool TfrmRootSelectOrder::openMaster(const QString& condition, const QVariantList& values)
{
    QString where = JoinConditions(strWhere.text(), condition);
    if (where.trimmed().isEmpty())
        where = QStringLiteral("1=1");
    statement_ = FillCondition(strMSQL, where);
    values_ = strWhere.values + values;
    try {
        dtsMain->setQuery(DMFM->PADOConnetion1, statement_, values_);
    } catch (const DbError&) {
        // Empties the list, so that rows of the previous search do not pass for the result of this
        // one.
        dtsMain->clear();
        ShowErrorBox(TranslateText(QStringLiteral("SQL语句存在语法错误")));
        return false;
    }
    if (rowCount() > 0)
        setCurrentRow(0);
    // Called here as well because the grid's signal may not come, for instance when the result is
    // empty; the lines of the earlier document would then stay on screen.
    masterRowMoved();
    return true;
}

void TfrmRootSelectOrder::masterRowMoved()
{
    if (detailGridReady_)
        Timer100msDelayOpenDetail->start();   // restarted on every move
}

void TfrmRootSelectOrder::loadDetail()
{
    // A load that is still waiting would only repeat this one.
    Timer100msDelayOpenDetail->stop();
    const QString no = rowCount() > 0 ? currentValue(QStringLiteral("OrderNo")).toString() : QString();
    dtsDetail->close();
    // Without a document the statement is opened with a condition that is never true, which yields
    // the columns but no rows.
    if (!strDSQL.isEmpty()) {
        try {
            if (no.isEmpty())
                dtsDetail->open(DMFM->PADOConnetion1, FillCondition(strDSQL, QStringLiteral("1=2")));
            else
                dtsDetail->open(DMFM->PADOConnetion1, FillCondition(strDSQL, QStringLiteral("OrderNo = ?")), {no});
        } catch (const DbError&) {
            ShowErrorBox(TranslateText(QStringLiteral("SQL语句存在语法错误")));
        }
    }
    // Sent after every attempt, also when the picker has no line statement or the read failed; the
    // number is empty when there is no current document. A receiver cannot conclude from it that
    // lines were read.
    emit detailLoaded(no);
}

void TfrmRootSelectOrder::translateValues()
{
    const QString admin = QStringLiteral("系统管理员");   // the built-in administrator's seeded name
    selectOrderTranslateColumn(dbgMain, QStringLiteral("CheckStatus"), {QStringLiteral("未审核"), QStringLiteral("已审核")});
    selectOrderTranslateColumn(dbgMain, QStringLiteral("InOutFlagName"),
                               {QStringLiteral("进货入库"), QStringLiteral("退货出库"), QStringLiteral("销售出库"),
                                QStringLiteral("退货入库")});
    selectOrderTranslateColumn(dbgMain, QStringLiteral("PayTypeName"),
                               {QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"),
                                QStringLiteral("应付转预付"), QStringLiteral("直接付款")});
    selectOrderTranslateColumn(dbgMain, QStringLiteral("Operator"), {admin});
    selectOrderTranslateColumn(dbgMain, QStringLiteral("CheckMan"), {admin});
    // The column is looked for first, to spare the database query when the grid does not show it.
    if (dbgMain->columnIndexOf(QStringLiteral("RePayName")) >= 0)
        selectOrderTranslateColumn(dbgMain, QStringLiteral("RePayName"),
                                   selectOrderSeededNames(QStringLiteral(
                                       "select AccSubjectName from JBAccountDetail where coalesce(SysFlag, 0) = 1")));
    // The expense kind may stand under either field name; one query serves both.
    if (dbgMain->columnIndexOf(QStringLiteral("ExpenseTypeName")) >= 0
        || dbgMain->columnIndexOf(QStringLiteral("ExpenseType")) >= 0) {
        const QStringList kinds =
            selectOrderSeededNames(QStringLiteral("select TypeName from JBExpenseType where coalesce(SysFlag, 0) = 1"));
        selectOrderTranslateColumn(dbgMain, QStringLiteral("ExpenseTypeName"), kinds);
        selectOrderTranslateColumn(dbgMain, QStringLiteral("ExpenseType"), kinds);
    }
    selectOrderTranslateColumn(dbgDetail, QStringLiteral("CollateType"),
                               {QStringLiteral("采购入库单"), QStringLiteral("采购费用单")});
    // The texts were set directly on the columns, so the cells already on screen are asked to
    // paint again.
    dbgMain->viewport()->update();
    dbgDetail->viewport()->update();
}

int TfrmRootSelectOrder::rowCount() const
{
    return dtsMain->rowCount();
}

// Gives the row in dtsMain, not the one on screen, which may differ when the grid shows its rows
// through a proxy model. Without a current cell the first row counts as current; -1 means the list
// is empty.
int TfrmRootSelectOrder::currentRow() const
{
    QModelIndex i = dbgMain->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgMain->model()))
        i = proxy->mapToSource(i);
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

// Takes a row of dtsMain, as currentRow returns it, and ignores one out of range.
void TfrmRootSelectOrder::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    QModelIndex i = dtsMain->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgMain->model()))
        i = proxy->mapFromSource(i);
    // On a column the operator sees, so that the row shows as chosen.
    int column = dbgMain->currentIndex().column();
    QHeaderView* header = dbgMain->horizontalHeader();
    // Keeps the current column if it is visible, otherwise walks the columns from left to right as
    // displayed. With the first one hidden and the second shown, it stops at the second. The test
    // for column < 0 comes first, so isSectionHidden is not asked about a column that does not
    // exist.
    for (int visual = 0; (column < 0 || header->isSectionHidden(column)) && visual < header->count(); ++visual)
        column = header->logicalIndex(visual);
    if (column >= 0)
        i = i.siblingAtColumn(column);
    dbgMain->setCurrentIndex(i);
}

QVariant TfrmRootSelectOrder::currentValue(const QString& field) const
{
    const int row = currentRow();
    // An empty value stands for "no row"; its text is empty, which the callers take as "no
    // document".
    return row < 0 ? QVariant() : dtsMain->value(row, field);
}

void TfrmRootSelectOrder::btQueryClick()
{
    if (strMSQL.isEmpty())
        return;
    QString condition;
    QVariantList values;
    // The list on screen stays as it is when a date is missing.
    if (!buildQueryCondition(condition, values))
        return;
    openMaster(condition, values);
}

void TfrmRootSelectOrder::btSelectClick()
{
    // With an empty list the window still closes as accepted, but the number is empty, so the
    // caller sees the same as after a cancel.
    strOrderNo = rowCount() > 0 ? currentValue(QStringLiteral("OrderNo")).toString() : QString();
    accept();
}

void TfrmRootSelectOrder::suiButton3Click()
{
    QString condition, explanation;
    // Cancelling the dialog or leaving its condition blank keeps the current list and period.
    if (!ShowFilterDialog(condition, explanation) || condition.trimmed().isEmpty())
        return;
    strwhereExplain = explanation;
    // The advanced condition replaces the period and the number.
    dbtBeginDate->setDate(dbtBeginDate->minimumDate());
    // With both dates emptied, the plain search asks for a period again before it runs.
    dbtEndDate->setDate(dbtEndDate->minimumDate());
    edtOrderNo->clear();
    // The status part has no ? marks, so the dialog's values alone match the joined text. The
    // caller's condition is still added in openMaster.
    openMaster(JoinConditions(condition, statusCondition()), LastFilterValues(this));
}

void TfrmRootSelectOrder::suiButton5Click()
{
    // Exports the documents, even when the lines grid was used last.
    ExportGrid(dbgMain, windowTitle());
}

void TfrmRootSelectOrder::suiButton6Click()
{
    strOrderNo.clear();
    reject();
}

bool TfrmRootSelectOrder::eventFilter(QObject* watched, QEvent* event)
{
    // Compares the parent too, because a grid's viewport and a date box's inner edit are child
    // widgets that receive events in place of the control itself.
    auto isIn = [watched](const QWidget* w) {
        return watched == w || (watched && watched->parent() == w);
    };
    // Only notes the grid; the event then goes on to the base class.
    if (event->type() == QEvent::FocusIn) {
        if (isIn(dbgMain))
            intGridFlag = 1;
        else if (isIn(dbgDetail))
            intGridFlag = 2;
    }
    if (selectOrderIsEnter(event)) {
        if (isIn(dbtBeginDate) || isIn(dbtEndDate)) {
            // Returning true uses the key up, so that the base filter does not act on the same
            // Enter. edtOrderNo is not handled here, as its returnPressed signal already starts
            // the search.
            btQueryClick();
            return true;
        }
        if (watched == dbgMain) {
            btSelectClick();
            return true;
        }
    }
    return TfrmRootSui::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the registry

void RegisterDocumentPicker(const QString& moduleNo, std::function<TfrmRootSelectOrder*(QWidget*)> factory)
{
    // Registering a module number again replaces its earlier factory.
    selectOrderRegistry().insert(moduleNo, std::move(factory));
}

TfrmRootSelectOrder* CreateDocumentPicker(const QString& moduleNo, QWidget* owner)
{
    // constFind adds no entry for an unknown module number; the caller gets a null pointer and
    // must test for it.
    const auto it = selectOrderRegistry().constFind(moduleNo);
    return it == selectOrderRegistry().constEnd() ? nullptr : (*it)(owner);
}

QStringList DocumentPickerModules()
{
    QStringList modules = selectOrderRegistry().keys();
    // A QHash returns its keys in no fixed order, so they are sorted to give the same list each
    // time.
    modules.sort();
    return modules;
}

// An empty result means an unknown module number, a cancelled window or a choice from an empty
// list; the caller cannot tell these apart. The window lives only for this call, and its number is
// copied out before it is destroyed.
QString PickDocument(const QString& moduleNo, QWidget* owner, const SelectOrderCondition& condition)
{
    std::unique_ptr<TfrmRootSelectOrder> picker(CreateDocumentPicker(moduleNo, owner));
    if (!picker)
        return {};
    // Set before the window is shown, since IniForm and every search read the caller's condition
    // from here.
    picker->strWhere = condition;
    picker->strwhereExplain.clear();
    ShowModal(picker.get());
    return picker->strOrderNo;
}
