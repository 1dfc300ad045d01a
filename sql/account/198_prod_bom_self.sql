-- A goods is never a component of itself. Rows stored before this check are left as
-- they are (NOT VALID): only new and changed rows are checked.
do $$
begin
    if not exists (select 1 from pg_constraint
                    where conname = 'ck_jbgoodscombine_not_self'
                      and conrelid = 'jbgoodscombine'::regclass) then
        alter table JBGoodsCombine
            add constraint CK_JBGoodsCombine_Not_Self check (GoodsNo <> CGoodsNo) not valid;
    end if;
end
$$
GO
