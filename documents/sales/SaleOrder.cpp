/*
 * Builds the customer order on the shared order window, adding credit labels and a below-cost
 * check before the audit. RefreshCredit() takes the customer from the master record, so it runs
 * after the base has opened a document, changed the customer or finished an audit. AuditBill() may
 * reload the stored order and stop there; otherwise the base does the audit. The install function
 * registers factories for this window and the sales return.
 */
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
#include "posting/PostingHelpers.h"
#include "posting/SalesPostings.h"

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
    // Does not round, so a figure with more than two decimals is shown in full.
    return value.normalized().toNormalizedString();
}

const OrderWindowSide& SaleOrderSide()
{
    // Passes nullptr in the place where the purchase order names "InStoreQty".
    static const OrderWindowSide side{&PartnerSide::client(), "frmSaleOrder", "销售订单", "销   售  订 单  ", "客户", "订货仓库",
                                      "预收", "预收金额", "结算帐户", SaleOrderRefusal, nullptr, true};
    return side;
}

} // namespace

// ---------------------------------------------------------------- the sales order

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent) : TfrmPartnerOrderBill(SaleOrderSide(), parent)
{
    suidbClient = partnerEdit_;
    btClient = partnerButton_;
    dbDtDeleryDate = AddDeliveryDate("发货日期");

    // The customer's credit beside the header: shown only, never a refusal.
    auto credit = [this](int row, const QString& text, const char* name, const QString& start) {
        auto* c = new QLabel(text, pnlMainFields);
        auto* value = new QLabel(start, pnlMainFields);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(80);
        // Captions go in column 8 and figures in column 9, on rows 0 to 2, so other header fields
        // must keep clear of those cells.
        HeaderGrid()->addWidget(c, row, 8);
        HeaderGrid()->addWidget(value, row, 9);
        return value;
    };
    lblNeedRecive = credit(0, QStringLiteral("客户欠款"), "lblNeedRecive", QStringLiteral("00.00"));
    lblMaxDay = credit(1, QStringLiteral("信用天数"), "lblMaxDay", QStringLiteral("0"));
    lblMaxAmount = credit(2, QStringLiteral("信用额度"), "lblMaxAmount", QStringLiteral("00.00"));
}

void TfrmSaleOrder::dtsMainAfterOpen()
{
    // The base goes first, so the labels are read from the record it has finished opening.
    TfrmPartnerOrderBill::dtsMainAfterOpen();
    RefreshCredit();
}

void TfrmSaleOrder::SelectClient()
{
    TfrmPartnerOrderBill::SelectClient();
    // Runs whatever the base call did; if the customer is unchanged, the figures are just read
    // again.
    RefreshCredit();
}

void TfrmSaleOrder::RefreshCredit()
{
    // Trimmed, so a number made up only of spaces counts as no customer.
    const QString client = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("ClientNo"))
                               ? dtsMain->fieldByName(QStringLiteral("ClientNo")).asString().trimmed()
                               : QString();
    // These defaults are what the labels show when there is no customer, so figures of the
    // previous order never linger.
    ClientCredit credit;
    Decimal days;
    if (!client.isEmpty()) {
        credit = GetClientCredit(DMFM->PADOConnetion1, client);
        bool ok = false;
        // The credit days are read separately from the receivable and the limit. The customer
        // number is bound as a parameter, not joined into the SQL.
        days = Decimal::fromVariant(
            ScalarQuery(DMFM->PADOConnetion1, QStringLiteral("select SDayMax from JBClient where ClientNo = ?"), {client}), &ok);
        // A result that is not a number, such as an empty SDayMax, shows as 0 days.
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
        // The number has to be set before ReloadBill(), which then brings in the stored order. The
        // check below therefore judges saved prices. With GUnderCostSale on, both the reload and
        // the check are skipped.
        strMTableIDValue = number;
        ReloadBill();
        const bool audited = !dtsMain->isEmpty() && dtsMain->fieldByName(QStringLiteral("CheckFlag")).asInteger() == 1;
        // An empty or already audited order skips the cost check and goes on to the base, so the
        // user gets that refusal and not one about prices.
        if (!dtsMain->isEmpty() && !audited) {
            const QString below = BelowCostRefusal(DMFM->PADOConnetion1, *dtsDetail);
            if (!below.isEmpty()) {
                // The box shows the text returned by the check, while errorText carries a general
                // reason to the caller. Returning here means the base audit never starts and the
                // order stays unaudited.
                ShowInfoBox(below);
                errorText = SaleOrderT("不允许单价低于成本销售");
                return;
            }
        }
    }
    TfrmPartnerOrderBill::AuditBill(master, detail, errorText);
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
    // The sales return is registered here along with the order, as its own file has no install
    // function.
    RegisterWindowFactory(QStringLiteral("TfrmSaleReturnOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmSaleReturnOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
