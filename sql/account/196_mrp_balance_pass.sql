-- The demand-integration balance in one sorted pass over the events, with the opening
-- stock worked out by one function for the balance and the MRP run.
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
-- The stock of the goods in the stores that count for planning (MrpFlag 1). The goods
-- are taken as a set (see P_MrpEventRows).
create or replace function P_MrpStock(Goods varchar[])
returns table (GoodsNo varchar, Quantity numeric)
language sql stable as $$
    select c.GoodsNo, sum(coalesce(c.Quantity, 0))
      from CKCurrStore c
      join JBStore s on s.StoreNo = c.StoreNo
     where c.GoodsNo in (select unnest($1)) and coalesce(s.MrpFlag, 0) = 1
     group by c.GoodsNo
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
-- The events of the goods given (each once) balanced: each numbered (Seq, from 1 per
-- goods) in the order P_MrpCalSCPlan gives them, with the production it suggests
-- (Suggest, 0 for none) to keep the balance from falling below 0. The balance starts
-- at the goods' opening (P_MrpOpening). With C the running sum of the events and B the
-- start, the balance after an event is B + C less the lowest B + C so far (when below
-- 0), and the suggestion is how far that lowest value fell at the event. The events are
-- sorted once, for both running values; the goods only group them, compared as bytes.
-- The openings are worked out first, then each event is paired with its goods' one.
create or replace function P_MrpBalancedEvents(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[],
                                               IsSafe smallint)
returns table (GoodsNo varchar, Seq bigint, WorkDate timestamp, OrderName varchar, OrderNo varchar,
               InOutFlag smallint, Quantity numeric, Suggest numeric)
language sql stable as $$
    with opening as materialized (
        select o.GoodsNo, o.Base from P_MrpOpening($1, $4) o
    )
    select s.GoodsNo, s.Seq, s.WorkDate, s.OrderName, s.OrderNo, s.InOutFlag, s.Quantity,
           -- P the shortfall before the event (at most 0), N the balance after it: the
           -- suggestion is how far N falls below P
           greatest(0, coalesce(least(0, s.Base + min(s.C) over (partition by s.GoodsNo collate "C"
                                                                 order by s.Day, s.InOutFlag, s.OrderNo, s.SerialNo
                                                                 rows between unbounded preceding and 1 preceding)), 0)
                       - (s.Base + s.C))
      from (select e.GoodsNo, e.WorkDate, e.WorkDate::date as Day, e.OrderName, e.OrderNo, e.SerialNo, e.InOutFlag,
                   e.Quantity, o.Base,
                   row_number() over w as Seq,
                   sum(case when e.InOutFlag = 0 then e.Quantity else -e.Quantity end) over w as C
              from P_MrpEventRows($1, $2, $3) e
              join opening o on o.GoodsNo = e.GoodsNo
            window w as (partition by e.GoodsNo collate "C" order by e.WorkDate::date, e.InOutFlag, e.OrderNo, e.SerialNo
                         rows between unbounded preceding and current row)) s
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
