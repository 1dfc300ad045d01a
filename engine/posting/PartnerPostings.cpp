#include "posting/PartnerPostings.h"

#include "DataSet.h"
#include "SqlUtil.h"
#include "posting/DocumentRules.h"
#include "posting/GeneratedDocuments.h"
#include "posting/PostingHelpers.h"

#include <QSqlQuery>

namespace {

// What differs between buying from suppliers and selling to customers.
struct PartnerSide {
    // The documents an audit generates, their kinds and the source's links to them
    // (the goods document's table is also its counter, the money document's too).
    const char* goodsTable;      // goods received / delivered
    const char* moneyTable;      // payment / receipt
    const char* goodsModule;
    const char* moneyModule;
    const char* goodsLink;       // header column naming the generated goods document
    const char* moneyLink;       // ... and the money document
    // The orders and returns of the side.
    const char* orderModule;
    const char* returnModule;
    const char* orderTable;
    const char* returnTable;
    const char* movedColumn;     // an order line's quantity received / delivered
    OrderKind order;
    OrderKind orderReturn;
    int returnQtyKind;           // UpdateOrderReturnQty / UpdateReturnQtyFromReOrder
    // Directions of an audit: an order's goods come in; the account receives the
    // money; the goods document moves the goods' cost.
    bool goodsIn;
    bool moneyIn;
    bool withCost;
    // Texts.
    const char* orderMemo[2];    // generated from an order: plain, red copy
    const char* returnMemo[2];   // ... from a return
    const char* advanceSuffix;   // "》的<预付>方式生成" / "》的<预收>方式生成"
    const char* orderAccountText;
    const char* returnAccountText;
    const char* movedText;       // an order's un-audit after goods moved
    const char* finishedText;    // the goods document's source finished
    const char* stoppedText;     // ... stopped
    const char* goodsCaption;    // the goods document, in the money document's memo
    const char* typeCaption;     // "入库类型" / "出库类型"
    const char* expenseTable;
    const char* expenseMemo[2];  // generated from an expense: plain, red copy
    const char* advancedByThem;  // "》对方垫付的<结款>方式生成"
    const char* advancedByUs;    // "》我方垫付的<结款>方式生成" (as the sales side has always worded it)
    bool expenseOwedByUs;        // an expense advanced by the partner is owed by us (the supplier's side)
    bool expenseMemoNamesSource; // a red copy's memo names the reversed expense
    // Where the rules of the two sides part.
    bool moneyFirstOnUnAudit;    // un-audit tests the money document before the goods document
    bool moneyNeedsGoods;        // a reversal's "货款结清" money goes with its goods document
    bool returnQtyNeedsLink;     // a return books returned quantities only when its header names the order
    bool redStartsOpen;          // the red copy of an order starts unfinished
    bool salesChecks;            // an order's audit refuses a sale below cost, a return beyond what was moved
    bool refuseOverReturn;       // no order line with more returned than moved
    bool refusesTypeAlways;      // a goods document without its type is refused by every action
    bool progressNeedsSource;    // a goods document without a source posts no order progress
    bool settledBeyondOwn;       // un-audit of a collected goods document refuses another's settlement
    bool clearsLostMoneyLink;    // a reversal whose money was taken back clears its link
    bool moneyLineMemoOnReturn;  // the generated money line carries the memo only for a return
    bool returnWithoutMoneyMoves;// a reversed return whose money was taken back moves the balance
    bool keepsLastBuyPrice;
    void (*partnerAmount)(const QSqlDatabase&, const QString&, PartnerFigure, bool, const Decimal&);
    const char* partnerField;
    void (*addPaid)(const QSqlDatabase&, const QString&, const Decimal&, const Decimal&);
    void (*insertGoods)(const Session&, const DataSet&, const QString&, const QString&, GeneratedSource);
    void (*insertGoodsLines)(const Session&, const DataSet&, const QString&, GeneratedSource);
    void (*insertMoney)(const Session&, const DataSet&, const QString&, bool, PayKind, const QString&);
    void (*insertMoneyLine)(const Session&, const DataSet&, const QString&, bool, const QString&, const QString&,
                            GeneratedSource);
    SqlStatement (*partnerAmountStatement)(const QString&, PartnerFigure, bool, const Decimal&);   // what partnerAmount runs
};

void InsertCKXSCheckLines(const Session& session, const DataSet& lines, const QString& orderNo, GeneratedSource)
{
    InsertCKXSCheckDetail(session, lines, orderNo);
}

const PartnerSide& PartnerSideOf(SettlementSide side)
{
    static const PartnerSide supplier{
        "CKJHCheck", "JHPay", "frmCKJHOrder", "frmJHPay", "CKJHCheckOrderNo", "JHPayOrderNo",
        "frmBuyOrder", "frmBuyReturnOrder", "JHOrder", "JHReOrder", "InStoreQty",
        OrderKind::PurchaseOrder, OrderKind::PurchaseReturn, 1,
        true, false, true,
        {"由进货订单《", "由冲红进货订单《"}, {"由进货退回单《", "由冲红进货退回单《"}, "》的<预付>方式生成",
        "货款结清或预付时，请选择结算帐户", "货款结清或预付时，请选择结算帐户", "该单已入库，不能反审核！",
        "该单引用的采购订单已完成。不能再入库！", "该单引用的进货订单已终止。不能入库！", "进货入库单", "入库类型",
        "JHExpense", {"由进货费用单《", "由冲红进货费用单《"}, "》对方垫付的<结款>方式生成", "》我方垫付的<结款>方式生成",
        true, true,
        false, false, true, false, false, false, true, false, false, false, false, false, true,
        &UpdateSupplierAmount, "SupplierNo", &AddCKJHCheckPaid, &InsertCKJHCheck, &InsertCKJHCheckDetail,
        &InsertJHPay, &InsertJHPayDetail, &SupplierAmountStatement};
    static const PartnerSide customer{
        "CKXSCheck", "XSReceive", "frmCKXSOrder", "frmXSPay", "CKXSCheckOrderNo", "XSReceiveOrderNo",
        "frmSaleOrder", "frmSaleReturnOrder", "XSOrder", "XSReOrder", "OutStoreQty",
        OrderKind::SalesOrder, OrderKind::SalesReturn, 2,
        false, true, false,
        {"由销售订单《", "由冲红销售订单《"}, {"由销售退回单《", "由冲红销售退回单《"}, "》的<预收>方式生成",
        "货款结清或预收时，请选择结算帐户", "货款结清或预付时，请选择结算帐户", "该单已出库，不能反审核！",
        "该单引用的销售订单已完成！不能再引用！", "该单引用的销售订单已终止！不能再引用！", "销售出库单", "出库类型",
        "XSExpense", {"由销售费用单《", "由冲红销售费用单《"}, "》对方垫付的<结款>方式生成", "》我方付垫付<结款>方式生成",
        false, false,
        true, true, false, true, true, true, false, true, true, true, true, true, false,
        &UpdateClientAmount, "ClientNo", &AddCKXSCheckPaid, &InsertCKXSCheck, &InsertCKXSCheckLines,
        &InsertXSReceive, &InsertXSReceiveDetail, &ClientAmountStatement};
    return side == SettlementSide::Supplier ? supplier : customer;
}

QString PartnerText(const char* s)
{
    return QString::fromLatin1(s);
}

// Every distinct, filled value of a line column, in the lines' order.
QStringList PartnerLineValues(const DataSet& lines, const char* field)
{
    QStringList values;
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
    if (returns.isEmpty())
        return orders;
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
// what is returned already plus this return may not pass what was delivered. One
// statement over all lines; the first line (in the lines' order) that would pass it
// is named.
void SalesRefuseReturnBeyondDelivered(const QSqlDatabase& db, const DataSet& lines)
{
    QStringList orders, serials, quantities;
    for (int r = 0; lines.isActive() && r < lines.recordCount(); ++r) {
        const QString order = LineText(lines, r, "RelateOrderNo");
        if (order.isEmpty() || LineText(lines, r, "GoodsNo").isEmpty())
            continue;
        orders << order;
        serials << QString::number(LineText(lines, r, "OrderSerialNo").toInt());
        quantities << LineDecimal(lines, r, "Quantity").toString();
    }
    if (orders.isEmpty())
        return;
    const QVariant name = ScalarQuery(db,
                                      QStringLiteral("select coalesce(g.GoodsName, d.GoodsNo) "
                                                     "from unnest(cast(? as varchar[]), cast(? as int[]), cast(? as numeric[])) "
                                                     "with ordinality as l(OrderNo, SerialNo, Quantity, n) "
                                                     "join XSOrderDetail d on d.OrderNo = l.OrderNo and d.SerialNo = l.SerialNo "
                                                     "left join JBGoods g on g.GoodsNo = d.GoodsNo "
                                                     "where coalesce(d.ReturnQty, 0) + l.Quantity > coalesce(d.OutStoreQty, 0) "
                                                     "order by l.n limit 1"),
                                      {TextArrayLiteral(orders), TextArrayLiteral(serials), TextArrayLiteral(quantities)});
    if (name.isValid() && !name.isNull())
        RefusePosting(PostingT("商品") + QStringLiteral("【") + name.toString() + QStringLiteral("】")
                      + PostingT("的退货数量不能大于出库数量！"));
}

QDateTime PartnerOrderDate(const PostingContext& c)
{
    return c.header.valueAt(0, c.header.fieldIndex(QStringLiteral("OrderDate"))).toDateTime();
}

} // namespace

// ---- orders and returns

namespace {

SettleType SettleTypeOf(const PostingContext& c)
{
    return SettleTypeOfFlag(HeaderInt(c, "SettleTypeFlag"));
}

QString PartnerSettleSuffix(const PartnerSide& s, SettleType settle)
{
    switch (settle) {
    case SettleType::ClearGoods: return QString::fromUtf8("》的<清货>方式生成");
    case SettleType::Prepay: return QString::fromUtf8(s.advanceSuffix);
    default: return QString::fromUtf8("》的<货款结清>方式生成");
    }
}

void PlanOrderSettlement(const PartnerSide& s, bool isReturn, const PostingContext& c, LockPlan& plan)
{
    const SettleType settle = SettleTypeOf(c);
    if (c.action != PostingAction::Audit) {
        PlanLink(c, plan, s.goodsLink, s.goodsModule);
        PlanLink(c, plan, s.moneyLink, s.moneyModule);
    }
    if (SettlesGoods(settle))
        plan.counters << PartnerText(s.goodsTable);
    if (SettlesMoney(settle))
        plan.counters << PartnerText(s.moneyTable);
    // A return books its returned quantities on the order (and the order lines)
    // it names.
    if (isReturn) {
        PlanLink(c, plan, "ReturnOrderNo", s.orderModule);
        for (const QString& order : PartnerLineValues(c.lines, "RelateOrderNo"))
            plan.headers.append({&KindOfModule(s.orderModule), order});
    }
}

// One posting of an order or a return: what its header says, read once, and one
// function per action. The settlement choice (SettleTypeFlag) says which documents
// it generates.
class OrderSettlementPosting {
public:
    OrderSettlementPosting(const PartnerSide& s, bool isReturn, PostingContext& c)
        : s(s), isReturn(isReturn), c(c), db(c.db()), table(c.kind.headerTable), goodsTable(PartnerText(s.goodsTable)),
          moneyTable(PartnerText(s.moneyTable)), goodsLink(PartnerText(s.goodsLink)), moneyLink(PartnerText(s.moneyLink)),
          settle(SettleTypeOf(c)), goods(SettlesGoods(settle)), money(SettlesMoney(settle)), positive(!isReturn),
          // The account receives the audit's money on the customer's side, pays it on
          // the supplier's; a return the other way.
          accountAdd(s.moneyIn ? positive : !positive), orderKind(isReturn ? s.orderReturn : s.order),
          move(s.goodsIn != isReturn ? StockMove::In : StockMove::Out),
          from(isReturn ? GeneratedSource::Return : GeneratedSource::Order), partner(c.text(PartnerText(s.partnerField))),
          store(c.text(QStringLiteral("StoreNo"))), account(c.text(QStringLiteral("RePayType"))),
          amount(c.number(QStringLiteral("Amount"))), preAmount(c.number(QStringLiteral("PreAmount"))),
          red(c.action == PostingAction::Red),
          returnedOrders(isReturn ? PartnerLineValues(c.lines, "RelateOrderNo") : QStringList()),
          booksReturnQty(isReturn && (!s.returnQtyNeedsLink || !c.text(QStringLiteral("ReturnOrderNo")).isEmpty()))
    {
    }

    void post()
    {
        if (c.action == PostingAction::Audit && s.salesChecks)
            refuseWhatASaleMayNot();
        // The red copy starts unfinished; its own progress below decides.
        if (red && s.redStartsOpen)
            ExecStatement(db, QStringLiteral("update %1 set FinishFlag = 0 where OrderNo = ?").arg(DocumentTableIdent(table)),
                          {c.orderNo});
        if (settle == SettleType::None) {
            // Nothing posted; goods come later through goods documents.
            if (c.action == PostingAction::UnAudit)
                RefuseUnAuditOnceMoved(db, c.kind.lineTable, PartnerText(s.movedColumn), c.orderNo, s.movedText);
            return;
        }
        if (c.action == PostingAction::UnAudit)
            unAudit();
        else
            auditOrRed();
    }

private:
    // A sale below cost (unless the account set allows it), a return beyond what
    // was delivered.
    void refuseWhatASaleMayNot()
    {
        if (!isReturn && !c.session.options.underCostSale) {
            if (const auto below = CheckBelowCost(db, c.lines, false))
                TellPosting(*below);
        }
        if (isReturn)
            SalesRefuseReturnBeyondDelivered(db, c.lines);
    }

    // The order's own lines and, for a return, the order lines it names.
    void postProgress()
    {
        UpdateOrderFinish(db, c.lines, c.addFlag(), int(orderKind), 2);
        if (booksReturnQty)
            UpdateOrderReturnQty(db, s.returnQtyKind, c.lines, c.add());
        if (s.refuseOverReturn)
            SalesRefuseOverReturn(db, isReturn ? returnedOrders : QStringList{c.orderNo, c.sourceNo});
    }

    // Takes back the generated documents and reverses each posting once.
    void unAudit()
    {
        const QString g = c.text(goodsLink);
        const QString p = c.text(moneyLink);
        // On the customer's side the receipt first: one taken back in its own
        // window also reopens the delivery it collected, and the receipt is what
        // the operator must undo.
        auto requireGoods = [&] {
            if (goods)
                RequireUntouched(db, goodsTable, g,
                                 settle == SettleType::GoodsAndMoney ? (positive ? amount : -amount) : Decimal());
        };
        if (!s.moneyFirstOnUnAudit)
            requireGoods();
        if (money)
            RequireUntouched(db, moneyTable, p);
        if (s.moneyFirstOnUnAudit)
            requireGoods();
        if (goods) {
            DeleteGeneratedDocument(db, goodsTable, g);
            SetBillField(db, table, c.orderNo, QString(), goodsLink);
            PostStockLines(c, c.lines, store, c.stockFlag(move), s.withCost);
            if (settle == SettleType::ClearGoods)
                s.partnerAmount(db, partner, PartnerFigure::Balance, !positive, amount);
            postProgress();
        }
        if (money) {
            DeleteGeneratedDocument(db, moneyTable, p);
            SetBillField(db, table, c.orderNo, QString(), moneyLink);
            if (settle == SettleType::Prepay) {
                UpdateAccountAmount(db, account, !accountAdd, preAmount);
                s.partnerAmount(db, partner, PartnerFigure::Advance, !positive, preAmount);
            } else {
                UpdateAccountAmount(db, account, !accountAdd, amount);
            }
        }
    }

    // An audit generates the documents of the settlement choice; a red reversal
    // generates their red copies.
    void auditOrRed()
    {
        if (!red) {
            if (goods && store.isEmpty())
                RefusePosting(PostingT("清货或货款结清时请选择仓库"));
            if (money && account.isEmpty())
                RefusePosting(PostingT(isReturn ? s.returnAccountText : s.orderAccountText));
        }
        // On a reversal, a part whose generated document was taken back in its own
        // window already is not reversed a second time (on the customer's side the
        // money of "货款结清" goes with its delivery: without its reversal there is
        // nothing for a receipt to name).
        const QString oldGoods = red ? GetBillField(db, table, goodsLink, c.sourceNo) : QString();
        const QString oldMoney = red ? GetBillField(db, table, moneyLink, c.sourceNo) : QString();
        const bool doGoods = goods && (!red || StillPosted(db, goodsTable, oldGoods));
        const bool doMoney = money && (!red || StillPosted(db, moneyTable, oldMoney))
                             && (!s.moneyNeedsGoods || settle != SettleType::GoodsAndMoney || doGoods);
        // Every number first: a missing counter stops before anything is written.
        const QString g = doGoods ? DrawGeneratedNumber(c, goodsTable) : QString();
        const QString p = doMoney ? DrawGeneratedNumber(c, moneyTable) : QString();
        const QString memo = QString::fromUtf8((isReturn ? s.returnMemo : s.orderMemo)[red ? 1 : 0]) + c.orderNo
                             + PartnerSettleSuffix(s, settle);
        // The red copy carries the reversed document's links until its own are written.
        if (red) {
            SetBillField(db, table, c.orderNo, g, goodsLink);
            SetBillField(db, table, c.orderNo, p, moneyLink);
        }
        if (doGoods)
            generateGoods(g, memo, oldGoods);
        if (goods)
            postProgress();
        if (doMoney)
            generateMoney(p, memo, doGoods ? g : oldGoods, doGoods, oldMoney);
        if (s.keepsLastBuyPrice && !isReturn && goods && !red)
            UpdateLastBuyPrice(db, c.lines, PartnerOrderDate(c));
    }

    // The goods document, audited: the goods move, and for "清货" the balance.
    void generateGoods(const QString& g, const QString& memo, const QString& oldGoods)
    {
        s.insertGoods(c.session, c.header, g, memo, from);
        s.insertGoodsLines(c.session, c.lines, g, from);
        SetBillField(db, table, c.orderNo, g, goodsLink);
        PostStockLines(c, c.lines, store, c.stockFlag(move), s.withCost);
        if (settle == SettleType::ClearGoods)
            s.partnerAmount(db, partner, PartnerFigure::Balance, positive, amount);
        if (red)
            SetHasRed(db, goodsTable, oldGoods);
    }

    // The money document, audited: the advance ("预付"/"预收"), or the money settling
    // the goods document ("货款结清").
    void generateMoney(const QString& p, const QString& memo, const QString& settled, bool withGoods,
                       const QString& oldMoney)
    {
        if (settle == SettleType::Prepay) {
            s.insertMoney(c.session, c.header, p, positive, PayKind::Advance, memo);
            SetBillField(db, table, c.orderNo, p, moneyLink);
            UpdateAccountAmount(db, account, accountAdd, preAmount);
            s.partnerAmount(db, partner, PartnerFigure::Advance, positive, preAmount);
        } else {
            s.insertMoney(c.session, c.header, p, positive, PayKind::Payable, memo);
            s.insertMoneyLine(c.session, c.header, p, positive, QString(), settled, GeneratedSource::Goods);
            SetBillField(db, table, c.orderNo, p, moneyLink);
            if (withGoods)
                SetBillField(db, goodsTable, settled, p, moneyLink);
            UpdateAccountAmount(db, account, accountAdd, amount);
            // The money line carries a return's amount negated: so does the paid
            // amount it settles.
            s.addPaid(db, settled, positive ? amount : -amount, Decimal());
        }
        if (red)
            SetHasRed(db, moneyTable, oldMoney);
    }

    const PartnerSide& s;
    const bool isReturn;
    PostingContext& c;
    const QSqlDatabase db;
    const QString table, goodsTable, moneyTable, goodsLink, moneyLink;
    const SettleType settle;
    const bool goods, money, positive, accountAdd;
    const OrderKind orderKind;
    const StockMove move;
    const GeneratedSource from;
    const QString partner, store, account;
    const Decimal amount, preAmount;
    const bool red;
    const QStringList returnedOrders;
    const bool booksReturnQty;
};

} // namespace

PostingSteps OrderSettlementSteps(SettlementSide side, bool isReturn)
{
    const PartnerSide& s = PartnerSideOf(side);
    PostingSteps steps;
    steps.plan = [&s, isReturn](const PostingContext& c, LockPlan& plan) { PlanOrderSettlement(s, isReturn, c, plan); };
    steps.post = [&s, isReturn](PostingContext& c) { OrderSettlementPosting(s, isReturn, c).post(); };
    return steps;
}

// ---- goods received and delivered

PostingSteps GoodsDocumentSteps(SettlementSide side)
{
    const PartnerSide& s = PartnerSideOf(side);
    PostingSteps steps;
    steps.plan = [&s](const PostingContext& c, LockPlan& plan) {
        const int type = HeaderInt(c, "InOutTypeNo");
        if (type != 1 && type != 2)
            return;
        const char* source = type == 2 ? s.returnModule : s.orderModule;
        // The source test and the progress of every document the lines name run
        // under those documents' locks, taken before this document's own.
        PlanLink(c, plan, "BillOrderNo", source);
        const QStringList named = PartnerLineValues(c.lines, "RelatedOrderNo");
        for (const QString& no : named)
            plan.headers.append({&KindOfModule(source), no});
        if (type == 2 && s.refuseOverReturn)
            for (const QString& order : SalesOrdersBehindReturns(c.db(), named))
                plan.headers.append({&KindOfModule(s.orderModule), order});
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << PartnerText(s.moneyTable);
            PlanLink(c, plan, s.moneyLink, s.moneyModule);
        }
    };
    // An audit's cost moves only in its stock lines, sent with the commit, which keep the
    // cost trail with them.
    steps.trailWithStock = true;
    steps.post = [&s](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString goodsTable = PartnerText(s.goodsTable);
        const QString moneyTable = PartnerText(s.moneyTable);
        const QString moneyLink = PartnerText(s.moneyLink);
        const int type = HeaderInt(c, "InOutTypeNo");
        if (type != 1 && type != 2) {
            // Never stamped without its postings; one stamped so before posts nothing.
            if (c.action == PostingAction::Audit || s.refusesTypeAlways)
                RefusePosting(PostingT("请选择") + QStringLiteral("【") + PostingT(s.typeCaption) + QStringLiteral("】"));
            return;
        }
        // primary: a goods received of a purchase, a delivery of a sale.
        const bool primary = type == 1;
        const bool accountAdd = s.moneyIn ? primary : !primary;
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString partner = c.text(PartnerText(s.partnerField));
        const QString account = c.text(QStringLiteral("RePayType"));
        const QString source = c.text(QStringLiteral("BillOrderNo"));
        const Decimal amount = c.number(QStringLiteral("Amount"));

        if (c.action == PostingAction::Audit && !source.isEmpty())
            RefuseClosedSource(db, PartnerText(primary ? s.orderTable : s.returnTable), source, s.finishedText, s.stoppedText);
        QString oldMoney;
        bool doMoney = collate;
        if (c.action == PostingAction::UnAudit) {
            if (!collate) {
                RefuseUnAuditWhenSettled(db, goodsTable, c.orderNo);
            } else {
                oldMoney = c.text(moneyLink);
                RequireUntouched(db, moneyTable, oldMoney);
                // Written off beyond its own collection by another receipt.
                if (s.settledBeyondOwn)
                    RefuseUnAuditWhenSettled(db, goodsTable, c.orderNo, primary ? amount : -amount);
            }
        } else if (c.action == PostingAction::Red && collate) {
            oldMoney = GetBillField(db, goodsTable, moneyLink, c.sourceNo);
            doMoney = StillPosted(db, moneyTable, oldMoney);
            if (!doMoney && s.clearsLostMoneyLink)
                SetBillField(db, goodsTable, c.orderNo, QString(), moneyLink);
        }
        const QString p = c.action != PostingAction::UnAudit && doMoney ? DrawGeneratedNumber(c, moneyTable) : QString();

        const StockMove move = s.goodsIn == primary ? StockMove::In : StockMove::Out;
        // An audit's stock goes with its commit: nothing after it here reads the stock or
        // the cost, and the cost trail the frame keeps follows it there. A reversal's
        // cost is given back after the steps, over what the stock posting left: it posts now.
        // Goods bought take their last buying price in the audit's stock posting.
        const bool lastBuyWithStock =
            c.action == PostingAction::Audit && primary && s.keepsLastBuyPrice && s.withCost
            && !(s.progressNeedsSource && source.isEmpty());
        if (c.action == PostingAction::Audit)
            PostStockLinesWithCommit(c, c.lines, c.text(QStringLiteral("StoreNo")), c.stockFlag(move), s.withCost, false,
                                     lastBuyWithStock ? std::optional<QDateTime>(PartnerOrderDate(c)) : std::nullopt);
        else
            PostStockLines(c, c.lines, c.text(QStringLiteral("StoreNo")), c.stockFlag(move), s.withCost);
        if (c.action == PostingAction::UnAudit) {
            if (collate) {
                DeleteGeneratedDocument(db, moneyTable, oldMoney);
                SetBillField(db, goodsTable, c.orderNo, QString(), moneyLink);
                UpdateAccountAmount(db, account, !accountAdd, amount);
                s.addPaid(db, c.orderNo, primary ? -amount : amount, Decimal());
            } else {
                s.partnerAmount(db, partner, PartnerFigure::Balance, !primary, amount);
            }
        } else if (collate && doMoney) {
            const QString memo = PostingT("由此单生成") + QStringLiteral(":") + PostingT(s.goodsCaption) + QStringLiteral("【")
                                 + c.orderNo + QStringLiteral("】");
            s.insertMoney(c.session, c.header, p, primary, PayKind::Payable, memo);
            s.insertMoneyLine(c.session, c.header, p, primary, s.moneyLineMemoOnReturn && primary ? QString() : memo,
                              c.orderNo, GeneratedSource::Goods);
            SetBillField(db, goodsTable, c.orderNo, p, moneyLink);
            UpdateAccountAmount(db, account, accountAdd, amount);
            if (c.action == PostingAction::Audit)
                s.addPaid(db, c.orderNo, primary ? amount : -amount, Decimal());
            else
                SetHasRed(db, moneyTable, oldMoney);
        } else if (!collate || primary || s.returnWithoutMoneyMoves) {
            // Not collected, or a reversal whose money was taken back on its own:
            // the amount goes to the balance (back to it, for a reversal). Goods sent
            // back to a supplier move no money then. No later step reads the balance:
            // it goes with the commit.
            BalanceAtCommit(c, s.partnerAmountStatement(partner, PartnerFigure::Balance, primary, amount));
        }
        // A document without a source names no order line: no progress to post.
        if (s.progressNeedsSource && source.isEmpty())
            return;
        const QStringList named = PartnerLineValues(c.lines, "RelatedOrderNo");
        if (primary) {
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(s.order), 1);
            if (s.keepsLastBuyPrice && c.action != PostingAction::UnAudit && !lastBuyWithStock)
                if (const SqlStatement last = LastBuyPriceStatement(c.lines, PartnerOrderDate(c)); !last.sql.isEmpty())
                    c.atCommit << last;
            if (s.refuseOverReturn)
                SalesRefuseOverReturn(db, named);
        } else {
            UpdateOrderFinish(db, c.lines, c.addFlag(), int(s.orderReturn), 1);
            UpdateReturnQtyFromReOrder(db, s.returnQtyKind, c.lines, c.add());
            if (s.refuseOverReturn)
                SalesRefuseOverReturn(db, SalesOrdersBehindReturns(db, named));
        }
    };
    return steps;
}

// ---- purchase and sales expenses

PostingSteps ExpenseSteps(SettlementSide side)
{
    const PartnerSide& s = PartnerSideOf(side);
    PostingSteps steps;
    steps.plan = [&s](const PostingContext& c, LockPlan& plan) {
        if (HeaderInt(c, "CollateType") != 0) {
            plan.counters << PartnerText(s.moneyTable);
            PlanLink(c, plan, s.moneyLink, s.moneyModule);
        }
    };
    steps.post = [&s](PostingContext& c) {
        const QSqlDatabase db = c.db();
        const QString table = PartnerText(s.expenseTable);
        const QString moneyTable = PartnerText(s.moneyTable);
        const QString moneyLink = PartnerText(s.moneyLink);
        const QString type = c.text(QStringLiteral("ExpenseType"));
        const bool theirs = type == QString::fromUtf8("对方垫付");
        const bool ours = type == QString::fromUtf8("我方垫付");
        const bool collate = HeaderInt(c, "CollateType") != 0;
        const QString partner = c.text(PartnerText(s.partnerField));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        // Whose balance grows: advanced by the supplier we owe it more; advanced by us
        // the customer owes us more. The other advance lowers it.
        const bool positive = s.expenseOwedByUs ? theirs : ours;
        const bool accountAdd = s.moneyIn ? positive : !positive;
        if (!theirs && !ours)
            return;   // an own expense moves neither the partner nor an account

        if (c.action == PostingAction::UnAudit) {
            if (!collate) {
                RefuseUnAuditWhenSettled(db, table, c.orderNo);
                s.partnerAmount(db, partner, PartnerFigure::Balance, !positive, amount);
                return;
            }
            const QString p = c.text(moneyLink);
            RequireUntouched(db, moneyTable, p);
            if (s.settledBeyondOwn)
                RefuseUnAuditWhenSettled(db, table, c.orderNo, positive ? amount : -amount);
            DeleteGeneratedDocument(db, moneyTable, p);
            SetPaidAmount(db, table, c.orderNo, true, Decimal());
            UpdateAccountAmount(db, account, !accountAdd, amount);
            SetBillField(db, table, c.orderNo, QString(), moneyLink);
            return;
        }
        if (!collate) {
            s.partnerAmount(db, partner, PartnerFigure::Balance, positive, amount);
            return;
        }
        const bool red = c.action == PostingAction::Red;
        const QString oldMoney = red ? GetBillField(db, table, moneyLink, c.sourceNo) : QString();
        if (red && !StillPosted(db, moneyTable, oldMoney)) {
            if (s.clearsLostMoneyLink)
                SetBillField(db, table, c.orderNo, QString(), moneyLink);
            s.partnerAmount(db, partner, PartnerFigure::Balance, positive, amount);
            return;
        }
        if (!red && account.isEmpty())
            RefusePosting(PostingT("结款时，请选择结算帐户！"));
        const QString p = DrawGeneratedNumber(c, moneyTable);
        const QString memo = QString::fromUtf8(s.expenseMemo[red ? 1 : 0])
                             + (red && s.expenseMemoNamesSource ? c.sourceNo : c.orderNo)
                             + QString::fromUtf8(theirs ? s.advancedByThem : s.advancedByUs);
        s.insertMoney(c.session, c.header, p, positive, PayKind::Payable, memo);
        s.insertMoneyLine(c.session, c.header, p, positive, memo, c.orderNo, GeneratedSource::Expense);
        // Paid as the money line says: the other advance is negative.
        SetPaidAmount(db, table, c.orderNo, positive, amount);
        UpdateAccountAmount(db, account, accountAdd, amount);
        SetBillField(db, table, c.orderNo, p, moneyLink);
        if (red)
            SetHasRed(db, moneyTable, oldMoney);
    };
    return steps;
}
