-- Taking a document back takes out exactly the value it brought in: the reversal's
-- own averaging (its quantity at its own price) stands, and the cost before the
-- document is given back only where that averaging cannot stand for it: the
-- quantity left is zero (the averaging keeps whatever cost there was), or nothing
-- moved since the audit (the stock over all stores is what the audit left, so the
-- cost before is the averaging's result without its rounding, and it also mends a
-- return whose averaging kept the cost). When a sale or another movement changed
-- the quantity since, the cost before would value the stock left at a cost it never
-- had with that quantity: value would be lost or gained.
--
-- Each posting of the chain remembers the stock over all stores it left
-- (StockAfter). Rows kept before this column existed have none: they count as moved.
alter table CKCostTrail add column if not exists StockAfter numeric(18,6)
GO
create or replace function P_KeepCostTrail(
    DocTable varchar, OrderNo varchar, Goods varchar[], Stocks numeric[], Costs numeric[], KeepMoved boolean)
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    v_goods  varchar[];
    v_costs  numeric[];
    v_stale  varchar[];
    v_seqs   bigint[];
    n        integer;
begin
    select coalesce(array_agg(b.g order by b.g), '{}'), coalesce(array_agg(b.c order by b.g), '{}')
      into v_goods, v_costs
      from unnest(Goods, Stocks, Costs) as b(g, s, c)
      join JBGoods g on g.GoodsNo = b.g
     where g.CostPrice is distinct from b.c
        or (coalesce(KeepMoved, false)
            and coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = b.g), 0) <> coalesce(b.s, 0));
    -- The latest posting of each goods' chain, read once per goods.
    select coalesce(array_agg(k.g) filter (where l.Seq is not null and l.CostAfter is distinct from k.c), '{}'),
           coalesce(array_agg(coalesce(l.Seq, 0) + 1 order by k.g), '{}')
      into v_stale, v_seqs
      from unnest(v_goods, v_costs) as k(g, c)
      left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = k.g
                          order by t.Seq desc limit 1) l on true;
    if cardinality(v_stale) > 0 then
        update CKCostTrail t set Known = 0 where t.GoodsNo = any(v_stale) and t.Known = 1;
    end if;
    insert into CKCostTrail as t (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
        select lower(P_KeepCostTrail.DocTable), P_KeepCostTrail.OrderNo, k.g, k.q, k.c, g.CostPrice, 1,
               coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = k.g), 0)
          from unnest(v_goods, v_costs, v_seqs) as k(g, c, q) join JBGoods g on g.GoodsNo = k.g
        on conflict (DocTable, OrderNo, GoodsNo) do update
            set Seq = excluded.Seq, CostBefore = excluded.CostBefore,
                CostAfter = excluded.CostAfter, Known = 1, StockAfter = excluded.StockAfter;
    get diagnostics n = row_count;
    return n;
end $$
GO
-- After an un-audit or red reversal of the document, whose steps have averaged its
-- value out again: for each goods (parallel arrays: its stock over all stores and
-- its cost when the reversal began) the document is taken out of the goods' chain.
-- The latest posting of the chain gives its cost-before back where the quantity
-- left is zero or nothing moved since its audit; otherwise its averaging stands.
-- An earlier one leaves its averaging standing and hands its cost-before on to the
-- next posting; the postings after that one are taken back by averaging. Returns
-- the number of goods whose cost was given back.
create or replace function P_TakeCostTrail(
    DocTable varchar, OrderNo varchar, Goods varchar[], Stocks numeric[], Costs numeric[])
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    r        record;
    v_start  numeric;
    v_stock  numeric;
    v_now    numeric;
    v_listed boolean;
    v_latest record;
    v_next   record;
    n        integer := 0;
begin
    for r in
        delete from CKCostTrail t
         where t.DocTable = lower(P_TakeCostTrail.DocTable) and t.OrderNo = P_TakeCostTrail.OrderNo
        returning t.GoodsNo, t.Seq, t.CostBefore, t.CostAfter, t.Known, t.StockAfter
    loop
        v_listed := false;
        v_start := null;
        v_stock := null;
        select true, b.c, b.s into v_listed, v_start, v_stock
          from unnest(Goods, Costs, Stocks) as b(g, c, s) where b.g = r.GoodsNo limit 1;
        select l.Seq, l.CostAfter into v_latest
          from CKCostTrail l where l.GoodsNo = r.GoodsNo order by l.Seq desc limit 1;
        -- Written outside the chain since its latest posting: nothing of it is known.
        if not coalesce(v_listed, false)
           or v_start is distinct from (case when v_latest.Seq is null or v_latest.Seq < r.Seq then r.CostAfter
                                             else v_latest.CostAfter end) then
            update CKCostTrail t set Known = 0, StockAfter = null where t.GoodsNo = r.GoodsNo;
            continue;
        end if;
        select coalesce(sum(c.Quantity), 0) into v_now from CKCurrStore c where c.GoodsNo = r.GoodsNo;
        if v_latest.Seq is null or v_latest.Seq < r.Seq then
            -- The latest cost posting of the goods.
            if r.Known = 1 and (v_now <= 0 or (r.StockAfter is not null and v_stock = r.StockAfter)) then
                update JBGoods g set CostPrice = r.CostBefore where g.GoodsNo = r.GoodsNo;
                n := n + 1;
                -- Emptied after a movement: the posting before no longer knows its stock.
                if v_latest.Seq is not null and v_stock is distinct from r.StockAfter then
                    update CKCostTrail t set StockAfter = null where t.GoodsNo = r.GoodsNo and t.Seq = v_latest.Seq;
                end if;
            elsif v_latest.Seq is not null then
                -- The averaging stands: the posting before now ends at this cost, and
                -- stock moved since it.
                update CKCostTrail t set CostAfter = (select g.CostPrice from JBGoods g where g.GoodsNo = r.GoodsNo),
                                         StockAfter = null
                 where t.GoodsNo = r.GoodsNo and t.Seq = v_latest.Seq;
            end if;
            continue;
        end if;
        -- An earlier one: its averaging stands, the next posting starts from its cost-before.
        select t.Seq into v_next from CKCostTrail t where t.GoodsNo = r.GoodsNo and t.Seq > r.Seq order by t.Seq limit 1;
        update CKCostTrail t set CostBefore = r.CostBefore, Known = r.Known
         where t.GoodsNo = r.GoodsNo and t.Seq = v_next.Seq;
        update CKCostTrail t set Known = 0 where t.GoodsNo = r.GoodsNo and t.Seq > v_next.Seq;
        update CKCostTrail t set CostAfter = (select g.CostPrice from JBGoods g where g.GoodsNo = r.GoodsNo),
                                 StockAfter = null
         where t.GoodsNo = r.GoodsNo and t.Seq = v_latest.Seq;
    end loop;
    return n;
end $$
GO
-- The earlier form, without the stocks: nothing is known to have stayed still, so
-- only a quantity left at zero gives the cost before back.
create or replace function P_TakeCostTrail(DocTable varchar, OrderNo varchar, Goods varchar[], Costs numeric[])
returns integer
language sql as $$
    select P_TakeCostTrail(DocTable, OrderNo, Goods, cast(array_fill(null::numeric, array[cardinality(Goods)]) as numeric[]),
                           Costs)
$$
GO
