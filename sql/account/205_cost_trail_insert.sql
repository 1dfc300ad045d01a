-- An audit's rows in the goods' chain of cost postings are new rows: the document
-- was taken out of the chain when it was last un-audited (P_TakeCostTrail), so its
-- rows are inserted as they are, without the conflict check every row paid. Rows a
-- document still has there (kept by an earlier build) are taken out first, so that
-- the audit is added again as the chain's latest posting of each goods.
--
-- The cost state before a posting is read by the engine's own statement
-- (GoodsCostStateSql), which the server plans with the rest of its round trip:
-- P_GoodsCostState, given a query's rows, was planned again at every call.
drop function if exists P_GoodsCostState(varchar[])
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
    delete from CKCostTrail t where t.DocTable = v_table and t.OrderNo = P_KeepCostTrail.OrderNo;
    with b as materialized (
        select b.g, b.c, g.CostPrice as cost, s.stock, l.Seq, l.CostAfter
          from unnest(Goods, Stocks, Costs) as b(g, s, c)
          join JBGoods g on g.GoodsNo = b.g
         cross join lateral (select coalesce(sum(c.Quantity), 0) as stock from CKCurrStore c where c.GoodsNo = b.g) s
          left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = b.g
                              order by t.Seq desc limit 1) l on true
         where g.CostPrice is distinct from b.c
            or (coalesce(KeepMoved, false) and s.stock <> coalesce(b.s, 0))
    ), kept as (
        insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
            select v_table, P_KeepCostTrail.OrderNo, b.g, coalesce(b.Seq, 0) + 1, b.c, b.cost, 1, b.stock from b
        returning 1
    )
    select coalesce(array_agg(b.g) filter (where b.Seq is not null and b.CostAfter is distinct from b.c), '{}'),
           (select count(*) from kept)
      into v_stale, n
      from b;
    if cardinality(v_stale) > 0 then
        update CKCostTrail t set Known = 0
         where t.GoodsNo = any(v_stale) and t.Known = 1
           and not (t.DocTable = v_table and t.OrderNo = P_KeepCostTrail.OrderNo);
    end if;
    return n;
end $$
GO
