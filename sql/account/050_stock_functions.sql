-- Stock, cost and order progress. Each change is one conditional UPDATE ...
-- RETURNING on the row it changes, so concurrent postings neither lose an update
-- nor oversell. Refusals that are errors carry SQLSTATEs of class BR:
--   BR001  the movement would leave the stock negative (P_InOutCurrStockOrFail)
--   BR002  the goods, order or order line named does not exist
--   BR003  an argument outside its range (unknown order kind)
-- A posting of several lines calls P_LockStockRows first: it locks the goods rows
-- and then the stock rows in key order, so that two postings over the same goods
-- in different line orders wait for each other instead of deadlocking.

-- Raises (InOutFlag 0) or lowers (1) the stock of a goods in a store. With
-- NegInFlag 1 a movement that would leave the stock negative changes nothing and
-- answers ReturnMsg 1 with the current stock in ReturnQty; otherwise ReturnMsg is
-- 0 and ReturnQty the stock after the movement.
create or replace function P_InOutCurrStock(
    GoodsNo varchar, StoreNo varchar, Quantity numeric, NegInFlag integer, InOutFlag integer,
    out ReturnMsg smallint, out ReturnQty numeric)
language plpgsql as $$
#variable_conflict use_column
declare
    v_goods  varchar := GoodsNo;
    v_store  varchar := StoreNo;
    v_delta  numeric := case when coalesce(InOutFlag, 0) = 1 then -coalesce(Quantity, 0) else coalesce(Quantity, 0) end;
    v_refuse boolean := coalesce(NegInFlag, 0) = 1;
begin
    ReturnMsg := 0;
    if v_refuse and v_delta < 0 then
        update CKCurrStore c set Quantity = c.Quantity + v_delta
         where c.GoodsNo = v_goods and c.StoreNo = v_store and c.Quantity + v_delta >= 0
        returning c.Quantity into ReturnQty;
        if not found then
            select c.Quantity into ReturnQty from CKCurrStore c where c.GoodsNo = v_goods and c.StoreNo = v_store;
            ReturnMsg := 1;
            ReturnQty := coalesce(ReturnQty, 0);
        end if;
        return;
    end if;
    insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity) values (v_goods, v_store, v_delta)
        on conflict (GoodsNo, StoreNo) do update set Quantity = c.Quantity + excluded.Quantity
        returning c.Quantity into ReturnQty;
end $$
GO
-- The same movement for callers that want a refusal as an error: BR001, with the
-- goods in the hint and the current stock in the detail.
create or replace function P_InOutCurrStockOrFail(
    GoodsNo varchar, StoreNo varchar, Quantity numeric, NegInFlag integer, InOutFlag integer)
returns numeric
language plpgsql as $$
declare
    r record;
begin
    select * into r from P_InOutCurrStock(GoodsNo, StoreNo, Quantity, NegInFlag, InOutFlag);
    if r.ReturnMsg = 1 then
        raise exception using errcode = 'BR001',
            message = format('stock of goods %s in store %s would become negative: %s in stock', GoodsNo, StoreNo, r.ReturnQty),
            detail = r.ReturnQty::text, hint = GoodsNo;
    end if;
    return r.ReturnQty;
end $$
GO
-- Moving weighted average, called for a line before its stock moves: the stock
-- over all stores and the current cost are averaged with the quantity and price
-- coming in (InOutFlag 0) or taken back out (InOutFlag 1, an un-audit). Without
-- stock to average with, the line's price becomes the cost; a movement that
-- leaves nothing in stock, or would make the average negative, keeps the cost.
-- The goods row is locked first, so the stock read by the UPDATE includes every
-- movement committed by postings that held the same lock before us.
create or replace function P_UpdateCostPrice(
    GoodsNo varchar, BuyQty numeric, BuyPrice numeric, InOutFlag integer)
returns numeric
language plpgsql as $$
#variable_conflict use_column
declare
    v_goods varchar := GoodsNo;
    v_price numeric := coalesce(BuyPrice, 0);
    v_delta numeric := case when coalesce(InOutFlag, 0) = 1 then -coalesce(BuyQty, 0) else coalesce(BuyQty, 0) end;
    v_cost  numeric;
begin
    perform 1 from JBGoods g where g.GoodsNo = v_goods for update;
    if not found then
        raise exception using errcode = 'BR002', message = format('goods %s does not exist', v_goods), hint = v_goods;
    end if;
    update JBGoods g set CostPrice =
        case
            when s.total + v_delta <= 0 then g.CostPrice
            when s.total <= 0 then round(v_price, 6)
            when (s.total * coalesce(g.CostPrice, 0) + v_delta * v_price) < 0 then g.CostPrice
            else round((s.total * coalesce(g.CostPrice, 0) + v_delta * v_price) / (s.total + v_delta), 6)
        end
      from (select coalesce(sum(c.Quantity), 0) as total from CKCurrStore c where c.GoodsNo = v_goods) s
     where g.GoodsNo = v_goods
    returning g.CostPrice into v_cost;
    return v_cost;
end $$
GO
-- Locks, for a posting of several lines, the goods rows and then the stock rows
-- (goods, store) it will touch, each in key order; missing stock rows are created
-- with 0 first so that they can be locked too. Goods and Stores are parallel
-- arrays, one pair per line; repeated pairs are fine.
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
         where t.g is not null and t.s is not null order by 1, 2
        on conflict do nothing;
    perform 1 from CKCurrStore c
     where (c.GoodsNo, c.StoreNo) in (select t.g, t.s from unnest(Goods, Stores) as t(g, s))
     order by c.GoodsNo, c.StoreNo for update;
    get diagnostics n = row_count;
    return n;
end $$
GO
-- Moves the completed quantity of an order line (AddFlag 0 adds, 1 takes off) and
-- keeps the order's FinishFlag: 1 once no line is open (|Quantity| > |done|).
-- JXFlag: 0 JHOrder, 1 JHReOrder (InStoreQty); 2 XSOrder, 3 XSReOrder (OutStoreQty).
-- The header is locked first, so postings to lines of one order take turns and
-- the flag is computed from every committed line.
create or replace function P_UpdateJXOrderFinishi(
    OrderNo varchar, SerialNo integer, Quantity numeric, AddFlag integer, JXFlag integer)
returns numeric
language plpgsql as $$
declare
    v_order  varchar := OrderNo;
    v_serial integer := SerialNo;
    v_delta  numeric := case when coalesce(AddFlag, 0) = 1 then -coalesce(Quantity, 0) else coalesce(Quantity, 0) end;
    v_head   text;
    v_line   text;
    v_col    text;
    v_done   numeric;
    n        integer;
begin
    case JXFlag
        when 0 then v_head := 'jhorder';   v_line := 'jhorderdetail';   v_col := 'instoreqty';
        when 1 then v_head := 'jhreorder'; v_line := 'jhreorderdetail'; v_col := 'instoreqty';
        when 2 then v_head := 'xsorder';   v_line := 'xsorderdetail';   v_col := 'outstoreqty';
        when 3 then v_head := 'xsreorder'; v_line := 'xsreorderdetail'; v_col := 'outstoreqty';
        else
            raise exception using errcode = 'BR003', message = format('unknown order kind %s', JXFlag);
    end case;
    execute format('select 1 from %I h where h.OrderNo = $1 for update', v_head) using v_order;
    execute format('update %I d set %I = coalesce(d.%I, 0) + $3 where d.OrderNo = $1 and d.SerialNo = $2 returning d.%I',
                   v_line, v_col, v_col, v_col)
        into v_done using v_order, v_serial, v_delta;
    get diagnostics n = row_count;
    if n = 0 then
        raise exception using errcode = 'BR002',
            message = format('order line %s/%s does not exist in %s', v_order, v_serial, v_line), hint = v_order;
    end if;
    execute format('update %I h set FinishFlag = case when exists (select 1 from %I d where d.OrderNo = $1 '
                   'and abs(coalesce(d.Quantity, 0)) > abs(coalesce(d.%I, 0))) then 0 else 1 end where h.OrderNo = $1',
                   v_head, v_line, v_col)
        using v_order;
    return v_done;
end $$
GO
-- The same for manufacturing-order lines: TakeQuantity (issued net of returns).
create or replace function P_UpdateManuFinishi(
    OrderNo varchar, SerialNo integer, Quantity numeric, AddFlag integer)
returns numeric
language plpgsql as $$
#variable_conflict use_column
declare
    v_order  varchar := OrderNo;
    v_serial integer := SerialNo;
    v_delta  numeric := case when coalesce(AddFlag, 0) = 1 then -coalesce(Quantity, 0) else coalesce(Quantity, 0) end;
    v_done   numeric;
begin
    perform 1 from SCManuOrder h where h.OrderNo = v_order for update;
    update SCManuOrderDetail d set TakeQuantity = coalesce(d.TakeQuantity, 0) + v_delta
     where d.OrderNo = v_order and d.SerialNo = v_serial
    returning d.TakeQuantity into v_done;
    if not found then
        raise exception using errcode = 'BR002',
            message = format('order line %s/%s does not exist in scmanuorderdetail', v_order, v_serial), hint = v_order;
    end if;
    return v_done;
end $$
GO
-- Figures of the desktop for the days from BeginDate to EndDate ('yyyy-mm-dd', both
-- included): counter figures (Q...) and delivered-goods figures (H...) of audited
-- documents. ShopNo is accepted for the callers' sake and not used.
create or replace function Operations(BeginDate varchar, EndDate varchar, ShopNo varchar default '')
returns table (
    ShopQty integer, QSaleQty numeric, QSaleAmount numeric, QSaleOutQty numeric, QCashAmount numeric,
    QCardAmount numeric, QBankCardAmount numeric, QOrtherAmount numeric,
    HSaleQty numeric, HSaleOutQty numeric, HSaleAmount numeric, HCashAmount numeric, HBankCardAmount numeric)
language plpgsql stable as $$
declare
    b date := BeginDate::date;
    e date := EndDate::date;
begin
    return query
    select (select count(*)::integer from QTShop),
           0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           coalesce((select sum(d.Quantity) from CKXSCheckDetail d join CKXSCheck h on h.OrderNo = d.OrderNo
                      where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InOutTypeNo, 1) = 1
                        and h.OrderDate::date between b and e), 0),
           coalesce((select sum(d.Quantity) from CKXSCheckDetail d join CKXSCheck h on h.OrderNo = d.OrderNo
                      where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InOutTypeNo, 1) <> 1
                        and h.OrderDate::date between b and e), 0),
           coalesce((select sum(h.Amount) from CKXSCheck h
                      where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.InOutTypeNo, 1) = 1
                        and h.OrderDate::date between b and e), 0),
           coalesce((select sum(r.Amount) from XSReceive r
                      where coalesce(r.CheckFlag, 0) = 1 and r.OrderDate::date between b and e), 0),
           0::numeric;
end $$
GO
