-- Monthly sales per goods (stock at the month's start and end, deliveries, returns and net
-- sales at cost for the month of MonthDate), the stock in and out of new goods (NewFlag 1)
-- and the slow-moving goods: sold less than OutQuantity in the period and holding more
-- than Quantity at its end; a null threshold limits nothing.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCKXSMonthTotal', '销售月报表', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, '
     'coalesce(sum(Case When m.OrderDate < p.MonthStart Then m.InQuantity - m.OutQuantity End), 0) As BeQuantity, '
     'coalesce(sum(Case When m.OrderDate < p.MonthStart Then m.InAmount - m.OutAmount End), 0) As BeAmount, '
     'coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutQuantity End), 0) As '
     'SaleQuantity, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutAmount '
     'End), 0) As SaleCKAmount, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then '
     'm.InQuantity End), 0) As SaleReQuantity, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = '
     '''XS'' Then m.InAmount End), 0) As SaleReCKAmount, coalesce(sum(Case When m.OrderDate >= p.MonthStart And '
     'm.MoveClass = ''XS'' Then m.OutQuantity - m.InQuantity End), 0) As RealSaleQuantity, coalesce(sum(Case When '
     'm.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutAmount - m.InAmount End), 0) As '
     'RealSaleCKAmount, coalesce(sum(m.InQuantity - m.OutQuantity), 0) As EnQuantity, coalesce(sum(m.InAmount - '
     'm.OutAmount), 0) As EnAmount From (Select date_trunc(''month'', cast(:MonthDate as date))::date As MonthStart,'
     ' cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as '
     'text) As GoodsName) p Join V_QryStockMoves m On m.OrderDate < p.MonthStart + interval ''1 month'' Join JBGoods'
     ' g On g.GoodsNo = m.GoodsNo Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Where '
     '(coalesce(p.GoodsCode, '''') = '''' Or strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And '
     '(coalesce(p.GoodsName, '''') = '''' Or strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And '
     '(coalesce(p.GoodsTypeName, '''') = '''' Or strpos(lower(t.GoodsTypeName), lower(p.GoodsTypeName)) > 0) Group '
     'By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName) a Where %s', 1),
    ('SQLQryNewGoodsTotal', '新商品进销存统计', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(sum(m.InQuantity), 0)'
     ' As InQuantity, coalesce(sum(m.InAmount), 0) As InAmount, coalesce(sum(m.OutQuantity), 0) As OutQuantity, '
     'coalesce(sum(m.OutAmount), 0) As OutAmount, coalesce(sum(m.InQuantity - m.OutQuantity), 0) As Quantity, '
     'coalesce(sum(m.InAmount - m.OutAmount), 0) As Amount From JBGoods g Left Join V_QryStockMoves m On m.GoodsNo ='
     ' g.GoodsNo Where coalesce(g.NewFlag, 0) = 1 Group By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit)'
     ' a Where %s', 1),
    ('SQLQryXSZSTotal', '滞销商品统计表', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, x.Quantity, '
     'x.Amount, x.OutQuantity, x.OutCKAmount From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as '
     'date) + 1 As EndNext, cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, '
     'cast(:GoodsName as text) As GoodsName, cast(:ClientCode as text) As ClientCode, cast(:ClientName as text) As '
     'ClientName, cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, '
     'cast(:OutQuantity as numeric) As OutLimit, cast(:Quantity as numeric) As StockLimit, cast(:StoreName as text) '
     'As StoreName) p Cross Join Lateral (Select m.GoodsNo, sum(Case When p.EndNext Is Null Or m.OrderDate < '
     'p.EndNext Then m.InQuantity - m.OutQuantity Else 0 End) As Quantity, sum(Case When p.EndNext Is Null Or '
     'm.OrderDate < p.EndNext Then m.InAmount - m.OutAmount Else 0 End) As Amount, sum(Case When m.MoveClass = '
     '''XS'' And (p.BeginDate Is Null Or m.OrderDate >= p.BeginDate) And (p.EndNext Is Null Or m.OrderDate < '
     'p.EndNext) And (coalesce(p.ClientCode, '''') = '''' Or m.PartnerNo In (Select ClientNo From JBClient Where '
     'strpos(lower(ClientCode), lower(p.ClientCode)) > 0)) And (coalesce(p.ClientName, '''') = '''' Or m.PartnerNo '
     'In (Select ClientNo From JBClient Where ClientName = p.ClientName)) And (coalesce(p.DepartmentName, '''') = '
     ''''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where DepartmentName = p.DepartmentName)) And'
     ' (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select EmployeeNo From JBEmployee Where '
     'EmployeeName = p.EmployeeName)) Then m.OutQuantity - m.InQuantity Else 0 End) As OutQuantity, sum(Case When '
     'm.MoveClass = ''XS'' And (p.BeginDate Is Null Or m.OrderDate >= p.BeginDate) And (p.EndNext Is Null Or '
     'm.OrderDate < p.EndNext) And (coalesce(p.ClientCode, '''') = '''' Or m.PartnerNo In (Select ClientNo From '
     'JBClient Where strpos(lower(ClientCode), lower(p.ClientCode)) > 0)) And (coalesce(p.ClientName, '''') = '''' '
     'Or m.PartnerNo In (Select ClientNo From JBClient Where ClientName = p.ClientName)) And '
     '(coalesce(p.DepartmentName, '''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where '
     'DepartmentName = p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select '
     'EmployeeNo From JBEmployee Where EmployeeName = p.EmployeeName)) Then m.OutAmount - m.InAmount Else 0 End) As '
     'OutCKAmount From V_QryStockMoves m Where coalesce(p.StoreName, '''') = '''' Or m.StoreNo In (Select StoreNo '
     'From JBStore Where StoreName = p.StoreName) Group By m.GoodsNo) x Join JBGoods g On g.GoodsNo = x.GoodsNo Left'
     ' Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Where (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeName)) = p.GoodsTypeName Or strpos(lower(t.GoodsTypeName), '
     'lower(p.GoodsTypeName)) > 0) And (p.OutLimit Is Null Or x.OutQuantity < p.OutLimit) And (p.StockLimit Is Null '
     'Or x.Quantity > p.StockLimit)) a Where %s', 1)
on conflict do nothing
GO
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryCKXSMonthTotal',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, '
     'coalesce(sum(Case When m.OrderDate < p.MonthStart Then m.InQuantity - m.OutQuantity End), 0) As BeQuantity, '
     'coalesce(sum(Case When m.OrderDate < p.MonthStart Then m.InAmount - m.OutAmount End), 0) As BeAmount, '
     'coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutQuantity End), 0) As '
     'SaleQuantity, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutAmount '
     'End), 0) As SaleCKAmount, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then '
     'm.InQuantity End), 0) As SaleReQuantity, coalesce(sum(Case When m.OrderDate >= p.MonthStart And m.MoveClass = '
     '''XS'' Then m.InAmount End), 0) As SaleReCKAmount, coalesce(sum(Case When m.OrderDate >= p.MonthStart And '
     'm.MoveClass = ''XS'' Then m.OutQuantity - m.InQuantity End), 0) As RealSaleQuantity, coalesce(sum(Case When '
     'm.OrderDate >= p.MonthStart And m.MoveClass = ''XS'' Then m.OutAmount - m.InAmount End), 0) As '
     'RealSaleCKAmount, coalesce(sum(m.InQuantity - m.OutQuantity), 0) As EnQuantity, coalesce(sum(m.InAmount - '
     'm.OutAmount), 0) As EnAmount From (Select date_trunc(''month'', cast(:MonthDate as date))::date As MonthStart,'
     ' cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as '
     'text) As GoodsName) p Join V_QryStockMoves m On m.OrderDate < p.MonthStart + interval ''1 month'' Join JBGoods'
     ' g On g.GoodsNo = m.GoodsNo Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Where '
     '(coalesce(p.GoodsCode, '''') = '''' Or strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And '
     '(coalesce(p.GoodsName, '''') = '''' Or strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And '
     '(coalesce(p.GoodsTypeName, '''') = '''' Or strpos(lower(t.GoodsTypeName), lower(p.GoodsTypeName)) > 0) Group '
     'By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName) a Where %s'),
    ('SQLQryNewGoodsTotal',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(sum(m.InQuantity), 0)'
     ' As InQuantity, coalesce(sum(m.InAmount), 0) As InAmount, coalesce(sum(m.OutQuantity), 0) As OutQuantity, '
     'coalesce(sum(m.OutAmount), 0) As OutAmount, coalesce(sum(m.InQuantity - m.OutQuantity), 0) As Quantity, '
     'coalesce(sum(m.InAmount - m.OutAmount), 0) As Amount From JBGoods g Left Join V_QryStockMoves m On m.GoodsNo ='
     ' g.GoodsNo Where coalesce(g.NewFlag, 0) = 1 Group By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit)'
     ' a Where %s'),
    ('SQLQryXSZSTotal',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, x.Quantity, '
     'x.Amount, x.OutQuantity, x.OutCKAmount From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as '
     'date) + 1 As EndNext, cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, '
     'cast(:GoodsName as text) As GoodsName, cast(:ClientCode as text) As ClientCode, cast(:ClientName as text) As '
     'ClientName, cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, '
     'cast(:OutQuantity as numeric) As OutLimit, cast(:Quantity as numeric) As StockLimit, cast(:StoreName as text) '
     'As StoreName) p Cross Join Lateral (Select m.GoodsNo, sum(Case When p.EndNext Is Null Or m.OrderDate < '
     'p.EndNext Then m.InQuantity - m.OutQuantity Else 0 End) As Quantity, sum(Case When p.EndNext Is Null Or '
     'm.OrderDate < p.EndNext Then m.InAmount - m.OutAmount Else 0 End) As Amount, sum(Case When m.MoveClass = '
     '''XS'' And (p.BeginDate Is Null Or m.OrderDate >= p.BeginDate) And (p.EndNext Is Null Or m.OrderDate < '
     'p.EndNext) And (coalesce(p.ClientCode, '''') = '''' Or m.PartnerNo In (Select ClientNo From JBClient Where '
     'strpos(lower(ClientCode), lower(p.ClientCode)) > 0)) And (coalesce(p.ClientName, '''') = '''' Or m.PartnerNo '
     'In (Select ClientNo From JBClient Where ClientName = p.ClientName)) And (coalesce(p.DepartmentName, '''') = '
     ''''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where DepartmentName = p.DepartmentName)) And'
     ' (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select EmployeeNo From JBEmployee Where '
     'EmployeeName = p.EmployeeName)) Then m.OutQuantity - m.InQuantity Else 0 End) As OutQuantity, sum(Case When '
     'm.MoveClass = ''XS'' And (p.BeginDate Is Null Or m.OrderDate >= p.BeginDate) And (p.EndNext Is Null Or '
     'm.OrderDate < p.EndNext) And (coalesce(p.ClientCode, '''') = '''' Or m.PartnerNo In (Select ClientNo From '
     'JBClient Where strpos(lower(ClientCode), lower(p.ClientCode)) > 0)) And (coalesce(p.ClientName, '''') = '''' '
     'Or m.PartnerNo In (Select ClientNo From JBClient Where ClientName = p.ClientName)) And '
     '(coalesce(p.DepartmentName, '''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where '
     'DepartmentName = p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select '
     'EmployeeNo From JBEmployee Where EmployeeName = p.EmployeeName)) Then m.OutAmount - m.InAmount Else 0 End) As '
     'OutCKAmount From V_QryStockMoves m Where coalesce(p.StoreName, '''') = '''' Or m.StoreNo In (Select StoreNo '
     'From JBStore Where StoreName = p.StoreName) Group By m.GoodsNo) x Join JBGoods g On g.GoodsNo = x.GoodsNo Left'
     ' Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Where (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeName)) = p.GoodsTypeName Or strpos(lower(t.GoodsTypeName), '
     'lower(p.GoodsTypeName)) > 0) And (p.OutLimit Is Null Or x.OutQuantity < p.OutLimit) And (p.StockLimit Is Null '
     'Or x.Quantity > p.StockLimit)) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryCKXSMonthTotal', 1, 'GoodsNo', '商品内码', 80, 0, 1),
    ('SQLQryCKXSMonthTotal', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKXSMonthTotal', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKXSMonthTotal', 4, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKXSMonthTotal', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryCKXSMonthTotal', 6, 'GoodsTypeName', '商品类别', 100, 1, 0),
    ('SQLQryCKXSMonthTotal', 7, 'BeQuantity', '月初库存|数量', 80, 1, 0),
    ('SQLQryCKXSMonthTotal', 8, 'BeAmount', '月初库存|成本金额', 90, 1, 0),
    ('SQLQryCKXSMonthTotal', 9, 'SaleQuantity', '销售出货|数量', 80, 1, 0),
    ('SQLQryCKXSMonthTotal', 10, 'SaleCKAmount', '销售出货|成本金额', 90, 1, 0),
    ('SQLQryCKXSMonthTotal', 11, 'SaleReQuantity', '销售退货|数量', 80, 1, 0),
    ('SQLQryCKXSMonthTotal', 12, 'SaleReCKAmount', '销售退货|成本金额', 90, 1, 0),
    ('SQLQryCKXSMonthTotal', 13, 'RealSaleQuantity', '实际销售|数量', 80, 1, 0),
    ('SQLQryCKXSMonthTotal', 14, 'RealSaleCKAmount', '实际销售|成本金额', 90, 1, 0),
    ('SQLQryCKXSMonthTotal', 15, 'EnQuantity', '月末库存|数量', 80, 1, 0),
    ('SQLQryCKXSMonthTotal', 16, 'EnAmount', '月末库存|成本金额', 90, 1, 0),
    ('SQLQryNewGoodsTotal', 1, 'GoodsNo', '商品内码', 80, 0, 1),
    ('SQLQryNewGoodsTotal', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryNewGoodsTotal', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryNewGoodsTotal', 4, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryNewGoodsTotal', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryNewGoodsTotal', 6, 'InQuantity', '收入|数量', 80, 1, 0),
    ('SQLQryNewGoodsTotal', 7, 'InAmount', '收入|金额', 90, 1, 0),
    ('SQLQryNewGoodsTotal', 8, 'OutQuantity', '发出|数量', 80, 1, 0),
    ('SQLQryNewGoodsTotal', 9, 'OutAmount', '发出|金额', 90, 1, 0),
    ('SQLQryNewGoodsTotal', 10, 'Quantity', '结存|数量', 80, 1, 0),
    ('SQLQryNewGoodsTotal', 11, 'Amount', '结存|金额', 90, 1, 0),
    ('SQLQryXSZSTotal', 1, 'GoodsNo', '商品内码', 80, 0, 1),
    ('SQLQryXSZSTotal', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryXSZSTotal', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryXSZSTotal', 4, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryXSZSTotal', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryXSZSTotal', 6, 'GoodsTypeName', '商品类别', 100, 1, 0),
    ('SQLQryXSZSTotal', 7, 'Quantity', '库存数量', 80, 1, 0),
    ('SQLQryXSZSTotal', 8, 'Amount', '库存金额', 90, 1, 0),
    ('SQLQryXSZSTotal', 9, 'OutQuantity', '实销数量', 80, 1, 0),
    ('SQLQryXSZSTotal', 10, 'OutCKAmount', '实销成本', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryNewGoodsTotal', 'GoodsCode', '商品编号', 1, 1),
    ('frmQryNewGoodsTotal', 'GoodsName', '商品名称', 1, 2),
    ('frmQryNewGoodsTotal', 'Quantity', '库存数量', 2, 3)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
