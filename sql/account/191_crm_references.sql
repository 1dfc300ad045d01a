-- What keeps a used customer-relation row from being deleted, the same way as
-- 100_references.sql: a foreign key where the naming table sits on a higher
-- XTTables level than the named one, a P_RefuseDeleteInUse trigger otherwise.
do $$
declare
    r record;
begin
    for r in select * from (values
        ('KHContactMan', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHContact', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHContact', 'CMeansNo', 'KHContactMeans', 'CMeansNo'),
        ('KHContact', 'CKindNo', 'KHContactKind', 'CKindNo'),
        ('KHContact', 'LinkManNo', 'KHContactMan', 'LinkManNo'),
        ('KHServer', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHServer', 'LinkManNo', 'KHContactMan', 'LinkManNo'),
        ('KHServer', 'UserNo', 'JBUser', 'UserNo'),
        ('KHInterview', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHInterview', 'LinkManNo', 'KHContactMan', 'LinkManNo'),
        ('KHInterview', 'UserNo', 'JBUser', 'UserNo'),
        ('KHInterview', 'InteviewTypeNo', 'KHBInterviewType', 'InteviewTypeNo'),
        ('KHSaleChance', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHSaleChance', 'LinkManNo', 'KHContactMan', 'LinkManNo'),
        ('KHSaleChance', 'UserNo', 'JBUser', 'UserNo'),
        ('KHSaleChance', 'ChanceLevelNo', 'KHBChanceLevel', 'ChanceLevelNo'),
        ('KHSaleChanceDetail', 'SaleChanceNo', 'KHSaleChance', 'SaleChanceNo'),
        ('KHSaleChanceDetail', 'GoodsNo', 'JBGoods', 'GoodsNo'),
        ('KHCompact', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHCompact', 'LinkManNo', 'KHContactMan', 'LinkManNo'),
        ('KHCompact', 'UserNo', 'JBUser', 'UserNo'),
        ('KHStop', 'ClientNo', 'JBClient', 'ClientNo'),
        ('KHOPChange', 'ClientNo', 'JBClient', 'ClientNo')
    ) as t(tab, col, reftab, refcol) loop
        if not exists (select 1 from pg_constraint
                        where conname = lower(r.tab || '_' || r.col || '_fkey')
                          and conrelid = lower(r.tab)::regclass) then
            execute format('alter table %I add constraint %I foreign key (%I) references %I (%I) on delete no action',
                           lower(r.tab), lower(r.tab || '_' || r.col || '_fkey'), lower(r.col),
                           lower(r.reftab), lower(r.refcol));
        end if;
        execute format('create index if not exists %I on %I (%I)',
                       lower(r.tab || '_' || r.col || '_ref'), lower(r.tab), lower(r.col));
    end loop;
end $$
GO
