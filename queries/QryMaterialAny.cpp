#include "QryMaterialAny.h"

namespace {

QueryFilter materialFilter(const char* caption, const char* field, int op, const char* name)
{
    QueryFilter f;
    f.caption = QString::fromUtf8(caption);
    f.field = QLatin1String(field);
    f.op = op;
    f.name = QLatin1String(name);
    return f;
}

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
    d.filters = {materialFilter("开始日期", "OrderDate", 31, "dtBeginDate"), materialFilter("结束日期", "OrderDate", 32, "dtEndDate"),
                 materialFilter("单据编号", "OrderNo", 23, "suiEdtOrderNo")};
    d.keyField = QStringLiteral("RowKey");
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("OrderNo")}, PagedQueryModel::SortField{QStringLiteral("LowLevel")},
                      PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    return d;
}

void InstallMaterialAnalysisWindow()
{
    RegisterQueryWindow(QryMaterialAnyDescriptor());
}
