-- Counter sales as the counter-sale program writes them, the cashiers' shift log and
-- the counter masters kept here; the daily close turns the open counter sales into
-- sales documents, which carry QTCloseFlag 1 so that they are never taken back.
create table if not exists QTSaleORder (
    OrderNo        varchar(30) not null primary key,
    OrderDate      timestamp,
    ShopNo         varchar(20),
    StoreNo        varchar(20),
    CashierNo      varchar(20),
    EmployeeNo     varchar(20),
    CardNo         varchar(20),
    ShopTemNo      varchar(20),
    Operator       varchar(50),
    Amount         numeric(18,2) default 0,
    RealAmount     numeric(18,2) default 0,
    AdjustAmount   numeric(18,2) default 0,
    DisAmount      numeric(18,2) default 0,
    Discount       numeric(9,4),
    CashAmount     numeric(18,2) default 0,
    CardAmount     numeric(18,2) default 0,
    BankCardAmount numeric(18,2) default 0,
    Card1Amount    numeric(18,2) default 0,
    Point          numeric(18,2) default 0,
    TotalFlag      smallint default 0,
    Memo           varchar(500)
)
GO
create index if not exists QTSaleORder_OrderDate on QTSaleORder (OrderDate)
GO
create index if not exists QTSaleORder_Open on QTSaleORder (OrderNo) where TotalFlag is distinct from 1
GO
alter table QTSaleOrderDetail add column if not exists Price numeric(18,4)
GO
alter table QTSaleOrderDetail add column if not exists Discount numeric(9,4)
GO
alter table QTSaleOrderDetail add column if not exists Amount numeric(18,2) default 0
GO
alter table QTSaleOrderDetail add column if not exists DisAmount numeric(18,2) default 0
GO
alter table QTSaleOrderDetail add column if not exists TaxAmount numeric(18,2) default 0
GO
alter table QTSaleOrderDetail add column if not exists ShopTemNo varchar(20)
GO
alter table QTSaleOrderDetail add column if not exists Memo varchar(500)
GO
create table if not exists QTOnOverORder (
    OrderNo        varchar(30) not null primary key,
    ShopNo         varchar(20),
    CashierNo      varchar(20),
    OnTime         timestamp,
    OnBoxAmount    numeric(18,2) default 0,
    SaleAmount     numeric(18,2) default 0,
    GetAmount      numeric(18,2) default 0,
    OverTime       timestamp,
    OverAmount     numeric(18,2) default 0,
    CashAmount     numeric(18,2) default 0,
    CardAmount     numeric(18,2) default 0,
    BankCardAmount numeric(18,2) default 0,
    Card1Amount    numeric(18,2) default 0
)
GO
-- The shop settings: one row, whatever writes it (the key admits a single value).
create table if not exists QTSysSet (
    OneRow           smallint not null default 1 primary key check (OneRow = 1),
    Header           varchar(200),
    HeaderExplain    varchar(200),
    FooterExplain    varchar(200),
    Footer           varchar(200),
    PrintContent     varchar(50),
    PrintDiscount    varchar(1) default '0',
    PrintCardNo      varchar(1) default '0',
    PrintOrderNo     varchar(1) default '0',
    PrintDisAmount   varchar(1) default '0',
    PrintPOSEmployee varchar(1) default '0',
    AmountPoint      integer default 2,
    PerJFAmount      numeric(18,2),
    SPNotDiscount    varchar(1) default '0',
    VIPNotDiscount   varchar(1) default '0',
    Voucher          varchar(1) default '0'
)
GO
create table if not exists QTCardDiscount (
    IntegralNo varchar(20) not null primary key,
    DownAmount numeric(18,2),
    UpAmount   numeric(18,2),
    Discount   numeric(9,4) check (Discount > 0)
)
GO
create table if not exists QTADDCardAmount (
    AddCardNo varchar(20) not null primary key,
    CardsCode varchar(50) not null,
    EndAmount numeric(18,2) default 0,
    Amount    numeric(18,2) default 0,
    Point     numeric(18,2) default 0,
    AddDate   timestamp,
    Operator  varchar(50)
)
GO
alter table QTShopTem add column if not exists ShopTemCode varchar(20)
GO
create unique index if not exists QTShopTem_Code_ci on QTShopTem (lower(ShopTemCode))
GO
-- The documents of a daily close: books and counter rows stay in step only while
-- these are never taken back (a correction is a counter return, closed next day).
alter table XSOrder add column if not exists QTCloseFlag smallint default 0
GO
alter table XSReOrder add column if not exists QTCloseFlag smallint default 0
GO
alter table CKXSCheck add column if not exists QTCloseFlag smallint default 0
GO
alter table XSReceive add column if not exists QTCloseFlag smallint default 0
GO
-- One row per counter line still to be closed, with the codes of the master rows it
-- names (null when that row is gone: the data check reports it).
create or replace view V_QTSaleDetail as
select a.OrderNo, a.StoreNo, s.StoreCode, a.ShopNo, p.ShopCode, a.EmployeeNo, e.EmployeeCode,
       b.GoodsNo, g.GoodsCode, b.Quantity
  from QTSaleORder a
  join QTSaleOrderDetail b on b.OrderNo = a.OrderNo
  left join JBStore s on s.StoreNo = a.StoreNo
  left join QTShop p on p.ShopNo = a.ShopNo
  left join JBEmployee e on e.EmployeeNo = a.EmployeeNo
  left join JBGoods g on g.GoodsNo = b.GoodsNo
 where a.TotalFlag is distinct from 1
GO
-- A reset empties the counter sales with the documents; the masters are base data.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('QTSaleORder', 4, 0, 0), ('QTOnOverORder', 4, 0, 0),
    ('QTSysSet', 1, 1, 0), ('QTCardDiscount', 1, 1, 0), ('QTADDCardAmount', 3, 1, 0)
on conflict do nothing
GO
-- The close posts for the whole set and the shop settings govern every counter: both
-- are subject to rights.
insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo) values
    (1401, 'frmQTDaySale_Total', '零售数据日结', 1, 1401),
    (1402, 'frmSHOPSysSet', '零售店参数设置', 1, 1402)
on conflict do nothing
GO
