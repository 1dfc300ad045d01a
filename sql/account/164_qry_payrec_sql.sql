-- Payables and receivables per partner: the opening balance (the partner's own opening
-- amount and everything audited before BeginDate), goods (received or delivered, returns
-- negative), expenses advanced (by the partner: the debt grows on the payables side; by
-- us: the claim grows on the receivables side), advances, payments and adjustments of the
-- period, and the closing balance. The details list the opening row (OrderByFlag 0) and
-- the documents, with the running balance worked out per partner in exact decimals.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryPayTotal', '应付款汇总表', '报表',
     'Select * From (Select s.PartnerNo As SupplierNo, s.SupplierCode, s.SupplierName, s.PreAmount + '
     'coalesce(sum(Case When mv.OrderDate < s.BeginDate Then (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - '
     'mv.AdjustAmount) End), 0) As BeAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.HKAmount '
     'End), 0) As HKAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.FYAmount End), 0) As '
     'FYAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PreAmt End), 0) As YFAmount, '
     'coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PayAmt End), 0) As FKAmount, coalesce(sum(Case When'
     ' mv.OrderDate >= s.BeginDate Then mv.AdjustAmount End), 0) As AdjustAmount, s.PreAmount + '
     'coalesce(sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)), 0) As EnAmount From '
     '(Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, coalesce(x.PreAmount, 0) As PreAmount, '
     'p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As '
     'EndNext, cast(:SupplierCode as text) As Code, cast(:SupplierName as text) As Name) p Cross Join JBSupplier x '
     'Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) And (coalesce(p.Name, '''') = '''' Or '
     'x.SupplierName = p.Name)) s Left Join (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When '
     'h.InOutTypeNo = 2 Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then '
     '''进货退回'' Else ''进货收货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From '
     'CKJHCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', '
     'ExpenseType, 0, Case When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0,'
     ' 0 From JHExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select '
     'SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then '
     '''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0)'
     ' Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay '
     'Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext Group By '
     's.PartnerNo, s.SupplierCode, s.SupplierName, s.PreAmount Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a '
     'Where %s', 1),
    ('SQLQryPayDetail', '应付款明细表', '报表',
     'Select * From (Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' '
     '|| coalesce(r.OrderNo, '''') As RowKey, r.PartnerNo As SupplierNo, r.SupplierCode, r.SupplierName, '
     'r.OrderByFlag, r.OrderDate, r.OrderNo, r.OrderType, r.Type, r.HKAmount, r.FYAmount, r.PreAmt As YFAmount, '
     'r.PayAmt As FKAmount, r.AdjustAmount, sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, '
     'r.OrderDate, r.OrderType, r.OrderNo Rows Between Unbounded Preceding And Current Row) As EnAmount From (Select'
     ' s.PartnerNo, s.SupplierCode, s.SupplierName, 0 As OrderByFlag, s.BeginDate::timestamp As OrderDate, '
     'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应付''::varchar(30) As Type, 0::numeric As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
     's.PreAmount + coalesce((Select sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)) From'
     ' (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''采购退货出库单'' Else '
     '''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKJHCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case When ExpenseType = ''对方垫付'''
     ' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From JHExpense Where coalesce(CheckFlag, 0) ='
     ' 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case '
     'PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then '
     '''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay Where coalesce(CheckFlag, 0) = 1) mv Where'
     ' mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.BeginDate), 0) As Movement From (Select x.SupplierNo As '
     'PartnerNo, x.SupplierCode, x.SupplierName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From '
     '(Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:SupplierCode as '
     'text) As Code, cast(:SupplierName as text) As Name) p Cross Join JBSupplier x Where (coalesce(p.Code, '''') = '
     ''''' Or x.SupplierCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)) s Union All '
     'Select s.PartnerNo, s.SupplierCode, s.SupplierName, 1, mv.OrderDate, mv.OrderNo, mv.OrderType, mv.Type, '
     'mv.HKAmount, mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, (mv.HKAmount + mv.FYAmount - mv.PreAmt - '
     'mv.PayAmt - mv.AdjustAmount) From (Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, '
     'coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As '
     'BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:SupplierCode as text) As Code, cast(:SupplierName as '
     'text) As Name) p Cross Join JBSupplier x Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) And '
     '(coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)) s Join (Select h.SupplierNo As PartnerNo, '
     'h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case '
     'When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End'
     ' * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, '
     '0::numeric As AdjustAmount From CKJHCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, '
     'OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else '
     '-coalesce(Amount, 0) End, 0, 0, 0 From JHExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In '
     '(''对方垫付'', ''我方垫付'') Union All Select SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then '
     '''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case '
     'When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) '
     'End, coalesce(TAdjustAmount, 0) From JHPay Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo '
     'And mv.OrderDate >= s.BeginDate And mv.OrderDate < s.EndNext) r Where r.OrderByFlag = 1 Or r.Movement <> 0 Or '
     'Exists (Select 1 From (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 '
     'Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' '
     'End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As'
     ' FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKJHCheck h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case '
     'When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From JHExpense '
     'Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select SupplierNo, '
     'OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When'
     ' 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, '
     'Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay Where '
     'coalesce(CheckFlag, 0) = 1) mv Where mv.PartnerNo = r.PartnerNo And mv.OrderDate >= (Select cast(:BeginDate as'
     ' date)) And mv.OrderDate < (Select cast(:EndDate as date) + 1))) a Where %s', 1),
    ('SQLQryRecTotal', '应收款汇总表', '报表',
     'Select * From (Select s.PartnerNo As ClientNo, s.ClientCode, s.ClientName, s.PreAmount + coalesce(sum(Case '
     'When mv.OrderDate < s.BeginDate Then (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount) '
     'End), 0) As BeAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.HKAmount End), 0) As '
     'HKAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.FYAmount End), 0) As FYAmount, '
     'coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PreAmt End), 0) As YSAmount, coalesce(sum(Case When'
     ' mv.OrderDate >= s.BeginDate Then mv.PayAmt End), 0) As SKAmount, coalesce(sum(Case When mv.OrderDate >= '
     's.BeginDate Then mv.AdjustAmount End), 0) As AdjustAmount, s.PreAmount + coalesce(sum((mv.HKAmount + '
     'mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)), 0) As EnAmount From (Select x.ClientNo As PartnerNo, '
     'x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select '
     'cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:ClientCode as text) As '
     'Code, cast(:ClientName as text) As Name) p Cross Join JBClient x Where (coalesce(p.Code, '''') = '''' Or '
     'x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)) s Left Join (Select '
     'h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'''
     ' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext Group By s.PartnerNo, s.ClientCode, s.ClientName, '
     's.PreAmount Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a Where %s', 1),
    ('SQLQryRecDetail', '应收款明细表', '报表',
     'Select * From (Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' '
     '|| coalesce(r.OrderNo, '''') As RowKey, r.PartnerNo As ClientNo, r.ClientCode, r.ClientName, r.OrderByFlag, '
     'r.OrderDate, r.OrderNo, r.OrderType, r.Type, r.HKAmount, r.FYAmount, r.PreAmt As YSAmount, r.PayAmt As '
     'SKAmount, r.AdjustAmount, sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, r.OrderDate, '
     'r.OrderType, r.OrderNo Rows Between Unbounded Preceding And Current Row) As EndAmount From (Select '
     's.PartnerNo, s.ClientCode, s.ClientName, 0 As OrderByFlag, s.BeginDate::timestamp As OrderDate, '
     'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应收''::varchar(30) As Type, 0::numeric As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
     's.PreAmount + coalesce((Select sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)) From'
     ' (Select h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else '
     '''销售发货出库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'Where mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.BeginDate), 0) As Movement From (Select x.ClientNo As '
     'PartnerNo, x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From '
     '(Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:ClientCode as '
     'text) As Code, cast(:ClientName as text) As Name) p Cross Join JBClient x Where (coalesce(p.Code, '''') = '''''
     ' Or x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)) s Union All Select '
     's.PartnerNo, s.ClientCode, s.ClientName, 1, mv.OrderDate, mv.OrderNo, mv.OrderType, mv.Type, mv.HKAmount, '
     'mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - '
     'mv.AdjustAmount) From (Select x.ClientNo As PartnerNo, x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As'
     ' PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) '
     '+ 1 As EndNext, cast(:ClientCode as text) As Code, cast(:ClientName as text) As Name) p Cross Join JBClient x '
     'Where (coalesce(p.Code, '''') = '''' Or x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or '
     'x.ClientName = p.Name)) s Join (Select h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When '
     'h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then '
     '''销售退回'' Else ''销售出货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From '
     'CKXSCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', '
     'ExpenseType, 0, Case When ExpenseType = ''我方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0,'
     ' 0 From XSExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select '
     'ClientNo, OrderDate, OrderNo, ''销售收款单'', Case PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then '
     '''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then ''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0)'
     ' Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From '
     'XSReceive Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate >= s.BeginDate '
     'And mv.OrderDate < s.EndNext) r Where r.OrderByFlag = 1 Or r.Movement <> 0 Or Exists (Select 1 From (Select '
     'h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'''
     ' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'Where mv.PartnerNo = r.PartnerNo And mv.OrderDate >= (Select cast(:BeginDate as date)) And mv.OrderDate < '
     '(Select cast(:EndDate as date) + 1))) a Where %s', 1)
on conflict do nothing
GO
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryPayTotal',
     'Select * From (Select s.PartnerNo As SupplierNo, s.SupplierCode, s.SupplierName, s.PreAmount + '
     'coalesce(sum(Case When mv.OrderDate < s.BeginDate Then (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - '
     'mv.AdjustAmount) End), 0) As BeAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.HKAmount '
     'End), 0) As HKAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.FYAmount End), 0) As '
     'FYAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PreAmt End), 0) As YFAmount, '
     'coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PayAmt End), 0) As FKAmount, coalesce(sum(Case When'
     ' mv.OrderDate >= s.BeginDate Then mv.AdjustAmount End), 0) As AdjustAmount, s.PreAmount + '
     'coalesce(sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)), 0) As EnAmount From '
     '(Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, coalesce(x.PreAmount, 0) As PreAmount, '
     'p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As '
     'EndNext, cast(:SupplierCode as text) As Code, cast(:SupplierName as text) As Name) p Cross Join JBSupplier x '
     'Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) And (coalesce(p.Name, '''') = '''' Or '
     'x.SupplierName = p.Name)) s Left Join (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When '
     'h.InOutTypeNo = 2 Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then '
     '''进货退回'' Else ''进货收货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From '
     'CKJHCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', '
     'ExpenseType, 0, Case When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0,'
     ' 0 From JHExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select '
     'SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then '
     '''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0)'
     ' Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay '
     'Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext Group By '
     's.PartnerNo, s.SupplierCode, s.SupplierName, s.PreAmount Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a '
     'Where %s'),
    ('SQLQryPayDetail',
     'Select * From (Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' '
     '|| coalesce(r.OrderNo, '''') As RowKey, r.PartnerNo As SupplierNo, r.SupplierCode, r.SupplierName, '
     'r.OrderByFlag, r.OrderDate, r.OrderNo, r.OrderType, r.Type, r.HKAmount, r.FYAmount, r.PreAmt As YFAmount, '
     'r.PayAmt As FKAmount, r.AdjustAmount, sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, '
     'r.OrderDate, r.OrderType, r.OrderNo Rows Between Unbounded Preceding And Current Row) As EnAmount From (Select'
     ' s.PartnerNo, s.SupplierCode, s.SupplierName, 0 As OrderByFlag, s.BeginDate::timestamp As OrderDate, '
     'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应付''::varchar(30) As Type, 0::numeric As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
     's.PreAmount + coalesce((Select sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)) From'
     ' (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''采购退货出库单'' Else '
     '''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKJHCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case When ExpenseType = ''对方垫付'''
     ' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From JHExpense Where coalesce(CheckFlag, 0) ='
     ' 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case '
     'PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then '
     '''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay Where coalesce(CheckFlag, 0) = 1) mv Where'
     ' mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.BeginDate), 0) As Movement From (Select x.SupplierNo As '
     'PartnerNo, x.SupplierCode, x.SupplierName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From '
     '(Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:SupplierCode as '
     'text) As Code, cast(:SupplierName as text) As Name) p Cross Join JBSupplier x Where (coalesce(p.Code, '''') = '
     ''''' Or x.SupplierCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)) s Union All '
     'Select s.PartnerNo, s.SupplierCode, s.SupplierName, 1, mv.OrderDate, mv.OrderNo, mv.OrderType, mv.Type, '
     'mv.HKAmount, mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, (mv.HKAmount + mv.FYAmount - mv.PreAmt - '
     'mv.PayAmt - mv.AdjustAmount) From (Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, '
     'coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As '
     'BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:SupplierCode as text) As Code, cast(:SupplierName as '
     'text) As Name) p Cross Join JBSupplier x Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) And '
     '(coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)) s Join (Select h.SupplierNo As PartnerNo, '
     'h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case '
     'When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End'
     ' * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, '
     '0::numeric As AdjustAmount From CKJHCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, '
     'OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else '
     '-coalesce(Amount, 0) End, 0, 0, 0 From JHExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In '
     '(''对方垫付'', ''我方垫付'') Union All Select SupplierNo, OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then '
     '''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case '
     'When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) '
     'End, coalesce(TAdjustAmount, 0) From JHPay Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo '
     'And mv.OrderDate >= s.BeginDate And mv.OrderDate < s.EndNext) r Where r.OrderByFlag = 1 Or r.Movement <> 0 Or '
     'Exists (Select 1 From (Select h.SupplierNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 '
     'Then ''采购退货出库单'' Else ''采购收货入库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''进货退回'' Else ''进货收货'' '
     'End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As'
     ' FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKJHCheck h Where '
     'coalesce(h.CheckFlag, 0) = 1 Union All Select SupplierNo, OrderDate, OrderNo, ''采购费用单'', ExpenseType, 0, Case '
     'When ExpenseType = ''对方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From JHExpense '
     'Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select SupplierNo, '
     'OrderDate, OrderNo, ''采购付款单'', Case PayType When 1 Then ''应付款'' When 2 Then ''预付款'' When 3 Then ''预付冲应付'' When'
     ' 4 Then ''应付转预付'' When 5 Then ''直接付款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, '
     'Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From JHPay Where '
     'coalesce(CheckFlag, 0) = 1) mv Where mv.PartnerNo = r.PartnerNo And mv.OrderDate >= (Select cast(:BeginDate as'
     ' date)) And mv.OrderDate < (Select cast(:EndDate as date) + 1))) a Where %s'),
    ('SQLQryRecTotal',
     'Select * From (Select s.PartnerNo As ClientNo, s.ClientCode, s.ClientName, s.PreAmount + coalesce(sum(Case '
     'When mv.OrderDate < s.BeginDate Then (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount) '
     'End), 0) As BeAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.HKAmount End), 0) As '
     'HKAmount, coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.FYAmount End), 0) As FYAmount, '
     'coalesce(sum(Case When mv.OrderDate >= s.BeginDate Then mv.PreAmt End), 0) As YSAmount, coalesce(sum(Case When'
     ' mv.OrderDate >= s.BeginDate Then mv.PayAmt End), 0) As SKAmount, coalesce(sum(Case When mv.OrderDate >= '
     's.BeginDate Then mv.AdjustAmount End), 0) As AdjustAmount, s.PreAmount + coalesce(sum((mv.HKAmount + '
     'mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)), 0) As EnAmount From (Select x.ClientNo As PartnerNo, '
     'x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select '
     'cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:ClientCode as text) As '
     'Code, cast(:ClientName as text) As Name) p Cross Join JBClient x Where (coalesce(p.Code, '''') = '''' Or '
     'x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)) s Left Join (Select '
     'h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'''
     ' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext Group By s.PartnerNo, s.ClientCode, s.ClientName, '
     's.PreAmount Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a Where %s'),
    ('SQLQryRecDetail',
     'Select * From (Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' '
     '|| coalesce(r.OrderNo, '''') As RowKey, r.PartnerNo As ClientNo, r.ClientCode, r.ClientName, r.OrderByFlag, '
     'r.OrderDate, r.OrderNo, r.OrderType, r.Type, r.HKAmount, r.FYAmount, r.PreAmt As YSAmount, r.PayAmt As '
     'SKAmount, r.AdjustAmount, sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, r.OrderDate, '
     'r.OrderType, r.OrderNo Rows Between Unbounded Preceding And Current Row) As EndAmount From (Select '
     's.PartnerNo, s.ClientCode, s.ClientName, 0 As OrderByFlag, s.BeginDate::timestamp As OrderDate, '
     'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应收''::varchar(30) As Type, 0::numeric As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
     's.PreAmount + coalesce((Select sum((mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - mv.AdjustAmount)) From'
     ' (Select h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else '
     '''销售发货出库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'Where mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.BeginDate), 0) As Movement From (Select x.ClientNo As '
     'PartnerNo, x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From '
     '(Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:ClientCode as '
     'text) As Code, cast(:ClientName as text) As Name) p Cross Join JBClient x Where (coalesce(p.Code, '''') = '''''
     ' Or x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)) s Union All Select '
     's.PartnerNo, s.ClientCode, s.ClientName, 1, mv.OrderDate, mv.OrderNo, mv.OrderType, mv.Type, mv.HKAmount, '
     'mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, (mv.HKAmount + mv.FYAmount - mv.PreAmt - mv.PayAmt - '
     'mv.AdjustAmount) From (Select x.ClientNo As PartnerNo, x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As'
     ' PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) '
     '+ 1 As EndNext, cast(:ClientCode as text) As Code, cast(:ClientName as text) As Name) p Cross Join JBClient x '
     'Where (coalesce(p.Code, '''') = '''' Or x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or '
     'x.ClientName = p.Name)) s Join (Select h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When '
     'h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'' End As OrderType, Case When h.InOutTypeNo = 2 Then '
     '''销售退回'' Else ''销售出货'' End As Type, Case When h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As '
     'HKAmount, 0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From '
     'CKXSCheck h Where coalesce(h.CheckFlag, 0) = 1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', '
     'ExpenseType, 0, Case When ExpenseType = ''我方垫付'' Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0,'
     ' 0 From XSExpense Where coalesce(CheckFlag, 0) = 1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select '
     'ClientNo, OrderDate, OrderNo, ''销售收款单'', Case PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then '
     '''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then ''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0)'
     ' Else 0 End, Case When PayType = 2 Then 0 Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From '
     'XSReceive Where coalesce(CheckFlag, 0) = 1) mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate >= s.BeginDate '
     'And mv.OrderDate < s.EndNext) r Where r.OrderByFlag = 1 Or r.Movement <> 0 Or Exists (Select 1 From (Select '
     'h.ClientNo As PartnerNo, h.OrderDate, h.OrderNo, Case When h.InOutTypeNo = 2 Then ''销售退货入库单'' Else ''销售发货出库单'''
     ' End As OrderType, Case When h.InOutTypeNo = 2 Then ''销售退回'' Else ''销售出货'' End As Type, Case When '
     'h.InOutTypeNo = 2 Then -1 Else 1 End * coalesce(h.Amount, 0) As HKAmount, 0::numeric As FYAmount, 0::numeric '
     'As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount From CKXSCheck h Where coalesce(h.CheckFlag, 0) = '
     '1 Union All Select ClientNo, OrderDate, OrderNo, ''销售费用单'', ExpenseType, 0, Case When ExpenseType = ''我方垫付'' '
     'Then coalesce(Amount, 0) Else -coalesce(Amount, 0) End, 0, 0, 0 From XSExpense Where coalesce(CheckFlag, 0) = '
     '1 And ExpenseType In (''对方垫付'', ''我方垫付'') Union All Select ClientNo, OrderDate, OrderNo, ''销售收款单'', Case '
     'PayType When 1 Then ''应收款'' When 2 Then ''预收款'' When 3 Then ''预收冲应收'' When 4 Then ''应收转预收'' When 5 Then '
     '''直接收款'' End, 0, 0, Case When PayType = 2 Then coalesce(Amount, 0) Else 0 End, Case When PayType = 2 Then 0 '
     'Else coalesce(Amount, 0) End, coalesce(TAdjustAmount, 0) From XSReceive Where coalesce(CheckFlag, 0) = 1) mv '
     'Where mv.PartnerNo = r.PartnerNo And mv.OrderDate >= (Select cast(:BeginDate as date)) And mv.OrderDate < '
     '(Select cast(:EndDate as date) + 1))) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryPayTotal', 1, 'SupplierCode', '供应商编号', 90, 1, 1),
    ('SQLQryPayTotal', 2, 'SupplierName', '供应商名称', 150, 1, 0),
    ('SQLQryPayTotal', 3, 'BeAmount', '期初应付', 90, 1, 0),
    ('SQLQryPayTotal', 4, 'HKAmount', '本期发生|货款', 90, 1, 0),
    ('SQLQryPayTotal', 5, 'FYAmount', '本期发生|费用', 90, 1, 0),
    ('SQLQryPayTotal', 6, 'YFAmount', '本期发生|预付', 90, 1, 0),
    ('SQLQryPayTotal', 7, 'FKAmount', '本期发生|付款', 90, 1, 0),
    ('SQLQryPayTotal', 8, 'AdjustAmount', '本期发生|调整', 80, 1, 0),
    ('SQLQryPayTotal', 9, 'EnAmount', '期末应付', 90, 1, 0),
    ('SQLQryPayDetail', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryPayDetail', 2, 'SupplierNo', '供应商内码', 80, 0, 0),
    ('SQLQryPayDetail', 3, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLQryPayDetail', 4, 'SupplierName', '供应商名称', 150, 1, 0),
    ('SQLQryPayDetail', 5, 'OrderByFlag', '排序', 40, 0, 0),
    ('SQLQryPayDetail', 6, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryPayDetail', 7, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryPayDetail', 8, 'OrderType', '单据类型', 110, 0, 0),
    ('SQLQryPayDetail', 9, 'Type', '类型', 110, 1, 0),
    ('SQLQryPayDetail', 10, 'HKAmount', '发生额|货款', 90, 1, 0),
    ('SQLQryPayDetail', 11, 'FYAmount', '发生额|费用', 90, 1, 0),
    ('SQLQryPayDetail', 12, 'YFAmount', '发生额|预付', 90, 1, 0),
    ('SQLQryPayDetail', 13, 'FKAmount', '发生额|付款', 90, 1, 0),
    ('SQLQryPayDetail', 14, 'AdjustAmount', '发生额|调整', 80, 1, 0),
    ('SQLQryPayDetail', 15, 'EnAmount', '应付余额', 100, 1, 0),
    ('SQLQryRecTotal', 1, 'ClientCode', '客户编号', 90, 1, 1),
    ('SQLQryRecTotal', 2, 'ClientName', '客户名称', 150, 1, 0),
    ('SQLQryRecTotal', 3, 'BeAmount', '期初应收', 90, 1, 0),
    ('SQLQryRecTotal', 4, 'HKAmount', '本期发生|货款', 90, 1, 0),
    ('SQLQryRecTotal', 5, 'FYAmount', '本期发生|费用', 90, 1, 0),
    ('SQLQryRecTotal', 6, 'YSAmount', '本期发生|预收', 90, 1, 0),
    ('SQLQryRecTotal', 7, 'SKAmount', '本期发生|收款', 90, 1, 0),
    ('SQLQryRecTotal', 8, 'AdjustAmount', '本期发生|调整', 80, 1, 0),
    ('SQLQryRecTotal', 9, 'EnAmount', '期末应收', 90, 1, 0),
    ('SQLQryRecDetail', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryRecDetail', 2, 'ClientNo', '客户内码', 80, 0, 0),
    ('SQLQryRecDetail', 3, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLQryRecDetail', 4, 'ClientName', '客户名称', 150, 1, 0),
    ('SQLQryRecDetail', 5, 'OrderByFlag', '排序', 40, 0, 0),
    ('SQLQryRecDetail', 6, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryRecDetail', 7, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryRecDetail', 8, 'OrderType', '单据类型', 110, 0, 0),
    ('SQLQryRecDetail', 9, 'Type', '类型', 110, 1, 0),
    ('SQLQryRecDetail', 10, 'HKAmount', '发生额|货款', 90, 1, 0),
    ('SQLQryRecDetail', 11, 'FYAmount', '发生额|费用', 90, 1, 0),
    ('SQLQryRecDetail', 12, 'YSAmount', '发生额|预收', 90, 1, 0),
    ('SQLQryRecDetail', 13, 'SKAmount', '发生额|收款', 90, 1, 0),
    ('SQLQryRecDetail', 14, 'AdjustAmount', '发生额|调整', 80, 1, 0),
    ('SQLQryRecDetail', 15, 'EndAmount', '应收余额', 100, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
