-- Customer relations: the type tables that classify customers and their activities,
-- the activity records kept per customer and the log of changed responsible
-- operators. Every key is organisation code + serial; codes and names of the type
-- tables are unique ignoring case. A row with SysFlag 1 is a system row the type
-- window never deletes.

-- The five lookups the customer editor already offers get their code, note and
-- system flag.
alter table KHBSourece add column if not exists KHSoureceCode varchar(50)
GO
alter table KHBSourece add column if not exists Memo varchar(200)
GO
alter table KHBSourece add column if not exists SysFlag smallint default 0
GO
alter table KHBStatus add column if not exists KHStatusCode varchar(50)
GO
alter table KHBStatus add column if not exists Memo varchar(200)
GO
alter table KHBStatus add column if not exists SysFlag smallint default 0
GO
alter table KHBCreditLevel add column if not exists Memo varchar(200)
GO
alter table KHBCreditLevel add column if not exists SysFlag smallint default 0
GO
alter table KHBClientKind add column if not exists Memo varchar(200)
GO
alter table KHBClientKind add column if not exists SysFlag smallint default 0
GO
alter table KHBIndustry add column if not exists Memo varchar(200)
GO
alter table KHBIndustry add column if not exists SysFlag smallint default 0
GO
create table if not exists KHContactMeans (
    CMeansNo   varchar(20) not null primary key,
    CMeansName varchar(100) not null,
    Memo       varchar(200),
    SysFlag    smallint default 0,
    DownLogNo  integer
)
GO
create table if not exists KHContactKind (
    CKindNo   varchar(20) not null primary key,
    CKindNAme varchar(100) not null,
    Memo      varchar(200),
    SysFlag   smallint default 0,
    DownLogNo integer
)
GO
create table if not exists KHBChanceLevel (
    ChanceLevelNo   varchar(20) not null primary key,
    ChanceLeveName  varchar(100) not null,
    Memo            varchar(200),
    SysFlag         smallint default 0,
    DownLogNo       integer
)
GO
create table if not exists KHBInterviewType (
    InteviewTypeNo   varchar(20) not null primary key,
    InteviewTypeName varchar(100) not null,
    Memo             varchar(200),
    SysFlag          smallint default 0,
    DownLogNo        integer
)
GO
-- Codes and names ignoring case. A set made earlier may hold two rows that differ
-- only in case; it keeps working without the index and the editors' own check.
do $$
declare
    r record;
begin
    for r in select * from (values
        ('KHBSourece_Code_ci', 'KHBSourece', 'KHSoureceCode'),
        ('KHBSourece_Name_ci', 'KHBSourece', 'KHSoureceName'),
        ('KHBStatus_Code_ci', 'KHBStatus', 'KHStatusCode'),
        ('KHBStatus_Name_ci', 'KHBStatus', 'KHStatusNAme'),
        ('KHBCreditLevel_Name_ci', 'KHBCreditLevel', 'CreaditNAme'),
        ('KHBClientKind_Name_ci', 'KHBClientKind', 'ClientKindName'),
        ('KHBIndustry_Name_ci', 'KHBIndustry', 'IndustryName'),
        ('KHContactMeans_Name_ci', 'KHContactMeans', 'CMeansName'),
        ('KHContactKind_Name_ci', 'KHContactKind', 'CKindNAme'),
        ('KHBChanceLevel_Name_ci', 'KHBChanceLevel', 'ChanceLeveName'),
        ('KHBInterviewType_Name_ci', 'KHBInterviewType', 'InteviewTypeName')
    ) as t(idx, tab, col) loop
        begin
            execute format('create unique index if not exists %I on %I (lower(%I))',
                           lower(r.idx), lower(r.tab), lower(r.col));
        exception when unique_violation then
            raise notice 'index % left out: % holds names differing only in case', r.idx, r.tab;
        end;
    end loop;
end $$
GO
-- The records kept about one customer.
create table if not exists KHContactMan (
    LinkManNo   varchar(20) not null primary key,
    ClientNo    varchar(20) not null,
    LinkManCode varchar(50) not null,
    LinkManName varchar(100) not null,
    Department  varchar(100),
    Sex         varchar(10),
    Duty        varchar(100),
    BirthDate   timestamp,
    TelePhone   varchar(50),
    MobilPhone  varchar(50),
    Email       varchar(100),
    QQ          varchar(50),
    MSN         varchar(100),
    Address     varchar(200),
    Memo        varchar(500),
    MainFlag    smallint default 0
)
GO
create unique index if not exists KHContactMan_Code_ci on KHContactMan (ClientNo, lower(LinkManCode))
GO
create table if not exists KHContact (
    ContactNo   varchar(20) not null primary key,
    ClientNo    varchar(20) not null,
    ContactDate timestamp,
    CMeansNo    varchar(20),
    CKindNo     varchar(20),
    Content     varchar(2000),
    BackMsg     varchar(2000),
    NextDdate   timestamp,
    LinkManNo   varchar(20)
)
GO
create table if not exists KHServer (
    KHSeverNo     varchar(20) not null primary key,
    ClientNo      varchar(20) not null,
    ServerDate    timestamp,
    ServerDays    numeric(18,2),
    ContactPhone  varchar(50),
    MobilePohne   varchar(50),
    ServerContent varchar(2000),
    Method        varchar(200),
    LinkManNo     varchar(20),
    UserNo        varchar(20)
)
GO
create table if not exists KHInterview (
    InteviewNo       varchar(20) not null primary key,
    ClientNo         varchar(20) not null,
    InterviewDate    timestamp,
    InterViewTime    varchar(50),
    InterviewContent varchar(2000),
    BackMSG          varchar(2000),
    UserNo           varchar(20),
    LinkManNo        varchar(20),
    InteviewTypeNo   varchar(20)
)
GO
create table if not exists KHSaleChance (
    SaleChanceNo  varchar(20) not null primary key,
    ClientNo      varchar(20) not null,
    Theme         varchar(200),
    CreateDate    timestamp,
    PreDate       timestamp,
    PreAmount     numeric(18,2) default 0,
    DiffAmount    numeric(18,2) default 0,
    FinishFlag    smallint default 0,
    Description   varchar(2000),
    ChanceLevelNo varchar(20),
    UserNo        varchar(20),
    LinkManNo     varchar(20)
)
GO
create table if not exists KHSaleChanceDetail (
    DetailNo     bigint generated by default as identity primary key,
    SaleChanceNo varchar(20) not null,
    GoodsNo      varchar(20) not null,
    CPrice       numeric(18,6) default 0,
    Quantity     numeric(18,4) default 0,
    CAmount      numeric(18,2) default 0,
    WePrice      numeric(18,4) default 0,
    WeAmount     numeric(18,2) default 0,
    ClientPrice  numeric(18,4) default 0,
    ClientAmount numeric(18,2) default 0,
    DiffAmount   numeric(18,2) default 0,
    Memo         varchar(500)
)
GO
create unique index if not exists KHSaleChanceDetail_Goods on KHSaleChanceDetail (SaleChanceNo, GoodsNo)
GO
create table if not exists KHCompact (
    CompactNo      varchar(20) not null primary key,
    ClientNo       varchar(20) not null,
    EndorseDate    timestamp,
    ExcueDate      timestamp,
    EndDate        timestamp,
    CompactName    varchar(200),
    CompactContent text,
    UserNo         varchar(20),
    LinkManNo      varchar(20)
)
GO
create table if not exists KHStop (
    StopNo   varchar(20) not null primary key,
    ClientNo varchar(20) not null,
    StopDate timestamp,
    Reasons  varchar(2000)
)
GO
create table if not exists KHOPChange (
    KHOPChangeNo varchar(20) not null primary key,
    ChangeDate   timestamp,
    ClientNo     varchar(20) not null,
    OldOpName    varchar(50),
    NewOpName    varchar(50),
    Reasons      varchar(2000),
    ChangeType   varchar(10)
)
GO
do $$
declare
    t text;
begin
    foreach t in array array['KHContact', 'KHContactMan', 'KHServer', 'KHInterview', 'KHSaleChance', 'KHCompact',
                             'KHStop', 'KHOPChange'] loop
        execute format('create index if not exists %I on %I (ClientNo)', lower(t || '_client'), lower(t));
    end loop;
end $$
GO
-- Levels for reset and upgrade: the type tables with the other lookups, contact
-- persons before the records that name them, the chance's goods last.
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('KHBSourece', -1, 1, 0), ('KHBStatus', -1, 1, 0), ('KHBCreditLevel', -1, 1, 0), ('KHBClientKind', -1, 1, 0),
    ('KHBIndustry', -1, 1, 0), ('KHContactMeans', -1, 1, 0), ('KHContactKind', -1, 1, 0),
    ('KHBChanceLevel', -1, 1, 0), ('KHBInterviewType', -1, 1, 0),
    ('KHContactMan', 2, 0, 0),
    ('KHContact', 3, 0, 0), ('KHServer', 3, 0, 0), ('KHInterview', 3, 0, 0), ('KHSaleChance', 3, 0, 0),
    ('KHCompact', 3, 0, 0), ('KHStop', 3, 0, 0), ('KHOPChange', 3, 0, 0),
    ('KHSaleChanceDetail', 4, 0, 0)
on conflict do nothing
GO
-- Rows an empty set starts with; the system reset fills the type tables from them. The five
-- tables older sets already have are seeded only while empty: a firm's own kinds stay as
-- they are and gain no rows it never chose.
insert into KHBSourece (KHSoureceNo, KHSoureceCode, KHSoureceName, SysFlag)
select * from (values
    ('0000000001', '01', '客户介绍', 0), ('0000000002', '02', '电话咨询', 0), ('0000000003', '03', '网络推广', 0)) v
where not exists (select 1 from KHBSourece)
on conflict do nothing
GO
insert into KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme, SysFlag)
select * from (values
    ('0000000001', '01', '潜在客户', 0), ('0000000002', '02', '意向客户', 0), ('0000000003', '03', '成交客户', 0)) v
where not exists (select 1 from KHBStatus)
on conflict do nothing
GO
insert into KHBClientKind (ClientKindNo, ClientKindName, SysFlag)
select * from (values
    ('0000000001', '企业客户', 0), ('0000000002', '个人客户', 0)) v
where not exists (select 1 from KHBClientKind)
on conflict do nothing
GO
insert into KHBIndustry (IndustryNo, IndustryName, SysFlag)
select * from (values
    ('0000000001', '零售', 0), ('0000000002', '批发', 0), ('0000000003', '制造', 0)) v
where not exists (select 1 from KHBIndustry)
on conflict do nothing
GO
insert into KHBCreditLevel (CreditNo, CreaditNAme, SysFlag)
select * from (values
    ('0000000001', '优', 0), ('0000000002', '良', 0), ('0000000003', '差', 0)) v
where not exists (select 1 from KHBCreditLevel)
on conflict do nothing
GO
insert into KHContactMeans (CMeansNo, CMeansName, SysFlag) values
    ('0000000001', '电话', 1), ('0000000002', '上门拜访', 0), ('0000000003', '电子邮件', 0)
on conflict do nothing
GO
insert into KHContactKind (CKindNo, CKindNAme, SysFlag) values
    ('0000000001', '日常联系', 1), ('0000000002', '业务洽谈', 0), ('0000000003', '售后跟进', 0)
on conflict do nothing
GO
insert into KHBChanceLevel (ChanceLevelNo, ChanceLeveName, SysFlag) values
    ('0000000001', '高', 0), ('0000000002', '中', 0), ('0000000003', '低', 0)
on conflict do nothing
GO
insert into KHBInterviewType (InteviewTypeNo, InteviewTypeName, SysFlag) values
    ('0000000001', '电话回访', 0), ('0000000002', '上门回访', 0)
on conflict do nothing
GO
