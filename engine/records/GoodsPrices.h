#pragma once
// Stores the price grid's edits: the price columns of every changed goods row written to
// JBGoods by GoodsNo in one transaction (BatchWriter), or nothing at all.
#include "DataSet.h"
#include "Session.h"

#include <QStringList>

// The module whose change right the save needs.
inline constexpr const char* kGoodsPriceModule = "frmSetGoodsPrice";

// Writes the changed rows of `rows` that have a GoodsNo and a GoodsCode: of each, only
// the columns in priceFields (never the key, code or name). Rows without either, new
// rows and deleted rows are not written and keep their state. On success the written
// rows become unchanged and their count is returned; on a failure (DbError, or
// DataSetError for a row another session changed) nothing is written and every row
// keeps its edits. The operator needs the change right of the price window
// (RequireRight: refused before anything is read or written, as in a set older than
// the program).
int SaveGoodsPrices(const Session& session, DataSet& rows, const QStringList& priceFields);
