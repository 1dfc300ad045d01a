-- The customer and goods lists show their rows ordered by code and then key, and read
-- their pages after the last row's code and key. Without an index on that order the
-- server joins and sorts every customer or goods for the first screen (some 300 ms at
-- 10^5 customers); with it the first page is read straight from the index. The indexes
-- on lower(code) stay: they keep codes unique and serve the searches.
create index if not exists JBClient_ListOrder on JBClient (ClientCode, ClientNo)
GO
create index if not exists JBGoods_ListOrder on JBGoods (GoodsCode, GoodsNo)
GO
