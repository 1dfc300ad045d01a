-- The stock documents: transfer between stores, other in and out, assembly,
-- dismantling and loss, and the columns of the current stock and the opening stock
-- they need. Stock moves only through P_InOutCurrStock; the loss total through
-- P_AddLoseQty below.

-- Current stock: occupied quantity, running loss total, and the cost and value the
-- cost adjustment writes into every store row of a goods.
alter table CKCurrStore add column if not exists OccupyQty numeric(18,4) default 0
GO
alter table CKCurrStore add column if not exists LoseQty numeric(18,4) default 0
GO
alter table CKCurrStore add column if not exists CostPrice numeric(18,6)
GO
alter table CKCurrStore add column if not exists Amount numeric(18,2)
GO
alter table CKInitStore add column if not exists CKAmount numeric(18,2) default 0
GO
-- ---- transfer between stores ---------------------------------------------------
create table if not exists CKMove (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    OutStoreNo   varchar(20),
    InStoreNo    varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    Amount       numeric(18,2) default 0,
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
create index if not exists CKMove_OrderDate on CKMove (OrderDate)
GO
create table if not exists CKMoveDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    UnitPrice    numeric(18,4),
    MixUnit      varchar(50),
    Price        numeric(18,4),
    Amount       numeric(18,2),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKMoveDetail_GoodsNo on CKMoveDetail (GoodsNo)
GO
-- ---- other in and out (InOutFlag 0 in, 1 out; InOutTypeNo: JBSTInOutType) --------
create table if not exists CKOtherInOut (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    InOutFlag    smallint,
    InOutTypeNo  integer,
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    Amount       numeric(18,2) default 0,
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
create index if not exists CKOtherInOut_OrderDate on CKOtherInOut (OrderDate)
GO
create table if not exists CKOtherInOutDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    UnitPrice    numeric(18,4),
    MixUnit      varchar(50),
    Price        numeric(18,4),
    Amount       numeric(18,2),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKOtherInOutDetail_GoodsNo on CKOtherInOutDetail (GoodsNo)
GO
-- ---- assembly and dismantling: the header names the assembled goods -------------
create table if not exists CKCombine (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    CKPrice      numeric(18,6),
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
create index if not exists CKCombine_OrderDate on CKCombine (OrderDate)
GO
create table if not exists CKCombineDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    MixUnit      varchar(50),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKCombineDetail_GoodsNo on CKCombineDetail (GoodsNo)
GO
create table if not exists CKDepart (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    CKPrice      numeric(18,6),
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
create index if not exists CKDepart_OrderDate on CKDepart (OrderDate)
GO
create table if not exists CKDepartDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    MixUnit      varchar(50),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKDepartDetail_GoodsNo on CKDepartDetail (GoodsNo)
GO
-- ---- loss ---------------------------------------------------------------------------
create table if not exists CKLose (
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
create index if not exists CKLose_OrderDate on CKLose (OrderDate)
GO
create table if not exists CKLoseDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    MixUnit      varchar(50),
    Price        numeric(18,4),
    Amount       numeric(18,2),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKLoseDetail_GoodsNo on CKLoseDetail (GoodsNo)
GO
-- Adds a quantity (negative to take it off) to the loss total of a goods in a store,
-- creating the stock row with only the loss when there is none: one statement, so
-- two losses at once neither lose an update nor both insert.
create or replace function P_AddLoseQty(GoodsNo varchar, StoreNo varchar, Quantity numeric)
returns numeric
language plpgsql as $$
#variable_conflict use_column
declare
    v_total numeric;
begin
    insert into CKCurrStore as c (GoodsNo, StoreNo, Quantity, LoseQty)
        values (P_AddLoseQty.GoodsNo, P_AddLoseQty.StoreNo, 0, coalesce(P_AddLoseQty.Quantity, 0))
        on conflict (GoodsNo, StoreNo) do update set LoseQty = coalesce(c.LoseQty, 0) + excluded.LoseQty
        returning c.LoseQty into v_total;
    return v_total;
end $$
GO
-- Stores, salesmen and departments named by the stock documents cannot be deleted.
create or replace trigger JBStore_InUseByStock before delete on JBStore for each row
    execute function P_RefuseDeleteInUse(
    'StoreNo',
    'CKMove.OutStoreNo', 'CKMove.InStoreNo', 'CKOtherInOut.StoreNo', 'CKCombine.StoreNo', 'CKDepart.StoreNo',
    'CKLose.StoreNo')
GO
create or replace trigger JBEmployee_InUseByStock before delete on JBEmployee for each row
    execute function P_RefuseDeleteInUse(
    'EmployeeNo',
    'CKMove.EmployeeNo', 'CKOtherInOut.EmployeeNo', 'CKCombine.EmployeeNo', 'CKDepart.EmployeeNo', 'CKLose.EmployeeNo')
GO
create or replace trigger JBDepartMent_InUseByStock before delete on JBDepartMent for each row
    execute function P_RefuseDeleteInUse(
    'DepartmentNo',
    'CKMove.DepartmentNo', 'CKOtherInOut.DepartmentNo', 'CKCombine.DepartmentNo', 'CKDepart.DepartmentNo',
    'CKLose.DepartmentNo')
GO
-- A reset empties the stock documents with the other documents, lines first.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('CKMove', 4, 0, 0), ('CKOtherInOut', 4, 0, 0), ('CKCombine', 4, 0, 0), ('CKDepart', 4, 0, 0), ('CKLose', 4, 0, 0),
    ('CKMoveDetail', 5, 0, 0), ('CKOtherInOutDetail', 5, 0, 0), ('CKCombineDetail', 5, 0, 0),
    ('CKDepartDetail', 5, 0, 0), ('CKLoseDetail', 5, 0, 0)
on conflict do nothing
GO
-- The document overview counts the stock documents too: their branches are added
-- to the view as it stands, keeping what earlier scripts put into it.
do $$
declare
    def text := pg_get_viewdef('V_JXCAllOrder'::regclass);
begin
    if position('ckmove' in lower(def)) > 0 then
        return;
    end if;
    def := rtrim(btrim(def), ';');
    execute 'create or replace view V_JXCAllOrder as ' || def || '
    union all
    select ''调拨单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKMove
    union all
    select ''其他收发货单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKOtherInOut
    union all
    select ''组装单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from CKCombine
    union all
    select ''拆卸单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from CKDepart
    union all
    select ''报损单'', OrderNo, OrderDate, CheckFlag, RedFlag, CKAmount, Operator from CKLose';
end $$
GO
