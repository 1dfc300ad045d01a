/*
 * Builds SQL over a document's header or line table to answer whether it may be offered, posted
 * against or un-audited; the refusals go out through TellPosting, and nothing here writes.
 */
#include "DocumentRules.h"

#include "DocumentKind.h"
#include "PostingHelpers.h"
#include "SqlUtil.h"

#include <QVariantList>

QString OfferedDocumentsCondition(const DocumentKind& kind, OfferedDocuments which)
{
    QString flags = QStringLiteral("coalesce(o.StopFlag, 0) = 0");
    // A null flag counts as 0, so rows never stamped stay on offer.
    if (which != OfferedDocuments::NotStopped)
        flags += QStringLiteral(" and coalesce(o.RedFlag, 0) <> 1 and coalesce(o.HasRed, 0) <> 1");
    if (which == OfferedDocuments::StillOpen)
        flags += QStringLiteral(" and coalesce(o.FinishFlag, 0) = 0");
    // OrderNo stands unqualified outside the subquery, so the picker's query must expose exactly
    // one column of that name.
    return QStringLiteral("OrderNo in (select o.OrderNo from %1 o where %2)").arg(DocumentTableIdent(kind.headerTable), flags);
}

void RefuseClosedSource(const QSqlDatabase& db, const QString& sourceTable, const QString& sourceNo,
                        const char* finishedText, const char* stoppedText)
{
    const QVariantList row = RowQuery(
        db, QStringLiteral("select coalesce(FinishFlag, 0), coalesce(StopFlag, 0) from %1 where OrderNo = ?").arg(DocumentTableIdent(sourceTable)),
        {sourceNo});
    if (row.isEmpty())
        return;
    // Finished is tested before stopped, so its text comes first when both flags are 1.
    if (row.at(0).toInt() == 1)
        TellPosting(PostingT(finishedText));
    if (row.at(1).toInt() == 1)
        TellPosting(PostingT(stoppedText));
}

void RefuseUnAuditOnceMoved(const QSqlDatabase& db, const QString& table, const QString& column, const QString& orderNo,
                            const char* text)
{
    // Counts rows, not quantities: progress of 0, null and 5 on three lines gives 1, and a
    // negative value counts too.
    const int moved = ScalarQuery(db,
                                  QStringLiteral("select count(*) from %1 where OrderNo = ? and coalesce(%2, 0) <> 0")
                                      .arg(DocumentTableIdent(table), column),
                                  {orderNo})
                          .toInt();
    if (moved > 0)
        TellPosting(PostingT(text));
}
