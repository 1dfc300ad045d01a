-- Bank balances, set by the system reset like the settlement accounts' amounts.
create table if not exists JBBank (
    BankNo      varchar(20) not null primary key,
    BankCode    varchar(50),
    BankName    varchar(100),
    BeginAmount numeric(18,2) default 0,
    NowAmount   numeric(18,2) default 0
)
GO
-- Opening stock and the organisation are base data: a reset that keeps base data
-- keeps them (the opening stock is replayed from them).
insert into XTTables (TableName, TLevel, TType, SysDefault) values ('JBBank', -1, 1, 0)
on conflict do nothing
GO
update XTTables set TType = 1 where TableName in ('CKInitStore', 'CKInitStoreDetail', 'JBOrgan', 'JBBank')
GO
-- The rows an empty account set starts with, for a reset that empties the base data:
-- organisation, accounting subjects, settlement accounts, income and expense kinds,
-- kinds of other receipts and issues. The same rows as the seed script's; a test
-- compares a reset set with a fresh one.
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
end
$$
GO
-- A system reset empties the referencing and the referenced rows in one transaction:
-- while it runs (brimtek.emptying set for that transaction) deletes are not refused.
create or replace function P_RefuseDeleteInUse() returns trigger
language plpgsql as $$
declare
    key  text := to_jsonb(OLD) ->> lower(TG_ARGV[0]);
    i    integer;
    used boolean;
begin
    if key is null or coalesce(current_setting('brimtek.emptying', true), '') = 'on' then
        return OLD;
    end if;
    for i in 1 .. TG_NARGS - 1 loop
        execute format('select exists (select 1 from %I where cast(%I as text) = $1)',
                       lower(split_part(TG_ARGV[i], '.', 1)), lower(split_part(TG_ARGV[i], '.', 2)))
           into used using key;
        if used then
            raise foreign_key_violation
                using message = format('delete on table "%s" refused: key %s is still used in %s',
                                       TG_TABLE_NAME, key, TG_ARGV[i]);
        end if;
    end loop;
    return OLD;
end $$
GO
