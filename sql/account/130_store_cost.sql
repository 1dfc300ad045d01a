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
-- The cost postings of a goods form a chain, in audit order (Seq, counted per goods
-- under the goods' lock, so it survives copying the rows into a new set): one row per
-- audited document and goods whose cost the audit changed (or, for a kind that
-- posts cost, whose stock it moved), with the cost before the audit and after it.
-- Movements without cost (deliveries, transfers, counts) never change the cost, so
-- taking back the latest cost posting of a goods gives back exactly the cost before
-- it, whatever stock moved since. Taking back an earlier one leaves the averaging
-- of the reversal standing and hands its cost-before on to the next posting of the
-- chain (the cost before that one without it); the postings after that next one
-- then no longer know their cost-before (Known 0) and are taken back by averaging.
-- A cost written outside the chain (the goods card, the cost recomputation) is
-- noticed when the cost differs from what the latest posting left: the chain of the
-- goods no longer knows its costs-before either.
create table if not exists CKCostTrail (
    DocTable    varchar(40) not null,
    OrderNo     varchar(30) not null,
    GoodsNo     varchar(20) not null,
    Seq         bigint not null default 0,
    CostBefore  numeric(18,6),
    CostAfter   numeric(18,6),
    Known       smallint not null default 1,
    primary key (DocTable, OrderNo, GoodsNo)
)
GO
create index if not exists CKCostTrail_GoodsSeq on CKCostTrail (GoodsNo, Seq)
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
-- cost the audit changed, or with KeepMoved (a kind that posts cost) whose stock it
-- moved (its cost may have stayed only because the averaging kept it, as for a
-- return that empties the stock, and taking it back would change it), adds the
-- audit to the goods' chain. A cost before the audit other than what the chain's
-- latest posting left means the cost was written outside the chain: the earlier
-- postings no longer know their cost-before. Returns the number of rows kept.
create or replace function P_KeepCostTrail(
    DocTable varchar, OrderNo varchar, Goods varchar[], Stocks numeric[], Costs numeric[], KeepMoved boolean)
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    v_goods  varchar[];
    v_costs  numeric[];
    v_stale  varchar[];
    v_seqs   bigint[];
    n        integer;
begin
    select coalesce(array_agg(b.g order by b.g), '{}'), coalesce(array_agg(b.c order by b.g), '{}')
      into v_goods, v_costs
      from unnest(Goods, Stocks, Costs) as b(g, s, c)
      join JBGoods g on g.GoodsNo = b.g
     where g.CostPrice is distinct from b.c
        or (coalesce(KeepMoved, false)
            and coalesce((select sum(c.Quantity) from CKCurrStore c where c.GoodsNo = b.g), 0) <> coalesce(b.s, 0));
    -- The latest posting of each goods' chain, read once per goods.
    select coalesce(array_agg(k.g) filter (where l.Seq is not null and l.CostAfter is distinct from k.c), '{}'),
           coalesce(array_agg(coalesce(l.Seq, 0) + 1 order by k.g), '{}')
      into v_stale, v_seqs
      from unnest(v_goods, v_costs) as k(g, c)
      left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = k.g
                          order by t.Seq desc limit 1) l on true;
    if cardinality(v_stale) > 0 then
        update CKCostTrail t set Known = 0 where t.GoodsNo = any(v_stale) and t.Known = 1;
    end if;
    insert into CKCostTrail as t (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known)
        select lower(P_KeepCostTrail.DocTable), P_KeepCostTrail.OrderNo, k.g, k.q, k.c, g.CostPrice, 1
          from unnest(v_goods, v_costs, v_seqs) as k(g, c, q) join JBGoods g on g.GoodsNo = k.g
        on conflict (DocTable, OrderNo, GoodsNo) do update
            set Seq = excluded.Seq, CostBefore = excluded.CostBefore,
                CostAfter = excluded.CostAfter, Known = 1;
    get diagnostics n = row_count;
    return n;
end $$
GO
-- After an un-audit or red reversal of the document, whose steps have averaged its
-- cost out again: for each goods (parallel arrays: its cost when the reversal
-- began) the document is taken out of the goods' chain. The latest posting of the
-- chain gives its cost-before back; an earlier one hands it on (see above). Returns
-- the number of goods whose cost was given back.
create or replace function P_TakeCostTrail(DocTable varchar, OrderNo varchar, Goods varchar[], Costs numeric[])
returns integer
language plpgsql as $$
#variable_conflict use_column
declare
    r        record;
    v_start  numeric;
    v_listed boolean;
    v_latest record;
    v_next   record;
    n        integer := 0;
begin
    for r in
        delete from CKCostTrail t
         where t.DocTable = lower(P_TakeCostTrail.DocTable) and t.OrderNo = P_TakeCostTrail.OrderNo
        returning t.GoodsNo, t.Seq, t.CostBefore, t.CostAfter, t.Known
    loop
        select true, b.c into v_listed, v_start from unnest(Goods, Costs) as b(g, c) where b.g = r.GoodsNo limit 1;
        select l.Seq, l.CostAfter into v_latest
          from CKCostTrail l where l.GoodsNo = r.GoodsNo order by l.Seq desc limit 1;
        -- Written outside the chain since its latest posting: nothing of it is known.
        if not coalesce(v_listed, false)
           or v_start is distinct from (case when v_latest.Seq is null or v_latest.Seq < r.Seq then r.CostAfter
                                             else v_latest.CostAfter end) then
            update CKCostTrail t set Known = 0 where t.GoodsNo = r.GoodsNo;
            continue;
        end if;
        if v_latest.Seq is null or v_latest.Seq < r.Seq then
            -- The latest cost posting of the goods.
            if r.Known = 1 then
                update JBGoods g set CostPrice = r.CostBefore where g.GoodsNo = r.GoodsNo;
                n := n + 1;
            elsif v_latest.Seq is not null then
                update CKCostTrail t set CostAfter = (select g.CostPrice from JBGoods g where g.GoodsNo = r.GoodsNo)
                 where t.GoodsNo = r.GoodsNo and t.Seq = v_latest.Seq;
            end if;
            continue;
        end if;
        -- An earlier one: its averaging stands, the next posting starts from its cost-before.
        select t.Seq into v_next from CKCostTrail t where t.GoodsNo = r.GoodsNo and t.Seq > r.Seq order by t.Seq limit 1;
        update CKCostTrail t set CostBefore = r.CostBefore, Known = r.Known
         where t.GoodsNo = r.GoodsNo and t.Seq = v_next.Seq;
        update CKCostTrail t set Known = 0 where t.GoodsNo = r.GoodsNo and t.Seq > v_next.Seq;
        update CKCostTrail t set CostAfter = (select g.CostPrice from JBGoods g where g.GoodsNo = r.GoodsNo)
         where t.GoodsNo = r.GoodsNo and t.Seq = v_latest.Seq;
    end loop;
    return n;
end $$
GO
