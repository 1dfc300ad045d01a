#include "CostRecompute.h"

#include "ModuleMeta.h"
#include "Rights.h"
#include "SqlUtil.h"

namespace {

// A goods' cost: the signed values over the signed quantities of all its received lines
// (a document of InOutTypeNo 1 counts in, any other out), both summed into
// numeric(18,3) before dividing and the quotient rounded to the cost columns' scale; 0
// when the quantities cancel (compared after the cast, so a remainder that the cast
// drops never divides by zero), null when the goods has no such line.
const char* const kCostOfStockRows =
    "update CKCurrStore set CostPrice = ("
    "select case sum(case b.InOutTypeNo when 1 then coalesce(a.Quantity, 0) else -coalesce(a.Quantity, 0) end)::numeric(18,3)"
    " when 0 then 0"
    " else round(sum(case b.InOutTypeNo when 1 then coalesce(a.Amount, 0) else -coalesce(a.Amount, 0) end)::numeric(18,3)"
    " / sum(case b.InOutTypeNo when 1 then coalesce(a.Quantity, 0) else -coalesce(a.Quantity, 0) end)::numeric(18,3), 6)"
    " end"
    " from CKJHCheckDetail a left join CKJHCheck b on a.OrderNo = b.OrderNo"
    " where CKCurrStore.GoodsNo = a.GoodsNo and coalesce(a.Quantity, 0) <> 0)";

} // namespace

const QList<CostRecomputeStatement>& CostRecomputeStatements()
{
    static const QList<CostRecomputeStatement> statements = {
        {10, QString::fromLatin1(kCostOfStockRows)},
        {10, QStringLiteral("update CKCurrStore set Amount = coalesce(Quantity, 0) * coalesce(CostPrice, 0)")},
        // Every stock row of a goods holds the same cost by now; no stock row: null.
        {10, QStringLiteral("update JBGoods set CostPrice = (select distinct c.CostPrice from CKCurrStore c "
                            "where c.GoodsNo = JBGoods.GoodsNo)")},
        {10, QStringLiteral("update QTSaleOrderDetail set CKPrice = (select g.CostPrice from JBGoods g "
                            "where g.GoodsNo = QTSaleOrderDetail.GoodsNo)")},
        {10, QStringLiteral("update CKXSCheckDetail set CKPrice = (select g.CostPrice from JBGoods g "
                            "where g.GoodsNo = CKXSCheckDetail.GoodsNo)")},
        {10, QStringLiteral("update QTSaleOrderDetail set CKAmount = coalesce(CKPrice, 0) * Quantity")},
        {20, QStringLiteral("update CKXSCheckDetail set CKAmount = coalesce(CKPrice, 0) * Quantity")},
        {20, QStringLiteral("update CKXSCheck set CKAmount = (select sum(coalesce(d.CKAmount, 0)) from CKXSCheckDetail d "
                            "where d.OrderNo = CKXSCheck.OrderNo)")},
    };
    return statements;
}

QStringList CostRecomputeLockOrder()
{
    // Delivery headers first: a delivery's audit flips its header before it locks the
    // goods, and a sales order's audit writes the delivery it generates before its stock
    // lines. Then goods before stock rows, as every stock posting locks them. The lines
    // come last; their documents' headers or goods are taken by then.
    return {QStringLiteral("CKXSCheck"), QStringLiteral("JBGoods"), QStringLiteral("CKCurrStore"),
            QStringLiteral("CKXSCheckDetail"), QStringLiteral("QTSaleOrderDetail")};
}

CostRecomputeResult RecomputeCosts(const Session& session, const std::function<void(int)>& progress)
{
    RequireCurrentSet(session);
    if (!IsSystemUser(session.db, session.operatorCode))
        return CostRecomputeResult::NotPermitted;
    TransactionGuard tx(session.db);
    // Exclusive mode still lets readers read; every writer of these tables (and any
    // save whose lines name a goods) waits for the run, so the received lines it
    // reads stay as they were until it ends.
    for (const QString& table : CostRecomputeLockOrder())
        ExecPlain(session.db, QStringLiteral("lock table %1 in exclusive mode").arg(table));
    for (const CostRecomputeStatement& s : CostRecomputeStatements()) {
        ExecPlain(session.db, s.sql);
        if (progress)
            progress(s.progress);
    }
    tx.commit();
    return CostRecomputeResult::Done;
}
