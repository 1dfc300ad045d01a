-- The production documents take part in the save's version check like every other
-- document header, and their two dialogs join the production group of the rights tree.
do $$
declare
    t text;
begin
    foreach t in array array['scmplan', 'scmanuorder', 'sctakematerial', 'screturnmaterial', 'scinstoreorder'] loop
        if to_regclass(t) is not null then
            execute format('alter table %I add column if not exists RowVersion integer default 0', t);
            execute format('create or replace trigger %I before update on %I for each row execute function P_StepRowVersion()',
                           t || '_rowversion', t);
        end if;
    end loop;
end $$
GO
update XTModule set GroupNo = v.GroupNo
  from (values ('frmautocreateplan', '00060001'), ('frmsetbom', '0006')) v (ModuleNo, GroupNo)
 where lower(XTModule.ModuleNo) = v.ModuleNo and XTModule.GroupNo is distinct from v.GroupNo
GO
