-- One document of every kind the document queries read, dated in the month the set is
-- made, so the overview, the summaries, their details and the order completion have
-- rows to show. The orders are audited when the set is built (DemoPostings, the last
-- demonstration script); the goods and money documents here are left unaudited, for a
-- clerk to audit against those orders, so nothing is received or delivered on them yet.
insert into JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, Memo, TaxRate, BuyAmount, TaxAmount, Amount,
                     CheckFlag, CheckMan, CheckDate, RedFlag, FinishFlag) values
    ('YS-JHDD-0001', date_trunc('month', localtimestamp) + interval '2 day', '系统管理员', '1001000001', '1001000001', '',
     0, 960, 0, 960, 0, null, null, 0, 0)
on conflict do nothing
GO
insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, BuyAmount,
                           TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) values
    ('YS-JHDD-0001', 1, '1001000001', '1001000001', 200, '瓶', 1, 200, 1.2, 240, 0, 0, 240, 0, 0),
    ('YS-JHDD-0001', 2, '1001000002', '1001000001', 240, '瓶', 1, 240, 3, 720, 0, 0, 720, 0, 0)
on conflict do nothing
GO
insert into JHReOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, Memo, TaxRate, BuyAmount, TaxAmount, Amount,
                       CheckFlag, RedFlag, FinishFlag) values
    ('YS-JHTH-0001', date_trunc('month', localtimestamp) + interval '4 day', '系统管理员', '1001000001', '1001000001', '破损退回',
     0, 24, 0, 24, 0, 0, 0)
on conflict do nothing
GO
insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, BuyAmount,
                             TaxRate, TaxAmount, Amount, InStoreQty) values
    ('YS-JHTH-0001', 1, '1001000001', '1001000001', 20, '瓶', 1, 20, 1.2, 24, 0, 0, 24, 0)
on conflict do nothing
GO
insert into XSOrder (OrderNo, OrderDate, Operator, ClientNo, StoreNo, Memo, TaxRate, SaleAmount, TaxAmount, Amount,
                     CheckFlag, CheckMan, CheckDate, RedFlag, FinishFlag) values
    ('YS-XSDD-0001', date_trunc('month', localtimestamp) + interval '3 day', '系统管理员', '1001000001', '1001000001', '',
     0, 1100, 0, 1100, 0, null, null, 0, 0)
on conflict do nothing
GO
insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount,
                           TaxRate, TaxAmount, Amount, OutStoreQty, ReturnQty) values
    ('YS-XSDD-0001', 1, '1001000001', '1001000001', 100, '瓶', 1, 100, 2, 200, 0, 0, 200, 0, 0),
    ('YS-XSDD-0001', 2, '1001000003', '1001000001', 90, '包', 1, 90, 10, 900, 0, 0, 900, 0, 0)
on conflict do nothing
GO
insert into XSReOrder (OrderNo, OrderDate, Operator, ClientNo, StoreNo, Memo, TaxRate, SaleAmount, TaxAmount, Amount,
                       CheckFlag, RedFlag, FinishFlag) values
    ('YS-XSTH-0001', date_trunc('month', localtimestamp) + interval '5 day', '系统管理员', '1001000001', '1001000001', '',
     0, 20, 0, 20, 0, 0, 0)
on conflict do nothing
GO
insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount,
                             TaxRate, TaxAmount, Amount, OutStoreQty) values
    ('YS-XSTH-0001', 1, '1001000003', '1001000001', 2, '包', 1, 2, 10, 20, 0, 0, 20, 0)
on conflict do nothing
GO
insert into JHExpense (OrderNo, OrderDate, Operator, SupplierNo, ExpenseType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-JHFY-0001', date_trunc('month', localtimestamp) + interval '2 day', '系统管理员', '1001000001', '我方垫付', '0000000001',
     80, '', 0, 0)
on conflict do nothing
GO
insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount, Memo) values
    ('YS-JHFY-0001', 1, '1001000001', 50, ''), ('YS-JHFY-0001', 2, '1001000002', 30, '')
on conflict do nothing
GO
insert into JHPay (OrderNo, OrderDate, Operator, SupplierNo, PayType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-JHFK-0001', date_trunc('month', localtimestamp) + interval '6 day', '系统管理员', '1001000001', 5, '0000000002',
     500, '', 0, 0)
on conflict do nothing
GO
insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo) values
    ('YS-JHFK-0001', 1, 'YS-JHDD-0001', 1, 500, 0, 500, '')
on conflict do nothing
GO
insert into XSExpense (OrderNo, OrderDate, Operator, ClientNo, ExpenseType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-XSFY-0001', date_trunc('month', localtimestamp) + interval '3 day', '系统管理员', '1001000001', '自营费用', '0000000001',
     40, '', 0, 0)
on conflict do nothing
GO
insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount, Memo) values
    ('YS-XSFY-0001', 1, '1001000001', 40, '')
on conflict do nothing
GO
insert into XSReceive (OrderNo, OrderDate, Operator, ClientNo, PayType, RePayType, Amount, Memo, CheckFlag, RedFlag) values
    ('YS-XSSK-0001', date_trunc('month', localtimestamp) + interval '7 day', '系统管理员', '1001000001', 5, '0000000002',
     300, '', 0, 0)
on conflict do nothing
GO
insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo) values
    ('YS-XSSK-0001', 1, 'YS-XSDD-0001', 1, 300, 0, 300, '')
on conflict do nothing
GO
insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, CheckFlag, RedFlag) values
    ('YS-CGRK-0001', date_trunc('month', localtimestamp) + interval '3 day', '系统管理员', '1001000001', '1001000001', 1,
     240, 240, '', 0, 0)
on conflict do nothing
GO
insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, BuyAmount,
                             TaxRate, TaxAmount, Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values
    ('YS-CGRK-0001', 1, '1001000001', '1001000001', 200, '瓶', 1, 200, 1.2, 240, 0, 0, 240, 1.2, 240, 'YS-JHDD-0001', 1)
on conflict do nothing
GO
insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, CheckFlag, RedFlag) values
    ('YS-XSCK-0001', date_trunc('month', localtimestamp) + interval '4 day', '系统管理员', '1001000001', '1001000001', 1,
     120, 72, '', 0, 0)
on conflict do nothing
GO
insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, SaleAmount,
                             TaxRate, TaxAmount, Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values
    ('YS-XSCK-0001', 1, '1001000001', '1001000001', 60, '瓶', 1, 60, 2, 120, 0, 0, 120, 1.2, 72, 'YS-XSDD-0001', 1)
on conflict do nothing
GO
insert into CKMove (OrderNo, OrderDate, Operator, OutStoreNo, InStoreNo, Memo, Amount, CKAmount, CheckFlag, RedFlag) values
    ('YS-DB-0001', date_trunc('month', localtimestamp) + interval '5 day', '系统管理员', '1001000001', '1001000002', '',
     60, 36, 0, 0)
on conflict do nothing
GO
insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, CKAmount) values
    ('YS-DB-0001', 1, '1001000001', 30, '瓶', 1, 30, 2, 60, 1.2, 36)
on conflict do nothing
GO
insert into CKOtherInOut (OrderNo, OrderDate, Operator, InOutFlag, InOutTypeNo, StoreNo, Memo, Amount, CKAmount, CheckFlag, RedFlag) values
    ('YS-QT-0001', date_trunc('month', localtimestamp) + interval '5 day', '系统管理员', 0, 3, '1001000001', '赠品',
     0, 12, 0, 0)
on conflict do nothing
GO
insert into CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, CKAmount) values
    ('YS-QT-0001', 1, '1001000001', 10, '瓶', 1, 10, 0, 0, 1.2, 12)
on conflict do nothing
GO
insert into CKCombine (OrderNo, OrderDate, Operator, StoreNo, Memo, GoodsNo, Quantity, CKPrice, CKAmount, CheckFlag, RedFlag) values
    ('YS-ZZ-0001', date_trunc('month', localtimestamp) + interval '6 day', '系统管理员', '1001000001', '', '1001000003',
     5, 8, 40, 0, 0)
on conflict do nothing
GO
insert into CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, CKPrice, CKAmount) values
    ('YS-ZZ-0001', 1, '1001000001', 10, '瓶', 1, 10, 1.2, 12), ('YS-ZZ-0001', 2, '1001000002', 10, '瓶', 1, 10, 2.8, 28)
on conflict do nothing
GO
insert into CKDepart (OrderNo, OrderDate, Operator, StoreNo, Memo, GoodsNo, Quantity, CKPrice, CKAmount, CheckFlag, RedFlag) values
    ('YS-CX-0001', date_trunc('month', localtimestamp) + interval '6 day', '系统管理员', '1001000001', '', '1001000003',
     1, 8, 8, 0, 0)
on conflict do nothing
GO
insert into CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, CKPrice, CKAmount) values
    ('YS-CX-0001', 1, '1001000001', 2, '瓶', 1, 2, 1.2, 2.4), ('YS-CX-0001', 2, '1001000002', 2, '瓶', 1, 2, 2.8, 5.6)
on conflict do nothing
GO
insert into CKLose (OrderNo, OrderDate, Operator, StoreNo, Memo, CKAmount, CheckFlag, RedFlag) values
    ('YS-BS-0001', date_trunc('month', localtimestamp) + interval '7 day', '系统管理员', '1001000001', '过期', 2.4, 0, 0)
on conflict do nothing
GO
insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, UnitQuantity, Price, Amount, CKPrice, CKAmount) values
    ('YS-BS-0001', 1, '1001000001', 2, '瓶', 1, 2, 1.2, 2.4, 1.2, 2.4)
on conflict do nothing
GO
insert into CKCheck (OrderNo, OrderDate, Operator, StoreNo, Memo, Amount, CheckFlag, RedFlag) values
    ('YS-PD-0001', date_trunc('month', localtimestamp) + interval '8 day', '系统管理员', '1001000002', '', -1.2, 0, 0)
on conflict do nothing
GO
insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount, Unit, UnitRate,
                           UnitQuantity) values
    ('YS-PD-0001', 1, '1001000001', 31, 30, -1, 1.2, -1.2, '瓶', 1, 30)
on conflict do nothing
GO
insert into CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, Memo, Amount, CheckFlag, RedFlag) values
    ('YS-QP-0001', date_trunc('month', localtimestamp) + interval '9 day', '系统管理员', '1001000001', '', 2.8, 0, 0)
on conflict do nothing
GO
insert into CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount) values
    ('YS-QP-0001', 1, '1001000002', 99, 100, 1, 2.8, 2.8)
on conflict do nothing
GO
