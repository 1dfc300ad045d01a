-- The operator's name is stored as the operator's record holds it and translated only
-- where it is shown. Earlier builds stored the administrator's name in the interface
-- language: documents typed in English hold "Administrator" where those typed in
-- Chinese hold the record's name, and every selection or sum by operator split the
-- one clerk in two. Where no operator's record is itself named "Administrator", such
-- a stamp can only be the administrator's (operator 001): it gets the record's name
-- back. A set whose administrator renamed the record keeps what it holds.
do $$
declare
    v_name text;
    r      record;
begin
    select u.UserName into v_name from JBUser u where u.UserNo = '001';
    if v_name is null or v_name = 'Administrator'
       or exists (select 1 from JBUser u where u.UserName = 'Administrator') then
        return;
    end if;
    for r in
        select c.table_name, c.column_name
          from information_schema.columns c
          join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name
         where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'
           and lower(c.column_name) in ('operator', 'checkman', 'redman', 'sendoperator', 'afficheman')
           and c.data_type in ('character varying', 'text', 'character')
         order by c.table_name, c.column_name
    loop
        execute format('update %I set %I = $1 where %I = ''Administrator''', r.table_name, r.column_name, r.column_name)
            using v_name;
    end loop;
end $$
GO
