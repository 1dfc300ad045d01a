-- The line grids of the purchase and sales documents, their expenses, payments and
-- receipts: an account set whose column rows were written with every column read-only
-- gets the columns a clerk types back (ReadFlag 0). The goods (code or name), unit,
-- quantity, prices, discount, tax and amounts of a goods line, the item and amount of
-- an expense line, what is paid and adjusted on a payment or receipt line, and the
-- remark; the rest stays shown only.
update XTSqlField set ReadFlag = 0
 where coalesce(ReadFlag, 0) <> 0
   and ((DataNo in ('SQLJHOrderDetail', 'SQLJHReORderDetail', 'SQLCKJHCheckeDetail')
         and SqFieldName in ('GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'OrigPrice', 'Discount', 'DisCount', 'Price',
                             'BuyAmount', 'TaxRate', 'TaxAmount', 'Amount', 'Memo'))
     or (DataNo in ('SQLXSOderDetail', 'SQLXSReOrderDetail', 'SQLCKXSCheckeDetail')
         and SqFieldName in ('GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'OrigPrice', 'DisCount', 'Price',
                             'SaleAmount', 'TaxRate', 'TaxAmount', 'Amount', 'Memo'))
     or (DataNo in ('SQLJHExpenseDetail', 'SQLXSExpenseDetail') and SqFieldName in ('ExpenseName', 'Amount', 'Memo'))
     or (DataNo in ('SQLJHPayDetail', 'SQLXSPayDetail') and SqFieldName in ('NowCollated', 'Adjust', 'Memo')))
GO
