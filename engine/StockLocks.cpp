#include "StockLocks.h"

#include "SqlUtil.h"

#include <QStringList>

QString TextArrayLiteral(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (QString v : values) {
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

SqlStatement LockStockRowsStatement(const QList<StockKey>& lines)
{
    if (lines.isEmpty())
        return {};
    QStringList goods;
    QStringList stores;
    for (const StockKey& k : lines) {
        goods << k.first;
        stores << k.second;
    }
    return {QStringLiteral("select P_LockStockRows(cast(? as varchar[]), cast(? as varchar[]))"),
            {TextArrayLiteral(goods), TextArrayLiteral(stores)}};
}

int LockStockRows(const QSqlDatabase& db, const QList<StockKey>& lines)
{
    const SqlStatement s = LockStockRowsStatement(lines);
    return s.sql.isEmpty() ? 0 : ScalarQuery(db, s.sql, s.values).toInt();
}
