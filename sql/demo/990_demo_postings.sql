-- The demonstration documents audited by the engine when the set is built, in the order
-- a clerk would have audited them (by date): PostDemonstrationDocuments
-- (engine/posting/DemonstrationPostings.h) posts each as the audit of its window does
-- and drops this list, so the set's stock, cost, balances, accounts and order progress
-- are what its documents posted. A document audited already is not listed again.
create table if not exists DemoPostings (
    Seq         integer primary key,
    HeaderTable varchar(40) not null,
    OrderNo     varchar(30) not null
)
GO
do $$
declare
    r record;
    waiting boolean;
begin
    for r in select * from (values
        (1, 'CKInitStore', 'YS-QC-0101'),
        (2, 'SCMPlan', 'YS-SCJH-0101'),
        (3, 'JHOrder', 'YS-JHDD-0001'),
        (4, 'SCManuOrder', 'YS-SCJG-0101'),
        (5, 'CKJHCheck', 'YS-CGRK-0101'),
        (6, 'XSOrder', 'YS-XSDD-0001'),
        (7, 'SCTakeMaterial', 'YS-SCLL-0101'),
        (8, 'JHReOrder', 'YS-JHTH-0001'),
        (9, 'CKXSCheck', 'YS-XSCK-0101'),
        (10, 'SCReturnMaterial', 'YS-SCTL-0101'),
        (11, 'XSReOrder', 'YS-XSTH-0001'),
        (12, 'CKMove', 'YS-DB-0101'),
        (13, 'SCInStoreOrder', 'YS-SCRK-0101'),
        (14, 'CKLose', 'YS-BS-0101'),
        (15, 'JHPay', 'YS-JHFK-0101'),
        (16, 'XSReceive', 'YS-XSSK-0101'),
        (17, 'XSExpense', 'YS-XSFY-0101'),
        (18, 'CWExpense', 'YS-QTFY-0101'),
        (19, 'CWInCome', 'YS-QTSR-0101'),
        (20, 'CWBank', 'YS-YHCQ-0101'),
        (21, 'CKXSCheck', 'YS-XSCK-0102')) as v(Seq, HeaderTable, OrderNo)
    loop
        execute format('select coalesce(CheckFlag, 0) = 0 from %I where OrderNo = $1', lower(r.HeaderTable))
            into waiting using r.OrderNo;
        if waiting then
            insert into DemoPostings (Seq, HeaderTable, OrderNo) values (r.Seq, r.HeaderTable, r.OrderNo)
            on conflict do nothing;
        end if;
    end loop;
end $$
GO
