#pragma once
// The audit, red-reversal and un-audit steps of the finance documents, for the
// frames of PostingService:
//
//     const DocumentKind& kind = *FindDocumentKind("frmCWBank");
//     PostingService(session).audit(kind, no, FinanceSteps(kind));
//
// Other expense: the header's settlement account loses the document's Amount. Other
// income: it gains it. Transfer: per line, the out-account loses and the in-account
// gains the line's Amount. The red copy posts its negated amounts with the audit's
// direction, so the money goes back; un-audit posts the other way. Nothing checks a
// balance: an account may go below zero.
#include "posting/PostingService.h"

#include <QString>
#include <optional>

class DataSet;

// The finance document a kind is (FinanceDocument, DocumentKind.h); nullopt for every
// other kind.
std::optional<FinanceDocument> FinanceDocumentOf(const DocumentKind& kind);

// The steps of a finance kind; none for any other.
PostingSteps FinanceSteps(const DocumentKind& kind);

// A transfer line counts (is saved, summed and posted) only when both its account
// keys are set.
bool TransferLineCounts(const QVariant& outAccount, const QVariant& inAccount);
// The row of the first counted transfer line whose two accounts are one; -1 when none.
int SameAccountTransferLine(const DataSet& lines);
// "转出帐户与转入帐户不能相同" in the operator's language.
QString SameAccountTransferText();
