/*
 * Turns sales documents into bookings on stock, client balances, accounts and generated documents,
 * and supplies the checks and line queries used while such a document is being filled in. Each
 * document kind gets a PostingSteps pair: plan names the documents and counters to lock, and post
 * then does the work for an audit, an unaudit or a red reversal. Goods flow into a CKXSCheck
 * delivery and money into an XSReceive receipt, and the numbers written back on the documents are
 * what later lets a posting be undone. Refusing tests and number draws are placed ahead of the
 * bookings they guard, while the check for over-returned goods runs after them because it reads
 * the stored quantities.
 */
#include "documents/SalesPostings.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "documents/GeneratedDocuments.h"
#include "documents/PostingHelpers.h"
#include "documents/SettlementPostings.h"

#include <QSqlQuery>

namespace {

// Every distinct, filled value of a line column, in the lines' order.
QStringList SalesLineValues(const DataSet& lines, const char* field)
{
    QStringList values;
    // A data set that is not open ends the loop at once and gives an empty list. Lines holding A,
    // B, nothing and A again give A, B.
    for (int r = 0; lines.isActive() && r < lines.recordCount(); ++r) {
        const QString v = LineText(lines, r, field);
        if (!v.isEmpty() && !values.contains(v))
            values << v;
    }
    return values;
}

// The sales orders behind the return lines that delivery lines name.
QStringList SalesOrdersBehindReturns(const QSqlDatabase& db, const QStringList& returns)
{
    QStringList orders;
    // No returns means no orders, so the database is not asked at all.
    if (returns.isEmpty())
        return orders;
    // The whole list travels as one array parameter, so the statement stays the same for any
    // number of returns. Lines that name no order are filtered out here, which keeps an empty
    // number out of the lock plan.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select distinct RelateOrderNo from XSReOrderDetail "
                                           "where OrderNo = any(cast(? as varchar[])) and coalesce(RelateOrderNo, '') <> ''"),
                            {TextArrayLiteral(returns)});
    while (q.next())
        orders << q.value(0).toString().trimmed();
    return orders;
}

// No order line may have more returned than delivered: checked after a posting has
// moved either quantity, under the orders' locks. Red copies (nothing returned) pass.
void SalesRefuseOverReturn(const QSqlDatabase& db, const QStringList& orders)
{
    if (orders.isEmpty())
        return;
    // With 5 delivered, 5 returned passes and 6 is refused. The test for a returned quantity above
    // zero is needed for red copies: with -5 delivered and 0 returned, 0 > -5 would otherwise
    // count as too much. Missing quantities count as zero, and the first offending line in order
    // is the one reported.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select coalesce(g.GoodsName, d.GoodsNo) from XSOrderDetail d "
                                           "left join JBGoods g on g.GoodsNo = d.GoodsNo "
                                           "where d.OrderNo = any(cast(? as varchar[])) and coalesce(d.ReturnQty, 0) > 0 "
                                           "and coalesce(d.ReturnQty, 0) > coalesce(d.OutStoreQty, 0) "
                                           "order by d.OrderNo, d.SerialNo limit 1"),
                            {TextArrayLiteral(orders)});
    if (q.next())
        RefusePosting(PostingT("商品") + QStringLiteral("【") + q.value(0).toString() + QStringLiteral("】")
                    + PostingT("的退货数量不能大于出库数量！"));
}

// A return's lines against the order lines they name, before anything is posted:
// what is returned already plus this return may not pass what was delivered.
void SalesRefuseReturnBeyondDelivered(const QSqlDatabase& db, const DataSet& lines)
{
    // Each line is weighed alone against the stored quantities. With 10 delivered and 4 returned,
    // a line of 6 passes and one of 7 is refused. Two lines of 4 for the same order line both pass
    // here, since 4 + 4 is within 10; their sum shows only once the quantities are booked, which
    // is what SalesRefuseOverReturn looks at.
    for (int r = 0; lines.isActive() && r < lines.recordCount(); ++r) {
        const QString order = LineText(lines, r, "RelateOrderNo");
        // A line without an order is a free return with nothing to compare against, and a line
        // without goods is an unfilled row.
        if (order.isEmpty() || LineText(lines, r, "GoodsNo").isEmpty())
            continue;
        const QVariant name = ScalarQuery(db,
                                          QStringLiteral("select coalesce(g.GoodsName, d.GoodsNo) from XSOrderDetail d "
                                                         "left join JBGoods g on g.GoodsNo = d.GoodsNo "
                                                         "where d.OrderNo = ? and d.SerialNo = ? "
                                                         "and coalesce(d.ReturnQty, 0) + cast(? as numeric) > coalesce(d.OutStoreQty, 0)"),
                                          {order, LineText(lines, r, "OrderSerialNo").toInt(),
                                           LineDecimal(lines, r, "Quantity").toString()});
        // The query gives a row only when the limit is passed, so an invalid value means the line
        // is in order.
        if (name.isValid() && !name.isNull())
            RefusePosting(PostingT("商品") + QStringLiteral("【") + name.toString() + QStringLiteral("】")
                        + PostingT("的退货数量不能大于出库数量！"));
    }
}

// ---- sales orders and returns

const char* SalesSettleSuffix(int settle)
{
    // The text closes the 《 that the memo opens before the order number. The default serves type
    // 3, because the posting returns before building a memo for types outside 1 to 3.
    switch (settle) {
    case 1: return "》的<清货>方式生成";
    case 2: return "》的<预收>方式生成";
    default: return "》的<货款结清>方式生成";
    }
}

// One builder serves orders and returns, with isReturn choosing tables, texts and direction.
// Settlement type 1 delivers the goods now and books the amount on the client, type 2 takes an
// advance, and type 3 does both delivery and payment, so that the client's receivable stays
// untouched. Other types book nothing here and leave the goods to later delivery documents.
PostingSteps SalesOrderLikeSteps(bool isReturn)
{
    PostingSteps s;
    s.plan = [isReturn](const PostingContext& c, LockPlan& plan) {
        const int settle = HeaderInt(c, "SettleTypeFlag");
        // An audit creates its delivery and receipt itself, so only a posting that undoes earlier
        // ones has existing documents to lock.
        if (c.action != PostingAction::Audit) {
            PlanLink(c, plan, "CKXSCheckOrderNo", "frmCKXSOrder");
            PlanLink(c, plan, "XSReceiveOrderNo", "frmXSPay");
        }
        // Type 3 appears in both tests because it needs a delivery number as well as a receipt
        // number.
        if (settle == 1 || settle == 3)
            plan.counters << QStringLiteral("CKXSCheck");
        if (settle == 2 || settle == 3)
            plan.counters << QStringLiteral("XSReceive");
        // A return books its returned quantities on the order lines it names.
        if (isReturn) {
            PlanLink(c, plan, "ReturnOrderNo", "frmSaleOrder");
            for (const QString& order : SalesLineValues(c.lines, "RelateOrderNo"))
                plan.headers.append({&KindOfModule("frmSaleOrder"), order});
        }
    };
    s.post = [isReturn](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString table = c.kind.headerTable;
        const int settle = HeaderInt(c, "SettleTypeFlag");
        const bool goods = settle == 1 || settle == 3;
        const bool money = settle == 2 || settle == 3;
        // The direction of client and account bookings: up for an order, down for a return. An
        // unaudit passes the opposite, but a red copy passes the same value as an audit, so its
        // reversal has to come from the sign of its own amounts.
        const bool positive = !isReturn;
        const int jx = isReturn ? int(OrderKind::SalesReturn) : int(OrderKind::SalesOrder);
        const StockMove move = isReturn ? StockMove::In : StockMove::Out;
        const GeneratedSource from = isReturn ? GeneratedSource::Return : GeneratedSource::Order;
        const QString client = c.text(QStringLiteral("ClientNo"));
        const QString store = c.text(QStringLiteral("StoreNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        const Decimal preAmount = c.number(QStringLiteral("PreAmount"));
        const bool red = c.action == PostingAction::Red;
        const QStringList returnedOrders = isReturn ? SalesLineValues(c.lines, "RelateOrderNo") : QStringList();

        if (c.action == PostingAction::Audit) {
            // Selling below cost is tested for orders only, and only while the session's option
            // does not allow it. Unaudits and reversals are not held up by it.
            if (!isReturn && !c.session.options.underCostSale) {
                if (const auto below = CheckBelowCost(db, c.lines, false))
                    TellPosting(*below);
            }
            if (isReturn)
                SalesRefuseReturnBeyondDelivered(db, c.lines);
        }
        // The red copy starts unfinished; its own progress below decides.
        if (red)
            ExecQuery(db, QStringLiteral("update %1 set FinishFlag = 0 where OrderNo = ?").arg(DocumentTableIdent(table)),
                      {c.orderNo});
        // The order's own lines and, for a return, the order lines it names.
        auto postProgress = [&] {
            // The progress must be written before the check that follows, since that check reads
            // the quantities from the order lines and not from this document.
            UpdateOrderFinish(db, c.lines, c.addFlag(), jx, 2);
            if (isReturn) {
                UpdateOrderReturnQty(db, 2, c.lines, c.add());
                SalesRefuseOverReturn(db, returnedOrders);
            } else {
                // Both the document itself and, on a reversal, the order it reverses are checked.
                // Taking back a delivery of 5 after 2 were returned would leave 2 returned against
                // 0 delivered, and that is refused.
                SalesRefuseOverReturn(db, {c.orderNo, c.sourceNo});
            }
        };

        if (settle == 0 || settle < 0 || settle > 3) {
            // Nothing posted; goods come later through goods-delivered documents.
            if (c.action == PostingAction::UnAudit) {
                // Type 0 and unknown types have no generated delivery to inspect, so the order's
                // own lines tell whether goods have moved. Testing for unequal to zero catches
                // negative quantities too.
                const bool delivered = ScalarQuery(db,
                                                   QStringLiteral("select count(*) from %1 where OrderNo = ? and coalesce(OutStoreQty, 0) <> 0")
                                                       .arg(DocumentTableIdent(c.kind.lineTable)),
                                                   {c.orderNo})
                                           .toInt()
                                       > 0;
                if (delivered)
                    TellPosting(PostingT("该单已出库，不能反审核！"));
            }
            // Without a delivery there is no progress to post, so these types leave before
            // postProgress is reached.
            return;
        }

        // The undo path makes both untouched tests before it deletes or books anything. The
        // amounts then go back with the flag inverted.
        if (c.action == PostingAction::UnAudit) {
            const QString d = c.text(QStringLiteral("CKXSCheckOrderNo"));
            const QString r = c.text(QStringLiteral("XSReceiveOrderNo"));
            // The receipt first: one taken back in its own window also reopens the
            // delivery it collected, and the receipt is what the operator must undo.
            if (money)
                RequireUntouched(db, QStringLiteral("XSReceive"), r);
            // The last argument is the payment this posting made on the delivery itself, the same
            // value AddCKXSCheckPaid booked. For type 3 an order of 100 expects 100 and a return
            // of 100 expects -100; for type 1 nothing was paid, so zero is expected.
            if (goods)
                RequireUntouched(db, QStringLiteral("CKXSCheck"), d,
                                      settle == 3 ? (positive ? amount : -amount) : Decimal());
            if (goods) {
                DeleteGeneratedDocument(db, QStringLiteral("CKXSCheck"), d);
                SetBillField(db, table, c.orderNo, QString(), QStringLiteral("CKXSCheckOrderNo"));
                // The same move is passed as when the goods were posted; unlike the client and
                // account calls, nothing is inverted by hand here.
                PostStockLines(c.session, c.lines, store, c.stockFlag(move), false);
                // Only type 1 put the amount on the client's receivable. Type 3 was paid at once,
                // so taking it off here would leave the client with a wrong balance.
                if (settle == 1)
                    UpdateClientAmount(db, client, 0, !positive, amount);
                postProgress();
            }
            if (money) {
                DeleteGeneratedDocument(db, QStringLiteral("XSReceive"), r);
                SetBillField(db, table, c.orderNo, QString(), QStringLiteral("XSReceiveOrderNo"));
                // An advance moved both the account and the client's balance 1 by preAmount, while
                // type 3 moved only the account, by the full amount. Each branch has to mirror the
                // booking further down.
                if (settle == 2) {
                    UpdateAccountAmount(db, account, !positive, preAmount);
                    UpdateClientAmount(db, client, 1, !positive, preAmount);
                } else {
                    UpdateAccountAmount(db, account, !positive, amount);
                }
            }
            return;
        }

        // Unaudits have returned by now, and a reversal skips these tests because it follows the
        // document it reverses.
        if (!red) {
            if (goods && store.isEmpty())
                RefusePosting(PostingT("清货或货款结清时请选择仓库"));
            if (money && account.isEmpty())
                RefusePosting(isReturn ? PostingT("货款结清或预付时，请选择结算帐户") : PostingT("货款结清或预收时，请选择结算帐户"));
        }
        // On a reversal, a part whose generated document was taken back in its own
        // window already is not reversed a second time. The money of "货款结清" settles
        // the delivery: without its reversal there is nothing for a receipt to name.
        const QString oldGoods = red ? GetBillField(db, table, QStringLiteral("CKXSCheckOrderNo"), c.sourceNo) : QString();
        const QString oldMoney = red ? GetBillField(db, table, QStringLiteral("XSReceiveOrderNo"), c.sourceNo) : QString();
        // Outside a reversal the second half is always true and doGoods equals goods. On a
        // reversal the link is read from the reversed document, not from the red copy.
        const bool doGoods = goods && (!red || StillPosted(db, QStringLiteral("CKXSCheck"), oldGoods));
        const bool doMoney = money && (!red || StillPosted(db, QStringLiteral("XSReceive"), oldMoney))
                             && (settle != 3 || doGoods);
        // Every number first: a missing counter stops before anything is written.
        const QString d = doGoods ? DrawGeneratedNumber(c.session, QStringLiteral("CKXSCheck")) : QString();
        const QString r = doMoney ? DrawGeneratedNumber(c.session, QStringLiteral("XSReceive")) : QString();
        const QString memo = QString::fromUtf8(isReturn ? (red ? "由冲红销售退回单《" : "由销售退回单《")
                                                        : (red ? "由冲红销售订单《" : "由销售订单《"))
                             + c.orderNo + QString::fromUtf8(SalesSettleSuffix(settle));
        // The red copy carries the reversed document's links until its own are written.
        if (red) {
            // An empty d or r clears the copied link, so the red copy does not go on naming the
            // delivery or receipt of the document it reverses.
            SetBillField(db, table, c.orderNo, d, QStringLiteral("CKXSCheckOrderNo"));
            SetBillField(db, table, c.orderNo, r, QStringLiteral("XSReceiveOrderNo"));
        }
        // The delivery is written with its lines and linked before stock moves. On a reversal the
        // old delivery is then marked as reversed, alongside the new red one.
        if (doGoods) {
            InsertCKXSCheck(c.session, c.header, d, memo, from);
            InsertCKXSCheckDetail(c.session, c.lines, d);
            SetBillField(db, table, c.orderNo, d, QStringLiteral("CKXSCheckOrderNo"));
            PostStockLines(c.session, c.lines, store, c.stockFlag(move), false);
            if (settle == 1)
                UpdateClientAmount(db, client, 0, positive, amount);
            if (red)
                SetHasRed(db, QStringLiteral("CKXSCheck"), oldGoods);
        }
        // The test is goods, not doGoods: a reversal posts its progress even when its delivery had
        // already been taken back and no new one is made.
        if (goods)
            postProgress();
        if (doMoney) {
            // An advance has no delivery to settle, so its receipt gets no detail line. The amount
            // goes to the account and also to the client's balance 1.
            if (settle == 2) {
                InsertXSReceive(c.session, c.header, r, positive, 2, memo);
                SetBillField(db, table, c.orderNo, r, QStringLiteral("XSReceiveOrderNo"));
                UpdateAccountAmount(db, account, positive, preAmount);
                UpdateClientAmount(db, client, 1, positive, preAmount);
            } else {
                InsertXSReceive(c.session, c.header, r, positive, 1, memo);
                // The receipt's line names delivery d, which is why type 3 needs doGoods: without
                // it d would be empty.
                InsertXSReceiveDetail(c.session, c.header, r, positive, QString(), d);
                SetBillField(db, table, c.orderNo, r, QStringLiteral("XSReceiveOrderNo"));
                // The delivery also carries the receipt's number, because the delivery's own
                // unaudit and reversal find the receipt through this field.
                SetBillField(db, QStringLiteral("CKXSCheck"), d, r, QStringLiteral("XSReceiveOrderNo"));
                UpdateAccountAmount(db, account, positive, amount);
                // Paid as the receipt's line says: a return's delivery is paid back.
                AddCKXSCheckPaid(db, d, positive ? amount : -amount, Decimal());
            }
            if (red)
                SetHasRed(db, QStringLiteral("XSReceive"), oldMoney);
        }
    };
    return s;
}

} // namespace

PostingSteps SaleOrderSteps()
{
    return SalesOrderLikeSteps(false);
}

PostingSteps SaleReturnSteps()
{
    return SalesOrderLikeSteps(true);
}

// ---- goods delivered

PostingSteps GoodsDeliveredSteps()
{
    // Here the delivery is the posted document itself, so only a receipt may be generated. Type 1
    // sends goods out against a sales order, and type 2 takes goods in against a sales return.
    // CollateType decides whether the amount is collected at once into an account or goes to the
    // client's receivable.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        // Other types post nothing, so they need no locks and no counter.
        const int type = HeaderInt(c, "InOutTypeNo");
        if (type != 1 && type != 2)
            return;
        const char* source = type == 2 ? "frmSaleReturnOrder" : "frmSaleOrder";
        // The source test and the progress of every document the lines name run
        // under those documents' locks, taken before this delivery's own.
        PlanLink(c, plan, "BillOrderNo", source);
        const QStringList named = SalesLineValues(c.lines, "RelatedOrderNo");
        for (const QString& no : named)
            plan.headers.append({&KindOfModule(source), no});
        // A delivery for a return also changes the returned quantity on the sales orders behind
        // it. Those orders are named only on the return's lines, so they are looked up here to get
        // their locks in time.
        if (type == 2)
            for (const QString& order : SalesOrdersBehindReturns(c.db(), named))
                plan.headers.append({&KindOfModule("frmSaleOrder"), order});
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << QStringLiteral("XSReceive");
            PlanLink(c, plan, "XSReceiveOrderNo", "frmXSPay");
        }
    };
    s.post = [](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const int type = HeaderInt(c, "InOutTypeNo");
        if (type != 1 && type != 2) {
            // Never stamped without its postings; one stamped so before posts nothing.
            if (c.action == PostingAction::Audit)
                RefusePosting(PostingT("请选择") + QStringLiteral("【") + PostingT("出库类型") + QStringLiteral("】"));
            return;
        }
        const bool sale = type == 1;
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString client = c.text(QStringLiteral("ClientNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const QString source = c.text(QStringLiteral("BillOrderNo"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        const QString sourceTable = sale ? QStringLiteral("XSOrder") : QStringLiteral("XSReOrder");

        // Only an audit is tested. A delivery that completed its order would otherwise be blocked
        // by that very completion when it is to be undone.
        if (c.action == PostingAction::Audit && !source.isEmpty()) {
            // Under the source's lock: a second delivery waits and then sees it finished.
            QSqlQuery q = ExecQuery(db,
                                    QStringLiteral("select coalesce(FinishFlag, 0), coalesce(StopFlag, 0) from %1 where OrderNo = ?")
                                        .arg(DocumentTableIdent(sourceTable)),
                                    {source});
            if (q.next()) {
                if (q.value(0).toInt() == 1)
                    TellPosting(PostingT("该单引用的销售订单已完成！不能再引用！"));
                if (q.value(1).toInt() == 1)
                    TellPosting(PostingT("该单引用的销售订单已终止！不能再引用！"));
            }
        }
        QString oldReceipt;
        // Only a reversal can clear this: the collection is then skipped when the receipt no
        // longer stands.
        bool doMoney = collate;
        if (c.action == PostingAction::UnAudit) {
            if (!collate) {
                RefuseUnAuditWhenSettled(db, QStringLiteral("CKXSCheck"), c.orderNo);
            } else {
                oldReceipt = c.text(QStringLiteral("XSReceiveOrderNo"));
                RequireUntouched(db, QStringLiteral("XSReceive"), oldReceipt);
                // Written off beyond its own collection by another receipt.
                RefuseUnAuditWhenSettled(db, QStringLiteral("CKXSCheck"), c.orderNo, (sale ? amount : -amount));
            }
        } else if (c.action == PostingAction::Red && collate) {
            // The link is taken from the reversed delivery. If its receipt was already taken back,
            // the copied link is cleared and the amount goes to the receivable further down
            // instead.
            oldReceipt = GetBillField(db, QStringLiteral("CKXSCheck"), QStringLiteral("XSReceiveOrderNO"), c.sourceNo);
            doMoney = StillPosted(db, QStringLiteral("XSReceive"), oldReceipt);
            if (!doMoney)
                SetBillField(db, QStringLiteral("CKXSCheck"), c.orderNo, QString(), QStringLiteral("XSReceiveOrderNO"));
        }
        // The number is drawn before stock moves, so a missing counter stops the posting with
        // nothing booked. An unaudit creates no receipt and leaves r empty.
        const QString r = c.action != PostingAction::UnAudit && doMoney
                              ? DrawGeneratedNumber(c.session, QStringLiteral("XSReceive"))
                              : QString();

        PostStockLines(c.session, c.lines, c.text(QStringLiteral("StoreNo")),
                       c.stockFlag(sale ? StockMove::Out : StockMove::In), false);
        if (c.action == PostingAction::UnAudit) {
            if (collate) {
                // The undo takes back the four effects of a collection: the receipt, its link, the
                // account and the paid amount. A sale of 100 that booked 100 as paid books -100
                // here; for a return the signs are the other way round.
                DeleteGeneratedDocument(db, QStringLiteral("XSReceive"), oldReceipt);
                SetBillField(db, QStringLiteral("CKXSCheck"), c.orderNo, QString(), QStringLiteral("XSReceiveOrderNO"));
                UpdateAccountAmount(db, account, !sale, amount);
                AddCKXSCheckPaid(db, c.orderNo, sale ? -amount : amount, Decimal());
            } else {
                UpdateClientAmount(db, client, 0, !sale, amount);
            }
        } else if (collate && doMoney) {
            const QString memo = PostingT("由此单生成") + QStringLiteral(":") + PostingT("销售出库单") + QStringLiteral("【")
                                 + c.orderNo + QStringLiteral("】");
            InsertXSReceive(c.session, c.header, r, sale, 1, memo);
            InsertXSReceiveDetail(c.session, c.header, r, sale, sale ? QString() : memo, c.orderNo);
            SetBillField(db, QStringLiteral("CKXSCheck"), c.orderNo, r, QStringLiteral("XSReceiveOrderNO"));
            UpdateAccountAmount(db, account, sale, amount);
            if (c.action == PostingAction::Audit)
                AddCKXSCheckPaid(db, c.orderNo, sale ? amount : -amount, Decimal());
            else
                SetHasRed(db, QStringLiteral("XSReceive"), oldReceipt);
        } else {
            // Not collected, or a reversal whose receipt was taken back on its own:
            // the amount goes to the receivable (back to it, for a reversal).
            UpdateClientAmount(db, client, 0, sale, amount);
        }
        // A free delivery names no order line: no progress to post.
        if (source.isEmpty())
            return;
        // From here on the progress of the source documents follows, in the same way for audit,
        // unaudit and reversal; c.addFlag() and c.add() are what carry the direction.
        const QStringList named = SalesLineValues(c.lines, "RelatedOrderNo");
        if (sale) {
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(OrderKind::SalesOrder), 1);
            // Taking back a delivery lowers what was delivered. If 10 were delivered and 3 of them
            // returned since, an undo would leave 3 against 0 and is refused.
            SalesRefuseOverReturn(db, named);
        } else {
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(OrderKind::SalesReturn), 1);
            // Finishing the return and raising the returned quantity on the original order lines
            // are separate bookings. The check after them must look at the sales orders, because
            // the returned and delivered quantities it compares are stored there.
            UpdateReturnQtyFromReOrder(db, 2, c.lines, c.add());
            SalesRefuseOverReturn(db, SalesOrdersBehindReturns(db, named));
        }
    };
    return s;
}

// ---- sales expenses

PostingSteps SaleExpenseSteps()
{
    // Only expenses advanced by one side for the other are posted. Without collection they change
    // the client's receivable; with collection they create a receipt, move the account and are
    // marked as paid.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << QStringLiteral("XSReceive");
            PlanLink(c, plan, "XSReceiveOrderNo", "frmXSPay");
        }
    };
    s.post = [](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString type = c.text(QStringLiteral("ExpenseType"));
        // The kind is recognised by its exact stored text, so a changed wording in the data would
        // make the expense post nothing.
        const bool theirs = type == QString::fromUtf8("对方垫付");
        const bool ours = type == QString::fromUtf8("我方垫付");
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString client = c.text(QStringLiteral("ClientNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        // Advanced by us: the customer owes us more; advanced by the customer: less.
        const bool positive = ours;
        if (!theirs && !ours)
            return;   // an own expense moves neither the customer nor an account

        if (c.action == PostingAction::UnAudit) {
            // An uncollected expense lives only in the receivable. Once a receipt has settled it,
            // the unaudit is refused; otherwise the amount is simply booked back.
            if (!collate) {
                RefuseUnAuditWhenSettled(db, QStringLiteral("XSExpense"), c.orderNo);
                UpdateClientAmount(db, client, 0, !positive, amount);
                return;
            }
            const QString r = c.text(QStringLiteral("XSReceiveOrderNo"));
            RequireUntouched(db, QStringLiteral("XSReceive"), r);
            // The expense's own collection is allowed for: 80 advanced by us expects 80 paid, 80
            // advanced by the customer expects -80. Both tests come before the receipt is deleted.
            RefuseUnAuditWhenSettled(db, QStringLiteral("XSExpense"), c.orderNo, (positive ? amount : -amount));
            DeleteGeneratedDocument(db, QStringLiteral("XSReceive"), r);
            SetPaidAmount(db, QStringLiteral("XSExpense"), c.orderNo, true, Decimal());
            UpdateAccountAmount(db, account, !positive, amount);
            SetBillField(db, QStringLiteral("XSExpense"), c.orderNo, QString(), QStringLiteral("XSReceiveOrderNO"));
            return;
        }
        if (!collate) {
            UpdateClientAmount(db, client, 0, positive, amount);
            return;
        }
        const bool red = c.action == PostingAction::Red;
        const QString oldReceipt = red ? GetBillField(db, QStringLiteral("XSExpense"), QStringLiteral("XSReceiveOrderNO"), c.sourceNo)
                                       : QString();
        // With the receipt gone there is no collection to reverse, so the amount is booked on the
        // receivable as for an uncollected expense. This comes before the number is drawn, so no
        // receipt number is used up.
        if (red && !StillPosted(db, QStringLiteral("XSReceive"), oldReceipt)) {
            SetBillField(db, QStringLiteral("XSExpense"), c.orderNo, QString(), QStringLiteral("XSReceiveOrderNO"));
            UpdateClientAmount(db, client, 0, positive, amount);
            return;
        }
        if (!red && account.isEmpty())
            RefusePosting(PostingT("结款时，请选择结算帐户！"));
        const QString r = DrawGeneratedNumber(c.session, QStringLiteral("XSReceive"));
        const QString memo = QString::fromUtf8(red ? "由冲红销售费用单《" : "由销售费用单《") + c.orderNo
                             + QString::fromUtf8(theirs ? "》对方垫付的<结款>方式生成" : "》我方付垫付<结款>方式生成");
        InsertXSReceive(c.session, c.header, r, positive, 1, memo);
        // The receipt's line names the expense, and the source kind marks that number as an
        // expense rather than a delivery.
        InsertXSReceiveDetail(c.session, c.header, r, positive, memo, c.orderNo, GeneratedSource::Expense);
        // Paid as the receipt's line says: advanced by the customer, it is negative.
        SetPaidAmount(db, QStringLiteral("XSExpense"), c.orderNo, positive, amount);
        UpdateAccountAmount(db, account, positive, amount);
        SetBillField(db, QStringLiteral("XSExpense"), c.orderNo, r, QStringLiteral("XSReceiveOrderNO"));
        if (red)
            SetHasRed(db, QStringLiteral("XSReceive"), oldReceipt);
    };
    return s;
}

// ---- checks before saving

QString SaleOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                         const std::optional<Decimal>& preAmount, int lineCount)
{
    // The first failing test decides the message and an empty text means the order may be saved.
    // Types 1 and 3 need a store, types 2 and 3 an account, matching what the posting demands
    // later.
    if ((settleType == 1 || settleType == 3) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    // Only a missing amount is refused; an entered zero counts as given.
    if (settleType == 2 && !preAmount)
        return PostingT("预付时，请先输入预付金额");
    // The order's account text is shown as it stands, in every language.
    if ((settleType == 2 || settleType == 3) && rePayType.trimmed().isEmpty())
        return QString::fromUtf8("货款结清或预收时，请选择结算帐户");
    return {};
}

// The same tests in the same order as for an order, with wording for money paid out. Both
// functions have to stay in step with the store and account tests in SalesOrderLikeSteps.
QString SaleReturnRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                          const std::optional<Decimal>& preAmount, int lineCount)
{
    if ((settleType == 1 || settleType == 3) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    if (settleType == 2 && !preAmount)
        return PostingT("预收时，请选输入预收金额");
    if ((settleType == 2 || settleType == 3) && rePayType.trimmed().isEmpty())
        return PostingT("货款结清或预付时，请选择结算帐户");
    return {};
}

// Runs the same test as the audit of an order and turns "nothing found" into an empty text. The
// session's underCostSale option is not looked at here, so the caller has to consider it.
QString BelowCostRefusal(const QSqlDatabase& db, const DataSet& lines)
{
    // The check only reads the lines; it takes them as the window's data set.
    return CheckBelowCost(db, const_cast<DataSet&>(lines), false).value_or(QString());
}

// A limit of 1000 with 300 receivable leaves 700 available. A limit of zero or less counts as no
// limit, yet available is still computed: limit 0 with 300 receivable gives -300. Read hasLimit
// before judging by available.
ClientCredit GetClientCredit(const QSqlDatabase& db, const QString& clientNo)
{
    ClientCredit credit;
    credit.receivable = GetClientCredit(db, clientNo, 0);
    credit.limit = GetClientCredit(db, clientNo, 2);
    credit.hasLimit = credit.limit > Decimal();
    credit.available = credit.limit - credit.receivable;
    return credit;
}

// Loads what is still to be delivered from an order or a return. Absolute quantities are compared,
// so 10 ordered with 4 delivered leaves 6, and so does -10 with -4. Lines with nothing left are
// dropped and the rest numbered without gaps: firstSerial 5 gives 5, 6, 7. The source's own number
// stays in OrderSerialNo.
void OpenDeliverableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                          int firstSerial)
{
    // Tax is computed on the amount already rounded to two places, so that the columns add up. 3
    // at 3.33 gives 9.99, tax at 13 percent is 1.2987 and rounds to 1.30, and Amount is 11.29.
    // Only the table name is filled in as text, from two fixed names; firstSerial is bound first
    // because its placeholder comes first.
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.BigUnitQty, "
                              "g.SmallUnitQty, g.ProduceArea, g.ProduceName, d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.DisCount, d.Price, coalesce(g.CostPrice, 0) as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as SaleAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * coalesce(g.CostPrice, 0), 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelatedOrderNo, d.SerialNo as OrderSerialNo "
                              "from %1 d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select abs(coalesce(d.Quantity, 0)) - abs(coalesce(d.OutStoreQty, 0)) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo")
                   .arg(fromReturn ? QStringLiteral("XSReOrderDetail") : QStringLiteral("XSOrderDetail")),
               {firstSerial, sourceNo});
}

void OpenSaleReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial)
{
    // The order's own line numbers (shifted when the window starts elsewhere), so
    // lines added afterwards continue after the highest of them.
    lines.open(db,
               QStringLiteral("select d.SerialNo + ? - 1 as SerialNo, d.GoodsNo, "
                              "g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.BigUnitQty, "
                              "g.SmallUnitQty, g.ProduceArea, g.ProduceName, d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.DisCount, d.Price, coalesce(g.CostPrice, 0) as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as SaleAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * coalesce(g.CostPrice, 0), 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelateOrderNo, d.SerialNo as OrderSerialNo "
                              "from XSOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select coalesce(d.OutStoreQty, 0) - coalesce(d.ReturnQty, 0) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo"),
               {firstSerial, orderNo});
}
