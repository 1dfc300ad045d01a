-- Rows that others still use cannot be deleted: the server refuses the delete with
-- SQLSTATE 23503 (foreign_key_violation), which the program words as a row still
-- referenced, and nothing is removed.
--
-- A base row that names another base row by its key gets a real foreign key
-- (ON DELETE NO ACTION). Only references from a higher XTTables level to a lower one
-- are made keys, so that an upgrade copying level by level and a reset emptying the
-- other way round keep working. Documents, and base rows that name a row of their
-- own level or above (or a table the levels do not copy), are checked when the used
-- row is deleted: P_RefuseDeleteInUse below. Documents keep the rows they name as
-- they were written; they are not refused on insert.

-- Base rows naming base rows.
do $$
declare
    r record;
begin
    for r in select * from (values
        ('JBGoods', 'GoodsTypeNo', 'JBGoodsType', 'GoodsTypeNo'),
        ('JBGoods', 'BrandNo', 'JBBrand', 'BrandNo'),
        ('JBEmployee', 'DepartmentNo', 'JBDepartMent', 'DepartmentNo'),
        ('JBUser', 'DepartmentNo', 'JBDepartMent', 'DepartmentNo'),
        ('JBClient', 'TypeNo', 'JBClientType', 'TypeNo'),
        ('JBClient', 'ClientLevelNo', 'JBClientLevel', 'ClientLevelNo'),
        ('JBClient', 'EmployeeNo', 'JBEmployee', 'EmployeeNo'),
        ('JBSupplier', 'SupplierTypeNo', 'JBSupplierType', 'SupplierTypeNo'),
        ('JBSupplier', 'EmployeeNo', 'JBEmployee', 'EmployeeNo'),
        ('JBAccountDetail', 'TypeNo', 'JBAccountObj', 'TypeNo'),
        ('JBExpense', 'TypeNo', 'JBExpenseType', 'TypeNo'),
        ('QTShop', 'StoreNo', 'JBStore', 'StoreNo'),
        ('QTShopTem', 'ShopNo', 'QTShop', 'ShopNo'),
        ('QTCashier', 'ShopNo', 'QTShop', 'ShopNo')
    ) as t(tab, col, reftab, refcol) loop
        if not exists (select 1 from pg_constraint
                        where conname = lower(r.tab || '_' || r.col || '_fkey')
                          and conrelid = lower(r.tab)::regclass) then
            -- A set older than these keys may hold a row naming one deleted since: the key
            -- then guards new and changed rows only, and the upgrade does not fail on it.
            execute format('alter table %I add constraint %I foreign key (%I) references %I (%I) on delete no action not valid',
                           lower(r.tab), lower(r.tab || '_' || r.col || '_fkey'), lower(r.col),
                           lower(r.reftab), lower(r.refcol));
            begin
                execute format('alter table %I validate constraint %I',
                               lower(r.tab), lower(r.tab || '_' || r.col || '_fkey'));
            exception when foreign_key_violation then
                null;
            end;
        end if;
        execute format('create index if not exists %I on %I (%I)',
                       lower(r.tab || '_' || r.col || '_ref'), lower(r.tab), lower(r.col));
    end loop;
end $$
GO
-- The check of a delete: TG_ARGV[0] is the deleted row's key column, every further
-- argument a "table.column" that may name that key. A row still named anywhere is
-- refused. Keys are compared as text, so integer keys are checked the same way.
create or replace function P_RefuseDeleteInUse() returns trigger
language plpgsql as $$
declare
    key  text := to_jsonb(OLD) ->> lower(TG_ARGV[0]);
    i    integer;
    used boolean;
begin
    if key is null then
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
create or replace trigger JBStore_InUse before delete on JBStore for each row execute function P_RefuseDeleteInUse(
    'StoreNo',
    'JHOrder.StoreNo', 'JHReOrder.StoreNo', 'CKJHCheck.StoreNo', 'XSOrder.StoreNo', 'XSReOrder.StoreNo',
    'CKXSCheck.StoreNo', 'CKInitStore.StoreNo',
    'JHOrderDetail.StoreNo', 'JHReOrderDetail.StoreNo', 'CKJHCheckDetail.StoreNo', 'XSOrderDetail.StoreNo',
    'XSReOrderDetail.StoreNo', 'CKXSCheckDetail.StoreNo', 'CKInitStoreDetail.StoreNo')
GO
create or replace trigger JBSupplier_InUse before delete on JBSupplier for each row execute function P_RefuseDeleteInUse(
    'SupplierNo',
    'JHOrder.SupplierNo', 'JHReOrder.SupplierNo', 'CKJHCheck.SupplierNo', 'JHExpense.SupplierNo', 'JHPay.SupplierNo')
GO
create or replace trigger JBClient_InUse before delete on JBClient for each row execute function P_RefuseDeleteInUse(
    'ClientNo',
    'XSOrder.ClientNo', 'XSReOrder.ClientNo', 'CKXSCheck.ClientNo', 'XSExpense.ClientNo', 'XSReceive.ClientNo')
GO
create or replace trigger JBEmployee_InUse before delete on JBEmployee for each row execute function P_RefuseDeleteInUse(
    'EmployeeNo',
    'JBStore.EmployeeNo',
    'JHOrder.EmployeeNo', 'JHReOrder.EmployeeNo', 'CKJHCheck.EmployeeNo', 'JHExpense.EmployeeNo', 'JHPay.EmployeeNo',
    'XSOrder.EmployeeNo', 'XSReOrder.EmployeeNo', 'CKXSCheck.EmployeeNo', 'XSExpense.EmployeeNo',
    'XSReceive.EmployeeNo', 'CKInitStore.EmployeeNo', 'SCManuOrder.EmployeeNo')
GO
create or replace trigger JBDepartMent_InUse before delete on JBDepartMent for each row execute function P_RefuseDeleteInUse(
    'DepartmentNo',
    'JHOrder.DepartmentNo', 'JHReOrder.DepartmentNo', 'CKJHCheck.DepartmentNo', 'JHExpense.DepartmentNo',
    'JHPay.DepartmentNo', 'XSOrder.DepartmentNo', 'XSReOrder.DepartmentNo', 'CKXSCheck.DepartmentNo',
    'XSExpense.DepartmentNo', 'XSReceive.DepartmentNo', 'CKInitStore.DepartmentNo', 'SCManuOrder.DepartmentNo')
GO
-- Settlement accounts and methods: the documents name them as RePayType.
create or replace trigger JBAccountDetail_InUse before delete on JBAccountDetail for each row
    execute function P_RefuseDeleteInUse(
    'AccSubjectNo',
    'JHOrder.RePayType', 'JHReOrder.RePayType', 'CKJHCheck.RePayType', 'JHExpense.RePayType', 'JHPay.RePayType',
    'XSOrder.RePayType', 'XSReOrder.RePayType', 'CKXSCheck.RePayType', 'XSExpense.RePayType', 'XSReceive.RePayType')
GO
create or replace trigger JBExpense_InUse before delete on JBExpense for each row execute function P_RefuseDeleteInUse(
    'ExpenseNo', 'JHExpenseDetail.ExpenseNo', 'XSExpenseDetail.ExpenseNo')
GO
-- Employees sit a level below the counter's shops and shop groups.
create or replace trigger QTShop_InUse before delete on QTShop for each row execute function P_RefuseDeleteInUse(
    'ShopNo', 'JBEmployee.ShopNo')
GO
create or replace trigger QTShopTem_InUse before delete on QTShopTem for each row execute function P_RefuseDeleteInUse(
    'ShopTemNo', 'JBEmployee.ShopTemNo')
GO
-- The customer-relation lookups are not copied by level.
create or replace trigger KHBSourece_InUse before delete on KHBSourece for each row execute function P_RefuseDeleteInUse(
    'KHSoureceNo', 'JBClient.KHSoureceNo')
GO
create or replace trigger KHBStatus_InUse before delete on KHBStatus for each row execute function P_RefuseDeleteInUse(
    'KHStatusNo', 'JBClient.KHStatusNo')
GO
create or replace trigger KHBCreditLevel_InUse before delete on KHBCreditLevel for each row
    execute function P_RefuseDeleteInUse('CreditNo', 'JBClient.CreditNo')
GO
create or replace trigger KHBClientKind_InUse before delete on KHBClientKind for each row
    execute function P_RefuseDeleteInUse('ClientKindNo', 'JBClient.ClientKindNo')
GO
create or replace trigger KHBIndustry_InUse before delete on KHBIndustry for each row execute function P_RefuseDeleteInUse(
    'IndustryNo', 'JBClient.IndustryNo')
GO
