-- Columns of the retail data check: per store and goods the pending counter quantity,
-- the stock and what is left after the counter sales.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQTSaleCheck', '零售数据检查', '销售管理',
     'select b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit, '
     'sum(coalesce(QTQuantity, 0)) as QTQuantity, sum(coalesce(STQuantity, 0)) as STQuantity, '
     'sum(coalesce(Quantity, 0)) as Quantity, coalesce(b.StoreCode, '''') || ''/'' || coalesce(c.GoodsCode, '''') '
     'as RowKey from ('
     ' select StoreNo, GoodsNo, Quantity as QTQuantity, 0 as STQuantity, -Quantity as Quantity from V_QTSaleDetail'
     ' union all select StoreNo, GoodsNo, 0, Quantity, Quantity from CKCurrStore) a '
     'left join JBStore b on a.StoreNo = b.StoreNo left join JBGoods c on a.GoodsNo = c.GoodsNo '
     'group by b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit '
     'having sum(coalesce(Quantity, 0)) < 0 and sum(coalesce(QTQuantity, 0)) > 0 and %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, 1, 1, 0, 0, d.Caption, d.Width, 1
  from (values
    ('SQLQTSaleCheck', 1, 'StoreCode', '仓库编号', 90),
    ('SQLQTSaleCheck', 2, 'StoreName', '仓库名称', 120),
    ('SQLQTSaleCheck', 3, 'GoodsCode', '商品编号', 100),
    ('SQLQTSaleCheck', 4, 'GoodsName', '商品名称', 160),
    ('SQLQTSaleCheck', 5, 'Model', '规格型号', 100),
    ('SQLQTSaleCheck', 6, 'BaseUnit', '单位', 60),
    ('SQLQTSaleCheck', 7, 'QTQuantity', '零售数量', 90),
    ('SQLQTSaleCheck', 8, 'STQuantity', '库存数量', 90),
    ('SQLQTSaleCheck', 9, 'Quantity', '日结后库存', 90)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Store and goods make a row of the check: the key the list pages by.
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select 'SQLQTSaleCheck', 10, 'RowKey', '行号', 80, 0, 1, 0, 1, '行号', 80, 0
 where not exists (select 1 from XTSqlField f where f.DataNo = 'SQLQTSaleCheck' and f.SqFieldName = 'RowKey')
GO
-- Columns of the cashiers' shift log.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQTOnOverLog', '收银员交接班日志', '销售管理',
     'select * from (select a.OrderNo, b.ShopName, c.CashierCode, c.CashierName, a.OnTime, a.OnBoxAmount, a.SaleAmount, '
     'a.GetAmount, a.OverTime, a.OverAmount, a.CashAmount, a.CardAmount, a.BankCardAmount, a.Card1Amount '
     'from QTOnOverORder a left join QTShop b on a.ShopNo = b.ShopNo '
     'left join QTCashier c on a.CashierNo = c.CashierNo) s where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, 1, 1, 0, d.KeyFlag, d.Caption, d.Width, 1
  from (values
    ('SQLQTOnOverLog', 1, 'OrderNo', '编号', 90, 1),
    ('SQLQTOnOverLog', 2, 'ShopName', '零售店', 110, 0),
    ('SQLQTOnOverLog', 3, 'CashierCode', '收银员编号', 90, 0),
    ('SQLQTOnOverLog', 4, 'CashierName', '收银员名称', 90, 0),
    ('SQLQTOnOverLog', 5, 'OnTime', '当班日期', 140, 0),
    ('SQLQTOnOverLog', 6, 'OnBoxAmount', '当班钱箱金额', 100, 0),
    ('SQLQTOnOverLog', 7, 'SaleAmount', '销售金额', 90, 0),
    ('SQLQTOnOverLog', 8, 'GetAmount', '钱箱提款金额', 100, 0),
    ('SQLQTOnOverLog', 9, 'OverTime', '交班日期', 140, 0),
    ('SQLQTOnOverLog', 10, 'OverAmount', '交班时钱箱金额', 110, 0),
    ('SQLQTOnOverLog', 11, 'CashAmount', '现金额', 90, 0),
    ('SQLQTOnOverLog', 12, 'CardAmount', '储值卡', 90, 0),
    ('SQLQTOnOverLog', 13, 'BankCardAmount', '银行卡', 90, 0),
    ('SQLQTOnOverLog', 14, 'Card1Amount', '现金券', 90, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- The counter-sale view finds a sale's lines by their OrderNo: that column is the key of
-- the line rows (shown as the line's number it could not select them).
update XTSqlField set KeyFlag = 0 where DataNo = 'SQLQTSaleOrderDetail' and SqFieldName = 'SerialNo' and KeyFlag = 1
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select 'SQLQTSaleOrderDetail', 11, 'OrderNo', '单据编号', 120, 0, 1, 0, 1, '单据编号', 120, 0
 where not exists (select 1 from XTSqlField where DataNo = 'SQLQTSaleOrderDetail' and SqFieldName = 'OrderNo')
GO
