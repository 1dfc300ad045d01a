-- Purchasing and sales document queries: per kind a summary (one row per document) and
-- a detail (one row per line). A summary's condition becomes its detail's, so a detail
-- reads every column its summary's panel names under the same name: OrderNo, OrderDate,
-- the partner's name, the store, a.OrderNo, c.ExpenseName, AccSubjectCode, and for the
-- purchase expenses b.ExpenseType and b.OrderNo (the lines with their document's kind).
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryJHOrderTotal', '采购订单汇总表', '报表',
     'Select * From (Select a.OrderNo, a.OrderDate, p.SupplierNo, p.SupplierCode, p.SupplierName, st.StoreName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(l.InStoreQty, 0) As InStoreQty, a.BuyAmount, a.TaxAmount, '
     'a.Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo '
     'From JHOrder a Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left Join JBStore st On st.StoreNo = '
     'a.StoreNo Left Join (Select OrderNo, sum(Quantity) As Quantity, sum(InStoreQty) As InStoreQty From '
     'JHOrderDetail Group By OrderNo) l On l.OrderNo = a.OrderNo) a Where %s', 1),
    ('SQLQryJHOrderDetail', '采购订单明细表', '报表',
     'Select * From (Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo, '
     'p.SupplierCode, p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, '
     'b.InStoreQty, b.Price, b.BuyAmount, b.TaxRate, b.TaxAmount, b.Amount, Case When coalesce(a.CheckFlag, 0) = 1 '
     'Then ''已审核'' Else ''未审核'' End As CheckStatus, b.Memo From JHOrder a Join JHOrderDetail b On b.OrderNo = a.OrderNo '
     'Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left Join JBStore st On st.StoreNo = a.StoreNo Left Join '
     'JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s', 1),
    ('SQLQryJHReOrderTotal', '采购退回单汇总表', '报表',
     'Select * From (Select a.OrderNo, a.OrderDate, p.SupplierNo, p.SupplierCode, p.SupplierName, st.StoreName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(l.InStoreQty, 0) As InStoreQty, a.BuyAmount, a.TaxAmount, '
     'a.Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo '
     'From JHReOrder a Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left Join JBStore st On st.StoreNo = '
     'a.StoreNo Left Join (Select OrderNo, sum(Quantity) As Quantity, sum(InStoreQty) As InStoreQty From '
     'JHReOrderDetail Group By OrderNo) l On l.OrderNo = a.OrderNo) a Where %s', 1),
    ('SQLQryJHReturnOrderDetail', '采购退回单明细表', '报表',
     'Select * From (Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo, '
     'p.SupplierCode, p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, '
     'b.InStoreQty, b.Price, b.BuyAmount, b.TaxRate, b.TaxAmount, b.Amount, Case When coalesce(a.CheckFlag, 0) = 1 '
     'Then ''已审核'' Else ''未审核'' End As CheckStatus, b.Memo From JHReOrder a Join JHReOrderDetail b On b.OrderNo = '
     'a.OrderNo Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left Join JBStore st On st.StoreNo = a.StoreNo '
     'Left Join JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s', 1),
    ('SQLXSOrderTotal', '销售订单汇总表', '报表',
     'Select * From (Select a.OrderNo, a.OrderDate, p.ClientNo, p.ClientCode, p.ClientName, st.StoreName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(l.OutStoreQty, 0) As OutStoreQty, a.SaleAmount, a.TaxAmount, '
     'a.Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo '
     'From XSOrder a Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBStore st On st.StoreNo = a.StoreNo '
     'Left Join (Select OrderNo, sum(Quantity) As Quantity, sum(OutStoreQty) As OutStoreQty From XSOrderDetail Group '
     'By OrderNo) l On l.OrderNo = a.OrderNo) a Where %s', 1),
    ('SQLQryXSOrderDetail', '销售订单明细表', '报表',
     'Select * From (Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo, '
     'p.ClientCode, p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, '
     'b.OutStoreQty, b.Price, b.SaleAmount, b.TaxRate, b.TaxAmount, b.Amount, Case When coalesce(a.CheckFlag, 0) = 1 '
     'Then ''已审核'' Else ''未审核'' End As CheckStatus, b.Memo From XSOrder a Join XSOrderDetail b On b.OrderNo = a.OrderNo '
     'Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBStore st On st.StoreNo = a.StoreNo Left Join '
     'JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s', 1),
    ('SQLQryXSReOrderTotal', '销售退回单汇总表', '报表',
     'Select * From (Select a.OrderNo, a.OrderDate, p.ClientNo, p.ClientCode, p.ClientName, st.StoreName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(l.OutStoreQty, 0) As OutStoreQty, a.SaleAmount, a.TaxAmount, '
     'a.Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo '
     'From XSReOrder a Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBStore st On st.StoreNo = '
     'a.StoreNo Left Join (Select OrderNo, sum(Quantity) As Quantity, sum(OutStoreQty) As OutStoreQty From '
     'XSReOrderDetail Group By OrderNo) l On l.OrderNo = a.OrderNo) a Where %s', 1),
    ('SQLQryXSReOrderDetail', '销售退回单明细表', '报表',
     'Select * From (Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo, '
     'p.ClientCode, p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, '
     'b.OutStoreQty, b.Price, b.SaleAmount, b.TaxRate, b.TaxAmount, b.Amount, Case When coalesce(a.CheckFlag, 0) = 1 '
     'Then ''已审核'' Else ''未审核'' End As CheckStatus, b.Memo From XSReOrder a Join XSReOrderDetail b On b.OrderNo = '
     'a.OrderNo Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBStore st On st.StoreNo = a.StoreNo Left '
     'Join JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s', 1),
    ('SQLQryJHExpenseTotal', '采购费用单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, coalesce(a.ExpenseType, '''') As ExpenseType, p.SupplierCode, p.SupplierName, '
     'r.AccSubjectName, sum(b.Amount) As Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As '
     'CheckStatus, a.Operator, a.Memo From JHExpense a Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left '
     'Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JHExpenseDetail b On b.OrderNo = a.OrderNo '
     'Left Join JBExpense c On c.ExpenseNo = b.ExpenseNo Where %s Group By a.OrderNo, a.OrderDate, a.ExpenseType, '
     'p.SupplierCode, p.SupplierName, r.AccSubjectName, a.CheckFlag, a.Operator, a.Memo', 1),
    ('SQLQryJHExpenseDetail', '采购费用单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, coalesce(a.ExpenseType, '''') As '
     'ExpenseType, p.SupplierCode, p.SupplierName, c.ExpenseCode, c.ExpenseName, b.Amount, b.Memo, Case When '
     'coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator From JHExpense a Join '
     '(Select d.OrderNo, d.SerialNo, d.ExpenseNo, d.Amount, d.Memo, coalesce(h.ExpenseType, '''') As ExpenseType From '
     'JHExpenseDetail d Join JHExpense h On h.OrderNo = d.OrderNo) b On b.OrderNo = a.OrderNo Left Join JBSupplier p '
     'On p.SupplierNo = a.SupplierNo Left Join JBExpense c On c.ExpenseNo = b.ExpenseNo Where %s', 1),
    ('SQLQryXSExpenseTotal', '销售费用单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, coalesce(a.ExpenseType, '''') As ExpenseType, p.ClientCode, p.ClientName, '
     'r.AccSubjectName, sum(b.Amount) As Amount, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As '
     'CheckStatus, a.Operator, a.Memo From XSExpense a Left Join JBClient p On p.ClientNo = a.ClientNo Left Join '
     'JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join XSExpenseDetail b On b.OrderNo = a.OrderNo Left '
     'Join JBExpense c On c.ExpenseNo = b.ExpenseNo Where %s Group By a.OrderNo, a.OrderDate, a.ExpenseType, '
     'p.ClientCode, p.ClientName, r.AccSubjectName, a.CheckFlag, a.Operator, a.Memo', 1),
    ('SQLQryXSExpenseDetail', '销售费用单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, coalesce(a.ExpenseType, '''') As '
     'ExpenseType, p.ClientCode, p.ClientName, c.ExpenseCode, c.ExpenseName, b.Amount, b.Memo, Case When '
     'coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator From XSExpense a Join '
     '(Select d.OrderNo, d.SerialNo, d.ExpenseNo, d.Amount, d.Memo, coalesce(h.ExpenseType, '''') As ExpenseType From '
     'XSExpenseDetail d Join XSExpense h On h.OrderNo = d.OrderNo) b On b.OrderNo = a.OrderNo Left Join JBClient p '
     'On p.ClientNo = a.ClientNo Left Join JBExpense c On c.ExpenseNo = b.ExpenseNo Where %s', 1),
    ('SQLQryJHPayTotal', '采购付款单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, p.SupplierCode, p.SupplierName, r.AccSubjectCode, r.AccSubjectName, a.Amount, '
     'Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo From JHPay '
     'a Left Join JBSupplier p On p.SupplierNo = a.SupplierNo Left Join JBAccountDetail r On r.AccSubjectNo = '
     'a.RePayType Where %s', 1),
    ('SQLQryJHPayDetail', '采购付款单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate, p.SupplierCode, p.SupplierName, '
     'r.AccSubjectCode, r.AccSubjectName, b.PayOrderNo, b.NowCollated, b.Adjust, b.LineAmount As Amount, b.LineMemo '
     'As Memo, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator From '
     'JHPay a Join (Select OrderNo As LineOrderNo, SerialNo As LineSerialNo, PayOrderNo, NowCollated, Adjust, Amount '
     'As LineAmount, Memo As LineMemo From JHPayDetail) b On b.LineOrderNo = a.OrderNo Left Join JBSupplier p On '
     'p.SupplierNo = a.SupplierNo Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Where %s', 1),
    ('SQLQryXSReceiveTotal', '销售收款单汇总表', '报表',
     'Select a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, r.AccSubjectCode, r.AccSubjectName, a.Amount, Case '
     'When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.Memo From XSReceive '
     'a Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType '
     'Where %s', 1),
    ('SQLQryXSReceiveDetail', '销售收款单明细表', '报表',
     'Select a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, '
     'r.AccSubjectCode, r.AccSubjectName, b.PayOrderNo, b.NowCollated, b.Adjust, b.LineAmount As Amount, b.LineMemo '
     'As Memo, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator From '
     'XSReceive a Join (Select OrderNo As LineOrderNo, SerialNo As LineSerialNo, PayOrderNo, NowCollated, Adjust, '
     'Amount As LineAmount, Memo As LineMemo From XSReceiveDetail) b On b.LineOrderNo = a.OrderNo Left Join JBClient '
     'p On p.ClientNo = a.ClientNo Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryJHOrderTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryJHOrderTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHOrderTotal', 3, 'SupplierNo', 'SupplierNo', 80, 0, 0),
    ('SQLQryJHOrderTotal', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHOrderTotal', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHOrderTotal', 6, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryJHOrderTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryJHOrderTotal', 8, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SQLQryJHOrderTotal', 9, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryJHOrderTotal', 10, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryJHOrderTotal', 11, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryJHOrderTotal', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHOrderTotal', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryJHOrderTotal', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHOrderDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryJHOrderDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryJHOrderDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHOrderDetail', 4, 'SerialNo', '序号', 50, 0, 0),
    ('SQLQryJHOrderDetail', 5, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHOrderDetail', 6, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHOrderDetail', 7, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryJHOrderDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryJHOrderDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryJHOrderDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryJHOrderDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryJHOrderDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryJHOrderDetail', 13, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SQLQryJHOrderDetail', 14, 'Price', '单价', 80, 1, 0),
    ('SQLQryJHOrderDetail', 15, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryJHOrderDetail', 16, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryJHOrderDetail', 17, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryJHOrderDetail', 18, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryJHOrderDetail', 19, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHOrderDetail', 20, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHReOrderTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryJHReOrderTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHReOrderTotal', 3, 'SupplierNo', 'SupplierNo', 80, 0, 0),
    ('SQLQryJHReOrderTotal', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHReOrderTotal', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHReOrderTotal', 6, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryJHReOrderTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryJHReOrderTotal', 8, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SQLQryJHReOrderTotal', 9, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryJHReOrderTotal', 10, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryJHReOrderTotal', 11, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryJHReOrderTotal', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHReOrderTotal', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryJHReOrderTotal', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHReturnOrderDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryJHReturnOrderDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryJHReturnOrderDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHReturnOrderDetail', 4, 'SerialNo', '序号', 50, 0, 0),
    ('SQLQryJHReturnOrderDetail', 5, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHReturnOrderDetail', 6, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHReturnOrderDetail', 7, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryJHReturnOrderDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryJHReturnOrderDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryJHReturnOrderDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryJHReturnOrderDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryJHReturnOrderDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryJHReturnOrderDetail', 13, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SQLQryJHReturnOrderDetail', 14, 'Price', '单价', 80, 1, 0),
    ('SQLQryJHReturnOrderDetail', 15, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SQLQryJHReturnOrderDetail', 16, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryJHReturnOrderDetail', 17, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryJHReturnOrderDetail', 18, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryJHReturnOrderDetail', 19, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHReturnOrderDetail', 20, 'Memo', '备注', 150, 1, 0),
    ('SQLXSOrderTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLXSOrderTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLXSOrderTotal', 3, 'ClientNo', 'ClientNo', 80, 0, 0),
    ('SQLXSOrderTotal', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLXSOrderTotal', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLXSOrderTotal', 6, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLXSOrderTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLXSOrderTotal', 8, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLXSOrderTotal', 9, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLXSOrderTotal', 10, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLXSOrderTotal', 11, 'Amount', '价税合计', 100, 1, 0),
    ('SQLXSOrderTotal', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLXSOrderTotal', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLXSOrderTotal', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSOrderDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSOrderDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSOrderDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSOrderDetail', 4, 'SerialNo', '序号', 50, 0, 0),
    ('SQLQryXSOrderDetail', 5, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSOrderDetail', 6, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSOrderDetail', 7, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryXSOrderDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSOrderDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSOrderDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSOrderDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryXSOrderDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryXSOrderDetail', 13, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLQryXSOrderDetail', 14, 'Price', '单价', 80, 1, 0),
    ('SQLQryXSOrderDetail', 15, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLQryXSOrderDetail', 16, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryXSOrderDetail', 17, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryXSOrderDetail', 18, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryXSOrderDetail', 19, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSOrderDetail', 20, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSReOrderTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryXSReOrderTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSReOrderTotal', 3, 'ClientNo', 'ClientNo', 80, 0, 0),
    ('SQLQryXSReOrderTotal', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSReOrderTotal', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSReOrderTotal', 6, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryXSReOrderTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryXSReOrderTotal', 8, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLQryXSReOrderTotal', 9, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLQryXSReOrderTotal', 10, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryXSReOrderTotal', 11, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryXSReOrderTotal', 12, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSReOrderTotal', 13, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryXSReOrderTotal', 14, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSReOrderDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSReOrderDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSReOrderDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSReOrderDetail', 4, 'SerialNo', '序号', 50, 0, 0),
    ('SQLQryXSReOrderDetail', 5, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSReOrderDetail', 6, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSReOrderDetail', 7, 'StoreName', '订货仓库', 100, 1, 0),
    ('SQLQryXSReOrderDetail', 8, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSReOrderDetail', 9, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSReOrderDetail', 10, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSReOrderDetail', 11, 'Unit', '单位', 60, 1, 0),
    ('SQLQryXSReOrderDetail', 12, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryXSReOrderDetail', 13, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLQryXSReOrderDetail', 14, 'Price', '单价', 80, 1, 0),
    ('SQLQryXSReOrderDetail', 15, 'SaleAmount', '销售金额', 100, 1, 0),
    ('SQLQryXSReOrderDetail', 16, 'TaxRate', '税率', 60, 1, 0),
    ('SQLQryXSReOrderDetail', 17, 'TaxAmount', '税额', 90, 1, 0),
    ('SQLQryXSReOrderDetail', 18, 'Amount', '价税合计', 100, 1, 0),
    ('SQLQryXSReOrderDetail', 19, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSReOrderDetail', 20, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHExpenseTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryJHExpenseTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHExpenseTotal', 3, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLQryJHExpenseTotal', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHExpenseTotal', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHExpenseTotal', 6, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryJHExpenseTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryJHExpenseTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHExpenseTotal', 9, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryJHExpenseTotal', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHExpenseDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryJHExpenseDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryJHExpenseDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHExpenseDetail', 4, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLQryJHExpenseDetail', 5, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHExpenseDetail', 6, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHExpenseDetail', 7, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLQryJHExpenseDetail', 8, 'ExpenseName', '费用项目', 120, 1, 0),
    ('SQLQryJHExpenseDetail', 9, 'Amount', '金额', 100, 1, 0),
    ('SQLQryJHExpenseDetail', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHExpenseDetail', 11, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHExpenseDetail', 12, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryXSExpenseTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryXSExpenseTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSExpenseTotal', 3, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLQryXSExpenseTotal', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSExpenseTotal', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSExpenseTotal', 6, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryXSExpenseTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryXSExpenseTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSExpenseTotal', 9, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryXSExpenseTotal', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSExpenseDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSExpenseDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSExpenseDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSExpenseDetail', 4, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLQryXSExpenseDetail', 5, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSExpenseDetail', 6, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSExpenseDetail', 7, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLQryXSExpenseDetail', 8, 'ExpenseName', '费用项目', 120, 1, 0),
    ('SQLQryXSExpenseDetail', 9, 'Amount', '金额', 100, 1, 0),
    ('SQLQryXSExpenseDetail', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSExpenseDetail', 11, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSExpenseDetail', 12, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryJHPayTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryJHPayTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHPayTotal', 3, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHPayTotal', 4, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHPayTotal', 5, 'AccSubjectCode', '结算账户编号', 90, 1, 0),
    ('SQLQryJHPayTotal', 6, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryJHPayTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryJHPayTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHPayTotal', 9, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryJHPayTotal', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHPayDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryJHPayDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryJHPayDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHPayDetail', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHPayDetail', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHPayDetail', 6, 'AccSubjectCode', '结算账户编号', 90, 1, 0),
    ('SQLQryJHPayDetail', 7, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryJHPayDetail', 8, 'PayOrderNo', '结算单据', 130, 1, 0),
    ('SQLQryJHPayDetail', 9, 'NowCollated', '本次结算', 100, 1, 0),
    ('SQLQryJHPayDetail', 10, 'Adjust', '调整金额', 90, 1, 0),
    ('SQLQryJHPayDetail', 11, 'Amount', '金额', 100, 1, 0),
    ('SQLQryJHPayDetail', 12, 'Memo', '备注', 150, 1, 0),
    ('SQLQryJHPayDetail', 13, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryJHPayDetail', 14, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryXSReceiveTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryXSReceiveTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSReceiveTotal', 3, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSReceiveTotal', 4, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSReceiveTotal', 5, 'AccSubjectCode', '结算账户编号', 90, 1, 0),
    ('SQLQryXSReceiveTotal', 6, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryXSReceiveTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryXSReceiveTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSReceiveTotal', 9, 'Operator', '制单人', 90, 1, 0),
    ('SQLQryXSReceiveTotal', 10, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSReceiveDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSReceiveDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSReceiveDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSReceiveDetail', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSReceiveDetail', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSReceiveDetail', 6, 'AccSubjectCode', '结算账户编号', 90, 1, 0),
    ('SQLQryXSReceiveDetail', 7, 'AccSubjectName', '结算账户', 100, 1, 0),
    ('SQLQryXSReceiveDetail', 8, 'PayOrderNo', '结算单据', 130, 1, 0),
    ('SQLQryXSReceiveDetail', 9, 'NowCollated', '本次结算', 100, 1, 0),
    ('SQLQryXSReceiveDetail', 10, 'Adjust', '调整金额', 90, 1, 0),
    ('SQLQryXSReceiveDetail', 11, 'Amount', '金额', 100, 1, 0),
    ('SQLQryXSReceiveDetail', 12, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSReceiveDetail', 13, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryXSReceiveDetail', 14, 'Operator', '制单人', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query (DataType 1 text, 2 number, 3 date; TypeValue 2 marks the
-- date fields a period of the advanced query restricts).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryJHOrderTotal', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHOrderTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHOrderTotal', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHOrderTotal', 'StoreName', '订货仓库', 1, 4),
    ('frmQryJHOrderTotal', 'Amount', '价税合计', 2, 5),
    ('frmQryJHOrderDetail', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHOrderDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHOrderDetail', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHOrderDetail', 'StoreName', '订货仓库', 1, 4),
    ('frmQryJHOrderDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryJHOrderDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryJHOrderDetail', 'Quantity', '数量', 2, 7),
    ('frmQryJHReOederTatol', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHReOederTatol', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHReOederTatol', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHReOederTatol', 'StoreName', '订货仓库', 1, 4),
    ('frmQryJHReOederTatol', 'Amount', '价税合计', 2, 5),
    ('frmQryJHReturnOrderDetail', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHReturnOrderDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHReturnOrderDetail', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHReturnOrderDetail', 'StoreName', '订货仓库', 1, 4),
    ('frmQryJHReturnOrderDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryJHReturnOrderDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryJHReturnOrderDetail', 'Quantity', '数量', 2, 7),
    ('frmQryXSOrderTatol', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSOrderTatol', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSOrderTatol', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSOrderTatol', 'StoreName', '订货仓库', 1, 4),
    ('frmQryXSOrderTatol', 'Amount', '价税合计', 2, 5),
    ('frmQryXSOrderDetail', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSOrderDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSOrderDetail', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSOrderDetail', 'StoreName', '订货仓库', 1, 4),
    ('frmQryXSOrderDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryXSOrderDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryXSOrderDetail', 'Quantity', '数量', 2, 7),
    ('frmQryXSReOrderTotal', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSReOrderTotal', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSReOrderTotal', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSReOrderTotal', 'StoreName', '订货仓库', 1, 4),
    ('frmQryXSReOrderTotal', 'Amount', '价税合计', 2, 5),
    ('frmQryXSReOrderDetail', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSReOrderDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSReOrderDetail', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSReOrderDetail', 'StoreName', '订货仓库', 1, 4),
    ('frmQryXSReOrderDetail', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryXSReOrderDetail', 'GoodsName', '商品名称', 1, 6),
    ('frmQryXSReOrderDetail', 'Quantity', '数量', 2, 7),
    ('frmQryJHExpenseTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryJHExpenseTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryJHExpenseTotal', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHExpenseTotal', 'c.ExpenseName', '费用项目', 1, 4),
    ('frmQryJHExpenseTotal', 'a.ExpenseType', '费用类型', 1, 5),
    ('frmQryJHExpenseDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryJHExpenseDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryJHExpenseDetail', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHExpenseDetail', 'c.ExpenseName', '费用项目', 1, 4),
    ('frmQryJHExpenseDetail', 'b.Amount', '金额', 2, 5),
    ('frmQryXSExpenseTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryXSExpenseTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryXSExpenseTotal', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSExpenseTotal', 'c.ExpenseName', '费用项目', 1, 4),
    ('frmQryXSExpenseTotal', 'a.ExpenseType', '费用类型', 1, 5),
    ('frmQryXSExpenseDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryXSExpenseDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryXSExpenseDetail', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSExpenseDetail', 'c.ExpenseName', '费用项目', 1, 4),
    ('frmQryXSExpenseDetail', 'b.Amount', '金额', 2, 5),
    ('frmQryJHPayTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryJHPayTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryJHPayTotal', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHPayTotal', 'AccSubjectCode', '结算账户编号', 1, 4),
    ('frmQryJHPayTotal', 'a.Amount', '金额', 2, 5),
    ('frmQryJHPayDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryJHPayDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryJHPayDetail', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHPayDetail', 'AccSubjectCode', '结算账户编号', 1, 4),
    ('frmQryJHPayDetail', 'b.PayOrderNo', '结算单据', 1, 5),
    ('frmQryXSReceiveTotal', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryXSReceiveTotal', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryXSReceiveTotal', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSReceiveTotal', 'AccSubjectCode', '结算账户编号', 1, 4),
    ('frmQryXSReceiveTotal', 'a.Amount', '金额', 2, 5),
    ('frmQryXSReceiveDetail', 'a.OrderNo', '单据编号', 1, 1),
    ('frmQryXSReceiveDetail', 'a.OrderDate', '单据日期', 3, 2),
    ('frmQryXSReceiveDetail', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSReceiveDetail', 'AccSubjectCode', '结算账户编号', 1, 4),
    ('frmQryXSReceiveDetail', 'b.PayOrderNo', '结算单据', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
