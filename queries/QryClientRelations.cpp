/*
 * Describes and registers the customer-relation lists, which share one filter panel and differ in
 * statement, footer, key and sort column. Two of the lists are summaries whose drill binds a
 * number from the chosen row into the condition of a detail list. The drill finds its detail by
 * class name, so a renamed detail must be renamed in the drill as well.
 */
#include "QryClientRelations.h"

#include "DescriptorKit.h"

namespace {

using descriptorkit::filter;
using descriptorkit::member;

// The simple panel of every member: code contains the text, name through the customer picker.
QList<QueryFilter> clientRelationFilters()
{
    return {filter("客户编号", "ClientCode", 23, 0, "suiEdtclientCode"),
            filter("客户名称", "ClientName", 21, 2, "suiEdtClient")};
}

// Key and sort column are passed separately because they can differ: the interviews are keyed on
// InteviewNo but open in the order of InterviewDate.
QueryDescriptor clientRelationMember(const char* className, const char* caption, const char* moduleSql, int viewType,
                                     const QStringList& footer, const char* keyField, const char* orderField)
{
    QueryDescriptor d = member(className, caption, moduleSql, viewType, footer, keyField);
    d.filters = clientRelationFilters();
    d.defaultOrder = {PagedQueryModel::SortField{QLatin1String(orderField)}};
    return d;
}

// A summary row opens the detail on the piece with the row's value, and puts the row's
// customer into the detail's edits.
QueryDrill clientRelationDrill(const char* target, const char* piece, const char* column)
{
    // The piece has one '?' and rowColumns names one column to fill it, so the two must stay in
    // step. A row with SaleChanceNo 12 opens the detail on SaleChanceNo = 12.
    QueryDrill drill;
    drill.target = QLatin1String(target);
    drill.piece = QLatin1String(piece);
    drill.rowColumns = {QLatin1String(column)};
    drill.rowEdits = {{QStringLiteral("ClientCode"), QStringLiteral("ClientCode")},
                      {QStringLiteral("ClientName"), QStringLiteral("ClientName")}};
    return drill;
}

} // namespace

QList<QueryDescriptor> ClientRelationQueryDescriptors()
{
    QList<QueryDescriptor> out;
    QueryDescriptor d = clientRelationMember("TfrmQryClientChanceTotal", "客户销售机会分析汇总", "SqlQryClientChanceTotal", 1,
                                             {QStringLiteral("ClientCode"), QStringLiteral("DiffAmount"),
                                              QStringLiteral("PreAmount")},
                                             "SaleChanceNo", "SaleChanceNo");
    d.drill = clientRelationDrill("TfrmQryClientChanceDetail", "SaleChanceNo = ?", "SaleChanceNo");
    out << d;
    // Sorting on SaleChanceNo keeps the goods lines of one chance together, while DetailNo tells
    // the lines apart.
    out << clientRelationMember("TfrmQryClientChanceDetail", "客户销售机会分析明细", "SqlQryClientChanceDetail", 0,
                                {QStringLiteral("ClientCode"), QStringLiteral("WeAmount"), QStringLiteral("ClientAMount"),
                                 QStringLiteral("DiffAmount")},
                                "DetailNo", "SaleChanceNo");
    out << clientRelationMember("TfrmQryClientInterview", "客户回访信息分析", "SqlQryClientInterview", 0,
                                {QStringLiteral("ClientCode")}, "InteviewNo", "InterviewDate");
    // The assignment replaces the whole descriptor, so the drill set for the chances does not
    // carry over.
    d = clientRelationMember("TfrmQryClientLinkTotal", "客户跟踪汇总分析", "SqlQryClientLinkTotal", 1,
                             {QStringLiteral("ClientCode"), QStringLiteral("LinkCount")}, "ClientNo", "ClientCode");
    d.drill = clientRelationDrill("TfrmQryClientLinkDetail", "ClientNo = ?", "ClientNo");
    out << d;
    out << clientRelationMember("TfrmQryClientLinkDetail", "客户跟踪分析明细", "SqlQryClientLinkDetail", 0,
                                {QStringLiteral("ClientCode")}, "ContactNo", "ContactDate");
    return out;
}

void InstallClientRelationQueryWindows()
{
    for (const QueryDescriptor& d : ClientRelationQueryDescriptors())
        RegisterQueryWindow(d);
}
