-- Sales gross margin per client, goods, document and line over audited deliveries
-- (returns negative). Amount is the net sale (without tax): cost is posted at the net
-- price, and the tax is owed, not earned. ProfitAmount = Amount - CKAmount.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryXSMLClientTotal', '客户销售毛利汇总表', '报表',
     'Select ClientCode, ClientName, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount, sum(SaleAmount - '
     'CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By ClientCode, ClientName', 1),
    ('SQLQryXSGoodsTotal', '商品销售毛利汇总表', '报表',
     'Select GoodsCode, GoodsName, Model, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount, sum(SaleAmount - '
     'CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By GoodsCode, GoodsName, Model', 1),
    ('SQLQryXSMLOrderDetail', '按单销售毛利汇总表', '报表',
     'Select OrderNo, OrderDate, Type, ClientCode, ClientName, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount,'
     ' sum(SaleAmount - CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By OrderNo, OrderDate, Type, '
     'ClientCode, ClientName', 1),
    ('SQLQryXSMLDetail', '销售毛利明细表', '报表',
     'Select * From (Select LineKey, OrderNo, OrderDate, Type, ClientCode, ClientName, StoreName, GoodsCode, '
     'GoodsName, Model, Unit, Quantity, SaleAmount As Amount, CKAmount, SaleAmount - CKAmount As ProfitAmount From '
     'V_QryXSLines) a Where %s', 1)
on conflict do nothing
GO
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryXSMLClientTotal',
     'Select ClientCode, ClientName, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount, sum(SaleAmount - '
     'CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By ClientCode, ClientName'),
    ('SQLQryXSGoodsTotal',
     'Select GoodsCode, GoodsName, Model, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount, sum(SaleAmount - '
     'CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By GoodsCode, GoodsName, Model'),
    ('SQLQryXSMLOrderDetail',
     'Select OrderNo, OrderDate, Type, ClientCode, ClientName, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount,'
     ' sum(SaleAmount - CKAmount) As ProfitAmount From V_QryXSLines a Where %s Group By OrderNo, OrderDate, Type, '
     'ClientCode, ClientName'),
    ('SQLQryXSMLDetail',
     'Select * From (Select LineKey, OrderNo, OrderDate, Type, ClientCode, ClientName, StoreName, GoodsCode, '
     'GoodsName, Model, Unit, Quantity, SaleAmount As Amount, CKAmount, SaleAmount - CKAmount As ProfitAmount From '
     'V_QryXSLines) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryXSMLClientTotal', 1, 'ClientCode', '客户编号', 90, 1, 1),
    ('SQLQryXSMLClientTotal', 2, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSMLClientTotal', 3, 'Amount', '销售金额', 90, 1, 0),
    ('SQLQryXSMLClientTotal', 4, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLQryXSMLClientTotal', 5, 'ProfitAmount', '毛利', 90, 1, 0),
    ('SQLQryXSGoodsTotal', 1, 'GoodsCode', '商品编号', 100, 1, 1),
    ('SQLQryXSGoodsTotal', 2, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryXSGoodsTotal', 3, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSGoodsTotal', 4, 'Amount', '销售金额', 90, 1, 0),
    ('SQLQryXSGoodsTotal', 5, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLQryXSGoodsTotal', 6, 'ProfitAmount', '毛利', 90, 1, 0),
    ('SQLQryXSMLOrderDetail', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryXSMLOrderDetail', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSMLOrderDetail', 3, 'Type', '类型', 80, 1, 0),
    ('SQLQryXSMLOrderDetail', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSMLOrderDetail', 5, 'ClientName', '客户名称', 150, 1, 0),
    ('SQLQryXSMLOrderDetail', 6, 'Amount', '销售金额', 90, 1, 0),
    ('SQLQryXSMLOrderDetail', 7, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLQryXSMLOrderDetail', 8, 'ProfitAmount', '毛利', 90, 1, 0),
    ('SQLQryXSMLDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSMLDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSMLDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSMLDetail', 4, 'Type', '类型', 80, 1, 0),
    ('SQLQryXSMLDetail', 5, 'ClientName', '客户名称', 150, 1, 0),
    ('SQLQryXSMLDetail', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryXSMLDetail', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSMLDetail', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSMLDetail', 9, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSMLDetail', 10, 'Unit', '单位', 60, 1, 0),
    ('SQLQryXSMLDetail', 11, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryXSMLDetail', 12, 'Amount', '销售金额', 90, 1, 0),
    ('SQLQryXSMLDetail', 13, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLQryXSMLDetail', 14, 'ProfitAmount', '毛利', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryXSMLClientTotal', 'OrderDate', '单据日期', 3, 1),
    ('frmQryXSMLClientTotal', 'ClientName', '客户名称', 1, 2),
    ('frmQryXSMLClientTotal', 'StoreName', '仓库名称', 1, 3),
    ('frmQryXSMLClientTotal', 'GoodsCode', '商品编号', 1, 4),
    ('frmQryXSMLClientTotal', 'GoodsName', '商品名称', 1, 5),
    ('frmQryXSMLGoosTotal', 'OrderDate', '单据日期', 3, 1),
    ('frmQryXSMLGoosTotal', 'ClientName', '客户名称', 1, 2),
    ('frmQryXSMLGoosTotal', 'StoreName', '仓库名称', 1, 3),
    ('frmQryXSMLGoosTotal', 'GoodsCode', '商品编号', 1, 4),
    ('frmQryXSMLGoosTotal', 'GoodsName', '商品名称', 1, 5),
    ('frmQryXSMLOrderDetail', 'OrderDate', '单据日期', 3, 1),
    ('frmQryXSMLOrderDetail', 'ClientName', '客户名称', 1, 2),
    ('frmQryXSMLOrderDetail', 'StoreName', '仓库名称', 1, 3),
    ('frmQryXSMLOrderDetail', 'GoodsCode', '商品编号', 1, 4),
    ('frmQryXSMLOrderDetail', 'GoodsName', '商品名称', 1, 5),
    ('frmQryXSMLDetail', 'OrderDate', '单据日期', 3, 1),
    ('frmQryXSMLDetail', 'ClientName', '客户名称', 1, 2),
    ('frmQryXSMLDetail', 'StoreName', '仓库名称', 1, 3),
    ('frmQryXSMLDetail', 'GoodsCode', '商品编号', 1, 4),
    ('frmQryXSMLDetail', 'GoodsName', '商品名称', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
