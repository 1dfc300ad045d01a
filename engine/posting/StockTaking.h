#pragma once
// Stock-taking: the posting steps both counting methods share, the server time the
// documents stamp, and the audit service of the count by store (method one).
//
//     StockTakingAudit a = AuditStockTaking(session, *FindDocumentKind("frmCKCheck"), no, CountMethod::Full);
//
// A line holds the book quantity (AccountQuantity, the store's stock when the goods
// was put on the line), the counted quantity (RealQuantity) and their difference
// (Quantity); the audit posts the differences, the un-audit takes them out again.
#include "Decimal.h"
#include "Session.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QSqlDatabase>
#include <QString>

// Posting steps of both stock-taking methods: each line's Quantity (the difference) goes into the header's
// store on audit and out again on un-audit, through the stock procedure with the negative-stock rule; the
// header's EndTime is set to the server time text "yyyy-mm-dd hh:mi:ss" on audit and cleared on un-audit.
// A stock-taking has no red reversal: the red action is refused and writes nothing.
PostingSteps StockTakingSteps();
// The server's time as the stock-taking documents store it ("yyyy-mm-dd hh:mi:ss").
QString StockTakingTimeText(const QSqlDatabase& db);

// What happens at the audit to the goods of the store that were not counted.
enum class CountMethod {
    Partial = 0,   // their stock stays as it is
    Full = 1,      // each gets a line counted 0, so its stock is cleared to 0
};

struct StockTakingAudit {
    bool ok = false;
    QString text;          // refusal or failure, worded for the operator; empty on success
    int addedLines = 0;    // lines a full count appended
};

// The audit of a saved stock-taking by store, in one transaction: for a full count
// a line is appended for every stock row of the header's store whose goods has no
// line yet (book = the row's quantity, counted 0, difference −book, CKPrice the
// goods' cost, CKAmount the difference at that cost); BeginTime is restamped,
// Amount becomes Σ CKAmount, and the lines are posted through PostingService with
// StockTakingSteps. A refusal (already audited, no store, negative stock not
// allowed ...) keeps nothing: the stored document stays exactly as it was. The
// operator's audit right (RightRefusal) is asked before any of it.
StockTakingAudit AuditStockTaking(const Session& session, const DocumentKind& kind, const QString& orderNo,
                                  CountMethod method);
// Takes the differences out of the store again and clears EndTime and the audit
// stamp; lines a full count added stay on the document.
StockTakingAudit UnAuditStockTaking(const Session& session, const DocumentKind& kind, const QString& orderNo);

class DataSet;

// The check before a stock-taking is saved, worded as the operator reads it: no order
// date "开单日期不能为空！", no store "【盘点仓库】不能为空！", no goods line
// "单据明细不能为空！"; empty when it may be saved.
QString StockTakingRefusal(const DataSet& header, const DataSet& lines);

// The counting rule of the current line: Quantity := RealQuantity − AccountQuantity,
// CKAmount := Quantity × CKPrice, each at its column's scale; when the count itself
// was typed (countTyped), UnitQuantity := RealQuantity × UnitRate and MixUnit := the
// unit quantity followed by the unit. The caller holds the lines' field signals.
void StockTakingCountLine(DataSet& lines, bool countTyped);

// The units of a goods as the stock-taking unit rule reads them.
struct StockTakingUnits {
    bool found = false;   // the goods has a row
    QString baseUnit, smallUnit, bigUnit;
    Decimal smallUnitQty, bigUnitQty;
};
StockTakingUnits ReadStockTakingUnits(const QSqlDatabase& db, const QString& goodsNo);
// The current line's Unit was chosen: the base unit counts at rate 1, the small unit
// at SmallUnitQty, the big unit (only while the line's BigUnitQty is not 0) at
// 1 ÷ BigUnitQty; UnitQuantity follows RealQuantity and MixUnit the unit quantity.
// Another unit, or a goods without a row, leaves the line as it was.
void StockTakingUnitChosen(DataSet& lines, const StockTakingUnits& units);

// The other line of the lines that names the same goods as the line at recNo; -1 when
// there is none (lines without a goods never match).
int StockTakingDuplicateLine(const DataSet& lines, int recNo);
