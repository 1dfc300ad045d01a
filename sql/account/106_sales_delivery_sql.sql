-- Module SQL and grid columns of the goods-delivered and sales-expense documents.
-- Each template holds one %s for a bare condition after its own WHERE: the master
-- table is "a" (a condition may name a.OrderNo), the lines are ordered by the caller
-- (" Order By SerialNo" after the condition). The line key of goods delivered keeps
-- its historic spelling "SQLCKXSCheckeDetail".
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCKXSCheck', '销售出库单', '销售管理',
     'Select a.*, c.ClientName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From CKXSCheck a Left Join JBClient c On c.ClientNo = a.ClientNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLCKXSCheckeDetail', '销售出库单明细', '销售管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From CKXSCheckDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLXSExpense', '销售费用单', '销售管理',
     'Select a.*, c.ClientName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From XSExpense a Left Join JBClient c On c.ClientNo = a.ClientNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLXSExpenseDetail', '销售费用单明细', '销售管理',
     'Select a.*, x.ExpenseCode, x.ExpenseName From XSExpenseDetail a Left Join JBExpense x On x.ExpenseNo = a.ExpenseNo Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible,
       -- ReadFlag: a clerk types the goods (code or name), unit, quantity, prices, discount,
       -- tax and amounts of a goods line (the line arithmetic derives the others), the item
       -- and amount of an expense line, and the remark; numbers, cost, the source and what
       -- a lookup fills are shown only.
       case
         when d.DataNo = 'SQLCKXSCheckeDetail'
              and d.SqFieldName in ('GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'OrigPrice', 'DisCount', 'Price', 'SaleAmount', 'TaxRate', 'TaxAmount', 'Amount', 'Memo') then 0
         when d.DataNo = 'SQLXSExpenseDetail' and d.SqFieldName in ('ExpenseName', 'Amount', 'Memo') then 0
       else 1 end,
       0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    -- headers: the number is the key
    ('SQLCKXSCheck', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLCKXSCheck', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLCKXSCheck', 3, 'ClientName', '客户', 160, 1, 0),
    ('SQLCKXSCheck', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLCKXSCheck', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLCKXSCheck', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLXSExpense', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLXSExpense', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLXSExpense', 3, 'ClientName', '客户', 160, 1, 0),
    ('SQLXSExpense', 4, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLXSExpense', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLXSExpense', 6, 'Memo', '备注', 200, 1, 0),
    -- goods lines
    ('SQLCKXSCheckeDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLCKXSCheckeDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLCKXSCheckeDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLCKXSCheckeDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLCKXSCheckeDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLCKXSCheckeDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLCKXSCheckeDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLCKXSCheckeDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLCKXSCheckeDetail', 9, 'DisCount', '折扣', 60, 1, 0),
    ('SQLCKXSCheckeDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLCKXSCheckeDetail', 11, 'SaleAmount', '金额', 90, 1, 0),
    ('SQLCKXSCheckeDetail', 12, 'TaxRate', '税率', 60, 1, 0),
    ('SQLCKXSCheckeDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLCKXSCheckeDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLCKXSCheckeDetail', 15, 'CKPrice', '成本价', 80, 1, 0),
    ('SQLCKXSCheckeDetail', 16, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLCKXSCheckeDetail', 17, 'RelatedOrderNo', '源单号', 130, 1, 0),
    ('SQLCKXSCheckeDetail', 18, 'Memo', '备注', 150, 1, 0),
    -- expense lines
    ('SQLXSExpenseDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLXSExpenseDetail', 2, 'ExpenseNo', 'ExpenseNo', 80, 0, 0),
    ('SQLXSExpenseDetail', 3, 'ExpenseCode', '费用编号', 100, 1, 0),
    ('SQLXSExpenseDetail', 4, 'ExpenseName', '费用名称', 160, 1, 0),
    ('SQLXSExpenseDetail', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLXSExpenseDetail', 6, 'Memo', '备注', 200, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
