-- Detail queries read by the lines' own key. Their rows were ordered by LineKey, a text
-- made from the number and serial, so every page sorted every line of the period; they
-- now carry the line table's OrderNo and SerialNo, whose primary key index gives a page
-- by a range scan from the row before it. The number comes from the line table (the
-- same as its document's, the join being on it) so that the pair is that index's.
update XTSqlData d set DataSql = replace(d.DataSql, r.was, r.becomes) from (values
    ('SQLQryCKJHCheckDetail', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryCKXSCheckDetail', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryCKCloseDetail', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryCKOtherInOutDetail', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryJHOrderFinish', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SqyQryJHReOrderFinish', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryXSOrderFinish', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryXSReOrderFinish', 'h.OrderNo || ''/'' || b.SerialNo As LineKey, h.OrderNo, h.OrderDate,',
     'h.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, h.OrderDate,'),
    ('SQLQryJHOrderDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, a.OrderDate, b.SerialNo,'),
    ('SQLQryJHReturnOrderDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, a.OrderDate, b.SerialNo,'),
    ('SQLQryXSOrderDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, a.OrderDate, b.SerialNo,'),
    ('SQLQryXSReOrderDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate, b.SerialNo,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, a.OrderDate, b.SerialNo,'),
    ('SQLQryJHExpenseDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, a.OrderDate,'),
    ('SQLQryXSExpenseDetail', 'a.OrderNo || ''/'' || b.SerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.SerialNo As LineKey, b.OrderNo, b.SerialNo, a.OrderDate,'),
    ('SQLQryCKMoveDetail', 'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, b.LineOrderNo As OrderNo, b.LineSerialNo As SerialNo, a.OrderDate,'),
    ('SQLQryCKCombineDetail', 'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, b.LineOrderNo As OrderNo, b.LineSerialNo As SerialNo, a.OrderDate,'),
    ('SQLQryCKDepartdetail', 'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, b.LineOrderNo As OrderNo, b.LineSerialNo As SerialNo, a.OrderDate,'),
    ('SQLQryJHPayDetail', 'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, b.LineOrderNo As OrderNo, b.LineSerialNo As SerialNo, a.OrderDate,'),
    ('SQLQryXSReceiveDetail', 'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, a.OrderNo, a.OrderDate,',
     'a.OrderNo || ''/'' || b.LineSerialNo As LineKey, b.LineOrderNo As OrderNo, b.LineSerialNo As SerialNo, a.OrderDate,')
) as r(DataNo, was, becomes) where d.DataNo = r.DataNo and strpos(d.DataSql, r.was) > 0
GO
-- The period every detail and summary opens with is a range of its document's date:
-- the document tables that had no index on it get one, so a month among years of
-- documents is found without reading them all.
create index if not exists CKJHCheck_OrderDate on CKJHCheck (OrderDate)
GO
create index if not exists JHReOrder_OrderDate on JHReOrder (OrderDate)
GO
create index if not exists XSReOrder_OrderDate on XSReOrder (OrderDate)
GO
create index if not exists JHExpense_OrderDate on JHExpense (OrderDate)
GO
create index if not exists XSExpense_OrderDate on XSExpense (OrderDate)
GO
create index if not exists JHPay_OrderDate on JHPay (OrderDate)
GO
create index if not exists XSReceive_OrderDate on XSReceive (OrderDate)
GO
