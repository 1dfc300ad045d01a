#include "StockLocks.h"

#include "SqlUtil.h"

#include <QStringList>

QString TextArrayLiteral(const QStringList& values)
{
    // Written into one buffer, each value escaped only where it must be: arrays of ten
    // thousand goods are common, and a copy of each value searched twice for what to
    // escape took milliseconds of the demand-integration step.
    qsizetype size = 2 + 3 * values.size();
    for (const QString& v : values)
        size += v.size();
    QString out;
    out.reserve(size);
    out += QLatin1Char('{');
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('"');
        const QString& v = values.at(i);
        qsizetype from = 0;
        for (qsizetype j = 0; j < v.size(); ++j) {
            const QChar c = v.at(j);
            if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
                out += QStringView(v).mid(from, j - from);
                out += QLatin1Char('\\');
                from = j;
            }
        }
        out += QStringView(v).mid(from);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('}');
    return out;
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
