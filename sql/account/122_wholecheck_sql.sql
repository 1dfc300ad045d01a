-- Module SQL and grid columns of the whole stock-taking (CKWholeCheck) and its count
-- entries (CKSaveCheck), each with its header, its lines and the two statements of its
-- picker. Each template holds one %s for a bare condition after its own WHERE: the
-- documents' master table is "a", the lines are ordered by the caller. A picker's
-- statement is wrapped so that its conditions name the columns it shows.
-- Re-runnable: rows already present (and columns an operator rearranged) are kept.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCKWholeCheck', '盘点单（方法二）', '仓库管理',
     'Select a.*, t.StoreCode, t.StoreName, d.DepartmentName, e.EmployeeName '
     'From CKWholeCheck a Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCKWholeCheckDetail', '盘点单（方法二）明细', '仓库管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.ProduceArea, g.ProduceName From CKWholeCheckDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLCKSaveCheck', '盘点数录入单（方法二）', '仓库管理',
     'Select a.*, t.StoreCode, t.StoreName, d.DepartmentName, e.EmployeeName '
     'From CKSaveCheck a Left Join JBStore t On t.StoreNo = a.StoreNo '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCKSaveCheckDetail', '盘点数录入单（方法二）明细', '仓库管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty From CKSaveCheckDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    -- pickers
    ('SQLSelectCKWholeCheck', '选择盘点单（方法二）', '单据', 'Select * From (Select a.OrderNo, a.OrderDate, a.StoreNo, t.StoreName, a.Amount, a.BeginTime, a.EndTime, d.DepartmentName, e.EmployeeName, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.RedFlag, a.HasRed, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CKWholeCheck a Left Join JBStore t On t.StoreNo = a.StoreNo Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectCKWholeCheckDetail', '选择盘点单（方法二）明细', '单据', 'Select * From (Select d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.AccountQuantity, d.RealQuantity, d.Quantity, d.CKPrice, d.CKAmount From CKWholeCheckDetail d Join JBGoods g On g.GoodsNo = d.GoodsNo) l Where %s Order By SerialNo', 1),
    ('SQLSelectCKSaveCheck', '选择盘点数录入单（方法二）', '单据', 'Select * From (Select a.OrderNo, a.OrderDate, a.WholeOrderNo, a.StoreNo, t.StoreName, d.DepartmentName, e.EmployeeName, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.RedFlag, a.HasRed, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CKSaveCheck a Left Join JBStore t On t.StoreNo = a.StoreNo Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectCKSaveCheckDetail', '选择盘点数录入单（方法二）明细', '单据', 'Select * From (Select d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, d.Unit, d.Quantity, d.Memo From CKSaveCheckDetail d Join JBGoods g On g.GoodsNo = d.GoodsNo) l Where %s Order By SerialNo', 1)
on conflict do nothing
GO
-- Columns: the number is the key of a header. The whole stock-taking's lines are never
-- typed (they come from the store and the count entries): every column is read-only.
-- A count entry's goods, unit, quantity and remark are typed.
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, d.ReadOnly, 0, d.KeyFlag, d.Caption, d.Width,
       d.Visible
  from (values
    -- headers
    ('SQLCKWholeCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCKWholeCheck', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCKWholeCheck', 3, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLCKWholeCheck', 4, 'BeginTime', '开始时间', 130, 1, 1, 0),
    ('SQLCKWholeCheck', 5, 'EndTime', '结束时间', 130, 1, 1, 0),
    ('SQLCKWholeCheck', 6, 'Amount', '盈亏金额', 100, 1, 1, 0),
    ('SQLCKWholeCheck', 7, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCKSaveCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCKSaveCheck', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCKSaveCheck', 3, 'WholeOrderNo', '盘点单号', 130, 1, 1, 0),
    ('SQLCKSaveCheck', 4, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLCKSaveCheck', 5, 'Memo', '备注', 200, 1, 1, 0),
    -- lines
    ('SQLCKWholeCheckDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCKWholeCheckDetail', 2, 'SerialNo', '行号', 50, 0, 1, 0),
    ('SQLCKWholeCheckDetail', 3, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLCKWholeCheckDetail', 4, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 5, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 6, 'BarCode', '条形码', 110, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 7, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 8, 'BaseUnit', '单位', 60, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 9, 'AccountQuantity', '帐面数量', 90, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 10, 'RealQuantity', '盘点数量', 90, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 11, 'Quantity', '盈亏数量', 90, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 12, 'CKPrice', '成本价', 80, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 13, 'CKAmount', '盈亏金额', 90, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 14, 'ProduceArea', '产地', 90, 1, 1, 0),
    ('SQLCKWholeCheckDetail', 15, 'Memo', '备注', 150, 1, 1, 0),
    ('SQLCKSaveCheckDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCKSaveCheckDetail', 2, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLCKSaveCheckDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0, 0),
    ('SQLCKSaveCheckDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, 0),
    ('SQLCKSaveCheckDetail', 5, 'BarCode', '条形码', 110, 1, 1, 0),
    ('SQLCKSaveCheckDetail', 6, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLCKSaveCheckDetail', 7, 'Unit', '单位', 60, 1, 0, 0),
    ('SQLCKSaveCheckDetail', 8, 'UnitQuantity', '单位数量', 80, 1, 0, 0),
    ('SQLCKSaveCheckDetail', 9, 'Quantity', '盘点数量', 90, 1, 0, 0),
    ('SQLCKSaveCheckDetail', 10, 'Memo', '备注', 150, 1, 0, 0),
    -- pickers
    ('SQLSelectCKWholeCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCKWholeCheck', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 3, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 4, 'Amount', '盈亏金额', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 5, 'BeginTime', '开始时间', 130, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 6, 'EndTime', '结束时间', 130, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 7, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 8, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 9, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCKWholeCheck', 10, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 11, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 12, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 13, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheck', 14, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCKWholeCheckDetail', 3, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 4, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 5, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 6, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 7, 'BaseUnit', '单位', 60, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 8, 'AccountQuantity', '帐面数量', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 9, 'RealQuantity', '盘点数量', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 10, 'Quantity', '盈亏数量', 90, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 11, 'CKPrice', '成本价', 80, 1, 1, 0),
    ('SQLSelectCKWholeCheckDetail', 12, 'CKAmount', '盈亏金额', 90, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCKSaveCheck', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 3, 'WholeOrderNo', '盘点单号', 130, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 4, 'StoreName', '盘点仓库', 100, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 5, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 6, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 7, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCKSaveCheck', 8, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 9, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 10, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 11, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCKSaveCheck', 12, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCKSaveCheckDetail', 3, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 4, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 5, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 6, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 7, 'Unit', '单位', 60, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 8, 'Quantity', '盘点数量', 90, 1, 1, 0),
    ('SQLSelectCKSaveCheckDetail', 9, 'Memo', '备注', 150, 1, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, ReadOnly, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
-- Fields of the pickers' advanced query (DataType 1 text, 3 date; TypeValue 1 typed, 2 a period).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmSelectCKAllCheck', 'OrderNo', '单号', 1, 1),
    ('frmSelectCKAllCheck', 'OrderDate', '日期', 3, 2),
    ('frmSelectCKAllCheck', 'StoreName', '盘点仓库', 1, 3),
    ('frmSelectCKAllCheck', 'Operator', '制单人', 1, 4),
    ('frmSelectCKAllCheck', 'Memo', '备注', 1, 5),
    ('frmSelectInputCheck', 'OrderNo', '单号', 1, 1),
    ('frmSelectInputCheck', 'OrderDate', '日期', 3, 2),
    ('frmSelectInputCheck', 'WholeOrderNo', '盘点单号', 1, 3),
    ('frmSelectInputCheck', 'StoreName', '盘点仓库', 1, 4),
    ('frmSelectInputCheck', 'Operator', '制单人', 1, 5),
    ('frmSelectInputCheck', 'Memo', '备注', 1, 6)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
