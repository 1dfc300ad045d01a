#include "SelectGoods.h"

#include "DataSet.h"
#include "Globals.h"
#include "GoodsInfo.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "RootSet.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>

namespace {

// The category tree is a narrow column beside the goods, which get the room.
void GiveTheGridTheRoom(QWidget* dialog)
{
    if (auto* split = dialog->findChild<QSplitter*>()) {
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->setSizes({180, 720});
    }
}

TTypeTable GoodsTypes()
{
    return {QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), QStringLiteral("GoodsTypeName"),
            QStringLiteral("ParentNo")};
}

} // namespace

TfrmSelectGoods::TfrmSelectGoods(QWidget* owner) : TfrmSelect(QStringLiteral("frmSelectGoods"), owner), owner_(owner)
{
    setWindowTitle(QStringLiteral("选择商品"));
    strMDataSQL = QStringLiteral("SQLGoods");
    AddEditSQL = QStringLiteral("SQLGoods");
    strRightModuleNo = QStringLiteral("frmGoodsInfo");
    strTableKey = QStringLiteral("GoodsNo");
    strCodeFieldName = QStringLiteral("GoodsCode");
    strNameFieldName = QStringLiteral("GoodsName");
    typeTable = GoodsTypes();
    treeByAutoCode = true;
    frmSRootSet = CreateEditor(QStringLiteral("TfrmGoodsEdit"), this);
    GiveTheGridTheRoom(this);

    // A click or Space marks a row or takes its mark away; moving the cursor does not.
    // The marks are the dialog's own list (in the order they were made); the grid's
    // selection only shows them.
    // The presses reach eventFilter through the root form's application-wide filter.
    dbgSelect->setSelectionMode(QAbstractItemView::NoSelection);
    // New rows (a search, a category) start without marks; a sort keeps them.
    connect(this, &TfrmSelect::rowsOpened, this, [this] { markOrder_.clear(); });
    marksReset_ = connect(dbgSelect->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (blnPaged)
            showMarks();
        else
            markOrder_.clear();
    });

    disconnect(suibtSelect, &QPushButton::clicked, this, &TfrmSelect::suibtSelectClick);
    disconnect(dbgSelect, &QAbstractItemView::doubleClicked, this, &TfrmSelect::suibtSelectClick);
    connect(suibtSelect, &QPushButton::clicked, this, &TfrmSelectGoods::suibtSelectClick);
    connect(dbgSelect, &QAbstractItemView::doubleClicked, this, &TfrmSelectGoods::dbgSelectDblClick);
}

TfrmSelectGoods::~TfrmSelectGoods()
{
    // The rows' data set resets the grid while the children go, after the marks went.
    disconnect(marksReset_);
}

void TfrmSelectGoods::IniForm()
{
    intChangeTap = 0;
    markOrder_.clear();
    TfrmSelect::IniForm();
    // The frozen columns are a view of their own, made with the columns.
    if (QTableView* frozen = dbgSelect->frozenView()) {
        frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
        frozen->setSelectionMode(QAbstractItemView::NoSelection);
    }
}

void TfrmSelectGoods::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmSelect::initDbGrid(grid, dataNo);
    MaskCostColumn(grid, QStringLiteral("CostPrice"));
}

QVariant TfrmSelectGoods::markOf(int row) const
{
    if (hasField(strTableKey)) {
        const QVariant key = valueAt(row, strTableKey);
        return key.isNull() ? QVariant() : QVariant(key.toString());
    }
    return row;
}

int TfrmSelectGoods::rowOfMark(const QVariant& mark) const
{
    return hasField(strTableKey) ? rowOfKey(mark) : mark.toInt();
}

QList<int> TfrmSelectGoods::markedRows() const
{
    QList<int> rows;
    for (const QVariant& mark : markOrder_)
        rows << rowOfMark(mark);
    return rows;
}

bool TfrmSelectGoods::isMarked(int row) const
{
    const QVariant mark = markOf(row);
    return mark.isValid() && markOrder_.contains(mark);
}

void TfrmSelectGoods::markRow(int row, bool marked)
{
    if (row < 0 || row >= rowCount())
        return;
    const QVariant mark = markOf(row);
    if (!mark.isValid() || markOrder_.contains(mark) == marked)
        return;
    if (marked)
        markOrder_ << mark;
    else
        markOrder_.removeAll(mark);
    const QModelIndex i = dbgSelect->proxy()->mapFromSource(dbgSelect->sourceModel()->index(row, 0));
    dbgSelect->selectionModel()->select(i, (marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                | QItemSelectionModel::Rows);
}

void TfrmSelectGoods::showMarks()
{
    if (markOrder_.isEmpty())
        return;
    for (int row : markedRows()) {
        if (row < 0)
            continue;
        const QModelIndex i = dbgSelect->proxy()->mapFromSource(dbgSelect->sourceModel()->index(row, 0));
        dbgSelect->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TfrmSelectGoods::toggleMark(int row)
{
    markRow(row, !isMarked(row));
}

void TfrmSelectGoods::clearMarks()
{
    dbgSelect->selectionModel()->clearSelection();
    markOrder_.clear();
}

void TfrmSelectGoods::suibtSelectClick()
{
    // The row under the cursor becomes the dialog's own answer first.
    TfrmSelect::suibtSelectClick();
    // The keys travel as they were marked; no row is read again for them.
    QStringList keys;
    for (const QVariant& mark : markOrder_)
        keys << (hasField(strTableKey) ? mark.toString() : valueAt(mark.toInt(), strTableKey).toString());
    for (int i = 0; i < keys.size(); ++i) {
        if (intChangeTap == 0)
            intChangeTap = 2;
        const QString key = keys.at(i).trimmed();
        if (key.isEmpty())
            continue;
        // Keys are an organisation code of at most four digits and a six-digit serial:
        // they fit the message's number. A key that is no number cannot travel.
        bool ok = false;
        const qint32 number = key.toInt(&ok);
        if (!ok)
            continue;
        if (owner_)
            SendGoodsPicked(owner_, number, i == keys.size() - 1 ? 2 : 1);
    }
    if (isVisible())
        accept();
}

void TfrmSelectGoods::dbgSelectDblClick()
{
    // The first click of a double click toggles the mark: the row picked ends marked.
    const int row = currentRow();
    if (row >= 0 && !isMarked(row))
        markRow(row);
    suibtSelectClick();
}

void TfrmSelectGoods::dbgSelectEnter()
{
    TfrmSelect::suibtSelectClick();
    intChangeTap = 1;
    const int row = currentRow();
    if (row >= 0 && !isMarked(row))
        markRow(row);
    suibtSelectClick();
}

bool TfrmSelectGoods::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgSelect && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgSelectEnter();
            return true;
        }
        if (key == Qt::Key_Space) {
            toggleMark(currentRow());
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
        && (watched == dbgSelect->viewport()
            || (dbgSelect->frozenView() && watched == dbgSelect->frozenView()->viewport()))) {
        auto* view = static_cast<QAbstractItemView*>(watched->parent());
        const QModelIndex i = view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (i.isValid())
            toggleMark(dbgSelect->proxy()->mapToSource(i).row());
        // The press goes on to the grid, which moves its cursor there.
    }
    return TfrmSelect::eventFilter(watched, e);
}

TfrmSelectGoodsOne::TfrmSelectGoodsOne(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectGoodsOne"), parent)
{
    setWindowTitle(QStringLiteral("选择商品"));
    strMDataSQL = QStringLiteral("SQLSelectGoods");
    strTableKey = QStringLiteral("GoodsNo");
    strCodeFieldName = QStringLiteral("GoodsCode");
    strNameFieldName = QStringLiteral("GoodsName");
    typeTable = GoodsTypes();
    treeByAutoCode = false;
    GiveTheGridTheRoom(this);
    disconnect(suibtAdd, &QPushButton::clicked, this, &TfrmSelect::bAddExecute);
    disconnect(suibtEdit, &QPushButton::clicked, this, &TfrmSelect::bEditExecute);
    connect(suibtAdd, &QPushButton::clicked, this, &TfrmSelectGoodsOne::bAddExecute);
    connect(suibtEdit, &QPushButton::clicked, this, &TfrmSelectGoodsOne::bEditExecute);
}

void TfrmSelectGoodsOne::bAddExecute()
{
    if (!IsSystemUser(GOperatorCode))
        ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
}

void TfrmSelectGoodsOne::bEditExecute()
{
    if (!IsSystemUser(GOperatorCode))
        ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
}

TfrmSelectGoods* NewGoodsPicker(QWidget* owner)
{
    return new TfrmSelectGoods(owner);
}
