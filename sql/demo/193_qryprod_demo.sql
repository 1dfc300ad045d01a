-- One production chain of the month the set is made, so the production queries have
-- rows to show and to open: a plan of ten gift sets (the demonstration goods made of
-- washing powder and toothpaste), its manufacturing order in the stores' workshop, the
-- material issued and two tubes returned, and five sets received. Written unaudited
-- and audited in this order when the set is built (DemoPostings, the last demonstration
-- script): the progress columns, stock and cost are what the postings left.
insert into SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, SOQuantity, StopFlag, ManuQuantity, CKPrice,
                     Memo, CheckFlag, CheckMan, CheckDate, RedFlag, HasRed) values
    ('YS-SCJH-0101', date_trunc('month', localtimestamp) + interval '1 day', '系统管理员', '1001000006', 10,
     date_trunc('month', localtimestamp) + interval '20 day', 0, 0, 0, 20, '', 0, null, null, 0, 0)
on conflict do nothing
GO
insert into SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, EmployeeNo, GoodsNo, Quantity, CKPrice, BeginDate, EndDate,
                         MPlanOrderNo, InStoreQty, InAllFlag, CKAmount, Memo, CheckFlag, CheckMan, CheckDate, RedFlag, HasRed) values
    ('YS-SCJG-0101', date_trunc('month', localtimestamp) + interval '2 day', '系统管理员', '10010003', '1001000004',
     '1001000006', 10, 16.40, date_trunc('month', localtimestamp) + interval '2 day',
     date_trunc('month', localtimestamp) + interval '15 day', 'YS-SCJH-0101', 0, 0, 164, '', 0, null, null, 0, 0)
on conflict do nothing
GO
insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, TakeQuantity, UsedQty, CKAmount) values
    ('YS-SCJG-0101', 1, '1001000004', 10, 8, 0, 0, 80),
    ('YS-SCJG-0101', 2, '1001000005', 20, 4.20, 0, 0, 84)
on conflict do nothing
GO
insert into SCTakeMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, Memo, CKAmount, CheckFlag, CheckMan,
                            CheckDate, RedFlag, HasRed) values
    ('YS-SCLL-0101', date_trunc('month', localtimestamp) + interval '3 day', '系统管理员', '1001000001', '10010003', '1001000004',
     '', 164, 0, null, null, 0, 0)
on conflict do nothing
GO
insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values
    ('YS-SCLL-0101', 1, '1001000004', 10, 8, 80, 'YS-SCJG-0101', 1),
    ('YS-SCLL-0101', 2, '1001000005', 20, 4.20, 84, 'YS-SCJG-0101', 2)
on conflict do nothing
GO
insert into SCReturnMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, Memo, CKAmount, CheckFlag, CheckMan,
                              CheckDate, RedFlag, HasRed) values
    ('YS-SCTL-0101', date_trunc('month', localtimestamp) + interval '4 day', '系统管理员', '1001000001', '10010003', '1001000004',
     '', 8.40, 0, null, null, 0, 0)
on conflict do nothing
GO
insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values
    ('YS-SCTL-0101', 1, '1001000005', 2, 4.20, 8.40, 'YS-SCJG-0101', 2)
on conflict do nothing
GO
insert into SCInStoreOrder (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, ManuOrderNo, GoodsNo, Quantity,
                            ManuQuantity, CKPrice, Memo, CKAmount, CheckFlag, CheckMan, CheckDate, RedFlag, HasRed) values
    ('YS-SCRK-0101', date_trunc('month', localtimestamp) + interval '5 day', '系统管理员', '1001000001', '10010003', '1001000004',
     'YS-SCJG-0101', '1001000006', 5, 10, 16.40, '', 82, 0, null, null, 0, 0)
on conflict do nothing
GO
insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo,
                                  TakeQuantity, UsedQty) values
    ('YS-SCRK-0101', 1, '1001000004', 5, 8, 40, 'YS-SCJG-0101', 1, 10, 0),
    ('YS-SCRK-0101', 2, '1001000005', 10, 4.20, 42, 'YS-SCJG-0101', 2, 18, 0)
on conflict do nothing
GO
