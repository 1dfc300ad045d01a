-- Module SQL of the counter lists, the counter-sale view and its picker. Each
-- template holds one %s for a bare condition after its own Where.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLShopTemInfo', '柜组资料', '基本资料',
     'Select a.ShopTemNo, a.ShopTemCode, a.ShopTemName, a.ShopNo, '
     '(Select s.ShopNAme From QTShop s Where s.ShopNo = a.ShopNo) As ShopNAme From QTShopTem a Where %s', 1),
    ('SQLCashier', '收银员资料', '基本资料',
     'Select a.CashierNo, a.CashierCode, a.CashierName, a.ShopNo, '
     '(Select s.ShopNAme From QTShop s Where s.ShopNo = a.ShopNo) As ShopNAme, a.PremiumType, '
     'Case coalesce(a.PremiumType, 0) When 1 Then ''净销售额'' Else ''毛销售额'' End As PremiumTypeName, '
     'a.PremiumRate, a.DownLogNo From QTCashier a Where %s', 1),
    ('SQLCards', '会员卡/储值卡资料', '基本资料',
     'Select CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, Amount, Sex, SendDate, BeginDate, '
     'BirhtDate, Telephone, PostNo, Address, Memo, SendOperator, TotalSaleCount, TotalSaleAmount, StopFlag, '
     'Case When coalesce(StopFlag, 0) = 1 Then ''是'' Else ''否'' End As IsStopName, DownLogNo From QTCards Where %s', 1),
    ('SQLCardDiscount', '累计积分折扣率设置', '基本资料',
     'Select IntegralNo, DownAmount, UpAmount, Discount From QTCardDiscount Where %s', 1),
    ('SQLQTAddCardAmount', '储值卡充值', '基本资料',
     'Select a.AddCardNo, a.CardsCode, c.HolderNAme, a.EndAmount, a.Amount, a.AddDate, a.Operator '
     'From QTADDCardAmount a Left Join QTCards c On lower(c.CardsCode) = lower(a.CardsCode) Where %s', 1),
    ('SQLQTSaleOrder', '前台零售单', '销售管理',
     'Select a.OrderNo, a.OrderDate, a.Operator, a.ShopNo, p.ShopNAme As ShopName, a.StoreNo, s.StoreName, a.Amount, '
     'a.RealAmount, a.CashierNo, c.CashierName, a.EmployeeNo, e.EmployeeName, a.CardNo, k.CardsCode As CardCode, '
     'a.AdjustAmount, a.CashAmount, a.CardAmount, a.BankCardAmount, a.Card1Amount, a.Memo, a.TotalFlag '
     'From QTSaleORder a Left Join QTShop p On p.ShopNo = a.ShopNo Left Join JBStore s On s.StoreNo = a.StoreNo '
     'Left Join QTCashier c On c.CashierNo = a.CashierNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Left Join QTCards k On k.CardNo = a.CardNo Where %s', 1),
    ('SQLQTSaleOrderDetail', '前台零售单明细', '销售管理',
     'Select a.OrderNo, a.SerialNo, a.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, a.Quantity, a.Price, '
     'a.Discount, a.Amount, a.Memo From QTSaleOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLSelectQTSaleOrder', '选择前台零售单', '销售管理',
     'Select a.OrderNo, a.OrderDate, p.ShopNAme As ShopName, s.StoreName, c.CashierName, a.Amount, a.RealAmount, '
     'a.TotalFlag, a.Memo From QTSaleORder a Left Join QTShop p On p.ShopNo = a.ShopNo '
     'Left Join JBStore s On s.StoreNo = a.StoreNo Left Join QTCashier c On c.CashierNo = a.CashierNo Where %s', 1),
    ('SQLSelectQTSaleOrderDetail', '选择前台零售单明细', '销售管理',
     'Select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, a.Quantity, a.Price, a.Amount '
     'From QTSaleOrderDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLShopTemInfo', 1, 'ShopTemNo', '柜组', 100, 0, 1),
    ('SQLShopTemInfo', 2, 'ShopTemCode', '柜组编号', 100, 1, 0),
    ('SQLShopTemInfo', 3, 'ShopTemName', '柜组名称', 160, 1, 0),
    ('SQLShopTemInfo', 4, 'ShopNAme', '所属店', 160, 1, 0),
    ('SQLCashier', 1, 'CashierNo', '收银员', 100, 0, 1),
    ('SQLCashier', 2, 'CashierCode', '收银员编号', 100, 1, 0),
    ('SQLCashier', 3, 'CashierName', '收银员名称', 120, 1, 0),
    ('SQLCashier', 4, 'ShopNAme', '所属零售店', 160, 1, 0),
    ('SQLCashier', 5, 'PremiumTypeName', '提成方式', 90, 1, 0),
    ('SQLCashier', 6, 'PremiumRate', '奖金率(%)', 90, 1, 0),
    ('SQLCards', 1, 'CardNo', '卡号', 100, 0, 1),
    ('SQLCards', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLCards', 3, 'HolderNAme', '持卡人姓名', 120, 1, 0),
    ('SQLCards', 4, 'CardType', '卡类型', 100, 1, 0),
    ('SQLCards', 5, 'SalesType', '优惠方式', 110, 1, 0),
    ('SQLCards', 6, 'Discount', '折扣率', 70, 1, 0),
    ('SQLCards', 7, 'Amount', '卡内金额', 90, 1, 0),
    ('SQLCards', 8, 'Sex', '性别', 60, 1, 0),
    ('SQLCards', 9, 'Telephone', '电话', 110, 1, 0),
    ('SQLCards', 10, 'SendDate', '发卡日期', 100, 1, 0),
    ('SQLCards', 11, 'IsStopName', '停用', 60, 1, 0),
    ('SQLCardDiscount', 1, 'IntegralNo', '编号', 100, 0, 1),
    ('SQLCardDiscount', 2, 'DownAmount', '积分下限', 100, 1, 0),
    ('SQLCardDiscount', 3, 'UpAmount', '积分上限', 100, 1, 0),
    ('SQLCardDiscount', 4, 'Discount', '折扣率(%)', 90, 1, 0),
    ('SQLQTAddCardAmount', 1, 'AddCardNo', '编号', 100, 0, 1),
    ('SQLQTAddCardAmount', 2, 'CardsCode', '卡号', 100, 1, 0),
    ('SQLQTAddCardAmount', 3, 'HolderNAme', '持卡人姓名', 120, 1, 0),
    ('SQLQTAddCardAmount', 4, 'EndAmount', '上次卡余额', 100, 1, 0),
    ('SQLQTAddCardAmount', 5, 'Amount', '充值金额', 100, 1, 0),
    ('SQLQTAddCardAmount', 6, 'AddDate', '充值日期', 100, 1, 0),
    ('SQLQTAddCardAmount', 7, 'Operator', '经手人', 90, 1, 0),
    ('SQLQTSaleOrder', 1, 'OrderNo', '单据编号', 120, 1, 1),
    ('SQLQTSaleOrder', 2, 'OrderDate', '单据日期', 130, 1, 0),
    ('SQLQTSaleOrder', 3, 'ShopName', '零售店', 120, 1, 0),
    ('SQLQTSaleOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLQTSaleOrder', 5, 'Amount', '总金额', 90, 1, 0),
    ('SQLQTSaleOrder', 6, 'RealAmount', '应收金额', 90, 1, 0),
    ('SQLQTSaleOrder', 7, 'CashierName', '收银员', 90, 1, 0),
    ('SQLQTSaleOrder', 8, 'EmployeeName', '导购员', 90, 1, 0),
    ('SQLQTSaleOrder', 9, 'CardCode', '卡号', 100, 1, 0),
    ('SQLQTSaleOrder', 10, 'AdjustAmount', '抹零金额', 90, 1, 0),
    ('SQLQTSaleOrder', 11, 'Operator', '操作员', 90, 1, 0),
    ('SQLQTSaleOrder', 12, 'TotalFlag', '是否日结', 70, 1, 0),
    ('SQLQTSaleOrder', 13, 'Memo', '备注', 200, 1, 0),
    ('SQLQTSaleOrderDetail', 1, 'SerialNo', '序号', 50, 1, 1),
    ('SQLQTSaleOrderDetail', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQTSaleOrderDetail', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQTSaleOrderDetail', 4, 'Model', '规格型号', 100, 1, 0),
    ('SQLQTSaleOrderDetail', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQTSaleOrderDetail', 6, 'Quantity', '数量', 80, 1, 0),
    ('SQLQTSaleOrderDetail', 7, 'Price', '单价', 80, 1, 0),
    ('SQLQTSaleOrderDetail', 8, 'Discount', '折扣(%)', 70, 1, 0),
    ('SQLQTSaleOrderDetail', 9, 'Amount', '金额', 90, 1, 0),
    ('SQLQTSaleOrderDetail', 10, 'Memo', '备注', 160, 1, 0),
    ('SQLSelectQTSaleOrder', 1, 'OrderNo', '单据编号', 120, 1, 1),
    ('SQLSelectQTSaleOrder', 2, 'OrderDate', '单据日期', 130, 1, 0),
    ('SQLSelectQTSaleOrder', 3, 'ShopName', '零售店', 120, 1, 0),
    ('SQLSelectQTSaleOrder', 4, 'StoreName', '仓库', 100, 1, 0),
    ('SQLSelectQTSaleOrder', 5, 'CashierName', '收银员', 90, 1, 0),
    ('SQLSelectQTSaleOrder', 6, 'Amount', '总金额', 90, 1, 0),
    ('SQLSelectQTSaleOrder', 7, 'RealAmount', '应收金额', 90, 1, 0),
    ('SQLSelectQTSaleOrder', 8, 'TotalFlag', '是否日结', 70, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 1, 'SerialNo', '序号', 50, 1, 1),
    ('SQLSelectQTSaleOrderDetail', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 4, 'Quantity', '数量', 80, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 5, 'Price', '单价', 80, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 6, 'Amount', '金额', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Query fields of the lists and of the counter-sale picker (DataType 1 text, 2 date;
-- TypeValue 1 typed).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmShopTemInfo', 'ShopTemCode', '柜组编号', 1, 1, 1),
    ('frmShopTemInfo', 'ShopTemName', '柜组名称', 1, 1, 2),
    ('frmCashierInfo', 'CashierCode', '收银员编号', 1, 1, 1),
    ('frmCashierInfo', 'CashierName', '收银员名称', 1, 1, 2),
    ('frmCardsInfo', 'CardsCode', '卡编号', 1, 1, 1),
    ('frmCardsInfo', 'HolderNAme', '持卡人姓名', 1, 1, 2),
    ('frmCardsInfo', 'CardType', '卡类型', 1, 1, 3),
    ('frmAddCardAmount', 'a.CardsCode', '卡号', 1, 1, 1),
    ('frmAddCardAmount', 'a.Operator', '经手人', 1, 1, 2),
    ('frmQTSaleOrder', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQTSaleOrder', 'c.CashierName', '收银员', 1, 1, 2),
    ('frmQTSaleOrder', 'p.ShopNAme', '零售店', 1, 1, 3)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
