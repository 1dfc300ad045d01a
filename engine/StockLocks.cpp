#include "StockLocks.h"

#include "SqlUtil.h"

#include <QStringList>

void AppendArrayText(QString& out, QStringView text)
{
    out += QLatin1Char('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out += text.mid(from, i - from);
            out += QLatin1Char('\\');
            from = i;
        }
    }
    out += text.mid(from);
    out += QLatin1Char('"');
}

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
        AppendArrayText(out, values.at(i));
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
