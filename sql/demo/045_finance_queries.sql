-- Finance documents of the month the set is made (audited when the set is built, as
-- those of 040_analysis.sql), so the finance queries have rows to show and to open: an other expense and an other income with their items, a
-- transfer from cash to the bank, and a delivery the mobile client wrote. Customers get
-- a source, kind, industry and status for the customer charts.
insert into CWExpense (OrderNo, OrderDate, Operator, RePayType, DepartmentNo, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-QTFY-0101', date_trunc('month', localtimestamp) + interval '9 day', '系统管理员', '0000000001', '1001000001', 30, '', 0, 0)
on conflict do nothing
GO
insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount, Memo) values ('YS-QTFY-0101', 1, '1001000002', 30, '')
on conflict do nothing
GO
insert into CWInCome (OrderNo, OrderDate, Operator, RePayType, DepartmentNo, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-QTSR-0101', date_trunc('month', localtimestamp) + interval '10 day', '系统管理员', '0000000001', '1001000001', 50, '', 0, 0)
on conflict do nothing
GO
insert into CWInComeDetail (OrderNo, SerialNo, ExpenseNo, Amount, Memo) values ('YS-QTSR-0101', 1, '1001000003', 50, '')
on conflict do nothing
GO
insert into CWBank (OrderNo, OrderDate, Operator, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-YHCQ-0101', date_trunc('month', localtimestamp) + interval '11 day', '系统管理员', 20, '', 0, 0)
on conflict do nothing
GO
insert into CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount, Memo) values
    ('YS-YHCQ-0101', 1, '0000000001', '0000000002', 20, '')
on conflict do nothing
GO
insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, EmployeeNo, InOutTypeNo, Amount, CKAmount, Memo, CheckFlag,
                       RedFlag) values
    ('YS-XSCK-0102', date_trunc('month', localtimestamp) + interval '12 day', '手机端用户', '1001000002', '1001000001', '1001000001', 1,
     22.60, 12, '', 0, 0)
on conflict do nothing
GO
insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount,
                             TaxRate, TaxAmount, Amount, CKPrice, CKAmount) values
    ('YS-XSCK-0102', 1, '1001000001', '1001000001', 10, '瓶', 1, 10, 2, 20, 13, 2.60, 22.60, 1.2, 12)
on conflict do nothing
GO
insert into KHBSourece (KHSoureceNo, KHSoureceName) values ('1001000001', '老客户介绍'), ('1001000002', '展会')
on conflict do nothing
GO
insert into KHBClientKind (ClientKindNo, ClientKindName) values ('1001000001', '零售'), ('1001000002', '批发')
on conflict do nothing
GO
insert into KHBIndustry (IndustryNo, IndustryName) values ('1001000001', '商超'), ('1001000002', '餐饮')
on conflict do nothing
GO
insert into KHBStatus (KHStatusNo, KHStatusNAme) values ('1001000001', '合作中'), ('1001000002', '洽谈中')
on conflict do nothing
GO
update JBClient set KHSoureceNo = case when ClientNo in ('1001000001', '1001000002', '1001000003') then '1001000001' else '1001000002' end,
                    ClientKindNo = case when ClientNo in ('1001000002', '1001000004') then '1001000001' else '1001000002' end,
                    IndustryNo = '1001000001', KHStatusNo = case when ClientNo = '1001000006' then '1001000002' else '1001000001' end
 where KHSoureceNo is null
GO
