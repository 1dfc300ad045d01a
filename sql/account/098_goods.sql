-- Module SQL of the goods list, the goods pickers and the goods card. Each template
-- holds one %s for a bare condition after its own WHERE.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLGoods', '商品资料', '基本资料',
     'Select a.*, t.GoodsTypeName, t.AutoCode, b.BrandName From JBGoods a '
     'Left Join JBGoodsType t On a.GoodsTypeNo = t.GoodsTypeNo '
     'Left Join JBBrand b On a.BrandNo = b.BrandNo Where %s', 1),
    ('SQLSelectGoods', '选择商品', '基本资料',
     'Select a.GoodsNo, a.GoodsCode, a.GoodsName, a.BarCode, a.Model, a.BaseUnit, a.SRefPrice, a.BRefPrice, '
     'a.CostPrice, a.StopFlag, a.CombineFlag, t.GoodsTypeName, t.AutoCode From JBGoods a '
     'Left Join JBGoodsType t On a.GoodsTypeNo = t.GoodsTypeNo Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLGoods', 1, 'GoodsNo', '商品内码', 100, 0, 1),
    ('SQLGoods', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLGoods', 3, 'GoodsName', '商品名称', 180, 1, 0),
    ('SQLGoods', 4, 'BarCode', '条码编号', 120, 1, 0),
    ('SQLGoods', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLGoods', 6, 'GoodsTypeName', '商品类别', 100, 1, 0),
    ('SQLGoods', 7, 'BrandName', '品牌名称', 100, 1, 0),
    ('SQLGoods', 8, 'BaseUnit', '基本单位', 70, 1, 0),
    ('SQLGoods', 9, 'BRefPrice', '参考进价', 80, 1, 0),
    ('SQLGoods', 10, 'SRefPrice', '参考销价', 80, 1, 0),
    ('SQLGoods', 11, 'CostPrice', '成本价', 80, 1, 0),
    ('SQLGoods', 12, 'ProduceArea', '产    地', 100, 1, 0),
    ('SQLGoods', 13, 'Memo', '备注', 160, 1, 0),
    ('SQLSelectGoods', 1, 'GoodsNo', '商品内码', 100, 0, 1),
    ('SQLSelectGoods', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLSelectGoods', 3, 'GoodsName', '商品名称', 180, 1, 0),
    ('SQLSelectGoods', 4, 'BarCode', '条码编号', 120, 1, 0),
    ('SQLSelectGoods', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLSelectGoods', 6, 'BaseUnit', '基本单位', 70, 1, 0),
    ('SQLSelectGoods', 7, 'SRefPrice', '参考销价', 80, 1, 0),
    ('SQLSelectGoods', 8, 'GoodsTypeName', '商品类别', 100, 1, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmGoodsInfo', 'GoodsCode', '商品编号', 1, 1, 1),
    ('frmGoodsInfo', 'GoodsName', '商品名称', 1, 1, 2),
    ('frmGoodsInfo', 'BarCode', '条码编号', 1, 1, 3),
    ('frmGoodsInfo', 'Model', '型号规格', 1, 1, 4)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
