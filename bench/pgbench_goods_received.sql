-- pgbench script: one 10-line goods received and one 10-line goods delivered, each saved
-- and audited set-based, the least a program can send for the documents bench_clerks's
-- clerks save and audit (they alternate the two). Run by bench_clerks on its own account
-- set (store 'W', goods G0001…G5000, suppliers S0…S63, customers C0…C63), with -M prepared:
--   pgbench -n -M prepared -f bench/pgbench_goods_received.sql -c 16 -j 16 -t 100 <account set>
-- As the clerks do, client n buys and sells goods of the n-th share of 312 goods (n modulo
-- 16), from supplier S<n> and to customer C<n>. The number is drawn under the counter's row lock in a commit of its own:
-- drawn by the save's statement, as the program draws it, the script's sixteen
-- connections queue on the counter row (a 16/1 gain of 2.5 where this gives 7.5-8.4), and
-- its gain would be no bar. Then the save (header and lines, one insert each) and the
-- audit (the stamp; the cost, last buying date and price and the cost trail in one
-- statement; the stock in one upsert; the supplier's payable), each one transaction.
-- The audit's first statement takes the locks the program takes, in its order, before
-- it stamps the header: the goods rows of the lines and their stock rows, each in key
-- order (what keeps postings over the same goods from deadlocking), then the partner.
-- Eleven round trips a document. The goods delivered the same way: the number, the save,
-- then the stamp, the stock taken away where it covers every line (negative stock is
-- refused: a line it does not cover fails the transaction) and the customer's receivable.
\set share (:client_id % 16) * 312
update JBBill set OrderNo = coalesce(OrderNo, 0) + 1 where BillName = 'CKJHCheck' returning OrderNo as n \gset
begin;
insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount)
values ('PB' || :n::int, now(), 'S' || :client_id::int, 'W', 1, 200);
insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount)
select 'PB' || :n::int, i, 'G' || lpad((1 + :share::int + floor(random() * 312))::int::text, 4, '0'), 2, 10, 20, 20
  from generate_series(1, 10) i;
commit;
begin;
with g as materialized (select distinct d.GoodsNo from CKJHCheckDetail d where d.OrderNo = 'PB' || :n::int),
lockgoods as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                            order by j.GoodsNo for update),
lockstock as materialized (select 1 from CKCurrStore c where c.StoreNo = 'W' and c.GoodsNo in (select g.GoodsNo from g)
                            order by c.GoodsNo, c.StoreNo for update),
lockpartner as materialized (select 1 from JBSupplier p where p.SupplierNo = 'S' || :client_id::int for update)
update CKJHCheck set CheckFlag = 1, CheckMan = 'pgbench', CheckDate = current_date
 where OrderNo = 'PB' || :n::int and coalesce(CheckFlag, 0) = 0
   and (select count(*) from lockgoods) + (select count(*) from lockstock) + (select count(*) from lockpartner) >= 0;
with l as (select d.GoodsNo, sum(d.Quantity) as q, sum(d.Quantity * d.Price) as v,
                  (array_agg(d.Price order by d.SerialNo desc))[1] as p
             from CKJHCheckDetail d where d.OrderNo = 'PB' || :n::int group by d.GoodsNo),
b as (select l.GoodsNo, l.q, l.v, l.p, g.CostPrice as before, s.total, t.Seq from l
        join JBGoods g on g.GoodsNo = l.GoodsNo
       cross join lateral (select coalesce(sum(c.Quantity), 0) as total from CKCurrStore c
                            where c.GoodsNo = l.GoodsNo) s
        left join lateral (select t.Seq from CKCostTrail t where t.GoodsNo = l.GoodsNo
                            order by t.Seq desc limit 1) t on true),
u as (update JBGoods g set LastBuyDate = now(), LastBuyPrice = b.p, CostPrice = case
        when b.total + b.q <= 0 then g.CostPrice
        when b.total <= 0 then round(b.v / b.q, 6)
        when b.total * coalesce(g.CostPrice, 0) + b.v < 0 then g.CostPrice
        else round((b.total * coalesce(g.CostPrice, 0) + b.v) / (b.total + b.q), 6) end
      from b where g.GoodsNo = b.GoodsNo returning g.GoodsNo, g.CostPrice)
insert into CKCostTrail (DocTable, OrderNo, GoodsNo, Seq, CostBefore, CostAfter, Known, StockAfter)
select 'ckjhcheck', 'PB' || :n::int, b.GoodsNo, coalesce(b.Seq, 0) + 1, b.before, u.CostPrice, 1, b.total + b.q
  from b join u on u.GoodsNo = b.GoodsNo
 where u.CostPrice is distinct from b.before or b.q <> 0;
insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity)
select d.GoodsNo, 'W', sum(d.Quantity) from CKJHCheckDetail d where d.OrderNo = 'PB' || :n::int group by d.GoodsNo
    on conflict (GoodsNo, StoreNo) do update set Quantity = c.Quantity + excluded.Quantity;
update JBSupplier set NeedPay = coalesce(NeedPay, 0)
       + (select sum(d.Amount) from CKJHCheckDetail d where d.OrderNo = 'PB' || :n::int)
 where SupplierNo = 'S' || :client_id::int;
commit;
update JBBill set OrderNo = coalesce(OrderNo, 0) + 1 where BillName = 'CKXSCheck' returning OrderNo as m \gset
begin;
insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount)
values ('PX' || :m::int, now(), 'C' || :client_id::int, 'W', 1, 200);
insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
select 'PX' || :m::int, i, 'G' || lpad((1 + :share::int + floor(random() * 312))::int::text, 4, '0'), 2, 10, 20
  from generate_series(1, 10) i;
commit;
begin;
with g as materialized (select distinct d.GoodsNo from CKXSCheckDetail d where d.OrderNo = 'PX' || :m::int),
lockgoods as materialized (select 1 from JBGoods j where j.GoodsNo in (select g.GoodsNo from g)
                            order by j.GoodsNo for update),
lockstock as materialized (select 1 from CKCurrStore c where c.StoreNo = 'W' and c.GoodsNo in (select g.GoodsNo from g)
                            order by c.GoodsNo, c.StoreNo for update),
lockpartner as materialized (select 1 from JBClient p where p.ClientNo = 'C' || :client_id::int for update)
update CKXSCheck set CheckFlag = 1, CheckMan = 'pgbench', CheckDate = current_date
 where OrderNo = 'PX' || :m::int and coalesce(CheckFlag, 0) = 0
   and (select count(*) from lockgoods) + (select count(*) from lockstock) + (select count(*) from lockpartner) >= 0;
update CKCurrStore c set Quantity = c.Quantity - d.q
  from (select GoodsNo, sum(Quantity) as q from CKXSCheckDetail where OrderNo = 'PX' || :m::int group by GoodsNo) d
 where c.GoodsNo = d.GoodsNo and c.StoreNo = 'W'
   and 1 / (case when c.Quantity - d.q >= 0 then 1 else 0 end) = 1;
update JBClient set NeedRecive = coalesce(NeedRecive, 0)
       + (select sum(d.Amount) from CKXSCheckDetail d where d.OrderNo = 'PX' || :m::int)
 where ClientNo = 'C' || :client_id::int;
commit;
