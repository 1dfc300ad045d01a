-- Order completion: per line of an audited order (red reversals left out) the quantity
-- ordered, the quantity received or delivered so far and what is still open, with the
-- state in words: "已完成" (all carried out, or the order closed), "部分完成", "未完成".
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryJHOrderFinish', '采购订单完成情况表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, p.SupplierCode, '
     'p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, coalesce(b.InStoreQty, 0) '
     'As InStoreQty, b.Quantity - coalesce(b.InStoreQty, 0) As NotInQty, Case When coalesce(h.FinishFlag, 0) = 1 Or '
     'coalesce(b.InStoreQty, 0) >= b.Quantity Then ''已完成'' When coalesce(b.InStoreQty, 0) > 0 Then ''部分完成'' Else ''未完成'' '
     'End As FinishStatus, b.Memo From JHOrder h Join JHOrderDetail b On b.OrderNo = h.OrderNo Left Join JBSupplier '
     'p On p.SupplierNo = h.SupplierNo Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo) Left Join '
     'JBGoods g On g.GoodsNo = b.GoodsNo Where coalesce(h.CheckFlag, 0) = 1 And coalesce(h.RedFlag, 0) = 0) a Where '
     '%s', 1),
    ('SqyQryJHReOrderFinish', '采购退回单完成情况表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, p.SupplierCode, '
     'p.SupplierName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, coalesce(b.InStoreQty, 0) '
     'As InStoreQty, b.Quantity - coalesce(b.InStoreQty, 0) As NotInQty, Case When coalesce(h.FinishFlag, 0) = 1 Or '
     'coalesce(b.InStoreQty, 0) >= b.Quantity Then ''已完成'' When coalesce(b.InStoreQty, 0) > 0 Then ''部分完成'' Else ''未完成'' '
     'End As FinishStatus, b.Memo From JHReOrder h Join JHReOrderDetail b On b.OrderNo = h.OrderNo Left Join '
     'JBSupplier p On p.SupplierNo = h.SupplierNo Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, '
     'h.StoreNo) Left Join JBGoods g On g.GoodsNo = b.GoodsNo Where coalesce(h.CheckFlag, 0) = 1 And '
     'coalesce(h.RedFlag, 0) = 0) a Where %s', 1),
    ('SQLQryXSOrderFinish', '销售订单完成情况表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, p.ClientCode, '
     'p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, coalesce(b.OutStoreQty, 0) '
     'As OutStoreQty, b.Quantity - coalesce(b.OutStoreQty, 0) As NotOutQty, Case When coalesce(h.FinishFlag, 0) = 1 '
     'Or coalesce(b.OutStoreQty, 0) >= b.Quantity Then ''已完成'' When coalesce(b.OutStoreQty, 0) > 0 Then ''部分完成'' Else '
     '''未完成'' End As FinishStatus, b.Memo From XSOrder h Join XSOrderDetail b On b.OrderNo = h.OrderNo Left Join '
     'JBClient p On p.ClientNo = h.ClientNo Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo) Left '
     'Join JBGoods g On g.GoodsNo = b.GoodsNo Where coalesce(h.CheckFlag, 0) = 1 And coalesce(h.RedFlag, 0) = 0) a '
     'Where %s', 1),
    ('SQLQryXSReOrderFinish', '销售退回单完成情况表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate, p.ClientCode, '
     'p.ClientName, st.StoreName, g.GoodsCode, g.GoodsName, g.Model, b.Unit, b.Quantity, coalesce(b.OutStoreQty, 0) '
     'As OutStoreQty, b.Quantity - coalesce(b.OutStoreQty, 0) As NotOutQty, Case When coalesce(h.FinishFlag, 0) = 1 '
     'Or coalesce(b.OutStoreQty, 0) >= b.Quantity Then ''已完成'' When coalesce(b.OutStoreQty, 0) > 0 Then ''部分完成'' Else '
     '''未完成'' End As FinishStatus, b.Memo From XSReOrder h Join XSReOrderDetail b On b.OrderNo = h.OrderNo Left Join '
     'JBClient p On p.ClientNo = h.ClientNo Left Join JBStore st On st.StoreNo = coalesce(b.StoreNo, h.StoreNo) Left '
     'Join JBGoods g On g.GoodsNo = b.GoodsNo Where coalesce(h.CheckFlag, 0) = 1 And coalesce(h.RedFlag, 0) = 0) a '
     'Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryJHOrderFinish', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryJHOrderFinish', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryJHOrderFinish', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryJHOrderFinish', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryJHOrderFinish', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SQLQryJHOrderFinish', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryJHOrderFinish', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryJHOrderFinish', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryJHOrderFinish', 9, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryJHOrderFinish', 10, 'Unit', '单位', 60, 1, 0),
    ('SQLQryJHOrderFinish', 11, 'Quantity', '订货数量', 80, 1, 0),
    ('SQLQryJHOrderFinish', 12, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SQLQryJHOrderFinish', 13, 'NotInQty', '未入库数量', 90, 1, 0),
    ('SQLQryJHOrderFinish', 14, 'FinishStatus', '完成状态', 80, 1, 0),
    ('SQLQryJHOrderFinish', 15, 'Memo', '备注', 150, 1, 0),
    ('SqyQryJHReOrderFinish', 1, 'LineKey', '行键', 80, 0, 1),
    ('SqyQryJHReOrderFinish', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqyQryJHReOrderFinish', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqyQryJHReOrderFinish', 4, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SqyQryJHReOrderFinish', 5, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SqyQryJHReOrderFinish', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SqyQryJHReOrderFinish', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqyQryJHReOrderFinish', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SqyQryJHReOrderFinish', 9, 'Model', '型号规格', 90, 1, 0),
    ('SqyQryJHReOrderFinish', 10, 'Unit', '单位', 60, 1, 0),
    ('SqyQryJHReOrderFinish', 11, 'Quantity', '订货数量', 80, 1, 0),
    ('SqyQryJHReOrderFinish', 12, 'InStoreQty', '已入库数量', 90, 1, 0),
    ('SqyQryJHReOrderFinish', 13, 'NotInQty', '未入库数量', 90, 1, 0),
    ('SqyQryJHReOrderFinish', 14, 'FinishStatus', '完成状态', 80, 1, 0),
    ('SqyQryJHReOrderFinish', 15, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSOrderFinish', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSOrderFinish', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSOrderFinish', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSOrderFinish', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSOrderFinish', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSOrderFinish', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryXSOrderFinish', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSOrderFinish', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSOrderFinish', 9, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSOrderFinish', 10, 'Unit', '单位', 60, 1, 0),
    ('SQLQryXSOrderFinish', 11, 'Quantity', '订货数量', 80, 1, 0),
    ('SQLQryXSOrderFinish', 12, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLQryXSOrderFinish', 13, 'NotOutQty', '未出库数量', 90, 1, 0),
    ('SQLQryXSOrderFinish', 14, 'FinishStatus', '完成状态', 80, 1, 0),
    ('SQLQryXSOrderFinish', 15, 'Memo', '备注', 150, 1, 0),
    ('SQLQryXSReOrderFinish', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryXSReOrderFinish', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryXSReOrderFinish', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryXSReOrderFinish', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryXSReOrderFinish', 5, 'ClientName', '客户名称', 160, 1, 0),
    ('SQLQryXSReOrderFinish', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryXSReOrderFinish', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSReOrderFinish', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSReOrderFinish', 9, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSReOrderFinish', 10, 'Unit', '单位', 60, 1, 0),
    ('SQLQryXSReOrderFinish', 11, 'Quantity', '订货数量', 80, 1, 0),
    ('SQLQryXSReOrderFinish', 12, 'OutStoreQty', '已出库数量', 90, 1, 0),
    ('SQLQryXSReOrderFinish', 13, 'NotOutQty', '未出库数量', 90, 1, 0),
    ('SQLQryXSReOrderFinish', 14, 'FinishStatus', '完成状态', 80, 1, 0),
    ('SQLQryXSReOrderFinish', 15, 'Memo', '备注', 150, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query (DataType 1 text, 2 number, 3 date; TypeValue 2 marks the
-- date fields a period of the advanced query restricts).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryJHOrderFinish', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHOrderFinish', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHOrderFinish', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHOrderFinish', 'StoreName', '仓库名称', 1, 4),
    ('frmQryJHOrderFinish', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryJHOrderFinish', 'GoodsName', '商品名称', 1, 6),
    ('frmQryJHOrderFinish', 'FinishStatus', '完成状态', 1, 7),
    ('frmQryJHOrderFinish', 'NotInQty', '未入库数量', 2, 8),
    ('frmQryJHReOrderFinish', 'OrderNo', '单据编号', 1, 1),
    ('frmQryJHReOrderFinish', 'OrderDate', '单据日期', 3, 2),
    ('frmQryJHReOrderFinish', 'SupplierName', '供应商名称', 1, 3),
    ('frmQryJHReOrderFinish', 'StoreName', '仓库名称', 1, 4),
    ('frmQryJHReOrderFinish', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryJHReOrderFinish', 'GoodsName', '商品名称', 1, 6),
    ('frmQryJHReOrderFinish', 'FinishStatus', '完成状态', 1, 7),
    ('frmQryJHReOrderFinish', 'NotInQty', '未入库数量', 2, 8),
    ('frmQryXSOrderFinish', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSOrderFinish', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSOrderFinish', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSOrderFinish', 'StoreName', '仓库名称', 1, 4),
    ('frmQryXSOrderFinish', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryXSOrderFinish', 'GoodsName', '商品名称', 1, 6),
    ('frmQryXSOrderFinish', 'FinishStatus', '完成状态', 1, 7),
    ('frmQryXSOrderFinish', 'NotOutQty', '未出库数量', 2, 8),
    ('frmQryXSReOrderFinish', 'OrderNo', '单据编号', 1, 1),
    ('frmQryXSReOrderFinish', 'OrderDate', '单据日期', 3, 2),
    ('frmQryXSReOrderFinish', 'ClientName', '客户名称', 1, 3),
    ('frmQryXSReOrderFinish', 'StoreName', '仓库名称', 1, 4),
    ('frmQryXSReOrderFinish', 'GoodsCode', '商品编号', 1, 5),
    ('frmQryXSReOrderFinish', 'GoodsName', '商品名称', 1, 6),
    ('frmQryXSReOrderFinish', 'FinishStatus', '完成状态', 1, 7),
    ('frmQryXSReOrderFinish', 'NotOutQty', '未出库数量', 2, 8)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
