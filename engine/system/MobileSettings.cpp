#include "MobileSettings.h"

#include "Rights.h"
#include "SqlUtil.h"

std::optional<MobileSettings> MobileSettingsService::load(const QSqlDatabase& db)
{
    const QVariantList row = RowQuery(db, QStringLiteral("select AddGoodsCount, RptLines, Chart3D, ChartQuantityTotal, "
                                                         "ChartBar, ChartMonth from MB_SysSet where Id = 1"));
    if (row.isEmpty())
        return std::nullopt;
    MobileSettings s;
    s.addGoodsCount = row.at(0).toInt();
    s.rptLines = row.at(1).toInt();
    s.chart2D = row.at(2).toString() == QLatin1String("1");
    s.quantityTotal = row.at(3).toString() == QLatin1String("1");
    s.bar = row.at(4).toString() == QLatin1String("1");
    s.monthly = row.at(5).toString() == QLatin1String("1");
    return s;
}

void MobileSettingsService::save(const Session& session, const MobileSettings& s)
{
    // The window has no row in the module catalogue, so every operator may; the set's
    // version is asked all the same.
    RequireCurrentSet(session);
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    TransactionGuard tx(session.db);
    // The key admits one row only: a second workstation saving at once updates it.
    ExecStatement(session.db,
                  QStringLiteral("insert into MB_SysSet (Id, AddGoodsCount, RptLines, Chart3D, ChartQuantityTotal, "
                                 "ChartBar, ChartMonth) values (1, ?, ?, ?, ?, ?, ?) on conflict (Id) do update set "
                                 "AddGoodsCount = excluded.AddGoodsCount, RptLines = excluded.RptLines, "
                                 "Chart3D = excluded.Chart3D, ChartQuantityTotal = excluded.ChartQuantityTotal, "
                                 "ChartBar = excluded.ChartBar, ChartMonth = excluded.ChartMonth"),
                  {s.addGoodsCount, s.rptLines, flag(s.chart2D), flag(s.quantityTotal), flag(s.bar), flag(s.monthly)});
    tx.commit();
}
