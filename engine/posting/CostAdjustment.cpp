/*
 * Sets the cost price of goods from a document's lines, and keeps the price fields of a line in
 * step while it is edited. The posting steps first plan locks on the goods named and their stock
 * rows, then write the costs through ApplyCostLines. Both skip lines without a goods number and
 * trim it the same way, so the goods written are those planned.
 */
#include "CostAdjustment.h"

#include "Decimal.h"
#include "Language.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/PostingHelpers.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

QString CostAdjGoods(const DataSet& lines, int recNo, int goodsField)
{
    return goodsField < 0 ? QString() : lines.valueAt(recNo, goodsField).toString().trimmed();
}

// Reads from the current record, unlike CostAdjGoods, which takes a record number; a missing field
// or a null counts as zero.
Decimal CostAdjNumber(const DataSet& lines, const char* field)
{
    const int i = lines.fieldIndex(QLatin1String(field));
    if (i < 0)
        return {};
    const QVariant v = lines.value(i);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// The goods the lines name, each once.
QStringList CostAdjLineGoods(const DataSet& lines)
{
    QStringList goods;
    if (!lines.isActive())
        return goods;
    const int g = lines.fieldIndex(QStringLiteral("GoodsNo"));
    for (int r = 0; r < lines.recordCount(); ++r)
        if (const QString no = CostAdjGoods(lines, r, g); !no.isEmpty())
            goods << no;
    goods.removeDuplicates();
    return goods;
}

} // namespace

void ApplyCostLines(const QSqlDatabase& db, const DataSet& lines, bool audit)
{
    if (!lines.isActive())
        return;
    const int goodsField = lines.fieldIndex(QStringLiteral("GoodsNo"));
    // Undoing an audit writes back the old price stored on the line, not a cost read from the
    // database.
    const int priceField = lines.fieldIndex(audit ? QStringLiteral("CkNPrice") : QStringLiteral("CKOPrice"));
    // Lines are written in record order, so where a goods stands on two lines the later price
    // remains.
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString goods = CostAdjGoods(lines, r, goodsField);
        if (goods.isEmpty())
            continue;
        const QVariant v = priceField < 0 ? QVariant() : lines.valueAt(r, priceField);
        const QString price = (v.isNull() ? Decimal() : Decimal::fromVariant(v)).toString();
        // The cost belongs to the goods, so its rows in every store take it; quantities stay and
        // Amount is revalued, 5 pieces at 12 giving 60.
        ExecStatement(db,
                      QStringLiteral("update CKCurrStore set CostPrice = cast(? as numeric), "
                                     "Amount = Quantity * cast(? as numeric) where GoodsNo = ?"),
                      {price, price, goods});
        ExecStatement(db, QStringLiteral("update JBGoods set CostPrice = cast(? as numeric) where GoodsNo = ?"), {price, goods});
    }
}

PostingSteps CostAdjustmentSteps()
{
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        const QStringList goods = CostAdjLineGoods(c.lines);
        if (goods.isEmpty())
            return;
        // The goods themselves (one without stock rows has only its goods row), and
        // every stock row they have now: a row another posting adds meanwhile is
        // added under the goods lock, so it is committed before ours is granted.
        plan.goods << goods;
        QSqlQuery q = ExecQuery(c.db(),
                                QStringLiteral("select GoodsNo, StoreNo from CKCurrStore "
                                               "where GoodsNo = any(cast(? as varchar[])) order by GoodsNo, StoreNo"),
                                {TextArrayLiteral(goods)});
        while (q.next())
            plan.stock << StockKey(q.value(0).toString(), q.value(1).toString());
    };
    s.post = [](PostingContext& c) {
        // Refused before the first update, so this step has written nothing when it throws.
        if (c.action == PostingAction::Red)
            throw PostingRefusal{TranslateText(QStringLiteral("成本调价单不能冲红！"))};
        ApplyCostLines(c.db(), c.lines, c.action == PostingAction::Audit);
    };
    return s;
}

// Price is the difference between new and old cost. With CKOPrice 10 and Quantity 5, entering
// Price 2 gives CkNPrice 12 and Amount 10; entering CkNPrice 9 gives Price -1 and Amount -5. Other
// fields return false and change nothing.
bool CostLineChanged(DataSet& lines, const QString& field)
{
    const bool price = field.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0;
    const bool newPrice = field.compare(QLatin1String("CkNPrice"), Qt::CaseInsensitive) == 0;
    if (!price && !newPrice)
        return false;
    const Decimal old = CostAdjNumber(lines, "CKOPrice");
    if (price)
        PutLineValue(lines, "CkNPrice", old + CostAdjNumber(lines, "Price"));
    else
        PutLineValue(lines, "Price", CostAdjNumber(lines, "CkNPrice") - old);
    // Must come after the branch above, since it reads the Price just written there.
    PutLineValue(lines, "Amount", CostAdjNumber(lines, "Quantity") * CostAdjNumber(lines, "Price"));
    return true;
}
