-- Drills by key. A summary row hands its detail the key of what it groups (goods,
-- supplier, client or salesman number), never its name: names repeat, and a code may be
-- the beginning of another. The line views carry the salesman's number for it: views of
-- their own beside V_QryJHLines and V_QryXSLines, whose shape the scripts of an earlier
-- version give them again when they run again, and every template over those views
-- reads the new ones.
create or replace view V_QryJHKeyLines as
select h.OrderNo || '/' || b.SerialNo as LineKey, h.OrderNo, h.OrderDate,
       case when h.InOutTypeNo = 2 then '进货退货' else '进货收货' end::varchar(20) as Type,
       p.SupplierNo, p.SupplierCode, p.SupplierName, e.EmployeeCode, e.EmployeeName, st.StoreCode, st.StoreName,
       g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, b.Unit, gt.GoodsTypeCode, gt.GoodsTypeName,
       gt.AutoCode as GoodstypeAutoCode, b.Price, b.TaxRate,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.Quantity, 0) as Quantity,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.BuyAmount, 0) as BuyAmount,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.TaxAmount, 0) as TaxAmount,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.Amount, 0) as Amount,
       h.Operator, b.Memo, h.EmployeeNo
  from CKJHCheck h
  join CKJHCheckDetail b on b.OrderNo = h.OrderNo
  left join JBSupplier p on p.SupplierNo = h.SupplierNo
  left join JBEmployee e on e.EmployeeNo = h.EmployeeNo
  left join JBStore st on st.StoreNo = coalesce(b.StoreNo, h.StoreNo)
  left join JBGoods g on g.GoodsNo = b.GoodsNo
  left join JBGoodsType gt on gt.GoodsTypeNo = g.GoodsTypeNo
 where coalesce(h.CheckFlag, 0) = 1
GO
create or replace view V_QryXSKeyLines as
select h.OrderNo || '/' || b.SerialNo as LineKey, h.OrderNo, h.OrderDate,
       case when h.InOutTypeNo = 2 then '销售退货' else '销售出货' end::varchar(20) as Type,
       c.ClientNo, c.ClientCode, c.ClientName, e.EmployeeCode, e.EmployeeName, st.StoreCode, st.StoreName,
       g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, b.Unit, gt.GoodsTypeCode, gt.GoodsTypeName,
       gt.AutoCode as GoodstypeAutoCode, b.Price, b.TaxRate,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.Quantity, 0) as Quantity,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.SaleAmount, 0) as SaleAmount,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.TaxAmount, 0) as TaxAmount,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.Amount, 0) as Amount,
       case when h.InOutTypeNo = 2 then -1 else 1 end * coalesce(b.CKAmount, 0) as CKAmount,
       h.Operator, b.Memo, h.EmployeeNo
  from CKXSCheck h
  join CKXSCheckDetail b on b.OrderNo = h.OrderNo
  left join JBClient c on c.ClientNo = h.ClientNo
  left join JBEmployee e on e.EmployeeNo = h.EmployeeNo
  left join JBStore st on st.StoreNo = coalesce(b.StoreNo, h.StoreNo)
  left join JBGoods g on g.GoodsNo = b.GoodsNo
  left join JBGoodsType gt on gt.GoodsTypeNo = g.GoodsTypeNo
 where coalesce(h.CheckFlag, 0) = 1
GO
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryCKSupplierTotal',
     'Select SupplierNo, SupplierCode, SupplierName, sum(Quantity) As Quantity, sum(BuyAmount) As BuyAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryJHKeyLines a Where %s Group By SupplierNo, '
     'SupplierCode, SupplierName'),
    ('SQLQryCKGoodsTotal',
     'Select GoodsNo, GoodsCode, GoodsName, Model, sum(Quantity) As Quantity, sum(BuyAmount) As BuyAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryJHKeyLines a Where %s Group By GoodsNo, GoodsCode, '
     'GoodsName, Model'),
    ('SQLQryCKEmployeeTotal',
     'Select EmployeeNo, EmployeeCode, EmployeeName, sum(Quantity) As Quantity, sum(BuyAmount) As BuyAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryJHKeyLines a Where %s Group By EmployeeNo, '
     'EmployeeCode, EmployeeName'),
    ('SQLQryCKXSClientTotal',
     'Select ClientNo, ClientCode, ClientName, sum(Quantity) As Quantity, sum(SaleAmount) As SaleAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryXSKeyLines a Where %s Group By ClientNo, ClientCode, '
     'ClientName'),
    ('SQLQryCKXSGoodsTotal',
     'Select GoodsNo, GoodsCode, GoodsName, Model, sum(Quantity) As Quantity, sum(SaleAmount) As SaleAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryXSKeyLines a Where %s Group By GoodsNo, GoodsCode, '
     'GoodsName, Model'),
    ('SQLQryCKXSEmployeeTotal',
     'Select EmployeeNo, EmployeeCode, EmployeeName, sum(Quantity) As Quantity, sum(SaleAmount) As SaleAmount, '
     'sum(TaxAmount) As TaxAmount, sum(Amount) As Amount From V_QryXSKeyLines a Where %s Group By EmployeeNo, '
     'EmployeeCode, EmployeeName'),
    ('SQLQryXSGoodsTotal',
     'Select GoodsNo, GoodsCode, GoodsName, Model, sum(SaleAmount) As Amount, sum(CKAmount) As CKAmount, '
     'sum(SaleAmount - CKAmount) As ProfitAmount From V_QryXSKeyLines a Where %s Group By GoodsNo, GoodsCode, '
     'GoodsName, Model'),
    ('SQLQryXSMLDetail',
     'Select * From (Select LineKey, OrderNo, OrderDate, Type, ClientCode, ClientName, StoreName, GoodsCode, '
     'GoodsName, Model, Unit, Quantity, SaleAmount As Amount, CKAmount, SaleAmount - CKAmount As ProfitAmount, '
     'GoodsNo From V_QryXSKeyLines) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
update XTSqlData set DataSql = regexp_replace(regexp_replace(DataSql, '\mV_QryJHLines\M', 'V_QryJHKeyLines', 'gi'),
                                              '\mV_QryXSLines\M', 'V_QryXSKeyLines', 'gi')
 where DataSql ~* '\m(V_QryJHLines|V_QryXSLines)\M'
GO
