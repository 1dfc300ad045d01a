-- Demand integration and MRP runs: the dated balance of stock, demand and supply that
-- the sales-order demand integration computes and the demand-integration query
-- projects (SCMrpPlanBala), and the MRP runs with the plans each one records (SCMrp,
-- SCMrpDetail).

-- One row per event of a balance: the opening stock ("期初库存"), each demand or supply
-- and each suggestion ("建议生产"). RunId names the integration run that computed the
-- row, so runs of several clerks keep apart until one is confirmed (IsZhengHe 1).
create sequence if not exists SCMrpPlanBala_Run
GO
create table if not exists SCMrpPlanBala (
    Id        bigserial primary key,
    RunId     bigint,
    Seq       integer default 0,
    GoodsNo   varchar(20) not null references JBGoods (GoodsNo) on delete cascade,
    WorkDate  timestamp,
    OrderName varchar(50),
    OrderNo   varchar(30),
    IsZhengHe smallint default 0,
    InOutFlag smallint default 0,
    Quantity  numeric(18,4) default 0,
    IsSafe    smallint default 0
)
GO
create index if not exists SCMrpPlanBala_Goods on SCMrpPlanBala (GoodsNo, IsZhengHe, WorkDate)
GO
create index if not exists SCMrpPlanBala_Run on SCMrpPlanBala (RunId)
GO
-- An MRP run: its number (counter "MrpCal"), when and by whom, and the two options its
-- requirements are worked out with.
create table if not exists SCMrp (
    OrderNo    varchar(30) not null primary key,
    OrderDate  timestamp,
    Operator   varchar(50),
    IsSafe     smallint default 0,
    IsLose     smallint default 0,
    RowVersion integer default 0
)
GO
create index if not exists SCMrp_OrderDate on SCMrp (OrderDate)
GO
create or replace trigger SCMrp_rowversion before update on SCMrp for each row execute function P_StepRowVersion()
GO
create table if not exists SCMrpDetail (
    OrderNo     varchar(30) not null references SCMrp (OrderNo) on delete cascade,
    SerialNo    integer not null,
    GoodsNo     varchar(20) not null references JBGoods (GoodsNo),
    Quantity    numeric(18,4) default 0,
    OrderName   varchar(50),
    BillOrderNo varchar(30),
    WorkDate    timestamp,
    InOutFlag   smallint default 0,
    primary key (OrderNo, SerialNo)
)
GO
-- A plan enters one run only.
create unique index if not exists SCMrpDetail_Plan on SCMrpDetail (BillOrderNo) where OrderName = '计划生产需求'
GO
insert into JBBill (BillName, PreNo) values ('MrpCal', 'MR') on conflict do nothing
GO
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('SCMrpPlanBala', 4, 0, 0), ('SCMrp', 4, 0, 0), ('SCMrpDetail', 5, 0, 0)
on conflict do nothing
GO
-- The three dialogs need a right of their own; the analysis query has its row already.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmSCSOmrpBala', '销售订单需求整合', 1, coalesce(max(ModuleId), 0) + 1, '00060001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmscsomrpbala')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmQrySCRequery', '需求整合查询', 1, coalesce(max(ModuleId), 0) + 1, '00060001'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmqryscrequery')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo, GroupNo)
select coalesce(max(ModuleId), 0) + 1, 'frmMRPCalculate', 'MRP运算', 1, coalesce(max(ModuleId), 0) + 1, '0006'
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmmrpcalculate')
GO
