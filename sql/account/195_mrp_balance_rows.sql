-- The balance of the demand integration as rows returned rather than written, so that
-- "下一步" computes and shows the suggestions without writing the run, and the run is
-- written (P_MrpBalance, in place) only where its rows are read: by the projection and at
-- confirmation. Both take the rows from this one computation.
--
-- The rows of every goods given (each goods once): an opening row (Seq 0) dated AsOf with
-- the planning stock, then the events in their order (Seq 2 n), each preceded by a
-- suggestion ("建议生产", Seq 2 n - 1, dated a day before it) of what keeps the balance
-- from falling below 0. The balance starts at the stock less MinStorage when IsSafe is 1.
-- With C the running sum of the events and B the start, the balance after an event is
-- B + C less the lowest B + C so far (when below 0), and each suggestion is how far that
-- lowest value fell at its event. The opening is constant per goods, so the running sums
-- are taken over the events in the order the event query returns them (no sort of their
-- own) and the start is added afterwards.
--
-- Each goods is joined once with its events (a goods without any keeps one line); the
-- lines give its opening row (on the first line), the suggestions and the events. A
-- caller that wants only some rows filters them: the function is inlined into its
-- statement, and a filter on OrderName leaves out the opening rows unread. That
-- statement must be planned for the arrays at hand (a plan kept for arrays of unknown
-- length compares every goods with every value): run it prepared for the call alone, or
-- from a function set to force_custom_plan.
create or replace function P_MrpBalanceRows(Goods varchar[], UntickedOrders varchar[], UntickedSerials integer[],
                                            IsSafe smallint, AsOf timestamp)
returns table (GoodsNo varchar, Seq integer, WorkDate timestamp, OrderName varchar, OrderNo varchar,
               InOutFlag smallint, Quantity numeric(18,4))
language sql stable as $$
    with lines as (
        select o.GoodsNo, o.Stock, l.Seq, l.WorkDate, l.OrderName, l.OrderNo, l.InOutFlag, l.Quantity,
               -- P the shortfall before the event (at most 0), N the balance after it: the
               -- suggestion is how far N falls below P
               greatest(0, coalesce(least(0, o.Base + l.PrevLowC), 0) - (o.Base + l.C)) as Suggest
          from (select g.GoodsNo, coalesce(s.Quantity, 0) as Stock,
                       coalesce(s.Quantity, 0) - case when $4 = 1 then coalesce(g.MinStorage, 0) else 0 end as Base
                  from unnest($1) u (GoodsNo)
                  join JBGoods g on g.GoodsNo = u.GoodsNo
                  left join (select c.GoodsNo, sum(c.Quantity) as Quantity
                               from CKCurrStore c
                              where c.StoreNo = any (array(select st.StoreNo from JBStore st
                                                            where coalesce(st.MrpFlag, 0) = 1))
                              group by c.GoodsNo) s on s.GoodsNo = g.GoodsNo) o
          left join (select s.*,
                            -- the lowest C before the event
                            min(s.C) over (partition by s.GoodsNo order by s.Seq
                                           rows between unbounded preceding and 1 preceding) as PrevLowC
                       from (select e.GoodsNo, e.Seq, e.WorkDate, e.OrderName, e.OrderNo, e.InOutFlag, e.Quantity,
                                    sum(case when e.InOutFlag = 0 then e.Quantity else -e.Quantity end)
                                        over (partition by e.GoodsNo order by e.Seq
                                              rows between unbounded preceding and current row) as C
                               from P_MrpCalSCPlan($1, $2, $3) e) s) l on l.GoodsNo = o.GoodsNo
    )
    select x.GoodsNo::varchar, 0, $5, '期初库存'::varchar, ''::varchar, 0::smallint, x.Stock::numeric(18,4)
      from lines x
     where x.Seq is null or x.Seq = 1
    union all
    select x.GoodsNo::varchar, 2 * x.Seq::integer - 1, x.WorkDate - interval '1 day', '建议生产'::varchar, ''::varchar,
           0::smallint, x.Suggest::numeric(18,4)
      from lines x
     where x.Suggest > 0
    union all
    select x.GoodsNo::varchar, 2 * x.Seq::integer, x.WorkDate, x.OrderName::varchar, x.OrderNo::varchar, x.InOutFlag,
           x.Quantity::numeric(18,4)
      from lines x
     where x.Seq is not null
$$
GO
-- Writes the rows of P_MrpBalanceRows (each goods once) as run Run's unconfirmed balance. A new run
-- inserts them all; a run computed again ("下一步" after "上一步", then the projection or
-- the confirmation) keeps the rows that come out the same, updates those whose figures
-- or dates changed, and deletes or inserts only the rest. An opening row computed again
-- on the same day with the same stock says what it said, and keeps its time. Returns the
-- number of suggestions.
create or replace function P_MrpBalance(Run bigint, Goods varchar[], UntickedOrders varchar[],
                                        UntickedSerials integer[], IsSafe smallint, AsOf timestamp)
returns integer
language plpgsql as $$
declare
    v_count integer;
begin
    if not exists (select 1 from SCMrpPlanBala b where b.RunId = Run and coalesce(b.IsZhengHe, 0) = 0) then
        with fresh as materialized (
            select * from P_MrpBalanceRows(Goods, UntickedOrders, UntickedSerials, IsSafe, AsOf)
        ), added as (
            insert into SCMrpPlanBala (RunId, Seq, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
            select Run, f.Seq, f.GoodsNo, f.WorkDate, f.OrderName, f.OrderNo, 0, f.InOutFlag, f.Quantity, IsSafe
              from fresh f
        )
        select count(*) filter (where f.OrderName = '建议生产') into v_count from fresh f;
        return v_count;
    end if;
    with fresh as materialized (
        select * from P_MrpBalanceRows(Goods, UntickedOrders, UntickedSerials, IsSafe, AsOf)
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
alter function P_MrpBalance(bigint, varchar[], varchar[], integer[], smallint, timestamp)
    set plan_cache_mode = force_custom_plan
GO
