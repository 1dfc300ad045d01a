-- The audit's set-based lines are sent by the program as a statement of its own, kept
-- prepared for the session; a shortfall or a stock row missing is refused by this
-- function, called by that statement only then, in the words and codes
-- P_PostAuditLines raises for the same lines. (No argument is named Found: in PL/pgSQL
-- that is the last statement's FOUND.)
create or replace function P_AuditLinesRefused(Missing boolean, ShortGoods varchar, InStock numeric, AtLine bigint)
returns integer
language plpgsql as $$
begin
    if coalesce(Missing, false) then
        raise exception using errcode = 'BR002', message = 'a stock row of the lines is missing';
    end if;
    raise exception using errcode = 'BR001',
        message = format('short of stock: %s in stock, goods %s', coalesce(InStock::text, ''), ShortGoods),
        detail = coalesce(InStock::text, ''), hint = AtLine::text;
end $$
GO
