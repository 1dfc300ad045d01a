/*
 * Proposes the prices of a document line from the goods row, the partner's price level, the last
 * price dealt with that partner, or the cost times a factor of the account set. The session's
 * buyPriceType and salePriceType choose the source; buying and selling follow the same path over
 * different columns. SetLinePrices is the step that writes to a line, and the getters below it
 * only read. Zero stands for "no price" throughout, which is what lets the level rule move on to
 * its next source.
 */
#include "PriceRules.h"

#include "DataSet.h"
#include "PriceStock.h"
#include "SqlUtil.h"

#include <QSqlError>

namespace {

// Folds a missing row and a null column into zero, so callers cannot tell an unset price from one
// stored as 0.
Decimal NumberOrZero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return Decimal::fromVariant(v);
}

// The column name is put into the text because SQL cannot bind an identifier; the goods number is
// bound as a value.
Decimal GoodsValue(const QSqlDatabase& db, const QString& column, const QString& goodsNo)
{
    // column comes from the fixed lists below, never from a caller
    return NumberOrZero(ScalarQuery(db, QStringLiteral("select %1 from JBGoods where GoodsNo = ?").arg(column), {goodsNo}));
}

// The partner's level, 1..4; 0 for none, a missing partner or a level outside the
// goods' columns.
int PartnerLevel(const QSqlDatabase& db, const char* table, const char* key, const QString& partnerNo)
{
    if (partnerNo.isEmpty())
        return 0;
    const QVariant v = ScalarQuery(
        db, QStringLiteral("select PriceLevel from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
        {partnerNo});
    const int level = v.isValid() && !v.isNull() ? v.toInt() : 0;
    // The level becomes the end of a column name: 3 reads BPriceLevel3 or SPriceLevel3, while a
    // stored 5 would name a column outside the range and so counts as no level.
    return level >= 1 && level <= 4 ? level : 0;
}

Decimal CostFactor(const Session& session, const char* column)
{
    // The factors are read over a connection to the registry database, not the session's own.
    // Failing to open it throws, unlike a missing price, which gives zero.
    ScopedConnection registry(session.db, session.options.registryDb);
    if (!registry.open())
        throw DbError(registry.db().lastError());
    // A null factor counts as 1 and leaves the cost as it is. With a cost of 20, a factor of 1.2
    // proposes 24, null proposes 20, and a missing account row proposes 0.
    const QVariant v = ScalarQuery(
        registry.db(), QStringLiteral("select coalesce(%1, 1) from AccountInfo where AccountNo = ?").arg(QLatin1String(column)),
        {session.options.accountNo});
    return NumberOrZero(v);   // no row for the account set: 0
}

void PutIfPresent(DataSet& lines, const char* field, const Decimal& value)
{
    if (lines.hasField(QLatin1String(field)))
        lines.setValue(QLatin1String(field), value.toVariant());
}

} // namespace

Decimal GetBuyRefPrice(const QSqlDatabase& db, const QString& goodsNo)
{
    return GoodsValue(db, QStringLiteral("BRefPrice"), goodsNo);
}

Decimal GetSaleRefPrice(const QSqlDatabase& db, const QString& goodsNo)
{
    return GoodsValue(db, QStringLiteral("SRefPrice"), goodsNo);
}

Decimal GetLastBuyPrice(const QSqlDatabase& db, const QString& supplierNo, const QString& goodsNo)
{
    // Without a supplier there is no last price to look up, so zero is returned without a query.
    if (supplierNo.isEmpty())
        return {};
    return GetGoodsPrice(db, supplierNo, goodsNo, gpLastBuyPrice);
}

Decimal GetLastSalePrice(const QSqlDatabase& db, const QString& clientNo, const QString& goodsNo)
{
    if (clientNo.isEmpty())
        return {};
    return GetGoodsPrice(db, clientNo, goodsNo, gpLastSalePrice);
}

Decimal GetSupplierLevelPrice(const QSqlDatabase& db, const QString& supplierNo, const QString& goodsNo)
{
    const int level = PartnerLevel(db, "JBSupplier", "SupplierNo", supplierNo);
    return level == 0 ? Decimal() : GoodsValue(db, QStringLiteral("BPriceLevel%1").arg(level), goodsNo);
}

Decimal GetClientLevelPrice(const QSqlDatabase& db, const QString& clientNo, const QString& goodsNo)
{
    const int level = PartnerLevel(db, "JBClient", "ClientNo", clientNo);
    return level == 0 ? Decimal() : GoodsValue(db, QStringLiteral("SPriceLevel%1").arg(level), goodsNo);
}

Decimal GetCostBuyPrice(const Session& session, const QString& goodsNo)
{
    return GoodsValue(session.db, QStringLiteral("CostPrice"), goodsNo) * CostFactor(session, "CPriceX");
}

Decimal GetCostSalePrice(const Session& session, const QString& goodsNo)
{
    return GoodsValue(session.db, QStringLiteral("CostPrice"), goodsNo) * CostFactor(session, "CPriceY");
}

Decimal GetBuyPrice(const Session& session, const QString& supplierNo, const QString& goodsNo)
{
    const QSqlDatabase& db = session.db;
    switch (session.options.buyPriceType) {
    case kPriceReference: return GetBuyRefPrice(db, goodsNo);
    case kPriceLast: return GetLastBuyPrice(db, supplierNo, goodsNo);
    // Only this rule falls back, from level price to reference price to last price, stopping at
    // the first that is not zero. For a level 2 supplier with BPriceLevel2 at 0 and BRefPrice at
    // 12, it gives 12.
    case kPriceLevel: {
        if (const Decimal p = GetSupplierLevelPrice(db, supplierNo, goodsNo); !p.isZero())
            return p;
        if (const Decimal p = GetBuyRefPrice(db, goodsNo); !p.isZero())
            return p;
        return GetLastBuyPrice(db, supplierNo, goodsNo);
    }
    // Every other option value ends here, at cost times CPriceX.
    default: return GetCostBuyPrice(session, goodsNo);
    }
}

Decimal GetSalePrice(const Session& session, const QString& clientNo, const QString& goodsNo)
{
    const QSqlDatabase& db = session.db;
    switch (session.options.salePriceType) {
    case kPriceReference: return GetSaleRefPrice(db, goodsNo);
    case kPriceLast: return GetLastSalePrice(db, clientNo, goodsNo);
    // The same fallback order as for buying, with the client's level and the selling columns; the
    // result is zero only when all three sources are.
    case kPriceLevel: {
        if (const Decimal p = GetClientLevelPrice(db, clientNo, goodsNo); !p.isZero())
            return p;
        if (const Decimal p = GetSaleRefPrice(db, goodsNo); !p.isZero())
            return p;
        return GetLastSalePrice(db, clientNo, goodsNo);
    }
    default: return GetCostSalePrice(session, goodsNo);
    }
}

// partnerNo is read as a supplier for Purchase and as a client for Sale; the other proposals
// ignore it.
void SetLinePrices(const Session& session, DataSet& lines, PriceProposal proposal, const QString& partnerNo,
                   const QString& goodsNo)
{
    switch (proposal) {
    case PriceProposal::Purchase: {
        const Decimal p = GetBuyPrice(session, partnerNo, goodsNo);
        PutIfPresent(lines, "OrigPrice", p);
        PutIfPresent(lines, "Price", p);
        // LastPrice holds the last price whatever rule chose Price, so it is looked up on its own.
        PutIfPresent(lines, "LastPrice", GetLastBuyPrice(session.db, partnerNo, goodsNo));
        break;
    }
    case PriceProposal::Sale: {
        const Decimal p = GetSalePrice(session, partnerNo, goodsNo);
        PutIfPresent(lines, "OrigPrice", p);
        PutIfPresent(lines, "Price", p);
        PutIfPresent(lines, "LastPrice", GetLastSalePrice(session.db, partnerNo, goodsNo));
        break;
    }
    // Leaves OrigPrice and LastPrice as they stand.
    case PriceProposal::SaleReference:
        PutIfPresent(lines, "Price", GetSaleRefPrice(session.db, goodsNo));
        break;
    case PriceProposal::None:
        break;
    }
    // Runs after every proposal, None included, so UnitPrice takes whatever Price then holds. It
    // must stay after the switch, or it would copy the earlier Price.
    if (lines.hasField(QStringLiteral("Price")) && lines.hasField(QStringLiteral("UnitPrice")))
        lines.setValue(QStringLiteral("UnitPrice"), lines.value(QStringLiteral("Price")));
}
