-- Every document header carries a version that steps with each update of the row,
-- whoever makes it (a save, an audit's flags, a posting function). A window keeps
-- the version it read; its save writes only where the stored header still has it,
-- so a clerk never writes over what another clerk saved in between.
create or replace function P_StepRowVersion()
returns trigger
language plpgsql as $$
begin
    new.RowVersion := coalesce(old.RowVersion, 0) + 1;
    return new;
end $$
GO
do $$
declare
    t text;
begin
    foreach t in array array['jhorder', 'jhreorder', 'xsorder', 'xsreorder', 'ckjhcheck', 'jhexpense', 'ckxscheck',
                             'xsexpense', 'ckinitstore', 'ckmove', 'ckotherinout', 'ckcombine', 'ckdepart', 'cklose',
                             'ckcheck', 'ckadjustpc', 'ckwholecheck', 'cksavecheck', 'jhpay', 'xsreceive', 'cwexpense', 'cwincome', 'cwbank'] loop
        if to_regclass(t) is not null then
            execute format('alter table %I add column if not exists RowVersion integer default 0', t);
            execute format('create or replace trigger %I before update on %I for each row execute function P_StepRowVersion()',
                           t || '_rowversion', t);
        end if;
    end loop;
end $$
GO
