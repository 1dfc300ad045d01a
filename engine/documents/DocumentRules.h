#pragma once
// The questions a document window asks before it offers a document: which documents
// of a kind a picker may offer. The windows take the condition from here instead of
// writing their own, so that what counts as "open" is said once.
#include <QString>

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
