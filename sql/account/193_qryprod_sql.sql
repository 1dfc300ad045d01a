-- The production queries: plans, manufacturing orders with their progress (JGQuantity
-- the quantity ordered, InStoreQty received, UnFinishQty the rest), their material lines,
-- production receipts, material issues and returns, and the materials issued (TakeQty),
-- returned (ReturnQty) and consumed by receipts (UsedQty) in a period, by goods and by
-- workshop. Each document template is wrapped under the name "a", so the panel's fields
-- (a.OrderNo, OrderDate, GoodsCode, DepartmentName ...) and a summary's condition handed
-- to its detail read the same columns. The two material summaries take named parameters
-- and count audited documents only (a red copy carries its original's quantities negated).
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCMPDetail', '主生产计划单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, '
     'coalesce(h.Quantity, 0) As Quantity, coalesce(h.ManuQuantity, 0) As ManuQuantity, coalesce(h.Quantity, 0) - '
     'coalesce(h.ManuQuantity, 0) As OpenQuantity, h.FinishDate, h.SaleORder, h.SOQuantity, Case When '
     'coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From SCMPlan h Left '
     'Join JBGoods g On g.GoodsNo = h.GoodsNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCMPTotal', '主生产计划商品汇总表', '报表',
     'Select GoodsCode, max(GoodsName) As GoodsName, max(Model) As Model, max(BaseUnit) As BaseUnit, count(*) As '
     'OrderCount, sum(Quantity) As Quantity, sum(ManuQuantity) As ManuQuantity, sum(OpenQuantity) As OpenQuantity '
     'From (Select h.OrderNo, h.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(h.Quantity, 0) As '
     'Quantity, coalesce(h.ManuQuantity, 0) As ManuQuantity, coalesce(h.Quantity, 0) - coalesce(h.ManuQuantity, 0) '
     'As OpenQuantity, h.FinishDate, h.SaleORder, h.SOQuantity, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' '
     'Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From SCMPlan h Left Join JBGoods g On g.GoodsNo = h.GoodsNo) '
     'a Where %s Group By GoodsCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCManuDetail', '加工单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.DepartmentCode, '
     'd.DepartmentName, e.EmployeeName, coalesce(h.Quantity, 0) As JGQuantity, coalesce(h.InStoreQty, 0) As '
     'InStoreQty, coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) As UnFinishQty, h.BeginDate, h.EndDate, '
     'h.MPlanOrderNo, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, '
     'h.Memo From SCManuOrder h Left Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join JBDepartMent d On '
     'd.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCManuDetail_TT', '加工单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, g.GoodsCode, '
     'g.GoodsName, d.DepartmentCode, d.DepartmentName, coalesce(h.Quantity, 0) As JGQuantity, l.SerialNo, '
     'm.GoodsCode As MGoodsCode, m.GoodsName As MGoodsName, m.Model, m.BaseUnit, coalesce(l.Quantity, 0) As '
     'Quantity, coalesce(l.TakeQuantity, 0) As TakeQuantity, coalesce(l.UsedQty, 0) As UsedQty, '
     'coalesce(l.TakeQuantity, 0) - coalesce(l.UsedQty, 0) As LeftQty, Case When coalesce(h.CheckFlag, 0) = 1 Then '
     '''已审核'' Else ''未审核'' End As CheckStatus From SCManuOrder h Join SCManuOrderDetail l On l.OrderNo = h.OrderNo Left '
     'Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join JBGoods m On m.GoodsNo = l.GoodsNo Left Join JBDepartMent d '
     'On d.DepartmentNo = h.DepartmentNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCInStoreGoodsTotal', '商品生产入库汇总表', '报表',
     'Select GoodsCode, max(GoodsName) As GoodsName, max(Model) As Model, max(BaseUnit) As BaseUnit, count(*) As '
     'OrderCount, sum(JGQuantity) As JGQuantity, sum(InStoreQty) As InStoreQty, sum(UnFinishQty) As UnFinishQty From '
     '(Select h.OrderNo, h.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.DepartmentCode, '
     'd.DepartmentName, e.EmployeeName, coalesce(h.Quantity, 0) As JGQuantity, coalesce(h.InStoreQty, 0) As '
     'InStoreQty, coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) As UnFinishQty, h.BeginDate, h.EndDate, '
     'h.MPlanOrderNo, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, '
     'h.Memo From SCManuOrder h Left Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join JBDepartMent d On '
     'd.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a Where %s Group By '
     'GoodsCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCInStoreDepTotal', '部门生产入库汇总表', '报表',
     'Select coalesce(DepartmentCode, '''') || ''/'' || GoodsCode As RowKey, DepartmentCode, DepartmentName, GoodsCode, '
     'max(GoodsName) As GoodsName, max(Model) As Model, max(BaseUnit) As BaseUnit, count(*) As OrderCount, '
     'sum(JGQuantity) As JGQuantity, sum(InStoreQty) As InStoreQty, sum(UnFinishQty) As UnFinishQty From (Select '
     'h.OrderNo, h.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.DepartmentCode, d.DepartmentName, '
     'e.EmployeeName, coalesce(h.Quantity, 0) As JGQuantity, coalesce(h.InStoreQty, 0) As InStoreQty, '
     'coalesce(h.Quantity, 0) - coalesce(h.InStoreQty, 0) As UnFinishQty, h.BeginDate, h.EndDate, h.MPlanOrderNo, '
     'Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From '
     'SCManuOrder h Left Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join JBDepartMent d On d.DepartmentNo = '
     'h.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = h.EmployeeNo) a Where %s Group By DepartmentCode, '
     'DepartmentName, GoodsCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCInStoreTotal', '生产验收入库汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.StoreName, d.DepartmentCode, d.DepartmentName, h.ManuOrderNo, '
     'g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(h.Quantity, 0) As Quantity, h.CKPrice, '
     'coalesce(h.CKAmount, 0) As CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As '
     'CheckStatus, h.Operator, h.Memo From SCInStoreOrder h Left Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join '
     'JBStore t On t.StoreNo = h.StoreNo Left Join JBDepartMent d On d.DepartmentNo = h.DepartmentNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlSqySCInStoreDetail', '生产验收入库明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.StoreName, '
     'd.DepartmentName, h.ManuOrderNo, g.GoodsCode, g.GoodsName, coalesce(h.Quantity, 0) As InQuantity, l.SerialNo, '
     'm.GoodsCode As MGoodsCode, m.GoodsName As MGoodsName, m.Model, m.BaseUnit, coalesce(l.Quantity, 0) As '
     'Quantity, l.CKPrice, coalesce(l.CKAmount, 0) As CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' '
     'Else ''未审核'' End As CheckStatus From SCInStoreOrder h Join SCInStoreOrderDetail l On l.OrderNo = h.OrderNo Left '
     'Join JBGoods g On g.GoodsNo = h.GoodsNo Left Join JBGoods m On m.GoodsNo = l.GoodsNo Left Join JBStore t On '
     't.StoreNo = h.StoreNo Left Join JBDepartMent d On d.DepartmentNo = h.DepartmentNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCTakeGoodsTotal', '商品领料汇总表', '报表',
     'Select g.GoodsCode, max(g.GoodsName) As GoodsName, max(g.Model) As Model, max(g.BaseUnit) As BaseUnit, '
     'sum(m.TakeQty) As TakeQty, sum(m.ReturnQty) As ReturnQty, sum(m.UsedQty) As UsedQty, sum(m.TakeQty - '
     'm.ReturnQty - m.UsedQty) As LeftQty From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) '
     '+ 1 As EndNext, cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text) As GoodsName) p Join (Select '
     'h.OrderDate, h.DepartmentNo, l.GoodsNo, coalesce(l.Quantity, 0) As TakeQty, 0 As ReturnQty, 0 As UsedQty From '
     'SCTakeMaterial h Join SCTakeMaterialDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union '
     'All Select h.OrderDate, h.DepartmentNo, l.GoodsNo, 0, coalesce(l.Quantity, 0), 0 From SCReturnMaterial h Join '
     'SCReturnMaterialDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union All Select '
     'h.OrderDate, h.DepartmentNo, l.GoodsNo, 0, 0, coalesce(l.Quantity, 0) From SCInStoreOrder h Join '
     'SCInStoreOrderDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m On m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext Join JBGoods g On g.GoodsNo = m.GoodsNo Where (coalesce(p.GoodsCode, '
     ''''') = '''' Or strpos(lower(g.GoodsCode), lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or '
     'strpos(lower(g.GoodsName), lower(p.GoodsName)) > 0) And %s Group By g.GoodsCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlQrySCTakeDepGoodsTotal', '部门车间领料汇总表', '报表',
     'Select coalesce(d.DepartmentCode, '''') || ''/'' || g.GoodsCode As RowKey, d.DepartmentCode, d.DepartmentName, '
     'g.GoodsCode, max(g.GoodsName) As GoodsName, max(g.Model) As Model, max(g.BaseUnit) As BaseUnit, sum(m.TakeQty) '
     'As TakeQty, sum(m.ReturnQty) As ReturnQty, sum(m.UsedQty) As UsedQty, sum(m.TakeQty - m.ReturnQty - m.UsedQty) '
     'As LeftQty From (Select cast(:BeginDate as date) As BeginDate, cast(:EndDate as date) + 1 As EndNext, '
     'cast(:DepartmentCode as text) As DepartmentCode, cast(:DepartmentName as text) As DepartmentName, '
     'cast(:GoodsCode as text) As GoodsCode, cast(:GoodsName as text) As GoodsName) p Join (Select h.OrderDate, '
     'h.DepartmentNo, l.GoodsNo, coalesce(l.Quantity, 0) As TakeQty, 0 As ReturnQty, 0 As UsedQty From '
     'SCTakeMaterial h Join SCTakeMaterialDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union '
     'All Select h.OrderDate, h.DepartmentNo, l.GoodsNo, 0, coalesce(l.Quantity, 0), 0 From SCReturnMaterial h Join '
     'SCReturnMaterialDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1 Union All Select '
     'h.OrderDate, h.DepartmentNo, l.GoodsNo, 0, 0, coalesce(l.Quantity, 0) From SCInStoreOrder h Join '
     'SCInStoreOrderDetail l On l.OrderNo = h.OrderNo Where coalesce(h.CheckFlag, 0) = 1) m On m.OrderDate >= '
     'p.BeginDate And m.OrderDate < p.EndNext Join JBGoods g On g.GoodsNo = m.GoodsNo Left Join JBDepartMent d On '
     'd.DepartmentNo = m.DepartmentNo Where (coalesce(p.GoodsCode, '''') = '''' Or strpos(lower(g.GoodsCode), '
     'lower(p.GoodsCode)) > 0) And (coalesce(p.GoodsName, '''') = '''' Or lower(g.GoodsName) = lower(p.GoodsName)) And '
     '(coalesce(p.DepartmentCode, '''') = '''' Or strpos(lower(d.DepartmentCode), lower(p.DepartmentCode)) > 0) And '
     '(coalesce(p.DepartmentName, '''') = '''' Or lower(d.DepartmentName) = lower(p.DepartmentName)) And %s Group By '
     'd.DepartmentCode, d.DepartmentName, g.GoodsCode', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryTakeMateriTotal', '领料单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.StoreName, d.DepartmentName, e.EmployeeName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(h.CKAmount, 0) As CKAmount, l.ManuOrders, Case When '
     'coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From SCTakeMaterial '
     'h Left Join (Select OrderNo, sum(Quantity) As Quantity, string_agg(Distinct RelatedOrderNo, '', '') As '
     'ManuOrders From SCTakeMaterialDetail Group By OrderNo) l On l.OrderNo = h.OrderNo Left Join JBStore t On '
     't.StoreNo = h.StoreNo Left Join JBDepartMent d On d.DepartmentNo = h.DepartmentNo Left Join JBEmployee e On '
     'e.EmployeeNo = h.EmployeeNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryTakeMaterialDetail', '领料单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.StoreName, '
     'd.DepartmentName, l.RelatedOrderNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(l.Quantity, 0) As '
     'Quantity, l.CKPrice, coalesce(l.CKAmount, 0) As CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' '
     'Else ''未审核'' End As CheckStatus, l.Memo From SCTakeMaterial h Join SCTakeMaterialDetail l On l.OrderNo = '
     'h.OrderNo Left Join JBGoods g On g.GoodsNo = l.GoodsNo Left Join JBStore t On t.StoreNo = h.StoreNo Left Join '
     'JBDepartMent d On d.DepartmentNo = h.DepartmentNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('QryTakeReMaterialTotal', '退料单汇总表', '报表',
     'Select * From (Select h.OrderNo, h.OrderDate, t.StoreName, d.DepartmentName, e.EmployeeName, '
     'coalesce(l.Quantity, 0) As Quantity, coalesce(h.CKAmount, 0) As CKAmount, l.ManuOrders, Case When '
     'coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, h.Operator, h.Memo From '
     'SCReturnMaterial h Left Join (Select OrderNo, sum(Quantity) As Quantity, string_agg(Distinct RelatedOrderNo, '
     ''', '') As ManuOrders From SCReturnMaterialDetail Group By OrderNo) l On l.OrderNo = h.OrderNo Left Join JBStore '
     't On t.StoreNo = h.StoreNo Left Join JBDepartMent d On d.DepartmentNo = h.DepartmentNo Left Join JBEmployee e '
     'On e.EmployeeNo = h.EmployeeNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLQryTakeReMaterialDetail', '退料单明细表', '报表',
     'Select * From (Select h.OrderNo || ''/'' || l.SerialNo As LineKey, h.OrderNo, h.OrderDate, t.StoreName, '
     'd.DepartmentName, l.RelatedOrderNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(l.Quantity, 0) As '
     'Quantity, l.CKPrice, coalesce(l.CKAmount, 0) As CKAmount, Case When coalesce(h.CheckFlag, 0) = 1 Then ''已审核'' '
     'Else ''未审核'' End As CheckStatus, l.Memo From SCReturnMaterial h Join SCReturnMaterialDetail l On l.OrderNo = '
     'h.OrderNo Left Join JBGoods g On g.GoodsNo = l.GoodsNo Left Join JBStore t On t.StoreNo = h.StoreNo Left Join '
     'JBDepartMent d On d.DepartmentNo = h.DepartmentNo) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SqlQrySCMPDetail', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SqlQrySCMPDetail', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SqlQrySCMPDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQrySCMPDetail', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCMPDetail', 5, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCMPDetail', 6, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCMPDetail', 7, 'Quantity', '计划生产数', 90, 1, 0),
    ('SqlQrySCMPDetail', 8, 'ManuQuantity', '已加工数', 90, 1, 0),
    ('SqlQrySCMPDetail', 9, 'OpenQuantity', '未加工数', 90, 1, 0),
    ('SqlQrySCMPDetail', 10, 'FinishDate', '完工日期', 100, 1, 0),
    ('SqlQrySCMPDetail', 11, 'SaleORder', '销售订单', 130, 1, 0),
    ('SqlQrySCMPDetail', 12, 'SOQuantity', '订货量', 90, 1, 0),
    ('SqlQrySCMPDetail', 13, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SqlQrySCMPDetail', 14, 'Operator', '制单人', 80, 1, 0),
    ('SqlQrySCMPDetail', 15, 'Memo', '备注', 160, 1, 0),
    ('SqlQrySCMPTotal', 1, 'GoodsCode', '商品编号', 100, 1, 1),
    ('SqlQrySCMPTotal', 2, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCMPTotal', 3, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCMPTotal', 4, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCMPTotal', 5, 'OrderCount', '单据数', 70, 1, 0),
    ('SqlQrySCMPTotal', 6, 'Quantity', '计划生产数', 90, 1, 0),
    ('SqlQrySCMPTotal', 7, 'ManuQuantity', '已加工数', 90, 1, 0),
    ('SqlQrySCMPTotal', 8, 'OpenQuantity', '未加工数', 90, 1, 0),
    ('SqlQrySCManuDetail', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SqlQrySCManuDetail', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SqlQrySCManuDetail', 3, 'DepartmentName', '部门车间', 100, 1, 0),
    ('SqlQrySCManuDetail', 4, 'EmployeeName', '生产工人', 80, 1, 0),
    ('SqlQrySCManuDetail', 5, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQrySCManuDetail', 6, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCManuDetail', 7, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCManuDetail', 8, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCManuDetail', 9, 'JGQuantity', '加工数量', 90, 1, 0),
    ('SqlQrySCManuDetail', 10, 'InStoreQty', '已入库数', 90, 1, 0),
    ('SqlQrySCManuDetail', 11, 'UnFinishQty', '未完工数', 90, 1, 0),
    ('SqlQrySCManuDetail', 12, 'BeginDate', '开工日期', 100, 1, 0),
    ('SqlQrySCManuDetail', 13, 'EndDate', '完工日期', 100, 1, 0),
    ('SqlQrySCManuDetail', 14, 'MPlanOrderNo', '主生产计划单', 130, 1, 0),
    ('SqlQrySCManuDetail', 15, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SqlQrySCManuDetail', 16, 'Operator', '制单人', 80, 1, 0),
    ('SqlQrySCManuDetail', 17, 'Memo', '备注', 160, 1, 0),
    ('SqlQrySCManuDetail_TT', 1, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqlQrySCManuDetail_TT', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SqlQrySCManuDetail_TT', 3, 'DepartmentName', '部门车间', 100, 1, 0),
    ('SqlQrySCManuDetail_TT', 4, 'GoodsCode', '成品编号', 100, 1, 0),
    ('SqlQrySCManuDetail_TT', 5, 'GoodsName', '成品名称', 140, 1, 0),
    ('SqlQrySCManuDetail_TT', 6, 'JGQuantity', '加工数量', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 7, 'MGoodsCode', '物料编号', 100, 1, 0),
    ('SqlQrySCManuDetail_TT', 8, 'MGoodsName', '物料名称', 140, 1, 0),
    ('SqlQrySCManuDetail_TT', 9, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 10, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCManuDetail_TT', 11, 'Quantity', '需用数量', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 12, 'TakeQuantity', '已领数量', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 13, 'UsedQty', '已耗用数', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 14, 'LeftQty', '结余数量', 90, 1, 0),
    ('SqlQrySCManuDetail_TT', 15, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SqlQrySCManuDetail_TT', 16, 'LineKey', '行号', 60, 0, 1),
    ('SqlQrySCInStoreGoodsTotal', 1, 'GoodsCode', '商品编号', 100, 1, 1),
    ('SqlQrySCInStoreGoodsTotal', 2, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 3, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 4, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 5, 'OrderCount', '单据数', 70, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 6, 'JGQuantity', '加工数量', 90, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 7, 'InStoreQty', '已入库数', 90, 1, 0),
    ('SqlQrySCInStoreGoodsTotal', 8, 'UnFinishQty', '未完工数', 90, 1, 0),
    ('SqlQrySCInStoreDepTotal', 1, 'DepartmentCode', '部门车间编号', 100, 1, 0),
    ('SqlQrySCInStoreDepTotal', 2, 'DepartmentName', '部门车间名称', 110, 1, 0),
    ('SqlQrySCInStoreDepTotal', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQrySCInStoreDepTotal', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCInStoreDepTotal', 5, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCInStoreDepTotal', 6, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCInStoreDepTotal', 7, 'OrderCount', '单据数', 70, 1, 0),
    ('SqlQrySCInStoreDepTotal', 8, 'JGQuantity', '加工数量', 90, 1, 0),
    ('SqlQrySCInStoreDepTotal', 9, 'InStoreQty', '已入库数', 90, 1, 0),
    ('SqlQrySCInStoreDepTotal', 10, 'UnFinishQty', '未完工数', 90, 1, 0),
    ('SqlQrySCInStoreDepTotal', 11, 'RowKey', '行号', 60, 0, 1),
    ('SqlQrySCInStoreTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SqlQrySCInStoreTotal', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SqlQrySCInStoreTotal', 3, 'StoreName', '入库仓库名称', 100, 1, 0),
    ('SqlQrySCInStoreTotal', 4, 'DepartmentName', '部门车间', 100, 1, 0),
    ('SqlQrySCInStoreTotal', 5, 'ManuOrderNo', '生产单号', 130, 1, 0),
    ('SqlQrySCInStoreTotal', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQrySCInStoreTotal', 7, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCInStoreTotal', 8, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCInStoreTotal', 9, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCInStoreTotal', 10, 'Quantity', '入库数量', 90, 1, 0),
    ('SqlQrySCInStoreTotal', 11, 'CKPrice', '成本价', 90, 1, 0),
    ('SqlQrySCInStoreTotal', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SqlQrySCInStoreTotal', 13, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SqlQrySCInStoreTotal', 14, 'Operator', '制单人', 80, 1, 0),
    ('SqlQrySCInStoreTotal', 15, 'Memo', '备注', 160, 1, 0),
    ('SqlSqySCInStoreDetail', 1, 'OrderNo', '单据编号', 130, 1, 0),
    ('SqlSqySCInStoreDetail', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SqlSqySCInStoreDetail', 3, 'StoreName', '入库仓库名称', 100, 1, 0),
    ('SqlSqySCInStoreDetail', 4, 'DepartmentName', '部门车间', 100, 1, 0),
    ('SqlSqySCInStoreDetail', 5, 'ManuOrderNo', '生产单号', 130, 1, 0),
    ('SqlSqySCInStoreDetail', 6, 'GoodsCode', '成品编号', 100, 1, 0),
    ('SqlSqySCInStoreDetail', 7, 'GoodsName', '成品名称', 140, 1, 0),
    ('SqlSqySCInStoreDetail', 8, 'InQuantity', '入库数量', 90, 1, 0),
    ('SqlSqySCInStoreDetail', 9, 'MGoodsCode', '物料编号', 100, 1, 0),
    ('SqlSqySCInStoreDetail', 10, 'MGoodsName', '物料名称', 140, 1, 0),
    ('SqlSqySCInStoreDetail', 11, 'Model', '规格', 90, 1, 0),
    ('SqlSqySCInStoreDetail', 12, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlSqySCInStoreDetail', 13, 'Quantity', '耗用数量', 90, 1, 0),
    ('SqlSqySCInStoreDetail', 14, 'CKPrice', '成本价', 90, 1, 0),
    ('SqlSqySCInStoreDetail', 15, 'CKAmount', '成本金额', 100, 1, 0),
    ('SqlSqySCInStoreDetail', 16, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SqlSqySCInStoreDetail', 17, 'LineKey', '行号', 60, 0, 1),
    ('SqlQrySCTakeGoodsTotal', 1, 'GoodsCode', '商品编号', 100, 1, 1),
    ('SqlQrySCTakeGoodsTotal', 2, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 3, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 4, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 5, 'TakeQty', '领料数', 90, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 6, 'ReturnQty', '退料数', 90, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 7, 'UsedQty', '耗用数', 90, 1, 0),
    ('SqlQrySCTakeGoodsTotal', 8, 'LeftQty', '结余数量', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 1, 'DepartmentCode', '部门车间编号', 100, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 2, 'DepartmentName', '部门车间名称', 110, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 3, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 4, 'GoodsName', '商品名称', 160, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 5, 'Model', '规格', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 6, 'BaseUnit', '单位', 60, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 7, 'TakeQty', '领料数', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 8, 'ReturnQty', '退料数', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 9, 'UsedQty', '耗用数', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 10, 'LeftQty', '结余数量', 90, 1, 0),
    ('SqlQrySCTakeDepGoodsTotal', 11, 'RowKey', '行号', 60, 0, 1),
    ('SQLQryTakeMateriTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('SQLQryTakeMateriTotal', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SQLQryTakeMateriTotal', 3, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryTakeMateriTotal', 4, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryTakeMateriTotal', 5, 'EmployeeName', '经手人', 80, 1, 0),
    ('SQLQryTakeMateriTotal', 6, 'ManuOrders', '生产单号', 160, 1, 0),
    ('SQLQryTakeMateriTotal', 7, 'Quantity', '数量', 90, 1, 0),
    ('SQLQryTakeMateriTotal', 8, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryTakeMateriTotal', 9, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SQLQryTakeMateriTotal', 10, 'Operator', '制单人', 80, 1, 0),
    ('SQLQryTakeMateriTotal', 11, 'Memo', '备注', 160, 1, 0),
    ('SQLQryTakeMaterialDetail', 1, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryTakeMaterialDetail', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SQLQryTakeMaterialDetail', 3, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryTakeMaterialDetail', 4, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryTakeMaterialDetail', 5, 'RelatedOrderNo', '生产单号', 130, 1, 0),
    ('SQLQryTakeMaterialDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryTakeMaterialDetail', 7, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryTakeMaterialDetail', 8, 'Model', '规格', 90, 1, 0),
    ('SQLQryTakeMaterialDetail', 9, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryTakeMaterialDetail', 10, 'Quantity', '数量', 90, 1, 0),
    ('SQLQryTakeMaterialDetail', 11, 'CKPrice', '成本价', 90, 1, 0),
    ('SQLQryTakeMaterialDetail', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryTakeMaterialDetail', 13, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SQLQryTakeMaterialDetail', 14, 'Memo', '备注', 160, 1, 0),
    ('SQLQryTakeMaterialDetail', 15, 'LineKey', '行号', 60, 0, 1),
    ('QryTakeReMaterialTotal', 1, 'OrderNo', '单据编号', 130, 1, 1),
    ('QryTakeReMaterialTotal', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('QryTakeReMaterialTotal', 3, 'StoreName', '仓库名称', 100, 1, 0),
    ('QryTakeReMaterialTotal', 4, 'DepartmentName', '部门名称', 100, 1, 0),
    ('QryTakeReMaterialTotal', 5, 'EmployeeName', '经手人', 80, 1, 0),
    ('QryTakeReMaterialTotal', 6, 'ManuOrders', '生产单号', 160, 1, 0),
    ('QryTakeReMaterialTotal', 7, 'Quantity', '数量', 90, 1, 0),
    ('QryTakeReMaterialTotal', 8, 'CKAmount', '成本金额', 100, 1, 0),
    ('QryTakeReMaterialTotal', 9, 'CheckStatus', '审核状态', 70, 1, 0),
    ('QryTakeReMaterialTotal', 10, 'Operator', '制单人', 80, 1, 0),
    ('QryTakeReMaterialTotal', 11, 'Memo', '备注', 160, 1, 0),
    ('SQLQryTakeReMaterialDetail', 1, 'OrderNo', '单据编号', 130, 1, 0),
    ('SQLQryTakeReMaterialDetail', 2, 'OrderDate', '开单日期', 150, 1, 0),
    ('SQLQryTakeReMaterialDetail', 3, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryTakeReMaterialDetail', 4, 'DepartmentName', '部门名称', 100, 1, 0),
    ('SQLQryTakeReMaterialDetail', 5, 'RelatedOrderNo', '生产单号', 130, 1, 0),
    ('SQLQryTakeReMaterialDetail', 6, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryTakeReMaterialDetail', 7, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryTakeReMaterialDetail', 8, 'Model', '规格', 90, 1, 0),
    ('SQLQryTakeReMaterialDetail', 9, 'BaseUnit', '单位', 60, 1, 0),
    ('SQLQryTakeReMaterialDetail', 10, 'Quantity', '数量', 90, 1, 0),
    ('SQLQryTakeReMaterialDetail', 11, 'CKPrice', '成本价', 90, 1, 0),
    ('SQLQryTakeReMaterialDetail', 12, 'CKAmount', '成本金额', 100, 1, 0),
    ('SQLQryTakeReMaterialDetail', 13, 'CheckStatus', '审核状态', 70, 1, 0),
    ('SQLQryTakeReMaterialDetail', 14, 'Memo', '备注', 160, 1, 0),
    ('SQLQryTakeReMaterialDetail', 15, 'LineKey', '行号', 60, 0, 1)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmQrySCMPDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySCMPDetail', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQrySCMPDetail', 'GoodsCode', '商品编号', 1, 1, 3),
    ('frmQrySCMPDetail', 'GoodsName', '商品名称', 1, 1, 4),
    ('frmQrySCMPDetail', 'Quantity', '计划生产数', 2, 1, 5),
    ('frmQrySCMPDetail', 'ManuQuantity', '已加工数', 2, 1, 6),
    ('frmQrySCMPDetail', 'SaleORder', '销售订单', 1, 1, 7),
    ('frmQrySCMPTotal', 'OrderDate', '开单日期', 3, 2, 1),
    ('frmQrySCMPTotal', 'GoodsCode', '商品编号', 1, 1, 2),
    ('frmQrySCMPTotal', 'GoodsName', '商品名称', 1, 1, 3),
    ('frmQrySCManuDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySCManuDetail', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQrySCManuDetail', 'GoodsCode', '商品编号', 1, 1, 3),
    ('frmQrySCManuDetail', 'GoodsName', '商品名称', 1, 1, 4),
    ('frmQrySCManuDetail', 'DepartmentName', '部门车间', 1, 1, 5),
    ('frmQrySCManuDetail', 'JGQuantity', '加工数量', 2, 1, 6),
    ('frmQrySCManuDetail', 'InStoreQty', '已入库数', 2, 1, 7),
    ('frmQrySCManuDetail', 'UnFinishQty', '未完工数', 2, 1, 8),
    ('frmQrySCManuDetail_TT', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySCManuDetail_TT', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQrySCManuDetail_TT', 'GoodsCode', '成品编号', 1, 1, 3),
    ('frmQrySCManuDetail_TT', 'MGoodsCode', '物料编号', 1, 1, 4),
    ('frmQrySCManuDetail_TT', 'MGoodsName', '物料名称', 1, 1, 5),
    ('frmQrySCManuDetail_TT', 'DepartmentName', '部门车间', 1, 1, 6),
    ('frmQrySCInStoreGoodsTotal', 'OrderDate', '开单日期', 3, 2, 1),
    ('frmQrySCInStoreGoodsTotal', 'GoodsCode', '商品编号', 1, 1, 2),
    ('frmQrySCInStoreGoodsTotal', 'GoodsName', '商品名称', 1, 1, 3),
    ('frmQrySCInStoreDepTotal', 'OrderDate', '开单日期', 3, 2, 1),
    ('frmQrySCInStoreDepTotal', 'GoodsCode', '商品编号', 1, 1, 2),
    ('frmQrySCInStoreDepTotal', 'GoodsName', '商品名称', 1, 1, 3),
    ('frmQrySCInStoreDepTotal', 'DepartmentCode', '部门车间编号', 1, 1, 4),
    ('frmQrySCInStoreDepTotal', 'DepartmentName', '部门车间名称', 1, 1, 5),
    ('frmQrySCInStoreTotal', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySCInStoreTotal', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQrySCInStoreTotal', 'StoreName', '入库仓库名称', 1, 1, 3),
    ('frmQrySCInStoreTotal', 'DepartmentName', '部门车间', 1, 1, 4),
    ('frmQrySCInStoreTotal', 'GoodsCode', '商品编号', 1, 1, 5),
    ('frmQrySCInStoreTotal', 'Quantity', '入库数量', 2, 1, 6),
    ('frmQrySCInStoreDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQrySCInStoreDetail', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQrySCInStoreDetail', 'StoreName', '入库仓库名称', 1, 1, 3),
    ('frmQrySCInStoreDetail', 'DepartmentName', '部门车间', 1, 1, 4),
    ('frmQrySCInStoreDetail', 'MGoodsCode', '物料编号', 1, 1, 5),
    ('frmQryTakeMateriTotal', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryTakeMateriTotal', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQryTakeMateriTotal', 'StoreName', '仓库名称', 1, 1, 3),
    ('frmQryTakeMateriTotal', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryTakeMateriTotal', 'ManuOrders', '生产单号', 1, 1, 5),
    ('frmQryTakeMaterialDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryTakeMaterialDetail', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQryTakeMaterialDetail', 'StoreName', '仓库名称', 1, 1, 3),
    ('frmQryTakeMaterialDetail', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryTakeMaterialDetail', 'GoodsCode', '商品编号', 1, 1, 5),
    ('frmQryTakeMaterialDetail', 'GoodsName', '商品名称', 1, 1, 6),
    ('frmQryTakeReMaterialTotal', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryTakeReMaterialTotal', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQryTakeReMaterialTotal', 'StoreName', '仓库名称', 1, 1, 3),
    ('frmQryTakeReMaterialTotal', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryTakeReMaterialTotal', 'ManuOrders', '生产单号', 1, 1, 5),
    ('frmQryTakeReMaterialDetail', 'a.OrderNo', '单据编号', 1, 1, 1),
    ('frmQryTakeReMaterialDetail', 'OrderDate', '开单日期', 3, 2, 2),
    ('frmQryTakeReMaterialDetail', 'StoreName', '仓库名称', 1, 1, 3),
    ('frmQryTakeReMaterialDetail', 'DepartmentName', '部门名称', 1, 1, 4),
    ('frmQryTakeReMaterialDetail', 'GoodsCode', '商品编号', 1, 1, 5),
    ('frmQryTakeReMaterialDetail', 'GoodsName', '商品名称', 1, 1, 6)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
