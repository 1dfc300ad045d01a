#include "BuyOrder.h"

#include "BuyReturnOrder.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "documents/PostingHelpers.h"
#include "documents/PurchasingPostings.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QString BuyOrderT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

void BuyOrderFocus(QWidget* control)
{
    if (control && control->isVisible())
        control->setFocus();
}

} // namespace

TfrmPurchaseOrderBill::TfrmPurchaseOrderBill(const QString& moduleNo, QWidget* parent) : TfrmRootOrderBill(moduleNo, parent)
{
    setDocumentKind(moduleNo);

    suidbSupplier = addHeaderEdit(0, 0, QStringLiteral("供应商"), "suidbSupplier", QStringLiteral("SupplierName"),
                                  DocumentLookups::Supplier, &btSupplier, "btSupplier");
    suidbStoreName = addHeaderEdit(0, 3, QStringLiteral("仓库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, &btStoreName, "btStoreName");
    suidbDepartment = addHeaderEdit(1, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, &btDepartment, "btDepartment");
    suidbCounterMan = addHeaderEdit(1, 3, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, &btCounterMan, "btCounterMan");
    suidbMemo = AddHeaderEdit(2, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 5);

    // The settlement choice has a row of its own above the audit stamp.
    grbSelectType = new QGroupBox(QStringLiteral("结算方式"), pnlBottom->parentWidget());
    grbSelectType->setObjectName(QStringLiteral("grbSelectType"));
    auto* settle = new QHBoxLayout(grbSelectType);
    settle->setContentsMargins(6, 2, 6, 2);
    chkSelectStore = new QCheckBox(QStringLiteral("清货"), grbSelectType);
    chkSelectStore->setObjectName(QStringLiteral("chkSelectStore"));
    chkSelectPay = new QCheckBox(QStringLiteral("预付"), grbSelectType);
    chkSelectPay->setObjectName(QStringLiteral("chkSelectPay"));
    chkSelectPayNStore = new QCheckBox(QStringLiteral("货款结清"), grbSelectType);
    chkSelectPayNStore->setObjectName(QStringLiteral("chkSelectPayNStore"));
    lblPreAmount = new QLabel(QStringLiteral("预付金额"), grbSelectType);
    lblPreAmount->setObjectName(QStringLiteral("lblPreAmount"));
    suidbPreAmount = new QLineEdit(grbSelectType);
    suidbPreAmount->setObjectName(QStringLiteral("suidbPreAmount"));
    suidbPreAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suidbPreAmount->setFixedWidth(100);
    lblRePayType = new QLabel(QStringLiteral("结算账户"), grbSelectType);
    lblRePayType->setObjectName(QStringLiteral("lblRePayType"));
    suidbRePayType = new QLineEdit(grbSelectType);
    suidbRePayType->setObjectName(QStringLiteral("suidbRePayType"));
    suidbRePayType->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    suidbRePayType->setFixedWidth(160);
    btSelectRePay = new QPushButton(QStringLiteral("..."), grbSelectType);
    btSelectRePay->setObjectName(QStringLiteral("btSelectRePay"));
    btSelectRePay->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    btSelectRePay->setMaximumWidth(28);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSelectStore, chkSelectPay, chkSelectPayNStore, lblPreAmount,
                                                      suidbPreAmount, lblRePayType, suidbRePayType, btSelectRePay})
        settle->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPreAmount, suidbPreAmount, lblRePayType, suidbRePayType, btSelectRePay})
        w->setEnabled(false);
    settle->addStretch();
    if (auto* rows = qobject_cast<QBoxLayout*>(pnlBottom->parentWidget()->layout()))
        rows->insertWidget(rows->indexOf(pnlBottom), grbSelectType);
    bindField(suidbPreAmount, QStringLiteral("PreAmount"));
    bindField(suidbRePayType, QStringLiteral("RePayName"));
    // The boxes mirror the choice whenever it changes.
    connect(dtsMain, &DataSet::fieldChanged, this, [this](int field) {
        const int settle = dtsMain->fieldIndex(QStringLiteral("SettleTypeFlag"));
        if (settle >= 0 && field == settle && !dtsMain->isEmpty())
            ShowSettleType(dtsMain->value(settle).toInt());
    });
}

QGridLayout* TfrmPurchaseOrderBill::headerGrid() const { return HeaderGrid(); }

QLineEdit* TfrmPurchaseOrderBill::addHeaderEdit(int row, int column, const QString& label, const char* editName,
                                                const QString& field, int tag, QPushButton** button, const char* buttonName)
{
    return AddHeaderEdit(row, column, label, editName, field, tag, buttonName, button, 2);
}

// ---------------------------------------------------------------- header

void TfrmPurchaseOrderBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (!dtsMain->hasField(QStringLiteral("SettleTypeFlag")))
        return;
    ShowSettleType(dtsMain->isEmpty() ? 0 : dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger());
}

void TfrmPurchaseOrderBill::bQueryExecute()
{
    const QString no = PickDocument(strModuleNo, this,
                                    SelectOrderCondition(QStringLiteral("OrderNo in (select OrderNo from %1 where coalesce(StopFlag, 0) = 0)")
                                                             .arg(DocumentTableIdent(strMTableName))));
    if (no.isEmpty())
        return;
    strMTableIDValue = no;
    ReloadBill();
}

// ---------------------------------------------------------------- lines

void TfrmPurchaseOrderBill::DetailValueChange(const QString& field)
{
    TfrmRootOrderBill::DetailValueChange(field);
    if (field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0 || !dtsDetail->hasField(QStringLiteral("InStoreQty")))
        return;
    const Decimal received = dtsDetail->fieldByName(QStringLiteral("InStoreQty")).asDecimal();
    const auto refusal = OrderQuantityRefusal(dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal(), received);
    if (!refusal)
        return;
    ShowInfoBox(*refusal);
    // Setting it back runs the line arithmetic again on the received quantity.
    dtsDetail->setValue(QStringLiteral("Quantity"), received.toVariant());
}

// ---------------------------------------------------------------- checks and save

void TfrmPurchaseOrderBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    QWidget* focus = nullptr;
    auto text = [&master](const char* f) {
        return master.hasField(QLatin1String(f)) ? master.fieldByName(QLatin1String(f)).asString().trimmed() : QString();
    };
    if (master.fieldByName(QStringLiteral("OrderDate")).isNull()) {
        errorText = BuyOrderT("开单日期不能为空！");
        focus = dbOrderDate;
    } else if (text("SupplierNo").isEmpty()) {
        errorText = QStringLiteral("【") + BuyOrderT("供应商") + QStringLiteral("】") + BuyOrderT("不能为空") + QStringLiteral("！");
        focus = suidbSupplier;
    } else {
        const int settle = master.fieldByName(QStringLiteral("SettleTypeFlag")).asInteger();
        std::optional<Decimal> preAmount;
        if (!master.fieldByName(QStringLiteral("PreAmount")).isNull())
            preAmount = master.fieldByName(QStringLiteral("PreAmount")).asDecimal();
        errorText = PurchaseOrderRefusal(settle, text("StoreNo"), text("RePayType"), preAmount, detail.recordCount());
        if (errorText == BuyOrderT("清货或货款结清时请选择仓库"))
            focus = suidbStoreName;
        else if (errorText == BuyOrderT("预付时，请先输入预付金额"))
            focus = suidbPreAmount;
        else if (errorText == BuyOrderT("货款结清或预付时，请选择结算帐户"))
            focus = suidbRePayType;
    }
    if (errorText.isEmpty())
        return;
    ShowErrorBox(errorText);
    BuyOrderFocus(focus);
}

void TfrmPurchaseOrderBill::SaveBill(int, QString& errorText) { errorText = SaveDocument(); }

void TfrmPurchaseOrderBill::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

// ---------------------------------------------------------------- postings

void TfrmPurchaseOrderBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmPurchaseOrderBill::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
    // The window goes on with the red copy.
    if (errorText.isEmpty() && !lastRedNo().isEmpty()) {
        strMTableIDValue = lastRedNo();
        ReloadBill();
    }
}

void TfrmPurchaseOrderBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    const QString number = shownOrderNo();
    // A plain document whose goods came through goods received keeps its audit: the
    // receipt depends on it. A settlement choice takes its own receipt back.
    if (!number.isEmpty() && dtsMain->hasField(QStringLiteral("SettleTypeFlag"))
        && dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger() == 0 && HasReceivedLines(number)) {
        errorText = BuyOrderT("该单已入库，不能反审核！");
        ShowInfoBox(errorText);
        return;
    }
    errorText = PostDocument(PostingAction::UnAudit);
}

bool TfrmPurchaseOrderBill::HasReceivedLines(const QString& orderNo) const
{
    return ScalarQuery(DMFM->PADOConnetion1,
                       QStringLiteral("select count(*) from %1 where OrderNo = ? and coalesce(InStoreQty, 0) <> 0")
                           .arg(DocumentTableIdent(strDTableName)),
                       {orderNo})
               .toInt()
           > 0;
}

// ---------------------------------------------------------------- the purchase order

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent) : TfrmPurchaseOrderBill(QStringLiteral("frmBuyOrder"), parent)
{
    setWindowTitle(QStringLiteral("采购订单"));
    lblTitle->setText(QStringLiteral("采购订单"));
    auto* caption = new QLabel(QStringLiteral("收货日期"), pnlMainFields);
    dbDtDeleryDate = new QDateTimeEdit(pnlMainFields);
    dbDtDeleryDate->setObjectName(QStringLiteral("dbDtDeleryDate"));
    dbDtDeleryDate->setCalendarPopup(true);
    dbDtDeleryDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    caption->setBuddy(dbDtDeleryDate);
    headerGrid()->addWidget(caption, 0, 6);
    headerGrid()->addWidget(dbDtDeleryDate, 0, 7);
    bindField(dbDtDeleryDate, QStringLiteral("DeliveryDate"));
}

// ---------------------------------------------------------------- commands

void InstallPurchaseOrderWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmBuyOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmBuyOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmBuyReturnOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmBuyReturnOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
