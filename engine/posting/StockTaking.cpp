/*
 * Carries a stock count from the edited line to the posted document. While lines are edited, the
 * DataSet functions derive difference, value and unit fields in place and check the document
 * before it is saved. The audit works on the stored rows instead: in one transaction it locks the
 * header, appends lines for uncounted goods on a full count, refreshes the header's amount and
 * hands over to PostingService. StockTakingSteps supplies the callbacks that lock the stock, move
 * each line's difference and stamp the end time; the un-audit runs through the same steps.
 */
#include "StockTaking.h"

#include "DataSet.h"
#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/PostingHelpers.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// The name is lowered before quoting because PostgreSQL folds unquoted names to lower case but
// takes quoted ones literally; a mixed-case quoted name would not find a table created without
// quotes.
QString StkTakeHeaderIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.headerTable.toLower());
}

QString StkTakeLineIdent(const DocumentKind& kind)
{
    return QuoteIdent(kind.lineTable.toLower());
}

// "【盘点仓库】不能为空！"
QString StkTakeNoStoreText()
{
    return QStringLiteral("【") + PostingT("盘点仓库") + QStringLiteral("】") + PostingT("不能为空") + QStringLiteral("！");
}

// Writes EndTime: the server time on audit, null on un-audit.
void StkTakeSetEndTime(const PostingContext& c, bool set)
{
    // The un-audit binds a typed null rather than an empty text, so the column becomes NULL.
    ExecQuery(c.db(),
              QStringLiteral("update %1 set EndTime = ? where OrderNo = ?").arg(StkTakeHeaderIdent(c.kind)),
              {set ? QVariant(StockTakingTimeText(c.db())) : QVariant(QMetaType(QMetaType::QString)), c.orderNo});
}

// The stored header's store and flag, the header row locked; false when there is no
// such document.
bool StkTakeLockHeader(const QSqlDatabase& db, const DocumentKind& kind, const QString& orderNo, QString& storeNo,
                       int& checkFlag)
{
    // "for update" holds the row until the surrounding transaction ends, so this has to be called
    // inside one. A null flag reads as 0, not audited, and a null store as empty.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select coalesce(StoreNo, ''), coalesce(CheckFlag, 0) from %1 "
                                           "where OrderNo = ? for update")
                                .arg(StkTakeHeaderIdent(kind)),
                            {orderNo});
    if (!q.next())
        return false;
    storeNo = q.value(0).toString().trimmed();
    checkFlag = q.value(1).toInt();
    return true;
}

// One statement appends a line for every stock row of the store whose goods the
// document lacks, numbered on after the highest line; returns how many.
int StkTakeAddUncounted(const QSqlDatabase& db, const DocumentKind& kind, const QString& orderNo,
                        const QString& storeNo)
{
    const QString lines = StkTakeLineIdent(kind);
    // A goods with book quantity 7 and cost 2.50 gets AccountQuantity 7, RealQuantity 0, Quantity
    // -7 and CKAmount -17.50; if the highest SerialNo was 12, the new lines start at 13. The inner
    // join passes over stock rows whose goods has no JBGoods row. The four placeholders are, in
    // order, the new lines' OrderNo, the document for the highest number, the store, and the
    // document for the "not exists" test.
    QSqlQuery q = ExecQuery(
        db,
        QStringLiteral(
            "insert into %1 (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount, "
            "Unit, UnitRate, UnitQuantity, MixUnit, BigUnitQty) "
            "select cast(? as varchar), "
            "  (select coalesce(max(d.SerialNo), 0) from %1 d where d.OrderNo = ?) "
            "    + row_number() over (order by g.GoodsCode, s.GoodsNo), "
            "  s.GoodsNo, s.Quantity, 0, -s.Quantity, g.CostPrice, round(-s.Quantity * coalesce(g.CostPrice, 0), 2), "
            "  g.BaseUnit, 1, 0, '0' || coalesce(g.BaseUnit, ''), g.BigUnitQty "
            "from CKCurrStore s join JBGoods g on g.GoodsNo = s.GoodsNo "
            "where s.StoreNo = ? "
            "  and not exists (select 1 from %1 b where b.OrderNo = ? and b.GoodsNo = s.GoodsNo)")
            .arg(lines),
        {orderNo, orderNo, storeNo, orderNo});
    return q.numRowsAffected();
}

// Reads the current line; a missing column and a null both count as 0, so the arithmetic built on
// it needs no checks of its own.
Decimal StkTakeDec(const DataSet& lines, const char* field)
{
    const int i = lines.fieldIndex(QLatin1String(field));
    if (i < 0)
        return {};
    const QVariant v = lines.value(i);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// Has to run after UnitQuantity and Unit are set, since it joins the two as they stand, without a
// space: 12 and "pcs" give "12pcs".
void StkTakeMixUnit(DataSet& lines)
{
    if (!lines.hasField(QStringLiteral("MixUnit")) || !lines.hasField(QStringLiteral("UnitQuantity")))
        return;
    lines.setValue(QStringLiteral("MixUnit"), StkTakeDec(lines, "UnitQuantity").normalized().toNormalizedString()
                                                  + lines.value(QStringLiteral("Unit")).toString().trimmed());
}

// A header with no current record (recNo below 0) is read at its first row; an empty header or an
// absent column gives an empty text.
QString StkTakeHeaderText(const DataSet& header, const char* field)
{
    const int i = header.fieldIndex(QLatin1String(field));
    return i < 0 || header.isEmpty() ? QString() : header.valueAt(header.recNo() < 0 ? 0 : header.recNo(), i).toString().trimmed();
}

} // namespace

QString StockTakingTimeText(const QSqlDatabase& db)
{
    // localtimestamp is fixed at the start of a transaction in PostgreSQL, so repeated calls
    // within one transaction return the same text.
    return ScalarQuery(db, QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")).toString();
}

PostingSteps StockTakingSteps()
{
    PostingSteps s;
    // The refusal of a red reversal is thrown here, while the locks are still being planned, so no
    // posting step has run by then.
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        if (c.action == PostingAction::Red)
            throw PostingRefusal{PostingT("盘点单不能冲红。")};
        // Every line moves its goods in the header's store: the frame locks them with
        // the rest of its plan, before the first line is posted.
        const QString store = c.text(QStringLiteral("StoreNo"));
        const int goods = c.lines.isActive() ? c.lines.fieldIndex(QStringLiteral("GoodsNo")) : -1;
        // Without a store or a GoodsNo column there is no key to lock. An empty store is not
        // reported here; the post step refuses it.
        if (store.isEmpty() || goods < 0)
            return;
        // Seeded with the keys already in the plan, so a goods named on several lines, or planned
        // before, is added once. The set also keeps the test quick over thousands of lines.
        QSet<StockKey> planned(plan.stock.cbegin(), plan.stock.cend());
        for (int r = 0; r < c.lines.recordCount(); ++r) {
            const StockKey key(c.lines.valueAt(r, goods).toString().trimmed(), store);
            if (!key.first.isEmpty() && !planned.contains(key)) {
                planned.insert(key);
                plan.stock << key;
            }
        }
    };
    s.post = [](PostingContext& c) {
        const QString store = c.text(QStringLiteral("StoreNo"));
        if (store.isEmpty())
            throw PostingRefusal{StkTakeNoStoreText()};
        // The difference goes in on audit (a negative one lowers the stock, under the
        // negative-stock rule) and out again on un-audit.
        PostStockLines(c, c.lines, store, c.stockFlag(StockMove::In), false);
        StkTakeSetEndTime(c, c.action == PostingAction::Audit);
    };
    // A count of a whole store runs to thousands of lines: the posting reads of them only
    // what it moves.
    s.lineColumns = {QStringLiteral("SerialNo"), QStringLiteral("GoodsNo"), QStringLiteral("Quantity")};
    return s;
}

StockTakingAudit AuditStockTaking(const Session& session, const DocumentKind& kind, const QString& orderNo,
                                  CountMethod method)
{
    StockTakingAudit result;
    const QSqlDatabase& db = session.db;
    try {
        // Asked before the uncounted lines are added and the header stamped.
        if (const QString refusal = RightRefusal(session, kind.moduleNo, QStringLiteral("bCheck")); !refusal.isEmpty()) {
            result.text = refusal;
            return result;
        }
        // Each return before the commit leaves the guard to undo what was written, so a refusal
        // below needs no clean-up of its own.
        TransactionGuard tx(db);
        QString store;
        int flag = 0;
        // The header first, as the posting frame takes it: the lines added below and
        // the posting then see one document no other session changes meanwhile.
        if (!StkTakeLockHeader(db, kind, orderNo, store, flag)) {
            result.text = PostingT("空单不能审核！");
            return result;
        }
        if (flag == 1) {
            result.text = PostingT("该单已审核，不能再次审核。");
            return result;
        }
        if (store.isEmpty()) {
            result.text = StkTakeNoStoreText();
            return result;
        }
        // Must come before the header update, whose Amount sums the lines including those added
        // here, and before the posting, which has to move them too.
        if (method == CountMethod::Full)
            result.addedLines = StkTakeAddUncounted(db, kind, orderNo, store);
        // The sum over a document without lines is null, hence the outer coalesce to 0.
        ExecQuery(db,
                  QStringLiteral("update %1 h set BeginTime = ?, "
                                 "Amount = coalesce((select sum(d.CKAmount) from %2 d where d.OrderNo = h.OrderNo), 0) "
                                 "where h.OrderNo = ?")
                      .arg(StkTakeHeaderIdent(kind), StkTakeLineIdent(kind)),
                  {StockTakingTimeText(db), orderNo});
        // The header is held since StkTakeLockHeader.
        const PostingResult posted = PostingService(session).holdingDocument().audit(kind, orderNo, StockTakingSteps());
        // The count of added lines goes back to 0 because those lines vanish with the rollback.
        if (!posted.ok) {
            result.text = posted.text;
            result.addedLines = 0;
            return result;   // the guard rolls the added lines and the stamp back
        }
        tx.commit();
        result.ok = true;
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Audit;
        result.text = FailureText(e, context);
        result.addedLines = 0;
    }
    return result;
}

// Opens no transaction and takes no lock here; both are left to PostingService. addedLines stays
// 0, as nothing is appended.
StockTakingAudit UnAuditStockTaking(const Session& session, const DocumentKind& kind, const QString& orderNo)
{
    StockTakingAudit result;
    const PostingResult posted = PostingService(session).unAudit(kind, orderNo, StockTakingSteps());
    result.ok = posted.ok;
    result.text = posted.text;
    return result;
}

// Reports the first problem found, in the order date, store, lines.
QString StockTakingRefusal(const DataSet& header, const DataSet& lines)
{
    if (StkTakeHeaderText(header, "OrderDate").isEmpty())
        return PostingT("开单日期不能为空！");
    if (StkTakeHeaderText(header, "StoreNo").isEmpty())
        return StkTakeNoStoreText();
    // Inactive lines or a missing GoodsNo column give -1, which keeps the loop from starting and
    // ends in the "no lines" refusal. One line with a goods number is enough to pass.
    const int goods = lines.isActive() ? lines.fieldIndex(QStringLiteral("GoodsNo")) : -1;
    bool any = false;
    for (int r = 0; goods >= 0 && r < lines.recordCount() && !any; ++r)
        any = !lines.valueAt(r, goods).toString().trimmed().isEmpty();
    return any ? QString() : PostingT("单据明细不能为空！");
}

void StockTakingCountLine(DataSet& lines, bool countTyped)
{
    const Decimal real = StkTakeDec(lines, "RealQuantity");
    // Quantity is written first because CKAmount reads it back from the line, so the value is
    // computed from the difference as stored. Counted 8 against book 10 at price 2.50 gives
    // Quantity -2 and CKAmount -5.
    PutLineValue(lines, "Quantity", real - StkTakeDec(lines, "AccountQuantity"));
    PutLineValue(lines, "CKAmount", StkTakeDec(lines, "Quantity") * StkTakeDec(lines, "CKPrice"));
    if (!countTyped || !lines.hasField(QStringLiteral("UnitQuantity")))
        return;
    const QVariant rate = lines.hasField(QStringLiteral("UnitRate")) ? lines.value(QStringLiteral("UnitRate")) : QVariant();
    // A missing, null or zero rate counts as 1, so the unit quantity then equals the count instead
    // of dropping to 0.
    const Decimal r = rate.isNull() || Decimal::fromVariant(rate).isZero() ? Decimal(1) : Decimal::fromVariant(rate);
    PutLineValue(lines, "UnitQuantity", real * r);
    StkTakeMixUnit(lines);
}

StockTakingUnits ReadStockTakingUnits(const QSqlDatabase& db, const QString& goodsNo)
{
    StockTakingUnits u;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select BaseUnit, SmallUnit, BigUnit, SmallUnitQty, BigUnitQty "
                                           "from JBGoods where GoodsNo = ?"),
                            {goodsNo});
    // Without a row, found stays false and StockTakingUnitChosen leaves the line alone.
    if (!q.next())
        return u;
    u.found = true;
    u.baseUnit = q.value(0).toString().trimmed();
    u.smallUnit = q.value(1).toString().trimmed();
    u.bigUnit = q.value(2).toString().trimmed();
    u.smallUnitQty = q.value(3).isNull() ? Decimal() : Decimal::fromVariant(q.value(3));
    u.bigUnitQty = q.value(4).isNull() ? Decimal() : Decimal::fromVariant(q.value(4));
    return u;
}

void StockTakingUnitChosen(DataSet& lines, const StockTakingUnits& units)
{
    if (!units.found || !lines.hasField(QStringLiteral("Unit")))
        return;
    const QString unit = lines.value(QStringLiteral("Unit")).toString().trimmed();
    // An empty unit must stop here: it would otherwise equal an empty small or big unit of the
    // goods and take that unit's rate.
    if (unit.isEmpty())
        return;
    const Decimal real = StkTakeDec(lines, "RealQuantity");
    // The units are tried in the order base, small, big, so where two share a name the earlier one
    // decides the rate.
    if (unit == units.baseUnit) {
        PutLineValue(lines, "UnitRate", Decimal(1));
        if (lines.hasField(QStringLiteral("UnitPrice")) && lines.hasField(QStringLiteral("Price")))
            lines.setValue(QStringLiteral("UnitPrice"), lines.value(QStringLiteral("Price")));
        PutLineValue(lines, "UnitQuantity", real);
    } else if (unit == units.smallUnit) {
        PutLineValue(lines, "UnitRate", units.smallUnitQty);
        PutLineValue(lines, "UnitQuantity", real * units.smallUnitQty);
    } else if (unit == units.bigUnit) {
        // The divisor is the line's own BigUnitQty, not the one in units. Zero, null or a missing
        // column leaves the line unchanged and avoids dividing by 0.
        const Decimal big = StkTakeDec(lines, "BigUnitQty");
        if (big.isZero())
            return;
        PutLineValue(lines, "UnitRate", Decimal(1).divide(big, Decimal::MaxScale));
        // Divides the count itself instead of multiplying by the rounded rate: 24 at 12 per big
        // unit gives 2, while 24 times a cut-off 1/12 would fall just short.
        PutLineValue(lines, "UnitQuantity", real.divide(big, Decimal::MaxScale));
    } else {
        return;
    }
    StkTakeMixUnit(lines);
}

// Returns the lowest other row with the same trimmed number: for goods A, B, A, row 2 yields 0 and
// row 0 yields 2. A recNo out of range yields -1.
int StockTakingDuplicateLine(const DataSet& lines, int recNo)
{
    const int goods = lines.isActive() ? lines.fieldIndex(QStringLiteral("GoodsNo")) : -1;
    if (goods < 0 || recNo < 0 || recNo >= lines.recordCount())
        return -1;
    const QString g = lines.valueAt(recNo, goods).toString().trimmed();
    if (g.isEmpty())
        return -1;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (r != recNo && lines.valueAt(r, goods).toString().trimmed() == g)
            return r;
    return -1;
}
