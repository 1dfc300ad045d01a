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
-- Before these rows the lists were open to every operator. An upgraded set keeps that
-- for the operators it has who are no system users (view, add, change, delete, print,
-- export), until an administrator takes it away in the rights editor; operators made
-- afterwards are granted these lists like any other module.
insert into XTOPRight (UserNo, RightTypeNo, ModuleId)
select u.UserNo, r.RightTypeNo, m.ModuleId
  from JBUser u
 cross join XTSysRight r
  join XTModule m on lower(m.ModuleNo) in ('frmgoodstype', 'frmclienttpye', 'frmsuppliertype', 'frmexpensetype',
                                            'frmdepartment', 'frmaccountobj', 'frmbalancetype')
 where coalesce(u.SystemFlag, 0) = 0
   and r.RightTypeNo between 1 and 6
   and not exists (select 1 from XTOPRight o where o.ModuleId = m.ModuleId)
on conflict do nothing
GO
