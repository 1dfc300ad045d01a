#include "AuditLines.h"

#include <QAtomicInt>
#include <QSet>

namespace {

QAtomicInt throughFunction{0};

// The lines, each with its number in line order and its move signed ($7: out).
constexpr const char* kLinesWithPrice = R"(with recursive l as materialized (
    select t.g, t.s, t.i, t.p as price, coalesce(t.p, 0) as p,
           case when coalesce(cast($7 as integer), 0) = 1 then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
      from unnest(cast($1 as varchar[]), cast($2 as varchar[]), cast($3 as numeric[]), cast($4 as numeric[]))
           with ordinality as t(g, s, q, p, i)
), )";

constexpr const char* kLinesWithoutPrice = R"(with recursive l as materialized (
    select t.g, t.s, t.i,
           case when coalesce(cast($7 as integer), 0) = 1 then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
      from unnest(cast($1 as varchar[]), cast($2 as varchar[]), cast($3 as numeric[])) with ordinality as t(g, s, q, i)
), )";

// fit: the lines can be posted here (every goods and store named, quantities at the
// stock's four places, the document not yet in the trail); %1 adds a condition.
constexpr const char* kFitWithTrail = R"(ok as materialized (
    select coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false)
           and (cast($11 as varchar) is null
                or not exists (select 1 from CKCostTrail t
                                where t.DocTable = lower(cast($11 as varchar)) and t.OrderNo = cast($12 as varchar)))%1
           as fit
      from l
), )";

constexpr const char* kFitWithoutTrail = R"(ok as materialized (
    select coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false) as fit
      from l
), )";

// Every goods read once: its cost, its stock over all stores before the posting, its
// latest posting in the chain.
constexpr const char* kGoods = R"(o as materialized (
    select j.GoodsNo as g, j.CostPrice as before, s.total, k.Seq, k.CostAfter
      from JBGoods j
     cross join lateral (select coalesce(sum(c.Quantity), 0) as total
                           from CKCurrStore c where c.GoodsNo = j.GoodsNo) s
      left join lateral (select t.Seq, t.CostAfter from CKCostTrail t
                          where t.GoodsNo = j.GoodsNo and cast($11 as varchar) is not null
                          order by t.Seq desc limit 1) k on true
     where j.GoodsNo = any(cast($1 as varchar[])) and (select ok.fit from ok)
), )";

// Per goods: the cost its line left, what the line moves, its price.
constexpr const char* kCostSingle = R"(b as materialized (
    select o.g, o.before, o.total, o.Seq, o.CostAfter,
           P_AveragedCost(round(o.total, 4), o.before, l.d, l.p) as cost, l.d, l.price
      from o join l on l.g = o.g
), )";

// A goods on several lines: its k-th line meets the stock before the posting plus the
// goods' lines before it, at the stock's four places; its cost is averaged line after
// line. Per goods: the cost its lines left, how often it moved, what its lines move,
// its last line's price. A cost that moved and came back (redo) goes back into the
// goods' stock rows, as the line by line way wrote each cost into them.
constexpr const char* kCostRepeated = R"(n as materialized (
    select l.g, l.p, l.d, row_number() over w as k,
           round(o.total + coalesce(sum(l.d) over (w rows between unbounded preceding and 1 preceding), 0), 4)
               as total
      from l join o on o.g = l.g
    window w as (partition by l.g collate "C" order by l.i)
), steps (g, k, cost, changes) as (
    select o.g::varchar, 0::bigint, o.before::numeric, 0 from o
    union all
    select steps.g, steps.k + 1, x.cost,
           steps.changes + case when x.cost is distinct from steps.cost then 1 else 0 end
      from steps join n on n.g = steps.g and n.k = steps.k + 1
     cross join lateral (select P_AveragedCost(n.total, steps.cost, n.d, n.p) as cost) x
), b as materialized (
    select o.g, o.before, o.total, o.Seq, o.CostAfter, f.cost, f.changes, per.d, per.price
      from o
      join (select distinct on (steps.g) steps.g, steps.cost, steps.changes
              from steps order by steps.g, steps.k desc) f on f.g = o.g
      join (select l.g, sum(l.d) as d, (array_agg(l.price order by l.i desc))[1] as price
              from l group by l.g) per on per.g = o.g
), redo as materialized (
    select b.g, b.before from b where b.changes > 1 and b.cost is not distinct from b.before
), )";

// The goods' cost, and with a buying date ($9, $10) their last buying date and price.
constexpr const char* kGoodsUpdate = R"(goods as (
    update JBGoods g set CostPrice = b.cost,
           LastBuyDate = case when coalesce(cast($9 as boolean), false) then cast($10 as timestamp) else g.LastBuyDate end,
           LastBuyPrice = case when coalesce(cast($9 as boolean), false) then b.price else g.LastBuyPrice end
      from b
     where g.GoodsNo = b.g and (coalesce(cast($9 as boolean), false) or g.CostPrice is distinct from b.cost)
), )";

// Each goods and store's stock row moved once by all its lines.
constexpr const char* kStock = R"(sk as (
    select l.g, l.s, sum(l.d) as d from l where (select ok.fit from ok) group by l.g, l.s
), stock as (
    update CKCurrStore c set Quantity = c.Quantity + sk.d
      from sk
     where c.GoodsNo = sk.g and c.StoreNo = sk.s
    returning sk.g, sk.s, c.Quantity - sk.d as found
), )";

// The same, the rows of a goods whose cost came back taking that cost: those the lines
// move in the same update, the goods' other rows in one of their own.
constexpr const char* kStockRedo = R"(sk as (
    select l.g, l.s, sum(l.d) as d from l where (select ok.fit from ok) group by l.g, l.s
), stock as (
    update CKCurrStore c set Quantity = c.Quantity + sk.d,
           CostPrice = case when exists (select 1 from redo x where x.g = sk.g)
                            then (select x.before from redo x where x.g = sk.g) else c.CostPrice end
      from sk
     where c.GoodsNo = sk.g and c.StoreNo = sk.s
    returning sk.g, sk.s, c.Quantity - sk.d as found
), restock as (
    update CKCurrStore c set CostPrice = x.before
      from redo x
     where c.GoodsNo = x.g and c.CostPrice is distinct from x.before
       and not exists (select 1 from sk where sk.g = c.GoodsNo and sk.s = c.StoreNo)
), )";

// The chain of cost postings: a row per goods whose cost or stock moved, with the stock
// it left; a cost written outside the chain since its latest posting leaves the
// chain's costs-before unknown (the goods gathered first, so that the chain is read by
// its index and only for them, and not at all where there are none).
constexpr const char* kTrail = R"(trail as (
    insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
    select lower(cast($11 as varchar)), cast($12 as varchar), b.g, coalesce(b.Seq, 0) + 1, b.before, b.cost, 1,
           b.total + b.d
      from b
     where cast($11 as varchar) is not null and (b.cost is distinct from b.before or b.d <> 0)
), gone as materialized (
    select array(select b.g from b
                  where cast($11 as varchar) is not null
                    and (b.cost is distinct from b.before or b.d <> 0)
                    and b.Seq is not null and b.CostAfter is distinct from b.before) as a
), stale as (
    update CKCostTrail t set Known = 0
     where (select cardinality(gone.a) from gone) > 0
       and t.GoodsNo = any(cast((select gone.a from gone) as varchar[]))
       and t.Known = 1
), )";

// What each line leaves (the stock its row held before plus the lines of its goods and
// store up to it); the first line a stock-out takes below zero; the refusal, or the
// lines handed to P_PostAuditLines where they do not fit here.
constexpr const char* kEnd = R"(m as (
    select l.i, l.g, l.d,
           k.found + sum(l.d) over (partition by l.g collate "C", l.s collate "C" order by l.i) as after
      from l join stock k on k.g = l.g and k.s = l.s
), r as (
    select (select ok.fit from ok) as fit, (select count(*) from stock) as moved, (select count(*) from sk) as rows,
           (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1] as short,
           (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1] as found,
           (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1] as line
      from m
), slow as (
    select P_PostAuditLines(cast($1 as varchar[]), cast($2 as varchar[]), cast($3 as numeric[]), cast($4 as numeric[]),
                            cast($5 as boolean), cast($6 as integer), cast($7 as integer), cast($8 as boolean),
                            cast($9 as boolean), cast($10 as timestamp), cast($11 as varchar), cast($12 as varchar))
      from ok where not ok.fit
), lines as materialized (
    select case when not r.fit then (select count(*) from slow)
                when r.moved <> r.rows then P_AuditLinesRefused(true, null, null, null)
                when coalesce(cast($6 as integer), 0) = 1 and r.short is not null
                    then P_AuditLinesRefused(false, r.short, r.found, r.line)
                else 0 end as refused
      from r
)
)";

constexpr const char* kTail = "select refused from lines";

QString Build(AuditLinesForm form)
{
    QString sql;
    switch (form) {
    case AuditLinesForm::WithCost:
        sql = QLatin1String(kLinesWithPrice)
              + QString::fromLatin1(kFitWithTrail).arg(QStringLiteral("\n           and count(*) = count(distinct l.g collate \"C\")"))
              + QLatin1String(kGoods) + QLatin1String(kCostSingle) + QLatin1String(kGoodsUpdate) + QLatin1String(kStock)
              + QLatin1String(kTrail);
        break;
    case AuditLinesForm::WithCostRepeated:
        sql = QLatin1String(kLinesWithPrice) + QString::fromLatin1(kFitWithTrail).arg(QString())
              + QLatin1String(kGoods) + QLatin1String(kCostRepeated) + QLatin1String(kGoodsUpdate)
              + QLatin1String(kStockRedo) + QLatin1String(kTrail);
        break;
    case AuditLinesForm::WithoutCost:
        sql = QLatin1String(kLinesWithoutPrice) + QLatin1String(kFitWithoutTrail) + QLatin1String(kStock);
        break;
    }
    return sql + QLatin1String(kEnd) + QLatin1String(kTail);
}

const QString& Text(AuditLinesForm form)
{
    static const QString withCost = Build(AuditLinesForm::WithCost);
    static const QString repeated = Build(AuditLinesForm::WithCostRepeated);
    static const QString without = Build(AuditLinesForm::WithoutCost);
    switch (form) {
    case AuditLinesForm::WithCost:
        return withCost;
    case AuditLinesForm::WithCostRepeated:
        return repeated;
    case AuditLinesForm::WithoutCost:
        break;
    }
    return without;
}

} // namespace

QString AuditLinesSql(AuditLinesForm form)
{
    return Text(form);
}

AuditLinesForm AuditLinesFormOf(const QStringList& goods, bool withCost)
{
    if (!withCost)
        return AuditLinesForm::WithoutCost;
    QSet<QString> seen;
    seen.reserve(goods.size());
    for (const QString& g : goods) {
        if (seen.contains(g))
            return AuditLinesForm::WithCostRepeated;
        seen.insert(g);
    }
    return AuditLinesForm::WithCost;
}

SqlStatement AuditLinesThenBalance(const SqlStatement& lines, const SqlStatement& balance)
{
    const QString head = lines.sql.left(lines.sql.size() - qsizetype(qstrlen(kTail)));
    return {head + QStringLiteral(", balance as (")
                + NumberedPlaceholders(balance.sql, int(lines.values.size()) + 1)
                + QStringLiteral(" and (select count(*) from lines) >= 0 returning 1) select count(*) from balance"),
            lines.values + balance.values};
}

AuditLinesThroughFunction::AuditLinesThroughFunction()
{
    throughFunction.ref();
}

AuditLinesThroughFunction::~AuditLinesThroughFunction()
{
    throughFunction.deref();
}

bool AuditLinesThroughFunction::active()
{
    return throughFunction.loadRelaxed() > 0;
}
