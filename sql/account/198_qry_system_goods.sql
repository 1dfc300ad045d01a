-- The goods lists of the stock and goods queries leave out the system goods "LayBy" that
-- every account set holds for the counter's lay-by orders: it is no goods a clerk trades.
-- Each replacement finds its text only once, so the script runs again without change.
update XTSqlData d set DataSql = replace(d.DataSql, n.Was, n.Becomes) from (values
    ('SQLQryCKTotal', 'Cross Join JBGoods g Left Join',
     'Cross Join (Select * From JBGoods Where GoodsName <> ''LayBy'') g Left Join'),
    ('SQLQryCKCurrStore', 'From CKCurrStore c Join JBGoods g On',
     'From CKCurrStore c Join (Select * From JBGoods Where GoodsName <> ''LayBy'') g On'),
    ('SQLQryCKXSMonthTotal', 'Join JBGoods g On g.GoodsNo = m.GoodsNo',
     'Join (Select * From JBGoods Where GoodsName <> ''LayBy'') g On g.GoodsNo = m.GoodsNo'),
    ('SQLQryNewGoodsTotal', 'From JBGoods g Left Join V_QryStockMoves m',
     'From (Select * From JBGoods Where GoodsName <> ''LayBy'') g Left Join V_QryStockMoves m'),
    ('SQLQryXSZSTotal', 'Join JBGoods g On g.GoodsNo = x.GoodsNo',
     'Join (Select * From JBGoods Where GoodsName <> ''LayBy'') g On g.GoodsNo = x.GoodsNo')
) as n(DataNo, Was, Becomes)
 where d.DataNo = n.DataNo and strpos(d.DataSql, n.Was) > 0
GO
