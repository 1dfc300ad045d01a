-- Module SQL of the base-data lists and pickers built on the list framework. Each
-- template holds one %s for a bare condition after its own WHERE; picker templates
-- write the keyword as "Where".
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLBrand', '品牌资料', '基本资料',
     'Select BrandNo, BrandCode, BrandName, ProduceArea, ProducerName, LegName, Telephone, Fax, Email, Url, Memo, '
     'StopFlag, DownLogNo From JBBrand Where %s', 1),
    ('SQLStore', '仓库资料', '基本资料',
     'Select a.StoreNo, a.StoreCode, a.StoreName, a.Place, a.LAndHeight, a.EmployeeNo, a.MrpFlag, a.StopFlag, a.Memo, '
     'a.DownLogNo From JBStore a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLBrand', 1, 'BrandNo', '品牌编号', 100, 0, 1),
    ('SQLBrand', 2, 'BrandCode', '品牌编码', 100, 1, 0),
    ('SQLBrand', 3, 'BrandName', '品牌名称', 160, 1, 0),
    ('SQLBrand', 4, 'ProduceArea', '产地', 120, 1, 0),
    ('SQLBrand', 5, 'ProducerName', '生产商', 160, 1, 0),
    ('SQLBrand', 6, 'Telephone', '电话', 110, 1, 0),
    ('SQLBrand', 7, 'Memo', '备注', 200, 1, 0),
    ('SQLStore', 1, 'StoreNo', '仓库编号', 100, 0, 1),
    ('SQLStore', 2, 'StoreCode', '仓库编码', 100, 1, 0),
    ('SQLStore', 3, 'StoreName', '仓库名称', 160, 1, 0),
    ('SQLStore', 4, 'Place', '地址', 200, 1, 0),
    ('SQLStore', 5, 'Memo', '备注', 200, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmBrandInfo', 'BrandCode', '品牌编码', 1, 1, 1),
    ('frmBrandInfo', 'BrandName', '品牌名称', 1, 1, 2),
    ('frmBrandInfo', 'ProduceArea', '产地', 1, 1, 3),
    ('frmStoreInfo', 'StoreCode', '仓库编码', 1, 1, 1),
    ('frmStoreInfo', 'StoreName', '仓库名称', 1, 1, 2)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
