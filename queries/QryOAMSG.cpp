/*
 * Describes the message query window as data and hands it to the window registration; the SQL
 * itself is only named by key.
 */
#include "QryOAMSG.h"

#include "DescriptorKit.h"

namespace {
using descriptorkit::filter;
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
    // Both date filters work on SendTime, the field that also serves as dateField, and are told
    // apart by 31 and 32.
    d.filters = {filter("发送开始日期", "SendTime", 31, 0, "dtBeginDate"), filter("发送结束日期", "SendTime", 32, 0, "dtEndDate"),
                 filter("发送人名称", "SendName", 21, 0, "edtSendName"),
                 filter("接受人名称", "ReceiveName", 21, 0, "edtReceiveName")};
    d.keyField = QStringLiteral("OAID");
    // Descending, so the latest message stands first.
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("SendTime"), Qt::DescendingOrder}};
    return d;
}

void InstallOAQueryWindow()
{
    RegisterQueryWindow(QryOAMSGDescriptor());
}
