-- The movements of the payables and of the receivables, each said once: every audited
-- document that moves what we owe a supplier (goods received, returns negative; expenses
-- the supplier advanced, less those we advanced; advances; payments; adjustments) or what
-- a client owes us (goods delivered, returns negative; expenses we advanced, less those
-- the client advanced; advances; receipts; adjustments), with the amount it moves the
-- balance by (Movement). The summaries and details of both sides read them from here, so
-- a document kind added to a view shows in every window of its side.
--
-- The balance is what is owed less the advance held, and a payment (receipt) moves it as
-- its audit moves the partner: against the balance (1, 3) its amount includes what was
-- adjusted, so the money paid is the amount less the adjustment and each counts once; an
-- advance paid (2) or made from the balance (4) is an advance, one set against the
-- balance (3) a negative advance, and the balance turned into an advance (4) a negative
-- payment: setting off the advance and turning the balance move nothing.
create or replace view V_QryPayMoves as
select m.PartnerNo, m.OrderDate, m.OrderNo, m.OrderType, m.Type, m.HKAmount, m.FYAmount, m.PreAmt, m.PayAmt,
       m.AdjustAmount, m.HKAmount + m.FYAmount - m.PreAmt - m.PayAmt - m.AdjustAmount as Movement
  from (select h.SupplierNo as PartnerNo, h.OrderDate, h.OrderNo,
               case when h.InOutTypeNo = 2 then '采购退货出库单' else '采购收货入库单' end as OrderType,
               case when h.InOutTypeNo = 2 then '进货退回' else '进货收货' end as Type,
               case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(h.Amount, 0) as HKAmount,
               0::numeric as FYAmount, 0::numeric as PreAmt, 0::numeric as PayAmt, 0::numeric as AdjustAmount
          from CKJHCheck h
         where coalesce(h.CheckFlag, 0) = 1
        union all
        select SupplierNo, OrderDate, OrderNo, '采购费用单', ExpenseType, 0,
               case when ExpenseType = '对方垫付' then coalesce(Amount, 0) else -coalesce(Amount, 0) end, 0, 0, 0
          from JHExpense
         where coalesce(CheckFlag, 0) = 1 and ExpenseType in ('对方垫付', '我方垫付')
        union all
        select SupplierNo, OrderDate, OrderNo, '采购付款单',
               case PayType when 1 then '应付款' when 2 then '预付款' when 3 then '预付冲应付' when 4 then '应付转预付'
                            when 5 then '直接付款' end,
               0, 0, case when PayType in (2, 4) then coalesce(Amount, 0) when PayType = 3 then -coalesce(Amount, 0) else 0 end,
               case when PayType in (1, 3) then coalesce(Amount, 0) - coalesce(TAdjustAmount, 0)
                    when PayType = 5 then coalesce(Amount, 0) when PayType = 4 then -coalesce(Amount, 0) else 0 end,
               case when PayType in (1, 3) then coalesce(TAdjustAmount, 0) else 0 end
          from JHPay
         where coalesce(CheckFlag, 0) = 1) m
GO
create or replace view V_QryRecMoves as
select m.PartnerNo, m.OrderDate, m.OrderNo, m.OrderType, m.Type, m.HKAmount, m.FYAmount, m.PreAmt, m.PayAmt,
       m.AdjustAmount, m.HKAmount + m.FYAmount - m.PreAmt - m.PayAmt - m.AdjustAmount as Movement
  from (select h.ClientNo as PartnerNo, h.OrderDate, h.OrderNo,
               case when h.InOutTypeNo = 2 then '销售退货入库单' else '销售发货出库单' end as OrderType,
               case when h.InOutTypeNo = 2 then '销售退回' else '销售出货' end as Type,
               case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(h.Amount, 0) as HKAmount,
               0::numeric as FYAmount, 0::numeric as PreAmt, 0::numeric as PayAmt, 0::numeric as AdjustAmount
          from CKXSCheck h
         where coalesce(h.CheckFlag, 0) = 1
        union all
        select ClientNo, OrderDate, OrderNo, '销售费用单', ExpenseType, 0,
               case when ExpenseType = '我方垫付' then coalesce(Amount, 0) else -coalesce(Amount, 0) end, 0, 0, 0
          from XSExpense
         where coalesce(CheckFlag, 0) = 1 and ExpenseType in ('对方垫付', '我方垫付')
        union all
        select ClientNo, OrderDate, OrderNo, '销售收款单',
               case PayType when 1 then '应收款' when 2 then '预收款' when 3 then '预收冲应收' when 4 then '应收转预收'
                            when 5 then '直接收款' end,
               0, 0, case when PayType in (2, 4) then coalesce(Amount, 0) when PayType = 3 then -coalesce(Amount, 0) else 0 end,
               case when PayType in (1, 3) then coalesce(Amount, 0) - coalesce(TAdjustAmount, 0)
                    when PayType = 5 then coalesce(Amount, 0) when PayType = 4 then -coalesce(Amount, 0) else 0 end,
               case when PayType in (1, 3) then coalesce(TAdjustAmount, 0) else 0 end
          from XSReceive
         where coalesce(CheckFlag, 0) = 1) m
GO
-- Each template is written once: inserted where the set lacks it, else replaced only
-- where the set still holds the text an earlier script shipped (told by its md5), so a
-- template the firm edited is kept.
--
-- A summary: the partners asked for (s), each with its movements up to the end of the
-- period; the opening balance is its own opening amount and what moved before the period.
insert into XTSqlData as d (DataNo, Name, DataType, DataSql, ClientUseFlag) values ('SQLQryPayTotal', '应付款汇总表', '报表',
    'Select * From (Select s.PartnerNo As SupplierNo, s.SupplierCode, s.SupplierName, '
    's.PreAmount + coalesce(sum(mv.Movement) Filter (Where mv.OrderDate < s.BeginDate), 0) As BeAmount, '
    'coalesce(sum(mv.HKAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As HKAmount, '
    'coalesce(sum(mv.FYAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As FYAmount, '
    'coalesce(sum(mv.PreAmt) Filter (Where mv.OrderDate >= s.BeginDate), 0) As YFAmount, '
    'coalesce(sum(mv.PayAmt) Filter (Where mv.OrderDate >= s.BeginDate), 0) As FKAmount, '
    'coalesce(sum(mv.AdjustAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As AdjustAmount, '
    's.PreAmount + coalesce(sum(mv.Movement), 0) As EnAmount '
    'From (Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, coalesce(x.PreAmount, 0) As PreAmount, '
    'p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, '
    'cast(:SupplierCode as text) As Code, cast(:SupplierName as text) As Name) p Cross Join JBSupplier x '
    'Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)) s '
    'Left Join V_QryPayMoves mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext '
    'Group By s.PartnerNo, s.SupplierCode, s.SupplierName, s.PreAmount '
    'Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a Where %s', 1)
on conflict (DataNo) do update set DataSql = excluded.DataSql
 where md5(d.DataSql) in ('f65ceddc2674b69a73dd6c69946acb28')
GO
insert into XTSqlData as d (DataNo, Name, DataType, DataSql, ClientUseFlag) values ('SQLQryRecTotal', '应收款汇总表', '报表',
    'Select * From (Select s.PartnerNo As ClientNo, s.ClientCode, s.ClientName, '
    's.PreAmount + coalesce(sum(mv.Movement) Filter (Where mv.OrderDate < s.BeginDate), 0) As BeAmount, '
    'coalesce(sum(mv.HKAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As HKAmount, '
    'coalesce(sum(mv.FYAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As FYAmount, '
    'coalesce(sum(mv.PreAmt) Filter (Where mv.OrderDate >= s.BeginDate), 0) As YSAmount, '
    'coalesce(sum(mv.PayAmt) Filter (Where mv.OrderDate >= s.BeginDate), 0) As SKAmount, '
    'coalesce(sum(mv.AdjustAmount) Filter (Where mv.OrderDate >= s.BeginDate), 0) As AdjustAmount, '
    's.PreAmount + coalesce(sum(mv.Movement), 0) As EnAmount '
    'From (Select x.ClientNo As PartnerNo, x.ClientCode, x.ClientName, coalesce(x.PreAmount, 0) As PreAmount, '
    'p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, '
    'cast(:ClientCode as text) As Code, cast(:ClientName as text) As Name) p Cross Join JBClient x '
    'Where (coalesce(p.Code, '''') = '''' Or x.ClientCode = p.Code) And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)) s '
    'Left Join V_QryRecMoves mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext '
    'Group By s.PartnerNo, s.ClientCode, s.ClientName, s.PreAmount '
    'Having s.PreAmount <> 0 Or count(mv.OrderNo) > 0) a Where %s', 1)
on conflict (DataNo) do update set DataSql = excluded.DataSql
 where md5(d.DataSql) in ('f83519a85a6de6ce5605f251e065839c')
GO
-- A detail: the same movements (m), read as each partner's opening row (OrderByFlag 0:
-- its opening amount and what moved before the period; shown where it is not zero or the
-- partner has documents in the period) and its documents of the period, with the running
-- balance per partner.
insert into XTSqlData as d (DataNo, Name, DataType, DataSql, ClientUseFlag) values ('SQLQryPayDetail', '应付款明细表', '报表',
    'Select * From (With s As (Select x.SupplierNo As PartnerNo, x.SupplierCode, x.SupplierName, '
    'coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, '
    'cast(:EndDate as date) + 1 As EndNext, cast(:SupplierCode as text) As Code, cast(:SupplierName as text) As Name) p '
    'Cross Join JBSupplier x Where (coalesce(p.Code, '''') = '''' Or x.SupplierCode = p.Code) '
    'And (coalesce(p.Name, '''') = '''' Or x.SupplierName = p.Name)), '
    'm As (Select s.PartnerNo, s.SupplierCode, s.SupplierName, s.PreAmount, s.BeginDate, mv.OrderDate, mv.OrderNo, '
    'mv.OrderType, mv.Type, mv.HKAmount, mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, mv.Movement '
    'From s Left Join V_QryPayMoves mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext), '
    'r As (Select PartnerNo, SupplierCode, SupplierName, 0 As OrderByFlag, BeginDate::timestamp As OrderDate, '
    'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应付''::varchar(30) As Type, 0::numeric As HKAmount, '
    '0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
    'PreAmount + coalesce(sum(Movement) Filter (Where OrderDate < BeginDate), 0) As Movement '
    'From m Group By PartnerNo, SupplierCode, SupplierName, PreAmount, BeginDate '
    'Having PreAmount + coalesce(sum(Movement) Filter (Where OrderDate < BeginDate), 0) <> 0 '
    'Or count(*) Filter (Where OrderDate >= BeginDate) > 0 '
    'Union All Select PartnerNo, SupplierCode, SupplierName, 1, OrderDate, OrderNo, OrderType, Type, HKAmount, FYAmount, '
    'PreAmt, PayAmt, AdjustAmount, Movement From m Where OrderDate >= BeginDate) '
    'Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' || coalesce(r.OrderNo, '''') As RowKey, '
    'r.PartnerNo As SupplierNo, r.SupplierCode, r.SupplierName, r.OrderByFlag, r.OrderDate, r.OrderNo, r.OrderType, r.Type, '
    'r.HKAmount, r.FYAmount, r.PreAmt As YFAmount, r.PayAmt As FKAmount, r.AdjustAmount, '
    'sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, r.OrderDate, r.OrderType, r.OrderNo '
    'Rows Between Unbounded Preceding And Current Row) As EnAmount From r) a Where %s', 1)
on conflict (DataNo) do update set DataSql = excluded.DataSql
 where md5(d.DataSql) in ('01437ef9c0b19732e11b901eb5e1b91c')
GO
insert into XTSqlData as d (DataNo, Name, DataType, DataSql, ClientUseFlag) values ('SQLQryRecDetail', '应收款明细表', '报表',
    'Select * From (With s As (Select x.ClientNo As PartnerNo, x.ClientCode, x.ClientName, '
    'coalesce(x.PreAmount, 0) As PreAmount, p.BeginDate, p.EndNext From (Select cast(:BeginDate as date) As BeginDate, '
    'cast(:EndDate as date) + 1 As EndNext, cast(:ClientCode as text) As Code, cast(:ClientName as text) As Name) p '
    'Cross Join JBClient x Where (coalesce(p.Code, '''') = '''' Or x.ClientCode = p.Code) '
    'And (coalesce(p.Name, '''') = '''' Or x.ClientName = p.Name)), '
    'm As (Select s.PartnerNo, s.ClientCode, s.ClientName, s.PreAmount, s.BeginDate, mv.OrderDate, mv.OrderNo, '
    'mv.OrderType, mv.Type, mv.HKAmount, mv.FYAmount, mv.PreAmt, mv.PayAmt, mv.AdjustAmount, mv.Movement '
    'From s Left Join V_QryRecMoves mv On mv.PartnerNo = s.PartnerNo And mv.OrderDate < s.EndNext), '
    'r As (Select PartnerNo, ClientCode, ClientName, 0 As OrderByFlag, BeginDate::timestamp As OrderDate, '
    'null::varchar(30) As OrderNo, null::varchar(30) As OrderType, ''期初应收''::varchar(30) As Type, 0::numeric As HKAmount, '
    '0::numeric As FYAmount, 0::numeric As PreAmt, 0::numeric As PayAmt, 0::numeric As AdjustAmount, '
    'PreAmount + coalesce(sum(Movement) Filter (Where OrderDate < BeginDate), 0) As Movement '
    'From m Group By PartnerNo, ClientCode, ClientName, PreAmount, BeginDate '
    'Having PreAmount + coalesce(sum(Movement) Filter (Where OrderDate < BeginDate), 0) <> 0 '
    'Or count(*) Filter (Where OrderDate >= BeginDate) > 0 '
    'Union All Select PartnerNo, ClientCode, ClientName, 1, OrderDate, OrderNo, OrderType, Type, HKAmount, FYAmount, '
    'PreAmt, PayAmt, AdjustAmount, Movement From m Where OrderDate >= BeginDate) '
    'Select r.PartnerNo || ''/'' || r.OrderByFlag || ''/'' || coalesce(r.OrderType, '''') || ''/'' || coalesce(r.OrderNo, '''') As RowKey, '
    'r.PartnerNo As ClientNo, r.ClientCode, r.ClientName, r.OrderByFlag, r.OrderDate, r.OrderNo, r.OrderType, r.Type, '
    'r.HKAmount, r.FYAmount, r.PreAmt As YSAmount, r.PayAmt As SKAmount, r.AdjustAmount, '
    'sum(r.Movement) Over (Partition By r.PartnerNo Order By r.OrderByFlag, r.OrderDate, r.OrderType, r.OrderNo '
    'Rows Between Unbounded Preceding And Current Row) As EndAmount From r) a Where %s', 1)
on conflict (DataNo) do update set DataSql = excluded.DataSql
 where md5(d.DataSql) in ('ecf274d64891e4f9265e673611e0982e')
GO
