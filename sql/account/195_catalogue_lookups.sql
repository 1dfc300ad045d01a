-- A window reads its template and its column rows by data number whatever the case the
-- caller wrote it in (lower(DataNo) = lower(?)) each time it opens: found by index, not
-- by a pass over every column row of every module.
create index if not exists XTSqlField_LowerDataNo on XTSqlField (lower(DataNo), SerialNo)
GO
create index if not exists XTSqlData_LowerDataNo on XTSqlData (lower(DataNo))
GO
