-- P_PostAuditLines as 209 wrote it, and set-based too where a goods received names a
-- goods on more than one line, or a delivery a goods and store: those documents went
-- line by line through P_PostStockLinesOrRefuse and then P_KeepCostTrail. The goods'
-- cost is averaged line after line in line order (each step as P_AveragedCost takes it,
-- rounded as the line by line way rounds it); the stock moves once per goods and store,
-- and what each line found is the stock before plus the lines before it, so that a
-- shortfall names the same line and stock; the last buying price is the goods' last
-- line's; one trail row per goods.
create or replace function P_PostAuditLines(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean,
    LastBuy boolean, BuyDate timestamp, TrailTable varchar, TrailOrderNo varchar)
returns void
language plpgsql as $$
declare
    v_out    boolean := coalesce(InOutFlag, 0) = 1;
    v_buy    boolean := coalesce(LastBuy, false);
    v_table  varchar := lower(TrailTable);
    v_n      integer := coalesce(cardinality(Goods), 0);
    v_ok     boolean := false;
    v_fit    boolean := false;
    v_rows   bigint := v_n;
    v_redo   varchar[];
    v_moved  bigint;
    v_goods  varchar;
    v_found  numeric;
    v_line   bigint;
    v_g      varchar[];
    v_s      numeric[];
    v_c      numeric[];
begin
    if v_n = 0 then
        return;
    end if;
    if v_n <> coalesce(cardinality(Stores), 0) or v_n <> coalesce(cardinality(Quantities), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    if not coalesce(Locked, false) then
        null;
    elsif coalesce(WithCost, false)
          and (v_table is null
               -- The chain as 198 keeps it, with the stock each posting left; a chain
               -- made again by 130's script alone is kept by its own P_KeepCostTrail.
               or exists (select 1 from pg_attribute a
                           where a.attrelid = 'ckcosttrail'::regclass and a.attname = 'stockafter'
                             and not a.attisdropped)) then
        with l as (
            select t.g, t.s, t.i, t.p as price, coalesce(t.p, 0) as p,
                   case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
              from unnest(Goods, Stores, Quantities, Prices) with ordinality as t(g, s, q, p, i)
        ), ok as materialized (
            -- fit: the lines can be posted here; ok: and each goods on one line.
            select f.fit and f.single as ok, f.fit
              from (select count(*) = count(distinct l.g collate "C") as single,
                           coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false)
                           and (v_table is null
                                or not exists (select 1 from CKCostTrail t
                                                where t.DocTable = v_table and t.OrderNo = TrailOrderNo)) as fit
                      from l) f
        ), b as materialized (
            select l.g, l.s, l.i, l.d, l.price, j.CostPrice as before, s.total, k.Seq, k.CostAfter,
                   P_AveragedCost(round(s.total, 4), j.CostPrice, l.d, l.p) as cost
              from l
              join JBGoods j on j.GoodsNo = l.g
             cross join lateral (select coalesce(sum(c.Quantity), 0) as total from CKCurrStore c where c.GoodsNo = l.g) s
              left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = l.g and v_table is not null
                                  order by t.Seq desc limit 1) k on true
             where (select ok.ok from ok)
        ), goods as (
            update JBGoods g set CostPrice = b.cost,
                   LastBuyDate = case when v_buy then BuyDate else g.LastBuyDate end,
                   LastBuyPrice = case when v_buy then b.price else g.LastBuyPrice end
              from b
             where g.GoodsNo = b.g and (v_buy or g.CostPrice is distinct from b.cost)
        ), stock as (
            update CKCurrStore c set Quantity = c.Quantity + b.d
              from b
             where c.GoodsNo = b.g and c.StoreNo = b.s
            returning b.i, b.g, b.d, c.Quantity as after
        ), trail as (
            insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
            select v_table, TrailOrderNo, b.g, coalesce(b.Seq, 0) + 1, b.before, b.cost, 1, b.total + b.d
              from b
             where v_table is not null and (b.cost is distinct from b.before or b.d <> 0)
        ), gone as materialized (
            -- A cost written outside the chain since its latest posting: the chain of
            -- the goods no longer knows its costs-before. (The goods gathered first, so
            -- that the chain is read by its index and only for them, and not at all
            -- where there are none, as in nearly every audit.)
            select array(select b.g from b
                          where v_table is not null
                            and (b.cost is distinct from b.before or b.d <> 0)
                            and b.Seq is not null and b.CostAfter is distinct from b.before) as a
        ), stale as (
            update CKCostTrail t set Known = 0
             where (select cardinality(gone.a) from gone) > 0
               and t.GoodsNo = any(cast((select gone.a from gone) as varchar[]))
               and t.Known = 1
        )
        select (select ok.ok from ok), (select ok.fit from ok), count(*),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_fit, v_moved, v_goods, v_found, v_line
          from stock m;
        if not v_ok and v_fit then
            -- A goods on more than one line. Each goods is read once (its cost, its stock
            -- over all stores before the posting, its latest posting in the chain); its
            -- k-th line meets the stock before the posting plus the goods' lines before
            -- it, at the stock's four places, and the cost the k-1 lines before it left.
            -- Changes counts how often the cost moved on the way.
            with recursive l as materialized (
                select t.g, t.s, t.i, t.p as price, coalesce(t.p, 0) as p,
                       case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
                  from unnest(Goods, Stores, Quantities, Prices) with ordinality as t(g, s, q, p, i)
            ), o as materialized (
                select j.GoodsNo as g, j.CostPrice as before, s.total, k.Seq, k.CostAfter
                  from JBGoods j
                 cross join lateral (select coalesce(sum(c.Quantity), 0) as total
                                       from CKCurrStore c where c.GoodsNo = j.GoodsNo) s
                  left join lateral (select t.Seq, t.CostAfter from CKCostTrail t
                                      where t.GoodsNo = j.GoodsNo and v_table is not null
                                      order by t.Seq desc limit 1) k on true
                 where j.GoodsNo = any(Goods)
            ), n as materialized (
                select l.g, l.p, l.d, row_number() over w as k,
                       round(o.total + coalesce(sum(l.d) over (w rows between unbounded preceding and 1 preceding), 0),
                             4) as total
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
                -- Per goods: the cost its last line left, what its lines move, its last
                -- line's price.
                select o.g, o.before, o.total, o.Seq, o.CostAfter, f.cost, f.changes, m.d, m.price
                  from o
                  join (select distinct on (steps.g) steps.g, steps.cost, steps.changes
                          from steps order by steps.g, steps.k desc) f on f.g = o.g
                  join (select l.g, sum(l.d) as d, (array_agg(l.price order by l.i desc))[1] as price
                          from l group by l.g) m on m.g = o.g
            ), goods as (
                update JBGoods g set CostPrice = b.cost,
                       LastBuyDate = case when v_buy then BuyDate else g.LastBuyDate end,
                       LastBuyPrice = case when v_buy then b.price else g.LastBuyPrice end
                  from b
                 where g.GoodsNo = b.g and (v_buy or g.CostPrice is distinct from b.cost)
            ), sk as (
                select l.g, l.s, sum(l.d) as d from l group by l.g, l.s
            ), stock as (
                update CKCurrStore c set Quantity = c.Quantity + sk.d
                  from sk
                 where c.GoodsNo = sk.g and c.StoreNo = sk.s
                returning sk.g, sk.s, c.Quantity - sk.d as found
            ), trail as (
                insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
                select v_table, TrailOrderNo, b.g, coalesce(b.Seq, 0) + 1, b.before, b.cost, 1, b.total + b.d
                  from b
                 where v_table is not null and (b.cost is distinct from b.before or b.d <> 0)
            ), gone as materialized (
                select array(select b.g from b
                              where v_table is not null
                                and (b.cost is distinct from b.before or b.d <> 0)
                                and b.Seq is not null and b.CostAfter is distinct from b.before) as a
            ), stale as (
                update CKCostTrail t set Known = 0
                 where (select cardinality(gone.a) from gone) > 0
                   and t.GoodsNo = any(cast((select gone.a from gone) as varchar[]))
                   and t.Known = 1
            ), m as (
                -- What each line leaves: the stock its row held before plus the lines of
                -- its goods and store up to it.
                select l.i, l.g, l.d,
                       k.found + sum(l.d) over (partition by l.g collate "C", l.s collate "C" order by l.i) as after
                  from l join stock k on k.g = l.g and k.s = l.s
            )
            select true, (select count(*) from stock), (select count(*) from sk),
                   array(select b.g from b where b.changes > 1 and b.cost is not distinct from b.before),
                   (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
                   (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
                   (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
              into v_ok, v_moved, v_rows, v_redo, v_goods, v_found, v_line
              from m;
            -- A cost that moved and came back to where it was: the line by line way
            -- wrote each cost into the goods' stock rows, and the last one is the cost
            -- itself, which the update of the goods above did not touch.
            if cardinality(v_redo) > 0 then
                update CKCurrStore c set CostPrice = g.CostPrice
                  from JBGoods g
                 where g.GoodsNo = any(v_redo) and c.GoodsNo = g.GoodsNo and c.CostPrice is distinct from g.CostPrice;
            end if;
        end if;
    elsif not coalesce(WithCost, false) then
        with l as (
            select t.g, t.s, t.i, case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
              from unnest(Goods, Stores, Quantities) with ordinality as t(g, s, q, i)
        ), ok as materialized (
            select f.fit and f.single as ok, f.fit
              from (select count(*) = count(distinct (l.g collate "C", l.s collate "C")) as single,
                           coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false) as fit
                      from l) f
        ), stock as (
            update CKCurrStore c set Quantity = c.Quantity + l.d
              from l
             where c.GoodsNo = l.g and c.StoreNo = l.s and (select ok.ok from ok)
            returning l.i, l.g, l.d, c.Quantity as after
        )
        select (select ok.ok from ok), (select ok.fit from ok), count(*),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_fit, v_moved, v_goods, v_found, v_line
          from stock m;
        if not v_ok and v_fit then
            -- A goods and store on more than one line: its row moved once by all of them,
            -- each line leaving the stock the row held before plus its lines up to it.
            with l as materialized (
                select t.g, t.s, t.i, case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
                  from unnest(Goods, Stores, Quantities) with ordinality as t(g, s, q, i)
            ), sk as (
                select l.g, l.s, sum(l.d) as d from l group by l.g, l.s
            ), stock as (
                update CKCurrStore c set Quantity = c.Quantity + sk.d
                  from sk
                 where c.GoodsNo = sk.g and c.StoreNo = sk.s
                returning sk.g, sk.s, c.Quantity - sk.d as found
            ), m as (
                select l.i, l.g, l.d,
                       k.found + sum(l.d) over (partition by l.g collate "C", l.s collate "C" order by l.i) as after
                  from l join stock k on k.g = l.g and k.s = l.s
            )
            select true, (select count(*) from stock), (select count(*) from sk),
                   (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
                   (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
                   (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
              into v_ok, v_moved, v_rows, v_goods, v_found, v_line
              from m;
        end if;
    end if;
    if v_ok then
        if v_moved <> v_rows then
            -- The caller said it holds every line's stock row; one is missing.
            raise exception using errcode = 'BR002', message = 'a stock row of the lines is missing';
        end if;
        if coalesce(NegInFlag, 0) = 1 and v_goods is not null then
            raise exception using errcode = 'BR001',
                message = format('short of stock: %s in stock, goods %s', coalesce(v_found::text, ''), v_goods),
                detail = coalesce(v_found::text, ''), hint = v_line::text;
        end if;
        return;
    end if;
    -- The way before: the cost and stock of the goods read first, the lines posted, the
    -- document kept in the chain.
    if coalesce(WithCost, false) and v_table is not null then
        select coalesce(array_agg(g.GoodsNo order by g.GoodsNo), '{}'),
               coalesce(array_agg(coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = g.GoodsNo), 0)
                                  order by g.GoodsNo), '{}'),
               coalesce(array_agg(g.CostPrice order by g.GoodsNo), '{}')
          into v_g, v_s, v_c
          from JBGoods g where g.GoodsNo = any(Goods);
    end if;
    perform P_PostStockLinesOrRefuse(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag, Locked,
                                     LastBuy, BuyDate);
    if coalesce(WithCost, false) and v_table is not null then
        perform P_KeepCostTrail(v_table, TrailOrderNo, v_g, v_s, v_c, true);
    end if;
end $$
GO
