-- The category trees, the department tree, the account subjects and the settlement
-- methods are windows whose saves and deletes check a right of their module: each
-- module gets its catalogue row (a module number the catalogue does not know is
-- refused by every service) and its place in the rights editor's groups, so that an
-- administrator can grant it.
-- One statement: the rows missing, in this order, numbered on from the largest ModuleId.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select n.top + m.k, m.no, m.name, 1, n.top + m.k, m.grp
  from (select v.no, v.name, v.grp, row_number() over (order by v.ord) as k
          from (values (1, 'frmGoodsType', '商品类别', '00010001'),
                       (2, 'frmClientTpye', '客户类别', '00010001'),
                       (3, 'frmSupplierType', '供应商类别', '00010001'),
                       (4, 'frmExpenseType', '费用/收入类别', '000100020002'),
                       (5, 'frmDepartMent', '部门资料', '000100020001'),
                       (6, 'frmAccountObj', '会计科目', '00010002'),
                       (7, 'frmBalanceType', '结算方式', '00010002')) as v(ord, no, name, grp)
         where not exists (select 1 from XTModule x where lower(x.ModuleNo) = lower(v.no))) m
 cross join (select coalesce(max(ModuleId), 0) as top from XTModule) n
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
