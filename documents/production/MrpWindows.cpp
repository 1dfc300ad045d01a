/*
 * Drives three production-planning dialogs: a stock projection for one goods, a three-page wizard
 * that turns open sales-order lines into production plans, and an MRP run over ticked plans. The
 * figures are worked out by called functions such as ProjectStock, BuildDemandBalance and
 * CreateMrpRun; the windows gather ticks and options, pass them on and show the results through
 * data sets bound to read-only grids. Ticks live in the btSelect field of those data sets. The
 * wizard holds its last balance in step_ and the id of its written run in runId_, and can open the
 * projection window on that run.
 */
#include "MrpWindows.h"

#include "BaseData.h"
#include "Buttons.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "FindOrPick.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "mrp/Mrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The narrow literals hold UTF-8 Chinese, so they are decoded first and the resulting text is what
// TranslateText gets to look up.
QString MwT(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

TBrimGridColumn Col(const char* field, const char* title, int width, bool number = false)
{
    TBrimGridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    // No cell is edited in place. Even the tick column stays read-only, because TickToggler writes
    // to the data set itself.
    c.readOnly = true;
    if (number) {
        c.displayFormat = QStringLiteral("#,##0.###");
        c.alignment = Qt::AlignRight;
    }
    return c;
}

TBrimGridColumn TickCol()
{
    TBrimGridColumn c = Col("btSelect", "选择", 45);
    c.yesNo = true;
    return c;
}

// The column of a date (the query hands it as a date, without the time of day).
TBrimGridColumn DateCol(const char* field, const char* title)
{
    return Col(field, title, 90);
}

// A grid of a data set whose column btSelect the clerk ticks: a click on the tick
// cell or Space on the row turns it over.
class TickToggler : public QObject {
public:
    TickToggler(TBrimGrid* grid, DataSet* ds) : QObject(grid), grid_(grid), ds_(ds)
    {
        // Two filters are needed: key presses arrive at the grid, while mouse presses in a scroll
        // area go to its viewport.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    // Takes a row of the data set, not of the view; callers map it first. The data set is moved to
    // that record because edit, setValue and post work on the current one. A row outside
    // 0..recordCount-1 changes nothing.
    static void Toggle(DataSet* ds, int row)
    {
        if (row < 0 || row >= ds->recordCount())
            return;
        ds->setRecNo(row);
        // A null btSelect reads as false here, so the first toggle of such a record ticks it.
        const bool on = ds->value(QStringLiteral("btSelect")).toBool();
        ds->edit();
        ds->setValue(QStringLiteral("btSelect"), !on);
        ds->post();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Space is swallowed even when no row is current, so the grid never applies its own
        // handling of that key.
        if (watched == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
            // The index belongs to the proxy. If the proxy shows record 7 in its top line, view
            // row 0 has to become 7 before Toggle, or another record would be ticked.
            const QModelIndex i = grid_->currentIndex();
            if (i.isValid())
                Toggle(ds_, grid_->proxy()->mapToSource(i).row());
            return true;
        }
        if (watched == grid_->viewport() && e->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // A press below the last row gives an invalid index and toggles nothing.
            const QModelIndex i = grid_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (i.isValid()) {
                // Finds the column definition by model column rather than by position on screen,
                // then toggles only for btSelect; a press on another cell leaves the tick alone.
                const TBrimGridColumn* def = grid_->columnForModelColumn(grid_->proxy()->mapToSource(i).column());
                if (def && def->fieldName.compare(QLatin1String("btSelect"), Qt::CaseInsensitive) == 0)
                    Toggle(ds_, grid_->proxy()->mapToSource(i).row());
            }
        }
        // The mouse press is passed on even after a toggle, so the grid still does its normal work
        // of making the clicked cell current.
        return QObject::eventFilter(watched, e);
    }

private:
    TBrimGrid* grid_;
    // Not owned: it belongs to the dialog that built the grid.
    DataSet* ds_;
};

// Builds a grid over a data set the caller keeps; the model made here is a child of the grid and
// goes with it. Both model and grid are read-only, so changes reach the data through the data set
// alone.
TBrimGrid* NewGrid(QWidget* parent, const char* name, DataSet* ds, const QList<TBrimGridColumn>& columns)
{
    auto* grid = new TBrimGrid(parent);
    grid->setObjectName(QLatin1String(name));
    auto* model = new DataSetModel(ds, grid);
    model->setReadOnly(true);
    grid->setSourceModel(model);
    grid->setColumns(columns);
    grid->setReadOnly(true);
    return grid;
}

// Sets one tick value on all records of the data set, whatever the grid's proxy shows at the
// moment. Walking the records moves the cursor, so it is put back on the first one at the end and
// the clerk's current row is lost. A data set that failed to open is left alone.
void SetTicks(DataSet* ds, bool on)
{
    if (!ds->isActive())
        return;
    FieldSignalHold hold(*ds);
    for (int r = 0; r < ds->recordCount(); ++r) {
        ds->setRecNo(r);
        ds->edit();
        ds->setValue(QStringLiteral("btSelect"), on);
        ds->post();
    }
    ds->first();
}

QString Num(const Decimal& d)
{
    return d.normalized().toNormalizedString();
}

} // namespace

// ============================================================== stock projection

TfrmQrySCRequery::TfrmQrySCRequery(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmQrySCRequery"), parent)
{
    setWindowTitle(QStringLiteral("需求整合查询"));
    // Both data sets are filled by hand in suiBtQueryClick, so their fields are declared here. The
    // names must match those used there and in the grid columns below.
    dtsTSSTQty = new DataSet(this);
    // Text rather than a date, because it takes the row label that the projection delivers for a
    // day, week or month.
    dtsTSSTQty->addField(QStringLiteral("WorkDate"), FieldKind::Text, 10);
    for (const char* f : {"OrderNeedQty", "OtherNeedQty", "PlanReciveQty", "SCQty", "TuiSuanQty"})
        dtsTSSTQty->addField(QLatin1String(f), FieldKind::Decimal, 18, 3);
    dtsTSSTQty->createDataSet();
    dtsDetailData = new DataSet(this);
    for (const char* f : {"WorkDate", "OrderName", "OrderNo"})
        dtsDetailData->addField(QLatin1String(f), FieldKind::Text, 30);
    for (const char* f : {"InQuantity", "OutQuantity"})
        dtsDetailData->addField(QLatin1String(f), FieldKind::Decimal, 18, 4);
    dtsDetailData->createDataSet();

    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("商品编号"), this), 0, 0);
    suiEdtGoodsCode = new QLineEdit(this);
    suiEdtGoodsCode->setObjectName(QStringLiteral("suiEdtGoodsCode"));
    top->addWidget(suiEdtGoodsCode, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("商品名称"), this), 0, 2);
    suiGoodsName = new QLineEdit(this);
    suiGoodsName->setObjectName(QStringLiteral("suiGoodsName"));
    top->addWidget(suiGoodsName, 0, 3);
    suiButton2 = NewButton(this, "suiButton2", QStringLiteral("......."));
    top->addWidget(suiButton2, 0, 4);
    suiComboBox1 = new QComboBox(this);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    // The order matters: suiBtQueryClick reads index 1 as week, 2 as month and anything else as
    // day.
    suiComboBox1->addItems({QStringLiteral("日"), QStringLiteral("周"), QStringLiteral("月")});
    top->addWidget(suiComboBox1, 0, 5);
    suiBtQuery = NewButton(this, "suiBtQuery", QStringLiteral("查 询"));
    top->addWidget(suiBtQuery, 0, 6);
    suiChkIsSafe = new QCheckBox(QStringLiteral("考虑安全库存"), this);
    suiChkIsSafe->setObjectName(QStringLiteral("suiChkIsSafe"));
    // Disabled because it is an output: each successful query sets it from the projection, and the
    // clerk cannot choose it here.
    suiChkIsSafe->setEnabled(false);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblModel = label("lblModel");
    lblUnit = label("lblUnit");
    lblOpening = label("lblOpening");
    lblSafety = label("lblSafety");
    lblPlanDate = label("lblPlanDate");
    auto* facts = new QHBoxLayout;
    // The casts give the braced list a single element type; without them the loop would not
    // compile over labels and a check box.
    for (QWidget* w : {static_cast<QWidget*>(lblModel), static_cast<QWidget*>(lblUnit),
                       static_cast<QWidget*>(lblOpening), static_cast<QWidget*>(lblSafety),
                       static_cast<QWidget*>(lblPlanDate), static_cast<QWidget*>(suiChkIsSafe)})
        facts->addWidget(w);
    facts->addStretch(1);
    v->addLayout(top);
    v->addLayout(facts);

    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    dbgTSSTQty = NewGrid(pgcPages, "dbgTSSTQty", dtsTSSTQty,
                         {Col("WorkDate", "期间起算日", 100), Col("OrderNeedQty", "订单需求", 90, true),
                          Col("OtherNeedQty", "其他需求", 90, true), Col("PlanReciveQty", "计划收到", 90, true),
                          Col("SCQty", "建议生产数", 90, true), Col("TuiSuanQty", "推算库存", 90, true)});
    dbgDetailData = NewGrid(pgcPages, "dbgDetailData", dtsDetailData,
                            {Col("WorkDate", "日期", 100), Col("OrderName", "单据类型", 150), Col("OrderNo", "单号", 140),
                             Col("InQuantity", "收入", 90, true), Col("OutQuantity", "发出", 90, true)});
    pgcPages->addTab(dbgTSSTQty, QStringLiteral("库存推算"));
    pgcPages->addTab(dbgDetailData, QStringLiteral("明细数据"));
    v->addWidget(pgcPages, 1);
    // Writes the captions with empty values, so the labels are readable before the first query.
    setLabels({}, {}, {}, {}, {});
    resize(900, 560);

    connect(suiBtQuery, &QPushButton::clicked, this, &TfrmQrySCRequery::suiBtQueryClick);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmQrySCRequery::suiButton2Click);
    // Connected after addItems, so filling the box does not query. The visibility test does the
    // same for a caller that picks a step before the window is shown.
    connect(suiComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            suiBtQueryClick();
    });
    connect(suiEdtGoodsCode, &QLineEdit::returnPressed, this, &TfrmQrySCRequery::suiBtQueryClick);
}

// Qt sends a show event each time the window is shown again, so shownOnce_ limits the automatic
// query to the first. A caller that wants it sets blnClick to 1 and fills the goods code and run
// id before showing the window.
void TfrmQrySCRequery::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (blnClick == 1)
        suiBtQueryClick();
}

void TfrmQrySCRequery::setLabels(const QString& model, const QString& unit, const QString& opening,
                                 const QString& safety, const QString& date)
{
    lblModel->setText(MwT("规格：") + model);
    lblUnit->setText(MwT("单位：") + unit);
    lblOpening->setText(MwT("期初库存：") + opening);
    lblSafety->setText(MwT("安全库存：") + safety);
    lblPlanDate->setText(MwT("计划日期：") + date);
}

// Closing and creating again leaves both sets empty but active with the fields declared in the
// constructor, ready for append.
void TfrmQrySCRequery::clearGrids()
{
    dtsTSSTQty->close();
    dtsTSSTQty->createDataSet();
    dtsDetailData->close();
    dtsDetailData->createDataSet();
}

// Reads the inputs, asks ProjectStock for the whole projection, and replaces labels and both grids
// only once it has succeeded. A database error leaves the previous result on screen.
void TfrmQrySCRequery::suiBtQueryClick()
{
    const ProjectionStep step = suiComboBox1->currentIndex() == 1   ? ProjectionStep::Week
                                : suiComboBox1->currentIndex() == 2 ? ProjectionStep::Month
                                                                    : ProjectionStep::Day;
    StockProjection p;
    try {
        // intIsZhenghe and runId come from whoever opened the window; the wizard passes 0 and the
        // id of its own run.
        p = ProjectStock(CurrentSession().db, suiEdtGoodsCode->text(), suiGoodsName->text(), intIsZhenghe == 1, runId, step);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // With both inputs blank (spaces count as blank) only the message appears and the last
    // projection stays. With something typed, the old figures are removed as well.
    if (!p.ok) {
        // A goods without a balance shows nothing of another goods' projection.
        if (!suiEdtGoodsCode->text().trimmed().isEmpty() || !suiGoodsName->text().trimmed().isEmpty()) {
            clearGrids();
            setLabels({}, {}, {}, {}, {});
            suiChkIsSafe->setChecked(false);
        }
        ShowInfoBox(p.text);
        return;
    }
    clearGrids();
    setLabels(p.model, p.unit, Num(p.opening), Num(p.safetyStock), p.start.toString(QStringLiteral("yyyy-MM-dd")));
    suiChkIsSafe->setChecked(p.isSafe);
    {
        // One hold covers the filling of both data sets. The inner block ends it before the two
        // first() calls, so those cursor moves happen outside it.
        FieldSignalHold hold(*dtsTSSTQty);
        for (const ProjectionRow& r : p.rows) {
            dtsTSSTQty->append();
            dtsTSSTQty->setValue(QStringLiteral("WorkDate"), r.label);
            dtsTSSTQty->setValue(QStringLiteral("OrderNeedQty"), QVariant::fromValue(r.orderNeed));
            dtsTSSTQty->setValue(QStringLiteral("OtherNeedQty"), QVariant::fromValue(r.otherNeed));
            dtsTSSTQty->setValue(QStringLiteral("PlanReciveQty"), QVariant::fromValue(r.planReceive));
            dtsTSSTQty->setValue(QStringLiteral("SCQty"), QVariant::fromValue(r.suggested));
            dtsTSSTQty->setValue(QStringLiteral("TuiSuanQty"), QVariant::fromValue(r.projected));
            dtsTSSTQty->post();
        }
        for (const ProjectionEvent& e : p.events) {
            dtsDetailData->append();
            dtsDetailData->setValue(QStringLiteral("WorkDate"), e.workDate);
            // The document type is translated as it is stored, so rows already filled keep their
            // language until the next query.
            dtsDetailData->setValue(QStringLiteral("OrderName"), TranslateText(e.orderName));
            dtsDetailData->setValue(QStringLiteral("OrderNo"), e.orderNo);
            dtsDetailData->setValue(QStringLiteral("InQuantity"), QVariant::fromValue(e.inQuantity));
            dtsDetailData->setValue(QStringLiteral("OutQuantity"), QVariant::fromValue(e.outQuantity));
            dtsDetailData->post();
        }
    }
    dtsTSSTQty->first();
    dtsDetailData->first();
}

// Picks a goods starting from the typed name, limited to those whose CombineFlag is 1; a null flag
// counts as 0 and is left out. If nothing is picked both fields keep their text. A pick fills name
// and code but does not start the query.
void TfrmQrySCRequery::suiButton2Click()
{
    DataSet goods;
    if (FindOrPickGoods(QStringLiteral("GoodsName"), suiGoodsName->text(), QStringLiteral("coalesce(a.CombineFlag,0)=1"), goods)
        && !goods.isEmpty()) {
        suiGoodsName->setText(goods.value(QStringLiteral("GoodsName")).toString());
        suiEdtGoodsCode->setText(goods.value(QStringLiteral("GoodsCode")).toString());
    }
}

// ============================================================== demand integration

TfrmSCSOmrpBala::TfrmSCSOmrpBala(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSCSOmrpBala"), parent)
{
    setWindowTitle(QStringLiteral("销售订单需求整合"));
    // Has no declared fields: they come from the select in openLines. dtsSCSuggest, in contrast,
    // is filled row by row from a computed step and so needs its fields created here.
    dtsAutoPlan = new DataSet(this);
    dtsSCSuggest = new DataSet(this);
    dtsSCSuggest->addField(QStringLiteral("WorkDate"), FieldKind::Date);
    for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "Model", "BaseUnit"})
        dtsSCSuggest->addField(QLatin1String(f), FieldKind::Text, 100);
    dtsSCSuggest->addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 4);
    dtsSCSuggest->createDataSet();

    auto* v = new QVBoxLayout(this);
    // The pages are addressed by fixed index: 0 order lines, 1 suggestions, 2 confirmation. Adding
    // a page before the last would shift the numbers that the button handlers use.
    PageCntrol1 = new QStackedWidget(this);
    PageCntrol1->setObjectName(QStringLiteral("PageCntrol1"));
    v->addWidget(PageCntrol1);

    // Page 1: the open order lines.
    auto* p1 = new QWidget(PageCntrol1);
    p1->setObjectName(QStringLiteral("tbsSelectOrder"));
    auto* v1 = new QVBoxLayout(p1);
    auto* t1 = new QLabel(QStringLiteral("选择销售订单"), p1);
    t1->setObjectName(QStringLiteral("lblSelectOrder"));
    v1->addWidget(t1);
    // SerialNo and GoodsNo are loaded but not shown; TickedLines needs them to identify a line, so
    // they must stay in the select.
    dbgAutoPlan = NewGrid(p1, "dbgAutoPlan", dtsAutoPlan,
                          {TickCol(), DateCol("OrderDate", "开单日期"), DateCol("DeliveryDate", "送货日期"),
                           Col("OrderNo", "单据编号", 130), Col("GoodsCode", "商品编号", 100), Col("GoodsName", "商品名称", 150),
                           Col("Model", "规格", 80), Col("BaseUnit", "单位", 50), Col("Quantity", "订货量", 80, true)});
    // The pointer need not be kept: the toggler makes itself a child of the grid and is deleted
    // with it.
    new TickToggler(dbgAutoPlan, dtsAutoPlan);
    v1->addWidget(dbgAutoPlan, 1);
    auto* b1 = new QHBoxLayout;
    suiChkIsSave = new QCheckBox(QStringLiteral("考虑安全库存"), p1);
    suiChkIsSave->setObjectName(QStringLiteral("suiChkIsSave"));
    spbtSelectAll = NewButton(p1, "spbtSelectAll", QStringLiteral("全  选"));
    spbtClear = NewButton(p1, "spbtClear", QStringLiteral("全 清"));
    suiBtNext = NewButton(p1, "suiBtNext", QStringLiteral("下一步"));
    suiBtCancel = NewButton(p1, "suiBtCancel", QStringLiteral("取消"));
    b1->addWidget(suiChkIsSave);
    b1->addStretch(1);
    for (QPushButton* b : {spbtSelectAll, spbtClear, suiBtNext, suiBtCancel})
        b1->addWidget(b);
    v1->addLayout(b1);
    PageCntrol1->addWidget(p1);

    // Page 2: the suggestions.
    auto* p2 = new QWidget(PageCntrol1);
    p2->setObjectName(QStringLiteral("tbsSuggest"));
    auto* v2 = new QVBoxLayout(p2);
    auto* t2 = new QLabel(QStringLiteral("新增生产建议"), p2);
    t2->setObjectName(QStringLiteral("lblSuggest"));
    v2->addWidget(t2);
    dbgSCSuggest = NewGrid(p2, "dbgSCSuggest", dtsSCSuggest,
                           {DateCol("WorkDate", "需求日期"), Col("GoodsCode", "商品编号", 100), Col("GoodsName", "商品名称", 150),
                            Col("Model", "规格", 80), Col("BaseUnit", "单位", 50), Col("Quantity", "数量", 80, true)});
    v2->addWidget(dbgSCSuggest, 1);
    auto* b2 = new QHBoxLayout;
    suiButton3 = NewButton(p2, "suiButton3", QStringLiteral("整合查询"));
    suibtPre = NewButton(p2, "suibtPre", QStringLiteral("上一步"));
    suiBtMrpNext = NewButton(p2, "suiBtMrpNext", QStringLiteral("下一步"));
    suibtMrpCancel = NewButton(p2, "suibtMrpCancel", QStringLiteral("取消"));
    b2->addWidget(suiButton3);
    b2->addStretch(1);
    for (QPushButton* b : {suibtPre, suiBtMrpNext, suibtMrpCancel})
        b2->addWidget(b);
    v2->addLayout(b2);
    PageCntrol1->addWidget(p2);

    // Page 3: the confirmation.
    auto* p3 = new QWidget(PageCntrol1);
    p3->setObjectName(QStringLiteral("tbsConfirm"));
    auto* v3 = new QVBoxLayout(p3);
    int n = 0;
    for (const char* text : {"销售订单整合确认：", "1、整合后自动生成主生产计划单，开始计划生产。",
                             "2、整合后销售订单将标记已整合，并不可以再整合。",
                             "3、整合后的商品可以在“需求整和查询”中查询其推算库存情况与明细数据。"}) {
        auto* l = new QLabel(QString::fromUtf8(text), p3);
        // n is raised before use, so the heading becomes lblConfirm1 and the three notes
        // lblConfirm2 to lblConfirm4.
        l->setObjectName(QStringLiteral("lblConfirm%1").arg(++n));
        l->setWordWrap(true);
        v3->addWidget(l);
    }
    v3->addStretch(1);
    auto* b3 = new QHBoxLayout;
    suiButton1 = NewButton(p3, "suiButton1", QStringLiteral("确  认"));
    suiButton4 = NewButton(p3, "suiButton4", QStringLiteral("上一步"));
    suiButton5 = NewButton(p3, "suiButton5", QStringLiteral("取消"));
    b3->addStretch(1);
    for (QPushButton* b : {suiButton1, suiButton4, suiButton5})
        b3->addWidget(b);
    v3->addLayout(b3);
    PageCntrol1->addWidget(p3);
    resize(1080, 520);

    connect(spbtSelectAll, &QPushButton::clicked, this, &TfrmSCSOmrpBala::spbtSelectAllClick);
    connect(spbtClear, &QPushButton::clicked, this, &TfrmSCSOmrpBala::spbtClearClick);
    connect(suiBtNext, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiBtNextClick);
    connect(suibtPre, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suibtPreClick);
    connect(suiBtMrpNext, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiBtMrpNextClick);
    connect(suiButton3, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiButton3Click);
    connect(suiButton4, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiButton4Click);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiButton1Click);
    // The Cancel buttons of all three pages share one handler, since a run may already have been
    // written whichever page is showing.
    for (QPushButton* b : {suiBtCancel, suibtMrpCancel, suiButton5})
        connect(b, &QPushButton::clicked, this, &TfrmSCSOmrpBala::suiBtCancelClick);
}

// Also covers a window closed without its Cancel button. A DbError is swallowed because an
// exception leaving a destructor would end the program. After a confirmation or a successful
// cancel runId_ is 0, so the finished run's id is not passed again.
TfrmSCSOmrpBala::~TfrmSCSOmrpBala()
{
    // A run left unconfirmed is of no use to anyone.
    try {
        DiscardDemandRun(CurrentSession().db, runId_);
    } catch (const DbError&) {
    }
}

// Loads the lines on the first show only; a later show event would otherwise throw away the ticks
// and return the clerk to the first page.
void TfrmSCSOmrpBala::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    openLines();
    PageCntrol1->setCurrentIndex(0);
}

// Loads the lines with all ticks off, replacing what was there. If the query fails the message is
// shown and the window stays open; SetTicks and TickedLines both check for an inactive set.
void TfrmSCSOmrpBala::openLines()
{
    try {
        // The date range is meant to leave nothing out: it runs from 1899 to 3650 days, about ten
        // years, past the database server's present time. The casts drop the time of day for the
        // date columns.
        dtsAutoPlan->open(CurrentSession().db,
                          QStringLiteral("select false as btSelect, cast(OrderDate as date) as OrderDate, "
                                         "cast(DeliveryDate as date) as DeliveryDate, OrderNo, SerialNo, GoodsNo, GoodsCode, "
                                         "GoodsName, Model, BaseUnit, Quantity "
                                         "from P_AutoCreatePlan(cast(? as timestamp), localtimestamp + interval '3650 days', '', '')"),
                          {QDateTime(QDate(1899, 1, 1), QTime(0, 0))});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmSCSOmrpBala::setAllTicks(bool on)
{
    SetTicks(dtsAutoPlan, on);
}

void TfrmSCSOmrpBala::spbtSelectAllClick()
{
    setAllTicks(true);
}

void TfrmSCSOmrpBala::spbtClearClick()
{
    setAllTicks(false);
}

namespace {

// Splits the lines by tick, keyed by order number, serial number and goods number: of five lines
// with two ticked, ticked gains two keys and unticked three. Pass null when the rest is not
// wanted. It reads by row index, so the current record does not move.
void TickedLines(DataSet* ds, QList<SalesLineKey>& ticked, QList<SalesLineKey>* unticked)
{
    if (!ds->isActive())
        return;
    const int sel = ds->fieldIndex(QStringLiteral("btSelect"));
    const int order = ds->fieldIndex(QStringLiteral("OrderNo"));
    const int serial = ds->fieldIndex(QStringLiteral("SerialNo"));
    const int goods = ds->fieldIndex(QStringLiteral("GoodsNo"));
    for (int r = 0; r < ds->recordCount(); ++r) {
        const SalesLineKey key{ds->valueAt(r, order).toString(), ds->valueAt(r, serial).toInt(), ds->valueAt(r, goods).toString()};
        if (ds->valueAt(r, sel).toBool())
            ticked << key;
        else if (unticked)
            *unticked << key;
    }
}

} // namespace

// Turns the ticks into a demand balance and shows its suggestions on the second page. Both the
// ticked and the unticked lines are handed over, together with the safety-stock choice and
// openingDate.
void TfrmSCSOmrpBala::suiBtNextClick()
{
    dtsAutoPlan->checkBrowseMode();
    QList<SalesLineKey> ticked, unticked;
    TickedLines(dtsAutoPlan, ticked, &unticked);
    // Computed, not written: the run's rows are written when they are read.
    DemandStep step = BuildDemandBalance(CurrentSession(), ticked, unticked, suiChkIsSave->isChecked(), openingDate);
    // The result is still in a local here, so a failure keeps the clerk on the first page with the
    // former step_ and suggestions intact.
    if (!step.ok) {
        ShowErrorBox(step.text);
        return;
    }
    step_ = std::move(step);
    // Must be reset together with step_: rows written for an earlier step no longer match the one
    // shown, so the next projection has to write them again.
    runWritten_ = false;
    dtsSCSuggest->close();
    dtsSCSuggest->createDataSet();
    {
        FieldSignalHold hold(*dtsSCSuggest);
        for (const DemandSuggestion& s : std::as_const(step_.suggestions)) {
            dtsSCSuggest->append();
            // The field is a plain date, so the time of day is dropped.
            dtsSCSuggest->setValue(QStringLiteral("WorkDate"), s.workDate.date());
            dtsSCSuggest->setValue(QStringLiteral("GoodsNo"), s.goodsNo);
            dtsSCSuggest->setValue(QStringLiteral("GoodsCode"), s.goodsCode);
            dtsSCSuggest->setValue(QStringLiteral("GoodsName"), s.goodsName);
            dtsSCSuggest->setValue(QStringLiteral("Model"), s.model);
            dtsSCSuggest->setValue(QStringLiteral("BaseUnit"), s.unit);
            dtsSCSuggest->setValue(QStringLiteral("Quantity"), QVariant::fromValue(s.quantity));
            dtsSCSuggest->post();
        }
    }
    dtsSCSuggest->first();
    PageCntrol1->setCurrentIndex(1);
}

// Goes back without discarding anything: ticks, step_ and runId_ stay. Changed ticks take effect
// only when suiBtNextClick computes a new step.
void TfrmSCSOmrpBala::suibtPreClick()
{
    PageCntrol1->setCurrentIndex(0);
}

// Only turns the page; the plans are not made until suiButton1Click confirms.
void TfrmSCSOmrpBala::suiBtMrpNextClick()
{
    PageCntrol1->setCurrentIndex(2);
}

void TfrmSCSOmrpBala::suiButton4Click()
{
    PageCntrol1->setCurrentIndex(1);
}

// Opens the projection for the current suggestion. The run is written on the first press after
// each computed step and reused afterwards: looking at three goods in a row writes once, while
// going back and pressing next makes the following press write again.
void TfrmSCSOmrpBala::suiButton3Click()
{
    if (dtsSCSuggest->isEmpty() || dtsSCSuggest->recNo() < 0)
        return;
    if (!runWritten_) {
        // The projection reads the run's rows: those of the step shown, written now.
        const DemandRun run = WriteDemandRun(CurrentSession(), runId_, step_.basis);
        if (!run.ok) {
            ShowErrorBox(run.text);
            return;
        }
        runId_ = run.runId;
        runWritten_ = true;
    }
    TfrmQrySCRequery query(this);
    // These members must be set before ShowModal, because the window queries by itself on its
    // first show once blnClick is 1.
    query.intIsZhenghe = 0;
    query.runId = runId_;
    query.suiEdtGoodsCode->setText(dtsSCSuggest->value(QStringLiteral("GoodsCode")).toString());
    query.blnClick = 1;
    ShowModal(&query);
}

// Hands over step_ as well as the run id, because the run's rows exist only if the projection was
// opened. An empty return text means success; otherwise the message is shown and the window stays
// open for another try.
void TfrmSCSOmrpBala::suiButton1Click()
{
    const QString failure = ConfirmDemandIntegration(CurrentSession(), runId_, step_);
    if (!failure.isEmpty()) {
        ShowErrorBox(failure);
        return;
    }
    // Cleared so that the destructor does not discard the run that has just been confirmed.
    runId_ = 0;
    ShowInfoBox(MwT("整合") + MwT("成功") + QStringLiteral("！"));
    accept();
}

// Discards the written run and closes the window even if that fails. runId_ is cleared only after
// a successful discard, so after a DbError the destructor tries once more.
void TfrmSCSOmrpBala::suiBtCancelClick()
{
    try {
        DiscardDemandRun(CurrentSession().db, runId_);
        runId_ = 0;
    } catch (const DbError&) {
    }
    reject();
}

// ============================================================== MRP run

TfrmMRPCalculate::TfrmMRPCalculate(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmMRPCalculate"), parent)
{
    setWindowTitle(QStringLiteral("MRP运算"));
    dtsMrpCalculate = new DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("MRP运算单号："), this));
    edtMrpOrder = new QLineEdit(this);
    edtMrpOrder->setObjectName(QStringLiteral("edtMrpOrder"));
    // Display only: showNextNumber puts a preview here, and a finished run replaces it with its
    // real number.
    edtMrpOrder->setReadOnly(true);
    top->addWidget(edtMrpOrder);
    chkIsSafe = new QCheckBox(QStringLiteral("考虑安全库存"), this);
    chkIsSafe->setObjectName(QStringLiteral("chkIsSafe"));
    chkIsLose = new QCheckBox(QStringLiteral("考虑损耗率"), this);
    chkIsLose->setObjectName(QStringLiteral("chkIsLose"));
    top->addWidget(chkIsSafe);
    top->addWidget(chkIsLose);
    top->addStretch(1);
    v->addLayout(top);
    dbgMrpCalculate = NewGrid(this, "dbgMrpCalculate", dtsMrpCalculate,
                              {TickCol(), DateCol("PlanDate", "计划日期"), DateCol("FinishDate", "需求日期"),
                               Col("OrderNo", "单据编号", 130), Col("GoodsCode", "商品编号", 100),
                               Col("GoodsName", "商品名称", 150), Col("Model", "规格", 80), Col("BaseUnit", "单位", 50),
                               Col("Quantity", "数量", 80, true)});
    new TickToggler(dbgMrpCalculate, dtsMrpCalculate);
    v->addWidget(dbgMrpCalculate, 1);
    auto* b = new QHBoxLayout;
    spbtSelectAll = NewButton(this, "spbtSelectAll", QStringLiteral("全  选"));
    spbtClear = NewButton(this, "spbtClear", QStringLiteral("全 清"));
    suiButton1 = NewButton(this, "suiButton1", QStringLiteral("运  算"));
    suiButton2 = NewButton(this, "suiButton2", QStringLiteral("取  消"));
    b->addStretch(1);
    for (QPushButton* p : {spbtSelectAll, spbtClear, suiButton1, suiButton2})
        b->addWidget(p);
    v->addLayout(b);
    resize(960, 480);
    connect(spbtSelectAll, &QPushButton::clicked, this, &TfrmMRPCalculate::spbtSelectAllClick);
    connect(spbtClear, &QPushButton::clicked, this, &TfrmMRPCalculate::spbtClearClick);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmMRPCalculate::suiButton1Click);
    // Goes straight to reject, as this window writes nothing before the run itself and has nothing
    // to discard.
    connect(suiButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// The list and the number are loaded on the first show only, so showing the window again keeps the
// clerk's ticks.
void TfrmMRPCalculate::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    openPlans();
    showNextNumber();
}

// Only a preview: the number is not passed to CreateMrpRun, which reports the one it used in
// runNo. If drawing it fails with a DbError the field is left blank and no message appears, so the
// window remains usable.
void TfrmMRPCalculate::showNextNumber()
{
    QString next;
    try {
        NewBillNo(QStringLiteral("MrpCal"), 0, next);
    } catch (const DbError&) {
    }
    edtMrpOrder->setText(next);
}

// Called on first show and again after a run is made or found taken; reloading replaces the
// clerk's ticks.
void TfrmMRPCalculate::openPlans()
{
    try {
        // btSelect comes from the database function here, unlike the wizard's constant false, so
        // the function decides which plans start out ticked.
        dtsMrpCalculate->open(CurrentSession().db,
                              QStringLiteral("select btSelect, cast(PlanDate as date) as PlanDate, cast(FinishDate as date) as "
                                             "FinishDate, OrderNo, GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity "
                                             "from P_MrpPlanORder()"));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmMRPCalculate::spbtSelectAllClick()
{
    SetTicks(dtsMrpCalculate, true);
}

void TfrmMRPCalculate::spbtClearClick()
{
    SetTicks(dtsMrpCalculate, false);
}

// Collects the order numbers of the ticked plans and starts one run over them with the two
// options. A missing or empty list ends it silently, but a list without ticks is still passed on.
// The window stays open afterwards.
void TfrmMRPCalculate::suiButton1Click()
{
    if (!dtsMrpCalculate->isActive() || dtsMrpCalculate->isEmpty())
        return;
    dtsMrpCalculate->checkBrowseMode();
    QStringList plans;
    const int sel = dtsMrpCalculate->fieldIndex(QStringLiteral("btSelect"));
    const int no = dtsMrpCalculate->fieldIndex(QStringLiteral("OrderNo"));
    for (int r = 0; r < dtsMrpCalculate->recordCount(); ++r)
        if (dtsMrpCalculate->valueAt(r, sel).toBool())
            plans << dtsMrpCalculate->valueAt(r, no).toString();
    const MrpRunResult run = CreateMrpRun(CurrentSession(), plans, chkIsSafe->isChecked(), chkIsLose->isChecked());
    // Tested before ok because it needs its own answer: a notice and a fresh list. Any other
    // failure shows an error and leaves list and ticks as they are, so the clerk can try again.
    if (run.taken) {
        ShowInfoBox(run.text);
        // The list offered what another run has taken since: show what is still open, and
        // the number the next run would draw (the one shown went to the other run).
        openPlans();
        showNextNumber();
        return;
    }
    if (!run.ok) {
        ShowErrorBox(run.text);
        return;
    }
    // Shows the number the run really got. showNextNumber is not called on this path, as it would
    // overwrite that number before the clerk could read it.
    edtMrpOrder->setText(run.runNo);
    // What the run took is no longer offered.
    openPlans();
}

// Ties each class name to a function that builds the window, so this must run before one of them
// is requested by name. The owner becomes the parent widget; the integer argument is ignored by
// all three.
void InstallMrpWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmSCSOmrpBala"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmSCSOmrpBala(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmQrySCRequery"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmQrySCRequery(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmMRPCalculate"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmMRPCalculate(owner); });
}
