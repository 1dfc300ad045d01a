/*
 * Lists sales order lines by delivery date and turns the ticked ones into production plans.
 * IniForm sets the date range and runs the first query; the query button repeats it with the
 * entered conditions. The rows live in dtsAutoPlan, where ticks, planned quantities and finish
 * dates are changed in place before the conversion reads them back. Each successful query replaces
 * these rows, so ticks and edits that have not been converted are lost with it.
 */
#include "AutoCreatePlan.h"

#include "Buttons.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "Rights.h"
#include "RootSet.h"
#include "posting/ProductionPostings.h"

#include <QKeyEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString AutoPlanT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

// Builds the controls and wires the signals but reads no data: the list stays closed until IniForm
// runs the first query.
TfrmAutoCreatePlan::TfrmAutoCreatePlan(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmAutoCreatePlan"), parent)
{
    setWindowTitle(QStringLiteral("销售订单转生产主计划单"));
    dtBeginDate = new QDateEdit(this);
    dtBeginDate->setObjectName(QStringLiteral("dtBeginDate"));
    dtEndDate = new QDateEdit(this);
    dtEndDate->setObjectName(QStringLiteral("dtEndDate"));
    for (QDateEdit* e : {dtBeginDate, dtEndDate}) {
        SetupNullableDateEdit(e);
        e->setDisplayFormat(QString::fromLatin1(kDateFormat));
        e->setCalendarPopup(true);
    }
    edtOrderNo = new QLineEdit(this);
    edtOrderNo->setObjectName(QStringLiteral("edtOrderNo"));
    edtGoodsCode = new QLineEdit(this);
    edtGoodsCode->setObjectName(QStringLiteral("edtGoodsCode"));
    suiButton1 = NewButton(this, "suiButton1", QStringLiteral("查询"));
    suiButton2 = NewButton(this, "suiButton2", QStringLiteral("转成主生产计划单"));
    suiButton3 = NewButton(this, "suiButton3", QStringLiteral("取 消"));

    auto* top = new QHBoxLayout;
    // Adds a label and its edit to the top row, so the order of the calls below is the order on
    // screen.
    const auto caption = [this, top](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        top->addWidget(l);
        top->addWidget(buddy);
    };
    caption("送货日期", dtBeginDate);
    caption("至", dtEndDate);
    caption("单据编号", edtOrderNo);
    caption("商品编号", edtGoodsCode);
    top->addWidget(suiButton1);
    top->addStretch();

    // query() reopens this same set each time, so the model and the grid are attached once here
    // and stay in place.
    dtsAutoPlan = new DataSet(this);
    model_ = new DataSetModel(dtsAutoPlan, this);
    dbgAutoPlan = new TBrimGrid(this);
    dbgAutoPlan->setObjectName(QStringLiteral("dbgAutoPlan"));
    dbgAutoPlan->setIndicatorVisible(true);
    dbgAutoPlan->setSourceModel(model_);
    QList<TBrimGridColumn> columns;
    // The returned pointer leads into the list and is good only until the next column is appended,
    // so use it at once, as the btSelect line does.
    const auto column = [&columns](const char* field, const char* title, int width, bool readOnly,
                                   TBrimGridColumn::EditorKind editor = TBrimGridColumn::AutoEditor, int decimals = -1) {
        TBrimGridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.readOnly = readOnly;
        c.editor = editor;
        c.decimals = decimals;
        columns << c;
        return &columns.last();
    };
    // Read-only in the grid, because the tick is changed by toggleCurrent and not by a cell
    // editor.
    column("btSelect", "选择", 50, true)->yesNo = true;
    column("OrderDate", "开单日期", 90, true, TBrimGridColumn::DateEditor);
    column("DeliveryDate", "送货日期", 90, true, TBrimGridColumn::DateEditor);
    column("OrderNo", "单据编号", 130, true);
    column("GoodsCode", "商品编号", 100, true);
    column("GoodsName", "商品名称", 160, true);
    column("Model", "规格", 90, true);
    column("BaseUnit", "单位", 50, true);
    column("Quantity", "订货量", 90, true, TBrimGridColumn::NumberEditor, 2);
    // PQuantity and FinishDate are the two columns open to typing, and the conversion takes its
    // quantity and date from them.
    column("PQuantity", "计划生产数", 90, false, TBrimGridColumn::NumberEditor, 2);
    column("FinishDate", "完工日期", 100, false, TBrimGridColumn::DateEditor);
    dbgAutoPlan->setColumns(columns);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(suiButton2);
    bottom->addWidget(suiButton3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(dbgAutoPlan, 1);
    v->addLayout(bottom);
    resize(1140, 520);

    // A click on the tick, or the space bar on a row, ticks it or clears it.
    connect(dbgAutoPlan, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int def = dbgAutoPlan->columnIndexOf(QStringLiteral("btSelect"));
        if (def >= 0 && index.column() == dbgAutoPlan->modelColumnOf(def))
            toggleCurrent();
    });
    dbgAutoPlan->installEventFilter(this);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmAutoCreatePlan::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmAutoCreatePlan::suiButton2Click);
    connect(suiButton3, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmAutoCreatePlan::eventFilter(QObject* watched, QEvent* event)
{
    // While the current cell holds a widget, such as an open editor, the space bar is left to
    // normal handling. Otherwise the key is consumed here, so the grid does not act on it as well.
    if (watched == dbgAutoPlan && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && !dbgAutoPlan->indexWidget(dbgAutoPlan->currentIndex())) {
        toggleCurrent();
        return true;
    }
    return TfrmRootDialog::eventFilter(watched, event);
}

void TfrmAutoCreatePlan::IniForm()
{
    TfrmRootDialog::IniForm();
    // The deliveries of the coming year, from the server's date.
    const QDate today = GetServerTime().date();
    dtBeginDate->setDate(today);
    // The range is 360 days: from 1 January of a 365-day year it reaches 27 December.
    dtEndDate->setDate(today.addDays(360));
    query();
}

// Returns false when a date is missing or the database reports an error; the user has then already
// seen a message.
bool TfrmAutoCreatePlan::query()
{
    const auto dateOf = [](const QDateEdit* e) {
        // QDateEdit has no empty value, so its minimum date is read as no date chosen.
        return e->date() == e->minimumDate() ? QDate() : e->date();
    };
    const QDate begin = dateOf(dtBeginDate);
    const QDate end = dateOf(dtEndDate);
    // Both dates are required. The focus goes to the first missing one, so to dtBeginDate when
    // both are.
    if (!begin.isValid() || !end.isValid()) {
        ShowInfoBox(AutoPlanT("请选择") + QStringLiteral("【") + AutoPlanT("送货日期") + QStringLiteral("】"));
        (begin.isValid() ? dtEndDate : dtBeginDate)->setFocus();
        return false;
    }
    try {
        // Rows arrive unticked, with the plan proposed from the order: a line of 120 due on 15 May
        // starts with PQuantity 120 and FinishDate 15 May. SerialNo has no grid column but must
        // stay in the select, since the conversion needs it with OrderNo to name the sales line.
        dtsAutoPlan->open(CurrentSession().db,
                          QStringLiteral("select 0::smallint as btSelect, OrderDate::date as OrderDate, "
                                         "DeliveryDate::date as DeliveryDate, OrderNo, SerialNo, GoodsNo, "
                                         "GoodsCode, GoodsName, Model, BaseUnit, Quantity::numeric(18,4) as Quantity, "
                                         "Quantity::numeric(18,4) as PQuantity, DeliveryDate::date as FinishDate "
                                         "from P_AutoCreatePlan(?, ?, ?, ?)"),
                          {QDateTime(begin, QTime(0, 0)), QDateTime(end, QTime(0, 0)), edtOrderNo->text().trimmed(),
                           edtGoodsCode->text().trimmed()});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    return true;
}

void TfrmAutoCreatePlan::suiButton1Click() { query(); }

int TfrmAutoCreatePlan::tickedCount() const
{
    int n = 0;
    const int f = dtsAutoPlan->fieldIndex(QStringLiteral("btSelect"));
    for (int r = 0; f >= 0 && r < dtsAutoPlan->recordCount(); ++r)
        if (dtsAutoPlan->valueAt(r, f).toInt() == 1)
            ++n;
    return n;
}

// Ticks or clears one row. The grid's index passes through its proxy, so the row on screen may
// differ from the row in the set; it is mapped back before the record is moved. Without a valid
// index, the set's own current record is toggled.
void TfrmAutoCreatePlan::toggleCurrent()
{
    if (!dtsAutoPlan->isActive() || dtsAutoPlan->isEmpty())
        return;
    const QModelIndex current = dbgAutoPlan->currentIndex();
    if (current.isValid()) {
        const int row = dbgAutoPlan->proxy()->mapToSource(current).row();
        if (row >= 0 && row < dtsAutoPlan->recordCount() && row != dtsAutoPlan->recNo())
            dtsAutoPlan->setRecNo(row);
    }
    // A value other than 1 counts as not ticked and becomes 1.
    const bool on = dtsAutoPlan->value(QStringLiteral("btSelect")).toInt() == 1;
    dtsAutoPlan->edit();
    dtsAutoPlan->setValue(QStringLiteral("btSelect"), on ? 0 : 1);
    dtsAutoPlan->post();
}

void TfrmAutoCreatePlan::suiButton2Click()
{
    if (!dtsAutoPlan->isActive() || dtsAutoPlan->isEmpty())
        return;
    // Ends a pending edit before the loop reads the rows by number.
    dtsAutoPlan->checkBrowseMode();
    // A set older than the program converts no line: said once, not line by line.
    try {
        RequireCurrentSet(CurrentSession());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    QStringList failures;
    int made = 0;
    {
        // Held for the inner block only, so the controls are released before a message box opens
        // and the list is queried again.
        ControlsDisabled hold(*dtsAutoPlan);
        const int tick = dtsAutoPlan->fieldIndex(QStringLiteral("btSelect"));
        for (int r = 0; r < dtsAutoPlan->recordCount(); ++r) {
            if (dtsAutoPlan->valueAt(r, tick).toInt() != 1)
                continue;
            const auto value = [&](const char* field) { return dtsAutoPlan->valueAt(r, dtsAutoPlan->fieldIndex(QLatin1String(field))); };
            // Quantity and date come from the edited columns, not from the order: with 120 ordered
            // and 80 typed, the plan is requested for 80.
            SalesLineToPlan line;
            line.orderNo = value("OrderNo").toString();
            line.serialNo = value("SerialNo").toInt();
            line.quantity = Decimal::fromVariant(value("PQuantity"));
            line.finishDate = value("FinishDate").toDateTime();
            const PlanConversion done = CreatePlanFromSalesLine(CurrentSession(), line);
            // A refused line does not stop the loop; the lines after it are still tried. Its order
            // number, goods code and reason make one row of the message, in the form "order /
            // goods: reason".
            if (done.ok)
                ++made;
            else
                failures << line.orderNo + QStringLiteral(" / ") + value("GoodsCode").toString() + QStringLiteral(": ")
                                + done.text;
        }
    }
    // When five lines are ticked and two fail, the box names those two and does not mention the
    // three that were made. With nothing ticked no box appears.
    if (!failures.isEmpty())
        ShowErrorBox(failures.join(QLatin1Char('\n')));
    else if (made > 0)
        ShowInfoBox(AutoPlanT("转主计划单") + AutoPlanT("完毕") + QStringLiteral("！"));
    // Runs after failures too, so the list is read afresh and lines that failed must be ticked
    // again.
    query();
}

void InstallAutoCreatePlanDialog()
{
    // Registered under the class name; the factory's second argument is not used.
    RegisterWindowFactory(QStringLiteral("TfrmAutoCreatePlan"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmAutoCreatePlan(owner); });
}
