-- The simple desktop and the notice board.
-- A notice keeps the number of the operator who wrote it: only that operator (or a
-- system user) may change or delete it, whatever name another operator carries.
alter table FZAffiche add column if not exists UserNo varchar(20)
GO
-- Pseudo-modules that carry no window, only a right: the desktop's shop figures and
-- its daily turnover chart are shown to operators who hold any right on them.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo)
select coalesce(max(ModuleId), 0) + 1, 'SeeShopMoney', '查看经营情况', 1, coalesce(max(ModuleId), 0) + 1
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'seeshopmoney')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo)
select coalesce(max(ModuleId), 0) + 1, 'SeeMonthMoney', '查看日营业额曲线图', 1, coalesce(max(ModuleId), 0) + 1
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'seemonthmoney')
GO
-- Notice and memo times show to the second: their columns are wide enough for it.
update XTSqlField set FieldWidth = 150, ClientWidth = 150
 where ((DataNo = 'SQLFZAffiche' and SqFieldName = 'AfficheDate')
     or (DataNo = 'SQLFZMemory' and SqFieldName in ('MemoryDate', 'ExcutDate')))
   and FieldWidth < 150
GO
