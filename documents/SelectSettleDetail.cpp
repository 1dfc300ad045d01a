/*
 * Lets the user look up documents in a list and hands the chosen ones to the caller as new rows.
 * The caller sets strWhere and dtsReturn before the dialog is shown, and IniForm must have loaded
 * MainSQL before a query can run. Both searches, the plain one and the advanced one, only build a
 * condition with its values; openGrid joins it with the fixed condition and the partner, runs it
 * and remembers the statement. The cursor row and the marked rows are kept apart throughout: the
 * key handling moves one without changing the other, and btSelectClick reads the marks first and
 * the cursor only when there are none.
 */
#include "SelectSettleDetail.h"

#include "BaseData.h"
#include "Buttons.h"
#include "RootOrder.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "FilterCondition.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "RootSet.h"
#include "SqlUtil.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

QString SelectSettleDetailT(const char* text) { return TranslateText(QString::fromUtf8(text)); }

} // namespace

TfrmSelectSettleDetail::TfrmSelectSettleDetail(const QString& formName, const QString& caption, const QString& listSql,
                                               QWidget* parent)
    : TfrmRootDialog(formName, parent), listSql_(listSql)
{
    setWindowTitle(caption);
    strMDataSQL = listSql;
    dbtBeginDate = new QDateEdit(this);
    dbtBeginDate->setObjectName(QStringLiteral("dbtBeginDate"));
    dbtEndDate = new QDateEdit(this);
    dbtEndDate->setObjectName(QStringLiteral("dbtEndDate"));
    for (QDateEdit* e : {dbtBeginDate, dbtEndDate}) {
        // The minimum date stands for "no date": dateText gives an empty text for it, and the
        // advanced search sets it to blank the period.
        SetupNullableDateEdit(e);
        e->setDisplayFormat(QString::fromLatin1(kDateFormat));
    }
    edtOrderNo = new QLineEdit(this);
    edtOrderNo->setObjectName(QStringLiteral("edtOrderNo"));
    btQuery = NewButton(this, "btQuery", QStringLiteral("查询"));
    suiButton3 = NewButton(this, "suiButton3", QStringLiteral("高级查询"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    top->addWidget(dbtBeginDate);
    top->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    top->addWidget(dbtEndDate);
    top->addWidget(new QLabel(QStringLiteral("单号"), this));
    top->addWidget(edtOrderNo, 1);
    top->addWidget(btQuery);
    top->addWidget(suiButton3);

    dtsMain = new DataSet(this);
    model_ = new DataSetModel(dtsMain, this);
    model_->setReadOnly(true);
    dbgMain = new TBrimGrid(this);
    dbgMain->setObjectName(QStringLiteral("dbgMain"));
    dbgMain->setReadOnly(true);
    dbgMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgMain->setIndicatorVisible(true);
    dbgMain->setSourceModel(model_);

    suiButton5 = NewButton(this, "suiButton5", QStringLiteral("导出"));
    btSelect = NewButton(this, "btSelect", QStringLiteral("选择"));
    suiButton6 = NewButton(this, "suiButton6", QStringLiteral("退出"));
    btPrint = NewButton(this, "btPrint", QStringLiteral("打印"));
    // The button keeps its place in the layout below, where a hidden widget takes no room.
    btPrint->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {suiButton5, btPrint, btSelect, suiButton6})
        bottom->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(dbgMain, 1);
    v->addLayout(bottom);
    resize(900, 520);

    connect(btQuery, &QPushButton::clicked, this, &TfrmSelectSettleDetail::btQueryClick);
    connect(edtOrderNo, &QLineEdit::returnPressed, this, &TfrmSelectSettleDetail::btQueryClick);
    connect(suiButton3, &QPushButton::clicked, this, &TfrmSelectSettleDetail::suiButton3Click);
    connect(suiButton5, &QPushButton::clicked, this, &TfrmSelectSettleDetail::suiButton5Click);
    connect(btSelect, &QPushButton::clicked, this, &TfrmSelectSettleDetail::btSelectClick);
    // The slot takes no index, so a double click hands over the marked rows just as the button
    // does, not the cell that was clicked.
    connect(dbgMain, &QAbstractItemView::doubleClicked, this, &TfrmSelectSettleDetail::btSelectClick);
    connect(suiButton6, &QPushButton::clicked, this, &TfrmSelectSettleDetail::suiButton6Click);
    // The filter sees the grid's keys before the grid does; without it Space, Enter and the arrows
    // would follow the grid's own selection rules.
    dbgMain->installEventFilter(this);

    QAction* saveLayout = suiDetailMenu->addAction(QStringLiteral("保存界面"));
    saveLayout->setObjectName(QStringLiteral("N1"));
    // IniForm passes the same listSql_ to initDbGrid, so saving and setting up the columns refer
    // to the same list.
    connect(saveLayout, &QAction::triggered, this, [this] { SaveGridColumns(dbgMain, listSql_); });
    AddModuleColumnsItem(QStringLiteral("对不起，只有系统管理员有该权限！"))->setText(QStringLiteral("修改模块列设置"));
    AttachDetailMenu(dbgMain);
}

TfrmSelectSettleDetail::~TfrmSelectSettleDetail() = default;

void TfrmSelectSettleDetail::LoadModuleRights()
{
    // Opened by the settlement window, whose rights decide what is done with the rows.
    OpNoViewRight = false;
}

QString TfrmSelectSettleDetail::openDocumentsCondition()
{
    // Nulls count as 0 except in CheckFlag, where a null fails the test. Both sides are compared
    // by size, so negative documents work too: -100 needed with -40 paid gives 100 > 40 and stays
    // open, while 100 needed with 90 paid and 10 adjusted gives 100 > 100 and drops out as
    // settled.
    return QStringLiteral("CheckFlag = 1 And coalesce(RedFlag, 0) <> 1 And coalesce(HasRed, 0) <> 1 "
                          "And abs(coalesce(NeedPayAmount, 0)) > abs(coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0))");
}

void TfrmSelectSettleDetail::IniForm()
{
    // The base sets itself up first. Without a list statement the rest is skipped, so the dates,
    // the first query and the column set-up do not happen.
    TfrmRootDialog::IniForm();
    if (!GetModuleSQL(listSql_, MainSQL) || MainSQL.isEmpty())
        return;
    // The period ends on the server's date, so that every workstation offers the same.
    const QDate today = GetServerTime().date();
    // On 20 March the period runs from 5 to 20 March. Both end days count, so it covers 16 days.
    dbtBeginDate->setDate(today.addDays(-15));
    dbtEndDate->setDate(today);
    btQueryClick();
    initDbGrid(dbgMain, listSql_);
    translateValues();
    // The keyboard starts in the list, where the documents are chosen.
    dbgMain->setFocus(Qt::OtherFocusReason);
}

// Callers learn from the empty text that no date is set; btQueryClick stops on it.
QString TfrmSelectSettleDetail::dateText(const QDateEdit* edit) const
{
    if (edit->date() <= edit->minimumDate())
        return {};
    return edit->date().toString(QString::fromLatin1(kDateFormat));
}

// Runs the list for one condition. The values are bound by position, so they must stand in the
// order of their placeholders: the partner first, then those of the condition. strWhere comes
// before both and brings no values, so it must not contain a placeholder. Returns false after
// telling the user when the database refuses the statement.
bool TfrmSelectSettleDetail::openGrid(const QString& condition, const QVariantList& values)
{
    // A condition that is true for every row gives the joins below something to start from.
    QString where = strWhere.trimmed().isEmpty() ? QStringLiteral("1=1") : strWhere;
    QVariantList bound;
    const QString partner = partnerNo();
    if (!partner.isEmpty()) {
        where = JoinConditions(where, partnerField() + QStringLiteral(" = ?"));
        bound << partner;
    }
    where = JoinConditions(where, condition);
    bound += values;
    // The module's statement becomes the inner query q, so the conditions and the sort order can
    // use its output column names, including aliases and computed columns. The statement and its
    // values are stored before the open, so after a failure they are those of the failed attempt.
    statement_ = QStringLiteral("Select * From (") + ModuleStatementWhere(MainSQL, QStringLiteral("1=1")) + QStringLiteral(") q Where ") + where
                 + QStringLiteral(" Order By OrderDate, PDOrderNo");
    values_ = bound;
    try {
        dtsMain->close();
        dtsMain->open(DMFM->PADOConnetion1, statement_, values_);
    } catch (const DbError&) {
        ShowErrorBox(SelectSettleDetailT("SQL语句存在语法错误"));
        return false;
    }
    translateValues();
    // The first row is current and none is marked: Space marks what the clerk wants.
    if (dtsMain->recordCount() > 0)
        selectRows({});
    return true;
}

// Works on the data set and not on the grid, so it must run after each load and before
// btSelectClick copies Operator and CheckMan into the caller's rows.
void TfrmSelectSettleDetail::translateValues()
{
    if (!dtsMain->isActive() || dtsMain->isEmpty())
        return;
    // Keeps field handlers quiet, since a translated name is not an edit by the user.
    FieldSignalHold hold(*dtsMain);
    TranslateFieldValues(*dtsMain, QStringLiteral("Operator,CheckMan"));
}

// Both dates are required. The first one missing is reported and the grid keeps the rows it has.
void TfrmSelectSettleDetail::btQueryClick()
{
    const QString begin = dateText(dbtBeginDate);
    if (begin.isEmpty()) {
        ShowInfoBox(SelectSettleDetailT("请选择") + QStringLiteral("【") + SelectSettleDetailT("开始日期") + QStringLiteral("】"));
        return;
    }
    const QString end = dateText(dbtEndDate);
    if (end.isEmpty()) {
        ShowInfoBox(SelectSettleDetailT("请选择") + QStringLiteral("【") + SelectSettleDetailT("结束日期") + QStringLiteral("】"));
        return;
    }
    // Set only once both dates have passed. The advanced search leaves these two as they are, so
    // they describe the last plain search.
    strBeginDate = begin;
    strEndDate = end;
    // Whole days: from the first moment of the begin day to before the day after the end.
    QString condition = QStringLiteral("OrderDate >= ? And OrderDate < ?");
    // For 1 to 3 March this binds 1 March 00:00 and 4 March 00:00: a document of 3 March 23:59:59
    // is found, one of 4 March 00:00 is not.
    QVariantList values{QDateTime(dbtBeginDate->date(), QTime(0, 0)), QDateTime(dbtEndDate->date().addDays(1), QTime(0, 0))};
    const QString number = edtOrderNo->text().trimmed();
    if (!number.isEmpty()) {
        // Under the C collation ilike ignores case for the ASCII letters only.
        condition = JoinConditions(condition, QStringLiteral("PDOrderNo Collate \"C\" ilike ?"));
        // The number may stand anywhere in the text: "pd01" finds "XPD0123".
        values << QVariant(QLatin1Char('%') + LikeLiteral(number) + QLatin1Char('%'));
    }
    openGrid(condition, values);
}

// A cancelled dialog or a blank condition changes nothing, neither the rows nor the search boxes.
void TfrmSelectSettleDetail::suiButton3Click()
{
    QString condition, explanation;
    if (!ShowFilterDialog(condition, explanation) || condition.trimmed().isEmpty())
        return;
    // The advanced condition replaces the period and the number.
    dbtBeginDate->setDate(dbtBeginDate->minimumDate());
    dbtEndDate->setDate(dbtEndDate->minimumDate());
    edtOrderNo->clear();
    // The values belong to the placeholders in the condition just built. The partner and strWhere
    // still apply, because openGrid puts them in front of whatever condition it gets.
    openGrid(condition, LastFilterValues(this));
}

void TfrmSelectSettleDetail::suiButton5Click() { ExportGrid(dbgMain, windowTitle()); }

// The row numbers count data-set rows, while the grid may show them through a proxy, so each one
// is translated to its place in the view first.
void TfrmSelectSettleDetail::selectRows(const QList<int>& rows)
{
    QItemSelectionModel* selection = dbgMain->selectionModel();
    selection->clearSelection();
    // An empty list stands for row 0, which then becomes current; the test on rows further down
    // keeps it unmarked.
    const QList<int> chosen = rows.isEmpty() ? QList<int>{0} : rows;
    bool first = true;
    for (int r : chosen) {
        QModelIndex i = model_->index(r, 0);
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgMain->model()))
            i = proxy->mapFromSource(i);
        // A row the view does not show is skipped, and the next one that it does show becomes the
        // current row.
        if (!i.isValid())
            continue;
        if (first)
            selection->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        if (!rows.isEmpty())
            selection->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

// Counts in the rows of the grid's own model, so the cursor follows the order on screen and not
// that of the data set.
bool TfrmSelectSettleDetail::moveCurrentRow(int key)
{
    const QAbstractItemModel* m = dbgMain->model();
    const int count = m ? m->rowCount() : 0;
    if (count == 0)
        return false;
    const QModelIndex current = dbgMain->currentIndex();
    // With no current row this is -1, so Down lands on row 0 and Up is left to the base class.
    const int row = current.isValid() ? current.row() : -1;
    const int rowHeight = qMax(1, dbgMain->verticalHeader()->defaultSectionSize());
    // One row less than fits, so a row of the old page stays in view: a viewport of 300 with rows
    // of 24 holds 12 and moves by 11. A very low grid still moves by 1.
    const int page = qMax(1, dbgMain->viewport()->height() / rowHeight - 1);
    int target = row;
    switch (key) {
    case Qt::Key_Up:
        // Up from the first row leaves the list, as in every grid.
        if (row <= 0)
            return false;
        target = row - 1;
        break;
    case Qt::Key_Down: target = qMin(count - 1, row + 1); break;
    case Qt::Key_PageUp: target = qMax(0, row - page); break;
    // Without a current row the page is counted from row 0, so a page of 11 leads to row 11 and
    // not to 10.
    case Qt::Key_PageDown: target = qMin(count - 1, qMax(0, row) + page); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return false;
    }
    const QModelIndex to = m->index(target, current.isValid() ? current.column() : 0);
    // NoUpdate moves the cursor alone; the view's own setCurrentIndex would also change the marks.
    dbgMain->selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
    dbgMain->scrollTo(to);
    return true;
}

// Copies the chosen rows and closes the dialog. It accepts even when there was nothing to copy, so
// the caller must look at the rows in dtsReturn.
void TfrmSelectSettleDetail::btSelectClick()
{
    if (dtsReturn && dtsReturn->isActive() && dtsMain->isActive() && !dtsMain->isEmpty()) {
        // Rows in the order the operator marked them; none marked: the current one.
        QList<int> rows;
        // The selection model reports cells: three marked rows in a list of ten columns give 30
        // indexes. The contains test below reduces them to three rows.
        QModelIndexList marked = dbgMain->selectionModel()->selectedIndexes();
        if (marked.isEmpty() && dbgMain->currentIndex().isValid())
            marked << dbgMain->currentIndex();
        for (QModelIndex i : marked) {
            // valueAt counts data-set rows, so a view position has to be mapped back before it is
            // used.
            if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgMain->model()))
                i = proxy->mapToSource(i);
            if (i.isValid() && !rows.contains(i.row()))
                rows << i.row();
        }
        // A column the list statement does not deliver gives a null value, so lists with fewer
        // columns still work.
        auto value = [this](int r, const char* f) {
            const int i = dtsMain->fieldIndex(QLatin1String(f));
            return i < 0 ? QVariant() : dtsMain->valueAt(r, i);
        };
        FieldSignalHold hold(*dtsReturn);
        for (int r : rows) {
            dtsReturn->append();
            // From here the list's column names change to those of the settlement line: PDOrderNo
            // becomes PayOrderNo, and BillOrderNo becomes PDRelateOrderNo.
            dtsReturn->setValue(QStringLiteral("PayOrderNo"), value(r, "PDOrderNo"));
            dtsReturn->setValue(QStringLiteral("PDOrderDate"), value(r, "OrderDate"));
            dtsReturn->setValue(QStringLiteral("PDRelateOrderNo"), value(r, "BillOrderNo"));
            dtsReturn->setValue(QStringLiteral("CollateType"), value(r, "CollateType"));
            dtsReturn->setValue(QStringLiteral("StoreName"), value(r, "StoreName"));
            dtsReturn->setValue(QStringLiteral("PDOperator"), value(r, "Operator"));
            dtsReturn->setValue(QStringLiteral("PDCheckMan"), value(r, "CheckMan"));
            dtsReturn->setValue(QStringLiteral("PDCheckDate"), value(r, "CheckDate"));
            dtsReturn->setValue(QStringLiteral("PDDptNAme"), value(r, "DepartmentName"));
            dtsReturn->setValue(QStringLiteral("PDEployName"), value(r, "EmployeeName"));
            dtsReturn->setValue(QStringLiteral("TableType"), value(r, "TableType"));
            const QVariant need = value(r, "NeedPayAmount");
            const QVariant real = value(r, "RealPayAmount");
            dtsReturn->setValue(QStringLiteral("NeedPayAmount"), need);
            dtsReturn->setValue(QStringLiteral("RealPayAmount"), real);
            // The proposal is what is still open: 500 needed and 200 paid gives 300, and -80 with
            // -30 gives -50. When the paid amount is null, the whole need is proposed.
            const Decimal open = real.isNull() ? Decimal::fromVariant(need)
                                               : Decimal::fromVariant(need) - Decimal::fromVariant(real);
            dtsReturn->setValue(QStringLiteral("NowCollated"), open.toVariant());
            dtsReturn->setValue(QStringLiteral("Adjust"), 0);
            dtsReturn->post();
        }
    }
    accept();
}

void TfrmSelectSettleDetail::suiButton6Click() { reject(); }

bool TfrmSelectSettleDetail::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a date looks the period up, as in the number box.
    if (event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
        && watched && (watched == dbtBeginDate || watched == dbtEndDate || watched->parent() == dbtBeginDate
                       || watched->parent() == dbtEndDate)) {
        // The parent test covers child widgets of a date edit, such as its inner line edit.
        btQueryClick();
        return true;
    }
    if (watched == dbgMain && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt flags keys of the numeric pad with KeypadModifier; left in, Enter on the pad would
        // not count as a plain Enter.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            if (dbgMain->selectionModel()->hasSelection() || dbgMain->currentIndex().isValid())
                btSelectClick();
            // Enter is used up even when there is no row to take, so the base class does not act
            // on it.
            return true;
        }
        // The arrows and the page keys move the cursor and leave the marks as they are.
        if ((mods == Qt::NoModifier || mods == Qt::ControlModifier) && moveCurrentRow(key->key()))
            return true;
        // Tested on the unfiltered modifiers, so only a plain Space toggles the current row's
        // mark.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = dbgMain->currentIndex();
            if (current.isValid())
                dbgMain->selectionModel()->select(current, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            return true;
        }
    }
    // Keys not handled above go on to the base class, among them Up on the first row.
    return TfrmRootDialog::eventFilter(watched, event);
}
