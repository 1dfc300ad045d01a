-- pgbench script: one 10-line goods received and one 10-line goods delivered, each saved
-- and audited in the fewest statements that write the rows bench_clerks's clerks write
-- for the same documents (they alternate the two): the counter, header and lines; the
-- audit stamp, the goods' cost, last buying date and price, the cost trail, the stock
-- and the partner's balance. Run by bench_clerks on its own account set (store 'W',
-- goods G0001…G5000, suppliers S0…S63, customers C0…C63), with -M prepared:
--   pgbench -n -M prepared -f bench/pgbench_goods_received.sql -c 16 -j 16 -t 100 <account set>
-- As the clerks do, client n buys and sells goods of the n-th share of 312 goods (n modulo
-- 16), from supplier S<n> and to customer C<n>; pgbench draws each line's goods (so that
-- --random-seed repeats a run's documents). `bench_clerks --check` runs it beside a
-- clerk for the same documents and compares every row each wrote.
--
-- A document is two round trips, as the floor of the program's two commits:
-- - the save, one statement committed as it runs: the number drawn from the kind's
--   counter under its row lock with the day's reset (as the program draws it), the
--   header and the lines, the lines' goods rows key-share locked in key order before
--   the first line is written, as the program's save locks them (a line's foreign key
--   takes the same lock in line order, which would deadlock with a posting taking the
--   goods in key order);
-- - the audit, one transaction sent as one pipeline: its first statement stamps the
--   header and then takes the locks the program takes, in its order (the goods rows of
--   the lines and their stock rows, each in key order: what keeps postings over the same
--   goods from deadlocking; then the partner); its second, with a snapshot taken under
--   those locks, writes everything else from one read of the lines, goods and stock: the
--   goods received's cost (the moving average, taken line after line in line order as
--   the program takes it: a goods on two lines is averaged twice, each step rounded to
--   the cost's six places), last buying date and price (the goods' last line's), cost
--   trail (the chain's latest posting of each goods read with it, one row a goods) and
--   stock and the supplier's payable; the goods delivered's stock (negative stock
--   refused: a line it does not cover fails the transaction) and the customer's
--   receivable. The stock rows carry their goods' cost (the program's triggers keep
--   them so), which a cost that moves and comes back leaves as it was.
\set share (:client_id % 16) * 312
\set g1 random(1, 312)
\set g2 random(1, 312)
\set g3 random(1, 312)
\set g4 random(1, 312)
\set g5 random(1, 312)
\set g6 random(1, 312)
\set g7 random(1, 312)
\set g8 random(1, 312)
\set g9 random(1, 312)
\set g10 random(1, 312)
with c as (update JBBill set
             BillLine = case when BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date)
                             then coalesce(BillLine, 0) + 1 else 1 end,
             BillDate = case when BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date)
                             then cast(cast(BillDate as date) as timestamp) else cast(cast(localtimestamp as date) as timestamp) end
            where BillName = 'CKJHCheck'
           returning coalesce(PreNo, '') || to_char(BillDate, 'YYYYMMDD') || '-'
                     || case when length(BillLine::text) >= 4 then BillLine::text else lpad(BillLine::text, 4, '0') end as no),
h as (insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, RecordCount, CollateType,
                             PayAmount, AdjustAmount, PatchAmount, RedFlag, HasRed)
      select c.no, localtimestamp(0), 'S' || :client_id::int, 'W', 1, 200, 10, null, null, null, null, null, null
        from c returning OrderNo),
g as materialized (select i, 'G' || lpad((:share::int + (array[:g1, :g2, :g3, :g4, :g5, :g6, :g7, :g8, :g9, :g10]::int[])[i])::text, 4, '0')
                            as GoodsNo
                     from generate_series(1, 10) i),
locked as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                         order by j.GoodsNo for key share),
l as (insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, PatchPrice, PatchAmount)
      select h.OrderNo, g.i, g.GoodsNo, 2, 10, 20, null, null
        from h cross join g where (select count(*) from locked) >= 0)
select OrderNo as n from h \gset
\startpipeline
begin;
with stamp as (update CKJHCheck set CheckFlag = 1, CheckMan = 'pgbench', CheckDate = current_date
                where OrderNo = :n and coalesce(CheckFlag, 0) = 0 returning SupplierNo),
g as materialized (select distinct d.GoodsNo from CKJHCheckDetail d where d.OrderNo = :n and exists (select 1 from stamp)),
lockgoods as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                            order by j.GoodsNo for update),
lockstock as materialized (select 1 from CKCurrStore c where c.StoreNo = 'W' and c.GoodsNo in (select g.GoodsNo from g)
                              and (select count(*) from lockgoods) >= 0
                            order by c.GoodsNo, c.StoreNo for update)
select 1 from JBSupplier p where p.SupplierNo = (select SupplierNo from stamp)
   and (select count(*) from lockstock) >= 0 for update;
with recursive l as materialized (
    select d.GoodsNo, d.Quantity as q, d.Price as p, d.Amount as a,
           row_number() over (partition by d.GoodsNo order by d.SerialNo) as k
      from CKJHCheckDetail d where d.OrderNo = :n),
o as materialized (
    select g.GoodsNo, g.CostPrice as before, s.total, t.Seq, t.CostAfter
      from JBGoods g
     cross join lateral (select coalesce(sum(c.Quantity), 0) as total from CKCurrStore c where c.GoodsNo = g.GoodsNo) s
      left join lateral (select t.Seq, t.CostAfter from CKCostTrail t where t.GoodsNo = g.GoodsNo
                          order by t.Seq desc limit 1) t on true
     where g.GoodsNo in (select l.GoodsNo from l)),
steps (GoodsNo, k, total, cost, p) as (
    select o.GoodsNo, 0::bigint, o.total::numeric, o.before::numeric, null::numeric from o
    union all
    select s.GoodsNo, l.k, s.total + l.q,
           case when s.total + l.q <= 0 then s.cost
                when s.total <= 0 then round(l.p, 6)
                when s.total * coalesce(s.cost, 0) + l.q * l.p < 0 then s.cost
                else round((s.total * coalesce(s.cost, 0) + l.q * l.p) / (s.total + l.q), 6) end, l.p
      from steps s join l on l.GoodsNo = s.GoodsNo and l.k = s.k + 1),
b as materialized (
    select distinct on (s.GoodsNo) s.GoodsNo, s.total - o.total as q, s.p, s.cost, o.before, o.total, o.Seq, o.CostAfter
      from steps s join o on o.GoodsNo = s.GoodsNo
     order by s.GoodsNo, s.k desc),
u as (update JBGoods g set CostPrice = b.cost, LastBuyPrice = b.p,
             LastBuyDate = (select h.OrderDate from CKJHCheck h where h.OrderNo = :n)
        from b where g.GoodsNo = b.GoodsNo),
trail as (insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
          select 'ckjhcheck', :n, b.GoodsNo, coalesce(b.Seq, 0) + 1, b.before, b.cost, 1, b.total + b.q
            from b where b.cost is distinct from b.before or b.q <> 0),
stale as (update CKCostTrail t set Known = 0 from b
           where t.GoodsNo = b.GoodsNo and t.Known = 1 and b.Seq is not null and b.CostAfter is distinct from b.before
             and (b.cost is distinct from b.before or b.q <> 0)),
stock as (update CKCurrStore c set Quantity = c.Quantity + b.q from b where c.GoodsNo = b.GoodsNo and c.StoreNo = 'W')
update JBSupplier set NeedPay = coalesce(NeedPay, 0) + (select sum(l.a) from l)
 where SupplierNo = 'S' || :client_id::int;
commit;
\endpipeline
\set g1 random(1, 312)
\set g2 random(1, 312)
\set g3 random(1, 312)
\set g4 random(1, 312)
\set g5 random(1, 312)
\set g6 random(1, 312)
\set g7 random(1, 312)
\set g8 random(1, 312)
\set g9 random(1, 312)
\set g10 random(1, 312)
with c as (update JBBill set
             BillLine = case when BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date)
                             then coalesce(BillLine, 0) + 1 else 1 end,
             BillDate = case when BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date)
                             then cast(cast(BillDate as date) as timestamp) else cast(cast(localtimestamp as date) as timestamp) end
            where BillName = 'CKXSCheck'
           returning coalesce(PreNo, '') || to_char(BillDate, 'YYYYMMDD') || '-'
                     || case when length(BillLine::text) >= 4 then BillLine::text else lpad(BillLine::text, 4, '0') end as no),
h as (insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, RecordCount, CollateType,
                             PayAmount, AdjustAmount, PatchAmount, RedFlag, HasRed, QTCloseFlag)
      select c.no, localtimestamp(0), 'C' || :client_id::int, 'W', 1, 200, 10, null, null, null, null, null, null, null
        from c returning OrderNo),
g as materialized (select i, 'G' || lpad((:share::int + (array[:g1, :g2, :g3, :g4, :g5, :g6, :g7, :g8, :g9, :g10]::int[])[i])::text, 4, '0')
                            as GoodsNo
                     from generate_series(1, 10) i),
locked as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                         order by j.GoodsNo for key share),
l as (insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, PatchPrice, PatchAmount)
      select h.OrderNo, g.i, g.GoodsNo, 2, 10, 20, null, null
        from h cross join g where (select count(*) from locked) >= 0)
select OrderNo as m from h \gset
\startpipeline
begin;
with stamp as (update CKXSCheck set CheckFlag = 1, CheckMan = 'pgbench', CheckDate = current_date
                where OrderNo = :m and coalesce(CheckFlag, 0) = 0 returning ClientNo),
g as materialized (select distinct d.GoodsNo from CKXSCheckDetail d where d.OrderNo = :m and exists (select 1 from stamp)),
lockgoods as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                            order by j.GoodsNo for update),
lockstock as materialized (select 1 from CKCurrStore c where c.StoreNo = 'W' and c.GoodsNo in (select g.GoodsNo from g)
                              and (select count(*) from lockgoods) >= 0
                            order by c.GoodsNo, c.StoreNo for update)
select 1 from JBClient p where p.ClientNo = (select ClientNo from stamp)
   and (select count(*) from lockstock) >= 0 for update;
with l as (select d.GoodsNo, sum(d.Quantity) as q, sum(d.Amount) as a
             from CKXSCheckDetail d where d.OrderNo = :m group by d.GoodsNo),
stock as (update CKCurrStore c set Quantity = c.Quantity - l.q
            from l where c.GoodsNo = l.GoodsNo and c.StoreNo = 'W'
             and 1 / (case when c.Quantity - l.q >= 0 then 1 else 0 end) = 1)
update JBClient set NeedRecive = coalesce(NeedRecive, 0) + (select sum(l.a) from l)
 where ClientNo = 'C' || :client_id::int;
commit;
\endpipeline
