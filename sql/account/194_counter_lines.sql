-- The counter sale's lines are numbered by the grid's own row numbers: the stored line
-- number beside them would show a second "序号" column.
update XTSqlField set VisibleFlag = 0, ClientVisibleFlag = 0
 where DataNo = 'SQLQTSaleOrderDetail' and SqFieldName = 'SerialNo' and (VisibleFlag <> 0 or ClientVisibleFlag <> 0)
GO
