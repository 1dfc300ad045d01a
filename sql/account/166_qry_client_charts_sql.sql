-- The customer charts: one row per customer source, kind, industry and status with the
-- number of its customers. Entries without customers count 0, so each has its bar; a
-- condition of the advanced query on the customers' columns counts only those it keeps.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientSource', '客户来源分析', '报表',
     'Select k.KHSoureceNo, k.KHSoureceName As KHSoureceName, count(a.ClientNo) As Qty From KHBSourece k '
     'Left Join JBClient a On a.KHSoureceNo = k.KHSoureceNo '
     'Where %s Group By k.KHSoureceNo, k.KHSoureceName', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryClientKind', '客户类型分析', '报表',
     'Select k.ClientKindNo, k.ClientKindName As ClientKindName, count(a.ClientNo) As Qty From KHBClientKind k '
     'Left Join JBClient a On a.ClientKindNo = k.ClientKindNo '
     'Where %s Group By k.ClientKindNo, k.ClientKindName', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryClientIndustry', '客户行业分析', '报表',
     'Select k.IndustryNo, k.IndustryName As IndustryName, count(a.ClientNo) As Qty From KHBIndustry k '
     'Left Join JBClient a On a.IndustryNo = k.IndustryNo '
     'Where %s Group By k.IndustryNo, k.IndustryName', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryClientStatus', '客户状态分析', '报表',
     'Select k.KHStatusNo, k.KHStatusNAme As KHStatusName, count(a.ClientNo) As Qty From KHBStatus k '
     'Left Join JBClient a On a.KHStatusNo = k.KHStatusNo '
     'Where %s Group By k.KHStatusNo, k.KHStatusNAme', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SqlQryClientSource', 1, 'KHSoureceNo', '内码', 100, 0, 1),
    ('SqlQryClientSource', 2, 'KHSoureceName', '客户来源', 180, 1, 0),
    ('SqlQryClientSource', 3, 'Qty', '客户数', 100, 1, 0),
    ('SQLQryClientKind', 1, 'ClientKindNo', '内码', 100, 0, 1),
    ('SQLQryClientKind', 2, 'ClientKindName', '客户类型', 180, 1, 0),
    ('SQLQryClientKind', 3, 'Qty', '客户数', 100, 1, 0),
    ('SQLQryClientIndustry', 1, 'IndustryNo', '内码', 100, 0, 1),
    ('SQLQryClientIndustry', 2, 'IndustryName', '客户行业', 180, 1, 0),
    ('SQLQryClientIndustry', 3, 'Qty', '客户数', 100, 1, 0),
    ('SQLQryClientStatus', 1, 'KHStatusNo', '内码', 100, 0, 1),
    ('SQLQryClientStatus', 2, 'KHStatusName', '客户状态', 180, 1, 0),
    ('SQLQryClientStatus', 3, 'Qty', '客户数', 100, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query: the entry, and the customers counted.
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmQryClientSource', 'k.KHSoureceName', '客户来源', 1, 1, 1),
    ('frmQryClientSource', 'a.ClientCode', '客户编号', 1, 1, 2),
    ('frmQryClientSource', 'a.ClientName', '客户名称', 1, 1, 3),
    ('frmQryClientSource', 'a.InDate', '建档日期', 3, 2, 4),
    ('frmQryClientKind', 'k.ClientKindName', '客户类型', 1, 1, 1),
    ('frmQryClientKind', 'a.ClientCode', '客户编号', 1, 1, 2),
    ('frmQryClientKind', 'a.ClientName', '客户名称', 1, 1, 3),
    ('frmQryClientKind', 'a.InDate', '建档日期', 3, 2, 4),
    ('frmQryClientIndustry', 'k.IndustryName', '客户行业', 1, 1, 1),
    ('frmQryClientIndustry', 'a.ClientCode', '客户编号', 1, 1, 2),
    ('frmQryClientIndustry', 'a.ClientName', '客户名称', 1, 1, 3),
    ('frmQryClientIndustry', 'a.InDate', '建档日期', 3, 2, 4),
    ('frmQryClientStatus', 'k.KHStatusNAme', '客户状态', 1, 1, 1),
    ('frmQryClientStatus', 'a.ClientCode', '客户编号', 1, 1, 2),
    ('frmQryClientStatus', 'a.ClientName', '客户名称', 1, 1, 3),
    ('frmQryClientStatus', 'a.InDate', '建档日期', 3, 2, 4)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
