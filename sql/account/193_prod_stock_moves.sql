-- The stock-movement view with the production documents beside the others: material
-- issued and returned and the finished goods received (160_qry_analysis_views.sql made
-- it without them). Its columns stay as they were, so every query over it keeps working.
-- V_QryStockMoves: a row per goods line of every audited stock-moving document, with
-- the quantity that came in or went out of its store, its cost, the kind of movement
-- (Type) and the document's type name (OrderType), which picks the window the row opens.
-- MoveClass: 'JH' received less returned, 'XS' delivered less taken back, 'OT' the rest.
create or replace view V_QryStockMoves as
select m.OrderType, m.OrderNo, m.SerialNo, m.OrderDate, m.Type, m.MoveClass, m.GoodsNo, m.StoreNo, m.PartnerNo,
       m.DepartmentNo, m.EmployeeNo,
       case when m.Direction = 1 then m.Quantity else 0 end as InQuantity,
       case when m.Direction = -1 then m.Quantity else 0 end as OutQuantity,
       case when m.Direction = 1 then m.CKAmount else 0 end as InAmount,
       case when m.Direction = -1 then m.CKAmount else 0 end as OutAmount
  from (
    select '期初库存商品录入单'::varchar(30) as OrderType, h.OrderNo, b.SerialNo, h.OrderDate, '期初录入'::varchar(30) as Type,
           'OT'::varchar(2) as MoveClass, b.GoodsNo, coalesce(b.StoreNo, h.StoreNo) as StoreNo, null::varchar(20) as PartnerNo,
           h.DepartmentNo, h.EmployeeNo, 1 as Direction, coalesce(b.Quantity, 0) as Quantity, coalesce(b.CKAmount, 0) as CKAmount
      from CKInitStore h join CKInitStoreDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select case when h.InOutTypeNo = 2 then '采购退货出库单' else '采购收货入库单' end, h.OrderNo, b.SerialNo, h.OrderDate,
           case when h.InOutTypeNo = 2 then '进货退货' else '进货收货' end, 'JH', b.GoodsNo, coalesce(b.StoreNo, h.StoreNo),
           h.SupplierNo, h.DepartmentNo, h.EmployeeNo, case when h.InOutTypeNo = 2 then -1 else 1 end,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, b.BuyAmount, 0)
      from CKJHCheck h join CKJHCheckDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select case when h.InOutTypeNo = 2 then '销售退货入库单' else '销售发货出库单' end, h.OrderNo, b.SerialNo, h.OrderDate,
           case when h.InOutTypeNo = 2 then '销售退货' else '销售出货' end, 'XS', b.GoodsNo, coalesce(b.StoreNo, h.StoreNo),
           h.ClientNo, h.DepartmentNo, h.EmployeeNo, case when h.InOutTypeNo = 2 then 1 else -1 end,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKXSCheck h join CKXSCheckDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '调拨单', h.OrderNo, b.SerialNo, h.OrderDate, '调拨出库', 'OT', b.GoodsNo, h.OutStoreNo, null, null, null, -1,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKMove h join CKMoveDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '调拨单', h.OrderNo, b.SerialNo, h.OrderDate, '调拨入库', 'OT', b.GoodsNo, h.InStoreNo, null, null, null, 1,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKMove h join CKMoveDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '其他收发货单', h.OrderNo, b.SerialNo, h.OrderDate, case when h.InOutFlag = 1 then '其他出库' else '其他入库' end,
           'OT', b.GoodsNo, h.StoreNo, null, null, null, case when h.InOutFlag = 1 then -1 else 1 end,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKOtherInOut h join CKOtherInOutDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '组装单', h.OrderNo, 0, h.OrderDate, '组装入库', 'OT', h.GoodsNo, h.StoreNo, null, null, null, 1,
           coalesce(h.Quantity, 0), coalesce(h.CKAmount, 0)
      from CKCombine h where coalesce(h.CheckFlag, 0) = 1 and h.GoodsNo is not null
    union all
    select '组装单', h.OrderNo, b.SerialNo, h.OrderDate, '组装出库', 'OT', b.GoodsNo, h.StoreNo, null, null, null, -1,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKCombine h join CKCombineDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '拆卸单', h.OrderNo, 0, h.OrderDate, '拆分出库', 'OT', h.GoodsNo, h.StoreNo, null, null, null, -1,
           coalesce(h.Quantity, 0), coalesce(h.CKAmount, 0)
      from CKDepart h where coalesce(h.CheckFlag, 0) = 1 and h.GoodsNo is not null
    union all
    select '拆卸单', h.OrderNo, b.SerialNo, h.OrderDate, '拆分入库', 'OT', b.GoodsNo, h.StoreNo, null, null, null, 1,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKDepart h join CKDepartDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '报损单', h.OrderNo, b.SerialNo, h.OrderDate, '报损出库', 'OT', b.GoodsNo, h.StoreNo, null, null, null, -1,
           coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from CKLose h join CKLoseDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    -- Stock-taking: the counted difference, a gain in and a loss out.
    select '盘点单（方法一）', h.OrderNo, b.SerialNo, h.OrderDate, case when b.Quantity < 0 then '盘亏出库' else '盘盈入库' end,
           'OT', b.GoodsNo, h.StoreNo, null, null, null, case when b.Quantity < 0 then -1 else 1 end,
           abs(coalesce(b.Quantity, 0)), abs(coalesce(b.CKAmount, 0))
      from CKCheck h join CKCheckDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1 and coalesce(b.Quantity, 0) <> 0
    union all
    select '盘点单（方法二）', h.OrderNo, b.SerialNo, h.OrderDate, case when b.Quantity < 0 then '盘亏出库' else '盘盈入库' end,
           'OT', b.GoodsNo, h.StoreNo, null, null, null, case when b.Quantity < 0 then -1 else 1 end,
           abs(coalesce(b.Quantity, 0)), abs(coalesce(b.CKAmount, 0))
      from CKWholeCheck h join CKWholeCheckDetail b on b.OrderNo = h.OrderNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(b.Quantity, 0) <> 0
    union all
    -- Production: material issued out of the store and returned into it, the finished
    -- goods of a receipt into its store (its lines are the materials consumed, which
    -- moved when they were issued).
    select '领料单', h.OrderNo, b.SerialNo, h.OrderDate, '领料出库', 'OT', b.GoodsNo, h.StoreNo, null, h.DepartmentNo,
           h.EmployeeNo, -1, coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from SCTakeMaterial h join SCTakeMaterialDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '退料单', h.OrderNo, b.SerialNo, h.OrderDate, '退料入库', 'OT', b.GoodsNo, h.StoreNo, null, h.DepartmentNo,
           h.EmployeeNo, 1, coalesce(b.Quantity, 0), coalesce(b.CKAmount, 0)
      from SCReturnMaterial h join SCReturnMaterialDetail b on b.OrderNo = h.OrderNo where coalesce(h.CheckFlag, 0) = 1
    union all
    select '生产验收入库单', h.OrderNo, 0, h.OrderDate, '生产入库', 'OT', h.GoodsNo, h.StoreNo, null, h.DepartmentNo,
           h.EmployeeNo, 1, coalesce(h.Quantity, 0), coalesce(h.CKAmount, 0)
      from SCInStoreOrder h where coalesce(h.CheckFlag, 0) = 1 and h.GoodsNo is not null
  ) m
GO
