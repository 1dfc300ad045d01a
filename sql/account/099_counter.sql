-- Module SQL of the counter masters (cards, shops, cashiers) and of the operators.
-- Each template holds one %s for a bare condition after its own WHERE; picker
-- templates write the keyword as "Where". No template returns a Password column:
-- passwords are salted hashes that the program writes and never shows.

-- A cashier row is written first and its password hash right after it in the same
-- transaction; until then the row holds the hash of a random text, which no typed
-- password matches.
alter table QTCashier alter column Password set default HashPassword(gen_random_uuid()::text)
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLSelectCards', '选择会员卡/储值卡', '基本资料',
     'Select CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, Amount, Sex, SendDate, BeginDate, '
     'BirhtDate, Telephone, PostNo, Address, Memo, SendOperator, TotalSaleCount, TotalSaleAmount, StopFlag, '
     'DownLogNo From QTCards Where %s', 1),
    ('SQLSelectQTShop', '选择零售店', '基本资料',
     'Select a.ShopNo, a.ShopCode, a.ShopNAme, a.StoreNo, '
     '(Select s.StoreName From JBStore s Where s.StoreNo = a.StoreNo) As StoreName, '
     'a.TaxRate, a.IsRegist, a.Memo, a.DownLogNo From QTShop a Where %s', 1),
    ('SQLShopInfo', '零售店资料', '基本资料',
     'Select a.ShopNo, a.ShopCode, a.ShopNAme, a.StoreNo, '
     '(Select s.StoreName From JBStore s Where s.StoreNo = a.StoreNo) As StoreName, '
     'a.TaxRate, a.IsRegist, Case When coalesce(a.IsRegist, 0) = 1 Then ''是'' Else ''否'' End As RegistFlag, '
     'a.Memo, a.DownLogNo From QTShop a Where %s', 1),
    ('SQLSelectCashier', '选择收银员', '基本资料',
     'Select a.CashierNo, a.CashierCode, a.CashierName, a.ShopNo, '
     '(Select s.ShopNAme From QTShop s Where s.ShopNo = a.ShopNo) As ShopNAme, '
     'a.PremiumType, a.PremiumRate, a.DownLogNo From QTCashier a Where %s', 1),
    ('SQLUser', '操作员及权限', '系统管理',
     'Select UserNo, UserCode, UserName, SystemFlag, StopFlag, DepartmentNo, DownLogNo, '
     'Case When coalesce(SystemFlag, 0) = 1 Then ''是'' Else ''否'' End As SysTemDeflault, '
     'Case When coalesce(StopFlag, 0) = 1 Then ''是'' Else ''否'' End As StoreopDeflault '
     'From JBUser Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLSelectCards', 1, 'CardNo', '卡号', 100, 0, 1),
    ('SQLSelectCards', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLSelectCards', 3, 'HolderNAme', '持卡人姓名', 120, 1, 0),
    ('SQLSelectCards', 4, 'CardType', '卡类型', 100, 1, 0),
    ('SQLSelectCards', 5, 'SalesType', '优惠方式', 110, 1, 0),
    ('SQLSelectCards', 6, 'Discount', '折扣率', 70, 1, 0),
    ('SQLSelectCards', 7, 'Amount', '卡内金额', 90, 1, 0),
    ('SQLSelectCards', 8, 'Telephone', '电话', 110, 1, 0),
    ('SQLSelectCards', 9, 'SendDate', '发卡日期', 100, 1, 0),
    ('SQLSelectCards', 10, 'BeginDate', '有效日期', 100, 1, 0),
    ('SQLSelectQTShop', 1, 'ShopNo', '店编号', 100, 0, 1),
    ('SQLSelectQTShop', 2, 'ShopCode', '零售店编号', 100, 1, 0),
    ('SQLSelectQTShop', 3, 'ShopNAme', '零售店名称', 160, 1, 0),
    ('SQLSelectQTShop', 4, 'StoreName', '店仓库', 120, 1, 0),
    ('SQLSelectQTShop', 5, 'Memo', '备注', 200, 1, 0),
    ('SQLShopInfo', 1, 'ShopNo', '店编号', 100, 0, 1),
    ('SQLShopInfo', 2, 'ShopCode', '零售店编号', 100, 1, 0),
    ('SQLShopInfo', 3, 'ShopNAme', '零售店名称', 160, 1, 0),
    ('SQLShopInfo', 4, 'StoreName', '店仓库', 120, 1, 0),
    ('SQLShopInfo', 5, 'TaxRate', '税率', 70, 1, 0),
    ('SQLShopInfo', 6, 'RegistFlag', '已使用', 70, 1, 0),
    ('SQLShopInfo', 7, 'Memo', '备注', 200, 1, 0),
    ('SQLSelectCashier', 1, 'CashierNo', '收银员', 100, 0, 1),
    ('SQLSelectCashier', 2, 'CashierCode', '收银员编号', 100, 1, 0),
    ('SQLSelectCashier', 3, 'CashierName', '收银员名称', 120, 1, 0),
    ('SQLSelectCashier', 4, 'ShopNAme', '所属零售店', 160, 1, 0),
    ('SQLSelectCashier', 5, 'PremiumRate', '奖金率(%)', 90, 1, 0),
    ('SQLUser', 1, 'UserNo', '操作员', 100, 0, 1),
    ('SQLUser', 2, 'UserCode', '操作员编号', 100, 1, 0),
    ('SQLUser', 3, 'UserName', '操作员名称', 140, 1, 0),
    ('SQLUser', 4, 'SysTemDeflault', '是否系统默认', 90, 1, 0),
    ('SQLUser', 5, 'StoreopDeflault', '停用', 70, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
