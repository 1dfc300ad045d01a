#include "QryClientLevel.h"

#include <QFrame>
#include <QToolButton>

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
    TfrmRootQryChart::IniForm();
    // Nothing to narrow and nothing to explain: the panels stay out of the way.
    for (QWidget* w : {pnlSimpleQuery, static_cast<QWidget*>(pnlQueryExplain)})
        if (w)
            w->setVisible(false);
}

void InstallChartQueryWindows()
{
    RegisterChartQueryWindow<TfrmQryClientLevel>(QryClientLevelDescriptor());
}
