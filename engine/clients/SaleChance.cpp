/*
 * Keeps the figures of a chance's goods lines consistent while they are typed, and stores header
 * and lines as one record. ApplySaleChanceChange works on a line in memory. SaveSaleChance filters
 * the lines, puts their total into the header and hands SaveRecord a callback that writes the
 * detail rows; DeleteSaleChance gives DeleteRecord a callback in the same way.
 */
#include "SaleChance.h"

#include "DbError.h"
#include "SqlUtil.h"

#include <QSet>

namespace {
constexpr int kAmountDecimals = 2;
constexpr int kPriceDecimals = 4;
// The customer process window: its rights cover the chances it lists.
const QString kSaleChanceModule = QStringLiteral("frmClientManage");

void diff(SaleChanceLine& l) { l.diffAmount = (l.weAmount - l.clientAmount).round(kAmountDecimals); }
} // namespace

void ApplySaleChanceChange(SaleChanceLine& l, SaleChanceField changed)
{
    switch (changed) {
    case SaleChanceField::Quantity:
        l.cAmount = (l.quantity * l.cPrice).round(kAmountDecimals);
        l.weAmount = (l.quantity * l.wePrice).round(kAmountDecimals);
        l.clientAmount = (l.quantity * l.clientPrice).round(kAmountDecimals);
        break;
    case SaleChanceField::WePrice:
        l.weAmount = (l.quantity * l.wePrice).round(kAmountDecimals);
        break;
    case SaleChanceField::ClientPrice:
        l.clientAmount = (l.quantity * l.clientPrice).round(kAmountDecimals);
        break;
    case SaleChanceField::WeAmount:
        // A quantity of 0 cannot be divided by, so the typed amount stands beside the old price
        // until a quantity is entered, which then works the amount out anew. The amount is not
        // recalculated from the rounded price: 100000 over 30000 gives 3.3333, which would
        // multiply back to 99999.00.
        if (!l.quantity.isZero())
            l.wePrice = l.weAmount.divide(l.quantity, kPriceDecimals);
        break;
    case SaleChanceField::ClientAmount:
        if (!l.quantity.isZero())
            l.clientPrice = l.clientAmount.divide(l.quantity, kPriceDecimals);
        break;
    }
    diff(l);
}

Decimal SaleChanceDiffTotal(const QList<SaleChanceLineRow>& lines)
{
    Decimal total;
    for (const SaleChanceLineRow& r : lines)
        if (!r.goodsNo.isEmpty())
            total += r.values.diffAmount;
    return total;
}

QString SaveSaleChance(const Session& session, DataSet& header, RecordSave how, const QList<SaleChanceLineRow>& lines)
{
    // A chance is a row of the customer process window, which holds its add and change
    // rights; refused before the row is touched.
    if (how.moduleNo.isEmpty())
        how.moduleNo = kSaleChanceModule;
    RequireRight(session, how.moduleNo, how.isNew ? QStringLiteral("bAdd") : QStringLiteral("bEdit"));
    QList<SaleChanceLineRow> kept;
    QSet<QString> goods;
    for (const SaleChanceLineRow& r : lines) {
        if (r.goodsNo.isEmpty())
            continue;
        // Thrown before the header is edited, so a refused save leaves its state and values as
        // they were.
        if (goods.contains(r.goodsNo))
            throw DbError(QStringLiteral("【该商品】已存在"), QStringLiteral("23505"), DbFailure::DuplicateKey);
        goods.insert(r.goodsNo);
        kept << r;
    }
    if (header.state() == DataSet::State::Browse)
        header.edit();
    // With no line kept, the header's own DiffAmount stays instead of being overwritten with 0.
    if (!kept.isEmpty())
        header.setValue(QStringLiteral("DiffAmount"), SaleChanceDiffTotal(kept).toVariant());
    how.table = QStringLiteral("KHSaleChance");
    how.keyField = QStringLiteral("SaleChanceNo");
    // Copied out before afterRow is replaced; the lambda holds its own copies of the lines and of
    // this hook.
    const auto extra = how.afterRow;
    how.afterRow = [kept, extra](QSqlDatabase& db, const QString& key) {
        // Replacing all lines spares comparing old with new; for a new chance this finds nothing
        // to delete.
        ExecQuery(db, QStringLiteral("delete from KHSaleChanceDetail where SaleChanceNo=?"), {key});
        for (const SaleChanceLineRow& r : kept) {
            const SaleChanceLine& v = r.values;
            // Figures travel as text and are cast on the server, so no binary floating point
            // touches them. An empty memo is stored as null.
            ExecQuery(db,
                      QStringLiteral("insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, "
                                     "WePrice, WeAmount, ClientPrice, ClientAmount, DiffAmount, Memo) "
                                     "values (?, ?, cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric), cast(? as numeric), cast(? as numeric), cast(? as numeric), "
                                     "cast(? as numeric), ?)"),
                      {key, r.goodsNo, v.cPrice.toString(), v.quantity.toString(), v.cAmount.toString(),
                       v.wePrice.toString(), v.weAmount.toString(), v.clientPrice.toString(),
                       v.clientAmount.toString(), v.diffAmount.toString(),
                       r.memo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(r.memo)});
        }
        if (extra)
            extra(db, key);
    };
    return SaveRecord(session, header, how);
}

void DeleteSaleChance(const Session& session, const QString& saleChanceNo)
{
    // saleChanceNo is captured by reference, so the callback must run before DeleteRecord returns.
    DeleteRecord(
        session, QStringLiteral("KHSaleChance"), QStringLiteral("SaleChanceNo"), saleChanceNo,
        [&](QSqlDatabase& db) {
            ExecQuery(db, QStringLiteral("delete from KHSaleChanceDetail where SaleChanceNo=?"), {saleChanceNo});
        },
        kSaleChanceModule);
}
