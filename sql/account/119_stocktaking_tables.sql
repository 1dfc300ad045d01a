-- Stock-taking (method one: CKCheck; method two: the whole stock-taking CKWholeCheck
-- fed by count entries CKSaveCheck) and the cost-price adjustment CKAdjustPc. The
-- documents keep keys; names come from joins in their module SQL. BeginTime and
-- EndTime are the server's time as text "yyyy-mm-dd hh:mi:ss".

-- ---- stock-taking, method one ----------------------------------------------------
create table if not exists CKCheck (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    BeginTime    varchar(19),
    EndTime      varchar(19),
    Amount       numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists CKCheck_OrderDate on CKCheck (OrderDate)
GO
create table if not exists CKCheckDetail (
    OrderNo         varchar(30) not null,
    SerialNo        integer not null,
    GoodsNo         varchar(20) not null references JBGoods (GoodsNo),
    AccountQuantity numeric(18,4) default 0,
    RealQuantity    numeric(18,4) default 0,
    Quantity        numeric(18,4) default 0,
    CKPrice         numeric(18,6),
    CKAmount        numeric(18,2),
    Unit            varchar(20),
    UnitRate        numeric(18,6),
    UnitQuantity    numeric(18,4),
    MixUnit         varchar(50),
    BigUnitQty      numeric(18,4),
    Memo            varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKCheckDetail_GoodsNo on CKCheckDetail (GoodsNo)
GO
-- ---- stock-taking, method two: the store's list and the count entries ------------
create table if not exists CKWholeCheck (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    BeginTime    varchar(19),
    EndTime      varchar(19),
    Amount       numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists CKWholeCheck_OrderDate on CKWholeCheck (OrderDate)
GO
-- RealQuantity stays null until the count entries were summed.
create table if not exists CKWholeCheckDetail (
    OrderNo         varchar(30) not null,
    SerialNo        integer not null,
    GoodsNo         varchar(20) not null references JBGoods (GoodsNo),
    AccountQuantity numeric(18,4) default 0,
    RealQuantity    numeric(18,4),
    Quantity        numeric(18,4) default 0,
    CKPrice         numeric(18,6),
    CKAmount        numeric(18,2),
    BigUnitQty      numeric(18,4),
    Memo            varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKWholeCheckDetail_GoodsNo on CKWholeCheckDetail (GoodsNo)
GO
create table if not exists CKSaveCheck (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    WholeOrderNo varchar(30),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists CKSaveCheck_WholeOrderNo on CKSaveCheck (WholeOrderNo)
GO
create table if not exists CKSaveCheckDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,6),
    UnitQuantity numeric(18,4),
    MixUnit      varchar(50),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKSaveCheckDetail_GoodsNo on CKSaveCheckDetail (GoodsNo)
GO
-- ---- cost-price adjustment ---------------------------------------------------------
create table if not exists CKAdjustPc (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Memo         varchar(500),
    Amount       numeric(18,2) default 0,
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0
)
GO
create index if not exists CKAdjustPc_OrderDate on CKAdjustPc (OrderDate)
GO
create table if not exists CKAdjustPcDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    CKOPrice     numeric(18,6),
    CkNPrice     numeric(18,6),
    Price        numeric(18,6),
    Quantity     numeric(18,4) default 0,
    Amount       numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKAdjustPcDetail_GoodsNo on CKAdjustPcDetail (GoodsNo)
GO
-- ---- counter-sale lines: the cost recomputation re-costs them ----------------------
create table if not exists QTSaleOrderDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists QTSaleOrderDetail_GoodsNo on QTSaleOrderDetail (GoodsNo)
GO
-- Counters are looked up by their exact names: an account set seeded with the old
-- names keeps its running numbers under the right ones.
update JBBill set BillName = 'CKSaveCheck'
 where BillName = 'CKInputCheck' and not exists (select 1 from JBBill where BillName = 'CKSaveCheck')
GO
update JBBill set BillName = 'CKAdjustPc'
 where BillName = 'CKAdjPrice' and not exists (select 1 from JBBill where BillName = 'CKAdjustPc')
GO
insert into JBBill (BillName, PreNo) values
    ('CKCheck', 'PD'), ('CKWholeCheck', 'PQ'), ('CKSaveCheck', 'PR'), ('CKAdjustPc', 'TJ')
on conflict do nothing
GO
-- Stores, salesmen and departments named by these documents cannot be deleted.
create or replace trigger JBStore_InUseByStockTaking before delete on JBStore for each row
    execute function P_RefuseDeleteInUse('StoreNo', 'CKCheck.StoreNo', 'CKWholeCheck.StoreNo', 'CKSaveCheck.StoreNo')
GO
create or replace trigger JBEmployee_InUseByStockTaking before delete on JBEmployee for each row
    execute function P_RefuseDeleteInUse(
    'EmployeeNo', 'CKCheck.EmployeeNo', 'CKWholeCheck.EmployeeNo', 'CKSaveCheck.EmployeeNo', 'CKAdjustPc.EmployeeNo')
GO
create or replace trigger JBDepartMent_InUseByStockTaking before delete on JBDepartMent for each row
    execute function P_RefuseDeleteInUse(
    'DepartmentNo', 'CKCheck.DepartmentNo', 'CKWholeCheck.DepartmentNo', 'CKSaveCheck.DepartmentNo',
    'CKAdjustPc.DepartmentNo')
GO
-- A reset empties these documents with the other documents, lines first.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('CKCheck', 4, 0, 0), ('CKWholeCheck', 4, 0, 0), ('CKSaveCheck', 4, 0, 0), ('CKAdjustPc', 4, 0, 0),
    ('CKCheckDetail', 5, 0, 0), ('CKWholeCheckDetail', 5, 0, 0), ('CKSaveCheckDetail', 5, 0, 0),
    ('CKAdjustPcDetail', 5, 0, 0), ('QTSaleOrderDetail', 5, 0, 0)
on conflict do nothing
GO
-- The document overview counts them too, added to the view as it stands.
do $$
declare
    def text := pg_get_viewdef('V_JXCAllOrder'::regclass);
begin
    if position('ckwholecheck' in lower(def)) > 0 then
        return;
    end if;
    def := rtrim(btrim(def), ';');
    execute 'create or replace view V_JXCAllOrder as ' || def || '
    union all
    select ''盘点单（方法一）'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKCheck
    union all
    select ''盘点单（方法二）'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKWholeCheck
    union all
    select ''盘点数录入单（方法二）'', OrderNo, OrderDate, CheckFlag, RedFlag, 0::numeric(18,2), Operator from CKSaveCheck
    union all
    select ''成本调价单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CKAdjustPc';
end $$
GO
