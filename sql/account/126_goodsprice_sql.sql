-- The goods price grid and the cost recomputation.
-- The cost recomputation values every stock row at its goods' cost: the stock rows
-- carry the cost and the value it gives (columns the cost adjustment writes as well).
alter table CKCurrStore add column if not exists CostPrice numeric(18,6)
GO
alter table CKCurrStore add column if not exists Amount numeric(18,2)
GO
-- The price grid: one row per goods, written back to JBGoods by its key GoodsNo. The
-- number, code, name and units only identify the row (ReadFlag 1); the prices are typed
-- into. The cost price is not offered: it belongs to the postings and the cost routines.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SqlSetGoodsPrice', '设置商品价格', '基本资料',
     'Select GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, SmallUnit, BigUnit, BRefPrice, SRefPrice, MemberPrice, '
     'MaxBPrice, MinSPrice, BPriceLevel1, BPriceLevel2, BPriceLevel3, BPriceLevel4, SPriceLevel1, SPriceLevel2, '
     'SPriceLevel3, SPriceLevel4, SUBRefPrice, SUSRefPrice, SUMemberPrice, BUBRefPrice, BUSRefPrice, BMemberPrice '
     'From JBGoods Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, d.ReadOnly, 0, d.KeyFlag, d.Caption, d.Width,
       d.Visible
  from (values
    ('SqlSetGoodsPrice', 1, 'GoodsNo', '商品内码', 80, 0, 1, 1),
    ('SqlSetGoodsPrice', 2, 'GoodsCode', '商品编号', 100, 1, 1, 0),
    ('SqlSetGoodsPrice', 3, 'GoodsName', '商品名称', 160, 1, 1, 0),
    ('SqlSetGoodsPrice', 4, 'Model', '型号规格', 90, 1, 1, 0),
    ('SqlSetGoodsPrice', 5, 'BaseUnit', '基本单位', 70, 1, 1, 0),
    ('SqlSetGoodsPrice', 6, 'SmallUnit', '小件单位', 70, 0, 1, 0),
    ('SqlSetGoodsPrice', 7, 'BigUnit', '大件单位', 70, 0, 1, 0),
    ('SqlSetGoodsPrice', 8, 'BRefPrice', '参考进价', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 9, 'SRefPrice', '参考销价', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 10, 'MemberPrice', '会员价', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 11, 'MaxBPrice', '最高进价', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 12, 'MinSPrice', '最低销价', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 13, 'BPriceLevel1', '进价级别1', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 14, 'BPriceLevel2', '进价级别2', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 15, 'BPriceLevel3', '进价级别3', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 16, 'BPriceLevel4', '进价级别4', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 17, 'SPriceLevel1', '销价级别1', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 18, 'SPriceLevel2', '销价级别2', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 19, 'SPriceLevel3', '销价级别3', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 20, 'SPriceLevel4', '销价级别4', 80, 1, 0, 0),
    ('SqlSetGoodsPrice', 21, 'SUBRefPrice', '小件参考进价', 90, 1, 0, 0),
    ('SqlSetGoodsPrice', 22, 'SUSRefPrice', '小件参考销价', 90, 1, 0, 0),
    ('SqlSetGoodsPrice', 23, 'SUMemberPrice', '小件会员价', 90, 1, 0, 0),
    ('SqlSetGoodsPrice', 24, 'BUBRefPrice', '大件参考进价', 90, 1, 0, 0),
    ('SqlSetGoodsPrice', 25, 'BUSRefPrice', '大件参考销价', 90, 1, 0, 0),
    ('SqlSetGoodsPrice', 26, 'BMemberPrice', '大件会员价', 90, 1, 0, 0)
  ) as d(DataNo, SerialNo, SqFieldName, Caption, Width, Visible, ReadOnly, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo and f.SqFieldName = d.SqFieldName)
GO
-- Fields of the advanced query.
insert into XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag, SerialNo)
select c.ModuleNo, c.FieldsName, c.CFieldName, c.DataType, c.TypeValue, 0, c.SerialNo
  from (values
    ('frmSetGoodsPrice', 'GoodsCode', '商品编号', 1, 1, 1),
    ('frmSetGoodsPrice', 'GoodsName', '商品名称', 1, 1, 2),
    ('frmSetGoodsPrice', 'Model', '型号规格', 1, 1, 3)
  ) as c(ModuleNo, FieldsName, CFieldName, DataType, TypeValue, SerialNo)
 where not exists (select 1 from XTFCondition x where x.ModuleNo = c.ModuleNo and x.FieldsName = c.FieldsName)
GO
