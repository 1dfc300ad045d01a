-- Base data. Keys are text (organisation code + serial); the codes operators type
-- are unique without regard to case. Column spellings follow the program's SQL.

-- Category trees: ParentNo is the parent's key as a number (0 at the top),
-- AutoCode the path of keys from the top down.
create table if not exists JBGoodsType (
    GoodsTypeNo   varchar(20) not null primary key,
    GoodsTypeCode varchar(50) not null,
    GoodsTypeName varchar(100) not null,
    ParentNo      bigint default 0,
    AutoCode      varchar(200),
    DownLogNo     integer
)
GO
create unique index if not exists JBGoodsType_Code_ci on JBGoodsType (lower(GoodsTypeCode))
GO
create index if not exists JBGoodsType_AutoCode on JBGoodsType (AutoCode varchar_pattern_ops)
GO
create table if not exists JBClientType (
    TypeNo    varchar(20) not null primary key,
    TypeCode  varchar(50) not null,
    TypeName  varchar(100) not null,
    ParentNo  bigint default 0,
    AutoCode  varchar(200),
    DownLogNo integer
)
GO
create unique index if not exists JBClientType_Code_ci on JBClientType (lower(TypeCode))
GO
create table if not exists JBSupplierType (
    SupplierTypeNo   varchar(20) not null primary key,
    SupplierTypeCode varchar(50) not null,
    SupplierTypeName varchar(100) not null,
    ParentNo         bigint default 0,
    AutoCode         varchar(200),
    DownLogNo        integer
)
GO
create unique index if not exists JBSupplierType_Code_ci on JBSupplierType (lower(SupplierTypeCode))
GO
create table if not exists JBDepartMent (
    DepartmentNo   varchar(20) not null primary key,
    DepartmentCode varchar(50) not null,
    DepartmentName varchar(100) not null,
    ParentNo       bigint default 0,
    AutoCode       varchar(200),
    DownLogNo      integer
)
GO
create unique index if not exists JBDepartMent_Code_ci on JBDepartMent (lower(DepartmentCode))
GO
create table if not exists JBExpenseType (
    TypeNo    varchar(20) not null primary key,
    TypeCode  varchar(50) not null,
    TypeName  varchar(100) not null,
    ParentNo  bigint default 0,
    AutoCode  varchar(200),
    SysFlag   smallint default 0,
    DownLogNo integer
)
GO
create unique index if not exists JBExpenseType_Code_ci on JBExpenseType (lower(TypeCode))
GO
create table if not exists JBAccountObj (
    TypeNo    varchar(20) not null primary key,
    TypeCode  varchar(50) not null,
    TypeName  varchar(100) not null,
    ParentNo  bigint default 0,
    AutoCode  varchar(200),
    Memo      varchar(500),
    SysFlag   smallint default 0,
    DownLogNo integer
)
GO
create unique index if not exists JBAccountObj_Code_ci on JBAccountObj (lower(TypeCode))
GO
create table if not exists JBBrand (
    BrandNo      varchar(20) not null primary key,
    BrandCode    varchar(50) not null,
    BrandName    varchar(100) not null,
    ProduceArea  varchar(100),
    ProducerName varchar(100),
    LegName      varchar(50),
    Telephone    varchar(50),
    Fax          varchar(50),
    Email        varchar(100),
    Url          varchar(100),
    Memo         varchar(500),
    StopFlag     smallint default 0,
    DownLogNo    integer
)
GO
create unique index if not exists JBBrand_Code_ci on JBBrand (lower(BrandCode))
GO
create table if not exists JBGoods (
    GoodsNo       varchar(20) not null primary key,
    GoodsCode     varchar(50) not null,
    GoodsName     varchar(200) not null,
    BarCode       varchar(50),
    GoodsTypeNo   varchar(20),
    BrandNo       varchar(20),
    Model         varchar(100),
    Clolor        varchar(50),
    Weight        varchar(50),
    ProduceArea   varchar(100),
    ProduceName   varchar(100),
    BaseUnit      varchar(20),
    SmallUnit     varchar(20),
    SmallUnitQty  numeric(18,4),
    BigUnit       varchar(20),
    BigUnitQty    numeric(18,4),
    BRefPrice     numeric(18,4),
    SRefPrice     numeric(18,4),
    SUBRefPrice   numeric(18,4),
    SUSRefPrice   numeric(18,4),
    SUMemberPrice numeric(18,4),
    BUBRefPrice   numeric(18,4),
    BUSRefPrice   numeric(18,4),
    BMemberPrice  numeric(18,4),
    MaxBPrice     numeric(18,4),
    MinSPrice     numeric(18,4),
    BPriceLevel1  numeric(18,4),
    BPriceLevel2  numeric(18,4),
    BPriceLevel3  numeric(18,4),
    BPriceLevel4  numeric(18,4),
    SPriceLevel1  numeric(18,4),
    SPriceLevel2  numeric(18,4),
    SPriceLevel3  numeric(18,4),
    SPriceLevel4  numeric(18,4),
    CostPrice     numeric(18,6) default 0,
    MemberPrice   numeric(18,4),
    MaxStorage    numeric(18,4),
    MinStorage    numeric(18,4),
    StopFlag      smallint default 0,
    NewFlag       smallint default 0,
    StoreFlag     smallint default 0,
    DiscountFlag  smallint default 0,
    CombineFlag   smallint default 0,
    SBeginDate    timestamp,
    SEndDate      timestamp,
    SalesQty      numeric(18,4),
    FinishSaleQty numeric(18,4),
    SalesPrice    numeric(18,4),
    SalesType     integer,
    Memo          varchar(500),
    LastBuyPrice  numeric(18,4),
    LastBuyDate   timestamp,
    DownLogNo     integer
)
GO
create unique index if not exists JBGoods_GoodsCode_ci on JBGoods (lower(GoodsCode))
GO
create unique index if not exists JBGoods_BarCode_ci on JBGoods (lower(BarCode)) where coalesce(BarCode, '') <> ''
GO
create index if not exists JBGoods_GoodsName_ci on JBGoods (lower(GoodsName))
GO
create index if not exists JBGoods_GoodsTypeNo on JBGoods (GoodsTypeNo)
GO
create table if not exists JBGoodsBarCode (
    GoodsNo  varchar(20) not null references JBGoods (GoodsNo) on delete cascade,
    BarCode  varchar(50) not null,
    UnitType integer default 0
)
GO
create unique index if not exists JBGoodsBarCode_BarCode_ci on JBGoodsBarCode (lower(BarCode))
GO
create index if not exists JBGoodsBarCode_GoodsNo on JBGoodsBarCode (GoodsNo)
GO
-- A barcode is unique over the main and the extra barcodes together; a clash
-- across the two tables is reported as a duplicate key like any other. Writers of
-- the same barcode queue on a lock keyed on it, held to their commit, so the check
-- below sees what the one before committed (each statement of the function reads
-- afresh); two transactions cannot both find the barcode free.
create or replace function JBGoods_CheckBarCode() returns trigger
language plpgsql as $$
begin
    if coalesce(NEW.BarCode, '') = '' then
        return NEW;
    end if;
    perform pg_advisory_xact_lock(hashtext('JBGoods.BarCode'), hashtext(lower(NEW.BarCode)));
    if TG_TABLE_NAME = 'jbgoods' then
        if exists (select 1 from JBGoodsBarCode b
                   where lower(b.BarCode) = lower(NEW.BarCode)) then
            raise unique_violation using message = 'duplicate barcode ' || NEW.BarCode;
        end if;
    else
        if exists (select 1 from JBGoods g
                   where lower(g.BarCode) = lower(NEW.BarCode)) then
            raise unique_violation using message = 'duplicate barcode ' || NEW.BarCode;
        end if;
    end if;
    return NEW;
end $$
GO
create or replace trigger JBGoods_BarCode_Unique before insert or update of BarCode on JBGoods
    for each row execute function JBGoods_CheckBarCode()
GO
create or replace trigger JBGoodsBarCode_Unique before insert or update on JBGoodsBarCode
    for each row execute function JBGoods_CheckBarCode()
GO
create table if not exists JBGoodsCombine (
    GoodsNo  varchar(20) not null references JBGoods (GoodsNo) on delete cascade,
    CGoodsNo varchar(20) not null references JBGoods (GoodsNo),
    Quantity numeric(18,4) default 1,
    LoseRate numeric(9,4) default 0,
    primary key (GoodsNo, CGoodsNo)
)
GO
create table if not exists JBGoodsPicture (
    GoodsNo   varchar(20) not null primary key references JBGoods (GoodsNo) on delete cascade,
    Picture   bytea,
    DownLogNo integer
)
GO
create table if not exists JBGoodsPhoto (
    GoodsNo   varchar(20) not null references JBGoods (GoodsNo) on delete cascade,
    ColorNo   varchar(20) not null,
    Picture   bytea,
    DownLogNo integer,
    primary key (GoodsNo, ColorNo)
)
GO
create table if not exists JBEmployee (
    EmployeeNo     varchar(20) not null primary key,
    EmployeeCode   varchar(50) not null,
    EmployeeName   varchar(50) not null,
    DepartmentNo   varchar(20),
    Sex            varchar(10),
    Diploma        varchar(20),
    Age            integer,
    BirthDay       timestamp,
    JoinDate       timestamp,
    Telephoe       varchar(50),
    Fax            varchar(50),
    MobilePhone    varchar(50),
    Email          varchar(100),
    IdCard         varchar(30),
    Duty           varchar(50),
    Wage           numeric(18,2),
    TSRate         numeric(9,4),
    CountermanFlag smallint default 1,
    QTEmployeeFlag smallint default 0,
    ShopNo         varchar(20),
    ShopTemNo      varchar(20),
    StopFlag       smallint default 0,
    Memo           varchar(500),
    DownLogNo      integer
)
GO
create unique index if not exists JBEmployee_Code_ci on JBEmployee (lower(EmployeeCode))
GO
create table if not exists JBStore (
    StoreNo    varchar(20) not null primary key,
    StoreCode  varchar(50) not null,
    StoreName  varchar(100) not null,
    Place      varchar(200),
    LAndHeight varchar(50),
    EmployeeNo varchar(20),
    MrpFlag    smallint default 0,
    StopFlag   smallint default 0,
    Memo       varchar(500),
    DownLogNo  integer
)
GO
create unique index if not exists JBStore_Code_ci on JBStore (lower(StoreCode))
GO
create table if not exists JBClientLevel (
    ClientLevelNo varchar(20) not null primary key,
    LevelCode     varchar(50) not null,
    LevelName     varchar(100) not null,
    DownLogNo     integer
)
GO
create unique index if not exists JBClientLevel_Code_ci on JBClientLevel (lower(LevelCode))
GO
create table if not exists JBClient (
    ClientNo      varchar(20) not null primary key,
    ClientCode    varchar(50) not null,
    ClientName    varchar(200) not null,
    TypeNo        varchar(20),
    EmployeeNo    varchar(20),
    TelePhone     varchar(50),
    Fax           varchar(50),
    MobilePhone   varchar(50),
    PostNo        varchar(20),
    Email         varchar(100),
    Url           varchar(100),
    LinkMan       varchar(50),
    LegMan        varchar(50),
    Address       varchar(200),
    SendAddress   varchar(200),
    ClientLevelNo varchar(20),
    PriceLevel    integer default 0,
    AccounType    integer default 0,
    SDayMax       numeric(18,2),
    SAmountMax    numeric(18,2),
    BankNo        varchar(100),
    BankAccount   varchar(100),
    PreAmount     numeric(18,2) default 0,
    NeedRecive    numeric(18,2) default 0,
    AdvanceAmount numeric(18,2) default 0,
    SaleAmount    numeric(18,2) default 0,
    SplusAmount   numeric(18,2) default 0,
    SaleCount     integer default 0,
    KHSoureceNo   varchar(20),
    KHStatusNo    varchar(20),
    CreditNo      varchar(20),
    ClientKindNo  varchar(20),
    IndustryNo    varchar(20),
    Demand        varchar(1000),
    Memo          varchar(500),
    InDate        timestamp,
    OperatorRight varchar(2000),
    NewFlag       smallint default 0,
    StopFlag      smallint default 0,
    DownLogNo     integer
)
GO
create unique index if not exists JBClient_Code_ci on JBClient (lower(ClientCode))
GO
create index if not exists JBClient_Name_ci on JBClient (lower(ClientName))
GO
create table if not exists JBSupplier (
    SupplierNo     varchar(20) not null primary key,
    SupplierCode   varchar(50) not null,
    SupplierName   varchar(200) not null,
    SupplierTypeNo varchar(20),
    EmployeeNo     varchar(20),
    TelePhone      varchar(50),
    Fax            varchar(50),
    MobilePhone    varchar(50),
    PostNo         varchar(20),
    Email          varchar(100),
    Url            varchar(100),
    LinkMan        varchar(50),
    Address        varchar(200),
    SendAddress    varchar(200),
    Memo           varchar(500),
    PriceLevel     integer default 0,
    AccounType     integer default 0,
    PDayMax        numeric(18,2),
    PAmountMax     numeric(18,2),
    BankNo         varchar(100),
    BankAccount    varchar(100),
    PreAmount      numeric(18,2) default 0,
    NeedPay        numeric(18,2) default 0,
    AdvanceAmount  numeric(18,2) default 0,
    BuyAmount      numeric(18,2) default 0,
    SplusAmount    numeric(18,2) default 0,
    BuyCount       integer default 0,
    StopFlag       smallint default 0,
    DownLogNo      integer
)
GO
create unique index if not exists JBSupplier_Code_ci on JBSupplier (lower(SupplierCode))
GO
create table if not exists JBAccountDetail (
    AccSubjectNo   varchar(20) not null primary key,
    AccSubjectCode varchar(50) not null,
    AccSubjectName varchar(100) not null,
    BankNo         varchar(100),
    TypeNo         varchar(20),
    BeginAmount    numeric(18,2) default 0,
    Amount         numeric(18,2) default 0,
    SysFlag        smallint default 0,
    DownLogNo      integer
)
GO
create unique index if not exists JBAccountDetail_Code_ci on JBAccountDetail (lower(AccSubjectCode))
GO
create table if not exists JBExpense (
    ExpenseNo   varchar(20) not null primary key,
    ExpenseCode varchar(50) not null,
    ExpenseName varchar(100) not null,
    TypeNo      varchar(20) not null,
    Memo        varchar(500),
    DownLogNo   integer
)
GO
create unique index if not exists JBExpense_Code_ci on JBExpense (lower(ExpenseCode))
GO
create table if not exists JBSTInOutType (
    STInOutTypeNo integer not null primary key,
    Name          varchar(100) not null,
    InOutFlag     smallint not null,
    SysFlag       smallint default 0
)
GO
-- Counter masters (the counter program shares these tables).
create table if not exists QTShop (
    ShopNo    varchar(20) not null primary key,
    ShopCode  varchar(8) not null,
    ShopNAme  varchar(100) not null,
    StoreNo   varchar(20) not null,
    TaxRate   numeric(9,4),
    IsRegist  smallint default 0,
    Memo      varchar(500),
    DownLogNo integer
)
GO
create unique index if not exists QTShop_Code_ci on QTShop (lower(ShopCode))
GO
create table if not exists QTShopTem (
    ShopTemNo   varchar(20) not null primary key,
    ShopTemName varchar(100),
    ShopNo      varchar(20)
)
GO
create table if not exists QTCashier (
    CashierNo   varchar(20) not null primary key,
    CashierCode varchar(50) not null,
    CashierName varchar(50) not null,
    Password    varchar(100) not null,
    ShopNo      varchar(20) not null,
    PremiumType integer default 0,
    PremiumRate numeric(9,4),
    DownLogNo   integer
)
GO
create unique index if not exists QTCashier_Code_ci on QTCashier (lower(CashierCode))
GO
create table if not exists QTCashierRight (
    CashierNo varchar(20) not null references QTCashier (CashierNo) on delete cascade,
    RightID   integer not null,
    primary key (CashierNo, RightID)
)
GO
create table if not exists QTCards (
    CardNo          varchar(20) not null primary key,
    CardsCode       varchar(50) not null,
    HolderNAme      varchar(50),
    Password        varchar(100),
    CardType        varchar(20) not null,
    SalesType       varchar(20) not null,
    Discount        numeric(9,4),
    Amount          numeric(18,2) default 0,
    Sex             varchar(10),
    SendDate        timestamp,
    BeginDate       timestamp,
    BirhtDate       timestamp,
    Telephone       varchar(50),
    PostNo          varchar(20),
    Address         varchar(200),
    Memo            varchar(500),
    SendOperator    varchar(50),
    TotalSaleCount  integer default 0,
    TotalSaleAmount numeric(18,2) default 0,
    StopFlag        smallint default 0,
    DownLogNo       integer
)
GO
create unique index if not exists QTCards_Code_ci on QTCards (lower(CardsCode))
GO
