-- The finance queries: other expenses and incomes as documents and by item, the expense
-- items of every expense document, the cash and bank accounts with their movements and
-- running balance, the open debts of customers and suppliers, and the prices paid and
-- asked per goods. Money moves on an account when its document is audited: receipts and
-- other incomes in, payments and other expenses out, a transfer out of one account and
-- into another. The account, debt and price templates take named parameters.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCWExpenseTotal', '其他费用单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, x.AccSubjectCode, x.AccSubjectName, dp.DepartmentName, '
     'e.EmployeeName, h.Amount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus,'
     ' h.Operator, h.Memo From CWExpense h Left Join JBAccountDetail x On x.AccSubjectNo = h.RePayType Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCWExpenseDetail', '其他费用单明细表', '报表',
     'Select * From (Select h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, x.AccSubjectCode, '
     'x.AccSubjectName, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo, '
     'h.Operator From CWExpense h Join CWExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On '
     'g.ExpenseNo = l.ExpenseNo Left Join JBAccountDetail x On x.AccSubjectNo = h.RePayType Left Join JBDepartMent '
     'dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCWInComeTotal', '其他收入单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, x.AccSubjectCode, x.AccSubjectName, dp.DepartmentName, '
     'e.EmployeeName, h.Amount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus,'
     ' h.Operator, h.Memo From CWInCome h Left Join JBAccountDetail x On x.AccSubjectNo = h.RePayType Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCWInComeDetail', '其他收入单明细表', '报表',
     'Select * From (Select h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, x.AccSubjectCode, '
     'x.AccSubjectName, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo, '
     'h.Operator From CWInCome h Join CWInComeDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo'
     ' = l.ExpenseNo Left Join JBAccountDetail x On x.AccSubjectNo = h.RePayType Left Join JBDepartMent dp On '
     'dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLExpenseTotal', '费用汇总表', '报表',
     'Select ExpenseCode, max(ExpenseName) As ExpenseName, sum(Amount) As Amount, count(Distinct OrderNo) As '
     'OrderCount From (Select ''销售费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, '
     'h.OrderDate, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From XSExpense '
     'h Join XSExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join'
     ' JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo '
     'Union All Select ''采购费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, '
     'dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From JHExpense h Join '
     'JHExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo '
     'Union All Select ''其他费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, '
     'dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From CWExpense h Join '
     'CWExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s Group By ExpenseCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLExpenseDetail', '费用明细表', '报表',
     'Select * From (Select ''销售费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, '
     'h.OrderDate, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From XSExpense '
     'h Join XSExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join'
     ' JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo '
     'Union All Select ''采购费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, '
     'dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From JHExpense h Join '
     'JHExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo '
     'Union All Select ''其他费用单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, '
     'dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From CWExpense h Join '
     'CWExpenseDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCWIncomeTotal', '其他收入汇总表', '报表',
     'Select ExpenseCode, max(ExpenseName) As ExpenseName, sum(Amount) As Amount, count(Distinct OrderNo) As '
     'OrderCount From (Select ''其他收入单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, '
     'h.OrderDate, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From CWInCome h'
     ' Join CWInComeDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s Group By ExpenseCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLIncomeDetail', '其他收入明细表', '报表',
     'Select * From (Select ''其他收入单'' As OrderType, h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, '
     'h.OrderDate, dp.DepartmentName, e.EmployeeName, g.ExpenseCode, g.ExpenseName, l.Amount, l.Memo From CWInCome h'
     ' Join CWInComeDetail l On l.OrderNo = h.OrderNo Left Join JBExpense g On g.ExpenseNo = l.ExpenseNo Left Join '
     'JBDepartMent dp On dp.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a '
     'Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryAccountTotal', '现金银行汇总表', '报表',
     'Select x.AccSubjectNo, x.AccSubjectCode, x.AccSubjectName, coalesce(x.BeginAmount, 0) + coalesce((Select '
     'sum(m.NowInAmount - m.NowOutAmount) From (Select h.RePayType As AccSubjectNo, h.OrderNo, h.OrderDate, ''销售收款'''
     ' As Type, ''销售收款单'' As OrderType, h.Amount As NowInAmount, 0 As NowOutAmount From XSReceive h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''采购付款'', ''采购付款单'', 0, '
     'h.Amount From JHPay h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate,'
     ' ''其他收入'', ''其他收入单'', h.Amount, 0 From CWInCome h Where coalesce(h.CheckFlag, 0) = 1 Union All Select '
     'h.RePayType, h.OrderNo, h.OrderDate, ''其他费用'', ''其他费用单'', 0, h.Amount From CWExpense h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select l.OutRePayType, h.OrderNo, h.OrderDate, ''转帐支出'', ''银行存取款单'', 0,'
     ' l.Amount From CWBank h Join CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union '
     'All Select l.InRePayType, h.OrderNo, h.OrderDate, ''转帐收入'', ''银行存取款单'', l.Amount, 0 From CWBank h Join '
     'CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m Where m.AccSubjectNo = '
     'x.AccSubjectNo And m.OrderDate < p.BeginDate), 0) As BeginAmount, coalesce(n.NowInAmount, 0) As NowInAmount, '
     'coalesce(n.NowOutAmount, 0) As NowOutAmount, coalesce(x.BeginAmount, 0) + coalesce((Select sum(m.NowInAmount -'
     ' m.NowOutAmount) From (Select h.RePayType As AccSubjectNo, h.OrderNo, h.OrderDate, ''销售收款'' As Type, ''销售收款单'''
     ' As OrderType, h.Amount As NowInAmount, 0 As NowOutAmount From XSReceive h Where coalesce(h.CheckFlag, 0) = 1 '
     'Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''采购付款'', ''采购付款单'', 0, h.Amount From JHPay h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''其他收入'', ''其他收入单'', '
     'h.Amount, 0 From CWInCome h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, '
     'h.OrderDate, ''其他费用'', ''其他费用单'', 0, h.Amount From CWExpense h Where coalesce(h.CheckFlag, 0) = 1 Union All '
     'Select l.OutRePayType, h.OrderNo, h.OrderDate, ''转帐支出'', ''银行存取款单'', 0, l.Amount From CWBank h Join '
     'CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union All Select l.InRePayType, '
     'h.OrderNo, h.OrderDate, ''转帐收入'', ''银行存取款单'', l.Amount, 0 From CWBank h Join CWBankDetail l On l.OrderNo = '
     'h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m Where m.AccSubjectNo = x.AccSubjectNo And m.OrderDate < '
     'p.EndNext), 0) As EndAmount From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As '
     'EndNext, cast(:AccSubjectCode as text) As Code, cast(:AccSubjectName as text) As Name) p Cross Join '
     'JBAccountDetail x Left Join Lateral (Select sum(m.NowInAmount) As NowInAmount, sum(m.NowOutAmount) As '
     'NowOutAmount From (Select h.RePayType As AccSubjectNo, h.OrderNo, h.OrderDate, ''销售收款'' As Type, ''销售收款单'' As '
     'OrderType, h.Amount As NowInAmount, 0 As NowOutAmount From XSReceive h Where coalesce(h.CheckFlag, 0) = 1 '
     'Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''采购付款'', ''采购付款单'', 0, h.Amount From JHPay h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''其他收入'', ''其他收入单'', '
     'h.Amount, 0 From CWInCome h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, '
     'h.OrderDate, ''其他费用'', ''其他费用单'', 0, h.Amount From CWExpense h Where coalesce(h.CheckFlag, 0) = 1 Union All '
     'Select l.OutRePayType, h.OrderNo, h.OrderDate, ''转帐支出'', ''银行存取款单'', 0, l.Amount From CWBank h Join '
     'CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union All Select l.InRePayType, '
     'h.OrderNo, h.OrderDate, ''转帐收入'', ''银行存取款单'', l.Amount, 0 From CWBank h Join CWBankDetail l On l.OrderNo = '
     'h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m Where m.AccSubjectNo = x.AccSubjectNo And m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext) n On true Where (coalesce(p.Code, '''') = '''' Or x.AccSubjectCode '
     'ilike ''%'' || p.Code || ''%'') And (coalesce(p.Name, '''') = '''' Or x.AccSubjectName ilike ''%'' || p.Name '
     '|| ''%'') And %s Order By x.AccSubjectCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryAccountDetail', '现金银行明细表', '报表',
     'Select RowKey, AccSubjectNo, AccSubjectCode, AccSubjectName, OrderDate, OrderNo, Type, OrderType, NowInAmount,'
     ' NowOutAmount, sum(Delta) Over (Partition By AccSubjectNo, Opening Order By Seq Rows Unbounded Preceding) As '
     'EndAmount, OrderByFlag, Seq From ( Select r.*, count(*) Filter (Where r.Type = ''期初结存'') Over (Partition By '
     'r.AccSubjectNo Order By r.Seq Rows Unbounded Preceding) As Opening From (Select q.*, row_number() Over (Order '
     'By q.AccSubjectCode, q.AccSubjectNo, q.OrderByFlag, q.OrderDate, q.OrderNo, q.Type) As Seq From ( Select '
     'x.AccSubjectNo || ''-0'' As RowKey, x.AccSubjectNo, x.AccSubjectCode, x.AccSubjectName, p.BeginDate::timestamp'
     ' As OrderDate, cast(null as varchar) As OrderNo, ''期初结存'' As Type, cast(null as varchar) As OrderType, cast(0 '
     'as numeric) As NowInAmount, cast(0 as numeric) As NowOutAmount, coalesce(x.BeginAmount, 0) + coalesce((Select '
     'sum(m.NowInAmount - m.NowOutAmount) From (Select h.RePayType As AccSubjectNo, h.OrderNo, h.OrderDate, ''销售收款'''
     ' As Type, ''销售收款单'' As OrderType, h.Amount As NowInAmount, 0 As NowOutAmount From XSReceive h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''采购付款'', ''采购付款单'', 0, '
     'h.Amount From JHPay h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate,'
     ' ''其他收入'', ''其他收入单'', h.Amount, 0 From CWInCome h Where coalesce(h.CheckFlag, 0) = 1 Union All Select '
     'h.RePayType, h.OrderNo, h.OrderDate, ''其他费用'', ''其他费用单'', 0, h.Amount From CWExpense h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select l.OutRePayType, h.OrderNo, h.OrderDate, ''转帐支出'', ''银行存取款单'', 0,'
     ' l.Amount From CWBank h Join CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union '
     'All Select l.InRePayType, h.OrderNo, h.OrderDate, ''转帐收入'', ''银行存取款单'', l.Amount, 0 From CWBank h Join '
     'CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m Where m.AccSubjectNo = '
     'x.AccSubjectNo And m.OrderDate < p.BeginDate), 0) As Delta, 0 As OrderByFlag From (Select cast(:BeginDate as '
     'date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:AccSubjectCode as text) As Code, '
     'cast(:AccSubjectName as text) As Name) p Cross Join JBAccountDetail x Where (coalesce(p.Code, '''') = '''' Or '
     'x.AccSubjectCode ilike ''%'' || p.Code || ''%'') And (coalesce(p.Name, '''') = '''' Or x.AccSubjectName ilike '
     '''%'' || p.Name || ''%'') Union All Select x.AccSubjectNo || ''-'' || m.Type || ''-'' || m.OrderNo, '
     'x.AccSubjectNo, x.AccSubjectCode, x.AccSubjectName, m.OrderDate, m.OrderNo, m.Type, m.OrderType, '
     'm.NowInAmount, m.NowOutAmount, m.NowInAmount - m.NowOutAmount, 1 From (Select cast(:BeginDate as date) As '
     'BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:AccSubjectCode as text) As Code, cast(:AccSubjectName '
     'as text) As Name) p Cross Join JBAccountDetail x Join (Select h.RePayType As AccSubjectNo, h.OrderNo, '
     'h.OrderDate, ''销售收款'' As Type, ''销售收款单'' As OrderType, h.Amount As NowInAmount, 0 As NowOutAmount From '
     'XSReceive h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''采购付款'','
     ' ''采购付款单'', 0, h.Amount From JHPay h Where coalesce(h.CheckFlag, 0) = 1 Union All Select h.RePayType, '
     'h.OrderNo, h.OrderDate, ''其他收入'', ''其他收入单'', h.Amount, 0 From CWInCome h Where coalesce(h.CheckFlag, 0) = 1 '
     'Union All Select h.RePayType, h.OrderNo, h.OrderDate, ''其他费用'', ''其他费用单'', 0, h.Amount From CWExpense h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select l.OutRePayType, h.OrderNo, h.OrderDate, ''转帐支出'', ''银行存取款单'', 0,'
     ' l.Amount From CWBank h Join CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union '
     'All Select l.InRePayType, h.OrderNo, h.OrderDate, ''转帐收入'', ''银行存取款单'', l.Amount, 0 From CWBank h Join '
     'CWBankDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m On m.AccSubjectNo = '
     'x.AccSubjectNo Where (coalesce(p.Code, '''') = '''' Or x.AccSubjectCode ilike ''%'' || p.Code || ''%'') And '
     '(coalesce(p.Name, '''') = '''' Or x.AccSubjectName ilike ''%'' || p.Name || ''%'') And m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext ) q) r) t Where %s Order By Seq', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryClientQKTotal', '客户催款统计表', '报表',
     'Select * From (Select h.OrderNo, ''销售发货出库单'' As OrderType, ''销售出库'' As Type, h.OrderDate, c.ClientCode, '
     'c.ClientName, e.EmployeeName, h.Amount, coalesce(h.PayAmount, 0) As PayAmount, coalesce(h.AdjustAmount, 0) As '
     'AdjustAmount, h.Amount - coalesce(h.PayAmount, 0) - coalesce(h.AdjustAmount, 0) As QKAmount, current_date - '
     'h.OrderDate::date As QKDays From CKXSCheck h Left Join JBClient c On c.ClientNo = h.ClientNo Left Join '
     'JBEmployee e On e.EmployeeNo = h.EmployeeNo Where coalesce(h.CheckFlag, 0) = 1 And coalesce(h.HasRed, 0) = 0 '
     'And coalesce(h.RedFlag, 0) = 0 Union All Select h.OrderNo, ''销售费用单'', ''我方垫付'', h.OrderDate, c.ClientCode, '
     'c.ClientName, e.EmployeeName, h.Amount, coalesce(h.PayAmount, 0), coalesce(h.AdjustAmount, 0), h.Amount - '
     'coalesce(h.PayAmount, 0) - coalesce(h.AdjustAmount, 0), current_date - h.OrderDate::date From XSExpense h Left'
     ' Join JBClient c On c.ClientNo = h.ClientNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo Where '
     'coalesce(h.CheckFlag, 0) = 1 And coalesce(h.HasRed, 0) = 0 And coalesce(h.RedFlag, 0) = 0 And h.ExpenseType = '
     '''我方垫付'') a Where QKAmount <> 0 And %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySupplierTotal', '供应商欠款统计', '报表',
     'Select * From (Select h.OrderNo, ''采购收货入库单'' As OrderType, ''采购入库'' As Type, h.OrderDate, s.SupplierCode, '
     's.SupplierName, e.EmployeeName, h.Amount, coalesce(h.PayAmount, 0) As PayAmount, coalesce(h.AdjustAmount, 0) '
     'As AdjustAmount, h.Amount - coalesce(h.PayAmount, 0) - coalesce(h.AdjustAmount, 0) As FKAmount, current_date -'
     ' h.OrderDate::date As QKDays From CKJHCheck h Left Join JBSupplier s On s.SupplierNo = h.SupplierNo Left Join '
     'JBEmployee e On e.EmployeeNo = h.EmployeeNo Where coalesce(h.CheckFlag, 0) = 1 And coalesce(h.HasRed, 0) = 0 '
     'And coalesce(h.RedFlag, 0) = 0 Union All Select h.OrderNo, ''采购费用单'', ''对方垫付'', h.OrderDate, s.SupplierCode, '
     's.SupplierName, e.EmployeeName, h.Amount, coalesce(h.PayAmount, 0), coalesce(h.AdjustAmount, 0), h.Amount - '
     'coalesce(h.PayAmount, 0) - coalesce(h.AdjustAmount, 0), current_date - h.OrderDate::date From JHExpense h Left'
     ' Join JBSupplier s On s.SupplierNo = h.SupplierNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo Where '
     'coalesce(h.CheckFlag, 0) = 1 And coalesce(h.HasRed, 0) = 0 And coalesce(h.RedFlag, 0) = 0 And h.ExpenseType = '
     '''对方垫付'') a Where FKAmount <> 0 And %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryCKJHCheckAlas', '商品采购价格分析表', '报表',
     'Select h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, w.SupplierName, g.GoodsCode, '
     'g.GoodsName, g.Model, l.Quantity, l.Price, l.BuyAmount, l.TaxRate, l.Amount From (Select cast(:BeginDate as '
     'date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:GoodsCode as text) As Code, cast(:GoodsName '
     'as text) As Name) p Cross Join CKJHCheck h Join CKJHCheckDetail l On l.OrderNo = h.OrderNo Join JBGoods g On '
     'g.GoodsNo = l.GoodsNo Left Join JBSupplier w On w.SupplierNo = h.SupplierNo Where coalesce(h.CheckFlag, 0) = 1'
     ' And h.OrderDate >= p.BeginDate And h.OrderDate < p.EndNext And (coalesce(p.Code, '''') = '''' Or g.GoodsCode '
     'ilike ''%'' || p.Code || ''%'') And (coalesce(p.Name, '''') = '''' Or g.GoodsName ilike ''%'' || p.Name || '
     '''%'') And %s Order By g.GoodsCode, h.OrderDate, h.OrderNo, l.SerialNo', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQryCKXSCheckAlas', '商品销售价格分析表', '报表',
     'Select h.OrderNo || ''-'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, w.ClientName, g.GoodsCode, '
     'g.GoodsName, g.Model, l.Quantity, l.Price, l.SaleAmount, l.TaxRate, l.Amount From (Select cast(:BeginDate as '
     'date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:GoodsCode as text) As Code, cast(:GoodsName '
     'as text) As Name) p Cross Join CKXSCheck h Join CKXSCheckDetail l On l.OrderNo = h.OrderNo Join JBGoods g On '
     'g.GoodsNo = l.GoodsNo Left Join JBClient w On w.ClientNo = h.ClientNo Where coalesce(h.CheckFlag, 0) = 1 And '
     'h.OrderDate >= p.BeginDate And h.OrderDate < p.EndNext And (coalesce(p.Code, '''') = '''' Or g.GoodsCode ilike'
     ' ''%'' || p.Code || ''%'') And (coalesce(p.Name, '''') = '''' Or g.GoodsName ilike ''%'' || p.Name || ''%'') '
     'And %s Order By g.GoodsCode, h.OrderDate, h.OrderNo, l.SerialNo', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryCWExpenseTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCWExpenseTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCWExpenseTotal', 3, 'AccSubjectCode', '账户编号', 90, 1, 0),
    ('SQLQryCWExpenseTotal', 4, 'AccSubjectName', '账户名称', 140, 1, 0),
    ('SQLQryCWExpenseTotal', 5, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryCWExpenseTotal', 6, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLQryCWExpenseTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCWExpenseTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCWExpenseTotal', 9, 'Operator', '制单人', 80, 1, 0),
    ('SQLQryCWExpenseTotal', 10, 'Memo', '备注', 160, 1, 0),
    ('SQLQryCWExpenseDetail', 1, 'LineKey', '行号', 80, 0, 1),
    ('SQLQryCWExpenseDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCWExpenseDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCWExpenseDetail', 4, 'AccSubjectCode', '账户编号', 90, 1, 0),
    ('SQLQryCWExpenseDetail', 5, 'AccSubjectName', '账户名称', 140, 1, 0),
    ('SQLQryCWExpenseDetail', 6, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLQryCWExpenseDetail', 7, 'ExpenseName', '费用项目', 140, 1, 0),
    ('SQLQryCWExpenseDetail', 8, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCWExpenseDetail', 9, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryCWExpenseDetail', 10, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLQryCWExpenseDetail', 11, 'Memo', '备注', 160, 1, 0),
    ('SQLQryCWInComeTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryCWInComeTotal', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCWInComeTotal', 3, 'AccSubjectCode', '账户编号', 90, 1, 0),
    ('SQLQryCWInComeTotal', 4, 'AccSubjectName', '账户名称', 140, 1, 0),
    ('SQLQryCWInComeTotal', 5, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryCWInComeTotal', 6, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLQryCWInComeTotal', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCWInComeTotal', 8, 'CheckStatus', '审核状态', 80, 1, 0),
    ('SQLQryCWInComeTotal', 9, 'Operator', '制单人', 80, 1, 0),
    ('SQLQryCWInComeTotal', 10, 'Memo', '备注', 160, 1, 0),
    ('SQLQryCWInComeDetail', 1, 'LineKey', '行号', 80, 0, 1),
    ('SQLQryCWInComeDetail', 2, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCWInComeDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCWInComeDetail', 4, 'AccSubjectCode', '账户编号', 90, 1, 0),
    ('SQLQryCWInComeDetail', 5, 'AccSubjectName', '账户名称', 140, 1, 0),
    ('SQLQryCWInComeDetail', 6, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLQryCWInComeDetail', 7, 'ExpenseName', '费用项目', 140, 1, 0),
    ('SQLQryCWInComeDetail', 8, 'Amount', '金额', 100, 1, 0),
    ('SQLQryCWInComeDetail', 9, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryCWInComeDetail', 10, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLQryCWInComeDetail', 11, 'Memo', '备注', 160, 1, 0),
    ('SQLExpenseTotal', 1, 'ExpenseCode', '费用编号', 100, 1, 1),
    ('SQLExpenseTotal', 2, 'ExpenseName', '费用项目', 160, 1, 0),
    ('SQLExpenseTotal', 3, 'OrderCount', '单据数', 80, 1, 0),
    ('SQLExpenseTotal', 4, 'Amount', '金额', 110, 1, 0),
    ('SQLExpenseDetail', 1, 'LineKey', '行号', 80, 0, 1),
    ('SQLExpenseDetail', 2, 'OrderType', '单据类型', 110, 1, 0),
    ('SQLExpenseDetail', 3, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLExpenseDetail', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLExpenseDetail', 5, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLExpenseDetail', 6, 'ExpenseName', '费用项目', 140, 1, 0),
    ('SQLExpenseDetail', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLExpenseDetail', 8, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLExpenseDetail', 9, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLExpenseDetail', 10, 'Memo', '备注', 160, 1, 0),
    ('SQLCWIncomeTotal', 1, 'ExpenseCode', '费用编号', 100, 1, 1),
    ('SQLCWIncomeTotal', 2, 'ExpenseName', '费用项目', 160, 1, 0),
    ('SQLCWIncomeTotal', 3, 'OrderCount', '单据数', 80, 1, 0),
    ('SQLCWIncomeTotal', 4, 'Amount', '金额', 110, 1, 0),
    ('SQLIncomeDetail', 1, 'LineKey', '行号', 80, 0, 1),
    ('SQLIncomeDetail', 2, 'OrderType', '单据类型', 110, 1, 0),
    ('SQLIncomeDetail', 3, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLIncomeDetail', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLIncomeDetail', 5, 'ExpenseCode', '费用编号', 90, 1, 0),
    ('SQLIncomeDetail', 6, 'ExpenseName', '费用项目', 140, 1, 0),
    ('SQLIncomeDetail', 7, 'Amount', '金额', 100, 1, 0),
    ('SQLIncomeDetail', 8, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLIncomeDetail', 9, 'EmployeeName', '业务员', 90, 1, 0),
    ('SQLIncomeDetail', 10, 'Memo', '备注', 160, 1, 0),
    ('SqlQryAccountTotal', 1, 'AccSubjectNo', '账户内码', 80, 0, 1),
    ('SqlQryAccountTotal', 2, 'AccSubjectCode', '账户编号', 100, 1, 0),
    ('SqlQryAccountTotal', 3, 'AccSubjectName', '账户名称', 160, 1, 0),
    ('SqlQryAccountTotal', 4, 'BeginAmount', '期初余额', 110, 1, 0),
    ('SqlQryAccountTotal', 5, 'NowInAmount', '本期收入', 110, 1, 0),
    ('SqlQryAccountTotal', 6, 'NowOutAmount', '本期支出', 110, 1, 0),
    ('SqlQryAccountTotal', 7, 'EndAmount', '期末余额', 110, 1, 0),
    ('SqlQryAccountDetail', 1, 'RowKey', '行号', 80, 0, 1),
    ('SqlQryAccountDetail', 2, 'AccSubjectNo', '账户内码', 80, 0, 0),
    ('SqlQryAccountDetail', 3, 'AccSubjectCode', '账户编号', 90, 1, 0),
    ('SqlQryAccountDetail', 4, 'AccSubjectName', '账户名称', 140, 1, 0),
    ('SqlQryAccountDetail', 5, 'OrderDate', '日期', 140, 1, 0),
    ('SqlQryAccountDetail', 6, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqlQryAccountDetail', 7, 'Type', '摘要', 100, 1, 0),
    ('SqlQryAccountDetail', 8, 'OrderType', '单据类型', 110, 0, 0),
    ('SqlQryAccountDetail', 9, 'NowInAmount', '收入', 100, 1, 0),
    ('SqlQryAccountDetail', 10, 'NowOutAmount', '支出', 100, 1, 0),
    ('SqlQryAccountDetail', 11, 'EndAmount', '余额', 110, 1, 0),
    ('SqlQryAccountDetail', 12, 'Seq', '顺序', 60, 0, 0),
    ('SqlQryClientQKTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SqlQryClientQKTotal', 2, 'Type', '类型', 90, 1, 0),
    ('SqlQryClientQKTotal', 3, 'OrderType', '单据类型', 110, 0, 0),
    ('SqlQryClientQKTotal', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQryClientQKTotal', 5, 'ClientCode', '客户编号', 90, 1, 0),
    ('SqlQryClientQKTotal', 6, 'ClientName', '客户名称', 160, 1, 0),
    ('SqlQryClientQKTotal', 7, 'EmployeeName', '业务员', 90, 1, 0),
    ('SqlQryClientQKTotal', 8, 'Amount', '金额', 100, 1, 0),
    ('SqlQryClientQKTotal', 9, 'PayAmount', '已收金额', 100, 1, 0),
    ('SqlQryClientQKTotal', 10, 'AdjustAmount', '优惠金额', 100, 1, 0),
    ('SqlQryClientQKTotal', 11, 'QKAmount', '欠款金额', 100, 1, 0),
    ('SqlQryClientQKTotal', 12, 'QKDays', '欠款天数', 80, 1, 0),
    ('SqlQrySupplierTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SqlQrySupplierTotal', 2, 'Type', '类型', 90, 1, 0),
    ('SqlQrySupplierTotal', 3, 'OrderType', '单据类型', 110, 0, 0),
    ('SqlQrySupplierTotal', 4, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQrySupplierTotal', 5, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SqlQrySupplierTotal', 6, 'SupplierName', '供应商名称', 160, 1, 0),
    ('SqlQrySupplierTotal', 7, 'EmployeeName', '业务员', 90, 1, 0),
    ('SqlQrySupplierTotal', 8, 'Amount', '金额', 100, 1, 0),
    ('SqlQrySupplierTotal', 9, 'PayAmount', '已付金额', 100, 1, 0),
    ('SqlQrySupplierTotal', 10, 'AdjustAmount', '优惠金额', 100, 1, 0),
    ('SqlQrySupplierTotal', 11, 'FKAmount', '欠款金额', 100, 1, 0),
    ('SqlQrySupplierTotal', 12, 'QKDays', '欠款天数', 80, 1, 0),
    ('SqlQryCKJHCheckAlas', 1, 'LineKey', '行号', 80, 0, 1),
    ('SqlQryCKJHCheckAlas', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQryCKJHCheckAlas', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQryCKJHCheckAlas', 4, 'Model', '规格型号', 90, 1, 0),
    ('SqlQryCKJHCheckAlas', 5, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQryCKJHCheckAlas', 6, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqlQryCKJHCheckAlas', 7, 'SupplierName', '供应商', 150, 1, 0),
    ('SqlQryCKJHCheckAlas', 8, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryCKJHCheckAlas', 9, 'Price', '单价', 90, 1, 0),
    ('SqlQryCKJHCheckAlas', 10, 'BuyAmount', '进价金额', 100, 1, 0),
    ('SqlQryCKJHCheckAlas', 11, 'TaxRate', '税率', 60, 1, 0),
    ('SqlQryCKJHCheckAlas', 12, 'Amount', '价税合计', 100, 1, 0),
    ('SqlQryCKXSCheckAlas', 1, 'LineKey', '行号', 80, 0, 1),
    ('SqlQryCKXSCheckAlas', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQryCKXSCheckAlas', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQryCKXSCheckAlas', 4, 'Model', '规格型号', 90, 1, 0),
    ('SqlQryCKXSCheckAlas', 5, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQryCKXSCheckAlas', 6, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqlQryCKXSCheckAlas', 7, 'ClientName', '客户', 150, 1, 0),
    ('SqlQryCKXSCheckAlas', 8, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryCKXSCheckAlas', 9, 'Price', '单价', 90, 1, 0),
    ('SqlQryCKXSCheckAlas', 10, 'SaleAmount', '售价金额', 100, 1, 0),
    ('SqlQryCKXSCheckAlas', 11, 'TaxRate', '税率', 60, 1, 0),
    ('SqlQryCKXSCheckAlas', 12, 'Amount', '价税合计', 100, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmQryCWExpenseTotal', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryCWExpenseTotal', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQryCWExpenseTotal', 'AccSubjectCode', '账户编号', 1, 1, 3),
    ('frmQryCWExpenseTotal', 'AccSubjectName', '账户名称', 1, 1, 4),
    ('frmQryCWExpenseTotal', 'DepartmentName', '部门名称', 1, 1, 5),
    ('frmQryCWExpenseTotal', 'EmployeeName', '业务员', 1, 1, 6),
    ('frmQryCWExpenseTotal', 'Amount', '金额', 2, 1, 7),
    ('frmQryCWExpenseDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryCWExpenseDetail', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQryCWExpenseDetail', 'AccSubjectCode', '账户编号', 1, 1, 3),
    ('frmQryCWExpenseDetail', 'AccSubjectName', '账户名称', 1, 1, 4),
    ('frmQryCWExpenseDetail', 'ExpenseName', '费用项目', 1, 1, 5),
    ('frmQryCWExpenseDetail', 'Amount', '金额', 2, 1, 6),
    ('frmQryExpenseTotal', 'ExpenseCode', '费用编号', 1, 1, 1),
    ('frmQryExpenseTotal', 'ExpenseName', '费用项目', 1, 1, 2),
    ('frmQryExpenseTotal', 'OrderDate', '单据日期', 3, 2, 3),
    ('frmQryExpenseTotal', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryExpenseTotal', 'EmployeeName', '业务员', 1, 1, 5),
    ('frmQryExpenseDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryExpenseDetail', 'OrderType', '单据类型', 1, 1, 2),
    ('frmQryExpenseDetail', 'OrderDate', '单据日期', 3, 2, 3),
    ('frmQryExpenseDetail', 'ExpenseName', '费用项目', 1, 1, 4),
    ('frmQryExpenseDetail', 'DepartmentName', '部门名称', 1, 1, 5),
    ('frmQryExpenseDetail', 'EmployeeName', '业务员', 1, 1, 6),
    ('frmQryExpenseDetail', 'Amount', '金额', 2, 1, 7),
    ('frmQryClientTotal', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryClientTotal', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQryClientTotal', 'ClientCode', '客户编号', 1, 1, 3),
    ('frmQryClientTotal', 'ClientName', '客户名称', 1, 1, 4),
    ('frmQryClientTotal', 'EmployeeName', '业务员', 1, 1, 5),
    ('frmQryClientTotal', 'QKAmount', '欠款金额', 2, 1, 6),
    ('frmQryClientTotal', 'QKDays', '欠款天数', 2, 1, 7),
    ('frmQrySupplierTotal', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySupplierTotal', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQrySupplierTotal', 'SupplierCode', '供应商编号', 1, 1, 3),
    ('frmQrySupplierTotal', 'SupplierName', '供应商名称', 1, 1, 4),
    ('frmQrySupplierTotal', 'EmployeeName', '业务员', 1, 1, 5),
    ('frmQrySupplierTotal', 'FKAmount', '欠款金额', 2, 1, 6),
    ('frmQrySupplierTotal', 'QKDays', '欠款天数', 2, 1, 7),
    ('frmQryCWInComeTotal', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryCWInComeTotal', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQryCWInComeTotal', 'AccSubjectCode', '账户编号', 1, 1, 3),
    ('frmQryCWInComeTotal', 'AccSubjectName', '账户名称', 1, 1, 4),
    ('frmQryCWInComeTotal', 'DepartmentName', '部门名称', 1, 1, 5),
    ('frmQryCWInComeTotal', 'EmployeeName', '业务员', 1, 1, 6),
    ('frmQryCWInComeTotal', 'Amount', '金额', 2, 1, 7),
    ('frmQryCWInComeDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryCWInComeDetail', 'OrderDate', '单据日期', 3, 2, 2),
    ('frmQryCWInComeDetail', 'AccSubjectCode', '账户编号', 1, 1, 3),
    ('frmQryCWInComeDetail', 'AccSubjectName', '账户名称', 1, 1, 4),
    ('frmQryCWInComeDetail', 'ExpenseName', '费用项目', 1, 1, 5),
    ('frmQryCWInComeDetail', 'Amount', '金额', 2, 1, 6),
    ('frmQryInComeTotal', 'ExpenseCode', '费用编号', 1, 1, 1),
    ('frmQryInComeTotal', 'ExpenseName', '费用项目', 1, 1, 2),
    ('frmQryInComeTotal', 'OrderDate', '单据日期', 3, 2, 3),
    ('frmQryInComeTotal', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryInComeTotal', 'EmployeeName', '业务员', 1, 1, 5),
    ('frmQryInComeDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryInComeDetail', 'OrderType', '单据类型', 1, 1, 2),
    ('frmQryInComeDetail', 'OrderDate', '单据日期', 3, 2, 3),
    ('frmQryInComeDetail', 'ExpenseName', '费用项目', 1, 1, 4),
    ('frmQryInComeDetail', 'DepartmentName', '部门名称', 1, 1, 5),
    ('frmQryInComeDetail', 'EmployeeName', '业务员', 1, 1, 6),
    ('frmQryInComeDetail', 'Amount', '金额', 2, 1, 7)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
