/*
 * Builds the customer delivery window on the shared goods-movement base and adds a strip of credit
 * figures and an amount field to its header. The base gets its texts and source documents from a
 * constant table. ShowPartnerState() reads the customer from the open master record and refills
 * the three credit labels. The install function registers factories for this window and the sales
 * expense.
 */
#include "CKXSOrder.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "Main/MainCommands.h"
#include "WindowHandOver.h"
#include "XSExpense.h"
#include "posting/PostingHelpers.h"
#include "posting/SalesPostings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const GoodsMoveSide& CKXSSide()
{
    // Positional values: delivery comes before return, matching "frmSaleOrder" before
    // "frmSaleReturnOrder". OpenDeliverableLines is the function given for the lines of either
    // source.
    static const GoodsMoveSide side{
        {&PartnerSide::client(), "frmCKXSOrder", "销售出库单", "销 售 出 库 单", "客  户", "结算账户", "结款时，请选择结算帐户！",
         true},
        {QStringLiteral("销售出货"), QStringLiteral("销售退回")},
        "出库类型", "frmSaleOrder", "frmSaleReturnOrder", "销售订单", "销售退回单", OpenDeliverableLines, true, true, 2};
    return side;
}

QLabel* CkxsLabel(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A credit figure in its shortest decimal form (1500, 12.5).
QString CkxsFigure(const Decimal& d)
{
    // Rounds first and then drops trailing zeros: 12.504 becomes 12.50 and shows as 12.5.
    return d.round(2).normalized().toNormalizedString();
}

} // namespace

TfrmCKXSOrder::TfrmCKXSOrder(QWidget* parent) : TfrmGoodsMoveBill(CKXSSide(), parent)
{
    suidbClient = partnerEdit_;
    btClient = partnerButton_;
    // The cost sums into the header beside the amount.
    slstFieldNames << QStringLiteral("CKAmount");

    // The customer's position: what it owes, its credit days and limit.
    auto* credit = new QWidget(pnlMainFields);
    credit->setObjectName(QStringLiteral("pnlClientCredit"));
    auto* creditRow = new QHBoxLayout(credit);
    creditRow->setContentsMargins(0, 0, 0, 0);
    // The labels start with placeholder text, which ShowPartnerState() replaces with real figures.
    lblNeedRecive = CkxsLabel("lblNeedRecive", "00.00", credit);
    lblMaxDay = CkxsLabel("lblMaxDay", "0", credit);
    lblMaxAmount = CkxsLabel("lblMaxAmount", "00.00", credit);
    creditRow->addWidget(CkxsLabel("lblNeedReciveCaption", "客户欠款", credit));
    creditRow->addWidget(lblNeedRecive);
    creditRow->addSpacing(12);
    creditRow->addWidget(CkxsLabel("lblMaxDayCaption", "信用天数", credit));
    creditRow->addWidget(lblMaxDay);
    creditRow->addSpacing(12);
    creditRow->addWidget(CkxsLabel("lblMaxAmountCaption", "信用额度", credit));
    creditRow->addWidget(lblMaxAmount);
    creditRow->addStretch();
    // Row 1, columns 1 to 3, as a single widget so the captions and figures keep their own spacing
    // whatever the grid's column widths.
    HeaderGrid()->addWidget(credit, 1, 1, 1, 3);

    suiDBEditAmount = AddHeaderEdit(2, 4, QStringLiteral("收款金额"), "suiDBEditAmount", QStringLiteral("Amount"));
    suiDBEditAmount->setProperty("stamp", true);   // the lines' sum
    suiDBEditAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmCKXSOrder::ShowPartnerState()
{
    // lblMaxAmount is the last of the three labels to be created, so once it is set the other two
    // are too. Before that there is nothing to fill.
    if (!lblMaxAmount)
        return;
    // The order of the tests matters: the field is read only from an active, non-empty data set
    // that has it. Otherwise the customer stays empty.
    const QString client = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("ClientNo"))
                               ? dtsMain->value(QStringLiteral("ClientNo")).toString()
                               : QString();
    // Receivable, credit days and credit limit; 0 without a customer.
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    // The number beside each label is the kind passed to GetClientCredit(), so label and number
    // must be moved together.
    const std::pair<QLabel*, int> labels[] = {{lblNeedRecive, 0}, {lblMaxDay, 1}, {lblMaxAmount, 2}};
    // Makes one GetClientCredit() call per label. With no customer it makes none and formats a
    // default Decimal.
    for (const auto& [label, kind] : labels)
        label->setText(CkxsFigure(client.isEmpty() ? Decimal() : GetClientCredit(db, client, kind)));
}

void InstallSalesDeliveryWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCKXSOrder"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCKXSOrder(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    // The sales expense has no install function of its own; this is where its window becomes
    // available by name.
    RegisterWindowFactory(QStringLiteral("TfrmXSExpense"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmXSExpense(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
}
