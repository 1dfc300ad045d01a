#pragma once
// A sale chance: its header (KHSaleChance) and its goods lines (KHSaleChanceDetail),
// saved and deleted together.
#include "DataSet.h"
#include "Decimal.h"
#include "records/RecordService.h"
#include "Session.h"

#include <QList>
#include <QString>

// The five figures of a line an operator types, and the ones worked out from them.
struct SaleChanceLine {
    Decimal cPrice;        // cost price of the goods
    Decimal quantity;
    Decimal cAmount;       // quantity × cost price
    Decimal wePrice;       // our offer
    Decimal weAmount;
    Decimal clientPrice;   // the customer's offer
    Decimal clientAmount;
    Decimal diffAmount;    // our amount − the customer's amount
};

enum class SaleChanceField { Quantity, WePrice, WeAmount, ClientPrice, ClientAmount };

// Works the line out after one typed field changed. A quantity sets all three
// amounts; a price its amount; an amount its price, unless the quantity is 0 (the
// price is then left as it was). The difference follows every change. Amounts are
// kept to 2 decimals, prices to 4.
void ApplySaleChanceChange(SaleChanceLine& line, SaleChanceField changed);

// One goods line as saved.
struct SaleChanceLineRow {
    QString goodsNo;        // empty: the line is dropped
    SaleChanceLine values;
    QString memo;
};

// The header's difference: the sum of the lines' differences.
Decimal SaleChanceDiffTotal(const QList<SaleChanceLineRow>& lines);

// Saves the header row (its current row, as SaveRecord does) and replaces the
// chance's lines by the given ones, goodsless lines dropped, in one transaction;
// with lines, the header's DiffAmount becomes their total. A goods standing on two
// lines is refused (DbError, DuplicateKey) and nothing is kept. how.afterRow, when
// set, runs after the lines. Returns the key. The operator needs the add or change
// right of how.moduleNo (none given: the customer process window, frmClientManage);
// a refusal is raised before anything is touched.
QString SaveSaleChance(const Session& session, DataSet& header, RecordSave how, const QList<SaleChanceLineRow>& lines);

// Deletes the chance and its lines in one transaction, for an operator holding the
// customer process window's delete right. Throws DbError.
void DeleteSaleChance(const Session& session, const QString& saleChanceNo);
