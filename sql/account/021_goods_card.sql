-- The goods card writes a new goods' extra barcodes before the goods row itself,
-- inside one transaction: the reference is checked at commit.
alter table JBGoodsBarCode alter constraint jbgoodsbarcode_goodsno_fkey deferrable initially deferred
GO
