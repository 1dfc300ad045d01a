/*
 * Describes and registers the charts that count customers per entry of a lookup table. One
 * descriptor is written out for the levels, and customerChart builds those for source, kind,
 * industry and status. InstallChartQueryWindows registers them all with the same window class, so
 * the descriptor alone decides which statement, columns and caption a chart shows.
 */
#include "QryClientLevel.h"

#include <QFrame>
#include <QToolButton>

// Kept apart from customerChart because two settings differ: the rows are sorted by LevelCode
// instead of by the shown name, and LevelName is listed as a translated column.
QueryDescriptor QryClientLevelDescriptor()
{
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmQryClientLevel");
    d.caption = QStringLiteral("客户等级分析统计");
    d.moduleSql = QStringLiteral("SQLQryClientLevel");
    d.viewType = 0;
    d.footerFields = {QStringLiteral("LevelName"), QStringLiteral("Qty")};
    d.hiddenButtons = {QStringLiteral("suitbAdd"), QStringLiteral("bbtCC"), QStringLiteral("bbtBB"),
                       QStringLiteral("bbtAA")};
    d.translatedColumns = {QStringLiteral("LevelName")};
    d.keyField = QStringLiteral("ClientLevelNo");
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("LevelCode")}};
    d.readAll = true;
    d.strXvalue = QStringLiteral("LevelName");
    d.strYvalue = QStringLiteral("Qty");
    d.strRlblValueField = QStringLiteral("LevelName");
    return d;
}

TfrmQryClientLevel::TfrmQryClientLevel(const QueryDescriptor& descriptor, QWidget* parent,
                                       std::unique_ptr<TQueryHook> hook, const WindowHandOver& handOver)
    : TfrmRootQryChart(descriptor, parent, std::move(hook), handOver)
{
}

void TfrmQryClientLevel::IniForm()
{
    // The base version runs first, so nothing it does to the panels can come after they are
    // hidden.
    TfrmRootQryChart::IniForm();
    // Nothing to narrow and nothing to explain: the panels stay out of the way.
    for (QWidget* w : {pnlSimpleQuery, static_cast<QWidget*>(pnlQueryExplain)})
        if (w)
            w->setVisible(false);
}

namespace {

// A customer chart over one lookup table: one row per entry with its number of customers.
QueryDescriptor customerChart(const char* className, const char* caption, const char* moduleSql, const char* key,
                              const char* name)
{
    QueryDescriptor d;
    d.className = QLatin1String(className);
    // The captions are Chinese text held as UTF-8 bytes, so reading them as Latin-1 like the plain
    // ASCII names would garble them.
    d.caption = QString::fromUtf8(caption);
    d.moduleSql = QLatin1String(moduleSql);
    d.viewType = 0;
    d.footerFields = {QLatin1String(name), QStringLiteral("Qty")};
    d.hiddenButtons = {QStringLiteral("suitbAdd"), QStringLiteral("bbtCC"), QStringLiteral("bbtBB"),
                       QStringLiteral("bbtAA")};
    d.keyField = QLatin1String(key);
    // With no code column among the arguments, the entries are sorted by their name, which also
    // serves as footer column, x value and label.
    d.defaultOrder = {PagedQueryModel::SortField{QLatin1String(name)}};
    d.readAll = true;
    d.strXvalue = QLatin1String(name);
    d.strYvalue = QStringLiteral("Qty");
    d.strRlblValueField = QLatin1String(name);
    return d;
}

} // namespace

QList<QueryDescriptor> CustomerChartDescriptors()
{
    return {customerChart("TfrmQryClientSource", "客户来源分析", "SqlQryClientSource", "KHSoureceNo", "KHSoureceName"),
            customerChart("TfrmQryClientKind", "客户类型分析", "SQLQryClientKind", "ClientKindNo", "ClientKindName"),
            customerChart("TfrmQryClientIndustry", "客户行业分析", "SQLQryClientIndustry", "IndustryNo", "IndustryName"),
            customerChart("TfrmQryClientStatus", "客户状态分析", "SQLQryClientStatus", "KHStatusNo", "KHStatusName")};
}

void InstallChartQueryWindows()
{
    RegisterChartQueryWindow<TfrmQryClientLevel>(QryClientLevelDescriptor());
    for (const QueryDescriptor& d : CustomerChartDescriptors())
        RegisterChartQueryWindow<TfrmQryClientLevel>(d);
}
