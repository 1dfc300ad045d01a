/*
 * Supplies the locking, posting and checking of the production documents: plans, manufacturing
 * orders, material issues and returns, and finished goods receipts. Each steps function returns a
 * `plan` lambda, which names what to lock, and a `post` lambda, which relies on those locks while
 * it checks and writes. Progress is passed on through stored columns: orders move the plan's
 * ManuQuantity, issues and returns the order lines' TakeQuantity, receipts their UsedQty and the
 * order's InStoreQty. Posting refuses by throwing PostingRefusal, while the checks below return a
 * text that is empty when nothing is wrong. The rest finishes orders, turns sales lines into plans
 * and saves bills of material.
 */
#include "ProductionPostings.h"

#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "records/GoodsService.h"
#include "posting/DocumentRules.h"
#include "posting/PostingHelpers.h"
#include "posting/StockPostings.h"

#include <QSet>
#include <QSqlQuery>
#include <QVector>

#include <algorithm>

namespace {

QString PrNumber(const Decimal& d)
{
    // Quantities are normalized only for message texts; the SQL parameters below take toString()
    // instead.
    return d.normalized().toNormalizedString();
}

const DocumentKind& PlanKind()
{
    // The lookup's result is dereferenced untested, so the kind must be registered under exactly
    // this name. Lock plans keep the address of the returned reference, so it must not become a
    // reference to a temporary.
    return *FindDocumentKind(QStringLiteral("frmSCMPlan"));
}

const DocumentKind& OrderKindOfManu()
{
    return *FindDocumentKind(QStringLiteral("frmSCManuOrder"));
}

// Plans and orders keep no red copies: refused before anything is locked.
void RefuseRed(const PostingContext& c, const char* text)
{
    if (c.action == PostingAction::Red)
        throw PostingRefusal{PostingT(text), true};
}

// The manufacturing orders the lines of an issue or return name.
QStringList NamedOrders(const DataSet& lines)
{
    QStringList orders;
    if (!lines.isActive())
        return orders;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString no = LineText(lines, r, "RelatedOrderNo");
        // An order named by several lines is listed once, at its first appearance, so it is locked
        // and checked once per document.
        if (!no.isEmpty() && !orders.contains(no))
            orders << no;
    }
    return orders;
}

// Under the order's lock: an issue, return or receipt posts only against an audited
// order (the order's un-audit is refused once it carries progress, so an order
// un-audited meanwhile was taken back before this document).
void RequireAuditedOrder(const QSqlDatabase& db, const QString& orderNo)
{
    const QVariant flag =
        ScalarQuery(db, QStringLiteral("select coalesce(CheckFlag, 0) from SCManuOrder where OrderNo = ?"), {orderNo});
    // The coalesce turns a null flag into 0, so an invalid or null result here can only mean that
    // no such order exists.
    if (!flag.isValid() || flag.isNull())
        throw PostingRefusal{PostingT("加工单") + QStringLiteral("《") + orderNo + QStringLiteral("》") + PostingT("不存在，不能审核！"),
                             true};
    if (flag.toInt() != 1)
        throw PostingRefusal{PostingT("加工单") + QStringLiteral("《") + orderNo + QStringLiteral("》") + PostingT("未审核，不能审核！"),
                             true};
}

// The action's own ending of a refusal: "…，不能审核！", "…，不能冲红！", "…，不能反审核！".
QString ActionTail(PostingAction action)
{
    // UnAudit leaves the switch for the last return, which also gives the function a value on
    // every path.
    switch (action) {
    case PostingAction::Audit:
        return PostingT("不能审核！");
    case PostingAction::Red:
        return PostingT("不能冲红！");
    case PostingAction::UnAudit:
        break;
    }
    return PostingT("不能反审核！");
}

// After the order lines' issued quantities were lowered (under the orders' locks):
// the first order line of the document now issued below what receipts consumed ends it.
void RefuseIssuedBelowUsed(const PostingContext& c)
{
    // Reads the stored rows, so it must run after UpdateManuFinish has written them. With 10
    // issued and 6 consumed, a return of 5 leaves 5, which is below 6 and is refused. The lowered
    // quantity is already written by then, so the refusal counts on the surrounding transaction
    // being rolled back.
    for (int r = 0; r < c.lines.recordCount(); ++r) {
        const QString order = LineText(c.lines, r, "RelatedOrderNo");
        const QString serial = LineText(c.lines, r, "OrderSerialNo");
        if (order.isEmpty() || serial.isEmpty())
            continue;
        QSqlQuery q = ExecQuery(c.db(),
                                QStringLiteral("select GoodsNo, coalesce(UsedQty, 0) from SCManuOrderDetail "
                                               "where OrderNo = ? and SerialNo = ? "
                                               "and coalesce(TakeQuantity, 0) < coalesce(UsedQty, 0)"),
                                {order, serial.toInt()});
        // No row means that the order line still covers its consumption, or that it does not
        // exist; both let the document go on.
        if (!q.next())
            continue;
        throw PostingRefusal{PostingT("加工单") + QStringLiteral("《") + order + QStringLiteral("》") + PostingT("的物料")
                                 + QStringLiteral("【") + GoodsNameOf(c.db(), q.value(0).toString()) + QStringLiteral("】")
                                 + PostingT("已入库耗用") + PrNumber(Decimal::fromVariant(q.value(1)))
                                 + PostingT("，领料数量不能少于它，") + ActionTail(c.action),
                             true};
    }
}

QString NamedMaterial(const QSqlDatabase& db, const QString& orderNo, const QString& goods)
{
    return PostingT("加工单") + QStringLiteral("《") + orderNo + QStringLiteral("》") + PostingT("的物料") + QStringLiteral("【")
           + GoodsNameOf(db, goods) + QStringLiteral("】");
}

QString ConsumptionRefusalText(const QSqlDatabase& db, const QString& orderNo, const QString& goods, const Decimal& open)
{
    // `open` is what was issued less what was consumed. The save check and the posting both take
    // their text from here, so the user reads the same sentence from either.
    return NamedMaterial(db, orderNo, goods) + PostingT("已领未耗用的数量只有") + PrNumber(open) + PostingT("，耗用数量不能超过它！");
}

// The quantities of the lines per order line they name (OrderSerialNo), in the order
// the lines first name them; the order is `orderNo`, or the line's RelatedOrderNo when
// that is empty. Lines without a goods or an order line are left out.
struct OrderLineQuantity {
    QString orderNo;
    int serialNo = 0;
    Decimal quantity;
};

QVector<OrderLineQuantity> QuantitiesPerOrderLine(const DataSet& lines, const QString& orderNo)
{
    QVector<OrderLineQuantity> out;
    if (!lines.isActive())
        return out;
    const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        // A receipt has one order in its header and passes it in; issues pass an empty number,
        // because each of their lines can name a different order.
        const QString order = orderNo.isEmpty() ? LineText(lines, r, "RelatedOrderNo") : orderNo;
        bool numbered = false;
        const int serial = LineText(lines, r, "OrderSerialNo").toInt(&numbered);
        // A negative `quantity` index means the lines have no such field, and then the result
        // stays empty. toInt() also rejects an empty or non-numeric OrderSerialNo through
        // `numbered`.
        if (LineText(lines, r, "GoodsNo").isEmpty() || order.isEmpty() || !numbered || quantity < 0)
            continue;
        const QVariant v = lines.valueAt(r, quantity);
        const Decimal q = v.isNull() ? Decimal() : Decimal::fromVariant(v);
        // Adding up matters for the checks that follow: two lines of 4 and 5 for the same order
        // line become one entry of 9, which exceeds an open quantity of 8 although each line alone
        // would fit.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const OrderLineQuantity& l) { return l.orderNo == order && l.serialNo == serial; });
        if (it == out.end())
            out.append({order, serial, q});
        else
            it->quantity = it->quantity + q;
    }
    return out;
}

// Issue (out, raises TakeQuantity) or return (in, lowers it).
PostingSteps MaterialSteps(bool issue)
{
    // `issue` is captured by value because the lambdas are called after this function has
    // returned. UpdateManuFinish gets 1 when c.add() and `issue` agree and 0 when they differ, so
    // adding an issue and taking away a return work in the same direction.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        // Every order named by a line is locked, not just the first, since `post` checks and
        // changes all of them.
        for (const QString& no : NamedOrders(c.lines))
            plan.headers.append({&OrderKindOfManu(), no});
    };
    s.post = [issue](PostingContext& c) {
        const QString store = c.text(QStringLiteral("StoreNo"));
        if (store.isEmpty())
            throw PostingRefusal{PostingEmptyText("仓库")};
        if (c.action != PostingAction::UnAudit)
            for (const QString& no : NamedOrders(c.lines))
                RequireAuditedOrder(c.db(), no);
        // The red copy's negated quantities take back what the audit added.
        UpdateManuFinish(c.db(), c.lines, c.add() == issue ? 1 : 0);
        // Taking an issue back (un-audit or red copy) or auditing a return lowers what was
        // issued; it may not fall below what the order's receipts consumed, or finished
        // goods would keep a cost made of material that is back in the store.
        const bool lowers = issue ? c.action != PostingAction::Audit : c.action == PostingAction::Audit;
        // Un-auditing or reversing a return raises the issued quantity again, so those cases need
        // no comparison with the consumption.
        if (lowers)
            RefuseIssuedBelowUsed(c);
        // The stock moves last, after the orders have accepted the document. The direction comes
        // from the kind of move and the action together, through stockFlag.
        PostStockLines(c, c.lines, store, c.stockFlag(issue ? StockMove::Out : StockMove::In), false);
    };
    return s;
}

} // namespace

PostingSteps PlanSteps()
{
    // Auditing a plan posts nothing here. Only the un-audit is tested, against the ManuQuantity
    // that audited manufacturing orders have added to the plan.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan&) { RefuseRed(c, "主生产计划单不能冲红！"); };
    s.post = [](PostingContext& c) {
        // The frame holds the plan's row: an order's audit waits for this un-audit.
        if (c.action == PostingAction::UnAudit && !c.number(QStringLiteral("ManuQuantity")).isZero())
            throw PostingRefusal{PostingT("该单已加工，不能反审核！"), true};
    };
    return s;
}

PostingSteps ManuOrderSteps()
{
    // The audit takes the order's quantity out of the plan's open quantity and the un-audit gives
    // it back. The red copy is refused before the plan is even named for locking.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        RefuseRed(c, "加工单不能冲红！");
        plan.headers.append({&PlanKind(), c.text(QStringLiteral("MPlanOrderNo"))});
    };
    s.post = [](PostingContext& c) {
        const QString planNo = c.text(QStringLiteral("MPlanOrderNo"));
        const QString orderNo = c.orderNo;
        const Decimal quantity = c.number(QStringLiteral("Quantity"));
        if (c.action == PostingAction::Audit) {
            if (quantity.isZero())
                throw PostingRefusal{ProductQuantityHint(quantity) + QStringLiteral("！")};
            // An order without a plan has no open quantity to respect, so its audit ends here.
            if (planNo.isEmpty())
                return;
            // One conditional update under the plan's lock: two orders of one plan
            // audited at once cannot both pass the open quantity.
            QSqlQuery q = ExecQuery(c.db(),
                                    QStringLiteral("update SCMPlan set ManuQuantity = coalesce(ManuQuantity, 0) + cast(? as numeric) "
                                                   "where OrderNo = ? and coalesce(CheckFlag, 0) = 1 "
                                                   "and coalesce(Quantity, 0) - coalesce(ManuQuantity, 0) >= cast(? as numeric)"),
                                    {quantity.toString(), planNo, quantity.toString()});
            // One changed row means the plan exists, is audited and had enough left. With 100
            // planned and 70 already ordered, an order of 30 passes, while one of 31 matches no
            // row and leaves the plan unchanged.
            if (q.numRowsAffected() > 0)
                return;
            // The failed update does not say which condition stopped it, so the plan is read
            // again. The causes are told apart in order: no such plan, not audited, and otherwise
            // too little left.
            QSqlQuery p = ExecQuery(c.db(),
                                    QStringLiteral("select coalesce(CheckFlag, 0), coalesce(Quantity, 0) - coalesce(ManuQuantity, 0) "
                                                   "from SCMPlan where OrderNo = ?"),
                                    {planNo});
            const QString named = PostingT("主生产计划单") + QStringLiteral("《") + planNo + QStringLiteral("》");
            if (!p.next())
                throw PostingRefusal{named + PostingT("不存在，不能审核！"), true};
            if (p.value(0).toInt() != 1)
                throw PostingRefusal{named + PostingT("未审核，不能审核！"), true};
            throw PostingRefusal{named + PostingT("的未加工数量只有") + PrNumber(Decimal::fromVariant(p.value(1)))
                                     + PostingT("，加工数量不能超过它！"),
                                 true};
        }
        // Un-audit, under the order's own lock: later documents record progress here.
        RefuseUnAuditOnceMoved(c.db(), QStringLiteral("SCManuOrder"), QStringLiteral("InStoreQty"), orderNo,
                               "该单已入库，不能反审核！");
        // Material can be issued before anything is received, so the order's lines are asked as
        // well as its header.
        RefuseUnAuditOnceMoved(c.db(), QStringLiteral("SCManuOrderDetail"), QStringLiteral("TakeQuantity"), orderNo,
                               "该单已领料，不能反审核！");
        // The un-audit subtracts the header's quantity as it is now, so that quantity must not
        // change while the order is audited, or the plan would keep a remainder.
        if (!planNo.isEmpty())
            ExecQuery(c.db(),
                      QStringLiteral("update SCMPlan set ManuQuantity = coalesce(ManuQuantity, 0) - cast(? as numeric) "
                                     "where OrderNo = ?"),
                      {quantity.toString(), planNo});
        // FinishManuOrder can set this flag on an order that has received nothing. Clearing it
        // keeps an order that is audited again from counting as finished at once.
        ExecQuery(c.db(), QStringLiteral("update SCManuOrder set InAllFlag = 0 where OrderNo = ?"), {orderNo});
    };
    return s;
}

PostingSteps MaterialIssueSteps()
{
    return MaterialSteps(true);
}

PostingSteps MaterialReturnSteps()
{
    return MaterialSteps(false);
}

PostingSteps ProductionReceiptSteps()
{
    // The goods' cost and stock are posted first, then the order's received quantity, then the
    // consumption of each material line. Only the first part applies to a receipt that names no
    // order.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        plan.headers.append({&OrderKindOfManu(), c.text(QStringLiteral("ManuOrderNo"))});
        const QString goods = c.text(QStringLiteral("GoodsNo"));
        const QString store = c.text(QStringLiteral("StoreNo"));
        // The stock row can be named only when both parts of its key are present. If one is empty,
        // `post` refuses the document before it touches the stock, so no stock is moved without
        // this lock.
        if (!goods.isEmpty() && !store.isEmpty())
            plan.stock << StockKey(goods, store);
    };
    s.post = [](PostingContext& c) {
        const QString store = c.text(QStringLiteral("StoreNo"));
        if (store.isEmpty())
            throw PostingRefusal{PostingEmptyText("仓库")};
        const QString goods = c.text(QStringLiteral("GoodsNo"));
        if (goods.isEmpty())
            throw PostingRefusal{PostingEmptyText("商品")};
        const Decimal quantity = c.number(QStringLiteral("Quantity"));
        if (quantity.isZero())
            throw PostingRefusal{QStringLiteral("【") + PostingT("入库数量") + QStringLiteral("】") + PostingT("不能为0")
                                 + QStringLiteral("！")};
        const QString orderNo = c.text(QStringLiteral("ManuOrderNo"));
        if (!orderNo.isEmpty() && c.action != PostingAction::UnAudit)
            RequireAuditedOrder(c.db(), orderNo);
        // The same flag drives both the cost update and the stock move, which keeps the two in one
        // direction for audit, un-audit and red copy.
        const int flag = c.stockFlag(StockMove::In);
        UpdateGoodsCost(c.db(), goods, flag, c.number(QStringLiteral("CKPrice")), quantity);
        // The finished goods follow the negative-stock option: an un-audit or reversal
        // after they were delivered must not take the stock below 0.
        Decimal stock;
        // A result of 1 is treated as a shortage only when the session forbids negative stock.
        // `stock` is handed to the call as its last argument and then goes into the error.
        if (MoveStock(c.db(), goods, store, quantity, c.session.options.minusStorage ? 0 : 1, flag, stock) == 1
            && !c.session.options.minusStorage)
            throw NegativeStockError(c.db(), goods, stock);
        if (orderNo.isEmpty())
            return;
        // The order's progress: received quantity, completion once all is in, and what
        // each material line consumed. The red copy's quantities are negated already.
        // The save asked the same; the order's lock makes the answer hold until the end.
        if (c.action == PostingAction::Audit)
            if (const QString refusal = ProductionReceiptConsumptionRefusal(c.db(), orderNo, c.lines); !refusal.isEmpty())
                throw PostingRefusal{refusal, true};
        // The sign becomes part of the SQL text, while the quantities stay bound parameters.
        // QString::arg replaces every %1, so one call fills all the places in a statement.
        const QString sign = c.add() ? QStringLiteral("1") : QStringLiteral("-1");
        // In an SQL update the right-hand sides see the old column values, so the new total has to
        // be written out again in the case. With 100 ordered and 60 in store, a receipt of 40
        // gives 100 >= 100 and sets InAllFlag; a receipt of 39 leaves the flag as it was.
        ExecQuery(c.db(),
                  QStringLiteral("update SCManuOrder set InStoreQty = coalesce(InStoreQty, 0) + cast(? as numeric) * %1, "
                                 "InAllFlag = case when coalesce(InStoreQty, 0) + cast(? as numeric) * %1 >= coalesce(Quantity, 0) "
                                 "then 1 else InAllFlag end where OrderNo = ?")
                      .arg(sign),
                  {quantity.toString(), quantity.toString(), orderNo});
        // Lines are posted one at a time, and each update sees what the earlier ones consumed. Two
        // lines for the same order line therefore draw on the same open quantity.
        for (int r = 0; r < c.lines.recordCount(); ++r) {
            const QString serial = LineText(c.lines, r, "OrderSerialNo");
            // These are the lines QuantitiesPerOrderLine leaves out too, so they neither consume
            // material nor count in the check above.
            if (LineText(c.lines, r, "GoodsNo").isEmpty() || serial.isEmpty())
                continue;
            const int q = c.lines.fieldIndex(QStringLiteral("Quantity"));
            const QVariant v = c.lines.valueAt(r, q);
            // A null quantity counts as 0, which the update accepts without looking at the open
            // quantity.
            const Decimal used = v.isNull() ? Decimal() : Decimal::fromVariant(v);
            // A receipt consumes only material issued to the order and not consumed by an
            // earlier receipt: one conditional update, under the order's lock.
            QSqlQuery moved = ExecQuery(
                c.db(),
                QStringLiteral("update SCManuOrderDetail set UsedQty = coalesce(UsedQty, 0) + cast(? as numeric) * %1 "
                               "where OrderNo = ? and SerialNo = ? and (cast(? as numeric) * %1 <= 0 "
                               "or coalesce(TakeQuantity, 0) - coalesce(UsedQty, 0) >= cast(? as numeric) * %1)")
                    .arg(sign),
                {used.toString(), orderNo, serial.toInt(), used.toString(), used.toString()});
            // With 10 issued and 7 consumed, 3 more pass and 4 match no row. A signed quantity of
            // 0 or less passes without that comparison, because un-audits and red copies only give
            // consumption back.
            if (moved.numRowsAffected() > 0)
                continue;
            // No changed row has two possible causes, a missing order line or too little open
            // material, and this read tells them apart.
            QSqlQuery open = ExecQuery(c.db(),
                                       QStringLiteral("select GoodsNo, coalesce(TakeQuantity, 0) - coalesce(UsedQty, 0) "
                                                      "from SCManuOrderDetail where OrderNo = ? and SerialNo = ?"),
                                       {orderNo, serial.toInt()});
            if (!open.next())
                continue;   // an order line deleted since names nothing to consume
            throw PostingRefusal{ConsumptionRefusalText(c.db(), orderNo, open.value(0).toString(),
                                                        Decimal::fromVariant(open.value(1))),
                                 true};
        }
    };
    return s;
}

namespace {

QVariant HeaderNumber(const DataSet& header, const char* field)
{
    const int i = header.fieldIndex(QLatin1String(field));
    // A missing field and an empty header both look like a null value, so callers need a single
    // isNull() test. The value is returned as it is, which lets the date checks use this as well.
    return i < 0 || header.isEmpty() ? QVariant() : header.valueAt(0, i);
}

// Every production document: a date first, then the kind's own checks.
template <typename Checks>
QString DatedRefusal(const DataSet& header, Checks checks)
{
    // The date is tested before `checks` runs, so a missing date is reported ahead of any other
    // gap.
    if (HeaderText(header, "OrderDate").isEmpty())
        return PostingT("开单日期不能为空！");
    return checks();
}

} // namespace

QString PlanRefusal(const DataSet& header, const DataSet&)
{
    // The lambda has to state its return type, because a return type cannot be deduced from
    // `return {}`. The same holds for the three checks that follow.
    return DatedRefusal(header, [&]() -> QString {
        if (HeaderText(header, "GoodsNo").isEmpty())
            return PostingEmptyText("商品");
        if (HeaderText(header, "FinishDate").isEmpty())
            return PostingEmptyText("计划完工日期");
        // Only a missing quantity is refused here; a quantity of 0 passes, unlike in the order and
        // receipt checks.
        if (HeaderNumber(header, "Quantity").isNull())
            return PostingEmptyText("计划数量");
        return {};
    });
}

QString ManuOrderRefusal(const DataSet& header, const DataSet&)
{
    return DatedRefusal(header, [&]() -> QString {
        if (HeaderText(header, "DepartmentNo").isEmpty())
            return PostingEmptyText("部门车间");
        if (HeaderText(header, "GoodsNo").isEmpty())
            return PostingEmptyText("商品");
        const QVariant q = HeaderNumber(header, "Quantity");
        // A missing quantity and 0 get the same hint, and the audit in ManuOrderSteps tests for 0
        // again.
        if (q.isNull() || Decimal::fromVariant(q).isZero())
            return ProductQuantityHint(Decimal()) + QStringLiteral("！");
        const QVariant begin = HeaderNumber(header, "BeginDate");
        const QVariant end = HeaderNumber(header, "EndDate");
        if (begin.isNull())
            return PostingEmptyText("开工日期");
        if (end.isNull())
            return PostingEmptyText("完工日期");
        // Only the days are compared. A start at 15:00 and an end at 08:00 of the same day pass,
        // and both values are known to be non-null by now.
        if (begin.toDateTime().date() > end.toDateTime().date())
            return PostingT("开工日期不能大于完工日期！");
        return {};
    });
}

QString ProductionReceiptRefusal(const DataSet& header, const DataSet&)
{
    return DatedRefusal(header, [&]() -> QString {
        if (HeaderText(header, "StoreNo").isEmpty())
            return PostingEmptyText("仓库");
        if (HeaderText(header, "GoodsNo").isEmpty())
            return PostingEmptyText("商品");
        const QVariant q = HeaderNumber(header, "Quantity");
        if (q.isNull())
            return PostingEmptyText("入库数量");
        // Kept apart from the null case above so that an empty field and a typed 0 get different
        // messages. Posting repeats the test for 0.
        if (Decimal::fromVariant(q).isZero())
            return QStringLiteral("【") + PostingT("入库数量") + QStringLiteral("】") + PostingT("不能为0") + QStringLiteral("！");
        return {};
    });
}

QString MaterialRefusal(const DataSet& header, const DataSet& lines)
{
    return DatedRefusal(header, [&]() -> QString {
        if (HeaderText(header, "StoreNo").isEmpty())
            return PostingEmptyText("仓库");
        if (HeaderText(header, "DepartmentNo").isEmpty())
            return PostingEmptyText("部门车间");
        // Rows without a goods do not count, so a document made only of blank rows is refused like
        // one with no rows at all.
        int goodsLines = 0;
        if (lines.isActive())
            for (int r = 0; r < lines.recordCount(); ++r)
                if (!LineText(lines, r, "GoodsNo").isEmpty())
                    ++goodsLines;
        if (goodsLines == 0)
            return PostingT("单据明细不能为空！");
        return {};
    });
}

QString ProductionReceiptConsumptionRefusal(const QSqlDatabase& db, const QString& orderNo, const DataSet& lines)
{
    // Takes no lock of its own, so the answer can be outdated as soon as it is given. It holds
    // only when the caller has locked the order, as the receipt's audit does before asking.
    if (orderNo.isEmpty())
        return {};
    for (const OrderLineQuantity& l : QuantitiesPerOrderLine(lines, orderNo)) {
        // A sum of 0 or less consumes nothing, so there is nothing to compare.
        if (l.quantity <= Decimal())
            continue;
        QSqlQuery open = ExecQuery(db,
                                   QStringLiteral("select GoodsNo, coalesce(TakeQuantity, 0) - coalesce(UsedQty, 0) "
                                                  "from SCManuOrderDetail where OrderNo = ? and SerialNo = ?"),
                                   {orderNo, l.serialNo});
        if (!open.next())
            continue;   // an order line deleted since names nothing to consume
        const Decimal left = Decimal::fromVariant(open.value(1));
        // Using up exactly what is left is allowed. With 8 open, lines of 4 and 4 pass, while 4
        // and 5 are refused with 8 as the quantity left.
        if (l.quantity > left)
            return ConsumptionRefusalText(db, orderNo, open.value(0).toString(), left);
    }
    return {};
}

QString ProductionReceiptStoredRefusal(const QSqlDatabase& db, const DataSet& header, const DataSet& lines)
{
    return ProductionReceiptConsumptionRefusal(db, HeaderText(header, "ManuOrderNo"), lines);
}

QString MaterialIssueExcessWarning(const QSqlDatabase& db, const DataSet& lines)
{
    // Only the first order line exceeded is reported, and nothing is blocked: issuing more than
    // the order needs gives a warning text. The empty order number makes each line count for the
    // order it names itself.
    for (const OrderLineQuantity& l : QuantitiesPerOrderLine(lines, {})) {
        if (l.quantity <= Decimal())
            continue;
        QSqlQuery q = ExecQuery(db,
                                QStringLiteral("select GoodsNo, coalesce(Quantity, 0), coalesce(TakeQuantity, 0) "
                                               "from SCManuOrderDetail where OrderNo = ? and SerialNo = ?"),
                                {l.orderNo, l.serialNo});
        if (!q.next())
            continue;
        const Decimal needed = Decimal::fromVariant(q.value(1));
        const Decimal taken = Decimal::fromVariant(q.value(2));
        // With 100 needed and 80 taken, a document of 30 warns because 110 > 100, while 20 does
        // not. This has to be asked before the document is audited, since its quantity would
        // otherwise be in `taken` already and count twice.
        if (taken + l.quantity > needed)
            return NamedMaterial(db, l.orderNo, q.value(0).toString()) + PostingT("需领") + PrNumber(needed)
                   + PostingT("，已领") + PrNumber(taken) + PostingT("，本单领") + PrNumber(l.quantity)
                   + PostingT("，超过了需领的数量。");
    }
    return {};
}

QString FinishManuOrder(const Session& session, const QString& orderNo)
{
    try {
        // The right is checked before anything is written, and a database error during the check
        // is returned as text like a refusal.
        if (const QString refusal = RightRefusal(session, QStringLiteral("frmSCManuOrder"), QStringLiteral("bCheck"));
            !refusal.isEmpty())
            return refusal;
    } catch (const DbError& e) {
        return e.message();
    }
    const QSqlDatabase& db = session.db;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("update SCManuOrder set InAllFlag = 1 where OrderNo = ? "
                                           "and coalesce(CheckFlag, 0) = 1 and coalesce(InAllFlag, 0) = 0"),
                            {orderNo});
    // Test and change are one statement, so of two users finishing the same order only one changes
    // a row. The quantity received plays no part, which allows an order to be closed short.
    if (q.numRowsAffected() > 0)
        return {};
    const QVariant flag =
        ScalarQuery(db, QStringLiteral("select coalesce(CheckFlag, 0) from SCManuOrder where OrderNo = ?"), {orderNo});
    // An order that does not exist gets the same text as one that is not audited. What remains
    // after this is an audited order that was already finished.
    if (!flag.isValid() || flag.isNull() || flag.toInt() != 1)
        return PostingT("该单未审核");
    return PostingT("该单已完工，不需再完工");
}

Decimal PlanOpenQuantity(const QSqlDatabase& db, const QString& planNo)
{
    // Neither the plan's audit nor a lock is involved, so this figure is only a proposal; the
    // conditional update in ManuOrderSteps decides. An unknown plan gives 0.
    const QVariant v = ScalarQuery(
        db, QStringLiteral("select coalesce(Quantity, 0) - coalesce(ManuQuantity, 0) from SCMPlan where OrderNo = ?"), {planNo});
    return v.isValid() && !v.isNull() ? Decimal::fromVariant(v) : Decimal();
}

PlanConversion CreatePlanFromSalesLine(const Session& session, const SalesLineToPlan& line)
{
    PlanConversion result;
    if (!line.finishDate.isValid()) {
        result.text = PostingT("请选择") + QStringLiteral("【") + PostingT("送货日期") + QStringLiteral("】");
        return result;
    }
    const QString failed = PostingT("转主计划单失败！出错原因：");
    const QSqlDatabase& db = session.db;
    try {
        RequireCurrentSet(session);
    } catch (const DbError& e) {
        result.text = e.message();
        return result;
    }
    try {
        // Marking the sales line, drawing the number and inserting the plan belong together. The
        // early returns below leave before commit(), so that a line is not left marked without its
        // plan.
        TransactionGuard tx(db);
        QSqlQuery marked = ExecQuery(db,
                                     QStringLiteral("update XSOrderDetail set PlanFlag = 1 where OrderNo = ? and SerialNo = ? "
                                                    "and coalesce(PlanFlag, 0) = 0 returning GoodsNo, Quantity"),
                                     {line.orderNo, line.serialNo});
        // The update locks the sales line, so a second conversion at the same moment waits and
        // then finds PlanFlag already 1. No row comes back either when the line does not exist,
        // and the text is the same.
        if (!marked.next()) {
            result.text = failed + PostingT("该订单行已转主生产计划单。");
            return result;
        }
        const QString goods = marked.value(0).toString();
        const QVariant soQuantity = marked.value(1);
        const NumberResult n = NewBillNo(session, QStringLiteral("SCMPlan"), 1);
        if (!n.ok()) {
            result.text = failed + PostingT("取单号") + PostingT("失败") + QStringLiteral("！");
            return result;
        }
        // Quantity is what the caller asked for, while SOQuantity keeps the sales line's own
        // quantity, so the two may differ. The cost price is read from the goods in the same
        // statement, and the plan starts un-audited with nothing ordered.
        ExecQuery(db,
                  QStringLiteral("insert into SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, SaleORder, "
                                 "SOQuantity, StopFlag, ManuQuantity, CKPrice, Memo, CheckFlag) "
                                 "select ?, now(), ?, g.GoodsNo, cast(? as numeric), ?, ?, ?, 0, 0, g.CostPrice, ?, 0 "
                                 "from JBGoods g where g.GoodsNo = ?"),
                  {n.number, session.operatorName, line.quantity.toString(), line.finishDate, line.orderNo, soQuantity,
                   PostingT("由销售订单转主生产计划单生成"), goods});
        tx.commit();
        // The result turns ok only after commit() has returned, so an error raised by the commit
        // is still reported as a failure.
        result.ok = true;
        result.planNo = n.number;
    } catch (const DbError& e) {
        result.text = failed + e.message();
    }
    return result;
}

QString BomMaintenanceRefusal(const QSqlDatabase& db, const QString& goodsNo)
{
    // The goods must already have at least one component row; the first one cannot be added
    // through this maintenance.
    if (ScalarQuery(db, QStringLiteral("select count(*) from JBGoodsCombine where GoodsNo = ?"), {goodsNo}).toInt() == 0)
        return PostingT("该商品不包含物料，不能进行物料清单维护");
    return {};
}

QString SaveBillOfMaterials(const Session& session, const QString& goodsNo, const DataSet& components)
{
    try {
        if (const QString refusal = RightRefusal(session, QStringLiteral("frmSCBom"), QStringLiteral("bEdit"));
            !refusal.isEmpty())
            return refusal;
    } catch (const DbError& e) {
        return e.message();
    }
    const QSqlDatabase& db = session.db;
    const int fc = components.isActive() ? components.fieldIndex(QStringLiteral("CGoodsNo")) : -1;
    QSet<QString> seen;
    if (fc >= 0)
        for (int r = 0; r < components.recordCount(); ++r) {
            // Numbers are compared trimmed, so "A1" and "A1 " count as the same component. The
            // test runs before the transaction opens, so a duplicate is reported without taking a
            // lock.
            const QString c = components.valueAt(r, fc).toString().trimmed();
            if (c.isEmpty())
                continue;
            if (seen.contains(c)) {
                const QString name = GoodsNameOf(db, c);
                return QStringLiteral("【") + name + QStringLiteral("】") + PostingT("已存在") + QStringLiteral("！");
            }
            seen.insert(c);
        }
    try {
        TransactionGuard tx(db);
        // Locks the row of the goods itself until the transaction ends. The table lock that
        // follows still lets others read the bills, but it holds back their changes.
        ExecQuery(db, QStringLiteral("select 1 from JBGoods where GoodsNo = ? for update"), {goodsNo});
        // Bills are saved one at a time, so two saves cannot close a circle between them.
        ExecQuery(db, QStringLiteral("lock table JBGoodsCombine in share row exclusive mode"));
        // The new components are written before the circle test because the expansion has to see
        // them. A circle then returns before commit(), which leaves it to the guard to undo them.
        WriteComponents(db, goodsNo, &components, true);
        // A component made (at any level) of the goods itself would make it of itself.
        const QVariant circle = ScalarQuery(
            db, QStringLiteral("select split_part(Path, '/', 2) from P_ExpandBom(?) where GoodsNo = ? order by Level limit 1"),
            {goodsNo, goodsNo});
        // A row for the goods inside its own expansion is the circle. split_part returns the
        // second piece of the path, so A/B/A gives B, and that goods is named in the message; the
        // match of the lowest level is taken.
        if (circle.isValid() && !circle.isNull()) {
            const QString name = GoodsNameOf(db, circle.toString());
            return QStringLiteral("【") + name + QStringLiteral("】") + PostingT("由本商品组成，不能作为其物料") + QStringLiteral("！");
        }
        tx.commit();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}
