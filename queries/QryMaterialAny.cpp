/*
 * Describes one query window as plain data and registers it; no query runs here, since the
 * descriptor only names the SQL by its key, with the filters, footer fields and sort order.
 */
#include "QryMaterialAny.h"

#include "DescriptorKit.h"

namespace {
using descriptorkit::filter;
} // namespace

QueryDescriptor QryMaterialAnyDescriptor()
{
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmQryMaterialAny");
    d.caption = QStringLiteral("物料需求分析");
    d.moduleSql = QStringLiteral("SQLQryMaterialAny");
    d.dateField = QStringLiteral("OrderDate");
    d.defaultPeriod = QueryPeriod::ThisMonth;
    d.viewType = 0;
    d.footerFields = {QStringLiteral("GoodsCode"), QStringLiteral("MaterialQty"), QStringLiteral("StQty"),
                      QStringLiteral("DiffQty")};
    // The two date filters name the same field, OrderDate; only their numbers 31 and 32 tell the
    // begin from the end.
    d.filters = {filter("开始日期", "OrderDate", 31, 0, "dtBeginDate"), filter("结束日期", "OrderDate", 32, 0, "dtEndDate"),
                 filter("单据编号", "OrderNo", 23, 0, "suiEdtOrderNo")};
    d.keyField = QStringLiteral("RowKey");
    // Rows sort by order first, then by LowLevel, and GoodsCode settles ties within one level.
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("OrderNo")}, PagedQueryModel::SortField{QStringLiteral("LowLevel")},
                      PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    return d;
}

void InstallMaterialAnalysisWindow()
{
    RegisterQueryWindow(QryMaterialAnyDescriptor());
}
