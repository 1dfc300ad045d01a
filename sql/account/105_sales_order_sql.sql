-- Module SQL and grid columns of the sales order and the sales return. Each template
-- holds one %s for a bare condition after its own WHERE: the master table is "a" (a
-- condition may name a.OrderNo), the lines are ordered by the caller. The key of the
-- order's lines keeps its historical spelling ("SQLXSOderDetail").
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLXSOrder', '销售订单', '销售管理',
     'Select a.*, c.ClientName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From XSOrder a Left Join JBClient c On c.ClientNo = a.ClientNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLXSOderDetail', '销售订单明细', '销售管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From XSOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLXSReOrder', '销售退回单', '销售管理',
     'Select a.*, c.ClientName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From XSReOrder a Left Join JBClient c On c.ClientNo = a.ClientNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLXSReOrderDetail', '销售退回单明细', '销售管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From XSReOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible,
       -- ReadFlag: a clerk types the goods (code or name), unit, quantity, prices, discount,
       -- tax and amounts of a line (the line arithmetic derives the others) and the remark;
       -- numbers, progress and what the goods lookup fills are shown only.
       case
         when d.DataNo in ('SQLXSOderDetail', 'SQLXSReOrderDetail')
              and d.SqFieldName in ('GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'OrigPrice', 'DisCount', 'Price', 'SaleAmount', 'TaxRate', 'TaxAmount', 'Amount', 'Memo') then 0
       else 1 end,
       0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    -- headers: the number is the key
    ('SQLXSOrder', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLXSOrder', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLXSOrder', 3, 'ClientName', '客户', 160, 1, 0),
    ('SQLXSOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLXSOrder', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLXSOrder', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLXSReOrder', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLXSReOrder', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLXSReOrder', 3, 'ClientName', '客户', 160, 1, 0),
    ('SQLXSReOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLXSReOrder', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLXSReOrder', 6, 'Memo', '备注', 200, 1, 0),
    -- goods lines
    ('SQLXSOderDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLXSOderDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLXSOderDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLXSOderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLXSOderDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLXSOderDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLXSOderDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLXSOderDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLXSOderDetail', 9, 'DisCount', '折扣', 75, 1, 0),
    ('SQLXSOderDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLXSOderDetail', 11, 'SaleAmount', '金额', 90, 1, 0),
    ('SQLXSOderDetail', 12, 'TaxRate', '税率', 70, 1, 0),
    ('SQLXSOderDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLXSOderDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLXSOderDetail', 15, 'OutStoreQty', '出库数量', 80, 1, 0),
    ('SQLXSOderDetail', 16, 'ReturnQty', '退货数量', 80, 1, 0),
    ('SQLXSOderDetail', 17, 'Memo', '备注', 150, 1, 0),
    ('SQLXSReOrderDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLXSReOrderDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLXSReOrderDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLXSReOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLXSReOrderDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLXSReOrderDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLXSReOrderDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLXSReOrderDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLXSReOrderDetail', 9, 'DisCount', '折扣', 75, 1, 0),
    ('SQLXSReOrderDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLXSReOrderDetail', 11, 'SaleAmount', '金额', 90, 1, 0),
    ('SQLXSReOrderDetail', 12, 'TaxRate', '税率', 70, 1, 0),
    ('SQLXSReOrderDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLXSReOrderDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLXSReOrderDetail', 15, 'OutStoreQty', '入库数量', 80, 1, 0),
    ('SQLXSReOrderDetail', 16, 'RelateOrderNo', '订单号', 130, 1, 0),
    ('SQLXSReOrderDetail', 17, 'Memo', '备注', 150, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
