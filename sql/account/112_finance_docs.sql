-- The finance documents: other expense (CWExpense), other income (CWInCome) and the
-- transfer between settlement accounts (CWBank), with their counters, module SQL,
-- grid columns and advanced-query fields. Re-runnable over an account set that has
-- them (if not exists, on conflict / where not exists).
--
-- Lines keep keys only: the item's code and name and the accounts' codes and names
-- come from the module SQL's joins, so a renamed item or account shows its new name.
create table if not exists CWExpense (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    RePayType    varchar(20),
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
    HasRed       smallint default 0,
    RecordCount  integer
)
GO
create table if not exists CWExpenseDetail (
    OrderNo   varchar(30) not null,
    SerialNo  integer not null,
    ExpenseNo varchar(20),
    Amount    numeric(18,2),
    Memo      varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists CWInCome (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
    RePayType    varchar(20),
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
    HasRed       smallint default 0,
    RecordCount  integer
)
GO
create table if not exists CWInComeDetail (
    OrderNo   varchar(30) not null,
    SerialNo  integer not null,
    ExpenseNo varchar(20),
    Amount    numeric(18,2),
    Memo      varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
create table if not exists CWBank (
    OrderNo      varchar(30) not null primary key,
    OrderDate    timestamp,
    Operator     varchar(50),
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
    HasRed       smallint default 0,
    RecordCount  integer
)
GO
-- A line moves Amount out of OutRePayType into InRePayType.
create table if not exists CWBankDetail (
    OrderNo      varchar(30) not null,
    SerialNo     integer not null,
    OutRePayType varchar(20),
    InRePayType  varchar(20),
    Amount       numeric(18,2),
    Memo         varchar(500),
    primary key (OrderNo, SerialNo)
)
GO
-- The income counter is looked up exactly as "CWInCome": an account set seeded with
-- "CWIncome" keeps its running number under the right name.
update JBBill set BillName = 'CWInCome'
 where BillName = 'CWIncome' and not exists (select 1 from JBBill where BillName = 'CWInCome')
GO
insert into JBBill (BillName, PreNo) values ('CWExpense', 'QF'), ('CWInCome', 'QS'), ('CWBank', 'YH')
on conflict do nothing
GO
insert into XTTables (TableName, TLevel, TType, SysDefault) values
    ('CWExpense', 4, 0, 0), ('CWInCome', 4, 0, 0), ('CWBank', 4, 0, 0),
    ('CWExpenseDetail', 5, 0, 0), ('CWInComeDetail', 5, 0, 0), ('CWBankDetail', 5, 0, 0)
on conflict do nothing
GO
-- Accounts, items, departments and staff named by the finance documents cannot be
-- deleted while they are (triggers of their own beside the other documents' ones).
create or replace trigger JBAccountDetail_InUseFinance before delete on JBAccountDetail for each row
    execute function P_RefuseDeleteInUse(
    'AccSubjectNo', 'CWExpense.RePayType', 'CWInCome.RePayType', 'CWBankDetail.OutRePayType', 'CWBankDetail.InRePayType')
GO
create or replace trigger JBExpense_InUseFinance before delete on JBExpense for each row
    execute function P_RefuseDeleteInUse('ExpenseNo', 'CWExpenseDetail.ExpenseNo', 'CWInComeDetail.ExpenseNo')
GO
create or replace trigger JBEmployee_InUseFinance before delete on JBEmployee for each row
    execute function P_RefuseDeleteInUse('EmployeeNo', 'CWExpense.EmployeeNo', 'CWInCome.EmployeeNo', 'CWBank.EmployeeNo')
GO
create or replace trigger JBDepartMent_InUseFinance before delete on JBDepartMent for each row
    execute function P_RefuseDeleteInUse('DepartmentNo', 'CWExpense.DepartmentNo', 'CWInCome.DepartmentNo',
                                         'CWBank.DepartmentNo')
GO
-- Module SQL. The windows' templates hold one %s for a bare condition after their own
-- WHERE (master table "a"; the lines are ordered by the caller). The pickers' wrap
-- their select so that conditions name the shown columns. The income picker's keys are
-- spelt "SelectSQLCWIncome" / "SelectSQLCWIncomeDetail".
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLCWExpense', '其他费用单', '财务管理',
     'Select a.*, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From CWExpense a Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCWExpenseDetail', '其他费用单明细', '财务管理',
     'Select a.*, x.ExpenseCode, x.ExpenseName From CWExpenseDetail a Left Join JBExpense x On x.ExpenseNo = a.ExpenseNo '
     'Where %s', 1),
    ('SQLCWIncome', '其他收入单', '财务管理',
     'Select a.*, r.AccSubjectName As RePayName, d.DepartmentName, e.EmployeeName '
     'From CWInCome a Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCWIncomeDetail', '其他收入单明细', '财务管理',
     'Select a.*, x.ExpenseCode, x.ExpenseName From CWInComeDetail a Left Join JBExpense x On x.ExpenseNo = a.ExpenseNo '
     'Where %s', 1),
    ('SQLCWBank', '银行存取款单', '财务管理',
     'Select a.*, d.DepartmentName, e.EmployeeName From CWBank a '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo '
     'Where %s', 1),
    ('SQLCWBankDetail', '银行存取款单明细', '财务管理',
     'Select a.*, o.AccSubjectCode As OutRePayCode, o.AccSubjectName As OutRePayName, '
     'i.AccSubjectCode As InRePayCode, i.AccSubjectName As InRePayName From CWBankDetail a '
     'Left Join JBAccountDetail o On o.AccSubjectNo = a.OutRePayType Left Join JBAccountDetail i On i.AccSubjectNo = a.InRePayType '
     'Where %s', 1),
    ('SQLSelectCWExpense', '选择其他费用单', '单据',
     'Select * From (Select a.OrderNo, a.OrderDate, a.Amount, r.AccSubjectName As RePayName, d.DepartmentName, '
     'e.EmployeeName, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'a.RedFlag, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CWExpense a '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SQLSelectCWExpenseDetail', '选择其他费用单明细', '单据',
     'Select * From (Select d.OrderNo, d.SerialNo, d.ExpenseNo, x.ExpenseCode, x.ExpenseName, d.Amount, d.Memo '
     'From CWExpenseDetail d Left Join JBExpense x On x.ExpenseNo = d.ExpenseNo) l Where %s Order By SerialNo', 1),
    ('SelectSQLCWIncome', '选择其他收入单', '单据',
     'Select * From (Select a.OrderNo, a.OrderDate, a.Amount, r.AccSubjectName As RePayName, d.DepartmentName, '
     'e.EmployeeName, a.CheckFlag, Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'a.RedFlag, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CWInCome a '
     'Left Join JBAccountDetail r On r.AccSubjectNo = a.RePayType Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo '
     'Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h Where %s', 1),
    ('SelectSQLCWIncomeDetail', '选择其他收入单明细', '单据',
     'Select * From (Select d.OrderNo, d.SerialNo, d.ExpenseNo, x.ExpenseCode, x.ExpenseName, d.Amount, d.Memo '
     'From CWInComeDetail d Left Join JBExpense x On x.ExpenseNo = d.ExpenseNo) l Where %s Order By SerialNo', 1),
    ('SQLSelectCWBank', '选择银行存取款单', '单据',
     'Select * From (Select a.OrderNo, a.OrderDate, a.Amount, d.DepartmentName, e.EmployeeName, a.CheckFlag, '
     'Case When coalesce(a.CheckFlag, 0) = 1 Then ''已审核'' Else ''未审核'' End As CheckStatus, '
     'a.RedFlag, a.Operator, a.CheckMan, a.CheckDate, a.Memo From CWBank a '
     'Left Join JBDepartMent d On d.DepartmentNo = a.DepartmentNo Left Join JBEmployee e On e.EmployeeNo = a.EmployeeNo) h '
     'Where %s', 1),
    ('SQLSelectCWBankDetail', '选择银行存取款单明细', '单据',
     'Select * From (Select d.OrderNo, d.SerialNo, d.OutRePayType, o.AccSubjectCode As OutRePayCode, '
     'o.AccSubjectName As OutRePayName, d.InRePayType, i.AccSubjectCode As InRePayCode, i.AccSubjectName As InRePayName, '
     'd.Amount, d.Memo From CWBankDetail d Left Join JBAccountDetail o On o.AccSubjectNo = d.OutRePayType '
     'Left Join JBAccountDetail i On i.AccSubjectNo = d.InRePayType) l Where %s Order By SerialNo', 1)
on conflict do nothing
GO
-- Grid columns. In the windows' line grids the item name, the two account codes, the
-- amount and the remark are typed; the rest is shown only.
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, d.ReadOnly, 0, d.KeyFlag, d.Caption, d.Width,
       d.Visible
  from (values
    ('SQLCWExpense', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCWExpense', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCWExpense', 3, 'RePayName', '结算账户', 120, 1, 1, 0),
    ('SQLCWExpense', 4, 'Amount', '金额', 100, 1, 1, 0),
    ('SQLCWExpense', 5, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCWExpenseDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCWExpenseDetail', 2, 'ExpenseNo', '费用内码', 80, 0, 1, 0),
    ('SQLCWExpenseDetail', 3, 'ExpenseCode', '费用编号', 100, 1, 1, 0),
    ('SQLCWExpenseDetail', 4, 'ExpenseName', '费用名称', 160, 1, 0, 0),
    ('SQLCWExpenseDetail', 5, 'Amount', '金额', 100, 1, 0, 0),
    ('SQLCWExpenseDetail', 6, 'Memo', '备注', 200, 1, 0, 0),
    ('SQLCWIncome', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCWIncome', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCWIncome', 3, 'RePayName', '结算账户', 120, 1, 1, 0),
    ('SQLCWIncome', 4, 'Amount', '金额', 100, 1, 1, 0),
    ('SQLCWIncome', 5, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCWIncomeDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCWIncomeDetail', 2, 'ExpenseNo', '收入内码', 80, 0, 1, 0),
    ('SQLCWIncomeDetail', 3, 'ExpenseCode', '收入编号', 100, 1, 1, 0),
    ('SQLCWIncomeDetail', 4, 'ExpenseName', '收入名称', 160, 1, 0, 0),
    ('SQLCWIncomeDetail', 5, 'Amount', '金额', 100, 1, 0, 0),
    ('SQLCWIncomeDetail', 6, 'Memo', '备注', 200, 1, 0, 0),
    ('SQLCWBank', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLCWBank', 2, 'OrderDate', '开单日期', 130, 1, 1, 0),
    ('SQLCWBank', 3, 'Amount', '金额', 100, 1, 1, 0),
    ('SQLCWBank', 4, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLCWBankDetail', 1, 'OrderNo', '单号', 120, 0, 1, 1),
    ('SQLCWBankDetail', 2, 'OutRePayType', '转出账户内码', 80, 0, 1, 0),
    ('SQLCWBankDetail', 3, 'OutRePayCode', '转出账户编号', 110, 1, 0, 0),
    ('SQLCWBankDetail', 4, 'OutRePayName', '转出账户', 140, 1, 1, 0),
    ('SQLCWBankDetail', 5, 'InRePayType', '转入账户内码', 80, 0, 1, 0),
    ('SQLCWBankDetail', 6, 'InRePayCode', '转入账户编号', 110, 1, 0, 0),
    ('SQLCWBankDetail', 7, 'InRePayName', '转入账户', 140, 1, 1, 0),
    ('SQLCWBankDetail', 8, 'Amount', '金额', 100, 1, 0, 0),
    ('SQLCWBankDetail', 9, 'Memo', '备注', 200, 1, 0, 0),
    ('SQLSelectCWExpense', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCWExpense', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCWExpense', 3, 'Amount', '金额', 90, 1, 1, 0),
    ('SQLSelectCWExpense', 4, 'RePayName', '结算账户', 100, 1, 1, 0),
    ('SQLSelectCWExpense', 5, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCWExpense', 6, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCWExpense', 7, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCWExpense', 8, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCWExpense', 9, 'RedFlag', '红字', 50, 1, 1, 0),
    ('SQLSelectCWExpense', 10, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCWExpense', 11, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCWExpense', 12, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCWExpense', 13, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCWExpenseDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCWExpenseDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCWExpenseDetail', 3, 'ExpenseNo', '费用内码', 80, 0, 1, 0),
    ('SQLSelectCWExpenseDetail', 4, 'ExpenseCode', '费用编号', 90, 1, 1, 0),
    ('SQLSelectCWExpenseDetail', 5, 'ExpenseName', '费用名称', 160, 1, 1, 0),
    ('SQLSelectCWExpenseDetail', 6, 'Amount', '金额', 90, 1, 1, 0),
    ('SQLSelectCWExpenseDetail', 7, 'Memo', '备注', 200, 1, 1, 0),
    ('SelectSQLCWIncome', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SelectSQLCWIncome', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SelectSQLCWIncome', 3, 'Amount', '金额', 90, 1, 1, 0),
    ('SelectSQLCWIncome', 4, 'RePayName', '结算账户', 100, 1, 1, 0),
    ('SelectSQLCWIncome', 5, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SelectSQLCWIncome', 6, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SelectSQLCWIncome', 7, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SelectSQLCWIncome', 8, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SelectSQLCWIncome', 9, 'RedFlag', '红字', 50, 1, 1, 0),
    ('SelectSQLCWIncome', 10, 'Operator', '制单人', 80, 1, 1, 0),
    ('SelectSQLCWIncome', 11, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SelectSQLCWIncome', 12, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SelectSQLCWIncome', 13, 'Memo', '备注', 200, 1, 1, 0),
    ('SelectSQLCWIncomeDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SelectSQLCWIncomeDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SelectSQLCWIncomeDetail', 3, 'ExpenseNo', '收入内码', 80, 0, 1, 0),
    ('SelectSQLCWIncomeDetail', 4, 'ExpenseCode', '收入编号', 90, 1, 1, 0),
    ('SelectSQLCWIncomeDetail', 5, 'ExpenseName', '收入名称', 160, 1, 1, 0),
    ('SelectSQLCWIncomeDetail', 6, 'Amount', '金额', 90, 1, 1, 0),
    ('SelectSQLCWIncomeDetail', 7, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCWBank', 1, 'OrderNo', '单号', 130, 1, 1, 1),
    ('SQLSelectCWBank', 2, 'OrderDate', '日期', 90, 1, 1, 0),
    ('SQLSelectCWBank', 3, 'Amount', '金额', 90, 1, 1, 0),
    ('SQLSelectCWBank', 4, 'DepartmentName', '部门', 90, 1, 1, 0),
    ('SQLSelectCWBank', 5, 'EmployeeName', '业务员', 80, 1, 1, 0),
    ('SQLSelectCWBank', 6, 'CheckFlag', '审核标志', 60, 0, 1, 0),
    ('SQLSelectCWBank', 7, 'CheckStatus', '审核状态', 70, 1, 1, 0),
    ('SQLSelectCWBank', 8, 'RedFlag', '红字', 50, 1, 1, 0),
    ('SQLSelectCWBank', 9, 'Operator', '制单人', 80, 1, 1, 0),
    ('SQLSelectCWBank', 10, 'CheckMan', '审核人', 80, 1, 1, 0),
    ('SQLSelectCWBank', 11, 'CheckDate', '审核日期', 90, 1, 1, 0),
    ('SQLSelectCWBank', 12, 'Memo', '备注', 200, 1, 1, 0),
    ('SQLSelectCWBankDetail', 1, 'OrderNo', '单号', 120, 0, 1, 0),
    ('SQLSelectCWBankDetail', 2, 'SerialNo', '行号', 50, 0, 1, 1),
    ('SQLSelectCWBankDetail', 3, 'OutRePayCode', '转出账户编号', 100, 1, 1, 0),
    ('SQLSelectCWBankDetail', 4, 'OutRePayName', '转出账户', 120, 1, 1, 0),
    ('SQLSelectCWBankDetail', 5, 'InRePayCode', '转入账户编号', 100, 1, 1, 0),
    ('SQLSelectCWBankDetail', 6, 'InRePayName', '转入账户', 120, 1, 1, 0),
    ('SQLSelectCWBankDetail', 7, 'Amount', '金额', 90, 1, 1, 0),
    ('SQLSelectCWBankDetail', 8, 'Memo', '备注', 200, 1, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, ReadOnly, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the pickers' advanced query (DataType 1 text, 3 date; TypeValue 1 typed, 2 a period).
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, case when c.DataType = 3 then 2 else 1 end, 0, c.SerialNo
  from (values
    ('frmSelectCWExpense', 'OrderNo', '单号', 1, 1),
    ('frmSelectCWExpense', 'OrderDate', '日期', 3, 2),
    ('frmSelectCWExpense', 'RePayName', '结算账户', 1, 3),
    ('frmSelectCWExpense', 'EmployeeName', '业务员', 1, 4),
    ('frmSelectCWExpense', 'Operator', '制单人', 1, 5),
    ('frmSelectCWExpense', 'Memo', '备注', 1, 6),
    ('frmSelectCWInCome', 'OrderNo', '单号', 1, 1),
    ('frmSelectCWInCome', 'OrderDate', '日期', 3, 2),
    ('frmSelectCWInCome', 'RePayName', '结算账户', 1, 3),
    ('frmSelectCWInCome', 'EmployeeName', '业务员', 1, 4),
    ('frmSelectCWInCome', 'Operator', '制单人', 1, 5),
    ('frmSelectCWInCome', 'Memo', '备注', 1, 6),
    ('frmSelectCWBank', 'OrderNo', '单号', 1, 1),
    ('frmSelectCWBank', 'OrderDate', '日期', 3, 2),
    ('frmSelectCWBank', 'EmployeeName', '业务员', 1, 3),
    ('frmSelectCWBank', 'Operator', '制单人', 1, 4),
    ('frmSelectCWBank', 'Memo', '备注', 1, 5)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
-- The document overview counts the finance documents too, added to the view as it
-- stands.
do $$
declare
    def text := pg_get_viewdef('V_JXCAllOrder'::regclass);
begin
    if position('cwexpense' in lower(def)) > 0 then
        return;
    end if;
    def := rtrim(btrim(def), ';');
    execute 'create or replace view V_JXCAllOrder as ' || def || '
    union all
    select ''其他费用单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CWExpense
    union all
    select ''其他收入单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CWInCome
    union all
    select ''银行存取款单'', OrderNo, OrderDate, CheckFlag, RedFlag, Amount, Operator from CWBank';
end $$
GO
