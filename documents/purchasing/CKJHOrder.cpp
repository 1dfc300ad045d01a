#include "CKJHOrder.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "JHExpense.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "documents/PurchasingPostings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QString CkjhT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

TfrmCKJHOrder::TfrmCKJHOrder(QWidget* parent) : TfrmSupplierDocument(QStringLiteral("frmCKJHOrder"), parent)
{
    setWindowTitle(QStringLiteral("采购入库单"));
    lblTitle->setText(QStringLiteral("采购入库单"));

    PlaceSupplierHeader(5);
    AddHeaderEdit(0, 2, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"), DocumentLookups::Store,
                  "btStoreName");
    suiCmbInStoreType = new QComboBox(pnlMainFields);
    suiCmbInStoreType->setObjectName(QStringLiteral("suiCmbInStoreType"));
    suiCmbInStoreType->addItems({QStringLiteral("采购收货"), QStringLiteral("采购退回")});
    suiCmbInStoreType->setCurrentIndex(-1);
    suiCmbInStoreType->setEnabled(false);
    auto* typeCaption = new QLabel(QStringLiteral("入库类型"), pnlMainFields);
    typeCaption->setObjectName(QStringLiteral("lblInStoreType"));
    typeCaption->setBuddy(suiCmbInStoreType);
    HeaderGrid()->addWidget(typeCaption, 0, 4);
    HeaderGrid()->addWidget(suiCmbInStoreType, 0, 5);
    // The source is written only by taking one: its button is the picker, not a lookup.
    suidbBuyOrder = AddHeaderEdit(1, 4, QStringLiteral("订 单 号"), "suidbBuyOrder", QStringLiteral("BillOrderNo"));
    suidbBuyOrder->setProperty("stamp", true);
    bt = NewLookupButton("bt", 0);
    HeaderGrid()->addWidget(EditWithButton(suidbBuyOrder, bt), 1, 5);
    connect(bt, &QPushButton::clicked, this, &TfrmCKJHOrder::btClick);
}

void TfrmCKJHOrder::IniForm()
{
    TfrmSupplierDocument::IniForm();
    TranslateComboBox(suiCmbInStoreType);
}

int TfrmCKJHOrder::chosenInOutType() const
{
    const int i = suiCmbInStoreType->currentIndex();
    return i == 0 ? 1 : i == 1 ? 2 : 0;
}

void TfrmCKJHOrder::dtsMainAfterOpen()
{
    TfrmSupplierDocument::dtsMainAfterOpen();
    if (dtsMain->isEmpty())
        return;
    const QVariant type = dtsMain->value(QStringLiteral("InOutTypeNo"));
    if (!type.isNull() && !type.toString().trimmed().isEmpty()) {
        const int t = type.toInt();
        suiCmbInStoreType->setCurrentIndex(t == 1 ? 0 : t == 2 ? 1 : -1);
    }
}

void TfrmCKJHOrder::SetsuiToolar(int kind)
{
    TfrmSupplierDocument::SetsuiToolar(kind);
    // The type and the source are chosen only while entering.
    const bool entry = kind == 1 || kind == 2;
    suiCmbInStoreType->setEnabled(entry);
    bt->setEnabled(entry);
}

void TfrmCKJHOrder::CopyTaken()
{
    TfrmSupplierDocument::CopyTaken();
    const int t = dtsMain->isActive() && !dtsMain->isEmpty() ? dtsMain->fieldByName(QStringLiteral("InOutTypeNo")).asInteger() : 0;
    if (t == 1 || t == 2)
        suiCmbInStoreType->setCurrentIndex(t - 1);
}

void TfrmCKJHOrder::bAddExecute()
{
    TfrmSupplierDocument::bAddExecute();
    if (toolbarKind() == 1)
        suiCmbInStoreType->setCurrentIndex(0);
}

void TfrmCKJHOrder::btClick()
{
    if (intEdit != 1 || toolbarKind() != 1) {
        ShowErrorBox(CkjhT("单据不是新增单据，不能选单号"));
        return;
    }
    const int type = chosenInOutType();
    if (type == 0) {
        ShowErrorBox(CkjhT("请选择") + QStringLiteral("【") + CkjhT("入库类型") + QStringLiteral("】"));
        suiCmbInStoreType->setFocus();
        return;
    }
    const bool fromReturn = type == 2;
    // The supplier's and the store's audited documents that are still open.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    const QString supplier = dtsMain->value(QStringLiteral("SupplierNo")).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    if (!supplier.isEmpty())
        condition.andAlso({QStringLiteral("SupplierNo = ?"), {supplier}});
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    condition.andAlso({fromReturn ? QStringLiteral("OrderNo in (select o.OrderNo from JHReOrder o where coalesce(o.FinishFlag, 0) = 0 "
                                                   "and coalesce(o.StopFlag, 0) = 0 and coalesce(o.RedFlag, 0) <> 1 "
                                                   "and coalesce(o.HasRed, 0) <> 1)")
                                  : QStringLiteral("OrderNo in (select o.OrderNo from JHOrder o where coalesce(o.FinishFlag, 0) = 0 "
                                                   "and coalesce(o.StopFlag, 0) = 0 and coalesce(o.RedFlag, 0) <> 1 "
                                                   "and coalesce(o.HasRed, 0) <> 1)")});
    const QString no = PickDocument(fromReturn ? QStringLiteral("frmBuyReturnOrder") : QStringLiteral("frmBuyOrder"), this,
                                    condition);
    if (!no.isEmpty())
        TakeSourceLines(no, fromReturn);
}

bool TfrmCKJHOrder::TakeSourceLines(const QString& sourceNo, bool fromReturn)
{
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    DataSet source;
    DataSet open;
    {
        // Copying runs no lookups and no line arithmetic.
        FieldSignalHold holdMain(*dtsMain);
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ClearDataSet(*dtsDetail);
        intSeria = 0;
        QString sql;
        if (!GetModuleSQL(fromReturn ? QStringLiteral("SQLJHReOrder") : QStringLiteral("SQLJHOrder"), sql) || sql.isEmpty())
            return false;
        source.open(db, QStringLiteral("select * from (") + ModuleStatementWhere(sql, QStringLiteral("1=1")) + QStringLiteral(") s where OrderNo = ?"), {sourceNo});
        if (source.isEmpty()) {
            AppendBlankLines(*dtsDetail, kDocumentBlankLines);
            return false;
        }
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        for (const char* f : {"SupplierNo", "SupplierName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                              "EmployeeNo", "EmployeeName"})
            if (dtsMain->hasField(QLatin1String(f)) && source.hasField(QLatin1String(f)))
                dtsMain->setValue(QLatin1String(f), source.value(QLatin1String(f)));
        dtsMain->setValue(QStringLiteral("BillOrderNo"), sourceNo);
        dtsMain->setValue(QStringLiteral("Memo"), CkjhT("由此单生成") + QStringLiteral(":")
                                                      + CkjhT(fromReturn ? "进货退回单" : "进货订单") + QStringLiteral("【")
                                                      + sourceNo + QStringLiteral("】"));

        OpenReceivableLines(db, sourceNo, fromReturn, open, intSeria + 1);
        const QStringList described{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BarCode"),
                                    QStringLiteral("Model"), QStringLiteral("BaseUnit"), QStringLiteral("SmallUnit"),
                                    QStringLiteral("BigUnit"), QStringLiteral("BigUnitQty"), QStringLiteral("SmallUnitQty"),
                                    QStringLiteral("ProduceArea"), QStringLiteral("ProduceName")};
        for (int r = 0; r < open.recordCount(); ++r) {
            open.setRecNo(r);
            dtsDetail->append();   // numbered from the window's counter
            for (int f = 0; f < open.fieldCount(); ++f) {
                const QString name = open.fieldDef(f).name;
                if (name.compare(QLatin1String("SerialNo"), Qt::CaseInsensitive) == 0 || !dtsDetail->hasField(name))
                    continue;
                dtsDetail->setValue(name, open.value(f));
            }
            QSqlQuery goods = ExecQuery(db,
                                        "select GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, BigUnit, BigUnitQty, "
                                        "SmallUnitQty, ProduceArea, ProduceName from JBGoods where GoodsNo = ?",
                                        {open.value(QStringLiteral("GoodsNo"))});
            if (goods.next())
                for (int i = 0; i < described.size(); ++i)
                    if (dtsDetail->hasField(described.at(i)))
                        dtsDetail->setValue(described.at(i), goods.value(i));
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    loadControls();
    SetFooterSums();
    UpdateRecordCount();
    return true;
}

void TfrmCKJHOrder::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    const int lines = FilledLineCount(detail, QStringLiteral("GoodsNo"));
    if (empty("OrderDate"))
        RefuseBill(CkjhT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (empty("SupplierNo"))
        RefuseBill(EmptyFieldText("供应商"), suidbSupplier, errorText);
    else if (empty("StoreNo"))
        RefuseBill(EmptyFieldText("仓库"), findChild<QWidget*>(QStringLiteral("suidbStoreName")), errorText);
    else if (master.value(QStringLiteral("InOutTypeNo")).toInt() != 1 && master.value(QStringLiteral("InOutTypeNo")).toInt() != 2)
        RefuseBill(CkjhT("请选择") + QStringLiteral("【") + CkjhT("入库类型") + QStringLiteral("】"), suiCmbInStoreType, errorText);
    else if (lines == 0)
        RefuseBill(CkjhT("单据明细不能为空！"), dbgDetail, errorText);
    else if (master.value(QStringLiteral("CollateType")).toInt() == 1 && empty("RePayType"))
        RefuseBill(CkjhT("货款结清或预付时，请选择结算帐户"), suidbRePayType, errorText);
}

void TfrmCKJHOrder::SaveBill(int, QString& errorText)
{
    // The type the box shows is the stored type; no choice leaves the stored one.
    if (const int type = chosenInOutType(); type != 0)
        setMasterField(QStringLiteral("InOutTypeNo"), type);
    errorText = SaveDocument();
}

void TfrmCKJHOrder::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

void TfrmCKJHOrder::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmCKJHOrder::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
}

void TfrmCKJHOrder::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}

void InstallPurchasingReceiptWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCKJHOrder"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCKJHOrder(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmJHExpense"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmJHExpense(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
}
