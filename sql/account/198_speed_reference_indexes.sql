-- Every foreign key gets an index on its referencing columns where none begins with them.
-- Without it each row deleted from the table referred to (a goods, a document header)
-- scans the whole referencing table to find what still names it: emptying the goods of a
-- set with 10^5 documents spent nearly all its time in such scans. The index is named
-- after its table and columns; a set that has one already keeps it.
do $$
declare
    r record;
begin
    for r in
        select c.conrelid::regclass as tbl, t.relname,
               (select string_agg(quote_ident(a.attname), ', ' order by k.i)
                  from unnest(c.conkey) with ordinality k(n, i)
                  join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.n) as cols,
               (select string_agg(a.attname, '_' order by k.i)
                  from unnest(c.conkey) with ordinality k(n, i)
                  join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.n) as colnames
          from pg_constraint c
          join pg_class t on t.oid = c.conrelid
         where c.contype = 'f' and t.relnamespace = current_schema()::regnamespace
           and not exists (select 1 from pg_index i
                            where i.indrelid = c.conrelid
                              and (string_to_array(i.indkey::text, ' ')::int2[])[1:cardinality(c.conkey)] = c.conkey)
         order by 2, 4
    loop
        execute format('create index if not exists %I on %s (%s)', left(r.relname || '_' || r.colnames || '_ref', 63),
                       r.tbl, r.cols);
    end loop;
end $$
GO
