-- The counter queries: counter sales by goods, cashier, shop guide, counter group, card
-- and shop, the goods categories per shop, the cashiers' withdrawals, the cards' points
-- and the lay-by orders. Two views give every template the same names: one row per
-- counter line (V_QryQTLines, alias g) and one per counter sale (V_QryQTSales).
-- Lay-by orders: sales the counter holds against a deposit, written by the counter program.
create table if not exists QTLayByOrder (
    OrderNo        varchar(30) not null primary key,
    OrderDate      timestamp,
    ShopNo         varchar(20),
    CashierNo      varchar(20),
    CardNo         varchar(20),
    CashAmount     numeric(18,2) default 0,
    Card1Amount    numeric(18,2) default 0,
    BankCardAmount numeric(18,2) default 0,
    Deposit        numeric(18,2) default 0,
    Balance        numeric(18,2) default 0,
    Amount         numeric(18,2) default 0,
    Memo           varchar(500)
)
GO
create index if not exists QTLayByOrder_OrderDate on QTLayByOrder (OrderDate)
GO
insert into XTTables (TableName, TLevel, TType, SysDefault) values ('QTLayByOrder', 4, 0, 0)
on conflict do nothing
GO
create or replace view V_QryQTLines as
select a.OrderNo || '-' || b.SerialNo as LineKey, a.OrderNo, a.OrderDate, a.ShopNo, p.ShopCode, p.ShopNAme as ShopName,
       a.StoreNo, s.StoreCode, s.StoreName, a.CashierNo, c.CashierCode, c.CashierName, a.EmployeeNo, e.EmployeeCode,
       e.EmployeeName, a.CardNo, k.CardsCode, coalesce(b.ShopTemNo, a.ShopTemNo) as ShopTemNo, t.ShopTemCode, t.ShopTemName,
       b.SerialNo, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, gt.GoodsTypeName, gt.AutoCode,
       coalesce(b.Quantity, 0) as Quantity, b.Price, b.Discount, coalesce(b.DisAmount, 0) as DisAmount,
       coalesce(b.Amount, 0) - coalesce(b.TaxAmount, 0) as Amount, coalesce(b.TaxAmount, 0) as TaxAmount,
       coalesce(b.Amount, 0) as AmountIncludeTax
  from QTSaleORder a
  join QTSaleOrderDetail b on b.OrderNo = a.OrderNo
  left join QTShop p on p.ShopNo = a.ShopNo
  left join JBStore s on s.StoreNo = a.StoreNo
  left join QTCashier c on c.CashierNo = a.CashierNo
  left join JBEmployee e on e.EmployeeNo = a.EmployeeNo
  left join QTCards k on k.CardNo = a.CardNo
  left join QTShopTem t on t.ShopTemNo = coalesce(b.ShopTemNo, a.ShopTemNo)
  left join JBGoods g on g.GoodsNo = b.GoodsNo
  left join JBGoodsType gt on gt.GoodsTypeNo = g.GoodsTypeNo
GO
create or replace view V_QryQTSales as
select a.OrderNo, a.OrderDate, a.ShopNo, p.ShopCode, p.ShopNAme as ShopName, s.StoreName, c.CashierCode, c.CashierName,
       e.EmployeeCode, e.EmployeeName, k.CardsCode, k.CardType, coalesce(a.CashAmount, 0) as CashAmount,
       coalesce(a.CardAmount, 0) as CardAmount, coalesce(a.BankCardAmount, 0) as BankCardAmount,
       coalesce(a.Card1Amount, 0) as Card1Amount, coalesce(a.RealAmount, 0) as RealAmount,
       coalesce(a.AdjustAmount, 0) as AdjustAmount, coalesce(a.Amount, 0) as Amount, coalesce(a.Point, 0) as Point
  from QTSaleORder a
  left join QTShop p on p.ShopNo = a.ShopNo
  left join JBStore s on s.StoreNo = a.StoreNo
  left join QTCashier c on c.CashierNo = a.CashierNo
  left join JBEmployee e on e.EmployeeNo = a.EmployeeNo
  left join QTCards k on k.CardNo = a.CardNo
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryQTXSGoodsTotal', '前台商品销售汇总表', '报表',
     'Select GoodsTypeName, GoodsCode, GoodsName, Model, BaseUnit, StoreName, sum(Quantity) As Quantity, sum(Amount)'
     ' As Amount, sum(TaxAmount) As TaxAmount, sum(AmountIncludeTax) As AmountIncludeTax From V_QryQTLines g Where %'
     's Group By GoodsTypeName, GoodsCode, GoodsName, Model, BaseUnit, StoreName', 1),
    ('SQLQryQTXSGoodsDetail', '前台商品销售明细表', '报表',
     'Select LineKey, OrderNo, OrderDate, GoodsTypeName, GoodsCode, GoodsName, Model, BaseUnit, StoreName, ShopName,'
     ' Quantity, Price, Discount, DisAmount, Amount, TaxAmount, AmountIncludeTax From V_QryQTLines g Where %s', 1),
    ('SQLQryQTXSCashierTotal', '前台收银员收银汇总表', '报表',
     'Select CashierCode, CashierName, sum(coalesce(CashAmount, 0)) As CashAmount, sum(coalesce(CardAmount, 0)) As C'
     'ardAmount, sum(coalesce(BankCardAmount, 0)) As BankCardAmount, sum(coalesce(Card1Amount, 0)) As Card1Amount, s'
     'um(coalesce(RealAmount, 0)) As RealAmount, sum(coalesce(AdjustAmount, 0)) As AdjustAmount, sum(coalesce(Amount'
     ', 0)) As Amount From V_QryQTSales a Where %s Group By CashierCode, CashierName', 1),
    ('SQLQryQTXSCashierDetail', '前台收银员收银明细表', '报表',
     'Select OrderNo, OrderDate, ShopName, CashierCode, CashierName, CashAmount, CardAmount, BankCardAmount, Card1Am'
     'ount, RealAmount, AdjustAmount, Amount From V_QryQTSales a Where %s', 1),
    ('SQLQryQTOverTotal', '前台收银员取款汇总表', '报表',
     'Select CashierCode, CashierName, count(*) As ShiftCount, sum(coalesce(GetAmount, 0)) As GetAmount From (Select'
     ' o.OverTime, o.OnTime, c.CashierCode, c.CashierName, p.ShopNAme As ShopName, o.GetAmount From QTOnOverORder o '
     'Left Join QTCashier c On c.CashierNo = o.CashierNo Left Join QTShop p On p.ShopNo = o.ShopNo) a Where %s Group'
     ' By CashierCode, CashierName', 1),
    ('SQLQryQTXSEmployeeTotal', '导购员销售汇总表', '报表',
     'Select EmployeeCode, EmployeeName, sum(Quantity) As Quantity, sum(AmountIncludeTax) As Amount From V_QryQTLine'
     's g Where %s Group By EmployeeCode, EmployeeName', 1),
    ('SQLQryQTXSEmployeeDetail', '导购员销售明细表', '报表',
     'Select LineKey, OrderNo, OrderDate, EmployeeCode, EmployeeName, GoodsCode, GoodsName, Quantity, Price, AmountI'
     'ncludeTax As Amount From V_QryQTLines g Where %s', 1),
    ('SqlQryQTXSShopTemTotal', '前台柜组销售汇总表', '报表',
     'Select ShopTemCode, ShopTemName, sum(Quantity) As Quantity, sum(AmountIncludeTax) As Amount From V_QryQTLines '
     'g Where %s Group By ShopTemCode, ShopTemName', 1),
    ('SqlQryQTXSShopTemDetail', '前台柜组销售明细表', '报表',
     'Select LineKey, OrderNo, OrderDate, ShopTemCode, ShopTemName, GoodsCode, GoodsName, Quantity, Price, AmountInc'
     'ludeTax As Amount From V_QryQTLines g Where %s', 1),
    ('SqlQryQTCardTotal', '会员卡/储值卡销售汇总表', '报表',
     'Select CardsCode, CardType, sum(coalesce(CardAmount, 0)) As CardAmount, sum(coalesce(CashAmount, 0)) As CashAm'
     'ount, sum(coalesce(AdjustAmount, 0)) As AdjustAmount, sum(coalesce(Amount, 0)) As Amount From V_QryQTSales a W'
     'here CardsCode Is Not Null And %s Group By CardsCode, CardType', 1),
    ('SqlQryQTCarddetail', '会员卡/储值卡销售明细表', '报表',
     'Select LineKey, OrderNo, OrderDate, CardsCode, GoodsCode, GoodsName, Quantity, Price, AmountIncludeTax As Amou'
     'nt From V_QryQTLines g Where CardsCode Is Not Null And %s', 1),
    ('SqlQryQTCardsTotal', '卡类积分情况汇总表', '报表',
     'Select * From (Select k.CardNo, k.CardsCode, k.HolderNAme, k.CardType, k.Amount, (Select coalesce(sum(s.Point)'
     ', 0) From QTSaleORder s Where s.CardNo = k.CardNo) + (Select coalesce(sum(t.Point), 0) From QTADDCardAmount t '
     'Where lower(t.CardsCode) = lower(k.CardsCode)) As PointTotal From QTCards k) a Where %s', 1),
    ('SQLQryQTAddCardPoint', '会员充减积分表', '报表',
     'Select * From (Select t.AddCardNo, t.CardsCode, k.HolderNAme, t.AddDate, t.Operator As CashierName, t.Amount, '
     't.Point From QTADDCardAmount t Left Join QTCards k On lower(k.CardsCode) = lower(t.CardsCode)) a Where %s', 1),
    ('SQLQryShopSaleT', '零售店销售汇总表', '报表',
     'Select ShopCode, ShopName, sum(coalesce(CashAmount, 0)) As CashAmount, sum(coalesce(BankCardAmount, 0)) As Ban'
     'kCardAmount, sum(coalesce(CardAmount, 0)) As CardAmount, sum(coalesce(Card1Amount, 0)) As Card1Amount, sum(coa'
     'lesce(RealAmount, 0)) As RealAmount, sum(coalesce(AdjustAmount, 0)) As AdjustAmount, sum(coalesce(Amount, 0)) '
     'As Amount From V_QryQTSales a Where %s Group By ShopCode, ShopName', 1),
    ('SqlQryQTDay', '前台商品类别销售汇总表', '报表',
     'Select GoodsTypeName, ShopName, sum(Amount) As Amount, sum(TaxAmount) As TaxAmount, sum(AmountIncludeTax) As A'
     'mountIncludeTax From V_QryQTLines g Where %s Group By GoodsTypeName, ShopName', 1),
    ('SQLQryQryLayBy', 'Layby单汇总表', '报表',
     'Select * From (Select l.OrderNo, l.OrderDate, p.ShopNAme As ShopName, c.CashierName, k.CardsCode, l.CashAmount'
     ', l.Card1Amount, l.BankCardAmount, l.Deposit, l.Balance, l.Amount, l.Memo From QTLayByOrder l Left Join QTShop'
     ' p On p.ShopNo = l.ShopNo Left Join QTCashier c On c.CashierNo = l.CashierNo Left Join QTCards k On k.CardNo ='
     ' l.CardNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryQTXSGoodsTotal', 1, 'GoodsTypeName', '商品类别名称', 110, 1, 1),
    ('SQLQryQTXSGoodsTotal', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryQTXSGoodsTotal', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryQTXSGoodsTotal', 4, 'Model', '规格型号', 90, 1, 0),
    ('SQLQryQTXSGoodsTotal', 5, 'BaseUnit', '单位', 50, 1, 0),
    ('SQLQryQTXSGoodsTotal', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryQTXSGoodsTotal', 7, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryQTXSGoodsTotal', 8, 'Amount', '金额', 90, 1, 0),
    ('SQLQryQTXSGoodsTotal', 9, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLQryQTXSGoodsTotal', 10, 'AmountIncludeTax', '价税合计', 90, 1, 0),
    ('SQLQryQTXSGoodsDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryQTXSGoodsDetail', 2, 'OrderNo', '单据编号', 120, 1, 0),
    ('SQLQryQTXSGoodsDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryQTXSGoodsDetail', 4, 'GoodsTypeName', '商品类别名称', 110, 1, 0),
    ('SQLQryQTXSGoodsDetail', 5, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryQTXSGoodsDetail', 6, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryQTXSGoodsDetail', 7, 'Model', '规格型号', 90, 1, 0),
    ('SQLQryQTXSGoodsDetail', 8, 'BaseUnit', '单位', 50, 1, 0),
    ('SQLQryQTXSGoodsDetail', 9, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryQTXSGoodsDetail', 10, 'ShopName', '零售店', 100, 1, 0),
    ('SQLQryQTXSGoodsDetail', 11, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryQTXSGoodsDetail', 12, 'Price', '单价', 80, 1, 0),
    ('SQLQryQTXSGoodsDetail', 13, 'Discount', '折扣(%)', 70, 1, 0),
    ('SQLQryQTXSGoodsDetail', 14, 'DisAmount', '优惠金额', 80, 1, 0),
    ('SQLQryQTXSGoodsDetail', 15, 'Amount', '金额', 90, 1, 0),
    ('SQLQryQTXSGoodsDetail', 16, 'TaxAmount', '税额', 80, 1, 0),
    ('SQLQryQTXSGoodsDetail', 17, 'AmountIncludeTax', '价税合计', 90, 1, 0),
    ('SQLQryQTXSCashierTotal', 1, 'CashierCode', '收银员编号', 90, 1, 1),
    ('SQLQryQTXSCashierTotal', 2, 'CashierName', '收银员名称', 100, 1, 0),
    ('SQLQryQTXSCashierTotal', 3, 'CashAmount', '收款方式|现金', 80, 1, 0),
    ('SQLQryQTXSCashierTotal', 4, 'CardAmount', '收款方式|储值卡', 80, 1, 0),
    ('SQLQryQTXSCashierTotal', 5, 'BankCardAmount', '收款方式|银行卡', 80, 1, 0),
    ('SQLQryQTXSCashierTotal', 6, 'Card1Amount', '收款方式|现金券', 80, 1, 0),
    ('SQLQryQTXSCashierTotal', 7, 'RealAmount', '应收金额', 90, 1, 0),
    ('SQLQryQTXSCashierTotal', 8, 'AdjustAmount', '抹零金额', 80, 1, 0),
    ('SQLQryQTXSCashierTotal', 9, 'Amount', '总金额', 90, 1, 0),
    ('SQLQryQTXSCashierDetail', 1, 'OrderNo', '单据编号', 120, 1, 1),
    ('SQLQryQTXSCashierDetail', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryQTXSCashierDetail', 3, 'ShopName', '零售店', 100, 1, 0),
    ('SQLQryQTXSCashierDetail', 4, 'CashierCode', '收银员编号', 90, 1, 0),
    ('SQLQryQTXSCashierDetail', 5, 'CashierName', '收银员名称', 100, 1, 0),
    ('SQLQryQTXSCashierDetail', 6, 'CashAmount', '收款方式|现金', 80, 1, 0),
    ('SQLQryQTXSCashierDetail', 7, 'CardAmount', '收款方式|储值卡', 80, 1, 0),
    ('SQLQryQTXSCashierDetail', 8, 'BankCardAmount', '收款方式|银行卡', 80, 1, 0),
    ('SQLQryQTXSCashierDetail', 9, 'Card1Amount', '收款方式|现金券', 80, 1, 0),
    ('SQLQryQTXSCashierDetail', 10, 'RealAmount', '应收金额', 90, 1, 0),
    ('SQLQryQTXSCashierDetail', 11, 'AdjustAmount', '抹零金额', 80, 1, 0),
    ('SQLQryQTXSCashierDetail', 12, 'Amount', '总金额', 90, 1, 0),
    ('SQLQryQTOverTotal', 1, 'CashierCode', '收银员编号', 90, 1, 1),
    ('SQLQryQTOverTotal', 2, 'CashierName', '收银员名称', 100, 1, 0),
    ('SQLQryQTOverTotal', 3, 'ShiftCount', '交班次数', 80, 1, 0),
    ('SQLQryQTOverTotal', 4, 'GetAmount', '钱箱提款金额', 100, 1, 0),
    ('SQLQryQTXSEmployeeTotal', 1, 'EmployeeCode', '导购员编号', 90, 1, 1),
    ('SQLQryQTXSEmployeeTotal', 2, 'EmployeeName', '导购员名称', 100, 1, 0),
    ('SQLQryQTXSEmployeeTotal', 3, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryQTXSEmployeeTotal', 4, 'Amount', '金额', 90, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SQLQryQTXSEmployeeDetail', 2, 'OrderNo', '单据编号', 120, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 4, 'EmployeeCode', '导购员编号', 90, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 5, 'EmployeeName', '导购员名称', 100, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 8, 'Quantity', '数量', 80, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 9, 'Price', '单价', 80, 1, 0),
    ('SQLQryQTXSEmployeeDetail', 10, 'Amount', '金额', 90, 1, 0),
    ('SqlQryQTXSShopTemTotal', 1, 'ShopTemCode', '柜组编号', 90, 1, 1),
    ('SqlQryQTXSShopTemTotal', 2, 'ShopTemName', '柜组名称', 100, 1, 0),
    ('SqlQryQTXSShopTemTotal', 3, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryQTXSShopTemTotal', 4, 'Amount', '金额', 90, 1, 0),
    ('SqlQryQTXSShopTemDetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SqlQryQTXSShopTemDetail', 2, 'OrderNo', '单据编号', 120, 1, 0),
    ('SqlQryQTXSShopTemDetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQryQTXSShopTemDetail', 4, 'ShopTemCode', '柜组编号', 90, 1, 0),
    ('SqlQryQTXSShopTemDetail', 5, 'ShopTemName', '柜组名称', 100, 1, 0),
    ('SqlQryQTXSShopTemDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQryQTXSShopTemDetail', 7, 'GoodsName', '商品名称', 150, 1, 0),
    ('SqlQryQTXSShopTemDetail', 8, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryQTXSShopTemDetail', 9, 'Price', '单价', 80, 1, 0),
    ('SqlQryQTXSShopTemDetail', 10, 'Amount', '金额', 90, 1, 0),
    ('SqlQryQTCardTotal', 1, 'CardsCode', '卡编号', 100, 1, 1),
    ('SqlQryQTCardTotal', 2, 'CardType', '卡类型', 90, 1, 0),
    ('SqlQryQTCardTotal', 3, 'CardAmount', '储值卡', 90, 1, 0),
    ('SqlQryQTCardTotal', 4, 'CashAmount', '现金', 90, 1, 0),
    ('SqlQryQTCardTotal', 5, 'AdjustAmount', '抹零金额', 80, 1, 0),
    ('SqlQryQTCardTotal', 6, 'Amount', '总金额', 90, 1, 0),
    ('SqlQryQTCarddetail', 1, 'LineKey', '行键', 80, 0, 1),
    ('SqlQryQTCarddetail', 2, 'OrderNo', '单据编号', 120, 1, 0),
    ('SqlQryQTCarddetail', 3, 'OrderDate', '单据日期', 140, 1, 0),
    ('SqlQryQTCarddetail', 4, 'CardsCode', '卡编号', 100, 1, 0),
    ('SqlQryQTCarddetail', 5, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQryQTCarddetail', 6, 'GoodsName', '商品名称', 150, 1, 0),
    ('SqlQryQTCarddetail', 7, 'Quantity', '数量', 80, 1, 0),
    ('SqlQryQTCarddetail', 8, 'Price', '单价', 80, 1, 0),
    ('SqlQryQTCarddetail', 9, 'Amount', '金额', 90, 1, 0),
    ('SqlQryQTCardsTotal', 1, 'CardNo', '卡号', 80, 0, 1),
    ('SqlQryQTCardsTotal', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SqlQryQTCardsTotal', 3, 'HolderNAme', '持卡人姓名', 100, 1, 0),
    ('SqlQryQTCardsTotal', 4, 'CardType', '卡类型', 90, 1, 0),
    ('SqlQryQTCardsTotal', 5, 'Amount', '卡内金额', 90, 1, 0),
    ('SqlQryQTCardsTotal', 6, 'PointTotal', '累计积分', 90, 1, 0),
    ('SQLQryQTAddCardPoint', 1, 'AddCardNo', '编号', 90, 1, 1),
    ('SQLQryQTAddCardPoint', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLQryQTAddCardPoint', 3, 'HolderNAme', '持卡人姓名', 100, 1, 0),
    ('SQLQryQTAddCardPoint', 4, 'AddDate', '充值日期', 100, 1, 0),
    ('SQLQryQTAddCardPoint', 5, 'CashierName', '经手人', 90, 1, 0),
    ('SQLQryQTAddCardPoint', 6, 'Amount', '充值金额', 90, 1, 0),
    ('SQLQryQTAddCardPoint', 7, 'Point', '积分', 80, 1, 0),
    ('SQLQryShopSaleT', 1, 'ShopCode', '零售店编号', 90, 1, 1),
    ('SQLQryShopSaleT', 2, 'ShopName', '零售店名称', 120, 1, 0),
    ('SQLQryShopSaleT', 3, 'CashAmount', '收款方式|现金', 80, 1, 0),
    ('SQLQryShopSaleT', 4, 'BankCardAmount', '收款方式|银行卡', 80, 1, 0),
    ('SQLQryShopSaleT', 5, 'CardAmount', '收款方式|储值卡', 80, 1, 0),
    ('SQLQryShopSaleT', 6, 'Card1Amount', '收款方式|现金券', 80, 1, 0),
    ('SQLQryShopSaleT', 7, 'RealAmount', '应收金额', 90, 1, 0),
    ('SQLQryShopSaleT', 8, 'AdjustAmount', '抹零金额', 80, 1, 0),
    ('SQLQryShopSaleT', 9, 'Amount', '总金额', 90, 1, 0),
    ('SqlQryQTDay', 1, 'GoodsTypeName', '商品类别', 120, 1, 1),
    ('SqlQryQTDay', 2, 'ShopName', '零售店名称', 120, 1, 0),
    ('SqlQryQTDay', 3, 'Amount', '金额', 90, 1, 0),
    ('SqlQryQTDay', 4, 'TaxAmount', '税额', 80, 1, 0),
    ('SqlQryQTDay', 5, 'AmountIncludeTax', '价税合计', 90, 1, 0),
    ('SQLQryQryLayBy', 1, 'OrderNo', '单号', 120, 1, 1),
    ('SQLQryQryLayBy', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryQryLayBy', 3, 'ShopName', '零售店', 100, 1, 0),
    ('SQLQryQryLayBy', 4, 'CashierName', '收银员', 90, 1, 0),
    ('SQLQryQryLayBy', 5, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLQryQryLayBy', 6, 'CashAmount', '现金', 80, 1, 0),
    ('SQLQryQryLayBy', 7, 'Card1Amount', '现金券', 80, 1, 0),
    ('SQLQryQryLayBy', 8, 'BankCardAmount', '银行卡', 80, 1, 0),
    ('SQLQryQryLayBy', 9, 'Deposit', '订金', 80, 1, 0),
    ('SQLQryQryLayBy', 10, 'Balance', '余额', 80, 1, 0),
    ('SQLQryQryLayBy', 11, 'Amount', '总金额', 90, 1, 0),
    ('SQLQryQryLayBy', 12, 'Memo', '备注', 160, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Advanced-query fields (DataType 1 text, 3 date).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryQTXSGoodsTotal', 'GoodsCode', '商品编号', 1, 1, 1),
    ('frmQryQTXSGoodsTotal', 'GoodsName', '商品名称', 1, 1, 2),
    ('frmQryQTXSGoodsTotal', 'StoreName', '仓库名称', 1, 1, 3),
    ('frmQryQTXSGoodsTotal', 'OrderDate', '单据日期', 3, 1, 4),
    ('frmQryQTXSGoodsDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryQTXSGoodsDetail', 'GoodsCode', '商品编号', 1, 1, 2),
    ('frmQryQTXSGoodsDetail', 'GoodsName', '商品名称', 1, 1, 3),
    ('frmQryQTXSGoodsDetail', 'StoreName', '仓库名称', 1, 1, 4),
    ('frmQryQTXSGoodsDetail', 'OrderDate', '单据日期', 3, 1, 5),
    ('frmQryQTXSCashierTotal', 'CashierCode', '收银员编号', 1, 1, 1),
    ('frmQryQTXSCashierTotal', 'CashierName', '收银员名称', 1, 1, 2),
    ('frmQryQTXSCashierTotal', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryQTXSCashierDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryQTXSCashierDetail', 'CashierCode', '收银员编号', 1, 1, 2),
    ('frmQryQTXSCashierDetail', 'CashierName', '收银员名称', 1, 1, 3),
    ('frmQryQTXSCashierDetail', 'OrderDate', '单据日期', 3, 1, 4),
    ('frmQryQTOverTotal', 'CashierCode', '收银员编号', 1, 1, 1),
    ('frmQryQTOverTotal', 'CashierName', '收银员名称', 1, 1, 2),
    ('frmQryQTOverTotal', 'OverTime', '交班日期', 3, 1, 3),
    ('frmQryQTXSEmployeeTotal', 'EmployeeCode', '导购员编号', 1, 1, 1),
    ('frmQryQTXSEmployeeTotal', 'EmployeeName', '导购员名称', 1, 1, 2),
    ('frmQryQTXSEmployeeTotal', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryQTXSEmployeeDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryQTXSEmployeeDetail', 'EmployeeCode', '导购员编号', 1, 1, 2),
    ('frmQryQTXSEmployeeDetail', 'EmployeeName', '导购员名称', 1, 1, 3),
    ('frmQryQTXSEmployeeDetail', 'OrderDate', '单据日期', 3, 1, 4),
    ('frmQryQTXSShopTemTotal', 'ShopTemCode', '柜组编号', 1, 1, 1),
    ('frmQryQTXSShopTemTotal', 'ShopTemName', '柜组名称', 1, 1, 2),
    ('frmQryQTXSShopTemTotal', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryQTXSShopTemDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryQTXSShopTemDetail', 'ShopTemCode', '柜组编号', 1, 1, 2),
    ('frmQryQTXSShopTemDetail', 'ShopTemName', '柜组名称', 1, 1, 3),
    ('frmQryQTXSShopTemDetail', 'OrderDate', '单据日期', 3, 1, 4),
    ('frmQryQTCardTotal', 'CardsCode', '卡编号', 1, 1, 1),
    ('frmQryQTCardTotal', 'OrderDate', '单据日期', 3, 1, 2),
    ('frmQryCardsDetail', 'OrderNo', '单据编号', 1, 1, 1),
    ('frmQryCardsDetail', 'CardsCode', '卡编号', 1, 1, 2),
    ('frmQryCardsDetail', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryCardsTotal', 'CardsCode', '卡编号', 1, 1, 1),
    ('frmQryCardsTotal', 'HolderNAme', '持卡人姓名', 1, 1, 2),
    ('frmQryCardsTotal', 'CardType', '卡类型', 1, 1, 3),
    ('frmQryQTAddCardPoint', 'CardsCode', '卡编号', 1, 1, 1),
    ('frmQryQTAddCardPoint', 'CashierName', '经手人', 1, 1, 2),
    ('frmQryQTAddCardPoint', 'AddDate', '充值日期', 3, 1, 3),
    ('frmQryShopSaleT', 'ShopCode', '零售店编号', 1, 1, 1),
    ('frmQryShopSaleT', 'ShopName', '零售店名称', 1, 1, 2),
    ('frmQryShopSaleT', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryQTDay', 'GoodsTypeName', '商品类别', 1, 1, 1),
    ('frmQryQTDay', 'ShopName', '零售店名称', 1, 1, 2),
    ('frmQryQTDay', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmQryLayBy', 'OrderNo', '单号', 1, 1, 1),
    ('frmQryLayBy', 'ShopName', '零售店', 1, 1, 2),
    ('frmQryLayBy', 'OrderDate', '单据日期', 3, 1, 3),
    ('frmSelectQTSaleORder', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmSelectQTSaleORder', 'a.OrderDate', '单据日期', 3, 1, 2),
    ('frmSelectQTSaleORder', 'p.ShopNAme', '零售店', 1, 1, 3),
    ('frmSelectQTSaleORder', 'c.CashierName', '收银员', 1, 1, 4)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
