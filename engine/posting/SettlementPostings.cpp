#include "SettlementPostings.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"
#include "posting/PostingHelpers.h"

#include <QSqlQuery>

namespace {

// What differs between paying suppliers and collecting from customers.
struct SettleSideInfo {
    const char* lineTable;       // the settlement's lines
    const char* partnerField;    // header column of the partner
    const char* goodsModule;     // kind of SettledTable::Goods
    const char* expenseModule;   // kind of SettledTable::Expense
    const char* goodsTable;
    const char* expenseTable;
    const char* kindCaption;     // "付款类型" / "收款类型"
    const char* totalText;       // the amount differs from the lines
    const char* closedText;      // a line names a document the picker would not offer
    const char* typeText;        // a line names a document of neither type
    bool moneyIn;                // the settlement account receives the money
    void (*partnerAmount)(const QSqlDatabase&, const QString&, PartnerFigure, bool, const Decimal&);
    void (*postLines)(const QSqlDatabase&, DataSet&, bool);
};

const SettleSideInfo& SettleInfo(SettlementSide side)
{
    static const SettleSideInfo supplier{"JHPayDetail", "SupplierNo", "frmCKJHOrder", "frmJHExpense", "CKJHCheck",
                                         "JHExpense", "付款类型", "付款金额必须与付款明细的总金额相等！",
                                         "未审核或已冲红，不能付款", "不是采购入库单或采购费用单，不能付款",
                                         false, &UpdateSupplierAmount, &PostPayLines};
    static const SettleSideInfo customer{"XSReceiveDetail", "ClientNo", "frmCKXSOrder", "frmXSExpense", "CKXSCheck",
                                         "XSExpense", "收款类型", "收款金额必须与收款明细的总金额相等！",
                                         "未审核或已冲红，不能收款", "不是销售出库单或销售费用单，不能收款",
                                         true, &UpdateClientAmount, &PostReceiveLines};
    return side == SettlementSide::Supplier ? supplier : customer;
}

QString SettleDocumentText(const QString& orderNo, const char* what)
{
    return PostingT("单据") + QStringLiteral("《") + orderNo + QStringLiteral("》") + PostingT(what) + QStringLiteral("！");
}

// Kinds that write off the documents their lines name.
bool WritesOff(int payType)
{
    return payType == int(PayKind::Payable) || payType == int(PayKind::AdvanceAgainstPayable);
}

bool IsSettledTable(int tableType)
{
    return tableType == int(SettledTable::Goods) || tableType == int(SettledTable::Expense);
}

// The first line (by SerialNo) of the settlement whose written-off document matches
// the condition on g (a goods document) / e (an expense); empty when none.
QString SettleFirstLineWhere(const QSqlDatabase& db, const SettleSideInfo& s, const QString& orderNo,
                             const QString& condition)
{
    const QVariant v = ScalarQuery(db,
                                   QStringLiteral("select d.PayOrderNo from %1 d "
                                                  "left join %2 g on d.TableType = ? and g.OrderNo = d.PayOrderNo "
                                                  "left join %3 e on d.TableType = ? and e.OrderNo = d.PayOrderNo "
                                                  "where d.OrderNo = ? and coalesce(d.PayOrderNo, '') <> '' and (%4) "
                                                  "order by d.SerialNo limit 1")
                                       .arg(DocumentTableIdent(QLatin1String(s.lineTable)),
                                            DocumentTableIdent(QLatin1String(s.goodsTable)),
                                            DocumentTableIdent(QLatin1String(s.expenseTable)), condition),
                                   {int(SettledTable::Goods), int(SettledTable::Expense), orderNo});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

QString SettlementTotalRefusal(SettlementSide side, int payType, const Decimal& amount,
                               const QVector<Decimal>& lineAmounts)
{
    if (!WritesOff(payType))
        return {};
    Decimal sum;
    for (const Decimal& a : lineAmounts)
        sum += a.round(2);
    if (amount.round(2) != sum)
        return PostingT(SettleInfo(side).totalText);
    return {};
}

QString SettlementLineTypeRefusal(SettlementSide side, int tableType, const QString& payOrderNo)
{
    if (IsSettledTable(tableType))
        return {};
    return SettleDocumentText(payOrderNo, SettleInfo(side).typeText);
}

PostingSteps SettlementSteps(SettlementSide side)
{
    PostingSteps s;
    s.plan = [side](const PostingContext& c, LockPlan& plan) {
        const SettleSideInfo& info = SettleInfo(side);
        if (!WritesOff(c.text(QStringLiteral("PayType")).toInt()))
            return;
        // The written-off documents, locked in one order: two settlements of the same
        // documents take turns and each sees what the other wrote off.
        for (int r = 0; c.lines.isActive() && r < c.lines.recordCount(); ++r) {
            const QString no = LineText(c.lines, r, "PayOrderNo");
            const int type = LineText(c.lines, r, "TableType").toInt();
            if (!no.isEmpty() && IsSettledTable(type))
                plan.headers.append({FindDocumentKind(QLatin1String(
                                         type == int(SettledTable::Goods) ? info.goodsModule : info.expenseModule)),
                                     no});
        }
    };
    s.post = [side](PostingContext& c) {
        const SettleSideInfo& info = SettleInfo(side);
        const QSqlDatabase db = c.db();
        const int payType = c.text(QStringLiteral("PayType")).toInt();
        const QString partner = c.text(QLatin1String(info.partnerField));
        const QString account = c.text(QStringLiteral("RePayType"));
        const Decimal amount = c.number(QStringLiteral("Amount"));
        const bool add = c.add();
        if (payType < int(PayKind::Payable) || payType > int(PayKind::Direct))
            RefusePosting(QStringLiteral("【") + PostingT(info.kindCaption) + QStringLiteral("】") + PostingT("不能为空")
                         + QStringLiteral("！"));
        const PayKind kind = PayKind(payType);
        const bool settles = WritesOff(payType);
        Decimal adjust;
        if (settles) {
            QVector<Decimal> lineAmounts;
            for (int r = 0; c.lines.isActive() && r < c.lines.recordCount(); ++r) {
                const QString no = LineText(c.lines, r, "PayOrderNo");
                if (no.isEmpty())
                    continue;
                // Before anything is posted: a line must name a table it can write off.
                const QString type = SettlementLineTypeRefusal(side, LineText(c.lines, r, "TableType").toInt(), no);
                if (!type.isEmpty())
                    RefusePosting(type);
                lineAmounts << LineDecimal(c.lines, r, "Amount");
                adjust += LineDecimal(c.lines, r, "Adjust");
            }
            if (c.action == PostingAction::Audit) {
                if (lineAmounts.isEmpty())
                    RefusePosting(PostingT("单据明细不能为空！"));
                const QString total = SettlementTotalRefusal(side, payType, amount, lineAmounts);
                if (!total.isEmpty())
                    RefusePosting(total);
            }
        }
        const bool movesAccount = kind == PayKind::Payable || kind == PayKind::Advance || kind == PayKind::Direct;
        if (c.action == PostingAction::Audit && movesAccount && account.isEmpty())
            RefusePosting(QStringLiteral("【") + PostingT("结算帐户") + QStringLiteral("】") + PostingT("不能为空") + QStringLiteral("！"));

        if (settles) {
            if (c.action == PostingAction::Audit) {
                // Only what the picker offers: audited, neither a red copy nor reversed.
                const QString closed = SettleFirstLineWhere(
                    db, info, c.orderNo,
                    QStringLiteral("coalesce(g.CheckFlag, e.CheckFlag, 0) <> 1 or coalesce(g.RedFlag, e.RedFlag, 0) = 1 "
                                   "or coalesce(g.HasRed, e.HasRed, 0) = 1"));
                if (!closed.isEmpty())
                    RefusePosting(SettleDocumentText(closed, info.closedText));
            }
            info.postLines(db, c.lines, add);
            if (c.action == PostingAction::Audit) {
                // Never more than a document asks: checked after every line of this
                // settlement is booked, under the documents' locks.
                const QString over = SettleFirstLineWhere(
                    db, info, c.orderNo,
                    QStringLiteral("abs(coalesce(coalesce(g.PayAmount, e.PayAmount), 0) "
                                   "+ coalesce(coalesce(g.AdjustAmount, e.AdjustAmount), 0)) "
                                   "> abs(coalesce(coalesce(g.Amount, e.Amount), 0))"));
                if (!over.isEmpty())
                    RefusePosting(SettleDocumentText(over, "结算金额超过未结金额"));
            }
        }
        // The account moves in the money's direction: into it for a receipt, out of it
        // for a payment.
        const bool accountAdd = info.moneyIn ? add : !add;
        using F = PartnerFigure;
        switch (kind) {
        case PayKind::Payable:   // against the partner's balance; what is adjusted moves no money
            info.partnerAmount(db, partner, F::Balance, !add, amount);
            UpdateAccountAmount(db, account, accountAdd, amount - adjust);
            break;
        case PayKind::Advance:
            info.partnerAmount(db, partner, F::Advance, add, amount);
            UpdateAccountAmount(db, account, accountAdd, amount);
            break;
        case PayKind::AdvanceAgainstPayable:
            info.partnerAmount(db, partner, F::Balance, !add, amount);
            info.partnerAmount(db, partner, F::Advance, !add, amount);
            break;
        case PayKind::PayableToAdvance:
            info.partnerAmount(db, partner, F::Advance, add, amount);
            info.partnerAmount(db, partner, F::Balance, add, amount);
            break;
        case PayKind::Direct:   // without documents
            info.partnerAmount(db, partner, F::Balance, !add, amount);
            UpdateAccountAmount(db, account, accountAdd, amount);
            break;
        }
    };
    return s;
}

PostingSteps CustomerReceiptSteps()
{
    return SettlementSteps(SettlementSide::Customer);
}
