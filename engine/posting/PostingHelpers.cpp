/*
 * Holds the database steps that audits, un-audits and reversals are built from: stock and cost,
 * partner and account balances, settled amounts, order progress, and the flags on document
 * headers. Line steps read a DataSet by record number and post it with bound values; un-auditing
 * mostly runs the same step with the sign turned. Some work runs at once, while other functions
 * return an SqlStatement or queue it in PostingContext::atCommit, where BalanceAtCommit can join a
 * balance to the stock lines queued just before it. Refusals leave as PostingRefusal or DbError,
 * so a step that throws stops the posting and leaves undoing earlier statements to its caller.
 */
#include "PostingHelpers.h"

#include "DataSet.h"
#include "DbError.h"
#include "Language.h"
#include "PriceStock.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/AuditLines.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>

namespace {

// A column the set lacks reads as an empty QVariant instead of failing, so one step can serve line
// sets with different columns.
QVariant LineValue(const DataSet& lines, int recNo, const char* field)
{
    const int i = lines.fieldIndex(QLatin1String(field));
    return i < 0 ? QVariant() : lines.valueAt(recNo, i);
}

// Each line the filter shows, from the first, without moving the current row.
void ForEachLine(const DataSet& lines, const std::function<void(int)>& step)
{
    // A set that is not open counts as having no lines; the posting goes on without error.
    if (!lines.isActive())
        return;
    for (int r = 0; r < lines.recordCount(); ++r)
        step(r);
}

// Amounts are bound as text and cast to numeric in the statement, so they never pass through a
// binary floating-point value that could change the last digits.
QVariant Bound(const Decimal& d)
{
    return d.toString();
}

// Lets one update serve both directions: with add true 120.50 stays 120.50, with add false it
// becomes -120.50 and takes back what the first run added.
Decimal Signed(bool add, const Decimal& amount)
{
    return add ? amount : -amount;
}

// Throws under the business-rule kind. Being noreturn, it lets the identifier checks below go
// straight on to their return after the test.
[[noreturn]] void BadArgument(const QString& text)
{
    throw DbError(text, QString::fromLatin1(BusinessCode::BadArgument), DbFailure::BusinessRule);
}

// The table that settlement lines of a type (TableType) write off; empty for none.
QString SettledTableName(int tableType, bool payments)
{
    // The same type number means a different table on each side: payments true selects the
    // purchase tables, false the sales ones.
    if (tableType == int(SettledTable::Goods))
        return payments ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
    if (tableType == int(SettledTable::Expense))
        return payments ? QStringLiteral("JHExpense") : QStringLiteral("XSExpense");
    return {};
}

// Adds NowCollated to PayAmount and Adjust to AdjustAmount of the document each line names. With
// NowCollated 80 and Adjust 20, PayAmount rises by 80 and AdjustAmount by 20; with add false both
// fall by the same. Two lines naming one document both count, since each update adds to what is
// stored.
void PostSettleLines(const QSqlDatabase& db, DataSet& lines, bool add, bool payments)
{
    // Refuse a line that names no table before anything of the document is posted.
    ForEachLine(lines, [&](int r) {
        if (SettledTableName(LineValue(lines, r, "TableType").toInt(), payments).isEmpty())
            BadArgument(TranslateText(QStringLiteral("结算明细的单据类型无效")) + QStringLiteral("：")
                        + LineText(lines, r, "PayOrderNo"));
    });
    // The table name is looked up again here, and cannot be empty now: the first pass has thrown
    // for any line whose type gives none.
    ForEachLine(lines, [&](int r) {
        const QString table = SettledTableName(LineValue(lines, r, "TableType").toInt(), payments);
        ExecStatement(db,
                      QStringLiteral("update %1 set PayAmount = coalesce(PayAmount, 0) + cast(? as numeric), "
                                     "AdjustAmount = coalesce(AdjustAmount, 0) + cast(? as numeric) where OrderNo = ?")
                          .arg(table),
                      {Bound(Signed(add, LineDecimal(lines, r, "NowCollated"))),
                       Bound(Signed(add, LineDecimal(lines, r, "Adjust"))), LineText(lines, r, "PayOrderNo")});
    });
}

// The table name goes into the SQL unquoted and unchecked, so pass only a literal from this code,
// never text from a document. The caller gives the amounts with their sign; there is no add flag.
void AddPaid(const QSqlDatabase& db, const char* table, const QString& orderNo, const Decimal& paid,
             const Decimal& adjust)
{
    ExecStatement(db,
                  QStringLiteral("update %1 set PayAmount = coalesce(PayAmount, 0) + cast(? as numeric), "
                                 "AdjustAmount = coalesce(AdjustAmount, 0) + cast(? as numeric) where OrderNo = ?")
                      .arg(QLatin1String(table)),
                  {Bound(paid), Bound(adjust), orderNo});
}

// The three names go into the SQL as they are and must be literals; only the amount and key value
// are bound. The text has to end in its where condition, because BalanceAtCommit appends a further
// "and" to it. A null balance counts as zero, so adding 50 to null stores 50.
SqlStatement AddToBalanceStatement(const char* table, const char* column, const char* key, const QString& keyValue,
                                   const Decimal& amount)
{
    return {QStringLiteral("update %1 set %2 = coalesce(%2, 0) + cast(? as numeric) where %3 = ?")
                .arg(QLatin1String(table), QLatin1String(column), QLatin1String(key)),
            {Bound(amount), keyValue}};
}

// The immediate form of the statement above, for a balance that is not left to the commit.
void AddToBalance(const QSqlDatabase& db, const char* table, const char* column, const char* key, const QString& keyValue,
                  const Decimal& amount)
{
    const SqlStatement s = AddToBalanceStatement(table, column, key, keyValue, amount);
    ExecStatement(db, s.sql, s.values);
}

} // namespace

// Takes a narrow UTF-8 literal, so message texts can be written in place and still go through the
// translation table.
QString PostingT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// Throws, so nothing after the call runs; callers need no return of their own.
void RefusePosting(const QString& text)
{
    throw PostingRefusal{text};
}

// Throws as RefusePosting does, but with the second member of PostingRefusal set to true, so
// whoever catches it can tell the two apart.
void TellPosting(const QString& text)
{
    throw PostingRefusal{text, true};
}

// The module number must be one that FindDocumentKind knows, as the result is dereferenced at
// once. PlanLink stores the address of the returned row in the lock plan, so the row has to
// outlive the plan.
const DocumentKind& KindOfModule(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

// Missing column, null and blanks all come back as empty text, which is what the tests for blank
// lines in the steps below rely on.
QString LineText(const DataSet& lines, int recNo, const char* field)
{
    return LineValue(lines, recNo, field).toString().trimmed();
}

// Null and a missing column both count as zero, so a line without the figure adds nothing to a sum
// or balance.
Decimal LineDecimal(const DataSet& lines, int recNo, const char* field)
{
    const QVariant v = LineValue(lines, recNo, field);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// Rounds to what the column can hold before storing, so the value in the set equals the one later
// saved: with scale 2, 12.347 is stored as 12.35. A decimal field with a negative scale is left
// unrounded, and a missing column is passed over. Unlike the readers above it takes no record
// number, so the caller has to be on the right row first.
void PutLineValue(DataSet& lines, const char* field, const Decimal& value)
{
    const int i = lines.fieldIndex(QLatin1String(field));
    if (i < 0)
        return;
    const FieldDef& f = lines.fieldDef(i);
    Decimal v = value;
    if (f.kind == FieldKind::Decimal && f.scale >= 0)
        v = v.round(f.scale);
    else if (f.kind == FieldKind::Integer)
        v = v.round(0);
    lines.setValue(i, v.normalized().toVariant());
}

// Reads record 0, as a header set holds one document. An empty set or an unknown column gives
// empty text.
QString HeaderText(const DataSet& header, const char* field)
{
    const int i = header.fieldIndex(QLatin1String(field));
    return i < 0 || header.isEmpty() ? QString() : header.valueAt(0, i).toString().trimmed();
}

// Only the caption and the phrase are translated; the brackets and the exclamation mark are the
// same in every language.
QString PostingEmptyText(const char* caption)
{
    return QStringLiteral("【") + PostingT(caption) + QStringLiteral("】") + PostingT("不能为空") + QStringLiteral("！");
}

// Empty or non-numeric text gives 0, so a caller cannot tell a missing flag from a stored 0.
int HeaderInt(const PostingContext& c, const char* field)
{
    return c.text(QLatin1String(field)).toInt();
}

// Only notes the linked document in the plan and locks nothing itself. An empty link means there
// is no such document, and it adds no entry.
void PlanLink(const PostingContext& c, LockPlan& plan, const char* linkField, const char* moduleNo)
{
    const QString no = c.text(QLatin1String(linkField));
    if (!no.isEmpty())
        plan.headers.append({&KindOfModule(moduleNo), no});
}

namespace {

// The defaults describe a document that was not found, so ReadGenerated can return early with a
// fresh value and callers need only look at the flags.
struct GeneratedState {
    bool exists = false;
    bool audited = false;
    bool reversed = false;
    Decimal paid;   // PayAmount + AdjustAmount (a goods received or delivered)
};

// Who settles the documents of a table (the kind's row says).
SettledBy SettledByOf(const QString& table)
{
    // A table that no document kind claims is taken as settled by nothing, which keeps
    // ReadGenerated from selecting payment columns for it.
    const DocumentKind* kind = DocumentKindOfTable(table);
    return kind ? kind->settledBy : SettledBy::Nothing;
}

// Reads the flags and the settled sum in one query. Where the kind is settled by nothing, the
// constant 0 stands in for PayAmount and AdjustAmount, which are then not named in the SQL at all.
// PayAmount 80 and AdjustAmount 20 give paid 100.
GeneratedState ReadGenerated(const QSqlDatabase& db, const QString& table, const QString& orderNo)
{
    GeneratedState g;
    if (orderNo.isEmpty())
        return g;
    const QVariantList row = RowQuery(db,
                                      QStringLiteral("select coalesce(CheckFlag, 0), coalesce(HasRed, 0), %1 from %2 where OrderNo = ?")
                                          .arg(SettledByOf(table) != SettledBy::Nothing ? QStringLiteral("coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0)")
                                                                      : QStringLiteral("0"),
                                               DocumentTableIdent(table)),
                                      {orderNo});
    // No row leaves exists false, so a deleted document is distinct from one that is there but not
    // audited.
    if (row.isEmpty())
        return g;
    g.exists = true;
    g.audited = row.at(0).toInt() == 1;
    g.reversed = row.at(1).toInt() == 1;
    g.paid = row.at(2).isNull() ? Decimal() : Decimal::fromVariant(row.at(2));
    return g;
}

QString GeneratedName(const QString& orderNo)
{
    return PostingT("由此单生成的单据") + QStringLiteral("《") + orderNo + QStringLiteral("》");
}

} // namespace

// Guards an un-audit: returns quietly while the generated document is as the audit left it,
// otherwise throws. An empty number means nothing was generated and passes. Reversal is tested
// first so that its own message is given. With expectedPaid 300, a paid sum of 350 is refused;
// without expectedPaid the sum is not looked at.
void RequireUntouched(const QSqlDatabase& db, const QString& table, const QString& orderNo,
                      const std::optional<Decimal>& expectedPaid)
{
    if (orderNo.isEmpty())
        return;
    const GeneratedState g = ReadGenerated(db, table, orderNo);
    if (g.exists && g.reversed)
        TellPosting(GeneratedName(orderNo) + PostingT("已冲红，不能反审核。"));
    // A document that no longer exists is reported in the same words as one that was un-audited.
    if (!g.exists || !g.audited)
        TellPosting(GeneratedName(orderNo) + PostingT("已反审核，不能反审核。"));
    if (expectedPaid && g.paid != *expectedPaid) {
        // Only the wording depends on this: documents settled by receipts say money was received,
        // others that it was paid.
        const bool received = SettledByOf(table) == SettledBy::Receipts;
        TellPosting(GeneratedName(orderNo) + PostingT(received ? "已收款，不能反审核。" : "已付款，不能反审核。"));
    }
}

// The quiet counterpart of RequireUntouched: it answers instead of throwing, so a caller can skip
// a part and go on with the rest. An empty number gives false. The settled sum plays no part here.
bool StillPosted(const QSqlDatabase& db, const QString& table, const QString& orderNo)
{
    const GeneratedState g = ReadGenerated(db, table, orderNo);
    return g.exists && g.audited && !g.reversed;
}

// Guards the document's own un-audit in one of two ways. With expectedPaid, the sum of both
// columns must equal it, which allows for money the audit itself recorded. Without it, either
// column differing from zero is enough to refuse: PayAmount 50 with AdjustAmount -50 sums to zero
// but still counts as settled.
void RefuseUnAuditWhenSettled(const QSqlDatabase& db, const QString& table, const QString& orderNo,
                              const std::optional<Decimal>& expectedPaid)
{
    bool settled = false;
    if (expectedPaid) {
        const QVariant v = ScalarQuery(db,
                                       QStringLiteral("select coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0) from %1 "
                                                      "where OrderNo = ?")
                                           .arg(DocumentTableIdent(table)),
                                       {orderNo});
        // A missing row counts as a settled sum of zero, so it is refused only when expectedPaid
        // is something else.
        settled = (v.isValid() && !v.isNull() ? Decimal::fromVariant(v) : Decimal()) != *expectedPaid;
    } else {
        settled = ScalarQuery(db,
                              QStringLiteral("select count(*) from %1 where OrderNo = ? and "
                                             "(coalesce(PayAmount, 0) <> 0 or coalesce(AdjustAmount, 0) <> 0)")
                                  .arg(DocumentTableIdent(table)),
                              {orderNo})
                      .toInt()
                  > 0;
    }
    if (settled)
        TellPosting(PostingT("该单已结款，不能反审核。"));
}

// A table name cannot be a bound parameter, so it is checked against the known document tables
// before it enters the SQL. It is lower-cased because PostgreSQL folds unquoted names to lower
// case, and a quoted name must match that exactly.
QString DocumentTableIdent(const QString& table)
{
    if (!IsDocumentTable(table))
        BadArgument(QStringLiteral("not a document table: ") + table);
    return QuoteIdent(table.toLower());
}

// The same gate for columns. A step that reads or writes a further header column through
// SetBillField or GetBillField needs the name added here, in lower case, or it throws.
QString DocumentFieldIdent(const QString& field)
{
    static const QStringList allowed{
        QStringLiteral("checkflag"),      QStringLiteral("hasred"),           QStringLiteral("redflag"),
        QStringLiteral("finishflag"),     QStringLiteral("stopflag"),         QStringLiteral("ckjhcheckorderno"),
        QStringLiteral("jhpayorderno"),   QStringLiteral("ckxscheckorderno"), QStringLiteral("xsreceiveorderno"),
        QStringLiteral("billorderno"),    QStringLiteral("collatetype"),      QStringLiteral("inouttypeno"),
        QStringLiteral("settletypeflag"), QStringLiteral("memo"),             QStringLiteral("checkman"),
        QStringLiteral("redman"),         QStringLiteral("supplierno"),       QStringLiteral("clientno"),
        QStringLiteral("storeno"),        QStringLiteral("repaytype")};
    const QString lower = field.toLower();
    if (!allowed.contains(lower))
        BadArgument(QStringLiteral("not a document column: ") + field);
    return QuoteIdent(lower);
}

// The database function takes the quantity before the price, the reverse of the parameter order
// here; keep the bound values in that order.
void UpdateGoodsCost(const QSqlDatabase& db, const QString& goodsNo, int inOutFlag, const Decimal& price,
                     const Decimal& quantity)
{
    ExecStatement(db, QStringLiteral("select P_UpdateCostPrice(?, cast(? as numeric), cast(? as numeric), ?)"),
                  {goodsNo, Bound(quantity), Bound(price), inOutFlag});
}

// Moves one goods in one store and returns the function's message number, with its quantity in
// returnQty. returnQty is set on each path: no row gives 0 for both, and a null quantity becomes
// 0. Nothing is thrown on a shortage here; the caller must look at the result.
int MoveStock(const QSqlDatabase& db, const QString& goodsNo, const QString& storeNo, const Decimal& quantity,
              int negInFlag, int inOutFlag, Decimal& returnQty)
{
    const QVariantList row = RowQuery(db,
                                      QStringLiteral("select ReturnMsg, ReturnQty from P_InOutCurrStock(?, ?, cast(? as numeric), ?, ?)"),
                                      {goodsNo, storeNo, Bound(quantity), negInFlag, inOutFlag});
    if (row.isEmpty()) {
        returnQty = Decimal();
        return 0;
    }
    returnQty = row.at(1).isNull() ? Decimal() : Decimal::fromVariant(row.at(1));
    return row.at(0).toInt();
}

// The stock figure is normalized first, so 5.000 is shown to the user as 5.
QString NegativeStockText(const QString& goodsName, const Decimal& stock)
{
    return TranslateText(QStringLiteral("商品")) + QLatin1Char('"') + goodsName + QStringLiteral("\" ")
           + TranslateText(QStringLiteral("的出库数量可能使库存变为负数！该商品当前库存为")) + stock.normalized().toNormalizedString()
           + QStringLiteral("\r\n\r\n") + TranslateText(QStringLiteral("如果允许负库存，请在帐套参数中设置。"));
}

// Unknown goods give an empty name, so a message built from it still appears, only without the
// name.
QString GoodsNameOf(const QSqlDatabase& db, const QString& goodsNo)
{
    return ScalarQuery(db, QStringLiteral("select GoodsName from JBGoods where GoodsNo = ?"), {goodsNo}).toString();
}

// Builds the error and does not throw it. The name is read here, at the cost of a query, so only a
// posting that has failed pays for it.
DbError NegativeStockError(const QSqlDatabase& db, const QString& goodsNo, const Decimal& stock)
{
    return DbError(NegativeStockText(GoodsNameOf(db, goodsNo), stock), QString::fromLatin1(BusinessCode::NegativeStock),
                   DbFailure::BusinessRule);
}

namespace {

// A numeric[] literal of the texts, an empty text for null; each value is read back
// through Decimal, so nothing but a number reaches the literal.
QString NumericArrayLiteral(const QStringList& values)
{
    QStringList items;
    items.reserve(values.size());
    for (const QString& v : values) {
        // Starts false and is left so for empty text, so empty and unreadable values both end as
        // NULL: "12.5", "" and "abc" give {12.5,NULL,NULL}.
        bool ok = false;
        const Decimal d = v.isEmpty() ? Decimal() : Decimal::fromString(v, &ok);
        items << (ok ? d.toString() : QStringLiteral("NULL"));
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A numeric[] literal of the numbers, none for null.
QString NumericArrayLiteral(const QList<std::optional<Decimal>>& values)
{
    // NULL keeps its place in the array, so this array still lines up with the goods and store
    // arrays sent beside it.
    QString out;
    out.reserve(2 + values.size() * 12);
    out += QLatin1Char('{');
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += values.at(i) ? values.at(i)->toString() : QStringLiteral("NULL");
    }
    out += QLatin1Char('}');
    return out;
}

} // namespace

namespace {

// The chain of cost postings keeps the stock each posting left (as every set built by
// the program's scripts does; a chain made again by an older script alone does not, and
// P_PostAuditLines keeps it its own way). Read once a session, with the columns the
// session keeps.
bool TrailKeepsStock(const QSqlDatabase& db)
{
    // The column list is compared in lower case, the form in which PostgreSQL keeps unquoted
    // names.
    return DocumentColumnNames(db, QStringLiteral("CKCostTrail"), QString()).first.contains(QStringLiteral("stockafter"));
}

// The lines a stock posting sends (blank lines left out), and whether the frame holds
// the stock row of every one of them.
struct StockLinesArgs {
    // Parallel lists: position i in all four belongs to the same line, so append to them together
    // or not at all.
    QStringList goods, stores;
    QList<std::optional<Decimal>> quantities, prices;
    bool locked = false;
};

// Gathers the lines in their order. Since blank lines are dropped, a position in these lists is
// not a record number: with record 0 blank, record 1 becomes position 0. A failed line reported by
// the database has to be looked up here, not in the DataSet.
StockLinesArgs StockLinesOf(DataSet& lines, const QString& storeNo, bool withCost, bool costFromCKPrice,
                            const QSet<StockKey>* held)
{
    StockLinesArgs a;
    const bool lineStores = lines.hasField(QStringLiteral("StoreNo"));
    ForEachLine(lines, [&](int r) {
        const QString goods = LineText(lines, r, "GoodsNo");
        if (goods.isEmpty())
            return;   // a blank line
        // A line's own store wins; the header's store fills in where the line has none or the set
        // lacks the column.
        QString store = lineStores ? LineText(lines, r, "StoreNo") : QString();
        if (store.isEmpty())
            store = storeNo;
        a.goods << goods;
        a.stores << store;
        a.quantities << LineDecimal(lines, r, "Quantity");
        // Without cost the price is sent as NULL, not 0, so it cannot be taken for a real price of
        // zero.
        a.prices << (withCost ? std::optional<Decimal>(LineDecimal(lines, r, costFromCKPrice ? "CKPrice" : "Price"))
                              : std::nullopt);
    });
    // The rows are held when the frame locked the stock row of every line (and so its
    // goods row).
    a.locked = held != nullptr;
    // The flag is sent once for the whole statement, so a single line whose stock row is not held
    // clears it for all of them.
    for (qsizetype i = 0; a.locked && i < a.goods.size(); ++i)
        a.locked = held->contains(StockKey(a.goods.at(i), a.stores.at(i)));
    return a;
}

// The posting's statement: `call` selects from P_PostStockLines or calls
// P_PostStockLinesOrRefuse. With a last buying date (`lastBuy`) the goods rows take it
// and their last line's price in the same statement.
SqlStatement StockLinesStatement(const char* call, const StockLinesArgs& a, bool withCost, int negInFlag, int inOutFlag,
                                 const std::optional<QDateTime>& lastBuy = std::nullopt)
{
    // The eight values must stay in placeholder order. With a buying date the text gains a literal
    // true and one more placeholder, so the date has to be appended last, as the ninth value.
    SqlStatement s{QStringLiteral("%1(cast(? as varchar[]), cast(? as varchar[]), cast(? as numeric[]), "
                                  "cast(? as numeric[]), ?, ?, ?, ?%2)")
                       .arg(QLatin1String(call), lastBuy ? QStringLiteral(", true, cast(? as timestamp)") : QString()),
                   {TextArrayLiteral(a.goods), TextArrayLiteral(a.stores), NumericArrayLiteral(a.quantities),
                    NumericArrayLiteral(a.prices), withCost, negInFlag, inOutFlag, a.locked}};
    if (lastBuy)
        s.values << *lastBuy;
    return s;
}

void PostStockLinesHeld(const Session& session, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                        bool costFromCKPrice, const QSet<StockKey>* held)
{
    // Every line in one statement, in line order (P_PostStockLines): the cost and stock
    // of each line are worked out as a call per line would, without a round trip per
    // line while the posting holds its locks.
    const QSqlDatabase& db = session.db;
    const StockLinesArgs a = StockLinesOf(lines, storeNo, withCost, costFromCKPrice, held);
    if (a.goods.isEmpty())
        return;
    // The flag is the reverse of the option: negative stock allowed sends 0, not allowed sends 1.
    const int negInFlag = session.options.minusStorage ? 0 : 1;
    const SqlStatement post = StockLinesStatement("select FailedLine, FailedQty from P_PostStockLines", a, withCost, negInFlag,
                                                  inOutFlag);
    const QVariantList failed = RowQuery(db, post.sql, post.values);
    // FailedLine counts from 1 and 0 means that no line failed, so a reported 3 is goods.at(2).
    // The upper bound keeps a number outside the list from being used as an index.
    const int line = failed.isEmpty() ? 0 : failed.at(0).toInt();
    if (line > 0 && line <= a.goods.size() && !session.options.minusStorage) {
        throw NegativeStockError(db, a.goods.at(line - 1),
                                 failed.at(1).isNull() ? Decimal() : Decimal::fromVariant(failed.at(1)));
    }
}

} // namespace

// For callers that hold no known locks: without a held set, locked is sent as false.
void PostStockLines(const Session& session, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                    bool costFromCKPrice)
{
    PostStockLinesHeld(session, lines, storeNo, inOutFlag, withCost, costFromCKPrice, nullptr);
}

// For callers that keep their own set of locked stock rows; locked is sent as true only if it
// covers all non-blank lines.
void PostStockLines(const Session& session, DataSet& lines, const QSet<StockKey>& held, const QString& storeNo,
                    int inOutFlag, bool withCost, bool costFromCKPrice)
{
    PostStockLinesHeld(session, lines, storeNo, inOutFlag, withCost, costFromCKPrice, &held);
}

// Takes the held rows from the posting's context, so a step inside the frame need not pass them.
void PostStockLines(const PostingContext& c, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                    bool costFromCKPrice)
{
    PostStockLinesHeld(c.session, lines, storeNo, inOutFlag, withCost, costFromCKPrice, &c.lockedStock);
}

// Posts at once when the context does not commit on its own, otherwise only queues the work in
// c.atCommit. In the queued case the stock is unchanged when this returns, so later steps must not
// read it back expecting the new figures, and no failed line is read here as PostStockLinesHeld
// does.
void PostStockLinesWithCommit(PostingContext& c, DataSet& lines, const QString& storeNo, int inOutFlag, bool withCost,
                              bool costFromCKPrice, const std::optional<QDateTime>& lastBuy)
{
    // Here the buying date and price need a statement of their own, run after the stock lines; the
    // queued form carries them along.
    if (!c.commitsOwn) {
        PostStockLines(c, lines, storeNo, inOutFlag, withCost, costFromCKPrice);
        if (lastBuy)
            UpdateLastBuyPrice(c.db(), lines, *lastBuy);
        return;
    }
    const StockLinesArgs a = StockLinesOf(lines, storeNo, withCost, costFromCKPrice, &c.lockedStock);
    if (a.goods.isEmpty())
        return;
    // Set-based from one read of the lines' goods and stock: the cost, the last buying
    // date and price, the stock and, where the frame leaves it to the lines
    // (PostingContext::trailWithStock), the goods' cost trail. Lines whose stock rows
    // the frame holds go as the program's own statement (AuditLinesSql); the others, and
    // a trail kept without the stock each posting left, through P_PostAuditLines, which
    // takes them line by line.
    const bool trail = c.trailWithStock && withCost;
    const bool direct = a.locked && !AuditLinesThroughFunction::active() && (!trail || TrailKeepsStock(c.db()));
    // The statement is planned once for any lines, as the function's are: planned for
    // each document's arrays it costs more to plan than to run. A transaction that did
    // not say so from its first round trip says so here.
    if (direct && !c.plansForAnyValues)
        c.atCommit << SqlStatement{QString::fromLatin1(kPlanForAnyValues), {}};
    // Taken before the append, so it is the index the next statement will get: with two statements
    // queued it is 2. It has to come after the plan setting is queued, or it would point at that
    // one.
    c.stockLinesAtCommit = int(c.atCommit.size());
    // Tells BalanceAtCommit which of the two statement forms it would be joining to.
    c.stockLinesOwnStatement = direct;
    // Both forms take the same twelve values in the same order, so a parameter changed in one must
    // be changed in the other. Where there is no buying date or trail, nulls of the right type are
    // bound, keeping the number of values the same.
    c.atCommit << SqlStatement{
        direct ? AuditLinesSql(AuditLinesFormOf(a.goods, withCost))
               : QStringLiteral("select P_PostAuditLines(cast(? as varchar[]), cast(? as varchar[]), cast(? as numeric[]), "
                                "cast(? as numeric[]), ?, ?, ?, ?, ?, cast(? as timestamp), cast(? as varchar), "
                                "cast(? as varchar))"),
        {TextArrayLiteral(a.goods), TextArrayLiteral(a.stores), NumericArrayLiteral(a.quantities),
         NumericArrayLiteral(a.prices), withCost, c.session.options.minusStorage ? 0 : 1, inOutFlag, a.locked,
         lastBuy.has_value(), lastBuy ? QVariant(*lastBuy) : QVariant(QMetaType(QMetaType::QDateTime)),
         trail ? QVariant(c.kind.headerTable) : QVariant(QMetaType(QMetaType::QString)),
         trail ? QVariant(c.sourceNo) : QVariant(QMetaType(QMetaType::QString))}};
}

// Joins the balance to the queued stock lines, which saves a statement at commit. If no stock
// lines are queued, or they were joined already, the balance is queued on its own.
void BalanceAtCommit(PostingContext& c, const SqlStatement& balance)
{
    // Joining is only done while the stock lines are the last statement queued. With the lines at
    // index 1 of three statements, joining would move the balance ahead of the third one, so it is
    // appended instead.
    if (c.stockLinesAtCommit < 0 || c.stockLinesAtCommit != c.atCommit.size() - 1) {
        c.atCommit << balance;
        return;
    }
    // The balance's update ends in its key's condition: it waits there for the lines.
    SqlStatement& lines = c.atCommit[c.stockLinesAtCommit];
    // The program's own statement has a shape that AuditLinesSql knows, so its joining is left to
    // AuditLinesThenBalance.
    if (c.stockLinesOwnStatement) {
        lines = AuditLinesThenBalance(lines, balance);
        // Cleared so that a second balance is queued by itself and not joined to the already
        // joined statement.
        c.stockLinesAtCommit = -1;
        return;
    }
    // The count is never below zero, so the added condition filters nothing; it makes the balance
    // update depend on the lines, which are thus posted before the partner's row is touched. The
    // values are concatenated lines first, as their placeholders come first in the text.
    lines = {QStringLiteral("with lines as materialized (") + lines.sql + QStringLiteral("), balance as (") + balance.sql
                 + QStringLiteral(" and (select count(*) from lines) >= 0 returning 1) select count(*) from balance"),
             lines.values + balance.values};
    c.stockLinesAtCommit = -1;
}

// Rewrites a shortage raised by the database into the message users see; any other error, or one
// whose text does not match, is returned as it came. It queries the goods name, so the connection
// must be able to run a statement: PostgreSQL refuses them in a failed transaction until it is
// rolled back.
DbError WordedStockRefusal(const QSqlDatabase& db, const DbError& e)
{
    if (e.sqlState() != QLatin1String(BusinessCode::NegativeStock))
        return e;
    // The stock may be missing, hence \S*, and the goods number runs to the end of the line.
    // "short of stock: 5 in stock, goods A01" gives 5 and A01. The pattern has to follow the
    // wording of the raised message.
    static const QRegularExpression raised(QStringLiteral("short of stock: (\\S*) in stock, goods ([^\\n]+)"));
    const QRegularExpressionMatch m = raised.match(e.message());
    if (!m.hasMatch())
        return e;
    bool ok = false;
    const Decimal stock = m.captured(1).isEmpty() ? Decimal() : Decimal::fromString(m.captured(1), &ok);
    // A stock that is absent or unreadable is shown as 0, so the refusal is still worded.
    return NegativeStockError(db, m.captured(2).trimmed(), ok ? stock : Decimal());
}

namespace {

// The lines that name an order line (orderField / OrderSerialNo), as parallel arrays
// of order, line number and quantity (negated when !add).
struct OrderLineQuantities {
    QStringList orders, serials;
    QList<std::optional<Decimal>> quantities;
};

// Lines without an order number are left out of all three lists together, which keeps the
// positions aligned.
OrderLineQuantities OrderLineQuantitiesOf(const DataSet& lines, const char* orderField, bool add)
{
    OrderLineQuantities q;
    ForEachLine(lines, [&](int r) {
        const QString order = LineText(lines, r, orderField);
        if (order.isEmpty())
            return;
        q.orders << order;
        // Passed through an int, so the text can always be cast to int in the statement; a missing
        // number becomes 0.
        q.serials << QString::number(LineValue(lines, r, "OrderSerialNo").toInt());
        q.quantities << Signed(add, LineDecimal(lines, r, "Quantity"));
    });
    return q;
}

// Adds the lines' quantities (negated when !add) to ReturnQty of the order lines
// (kind 1 purchase, 2 sales) they name by orderField / OrderSerialNo: directly, or
// through the return lines they name (viaReturn). One statement for all lines; an
// order line reached twice takes both quantities.
void AddOrderReturnQty(const QSqlDatabase& db, int kind, const DataSet& lines, const char* orderField, bool viaReturn,
                       bool add)
{
    // Any other kind has no order table here, so the call does nothing and raises no error.
    if (kind != 1 && kind != 2)
        return;
    const OrderLineQuantities q = OrderLineQuantitiesOf(lines, orderField, add);
    if (q.orders.isEmpty())
        return;
    // Unnesting the three arrays side by side turns them back into rows, one for each line that
    // names an order.
    const QString named = QStringLiteral("unnest(cast(? as varchar[]), cast(? as int[]), cast(? as numeric[])) "
                                         "as u(OrderNo, SerialNo, Quantity)");
    // With viaReturn the lines name a return order, and the join goes on from that return line to
    // the order line it came from. A return line not found drops out of the join and updates
    // nothing.
    const QString reached =
        viaReturn ? QStringLiteral("select r.RelateOrderNo as OrderNo, r.OrderSerialNo as SerialNo, u.Quantity from %1 "
                                   "join %2 r on r.OrderNo = u.OrderNo and r.SerialNo = u.SerialNo")
                        .arg(named, kind == 1 ? QStringLiteral("JHReOrderDetail") : QStringLiteral("XSReOrderDetail"))
                  : QStringLiteral("select OrderNo, SerialNo, Quantity from %1").arg(named);
    // The sum per order line is needed because PostgreSQL updates a row once in an update with a
    // from clause, even if several rows match it. Two lines of 3 and 2 for the same order line are
    // summed to 5 first; ungrouped, only one of them would be added.
    ExecStatement(db,
                  QStringLiteral("update %1 o set ReturnQty = coalesce(o.ReturnQty, 0) + l.Quantity "
                                 "from (select OrderNo, SerialNo, sum(Quantity) as Quantity from (%2) n "
                                 "group by OrderNo, SerialNo) l where o.OrderNo = l.OrderNo and o.SerialNo = l.SerialNo")
                      .arg(kind == 1 ? QStringLiteral("JHOrderDetail") : QStringLiteral("XSOrderDetail"), reached),
                  {TextArrayLiteral(q.orders), TextArrayLiteral(q.serials), NumericArrayLiteral(q.quantities)});
}

} // namespace

// Works on its own copy of the list, dropping blanks and repeats. With no goods left the statement
// is empty, and the caller has to check for that before running it.
SqlStatement GoodsCostStateStatement(QStringList goods)
{
    goods.removeAll(QString());
    goods.removeDuplicates();
    if (goods.isEmpty())
        return {};
    return {GoodsCostStateSql(QStringLiteral("select unnest(cast(? as varchar[]))")), {TextArrayLiteral(goods)}};
}

// goodsQuery goes into the text as it is, so it must be a one-column query with its own
// placeholders for values. Stock is the sum over all stores, or 0 for goods without a stock row;
// goods missing from JBGoods give no row. The column order is what GoodsCostStateOf reads by
// position.
QString GoodsCostStateSql(const QString& goodsQuery)
{
    // Written into the statement rather than called as a function: a function given a
    // query's rows as its argument would be planned again at every call. The goods are
    // looked up by key one by one: a document's lines read by its number are guessed at
    // an average order's count, and for dozens of goods the planner would hash the whole
    // goods table instead.
    return QStringLiteral("select g.GoodsNo, coalesce((select sum(c.Quantity) from CKCurrStore c "
                          "where c.GoodsNo = g.GoodsNo), 0) as Stock, g.CostPrice "
                          "from JBGoods g where g.GoodsNo = any(array(%1)) order by g.GoodsNo")
        .arg(goodsQuery);
}

// Expects the columns in the order of GoodsCostStateSql: goods, stock, cost. A null cost is kept
// as empty text, which NumericArrayLiteral sends as NULL again, so an unset cost is not mixed up
// with a cost of zero.
GoodsCostState GoodsCostStateOf(const DataSet& rows)
{
    GoodsCostState state;
    if (!rows.isActive())
        return state;
    for (int r = 0; r < rows.recordCount(); ++r) {
        state.goods << rows.valueAt(r, 0).toString();
        state.stocks << Decimal::fromVariant(rows.valueAt(r, 1)).toString();
        const QVariant cost = rows.valueAt(r, 2);
        state.costs << (cost.isNull() ? QString() : Decimal::fromVariant(cost).toString());
    }
    return state;
}

// Only builds the statement; the caller runs or queues it. The three lists in before must be of
// equal length, as GoodsCostStateOf makes them. With no goods the statement is empty and must not
// be run.
SqlStatement KeepCostTrailStatement(const QString& table, const QString& orderNo, const GoodsCostState& before)
{
    if (before.goods.isEmpty())
        return {};
    // KeepMoved: a goods whose stock moved is kept too.
    return {QStringLiteral("select P_KeepCostTrail(?, ?, cast(? as varchar[]), cast(? as numeric[]), "
                           "cast(? as numeric[]), true)"),
            {table, orderNo, TextArrayLiteral(before.goods), NumericArrayLiteral(before.stocks),
             NumericArrayLiteral(before.costs)}};
}

// Runs at once and, unlike KeepCostTrailStatement, makes the call even when before names no goods.
void TakeCostTrail(const QSqlDatabase& db, const QString& table, const QString& orderNo, const GoodsCostState& before)
{
    ExecQuery(db,
              QStringLiteral("select P_TakeCostTrail(?, ?, cast(? as varchar[]), cast(? as numeric[]), "
                             "cast(? as numeric[]))"),
              {table, orderNo, TextArrayLiteral(before.goods), NumericArrayLiteral(before.stocks),
               NumericArrayLiteral(before.costs)});
}

// Makes one database call per line. addFlag and jxFlag are handed on unchanged, so their meaning
// is that of the function.
void UpdateOrderFinish(const QSqlDatabase& db, DataSet& lines, int addFlag, int jxFlag, int linkKind)
{
    ForEachLine(lines, [&](int r) {
        // linkKind 1 reads the order named on a line of another document (RelatedOrderNo,
        // OrderSerialNo); any other value reads the line's own OrderNo and SerialNo, where an
        // empty number is not skipped.
        const QString order = LineText(lines, r, linkKind == 1 ? "RelatedOrderNo" : "OrderNo");
        if (linkKind == 1 && order.isEmpty())
            return;   // a line typed by hand names no order line
        ExecStatement(db, QStringLiteral("select P_UpdateJXOrderFinishi(?, ?, cast(? as numeric), ?, ?)"),
                      {order, LineValue(lines, r, linkKind == 1 ? "OrderSerialNo" : "SerialNo").toInt(),
                       Bound(LineDecimal(lines, r, "Quantity")), addFlag, jxFlag});
    });
}

// The flag is turned round for the database: add 1 is sent as 0 and any other value as 1.
// UpdateOrderFinish passes its own flag as it is, so the two are not interchangeable.
void UpdateManuFinish(const QSqlDatabase& db, DataSet& lines, int add)
{
    ForEachLine(lines, [&](int r) {
        const QString order = LineText(lines, r, "RelatedOrderNo");
        if (order.isEmpty())
            return;
        ExecStatement(db, QStringLiteral("select P_UpdateManuFinishi(?, ?, cast(? as numeric), ?)"),
                      {order, LineValue(lines, r, "OrderSerialNo").toInt(), Bound(LineDecimal(lines, r, "Quantity")),
                       add == 1 ? 0 : 1});
    });
}

// Any figure other than Advance goes to NeedPay. With add false and 200, the statement adds -200.
// It ends in the SupplierNo condition, as BalanceAtCommit requires.
SqlStatement SupplierAmountStatement(const QString& supplierNo, PartnerFigure figure, bool add, const Decimal& amount)
{
    return AddToBalanceStatement("JBSupplier", figure == PartnerFigure::Advance ? "AdvanceAmount" : "NeedPay", "SupplierNo", supplierNo,
                                 Signed(add, amount));
}

// The customer's counterpart; the column really is spelled NeedRecive, so the name must stay as it
// is.
SqlStatement ClientAmountStatement(const QString& clientNo, PartnerFigure figure, bool add, const Decimal& amount)
{
    return AddToBalanceStatement("JBClient", figure == PartnerFigure::Advance ? "AdvanceAmount" : "NeedRecive", "ClientNo", clientNo,
                                 Signed(add, amount));
}

// Posts the balance at once. To have it go with the commit, take the statement instead and hand it
// to BalanceAtCommit.
void UpdateSupplierAmount(const QSqlDatabase& db, const QString& supplierNo, PartnerFigure figure, bool add,
                          const Decimal& amount)
{
    const SqlStatement s = SupplierAmountStatement(supplierNo, figure, add, amount);
    ExecStatement(db, s.sql, s.values);
}

void UpdateClientAmount(const QSqlDatabase& db, const QString& clientNo, PartnerFigure figure, bool add,
                        const Decimal& amount)
{
    const SqlStatement s = ClientAmountStatement(clientNo, figure, add, amount);
    ExecStatement(db, s.sql, s.values);
}

// An account has a single figure, so there is no choice of column; add only sets the sign.
void UpdateAccountAmount(const QSqlDatabase& db, const QString& accSubjectNo, bool add, const Decimal& amount)
{
    AddToBalance(db, "JBAccountDetail", "Amount", "AccSubjectNo", accSubjectNo, Signed(add, amount));
}

// Lines without a goods number are left out, and with none remaining the statement is empty.
SqlStatement LastBuyPriceStatement(DataSet& lines, const QDateTime& date)
{
    // One statement for all lines; a goods on several lines takes its last line's price.
    QStringList goods;
    QList<std::optional<Decimal>> prices;
    ForEachLine(lines, [&](int r) {
        const QString g = LineText(lines, r, "GoodsNo");
        if (g.isEmpty())
            return;
        goods << g;
        prices << LineDecimal(lines, r, "Price");
    });
    if (goods.isEmpty())
        return {};
    return {QStringLiteral("update JBGoods g set LastBuyDate = ?, LastBuyPrice = l.Price "
                           "from (select distinct on (GoodsNo) GoodsNo, Price "
                           "from unnest(cast(? as varchar[]), cast(? as numeric[])) with ordinality as u(GoodsNo, Price, n) "
                           "order by GoodsNo, n desc) l where g.GoodsNo = l.GoodsNo"),
            {date, TextArrayLiteral(goods), NumericArrayLiteral(prices)}};
}

void UpdateLastBuyPrice(const QSqlDatabase& db, DataSet& lines, const QDateTime& date)
{
    // An empty statement means no line named any goods, so nothing is sent to the database.
    if (const SqlStatement s = LastBuyPriceStatement(lines, date); !s.sql.isEmpty())
        ExecStatement(db, s.sql, s.values);
}

// Adds to what is already paid, so several settlements can build up on one document; to take one
// back, pass negative amounts.
void AddCKJHCheckPaid(const QSqlDatabase& db, const QString& orderNo, const Decimal& paid, const Decimal& adjust)
{
    AddPaid(db, "CKJHCheck", orderNo, paid, adjust);
}

void AddCKXSCheckPaid(const QSqlDatabase& db, const QString& orderNo, const Decimal& paid, const Decimal& adjust)
{
    AddPaid(db, "CKXSCheck", orderNo, paid, adjust);
}

// The last argument selects the purchase tables; PostReceiveLines passes false for the sales ones.
void PostPayLines(const QSqlDatabase& db, DataSet& lines, bool add)
{
    PostSettleLines(db, lines, add, true);
}

void PostReceiveLines(const QSqlDatabase& db, DataSet& lines, bool add)
{
    PostSettleLines(db, lines, add, false);
}

// Overwrites instead of adding, and clears AdjustAmount. add only picks the sign of the stored
// figure and takes nothing back: with add false, 100 is stored as -100 whatever was there before.
void SetPaidAmount(const QSqlDatabase& db, const QString& table, const QString& orderNo, bool add, const Decimal& amount)
{
    ExecStatement(db,
                  QStringLiteral("update %1 set PayAmount = cast(? as numeric), AdjustAmount = 0 where OrderNo = ?")
                      .arg(DocumentTableIdent(table)),
                  {Bound(Signed(add, amount)), orderNo});
}

// For lines that name the order directly. The field is RelateOrderNo here, one letter short of the
// RelatedOrderNo read by UpdateReturnQtyFromReOrder.
void UpdateOrderReturnQty(const QSqlDatabase& db, int kind, DataSet& lines, bool add)
{
    AddOrderReturnQty(db, kind, lines, "RelateOrderNo", false, add);
}

// For lines that name a return order: the quantity still ends on the order line, found through the
// return line.
void UpdateReturnQtyFromReOrder(const QSqlDatabase& db, int kind, DataSet& lines, bool add)
{
    AddOrderReturnQty(db, kind, lines, "RelatedOrderNo", true, add);
}

Decimal GetClientCredit(const QSqlDatabase& db, const QString& clientNo, int kind)
{
    static const char* const columns[] = {"NeedRecive", "SDayMax", "SAmountMax"};
    // Tested before kind is used as an index into the three columns; any other kind gives 0.
    if (kind < 0 || kind > 2)
        return {};
    const QVariant v = ScalarQuery(
        db, QStringLiteral("select round(%1, 2) from JBClient where ClientNo = ?").arg(QLatin1String(columns[kind])),
        {clientNo});
    // An unknown customer and a null column both give 0, so the caller cannot tell them from a
    // stored zero.
    return v.isValid() && !v.isNull() ? Decimal::fromVariant(v) : Decimal();
}

// Returns the message for the first offending line and throws nothing, leaving it to the caller to
// refuse or ask. No value means that all lines pass or that selling below cost is allowed.
std::optional<QString> CheckBelowCost(const QSqlDatabase& db, DataSet& lines, bool underCostAllowed)
{
    if (underCostAllowed)
        return std::nullopt;
    // A plain loop rather than ForEachLine, since returning from its step would end only that line
    // and not the search.
    for (int r = 0; lines.isActive() && r < lines.recordCount(); ++r) {
        const QString goods = LineText(lines, r, "GoodsNo");
        if (goods.isEmpty())
            continue;
        // Strictly below: with a cost of 10, a price of 10 passes and 9.99 is reported. The cost
        // is fetched line by line.
        if (LineDecimal(lines, r, "Price") < GetGoodsPrice(db, QString(), goods, gpCostPrice)) {
            QString name = LineText(lines, r, "GoodsName");
            if (name.isEmpty())
                name = GoodsNameOf(db, goods);
            return TranslateText(QStringLiteral("商品【%s】的销售价低于成本价！")).replace(QStringLiteral("%s"), name)
                   + QStringLiteral("\r\n") + TranslateText(QStringLiteral("本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置."));
        }
    }
    return std::nullopt;
}

// Mind the order of the last two parameters, value before field: both are strings, so swapping
// them compiles and is only caught when the column name is checked. An empty value is bound as a
// null string.
void SetBillField(const QSqlDatabase& db, const QString& table, const QString& orderNo, const QString& value,
                  const QString& field)
{
    ExecStatement(db,
                  QStringLiteral("update %1 set %2 = ? where OrderNo = ?").arg(DocumentTableIdent(table), DocumentFieldIdent(field)),
                  {value.isEmpty() ? QVariant(QString()) : QVariant(value), orderNo});
}

// Returns empty text for a missing document as well as for a null column.
QString GetBillField(const QSqlDatabase& db, const QString& table, const QString& field, const QString& orderNo)
{
    const QVariant v = ScalarQuery(
        db, QStringLiteral("select %1 from %2 where OrderNo = ?").arg(DocumentFieldIdent(field), DocumentTableIdent(table)),
        {orderNo});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Compares as text, so only a stored 1 counts as set; a missing document or null reads as not set.
bool IsBillFlagSet(const QSqlDatabase& db, const QString& table, const QString& field, const QString& orderNo)
{
    return GetBillField(db, table, field, orderNo).trimmed() == QLatin1String("1");
}

// Several documents can carry the same BillOrderNo; the one with the lowest OrderNo decides, so
// the answer is the same from call to call. No such document gives false.
bool IsFlagSetByBillOrderNo(const QSqlDatabase& db, const QString& table, const QString& field,
                            const QString& billOrderNo)
{
    const QVariant v = ScalarQuery(db,
                                   QStringLiteral("select %1 from %2 where BillOrderNo = ? order by OrderNo limit 1")
                                       .arg(DocumentFieldIdent(field), DocumentTableIdent(table)),
                                   {billOrderNo});
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

// Name, date and flag are written in one update, so a document is not left flagged without its
// auditor. The date is stored as the start of its day.
void SetAuditStamp(const QSqlDatabase& db, const QString& table, const QString& orderNo, const QDate& date,
                   const QString& name)
{
    ExecStatement(db,
                  QStringLiteral("update %1 set CheckMan = ?, CheckDate = ?, CheckFlag = 1 where OrderNo = ?")
                      .arg(DocumentTableIdent(table)),
                  {name, date.startOfDay(), orderNo});
}

// Undoes the three columns of SetAuditStamp together: the name becomes empty text, the date null.
void ClearAuditStamp(const QSqlDatabase& db, const QString& table, const QString& orderNo)
{
    ExecStatement(db,
                  QStringLiteral("update %1 set CheckMan = '', CheckDate = null, CheckFlag = 0 where OrderNo = ?")
                      .arg(DocumentTableIdent(table)),
                  {orderNo});
}

// Marks the document as reversed; RequireUntouched and StillPosted read this flag later to keep a
// reversed document from being taken back again.
void SetHasRed(const QSqlDatabase& db, const QString& table, const QString& orderNo)
{
    ExecStatement(db, QStringLiteral("update %1 set HasRed = 1 where OrderNo = ?").arg(DocumentTableIdent(table)), {orderNo});
}
