/*
 * Offers a short list of unit names and reports the one taken. ChooseLineUnit reads the names for
 * a goods line, fills the dialog through addUnit, shows it and writes the answer into the line.
 * Double click and Enter both end in dbgSelectUnitDblClick, which sets the result before it closes
 * the dialog; closed otherwise, blnSelect stays false.
 */
#include "SelectUnit.h"

#include "BaseData.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Grid/BrimGrid.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

TfrmSelectUnit::TfrmSelectUnit(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSelectUnit"), parent)
{
    setWindowTitle(QStringLiteral("选择单位"));
    dtsSelectUnit = new DataSet(this);
    dtsSelectUnit->setObjectName(QStringLiteral("dtsSelectUnit"));
    dtsSelectUnit->addField(QStringLiteral("UnitName"), FieldKind::Text, 20);
    dtsSelectUnit->addField(QStringLiteral("InitPrice"), FieldKind::Decimal, 18, 3);
    dtsSelectUnit->createDataSet();
    dtsSelectUnit->fieldDef(0).caption = QStringLiteral("单位");
    dtsSelectUnit->fieldDef(1).caption = QStringLiteral("单价");
    dtsSelectUnit->fieldDef(1).displayFormat = QStringLiteral("0.000");
    dtsSelectUnit->fieldDef(1).visible = false;

    dbgSelectUnit = new TBrimGrid(this);
    dbgSelectUnit->setObjectName(QStringLiteral("dbgSelectUnit"));
    dbgSelectUnit->setSourceModel(new DataSetModel(dtsSelectUnit, dbgSelectUnit));
    dbgSelectUnit->setReadOnly(true);
    dbgSelectUnit->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSelectUnit->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the name is offered; addUnit leaves the price in field 1 unset.
    dbgSelectUnit->setColumnHidden(1, true);
    dbgSelectUnit->horizontalHeader()->setStretchLastSection(true);
    dbgSelectUnit->installEventFilter(this);
    // Enter in the grid chooses; the window's Enter rule must not move on instead.
    dbgSelectUnit->setProperty("ownEnter", true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(dbgSelectUnit);
    resize(240, 200);
    connect(dbgSelectUnit, &QAbstractItemView::doubleClicked, this, &TfrmSelectUnit::dbgSelectUnitDblClick);
}

TfrmSelectUnit::~TfrmSelectUnit()
{
    // The grid is a child and is destroyed by the base class, after this class's part is gone, so
    // its events must stop coming here first.
    dbgSelectUnit->removeEventFilter(this);
}

void TfrmSelectUnit::addUnit(const QString& unitName)
{
    dtsSelectUnit->append();
    dtsSelectUnit->setValue(0, unitName);
    dtsSelectUnit->post();
    // Returns to the first unit after each append, so the fallback in dbgSelectUnitDblClick finds
    // that one and not the last added.
    dtsSelectUnit->first();
}

void TfrmSelectUnit::dbgSelectUnitDblClick()
{
    QModelIndex i = dbgSelectUnit->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgSelectUnit->model()))
        i = proxy->mapToSource(i);
    // With no current cell in the grid, the data set's current record is taken. An empty list
    // gives no choice, and the dialog stays open.
    if (!i.isValid() && !dtsSelectUnit->isEmpty())
        i = dbgSelectUnit->sourceModel()->index(dtsSelectUnit->recNo(), 0);
    if (!i.isValid())
        return;
    blnSelect = true;
    strSelectValue = dtsSelectUnit->valueAt(i.row(), 0).toString();
    accept();
}

bool TfrmSelectUnit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgSelectUnit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgSelectUnitDblClick();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, e);
}

bool ChooseLineUnit(DataSet& lines, const QSqlDatabase& db, QWidget* parent)
{
    if (!lines.hasField(QStringLiteral("Unit")) || !lines.hasField(QStringLiteral("GoodsNo")))
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select BaseUnit, SmallUnit, BigUnit from JBGoods where GoodsNo=?"));
    q.addBindValue(lines.value(QStringLiteral("GoodsNo")).toString());
    // A failed query and an unknown goods number end alike, before a dialog appears.
    if (!q.exec() || !q.next())
        return false;
    TfrmSelectUnit picker(parent);
    // Blank names are skipped, but equal names are not merged.
    for (int i = 0; i < 3; ++i)
        if (const QString unit = q.value(i).toString().trimmed(); !unit.isEmpty())
            picker.addUnit(unit);
    ShowModal(&picker);
    if (!picker.blnSelect || picker.strSelectValue.isEmpty())
        return false;
    FieldSignalHold hold(lines);
    // A line already being inserted or edited keeps its state. The line is not posted here; that
    // is left to the caller.
    if (lines.state() == DataSet::State::Browse)
        lines.edit();
    lines.setValue(QStringLiteral("Unit"), picker.strSelectValue);
    return true;
}
