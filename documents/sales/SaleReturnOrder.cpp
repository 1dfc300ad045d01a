#include "SaleReturnOrder.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "documents/SalesPostings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>

namespace {

QString SaleReturnT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The header fields a return copies from its order, where both have them.
const char* const kSaleReturnHeaderCopy[] = {"ClientNo", "ClientName", "StoreNo", "StoreName", "DepartmentNo",
                                             "DepartmentName", "EmployeeNo", "EmployeeName", "Discount", "TaxRate"};

// The goods' descriptive columns a taken line shows.
const char* const kSaleReturnGoodsColumns[] = {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit",
                                               "BigUnit", "SmallUnitQty", "BigUnitQty", "ProduceArea", "ProduceName"};

} // namespace

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget* parent) : TfrmSalesOrderBill(QStringLiteral("frmSaleReturnOrder"), parent)
{
    setWindowTitle(QStringLiteral("销售退回单"));
    lblTitle->setText(QStringLiteral("销售退回单"));
    auto* caption = new QLabel(QStringLiteral("订单号"), pnlMainFields);
    suidbSaleOrder = new QLineEdit(pnlMainFields);
    suidbSaleOrder->setObjectName(QStringLiteral("suidbSaleOrder"));
    // The order comes from the picker, never typed.
    suidbSaleOrder->setProperty("stamp", true);
    caption->setBuddy(suidbSaleOrder);
    bt = new QPushButton(QStringLiteral("..."), pnlMainFields);
    bt->setObjectName(QStringLiteral("bt"));
    bt->setMaximumWidth(28);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(suidbSaleOrder);
    box->addWidget(bt);
    box->addStretch();
    suidbSaleOrder->setMinimumWidth(160);
    suidbSaleOrder->setMaximumWidth(200);
    headerGrid()->addWidget(caption, 0, 6);
    headerGrid()->addLayout(box, 0, 7);
    bindField(suidbSaleOrder, QStringLiteral("ReturnOrderNo"));
    connect(bt, &QPushButton::clicked, this, [this] { btClick(); });
}

QString TfrmSaleReturnOrder::RefusalText(const QString& orderText) const
{
    // The return words the advance and the account checks its own way.
    if (orderText == SaleReturnT("预付时，请先输入预付金额"))
        return SaleReturnT("预收时，请选输入预收金额");
    if (orderText == SaleReturnT("货款结清或预收时，请选择结算帐户"))
        return SaleReturnT("货款结清或预付时，请选择结算帐户");
    return orderText;
}

void TfrmSaleReturnOrder::btClick()
{
    if (toolbarKind() != 1 || intEdit != 1) {
        ShowErrorBox(SaleReturnT("单据不是新增单据，不能选单号"));
        return;
    }
    // Audited orders, neither stopped nor reversed nor red copies; finished ones too.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    condition.andAlso({QStringLiteral("OrderNo in (select OrderNo from XSOrder where coalesce(StopFlag, 0) = 0 "
                                      "and coalesce(RedFlag, 0) <> 1 and coalesce(HasRed, 0) <> 1)")});
    const QString client = dtsMain->fieldByName(QStringLiteral("ClientNo")).asString().trimmed();
    const QString store = dtsMain->fieldByName(QStringLiteral("StoreNo")).asString().trimmed();
    if (!client.isEmpty())
        condition.andAlso({QStringLiteral("ClientNo = ?"), {client}});
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    const QString no = PickDocument(QStringLiteral("frmSaleOrder"), this, condition);
    if (!no.isEmpty())
        LoadReturnFromOrder(no);
}

void TfrmSaleReturnOrder::LoadReturnFromOrder(const QString& orderNo)
{
    QSqlDatabase& db = DMFM->PADOConnetion1;
    QString headerSql;
    if (!GetModuleSQL(QStringLiteral("SQLXSOrder"), headerSql) || headerSql.isEmpty())
        return;
    DataSet order;
    order.open(db, ModuleStatementWhere(headerSql, QStringLiteral("a.OrderNo = ?")), {orderNo});
    if (!order.isEmpty()) {
        FieldSignalHold hold(*dtsMain);
        for (const char* f : kSaleReturnHeaderCopy)
            if (order.hasField(QLatin1String(f)))
                setMasterField(QLatin1String(f), order.value(QLatin1String(f)));
        setMasterField(QStringLiteral("ReturnOrderNo"), orderNo);
        setMasterField(QStringLiteral("Memo"), QStringLiteral("由销售订单《") + orderNo + QStringLiteral("》生成"));
    }
    loadControls();

    // What is left to take back of each delivered line, on the order's line numbers;
    // the lines replace the typed ones and lines added afterwards follow the highest.
    DataSet taken;
    OpenSaleReturnableLines(db, orderNo, taken, 1);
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
                for (const char* f : kSaleReturnGoodsColumns) {
                    if (dtsDetail->hasField(QLatin1String(f)))
                        dtsDetail->setValue(QLatin1String(f), goods.value(column));
                    ++column;
                }
            }
            intSeria = std::max(intSeria, dtsDetail->fieldByName(QStringLiteral("SerialNo")).asInteger());
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    SetFooterSums();
    if (taken.isEmpty())
        ShowInfoBox(SaleReturnT("该销售订单商品未出库") + QStringLiteral("！"));
}
