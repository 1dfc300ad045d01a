-- The counter: two shops on the shop store and the main store, counter groups,
-- cashiers, cards, points bands, top-ups, the shop settings, a shift log and counter
-- sales of this month in both stores, with and without a guide, with a return and
-- rounding-off, all waiting for the daily close (a closed sale stands on the day orders,
-- delivery and receipt the close writes: the close itself makes them).
insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo, TaxRate, IsRegist, Memo) values
    ('1001000001', '01', '中山路店', '1001000002', 13, 1, ''),
    ('1001000002', '02', '总仓门市', '1001000001', 13, 0, '')
on conflict do nothing
GO
insert into QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) values
    ('1001000001', '01', '饮料柜', '1001000001'),
    ('1001000002', '02', '零食柜', '1001000001'),
    ('1001000003', '03', '门市柜', '1001000002')
on conflict do nothing
GO
insert into QTCashier (CashierNo, CashierCode, CashierName, ShopNo, PremiumType, PremiumRate) values
    ('1001000001', '01', '赵敏', '1001000001', 0, 1),
    ('1001000002', '02', '孙丽', '1001000002', 1, 0.5)
on conflict do nothing
GO
insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, Amount, Sex, SendDate, StopFlag) values
    ('1001000001', 'VIP0001', '陈静', '会员卡', '折扣', 95, 0, '女', date_trunc('month', localtimestamp) - interval '2 month', 0),
    ('1001000002', 'CZ0001', '周杰', '储值卡', '会员价', 100, 320, '男', date_trunc('month', localtimestamp) - interval '1 month', 0),
    ('1001000003', 'CZ0002', '吴倩', '储值卡', '会员价', 100, 50, '女', date_trunc('month', localtimestamp), 0)
on conflict do nothing
GO
insert into QTCardDiscount (IntegralNo, DownAmount, UpAmount, Discount) values
    ('1001000001', 0, 999.99, 98), ('1001000002', 1000, 4999.99, 95), ('1001000003', 5000, 999999, 90)
on conflict do nothing
GO
insert into QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, Point, AddDate, Operator) values
    ('1001000001', 'CZ0001', 0, 300, 30, date_trunc('month', localtimestamp) - interval '1 month', '系统管理员'),
    ('1001000002', 'CZ0001', 300, 100, 10, date_trunc('month', localtimestamp) + interval '2 day', '系统管理员'),
    ('1001000003', 'CZ0002', 0, 50, 5, date_trunc('month', localtimestamp) + interval '3 day', '系统管理员')
on conflict do nothing
GO
insert into QTSysSet (OneRow, Header, HeaderExplain, FooterExplain, Footer, PrintContent, PrintDiscount, PrintCardNo,
                      PrintOrderNo, PrintDisAmount, PrintPOSEmployee, AmountPoint, PerJFAmount, SPNotDiscount,
                      VIPNotDiscount, Voucher) values
    (1, '中山路店', '欢迎光临', '请保留小票', '谢谢惠顾', '品名+数量+单价+金额', '1', '1', '1', '0', '1', 1, 10, '1', '0', '0')
on conflict do nothing
GO
insert into QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OnBoxAmount, SaleAmount, GetAmount, OverTime, OverAmount,
                           CashAmount, CardAmount, BankCardAmount, Card1Amount) values
    ('JB-0001', '1001000001', '1001000001', date_trunc('month', localtimestamp) + interval '8 hour', 200, 86.50, 50,
     date_trunc('month', localtimestamp) + interval '14 hour', 231.50, 81.50, 5, 0, 0),
    ('JB-0002', '1001000002', '1001000002', date_trunc('month', localtimestamp) + interval '1 day 8 hour', 100, 25.20, 0,
     date_trunc('month', localtimestamp) + interval '1 day 18 hour', 120.20, 20.20, 0, 5, 0)
on conflict do nothing
GO
insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardNo, ShopTemNo, Operator, Amount,
                         RealAmount, AdjustAmount, CashAmount, CardAmount, BankCardAmount, Card1Amount, Point, TotalFlag, Memo) values
    ('LS-0001', date_trunc('month', localtimestamp) + interval '9 hour', '1001000001', '1001000002', '1001000001', '1001000001',
     '1001000001', '1001000001', '赵敏', 7.50, 7.50, 0, 7.50, 0, 0, 0, 0, 0, ''),
    ('LS-0002', date_trunc('month', localtimestamp) + interval '1 day 10 hour', '1001000001', '1001000002', '1001000001',
     '1001000001', '1001000002', '1001000001', '赵敏', 28.30, 28.00, 0.30, 0, 28.00, 0, 0, 2, 0, ''),
    ('LS-0003', date_trunc('month', localtimestamp) + interval '1 day 11 hour', '1001000001', '1001000002', '1001000001',
     null, null, '1001000002', '赵敏', 12.00, 12.00, 0, 12.00, 0, 0, 0, 0, 0, ''),
    ('LS-0004', date_trunc('month', localtimestamp) + interval '1 day 15 hour', '1001000001', '1001000002', '1001000001',
     '1001000002', null, '1001000001', '赵敏', -3.00, -3.00, 0, -3.00, 0, 0, 0, 0, 0, ''),
    ('LS-0005', date_trunc('month', localtimestamp) + interval '1 day 16 hour', '1001000002', '1001000001', '1001000002',
     '1001000003', '1001000003', '1001000003', '孙丽', 25.20, 25.00, 0.20, 20.00, 0, 5.00, 0, 2, 0, '')
on conflict do nothing
GO
insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount, CKPrice, CKAmount, ShopTemNo, Memo) values
    ('LS-0001', 1, '1001000001', 5, 1.50, 100, 7.50, 0.80, 4.00, '1001000001', ''),
    ('LS-0002', 1, '1001000001', 10, 1.35, 90, 13.50, 0.80, 8.00, '1001000001', ''),
    ('LS-0002', 2, '1001000002', 5, 2.96, 98.67, 14.80, 1.60, 8.00, '1001000001', ''),
    ('LS-0003', 1, '1001000002', 4, 3.00, 100, 12.00, 1.60, 6.40, '1001000002', ''),
    ('LS-0004', 1, '1001000001', -2, 1.50, 100, -3.00, 0.80, -1.60, '1001000001', ''),
    ('LS-0005', 1, '1001000001', 8, 1.50, 100, 12.00, 0.80, 6.40, '1001000003', ''),
    ('LS-0005', 2, '1001000002', 4, 3.30, 100, 13.20, 1.60, 6.40, '1001000003', '')
on conflict do nothing
GO
