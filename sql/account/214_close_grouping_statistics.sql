-- The daily close groups the open counter lines by kind, goods, price, discount, cost
-- price and memo within a business day, store and guide. Without statistics on those
-- columns together, the planner multiplies each column's distinct values and counts a
-- group for nearly every line: it sorts a day's lines to group them, where a few
-- thousand groups hash in a fraction of the time. The statistics name the close's own
-- expressions, so that the planner matches them.
create statistics if not exists QTSaleOrderDetail_CloseGroups (ndistinct)
    on (coalesce(Quantity, 0) < 0), GoodsNo, Price, Discount, CKPrice, (coalesce(Memo, ''))
    from QTSaleOrderDetail
GO
create statistics if not exists QTSaleORder_CloseGroups (ndistinct)
    on (cast(OrderDate as date)), StoreNo, EmployeeNo
    from QTSaleORder
GO
