#pragma once
// Goods prices of a given kind, stock quantities and goods flags, shared by
// documents, stock windows and queries. All read on the connection given with
// bound values; server errors are raised as DbError. The windows call the same
// names without a connection (DataRoutines.h).
#include "Decimal.h"
#include "Session.h"

#include <QString>

class DataSet;

// Kinds of GetGoodsPrice. The partner is a supplier for the purchase kinds and a
// customer for the sales kinds; an empty partner means any.
enum GoodsPriceKind {
    gpCostPrice = 1,      // JBGoods.CostPrice
    gpLastBuyPrice = 2,   // price on the latest goods received
    gpMaxBuyPrice = 3,    // highest positive purchase price
    gpMinBuyPrice = 4,    // lowest positive purchase price
    gpLastSalePrice = 5,  // price on the latest goods delivered
    gpMaxSalePrice = 6,   // highest positive sales price
    gpMinSalePrice = 7,   // lowest positive sales price
    gpBuyPriceLimit = 8,  // JBGoods.MaxBPrice, highest purchase price allowed
    gpSalePriceLimit = 9  // JBGoods.MinSPrice, lowest sales price allowed
};

// The price, or 0 when nothing is found (a null price counts as 0). Kinds 3, 4, 6
// and 7 ignore lines whose price is 0 or null. When the latest date holds several
// lines of the goods, kinds 2 and 5 take the first line of the highest document
// number. Other kinds give 0.
Decimal GetGoodsPrice(const QSqlDatabase& db, const QString& partnerNo, const QString& goodsNo, int kind);

// Sum of CKCurrStore.Quantity for a store, a goods, both, or everything when both
// are empty; 0 when there is no row.
Decimal GetStockQuantity(const QSqlDatabase& db, const QString& storeNo, const QString& goodsNo);

// Kinds of GoodsFlagSet.
enum GoodsFlagKind { gfStop = 1, gfDiscount = 2, gfStore = 3, gfCombine = 4, gfNew = 5 };

// True when the goods' flag of that kind is 1; false for a goods without a row
// and for kinds outside 1 to 5.
bool GoodsFlagSet(const QSqlDatabase& db, const QString& goodsNo, int kind);

// Shows the named numeric fields (empty names skipped) as "0.###" to operators
// (the session's) with the right "CostPriceView" and as "******" to the others; the values stay
// in the data set, so totals still add up. Fields the data set lacks or that hold
// no number are left alone.
void MaskCostFields(const Session& session, DataSet& ds, const QString& field1, const QString& field2 = {}, const QString& field3 = {});
