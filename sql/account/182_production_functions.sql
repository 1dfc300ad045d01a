-- Bills of materials expanded over all levels, downwards (P_ExpandBom, and Expand for
-- the printout) and upwards (P_ReverseBom), and the open sales-order lines that plans
-- are made from (P_AutoCreatePlan). A goods already on the path of a branch is listed
-- but not expanded again, so a cyclic bill (A made of B, B made of A) ends.

-- Every component of Top's bill (null: of every goods that has one), level 1
-- for the first level. TotalQuantity multiplies the quantities along the path; Path
-- is the goods numbers from the top, '/'-separated, and orders the rows depth first.
create or replace function P_ExpandBom(Top varchar)
returns table (TopGoodsNo varchar, Path text, Level integer, ParentGoodsNo varchar, GoodsNo varchar,
               Quantity numeric, TotalQuantity numeric, Unit varchar)
language sql stable as $$
    with recursive tree (TopGoodsNo, Path, Level, ParentGoodsNo, GoodsNo, Quantity, TotalQuantity, Seen) as (
        select c.GoodsNo::varchar, (c.GoodsNo || '/' || c.CGoodsNo)::text, 1, c.GoodsNo::varchar, c.CGoodsNo::varchar,
               coalesce(c.Quantity, 0)::numeric, coalesce(c.Quantity, 0)::numeric,
               array[c.GoodsNo::varchar, c.CGoodsNo::varchar]
          from JBGoodsCombine c
         where $1 is null or c.GoodsNo = $1
        union all
        select t.TopGoodsNo, t.Path || '/' || c.CGoodsNo, t.Level + 1, t.GoodsNo, c.CGoodsNo::varchar,
               coalesce(c.Quantity, 0)::numeric, t.TotalQuantity * coalesce(c.Quantity, 0),
               t.Seen || c.CGoodsNo::varchar
          from tree t
          join JBGoodsCombine c on c.GoodsNo = t.GoodsNo
         where not (t.GoodsNo = any(t.Seen[1:array_length(t.Seen, 1) - 1]))
    )
    select t.TopGoodsNo, t.Path, t.Level, t.ParentGoodsNo, t.GoodsNo, t.Quantity, t.TotalQuantity, g.BaseUnit
      from tree t
      left join JBGoods g on g.GoodsNo = t.GoodsNo
     order by t.TopGoodsNo, t.Path
$$
GO
-- Every goods Bottom goes into, upwards over all levels (null: of every
-- component), with the quantity of the component per unit of that goods.
create or replace function P_ReverseBom(Bottom varchar)
returns table (BottomGoodsNo varchar, Path text, Level integer, ChildGoodsNo varchar, GoodsNo varchar,
               Quantity numeric, TotalQuantity numeric, Unit varchar)
language sql stable as $$
    with recursive tree (BottomGoodsNo, Path, Level, ChildGoodsNo, GoodsNo, Quantity, TotalQuantity, Seen) as (
        select c.CGoodsNo::varchar, (c.CGoodsNo || '/' || c.GoodsNo)::text, 1, c.CGoodsNo::varchar, c.GoodsNo::varchar,
               coalesce(c.Quantity, 0)::numeric, coalesce(c.Quantity, 0)::numeric,
               array[c.CGoodsNo::varchar, c.GoodsNo::varchar]
          from JBGoodsCombine c
         where $1 is null or c.CGoodsNo = $1
        union all
        select t.BottomGoodsNo, t.Path || '/' || c.GoodsNo, t.Level + 1, t.GoodsNo, c.GoodsNo::varchar,
               coalesce(c.Quantity, 0)::numeric, t.TotalQuantity * coalesce(c.Quantity, 0),
               t.Seen || c.GoodsNo::varchar
          from tree t
          join JBGoodsCombine c on c.CGoodsNo = t.GoodsNo
         where not (t.GoodsNo = any(t.Seen[1:array_length(t.Seen, 1) - 1]))
    )
    select t.BottomGoodsNo, t.Path, t.Level, t.ChildGoodsNo, t.GoodsNo, t.Quantity, t.TotalQuantity, g.BaseUnit
      from tree t
      left join JBGoods g on g.GoodsNo = t.GoodsNo
     order by t.BottomGoodsNo, t.Path
$$
GO
-- The printout of the bill-of-materials list: the expansion of the goods whose code
-- and name contain the texts given (empty: all), with the names of both ends.
create or replace function Expand(Code varchar, Name varchar)
returns table (TopGoodsNo varchar, TopGoodsCode varchar, TopGoodsName varchar, Path text, Level integer,
               ParentGoodsNo varchar, GoodsNo varchar, GoodsCode varchar, GoodsName varchar, Model varchar,
               Quantity numeric, TotalQuantity numeric, Unit varchar)
language sql stable as $$
    select b.TopGoodsNo, t.GoodsCode, t.GoodsName, b.Path, b.Level, b.ParentGoodsNo, b.GoodsNo, c.GoodsCode,
           c.GoodsName, c.Model, b.Quantity, b.TotalQuantity, b.Unit
      from P_ExpandBom(null) b
      join JBGoods t on t.GoodsNo = b.TopGoodsNo
      join JBGoods c on c.GoodsNo = b.GoodsNo
     where t.GoodsCode ilike '%' || coalesce($1, '') || '%'
       and t.GoodsName ilike '%' || coalesce($2, '') || '%'
     order by t.GoodsCode, b.Path
$$
GO
-- The sales-order lines not planned yet (PlanFlag 0) of audited, not reversed, not
-- stopped, not finished orders delivered between the two dates, by delivery date.
create or replace function P_AutoCreatePlan(BeginDate timestamp, EndDate timestamp, OrderFilter varchar,
                                            CodeFilter varchar)
returns table (OrderDate timestamp, DeliveryDate timestamp, OrderNo varchar, SerialNo integer, GoodsNo varchar,
               GoodsCode varchar, GoodsName varchar, Model varchar, BaseUnit varchar, Quantity numeric)
language sql stable as $$
    select h.OrderDate, h.DeliveryDate, h.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model,
           g.BaseUnit, d.Quantity
      from XSOrder h
      join XSOrderDetail d on d.OrderNo = h.OrderNo
      join JBGoods g on g.GoodsNo = d.GoodsNo
     where coalesce(h.CheckFlag, 0) = 1 and coalesce(h.RedFlag, 0) = 0 and coalesce(h.HasRed, 0) = 0
       and coalesce(h.StopFlag, 0) = 0 and coalesce(h.FinishFlag, 0) = 0 and coalesce(d.PlanFlag, 0) = 0
       and coalesce(h.DeliveryDate, h.OrderDate) >= coalesce($1, '-infinity'::timestamp)
       and coalesce(h.DeliveryDate, h.OrderDate) <= coalesce($2, 'infinity'::timestamp)
       and (coalesce($3, '') = '' or h.OrderNo ilike '%' || $3 || '%')
       and (coalesce($4, '') = '' or g.GoodsCode ilike '%' || $4 || '%')
     order by h.DeliveryDate, h.OrderNo, d.SerialNo
$$
GO
