-- Stock movement summary and detail over the movement view, and the current stock. The
-- two movement templates take named parameters (all declared, empty texts limiting
-- nothing); Begin = movements before BeginDate, TBuy = received less returned, TNotBuy
-- the other inflows, TSale = delivered less taken back, TNotSale the other outflows,
-- End = begin + in - out, all amounts at cost. ShowExecute '1' keeps the goods that moved
-- in the period.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryCKTotal', '仓库出入库汇总表', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, '
     'coalesce(sum(Case When m.OrderDate < p.BeginDate Then m.InQuantity - m.OutQuantity End), 0) As BeginQuantity, '
     'coalesce(sum(Case When m.OrderDate < p.BeginDate Then m.InAmount - m.OutAmount End), 0) As BeginAmount, '
     'coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''JH'' Then m.InQuantity - m.OutQuantity '
     'End), 0) As TBuyQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''JH'' Then '
     'm.InAmount - m.OutAmount End), 0) As TBuyAmount, coalesce(sum(Case When m.OrderDate >= p.BeginDate And '
     'm.MoveClass = ''OT'' Then m.InQuantity End), 0) As TNotBuyQuantity, coalesce(sum(Case When m.OrderDate >= '
     'p.BeginDate And m.MoveClass = ''OT'' Then m.InAmount End), 0) As TNotBuyAmount, coalesce(sum(Case When '
     'm.OrderDate >= p.BeginDate And m.MoveClass = ''XS'' Then m.OutQuantity - m.InQuantity End), 0) As '
     'TSaleQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''XS'' Then m.OutAmount - '
     'm.InAmount End), 0) As TSaleAmount, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''OT'''
     ' Then m.OutQuantity End), 0) As TNotSaleQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And '
     'm.MoveClass = ''OT'' Then m.OutAmount End), 0) As TNotSaleAmount, coalesce(sum(m.InQuantity - m.OutQuantity), '
     '0) As EndQuantity, coalesce(sum(m.InAmount - m.OutAmount), 0) As EndAmount From (Select cast(:BeginDate as '
     'date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:GoodsTypeCode as text) As GoodsTypeCode, '
     'cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text)'
     ' As GoodsName, cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, '
     'cast(:BrandNAme as text) As BrandName, cast(:StoreName as text) As StoreName, cast(:ShowExecute as text) As '
     'ShowExecute) p Cross Join JBGoods g Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Left Join '
     'V_QryStockMoves m On m.GoodsNo = g.GoodsNo And m.OrderDate < p.EndNext And (coalesce(p.StoreName, '''') = '''''
     ' Or m.StoreNo In (Select StoreNo From JBStore Where StoreName = p.StoreName)) And (coalesce(p.DepartmentName, '
     ''''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where DepartmentName = '
     'p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select EmployeeNo From '
     'JBEmployee Where EmployeeName = p.EmployeeName)) Where (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeCode, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeCode)) = p.GoodsTypeCode) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     't.GoodsTypeName = p.GoodsTypeName) And (coalesce(p.BrandName, '''') = '''' Or g.BrandNo In (Select BrandNo '
     'From JBBrand Where BrandName = p.BrandName)) Group By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, '
     'g.BaseUnit, t.GoodsTypeName, p.ShowExecute Having coalesce(p.ShowExecute, ''0'') <> ''1'' Or count(Case When '
     'm.OrderDate >= p.BeginDate Then 1 End) > 0) a Where %s', 1),
    ('SQLQryCKDetail', '仓库出入库明细表', '报表',
     'Select * From (Select to_char(m.OrderDate, ''YYYYMMDDHH24MISS'') || ''/'' || m.OrderNo || ''/'' || m.OrderType'
     ' || ''/'' || lpad(m.SerialNo::text, 6, ''0'') || ''/'' || m.Type As RowKey, m.OrderDate, m.OrderNo, '
     'm.OrderType, m.Type, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.StoreName, m.InQuantity, '
     'm.InAmount, m.OutQuantity, m.OutAmount From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as '
     'date) + 1 As EndNext, cast(:GoodsTypeCode as text) As GoodsTypeCode, cast(:GoodsTypeName as text) As '
     'GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text) As GoodsName, '
     'cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, cast(:BrandNAme '
     'as text) As BrandName, cast(:StoreName as text) As StoreName) p Join V_QryStockMoves m On m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext Join JBGoods g On g.GoodsNo = m.GoodsNo Left Join JBGoodsType t On '
     't.GoodsTypeNo = g.GoodsTypeNo Left Join JBStore s On s.StoreNo = m.StoreNo Where (coalesce(p.StoreName, '''') '
     '= '''' Or m.StoreNo In (Select StoreNo From JBStore Where StoreName = p.StoreName)) And '
     '(coalesce(p.DepartmentName, '''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where '
     'DepartmentName = p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select '
     'EmployeeNo From JBEmployee Where EmployeeName = p.EmployeeName)) And (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeCode, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeCode)) = p.GoodsTypeCode) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     't.GoodsTypeName = p.GoodsTypeName) And (coalesce(p.BrandName, '''') = '''' Or g.BrandNo In (Select BrandNo '
     'From JBBrand Where BrandName = p.BrandName))) a Where %s', 1),
    ('SQLQryCKCurrStore', '库存明细表', '报表',
     'Select * From (Select c.GoodsNo || ''/'' || c.StoreNo As RowKey, g.GoodsCode, g.GoodsName, g.Model, '
     'g.BaseUnit, t.GoodsTypeName, s.StoreName, c.Quantity, coalesce(c.LoseQty, 0) As LoseQty, g.CostPrice, '
     'round(c.Quantity * coalesce(g.CostPrice, 0), 2) As Amount From CKCurrStore c Join JBGoods g On g.GoodsNo = '
     'c.GoodsNo Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Left Join JBStore s On s.StoreNo = '
     'c.StoreNo) a Where %s', 1)
on conflict do nothing
GO
update XTSqlData d set DataSql = n.DataSql from (values
    ('SQLQryCKTotal',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName, '
     'coalesce(sum(Case When m.OrderDate < p.BeginDate Then m.InQuantity - m.OutQuantity End), 0) As BeginQuantity, '
     'coalesce(sum(Case When m.OrderDate < p.BeginDate Then m.InAmount - m.OutAmount End), 0) As BeginAmount, '
     'coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''JH'' Then m.InQuantity - m.OutQuantity '
     'End), 0) As TBuyQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''JH'' Then '
     'm.InAmount - m.OutAmount End), 0) As TBuyAmount, coalesce(sum(Case When m.OrderDate >= p.BeginDate And '
     'm.MoveClass = ''OT'' Then m.InQuantity End), 0) As TNotBuyQuantity, coalesce(sum(Case When m.OrderDate >= '
     'p.BeginDate And m.MoveClass = ''OT'' Then m.InAmount End), 0) As TNotBuyAmount, coalesce(sum(Case When '
     'm.OrderDate >= p.BeginDate And m.MoveClass = ''XS'' Then m.OutQuantity - m.InQuantity End), 0) As '
     'TSaleQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''XS'' Then m.OutAmount - '
     'm.InAmount End), 0) As TSaleAmount, coalesce(sum(Case When m.OrderDate >= p.BeginDate And m.MoveClass = ''OT'''
     ' Then m.OutQuantity End), 0) As TNotSaleQuantity, coalesce(sum(Case When m.OrderDate >= p.BeginDate And '
     'm.MoveClass = ''OT'' Then m.OutAmount End), 0) As TNotSaleAmount, coalesce(sum(m.InQuantity - m.OutQuantity), '
     '0) As EndQuantity, coalesce(sum(m.InAmount - m.OutAmount), 0) As EndAmount From (Select cast(:BeginDate as '
     'date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, cast(:GoodsTypeCode as text) As GoodsTypeCode, '
     'cast(:GoodsTypeName as text) As GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text)'
     ' As GoodsName, cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, '
     'cast(:BrandNAme as text) As BrandName, cast(:StoreName as text) As StoreName, cast(:ShowExecute as text) As '
     'ShowExecute) p Cross Join JBGoods g Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Left Join '
     'V_QryStockMoves m On m.GoodsNo = g.GoodsNo And m.OrderDate < p.EndNext And (coalesce(p.StoreName, '''') = '''''
     ' Or m.StoreNo In (Select StoreNo From JBStore Where StoreName = p.StoreName)) And (coalesce(p.DepartmentName, '
     ''''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where DepartmentName = '
     'p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select EmployeeNo From '
     'JBEmployee Where EmployeeName = p.EmployeeName)) Where (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeCode, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeCode)) = p.GoodsTypeCode) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     't.GoodsTypeName = p.GoodsTypeName) And (coalesce(p.BrandName, '''') = '''' Or g.BrandNo In (Select BrandNo '
     'From JBBrand Where BrandName = p.BrandName)) Group By g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, '
     'g.BaseUnit, t.GoodsTypeName, p.ShowExecute Having coalesce(p.ShowExecute, ''0'') <> ''1'' Or count(Case When '
     'm.OrderDate >= p.BeginDate Then 1 End) > 0) a Where %s'),
    ('SQLQryCKDetail',
     'Select * From (Select to_char(m.OrderDate, ''YYYYMMDDHH24MISS'') || ''/'' || m.OrderNo || ''/'' || m.OrderType'
     ' || ''/'' || lpad(m.SerialNo::text, 6, ''0'') || ''/'' || m.Type As RowKey, m.OrderDate, m.OrderNo, '
     'm.OrderType, m.Type, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.StoreName, m.InQuantity, '
     'm.InAmount, m.OutQuantity, m.OutAmount From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as '
     'date) + 1 As EndNext, cast(:GoodsTypeCode as text) As GoodsTypeCode, cast(:GoodsTypeName as text) As '
     'GoodsTypeName, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text) As GoodsName, '
     'cast(:DepartmentName as text) As DepartmentName, cast(:EmployeeName as text) As EmployeeName, cast(:BrandNAme '
     'as text) As BrandName, cast(:StoreName as text) As StoreName) p Join V_QryStockMoves m On m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext Join JBGoods g On g.GoodsNo = m.GoodsNo Left Join JBGoodsType t On '
     't.GoodsTypeNo = g.GoodsTypeNo Left Join JBStore s On s.StoreNo = m.StoreNo Where (coalesce(p.StoreName, '''') '
     '= '''' Or m.StoreNo In (Select StoreNo From JBStore Where StoreName = p.StoreName)) And '
     '(coalesce(p.DepartmentName, '''') = '''' Or m.DepartmentNo In (Select DepartmentNo From JBDepartMent Where '
     'DepartmentName = p.DepartmentName)) And (coalesce(p.EmployeeName, '''') = '''' Or m.EmployeeNo In (Select '
     'EmployeeNo From JBEmployee Where EmployeeName = p.EmployeeName)) And (coalesce(p.GoodsCode, '''') = '''' Or '
     'strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And (coalesce(p.GoodsTypeCode, '''') = '''' Or '
     'left(t.AutoCode, length(p.GoodsTypeCode)) = p.GoodsTypeCode) And (coalesce(p.GoodsTypeName, '''') = '''' Or '
     't.GoodsTypeName = p.GoodsTypeName) And (coalesce(p.BrandName, '''') = '''' Or g.BrandNo In (Select BrandNo '
     'From JBBrand Where BrandName = p.BrandName))) a Where %s'),
    ('SQLQryCKCurrStore',
     'Select * From (Select c.GoodsNo || ''/'' || c.StoreNo As RowKey, g.GoodsCode, g.GoodsName, g.Model, '
     'g.BaseUnit, t.GoodsTypeName, s.StoreName, c.Quantity, coalesce(c.LoseQty, 0) As LoseQty, g.CostPrice, '
     'round(c.Quantity * coalesce(g.CostPrice, 0), 2) As Amount From CKCurrStore c Join JBGoods g On g.GoodsNo = '
     'c.GoodsNo Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo Left Join JBStore s On s.StoreNo = '
     'c.StoreNo) a Where %s')
) as n(DataNo, DataSql) where d.DataNo = n.DataNo and d.DataSql is distinct from n.DataSql
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLQryCKTotal', 1, 'GoodsNo', '商品内码', 80, 0, 1),
    ('SQLQryCKTotal', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKTotal', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKTotal', 4, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKTotal', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryCKTotal', 6, 'GoodsTypeName', '商品类别', 100, 1, 0),
    ('SQLQryCKTotal', 7, 'BeginQuantity', '期初|数量', 80, 1, 0),
    ('SQLQryCKTotal', 8, 'BeginAmount', '期初|金额', 90, 1, 0),
    ('SQLQryCKTotal', 9, 'TBuyQuantity', '采购入库|数量', 80, 1, 0),
    ('SQLQryCKTotal', 10, 'TBuyAmount', '采购入库|金额', 90, 1, 0),
    ('SQLQryCKTotal', 11, 'TNotBuyQuantity', '其他入库|数量', 80, 1, 0),
    ('SQLQryCKTotal', 12, 'TNotBuyAmount', '其他入库|金额', 90, 1, 0),
    ('SQLQryCKTotal', 13, 'TSaleQuantity', '销售出库|数量', 80, 1, 0),
    ('SQLQryCKTotal', 14, 'TSaleAmount', '销售出库|金额', 90, 1, 0),
    ('SQLQryCKTotal', 15, 'TNotSaleQuantity', '其他出库|数量', 80, 1, 0),
    ('SQLQryCKTotal', 16, 'TNotSaleAmount', '其他出库|金额', 90, 1, 0),
    ('SQLQryCKTotal', 17, 'EndQuantity', '期末|数量', 80, 1, 0),
    ('SQLQryCKTotal', 18, 'EndAmount', '期末|金额', 90, 1, 0),
    ('SQLQryCKDetail', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryCKDetail', 2, 'OrderDate', '单据日期', 140, 1, 0),
    ('SQLQryCKDetail', 3, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryCKDetail', 4, 'Type', '类型', 90, 1, 0),
    ('SQLQryCKDetail', 5, 'OrderType', '单据类型', 110, 0, 0),
    ('SQLQryCKDetail', 6, 'GoodsNo', '商品内码', 80, 0, 0),
    ('SQLQryCKDetail', 7, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKDetail', 8, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKDetail', 9, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKDetail', 10, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryCKDetail', 11, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKDetail', 12, 'InQuantity', '收入|数量', 80, 1, 0),
    ('SQLQryCKDetail', 13, 'InAmount', '收入|金额', 90, 1, 0),
    ('SQLQryCKDetail', 14, 'OutQuantity', '发出|数量', 80, 1, 0),
    ('SQLQryCKDetail', 15, 'OutAmount', '发出|金额', 90, 1, 0),
    ('SQLQryCKCurrStore', 1, 'RowKey', '行键', 80, 0, 1),
    ('SQLQryCKCurrStore', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKCurrStore', 3, 'GoodsName', '商品名称', 150, 1, 0),
    ('SQLQryCKCurrStore', 4, 'Model', '型号规格', 90, 1, 0),
    ('SQLQryCKCurrStore', 5, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryCKCurrStore', 6, 'GoodsTypeName', '商品类别', 100, 1, 0),
    ('SQLQryCKCurrStore', 7, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKCurrStore', 8, 'Quantity', '库存数量', 80, 1, 0),
    ('SQLQryCKCurrStore', 9, 'LoseQty', '报损数量', 80, 1, 0),
    ('SQLQryCKCurrStore', 10, 'CostPrice', '成本价', 90, 1, 0),
    ('SQLQryCKCurrStore', 11, 'Amount', '库存金额', 100, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmQryCKCurrStoreDetail', 'GoodsCode', '商品编号', 1, 1),
    ('frmQryCKCurrStoreDetail', 'GoodsName', '商品名称', 1, 2),
    ('frmQryCKCurrStoreDetail', 'StoreName', '仓库名称', 1, 3),
    ('frmQryCKCurrStoreDetail', 'Quantity', '库存数量', 2, 4)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
