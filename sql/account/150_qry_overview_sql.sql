-- The document overview: every document of every kind (the view V_JXCAllOrder), one row
-- each, with its type name as stored (the key a double click opens the window by) and
-- shown. The two stock alarms have their templates with the core's; here the fields of
-- their advanced query.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryAllOrderMsg', '单据信息汇总表', '报表',
     'Select * From (Select v.OrderType || ''/'' || v.OrderNo As RowKey, v.OrderType, v.OrderType As OrderTypeName, '
     'v.OrderNo, v.OrderDate, v.Amount, Case When coalesce(v.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As '
     'ChkStatus, v.Operator From V_JXCAllOrder v) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryAllOrderMsg', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryAllOrderMsg', 2, 'OrderType', 'OrderType', 80, 0, 0),
    ('SQLQryAllOrderMsg', 3, 'OrderTypeName', '单据类型', 150, 1, 0),
    ('SQLQryAllOrderMsg', 4, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryAllOrderMsg', 5, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryAllOrderMsg', 6, 'Amount', '金额', 100, 1, 0),
    ('SQLQryAllOrderMsg', 7, 'ChkStatus', '审核状态', 80, 1, 0),
    ('SQLQryAllOrderMsg', 8, 'Operator', '制单人', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query (DataType 1 text, 2 number, 3 date; TypeValue 2 marks the
-- date fields a period of the advanced query restricts).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryAllOrderMsg', 'OrderNo', '单据编号', 1, 1),
    ('frmQryAllOrderMsg', 'OrderType', '单据类型', 1, 2),
    ('frmQryAllOrderMsg', 'OrderDate', '单据日期', 3, 3),
    ('frmQryAllOrderMsg', 'Amount', '金额', 2, 4),
    ('frmQryAllOrderMsg', 'Operator', '制单人', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, 1, 0, c.SerialNo
  from (values
    ('frmQryCKGoodsLack', 'GoodsCode', '商品编号', 1, 1),
    ('frmQryCKGoodsLack', 'GoodsName', '商品名称', 1, 2),
    ('frmQryCKGoodsLack', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKGoodsLack', 'NowQuantity', '当前库存', 2, 4),
    ('frmQryCKGoodsLack', 'LackQuantity', '短缺数量', 2, 5),
    ('frmQryCKOverTotal', 'GoodsCode', '商品编号', 1, 1),
    ('frmQryCKOverTotal', 'GoodsName', '商品名称', 1, 2),
    ('frmQryCKOverTotal', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKOverTotal', 'NowQuantity', '当前库存', 2, 4),
    ('frmQryCKOverTotal', 'OverQuantity', '积压数量', 2, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
