-- Documents for the analysis queries, dated in the month the set is made: goods received
-- and delivered (with tax, so the gross margin has a net amount beside it), a transfer,
-- a loss, a payment, a receipt and an expense advanced for a client, and the opening
-- stock of the month before, so the movement summary has a beginning. They are written
-- unaudited and audited by the engine when the set is built (the list DemoPostings of
-- the last demonstration script): the set's stock, cost, balances and accounts are
-- what they posted.
insert into CKInitStore (OrderNo, OrderDate, Operator, StoreNo, Memo, Amount, CKAmount, CheckFlag, RedFlag) values
    ('YS-QC-0101', date_trunc('month', localtimestamp) - interval '1 month', '系统管理员', '1001000001', '', 0, 2739.60, 0, 0)
on conflict do nothing
GO
insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, CKPrice, CKAmount) values
    ('YS-QC-0101', 1, '1001000001', '1001000001', 300, '瓶', 1, 300, 1.2, 360),
    ('YS-QC-0101', 2, '1001000001', '1001000002', 48, '瓶', 1, 48, 1.2, 57.60),
    ('YS-QC-0101', 3, '1001000002', '1001000001', 300, '瓶', 1, 300, 1.6, 480),
    ('YS-QC-0101', 4, '1001000003', '1001000001', 120, '袋', 1, 120, 3.5, 420),
    ('YS-QC-0101', 5, '1001000003', '1001000002', 20, '袋', 1, 20, 3.5, 70),
    ('YS-QC-0101', 6, '1001000004', '1001000001', 60, '袋', 1, 60, 8, 480),
    ('YS-QC-0101', 7, '1001000005', '1001000001', 200, '支', 1, 200, 4.2, 840),
    ('YS-QC-0101', 8, '1001000002', '1001000002', 20, '瓶', 1, 20, 1.6, 32)
on conflict do nothing
GO
insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, EmployeeNo, InOutTypeNo, Amount, CKAmount, Memo, CheckFlag,
                       RedFlag) values
    ('YS-CGRK-0101', date_trunc('month', localtimestamp) + interval '3 day', '系统管理员', '1001000001', '1001000001', '1001000001', 1,
     271.20, 240, '', 0, 0)
on conflict do nothing
GO
insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, BuyAmount,
                             TaxRate, TaxAmount, Amount, CKPrice, CKAmount) values
    ('YS-CGRK-0101', 1, '1001000001', '1001000001', 200, '瓶', 1, 200, 1.2, 240, 13, 31.20, 271.20, 1.2, 240)
on conflict do nothing
GO
insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, EmployeeNo, InOutTypeNo, Amount, CKAmount, Memo, CheckFlag,
                       RedFlag) values
    ('YS-XSCK-0101', date_trunc('month', localtimestamp) + interval '4 day', '系统管理员', '1001000001', '1001000001', '1001000001', 1,
     135.60, 72, '', 0, 0)
on conflict do nothing
GO
insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount,
                             TaxRate, TaxAmount, Amount, CKPrice, CKAmount) values
    ('YS-XSCK-0101', 1, '1001000001', '1001000001', 60, '瓶', 1, 60, 2, 120, 13, 15.60, 135.60, 1.2, 72)
on conflict do nothing
GO
insert into CKMove (OrderNo, OrderDate, Operator, OutStoreNo, InStoreNo, Memo, Amount, CKAmount, CheckFlag, RedFlag) values
    ('YS-DB-0101', date_trunc('month', localtimestamp) + interval '5 day', '系统管理员', '1001000001', '1001000002', '', 36, 36, 0, 0)
on conflict do nothing
GO
insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, CKAmount) values
    ('YS-DB-0101', 1, '1001000001', 30, '瓶', 1, 30, 1.2, 36, 1.2, 36)
on conflict do nothing
GO
insert into CKLose (OrderNo, OrderDate, Operator, StoreNo, Memo, CKAmount, CheckFlag, RedFlag) values
    ('YS-BS-0101', date_trunc('month', localtimestamp) + interval '6 day', '系统管理员', '1001000001', '破损', 2.4, 0, 0)
on conflict do nothing
GO
insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, CKAmount) values
    ('YS-BS-0101', 1, '1001000001', 2, '瓶', 1, 2, 1.2, 2.4, 1.2, 2.4)
on conflict do nothing
GO
insert into JHPay (OrderNo, OrderDate, Operator, SupplierNo, PayType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-JHFK-0101', date_trunc('month', localtimestamp) + interval '7 day', '系统管理员', '1001000001', 1, '0000000002', 200, '', 0, 0)
on conflict do nothing
GO
insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo) values
    ('YS-JHFK-0101', 1, 'YS-CGRK-0101', 1, 200, 0, 200, '')
on conflict do nothing
GO
insert into XSReceive (OrderNo, OrderDate, Operator, ClientNo, PayType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-XSSK-0101', date_trunc('month', localtimestamp) + interval '8 day', '系统管理员', '1001000001', 1, '0000000002', 100, '', 0, 0)
on conflict do nothing
GO
insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo) values
    ('YS-XSSK-0101', 1, 'YS-XSCK-0101', 1, 100, 0, 100, '')
on conflict do nothing
GO
insert into XSExpense (OrderNo, OrderDate, Operator, ClientNo, ExpenseType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-XSFY-0101', date_trunc('month', localtimestamp) + interval '8 day', '系统管理员', '1001000001', '我方垫付', '0000000001', 15, '',
     0, 0)
on conflict do nothing
GO
