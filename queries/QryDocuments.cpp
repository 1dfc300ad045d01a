#include "QryDocuments.h"

namespace {

const QString kOrderDate = QStringLiteral("OrderDate");

QueryFilter docFilter(const char* caption, const char* field, int op, int helpContext = 0, const char* name = nullptr)
{
    QueryFilter f;
    f.caption = QString::fromUtf8(caption);
    f.field = QString::fromUtf8(field);
    f.op = op;
    f.helpContext = helpContext;
    if (name)
        f.name = QLatin1String(name);
    return f;
}

QList<QueryFilter> docPeriod()
{
    return {docFilter("开始日期", "OrderDate", 31, 0, "dtBeginDate"), docFilter("结束日期", "OrderDate", 32, 0, "dtEndDate")};
}

QStringList docFields(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QLatin1String(n);
    return out;
}

// A member over documents of a period: this month on OrderDate when it opens.
QueryDescriptor monthMember(const char* className, const char* caption, const char* moduleSql, int viewType,
                            const QStringList& footer, const char* keyField)
{
    QueryDescriptor d;
    d.className = QLatin1String(className);
    d.caption = QString::fromUtf8(caption);
    d.moduleSql = QLatin1String(moduleSql);
    d.dateField = kOrderDate;
    d.defaultPeriod = QueryPeriod::ThisMonth;
    d.viewType = viewType;
    d.footerFields = footer;
    d.keyField = QLatin1String(keyField);
    return d;
}

// Summary to detail: the detail gets the summary's condition and the row's values bound
// into the piece.
QueryDrill toDetail(const char* target, const char* piece, const QStringList& rowColumns, const QStringList& copied)
{
    return {QLatin1String(target), {}, QLatin1String(piece), rowColumns, copied};
}

QueryDrill toBill(const char* target)
{
    return {QLatin1String(target), {}, {}, {QStringLiteral("OrderNo")}, {}};
}

void registerAll(const QList<QueryDescriptor>& members)
{
    for (const QueryDescriptor& d : members)
        RegisterQueryWindow(d);
}

} // namespace

const QStringList& OverviewDocumentTypes()
{
    // The kinds a clerk can pick, in the order of the box; the cost adjustment last.
    static const QStringList types = {
        QStringLiteral("进货订单"), QStringLiteral("进货退回单"), QStringLiteral("销售订单"), QStringLiteral("销售退回单"),
        QStringLiteral("采购收货入库单"), QStringLiteral("采购退货出库单"), QStringLiteral("销售发货出库单"),
        QStringLiteral("销售退货入库单"), QStringLiteral("采购费用单"), QStringLiteral("采购付款单"),
        QStringLiteral("销售费用单"), QStringLiteral("销售收款单"), QStringLiteral("期初库存商品录入单"),
        QStringLiteral("调拨单"), QStringLiteral("其他收发货单"), QStringLiteral("组装单"), QStringLiteral("拆卸单"),
        QStringLiteral("报损单"), QStringLiteral("盘点单（方法一）"), QStringLiteral("盘点单（方法二）"),
        QStringLiteral("盘点数录入单（方法二）"), QStringLiteral("其他费用单"), QStringLiteral("其他收入单"),
        QStringLiteral("银行存取款单"), QStringLiteral("主生产计划单"), QStringLiteral("生产单"), QStringLiteral("领料单"),
        QStringLiteral("退料单"), QStringLiteral("生产验收入库单"), QStringLiteral("成本调价单"),
    };
    return types;
}

// ---------------------------------------------------------------- overview and alarms

QList<QueryDescriptor> DocumentOverviewDescriptors()
{
    QList<QueryDescriptor> out;
    {
        QueryDescriptor d = monthMember("TfrmQryAllOrderMsg", "单据信息汇总表", "SQLQryAllOrderMsg", 2, {}, "RowKey");
        QueryFilter type = docFilter("单据类型", "OrderType", 21, 0, "cmbOrderType");
        type.kind = QueryFilter::Combo;
        type.keyItems = OverviewDocumentTypes();
        type.items = OverviewDocumentTypes();
        d.filters = docPeriod() << type;
        // The row's type name picks the document window.
        d.drill = {{}, QStringLiteral("OrderType"), {}, {QStringLiteral("OrderNo")}, {}};
        d.translatedColumns = docFields({"OrderTypeName", "ChkStatus"});
        d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("OrderDate")}};
        out << d;
    }
    {
        QueryDescriptor d;
        d.className = QStringLiteral("TfrmQryCKGoodsLack");
        d.caption = QStringLiteral("库存不足报警表");
        d.moduleSql = QStringLiteral("SQLQryCKGoodsLack");
        d.footerFields = docFields({"GoodsCode", "NowQuantity", "LackQuantity"});
        d.filters = {docFilter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode"),
                     docFilter("仓库名称", "StoreName", 21, 3, "suiEdtStore"),
                     docFilter("商品名称", "GoodsName", 23, 7, "suiEdtGoodsName")};
        out << d;
    }
    {
        QueryDescriptor d;
        d.className = QStringLiteral("TfrmQryCKOverTotal");
        d.caption = QStringLiteral("库存积压报警表");
        d.moduleSql = QStringLiteral("SQLQryCKGoodsAlarm");
        d.footerFields = docFields({"GoodsCode", "NowQuantity", "OverQuantity"});
        d.filters = {docFilter("商品名称", "GoodsName", 23, 7, "suiEdtGoodsName"),
                     docFilter("商品编号", "GoodsCode", 23, 0, "suiEdtGoodsCode"),
                     docFilter("仓库名称", "StoreName", 21, 3, "suiEdtStore")};
        out << d;
    }
    return out;
}

void InstallDocumentOverviewWindows()
{
    registerAll(DocumentOverviewDescriptors());
}
