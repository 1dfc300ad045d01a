#include "SaleOrder.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Globals.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SaleReturnOrder.h"
#include "SqlUtil.h"
#include "documents/PostingHelpers.h"
#include "documents/SalesPostings.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString SaleOrderT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// A credit figure in its shortest form: 1500, 12.5.
QString SaleOrderCreditText(const Decimal& value)
{
    return value.normalized().toNormalizedString();
}

} // namespace

TfrmSalesOrderBill::TfrmSalesOrderBill(const QString& moduleNo, QWidget* parent) : TfrmRootOrderBill(moduleNo, parent)
{
    setDocumentKind(moduleNo);

    suidbClient = addHeaderEdit(0, 0, QStringLiteral("客户"), "suidbClient", QStringLiteral("ClientName"),
                                DocumentLookups::Client, &btClient, "btClient");
    suidbStoreName = addHeaderEdit(0, 3, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, &btStoreName, "btStoreName");
    suidbDepartment = addHeaderEdit(1, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, &btDepartment, "btDepartment");
    suidbCounterMan = addHeaderEdit(1, 3, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, &btCounterMan, "btCounterMan");
    suidbMemo = addHeaderEdit(2, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"));
    headerGrid()->addWidget(suidbMemo, 2, 1, 1, 5);

    // The settlement choice has a row of its own above the audit stamp.
    grbSelectType = new QGroupBox(QStringLiteral("结算方式"), pnlBottom->parentWidget());
    grbSelectType->setObjectName(QStringLiteral("grbSelectType"));
    auto* settle = new QHBoxLayout(grbSelectType);
    settle->setContentsMargins(6, 2, 6, 2);
    chkSelectStore = new QCheckBox(QStringLiteral("清货"), grbSelectType);
    chkSelectStore->setObjectName(QStringLiteral("chkSelectStore"));
    chkSelectPay = new QCheckBox(QStringLiteral("预收"), grbSelectType);
    chkSelectPay->setObjectName(QStringLiteral("chkSelectPay"));
    chkSelectPayNStore = new QCheckBox(QStringLiteral("货款结清"), grbSelectType);
    chkSelectPayNStore->setObjectName(QStringLiteral("chkSelectPayNStore"));
    lblPreAmount = new QLabel(QStringLiteral("预收金额"), grbSelectType);
    lblPreAmount->setObjectName(QStringLiteral("lblPreAmount"));
    suidbPreAmount = new QLineEdit(grbSelectType);
    suidbPreAmount->setObjectName(QStringLiteral("suidbPreAmount"));
    suidbPreAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suidbPreAmount->setFixedWidth(100);
    lblRePayType = new QLabel(QStringLiteral("结算帐户"), grbSelectType);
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
        const int settleField = dtsMain->fieldIndex(QStringLiteral("SettleTypeFlag"));
        if (settleField >= 0 && field == settleField && !dtsMain->isEmpty())
            ShowSettleType(dtsMain->value(settleField).toInt());
    });
}

QGridLayout* TfrmSalesOrderBill::headerGrid() const
{
    return static_cast<QGridLayout*>(pnlMainFields->layout());
}

QLineEdit* TfrmSalesOrderBill::addHeaderEdit(int row, int column, const QString& label, const char* editName,
                                             const QString& field, int tag, QPushButton** button, const char* buttonName)
{
    auto* caption = new QLabel(label, pnlMainFields);
    auto* edit = new QLineEdit(pnlMainFields);
    edit->setObjectName(QLatin1String(editName));
    caption->setBuddy(edit);
    headerGrid()->addWidget(caption, row, column);
    if (tag > 0) {
        edit->setProperty(kLookupTagProperty, tag);
        auto* b = new QPushButton(QStringLiteral("..."), pnlMainFields);
        b->setObjectName(QLatin1String(buttonName));
        b->setProperty(kLookupTagProperty, tag);
        b->setMaximumWidth(28);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addWidget(b);
        headerGrid()->addLayout(box, row, column + 1, 1, 2);
        if (button)
            *button = b;
    } else {
        headerGrid()->addWidget(edit, row, column + 1, 1, 2);
    }
    bindField(edit, field);
    return edit;
}

// ---------------------------------------------------------------- header

void TfrmSalesOrderBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (!dtsMain->hasField(QStringLiteral("SettleTypeFlag")))
        return;
    ShowSettleType(dtsMain->isEmpty() ? 0 : dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger());
}

void TfrmSalesOrderBill::bQueryExecute()
{
    // Stopped documents are not offered.
    const QString no = PickDocument(strModuleNo, this,
                                    SelectOrderCondition(QStringLiteral("OrderNo in (select OrderNo from %1 where coalesce(StopFlag, 0) = 0)")
                                                             .arg(DocumentTableIdent(strMTableName))));
    if (no.isEmpty())
        return;
    strMTableIDValue = no;
    ReloadBill();
}

// ---------------------------------------------------------------- checks and save

void TfrmSalesOrderBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto text = [&master](const char* f) {
        return master.hasField(QLatin1String(f)) ? master.fieldByName(QLatin1String(f)).asString().trimmed() : QString();
    };
    if (master.fieldByName(QStringLiteral("OrderDate")).isNull()) {
        RefuseBill(SaleOrderT("开单日期不能为空！"), dbOrderDate, errorText);
        return;
    }
    if (text("ClientNo").isEmpty()) {
        RefuseBill(EmptyFieldText("客户"), suidbClient, errorText);
        return;
    }
    const int settle = master.fieldByName(QStringLiteral("SettleTypeFlag")).asInteger();
    // An advance of 0 typed in passes; an empty advance edit does not.
    std::optional<Decimal> preAmount;
    if (!master.fieldByName(QStringLiteral("PreAmount")).isNull())
        preAmount = master.fieldByName(QStringLiteral("PreAmount")).asDecimal();
    const QString store = text("StoreNo");
    const QString account = text("RePayType");
    const QString refusal = SaleOrderRefusal(settle, store, account, preAmount, detail.recordCount());
    if (refusal.isEmpty())
        return;
    // The control to mend, by the check that failed.
    QWidget* focus = nullptr;
    if ((settle == 1 || settle == 3) && store.isEmpty())
        focus = suidbStoreName;
    else if (detail.recordCount() <= 0)
        focus = nullptr;
    else if (settle == 2 && !preAmount)
        focus = suidbPreAmount;
    else
        focus = suidbRePayType;
    RefuseBill(RefusalText(refusal), focus, errorText);
}

void TfrmSalesOrderBill::SaveBill(int, QString& errorText)
{
    // The header keeps the goods' cost beside the footer's sums; blank lines add nothing.
    if (dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("CKAmount"))
        && dtsDetail->hasField(QStringLiteral("CKAmount"))) {
        const int field = dtsDetail->fieldIndex(QStringLiteral("CKAmount"));
        Decimal cost;
        for (int r = 0; r < dtsDetail->recordCount(); ++r)
            cost += Decimal::fromVariant(dtsDetail->valueAt(r, field));
        setMasterField(QStringLiteral("CKAmount"), QVariant::fromValue(cost));
    }
    errorText = SaveDocument();
}

void TfrmSalesOrderBill::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

// ---------------------------------------------------------------- postings

void TfrmSalesOrderBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmSalesOrderBill::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
    // The window goes on with the red copy.
    if (errorText.isEmpty() && !lastRedNo().isEmpty()) {
        strMTableIDValue = lastRedNo();
        ReloadBill();
    }
}

void TfrmSalesOrderBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    const QString number = shownOrderNo();
    // A plain document whose goods moved through goods delivered keeps its audit: the
    // delivery depends on it. A settlement choice takes its own documents back.
    if (!number.isEmpty() && dtsMain->hasField(QStringLiteral("SettleTypeFlag"))
        && dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger() == 0 && HasDeliveredLines(number)) {
        errorText = SaleOrderT("该单已出库，不能反审核！");
        ShowInfoBox(errorText);
        return;
    }
    errorText = PostDocument(PostingAction::UnAudit);
}

bool TfrmSalesOrderBill::HasDeliveredLines(const QString& orderNo) const
{
    return ScalarQuery(DMFM->PADOConnetion1,
                       QStringLiteral("select count(*) from %1 where OrderNo = ? and coalesce(OutStoreQty, 0) <> 0")
                           .arg(DocumentTableIdent(strDTableName)),
                       {orderNo})
               .toInt()
           > 0;
}

// ---------------------------------------------------------------- the sales order

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent) : TfrmSalesOrderBill(QStringLiteral("frmSaleOrder"), parent)
{
    setWindowTitle(QStringLiteral("销售订单"));
    lblTitle->setText(QStringLiteral("销   售  订 单  "));
    if (auto* caption = qobject_cast<QLabel*>(headerGrid()->itemAtPosition(0, 3)->widget()))
        caption->setText(QStringLiteral("订货仓库"));

    auto* caption = new QLabel(QStringLiteral("发货日期"), pnlMainFields);
    dbDtDeleryDate = new QDateTimeEdit(pnlMainFields);
    dbDtDeleryDate->setObjectName(QStringLiteral("dbDtDeleryDate"));
    dbDtDeleryDate->setCalendarPopup(true);
    dbDtDeleryDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    caption->setBuddy(dbDtDeleryDate);
    headerGrid()->addWidget(caption, 0, 6);
    headerGrid()->addWidget(dbDtDeleryDate, 0, 7);
    bindField(dbDtDeleryDate, QStringLiteral("DeliveryDate"));

    // The customer's credit beside the header: shown only, never a refusal.
    auto credit = [this](int row, const QString& text, const char* name, const QString& start) {
        auto* c = new QLabel(text, pnlMainFields);
        auto* value = new QLabel(start, pnlMainFields);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(80);
        headerGrid()->addWidget(c, row, 8);
        headerGrid()->addWidget(value, row, 9);
        return value;
    };
    lblNeedRecive = credit(0, QStringLiteral("客户欠款"), "lblNeedRecive", QStringLiteral("00.00"));
    lblMaxDay = credit(1, QStringLiteral("信用天数"), "lblMaxDay", QStringLiteral("0"));
    lblMaxAmount = credit(2, QStringLiteral("信用额度"), "lblMaxAmount", QStringLiteral("00.00"));
}

void TfrmSaleOrder::dtsMainAfterOpen()
{
    TfrmSalesOrderBill::dtsMainAfterOpen();
    RefreshCredit();
}

void TfrmSaleOrder::SelectClient()
{
    TfrmSalesOrderBill::SelectClient();
    RefreshCredit();
}

void TfrmSaleOrder::RefreshCredit()
{
    const QString client = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("ClientNo"))
                               ? dtsMain->fieldByName(QStringLiteral("ClientNo")).asString().trimmed()
                               : QString();
    ClientCredit credit;
    Decimal days;
    if (!client.isEmpty()) {
        credit = GetClientCredit(DMFM->PADOConnetion1, client);
        bool ok = false;
        days = Decimal::fromVariant(
            ScalarQuery(DMFM->PADOConnetion1, QStringLiteral("select SDayMax from JBClient where ClientNo = ?"), {client}), &ok);
        if (!ok)
            days = Decimal();
    }
    lblNeedRecive->setText(SaleOrderCreditText(credit.receivable));
    lblMaxDay->setText(SaleOrderCreditText(days));
    lblMaxAmount->setText(SaleOrderCreditText(credit.limit));
}

void TfrmSaleOrder::AuditBill(DataSet& master, DataSet& detail, QString& errorText)
{
    const QString number = shownOrderNo();
    // Below cost comes after the refusals of an empty or audited order, which the
    // audit itself gives, and reads the lines as stored.
    if (!number.isEmpty() && !GUnderCostSale) {
        strMTableIDValue = number;
        ReloadBill();
        const bool audited = !dtsMain->isEmpty() && dtsMain->fieldByName(QStringLiteral("CheckFlag")).asInteger() == 1;
        if (!dtsMain->isEmpty() && !audited) {
            const QString below = BelowCostRefusal(DMFM->PADOConnetion1, *dtsDetail);
            if (!below.isEmpty()) {
                ShowInfoBox(below);
                errorText = SaleOrderT("不允许单价低于成本销售");
                return;
            }
        }
    }
    TfrmSalesOrderBill::AuditBill(master, detail, errorText);
    // The audit may have moved the receivable.
    RefreshCredit();
}

// ---------------------------------------------------------------- commands

void InstallSalesOrderWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmSaleOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmSaleOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmSaleReturnOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmSaleReturnOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
