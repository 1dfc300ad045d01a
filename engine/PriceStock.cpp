/*
 * Reads single figures about goods (prices, stock sums, flags) and switches how cost columns are
 * displayed. GetGoodsPrice picks a helper by kind; the helpers put table and column names from
 * constants into the SQL text and bind goods, partner and store as values. Price and stock reads
 * end in FirstValueOrZero, so a caller cannot tell "not found" from a stored 0. MaskCostFields
 * stands apart: it asks the session for a right and changes field definitions, not rows.
 */
#include "PriceStock.h"

#include "DataSet.h"
#include "ModuleMeta.h"
#include "Rights.h"
#include "SqlUtil.h"

#include <QStringList>
#include <QVariantList>

namespace {

Decimal FirstValueOrZero(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    // An aggregate over no rows still returns one row, holding null, so the null test matters as
    // much as the one for a missing value.
    const QVariant v = ScalarQuery(db, sql, values);
    if (!v.isValid() || v.isNull())
        return Decimal();
    return Decimal::fromVariant(v);
}

// One side of the trade: the header table (date and partner), its lines table (goods and price),
// joined on OrderNo, and the header column naming the partner. These names become SQL text, so
// they must stay constants.
struct DocumentTables {
    const char* header;
    const char* lines;
    const char* partner;
};

const DocumentTables kReceived{"CKJHCheck", "CKJHCheckDetail", "SupplierNo"};
const DocumentTables kDelivered{"CKXSCheck", "CKXSCheckDetail", "ClientNo"};

// Price on the latest document of the goods (for the partner when given). Among
// documents of the same moment the later number wins; within one document its
// first line of the goods.
Decimal LatestPrice(const QSqlDatabase& db, const DocumentTables& t, const QString& partnerNo, const QString& goodsNo)
{
    // A partner made of blanks counts as any; another one is bound as given, untrimmed.
    const bool anyPartner = partnerNo.trimmed().isEmpty();
    // PostgreSQL puts nulls first in a descending order, so without the date condition an undated
    // document would win as the latest.
    QString sql = QStringLiteral("select a.Price from %1 a join %2 b on a.OrderNo = b.OrderNo "
                                 "where a.GoodsNo = ? and b.OrderDate is not null")
                      .arg(QLatin1String(t.lines), QLatin1String(t.header));
    QVariantList values{goodsNo};
    if (!anyPartner) {
        sql += QStringLiteral(" and b.%1 = ?").arg(QLatin1String(t.partner));
        // Values are matched by position: the goods' placeholder stands first in the text, the
        // partner's second.
        values << partnerNo;
    }
    sql += QStringLiteral(" order by b.OrderDate desc, b.OrderNo desc, a.SerialNo limit 1");
    return FirstValueOrZero(db, sql, values);
}

// Highest or lowest positive price of the goods (for the partner when given).
Decimal ExtremePrice(const QSqlDatabase& db, const DocumentTables& t, const char* aggregate, const QString& partnerNo,
                     const QString& goodsNo)
{
    const bool anyPartner = partnerNo.trimmed().isEmpty();
    QString sql;
    QVariantList values;
    // Without a partner the lines table is enough. Dates play no part in either branch, so undated
    // documents count here, unlike in LatestPrice.
    if (anyPartner) {
        // Lines at 0 would otherwise decide the minimum: of the prices 0, 3.5 and 4 it is 3.5.
        sql = QStringLiteral("select %1(Price) from %2 where Price > 0 and GoodsNo = ?")
                  .arg(QLatin1String(aggregate), QLatin1String(t.lines));
        values << goodsNo;
    } else {
        sql = QStringLiteral("select %1(a.Price) from %2 a join %3 b on a.OrderNo = b.OrderNo "
                             "where a.Price > 0 and b.%4 = ? and a.GoodsNo = ?")
                  .arg(QLatin1String(aggregate), QLatin1String(t.lines), QLatin1String(t.header),
                       QLatin1String(t.partner));
        // Partner before goods, the reverse of LatestPrice, because its placeholder comes first
        // here.
        values << partnerNo << goodsNo;
    }
    return FirstValueOrZero(db, sql, values);
}

Decimal GoodsColumn(const QSqlDatabase& db, const char* column, const QString& goodsNo)
{
    return FirstValueOrZero(db, QStringLiteral("select %1 from JBGoods where GoodsNo = ?").arg(QLatin1String(column)),
                            {goodsNo});
}

} // namespace

Decimal GetGoodsPrice(const QSqlDatabase& db, const QString& partnerNo, const QString& goodsNo, int kind)
{
    // The partner has no effect on the three kinds read from JBGoods.
    switch (kind) {
    case gpCostPrice: return GoodsColumn(db, "CostPrice", goodsNo);
    case gpLastBuyPrice: return LatestPrice(db, kReceived, partnerNo, goodsNo);
    case gpMaxBuyPrice: return ExtremePrice(db, kReceived, "max", partnerNo, goodsNo);
    case gpMinBuyPrice: return ExtremePrice(db, kReceived, "min", partnerNo, goodsNo);
    case gpLastSalePrice: return LatestPrice(db, kDelivered, partnerNo, goodsNo);
    case gpMaxSalePrice: return ExtremePrice(db, kDelivered, "max", partnerNo, goodsNo);
    case gpMinSalePrice: return ExtremePrice(db, kDelivered, "min", partnerNo, goodsNo);
    case gpBuyPriceLimit: return GoodsColumn(db, "MaxBPrice", goodsNo);
    case gpSalePriceLimit: return GoodsColumn(db, "MinSPrice", goodsNo);
    default: return Decimal();
    }
}

Decimal GetStockQuantity(const QSqlDatabase& db, const QString& storeNo, const QString& goodsNo)
{
    QStringList conditions;
    QVariantList values;
    // Each condition and its value are added together, which keeps placeholders and values in
    // step. Nothing is trimmed: a store number of blanks is a condition, not "any store".
    if (!goodsNo.isEmpty()) {
        conditions << QStringLiteral("GoodsNo = ?");
        values << goodsNo;
    }
    if (!storeNo.isEmpty()) {
        conditions << QStringLiteral("StoreNo = ?");
        values << storeNo;
    }
    QString sql = QStringLiteral("select sum(Quantity) from CKCurrStore");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return FirstValueOrZero(db, sql, values);
}

bool GoodsFlagSet(const QSqlDatabase& db, const QString& goodsNo, int kind)
{
    static const char* const flags[] = {"StopFlag", "DiscountFlag", "StoreFlag", "CombineFlag", "NewFlag"};
    // Guards the index below: kind 1 reads flags[0], kind 5 flags[4]. The array must keep the
    // order of GoodsFlagKind.
    if (kind < gfStop || kind > gfNew)
        return false;
    const QVariant v = ScalarQuery(db,
                                   QStringLiteral("select %1 from JBGoods where GoodsNo = ?")
                                       .arg(QLatin1String(flags[kind - 1])),
                                   {goodsNo});
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

void MaskCostFields(const Session& session, DataSet& ds, const QString& field1, const QString& field2, const QString& field3)
{
    // The right is asked once for all the fields. Either format replaces the one a field had
    // before.
    const QString format = HasModuleRight(session, QStringLiteral("CostPriceView")) ? QStringLiteral("0.###")
                                                                           : QStringLiteral("******");
    for (const QString& name : {field1, field2, field3}) {
        if (name.isEmpty())
            continue;
        const int i = ds.fieldIndex(name);
        if (i < 0)
            continue;
        FieldDef& def = ds.fieldDef(i);
        if (IsNumberKind(def.kind))
            def.displayFormat = format;
    }
    // Sent once, after the last definition has changed.
    ds.notifyFieldDefsChanged();
}
