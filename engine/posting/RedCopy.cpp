/*
 * Builds a reversal inside the database: each stored row is turned into JSON, overlaid with the
 * changed values and expanded back into the same table's row type. Columns not overlaid are
 * therefore copied as they are, including those added to a table later. The header is written
 * first, then the lines if the kind has a line table.
 */
#include "RedCopy.h"

#include "Language.h"
#include "SqlUtil.h"
#include "posting/DocumentStore.h"
#include "posting/PostingLocks.h"

namespace {

QString T(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

void WriteRedCopy(const QSqlDatabase& db, const Session& session, const DocumentKind& kind, const QString& orderNo,
                  const QString& redNo, const QDate& date)
{
    const auto [headerColumns, lineColumns] = DocumentColumnNames(db, kind.headerTable, kind.lineTable);
    // The keys must be lower case to match the names to_jsonb gives the columns; on a shared key
    // the overlay wins. The placeholders bind by position, so a new one here needs its value at
    // the same place in the list below.
    QStringList pairs{QStringLiteral("'orderno', cast(? as text)"), QStringLiteral("'redflag', 1"),
                      QStringLiteral("'hasred', 0"), QStringLiteral("'checkflag', 1"),
                      QStringLiteral("'redman', cast(? as text)"), QStringLiteral("'reddate', cast(? as timestamp)"),
                      QStringLiteral("'memo', cast(? as text)")};
    for (const QString& c : kind.redNegatedHeader) {
        const QString col = c.toLower();
        // A listed column the table lacks is skipped, since naming it would make the insert fail.
        if (headerColumns.contains(col))
            pairs << QStringLiteral("'%1', -h.%2").arg(col, QuoteIdent(col));
    }
    const QString memo = T("冲红单据[") + orderNo + QLatin1Char(']');
    ExecQuery(db,
              QStringLiteral("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(h) || jsonb_build_object(%2))).* "
                             "from %1 h where h.OrderNo = ?")
                  .arg(HeaderIdent(kind), pairs.join(QStringLiteral(", "))),
              {redNo, session.operatorName, date.startOfDay(), memo, orderNo});
    if (kind.lineTable.isEmpty())
        return;
    QStringList linePairs{QStringLiteral("'orderno', cast(? as text)")};
    for (const QString& c : kind.redNegatedLines) {
        const QString col = c.toLower();
        if (lineColumns.contains(col))
            linePairs << QStringLiteral("'%1', -d.%2").arg(col, QuoteIdent(col));
    }
    // Cleared columns come after the negated ones because jsonb keeps the last of two equal keys:
    // a column in both lists ends at 0.
    for (const QString& c : kind.redClearedLines) {
        const QString col = c.toLower();
        if (lineColumns.contains(col))
            linePairs << QStringLiteral("'%1', 0").arg(col);
    }
    // Lines without a goods stay out of the copy, but only where the table has such a column to
    // test.
    const QString goodsOnly = lineColumns.contains(QStringLiteral("goodsno")) ? QStringLiteral(" and d.GoodsNo is not null")
                                                                               : QString();
    ExecQuery(db,
              QStringLiteral("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(d) || jsonb_build_object(%2))).* "
                             "from %1 d where d.OrderNo = ?%3")
                  .arg(LineIdent(kind), linePairs.join(QStringLiteral(", ")), goodsOnly),
              {redNo, orderNo});
}
