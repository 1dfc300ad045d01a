-- P_PostAuditLines as 210 and 211 left it, its set-based work said once: one statement
-- with the cost (a goods received) and one without it (a delivery), each for a document
-- that names every goods (or goods and store) once and for one that names one on several
-- lines alike. 210 wrote each of the two twice, the second form going over the same
-- writes again. Every goods is read once (its cost, its stock over all stores before the
-- posting, its latest posting in the chain); its cost is averaged in one step where it
-- is on one line and line after line in line order where it is on several (the
-- recursive steps run only then: their condition holds for the whole statement, so for
-- a document of single lines they are not run at all); each stock row moves once, and
-- what each line found is the stock before plus the lines of its goods and store before
-- it, so that a shortfall names the same line and stock. What it writes is what 210's
-- statements wrote, row for row; the way line by line stays as it was.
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
    v_rows   bigint;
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
        with recursive l as materialized (
            select t.g, t.s, t.i, t.p as price, coalesce(t.p, 0) as p,
                   case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
              from unnest(Goods, Stores, Quantities, Prices) with ordinality as t(g, s, q, p, i)
        ), ok as materialized (
            -- fit: the lines can be posted here; single: each goods on one line.
            select coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false)
                   and (v_table is null
                        or not exists (select 1 from CKCostTrail t
                                        where t.DocTable = v_table and t.OrderNo = TrailOrderNo)) as fit,
                   count(*) = count(distinct l.g collate "C") as single
              from l
        ), o as materialized (
            select j.GoodsNo as g, j.CostPrice as before, s.total, k.Seq, k.CostAfter
              from JBGoods j
             cross join lateral (select coalesce(sum(c.Quantity), 0) as total
                                   from CKCurrStore c where c.GoodsNo = j.GoodsNo) s
              left join lateral (select t.Seq, t.CostAfter from CKCostTrail t
                                  where t.GoodsNo = j.GoodsNo and v_table is not null
                                  order by t.Seq desc limit 1) k on true
             where j.GoodsNo = any(Goods) and (select ok.fit from ok)
        ), n as materialized (
            -- A goods on several lines: its k-th line meets the stock before the posting
            -- plus the goods' lines before it, at the stock's four places.
            select l.g, l.p, l.d, row_number() over w as k,
                   round(o.total + coalesce(sum(l.d) over (w rows between unbounded preceding and 1 preceding), 0), 4)
                       as total
              from l join o on o.g = l.g
             where not (select ok.single from ok)
            window w as (partition by l.g collate "C" order by l.i)
        ), steps (g, k, cost, changes) as (
            -- The cost the k lines of the goods left, and how often it moved on the way.
            select o.g::varchar, 0::bigint, o.before::numeric, 0 from o where not (select ok.single from ok)
            union all
            select steps.g, steps.k + 1, x.cost,
                   steps.changes + case when x.cost is distinct from steps.cost then 1 else 0 end
              from steps join n on n.g = steps.g and n.k = steps.k + 1
             cross join lateral (select P_AveragedCost(n.total, steps.cost, n.d, n.p) as cost) x
        ), b as materialized (
            -- Per goods: the cost its lines left, how often it moved, what its lines move,
            -- its last line's price.
            select o.g, o.before, o.total, o.Seq, o.CostAfter,
                   P_AveragedCost(round(o.total, 4), o.before, l.d, l.p) as cost, 0 as changes, l.d, l.price
              from o join l on l.g = o.g
             where (select ok.single from ok)
            union all
            select o.g, o.before, o.total, o.Seq, o.CostAfter, f.cost, f.changes, m.d, m.price
              from o
              join (select distinct on (steps.g) steps.g, steps.cost, steps.changes
                      from steps order by steps.g, steps.k desc) f on f.g = o.g
              join (select l.g, sum(l.d) as d, (array_agg(l.price order by l.i desc))[1] as price
                      from l where not (select ok.single from ok) group by l.g) m on m.g = o.g
        ), goods as (
            update JBGoods g set CostPrice = b.cost,
                   LastBuyDate = case when v_buy then BuyDate else g.LastBuyDate end,
                   LastBuyPrice = case when v_buy then b.price else g.LastBuyPrice end
              from b
             where g.GoodsNo = b.g and (v_buy or g.CostPrice is distinct from b.cost)
        ), sk as (
            select l.g, l.s, sum(l.d) as d from l where (select ok.fit from ok) group by l.g, l.s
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
        ), m as (
            -- What each line leaves: the stock its row held before plus the lines of
            -- its goods and store up to it.
            select l.i, l.g, l.d,
                   k.found + sum(l.d) over (partition by l.g collate "C", l.s collate "C" order by l.i) as after
              from l join stock k on k.g = l.g and k.s = l.s
        )
        select (select ok.fit from ok), (select count(*) from stock), (select count(*) from sk),
               array(select b.g from b where b.changes > 1 and b.cost is not distinct from b.before),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_moved, v_rows, v_redo, v_goods, v_found, v_line
          from m;
        -- A cost that moved and came back to where it was: the line by line way wrote
        -- each cost into the goods' stock rows, and the last one is the cost itself,
        -- which the update of the goods above did not touch.
        if v_ok and cardinality(v_redo) > 0 then
            update CKCurrStore c set CostPrice = g.CostPrice
              from JBGoods g
             where g.GoodsNo = any(v_redo) and c.GoodsNo = g.GoodsNo and c.CostPrice is distinct from g.CostPrice;
        end if;
    elsif not coalesce(WithCost, false) then
        -- Each goods and store's row moved once by all its lines, each line leaving the
        -- stock the row held before plus its lines up to it.
        with l as materialized (
            select t.g, t.s, t.i, case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
              from unnest(Goods, Stores, Quantities) with ordinality as t(g, s, q, i)
        ), ok as materialized (
            select coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false) as fit
              from l
        ), sk as (
            select l.g, l.s, sum(l.d) as d from l where (select ok.fit from ok) group by l.g, l.s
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
        select (select ok.fit from ok), (select count(*) from stock), (select count(*) from sk),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_moved, v_rows, v_goods, v_found, v_line
          from m;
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
-- A function made again keeps none of its settings: the plans for any arguments, as 211.
alter function P_PostAuditLines(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, boolean,
                                boolean, timestamp, varchar, varchar)
    set plan_cache_mode = force_generic_plan
GO
