-- The material requirements analysis ("物料需求分析"): every component of every MRP
-- run, with its gross requirement against the stock of the planning stores.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryMaterialAny', '物料需求分析', '生产管理',
     'Select * From (Select m.OrderNo || ''/'' || r.GoodsNo As RowKey, m.OrderNo, m.OrderDate, m.Operator, r.LowLevel, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, r.MaterialQty, r.StQty, r.DiffQty From SCMrp m Cross Join Lateral P_MrpRequirement(m.OrderNo) r Join JBGoods g On g.GoodsNo = r.GoodsNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryMaterialAny', 1, 'RowKey', '行', 80, 0, 1),
    ('SQLQryMaterialAny', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryMaterialAny', 3, 'OrderDate', '运算日期', 130, 1, 0),
    ('SQLQryMaterialAny', 4, 'LowLevel', '层次', 50, 1, 0),
    ('SQLQryMaterialAny', 5, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryMaterialAny', 6, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryMaterialAny', 7, 'Model', '规格', 100, 1, 0),
    ('SQLQryMaterialAny', 8, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryMaterialAny', 9, 'MaterialQty', '需求数量', 90, 1, 0),
    ('SQLQryMaterialAny', 10, 'StQty', '库存数量', 90, 1, 0),
    ('SQLQryMaterialAny', 11, 'DiffQty', '差异数量', 90, 1, 0),
    ('SQLQryMaterialAny', 12, 'Operator', '操作员', 80, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
