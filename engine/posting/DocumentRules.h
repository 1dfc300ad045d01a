#pragma once
// The questions asked of a document before it is offered or posted: which documents
// of a kind a picker may offer, whether a goods document's source order is still
// open, whether later documents moved goods against an order. The windows and the
// posting steps take them from here instead of writing their own, so that what counts
// as "open" or "moved" is said once.
#include <QString>

class QSqlDatabase;
struct DocumentKind;

// What a picker offers of a kind's documents.
enum class OfferedDocuments {
    NotStopped,     // the query command: every document that is not stopped
    TakenBack,      // a return's source: not stopped, neither reversed nor a red copy
    StillOpen,      // goods received or delivered: as TakenBack, and not yet finished
};

// A condition on the picker's rows ("OrderNo in (…)"), on the kind's header table,
// without values to bind.
QString OfferedDocumentsCondition(const DocumentKind& kind, OfferedDocuments which);

// A goods document's audit against its source order (the order's header table): the
// side's text is told while the source is finished, else while it is stopped. Read
// under the source's lock, so a second document waits and then sees it finished. A
// source that no longer exists passes.
void RefuseClosedSource(const QSqlDatabase& db, const QString& sourceTable, const QString& sourceNo,
                        const char* finishedText, const char* stoppedText);

// Un-audit of an order that later documents recorded progress on (goods received,
// delivered or issued: the column is not zero on one of the order's rows of the table,
// header or lines) is refused with the kind's text ("该单已入库，不能反审核！").
void RefuseUnAuditOnceMoved(const QSqlDatabase& db, const QString& table, const QString& column, const QString& orderNo,
                            const char* text);
