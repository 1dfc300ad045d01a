-- Module SQL the core's own windows read. Each template holds one %s for a bare
-- condition after its own WHERE.
insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values
    ('SQLFZAffiche', '公告信息', '基本资料',
     'Select AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent From FZAffiche Where %s', 1),
    ('SQLFZMemory', '个人备忘录', '基本资料',
     'Select FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent, '
     'Case When coalesce(ExcuteFlag, 0) = 1 Then ''已执行'' Else ''未执行'' End As ExcuteName From FZMemory Where %s', 1),
    ('SQLQryCKGoodsLack', '库存不足报警表', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.StoreName, '
     'c.Quantity As NowQuantity, g.MinStorage, g.MinStorage - c.Quantity As LackQuantity '
     'From CKCurrStore c Join JBGoods g On g.GoodsNo = c.GoodsNo Join JBStore s On s.StoreNo = c.StoreNo '
     'Where coalesce(g.MinStorage, 0) > 0 And c.Quantity < g.MinStorage And coalesce(g.StopFlag, 0) = 0) a Where %s', 1),
    ('SQLQryCKGoodsAlarm', '库存积压报警表', '报表',
     'Select * From (Select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.StoreName, '
     'c.Quantity As NowQuantity, g.MaxStorage, c.Quantity - g.MaxStorage As OverQuantity '
     'From CKCurrStore c Join JBGoods g On g.GoodsNo = c.GoodsNo Join JBStore s On s.StoreNo = c.StoreNo '
     'Where coalesce(g.MaxStorage, 0) > 0 And c.Quantity > g.MaxStorage And coalesce(g.StopFlag, 0) = 0) a Where %s', 1)
on conflict do nothing
GO
insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, FixFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
select d.DataNo, d.SerialNo, d.SqFieldName, d.Caption, d.Width, d.Visible, 1, 0, d.KeyFlag, d.Caption, d.Width, d.Visible
  from (values
    ('SQLFZAffiche', 1, 'AfficheNo', '编号', 100, 0, 1),
    ('SQLFZAffiche', 2, 'AfficheDate', '公告日期', 130, 1, 0),
    ('SQLFZAffiche', 3, 'AfficheMan', '公告人', 90, 1, 0),
    ('SQLFZAffiche', 4, 'AfficheSubject', '公告主题', 200, 1, 0),
    ('SQLFZAffiche', 5, 'AfficheContent', '公告内容', 300, 1, 0),
    ('SQLFZMemory', 1, 'FZMemoryNo', '编号', 100, 0, 1),
    ('SQLFZMemory', 2, 'UserNo', 'UserNo', 80, 0, 0),
    ('SQLFZMemory', 3, 'MemoryDate', '备忘时间', 130, 1, 0),
    ('SQLFZMemory', 4, 'ExcutDate', '执行时间', 130, 1, 0),
    ('SQLFZMemory', 5, 'ExcuteFlag', 'ExcuteFlag', 60, 0, 0),
    ('SQLFZMemory', 6, 'ExcuteName', '已执行', 70, 1, 0),
    ('SQLFZMemory', 7, 'MemoryContent', '备忘内容', 300, 1, 0),
    ('SQLQryCKGoodsLack', 1, 'GoodsNo', 'GoodsNo', 80, 0, 1),
    ('SQLQryCKGoodsLack', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKGoodsLack', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryCKGoodsLack', 4, 'Model', '型号规格', 100, 1, 0),
    ('SQLQryCKGoodsLack', 5, 'BaseUnit', '基本单位', 70, 1, 0),
    ('SQLQryCKGoodsLack', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKGoodsLack', 7, 'NowQuantity', '当前库存', 90, 1, 0),
    ('SQLQryCKGoodsLack', 8, 'MinStorage', '最低库存', 90, 1, 0),
    ('SQLQryCKGoodsLack', 9, 'LackQuantity', '短缺数量', 90, 1, 0),
    ('SQLQryCKGoodsAlarm', 1, 'GoodsNo', 'GoodsNo', 80, 0, 1),
    ('SQLQryCKGoodsAlarm', 2, 'GoodsCode', '商品编号', 100, 1, 0),
    ('SQLQryCKGoodsAlarm', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLQryCKGoodsAlarm', 4, 'Model', '型号规格', 100, 1, 0),
    ('SQLQryCKGoodsAlarm', 5, 'BaseUnit', '基本单位', 70, 1, 0),
    ('SQLQryCKGoodsAlarm', 6, 'StoreName', '仓库名称', 100, 1, 0),
    ('SQLQryCKGoodsAlarm', 7, 'NowQuantity', '当前库存', 90, 1, 0),
    ('SQLQryCKGoodsAlarm', 8, 'MaxStorage', '最高库存', 90, 1, 0),
    ('SQLQryCKGoodsAlarm', 9, 'OverQuantity', '积压数量', 90, 1, 0)
  ) as d (DataNo, SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag)
 where not exists (select 1 from XTSqlField f where f.DataNo = d.DataNo)
GO
