-- Module SQL and grid columns of the purchasing documents: purchase order, purchase
-- return, goods received, purchase expense and supplier payment, and the payables
-- picker of the payment. Each template holds one %s for a bare condition after its own
-- WHERE: the documents' master table is "a" (a condition may name a.OrderNo), the
-- lines are ordered by the caller (" Order By SerialNo" after the condition). The
-- picker's statement is wrapped, so its conditions name the columns it shows
-- (PDOrderNo, OrderDate, SupplierNo, NeedPayAmount, PayAmount ...).
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLJHOrder', '采购订单', '采购管理',
     'Select a.*, s.SupplierName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From JHOrder a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLJHOrderDetail', '采购订单明细', '采购管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From JHOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLJHReOrder', '采购退回单', '采购管理',
     'Select a.*, s.SupplierName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From JHReOrder a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLJHReORderDetail', '采购退回单明细', '采购管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From JHReOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLCKJHCheck', '采购入库单', '采购管理',
     'Select a.*, s.SupplierName, t.StoreName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From CKJHCheck a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLCKJHCheckeDetail', '采购入库单明细', '采购管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty, g.ProduceArea, g.ProduceName '
     'From CKJHCheckDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLJHExpense', '采购费用单', '采购管理',
     'Select a.*, s.SupplierName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From JHExpense a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLJHExpenseDetail', '采购费用单明细', '采购管理',
     'Select a.*, x.ExpenseCode, x.ExpenseName From JHExpenseDetail a Left Join JBExpense x On x.ExpenseNo = a.ExpenseNo Where %s', 1),
    ('SQLJHPay', '采购付款单', '采购管理',
     'Select a.*, s.SupplierName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From JHPay a Left Join JBSupplier s On s.SupplierNo = a.SupplierNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    -- The settled document of each line, goods received (TableType 1) or expense (2),
    -- with what it asks signed as it moves the payable.
    ('SQLJHPayDetail', '采购付款单明细', '采购管理',
     'Select a.*, p.PDOrderDate, p.PDRelateOrderNo, p.CollateType, p.StoreName, p.PDOperator, p.PDCheckMan, p.PDCheckDate, '
     'p.PDDptNAme, p.PDEployName, p.NeedPayAmount, p.RealPayAmount '
     'From JHPayDetail a Left Join ('
     'Select 1 As PDTableType, c.OrderNo As PDOrderNo, c.OrderDate As PDOrderDate, c.BillOrderNo As PDRelateOrderNo, '
     'c.CollateType, t.StoreName, c.Operator As PDOperator, c.CheckMan As PDCheckMan, c.CheckDate As PDCheckDate, '
     'd.DepartmentName As PDDptNAme, e.EmployeeName As PDEployName, '
     '(Case When c.InOutTypeNo = 2 Then -c.Amount Else c.Amount End)::numeric(18,2) As NeedPayAmount, '
     '(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0))::numeric(18,2) As RealPayAmount '
     'From CKJHCheck c Left Join JBStore t On t.StoreNo = c.StoreNo Left Join JBDepartMent d On d.DepartmentNo = c.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = c.EmployeeNo '
     'Union All '
     'Select 2, x.OrderNo, x.OrderDate, '''', x.CollateType, '''', x.Operator, x.CheckMan, x.CheckDate, d.DepartmentName, '
     'e.EmployeeName, (Case When trim(x.ExpenseType) = ''我方垫付'' Then -x.Amount Else x.Amount End)::numeric(18,2), '
     '(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0))::numeric(18,2) '
     'From JHExpense x Left Join JBDepartMent d On d.DepartmentNo = x.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = x.EmployeeNo'
     ') p On p.PDOrderNo = a.PayOrderNo And p.PDTableType = a.TableType Where %s', 1),
    -- The supplier's audited goods received and expenses; "自营费用" is not offered.
    ('SQLSelectPayDetail', '付款选择进货单', '采购管理',
     'Select * From ('
     'Select c.OrderNo As PDOrderNo, c.OrderDate, c.BillOrderNo, c.CollateType, t.StoreName, c.Operator, c.CheckMan, '
     'c.CheckDate, d.DepartmentName, e.EmployeeName, 1 As TableType, c.SupplierNo, c.CheckFlag, c.RedFlag, c.HasRed, '
     '(Case When c.InOutTypeNo = 2 Then -c.Amount Else c.Amount End)::numeric(18,2) As NeedPayAmount, '
     '(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0))::numeric(18,2) As RealPayAmount, c.PayAmount, c.AdjustAmount, c.Memo '
     'From CKJHCheck c Left Join JBStore t On t.StoreNo = c.StoreNo Left Join JBDepartMent d On d.DepartmentNo = c.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = c.EmployeeNo '
     'Union All '
     'Select x.OrderNo, x.OrderDate, '''', x.CollateType, '''', x.Operator, x.CheckMan, x.CheckDate, d.DepartmentName, '
     'e.EmployeeName, 2, x.SupplierNo, x.CheckFlag, x.RedFlag, x.HasRed, '
     '(Case When trim(x.ExpenseType) = ''我方垫付'' Then -x.Amount Else x.Amount End)::numeric(18,2), '
     '(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0))::numeric(18,2), x.PayAmount, x.AdjustAmount, x.Memo '
     'From JHExpense x Left Join JBDepartMent d On d.DepartmentNo = x.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = x.EmployeeNo '
     'Where trim(coalesce(x.ExpenseType, '''')) In (''对方垫付'', ''我方垫付'')'
     ') a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible,
       -- ReadFlag: a clerk types the goods (code or name), unit, quantity, prices, discount,
       -- tax and amounts of a goods line (the line arithmetic derives the others), the item
       -- and amount of an expense line, what is paid and adjusted on a payment line, and the
       -- remark; numbers, progress, cost and what a lookup or a picker fills are shown only.
       case
         when d.DataNo in ('SQLJHOrderDetail', 'SQLJHReORderDetail', 'SQLCKJHCheckeDetail')
              and d.SqFieldName in ('GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'OrigPrice', 'Discount', 'DisCount', 'Price', 'BuyAmount', 'TaxRate', 'TaxAmount', 'Amount', 'Memo') then 0
         when d.DataNo = 'SQLJHExpenseDetail' and d.SqFieldName in ('ExpenseName', 'Amount', 'Memo') then 0
         when d.DataNo = 'SQLJHPayDetail' and d.SqFieldName in ('NowCollated', 'Adjust', 'Memo') then 0
       else 1 end,
       0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    -- headers: the number is the key
    ('SQLJHOrder', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLJHOrder', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLJHOrder', 3, 'SupplierName', '供应商', 160, 1, 0),
    ('SQLJHOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLJHOrder', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLJHOrder', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLJHReOrder', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLJHReOrder', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLJHReOrder', 3, 'SupplierName', '供应商', 160, 1, 0),
    ('SQLJHReOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLJHReOrder', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLJHReOrder', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLCKJHCheck', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLCKJHCheck', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLCKJHCheck', 3, 'SupplierName', '供应商', 160, 1, 0),
    ('SQLCKJHCheck', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLCKJHCheck', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLCKJHCheck', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLJHExpense', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLJHExpense', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLJHExpense', 3, 'SupplierName', '供应商', 160, 1, 0),
    ('SQLJHExpense', 4, 'ExpenseType', '费用类型', 90, 1, 0),
    ('SQLJHExpense', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLJHExpense', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLJHPay', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLJHPay', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLJHPay', 3, 'SupplierName', '供应商', 160, 1, 0),
    ('SQLJHPay', 4, 'RePayName', '结算账户', 120, 1, 0),
    ('SQLJHPay', 5, 'Amount', '付款金额', 100, 1, 0),
    ('SQLJHPay', 6, 'Memo', '备注', 200, 1, 0),
    -- goods lines
    ('SQLJHOrderDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLJHOrderDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLJHOrderDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLJHOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLJHOrderDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLJHOrderDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLJHOrderDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLJHOrderDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLJHOrderDetail', 9, 'Discount', '折扣', 60, 1, 0),
    ('SQLJHOrderDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLJHOrderDetail', 11, 'BuyAmount', '金额', 90, 1, 0),
    ('SQLJHOrderDetail', 12, 'TaxRate', '税率', 60, 1, 0),
    ('SQLJHOrderDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLJHOrderDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLJHOrderDetail', 15, 'InStoreQty', '入库数量', 80, 1, 0),
    ('SQLJHOrderDetail', 16, 'ReturnQty', '退货数量', 80, 1, 0),
    ('SQLJHOrderDetail', 17, 'Memo', '备注', 150, 1, 0),
    ('SQLJHReORderDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLJHReORderDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLJHReORderDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLJHReORderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLJHReORderDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLJHReORderDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLJHReORderDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLJHReORderDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLJHReORderDetail', 9, 'Discount', '折扣', 60, 1, 0),
    ('SQLJHReORderDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLJHReORderDetail', 11, 'BuyAmount', '金额', 90, 1, 0),
    ('SQLJHReORderDetail', 12, 'TaxRate', '税率', 60, 1, 0),
    ('SQLJHReORderDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLJHReORderDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLJHReORderDetail', 15, 'InStoreQty', '出库数量', 80, 1, 0),
    ('SQLJHReORderDetail', 16, 'Memo', '备注', 150, 1, 0),
    ('SQLCKJHCheckeDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLCKJHCheckeDetail', 2, 'GoodsNo', 'GoodsNo', 80, 0, 0),
    ('SQLCKJHCheckeDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLCKJHCheckeDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLCKJHCheckeDetail', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLCKJHCheckeDetail', 6, 'Unit', '单位', 60, 1, 0),
    ('SQLCKJHCheckeDetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLCKJHCheckeDetail', 8, 'OrigPrice', '原价', 80, 1, 0),
    ('SQLCKJHCheckeDetail', 9, 'DisCount', '折扣', 60, 1, 0),
    ('SQLCKJHCheckeDetail', 10, 'Price', '单价', 80, 1, 0),
    ('SQLCKJHCheckeDetail', 11, 'BuyAmount', '金额', 90, 1, 0),
    ('SQLCKJHCheckeDetail', 12, 'TaxRate', '税率', 60, 1, 0),
    ('SQLCKJHCheckeDetail', 13, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLCKJHCheckeDetail', 14, 'Amount', '价税合计', 90, 1, 0),
    ('SQLCKJHCheckeDetail', 15, 'CKPrice', '成本价', 80, 1, 0),
    ('SQLCKJHCheckeDetail', 16, 'CKAmount', '成本金额', 90, 1, 0),
    ('SQLCKJHCheckeDetail', 17, 'Memo', '备注', 150, 1, 0),
    -- expense and payment lines
    ('SQLJHExpenseDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLJHExpenseDetail', 2, 'ExpenseNo', 'ExpenseNo', 80, 0, 0),
    ('SQLJHExpenseDetail', 3, 'ExpenseCode', '费用编号', 100, 1, 0),
    ('SQLJHExpenseDetail', 4, 'ExpenseName', '费用名称', 160, 1, 0),
    ('SQLJHExpenseDetail', 5, 'Amount', '金额', 100, 1, 0),
    ('SQLJHExpenseDetail', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLJHPayDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLJHPayDetail', 2, 'PayOrderNo', '单据编号', 130, 1, 0),
    ('SQLJHPayDetail', 3, 'PDOrderDate', '单据日期', 130, 1, 0),
    ('SQLJHPayDetail', 4, 'PDRelateOrderNo', '源单号', 130, 1, 0),
    ('SQLJHPayDetail', 5, 'StoreName', '仓库', 100, 1, 0),
    ('SQLJHPayDetail', 6, 'NeedPayAmount', '应付金额', 100, 1, 0),
    ('SQLJHPayDetail', 7, 'RealPayAmount', '已付金额', 100, 1, 0),
    ('SQLJHPayDetail', 8, 'NowCollated', '本次付款', 100, 1, 0),
    ('SQLJHPayDetail', 9, 'Adjust', '调整金额', 90, 1, 0),
    ('SQLJHPayDetail', 10, 'Amount', '金额', 100, 1, 0),
    ('SQLJHPayDetail', 11, 'PDOperator', '制单人', 80, 1, 0),
    ('SQLJHPayDetail', 12, 'PDCheckMan', '审核人', 80, 1, 0),
    ('SQLJHPayDetail', 13, 'PDDptNAme', '部门', 100, 1, 0),
    ('SQLJHPayDetail', 14, 'PDEployName', '业务员', 80, 1, 0),
    ('SQLJHPayDetail', 15, 'TableType', 'TableType', 60, 0, 0),
    ('SQLJHPayDetail', 16, 'Memo', '备注', 150, 1, 0),
    ('SQLSelectPayDetail', 1, 'PDOrderNo', '单据编号', 130, 1, 1),
    ('SQLSelectPayDetail', 2, 'OrderDate', '单据日期', 130, 1, 0),
    ('SQLSelectPayDetail', 3, 'BillOrderNo', '源单号', 130, 1, 0),
    ('SQLSelectPayDetail', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLSelectPayDetail', 5, 'NeedPayAmount', '应付金额', 100, 1, 0),
    ('SQLSelectPayDetail', 6, 'RealPayAmount', '已付金额', 100, 1, 0),
    ('SQLSelectPayDetail', 7, 'Operator', '制单人', 80, 1, 0),
    ('SQLSelectPayDetail', 8, 'CheckMan', '审核人', 80, 1, 0),
    ('SQLSelectPayDetail', 9, 'DepartmentName', '部门', 100, 1, 0),
    ('SQLSelectPayDetail', 10, 'EmployeeName', '业务员', 80, 1, 0),
    ('SQLSelectPayDetail', 11, 'TableType', 'TableType', 60, 0, 0),
    ('SQLSelectPayDetail', 12, 'Memo', '备注', 150, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
