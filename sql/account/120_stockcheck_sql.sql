-- Module SQL and grid columns of the stock-taking by store: its header, its lines and
-- the two statements of its picker. The line key keeps its historical spelling
-- ("SQLCKCheckeDetail"). Each template holds one %s for a bare condition after its
-- own WHERE; the document's master table is "a", the lines are ordered by the caller.
-- The picker's statement is wrapped so that its conditions name the columns it shows.
-- Re-runnable: rows already present (and columns an operator rearranged) are kept.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCKCheck', '盘点单（方法一）', '仓库管理',
     'Select a.*, t.StoreCode, t.StoreName, d.DepartmentName, e.EmployeeName '
     'From CKCheck a Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCKCheckeDetail', '盘点单（方法一）明细', '仓库管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty '
     'From CKCheckDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLSelectCKCheck', '选择盘点单（方法一）', '单据', 'Select * From (Select a.OrderNo, a.OrderDate, a.StoreNo, t.StoreName, d.DepartmentName, e.EmployeeName, a.Amount, a.BeginTime, a.EndTime, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CKCheck a Left Join JBStore t On t.StoreNo = a.StoreNo Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectCKCheckDetail', '选择盘点单（方法一）明细', '单据', 'Select * From (Select d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.AccountQuantity, d.RealQuantity, d.Quantity, d.Memo From CKCheckDetail d Join JBGoods g On g.GoodsNo = d.GoodsNo) l Where %s Order By SerialNo', 1)
on conflict do nothing
GO
-- Columns: the count and its unit are typed (ReadFlag 0); the book quantity, the
-- difference and the values are computed.
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, d.ReadOnly, 0, d.KeyFlag, d.Caption, d.Width,
       d.Visible
  from (values
    ('SQLCKCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCKCheck', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCKCheck', 3, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLCKCheck', 4, 'BeginTime', '开始时间', 130, 1, 1, 0),
    ('SQLCKCheck', 5, 'EndTime', '结束时间', 130, 1, 1, 0),
    ('SQLCKCheck', 6, 'Amount', '盘点金额', 100, 1, 1, 0),
    ('SQLCKCheck', 7, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCKCheckeDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCKCheckeDetail', 2, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLCKCheckeDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0, 0),
    ('SQLCKCheckeDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, 0),
    ('SQLCKCheckeDetail', 5, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLCKCheckeDetail', 6, 'BaseUnit', '基本单位', 60, 1, 1, 0),
    ('SQLCKCheckeDetail', 7, 'AccountQuantity', '帐面数量', 80, 1, 1, 0),
    ('SQLCKCheckeDetail', 8, 'RealQuantity', '盘点数量', 80, 1, 0, 0),
    ('SQLCKCheckeDetail', 9, 'Quantity', '盈亏数量', 80, 1, 1, 0),
    ('SQLCKCheckeDetail', 10, 'Unit', '单位', 60, 1, 0, 0),
    ('SQLCKCheckeDetail', 11, 'UnitQuantity', '单位数量', 80, 1, 0, 0),
    ('SQLCKCheckeDetail', 12, 'MixUnit', '混合单位', 100, 1, 1, 0),
    ('SQLCKCheckeDetail', 13, 'CKPrice', '成本价', 80, 1, 1, 0),
    ('SQLCKCheckeDetail', 14, 'CKAmount', '盈亏金额', 90, 1, 1, 0),
    ('SQLCKCheckeDetail', 15, 'Memo', '备注', 150, 1, 0, 0),
    ('SQLSelectCKCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCKCheck', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCKCheck', 3, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLSelectCKCheck', 4, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCKCheck', 5, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCKCheck', 6, 'Amount', '盘点金额', 90, 1, 1, 0),
    ('SQLSelectCKCheck', 7, 'BeginTime', '开始时间', 130, 1, 1, 0),
    ('SQLSelectCKCheck', 8, 'EndTime', '结束时间', 130, 1, 1, 0),
    ('SQLSelectCKCheck', 9, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCKCheck', 10, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCKCheck', 11, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCKCheck', 12, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCKCheck', 13, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCKCheck', 14, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCKCheckDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCKCheckDetail', 3, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLSelectCKCheckDetail', 4, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 5, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 6, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 7, 'BaseUnit', '基本单位', 60, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 8, 'AccountQuantity', '帐面数量', 80, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 9, 'RealQuantity', '盘点数量', 80, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 10, 'Quantity', '盈亏数量', 80, 1, 1, 0),
    ('SQLSelectCKCheckDetail', 11, 'Memo', '备注', 150, 1, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, ReadOnly, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
-- Fields of the picker's advanced query (DataType 1 text, 3 date; TypeValue 1 typed, 2 a period).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmSelectCKCheck', 'OrderNo', '单号', 1, 1),
    ('frmSelectCKCheck', 'OrderDate', '日期', 3, 2),
    ('frmSelectCKCheck', 'StoreName', '盘点仓库', 1, 3),
    ('frmSelectCKCheck', 'Operator', '制单人', 1, 4),
    ('frmSelectCKCheck', 'Memo', '备注', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
