-- A document's save and audit in as few round trips as their work needs: what a
-- service used to ask before it began, and what it read back before it went on, now
-- travels with the work itself and stops it from the server.
--
-- P_RightRefused is the services' rights test (engine/Rights.h) in one place: the
-- module unknown to the catalogue is refused whoever asks; the program's own session
-- passes; a session without an operator is refused; a system user passes; anyone else
-- needs the right (an empty right name: any right on the module). P_RequireRight raises
-- BR004 where it refuses, so that a save or a posting sent in the same round trip (one
-- transaction) never runs.
create or replace function P_RightRefused(
    ModuleNo varchar, OperatorCode varchar, OperatorNo varchar, RightName varchar, ProgramActs boolean)
returns boolean
language plpgsql stable as $$
begin
    if not exists (select 1 from XTModule m where lower(m.ModuleNo) = lower(P_RightRefused.ModuleNo)) then
        return true;
    end if;
    if coalesce(ProgramActs, false) then
        return false;
    end if;
    if coalesce(OperatorNo, '') = '' then
        return true;
    end if;
    if exists (select 1 from JBUser u where lower(u.UserCode) = lower(OperatorCode) and u.SystemFlag = 1) then
        return false;
    end if;
    return not exists (select 1 from XTOPRight a
                         left join XTModule b on a.ModuleId = b.ModuleId
                         left join XTSysRight c on a.RightTypeNo = c.RightTypeNo
                        where a.UserNo = P_RightRefused.OperatorNo and lower(b.ModuleNo) = lower(P_RightRefused.ModuleNo)
                          and (coalesce(RightName, '') = '' or c.AsRightName = RightName));
end $$
GO
create or replace function P_RequireRight(
    ModuleNo varchar, OperatorCode varchar, OperatorNo varchar, RightName varchar, ProgramActs boolean)
returns void
language plpgsql stable as $$
begin
    if P_RightRefused(ModuleNo, OperatorCode, OperatorNo, RightName, ProgramActs) then
        raise exception using errcode = 'BR004',
            message = format('no right %s on module %s', coalesce(RightName, ''), ModuleNo);
    end if;
end $$
GO
-- The number a new document's save statement drew, or BR006 where none was (the kind
-- has no counter row): the statement stops there, before anything is written.
create or replace function P_DrawnNumber(OrderNo varchar)
returns varchar
language plpgsql stable as $$
begin
    if OrderNo is null then
        raise exception using errcode = 'BR006', message = 'no number drawn: the kind has no counter row';
    end if;
    return OrderNo;
end $$
GO
-- P_PostStockLines for a posting that sends its stock lines with its commit: a line the
-- stock cannot cover (NegInFlag 1) raises BR001 instead of being returned, so the
-- commit in the same round trip never happens. The message names the stock the line
-- found and its goods, "short of stock: <stock> in stock, goods <goods>", which the
-- posting words for the clerk; the line (from 1) is in the hint, the stock in the detail.
create or replace function P_PostStockLinesOrRefuse(
    Goods varchar[], Stores varchar[], Quantities numeric[], Prices numeric[],
    WithCost boolean, NegInFlag integer, InOutFlag integer, Locked boolean)
returns void
language plpgsql as $$
declare
    r record;
begin
    select * into r from P_PostStockLines(Goods, Stores, Quantities, Prices, WithCost, NegInFlag, InOutFlag, Locked);
    if coalesce(r.FailedLine, 0) > 0 and NegInFlag = 1 then
        raise exception using errcode = 'BR001',
            message = format('short of stock: %s in stock, goods %s', coalesce(r.FailedQty::text, ''), Goods[r.FailedLine]),
            detail = coalesce(r.FailedQty::text, ''), hint = r.FailedLine::text;
    end if;
end $$
GO
