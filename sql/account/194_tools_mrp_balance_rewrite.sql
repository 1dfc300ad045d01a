-- The balance of the demand integration written as one statement per table over all
-- the goods at once, and rewritten in place: a run computed again ("下一步" after
-- "上一步") keeps the rows that come out the same, updates those whose figures or dates
-- changed, and deletes or inserts only the rest, instead of deleting its 10^4 goods'
-- rows and inserting them again. An opening row computed again on the same day with
-- the same stock says what it said, and keeps its time.
--
-- Writes the balance of run Run for every goods given at once: an opening row dated
-- AsOf with the planning stock, then the events in their order, each preceded by a
-- suggestion ("建议生产", dated a day before it) of what keeps the balance from falling
-- below 0. The balance starts at the stock less MinStorage when IsSafe is 1. With C the
-- running sum of the events and B the start, the balance after an event is B + C less
-- the lowest B + C so far (when below 0), and each suggestion is how far that lowest
-- value fell at its event. The opening is constant per goods, so the running sums are
-- taken over the events in the order the event query returns them and the start is
-- added afterwards. The goods are joined as a set rather than compared with "= any",
-- whose estimate the planner works out element by element. Returns the number of
-- suggestions.
create or replace function P_MrpBalance(Run bigint, Goods varchar[], UntickedOrders varchar[],
                                        UntickedSerials integer[], IsSafe smallint, AsOf timestamp)
returns integer
language plpgsql as $$
declare
    v_count integer;
begin
    if not exists (select 1 from SCMrpPlanBala b where b.RunId = Run and coalesce(b.IsZhengHe, 0) = 0) then
        -- A new run: every row is written.
        with opening as (
            select g.GoodsNo, coalesce(s.Quantity, 0) as Quantity,
                   coalesce(s.Quantity, 0) - case when IsSafe = 1 then coalesce(g.MinStorage, 0) else 0 end as Base
              from JBGoods g
              left join (select c.GoodsNo, sum(coalesce(c.Quantity, 0)) as Quantity
                           from CKCurrStore c
                           join JBStore st on st.StoreNo = c.StoreNo
                          where coalesce(st.MrpFlag, 0) = 1 and c.GoodsNo in (select unnest(Goods))
                          group by c.GoodsNo) s on s.GoodsNo = g.GoodsNo
             where g.GoodsNo in (select unnest(Goods))
        ), summed as (
            select e.*, sum(case when e.InOutFlag = 0 then e.Quantity else -e.Quantity end)
                            over (partition by e.GoodsNo order by e.Seq) as C
              from P_MrpCalSCPlan(Goods, UntickedOrders, UntickedSerials) e
        ), lowest as (
            select s.GoodsNo, s.Seq, s.WorkDate, s.OrderName, s.OrderNo, s.InOutFlag, s.Quantity,
                   min(s.C) over (partition by s.GoodsNo order by s.Seq) as LowC,
                   min(s.C) over (partition by s.GoodsNo order by s.Seq rows between unbounded preceding and 1 preceding)
                       as PrevLowC
              from summed s
        ), balanced as (
            select l.*, coalesce(least(0, o.Base + l.PrevLowC), 0) - least(0, o.Base + l.LowC) as Suggest
              from lowest l
              join opening o on o.GoodsNo = l.GoodsNo
        ), fresh as materialized (
            select o.GoodsNo, 0 as Seq, AsOf as WorkDate, '期初库存'::varchar as OrderName, ''::varchar as OrderNo,
                   0::smallint as InOutFlag, o.Quantity::numeric(18,4) as Quantity
              from opening o
            union all
            select x.GoodsNo, 2 * x.Seq::integer - 1, x.WorkDate - interval '1 day', '建议生产', '', 0::smallint,
                   x.Suggest::numeric(18,4)
              from balanced x
             where x.Suggest > 0
            union all
            select x.GoodsNo, 2 * x.Seq::integer, x.WorkDate, x.OrderName, x.OrderNo, x.InOutFlag, x.Quantity::numeric(18,4)
              from balanced x
        ), added as (
            insert into SCMrpPlanBala (RunId, Seq, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
            select Run, f.Seq, f.GoodsNo, f.WorkDate, f.OrderName, f.OrderNo, 0, f.InOutFlag, f.Quantity, IsSafe
              from fresh f
        )
        select count(*) filter (where f.OrderName = '建议生产') into v_count from fresh f;
        return v_count;
    end if;
    with opening as (
        select g.GoodsNo, coalesce(s.Quantity, 0) as Quantity,
               coalesce(s.Quantity, 0) - case when IsSafe = 1 then coalesce(g.MinStorage, 0) else 0 end as Base
          from JBGoods g
          left join (select c.GoodsNo, sum(coalesce(c.Quantity, 0)) as Quantity
                       from CKCurrStore c
                       join JBStore st on st.StoreNo = c.StoreNo
                      where coalesce(st.MrpFlag, 0) = 1 and c.GoodsNo in (select unnest(Goods))
                      group by c.GoodsNo) s on s.GoodsNo = g.GoodsNo
         where g.GoodsNo in (select unnest(Goods))
    ), summed as (
        select e.*, sum(case when e.InOutFlag = 0 then e.Quantity else -e.Quantity end)
                        over (partition by e.GoodsNo order by e.Seq) as C
          from P_MrpCalSCPlan(Goods, UntickedOrders, UntickedSerials) e
    ), lowest as (
        select s.GoodsNo, s.Seq, s.WorkDate, s.OrderName, s.OrderNo, s.InOutFlag, s.Quantity,
               min(s.C) over (partition by s.GoodsNo order by s.Seq) as LowC,
               min(s.C) over (partition by s.GoodsNo order by s.Seq rows between unbounded preceding and 1 preceding)
                   as PrevLowC
          from summed s
    ), balanced as (
        select l.*, coalesce(least(0, o.Base + l.PrevLowC), 0) - least(0, o.Base + l.LowC) as Suggest
          from lowest l
          join opening o on o.GoodsNo = l.GoodsNo
    ), fresh as materialized (
        select o.GoodsNo, 0 as Seq, AsOf as WorkDate, '期初库存'::varchar as OrderName, ''::varchar as OrderNo,
               0::smallint as InOutFlag, o.Quantity::numeric(18,4) as Quantity
          from opening o
        union all
        select x.GoodsNo, 2 * x.Seq::integer - 1, x.WorkDate - interval '1 day', '建议生产', '', 0::smallint,
               x.Suggest::numeric(18,4)
          from balanced x
         where x.Suggest > 0
        union all
        select x.GoodsNo, 2 * x.Seq::integer, x.WorkDate, x.OrderName, x.OrderNo, x.InOutFlag, x.Quantity::numeric(18,4)
          from balanced x
    ), old as (
        select b.Id, b.GoodsNo, b.Seq, b.WorkDate, b.OrderName, b.OrderNo, b.InOutFlag, b.Quantity, b.IsSafe
          from SCMrpPlanBala b
         where b.RunId = Run and coalesce(b.IsZhengHe, 0) = 0
    ), diff as materialized (
        -- One pass over the run's rows and the fresh ones, paired by goods and place.
        -- An opening row stands while its stock and its day are the same.
        select o.Id, f.GoodsNo, f.Seq, f.WorkDate, f.OrderName, f.OrderNo, f.InOutFlag, f.Quantity
          from old o
          full join fresh f on f.GoodsNo = o.GoodsNo and f.Seq = o.Seq
         where o.Id is null or f.GoodsNo is null
            or o.OrderName is distinct from f.OrderName or o.OrderNo is distinct from f.OrderNo
            or o.InOutFlag is distinct from f.InOutFlag or o.Quantity is distinct from f.Quantity
            or o.IsSafe is distinct from P_MrpBalance.IsSafe
            or case when f.OrderName = '期初库存' then o.WorkDate::date is distinct from f.WorkDate::date
                    else o.WorkDate is distinct from f.WorkDate end
    ), gone as (
        delete from SCMrpPlanBala b
         using diff d
         where b.Id = d.Id and d.GoodsNo is null
    ), changed as (
        update SCMrpPlanBala b
           set WorkDate = d.WorkDate, OrderName = d.OrderName, OrderNo = d.OrderNo, InOutFlag = d.InOutFlag,
               Quantity = d.Quantity, IsSafe = P_MrpBalance.IsSafe
          from diff d
         where b.Id = d.Id and d.GoodsNo is not null
    ), added as (
        insert into SCMrpPlanBala (RunId, Seq, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
        select Run, d.Seq, d.GoodsNo, d.WorkDate, d.OrderName, d.OrderNo, 0, d.InOutFlag, d.Quantity, IsSafe
          from diff d
         where d.Id is null
    )
    select count(*) filter (where f.OrderName = '建议生产') into v_count from fresh f;
    return v_count;
end
$$
GO
-- Planned for the arrays at hand at every call: a plan kept for arrays of unknown
-- length assumes ten goods.
alter function P_MrpBalance(bigint, varchar[], varchar[], integer[], smallint, timestamp)
    set plan_cache_mode = force_custom_plan
GO
