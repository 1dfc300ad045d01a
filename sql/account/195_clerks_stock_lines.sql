-- A document's lines posted to the stock in one call instead of one round trip per
-- line, inside the posting's locks: for each line in order, the goods' cost is
-- averaged first (WithCost) and then its stock moves, through the same functions a
-- call per line would use, so the result is the same line for line. Goods, Stores,
-- Quantities and Prices are parallel arrays, one element per line. With NegInFlag 1
-- the first line the stock cannot cover stops the posting: its place (from 1) and
-- the stock it found are returned, and the caller refuses; otherwise FailedLine is 0.
create or replace function P_PostStockLines(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer,
    out FailedLine integer, out FailedQty numeric)
language plpgsql as $$
declare
    i integer;
    v_msg smallint;
    v_qty numeric;
begin
    FailedLine := 0;
    if coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Stores, 1), 0)
       or coalesce(array_length(Goods, 1), 0) <> coalesce(array_length(Quantities, 1), 0) then
        raise exception using errcode = 'BR003', message = 'goods, stores and quantities differ in length';
    end if;
    for i in 1 .. coalesce(array_length(Goods, 1), 0) loop
        if coalesce(WithCost, false) then
            perform P_UpdateCostPrice(Goods[i], Quantities[i], Prices[i], InOutFlag);
        end if;
        select s.ReturnMsg, s.ReturnQty into v_msg, v_qty
          from P_InOutCurrStock(Goods[i], Stores[i], Quantities[i], NegInFlag, InOutFlag) s;
        if coalesce(NegInFlag, 0) = 1 and v_msg = 1 then
            FailedLine := i;
            FailedQty := v_qty;
            return;
        end if;
    end loop;
end $$
GO
