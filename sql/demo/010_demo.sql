-- Demonstration data: a small trading firm with organisation code 1001. Keys are
-- the organisation code followed by the serial, as the program draws them.
update JBOrgan set OrganCode = '1001', OrganName = '演示公司' where OrganNO = '001'
GO
insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values
    ('10010001', '01', '采购部', 0, '10010001'),
    ('10010002', '02', '销售部', 0, '10010002'),
    ('10010003', '03', '仓储部', 0, '10010003')
GO
insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, CountermanFlag, StopFlag) values
    ('1001000001', '001', '张伟', '10010001', '男', 1, 0),
    ('1001000002', '002', '王芳', '10010002', '女', 1, 0),
    ('1001000003', '003', '李强', '10010002', '男', 1, 0),
    ('1001000004', '004', '刘洋', '10010003', '男', 0, 0),
    ('1001000005', '005', '陈静', '10010002', '女', 1, 0)
GO
insert into JBStore (StoreNo, StoreCode, StoreName, Place, EmployeeNo, MrpFlag, StopFlag) values
    ('1001000001', '001', '总仓', '一号库房', '1001000004', 1, 0),
    ('1001000002', '002', '门店仓', '门店后库', '1001000004', 1, 0),
    ('1001000003', '003', '退货仓', '二号库房', '1001000004', 0, 0)
GO
insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values
    ('10010001', '01', '食品', 0, '10010001'),
    ('10010002', '0101', '饮料', 10010001, '1001000110010002'),
    ('10010003', '02', '日用品', 0, '10010003')
GO
insert into JBBrand (BrandNo, BrandCode, BrandName, ProduceArea, StopFlag) values
    ('1001000001', '01', '清泉', '杭州', 0),
    ('1001000002', '02', '洁净', '广州', 0)
GO
insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, GoodsTypeNo, BrandNo, Model, BaseUnit, BigUnit, BigUnitQty,
                     BRefPrice, SRefPrice, MinSPrice, MaxBPrice, BPriceLevel1, SPriceLevel1, SPriceLevel2, CostPrice,
                     MemberPrice, MinStorage, MaxStorage, StopFlag, NewFlag, StoreFlag, DiscountFlag, CombineFlag, DownLogNo) values
    ('1001000001', '10001', '矿泉水', '6900000000011', '10010002', '1001000001', '550ml', '瓶', '箱', 24, 0.80, 1.50, 1.00, 1.00, 0.80, 1.40, 1.30, 0.80, 1.30, 100, 2000, 0, 0, 0, 0, 0, 1),
    ('1001000002', '10002', '绿茶饮料', '6900000000028', '10010002', '1001000001', '500ml', '瓶', '箱', 15, 1.60, 3.00, 2.00, 2.00, 1.60, 2.80, 2.60, 1.60, 2.70, 50, 1000, 0, 0, 0, 0, 0, 2),
    ('1001000003', '10003', '饼干', '6900000000035', '10010001', null, '200g', '袋', '箱', 20, 3.50, 6.00, 4.50, 4.00, 3.50, 5.60, 5.20, 3.50, 5.50, 30, 500, 0, 1, 0, 0, 0, 3),
    ('1001000004', '10004', '洗衣粉', '6900000000042', '10010003', '1001000002', '1kg', '袋', '箱', 10, 8.00, 12.50, 10.00, 9.00, 8.00, 12.00, 11.50, 8.00, 11.80, 20, 300, 0, 0, 0, 0, 0, 4),
    ('1001000005', '10005', '牙膏', '6900000000059', '10010003', '1001000002', '120g', '支', '箱', 48, 4.20, 7.80, 5.00, 5.00, 4.20, 7.50, 7.20, 4.20, 7.20, 40, 600, 0, 0, 0, 0, 0, 5),
    ('1001000006', '10006', '礼品套装', '6900000000066', '10010003', null, '套', '套', null, null, 20.00, 35.00, 25.00, 25.00, 20.00, 33.00, 32.00, 20.00, 32.00, 5, 100, 0, 0, 0, 1, 1, 6)
GO
insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values
    ('1001000001', '6900000000111', 2),
    ('1001000002', '6900000000128', 2)
GO
insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values
    ('1001000006', '1001000004', 1, 0),
    ('1001000006', '1001000005', 2, 0)
GO
insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values
    ('10010001', '01', '批发客户', 0, '10010001'),
    ('10010002', '02', '零售客户', 0, '10010002')
GO
insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values
    ('1001000001', '01', '普通客户'),
    ('1001000002', '02', '重要客户')
GO
insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, TelePhone, LinkMan, Address, ClientLevelNo,
                      PriceLevel, AccounType, SDayMax, SAmountMax, PreAmount, NeedRecive, AdvanceAmount, InDate, StopFlag) values
    ('1001000001', '0001', '华联超市', '10010001', '1001000002', '0571-88880001', '赵经理', '杭州市西湖路1号', '1001000002', 1, 1, 30, 50000, 0, 0, 0, localtimestamp, 0),
    ('1001000002', '0002', '便民商店', '10010002', '1001000003', '0571-88880002', '钱老板', '杭州市解放路8号', '1001000001', 2, 0, 0, 0, 0, 0, 0, localtimestamp, 0),
    ('1001000003', '0003', '新新百货', '10010001', '1001000005', '0571-88880003', '孙主任', '杭州市延安路20号', '1001000001', 0, 1, 60, 80000, 0, 0, 0, localtimestamp, 0)
GO
insert into JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) values
    ('10010001', '01', '生产厂家', 0, '10010001'),
    ('10010002', '02', '批发商', 0, '10010002')
GO
insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, EmployeeNo, TelePhone, LinkMan, Address,
                        PriceLevel, AccounType, PreAmount, NeedPay, AdvanceAmount, StopFlag) values
    ('1001000001', '0001', '清泉饮品厂', '10010001', '1001000001', '0571-66660001', '周经理', '杭州市余杭区工业路5号', 1, 1, 0, 0, 0, 0),
    ('1001000002', '0002', '洁净日化公司', '10010001', '1001000001', '020-66660002', '吴经理', '广州市天河区科技路9号', 0, 1, 0, 0, 0, 0),
    ('1001000003', '0003', '好味食品批发', '10010002', '1001000001', '0571-66660003', '郑老板', '杭州市拱墅区批发市场', 0, 0, 0, 0, 0, 0)
GO
insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values
    ('1001000001', '01', '运输费', '00000003'),
    ('1001000002', '02', '装卸费', '00000005'),
    ('1001000003', '03', '租金收入', '00000001')
GO
-- Opening balances of the cash and bank accounts (the opening stock is a document of
-- its own, sql/demo/040_analysis.sql, posted with the other demonstration documents).
update JBAccountDetail set BeginAmount = 5000, Amount = 5000 where AccSubjectNo = '0000000001' and BeginAmount = 0 and Amount = 0
GO
update JBAccountDetail set BeginAmount = 50000, Amount = 50000 where AccSubjectNo = '0000000002' and BeginAmount = 0 and Amount = 0
GO
