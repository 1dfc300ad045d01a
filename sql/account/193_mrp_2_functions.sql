-- The events of the demand integration, its balance, the figures its query projects,
-- the plans an MRP run may take and the material requirements of a run.

-- Dated demand and supply of the goods given, in the order they are balanced: by day,
-- supply before demand within a day, then by number. The sales-order lines named by
-- (UntickedOrders[i], UntickedSerials[i]) were listed but not ticked and are left out.
create or replace function P_MrpCalSCPlan(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[])
returns table (GoodsNo varchar, WorkDate timestamp, OrderName varchar, OrderNo varchar, SerialNo integer,
               InOutFlag smallint, Quantity numeric, Seq bigint)
language sql stable as $$
    select e.GoodsNo, e.WorkDate, e.OrderName, e.OrderNo, e.SerialNo, e.InOutFlag, e.Quantity,
           row_number() over (partition by e.GoodsNo order by e.WorkDate::date, e.InOutFlag, e.OrderNo, e.SerialNo)
      from (
        select d.GoodsNo::varchar, coalesce(h.DeliveryDate, h.OrderDate), '销售订单'::varchar, h.OrderNo::varchar,
               d.SerialNo, 1::smallint, coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0)
          from XSOrder h
          join XSOrderDetail d on d.OrderNo = h.OrderNo
         where d.GoodsNo = any($1)
           and coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
           and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
           and coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
           and not exists (select 1 from unnest($2, $3) u (OrderNo, SerialNo)
                            where u.OrderNo = d.OrderNo and u.SerialNo = d.SerialNo)
        union all
        select d.GoodsNo, coalesce(h.BeginDate, h.OrderDate), '生产单', h.OrderNo, d.SerialNo, 1::smallint,
               coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0)
          from SCManuOrder h
          join SCManuOrderDetail d on d.OrderNo = h.OrderNo
         where d.GoodsNo = any($1) and coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InAllFlag, 0) = 0
           and coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0) > 0
        union all
        select p.GoodsNo, coalesce(p.FinishDate, p.OrderDate), '主生产计划单', p.OrderNo, 0, 0::smallint,
               coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0)
          from SCMPlan p
         where p.GoodsNo = any($1) and coalesce(p.CheckFlag, 0) = 1 and coalesce(p.StopFlag, 0) = 0
           and coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
        union all
        select h.GoodsNo, coalesce(h.EndDate, h.OrderDate), '生产单', h.OrderNo, 0, 0::smallint,
               coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0)
          from SCManuOrder h
         where h.GoodsNo = any($1) and coalesce(h.CheckFlag, 0) = 1
           and coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) > 0
        union all
        select d.GoodsNo, coalesce(h.DeliveryDate, h.OrderDate), '进货订单', h.OrderNo, d.SerialNo, 0::smallint,
               coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0)
          from JHOrder h
          join JHOrderDetail d on d.OrderNo = h.OrderNo
         where d.GoodsNo = any($1)
           and coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
           and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0
           and coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) > 0
      ) e (GoodsNo, WorkDate, OrderName, OrderNo, SerialNo, InOutFlag, Quantity)
     order by 1, 8
$$
GO
-- The stock of the goods in the stores that count for planning (MrpFlag 1).
create or replace function P_MrpStock(Goods varchar[])
returns table (GoodsNo varchar, Quantity numeric)
language sql stable as $$
    select c.GoodsNo, sum(coalesce(c.Quantity, 0))
      from CKCurrStore c
      join JBStore s on s.StoreNo = c.StoreNo
     where c.GoodsNo = any($1) and coalesce(s.MrpFlag, 0) = 1
     group by c.GoodsNo
$$
GO
-- Writes the balance of run Run for every goods given at once: an opening row dated
-- AsOf with the planning stock, then the events in their order, each preceded by a
-- suggestion ("建议生产", dated a day before it) of what keeps the balance from falling
-- below 0. The balance starts at the stock less MinStorage when IsSafe is 1. With S the
-- running sum of start and events, the balance after an event is S less the lowest S so
-- far (when below 0), and each suggestion is how far that lowest S fell at its event.
-- The run's earlier rows go first. Returns the number of suggestions.
create or replace function P_MrpBalance(Run bigint, Goods varchar[], UntickedOrders varchar[],
                                        UntickedSerials integer[], IsSafe smallint, AsOf timestamp)
returns integer
language plpgsql as $$
declare
    v_count integer;
begin
    delete from SCMrpPlanBala b where b.RunId = Run and coalesce(b.IsZhengHe, 0) = 0;
    with opening as (
        select g.GoodsNo, coalesce(s.Quantity, 0) as Quantity,
               case when IsSafe = 1 then coalesce(g.MinStorage, 0) else 0 end as Safety
          from JBGoods g
          left join P_MrpStock(Goods) s on s.GoodsNo = g.GoodsNo
         where g.GoodsNo = any(Goods)
    ), ev as (
        select e.*, o.Quantity - o.Safety
                    + sum(case when e.InOutFlag = 0 then e.Quantity else -e.Quantity end)
                      over (partition by e.GoodsNo order by e.Seq) as S
          from P_MrpCalSCPlan(Goods, UntickedOrders, UntickedSerials) e
          join opening o on o.GoodsNo = e.GoodsNo
    ), low as (
        select ev.*, least(0, min(ev.S) over (partition by ev.GoodsNo order by ev.Seq)) as M from ev
    ), suggested as (
        select low.*, coalesce(lag(low.M) over (partition by low.GoodsNo order by low.Seq), 0) - low.M as Suggest
          from low
    ), written as (
        insert into SCMrpPlanBala (RunId, Seq, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
        select Run, 0, o.GoodsNo, AsOf, '期初库存', '', 0, 0, o.Quantity, IsSafe from opening o
        union all
        select Run, 2 * x.Seq - 1, x.GoodsNo, x.WorkDate - interval '1 day', '建议生产', '', 0, 0, x.Suggest, IsSafe
          from suggested x where x.Suggest > 0
        union all
        select Run, 2 * x.Seq, x.GoodsNo, x.WorkDate, x.OrderName, x.OrderNo, 0, x.InOutFlag, x.Quantity, IsSafe
          from suggested x
        returning OrderName
    )
    select count(*) filter (where OrderName = '建议生产') into v_count from written;
    return v_count;
end
$$
GO
-- Totals of the goods' events from BeginDate through EndDate (by day) in the confirmed
-- balance (IsZhengHe 1) or in the unconfirmed one of run Run (IsZhengHe 0).
create or replace function P_GetTSStoreQty(Goods varchar, BeginDate timestamp, EndDate timestamp, IsZhengHe integer,
                                           Run bigint default null)
returns table (OrderNeedQty numeric, OtherNeedQty numeric, PlanReciveQty numeric, SCQty numeric)
language sql stable as $$
    select coalesce(sum(b.Quantity) filter (where b.InOutFlag <> 0 and b.OrderName = '销售订单'), 0),
           coalesce(sum(b.Quantity) filter (where b.InOutFlag <> 0 and b.OrderName <> '销售订单'), 0),
           coalesce(sum(b.Quantity) filter (where b.InOutFlag = 0 and b.OrderName not in ('建议生产', '期初库存')), 0),
           coalesce(sum(b.Quantity) filter (where b.OrderName = '建议生产'), 0)
      from SCMrpPlanBala b
     where b.GoodsNo = $1 and coalesce(b.IsZhengHe, 0) = $4 and ($4 = 1 or b.RunId = $5)
       and b.WorkDate >= $2::date and b.WorkDate < $3::date + 1
$$
GO
-- The plans an MRP run may take: audited, not stopped, something still to produce, and
-- in no run yet.
create or replace function P_MrpPlanORder()
returns table (btSelect boolean, PlanDate timestamp, FinishDate timestamp, OrderNo varchar, GoodsNo varchar,
               GoodsCode varchar, GoodsName varchar, Model varchar, BaseUnit varchar, Quantity numeric)
language sql stable as $$
    select false, p.OrderDate, p.FinishDate, p.OrderNo, p.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
           p.Quantity
      from SCMPlan p
      join JBGoods g on g.GoodsNo = p.GoodsNo
     where coalesce(p.CheckFlag, 0) = 1 and coalesce(p.StopFlag, 0) = 0
       and coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
       and not exists (select 1 from SCMrpDetail d where d.BillOrderNo = p.OrderNo and d.OrderName = '计划生产需求')
     order by p.FinishDate, p.OrderNo
$$
GO
-- The material requirements of run Run, one row per component. The run's plans are
-- exploded level by level in the order of the components' low-level codes (the
-- deepest level at which a goods occurs in the expansion of the run's goods; a row
-- that closes a cycle does not count), so every parent is netted before its
-- components: a component's gross requirement (MaterialQty) is what its parents still
-- need times the quantity per unit (raised by LoseRate % when the run says IsLose),
-- plus what the run plans of it; what exceeds its available stock (planning stores,
-- less MinStorage when the run says IsSafe) is what its own components are exploded
-- for. DiffQty = available − gross.
create or replace function P_MrpRequirement(Run varchar)
returns table (OrderNo varchar, GoodsNo varchar, LowLevel integer, MaterialQty numeric, StQty numeric, DiffQty numeric)
language plpgsql stable as $$
declare
    v_safe boolean;
    v_lose boolean;
    v_planGoods varchar[];
    v_planQty numeric[];
    v_llcGoods varchar[];
    v_llc integer[];
    v_max integer;
    v_goods varchar[];      -- goods whose net requirement is known
    v_net numeric[];
    r_goods varchar[] := '{}';
    r_level integer[] := '{}';
    r_gross numeric[] := '{}';
    r_stock numeric[] := '{}';
    r_avail numeric[] := '{}';
    l_goods varchar[];
    l_gross numeric[];
    l_stock numeric[];
    l_avail numeric[];
    lvl integer;
begin
    select coalesce(m.IsSafe, 0) = 1, coalesce(m.IsLose, 0) = 1 into v_safe, v_lose from SCMrp m where m.OrderNo = Run;
    if not found then
        return;
    end if;
    select array_agg(p.GoodsNo), array_agg(p.Quantity) into v_planGoods, v_planQty
      from (select d.GoodsNo, sum(coalesce(d.Quantity, 0)) as Quantity
              from SCMrpDetail d where d.OrderNo = Run group by d.GoodsNo) p;
    if v_planGoods is null then
        return;
    end if;
    select array_agg(x.GoodsNo), array_agg(x.Level), max(x.Level) into v_llcGoods, v_llc, v_max
      from (select b.GoodsNo, max(b.Level) as Level
              from unnest(v_planGoods) t (GoodsNo)
             cross join lateral P_ExpandBom(t.GoodsNo) b
             where position('/' || b.GoodsNo || '/' in '/' || left(b.Path, length(b.Path) - length(b.GoodsNo))) = 0
             group by b.GoodsNo) x;
    -- Planned goods that are no one's component need what is planned of them.
    select array_agg(p.g), array_agg(p.q) into v_goods, v_net
      from unnest(v_planGoods, v_planQty) p (g, q)
     where not (p.g = any(coalesce(v_llcGoods, '{}')));
    v_goods := coalesce(v_goods, '{}');
    v_net := coalesce(v_net, '{}');
    for lvl in 1 .. coalesce(v_max, 0) loop
        with lg as (
            select x.g from unnest(v_llcGoods, v_llc) x (g, l) where x.l = lvl
        ), contrib as (
            select c.CGoodsNo as g,
                   sum(p.n * coalesce(c.Quantity, 0)
                       * case when v_lose then 1 + coalesce(c.LoseRate, 0) / 100 else 1 end) as q
              from unnest(v_goods, v_net) p (g, n)
              join JBGoodsCombine c on c.GoodsNo = p.g
             where c.CGoodsNo in (select lg.g from lg)
             group by c.CGoodsNo
        ), gross as (
            select lg.g, coalesce(ct.q, 0) + coalesce(pl.q, 0) as q
              from lg
              left join contrib ct on ct.g = lg.g
              left join unnest(v_planGoods, v_planQty) pl (g, q) on pl.g = lg.g
        ), stock as (
            select * from P_MrpStock(array(select lg.g from lg))
        )
        select array_agg(gr.g order by gr.g), array_agg(gr.q order by gr.g),
               array_agg(coalesce(st.Quantity, 0) order by gr.g),
               array_agg(coalesce(st.Quantity, 0) - case when v_safe then coalesce(jg.MinStorage, 0) else 0 end
                         order by gr.g)
          into l_goods, l_gross, l_stock, l_avail
          from gross gr
          left join stock st on st.GoodsNo = gr.g
          left join JBGoods jg on jg.GoodsNo = gr.g;
        if l_goods is null then
            continue;
        end if;
        r_goods := r_goods || l_goods;
        r_level := r_level || array_fill(lvl, array[cardinality(l_goods)]);
        r_gross := r_gross || l_gross;
        r_stock := r_stock || l_stock;
        r_avail := r_avail || l_avail;
        v_goods := v_goods || l_goods;
        v_net := v_net || array(select greatest(a.q - a.v, 0) from unnest(l_gross, l_avail) with ordinality a (q, v, i)
                                 order by a.i);
    end loop;
    return query
        select Run, r.g, r.l, r.q, r.s, r.a - r.q
          from unnest(r_goods, r_level, r_gross, r_stock, r_avail) r (g, l, q, s, a)
         order by r.l, r.g;
end
$$
GO
