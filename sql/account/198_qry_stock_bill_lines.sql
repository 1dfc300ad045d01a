-- Goods received and goods delivered, summary and detail: one meaning for every filter.
-- A summary row sums the lines its condition keeps, read as the detail reads them (the
-- store of a line is its own, else its document's), so the detail it opens sums to it;
-- its store column names the stores of the lines it counts. The kind is the document's
-- own: received or sent back, delivered or taken back.
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryCKJHCheckTotal',
     'Select * From (Select OrderNo, OrderDate, InOutTypeName, SupplierCode, SupplierName, string_agg(Distinct '
     'StoreName, '', '' Order By StoreName) As StoreName, coalesce(sum(Quantity), 0) As Quantity, '
     'coalesce(sum(BuyAmount), 0) As BuyAmount, coalesce(sum(TaxAmount), 0) As TaxAmount, coalesce(sum(Amount), 0) '
     'As Amount, CheckStatus, Operator, Memo From (Select h.OrderNo, h.OrderDate, Case When coalesce(h.InOutTypeNo, '
     '1) = 1 Then ''采购收货'' Else ''采购退回'' End As InOutTypeName, p.SupplierCode, p.SupplierName, st.StoreName, '
     'b.Quantity, b.BuyAmount, b.TaxAmount, b.Amount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else '
     '''未审核'' End As CheckStatus, h.Operator, h.Memo From CKJHCheck h Left Join CKJHCheckDetail b On b.OrderNo = '
     'h.OrderNo Left Join JBSupplier p On p.SupplierNo = h.SupplierNo Left Join JBStore st On st.StoreNo = '
     'coalesce(b.StoreNo, h.StoreNo)) a Where %s Group By OrderNo, OrderDate, InOutTypeName, SupplierCode, '
     'SupplierName, CheckStatus, Operator, Memo) a'),
    ('SQLQryCKJHCheckDetail',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, Case When '
     'coalesce(h.InOutTypeNo, 1) = 1 Then ''采购收货'' Else ''采购退回'' End As InOutTypeName, p.SupplierCode, '
     'p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, b.Price, b.BuyAmount, '
     'b.TaxRate, b.TaxAmount, b.Amount, b.RelatedOrderNo, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else '
     '''未审核'' End As CheckStatus, h.Operator, b.Memo From CKJHCheck h Join CKJHCheckDetail b On b.OrderNo = '
     'h.OrderNo Left Join JBSupplier p On p.SupplierNo = h.SupplierNo Left Join JBStore st On st.StoreNo = '
     'coalesce(b.StoreNo, h.StoreNo) Left Join JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s'),
    ('SQLQryCKXSCheckTotal',
     'Select * From (Select OrderNo, OrderDate, InOutTypeName, ClientCode, ClientName, string_agg(Distinct '
     'StoreName, '', '' Order By StoreName) As StoreName, coalesce(sum(Quantity), 0) As Quantity, '
     'coalesce(sum(SaleAmount), 0) As SaleAmount, coalesce(sum(CKAmount), 0) As CKAmount, coalesce(sum(TaxAmount), '
     '0) As TaxAmount, coalesce(sum(Amount), 0) As Amount, CheckStatus, Operator, Memo From (Select h.OrderNo, '
     'h.OrderDate, Case When coalesce(h.InOutTypeNo, 1) = 1 Then ''销售出货'' Else ''销售退回'' End As InOutTypeName, '
     'p.ClientCode, p.ClientName, st.StoreName, b.Quantity, b.SaleAmount, b.CKAmount, b.TaxAmount, b.Amount, Case '
     'When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From '
     'CKXSCheck h Left Join CKXSCheckDetail b On b.OrderNo = h.OrderNo Left Join JBClient p On p.ClientNo = '
     'h.ClientNo Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo)) a Where %s Group By OrderNo, '
     'OrderDate, InOutTypeName, ClientCode, ClientName, CheckStatus, Operator, Memo) a'),
    ('SQLQryCKXSCheckDetail',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, Case When '
     'coalesce(h.InOutTypeNo, 1) = 1 Then ''销售出货'' Else ''销售退回'' End As InOutTypeName, p.ClientCode, '
     'p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, b.Price, b.SaleAmount, '
     'b.CKPrice, b.CKAmount, b.TaxRate, b.TaxAmount, b.Amount, b.RelatedOrderNo, Case When coalesce(h.CheckFlag, 0) '
     '= 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, b.Memo From CKXSCheck h Join CKXSCheckDetail '
     'b On b.OrderNo = h.OrderNo Left Join JBClient p On p.ClientNo = h.ClientNo Left Join JBStore st On st.StoreNo '
     '= coalesce(b.StoreNo, h.StoreNo) Left Join JBGoods g On g.GoodsNo = b.GoodsNo) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
