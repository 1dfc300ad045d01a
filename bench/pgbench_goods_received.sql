-- pgbench script: one 10-line goods received saved and audited set-based, the least a
-- program can send for the document bench_clerks's clerks save and audit. Run by
-- bench_clerks on its own account set (store 'W', goods G0001…G5000, suppliers S0…S63),
-- with -M prepared:
--   pgbench -n -M prepared -f bench/pgbench_goods_received.sql -c 16 -j 16 -T 3 <account set>
-- As the clerks do, client n buys goods of the n-th share of 312 goods (n modulo 16) from
-- supplier S<n>. The number is drawn under the counter's row lock in a commit of its own:
-- drawn by the save's statement, as the program draws it, the script's sixteen
-- connections queue on the counter row (a 16/1 gain of 2.5 where this gives 7.5-8.4), and
-- its gain would be no bar. Then the save (header and lines, one insert each) and the
-- audit (the stamp; the cost, last buying date and price and the cost trail in one
-- statement; the stock in one upsert; the supplier's payable), each one transaction.
-- Eleven round trips a document.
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
update CKJHCheck set CheckFlag = 1, CheckMan = 'pgbench', CheckDate = current_date
 where OrderNo = 'PB' || :n::int and coalesce(CheckFlag, 0) = 0;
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
