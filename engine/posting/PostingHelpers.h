#pragma once
// The helpers that post stock, cost, order progress, returned quantities, paid
// amounts and balances for documents, and read or stamp single columns of a
// document. Each runs on the session's connection inside the caller's transaction
// (it opens none, catches nothing) and raises DbError; the posting frames of
// PostingService call them after taking their locks.
//
// Amounts that lower a balance are added negated: Add false negates. Stock flags:
// 0 into stock, 1 out of stock. Order progress: AddFlag 0 adds (audit, and the red
// copy whose quantities are negated), 1 takes off (un-audit). Tables and columns
// named by a caller are checked against fixed lists; every value is bound.
#include "DbError.h"
#include "Decimal.h"
#include "Session.h"
#include "posting/PostingService.h"
#include "posting/SettlementKinds.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class DataSet;

// ---- small pieces the steps of every kind share
// A text of the postings in the operator's language.
QString PostingT(const char* chinese);
// Refuses the posting: a repeated check of the save (error box) or, told, what the
// document stands on (information box). Nothing of the posting is kept.
[[noreturn]] void RefusePosting(const QString& text);
[[noreturn]] void TellPosting(const QString& text);
// The kind of a fixed module number of the engine's own.
const DocumentKind& KindOfModule(const char* moduleNo);
// A line's column (trimmed text, or decimal, null as 0); empty when the lines lack it.
QString LineText(const DataSet& lines, int recNo, const char* field);
Decimal LineDecimal(const DataSet& lines, int recNo, const char* field);
// Writes a value on the current line rounded to the column's scale (whole for an
// integer column), when the lines have the column.
void PutLineValue(DataSet& lines, const char* field, const Decimal& value);
// A header column of the first row, trimmed; empty when the header lacks it.
QString HeaderText(const DataSet& header, const char* field);
// "【caption】不能为空！", the caption translated.
QString PostingEmptyText(const char* caption);
// A header column read as a whole number (0 when empty).
int HeaderInt(const PostingContext& c, const char* field);
// Adds to the lock plan the document of kind moduleNo the header's linkField names.
void PlanLink(const PostingContext& c, LockPlan& plan, const char* linkField, const char* moduleNo);

// ---- documents an audit generated, read under their locks
// Refuses an un-audit while a generated document is no longer as the audit left it
// ("由此单生成的单据《…》已冲红/已反审核，不能反审核。"). expectedPaid: what the audit
// itself settled on it (a generated goods received or delivered only), refused as
// "已付款" or "已收款" when it differs.
void RequireUntouched(const QSqlDatabase& db, const QString& table, const QString& orderNo,
                      const std::optional<Decimal>& expectedPaid = std::nullopt);
// Whether the generated document still stands as the audit posted it: a red
// reversal then reverses it; otherwise its own window took it back already.
bool StillPosted(const QSqlDatabase& db, const QString& table, const QString& orderNo);
// Refuses the un-audit of a goods document or expense that was settled: "该单已结款，
// 不能反审核。" when anything was written off on it, or, with expectedPaid (its own
// settlement at audit), when what was written off differs from it.
void RefuseUnAuditWhenSettled(const QSqlDatabase& db, const QString& table, const QString& orderNo,
                              const std::optional<Decimal>& expectedPaid = std::nullopt);

// ---- stock and cost
// P_UpdateCostPrice for a quantity and price coming in (0) or going out (1).
void UpdateGoodsCost(const QSqlDatabase& db, const QString& goodsNo, int inOutFlag, const Decimal& price,
                     const Decimal& quantity);
// P_InOutCurrStock; returns its ReturnMsg (1: refused, the stock would go negative)
// and the current stock in returnQty (0 when null).
int MoveStock(const QSqlDatabase& db, const QString& goodsNo, const QString& storeNo, const Decimal& quantity,
              int negInFlag, int inOutFlag, Decimal& returnQty);
// Every line that holds a goods, in the lines' order: the cost first when withCost
// (at the line's CKPrice when costFromCKPrice, else its Price), then the stock at
// the line's StoreNo when the lines carry one and it is filled, else at storeNo.
// A refused stock-out, while the session does not allow negative stock, raises a
// BusinessRule DbError (code BR001) naming the goods and its current stock.
void PostStockLines(const Session& session, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                    bool costFromCKPrice = false);
// The same inside a posting: lines whose stock rows the frame holds locked
// (PostingContext::lockedStock) are not locked again.
void PostStockLines(const PostingContext& c, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                    bool costFromCKPrice = false);
// The same as the last statement of a posting: in a posting that commits its own
// transaction (PostingContext::commitsOwn) the lines go to the server with the commit
// (PostingContext::atCommit), in that round trip, and a refused stock-out stops the
// commit there; WordedStockRefusal then words it as PostStockLines would. Elsewhere
// they are posted now. For steps that read nothing the stock posting changes after it.
// With `lastBuy`, goods bought: the goods' last buying date and price (UpdateLastBuyPrice,
// the lines' Price) are written in the same statement as their cost, which then must be
// the lines' Price too (withCost, not costFromCKPrice).
void PostStockLinesWithCommit(PostingContext& c, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                              bool costFromCKPrice = false, const std::optional<QDateTime>& lastBuy = std::nullopt);
// A partner's balance moved with the commit (`balance` as SupplierAmountStatement or
// ClientAmountStatement give it). Straight after the stock lines' statement, whose
// function names no partner's row, it goes in that statement, run after the lines:
// one statement fewer in the commit's round trip.
void BalanceAtCommit(PostingContext& c, const SqlStatement& balance);
// A refused stock-out raised by the server with the commit (P_PostStockLinesOrRefuse,
// BR001) worded as PostStockLines words it, naming the goods and its stock: read once
// the posting's transaction has ended. Any other failure comes back as it is.
DbError WordedStockRefusal(const QSqlDatabase& db, const DbError& e);
// The same for a caller that locked the stock rows of `held` itself (P_LockStockRows,
// key order) and whose goods and stores exist.
void PostStockLines(const Session& session, DataSet& lines, const QSet<StockKey>& held, const QString& storeNo,
                    int inOutFlag, bool withCost, bool costFromCKPrice = false);
// The raised text of a refused stock-out.
QString NegativeStockText(const QString& goodsName, const Decimal& stock);
// The refusal of a stock-out past the stock, as raised: NegativeStockText naming the
// goods by its name, a BusinessRule of code BR001.
DbError NegativeStockError(const QSqlDatabase& db, const QString& goodsNo, const Decimal& stock);
// The goods' name, empty where there is no such goods.
QString GoodsNameOf(const QSqlDatabase& db, const QString& goodsNo);

// The stock over all stores and the cost of goods, read before a posting so that
// what the posting did to their cost can be kept (after an audit) or given back
// (after an un-audit or red reversal).
struct GoodsCostState {
    QStringList goods;
    QStringList stocks;   // numeric texts, parallel to goods
    QStringList costs;    // numeric texts, empty for a null cost
};
// Read with other statements: its statement (empty text for no goods), and the state
// from the rows it gave.
SqlStatement GoodsCostStateStatement(QStringList goods);
// The same state for the goods a query of one column selects (the query written
// into the statement, so that the server plans it with the rest).
QString GoodsCostStateSql(const QString& goodsQuery);
GoodsCostState GoodsCostStateOf(const DataSet& rows);
// The statement that, after an audit of the document (table, orderNo) of a kind that
// posts cost, adds it to the chain of cost postings of each goods whose cost it changed
// or whose stock it moved (the averaging may have kept a cost that taking it back would
// not); empty text when no goods was read before.
SqlStatement KeepCostTrailStatement(const QString& table, const QString& orderNo, const GoodsCostState& before);
// After the document was taken back (its value averaged out by the steps): the latest
// cost posting of a goods gives back the cost before it where the quantity left is
// zero or nothing moved since its audit, and otherwise lets the averaging stand, so
// that the reversal takes out exactly the value the document brought in; an earlier
// one hands its cost-before on to the next posting of the chain (P_TakeCostTrail).
void TakeCostTrail(const QSqlDatabase& db, const QString& table, const QString& orderNo, const GoodsCostState& before);

// ---- order progress
// linkKind 1: the line names its source by RelatedOrderNo / OrderSerialNo; 2: the
// line is the order's own (OrderNo / SerialNo). jxFlag: the OrderKind value.
void UpdateOrderFinish(const QSqlDatabase& db, DataSet& lines, int addFlag, int jxFlag, int linkKind);
// Lines with a RelatedOrderNo move the manufacturing order's taken quantity: add 1
// adds, anything else takes off.
void UpdateManuFinish(const QSqlDatabase& db, DataSet& lines, int add);

// ---- balances
// The partner's balance (NeedPay, NeedRecive) or advance moves by the amount.
void UpdateSupplierAmount(const QSqlDatabase& db, const QString& supplierNo, PartnerFigure figure, bool add,
                          const Decimal& amount);
void UpdateClientAmount(const QSqlDatabase& db, const QString& clientNo, PartnerFigure figure, bool add,
                        const Decimal& amount);
void UpdateAccountAmount(const QSqlDatabase& db, const QString& accSubjectNo, bool add, const Decimal& amount);
// LastBuyDate := date, LastBuyPrice := the line's Price for each goods line.
void UpdateLastBuyPrice(const QSqlDatabase& db, DataSet& lines, const QDateTime& date);
// The statements the three above run, for a step that leaves them to the posting's
// commit (PostingContext::atCommit). LastBuyPriceStatement's text is empty when the
// lines name no goods.
SqlStatement SupplierAmountStatement(const QString& supplierNo, PartnerFigure figure, bool add, const Decimal& amount);
SqlStatement ClientAmountStatement(const QString& clientNo, PartnerFigure figure, bool add, const Decimal& amount);
SqlStatement LastBuyPriceStatement(DataSet& lines, const QDateTime& date);

// ---- paid amounts of open documents
void AddCKJHCheckPaid(const QSqlDatabase& db, const QString& orderNo, const Decimal& paid, const Decimal& adjust);
void AddCKXSCheckPaid(const QSqlDatabase& db, const QString& orderNo, const Decimal& paid, const Decimal& adjust);
// Payment lines: TableType 1 writes off goods received, 2 purchase expenses; a line
// of any other type is refused before anything of it is posted.
void PostPayLines(const QSqlDatabase& db, DataSet& lines, bool add);
// Receipt lines: 1 goods delivered, 2 sales expenses.
void PostReceiveLines(const QSqlDatabase& db, DataSet& lines, bool add);
// PayAmount := amount (negated when !add), AdjustAmount := 0 (expenses paid at audit).
void SetPaidAmount(const QSqlDatabase& db, const QString& table, const QString& orderNo, bool add, const Decimal& amount);

// ---- returned quantities of order lines
// kind 1 JHOrderDetail, 2 XSOrderDetail: each return line adds its Quantity to the
// order line it names (RelateOrderNo / OrderSerialNo).
void UpdateOrderReturnQty(const QSqlDatabase& db, int kind, DataSet& lines, bool add);
// Goods documents made from a return order: the order line behind the return line
// the document's line names (RelatedOrderNo / OrderSerialNo). Other kinds: nothing.
void UpdateReturnQtyFromReOrder(const QSqlDatabase& db, int kind, DataSet& lines, bool add);

// ---- checks of sales documents
// kind 0 NeedRecive, 1 SDayMax, 2 SAmountMax at two decimals; 0 for an unknown
// customer, a null value or another kind.
Decimal GetClientCredit(const QSqlDatabase& db, const QString& clientNo, int kind);
// The text of the first goods line sold below its cost, when that is not allowed;
// nullopt when every line passes.
std::optional<QString> CheckBelowCost(const QSqlDatabase& db, DataSet& lines, bool underCostAllowed);

// ---- single columns of one document (by OrderNo)
void SetBillField(const QSqlDatabase& db, const QString& table, const QString& orderNo, const QString& value,
                  const QString& field);
// The column's text; empty when there is no row.
QString GetBillField(const QSqlDatabase& db, const QString& table, const QString& field, const QString& orderNo);
bool IsBillFlagSet(const QSqlDatabase& db, const QString& table, const QString& field, const QString& orderNo);
bool IsFlagSetByBillOrderNo(const QSqlDatabase& db, const QString& table, const QString& field,
                            const QString& billOrderNo);
void SetAuditStamp(const QSqlDatabase& db, const QString& table, const QString& orderNo, const QDate& date,
                   const QString& name);
void ClearAuditStamp(const QSqlDatabase& db, const QString& table, const QString& orderNo);
void SetHasRed(const QSqlDatabase& db, const QString& table, const QString& orderNo);

// A table of a document kind as a quoted identifier; raises BR003 for any other.
QString DocumentTableIdent(const QString& table);
// A column a caller may name for SetBillField and its kin, quoted; raises BR003 for
// any other.
QString DocumentFieldIdent(const QString& field);
