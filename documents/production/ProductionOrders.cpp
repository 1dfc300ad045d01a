/*
 * Runs the entry windows of two production documents, a header-only plan and an order whose lines
 * are materials, on a shared header that resolves the finished goods. A change to the header's
 * goods name or quantity arrives in masterChanged, which hands it to SelectGoods or
 * QuantityChanged; the order then refills or rescales its lines. Code that writes several header
 * fields at once holds the field signals first, or each write would start that chain again. The
 * order's dblMasterOldQty has to follow every refill and rescale, because the next rescale starts
 * from it. Saving, deleting and posting are passed to the base window's document calls, whose
 * answer becomes errorText.
 */
#include "ProductionOrders.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DocumentLookups.h"
#include "FindOrPick.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "PriceStock.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "posting/ProductionPostings.h"
#include "posting/StockPostings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QToolBar>
#include <utility>

namespace {

// The literals in this unit are UTF-8 Chinese and serve as the lookup text for the translation.
// RefusalFocus searches refusals for words put through this same function, so it compares in the
// language on display.
QString ProdT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The goods edit writes its text once the operator has finished typing (a tag that no
// lookup claims), so the goods is looked up once and not on every key.
constexpr int kProductionGoodsTag = 90;

// A closed or empty data set, or one without the field, gives a default Decimal instead of an
// error, so callers need no checks of their own.
Decimal ProdDecimal(const DataSet& ds, const char* field)
{
    if (!ds.isActive() || ds.isEmpty() || !ds.hasField(QLatin1String(field)))
        return {};
    return Decimal::fromVariant(ds.value(QLatin1String(field)));
}

// A widget placed in a QToolBar is shown and hidden through its action; hiding the button itself
// would not last. So the action that carries the button is searched for, and a button that is not
// in the bar changes nothing.
void ProdHideToolButton(QToolBar* bar, QWidget* button)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == button)
            a->setVisible(false);
}

// The counterpart of ProdHideToolButton, used by the order for the two spare buttons it gives a
// meaning to.
void ProdShowToolButton(QToolBar* bar, QWidget* button)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == button)
            a->setVisible(true);
}

} // namespace

// ---------------------------------------------------------------- the shared header

TfrmProductionHeaderBill::TfrmProductionHeaderBill(const QString& moduleNo, QWidget* parent)
    : TfrmRootOrderBill(moduleNo, parent)
{
    setDocumentKind(moduleNo);
    // Plans and orders are never reversed in red.
    ProdHideToolButton(suitbHead, suitbRed);
    // This sees each field change of the header, including those made by code. Code that must not
    // trigger a goods lookup or a rescale therefore takes a FieldSignalHold around its writes.
    connect(dtsMain, &DataSet::fieldChanged, this, &TfrmProductionHeaderBill::masterChanged);
}

// Builds the goods edit with its button and wires the Enter key. On Enter the line edit emits
// returnPressed before editingFinished. For a changed name the sequence is: goodsEnter_ is set,
// the binding writes the field, masterChanged calls SelectGoods, and the last handler moves the
// focus on if a goods was found.
void TfrmProductionHeaderBill::PlaceGoodsEdit(int row, int column, const QString& caption)
{
    auto* label = new QLabel(caption, pnlMainFields);
    label->setObjectName(QStringLiteral("lblGoodsName"));
    suidbGoodsName = NewHeaderEdit("suidbGoodsName");
    suidbGoodsName->setProperty(kLookupTagProperty, kProductionGoodsTag);
    label->setBuddy(suidbGoodsName);
    suitbGoodsName = NewLookupButton("suitbGoodsName", 0);
    suitbGoodsName->setText(QStringLiteral("......."));
    HeaderGrid()->addWidget(label, row, column);
    HeaderGrid()->addWidget(EditWithButton(suidbGoodsName, suitbGoodsName), row, column + 1);
    bindField(suidbGoodsName, QStringLiteral("GoodsName"));
    connect(suitbGoodsName, &QPushButton::clicked, this, &TfrmProductionHeaderBill::suitbGoodsNameClick);
    connect(suidbGoodsName, &QLineEdit::returnPressed, this, [this] {
        if (suidbGoodsName->isReadOnly())
            return;
        // Remembers that the typing is ending by Enter, for the editingFinished handler below,
        // which runs later in the same key press.
        goodsEnter_ = true;
        // Enter on an empty name opens the list (a changed one is looked up by its change,
        // when the typing ends just after); a product chosen is left as it is.
        if (suidbGoodsName->text() == dtsMain->value(QStringLiteral("GoodsName")).toString()
            && dtsMain->value(QStringLiteral("GoodsNo")).toString().isEmpty())
            suitbGoodsNameClick();
    });
    // Connected after the field's binding: the typed name has been looked up by then.
    connect(suidbGoodsName, &QLineEdit::editingFinished, this, [this] {
        // The exchange reads and clears the flag in one step, so one Enter moves the focus at most
        // once. Leaving the edit by Tab or the mouse also ends the typing but never set the flag,
        // and the focus then stays where the operator put it.
        if (!std::exchange(goodsEnter_, false))
            return;
        // The product is chosen: the clerk goes on to the next field.
        if (dtsMain->isActive() && !dtsMain->isEmpty() && !dtsMain->value(QStringLiteral("GoodsNo")).toString().isEmpty())
            MoveToNextHeaderField(suidbGoodsName);
    });
}

// Takes two grid cells, the label at column and the edit at column + 1, so callers must leave both
// free. The edit is returned for the caller to keep; pnlMainFields is its parent and deletes it.
QDateTimeEdit* TfrmProductionHeaderBill::AddHeaderDate(int row, int column, const QString& caption, const char* name,
                                                       const QString& field)
{
    auto* label = new QLabel(caption, pnlMainFields);
    // The two-letter prefix of the name is replaced: "dbFinishDate" gives a label named
    // "lblFinishDate".
    label->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(2));
    auto* edit = new QDateTimeEdit(pnlMainFields);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    label->setBuddy(edit);
    HeaderGrid()->addWidget(label, row, column);
    HeaderGrid()->addWidget(edit, row, column + 1);
    bindField(edit, field);
    return edit;
}

void TfrmProductionHeaderBill::masterChanged(int field)
{
    // A disabled save button means that the document is only being shown. Changes made then, or
    // under a signal hold, must not look up goods or touch the materials.
    if (dtsMain->fieldSignalsHeld() || !bSave->isEnabled())
        return;
    const QString name = dtsMain->fieldDef(field).name;
    if (name.compare(QLatin1String("GoodsName"), Qt::CaseInsensitive) == 0)
        SelectGoods(dtsMain->value(field).toString());
    else if (name.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        QuantityChanged();
}

void TfrmProductionHeaderBill::suitbGoodsNameClick()
{
    // The button stays clickable while a document is only shown, so the edit state is tested here.
    if (!bSave->isEnabled() || suidbGoodsName->isReadOnly())
        return;
    // The text comes from the edit, not from the field, so a name typed but not yet written to the
    // header counts too.
    SelectGoods(suidbGoodsName->text());
}

// Turns typed text into a goods in three steps: decide whether it is a code or a name, find or
// pick the goods, then write it to the header with the signals held. GoodsChosen runs last, when
// the header is complete, so that an override can rely on the new values.
void TfrmProductionHeaderBill::SelectGoods(const QString& text)
{
    if (selecting_ || !dtsMain->isActive() || dtsMain->isEmpty())
        return;
    // The picker may take the focus from the goods edit, which ends the typing, writes the name
    // and leads back here through masterChanged. The flag stops that second lookup, and the
    // rollback resets it on every way out.
    const QScopedValueRollback<bool> busy(selecting_, true);
    DataSet goods;
    // A code typed as it stands is that goods; a name is matched exactly, else the picker
    // opens on the goods whose name or code contains the text.
    const QString condition = QStringLiteral("coalesce(a.CombineFlag,0)=1");
    // Only a code that fits exactly one goods counts, with case and outer blanks ignored: " ab1 "
    // finds "AB1". If two codes differ only in case the count is 2 and the text is treated as a
    // name. Blank text skips the query and goes on as a name. A null CombineFlag reads as 0, so
    // such goods are left out.
    const bool byCode = !text.trimmed().isEmpty()
                        && ScalarQuery(CurrentSession().db,
                                       QStringLiteral("select count(*) from JBGoods a where lower(a.GoodsCode) = lower(?) "
                                                      "and ") + condition,
                                       {text.trimmed()})
                                   .toInt()
                               == 1;
    const bool found = FindOrPickGoods(byCode ? QStringLiteral("GoodsCode") : QStringLiteral("GoodsName"),
                                       byCode ? text.trimmed() : text, condition, goods);
    QString goodsNo;
    {
        // Without the hold, writing GoodsName would start another lookup and writing Quantity
        // would rescale lines that belong to the previous goods. The block ends before
        // GoodsChosen, so the hold does not cover that call.
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        if (found) {
            goodsNo = goods.value(QStringLiteral("GoodsNo")).toString();
            // Columns that the document's header does not have are passed over, which lets plan
            // and order share this list.
            for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "BaseUnit", "Model"})
                if (dtsMain->hasField(QLatin1String(f)))
                    dtsMain->setValue(QLatin1String(f), goods.value(QLatin1String(f)));
            dtsMain->setValue(QStringLiteral("CKPrice"),
                              GetGoodsPrice(CurrentSession().db, QString(), goodsNo, gpCostPrice).toVariant());
        } else {
            // GoodsNo becomes null rather than keeping the former goods under an emptied name. It
            // then reads as an empty string, which is what makes the next Enter on the unchanged
            // name open the list.
            dtsMain->setValue(QStringLiteral("GoodsNo"), QVariant());
            dtsMain->setValue(QStringLiteral("CKPrice"), QVariant());
            for (const char* f : {"GoodsCode", "GoodsName", "BaseUnit", "Model"})
                if (dtsMain->hasField(QLatin1String(f)))
                    dtsMain->setValue(QLatin1String(f), QString());
        }
        // Set whether or not a goods was found. The order's GoodsChosen relies on this 1 when it
        // fills the materials for a single piece.
        dtsMain->setValue(QStringLiteral("Quantity"), 1);
    }
    GoodsChosen(goodsNo);
    // The fields were written with their signals held, so the header edits are loaded again here.
    loadControls();
}

// An empty errorText on return means the document may be saved. Otherwise the wording of the
// refusal decides which edit RefuseBill is given to correct.
void TfrmProductionHeaderBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    if (!kind_)
        return;
    const QString refusal = DocumentSaveRefusal(*kind_, master, detail);
    if (!refusal.isEmpty())
        RefuseBill(refusal, RefusalFocus(refusal), errorText);
}

// The fallback for both documents: a refusal that mentions the goods leads to the goods edit, and
// anything else to the quantity. Overrides test their own fields first and end by calling this.
QWidget* TfrmProductionHeaderBill::RefusalFocus(const QString& refusal) const
{
    if (refusal.contains(ProdT("商品")))
        return suidbGoodsName;
    return suidbQuantity;
}

void TfrmProductionHeaderBill::SaveBill(int, QString& errorText) { errorText = SaveDocument(); }

void TfrmProductionHeaderBill::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

// The data sets passed in are not read; PostDocument gets only the action, and the text it returns
// is the caller's errorText.
void TfrmProductionHeaderBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

// Not offered; should it run, the engine refuses plans and orders in its own words.
void TfrmProductionHeaderBill::RedBill(DataSet&, DataSet&, QString& errorText) { errorText = PostDocument(PostingAction::Red); }

void TfrmProductionHeaderBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

void TfrmProductionHeaderBill::bQueryExecute() { OpenPickedDocument(); }

void TfrmProductionHeaderBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // Comes after the base call so that the red reversal ends up disabled whatever the base class
    // set.
    bRed->setEnabled(false);
}

// ---------------------------------------------------------------- the plan

TfrmSCMPlan::TfrmSCMPlan(QWidget* parent) : TfrmProductionHeaderBill(QStringLiteral("frmSCMPlan"), parent)
{
    setWindowTitle(QStringLiteral("主生产计划单"));
    lblTitle->setText(QStringLiteral("主生产计划单"));
    PlaceGoodsEdit(0, 0, QStringLiteral("商品名称"));
    suidbModel = AddHeaderEdit(0, 2, QStringLiteral("型号规格"), "suidbModel", QStringLiteral("Model"));
    suidbBaseUnit = AddHeaderEdit(0, 4, QStringLiteral("单位"), "suidbBaseUnit", QStringLiteral("BaseUnit"));
    suidbQuantity = AddHeaderEdit(1, 0, QStringLiteral("计划生产数"), "suidbQuantity", QStringLiteral("Quantity"));
    dbFinishDate = AddHeaderDate(1, 2, QStringLiteral("计划完工日期"), "dbFinishDate", QStringLiteral("FinishDate"));
    suidbSaleOrder = AddHeaderEdit(1, 4, QStringLiteral("销售订单"), "suidbSaleOrder", QStringLiteral("SaleORder"));
    auto* manu = AddHeaderEdit(2, 0, QStringLiteral("已加工数"), "suidbManuQuantity", QStringLiteral("ManuQuantity"));
    chkStopFlag = new QCheckBox(QStringLiteral("终止计划"), pnlMainFields);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    HeaderGrid()->addWidget(chkStopFlag, 2, 3);
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
    suidbMemo = AddHeaderEdit(3, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 5);
    for (QLineEdit* e : {suidbModel, suidbBaseUnit, suidbSaleOrder, manu})
        e->setProperty("stamp", true);
    for (QLineEdit* e : {suidbQuantity, manu})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A plan has no lines and nothing to export.
    pnlDetail->hide();
    pnlSum->hide();
    // The header keeps its place at the top; the room below it stays empty.
    if (auto* root = qobject_cast<QBoxLayout*>(layout())) {
        // The stretch is inserted at the index of the bottom panel and pushes that panel one place
        // down, so it fills the room of the hidden line panel. indexOf gives -1 when the panel is
        // not directly in this layout, and then nothing is inserted.
        const int bottom = root->indexOf(pnlBottom);
        if (bottom >= 0)
            root->insertStretch(bottom, 1);
    }
    ProdHideToolButton(suitbHead, suitbExcel);
    ProdHideToolButton(suitbHead, suitbDeleteLine);
}

// The base sets the tool bar for the given kind first; the line grid is then locked for every
// kind, so entering edit mode cannot open it.
void TfrmSCMPlan::SetsuiToolar(int kind)
{
    TfrmProductionHeaderBill::SetsuiToolar(kind);
    dsDetail->setReadOnly(true);
    dbgDetail->setReadOnly(true);
    bDeleteLine->setEnabled(false);
}

// The plan's own two dates are tested before the shared fallback, which would send a date refusal
// to the quantity edit.
QWidget* TfrmSCMPlan::RefusalFocus(const QString& refusal) const
{
    if (refusal.contains(ProdT("计划完工日期")))
        return dbFinishDate;
    if (refusal.contains(ProdT("开单日期")))
        return dbOrderDate;
    return TfrmProductionHeaderBill::RefusalFocus(refusal);
}

// ---------------------------------------------------------------- the manufacturing order

TfrmSCManuOrder::TfrmSCManuOrder(QWidget* parent) : TfrmProductionHeaderBill(QStringLiteral("frmSCManuOrder"), parent)
{
    setWindowTitle(QStringLiteral("加工单"));
    lblTitle->setText(QStringLiteral("加工单"));
    suidbDepartment = AddHeaderEdit(0, 0, QStringLiteral("部门车间"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbEmployee = AddHeaderEdit(0, 2, QStringLiteral("生产工人"), "suidbEmployee", QStringLiteral("EmployeeName"),
                                  DocumentLookups::Employee, "btEmployee", &btEmployee);
    suidbPlanNo = AddHeaderEdit(0, 4, QStringLiteral("主生产计划"), "suidbPlanNo", QStringLiteral("MPlanOrderNo"));
    PlaceGoodsEdit(1, 0, QStringLiteral("商品名称"));
    suidbGoodsCode = AddHeaderEdit(1, 2, QStringLiteral("商品编号"), "suidbGoodsCode", QStringLiteral("GoodsCode"));
    suidbModel = AddHeaderEdit(1, 4, QStringLiteral("型号规格"), "suidbModel", QStringLiteral("Model"));
    suidbBaseUnit = AddHeaderEdit(2, 0, QStringLiteral("单位"), "suidbBaseUnit", QStringLiteral("BaseUnit"));
    suidbQuantity = AddHeaderEdit(2, 2, QStringLiteral("生产数量"), "suidbQuantity", QStringLiteral("Quantity"));
    suidbInStoreQty = AddHeaderEdit(2, 4, QStringLiteral("已入库数"), "suidbInStoreQty", QStringLiteral("InStoreQty"));
    dbBeginDate = AddHeaderDate(3, 0, QStringLiteral("开工日期"), "dbBeginDate", QStringLiteral("BeginDate"));
    dbEndDate = AddHeaderDate(3, 2, QStringLiteral("完工日期"), "dbEndDate", QStringLiteral("EndDate"));
    chkInAllFlag = new QCheckBox(QStringLiteral("生产完工"), pnlMainFields);
    chkInAllFlag->setObjectName(QStringLiteral("chkInAllFlag"));
    chkInAllFlag->setProperty("stamp", true);
    // Display only: the order is completed through btAAClick, which checks the audit and asks
    // first, not by ticking this box.
    chkInAllFlag->setEnabled(false);
    HeaderGrid()->addWidget(chkInAllFlag, 3, 5);
    bindField(chkInAllFlag, QStringLiteral("InAllFlag"));
    suidbMemo = AddHeaderEdit(4, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 5);
    for (QLineEdit* e : {suidbPlanNo, suidbGoodsCode, suidbModel, suidbBaseUnit, suidbInStoreQty})
        e->setProperty("stamp", true);
    for (QLineEdit* e : {suidbQuantity, suidbInStoreQty})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // "完工" and "主生产计划" in the tool bar.
    bOtherA->setText(QStringLiteral("完工"));
    bOtherB->setText(QStringLiteral("主生产计划"));
    ProdShowToolButton(suitbHead, btAA);
    ProdShowToolButton(suitbHead, btBB);
    // btBBClick belongs to this class alone and has to be connected here, while btAAClick
    // overrides a method of the base window.
    connect(bOtherB, &TBrimAction::execute, this, &TfrmSCManuOrder::btBBClick);
}

void TfrmSCManuOrder::dtsMainAfterOpen()
{
    TfrmProductionHeaderBill::dtsMainAfterOpen();
    // The lines of an opened order already fit its stored quantity, so that is where scaling
    // starts. An order opened at 5 and changed to 8 is scaled from 5 to 8.
    dblMasterOldQty = ProdDecimal(*dtsMain, "Quantity");
    // Both commands are enabled in either state because their handlers test it: completing does
    // nothing during editing, and taking over a plan is refused outside it.
    bOtherA->setEnabled(true);
    bOtherB->setEnabled(true);
}

void TfrmSCManuOrder::dtsMainAfterInsert()
{
    TfrmProductionHeaderBill::dtsMainAfterInsert();
    // Work starts on the day the order is written; the end comes from the plan or the clerk.
    FieldSignalHold hold(*dtsMain);
    // The day comes from the server, so a wrong workstation clock does not matter, and its time is
    // set to midnight to keep a plain date.
    dtsMain->setValue(QStringLiteral("BeginDate"), QDateTime(GetServerTime().date(), QTime(0, 0)));
    dtsMain->setValue(QStringLiteral("InAllFlag"), 0);
    // A new order has no materials yet, so the quantity left over from the document shown before
    // must not remain as the starting point.
    dblMasterOldQty = Decimal();
}

// Replaces all lines by the goods' materials for the given quantity and adds blank lines below
// them. It does not touch dblMasterOldQty: each caller must set that to the same quantity
// afterwards.
void TfrmSCManuOrder::fillMaterials(const QString& goodsNo, const Decimal& quantity)
{
    {
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled controls(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ClearDataSet(*dtsDetail);
        intSeria = 0;
        FillComponents(CurrentSession().db, goodsNo, quantity, *dtsDetail);
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    // The sums and the record count are taken after the block, when the signal hold and the
    // disabled controls have been released and the lines are final.
    SetFooterSums();
    UpdateRecordCount();
}

void TfrmSCManuOrder::GoodsChosen(const QString& goodsNo)
{
    // No goods found: the lines stay as they are.
    if (goodsNo.isEmpty())
        return;
    // One piece, matching the Quantity of 1 that SelectGoods has just written. If a piece needs 2
    // of a material, its line starts at 2, and typing 10 as the quantity brings it to 20.
    fillMaterials(goodsNo, Decimal(1));
    dblMasterOldQty = Decimal(1);
}

// Rescales the existing lines instead of refilling them from the bill of materials, so materials
// the clerk added or removed stay that way.
void TfrmSCManuOrder::QuantityChanged()
{
    const Decimal quantity = ProdDecimal(*dtsMain, "Quantity");
    if (quantity.isZero()) {
        ShowInfoBox(ProductQuantityHint(quantity) + QStringLiteral("！"));
        suidbQuantity->setFocus();
    }
    {
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled controls(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ::ScaleComponents(*dtsDetail, dblMasterOldQty, quantity);
    }
    // Each change scales from the one before. With 2 of a material per piece, going from 1 to 3
    // and then to 6 gives 6 and then 12; if the old quantity stayed at 1, the second step would
    // multiply the 6 by six again.
    dblMasterOldQty = quantity;
    // Only the lines are shown again: the quantity is the edit being typed into, and
    // rewriting it ("3" shown as "3.0000") would put the next key behind it.
    SetFooterSums();
}

void TfrmSCManuOrder::SaveBill(int flag, QString& errorText)
{
    // The header's quantity is the quantity to make, not the sum of the materials, and
    // the order carries no cost value of its own.
    const QStringList footer = slstFieldNames;
    // The list is cut to its first entry for the duration of the save only. It is put back
    // afterwards whether or not errorText reports a refusal, and the footer is then summed again
    // with the full list.
    slstFieldNames = footer.mid(0, 1);
    if (dtsMain->isActive() && !dtsMain->isEmpty()) {
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        dtsMain->setValue(QStringLiteral("CKAmount"), 0);
    }
    TfrmProductionHeaderBill::SaveBill(flag, errorText);
    slstFieldNames = footer;
    SetFooterSums();
}

// Completes the shown order after checking, in this order, that it is not being edited, is audited
// and is not yet completed. These checks use the values on screen; FinishManuOrder decides on the
// stored ones.
void TfrmSCManuOrder::btAAClick()
{
    const QString number = shownOrderNo();
    if (number.isEmpty() || bSave->isEnabled())
        return;
    if (dtsMain->fieldByName(QStringLiteral("CheckFlag")).asInteger() != 1) {
        ShowInfoBox(ProdT("该单未审核"));
        return;
    }
    if (dtsMain->fieldByName(QStringLiteral("InAllFlag")).asInteger() == 1) {
        ShowInfoBox(ProdT("该单已完工，不需再完工"));
        return;
    }
    if (AskQuestionBox(ProdT("确实要做完工处理吗？")) != mrYes)
        return;
    // One conditional update: an order un-audited or completed meanwhile is refused.
    const QString refusal = FinishManuOrder(CurrentSession(), number);
    if (!refusal.isEmpty())
        ShowInfoBox(refusal);
    // The order is loaded again after a refusal too, because a refusal can mean that the stored
    // order no longer matches what is shown.
    strMTableIDValue = number;
    ReloadBill();
}

// Needs a document in editing, since the chosen plan is written straight into its header and
// replaces its lines.
void TfrmSCManuOrder::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoBox(ProdT("单据不在编辑状态"));
        return;
    }
    // Audited plans, not stopped, with something still to put into production.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    // Null counts as 0 in both columns. A plan for 100 with 40 already ordered is offered, with 60
    // still open; one with 100 ordered is not.
    condition.andAlso({QStringLiteral("a.Quantity > coalesce(a.ManuQuantity, 0) and coalesce(a.StopFlag, 0) = 0")});
    const QString no = PickDocument(QStringLiteral("frmSCMPlan"), this, condition);
    if (no.isEmpty())
        return;
    FillFromPlan(no);
}

// Only looks the plan up by number. That it is audited, not stopped and still open is ensured by
// the condition in btBBClick, so any other caller has to see to that itself. The left join still
// returns the plan when its goods record is missing, with the goods columns null.
bool TfrmSCManuOrder::FillFromPlan(const QString& planNo)
{
    QSqlQuery q = ExecQuery(CurrentSession().db,
                            QStringLiteral("select a.OrderNo, a.GoodsNo, g.GoodsName, g.GoodsCode, g.Model, g.BaseUnit, a.FinishDate, "
                                           "a.Quantity - coalesce(a.ManuQuantity, 0), g.CostPrice "
                                           "from SCMPlan a left join JBGoods g on g.GoodsNo = a.GoodsNo where a.OrderNo = ?"),
                            {planNo});
    // Returns before anything is written, so an unknown number leaves the header and the lines as
    // they were.
    if (!q.next())
        return false;
    const QString goodsNo = q.value(1).toString();
    const Decimal open = Decimal::fromVariant(q.value(7));
    {
        // Several of these writes would set off masterChanged: GoodsName would run SelectGoods,
        // which puts the quantity back to 1, and Quantity would rescale the old materials.
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        dtsMain->setValue(QStringLiteral("GoodsNo"), goodsNo);
        dtsMain->setValue(QStringLiteral("GoodsName"), q.value(2));
        dtsMain->setValue(QStringLiteral("GoodsCode"), q.value(3));
        dtsMain->setValue(QStringLiteral("Model"), q.value(4));
        dtsMain->setValue(QStringLiteral("BaseUnit"), q.value(5));
        dtsMain->setValue(QStringLiteral("EndDate"), q.value(6));
        dtsMain->setValue(QStringLiteral("Quantity"), open.toVariant());
        dtsMain->setValue(QStringLiteral("CKPrice"), q.value(8));
        dtsMain->setValue(QStringLiteral("MPlanOrderNo"), planNo);
    }
    fillMaterials(goodsNo, open);
    // The materials were filled at the open quantity directly, for example 60, not for one piece
    // and then scaled, so later changes must start from that number.
    dblMasterOldQty = open;
    loadControls();
    return true;
}

// The order of the tests matters, because a refusal may contain several of these words. The
// message that the start date is after the end date names both dates; it is tested as a whole
// first, or the start date test would catch it and send the clerk to the wrong edit.
QWidget* TfrmSCManuOrder::RefusalFocus(const QString& refusal) const
{
    if (refusal.contains(ProdT("部门车间")))
        return suidbDepartment;
    if (refusal.contains(ProdT("开工日期不能大于完工日期！")))
        return dbEndDate;
    if (refusal.contains(ProdT("开工日期")))
        return dbBeginDate;
    if (refusal.contains(ProdT("完工日期")))
        return dbEndDate;
    if (refusal.contains(ProdT("开单日期")))
        return dbOrderDate;
    return TfrmProductionHeaderBill::RefusalFocus(refusal);
}

// ---------------------------------------------------------------- registration

namespace {

// One factory per window class, with the class name as the key it is registered under. The window
// gets owner as its Qt parent, and the number handed over is stored in strMTableIDValue, the same
// member btAAClick sets before reloading.
template <class Window>
void ProductionRegister(const char* className)
{
    RegisterWindowFactory(QLatin1String(className), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new Window(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}

} // namespace

// Both windows can be created by class name only after this has run, so it has to be called before
// any command asks for them.
void InstallProductionOrderWindows()
{
    ProductionRegister<TfrmSCMPlan>("TfrmSCMPlan");
    ProductionRegister<TfrmSCManuOrder>("TfrmSCManuOrder");
}
