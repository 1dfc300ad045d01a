-- The demand-integration balance run over each goods' place in the array given instead of
-- its number: the rows of a goods are grouped by an integer, and the stock rows leave the
-- balance once they are summed, before the lowest balance is looked for.
--
-- The goods given with their places (GoodsAt, from 1), in the order given. Inlined into
-- the caller's statement as a projection, whose rows are passed on as they come: a
-- function in FROM ("unnest ... with ordinality") keeps all its rows first, and each arm
-- of the events joins the goods again.
create or replace function P_MrpGoodsPlaces(Goods varchar[])
returns table (GoodsNo varchar, GoodsAt bigint)
language sql immutable as $$
    select unnest($1), generate_series(1::bigint, cardinality($1))
$$
GO
-- The events of the goods given (each goods once), unordered, as P_MrpEventRows lists
-- them, each with the place of its goods in Goods (GoodsAt).
create or replace function P_MrpEventRowsAt(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[])
returns table (GoodsNo varchar, GoodsAt bigint, WorkDate timestamp, OrderName varchar, OrderNo varchar,
               SerialNo integer, InOutFlag smallint, Quantity numeric)
language sql stable as $$
    select d.GoodsNo::varchar, g.GoodsAt, coalesce(h.DeliveryDate, h.OrderDate), '销售订单'::varchar,
           h.OrderNo::varchar, d.SerialNo, 1::smallint, coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0)
      from XSOrder h
      join XSOrderDetail d on d.OrderNo = h.OrderNo
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
       and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
       and not exists (select 1 from unnest($2, $3) u (OrderNo, SerialNo)
                        where u.OrderNo = d.OrderNo and u.SerialNo = d.SerialNo)
    union all
    select d.GoodsNo, g.GoodsAt, coalesce(h.BeginDate, h.OrderDate), '生产单', h.OrderNo, d.SerialNo, 1::smallint,
           coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0)
      from SCManuOrder h
      join SCManuOrderDetail d on d.OrderNo = h.OrderNo
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InAllFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0) > 0
    union all
    select p.GoodsNo, g.GoodsAt, coalesce(p.FinishDate, p.OrderDate), '主生产计划单', p.OrderNo, 0, 0::smallint,
           coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0)
      from SCMPlan p
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = p.GoodsNo
     where coalesce(p.CheckFlag, 0) = 1 and coalesce(p.StopFlag, 0) = 0
       and coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
    union all
    select h.GoodsNo, g.GoodsAt, coalesce(h.EndDate, h.OrderDate), '生产单', h.OrderNo, 0, 0::smallint,
           coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0)
      from SCManuOrder h
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = h.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1
       and coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) > 0
    union all
    select d.GoodsNo, g.GoodsAt, coalesce(h.DeliveryDate, h.OrderDate), '进货订单', h.OrderNo, d.SerialNo, 0::smallint,
           coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0)
      from JHOrder h
      join JHOrderDetail d on d.OrderNo = h.OrderNo
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
       and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
       and coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) > 0
$$
GO
-- The events listed once: P_MrpEventRows is P_MrpEventRowsAt without the places.
create or replace function P_MrpEventRows(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[])
returns table (GoodsNo varchar, WorkDate timestamp, OrderName varchar, OrderNo varchar, SerialNo integer,
               InOutFlag smallint, Quantity numeric)
language sql stable as $$
    select e.GoodsNo, e.WorkDate, e.OrderName, e.OrderNo, e.SerialNo, e.InOutFlag, e.Quantity
      from P_MrpEventRowsAt($1, $2, $3) e
$$
GO
-- The stock rows of the goods given (each goods once) that count for planning, with the
-- place of the goods in Goods (GoodsAt): the rows of P_MrpStockRows (the stores whose
-- MrpFlag is 1), the goods joined as P_MrpEventRowsAt joins them. P_MrpStockRows, shared
-- with the MRP run, takes a goods given twice once.
create or replace function P_MrpStockRowsAt(Goods varchar[])
returns table (GoodsNo varchar, GoodsAt bigint, Quantity numeric)
language sql stable as $$
    select c.GoodsNo, g.GoodsAt, coalesce(c.Quantity, 0)
      from CKCurrStore c
      join JBStore s on s.StoreNo = c.StoreNo
      join P_MrpGoodsPlaces($1) g on g.GoodsNo = c.GoodsNo
     where coalesce(s.MrpFlag, 0) = 1
$$
GO
-- The events of the goods given (each once) balanced, with the goods' code, name, model
-- and unit: each numbered (Seq, from 1 per goods) in the order P_MrpCalSCPlan gives
-- them, with the production it suggests (Suggest, 0 for none) to keep the balance from
-- falling below 0. The balance starts at the goods' planning stock (P_MrpStockRowsAt),
-- less MinStorage when IsSafe is 1. With S the running sum of the stock and the events
-- and F that safety stock, the balance after an event is S - F less the lowest S - F so
-- far (when below 0), and the suggestion is how far that lowest value fell at the event.
--
-- One sort for everything: the stock rows go first in each goods' run (Kind 0), so that
-- the running sum starts from the stock without totalling it apart, and the events are
-- numbered and summed in the same pass. The runs are those of the goods' places in Goods,
-- compared as integers. The lowest S before each event is looked for among the events
-- alone, in the order the first pass left them. The goods' own row (MinStorage, and
-- whether it exists at all) is joined after.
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
                   min(r.S) over (partition by r.GoodsAt order by r.Kind, r.Day, r.InOutFlag, r.OrderNo, r.SerialNo
                                  rows between unbounded preceding and 1 preceding) as PrevLowS
              from (select e.GoodsNo, e.GoodsAt, e.Kind, e.WorkDate, e.Day, e.OrderName, e.OrderNo, e.SerialNo,
                           e.InOutFlag, e.Quantity,
                           count(*) filter (where e.Kind = 1) over w as Seq,
                           sum(e.Signed) over w as S
                      from (select t.GoodsNo, t.GoodsAt, 0 as Kind, null::timestamp as WorkDate, null::date as Day,
                                   null::varchar as OrderName, null::varchar as OrderNo, null::integer as SerialNo,
                                   null::smallint as InOutFlag, null::numeric as Quantity, t.Quantity as Signed
                              from P_MrpStockRowsAt($1) t
                            union all
                            select v.GoodsNo, v.GoodsAt, 1, v.WorkDate, v.WorkDate::date, v.OrderName, v.OrderNo,
                                   v.SerialNo, v.InOutFlag, v.Quantity,
                                   case when v.InOutFlag = 0 then v.Quantity else -v.Quantity end
                              from P_MrpEventRowsAt($1, $2, $3) v) e
                    window w as (partition by e.GoodsAt order by e.Kind, e.Day, e.InOutFlag, e.OrderNo, e.SerialNo
                                 rows between unbounded preceding and current row)) r
             -- the events (the stock rows, in S now, come before any): a filter whose
             -- estimate leaves the events many enough that the goods are the side of the
             -- join kept in memory, and the events pass through it as they come
             where r.Seq > 0) x
      join JBGoods g on g.GoodsNo = x.GoodsNo
     cross join lateral (select case when $4 = 1 then coalesce(g.MinStorage, 0) else 0 end as Safety) f
$$
GO
