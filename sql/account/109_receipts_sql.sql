-- Module SQL and grid columns of the receipt from customers, its receivables picker and
-- its document picker. Each template holds one %s for a bare condition after its own
-- WHERE: the receipt's master table is "a", its lines are ordered by the caller. The
-- receivables picker's statement is wrapped, so its conditions name the columns it
-- shows (PDOrderNo, OrderDate, ClientNo, NeedPayAmount, PayAmount ...).
-- What a document asks is signed as it moves the receivable: a return delivery and an
-- expense the customer advanced ("对方垫付") ask a negative amount.
-- Re-runnable: rows already present (and columns an operator rearranged) are kept.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLXSPay', '销售收款单', '销售管理',
     'Select a.*, c.ClientName, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From XSReceive a Left Join JBClient c On c.ClientNo = a.ClientNo '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    -- The written-off document of each line, goods delivered (TableType 1) or expense (2).
    ('SQLXSPayDetail', '销售收款单明细', '销售管理',
     'Select a.*, p.PDOrderDate, p.PDRelateOrderNo, p.CollateType, p.StoreName, p.PDOperator, p.PDCheckMan, p.PDCheckDate, '
     'p.PDDptNAme, p.PDEployName, p.NeedPayAmount, p.RealPayAmount '
     'From XSReceiveDetail a Left Join ('
     'Select 1 As PDTableType, c.OrderNo As PDOrderNo, c.OrderDate As PDOrderDate, c.BillOrderNo As PDRelateOrderNo, '
     'c.CollateType, t.StoreName, c.Operator As PDOperator, c.CheckMan As PDCheckMan, c.CheckDate As PDCheckDate, '
     'd.DepartmentName As PDDptNAme, e.EmployeeName As PDEployName, '
     '(Case When c.InOutTypeNo = 2 Then -c.Amount Else c.Amount End)::numeric(18,2) As NeedPayAmount, '
     '(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0))::numeric(18,2) As RealPayAmount '
     'From CKXSCheck c Left Join JBStore t On t.StoreNo = c.StoreNo Left Join JBDepartMent d On d.DepartmentNo = c.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = c.EmployeeNo '
     'Union All '
     'Select 2, x.OrderNo, x.OrderDate, '''', x.CollateType, '''', x.Operator, x.CheckMan, x.CheckDate, d.DepartmentName, '
     'e.EmployeeName, (Case When trim(x.ExpenseType) = ''对方垫付'' Then -x.Amount Else x.Amount End)::numeric(18,2), '
     '(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0))::numeric(18,2) '
     'From XSExpense x Left Join JBDepartMent d On d.DepartmentNo = x.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = x.EmployeeNo'
     ') p On p.PDOrderNo = a.PayOrderNo And p.PDTableType = a.TableType Where %s', 1),
    -- The customer's goods delivered and the expenses that move its receivable; the
    -- caller's condition keeps the audited, unreversed, still open ones.
    ('SQLSelectReciveDetail', '收款选择销售单', '销售管理',
     'Select * From ('
     'Select c.OrderNo As PDOrderNo, c.OrderDate, c.BillOrderNo, c.CollateType, t.StoreName, c.Operator, c.CheckMan, '
     'c.CheckDate, d.DepartmentName, e.EmployeeName, 1 As TableType, c.ClientNo, c.CheckFlag, c.RedFlag, c.HasRed, '
     '(Case When c.InOutTypeNo = 2 Then -c.Amount Else c.Amount End)::numeric(18,2) As NeedPayAmount, '
     '(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0))::numeric(18,2) As RealPayAmount, c.PayAmount, c.AdjustAmount, c.Memo '
     'From CKXSCheck c Left Join JBStore t On t.StoreNo = c.StoreNo Left Join JBDepartMent d On d.DepartmentNo = c.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = c.EmployeeNo '
     'Union All '
     'Select x.OrderNo, x.OrderDate, '''', x.CollateType, '''', x.Operator, x.CheckMan, x.CheckDate, d.DepartmentName, '
     'e.EmployeeName, 2, x.ClientNo, x.CheckFlag, x.RedFlag, x.HasRed, '
     '(Case When trim(x.ExpenseType) = ''对方垫付'' Then -x.Amount Else x.Amount End)::numeric(18,2), '
     '(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0))::numeric(18,2), x.PayAmount, x.AdjustAmount, x.Memo '
     'From XSExpense x Left Join JBDepartMent d On d.DepartmentNo = x.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = x.EmployeeNo '
     'Where trim(coalesce(x.ExpenseType, '''')) In (''对方垫付'', ''我方垫付'')'
     ') a Where %s', 1),
    ('SQLSelectXSPay', '选择销售收款单', '单据', 'Select * From (Select a.OrderNo, a.OrderDate, a.ClientNo, p.ClientCode, p.ClientName, a.PayType, Case a.PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then ''直接收款'' End As PayTypeName, a.Amount, a.TAdjustAmount, r.AccSubjectName As RePayName, a.BankNo, d.DepartmentName, e.EmployeeName, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.RedFlag, a.Operator, a.CheckMan, a.CheckDate, a.Memo From XSReceive a Left Join JBClient p On p.ClientNo = a.ClientNo Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectXSPayDetail', '选择销售收款单明细', '单据', 'Select * From (Select d.OrderNo, d.SerialNo, d.PayOrderNo, d.TableType, Case When d.TableType = 2 Then ''销售费用单'' Else ''销售出库单'' End As CollateType, coalesce(c.OrderDate, x.OrderDate) As PDOrderDate, d.NowCollated, d.Adjust, d.Amount, d.Memo From XSReceiveDetail d Left Join CKXSCheck c On d.TableType <> 2 And c.OrderNo = d.PayOrderNo Left Join XSExpense x On d.TableType = 2 And x.OrderNo = d.PayOrderNo) l Where %s Order By SerialNo', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible,
       -- ReadFlag: what is received and adjusted on a receipt line and its remark are typed;
       -- the rest comes from the picked document and is shown only.
       case
         when d.DataNo = 'SQLXSPayDetail' and d.SqFieldName in ('NowCollated', 'Adjust', 'Memo') then 0
       else 1 end,
       0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLXSPay', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLXSPay', 2, 'OrderDate', '开单日期', 130, 1, 0),
    ('SQLXSPay', 3, 'ClientName', '客户', 160, 1, 0),
    ('SQLXSPay', 4, 'RePayName', '结算账户', 120, 1, 0),
    ('SQLXSPay', 5, 'Amount', '收款金额', 100, 1, 0),
    ('SQLXSPay', 6, 'Memo', '备注', 200, 1, 0),
    ('SQLXSPayDetail', 1, 'OrderNo', '单号', 120, 0, 1),
    ('SQLXSPayDetail', 2, 'PayOrderNo', '单据编号', 130, 1, 0),
    ('SQLXSPayDetail', 3, 'PDOrderDate', '单据日期', 130, 1, 0),
    ('SQLXSPayDetail', 4, 'PDRelateOrderNo', '源单号', 130, 1, 0),
    ('SQLXSPayDetail', 5, 'StoreName', '仓库', 100, 1, 0),
    ('SQLXSPayDetail', 6, 'NeedPayAmount', '应收金额', 100, 1, 0),
    ('SQLXSPayDetail', 7, 'RealPayAmount', '已收金额', 100, 1, 0),
    ('SQLXSPayDetail', 8, 'NowCollated', '本次收款', 100, 1, 0),
    ('SQLXSPayDetail', 9, 'Adjust', '调整金额', 90, 1, 0),
    ('SQLXSPayDetail', 10, 'Amount', '金额', 100, 1, 0),
    ('SQLXSPayDetail', 11, 'PDOperator', '制单人', 80, 1, 0),
    ('SQLXSPayDetail', 12, 'PDCheckMan', '审核人', 80, 1, 0),
    ('SQLXSPayDetail', 13, 'PDDptNAme', '部门', 100, 1, 0),
    ('SQLXSPayDetail', 14, 'PDEployName', '业务员', 80, 1, 0),
    ('SQLXSPayDetail', 15, 'TableType', 'TableType', 60, 0, 0),
    ('SQLXSPayDetail', 16, 'Memo', '备注', 150, 1, 0),
    ('SQLSelectReciveDetail', 1, 'PDOrderNo', '单据编号', 130, 1, 1),
    ('SQLSelectReciveDetail', 2, 'OrderDate', '单据日期', 130, 1, 0),
    ('SQLSelectReciveDetail', 3, 'BillOrderNo', '源单号', 130, 1, 0),
    ('SQLSelectReciveDetail', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLSelectReciveDetail', 5, 'NeedPayAmount', '应收金额', 100, 1, 0),
    ('SQLSelectReciveDetail', 6, 'RealPayAmount', '已收金额', 100, 1, 0),
    ('SQLSelectReciveDetail', 7, 'Operator', '制单人', 80, 1, 0),
    ('SQLSelectReciveDetail', 8, 'CheckMan', '审核人', 80, 1, 0),
    ('SQLSelectReciveDetail', 9, 'CheckDate', '审核日期', 90, 1, 0),
    ('SQLSelectReciveDetail', 10, 'DepartmentName', '部门', 100, 1, 0),
    ('SQLSelectReciveDetail', 11, 'EmployeeName', '业务员', 80, 1, 0),
    ('SQLSelectReciveDetail', 12, 'TableType', 'TableType', 60, 0, 0),
    ('SQLSelectReciveDetail', 13, 'Memo', '备注', 150, 1, 0),
    ('SQLSelectXSPay', 1, 'OrderNo', '单号', 130, 1, 1),
    ('SQLSelectXSPay', 2, 'OrderDate', '日期', 90, 1, 0),
    ('SQLSelectXSPay', 3, 'ClientNo', '客户内码', 80, 0, 0),
    ('SQLSelectXSPay', 4, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLSelectXSPay', 5, 'ClientName', '客户', 160, 1, 0),
    ('SQLSelectXSPay', 6, 'PayType', '收款类型号', 60, 0, 0),
    ('SQLSelectXSPay', 7, 'PayTypeName', '收款类型', 90, 1, 0),
    ('SQLSelectXSPay', 8, 'Amount', '收款金额', 90, 1, 0),
    ('SQLSelectXSPay', 9, 'TAdjustAmount', '调整金额', 90, 1, 0),
    ('SQLSelectXSPay', 10, 'RePayName', '结算账户', 90, 1, 0),
    ('SQLSelectXSPay', 11, 'BankNo', '银行账号', 120, 1, 0),
    ('SQLSelectXSPay', 12, 'DepartmentName', '部门', 90, 1, 0),
    ('SQLSelectXSPay', 13, 'EmployeeName', '业务员', 80, 1, 0),
    ('SQLSelectXSPay', 14, 'CheckFlag', '审核标志', 60, 0, 0),
    ('SQLSelectXSPay', 15, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SQLSelectXSPay', 16, 'RedFlag', '红字', 50, 1, 0),
    ('SQLSelectXSPay', 17, 'Operator', '制单人', 80, 1, 0),
    ('SQLSelectXSPay', 18, 'CheckMan', '审核人', 80, 1, 0),
    ('SQLSelectXSPay', 19, 'CheckDate', '审核日期', 90, 1, 0),
    ('SQLSelectXSPay', 20, 'Memo', '备注', 200, 1, 0),
    ('SQLSelectXSPayDetail', 1, 'OrderNo', '单号', 120, 0, 0),
    ('SQLSelectXSPayDetail', 2, 'SerialNo', '行号', 50, 0, 1),
    ('SQLSelectXSPayDetail', 3, 'PayOrderNo', '单据号', 130, 1, 0),
    ('SQLSelectXSPayDetail', 4, 'TableType', '单据类别', 60, 0, 0),
    ('SQLSelectXSPayDetail', 5, 'CollateType', '单据类型', 90, 1, 0),
    ('SQLSelectXSPayDetail', 6, 'PDOrderDate', '单据日期', 90, 1, 0),
    ('SQLSelectXSPayDetail', 7, 'NowCollated', '本次收款', 90, 1, 0),
    ('SQLSelectXSPayDetail', 8, 'Adjust', '调整金额', 90, 1, 0),
    ('SQLSelectXSPayDetail', 9, 'Amount', '金额', 90, 1, 0),
    ('SQLSelectXSPayDetail', 10, 'Memo', '备注', 200, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
-- Fields of the advanced query of the receipt list and of the receivables picker.
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmSelectXSPay', 'OrderNo', '单号', 1, 1),
    ('frmSelectXSPay', 'OrderDate', '日期', 3, 2),
    ('frmSelectXSPay', 'ClientName', '客户', 1, 3),
    ('frmSelectXSPay', 'EmployeeName', '业务员', 1, 4),
    ('frmSelectXSPay', 'Operator', '制单人', 1, 5),
    ('frmSelectXSPay', 'Memo', '备注', 1, 6),
    ('frmSelectReciveDetail', 'PDOrderNo', '单据编号', 1, 1),
    ('frmSelectReciveDetail', 'OrderDate', '单据日期', 3, 2),
    ('frmSelectReciveDetail', 'BillOrderNo', '源单号', 1, 3),
    ('frmSelectReciveDetail', 'EmployeeName', '业务员', 1, 4),
    ('frmSelectReciveDetail', 'Memo', '备注', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
