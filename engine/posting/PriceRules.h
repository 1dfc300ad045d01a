#pragma once
// Prices proposed for a goods entering a document line: by the account set's
// purchase or sale price mode, the goods' reference price, the partner's last
// price, the partner's price level, or the cost price raised by the account set's
// factor (CPriceX for purchases, CPriceY for sales). Every routine gives 0 when
// its statement finds no row or a null value. Server errors are raised as DbError.
#include "Decimal.h"
#include "Session.h"

#include <QString>

class DataSet;

// Which proposal a document kind makes when a goods enters a line.
enum class PriceProposal {
    None,            // no price proposed
    Purchase,        // the purchase price of the header's supplier
    Sale,            // the sale price of the header's customer
    SaleReference    // the goods' sale reference price only (transfers)
};

// Price modes of the account set (AccountOptions::buyPriceType, salePriceType).
constexpr int kPriceReference = 0;
constexpr int kPriceLast = 1;
constexpr int kPriceLevel = 2;
constexpr int kPriceCost = 3;   // any value outside 0..2 counts as this

Decimal GetBuyRefPrice(const QSqlDatabase& db, const QString& goodsNo);
Decimal GetSaleRefPrice(const QSqlDatabase& db, const QString& goodsNo);
// The price on the partner's latest goods received (delivered) with the goods;
// documents of every status count, and of one date the highest number wins.
Decimal GetLastBuyPrice(const QSqlDatabase& db, const QString& supplierNo, const QString& goodsNo);
Decimal GetLastSalePrice(const QSqlDatabase& db, const QString& clientNo, const QString& goodsNo);
// The goods' price of the partner's level (1..4); level 0 or none gives 0.
Decimal GetSupplierLevelPrice(const QSqlDatabase& db, const QString& supplierNo, const QString& goodsNo);
Decimal GetClientLevelPrice(const QSqlDatabase& db, const QString& clientNo, const QString& goodsNo);
// Cost price × the factor read from the registry at each call: a null factor counts
// as 1, a missing AccountInfo row as 0.
Decimal GetCostBuyPrice(const Session& session, const QString& goodsNo);
Decimal GetCostSalePrice(const Session& session, const QString& goodsNo);

// The proposal by the session's price mode; the level mode falls back to the
// reference price and then to the last price.
Decimal GetBuyPrice(const Session& session, const QString& supplierNo, const QString& goodsNo);
Decimal GetSalePrice(const Session& session, const QString& clientNo, const QString& goodsNo);

// Writes the proposal into the current line of `lines` (which must be in edit or
// insert state): OrigPrice, Price and LastPrice for purchases and sales (LastPrice:
// the supplier's last purchase price, the customer's last sale price), Price alone
// for SaleReference; then UnitPrice := Price. The writes go through the data set's
// field signals, so hooked line arithmetic follows them. Fields the lines lack are
// skipped.
void SetLinePrices(const Session& session, DataSet& lines, PriceProposal proposal, const QString& partnerNo,
                   const QString& goodsNo);
