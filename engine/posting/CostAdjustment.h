#pragma once
// The cost-price adjustment (frmCKAdjPrice): a document whose lines name a goods,
// its old cost (CKOPrice), its new cost (CkNPrice), the change per unit (Price), the
// stock it had when it was put on the line (Quantity) and the change of stock value
// (Amount). Its audit sets the goods' cost outright, in JBGoods and in every stock
// row of the goods, and revalues those rows at their current quantity; its
// un-audit writes the old cost back. Quantities never move, and there is no red
// reversal.
//
//     PostingService(session).audit(*FindDocumentKind("frmCKAdjPrice"), no, CostAdjustmentSteps());
#include "DataSet.h"
#include "posting/PostingService.h"

#include <QSqlDatabase>
#include <QString>

// For each goods line in the lines' order, P = CkNPrice (audit) or CKOPrice (else),
// a missing price counting as 0: every CKCurrStore row of the goods gets
// CostPrice = P and Amount = Quantity × P, and JBGoods.CostPrice = P. A goods named
// twice ends at its last line's price; a goods without stock rows still gets its
// cost. Runs on db inside the caller's transaction, every value bound; raises
// DbError.
void ApplyCostLines(const QSqlDatabase& db, const DataSet& lines, bool audit);

// The audit and un-audit steps: the goods of the lines and all their stock rows are
// locked in the frame's order, then ApplyCostLines runs; a red reversal is refused
// ("成本调价单不能冲红！") and nothing of it is kept.
PostingSteps CostAdjustmentSteps();

// The current line after one of its fields changed, at the columns' scales:
//   Price    → CkNPrice = CKOPrice + Price,    Amount = Quantity × Price;
//   CkNPrice → Price    = CkNPrice − CKOPrice, Amount = Quantity × Price;
// any other field changes nothing. Empty values count as 0. The caller holds the
// lines' field signals and has the line in edit state. True when it recomputed.
bool CostLineChanged(DataSet& lines, const QString& field);
