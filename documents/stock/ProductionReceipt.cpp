/*
 * Builds the production receipt window and keeps its header, material lines and cost in step.
 * Picking an order in btBBClick leads to FillFromManuOrder, which writes the goods and the open
 * quantity into the header and replaces the lines with the order's materials. A header quantity
 * changed afterwards goes through masterChanged to scaleLines, and each of these paths ends in
 * showCost. They share dblMasterOldQty, which has to hold the quantity the present lines stand
 * for, so it is set on opening, on filling and after scaling.
 */
#include "ProductionReceipt.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DocumentLookups.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "posting/StockPostings.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QString ReceiptT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// A closed or empty data set, or one without the field, gives a default Decimal, so callers need
// no test of their own before a document is loaded.
Decimal ReceiptDecimal(const DataSet& ds, const char* field)
{
    if (!ds.isActive() || ds.isEmpty() || !ds.hasField(QLatin1String(field)))
        return {};
    return Decimal::fromVariant(ds.value(QLatin1String(field)));
}

} // namespace

TfrmSCInStoreOrder::TfrmSCInStoreOrder(QWidget* parent) : TfrmStockBill(QStringLiteral("frmSCInStoreOrder"), parent)
{
    setWindowTitle(QStringLiteral("生产验收入库单"));
    lblTitle->setText(QStringLiteral("生产验收入库单"));
    // The base reads this in dtsMainAfterOpen, so it has to be set before a document is opened.
    maskCost_ = true;
    suidbStoreName = AddHeaderEdit(0, 0, QStringLiteral("验收仓库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");
    suidbDepartment = AddHeaderEdit(0, 2, QStringLiteral("部门车间"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(0, 4, QStringLiteral("生产工人"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Employee, "btCounterMan", &btCounterMan);
    suidbManuOrderNo = AddHeaderEdit(1, 0, QStringLiteral("生产单号"), "suidbManuOrderNo", QStringLiteral("ManuOrderNo"));
    suidbGoodsName = AddHeaderEdit(1, 2, QStringLiteral("商品名称"), "suidbGoodsName", QStringLiteral("GoodsName"));
    auto* model = AddHeaderEdit(1, 4, QStringLiteral("型号规格"), "suidbModel", QStringLiteral("Model"));
    auto* unit = AddHeaderEdit(2, 0, QStringLiteral("单位"), "suidbBaseUnit", QStringLiteral("BaseUnit"));
    suidbQuantity = AddHeaderEdit(2, 2, QStringLiteral("入库数量"), "suidbQuantity", QStringLiteral("Quantity"));
    auto* ordered = AddHeaderEdit(2, 4, QStringLiteral("生产数量"), "suidbManuQuantity", QStringLiteral("ManuQuantity"));
    suidbCKPrice = AddHeaderEdit(3, 0, QStringLiteral("成本价"), "suidbCKPrice", QStringLiteral("CKPrice"));
    suidbCKAmount = AddHeaderEdit(3, 2, QStringLiteral("成本金额"), "suidbCKAmount", QStringLiteral("CKAmount"));
    btBB = new QPushButton(QStringLiteral("选生产单"), pnlMainFields);
    btBB->setObjectName(QStringLiteral("btBB"));
    HeaderGrid()->addWidget(btBB, 3, 4);
    suidbMemo = AddHeaderEdit(4, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 5);
    // What the order and the materials give is shown, never typed.
    for (QLineEdit* e : {suidbManuOrderNo, suidbGoodsName, model, unit, ordered, suidbCKPrice, suidbCKAmount})
        e->setProperty("stamp", true);
    for (QLineEdit* e : {suidbQuantity, ordered, suidbCKPrice, suidbCKAmount})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(btBB, &QPushButton::clicked, this, &TfrmSCInStoreOrder::btBBClick);
    connect(dtsMain, &DataSet::fieldChanged, this, &TfrmSCInStoreOrder::masterChanged);
    // RefusalFocus walks the required fields in the order they are registered and stops at the
    // first empty one, so this order decides where the clerk lands after a refusal.
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
    RequireField(QStringLiteral("GoodsNo"), suidbGoodsName);
    RequireField(QStringLiteral("Quantity"), suidbQuantity);
    // Takes the focus when the required fields are filled and lines exist, but the save is refused
    // for another reason.
    otherRefusalFocus_ = suidbQuantity;
}

void TfrmSCInStoreOrder::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    // The stored lines already belong to the stored quantity. Without this, the first quantity
    // typed would scale them from the quantity of the document shown before.
    dblMasterOldQty = ReceiptDecimal(*dtsMain, "Quantity");
}

void TfrmSCInStoreOrder::masterChanged(int field)
{
    // Quantities written by the program under a FieldSignalHold, as in FillFromManuOrder, must not
    // scale the lines, nor may a change outside data entry.
    if (dtsMain->fieldSignalsHeld() || !bSave->isEnabled())
        return;
    if (dtsMain->fieldDef(field).name.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        scaleLines();
}

void TfrmSCInStoreOrder::scaleLines()
{
    const Decimal quantity = ReceiptDecimal(*dtsMain, "Quantity");
    if (quantity.isZero()) {
        ShowInfoBox(ProductQuantityHint(quantity) + QStringLiteral("！"));
        suidbQuantity->setFocus();
    }
    {
        // The hold keeps the line handlers from reacting to each scaled value. A line still being
        // edited is finished by checkBrowseMode before the lines are changed.
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled controls(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ::ScaleComponents(*dtsDetail, dblMasterOldQty, quantity);
    }
    // Has to follow the scaling, which needs the former value. Changing 10 to 4 and then to 5
    // scales from 10 to 4 and next from 4 to 5; without this step the second change would start
    // from 10 again.
    dblMasterOldQty = quantity;
    showCost();
}

void TfrmSCInStoreOrder::showCost() { ShowProductCost(suidbCKAmount, suidbCKPrice); }

void TfrmSCInStoreOrder::DetailValueChange(const QString& field)
{
    // The base writes the line's new CKAmount first, so the product cost is worked out from
    // current lines.
    TfrmStockBill::DetailValueChange(field);
    showCost();
}

void TfrmSCInStoreOrder::LinesAfterPost() { showCost(); }

void TfrmSCInStoreOrder::SaveBill(int flag, QString& errorText)
{
    // The header's quantity is the quantity received, not the sum of the material lines.
    const QStringList footer = slstFieldNames;
    // The footer's field list is changed only for the length of the base save and put back
    // afterwards, also when that save reports an error. An early return added in between would
    // lose the quantity's footer sum.
    slstFieldNames.removeAll(QStringLiteral("Quantity"));
    showCost();
    TfrmStockBill::SaveBill(flag, errorText);
    slstFieldNames = footer;
    SetFooterSums();
}

void TfrmSCInStoreOrder::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoBox(ReceiptT("单据不在编辑状态") + QStringLiteral("！"));
        return;
    }
    const QString workshop = dtsMain->value(QStringLiteral("DepartmentNo")).toString().trimmed();
    if (workshop.isEmpty()) {
        ShowInfoBox(ReceiptT("请选择") + QStringLiteral("【") + ReceiptT("部门车间") + QStringLiteral("】！"));
        suidbDepartment->setFocus();
        return;
    }
    // Completed, audited orders of the workshop.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    // A null InAllFlag counts as 0 and keeps the order out of the list. The workshop is bound as a
    // parameter, which is why it had to be chosen first.
    condition.andAlso({QStringLiteral("coalesce(a.InAllFlag, 0) = 1 and a.DepartmentNo = ?"), {workshop}});
    const QString no = PickDocument(QStringLiteral("frmSCManuOrder"), this, condition);
    if (no.isEmpty())
        return;
    // Filling from the same order again would replace every line and lose what the clerk has typed
    // since.
    if (dtsMain->value(QStringLiteral("ManuOrderNo")).toString().trimmed() == no) {
        ShowInfoBox(ReceiptT("该单已被选过") + QStringLiteral("！"));
        return;
    }
    FillFromManuOrder(no);
}

bool TfrmSCInStoreOrder::FillFromManuOrder(const QString& orderNo)
{
    const QSqlDatabase& db = CurrentSession().db;
    // Column 6 is the quantity still to receive: 100 ordered with 30 received gives 70, and nulls
    // count as 0. The inner join means that an order whose goods are not in JBGoods yields no row;
    // the method then returns false before it has changed anything.
    QSqlQuery h = ExecQuery(db,
                            QStringLiteral("select a.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, a.Quantity, "
                                           "coalesce(a.Quantity, 0) - coalesce(a.InStoreQty, 0) "
                                           "from SCManuOrder a join JBGoods g on g.GoodsNo = a.GoodsNo where a.OrderNo = ?"),
                            {orderNo});
    if (!h.next())
        return false;
    {
        // Without the hold, writing Quantity would reach scaleLines and scale the previous order's
        // lines.
        FieldSignalHold hold(*dtsMain);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        // The names match the select's columns by position, so both change together. The ordered
        // quantity goes to ManuQuantity and the open one to Quantity.
        const char* fields[] = {"GoodsNo", "GoodsCode", "GoodsName", "Model", "BaseUnit", "ManuQuantity", "Quantity"};
        for (int i = 0; i < 7; ++i)
            if (dtsMain->hasField(QLatin1String(fields[i])))
                dtsMain->setValue(QLatin1String(fields[i]), h.value(i));
        dtsMain->setValue(QStringLiteral("ManuOrderNo"), orderNo);
    }
    // The lines filled in below stand for the open quantity, so later scaling starts from it.
    dblMasterOldQty = Decimal::fromVariant(h.value(6));
    // An order without materials still returns true and leaves only blank lines.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select a.SerialNo, a.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, "
                                           "g.CostPrice, coalesce(a.TakeQuantity, 0) - coalesce(a.UsedQty, 0), "
                                           "a.TakeQuantity, a.UsedQty from SCManuOrderDetail a "
                                           "join JBGoods g on g.GoodsNo = a.GoodsNo where a.OrderNo = ? order by a.SerialNo"),
                            {orderNo});
    {
        FieldSignalHold hold(*dtsDetail);
        ControlsDisabled disabled(*dtsDetail);
        dtsDetail->checkBrowseMode();
        // A receipt serves one order: its lines replace every line.
        ClearDataSet(*dtsDetail);
        intSeria = 0;
        const char* fields[] = {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit"};
        while (q.next()) {
            dtsDetail->append();
            // The offset of one skips SerialNo in column 0, which goes to OrderSerialNo below.
            for (int i = 0; i < 6; ++i)
                if (dtsDetail->hasField(QLatin1String(fields[i])))
                    dtsDetail->setValue(QLatin1String(fields[i]), q.value(i + 1));
            const Decimal price = q.value(7).isNull() ? Decimal() : Decimal::fromVariant(q.value(7));
            // Issued less consumed: 50 issued with 20 used proposes 30.
            const Decimal quantity = Decimal::fromVariant(q.value(8));
            dtsDetail->setValue(QStringLiteral("CKPrice"), price.toVariant());
            dtsDetail->setValue(QStringLiteral("Quantity"), quantity.toVariant());
            // Written here because the line signals are held. A quantity of 3 at 1.234 gives
            // 3.702, stored as 3.70.
            dtsDetail->setValue(QStringLiteral("CKAmount"), (price * quantity).round(2).toVariant());
            dtsDetail->setValue(QStringLiteral("TakeQuantity"), q.value(9));
            dtsDetail->setValue(QStringLiteral("UsedQty"), q.value(10));
            // These two values lead back to the SCManuOrderDetail row the line was made from.
            dtsDetail->setValue(QStringLiteral("RelatedOrderNo"), orderNo);
            dtsDetail->setValue(QStringLiteral("OrderSerialNo"), q.value(0));
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    loadControls();
    SetFooterSums();
    UpdateRecordCount();
    // Comes last because it reads the finished lines and the new header quantity.
    showCost();
    return true;
}

void InstallProductionReceiptWindow()
{
    RegisterWindowFactory(QStringLiteral("TfrmSCInStoreOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmSCInStoreOrder(owner);
        // The number of the document to open can be set only once the constructor has run.
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
