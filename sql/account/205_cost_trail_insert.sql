-- An audit's rows in the goods' chain of cost postings are new rows: the document
-- was taken out of the chain when it was last un-audited (P_TakeCostTrail), so its
-- rows are inserted as they are, without the conflict check every row would pay
-- otherwise. A document that still has rows there (kept before the reversal took
-- them out) has them written over, as before. P_CostTrailRows is what both read:
-- for each goods whose cost the audit changed, or (KeepMoved) whose stock it moved,
-- the cost before (Costs) and now, its stock now and the latest posting of its chain.
create or replace function P_CostTrailRows(Goods varchar[], Stocks numeric[], Costs numeric[], KeepMoved boolean)
returns table (g varchar, c numeric, cost numeric, stock numeric, Seq bigint, CostAfter numeric)
language sql stable as $$
    select b.g, b.c, j.CostPrice, s.stock, l.Seq, l.CostAfter
      from unnest(Goods, Stocks, Costs) as b(g, s, c)
      join JBGoods j on j.GoodsNo = b.g
     cross join lateral (select coalesce(sum(k.Quantity), 0) as stock from CKCurrStore k where k.GoodsNo = b.g) s
      left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = b.g
                          order by t.Seq desc limit 1) l on true
     where j.CostPrice is distinct from b.c
        or (coalesce(KeepMoved, false) and s.stock <> coalesce(b.s, 0))
$$
GO
create or replace function P_KeepCostTrail(
    DocTable varchar, OrderNo varchar, Goods varchar[], Stocks numeric[], Costs numeric[], KeepMoved boolean)
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    v_table  varchar := lower(P_KeepCostTrail.DocTable);
    v_stale  varchar[];
    n        integer;
begin
    if not exists (select 1 from CKCostTrail t where t.DocTable = v_table and t.OrderNo = P_KeepCostTrail.OrderNo) then
        with b as materialized (select * from P_CostTrailRows(Goods, Stocks, Costs, KeepMoved)),
        kept as (
            insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
                select v_table, P_KeepCostTrail.OrderNo, b.g, coalesce(b.Seq, 0) + 1, b.c, b.cost, 1, b.stock from b
            returning 1
        )
        select coalesce(array_agg(b.g) filter (where b.Seq is not null and b.CostAfter is distinct from b.c), '{}'),
               (select count(*) from kept)
          into v_stale, n
          from b;
    else
        with b as materialized (select * from P_CostTrailRows(Goods, Stocks, Costs, KeepMoved)),
        kept as (
            insert into CKCostTrail as t (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
                select v_table, P_KeepCostTrail.OrderNo, b.g, coalesce(b.Seq, 0) + 1, b.c, b.cost, 1, b.stock from b
            on conflict (DocTable, OrderNo, GoodsNo) do update
                set Seq = excluded.Seq, CostBefore = excluded.CostBefore,
                    CostAfter = excluded.CostAfter, Known = 1, StockAfter = excluded.StockAfter
            returning 1
        )
        select coalesce(array_agg(b.g) filter (where b.Seq is not null and b.CostAfter is distinct from b.c), '{}'),
               (select count(*) from kept)
          into v_stale, n
          from b;
    end if;
    if cardinality(v_stale) > 0 then
        update CKCostTrail t set Known = 0
         where t.GoodsNo = any(v_stale) and t.Known = 1
           and not (t.DocTable = v_table and t.OrderNo = P_KeepCostTrail.OrderNo);
    end if;
    return n;
end $$
GO
