#pragma once
// Stock-taking by whole list ("盘点单（方法二）", CKWholeCheck) and its count entries
// ("盘点数录入单（方法二）", CKSaveCheck). The whole stock-taking lists every stock row of
// one store with its book quantity; counters record what they found in any number of
// count entries bound to it; the summation puts the sums of the audited entries on
// the list, and the audit posts each line's difference into the store.
//
//     FillWholeCountLines(db, storeNo, lines);                   // "开始盘点"
//     const WholeCountSummary s = SumCountEntries(db, no, storeNo, lines);
//     if (s.ok()) ... AuditWholeStockTaking(session, header, lines);
//
// Lines keep keys only: names, codes and units come with the module SQL's joins,
// and the routines here fill them on the lines they append so the window shows them.
#include "DataSet.h"
#include "Decimal.h"
#include "Session.h"
#include "posting/PostingService.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Replaces the lines with one line per stock row of the store, zero and negative
// rows included, read together with the goods in one statement: the book quantity
// (AccountQuantity) is the row's quantity, CKPrice the goods' CostPrice (0 when it
// has none), Quantity 0; RealQuantity and CKAmount stay empty. Lines are numbered
// from firstSerial in goods-code order. Returns the number of lines.
int FillWholeCountLines(const QSqlDatabase& db, const QString& storeNo, DataSet& lines, int firstSerial = 1);

// A goods the summation reports: its line's position (from 1) and name.
struct WholeCountListEntry {
    int position = 0;
    QString goodsName;
};

struct WholeCountSummary {
    // "没有找到该单的盘点数录入单（方法二），请先录入盘点数据！" or
    // "该单的盘点数录入单（方法二）有单据未审核，请先审核！"; empty when the lines were summed.
    QString refusal;
    QVector<WholeCountListEntry> missed;   // on the list, counted by no entry: count 0
    QVector<WholeCountListEntry> excess;   // counted, not on the list: appended
    bool ok() const { return refusal.isEmpty(); }
};

// Sums the count entries of the whole stock-taking orderNo into its lines (the
// stored ones, as the caller opened them; lines without goods are dropped). The
// sums of the audited entries per goods are read in one statement and matched to
// the lines by goods number through a hash: a line found takes the sum as its
// RealQuantity; a line not found takes 0 and is reported missed; a goods counted
// but not on the list is appended (book = its stock in storeNo now, CKPrice its cost)
// and reported in excess. Every changed line gets Quantity = RealQuantity −
// AccountQuantity and CKAmount = Quantity × CKPrice. Refused, lines untouched, when
// no entry is audited or when an entry of it is not audited yet.
WholeCountSummary SumCountEntries(const QSqlDatabase& db, const QString& orderNo, const QString& storeNo,
                                  DataSet& lines);

// A report list as the check dialog shows it: per goods five blanks, the position
// padded with blanks to six characters, the name, CR LF.
QString WholeCountListText(const QVector<WholeCountListEntry>& entries);

// Σ CKAmount of the lines, at the header Amount's scale (2).
Decimal WholeCountAmount(const DataSet& lines);

// The audit of a whole stock-taking whose lines the summation filled (header and
// lines as the window shows them). One transaction: the stored lines are replaced by
// these, the header's Amount becomes their Σ CKAmount, the differences are posted
// into the header's store through PostingService with the stock-taking steps, and
// the document is stamped. A refusal (negative stock, already audited, ...) keeps the
// stored document and the stock as they were.
PostingResult AuditWholeStockTaking(const Session& session, const DataSet& header, const DataSet& lines);

// The posting steps of a count entry: its audit and un-audit only stamp it.
PostingSteps CountEntrySteps();
