-- Stock bill queries: per kind of stock document a summary and a detail. A summary's
-- condition becomes its detail's: each detail reads the columns its summary's panel
-- names (a.OrderNo, OrderDate, the partner's or store's name, d.StoreName and c.StoreName
-- for the two stores of a transfer, f.GoodsName for the goods assembled or taken apart).
-- The stock-taking rows carry their kind in OrderType, which picks the window a number
-- opens in, whatever the number looks like.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCKJHCheckTotal', '采购入库单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.Name As InOutTypeName, p.SupplierCode, p.SupplierName, '
     'st.StoreName, coalesce(l.Quantity, 0) As Quantity, coalesce(l.BuyAmount, 0) As BuyAmount, '
     'coalesce(l.TaxAmount, 0) As TaxAmount, coalesce(l.Amount, 0) As Amount, Case When coalesce(h.CheckFlag, 0) = 1 '
     'Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From CKJHCheck h Left Join JBSupplier p On '
     'p.SupplierNo = h.SupplierNo Left Join JBStore st On st.StoreNo = h.StoreNo Left Join JBSTInOutType t On '
     't.STInOutTypeNo = h.InOutTypeNo Left Join (Select OrderNo, sum(Quantity) As Quantity, sum(BuyAmount) As '
     'BuyAmount, sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From CKJHCheckDetail Group By OrderNo) l On '
     'l.OrderNo = h.OrderNo) a Where %s', 1),
    ('SQLQryCKJHCheckDetail', '采购入库单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.Name As '
     'InOutTypeName, p.SupplierCode, p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, '
     'b.Quantity, b.Price, b.BuyAmount, b.TaxRate, b.TaxAmount, b.Amount, b.RelatedOrderNo, Case When '
     'coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, b.Memo From CKJHCheck h '
     'Join CKJHCheckDetail b On b.OrderNo = h.OrderNo Left Join JBSupplier p On p.SupplierNo = h.SupplierNo Left '
     'Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo) Left Join JBGoods g On g.GoodsNo = b.GoodsNo '
     'Left Join JBSTInOutType t On t.STInOutTypeNo = h.InOutTypeNo) a Where %s', 1),
    ('SQLQryCKXSCheckTotal', '销售出库单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.Name As InOutTypeName, p.ClientCode, p.ClientName, '
     'st.StoreName, coalesce(l.Quantity, 0) As Quantity, coalesce(l.SaleAmount, 0) As SaleAmount, '
     'coalesce(l.CKAmount, 0) As CKAmount, coalesce(l.TaxAmount, 0) As TaxAmount, coalesce(l.Amount, 0) As Amount, '
     'Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From '
     'CKXSCheck h Left Join JBClient p On p.ClientNo = h.ClientNo Left Join JBStore st On st.StoreNo = h.StoreNo '
     'Left Join JBSTInOutType t On t.STInOutTypeNo = h.InOutTypeNo Left Join (Select OrderNo, sum(Quantity) As '
     'Quantity, sum(SaleAmount) As SaleAmount, sum(CKAmount) As CKAmount, sum(TaxAmount) As TaxAmount, sum(Amount) '
     'As Amount From CKXSCheckDetail Group By OrderNo) l On l.OrderNo = h.OrderNo) a Where %s', 1),
    ('SQLQryCKXSCheckDetail', '销售出库单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.Name As '
     'InOutTypeName, p.ClientCode, p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, '
     'b.Quantity, b.Price, b.SaleAmount, b.CKPrice, b.CKAmount, b.TaxRate, b.TaxAmount, b.Amount, b.RelatedOrderNo, '
     'Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, b.Memo From '
     'CKXSCheck h Join CKXSCheckDetail b On b.OrderNo = h.OrderNo Left Join JBClient p On p.ClientNo = h.ClientNo '
     'Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo) Left Join JBGoods g On g.GoodsNo = '
     'b.GoodsNo Left Join JBSTInOutType t On t.STInOutTypeNo = h.InOutTypeNo) a Where %s', 1),
    ('SQLQryCKMoveTotal', '仓库调拨单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, d.StoreName As OutStoreName, c.StoreName As InStoreName, '
     'coalesce(l.LineQuantity, 0) As Quantity, a.CKAmount, a.Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then '
     '''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo From CKMove a Left Join JBStore d On d.StoreNo = '
     'a.OutStoreNo Left Join JBStore c On c.StoreNo = a.InStoreNo Left Join (Select OrderNo As LineOrderNo, '
     'sum(Quantity) As LineQuantity From CKMoveDetail Group By OrderNo) l On l.LineOrderNo = a.OrderNo Where %s', 1),
    ('SQLQryCKMoveDetail', '仓库调拨单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate, d.StoreName As OutStoreName, '
     'c.StoreName As InStoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.LineQuantity As Quantity, b.Price, '
     'b.LineAmount As Amount, b.CKPrice, b.LineCKAmount As CKAmount, Case When coalesce(a.CheckFlag, 0) = 1 Then '
     '''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, b.LineMemo As Memo From CKMove a Join (Select OrderNo As '
     'LineOrderNo, SerialNo As LineSerialNo, GoodsNo, Unit, Quantity As LineQuantity, Price, Amount As LineAmount, '
     'CKPrice, CKAmount As LineCKAmount, Memo As LineMemo From CKMoveDetail) b On b.LineOrderNo = a.OrderNo Left '
     'Join JBStore d On d.StoreNo = a.OutStoreNo Left Join JBStore c On c.StoreNo = a.InStoreNo Left Join JBGoods g '
     'On g.GoodsNo = b.GoodsNo Where %s', 1),
    ('SQLQryCKOtherInOutTotal', '其它收发货单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.Name As InOutTypeName, st.StoreName, coalesce(l.Quantity, 0) '
     'As Quantity, h.CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'h.Operator, h.Memo From CKOtherInOut h Left Join JBStore st On st.StoreNo = h.StoreNo Left Join JBSTInOutType '
     't On t.STInOutTypeNo = h.InOutTypeNo Left Join (Select OrderNo, sum(Quantity) As Quantity From '
     'CKOtherInOutDetail Group By OrderNo) l On l.OrderNo = h.OrderNo) a Where %s', 1),
    ('SQLQryCKOtherInOutDetail', '其它收发货明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.Name As '
     'InOutTypeName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, b.CKPrice, b.CKAmount, '
     'Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, b.Memo From '
     'CKOtherInOut h Join CKOtherInOutDetail b On b.OrderNo = h.OrderNo Left Join JBStore st On st.StoreNo = '
     'h.StoreNo Left Join JBGoods g On g.GoodsNo = b.GoodsNo Left Join JBSTInOutType t On t.STInOutTypeNo = '
     'h.InOutTypeNo) a Where %s', 1),
    ('SQLQryCKCloseTotal', '报损单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, st.StoreName, coalesce(l.Quantity, 0) As Quantity, h.CKAmount, '
     'Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From '
     'CKLose h Left Join JBStore st On st.StoreNo = h.StoreNo Left Join (Select OrderNo, sum(Quantity) As Quantity '
     'From CKLoseDetail Group By OrderNo) l On l.OrderNo = h.OrderNo) a Where %s', 1),
    ('SQLQryCKCloseDetail', '报损单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, st.StoreName, '
     'g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, b.CKPrice, b.CKAmount, Case When coalesce(h.CheckFlag, '
     '0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, b.Memo From CKLose h Join CKLoseDetail b On '
     'b.OrderNo = h.OrderNo Left Join JBStore st On st.StoreNo = h.StoreNo Left Join JBGoods g On g.GoodsNo = '
     'b.GoodsNo) a Where %s', 1),
    ('SQLQryCKCombineTotal', '组装单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, f.GoodsCode, f.GoodsName, f.Model, s.StoreName, a.Quantity, a.CKAmount, Case '
     'When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo From CKCombine '
     'a Left Join JBGoods f On f.GoodsNo = a.GoodsNo Left Join JBStore s On s.StoreNo = a.StoreNo Where %s', 1),
    ('SQLQryCKCombineDetail', '组装单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate, f.GoodsName As MainGoodsName, '
     's.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.LineQuantity As Quantity, b.LineCKPrice As CKPrice, '
     'b.LineCKAmount As CKAmount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'a.Operator, b.LineMemo As Memo From CKCombine a Join (Select OrderNo As LineOrderNo, SerialNo As LineSerialNo, '
     'GoodsNo As LineGoodsNo, Unit, Quantity As LineQuantity, CKPrice As LineCKPrice, CKAmount As LineCKAmount, Memo '
     'As LineMemo From CKCombineDetail) b On b.LineOrderNo = a.OrderNo Left Join JBGoods f On f.GoodsNo = a.GoodsNo '
     'Left Join JBStore s On s.StoreNo = a.StoreNo Left Join JBGoods g On g.GoodsNo = b.LineGoodsNo Where %s', 1),
    ('SQLQryCKDepartTotal', '拆卸单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, f.GoodsCode, f.GoodsName, f.Model, s.StoreName, a.Quantity, a.CKAmount, Case '
     'When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo From CKDepart a '
     'Left Join JBGoods f On f.GoodsNo = a.GoodsNo Left Join JBStore s On s.StoreNo = a.StoreNo Where %s', 1),
    ('SQLQryCKDepartdetail', '拆卸单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate, f.GoodsName As MainGoodsName, '
     's.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.LineQuantity As Quantity, b.LineCKPrice As CKPrice, '
     'b.LineCKAmount As CKAmount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'a.Operator, b.LineMemo As Memo From CKDepart a Join (Select OrderNo As LineOrderNo, SerialNo As LineSerialNo, '
     'GoodsNo As LineGoodsNo, Unit, Quantity As LineQuantity, CKPrice As LineCKPrice, CKAmount As LineCKAmount, Memo '
     'As LineMemo From CKDepartDetail) b On b.LineOrderNo = a.OrderNo Left Join JBGoods f On f.GoodsNo = a.GoodsNo '
     'Left Join JBStore s On s.StoreNo = a.StoreNo Left Join JBGoods g On g.GoodsNo = b.LineGoodsNo Where %s', 1),
    ('SQLQryCKCheckTotal', '盘点单汇总表', '报表',
     'Select * From (Select h.OrderType || ''/'' || h.OrderNo As RowKey, h.OrderType, h.OrderNo, h.OrderDate, '
     'st.StoreName, coalesce(x.RealQuantity, 0) As RealQuantity, coalesce(x.Quantity, 0) As Quantity, '
     'coalesce(x.AccountQuantity, 0) As AccountQuantity, coalesce(x.CKAmount, 0) As CKAmount, Case When '
     'coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From (Select '
     '''盘点单（方法一）''::varchar(20) As OrderType, OrderNo, OrderDate, StoreNo, CheckFlag, Operator, Memo From CKCheck '
     'Union All Select ''盘点单（方法二）'', OrderNo, OrderDate, StoreNo, CheckFlag, Operator, Memo From CKWholeCheck) h Left '
     'Join (Select ''盘点单（方法一）''::varchar(20) As OrderType, OrderNo, sum(RealQuantity) As RealQuantity, sum(Quantity) '
     'As Quantity, sum(AccountQuantity) As AccountQuantity, sum(CKAmount) As CKAmount From CKCheckDetail Group By '
     'OrderNo Union All Select ''盘点单（方法二）'', OrderNo, sum(RealQuantity), sum(Quantity), sum(AccountQuantity), '
     'sum(CKAmount) From CKWholeCheckDetail Group By OrderNo) x On x.OrderType = h.OrderType And x.OrderNo = '
     'h.OrderNo Left Join JBStore st On st.StoreNo = h.StoreNo) a Where %s', 1),
    ('SQLQryCKCheckDetail', '盘点单明细表', '报表',
     'Select * From (Select h.OrderType || ''/'' || h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderType, h.OrderNo, '
     'h.OrderDate, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.AccountQuantity, b.RealQuantity, '
     'b.Quantity, b.CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'h.Operator, b.Memo From (Select ''盘点单（方法一）''::varchar(20) As OrderType, OrderNo, OrderDate, StoreNo, CheckFlag, '
     'Operator From CKCheck Union All Select ''盘点单（方法二）'', OrderNo, OrderDate, StoreNo, CheckFlag, Operator From '
     'CKWholeCheck) h Join (Select ''盘点单（方法一）''::varchar(20) As OrderType, OrderNo, SerialNo, GoodsNo, '
     'AccountQuantity, RealQuantity, Quantity, CKAmount, Memo From CKCheckDetail Union All Select ''盘点单（方法二）'', '
     'OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount, Memo From CKWholeCheckDetail) b '
     'On b.OrderType = h.OrderType And b.OrderNo = h.OrderNo Left Join JBStore st On st.StoreNo = h.StoreNo Left '
     'Join JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryCKJHCheckTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKJHCheckTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKJHCheckTotal', 3, 'InOutTypeName', '出入库类型', 90, 1, 0),
    ('SQLQryCKJHCheckTotal', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryCKJHCheckTotal', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryCKJHCheckTotal', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKJHCheckTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKJHCheckTotal', 8, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryCKJHCheckTotal', 9, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryCKJHCheckTotal', 10, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryCKJHCheckTotal', 11, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKJHCheckTotal', 12, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKJHCheckTotal', 13, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKJHCheckDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKJHCheckDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKJHCheckDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKJHCheckDetail', 4, 'InOutTypeName', '出入库类型', 90, 1, 0),
    ('SQLQryCKJHCheckDetail', 5, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryCKJHCheckDetail', 6, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryCKJHCheckDetail', 7, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKJHCheckDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKJHCheckDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKJHCheckDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKJHCheckDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKJHCheckDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKJHCheckDetail', 13, 'Price', '单价', 80, 1, 0),
    ('SQLQryCKJHCheckDetail', 14, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryCKJHCheckDetail', 15, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryCKJHCheckDetail', 16, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryCKJHCheckDetail', 17, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryCKJHCheckDetail', 18, 'RelatedOrderNo', '订单编号', 130, 1, 0),
    ('SQLQryCKJHCheckDetail', 19, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKJHCheckDetail', 20, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKJHCheckDetail', 21, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKXSCheckTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKXSCheckTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKXSCheckTotal', 3, 'InOutTypeName', '出入库类型', 90, 1, 0),
    ('SQLQryCKXSCheckTotal', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryCKXSCheckTotal', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryCKXSCheckTotal', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKXSCheckTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKXSCheckTotal', 8, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLQryCKXSCheckTotal', 9, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKXSCheckTotal', 10, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryCKXSCheckTotal', 11, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryCKXSCheckTotal', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKXSCheckTotal', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKXSCheckTotal', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKXSCheckDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKXSCheckDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKXSCheckDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKXSCheckDetail', 4, 'InOutTypeName', '出入库类型', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 5, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 6, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryCKXSCheckDetail', 7, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKXSCheckDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKXSCheckDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKXSCheckDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKXSCheckDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKXSCheckDetail', 13, 'Price', '单价', 80, 1, 0),
    ('SQLQryCKXSCheckDetail', 14, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLQryCKXSCheckDetail', 15, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 16, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKXSCheckDetail', 17, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryCKXSCheckDetail', 18, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 19, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryCKXSCheckDetail', 20, 'RelatedOrderNo', '订单编号', 130, 1, 0),
    ('SQLQryCKXSCheckDetail', 21, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKXSCheckDetail', 22, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKXSCheckDetail', 23, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKMoveTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKMoveTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKMoveTotal', 3, 'OutStoreName', '调出仓库', 100, 1, 0),
    ('SQLQryCKMoveTotal', 4, 'InStoreName', '调入仓库', 100, 1, 0),
    ('SQLQryCKMoveTotal', 5, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKMoveTotal', 6, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKMoveTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCKMoveTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKMoveTotal', 9, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKMoveTotal', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKMoveDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKMoveDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKMoveDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKMoveDetail', 4, 'OutStoreName', '调出仓库', 100, 1, 0),
    ('SQLQryCKMoveDetail', 5, 'InStoreName', '调入仓库', 100, 1, 0),
    ('SQLQryCKMoveDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKMoveDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKMoveDetail', 8, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKMoveDetail', 9, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKMoveDetail', 10, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKMoveDetail', 11, 'Price', '单价', 80, 1, 0),
    ('SQLQryCKMoveDetail', 12, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCKMoveDetail', 13, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKMoveDetail', 14, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKMoveDetail', 15, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKMoveDetail', 16, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKMoveDetail', 17, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKOtherInOutTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKOtherInOutTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKOtherInOutTotal', 3, 'InOutTypeName', '收发类型', 90, 1, 0),
    ('SQLQryCKOtherInOutTotal', 4, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKOtherInOutTotal', 5, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKOtherInOutTotal', 6, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKOtherInOutTotal', 7, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKOtherInOutTotal', 8, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKOtherInOutTotal', 9, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKOtherInOutDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKOtherInOutDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKOtherInOutDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKOtherInOutDetail', 4, 'InOutTypeName', '收发类型', 90, 1, 0),
    ('SQLQryCKOtherInOutDetail', 5, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKOtherInOutDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKOtherInOutDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKOtherInOutDetail', 8, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKOtherInOutDetail', 9, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKOtherInOutDetail', 10, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKOtherInOutDetail', 11, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKOtherInOutDetail', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKOtherInOutDetail', 13, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKOtherInOutDetail', 14, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKOtherInOutDetail', 15, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCloseTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKCloseTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCloseTotal', 3, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKCloseTotal', 4, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKCloseTotal', 5, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKCloseTotal', 6, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCloseTotal', 7, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCloseTotal', 8, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCloseDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKCloseDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKCloseDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCloseDetail', 4, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKCloseDetail', 5, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKCloseDetail', 6, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKCloseDetail', 7, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKCloseDetail', 8, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKCloseDetail', 9, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKCloseDetail', 10, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKCloseDetail', 11, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKCloseDetail', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCloseDetail', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCloseDetail', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCombineTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKCombineTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCombineTotal', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKCombineTotal', 4, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKCombineTotal', 5, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKCombineTotal', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKCombineTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKCombineTotal', 8, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKCombineTotal', 9, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCombineTotal', 10, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCombineTotal', 11, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCombineDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKCombineDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKCombineDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCombineDetail', 4, 'MainGoodsName', '组装商品', 150, 1, 0),
    ('SQLQryCKCombineDetail', 5, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKCombineDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKCombineDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKCombineDetail', 8, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKCombineDetail', 9, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKCombineDetail', 10, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKCombineDetail', 11, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKCombineDetail', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKCombineDetail', 13, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCombineDetail', 14, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCombineDetail', 15, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKDepartTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCKDepartTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKDepartTotal', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKDepartTotal', 4, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKDepartTotal', 5, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKDepartTotal', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKDepartTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKDepartTotal', 8, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKDepartTotal', 9, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKDepartTotal', 10, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKDepartTotal', 11, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKDepartdetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKDepartdetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKDepartdetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKDepartdetail', 4, 'MainGoodsName', '拆卸商品', 150, 1, 0),
    ('SQLQryCKDepartdetail', 5, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKDepartdetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKDepartdetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKDepartdetail', 8, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKDepartdetail', 9, 'Unit', '单位', 60, 1, 0),
    ('SQLQryCKDepartdetail', 10, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryCKDepartdetail', 11, 'CKPrice', '成本单价', 90, 1, 0),
    ('SQLQryCKDepartdetail', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryCKDepartdetail', 13, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKDepartdetail', 14, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKDepartdetail', 15, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCheckTotal', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryCKCheckTotal', 2, 'OrderType', '盘点方式', 130, 1, 0),
    ('SQLQryCKCheckTotal', 3, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKCheckTotal', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCheckTotal', 5, 'StoreName', '盘点仓库', 100, 1, 0),
    ('SQLQryCKCheckTotal', 6, 'RealQuantity', '实盘数量', 80, 1, 0),
    ('SQLQryCKCheckTotal', 7, 'Quantity', '盈亏数量', 80, 1, 0),
    ('SQLQryCKCheckTotal', 8, 'AccountQuantity', '账面数量', 80, 1, 0),
    ('SQLQryCKCheckTotal', 9, 'CKAmount', '盈亏金额', 100, 1, 0),
    ('SQLQryCKCheckTotal', 10, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCheckTotal', 11, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCheckTotal', 12, 'Memo', '备注', 150, 1, 0),
    ('SQLQryCKCheckDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryCKCheckDetail', 2, 'OrderType', '盘点方式', 130, 1, 0),
    ('SQLQryCKCheckDetail', 3, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKCheckDetail', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKCheckDetail', 5, 'StoreName', '盘点仓库', 100, 1, 0),
    ('SQLQryCKCheckDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKCheckDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKCheckDetail', 8, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKCheckDetail', 9, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryCKCheckDetail', 10, 'AccountQuantity', '账面数量', 80, 1, 0),
    ('SQLQryCKCheckDetail', 11, 'RealQuantity', '实盘数量', 80, 1, 0),
    ('SQLQryCKCheckDetail', 12, 'Quantity', '盈亏数量', 80, 1, 0),
    ('SQLQryCKCheckDetail', 13, 'CKAmount', '盈亏金额', 100, 1, 0),
    ('SQLQryCKCheckDetail', 14, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCKCheckDetail', 15, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryCKCheckDetail', 16, 'Memo', '备注', 150, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query (DataType 1 text, 2 number, 3 date; TypeValue 2 marks the
-- date fields a period of the advanced query restricts).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryCKJHCheckTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKJHCheckTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKJHCheckTotal', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryCKJHCheckTotal', 'StoreName', '仓库名称', 1, 4),
    ('frmQryCKJHCheckTotal', 'Amount', '价税合计', 2, 5),
    ('frmQryCKJHCheckDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKJHCheckDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKJHCheckDetail', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryCKJHCheckDetail', 'StoreName', '仓库名称', 1, 4),
    ('frmQryCKJHCheckDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryCKJHCheckDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryCKXSCheckTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKXSCheckTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKXSCheckTotal', 'ClientName', '客户名称', 1, 3),
    ('frmQryCKXSCheckTotal', 'StoreName', '仓库名称', 1, 4),
    ('frmQryCKXSCheckTotal', 'Amount', '价税合计', 2, 5),
    ('frmQryCKXSCheckDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKXSCheckDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKXSCheckDetail', 'ClientName', '客户名称', 1, 3),
    ('frmQryCKXSCheckDetail', 'StoreName', '仓库名称', 1, 4),
    ('frmQryCKXSCheckDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryCKXSCheckDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryCKMoveTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKMoveTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKMoveTotal', 'd.StoreName', '调出仓库', 1, 3),
    ('frmQryCKMoveTotal', 'c.StoreName', '调入仓库', 1, 4),
    ('frmQryCKMoveDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKMoveDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKMoveDetail', 'd.StoreName', '调出仓库', 1, 3),
    ('frmQryCKMoveDetail', 'c.StoreName', '调入仓库', 1, 4),
    ('frmQryCKMoveDetail', 'g.GoodsName', '商品名称', 1, 5),
    ('frmQryCKOtherInOutTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKOtherInOutTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKOtherInOutTotal', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKOtherInOutDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKOtherInOutDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKOtherInOutDetail', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKOtherInOutDetail', 'GoodsName', '商品名称', 1, 4),
    ('frmQryCKLoseTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKLoseTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKLoseTotal', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKLoseDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKLoseDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKLoseDetail', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKLoseDetail', 'GoodsName', '商品名称', 1, 4),
    ('frmQryCKCombineTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKCombineTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKCombineTotal', 'f.GoodsName', '商品名称', 1, 3),
    ('frmQryCKCombineTotal', 's.StoreName', '仓库名称', 1, 4),
    ('frmQryCKCombineDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKCombineDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKCombineDetail', 'f.GoodsName', '商品名称', 1, 3),
    ('frmQryCKCombineDetail', 's.StoreName', '仓库名称', 1, 4),
    ('frmQryCKCombineDetail', 'g.GoodsName', '明细商品', 1, 5),
    ('frmQryCKDepartTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKDepartTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKDepartTotal', 'f.GoodsName', '商品名称', 1, 3),
    ('frmQryCKDepartTotal', 's.StoreName', '仓库名称', 1, 4),
    ('frmQryCKDepartDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKDepartDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryCKDepartDetail', 'f.GoodsName', '商品名称', 1, 3),
    ('frmQryCKDepartDetail', 's.StoreName', '仓库名称', 1, 4),
    ('frmQryCKDepartDetail', 'g.GoodsName', '明细商品', 1, 5),
    ('frmQryCKCheckTotal', 'OrderNo', '单据编号', 1, 1),
    ('frmQryCKCheckTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKCheckTotal', 'StoreName', '盘点仓库', 1, 3),
    ('frmQryCKCheckTotal', 'OrderType', '盘点方式', 1, 4),
    ('frmQryCKCheckDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryCKCheckDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryCKCheckDetail', 'StoreName', '盘点仓库', 1, 3),
    ('frmQryCKCheckDetail', 'GoodsName', '商品名称', 1, 4)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
