/*
 * Supplies the posting steps of purchase orders and returns, goods received, purchase expenses and
 * supplier payments. In each set built here, plan names the counters and linked documents to lock,
 * and post then moves stock, supplier balances and accounts and links the documents it generates
 * (CKJHCheck for goods, JHPay for money). The two must agree on when a document is generated.
 * Audit and Red generate; UnAudit deletes what was generated and books the opposite. The remaining
 * functions check orders before saving, load the open lines of a source document and spread a
 * payment over payables.
 */
#include "PurchasingPostings.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "documents/GeneratedDocuments.h"
#include "documents/PostingHelpers.h"
#include "documents/SettlementPostings.h"

#include <QSqlQuery>

namespace {

// ---- purchase orders and returns

struct PurchOrderTexts {
    const char* memo;      // "由进货订单《"
    const char* redMemo;   // "由冲红进货订单《"
};

// Closes the memo that post begins. Order X with settle 1 gives 由进货订单《X》的<清货>方式生成; settle 3 takes
// the default.
QString PurchSettleSuffix(int settle)
{
    switch (settle) {
    case 1: return QStringLiteral("》的<清货>方式生成");
    case 2: return QStringLiteral("》的<预付>方式生成");
    default: return QStringLiteral("》的<货款结清>方式生成");
    }
}

// Serves both directions; isReturn turns the stock move, the order kind and the signs around.
// SettleTypeFlag picks the work: 0 posts nothing, 1 moves goods and the supplier's balance, 2
// books a prepayment, 3 moves goods and pays for them at once.
PostingSteps PurchOrderSteps(bool isReturn)
{
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        const int settle = HeaderInt(c, "SettleTypeFlag");
        // An audit has no generated documents to lock yet; the other two actions touch those of an
        // earlier posting.
        if (c.action != PostingAction::Audit) {
            PlanLink(c, plan, "CKJHCheckOrderNo", "frmCKJHOrder");
            PlanLink(c, plan, "JHPayOrderNo", "frmJHPay");
        }
        // These conditions must match goods and money in post, which draws its numbers from the
        // same counters: settle 3 needs both.
        if (settle == 1 || settle == 3)
            plan.counters << QStringLiteral("CKJHCheck");
        if (settle == 2 || settle == 3)
            plan.counters << QStringLiteral("JHPay");
        // A return naming an order books its returned quantities there.
        PlanLink(c, plan, "ReturnOrderNo", "frmBuyOrder");
    };
    // isReturn is captured by value because the lambda is called after this function has returned.
    s.post = [isReturn](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString table = c.kind.headerTable;
        const int settle = HeaderInt(c, "SettleTypeFlag");
        const bool goods = settle == 1 || settle == 3;
        const bool money = settle == 2 || settle == 3;
        // The sign of every booking below: audit and reversal pass it as it stands for the
        // supplier and negated for the account, and un-audit does the opposite.
        const bool positive = !isReturn;
        const int jx = isReturn ? int(OrderKind::PurchaseReturn) : int(OrderKind::PurchaseOrder);
        const StockMove move = isReturn ? StockMove::Out : StockMove::In;
        const GeneratedSource from = isReturn ? GeneratedSource::Return : GeneratedSource::Order;
        const QString supplier = c.text(QStringLiteral("SupplierNo"));
        const QString store = c.text(QStringLiteral("StoreNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        const Decimal preAmount = c.number(QStringLiteral("PreAmount"));
        const bool returnsToOrder = isReturn && !c.text(QStringLiteral("ReturnOrderNo")).isEmpty();
        // The order's own lines and, for a return naming an order, that order's lines.
        auto postProgress = [&] {
            UpdateOrderFinish(db, c.lines, c.addFlag(), jx, 2);
            if (returnsToOrder)
                UpdateOrderReturnQty(db, 1, c.lines, c.add());
        };

        if (settle == 0) {
            // A plain order posts nothing; goods come later through goods received.
            if (c.action == PostingAction::UnAudit) {
                // Such an order has no generated document to test, so the received quantity on its
                // lines shows whether goods have come in against it.
                const bool received = ScalarQuery(db,
                                                  QStringLiteral("select count(*) from %1 where OrderNo = ? and coalesce(InStoreQty, 0) <> 0")
                                                      .arg(DocumentTableIdent(c.kind.lineTable)),
                                                  {c.orderNo})
                                          .toInt()
                                      > 0;
                if (received)
                    TellPosting(PostingT("该单已入库，不能反审核！"));
            }
            return;
        }
        if (settle < 0 || settle > 3)
            return;

        if (c.action == PostingAction::UnAudit) {
            const QString g = c.text(QStringLiteral("CKJHCheckOrderNo"));
            const QString p = c.text(QStringLiteral("JHPayOrderNo"));
            // With settle 3 the goods document already carries the paid amount that this posting
            // wrote itself, so that figure is handed to the test: 500 for an order of 500, -500
            // for a return. With settle 1 the figure is zero.
            if (goods)
                RequireUntouched(db, QStringLiteral("CKJHCheck"), g,
                                      settle == 3 ? (positive ? amount : -amount) : Decimal());
            if (money)
                RequireUntouched(db, QStringLiteral("JHPay"), p);
            // Both documents have been tested by now, so neither is deleted while the other could
            // still stop the un-audit.
            if (goods) {
                DeleteGeneratedDocument(db, QStringLiteral("CKJHCheck"), g);
                SetBillField(db, table, c.orderNo, QString(), QStringLiteral("CKJHCheckOrderNO"));
                PostStockLines(c.session, c.lines, store, c.stockFlag(move), true);
                // Only settle 1 left an amount open with the supplier. With settle 3 the payment
                // covered the goods, so there is no balance to take back.
                if (settle == 1)
                    UpdateSupplierAmount(db, supplier, 0, !positive, amount);
                postProgress();
            }
            if (money) {
                DeleteGeneratedDocument(db, QStringLiteral("JHPay"), p);
                SetBillField(db, table, c.orderNo, QString(), QStringLiteral("JHPayOrderNO"));
                // A prepayment moved both the account and the supplier by PreAmount, under
                // supplier figure 1 where goods use 0. Settle 3 moved the account alone, by
                // Amount.
                if (settle == 2) {
                    UpdateAccountAmount(db, account, positive, preAmount);
                    UpdateSupplierAmount(db, supplier, 1, !positive, preAmount);
                } else {
                    UpdateAccountAmount(db, account, positive, amount);
                }
            }
            return;
        }

        const bool red = c.action == PostingAction::Red;
        // The store and account are asked for on an audit only, and only for the parts this settle
        // type posts.
        if (!red) {
            if (goods && store.isEmpty())
                RefusePosting(PostingT("清货或货款结清时请选择仓库"));
            if (money && account.isEmpty())
                RefusePosting(PostingT("货款结清或预付时，请选择结算帐户"));
        }
        // On a reversal, the parts whose generated document was taken back in its own
        // window already are not reversed a second time.
        const QString oldGoods = red ? GetBillField(db, table, QStringLiteral("CKJHCheckOrderNO"), c.sourceNo) : QString();
        const QString oldPay = red ? GetBillField(db, table, QStringLiteral("JHPayOrderNO"), c.sourceNo) : QString();
        // The two halves are judged separately. If the payment of a settle 3 order was taken back
        // in its own window, only the goods document is generated again for the reversal.
        const bool doGoods = goods && (!red || StillPosted(db, QStringLiteral("CKJHCheck"), oldGoods));
        const bool doMoney = money && (!red || StillPosted(db, QStringLiteral("JHPay"), oldPay));
        // Every number first: a missing counter stops before anything is written.
        const QString g = doGoods ? DrawGeneratedNumber(c.session, QStringLiteral("CKJHCheck")) : QString();
        // A part that is not posted leaves its number empty and uses nothing from its counter.
        const QString p = doMoney ? DrawGeneratedNumber(c.session, QStringLiteral("JHPay")) : QString();
        const QString memo = QString::fromUtf8(isReturn ? (red ? "由冲红进货退回单《" : "由进货退回单《")
                                                        : (red ? "由冲红进货订单《" : "由进货订单《"))
                             + c.orderNo + PurchSettleSuffix(settle);
        // The red copy carries the reversed order's links until its own are written.
        if (red) {
            // For a part that is not reversed again the number is empty, so this clears the copied
            // link instead of leaving it on the original's document.
            SetBillField(db, table, c.orderNo, g, QStringLiteral("CKJHCheckOrderNO"));
            SetBillField(db, table, c.orderNo, p, QStringLiteral("JHPayOrderNO"));
        }
        if (doGoods) {
            InsertCKJHCheck(c.session, c.header, g, memo, from);
            InsertCKJHCheckDetail(c.session, c.lines, g, from);
            SetBillField(db, table, c.orderNo, g, QStringLiteral("CKJHCheckOrderNO"));
            PostStockLines(c.session, c.lines, store, c.stockFlag(move), true);
            if (settle == 1)
                UpdateSupplierAmount(db, supplier, 0, positive, amount);
            // HasRed on the original takes it out of the pickers that use the TakenBack and
            // StillOpen conditions.
            if (red)
                SetHasRed(db, QStringLiteral("CKJHCheck"), oldGoods);
        }
        if (goods)
            postProgress();
        if (doMoney) {
            // A prepayment has no goods document to settle, so it gets a payment header but no
            // payment line.
            if (settle == 2) {
                InsertJHPay(c.session, c.header, p, positive, 2, memo);
                SetBillField(db, table, c.orderNo, p, QStringLiteral("JHPayOrderNO"));
                UpdateAccountAmount(db, account, !positive, preAmount);
                UpdateSupplierAmount(db, supplier, 1, positive, preAmount);
            } else {
                // The payment line needs a goods document to point at. When the reversal made no
                // new one, it points at the original's.
                const QString settled = doGoods ? g : oldGoods;
                InsertJHPay(c.session, c.header, p, positive, 1, memo);
                InsertJHPayDetail(c.session, c.header, p, positive, QString(), settled);
                SetBillField(db, table, c.orderNo, p, QStringLiteral("JHPayOrderNO"));
                // Links the new goods document to its payment, as the order itself is linked.
                if (doGoods)
                    SetBillField(db, QStringLiteral("CKJHCheck"), g, p, QStringLiteral("JHPayOrderNO"));
                UpdateAccountAmount(db, account, !positive, amount);
                // The payment's line carries the return's amount negated: so does the
                // paid amount it settles.
                AddCKJHCheckPaid(db, settled, positive ? amount : -amount, Decimal());
            }
            if (red)
                SetHasRed(db, QStringLiteral("JHPay"), oldPay);
        }
        // Only the audit of an order that brings goods in records new buying prices; returns and
        // reversals leave them alone.
        if (!isReturn && goods && !red)
            UpdateLastBuyPrice(db, c.lines, c.header.valueAt(0, c.header.fieldIndex(QStringLiteral("OrderDate"))).toDateTime());
    };
    return s;
}

} // namespace

PostingSteps PurchaseOrderSteps()
{
    return PurchOrderSteps(false);
}

PostingSteps PurchaseReturnSteps()
{
    return PurchOrderSteps(true);
}

// ---- goods received

PostingSteps GoodsReceivedSteps()
{
    // Type 1 takes goods in against purchase orders, type 2 sends them back against return orders.
    // A CollateType other than 0 pays at once through a generated JHPay; otherwise the amount goes
    // to the supplier's balance.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        const int type = HeaderInt(c, "InOutTypeNo");
        const char* source = type == 2 ? "frmBuyReturnOrder" : "frmBuyOrder";
        // The source test and the progress of every order the lines name run under
        // those orders' locks.
        PlanLink(c, plan, "BillOrderNo", source);
        if (c.lines.isActive())
            for (int r = 0; r < c.lines.recordCount(); ++r) {
                // One receipt may gather lines from several orders, so the header's BillOrderNo
                // alone would not cover every order whose progress changes.
                const QString order = LineText(c.lines, r, "RelatedOrderNo");
                if (!order.isEmpty())
                    plan.headers.append({&KindOfModule(source), order});
            }
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << QStringLiteral("JHPay");
            PlanLink(c, plan, "JHPayOrderNo", "frmJHPay");
        }
    };
    s.post = [](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const int type = HeaderInt(c, "InOutTypeNo");
        // Refusing other types here lets the rest of the step treat "not in" as a return.
        if (type != 1 && type != 2)
            RefusePosting(PostingT("请选择") + QStringLiteral("【") + PostingT("入库类型") + QStringLiteral("】"));
        const bool in = type == 1;
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString supplier = c.text(QStringLiteral("SupplierNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const QString source = c.text(QStringLiteral("BillOrderNo"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        const QString sourceTable = in ? QStringLiteral("JHOrder") : QStringLiteral("JHReOrder");

        if (c.action == PostingAction::Audit && !source.isEmpty()) {
            // Under the source's lock: a second receipt waits and then sees it finished.
            QSqlQuery q = ExecQuery(db,
                                    QStringLiteral("select coalesce(FinishFlag, 0), coalesce(StopFlag, 0) from %1 where OrderNo = ?")
                                        .arg(DocumentTableIdent(sourceTable)),
                                    {source});
            if (q.next()) {
                if (q.value(0).toInt() == 1)
                    TellPosting(PostingT("该单引用的采购订单已完成。不能再入库！"));
                if (q.value(1).toInt() == 1)
                    TellPosting(PostingT("该单引用的进货订单已终止。不能入库！"));
            }
        }
        QString oldPay;
        bool doMoney = collate;
        // Without a payment of its own the document must not have been settled elsewhere; with
        // one, that payment must be untouched. A reversal only asks whether the payment is still
        // posted.
        if (c.action == PostingAction::UnAudit) {
            if (!collate) {
                RefuseUnAuditWhenSettled(db, QStringLiteral("CKJHCheck"), c.orderNo);
            } else {
                oldPay = c.text(QStringLiteral("JHPayOrderNo"));
                RequireUntouched(db, QStringLiteral("JHPay"), oldPay);
            }
        } else if (c.action == PostingAction::Red && collate) {
            // The link is read from the reversed document, since this one gets its own payment
            // only further down.
            oldPay = GetBillField(db, QStringLiteral("CKJHCheck"), QStringLiteral("JHPayOrderNO"), c.sourceNo);
            doMoney = StillPosted(db, QStringLiteral("JHPay"), oldPay);
        }
        // Drawn before stock moves, so a missing counter stops the posting early. Un-audit draws
        // nothing.
        const QString p = c.action != PostingAction::UnAudit && doMoney ? DrawGeneratedNumber(c.session, QStringLiteral("JHPay"))
                                                                        : QString();

        // Stock moves for all three actions; stockFlag() is given the direction of the goods.
        PostStockLines(c.session, c.lines, c.text(QStringLiteral("StoreNo")), c.stockFlag(in ? StockMove::In : StockMove::Out),
                       true);
        if (c.action == PostingAction::UnAudit) {
            if (collate) {
                DeleteGeneratedDocument(db, QStringLiteral("JHPay"), oldPay);
                SetBillField(db, QStringLiteral("CKJHCheck"), c.orderNo, QString(), QStringLiteral("JHPayOrderNO"));
                // Signs mirror the audit. For a paid receipt of 200 the audit passes false to the
                // account and adds 200 to the paid amount; here it is true and -200.
                UpdateAccountAmount(db, account, in, amount);
                AddCKJHCheckPaid(db, c.orderNo, in ? -amount : amount, Decimal());
            } else {
                // An audit passes in; the un-audit passes its opposite.
                UpdateSupplierAmount(db, supplier, 0, !in, amount);
            }
        } else if (collate && doMoney) {
            const QString memo = PostingT("由此单生成") + QStringLiteral(":") + PostingT("进货入库单") + QStringLiteral("【")
                                 + c.orderNo + QStringLiteral("】");
            InsertJHPay(c.session, c.header, p, in, 1, memo);
            InsertJHPayDetail(c.session, c.header, p, in, memo, c.orderNo);
            SetBillField(db, QStringLiteral("CKJHCheck"), c.orderNo, p, QStringLiteral("JHPayOrderNO"));
            UpdateAccountAmount(db, account, !in, amount);
            if (c.action == PostingAction::Audit)
                AddCKJHCheckPaid(db, c.orderNo, in ? amount : -amount, Decimal());
            else
                SetHasRed(db, QStringLiteral("JHPay"), oldPay);
        } else if (collate) {
            // A reversal whose payment was taken back already: goods received moves
            // the payable back instead; goods sent back move no money.
            if (in)
                UpdateSupplierAmount(db, supplier, 0, true, amount);
        } else {
            UpdateSupplierAmount(db, supplier, 0, in, amount);
        }
        if (in) {
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(OrderKind::PurchaseOrder), 1);
            if (c.action != PostingAction::UnAudit)
                UpdateLastBuyPrice(db, c.lines, c.header.valueAt(0, c.header.fieldIndex(QStringLiteral("OrderDate"))).toDateTime());
        } else {
            // Goods sent back advance two things: the return order's own progress, and the
            // returned quantity of the purchase order behind it.
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(OrderKind::PurchaseReturn), 1);
            UpdateReturnQtyFromReOrder(db, 1, c.lines, c.add());
        }
    };
    return s;
}

// ---- purchase expenses

PostingSteps PurchaseExpenseSteps()
{
    // An expense advanced by either side moves exactly one thing: the supplier's balance when it
    // is not collated, or an account through a generated JHPay when it is.
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << QStringLiteral("JHPay");
            PlanLink(c, plan, "JHPayOrderNo", "frmJHPay");
        }
    };
    s.post = [](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString type = c.text(QStringLiteral("ExpenseType"));
        const bool theirs = type == QStringLiteral("对方垫付");
        const bool ours = type == QStringLiteral("我方垫付");
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString supplier = c.text(QStringLiteral("SupplierNo"));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        // Advanced by the supplier: we owe it more; advanced by us: less.
        const bool positive = theirs;
        if (!theirs && !ours)
            return;   // an own expense moves neither the supplier nor an account

        if (c.action == PostingAction::UnAudit) {
            // Without a generated payment the expense sits on the supplier's balance, so it must
            // not be settled yet, and its amount is booked back.
            if (!collate) {
                RefuseUnAuditWhenSettled(db, QStringLiteral("JHExpense"), c.orderNo);
                UpdateSupplierAmount(db, supplier, 0, !positive, amount);
                return;
            }
            const QString p = c.text(QStringLiteral("JHPayOrderNo"));
            RequireUntouched(db, QStringLiteral("JHPay"), p);
            DeleteGeneratedDocument(db, QStringLiteral("JHPay"), p);
            // The generated payment has just been deleted, so nothing remains paid; with a zero
            // amount the sign flag makes no difference.
            SetPaidAmount(db, QStringLiteral("JHExpense"), c.orderNo, true, Decimal());
            UpdateAccountAmount(db, account, positive, amount);
            SetBillField(db, QStringLiteral("JHExpense"), c.orderNo, QString(), QStringLiteral("JHPayOrderNO"));
            return;
        }
        if (!collate) {
            UpdateSupplierAmount(db, supplier, 0, positive, amount);
            return;
        }
        const bool red = c.action == PostingAction::Red;
        const QString oldPay = red ? GetBillField(db, QStringLiteral("JHExpense"), QStringLiteral("JHPayOrderNO"), c.sourceNo)
                                   : QString();
        // With no payment left to reverse, the amount goes through the supplier's balance, just as
        // for an expense that is not collated.
        if (red && !StillPosted(db, QStringLiteral("JHPay"), oldPay)) {
            UpdateSupplierAmount(db, supplier, 0, positive, amount);
            return;
        }
        if (!red && account.isEmpty())
            RefusePosting(PostingT("结款时，请选择结算帐户！"));
        const QString p = DrawGeneratedNumber(c.session, QStringLiteral("JHPay"));
        // A reversal's memo names the reversed expense, an audit's names the expense itself.
        const QString memo = QString::fromUtf8(red ? "由冲红进货费用单《" : "由进货费用单《") + (red ? c.sourceNo : c.orderNo)
                             + QString::fromUtf8(theirs ? "》对方垫付的<结款>方式生成" : "》我方垫付的<结款>方式生成");
        InsertJHPay(c.session, c.header, p, positive, 1, memo);
        InsertJHPayDetail(c.session, c.header, p, positive, memo, c.orderNo, GeneratedSource::Expense);
        // Paid as the payment's line says: advanced by us, the amount is negative.
        SetPaidAmount(db, QStringLiteral("JHExpense"), c.orderNo, positive, amount);
        // The account takes the opposite flag to the payment: an expense advanced by the supplier
        // passes false here, one advanced by us passes true.
        UpdateAccountAmount(db, account, !positive, amount);
        SetBillField(db, QStringLiteral("JHExpense"), c.orderNo, p, QStringLiteral("JHPayOrderNO"));
        if (red)
            SetHasRed(db, QStringLiteral("JHPay"), oldPay);
    };
    return s;
}

// ---- supplier payments: the settlement steps shared with customer receipts

PostingSteps SupplierPaymentSteps()
{
    return SettlementSteps(SettlementSide::Supplier);
}

// ---- checks before saving

QString PurchaseOrderRefusal(int settleType, const QString& storeNo, const QString& rePayType,
                             const std::optional<Decimal>& preAmount, int lineCount)
{
    // The first failing rule gives the message, and an empty string lets the order be saved. The
    // store and account rules repeat those of the posting, so the operator meets them while still
    // editing.
    if ((settleType == 1 || settleType == 3) && storeNo.trimmed().isEmpty())
        return PostingT("清货或货款结清时请选择仓库");
    if (lineCount <= 0)
        return PostingT("单据明细不能为空！");
    // The optional separates "nothing entered" from an entered zero, which passes.
    if (settleType == 2 && !preAmount)
        return PostingT("预付时，请先输入预付金额");
    if ((settleType == 2 || settleType == 3) && rePayType.trimmed().isEmpty())
        return PostingT("货款结清或预付时，请选择结算帐户");
    return {};
}

std::optional<QString> OrderQuantityRefusal(const Decimal& quantity, const Decimal& inStoreQty)
{
    // Equal quantities pass: with 10 received, an order of 10 is accepted and one of 9 is refused.
    if (inStoreQty > quantity)
        return PostingT("订货数量不能小于入库数量");
    return std::nullopt;
}

QString PaymentTotalRefusal(int payType, const Decimal& amount, const QVector<Decimal>& lineAmounts)
{
    return SettlementTotalRefusal(SettlementSide::Supplier, payType, amount, lineAmounts);
}

void OpenReturnableLines(const QSqlDatabase& db, const QString& orderNo, DataSet& lines, int firstSerial)
{
    // Offers what was received and not yet returned: 10 received and 3 returned leave 7. At price
    // 10 and tax rate 13 that gives BuyAmount 70.00, TaxAmount 9.10 and Amount 79.10. Tax is taken
    // from the rounded BuyAmount, so the columns add up. Serial numbers run on from firstSerial (5
    // gives 5, 6, 7), which is why it is bound before the order number. The lateral join works out
    // the quantity once for both the filter and the amounts.
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.Discount, d.Price, round(q.Quantity * coalesce(d.Price, 0), 2) as BuyAmount, "
                              "d.TaxRate, round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) "
                              "as TaxAmount, round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "d.Memo, d.OrderNo as RelateOrderNo, d.SerialNo as OrderSerialNo "
                              "from JHOrderDetail d "
                              "cross join lateral (select coalesce(d.InStoreQty, 0) - coalesce(d.ReturnQty, 0) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo"),
               {firstSerial, orderNo});
}

void OpenReceivableLines(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines,
                         int firstSerial)
{
    // Goods going back are valued at the goods' own CostPrice, goods coming in at the price on the
    // order line. The expression serves both CKPrice and CKAmount.
    const QString cost = fromReturn ? QStringLiteral("coalesce(g.CostPrice, 0)") : QStringLiteral("coalesce(d.Price, 0)");
    // The open quantity compares absolute values, so it comes out positive whichever sign the
    // source stores: -8 ordered with -3 done leaves 5. Lines with nothing open are dropped. The
    // left join keeps a line whose goods have no JBGoods row; its cost then falls back to 0 when
    // the source is a return.
    lines.open(db,
               QStringLiteral("select ? + row_number() over (order by d.SerialNo)::int - 1 as SerialNo, d.GoodsNo, "
                              "d.StoreNo, q.Quantity, d.Unit, d.UnitRate, "
                              "round(q.Quantity * coalesce(d.UnitRate, 1), 4) as UnitQuantity, d.UnitPrice, d.MixUnit, "
                              "d.OrigPrice, d.Discount as DisCount, d.Price, %2 as CKPrice, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) as BuyAmount, d.TaxRate, "
                              "round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as TaxAmount, "
                              "round(q.Quantity * coalesce(d.Price, 0), 2) "
                              "+ round(round(q.Quantity * coalesce(d.Price, 0), 2) * coalesce(d.TaxRate, 0) / 100, 2) as Amount, "
                              "round(q.Quantity * %2, 2) as CKAmount, d.Memo, "
                              "d.OrderNo as RelatedOrderNo, d.SerialNo as OrderSerialNo "
                              "from %1 d left join JBGoods g on g.GoodsNo = d.GoodsNo "
                              "cross join lateral (select abs(coalesce(d.Quantity, 0)) - abs(coalesce(d.InStoreQty, 0)) as Quantity) q "
                              "where d.OrderNo = ? and q.Quantity > 0 order by d.SerialNo")
                   .arg(fromReturn ? QStringLiteral("JHReOrderDetail") : QStringLiteral("JHOrderDetail"), cost),
               {firstSerial, sourceNo});
}

AutoPayResult AutoPayAllocation(const Decimal& amount, const QVector<PayableLine>& lines)
{
    // Spreads the amount over the lines in their given order. With 100 to pay and open amounts of
    // 60, 50 and 30, the lines get 60, 40 and 0, and nothing stays unassigned.
    AutoPayResult result;
    Decimal left = amount;
    for (const PayableLine& l : lines) {
        // A line without a document still gets an entry, an empty one, so that nowCollated keeps
        // the same indexes as lines.
        if (!l.hasDocument) {
            result.nowCollated << std::nullopt;
            continue;
        }
        // Once the money is used up, the remaining documents get an explicit zero, unlike the
        // empty entry above.
        if (left.isZero()) {
            result.nowCollated << Decimal();
            continue;
        }
        // Sizes are compared without sign, so negative payables and negative payments follow the
        // same rule. A line larger than the remainder takes all of it.
        if (l.needPay.abs() - l.realPay.abs() > left.abs()) {
            result.nowCollated << left;
            left = Decimal();
        } else {
            // The signed difference is used here, so a credit line adds to the remainder: with 40
            // left, a line of -30 gets -30 and leaves 70 for the lines after it.
            const Decimal now = l.needPay - l.realPay;
            result.nowCollated << now;
            left -= now;
        }
    }
    // Whatever the lines could not take: 100 against a single open 60 leaves 40.
    result.unassigned = left;
    return result;
}
