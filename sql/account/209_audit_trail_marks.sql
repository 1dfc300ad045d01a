-- P_PostAuditLines as 208 wrote it, but for the goods whose chain of cost postings no
-- longer knows its costs-before (a cost written outside the chain since the goods' last
-- posting): the chain is looked at only where the audit found such goods. Before, every
-- goods received's audit read the whole chain for an empty list of goods, where the plan
-- the set kept had been made while the chain was small.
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
            select count(*) = count(distinct l.g collate "C")
                   and coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false)
                   and (v_table is null
                        or not exists (select 1 from CKCostTrail t where t.DocTable = v_table and t.OrderNo = TrailOrderNo))
                   as ok
              from l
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
        select (select ok.ok from ok), count(*),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_moved, v_goods, v_found, v_line
          from stock m;
    elsif not coalesce(WithCost, false) then
        with l as (
            select t.g, t.s, t.i, case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
              from unnest(Goods, Stores, Quantities) with ordinality as t(g, s, q, i)
        ), ok as materialized (
            select count(*) = count(distinct (l.g collate "C", l.s collate "C"))
                   and coalesce(bool_and(l.g is not null and l.s is not null and l.d = round(l.d, 4)), false) as ok
              from l
        ), stock as (
            update CKCurrStore c set Quantity = c.Quantity + l.d
              from l
             where c.GoodsNo = l.g and c.StoreNo = l.s and (select ok.ok from ok)
            returning l.i, l.g, l.d, c.Quantity as after
        )
        select (select ok.ok from ok), count(*),
               (array_agg(m.g order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.after - m.d order by m.i) filter (where m.d < 0 and m.after < 0))[1],
               (array_agg(m.i order by m.i) filter (where m.d < 0 and m.after < 0))[1]
          into v_ok, v_moved, v_goods, v_found, v_line
          from stock m;
    end if;
    if v_ok then
        if v_moved <> v_n then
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
