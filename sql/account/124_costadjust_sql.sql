-- Module SQL and grid columns of the cost-price adjustment: its header, its lines and
-- the two statements of its picker. The document keeps keys; names come from joins.
-- Each template holds one %s for a bare condition after its own WHERE (master table
-- "a"; the lines are ordered by the caller). The picker's statements are wrapped so
-- that their conditions name the columns they show.
-- Re-runnable: rows already present (and columns an operator rearranged) are kept.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCKAdjPrice', '成本调价单', '仓库管理',
     'Select a.*, d.DepartmentName, e.EmployeeName '
     'From CKAdjustPc a Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo Where %s', 1),
    ('SQLCKAdjPriceDetail', '成本调价单明细', '仓库管理',
     'Select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.BigUnit, g.SmallUnitQty, '
     'g.BigUnitQty From CKAdjustPcDetail a Left Join JBGoods g On g.GoodsNo = a.GoodsNo Where %s', 1),
    ('SQLSelectCKAdjPrice', '选择成本调价单', '单据',
     'Select * From (Select a.OrderNo, a.OrderDate, d.DepartmentName, e.EmployeeName, a.Amount, a.CheckFlag, '
     'Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, a.Operator, a.CheckMan, '
     'a.CheckDate, a.Memo From CKAdjustPc a Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectCKAdjPriceDetail', '选择成本调价单明细', '单据',
     'Select * From (Select d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.Quantity, '
     'd.CKOPrice, d.CkNPrice, d.Price, d.Amount, d.Memo From CKAdjustPcDetail d Join JBGoods g On g.GoodsNo = d.GoodsNo) l '
     'Where %s Order By SerialNo', 1)
on conflict do nothing
GO
-- Columns: the number is the key of a header; the line columns the operator types
-- into are writable (ReadFlag 0): the goods, the new cost, the change per unit and
-- the remark. The old cost and the stock are what the goods had when it was put on
-- the line, the value follows the change.
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, d.ReadOnly, 0, d.KeyFlag, d.Caption, d.Width,
       d.Visible
  from (values
    ('SQLCKAdjPrice', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCKAdjPrice', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCKAdjPrice', 3, 'DepartmentName', '部门', 100, 1, 1, 0),
    ('SQLCKAdjPrice', 4, 'EmployeeName', '业务员', 90, 1, 1, 0),
    ('SQLCKAdjPrice', 5, 'Amount', '调价金额', 100, 1, 1, 0),
    ('SQLCKAdjPrice', 6, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLCKAdjPrice', 7, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLCKAdjPrice', 8, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLCKAdjPrice', 9, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCKAdjPriceDetail', 2, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLCKAdjPriceDetail', 3, 'GoodsCode', '商品编号', 100, 1, 0, 0),
    ('SQLCKAdjPriceDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, 0),
    ('SQLCKAdjPriceDetail', 5, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 6, 'BaseUnit', '单位', 60, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 7, 'Quantity', '库存数量', 90, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 8, 'CKOPrice', '原成本价', 100, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 9, 'CkNPrice', '新成本价', 100, 1, 0, 0),
    ('SQLCKAdjPriceDetail', 10, 'Price', '差价', 100, 1, 0, 0),
    ('SQLCKAdjPriceDetail', 11, 'Amount', '调价金额', 100, 1, 1, 0),
    ('SQLCKAdjPriceDetail', 12, 'Memo', '备注', 150, 1, 0, 0),
    ('SQLSelectCKAdjPrice', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCKAdjPrice', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 3, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 4, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 5, 'Amount', '调价金额', 100, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 6, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCKAdjPrice', 7, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 8, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 9, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 10, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCKAdjPrice', 11, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCKAdjPriceDetail', 3, 'GoodsNo', '商品内码', 80, 0, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 4, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 5, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 6, 'Model', '型号规格', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 7, 'BaseUnit', '单位', 60, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 8, 'Quantity', '库存数量', 90, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 9, 'CKOPrice', '原成本价', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 10, 'CkNPrice', '新成本价', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 11, 'Price', '差价', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 12, 'Amount', '调价金额', 100, 1, 1, 0),
    ('SQLSelectCKAdjPriceDetail', 13, 'Memo', '备注', 150, 1, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, ReadOnly, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
-- Fields of the picker's advanced query (DataType 1 text, 3 date; TypeValue 1 typed, 2 a period).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmSelectCKAdjPrice', 'OrderNo', '单号', 1, 1),
    ('frmSelectCKAdjPrice', 'OrderDate', '日期', 3, 2),
    ('frmSelectCKAdjPrice', 'DepartmentName', '部门', 1, 3),
    ('frmSelectCKAdjPrice', 'EmployeeName', '业务员', 1, 4),
    ('frmSelectCKAdjPrice', 'Operator', '制单人', 1, 5),
    ('frmSelectCKAdjPrice', 'Memo', '备注', 1, 6)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
