-- Customers, suppliers and customer levels: the customer-relation lookups the customer
-- editor offers, and the module SQL of the lists and pickers. Each template holds one
-- %s for a bare condition after its own WHERE; the customer and supplier rows are
-- aliased "a" because the pick routines restrict them as a.StopFlag.
create table if not exists KHBSourece (
    KHSoureceNo   varchar(20) not null primary key,
    KHSoureceName varchar(100) not null,
    DownLogNo     integer
)
GO
create table if not exists KHBStatus (
    KHStatusNo   varchar(20) not null primary key,
    KHStatusNAme varchar(100) not null,
    DownLogNo    integer
)
GO
create table if not exists KHBCreditLevel (
    CreditNo    varchar(20) not null primary key,
    CreaditNAme varchar(100) not null,
    DownLogNo   integer
)
GO
create table if not exists KHBClientKind (
    ClientKindNo   varchar(20) not null primary key,
    ClientKindName varchar(100) not null,
    DownLogNo      integer
)
GO
create table if not exists KHBIndustry (
    IndustryNo   varchar(20) not null primary key,
    IndustryName varchar(100) not null,
    DownLogNo    integer
)
GO
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLClient', '客户资料', '基本资料',
     'Select a.*, t.TypeName, t.AutoCode, e.EmployeeName, l.LevelName From JBClient a '
     'Left Join JBClientType t On a.TypeNo = t.TypeNo '
     'Left Join JBEmployee e On a.EmployeeNo = e.EmployeeNo '
     'Left Join JBClientLevel l On a.ClientLevelNo = l.ClientLevelNo Where %s', 1),
    ('SQLSelectClient', '选择客户', '基本资料',
     'Select a.*, t.TypeName, t.AutoCode, e.EmployeeName From JBClient a '
     'Left Join JBClientType t On a.TypeNo = t.TypeNo '
     'Left Join JBEmployee e On a.EmployeeNo = e.EmployeeNo Where %s', 1),
    ('SQLSupplier', '供应商资料', '基本资料',
     'Select a.*, t.SupplierTypeName, t.AutoCode, e.EmployeeName From JBSupplier a '
     'Left Join JBSupplierType t On a.SupplierTypeNo = t.SupplierTypeNo '
     'Left Join JBEmployee e On a.EmployeeNo = e.EmployeeNo Where %s', 1),
    ('SQLSelectSupplier', '选择供应商', '基本资料',
     'Select a.*, t.SupplierTypeName, t.AutoCode, e.EmployeeName From JBSupplier a '
     'Left Join JBSupplierType t On a.SupplierTypeNo = t.SupplierTypeNo '
     'Left Join JBEmployee e On a.EmployeeNo = e.EmployeeNo Where %s', 1),
    ('SQLClientLevel', '客户级别资料', '基本资料',
     'Select ClientLevelNo, LevelCode, LevelName, DownLogNo From JBClientLevel Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLClient', 1, 'ClientNo', '客户内码', 100, 0, 1),
    ('SQLClient', 2, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLClient', 3, 'ClientName', '客户名称', 180, 1, 0),
    ('SQLClient', 4, 'TypeName', '客户类别', 100, 1, 0),
    ('SQLClient', 5, 'LevelName', '客户级别', 80, 1, 0),
    ('SQLClient', 6, 'EmployeeName', '业务员', 80, 1, 0),
    ('SQLClient', 7, 'LinkMan', '联系人', 80, 1, 0),
    ('SQLClient', 8, 'TelePhone', '电话', 110, 1, 0),
    ('SQLClient', 9, 'MobilePhone', '手机', 110, 1, 0),
    ('SQLClient', 10, 'Address', '地址', 200, 1, 0),
    ('SQLClient', 11, 'PreAmount', '期初应收', 90, 1, 0),
    ('SQLClient', 12, 'NeedRecive', '应收款', 90, 1, 0),
    ('SQLClient', 13, 'SAmountMax', '信用金额', 90, 1, 0),
    ('SQLClient', 14, 'SDayMax', '信用天数', 70, 1, 0),
    ('SQLClient', 15, 'Memo', '备注', 160, 1, 0),
    ('SQLSelectClient', 1, 'ClientNo', '客户内码', 100, 0, 1),
    ('SQLSelectClient', 2, 'ClientCode', '客户编号', 90, 1, 0),
    ('SQLSelectClient', 3, 'ClientName', '客户名称', 180, 1, 0),
    ('SQLSelectClient', 4, 'TypeName', '客户类别', 100, 1, 0),
    ('SQLSelectClient', 5, 'LinkMan', '联系人', 80, 1, 0),
    ('SQLSelectClient', 6, 'TelePhone', '电话', 110, 1, 0),
    ('SQLSelectClient', 7, 'NeedRecive', '应收款', 90, 1, 0),
    ('SQLSupplier', 1, 'SupplierNo', '供应商内码', 100, 0, 1),
    ('SQLSupplier', 2, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLSupplier', 3, 'SupplierName', '供应商名称', 180, 1, 0),
    ('SQLSupplier', 4, 'SupplierTypeName', '供应商类别', 100, 1, 0),
    ('SQLSupplier', 5, 'EmployeeName', '业务员', 80, 1, 0),
    ('SQLSupplier', 6, 'LinkMan', '联系人', 80, 1, 0),
    ('SQLSupplier', 7, 'TelePhone', '电话', 110, 1, 0),
    ('SQLSupplier', 8, 'Address', '地址', 200, 1, 0),
    ('SQLSupplier', 9, 'PreAmount', '期初应付', 90, 1, 0),
    ('SQLSupplier', 10, 'NeedPay', '应付款', 90, 1, 0),
    ('SQLSupplier', 11, 'Memo', '备注', 160, 1, 0),
    ('SQLSelectSupplier', 1, 'SupplierNo', '供应商内码', 100, 0, 1),
    ('SQLSelectSupplier', 2, 'SupplierCode', '供应商编号', 90, 1, 0),
    ('SQLSelectSupplier', 3, 'SupplierName', '供应商名称', 180, 1, 0),
    ('SQLSelectSupplier', 4, 'SupplierTypeName', '供应商类别', 100, 1, 0),
    ('SQLSelectSupplier', 5, 'LinkMan', '联系人', 80, 1, 0),
    ('SQLSelectSupplier', 6, 'TelePhone', '电话', 110, 1, 0),
    ('SQLSelectSupplier', 7, 'NeedPay', '应付款', 90, 1, 0),
    ('SQLClientLevel', 1, 'ClientLevelNo', '级别内码', 100, 0, 1),
    ('SQLClientLevel', 2, 'LevelCode', '级别编号', 100, 1, 0),
    ('SQLClientLevel', 3, 'LevelName', '级别名称', 160, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Condition fields of the lists' query: columns of the joined statements, spelled so
-- that none is ambiguous; categories by path (4) with their tree pickers (22, 20),
-- the salesman by key (5) with the salesman picker (14).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmClientInfo', 'ClientCode', '客户编号', 1, 1, 1),
    ('frmClientInfo', 'ClientName', '客户名称', 1, 1, 2),
    ('frmClientInfo', 'AutoCode', '客户类别', 4, 22, 3),
    ('frmClientInfo', 'a.EmployeeNo', '业务员', 5, 14, 4),
    ('frmClientInfo', 'LinkMan', '联系人', 1, 1, 5),
    ('frmClientInfo', 'a.TelePhone', '电话', 1, 1, 6),
    ('frmClientInfo', 'a.Address', '地址', 1, 1, 7),
    ('frmClientInfo', 'NeedRecive', '应收款', 2, 1, 8),
    ('frmSupplierInfo', 'SupplierCode', '供应商编号', 1, 1, 1),
    ('frmSupplierInfo', 'SupplierName', '供应商名称', 1, 1, 2),
    ('frmSupplierInfo', 'AutoCode', '供应商类别', 4, 20, 3),
    ('frmSupplierInfo', 'a.EmployeeNo', '业务员', 5, 14, 4),
    ('frmSupplierInfo', 'LinkMan', '联系人', 1, 1, 5),
    ('frmSupplierInfo', 'a.TelePhone', '电话', 1, 1, 6),
    ('frmSupplierInfo', 'a.Address', '地址', 1, 1, 7),
    ('frmSupplierInfo', 'NeedPay', '应付款', 2, 1, 8),
    ('frmClientLevelInfo', 'LevelCode', '级别编号', 1, 1, 1),
    ('frmClientLevelInfo', 'LevelName', '级别名称', 1, 1, 2)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
