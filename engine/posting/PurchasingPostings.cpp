/*
 * Binds the purchasing documents to the settlement, goods and expense steps shared with sales by
 * naming the supplier side, so a change to those shared steps reaches sales as well. Around that
 * it offers refusals computed purely from their arguments, two selects that turn what is still
 * open on a stored document into fresh lines in the caller's DataSet, and the spreading of one
 * payment over several documents. No state is kept between calls.
 */
#include "PurchasingPostings.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PartnerPostings.h"
#include "posting/PostingHelpers.h"
#include "posting/SettlementPostings.h"

#include <QSqlQuery>

PostingSteps PurchaseOrderSteps()
{
    return OrderSettlementSteps(SettlementSide::Supplier, false);
}

// Shares its steps with the purchase order; the flag alone tells them that a return is posted.
PostingSteps PurchaseReturnSteps()
{
    return OrderSettlementSteps(SettlementSide::Supplier, true);
}

PostingSteps GoodsReceivedSteps()
{
    return GoodsDocumentSteps(SettlementSide::Supplier);
}

// ---- purchase expenses

PostingSteps PurchaseExpenseSteps()
{
    return ExpenseSteps(SettlementSide::Supplier);
}

// ---- supplier payments: the settlement steps shared with customer receipts

PostingSteps SupplierPaymentSteps()
{
    return SettlementSteps(SettlementSide::Supplier);
}

// ---- checks before saving

QString PurchaseOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                             const std::optional<Decimal>& preAmount, int lineCount)
{
    // The first failing check decides the text, so their order is what the operator sees. Choice 0
    // needs only lines; choice 1 also a store; choice 2 an amount and an account; choice 3 a store
    // and an account. An entered amount of 0 passes, since only a missing one is refused.
    const SettleType settle = SettleTypeOfFlag(settleType);
    if (SettlesGoods(settle) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    if (settle == SettleType::Prepay && !preAmount)
        return PostingT("预付时，请先输入预付金额");
    if (SettlesMoney(settle) && rePayType.trimmed().isEmpty())
        return PostingT("货款结清或预付时，请选择结算帐户");
    return {};
}

std::optional<QString> OrderQuantityRefusal(const Decimal& quantity, const Decimal& inStoreQty)
{
    // Equality passes: with 10 received, 10 may stay ordered but 9 is refused.
    if (inStoreQty > quantity)
        return PostingT("订货数量不能小于入库数量");
    return std::nullopt;
}

// Each line is rounded before it is summed: 10.004 twice gives 20.00, so an amount of 20.01 is
// refused.
QString PaymentTotalRefusal(int payType, const Decimal& amount, const QVector<Decimal>& lineAmounts)
{
    return SettlementTotalRefusal(SettlementSide::Supplier, payType, amount, lineAmounts);
}

void OpenReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial)
{
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.Discount, d.Price, round(q.Quantity * coalesce(d.Price, 0), 2) as BuyAmount, "
                              "d.TaxRate, round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) "
                              "as TaxAmount, round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "d.Memo, d.OrderNo as RelateOrderNo, d.SerialNo as OrderSerialNo "
                              "from JHOrderDetail d "
                              "cross join lateral (select coalesce(d.InStoreQty, 0) - coalesce(d.ReturnQty, 0) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo"),
               {firstSerial, orderNo});
}

void OpenReceivableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                         int firstSerial)
{
    // Goes into the select twice, for CKPrice and CKAmount, so both value the goods alike. A
    // return line whose goods row is gone survives the left join at cost 0.
    const QString cost = fromReturn ? QStringLiteral("coalesce(g.CostPrice, 0)") : QStringLiteral("coalesce(d.Price, 0)");
    // Absolute values make the sign irrelevant: −10 ordered with −4 moved leaves 6 open, just as
    // 10 and 4 do.
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.Discount as DisCount, d.Price, %2 as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as BuyAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * %2, 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelatedOrderNo, d.SerialNo as OrderSerialNo "
                              "from %1 d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select abs(coalesce(d.Quantity, 0)) - abs(coalesce(d.InStoreQty, 0)) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo")
                   .arg(fromReturn ? QStringLiteral("JHReOrderDetail") : QStringLiteral("JHOrderDetail"), cost),
               {firstSerial, sourceNo});
}

// Walks the lines once, adding one entry per line so that results match lines by index. An amount
// of 100 over open sums of 60, 50 and 20 gives 60, 40 and 0 with nothing unassigned; 150 gives 60,
// 50 and 20 and leaves 20.
AutoPayResult AutoPayAllocation(const Decimal& amount, const QVector<PayableLine>& lines)
{
    AutoPayResult result;
    Decimal left = amount;
    for (const PayableLine& l : lines) {
        if (!l.hasDocument) {
            result.nowCollated << std::nullopt;
            continue;
        }
        // Once the money is used up, later documents get an explicit 0 rather than nullopt, which
        // is kept for lines without a document.
        if (left.isZero()) {
            result.nowCollated << Decimal();
            continue;
        }
        if (l.needPay.abs() - l.realPay.abs() > left.abs()) {
            result.nowCollated << left;
            left = Decimal();
        } else {
            const Decimal now = l.needPay - l.realPay;
            result.nowCollated << now;
            left -= now;
        }
    }
    result.unassigned = left;
    return result;
}
