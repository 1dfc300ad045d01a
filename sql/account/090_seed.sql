-- Rows an empty account set starts with. Seeded keys begin with "0000", a prefix
-- no organisation code has (codes are 1000..1999), so they never clash with keys
-- drawn later.

-- Own organisation: the code stays empty until the operator sets it.
insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', null, '') on conflict do nothing
GO
-- Built-in administrator with an empty password, stored as a salted hash (account
-- creation hashes it again, so that no two sets share this salt).
insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag, StopFlag)
values ('001', '001', '系统管理员', HashPassword(''), 1, 0)
on conflict do nothing
GO
-- Document counters, under the names the documents look them up by (sets seeded with
-- older names have them renamed by 112 and 119, so this seed may run again).
insert into JBBill (BillName, PreNo) values
    ('JHOrder', 'CD'), ('JHReOrder', 'CT'), ('CKJHCheck', 'CG'), ('JHExpense', 'CF'), ('JHPay', 'FK'),
    ('XSOrder', 'XD'), ('XSReOrder', 'XT'), ('CKXSCheck', 'XS'), ('XSExpens', 'XF'), ('XSReceive', 'SK'),
    ('CWExpense', 'QF'), ('CWInCome', 'QS'), ('CWBank', 'YH'),
    ('CKInitStore', 'QC'), ('CKMove', 'DB'), ('CKOtherInOut', 'QT'), ('CKCombine', 'ZZ'), ('CKDepart', 'CX'),
    ('CKLose', 'BS'), ('CKCheck', 'PD'), ('CKWholeCheck', 'PQ'), ('CKSaveCheck', 'PR'), ('CKAdjustPc', 'TJ'),
    ('SCMPlan', 'JH'), ('SCManuOrder', 'JG'), ('SCTakeMaterial', 'LL'), ('SCReturnMaterial', 'TL'),
    ('SCInStoreOrder', 'RK'), ('QTSaleOrder', 'LS'), ('MrpCal', 'MR')
on conflict do nothing
GO
-- What a system reset empties and an upgrade copies, by level: lower levels are
-- copied first and emptied last. SysDefault 1: never emptied nor copied.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('JBOrgan', -3, 0, 0),
    ('JBGoodsType', -2, 1, 0), ('JBClientType', -2, 1, 0), ('JBSupplierType', -2, 1, 0),
    ('JBDepartMent', -2, 1, 0), ('JBExpenseType', -2, 1, 0), ('JBAccountObj', -2, 1, 0),
    ('JBBrand', -1, 1, 0), ('JBClientLevel', -1, 1, 0), ('JBSTInOutType', -1, 1, 0),
    ('JBAccountDetail', -1, 1, 0), ('JBExpense', -1, 1, 0),
    ('JBUser', 0, 0, 0), ('JBEmployee', 0, 1, 0), ('JBStore', 0, 1, 0), ('XTUserLog', 0, 0, 0),
    ('JBGoods', 1, 1, 0), ('JBClient', 1, 1, 0), ('JBSupplier', 1, 1, 0), ('QTShop', 1, 1, 0),
    ('JBGoodsBarCode', 2, 1, 0), ('JBGoodsCombine', 2, 1, 0), ('JBGoodsPicture', 2, 1, 0),
    ('JBGoodsPhoto', 2, 1, 0), ('QTShopTem', 2, 1, 0), ('QTCashier', 2, 1, 0), ('QTCards', 2, 1, 0),
    ('XTOPRight', 2, 0, 0),
    ('QTCashierRight', 3, 1, 0), ('FZAffiche', 3, 0, 0), ('FZMemory', 3, 0, 0), ('FZOAInfo', 3, 0, 0),
    ('CKCurrStore', 4, 0, 0),
    ('JHOrder', 4, 0, 0), ('JHReOrder', 4, 0, 0), ('CKJHCheck', 4, 0, 0), ('JHExpense', 4, 0, 0),
    ('JHPay', 4, 0, 0), ('XSOrder', 4, 0, 0), ('XSReOrder', 4, 0, 0), ('CKXSCheck', 4, 0, 0),
    ('XSExpense', 4, 0, 0), ('XSReceive', 4, 0, 0), ('CKInitStore', 4, 0, 0), ('SCManuOrder', 4, 0, 0),
    ('JHOrderDetail', 5, 0, 0), ('JHReOrderDetail', 5, 0, 0), ('CKJHCheckDetail', 5, 0, 0),
    ('JHExpenseDetail', 5, 0, 0), ('JHPayDetail', 5, 0, 0), ('XSOrderDetail', 5, 0, 0),
    ('XSReOrderDetail', 5, 0, 0), ('CKXSCheckDetail', 5, 0, 0), ('XSExpenseDetail', 5, 0, 0),
    ('XSReceiveDetail', 5, 0, 0), ('CKInitStoreDetail', 5, 0, 0), ('SCManuOrderDetail', 5, 0, 0),
    ('JBBill', 8, 0, 1), ('XTReport', 8, 0, 1), ('XTModule', 8, 0, 1), ('XTModuleGroup', 8, 0, 1),
    ('XTSysRight', 8, 0, 1), ('XTSqlData', 8, 0, 1), ('XTSqlField', 8, 0, 1), ('XTFCondition', 8, 0, 1),
    ('XTTables', 8, 0, 1), ('XTUpgrade', 8, 0, 1)
on conflict do nothing
GO
-- Right types: the view right and the eight standard actions.
insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName, SysFlag) values
    (1, '浏览', 'bView', 1),
    (2, '新增', 'bAdd', 0),
    (3, '修改', 'bEdit', 0),
    (4, '删除', 'bDelete', 0),
    (5, '打印', 'bPrint', 0),
    (6, '导出', 'bExcel', 0),
    (7, '审核', 'bCheck', 0),
    (8, '冲红', 'bRed', 0),
    (9, '反审核', 'bUnCheck', 0),
    (10, '清货', 'bGoods', 0),
    (11, '预付', 'bMoney', 0),
    (12, '货款结清', 'bGoodsNMoney', 0),
    (13, '结款', 'bCollate', 0)
on conflict do nothing
GO
-- Accounting subjects. Keys: "0000" + four digits; ParentNo is the parent's key as
-- a number, AutoCode the keys from the top down.
insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values
    ('00000001', '1', '资产类', 0, '00000001', 1),
    ('00000002', '101', '流动资产', 1, '0000000100000002', 1),
    ('00000003', '10101', '货币资金', 2, '000000010000000200000003', 1),
    ('00000004', '1010101', '现金', 3, '00000001000000020000000300000004', 1),
    ('00000005', '1010102', '银行存款', 3, '00000001000000020000000300000005', 1),
    ('00000006', '10102', '应收款', 2, '000000010000000200000006', 1),
    ('00000007', '10103', '预付款', 2, '000000010000000200000007', 1),
    ('00000008', '102', '固定资产', 1, '0000000100000008', 1),
    ('00000009', '2', '负债类', 0, '00000009', 1),
    ('00000010', '3', '权益类', 0, '00000010', 1),
    ('00000011', '4', '收入类', 0, '00000011', 1),
    ('00000012', '401', '主营业收入', 11, '0000001100000012', 1),
    ('00000013', '402', '营业外收入', 11, '0000001100000013', 1),
    ('00000014', '403', '其他收入', 11, '0000001100000014', 1),
    ('00000015', '5', '支出类', 0, '00000015', 1),
    ('00000016', '501', '主营业成本', 15, '0000001500000016', 1),
    ('00000017', '502', '费用支出', 15, '0000001500000017', 1),
    ('00000018', '503', '其他支出', 15, '0000001500000018', 1)
on conflict do nothing
GO
-- Settlement accounts of the system (not deletable).
insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount, SysFlag) values
    ('0000000001', '001', '现金', '00000004', 0, 0, 1),
    ('0000000002', '002', '工商银行', '00000005', 0, 0, 1),
    ('0000000003', '003', '零售账户', '00000004', 0, 0, 1)
on conflict do nothing
GO
-- Income and expense kinds: income first, expense second (the item picker opens
-- on one of the two).
insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values
    ('00000001', '1', '收入类', 0, '00000001', 1),
    ('00000002', '2', '支出类', 0, '00000002', 1),
    ('00000003', '201', '对方垫付', 2, '0000000200000003', 1),
    ('00000004', '202', '我方垫付', 2, '0000000200000004', 1),
    ('00000005', '203', '自营费用', 2, '0000000200000005', 1)
on conflict do nothing
GO
-- Kinds of other receipts and issues.
insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) values
    (1, '其他入库', 0, 1),
    (2, '其他出库', 1, 1),
    (3, '赠品入库', 0, 1),
    (4, '赠品出库', 1, 1)
on conflict do nothing
GO
