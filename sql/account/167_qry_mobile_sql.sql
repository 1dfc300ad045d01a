-- The mobile client's goods-received and goods-delivered summaries run the ordinary
-- summaries' templates; their advanced query offers the same fields.
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select m.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, c.DemandFlag, c.SerialNo
  from (values ('frmMBQryJHTotal', 'frmQryCKJHCheckTotal'), ('frmQryMBSaleTotal', 'frmQryCKXSCheckTotal')) as m(ModuleNo, Source)
  join XTFCondition c on c.ModuleNo = m.Source
 where not exists (select 1 from XTFCondition x where x.ModuleNo = m.ModuleNo and x.FieldsName = c.FieldsName)
GO
