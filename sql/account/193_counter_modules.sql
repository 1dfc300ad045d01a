-- The counter's two dialogs were numbered 1401 and 1402, far above the catalogue's
-- own numbers: they take the next numbers after the catalogue's rows, and the rights
-- operators and groups hold on them follow. A set whose catalogue came renumbered
-- already (an upgrade refills it) keeps that row and drops the one the old script
-- added again. Runs again without change: once moved, nothing carries the old numbers.
do $$
declare
    m record;
    new_id integer;
begin
    for m in select * from (values (1401, 'frmqtdaysale_total'), (1402, 'frmshopsysset')) as v(OldId, ModuleNo) order by 1
    loop
        select ModuleId into new_id from XTModule
         where lower(ModuleNo) = m.ModuleNo and ModuleId <> m.OldId order by ModuleId limit 1;
        if exists (select 1 from XTModule where ModuleId = m.OldId and lower(ModuleNo) = m.ModuleNo) then
            if new_id is null then
                select coalesce(max(ModuleId), 0) + 1 into new_id from XTModule where ModuleId < 1401;
                update XTModule set ModuleId = new_id, SerialNo = new_id where ModuleId = m.OldId;
            else
                delete from XTModule where ModuleId = m.OldId;
            end if;
        end if;
        if new_id is not null then
            insert into XTOPRight (UserNo, RightTypeNo, ModuleId)
            select UserNo, RightTypeNo, new_id from XTOPRight where ModuleId = m.OldId
            on conflict do nothing;
            delete from XTOPRight where ModuleId = m.OldId;
            insert into XTGroupRight (GroupNo, ModuleId, RightTypeNo)
            select GroupNo, new_id, RightTypeNo from XTGroupRight where ModuleId = m.OldId
            on conflict do nothing;
            delete from XTGroupRight where ModuleId = m.OldId;
        end if;
    end loop;
end
$$
GO
