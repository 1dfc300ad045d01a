/*
 * Builds the SQL condition that limits a picker to one kind's documents; each stricter choice adds
 * flag tests to the previous one, and a null flag counts as 0.
 */
#include "DocumentRules.h"

#include "DocumentKind.h"
#include "PostingHelpers.h"

QString OfferedDocumentsCondition(const DocumentKind& kind, OfferedDocuments which)
{
    QString flags = QStringLiteral("coalesce(o.StopFlag, 0) = 0");
    if (which != OfferedDocuments::NotStopped)
        flags += QStringLiteral(" and coalesce(o.RedFlag, 0) <> 1 and coalesce(o.HasRed, 0) <> 1");
    if (which == OfferedDocuments::StillOpen)
        flags += QStringLiteral(" and coalesce(o.FinishFlag, 0) = 0");
    return QStringLiteral("OrderNo in (select o.OrderNo from %1 o where %2)").arg(DocumentTableIdent(kind.headerTable), flags);
}
