#include "QryOAMSG.h"

namespace {

QueryFilter filter(const char* caption, const char* field, int op, const char* name)
{
    QueryFilter f;
    f.caption = QString::fromUtf8(caption);
    f.field = QLatin1String(field);
    f.op = op;
    f.name = QLatin1String(name);
    return f;
}

} // namespace

QueryDescriptor QryOAMSGDescriptor()
{
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmQryOAMSG");
    d.caption = QStringLiteral("OA信息查询");
    d.moduleSql = QStringLiteral("SQLQryOAMSG");
    d.dateField = QStringLiteral("SendTime");
    d.defaultPeriod = QueryPeriod::ThisMonth;
    d.viewType = 0;
    d.filters = {filter("发送开始日期", "SendTime", 31, "dtBeginDate"), filter("发送结束日期", "SendTime", 32, "dtEndDate"),
                 filter("发送人名称", "SendName", 21, "edtSendName"),
                 filter("接受人名称", "ReceiveName", 21, "edtReceiveName")};
    d.keyField = QStringLiteral("OAID");
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("SendTime"), Qt::DescendingOrder}};
    return d;
}

void InstallOAQueryWindow()
{
    RegisterQueryWindow(QryOAMSGDescriptor());
}
