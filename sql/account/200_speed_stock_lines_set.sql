-- A document's lines posted to the stock with one statement per table instead of a
-- call of P_UpdateCostPrice and P_InOutCurrStock per line, with the same result line
-- for line.
--
-- The loop stays as P_PostStockLinesEach: P_PostStockLines hands it the documents the
-- grouped statements do not stand for, so that what they leave (a refusal and what
-- was posted before it, an error and its line) is the loop's own:
--   - a line the stock cannot cover (with NegInFlag 1), found before anything moves;
--   - a line without goods or store, or naming goods or a store that does not exist;
--   - a quantity finer than the stock's four places (the stored stock is rounded
--     after every line, a sum of the lines once).
create or replace function P_PostStockLinesEach(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer,
    out FailedLine integer, out FailedQty numeric)
language plpgsql as $$
declare
    i integer;
    v_msg smallint;
    v_qty numeric;
begin
    FailedLine := 0;
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0)
       or coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Quantities, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    for i in 1 .. coalesce(array_length(Goods, 1), 0) loop
        if coalesce(WithCost, false) then
            perform P_UpdateCostPrice(Goods[i], Quantities[i], Prices[i], InOutFlag);
        end if;
        select s.ReturnMsg, s.ReturnQty into v_msg, v_qty
          from P_InOutCurrStock(Goods[i], Stores[i], Quantities[i], NegInFlag, InOutFlag) s;
        if coalesce(NegInFlag, 0) = 1 and v_msg = 1 then
            FailedLine := i;
            FailedQty := v_qty;
            return;
        end if;
    end loop;
end $$
GO
-- The lines in order (Goods, Stores, Quantities and Prices parallel arrays, one element
-- per line). With WithCost each goods' cost is averaged over its lines in line order,
-- each line against the stock over all stores the lines before it left, exactly as
-- P_UpdateCostPrice would per line (a recursive step per line of a goods, rounded as
-- it rounds); the cost is written once, the stock of each goods and store moved once
-- for all its lines. The goods rows and then the stock rows are locked in key order, the
-- order P_LockStockRows keeps. With NegInFlag 1 the first line the stock cannot cover
-- stops the posting: its place (from 1) and the stock it found are returned and the
-- caller refuses; otherwise FailedLine is 0.
create or replace function P_PostStockLines(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer,
    out FailedLine integer, out FailedQty numeric)
language plpgsql as $$
declare
    v_out     boolean := coalesce(InOutFlag, 0) = 1;
    v_goods   varchar[];
    v_costs   numeric[];
    v_changes integer[];
begin
    FailedLine := 0;
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0)
       or coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Quantities, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    if coalesce(array_length(Goods, 1), 0) = 0 then
        return;
    end if;
    if exists (select 1 from unnest(Goods, Stores, Quantities) as t(g, s, q)
                where t.g is null or t.s is null or t.q <> round(t.q, 4)
                   or not exists (select 1 from JBGoods j where j.GoodsNo = t.g)
                   or not exists (select 1 from JBStore j where j.StoreNo = t.s)) then
        select e.FailedLine, e.FailedQty into FailedLine, FailedQty
          from P_PostStockLinesEach(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag) e;
        return;
    end if;
    if coalesce(WithCost, false) then
        perform 1 from JBGoods g where g.GoodsNo = any(Goods) order by g.GoodsNo for update;
    end if;
    -- The stock rows are locked in key order as the stock each line would find is read:
    -- the stock before the posting plus the lines before it of the same goods and
    -- store. The first line that would leave it below zero goes the loop's way, which
    -- refuses it after posting the lines before it as it always did. Lines are told
    -- apart by the bytes of their keys (collation "C", a cheaper sort): equal keys are
    -- equal bytes.
    if coalesce(NegInFlag, 0) = 1 then
        if exists (
            select 1
              from (select t.d, coalesce(c.Quantity, 0)
                           + sum(t.d) over (partition by t.g collate "C", t.s collate "C" order by t.i) as after
                      from (select u.g, u.s, u.i,
                                   case when v_out then -coalesce(u.q, 0) else coalesce(u.q, 0) end as d
                              from unnest(Goods, Stores, Quantities) with ordinality as u(g, s, q, i)) t
                      left join (select k.GoodsNo, k.StoreNo, k.Quantity from CKCurrStore k
                                  where (k.GoodsNo, k.StoreNo) in (select x.g, x.s from unnest(Goods, Stores) as x(g, s))
                                  order by k.GoodsNo, k.StoreNo for update) c on c.GoodsNo = t.g and c.StoreNo = t.s) r
             where r.d < 0 and r.after < 0) then
            select e.FailedLine, e.FailedQty into FailedLine, FailedQty
              from P_PostStockLinesEach(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag) e;
            return;
        end if;
    else
        perform 1 from CKCurrStore c
         where (c.GoodsNo, c.StoreNo) in (select t.g, t.s from unnest(Goods, Stores) as t(g, s))
         order by c.GoodsNo, c.StoreNo for update;
    end if;
    if coalesce(WithCost, false) then
        -- The k-th line of each goods averaged in the k-th step against the stock over all
        -- stores before the posting plus its lines before it (rounded to the stock's four
        -- places, as the stored sum is). Changes counts how often the cost moved: the
        -- goods' rows take each new cost (JBGoods_CostToStores), so where it moved more
        -- than once every stock row of the goods was rewritten at the last cost.
        select array_agg(f.g order by f.g), array_agg(f.cost order by f.g), array_agg(f.changes order by f.g)
          into v_goods, v_costs, v_changes
          from (
        with recursive l as materialized (
            select t.g, t.i, t.p, t.d,
                   row_number() over (partition by t.g collate "C" order by t.i) as k,
                   round(coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = t.g), 0)
                         + coalesce(sum(t.d) over (partition by t.g collate "C" order by t.i
                                                   rows between unbounded preceding and 1 preceding), 0), 4) as total
              from (select u.g, u.i, coalesce(u.p, 0) as p,
                           case when v_out then -coalesce(u.q, 0) else coalesce(u.q, 0) end as d
                      from unnest(Goods, Quantities, Prices) with ordinality as u(g, q, p, i)) t
        ), c(g, k, cost, changes) as (
            select g.GoodsNo::varchar, 0::bigint, g.CostPrice::numeric, 0
              from JBGoods g where g.GoodsNo = any(Goods)
            union all
            select c.g, c.k + 1, n.cost, c.changes + case when n.cost is distinct from c.cost then 1 else 0 end
              from c join l on l.g = c.g and l.k = c.k + 1
             cross join lateral (select case
                    when l.total + l.d <= 0 then c.cost
                    when l.total <= 0 then round(l.p, 6)
                    when (l.total * coalesce(c.cost, 0) + l.d * l.p) < 0 then c.cost
                    else round((l.total * coalesce(c.cost, 0) + l.d * l.p) / (l.total + l.d), 6)
                end as cost) n
        )
        select distinct on (c.g) c.g, c.cost, c.changes from c order by c.g, c.k desc) f;
        if exists (select 1 from unnest(v_changes) x where x > 1) then
            perform 1 from CKCurrStore s
             where s.GoodsNo in (select u.g from unnest(v_goods, v_changes) as u(g, n) where u.n > 1)
             order by s.GoodsNo, s.StoreNo for update;
            update CKCurrStore s set CostPrice = u.cost
              from unnest(v_goods, v_costs, v_changes) as u(g, cost, n)
             where s.GoodsNo = u.g and u.n > 1;
        end if;
        update JBGoods g set CostPrice = u.cost
          from unnest(v_goods, v_costs) as u(g, cost)
         where g.GoodsNo = u.g and g.CostPrice is distinct from u.cost;
    end if;
    -- The rows there are moved by an update (an insert that meets its row would run the
    -- row's insert trigger first); the rows missing are inserted, in key order.
    update CKCurrStore c set Quantity = c.Quantity + m.d
      from (select u.g, u.s, sum(case when v_out then -coalesce(u.q, 0) else coalesce(u.q, 0) end) as d
              from unnest(Goods, Stores, Quantities) as u(g, s, q)
             group by u.g, u.s) m
     where c.GoodsNo = m.g and c.StoreNo = m.s;
    insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity)
    select m.g, m.s, m.d
      from (select u.g, u.s, sum(case when v_out then -coalesce(u.q, 0) else coalesce(u.q, 0) end) as d
              from unnest(Goods, Stores, Quantities) as u(g, s, q)
             where not exists (select 1 from CKCurrStore k where k.GoodsNo = u.g and k.StoreNo = u.s)
             group by u.g, u.s) m
     order by m.g, m.s
    on conflict (GoodsNo, StoreNo) do update set Quantity = c.Quantity + excluded.Quantity;
end $$
GO
