-- Every document header with its type name (the names the document overview
-- filters on), for the count of unaudited documents. Scripts that add document
-- tables re-create it with their own branch added.
create or replace view V_JXCAllOrder as
    select '进货订单'::varchar(20) as OrderType, OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from JHOrder
    union all
    select '进货退回单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from JHReOrder
    union all
    select '销售订单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from XSOrder
    union all
    select '销售退回单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from XSReOrder
    union all
    select case when coalesce(InOutTypeNo, 1) = 1 then '采购收货入库单' else '采购退货出库单' end, OrderNo, OrderDate,
           CheckFlag, RedFlag, Amount, Operator from CKJHCheck
    union all
    select case when coalesce(InOutTypeNo, 1) = 1 then '销售发货出库单' else '销售退货入库单' end, OrderNo, OrderDate,
           CheckFlag, RedFlag, Amount, Operator from CKXSCheck
    union all
    select '采购费用单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from JHExpense
    union all
    select '采购付款单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from JHPay
    union all
    select '销售费用单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from XSExpense
    union all
    select '销售收款单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from XSReceive
    union all
    select '期初库存商品录入单', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKInitStore
    union all
    select '生产单', OrderNo, OrderDate, CheckFlag, 0::smallint, CKAmount, Operator from SCManuOrder
GO
-- One row per kind of data that already carries keys made from the organisation
-- code; empty while the account set holds only its seed rows (and the LayBy goods
-- that the main window adds on its own).
create or replace view V_CheckUsedFlag as
    select 'JBGoods'::varchar(50) as TableName where exists (select 1 from JBGoods where GoodsName <> 'LayBy')
    union all select 'JBGoodsType' where exists (select 1 from JBGoodsType)
    union all select 'JBClient' where exists (select 1 from JBClient)
    union all select 'JBClientType' where exists (select 1 from JBClientType)
    union all select 'JBClientLevel' where exists (select 1 from JBClientLevel)
    union all select 'JBSupplier' where exists (select 1 from JBSupplier)
    union all select 'JBSupplierType' where exists (select 1 from JBSupplierType)
    union all select 'JBEmployee' where exists (select 1 from JBEmployee)
    union all select 'JBDepartMent' where exists (select 1 from JBDepartMent)
    union all select 'JBStore' where exists (select 1 from JBStore)
    union all select 'JBBrand' where exists (select 1 from JBBrand)
    union all select 'JBExpense' where exists (select 1 from JBExpense)
    union all select 'JBExpenseType' where exists (select 1 from JBExpenseType where coalesce(SysFlag, 0) = 0)
    union all select 'JBAccountObj' where exists (select 1 from JBAccountObj where coalesce(SysFlag, 0) = 0)
    union all select 'JBAccountDetail' where exists (select 1 from JBAccountDetail where coalesce(SysFlag, 0) = 0)
    union all select 'JBUser' where exists (select 1 from JBUser where coalesce(SystemFlag, 0) = 0)
    union all select 'FZAffiche' where exists (select 1 from FZAffiche)
    union all select 'FZMemory' where exists (select 1 from FZMemory)
    union all select 'QTShop' where exists (select 1 from QTShop)
    union all select 'QTCashier' where exists (select 1 from QTCashier)
    union all select 'QTCards' where exists (select 1 from QTCards)
GO
