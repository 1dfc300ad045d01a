-- The demand-integration balance in one sorted pass over the planning stock and the
-- events, the stock counted for planning by one function for the balance and the MRP run.
--
-- The events of the goods given (each goods once), unordered: dated demand (InOutFlag 1)
-- and supply (0), as P_MrpCalSCPlan lists them. The sales-order lines named by
-- (UntickedOrders[i], UntickedSerials[i]) were listed but not ticked and are left out.
-- The goods are joined as a set: a comparison with "= any" of a long array costs the
-- planner a look at every element, for every table.
create or replace function P_MrpEventRows(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[])
returns table (GoodsNo varchar, WorkDate timestamp, OrderName varchar, OrderNo varchar, SerialNo integer,
               InOutFlag smallint, Quantity numeric)
language sql stable as $$
    select d.GoodsNo::varchar, coalesce(h.DeliveryDate, h.OrderDate), '销售订单'::varchar, h.OrderNo::varchar,
           d.SerialNo, 1::smallint, coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0)
      from XSOrder h
      join XSOrderDetail d on d.OrderNo = h.OrderNo
      join unnest($1) g (GoodsNo) on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
       and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
       and not exists (select 1 from unnest($2, $3) u (OrderNo, SerialNo)
                        where u.OrderNo = d.OrderNo and u.SerialNo = d.SerialNo)
    union all
    select d.GoodsNo, coalesce(h.BeginDate, h.OrderDate), '生产单', h.OrderNo, d.SerialNo, 1::smallint,
           coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0)
      from SCManuOrder h
      join SCManuOrderDetail d on d.OrderNo = h.OrderNo
      join unnest($1) g (GoodsNo) on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InAllFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0) > 0
    union all
    select p.GoodsNo, coalesce(p.FinishDate, p.OrderDate), '主生产计划单', p.OrderNo, 0, 0::smallint,
           coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0)
      from SCMPlan p
      join unnest($1) g (GoodsNo) on g.GoodsNo = p.GoodsNo
     where coalesce(p.CheckFlag, 0) = 1 and coalesce(p.StopFlag, 0) = 0
       and coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
    union all
    select h.GoodsNo, coalesce(h.EndDate, h.OrderDate), '生产单', h.OrderNo, 0, 0::smallint,
           coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0)
      from SCManuOrder h
      join unnest($1) g (GoodsNo) on g.GoodsNo = h.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1
       and coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) > 0
    union all
    select d.GoodsNo, coalesce(h.DeliveryDate, h.OrderDate), '进货订单', h.OrderNo, d.SerialNo, 0::smallint,
           coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0)
      from JHOrder h
      join JHOrderDetail d on d.OrderNo = h.OrderNo
      join unnest($1) g (GoodsNo) on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
       and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) > 0
$$
GO
-- The stock rows that count for planning: those of the goods given in the stores whose
-- MrpFlag is 1. The goods are taken as a set (see P_MrpEventRows).
create or replace function P_MrpStockRows(Goods varchar[])
returns table (GoodsNo varchar, Quantity numeric)
language sql stable as $$
    select c.GoodsNo, coalesce(c.Quantity, 0)
      from CKCurrStore c
      join JBStore s on s.StoreNo = c.StoreNo
     where c.GoodsNo in (select unnest($1)) and coalesce(s.MrpFlag, 0) = 1
$$
GO
-- The planning stock of each goods given that has any: the sum of its stock rows.
create or replace function P_MrpStock(Goods varchar[])
returns table (GoodsNo varchar, Quantity numeric)
language sql stable as $$
    select r.GoodsNo, sum(r.Quantity) from P_MrpStockRows($1) r group by r.GoodsNo
$$
GO
-- The opening of the balance for each goods given (each once): its planning stock and
-- the balance it starts from, the stock less MinStorage when IsSafe is 1.
create or replace function P_MrpOpening(Goods varchar[], IsSafe smallint)
returns table (GoodsNo varchar, Stock numeric, Base numeric)
language sql stable as $$
    select g.GoodsNo, coalesce(s.Quantity, 0),
           coalesce(s.Quantity, 0) - case when $2 = 1 then coalesce(g.MinStorage, 0) else 0 end
      from unnest($1) u (GoodsNo)
      join JBGoods g on g.GoodsNo = u.GoodsNo
      left join P_MrpStock($1) s on s.GoodsNo = g.GoodsNo
$$
GO
-- The events of the goods given (each once) balanced, with the goods' code, name, model
-- and unit: each numbered (Seq, from 1 per goods) in the order P_MrpCalSCPlan gives
-- them, with the production it suggests (Suggest, 0 for none) to keep the balance from
-- falling below 0. The balance starts at the goods' planning stock (P_MrpStockRows), less
-- MinStorage when IsSafe is 1. With S the running sum of the stock and the events and F
-- that safety stock, the balance after an event is S - F less the lowest S - F so far
-- (when below 0), and the suggestion is how far that lowest value fell at the event.
--
-- One sort for everything: the stock rows go first in each goods' run (Kind 0), so that
-- the running sum starts from the stock without totalling it apart, and the events are
-- numbered and summed in the same pass; the goods only group the rows, compared as
-- bytes. The goods' own row (MinStorage, and whether it exists at all) is joined after.
create or replace function P_MrpBalancedEvents(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[],
                                               IsSafe smallint)
returns table (GoodsNo varchar, GoodsCode varchar, GoodsName varchar, Model varchar, BaseUnit varchar, Seq bigint,
               WorkDate timestamp, OrderName varchar, OrderNo varchar, InOutFlag smallint, Quantity numeric,
               Suggest numeric)
language sql stable as $$
    select x.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, x.Seq, x.WorkDate, x.OrderName, x.OrderNo,
           x.InOutFlag, x.Quantity,
           -- the lowest S - F before the event, when below 0, less S - F after it:
           -- least(0, PrevLowS - F) - (S - F) = least(F, PrevLowS) - S
           greatest(0, least(f.Safety, coalesce(x.PrevLowS, f.Safety)) - x.S)
      from (select r.*,
                   -- the lowest S at the events before
                   min(r.S) filter (where r.Kind = 1)
                       over (partition by r.GoodsNo collate "C" order by r.Kind, r.Day, r.InOutFlag, r.OrderNo, r.SerialNo
                             rows between unbounded preceding and 1 preceding) as PrevLowS
              from (select e.GoodsNo, e.Kind, e.WorkDate, e.Day, e.OrderName, e.OrderNo, e.SerialNo, e.InOutFlag,
                           e.Quantity,
                           count(*) filter (where e.Kind = 1) over w as Seq,
                           sum(e.Signed) over w as S
                      from (select t.GoodsNo, 0 as Kind, null::timestamp as WorkDate, null::date as Day,
                                   null::varchar as OrderName, null::varchar as OrderNo, null::integer as SerialNo,
                                   null::smallint as InOutFlag, null::numeric as Quantity, t.Quantity as Signed
                              from P_MrpStockRows($1) t
                            union all
                            select v.GoodsNo, 1, v.WorkDate, v.WorkDate::date, v.OrderName, v.OrderNo, v.SerialNo,
                                   v.InOutFlag, v.Quantity, case when v.InOutFlag = 0 then v.Quantity else -v.Quantity end
                              from P_MrpEventRows($1, $2, $3) v) e
                    window w as (partition by e.GoodsNo collate "C" order by e.Kind, e.Day, e.InOutFlag, e.OrderNo, e.SerialNo
                                 rows between unbounded preceding and current row)) r) x
      join JBGoods g on g.GoodsNo = x.GoodsNo
     cross join lateral (select case when $4 = 1 then coalesce(g.MinStorage, 0) else 0 end as Safety) f
     -- the events (the stock rows come before any): a filter whose estimate keeps the
     -- join with the goods a hash join
     where x.Seq > 0
$$
GO
-- The balance of the demand integration as rows (each goods given once): an opening row
-- (Seq 0) dated AsOf with the planning stock, then the events in their order (Seq 2 n),
-- each preceded by its suggestion ("建议生产", Seq 2 n - 1, dated a day before it) when
-- there is one. Inlined into the caller's statement: a filter on OrderName leaves out
-- the opening rows unread.
create or replace function P_MrpBalanceRows(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[],
                                            IsSafe smallint, AsOf timestamp)
returns table (GoodsNo varchar, Seq integer, WorkDate timestamp, OrderName varchar, OrderNo varchar,
               InOutFlag smallint, Quantity numeric(18,4))
language sql stable as $$
    select o.GoodsNo::varchar, 0, $5, '期初库存'::varchar, ''::varchar, 0::smallint, o.Stock::numeric(18,4)
      from P_MrpOpening($1, $4) o
    union all
    select b.GoodsNo::varchar, r.Seq, r.WorkDate, r.OrderName, r.OrderNo, r.InOutFlag, r.Quantity
      from P_MrpBalancedEvents($1, $2, $3, $4) b
     cross join lateral (values (2 * b.Seq::integer - 1, b.WorkDate - interval '1 day', '建议生产'::varchar, ''::varchar,
                                 0::smallint, b.Suggest::numeric(18,4)),
                                (2 * b.Seq::integer, b.WorkDate, b.OrderName, b.OrderNo, b.InOutFlag,
                                 b.Quantity::numeric(18,4))) r (Seq, WorkDate, OrderName, OrderNo, InOutFlag, Quantity)
     where r.Seq % 2 = 0 or b.Suggest > 0
$$
GO
