-- P_LockStockRows creates only the stock rows that are missing before it locks them.
-- It offered every (goods, store) of the lines to the insert and let the conflict
-- drop the ones there: each row there still ran the row's insert trigger and a
-- speculative insertion, for a 5,000-line stock-taking most of its time. The rows
-- there are left out first; the conflict clause still covers a row another session
-- inserts meanwhile. Same rows locked, in the same order.
create or replace function P_LockStockRows(Goods varchar[], Stores varchar[])
returns integer
language plpgsql as $$
declare
    n integer;
begin
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods and stores differ in length';
    end if;
    perform 1 from JBGoods g where g.GoodsNo in (select unnest(Goods)) order by g.GoodsNo for update;
    insert into CKCurrStore (GoodsNo, StoreNo, Quantity)
        select distinct t.g, t.s, 0 from unnest(Goods, Stores) as t(g, s)
         where t.g is not null and t.s is not null
           and not exists (select 1 from CKCurrStore k where k.GoodsNo = t.g and k.StoreNo = t.s)
         order by 1, 2
        on conflict do nothing;
    perform 1 from CKCurrStore c
     where (c.GoodsNo, c.StoreNo) in (select t.g, t.s from unnest(Goods, Stores) as t(g, s))
     order by c.GoodsNo, c.StoreNo for update;
    get diagnostics n = row_count;
    return n;
end $$
GO
