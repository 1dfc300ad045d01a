/*
 * Names the customer side for the posting steps shared with purchasing, so the two areas post by
 * the same rules. The remaining functions serve the windows: checks that return the first refusal
 * found, a customer's credit figures, and selects that fill the caller's DataSet with what can
 * still be delivered or sent back. Those selects read the stored quantities at the time of the
 * call and take no locks, so their result is a proposal and not a reservation.
 */
#include "posting/SalesPostings.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PartnerPostings.h"
#include "posting/PostingHelpers.h"
#include "posting/SettlementPostings.h"

#include <QSqlQuery>

PostingSteps SaleOrderSteps()
{
    return OrderSettlementSteps(SettlementSide::Customer, false);
}

// Differs from the sales order only in the flag, which tells the shared steps that a return is
// posted.
PostingSteps SaleReturnSteps()
{
    return OrderSettlementSteps(SettlementSide::Customer, true);
}

PostingSteps GoodsDeliveredSteps()
{
    return GoodsDocumentSteps(SettlementSide::Customer);
}

// ---- sales expenses

PostingSteps SaleExpenseSteps()
{
    return ExpenseSteps(SettlementSide::Customer);
}

// ---- checks before saving

QString SaleOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                         const std::optional<Decimal>& preAmount, int lineCount)
{
    // A flag outside 1 to 3 counts as no settlement, which leaves only the line count to be
    // checked. Choice 3 asks for a store and an account but no advance amount; choice 2 asks for
    // the amount and the account but no store.
    const SettleType settle = SettleTypeOfFlag(settleType);
    if (SettlesGoods(settle) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    if (settle == SettleType::Prepay && !preAmount)
        return PostingT("预付时，请先输入预付金额");
    // The order's account text is shown as it stands, in every language.
    if (SettlesMoney(settle) && rePayType.trimmed().isEmpty())
        return QString::fromUtf8("货款结清或预收时，请选择结算帐户");
    return {};
}

// Checks the same conditions in the same order as SaleOrderRefusal; only the texts for the advance
// amount and the account differ. A condition changed in one must be changed in the other to keep
// them alike.
QString SaleReturnRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                          const std::optional<Decimal>& preAmount, int lineCount)
{
    const SettleType settle = SettleTypeOfFlag(settleType);
    if (SettlesGoods(settle) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    if (settle == SettleType::Prepay && !preAmount)
        return PostingT("预收时，请选输入预收金额");
    if (SettlesMoney(settle) && rePayType.trimmed().isEmpty())
        return PostingT("货款结清或预付时，请选择结算帐户");
    return {};
}

// Turns the helper's missing result into the empty string that callers of the refusal checks
// expect.
QString BelowCostRefusal(const QSqlDatabase& db, const DataSet& lines)
{
    // The check only reads the lines; it takes them as the window's data set.
    return CheckBelowCost(db, const_cast<DataSet&>(lines), false).value_or(QString());
}

// Fills the figures through the overload with a third argument, which picks the figure to read.
// The two reads are separate queries, so a posting between them can show in one and not in the
// other.
ClientCredit GetClientCredit(const QSqlDatabase& db, const QString& clientNo)
{
    ClientCredit credit;
    credit.receivable = GetClientCredit(db, clientNo, 0);
    credit.limit = GetClientCredit(db, clientNo, 2);
    // A limit of 0 means that none is set, so hasLimit has to be read before available: with no
    // limit and 500 receivable, available is −500 without any limit being exceeded. With a limit
    // of 1000 and 1200 receivable, −200 is a real excess.
    credit.hasLimit = credit.limit > Decimal();
    credit.available = credit.limit - credit.receivable;
    return credit;
}

// The flag picks only the table; unlike goods received, both sources take CKPrice from the goods'
// current cost. With 10 ordered and 4 delivered the line carries 6, and fully delivered lines drop
// out. Numbers run without gaps from firstSerial, which is bound before the document number
// because its placeholder comes first.
void OpenDeliverableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                          int firstSerial)
{
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.BigUnitQty, "
                              "g.SmallUnitQty, g.ProduceArea, g.ProduceName, d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.DisCount, d.Price, coalesce(g.CostPrice, 0) as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as SaleAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * coalesce(g.CostPrice, 0), 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelatedOrderNo, d.SerialNo as OrderSerialNo "
                              "from %1 d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select abs(coalesce(d.Quantity, 0)) - abs(coalesce(d.OutStoreQty, 0)) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo")
                   .arg(fromReturn ? QStringLiteral("XSReOrderDetail") : QStringLiteral("XSOrderDetail")),
               {firstSerial, sourceNo});
}

void OpenSaleReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial)
{
    // The order's own line numbers (shifted when the window starts elsewhere), so
    // lines added afterwards continue after the highest of them.
    lines.open(db,
               QStringLiteral("select d.SerialNo + ? - 1 as SerialNo, d.GoodsNo, "
                              "g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.BigUnitQty, "
                              "g.SmallUnitQty, g.ProduceArea, g.ProduceName, d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.DisCount, d.Price, coalesce(g.CostPrice, 0) as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as SaleAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * coalesce(g.CostPrice, 0), 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelateOrderNo, d.SerialNo as OrderSerialNo "
                              "from XSOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select coalesce(d.OutStoreQty, 0) - coalesce(d.ReturnQty, 0) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo"),
               {firstSerial, orderNo});
}
