-- Documents the postings and the core's routines read: purchasing, sales,
-- opening stock, manufacturing orders, and the current stock.
-- Headers carry the audit stamp (CheckFlag/CheckMan/CheckDate) and the red
-- reversal marks (RedFlag/RedMan/RedDate on a red copy, HasRed on the reversed one).

-- Current stock per store and goods; moved only by P_InOutCurrStock.
create table if not exists CKCurrStore (
    GoodsNo  varchar(20) not null references JBGoods (GoodsNo),
    StoreNo  varchar(20) not null references JBStore (StoreNo),
    Quantity numeric(18,4) not null default 0,
    primary key (GoodsNo, StoreNo)
)
GO
create index if not exists CKCurrStore_StoreNo on CKCurrStore (StoreNo)
GO
-- ---- purchasing ------------------------------------------------------------
create table if not exists JHOrder (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    SupplierNo       varchar(20),
    StoreNo          varchar(20),
    DeliveryDate     timestamp,
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    Memo             varchar(500),
    SettleTypeFlag   smallint default 0,
    PreAmount        numeric(18,2) default 0,
    RePayType        varchar(20),
    Discount         numeric(9,4),
    TaxRate          numeric(9,4),
    Amount           numeric(18,2) default 0,
    BuyAmount        numeric(18,2) default 0,
    TaxAmount        numeric(18,2) default 0,
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    FinishFlag       smallint default 0,
    StopFlag         smallint default 0,
    CKJHCheckOrderNo varchar(30),
    JHPayOrderNo     varchar(30),
    RecordCount      integer
)
GO
create index if not exists JHOrder_OrderDate on JHOrder (OrderDate)
GO
create table if not exists JHOrderDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    StoreNo      varchar(20),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    UnitPrice    numeric(18,4),
    MixUnit      varchar(50),
    OrigPrice    numeric(18,4),
    Discount     numeric(9,4),
    Price        numeric(18,4),
    BuyAmount    numeric(18,2),
    TaxRate      numeric(9,4),
    TaxAmount    numeric(18,2),
    Amount       numeric(18,2),
    Memo         varchar(500),
    InStoreQty   numeric(18,4) default 0,
    ReturnQty    numeric(18,4) default 0,
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists JHOrderDetail_GoodsNo on JHOrderDetail (GoodsNo)
GO
create table if not exists JHReOrder (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    SupplierNo       varchar(20),
    StoreNo          varchar(20),
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    Memo             varchar(500),
    SettleTypeFlag   smallint default 0,
    PreAmount        numeric(18,2) default 0,
    RePayType        varchar(20),
    ReturnOrderNo    varchar(30),
    Discount         numeric(9,4),
    TaxRate          numeric(9,4),
    Amount           numeric(18,2) default 0,
    BuyAmount        numeric(18,2) default 0,
    TaxAmount        numeric(18,2) default 0,
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    FinishFlag       smallint default 0,
    StopFlag         smallint default 0,
    CKJHCheckOrderNo varchar(30),
    JHPayOrderNo     varchar(30),
    RecordCount      integer
)
GO
create table if not exists JHReOrderDetail (
    OrderNo       varchar(30) not null,
    SerialNo      integer not null,
    GoodsNo       varchar(20) not null references JBGoods (GoodsNo),
    StoreNo       varchar(20),
    Quantity      numeric(18,4) default 0,
    Unit          varchar(20),
    UnitRate      numeric(18,4),
    UnitQuantity  numeric(18,4),
    UnitPrice     numeric(18,4),
    MixUnit       varchar(50),
    OrigPrice     numeric(18,4),
    Discount      numeric(9,4),
    Price         numeric(18,4),
    BuyAmount     numeric(18,2),
    TaxRate       numeric(9,4),
    TaxAmount     numeric(18,2),
    Amount        numeric(18,2),
    Memo          varchar(500),
    InStoreQty    numeric(18,4) default 0,
    RelateOrderNo varchar(30),
    OrderSerialNo integer,
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists CKJHCheck (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    SupplierNo   varchar(20),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    InOutTypeNo  integer default 1,
    BillOrderNo  varchar(30),
    CollateType  smallint default 0,
    RePayType    varchar(20),
    Amount       numeric(18,2) default 0,
    CKAmount     numeric(18,2) default 0,
    PayAmount    numeric(18,2) default 0,
    AdjustAmount numeric(18,2) default 0,
    PatchAmount  numeric(18,2) default 0,
    JHPayOrderNo varchar(30),
    Memo         varchar(500),
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0,
    RecordCount  integer
)
GO
create index if not exists CKJHCheck_Supplier on CKJHCheck (SupplierNo, OrderDate)
GO
create index if not exists CKJHCheck_BillOrderNo on CKJHCheck (BillOrderNo)
GO
create table if not exists CKJHCheckDetail (
    OrderNo        varchar(30) not null,
    SerialNo       integer not null,
    GoodsNo        varchar(20) not null references JBGoods (GoodsNo),
    StoreNo        varchar(20),
    Quantity       numeric(18,4) default 0,
    Unit           varchar(20),
    UnitRate       numeric(18,4),
    UnitQuantity   numeric(18,4),
    UnitPrice      numeric(18,4),
    MixUnit        varchar(50),
    OrigPrice      numeric(18,4),
    DisCount       numeric(9,4),
    Price          numeric(18,4),
    BuyAmount      numeric(18,2),
    TaxRate        numeric(9,4),
    TaxAmount      numeric(18,2),
    Amount         numeric(18,2),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,2),
    PatchPrice     numeric(18,4) default 0,
    PatchAmount    numeric(18,2) default 0,
    RelatedOrderNo varchar(30),
    OrderSerialNo  integer,
    Memo           varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKJHCheckDetail_GoodsNo on CKJHCheckDetail (GoodsNo)
GO
create table if not exists JHExpense (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    SupplierNo   varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    ExpenseType  varchar(20),
    CollateType  smallint default 0,
    RePayType    varchar(20),
    Amount       numeric(18,2) default 0,
    PayAmount    numeric(18,2) default 0,
    AdjustAmount numeric(18,2) default 0,
    JHPayOrderNo varchar(30),
    Memo         varchar(500),
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp,
    RedFlag      smallint default 0,
    RedMan       varchar(50),
    RedDate      timestamp,
    HasRed       smallint default 0,
    RecordCount  integer
)
GO
create table if not exists JHExpenseDetail (
    OrderNo   varchar(30) not null,
    SerialNo  integer not null,
    ExpenseNo varchar(20),
    Amount    numeric(18,2),
    Memo      varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists JHPay (
    OrderNo       varchar(30) not null primary key,
    OrderDate     timestamp,
    Operator      varchar(50),
    SupplierNo    varchar(20),
    DepartmentNo  varchar(20),
    EmployeeNo    varchar(20),
    PayType       integer default 1,
    RePayType     varchar(20),
    BankNo        varchar(100),
    Amount        numeric(18,2) default 0,
    TAdjustAmount numeric(18,2) default 0,
    LastAmount    numeric(18,2) default 0,
    RecordCount   integer,
    Memo          varchar(500),
    CheckFlag     smallint default 0,
    CheckMan      varchar(50),
    CheckDate     timestamp,
    RedFlag       smallint default 0,
    RedMan        varchar(50),
    RedDate       timestamp,
    HasRed        smallint default 0,
    BillOrderNo   varchar(30)
)
GO
create table if not exists JHPayDetail (
    OrderNo     varchar(30) not null,
    SerialNo    integer not null,
    PayOrderNo  varchar(30),
    TableType   smallint default 1,
    NowCollated numeric(18,2) default 0,
    Adjust      numeric(18,2) default 0,
    Amount      numeric(18,2) default 0,
    Memo        varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
-- ---- sales -----------------------------------------------------------------
create table if not exists XSOrder (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    ClientNo         varchar(20),
    StoreNo          varchar(20),
    DeliveryDate     timestamp,
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    Memo             varchar(500),
    SettleTypeFlag   smallint default 0,
    PreAmount        numeric(18,2) default 0,
    RePayType        varchar(20),
    Discount         numeric(9,4),
    TaxRate          numeric(9,4),
    Amount           numeric(18,2) default 0,
    SaleAmount       numeric(18,2) default 0,
    TaxAmount        numeric(18,2) default 0,
    CKAmount         numeric(18,2) default 0,
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    FinishFlag       smallint default 0,
    StopFlag         smallint default 0,
    CKXSCheckOrderNo varchar(30),
    XSReceiveOrderNo varchar(30),
    RecordCount      integer,
    tmpAdjAmount     numeric(18,2)
)
GO
create index if not exists XSOrder_OrderDate on XSOrder (OrderDate)
GO
create table if not exists XSOrderDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    StoreNo      varchar(20),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    UnitPrice    numeric(18,4),
    MixUnit      varchar(50),
    OrigPrice    numeric(18,4),
    DisCount     numeric(9,4),
    Price        numeric(18,4),
    SaleAmount   numeric(18,2),
    TaxRate      numeric(9,4),
    TaxAmount    numeric(18,2),
    Amount       numeric(18,2),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    LastPrice    numeric(18,4),
    Memo         varchar(500),
    OutStoreQty  numeric(18,4) default 0,
    ReturnQty    numeric(18,4) default 0,
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists XSReOrder (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    ClientNo         varchar(20),
    StoreNo          varchar(20),
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    Memo             varchar(500),
    SettleTypeFlag   smallint default 0,
    PreAmount        numeric(18,2) default 0,
    RePayType        varchar(20),
    ReturnOrderNo    varchar(30),
    Discount         numeric(9,4),
    TaxRate          numeric(9,4),
    Amount           numeric(18,2) default 0,
    SaleAmount       numeric(18,2) default 0,
    TaxAmount        numeric(18,2) default 0,
    CKAmount         numeric(18,2) default 0,
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    FinishFlag       smallint default 0,
    StopFlag         smallint default 0,
    CKXSCheckOrderNo varchar(30),
    XSReceiveOrderNo varchar(30),
    RecordCount      integer,
    tmpAdjAmount     numeric(18,2)
)
GO
create table if not exists XSReOrderDetail (
    OrderNo       varchar(30) not null,
    SerialNo      integer not null,
    GoodsNo       varchar(20) not null references JBGoods (GoodsNo),
    StoreNo       varchar(20),
    Quantity      numeric(18,4) default 0,
    Unit          varchar(20),
    UnitRate      numeric(18,4),
    UnitQuantity  numeric(18,4),
    UnitPrice     numeric(18,4),
    MixUnit       varchar(50),
    OrigPrice     numeric(18,4),
    DisCount      numeric(9,4),
    Price         numeric(18,4),
    SaleAmount    numeric(18,2),
    TaxRate       numeric(9,4),
    TaxAmount     numeric(18,2),
    Amount        numeric(18,2),
    CKPrice       numeric(18,6),
    CKAmount      numeric(18,2),
    Memo          varchar(500),
    OutStoreQty   numeric(18,4) default 0,
    RelateOrderNo varchar(30),
    OrderSerialNo integer,
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists CKXSCheck (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    ClientNo         varchar(20),
    StoreNo          varchar(20),
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    InOutTypeNo      integer default 1,
    BillOrderNo      varchar(30),
    CollateType      smallint default 0,
    RePayType        varchar(20),
    Amount           numeric(18,2) default 0,
    CKAmount         numeric(18,2) default 0,
    PayAmount        numeric(18,2) default 0,
    AdjustAmount     numeric(18,2) default 0,
    PatchAmount      numeric(18,2) default 0,
    XSReceiveOrderNO varchar(30),
    Memo             varchar(500),
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    RecordCount      integer
)
GO
create index if not exists CKXSCheck_Client on CKXSCheck (ClientNo, OrderDate)
GO
create index if not exists CKXSCheck_OrderDate on CKXSCheck (OrderDate)
GO
create index if not exists CKXSCheck_BillOrderNo on CKXSCheck (BillOrderNo)
GO
create table if not exists CKXSCheckDetail (
    OrderNo        varchar(30) not null,
    SerialNo       integer not null,
    GoodsNo        varchar(20) not null references JBGoods (GoodsNo),
    StoreNo        varchar(20),
    Quantity       numeric(18,4) default 0,
    Unit           varchar(20),
    UnitRate       numeric(18,4),
    UnitQuantity   numeric(18,4),
    UnitPrice      numeric(18,4),
    MixUnit        varchar(50),
    OrigPrice      numeric(18,4),
    DisCount       numeric(9,4),
    Price          numeric(18,4),
    SaleAmount     numeric(18,2),
    TaxRate        numeric(9,4),
    TaxAmount      numeric(18,2),
    Amount         numeric(18,2),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,2),
    PatchPrice     numeric(18,4) default 0,
    PatchAmount    numeric(18,2) default 0,
    RelatedOrderNo varchar(30),
    OrderSerialNo  integer,
    Memo           varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create index if not exists CKXSCheckDetail_GoodsNo on CKXSCheckDetail (GoodsNo)
GO
create table if not exists XSExpense (
    OrderNo          varchar(30) not null primary key,
    OrderDate        timestamp,
    Operator         varchar(50),
    ClientNo         varchar(20),
    DepartmentNo     varchar(20),
    EmployeeNo       varchar(20),
    ExpenseType      varchar(20),
    CollateType      smallint default 0,
    RePayType        varchar(20),
    Amount           numeric(18,2) default 0,
    PayAmount        numeric(18,2) default 0,
    AdjustAmount     numeric(18,2) default 0,
    XSReceiveOrderNO varchar(30),
    Memo             varchar(500),
    CheckFlag        smallint default 0,
    CheckMan         varchar(50),
    CheckDate        timestamp,
    RedFlag          smallint default 0,
    RedMan           varchar(50),
    RedDate          timestamp,
    HasRed           smallint default 0,
    RecordCount      integer
)
GO
create table if not exists XSExpenseDetail (
    OrderNo   varchar(30) not null,
    SerialNo  integer not null,
    ExpenseNo varchar(20),
    Amount    numeric(18,2),
    Memo      varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists XSReceive (
    OrderNo       varchar(30) not null primary key,
    OrderDate     timestamp,
    Operator      varchar(50),
    ClientNo      varchar(20),
    DepartmentNo  varchar(20),
    EmployeeNo    varchar(20),
    PayType       integer default 1,
    RePayType     varchar(20),
    BankNo        varchar(100),
    Amount        numeric(18,2) default 0,
    TAdjustAmount numeric(18,2) default 0,
    LastAmount    numeric(18,2) default 0,
    RecordCount   integer,
    Memo          varchar(500),
    CheckFlag     smallint default 0,
    CheckMan      varchar(50),
    CheckDate     timestamp,
    RedFlag       smallint default 0,
    RedMan        varchar(50),
    RedDate       timestamp,
    HasRed        smallint default 0,
    BillOrderNo   varchar(30)
)
GO
create table if not exists XSReceiveDetail (
    OrderNo     varchar(30) not null,
    SerialNo    integer not null,
    PayOrderNo  varchar(30),
    TableType   smallint default 1,
    NowCollated numeric(18,2) default 0,
    Adjust      numeric(18,2) default 0,
    Amount      numeric(18,2) default 0,
    Memo        varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
-- ---- stock and production --------------------------------------------------
create table if not exists CKInitStore (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    StoreNo      varchar(20),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    Amount       numeric(18,2) default 0,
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
create table if not exists CKInitStoreDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    StoreNo      varchar(20),
    Quantity     numeric(18,4) default 0,
    Unit         varchar(20),
    UnitRate     numeric(18,4),
    UnitQuantity numeric(18,4),
    UnitPrice    numeric(18,4),
    MixUnit      varchar(50),
    Price        numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,2),
    Amount       numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists SCManuOrder (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    DepartmentNo varchar(20),
    EmployeeNo   varchar(20),
    GoodsNo      varchar(20) references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    CKPrice      numeric(18,6),
    BeginDate    timestamp,
    EndDate      timestamp,
    MPlanOrderNo varchar(30),
    InStoreQty   numeric(18,4) default 0,
    InAllFlag    smallint default 0,
    CKAmount     numeric(18,2) default 0,
    Memo         varchar(500),
    CheckFlag    smallint default 0,
    CheckMan     varchar(50),
    CheckDate    timestamp
)
GO
create table if not exists SCManuOrderDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    GoodsNo      varchar(20) not null references JBGoods (GoodsNo),
    Quantity     numeric(18,4) default 0,
    CKPrice      numeric(18,6),
    TakeQuantity numeric(18,4) default 0,
    UsedQty      numeric(18,4) default 0,
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
