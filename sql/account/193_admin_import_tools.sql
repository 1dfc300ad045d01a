-- Base-data import, counter vouchers, mobile settings, and the seed rows a reset refills.
-- Module SQL of the three category tables: the import offers their shown columns.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLGoodsType', '商品类别资料', '基本资料', 'Select * From JBGoodsType Where %s', 1),
    ('SQLClientType', '客户类别资料', '基本资料', 'Select * From JBClientType Where %s', 1),
    ('SQLSupplierType', '供应商类别资料', '基本资料', 'Select * From JBSupplierType Where %s', 1),
    ('SQLVoucherInfo', '购物券/礼券资料', '基本资料',
     'Select a.*, Case When coalesce(a.IsBack, 0) = 1 Then ''已回收'' Else ''未回收'' End As BackStatus '
     'From QTVoucher a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLGoodsType', 1, 'GoodsTypeNo', '商品类别内码', 100, 0, 1),
    ('SQLGoodsType', 2, 'GoodsTypeCode', '商品类别编号', 100, 1, 0),
    ('SQLGoodsType', 3, 'GoodsTypeName', '商品类别名称', 160, 1, 0),
    ('SQLClientType', 1, 'TypeNo', '类别内码', 100, 0, 1),
    ('SQLClientType', 2, 'TypeCode', '类别编号', 100, 1, 0),
    ('SQLClientType', 3, 'TypeName', '类别名称', 160, 1, 0),
    ('SQLSupplierType', 1, 'SupplierTypeNo', '类别内码', 100, 0, 1),
    ('SQLSupplierType', 2, 'SupplierTypeCode', '类别编号', 100, 1, 0),
    ('SQLSupplierType', 3, 'SupplierTypeName', '类别名称', 160, 1, 0),
    ('SQLVoucherInfo', 1, 'VoucherNo', '礼券内码', 100, 0, 1),
    ('SQLVoucherInfo', 2, 'VoucherCode', '礼券编号', 120, 1, 0),
    ('SQLVoucherInfo', 3, 'Amount', '礼券面值', 90, 1, 0),
    ('SQLVoucherInfo', 4, 'BeginDate', '开始日期', 100, 1, 0),
    ('SQLVoucherInfo', 5, 'EndDate', '有效日期', 100, 1, 0),
    ('SQLVoucherInfo', 6, 'BackStatus', '是否已回收', 90, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- The import dialog's own right; its work also needs the add right of the list it fills.
insert into XTModule (ModuleId, ModuleNo, ModuleName, GroupNo, IsMain, SerialNo)
select coalesce(max(ModuleId), 0) + 1, 'frmImportBaseInfo', '基本资料导入', '0001', 1, coalesce(max(ModuleId), 0) + 1
from XTModule
having not exists (select 1 from XTModule where lower(ModuleNo) = 'frmimportbaseinfo')
GO
-- Shopping and gift vouchers the counter program takes; codes unique without regard to case.
create table if not exists QTVoucher (
    VoucherNo   varchar(20) not null primary key,
    VoucherCode varchar(50) not null,
    Amount      numeric(18,2) not null default 0,
    BeginDate   timestamp,
    EndDate     timestamp,
    IsBack      smallint not null default 0,
    DownLogNo   integer,
    IsWXTake    smallint not null default 0
)
GO
create unique index if not exists QTVoucher_Code_ci on QTVoucher (lower(VoucherCode))
GO
insert into XTTables (TableName, TLevel, TType, SysDefault) values ('QTVoucher', 2, 1, 0)
on conflict do nothing
GO
-- Defaults of the mobile client: one row by construction.
create table if not exists MB_SysSet (
    Id                 smallint not null default 1 primary key check (Id = 1),
    AddGoodsCount      integer default 20,
    RptLines           integer default 20,
    Chart3D            varchar(1) default '0',
    ChartQuantityTotal varchar(1) default '0',
    ChartBar           varchar(1) default '1',
    ChartMonth         varchar(1) default '0'
)
GO
-- The seed rows of an empty set, with the customer-relation type tables.
create or replace function P_SeedAccountRows()
returns void
language plpgsql as $$
begin
    insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', null, '') on conflict do nothing;
    insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values
        ('00000001', '1', '资产类', 0, '00000001', 1),
        ('00000002', '101', '流动资产', 1, '0000000100000002', 1),
        ('00000003', '10101', '货币资金', 2, '000000010000000200000003', 1),
        ('00000004', '1010101', '现金', 3, '00000001000000020000000300000004', 1),
        ('00000005', '1010102', '银行存款', 3, '00000001000000020000000300000005', 1),
        ('00000006', '10102', '应收款', 2, '000000010000000200000006', 1),
        ('00000007', '10103', '预付款', 2, '000000010000000200000007', 1),
        ('00000008', '102', '固定资产', 1, '0000000100000008', 1),
        ('00000009', '2', '负债类', 0, '00000009', 1),
        ('00000010', '3', '权益类', 0, '00000010', 1),
        ('00000011', '4', '收入类', 0, '00000011', 1),
        ('00000012', '401', '主营业收入', 11, '0000001100000012', 1),
        ('00000013', '402', '营业外收入', 11, '0000001100000013', 1),
        ('00000014', '403', '其他收入', 11, '0000001100000014', 1),
        ('00000015', '5', '支出类', 0, '00000015', 1),
        ('00000016', '501', '主营业成本', 15, '0000001500000016', 1),
        ('00000017', '502', '费用支出', 15, '0000001500000017', 1),
        ('00000018', '503', '其他支出', 15, '0000001500000018', 1)
    on conflict do nothing;
    insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount, SysFlag) values
        ('0000000001', '001', '现金', '00000004', 0, 0, 1),
        ('0000000002', '002', '工商银行', '00000005', 0, 0, 1),
        ('0000000003', '003', '零售账户', '00000004', 0, 0, 1)
    on conflict do nothing;
    insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag) values
        ('00000001', '1', '收入类', 0, '00000001', 1),
        ('00000002', '2', '支出类', 0, '00000002', 1),
        ('00000003', '201', '对方垫付', 2, '0000000200000003', 1),
        ('00000004', '202', '我方垫付', 2, '0000000200000004', 1),
        ('00000005', '203', '自营费用', 2, '0000000200000005', 1)
    on conflict do nothing;
    insert into JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) values
        (1, '其他入库', 0, 1),
        (2, '其他出库', 1, 1),
        (3, '赠品入库', 0, 1),
        (4, '赠品出库', 1, 1)
    on conflict do nothing;
    -- The customer-relation kinds; a reset that keeps base data keeps a firm's own.
    if not exists (select 1 from KHBSourece) then
        insert into KHBSourece (KHSoureceNo, KHSoureceCode, KHSoureceName, SysFlag) values
            ('0000000001', '01', '客户介绍', 0), ('0000000002', '02', '电话咨询', 0), ('0000000003', '03', '网络推广', 0);
    end if;
    if not exists (select 1 from KHBStatus) then
        insert into KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme, SysFlag) values
            ('0000000001', '01', '潜在客户', 0), ('0000000002', '02', '意向客户', 0), ('0000000003', '03', '成交客户', 0);
    end if;
    if not exists (select 1 from KHBClientKind) then
        insert into KHBClientKind (ClientKindNo, ClientKindName, SysFlag) values
            ('0000000001', '企业客户', 0), ('0000000002', '个人客户', 0);
    end if;
    if not exists (select 1 from KHBIndustry) then
        insert into KHBIndustry (IndustryNo, IndustryName, SysFlag) values
            ('0000000001', '零售', 0), ('0000000002', '批发', 0), ('0000000003', '制造', 0);
    end if;
    if not exists (select 1 from KHBCreditLevel) then
        insert into KHBCreditLevel (CreditNo, CreaditNAme, SysFlag) values
            ('0000000001', '优', 0), ('0000000002', '良', 0), ('0000000003', '差', 0);
    end if;
    insert into KHContactMeans (CMeansNo, CMeansName, SysFlag) values
        ('0000000001', '电话', 1), ('0000000002', '上门拜访', 0), ('0000000003', '电子邮件', 0)
    on conflict do nothing;
    insert into KHContactKind (CKindNo, CKindNAme, SysFlag) values
        ('0000000001', '日常联系', 1), ('0000000002', '业务洽谈', 0), ('0000000003', '售后跟进', 0)
    on conflict do nothing;
    insert into KHBChanceLevel (ChanceLevelNo, ChanceLeveName, SysFlag) values
        ('0000000001', '高', 0), ('0000000002', '中', 0), ('0000000003', '低', 0)
    on conflict do nothing;
    insert into KHBInterviewType (InteviewTypeNo, InteviewTypeName, SysFlag) values
        ('0000000001', '电话回访', 0), ('0000000002', '上门回访', 0)
    on conflict do nothing;
end
$$
GO
