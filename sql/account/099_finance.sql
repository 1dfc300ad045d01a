-- Module SQL of the finance-side base data: settlement accounts (list and picker),
-- settlement methods and the kinds of other receipts and issues. Each template holds
-- one %s for a bare condition after its own WHERE; the picker writes it as "Where".
-- The subjects, the system accounts and the seeded in/out kinds come from 090_seed.sql.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLRePayTypeInfo', '结算账户', '基本资料',
     'Select a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, a.BankNo, a.TypeNo, t.TypeName, a.BeginAmount, '
     'a.Amount, a.SysFlag, a.DownLogNo From JBAccountDetail a '
     'Left Join JBAccountObj t On a.TypeNo = t.TypeNo Where %s', 1),
    ('SQLSelectRePay', '选择结算账户', '基本资料',
     'Select a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, a.BankNo, a.TypeNo, t.TypeName As AccountTypeName, '
     'a.BeginAmount, a.Amount, a.SysFlag, a.DownLogNo From JBAccountDetail a '
     'Left Join JBAccountObj t On a.TypeNo = t.TypeNo Where %s', 1),
    ('SQLBalanceType', '结算方式', '基本资料',
     'Select AccSubjectNo, AccSubjectCode, AccSubjectName, BankNo, SysFlag, DownLogNo From JBAccountDetail Where %s', 1),
    ('SQLSTInOutType', '其它收发货类型', '基本资料',
     'Select STInOutTypeNo, Name, InOutFlag, '
     'Case InOutFlag When 0 Then ''入库类 '' When 1 Then ''出库类'' End As InOutTypeName, SysFlag, '
     'Case When coalesce(SysFlag, 0) = 1 Then ''是'' Else ''否'' End As YesNoName '
     'From JBSTInOutType Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLRePayTypeInfo', 1, 'AccSubjectNo', '结算账户', 100, 0, 1),
    ('SQLRePayTypeInfo', 2, 'AccSubjectCode', '账户编号', 100, 1, 0),
    ('SQLRePayTypeInfo', 3, 'AccSubjectName', '账户名称', 160, 1, 0),
    ('SQLRePayTypeInfo', 4, 'BankNo', '银行账号', 160, 1, 0),
    ('SQLRePayTypeInfo', 5, 'TypeName', '会计科目', 120, 1, 0),
    ('SQLRePayTypeInfo', 6, 'BeginAmount', '期初金额', 100, 1, 0),
    ('SQLRePayTypeInfo', 7, 'Amount', '当前余额', 100, 1, 0),
    ('SQLSelectRePay', 1, 'AccSubjectNo', '结算账户', 100, 0, 1),
    ('SQLSelectRePay', 2, 'AccSubjectCode', '账户编号', 100, 1, 0),
    ('SQLSelectRePay', 3, 'AccSubjectName', '账户名称', 160, 1, 0),
    ('SQLSelectRePay', 4, 'BankNo', '银行账号', 160, 1, 0),
    ('SQLSelectRePay', 5, 'AccountTypeName', '会计科目', 120, 1, 0),
    ('SQLSelectRePay', 6, 'Amount', '当前余额', 100, 1, 0),
    ('SQLBalanceType', 1, 'AccSubjectNo', '结算方式', 100, 0, 1),
    ('SQLBalanceType', 2, 'AccSubjectCode', '账户编号', 100, 1, 0),
    ('SQLBalanceType', 3, 'AccSubjectName', '账户名称', 160, 1, 0),
    ('SQLBalanceType', 4, 'BankNo', '银行账号', 160, 1, 0),
    ('SQLSTInOutType', 1, 'STInOutTypeNo', '编号', 80, 1, 1),
    ('SQLSTInOutType', 2, 'Name', '名称', 160, 1, 0),
    ('SQLSTInOutType', 3, 'InOutTypeName', '出入库类型', 100, 1, 0),
    ('SQLSTInOutType', 4, 'YesNoName', '系统默认', 80, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmRePayTypeInfo', 'AccSubjectCode', '账户编号', 1, 1, 1),
    ('frmRePayTypeInfo', 'AccSubjectName', '账户名称', 1, 1, 2),
    ('frmRePayTypeInfo', 'BankNo', '银行账号', 1, 1, 3),
    ('frmRePayTypeInfo', 'BeginAmount', '期初金额', 2, 1, 4),
    ('frmBalanceType', 'AccSubjectCode', '账户编号', 1, 1, 1),
    ('frmBalanceType', 'AccSubjectName', '账户名称', 1, 1, 2),
    ('frmInOutTypeInFo', 'Name', '名称', 1, 1, 1)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
