-- A goods received's stock posting writes its goods' last buying date and price in the
-- same update of the goods rows as their cost (P_PostStockLines' LastBuy and BuyDate),
-- where the program wrote each goods row twice, in a statement of its own after the
-- posting. The check of the lines' goods and stores is two statements, one for rows
-- the caller holds and one for the rest, so that neither is planned again at every
-- call. The parameters are new: the functions are made again under their new
-- signatures (a call naming eight arguments reads the defaults for the rest).
drop function if exists P_PostStockLinesOrRefuse(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, boolean)
GO
drop function if exists P_PostStockLines(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, boolean)
GO
create or replace function P_PostStockLines(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean default false,
    LastBuy boolean default false, BuyDate timestamp default null,
    out FailedLine integer, out FailedQty numeric)
language plpgsql as $$
declare
    v_out     boolean := coalesce(InOutFlag, 0) = 1;
    v_locked  boolean := coalesce(Locked, false);
    v_goods   varchar[];
    v_costs   numeric[];
    v_changes integer[];
    v_keys_g  varchar[];
    v_keys_s  varchar[];
    v_keys_d  numeric[];
    v_any_out boolean;
    v_mixed   boolean;
    v_repeats boolean;
    v_moved   bigint;
    v_short   boolean;
    v_bad     boolean;
    v_buy     boolean := coalesce(LastBuy, false);
begin
    FailedLine := 0;
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0)
       or coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Quantities, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    if coalesce(array_length(Goods, 1), 0) = 0 then
        return;
    end if;
    <<posting>>
    begin
        -- Goods and stores the caller holds locked exist: their stock rows do. (Two
        -- statements, so that neither is planned again at every call for the flag.)
        if v_locked then
            v_bad := exists (select 1 from unnest(Goods, Stores, Quantities) as t(g, s, q)
                              where t.g is null or t.s is null or t.q <> round(t.q, 4));
        else
            v_bad := exists (select 1 from unnest(Goods, Stores, Quantities) as t(g, s, q)
                              where t.g is null or t.s is null or t.q <> round(t.q, 4)
                                 or not exists (select 1 from JBGoods j where j.GoodsNo = t.g)
                                 or not exists (select 1 from JBStore j where j.StoreNo = t.s));
        end if;
        if v_bad then
            select e.FailedLine, e.FailedQty into FailedLine, FailedQty
              from P_PostStockLinesEach(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag) e;
            exit posting;
        end if;
        if coalesce(WithCost, false) and not v_locked then
            perform 1 from JBGoods g where g.GoodsNo = any(Goods) order by g.GoodsNo for update;
        end if;
        -- Rows the caller holds, for lines that move no cost: each line moves its row in
        -- one update that returns what it left. Where no goods and store has two lines, a
        -- line taking away leaves just what the line would have found and left, so the
        -- check against negative stock is the update's own result. Two lines on one row
        -- (the update moved fewer rows than there are lines) or a line the stock cannot
        -- cover undo the update and the lines go the grouped way below.
        if v_locked and not coalesce(WithCost, false) then
            begin
                with moved as (
                    update CKCurrStore c set Quantity = c.Quantity + t.d
                      from (select u.g, u.s, case when v_out then -coalesce(u.q, 0) else coalesce(u.q, 0) end as d
                              from unnest(Goods, Stores, Quantities) as u(g, s, q)) t
                     where c.GoodsNo = t.g and c.StoreNo = t.s
                    returning c.Quantity as after, t.d)
                select count(*), coalesce(bool_or(m.d < 0 and m.after < 0), false) into v_moved, v_short from moved m;
                if v_moved <> cardinality(Goods) or (coalesce(NegInFlag, 0) = 1 and v_short) then
                    raise exception using errcode = 'BR099', message = 'posted line by line';
                end if;
                exit posting;
            exception when sqlstate 'BR099' then
                null;
            end;
        end if;
        -- What the document moves per goods and store; whether a line takes stock away, and
        -- whether a goods and store has lines both taking away and bringing in (then the
        -- order of its lines decides whether the stock ever goes below zero).
        select array_agg(m.g), array_agg(m.s), array_agg(m.d), coalesce(bool_or(m.taken), false),
               coalesce(bool_or(m.taken and m.brought), false)
          into v_keys_g, v_keys_s, v_keys_d, v_any_out, v_mixed
          from (select u.g, u.s, sum(u.d) as d, bool_or(u.d < 0) as taken, bool_or(u.d > 0) as brought
                  from (select t.g, t.s, case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
                          from unnest(Goods, Stores, Quantities) as t(g, s, q)) u
                 group by u.g, u.s) m;
        -- The stock each line would find: the stock before the posting plus the lines before
        -- it of the same goods and store. The first line that would leave it below zero goes
        -- the loop's way, which refuses it after posting the lines before it as it always
        -- did. Where the caller holds the rows, nobody else can move them: they are read as
        -- they stand, and where every goods and store only takes away (or only brings in)
        -- its lowest stock is what all its lines leave. Otherwise the rows are locked in key
        -- order as they are read and each line is followed (lines told apart by the bytes of
        -- their keys, collation "C": equal keys are equal bytes).
        if coalesce(NegInFlag, 0) = 1 and v_any_out then
            if v_locked and not v_mixed then
                if exists (select 1 from unnest(v_keys_g, v_keys_s, v_keys_d) as m(g, s, d)
                             left join CKCurrStore c on c.GoodsNo = m.g and c.StoreNo = m.s
                            where m.d < 0 and coalesce(c.Quantity, 0) + m.d < 0) then
                    select e.FailedLine, e.FailedQty into FailedLine, FailedQty
                      from P_PostStockLinesEach(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag) e;
                    exit posting;
                end if;
            elsif exists (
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
                exit posting;
            end if;
        elsif not v_locked then
            perform 1 from CKCurrStore c
             where (c.GoodsNo, c.StoreNo) in (select t.g, t.s from unnest(Goods, Stores) as t(g, s))
             order by c.GoodsNo, c.StoreNo for update;
        end if;
        if coalesce(WithCost, false) then
            select exists (select 1 from unnest(Goods) as u(g) group by u.g collate "C" having count(*) > 1) into v_repeats;
            if not v_repeats then
                -- One line per goods: its one averaging step against the stock over all
                -- stores before the posting, the cost moved at most once; the last buying
                -- date and price (the line's) in the same update of the goods row.
                update JBGoods g set CostPrice = n.cost,
                       LastBuyDate = case when v_buy then BuyDate else g.LastBuyDate end,
                       LastBuyPrice = case when v_buy then n.price else g.LastBuyPrice end
                  from (select u.g, u.price,
                               P_AveragedCost(s.total, j.CostPrice, u.d, u.p) as cost
                          from (select t.g, t.p as price, coalesce(t.p, 0) as p,
                                       case when v_out then -coalesce(t.q, 0) else coalesce(t.q, 0) end as d
                                  from unnest(Goods, Quantities, Prices) as t(g, q, p)) u
                          join JBGoods j on j.GoodsNo = u.g
                         cross join lateral (select round(coalesce(sum(c.Quantity), 0), 4) as total
                                               from CKCurrStore c where c.GoodsNo = u.g) s) n
                 where g.GoodsNo = n.g and (v_buy or g.CostPrice is distinct from n.cost);
                v_buy := false;
            else
                -- The k-th line of each goods averaged in the k-th step against the stock over
                -- all stores before the posting plus its lines before it (rounded to the
                -- stock's four places, as the stored sum is). Changes counts how often the
                -- cost moved: the goods' rows take each new cost (JBGoods_CostToStores), so
                -- where it moved more than once every stock row of the goods was rewritten at
                -- the last cost.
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
                     cross join lateral (select P_AveragedCost(l.total, c.cost, l.d, l.p) as cost) n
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
        end if;
        -- The rows there are moved by an update (an insert that meets its row would run the
        -- row's insert trigger first); the rows missing are inserted, in key order. Rows
        -- the caller holds are all there: P_LockStockRows made the missing ones.
        update CKCurrStore c set Quantity = c.Quantity + m.d
          from unnest(v_keys_g, v_keys_s, v_keys_d) as m(g, s, d)
         where c.GoodsNo = m.g and c.StoreNo = m.s;
        if not v_locked then
            insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity)
            select m.g, m.s, m.d
              from unnest(v_keys_g, v_keys_s, v_keys_d) as m(g, s, d)
             where not exists (select 1 from CKCurrStore k where k.GoodsNo = m.g and k.StoreNo = m.s)
             order by m.g, m.s
            on conflict (GoodsNo, StoreNo) do update set Quantity = c.Quantity + excluded.Quantity;
        end if;
    end;
    -- The last buying date and price not written with the cost: each goods takes the
    -- price of its last line. Nothing where a line was refused (the caller rolls back).
    if v_buy and coalesce(FailedLine, 0) = 0 then
        update JBGoods g set LastBuyDate = BuyDate, LastBuyPrice = l.Price
          from (select distinct on (u.g) u.g, u.p as Price
                  from unnest(Goods, Prices) with ordinality as u(g, p, n)
                 order by u.g, u.n desc) l
         where g.GoodsNo = l.g;
    end if;
end $$
GO
-- P_PostStockLines for a posting that sends its stock lines with its commit: a line the
-- stock cannot cover (NegInFlag 1) raises BR001 instead of being returned, so the
-- commit in the same round trip never happens. The message names the stock the line
-- found and its goods, "short of stock: <stock> in stock, goods <goods>", which the
-- posting words for the clerk; the line (from 1) is in the hint, the stock in the detail.
create or replace function P_PostStockLinesOrRefuse(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean,
    LastBuy boolean default false, BuyDate timestamp default null)
returns void
language plpgsql as $$
declare
    r record;
begin
    select * into r
      from P_PostStockLines(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag, Locked, LastBuy, BuyDate);
    if coalesce(r.FailedLine, 0) > 0 and NegInFlag = 1 then
        raise exception using errcode = 'BR001',
            message = format('short of stock: %s in stock, goods %s', coalesce(r.FailedQty::text, ''), Goods[r.FailedLine]),
            detail = coalesce(r.FailedQty::text, ''), hint = r.FailedLine::text;
    end if;
end $$
GO
