-- The material requirements analysis shows its quantities at the scale of every other
-- quantity (four places), not with the unbounded digits of the requirement function, and
-- its run date whole.
update XTSqlData
   set DataSql = 'Select * From (Select m.OrderNo || ''/'' || r.GoodsNo As RowKey, m.OrderNo, m.OrderDate, m.Operator, r.LowLevel, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, Cast(r.MaterialQty As numeric(18,4)) As MaterialQty, Cast(r.StQty As numeric(18,4)) As StQty, Cast(r.DiffQty As numeric(18,4)) As DiffQty From SCMrp m Cross Join Lateral P_MrpRequirement(m.OrderNo) r Join JBGoods g On g.GoodsNo = r.GoodsNo) a Where %s'
 where DataNo = 'SQLQryMaterialAny'
GO
update XTSqlField set FieldWidth = 150, ClientWidth = 150
 where DataNo = 'SQLQryMaterialAny' and SqFieldName = 'OrderDate'
GO
