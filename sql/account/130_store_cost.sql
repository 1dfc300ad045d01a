-- The cost and value of each stock row, and the cost a document found before it
-- posted, so that taking the document back can give that cost back.
--
-- The cost is one moving weighted average per goods over all its stores
-- (JBGoods.CostPrice, P_UpdateCostPrice). Every stock row of the goods holds that
-- cost in CostPrice and its value Quantity x CostPrice in Amount: a change of the
-- goods' cost is written into its stock rows, and a row whose quantity or cost
-- changes gets its value again, whoever writes it (postings, cost adjustment, cost
-- recomputation, a new goods' first stock row).

-- A new stock row without a cost takes the goods' cost (a row written later keeps
-- the cost it is given: the cost recomputation leaves a goods never received
-- without one); a row's value follows its quantity and cost.
create or replace function CKCurrStore_KeepValue()
returns trigger
language plpgsql as $$
begin
    if TG_OP = 'INSERT' and NEW.CostPrice is null then
        select g.CostPrice into NEW.CostPrice from JBGoods g where g.GoodsNo = NEW.GoodsNo;
    end if;
    NEW.Amount := round(coalesce(NEW.Quantity, 0) * coalesce(NEW.CostPrice, 0), 2);
    return NEW;
end $$
GO
create or replace trigger CKCurrStore_Value before insert or update of Quantity, CostPrice on CKCurrStore
    for each row execute function CKCurrStore_KeepValue()
GO
-- The goods' cost into every stock row of the goods. The writer holds the goods row,
-- and every posting locks a goods before its stock rows, so this takes the rows in
-- the same order.
create or replace function JBGoods_CostToStores()
returns trigger
language plpgsql as $$
begin
    update CKCurrStore c set CostPrice = NEW.CostPrice
     where c.GoodsNo = NEW.GoodsNo and c.CostPrice is distinct from NEW.CostPrice;
    return null;
end $$
GO
create or replace trigger JBGoods_CostToStores after update of CostPrice on JBGoods
    for each row when (OLD.CostPrice is distinct from NEW.CostPrice) execute function JBGoods_CostToStores()
GO
-- Stock rows written before the rows kept their cost.
update CKCurrStore c set CostPrice = g.CostPrice
  from JBGoods g
 where g.GoodsNo = c.GoodsNo and c.CostPrice is distinct from g.CostPrice
GO
update CKCurrStore c set Amount = round(coalesce(c.Quantity, 0) * coalesce(c.CostPrice, 0), 2)
 where c.Amount is distinct from round(coalesce(c.Quantity, 0) * coalesce(c.CostPrice, 0), 2)
GO
-- ---- the cost before a document -----------------------------------------------
-- One row per audited document and goods whose cost the audit changed (or, for a
-- kind that posts cost, whose stock it moved): the stock over all stores and the
-- cost before the audit, and the cost after it. Taking the
-- document back (un-audit or red reversal) reads and deletes the row.
create table if not exists CKCostTrail (
    DocTable    varchar(40) not null,
    OrderNo     varchar(30) not null,
    GoodsNo     varchar(20) not null,
    StockBefore numeric(18,4) not null default 0,
    CostBefore  numeric(18,6),
    CostAfter   numeric(18,6),
    primary key (DocTable, OrderNo, GoodsNo)
)
GO
create index if not exists CKCostTrail_GoodsNo on CKCostTrail (GoodsNo)
GO
insert into XTTables (TableName, TLevel, TType, SysDefault) values ('CKCostTrail', 5, 0, 0)
on conflict do nothing
GO
-- The stock over all stores and the cost of each goods named, now.
create or replace function P_GoodsCostState(Goods varchar[])
returns table (GoodsNo varchar, Stock numeric, CostPrice numeric)
language sql stable as $$
    select g.GoodsNo,
           coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = g.GoodsNo), 0),
           g.CostPrice
      from JBGoods g
     where g.GoodsNo = any(Goods)
     order by g.GoodsNo
$$
GO
-- After an audit: for each goods (parallel arrays of the state before it) whose
-- cost the audit changed, keeps the state before and the cost after. With
-- KeepMoved (a kind that posts cost) a goods whose stock moved is kept too: its
-- cost may have stayed only because the averaging kept it (a return that emptied
-- the stock), and taking the movement back would change it. Returns the number of
-- rows kept.
create or replace function P_KeepCostTrail(
    DocTable varchar, OrderNo varchar, Goods varchar[], Stocks numeric[], Costs numeric[], KeepMoved boolean)
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    n integer;
begin
    insert into CKCostTrail as t (DocTable, OrderNo, GoodsNo, StockBefore, CostBefore, CostAfter)
        select lower(P_KeepCostTrail.DocTable), P_KeepCostTrail.OrderNo, b.g, coalesce(b.s, 0), b.c, g.CostPrice
          from unnest(Goods, Stocks, Costs) as b(g, s, c)
          join JBGoods g on g.GoodsNo = b.g
         where g.CostPrice is distinct from b.c
            or (coalesce(KeepMoved, false)
                and coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = b.g), 0) <> coalesce(b.s, 0))
        on conflict (DocTable, OrderNo, GoodsNo) do update
            set StockBefore = excluded.StockBefore, CostBefore = excluded.CostBefore, CostAfter = excluded.CostAfter;
    get diagnostics n = row_count;
    return n;
end $$
GO
-- After an un-audit or red reversal of the document: for each goods (parallel
-- arrays: its cost when the reversal began) that the audit kept a row for, the
-- cost returns to the cost before the audit when the stock over all stores is back
-- where it was before the audit and nothing but this reversal moved the cost since
-- the audit (the cost when the reversal began is still the cost after the audit).
-- Otherwise the reversal's own averaging stands. The rows are deleted either way.
-- Returns the number of goods whose cost was given back.
create or replace function P_TakeCostTrail(DocTable varchar, OrderNo varchar, Goods varchar[], Costs numeric[])
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    n integer;
begin
    with taken as (
        delete from CKCostTrail t
         where t.DocTable = lower(P_TakeCostTrail.DocTable) and t.OrderNo = P_TakeCostTrail.OrderNo
        returning t.GoodsNo, t.StockBefore, t.CostBefore, t.CostAfter
    )
    update JBGoods g set CostPrice = t.CostBefore
      from taken t
      join unnest(Goods, Costs) as b(g, c) on b.g = t.GoodsNo
     where g.GoodsNo = t.GoodsNo
       and b.c is not distinct from t.CostAfter
       and coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = t.GoodsNo), 0) = t.StockBefore;
    get diagnostics n = row_count;
    return n;
end $$
GO
