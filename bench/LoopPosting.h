#pragma once
// The stock posting as it stood before its lines were grouped, for scale: a benchmark
// puts it in P_PostStockLines' place (the grouped function kept as
// P_PostStockLinesGrouped) and runs the program once more. Each line goes through
// P_PostStockLinesEach; a goods received's last buying price is written by an update
// of its own, as it was then.
namespace bench {

inline constexpr const char* kLoopPostingSql =
    "alter function P_PostStockLines(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, "
    "boolean, boolean, timestamp) rename to P_PostStockLinesGrouped;"
    "create function P_PostStockLines(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, "
    "boolean default false, boolean default false, timestamp default null, "
    "out FailedLine integer, out FailedQty numeric) language sql as "
    "'update JBGoods g set LastBuyDate = $10, LastBuyPrice = l.p "
    " from (select distinct on (u.g) u.g, u.p from unnest($1, $4) with ordinality as u(g, p, n) "
    "       order by u.g, u.n desc) l where $9 and g.GoodsNo = l.g;"
    " select * from P_PostStockLinesEach($1, $2, $3, $4, $5, $6, $7)'";

} // namespace bench
