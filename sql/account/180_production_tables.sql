-- The production documents: the master production plan, material issue and return,
-- and the production receipt, beside the manufacturing order of 030_documents.sql,
-- with the columns the order lacks, their delete guards, their reset levels and their
-- branches of the document overview.

-- ---- master production plan (a header without lines) -----------------------------
create table if not exists SCMPlan (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    FinishDate   timestamp,
    SaleORder    varchar(30),
    SOQuantity   numeric(18,4),
    StopFlag     smallint default 0,
    ManuQuantity numeric(18,4) default 0,
    CKPrice      numeric(18,6),
    Memo         varchar(500),
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    HasRed       smallint default 0
)
GO
create index if not exists SCMPlan_OrderDate on SCMPlan (OrderDate)
GO
-- ---- manufacturing order: what the production chain records on it ----------------
-- Plans and orders have no red copies; the flags are there for the posting frame's
-- common conditions and stay 0.
alter table SCManuOrder add column if not exists RedFlag smallint default 0
GO
alter table SCManuOrder add column if not exists HasRed smallint default 0
GO
alter table SCManuOrderDetail add column if not exists CKAmount numeric(18,2)
GO
create index if not exists SCManuOrder_MPlanOrderNo on SCManuOrder (MPlanOrderNo)
GO
create index if not exists SCManuOrderDetail_GoodsNo on SCManuOrderDetail (GoodsNo)
GO
-- ---- material issue --------------------------------------------------------
create table if not exists SCTakeMaterial (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    CKAmount     numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists SCTakeMaterial_OrderDate on SCTakeMaterial (OrderDate)
GO
create table if not exists SCTakeMaterialDetail (
    OrderNo        varchar(30) not null,
    SerialNo       integer not null,
    GoodsNo        varchar(20) not null references JBGoods (GoodsNo),
    Quantity       numeric(18,4) default 0,
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,2),
    RelatedOrderNo varchar(30),
    OrderSerialNo  integer,
    Memo           varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists SCTakeMaterialDetail_GoodsNo on SCTakeMaterialDetail (GoodsNo)
GO
create index if not exists SCTakeMaterialDetail_RelatedOrderNo on SCTakeMaterialDetail (RelatedOrderNo, OrderSerialNo)
GO
-- ---- material return -------------------------------------------------------
create table if not exists SCReturnMaterial (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    CKAmount     numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists SCReturnMaterial_OrderDate on SCReturnMaterial (OrderDate)
GO
create table if not exists SCReturnMaterialDetail (
    OrderNo        varchar(30) not null,
    SerialNo       integer not null,
    GoodsNo        varchar(20) not null references JBGoods (GoodsNo),
    Quantity       numeric(18,4) default 0,
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,2),
    RelatedOrderNo varchar(30),
    OrderSerialNo  integer,
    Memo           varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists SCReturnMaterialDetail_GoodsNo on SCReturnMaterialDetail (GoodsNo)
GO
create index if not exists SCReturnMaterialDetail_RelatedOrderNo on SCReturnMaterialDetail (RelatedOrderNo, OrderSerialNo)
GO
-- ---- production receipt: finished goods in at the material cost ------------
create table if not exists SCInStoreOrder (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    ManuOrderNo  varchar(30),
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    ManuQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    Memo         varchar(500),
    CKAmount     numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists SCInStoreOrder_OrderDate on SCInStoreOrder (OrderDate)
GO
create table if not exists SCInStoreOrderDetail (
    OrderNo        varchar(30) not null,
    SerialNo       integer not null,
    GoodsNo        varchar(20) not null references JBGoods (GoodsNo),
    Quantity       numeric(18,4) default 0,
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,2),
    RelatedOrderNo varchar(30),
    OrderSerialNo  integer,
    TakeQuantity   numeric(18,4),
    UsedQty        numeric(18,4),
    Memo           varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists SCInStoreOrderDetail_GoodsNo on SCInStoreOrderDetail (GoodsNo)
GO
create index if not exists SCInStoreOrderDetail_RelatedOrderNo on SCInStoreOrderDetail (RelatedOrderNo, OrderSerialNo)
GO
create index if not exists SCInStoreOrder_ManuOrderNo on SCInStoreOrder (ManuOrderNo)
GO
-- Stores, workers and workshops named by the production documents cannot be deleted.
create or replace trigger JBStore_InUseByProduction before delete on JBStore for each row
    execute function P_RefuseDeleteInUse(
    'StoreNo', 'SCTakeMaterial.StoreNo', 'SCReturnMaterial.StoreNo', 'SCInStoreOrder.StoreNo')
GO
create or replace trigger JBEmployee_InUseByProduction before delete on JBEmployee for each row
    execute function P_RefuseDeleteInUse(
    'EmployeeNo', 'SCTakeMaterial.EmployeeNo', 'SCReturnMaterial.EmployeeNo', 'SCInStoreOrder.EmployeeNo')
GO
create or replace trigger JBDepartMent_InUseByProduction before delete on JBDepartMent for each row
    execute function P_RefuseDeleteInUse(
    'DepartmentNo', 'SCTakeMaterial.DepartmentNo', 'SCReturnMaterial.DepartmentNo', 'SCInStoreOrder.DepartmentNo')
GO
-- A reset empties these documents with the other documents, lines first.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('SCMPlan', 4, 0, 0), ('SCTakeMaterial', 4, 0, 0), ('SCReturnMaterial', 4, 0, 0), ('SCInStoreOrder', 4, 0, 0),
    ('SCTakeMaterialDetail', 5, 0, 0), ('SCReturnMaterialDetail', 5, 0, 0), ('SCInStoreOrderDetail', 5, 0, 0)
on conflict do nothing
GO
-- Dialogs of production that need a right of their own.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo)
select coalesce(max(ModuleId), 0) + 1, 'frmAutoCreatePlan', '销售订单转主生产计划单', 1, coalesce(max(ModuleId), 0) + 1
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmautocreateplan')
GO
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo)
select coalesce(max(ModuleId), 0) + 1, 'frmSetBom', '物料清单维护', 1, coalesce(max(ModuleId), 0) + 1
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmsetbom')
GO
-- The document overview counts them too, added to the view as it stands.
do $$
declare
    def text := pg_get_viewdef('V_JXCAllOrder'::regclass);
begin
    if position('sctakematerial' in lower(def)) > 0 then
        return;
    end if;
    def := rtrim(btrim(def), ';');
    execute 'create or replace view V_JXCAllOrder as ' || def || '
    union all
    select ''主生产计划单'', OrderNo, OrderDate, CheckFlag, 0::smallint, 0::numeric(18,2), Operator from SCMPlan
    union all
    select ''领料单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from SCTakeMaterial
    union all
    select ''退料单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from SCReturnMaterial
    union all
    select ''生产验收入库单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from SCInStoreOrder';
end $$
GO
