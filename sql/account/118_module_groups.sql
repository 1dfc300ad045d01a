-- Group rows of the module kinds: the column settings editor builds its tree from
-- DataType "0" down, each module hanging under the row whose Name is its DataType.
-- One group for each kind that has modules operators may set, made after every
-- script that adds modules.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag)
select 'ModuleGroup' || k.DataType, k.DataType, '0', null, 1
  from (select distinct DataType from XTSqlData
         where coalesce(ClientUseFlag, 0) = 1 and coalesce(DataType, '') not in ('', '0')) k
on conflict do nothing
GO
