#include "BuyReturnOrder.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "documents/PurchasingPostings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QString BuyReturnT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The header fields a return copies from its order, where both have them.
const char* const kBuyReturnHeaderCopy[] = {"SupplierNo", "SupplierName", "StoreNo", "StoreName", "DepartmentNo",
                                            "DepartmentName", "EmployeeNo", "EmployeeName", "Discount", "TaxRate"};

// The goods' descriptive columns a taken line shows.
const char* const kBuyReturnGoodsColumns[] = {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit",
                                              "BigUnit", "SmallUnitQty", "BigUnitQty", "ProduceArea", "ProduceName"};

} // namespace

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget* parent) : TfrmPurchaseOrderBill(QStringLiteral("frmBuyReturnOrder"), parent)
{
    setWindowTitle(QStringLiteral("采购退回单"));
    lblTitle->setText(QStringLiteral("采购退回单"));
    auto* caption = new QLabel(QStringLiteral("订单号"), pnlMainFields);
    suidbBuyOrder = new QLineEdit(pnlMainFields);
    suidbBuyOrder->setObjectName(QStringLiteral("suidbBuyOrder"));
    // The order comes from the picker, never typed.
    suidbBuyOrder->setProperty("stamp", true);
    caption->setBuddy(suidbBuyOrder);
    bt = new QPushButton(QStringLiteral("..."), pnlMainFields);
    bt->setObjectName(QStringLiteral("bt"));
    bt->setMaximumWidth(28);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(suidbBuyOrder);
    box->addWidget(bt);
    headerGrid()->addWidget(caption, 0, 6);
    headerGrid()->addLayout(box, 0, 7);
    bindField(suidbBuyOrder, QStringLiteral("ReturnOrderNo"));
    connect(bt, &QPushButton::clicked, this, [this] { btClick(); });
}

void TfrmBuyReturnOrder::btClick()
{
    if (toolbarKind() != 1 || intEdit != 1) {
        ShowErrorBox(BuyReturnT("单据不是新增单据，不能选单号"));
        return;
    }
    // Audited orders, neither stopped nor reversed nor red copies; finished ones too.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    condition.andAlso({QStringLiteral("OrderNo in (select OrderNo from JHOrder where coalesce(StopFlag, 0) = 0 "
                                      "and coalesce(RedFlag, 0) <> 1 and coalesce(HasRed, 0) <> 1)")});
    const QString supplier = dtsMain->fieldByName(QStringLiteral("SupplierNo")).asString().trimmed();
    const QString store = dtsMain->fieldByName(QStringLiteral("StoreNo")).asString().trimmed();
    if (!supplier.isEmpty())
        condition.andAlso({QStringLiteral("SupplierNo = ?"), {supplier}});
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    const QString no = PickDocument(QStringLiteral("frmBuyOrder"), this, condition);
    if (!no.isEmpty())
        TakeOrderLines(no);
}

void TfrmBuyReturnOrder::TakeOrderLines(const QString& orderNo)
{
    QSqlDatabase& db = DMFM->PADOConnetion1;
    QString headerSql;
    if (!GetModuleSQL(QStringLiteral("SQLJHOrder"), headerSql) || headerSql.isEmpty())
        return;
    DataSet order;
    order.open(db, ModuleStatementWhere(headerSql, QStringLiteral("a.OrderNo = ?")), {orderNo});
    if (!order.isEmpty()) {
        FieldSignalHold hold(*dtsMain);
        for (const char* f : kBuyReturnHeaderCopy)
            if (order.hasField(QLatin1String(f)))
                setMasterField(QLatin1String(f), order.value(QLatin1String(f)));
        setMasterField(QStringLiteral("ReturnOrderNo"), orderNo);
        setMasterField(QStringLiteral("Memo"), QStringLiteral("由进货订单《") + orderNo + QStringLiteral("》生成"));
    }
    loadControls();

    // What is left to send back of each received line; the lines replace the typed ones.
    DataSet taken;
    OpenReturnableLines(db, orderNo, taken, 1);
    {
        ControlsDisabled controls(*dtsDetail);
        FieldSignalHold hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        while (!dtsDetail->isEmpty()) {
            dtsDetail->first();
            dtsDetail->deleteRecord();
        }
        intSeria = 0;
        for (taken.first(); !taken.eof(); taken.next()) {
            dtsDetail->append();
            for (int i = 0; i < taken.fieldCount(); ++i) {
                const QString f = taken.fieldDef(i).name;
                if (dtsDetail->hasField(f))
                    dtsDetail->setValue(f, taken.value(i));
            }
            QSqlQuery goods = ExecQuery(db,
                                        QStringLiteral("select GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, BigUnit, "
                                                       "SmallUnitQty, BigUnitQty, ProduceArea, ProduceName from JBGoods where GoodsNo = ?"),
                                        {taken.value(QStringLiteral("GoodsNo"))});
            if (goods.next()) {
                int column = 0;
                for (const char* f : kBuyReturnGoodsColumns) {
                    if (dtsDetail->hasField(QLatin1String(f)))
                        dtsDetail->setValue(QLatin1String(f), goods.value(column));
                    ++column;
                }
            }
            intSeria = dtsDetail->fieldByName(QStringLiteral("SerialNo")).asInteger();
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    SetFooterSums();
    if (taken.isEmpty())
        ShowInfoBox(BuyReturnT("该进货订单商品未入库"));
}
