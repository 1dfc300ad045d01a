#include "StockPostings.h"

#include "DbError.h"
#include "Language.h"
#include "SqlUtil.h"
#include "posting/HeaderTotals.h"
#include "posting/PostingHelpers.h"

#include <QSqlQuery>

namespace {

QVariant StkHeaderValue(const DataSet& header, const char* field)
{
    const int i = header.fieldIndex(QLatin1String(field));
    return i < 0 || header.isEmpty() ? QVariant() : header.valueAt(0, i);
}

// A line that names a goods: what the postings and the checks count.
bool StkIsGoodsLine(const DataSet& lines, int recNo)
{
    if (lines.hasField(QStringLiteral("GoodsNo")))
        return !LineText(lines, recNo, "GoodsNo").isEmpty();
    return !LineText(lines, recNo, "GoodsCode").isEmpty();
}

int StkGoodsLineCount(const DataSet& lines)
{
    if (!lines.isActive())
        return 0;
    int n = 0;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (StkIsGoodsLine(lines, r))
            ++n;
    return n;
}

int StkNegInFlag(const Session& session)
{
    return session.options.minusStorage ? 0 : 1;
}

// The header's store, or the refusal of a document that names none (a stock row
// must name its store).
QString StkRequiredStore(const PostingContext& c, const char* field, const char* caption)
{
    const QString store = c.text(QString::fromLatin1(field));
    if (store.isEmpty())
        throw PostingRefusal{PostingEmptyText(caption)};
    return store;
}

// Every goods line into or out of the store named by the header column: a refused
// move, while negative stock is not allowed, stops the posting naming the goods and
// the stock it has, in the words a delivery's refusal uses (a clerk short of stock
// reads no system failure).
void StkPostTransferLines(PostingContext& c, int inOutFlag, const QString& store)
{
    const int neg = StkNegInFlag(c.session);
    for (int r = 0; r < c.lines.recordCount(); ++r) {
        if (!StkIsGoodsLine(c.lines, r))
            continue;
        const QString goods = LineText(c.lines, r, "GoodsNo");
        Decimal stock;
        if (MoveStock(c.db(), goods, store, LineDecimal(c.lines, r, "Quantity"), neg, inOutFlag, stock) == 1
            && !c.session.options.minusStorage)
            throw NegativeStockError(c.db(), goods, stock);
    }
}

// The assembled goods of an assembly or dismantling in its own stock row.
void StkPlanHeaderGoods(const PostingContext& c, LockPlan& plan)
{
    const QString goods = c.text(QStringLiteral("GoodsNo"));
    const QString store = c.text(QStringLiteral("StoreNo"));
    if (!goods.isEmpty() && !store.isEmpty())
        plan.stock << StockKey(goods, store);
}

// Adds each line's quantity (negated when !add) to the store's loss total.
void StkUpdateLoseQty(const QSqlDatabase& db, const QString& storeNo, const DataSet& lines, bool add)
{
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (!StkIsGoodsLine(lines, r))
            continue;
        const Decimal q = LineDecimal(lines, r, "Quantity");
        ExecStatement(db, QStringLiteral("select P_AddLoseQty(?, ?, cast(? as numeric))"),
                      {LineText(lines, r, "GoodsNo"), storeNo, (add ? q : -q).toString()});
    }
}

void StkPutText(DataSet& lines, const char* field, const QVariant& value)
{
    const int i = lines.fieldIndex(QLatin1String(field));
    if (i >= 0)
        lines.setValue(i, value);
}

// Quantity changed: the unit quantity and the cost value follow.
void StkLineQuantity(DataSet& lines, const Decimal& quantity)
{
    PutLineValue(lines, "Quantity", quantity);
    const Decimal q = Decimal::fromVariant(lines.value(QStringLiteral("Quantity")));
    if (lines.hasField(QStringLiteral("UnitQuantity"))) {
        const QVariant rate = lines.hasField(QStringLiteral("UnitRate")) ? lines.value(QStringLiteral("UnitRate")) : QVariant();
        const Decimal r = rate.isNull() ? Decimal(1) : Decimal::fromVariant(rate);
        PutLineValue(lines, "UnitQuantity", q * (r.isZero() ? Decimal(1) : r));
    }
    if (lines.hasField(QStringLiteral("CKPrice"))) {
        const QVariant price = lines.value(QStringLiteral("CKPrice"));
        PutLineValue(lines, "CKAmount", q * (price.isNull() ? Decimal() : Decimal::fromVariant(price)));
    }
}

} // namespace

// ---- postings

PostingSteps OpeningStockSteps()
{
    PostingSteps s;
    s.post = [](PostingContext& c) {
        const QString store = StkRequiredStore(c, "StoreNo", "仓库");
        // The audit and the red copy value the stock at each line's cost; taking it
        // out again leaves the averaging alone (the posting frame gives the cost back).
        PostStockLines(c, c.lines, store, c.stockFlag(StockMove::In), c.action != PostingAction::UnAudit, true);
    };
    return s;
}

PostingSteps TransferSteps()
{
    PostingSteps s;
    s.plan = [](const PostingContext& c, LockPlan& plan) {
        const QString in = c.text(QStringLiteral("InStoreNo"));
        const QString out = c.text(QStringLiteral("OutStoreNo"));
        for (int r = 0; r < c.lines.recordCount(); ++r) {
            if (!StkIsGoodsLine(c.lines, r))
                continue;
            const QString goods = LineText(c.lines, r, "GoodsNo");
            for (const QString& store : {in, out})
                if (!store.isEmpty())
                    plan.stock << StockKey(goods, store);
        }
    };
    s.post = [](PostingContext& c) {
        const QString in = StkRequiredStore(c, "InStoreNo", "调入仓库");
        const QString out = StkRequiredStore(c, "OutStoreNo", "调出仓库");
        if (in == out)
            throw PostingRefusal{PostingT("调出仓库与调入仓库不能相同！")};
        // In-store first, then out-store, whatever the action: the un-audit takes
        // the goods out of the in-store and back into the out-store.
        StkPostTransferLines(c, c.stockFlag(StockMove::In), in);
        StkPostTransferLines(c, c.stockFlag(StockMove::Out), out);
    };
    return s;
}

PostingSteps OtherInOutSteps()
{
    PostingSteps s;
    s.post = [](PostingContext& c) {
        const QVariant flag = StkHeaderValue(c.header, "InOutFlag");
        if (flag.isNull())
            return;
        const int f = int(Decimal::fromVariant(flag).toLongLong());
        if (f != 0 && f != 1)
            return;   // no direction: only the stamp
        const QString store = StkRequiredStore(c, "StoreNo", "仓库");
        PostStockLines(c, c.lines, store, c.stockFlag(f == 0 ? StockMove::In : StockMove::Out), false);
    };
    return s;
}

PostingSteps AssemblySteps()
{
    PostingSteps s;
    s.plan = StkPlanHeaderGoods;
    s.post = [](PostingContext& c) {
        const QString store = StkRequiredStore(c, "StoreNo", "组装仓库");
        const QString goods = c.text(QStringLiteral("GoodsNo"));
        const Decimal quantity = c.number(QStringLiteral("Quantity"));
        const int flag = c.stockFlag(StockMove::In);
        if (!goods.isEmpty()) {
            UpdateGoodsCost(c.db(), goods, flag, c.number(QStringLiteral("CKPrice")), quantity);
            // The assembled goods follow the negative-stock option like every line:
            // an un-audit after the goods were sold must not take the stock below 0.
            Decimal stock;
            if (MoveStock(c.db(), goods, store, quantity, StkNegInFlag(c.session), flag, stock) == 1
                && !c.session.options.minusStorage)
                throw NegativeStockError(c.db(), goods, stock);
        }
        PostStockLines(c, c.lines, store, c.stockFlag(StockMove::Out), false);
    };
    return s;
}

PostingSteps DismantlingSteps()
{
    PostingSteps s;
    s.plan = StkPlanHeaderGoods;
    s.post = [](PostingContext& c) {
        const QString store = StkRequiredStore(c, "StoreNo", "拆卸仓库");
        const QString goods = c.text(QStringLiteral("GoodsNo"));
        if (!goods.isEmpty()) {
            Decimal stock;
            if (MoveStock(c.db(), goods, store, c.number(QStringLiteral("Quantity")), StkNegInFlag(c.session),
                          c.stockFlag(StockMove::Out), stock)
                    == 1
                && !c.session.options.minusStorage)
                throw NegativeStockError(c.db(), goods, stock);
        }
        // No cost changes: the components come back at the cost they have.
        PostStockLines(c, c.lines, store, c.stockFlag(StockMove::In), false);
    };
    return s;
}

PostingSteps LossSteps()
{
    PostingSteps s;
    s.post = [](PostingContext& c) {
        const QString store = StkRequiredStore(c, "StoreNo", "仓库");
        PostStockLines(c, c.lines, store, c.stockFlag(StockMove::Out), false);
        // The red copy's negated quantities lower the total as the un-audit does.
        StkUpdateLoseQty(c.db(), store, c.lines, c.add());
    };
    return s;
}

// ---- checks before saving

namespace {

// Every stock document: a date first, the kind's own header checks, then at least one
// line with a goods.
template <typename HeaderChecks>
QString StockRefusal(const DataSet& header, const DataSet& lines, HeaderChecks headerChecks)
{
    if (StkHeaderValue(header, "OrderDate").isNull() || HeaderText(header, "OrderDate").isEmpty())
        return PostingT("开单日期不能为空！");
    if (const QString refusal = headerChecks(); !refusal.isEmpty())
        return refusal;
    if (StkGoodsLineCount(lines) == 0)
        return PostingT("单据明细不能为空！");
    return {};
}

QString ProductRefusal(const DataSet& header, const DataSet& lines, bool assembly)
{
    return StockRefusal(header, lines, [&]() -> QString {
        if (HeaderText(header, "StoreNo").isEmpty())
            return PostingEmptyText(assembly ? "组装仓库" : "拆卸仓库");
        if (HeaderText(header, "GoodsNo").isEmpty())
            return PostingEmptyText(assembly ? "组装商品" : "拆卸商品");
        const QVariant q = StkHeaderValue(header, "Quantity");
        if (q.isNull())
            return PostingEmptyText(assembly ? "组装数量" : "拆卸数量");
        if (Decimal::fromVariant(q).isZero())
            return ProductQuantityHint(Decimal());
        return {};
    });
}

} // namespace

QString DatedStockRefusal(const DataSet& header, const DataSet& lines)
{
    return StockRefusal(header, lines, [] { return QString(); });
}

QString StoreStockRefusal(const DataSet& header, const DataSet& lines)
{
    // A stock row names its store, so a loss needs one as much as an opening stock.
    return StockRefusal(header, lines, [&]() -> QString {
        return HeaderText(header, "StoreNo").isEmpty() ? PostingEmptyText("仓库") : QString();
    });
}

QString TransferRefusal(const DataSet& header, const DataSet& lines)
{
    return StockRefusal(header, lines, [&]() -> QString {
        const QString out = HeaderText(header, "OutStoreNo");
        const QString in = HeaderText(header, "InStoreNo");
        if (out.isEmpty())
            return PostingEmptyText("调出仓库");
        if (in.isEmpty())
            return PostingEmptyText("调入仓库");
        if (in == out)
            return PostingT("调出仓库与调入仓库不能相同！");
        return {};
    });
}

QString OtherInOutRefusal(const DataSet& header, const DataSet& lines)
{
    return StockRefusal(header, lines, [&]() -> QString {
        const QVariant flag = StkHeaderValue(header, "InOutFlag");
        if (flag.isNull() || (Decimal::fromVariant(flag) != Decimal(0) && Decimal::fromVariant(flag) != Decimal(1)))
            return PostingEmptyText("出入库类型");
        if (HeaderText(header, "InOutTypeNo").isEmpty())
            return PostingEmptyText("收发货类型");
        if (HeaderText(header, "StoreNo").isEmpty())
            return PostingEmptyText("仓库");
        return {};
    });
}

QString AssemblyRefusal(const DataSet& header, const DataSet& lines)
{
    return ProductRefusal(header, lines, true);
}

QString DismantlingRefusal(const DataSet& header, const DataSet& lines)
{
    return ProductRefusal(header, lines, false);
}

QVector<InOutType> InOutTypes(const QSqlDatabase& db, int inOutFlag)
{
    QVector<InOutType> types;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select STInOutTypeNo, Name from JBSTInOutType where InOutFlag = ? "
                                           "order by STInOutTypeNo"),
                            {inOutFlag});
    while (q.next())
        types.append({q.value(0).toString(), TranslateText(q.value(1).toString())});
    return types;
}

// ---- assembly and dismantling

void FillComponents(const QSqlDatabase& db, const QString& goodsNo, const QString& storeNo, const Decimal& quantity,
                    DataSet& lines)
{
    if (storeNo.trimmed().isEmpty())
        return;   // the window asks for the store first; the lines stay as they are
    FillComponents(db, goodsNo, quantity, lines);
}

void FillComponents(const QSqlDatabase& db, const QString& goodsNo, const Decimal& quantity, DataSet& lines)
{
    if (goodsNo.trimmed().isEmpty())
        return;
    lines.checkBrowseMode();
    lines.disableControls();
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRecord();
    }
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select a.CGoodsNo, a.Quantity, b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model, "
                                           "b.BarCode, b.CostPrice from JBGoodsCombine a join JBGoods b on b.GoodsNo = a.CGoodsNo "
                                           "where a.GoodsNo = ? order by b.GoodsCode, a.CGoodsNo"),
                            {goodsNo});
    int serial = 0;
    while (q.next()) {
        lines.append();
        StkPutText(lines, "SerialNo", ++serial);
        StkPutText(lines, "GoodsNo", q.value(0));
        StkPutText(lines, "GoodsCode", q.value(2));
        StkPutText(lines, "GoodsName", q.value(3));
        StkPutText(lines, "BaseUnit", q.value(4));
        StkPutText(lines, "Unit", q.value(4));
        StkPutText(lines, "Model", q.value(5));
        StkPutText(lines, "BarCode", q.value(6));
        PutLineValue(lines, "UnitRate", Decimal(1));
        PutLineValue(lines, "CKPrice", q.value(7).isNull() ? Decimal() : Decimal::fromVariant(q.value(7)));
        const Decimal perUnit = q.value(1).isNull() ? Decimal() : Decimal::fromVariant(q.value(1));
        StkLineQuantity(lines, perUnit * quantity);
        if (lines.hasField(QStringLiteral("MixUnit")))
            StkPutText(lines, "MixUnit",
                       Decimal::fromVariant(lines.value(QStringLiteral("Quantity"))).normalized().toNormalizedString()
                           + q.value(4).toString());
        lines.post();
    }
    if (!lines.isEmpty())
        lines.first();
    lines.enableControls();
}

void ScaleComponents(DataSet& lines, const Decimal& oldQuantity, const Decimal& newQuantity)
{
    if (!lines.isActive())
        return;
    lines.checkBrowseMode();
    lines.disableControls();
    const Bookmark here = lines.isEmpty() ? 0 : lines.bookmark();
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (!StkIsGoodsLine(lines, r))
            continue;
        lines.setRecNo(r);
        const Decimal q = LineDecimal(lines, r, "Quantity");
        lines.edit();
        // From 0 there is nothing to scale by: the quantities stay, their values
        // are recomputed.
        StkLineQuantity(lines, oldQuantity.isZero() ? q : (q * newQuantity).divide(oldQuantity, Decimal::MaxScale));
        lines.post();
    }
    if (here != 0)
        lines.gotoBookmark(here);
    lines.enableControls();
}

Decimal AssemblyCostPrice(const DataSet& lines, const Decimal& quantity)
{
    if (quantity.isZero())
        return {};
    Decimal sum;
    if (lines.isActive())
        for (int r = 0; r < lines.recordCount(); ++r)
            if (StkIsGoodsLine(lines, r))
                sum += LineDecimal(lines, r, "CKAmount");
    return ProductCostPrice(sum, quantity);
}

QString ProductStoreHint(const DocumentKind& kind, const QString& storeNo)
{
    if (!storeNo.trimmed().isEmpty())
        return {};
    return PostingT("请选择") + QStringLiteral("【") + PostingT(kind.dismantling ? "拆卸仓库" : "组装仓库")
           + QStringLiteral("】");
}

QString ProductQuantityHint(const Decimal& quantity)
{
    if (!quantity.isZero())
        return {};
    return QStringLiteral("【") + PostingT("成品数量") + QStringLiteral("】") + PostingT("不能为0");
}
