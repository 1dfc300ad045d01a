-- The category trees, the department tree, the account subjects and the settlement
-- methods are windows whose saves and deletes check a right of their module: each
-- module gets its catalogue row (a module number the catalogue does not know is
-- refused by every service) and its place in the rights editor's groups, so that an
-- administrator can grant it.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmGoodsType', '商品类别', 1, coalesce(max(ModuleId), 0) + 1, '00010001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmgoodstype')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmClientTpye', '客户类别', 1, coalesce(max(ModuleId), 0) + 1, '00010001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmclienttpye')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmSupplierType', '供应商类别', 1, coalesce(max(ModuleId), 0) + 1, '00010001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmsuppliertype')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmExpenseType', '费用/收入类别', 1, coalesce(max(ModuleId), 0) + 1, '000100020002'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmexpensetype')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmDepartMent', '部门资料', 1, coalesce(max(ModuleId), 0) + 1, '000100020001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmdepartment')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmAccountObj', '会计科目', 1, coalesce(max(ModuleId), 0) + 1, '00010002'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmaccountobj')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmBalanceType', '结算方式', 1, coalesce(max(ModuleId), 0) + 1, '00010002'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmbalancetype')
GO
