#pragma once
// The postings of the two settlement documents, the supplier payment (JHPay) and the
// receipt from customers (XSReceive): one set of steps for both, told apart by the
// side. Each kind (PayType, PayKind) moves the partner's balance, its advance and the
// settlement account; Payable and AdvanceAgainstPayable also write off the documents
// their lines name (TableType, SettledTable: goods received / delivered, expenses).
//
// The written-off documents are locked by number before the settlement's own header,
// so two settlements of the same documents take turns and the second sees what the
// first wrote off: an audit that would take a document beyond what it asks (in
// absolute value) is refused naming it.
#include "Decimal.h"
#include "posting/PostingService.h"
#include "posting/SettlementKinds.h"

#include <QString>
#include <QVector>

enum class SettlementSide { Supplier, Customer };

PostingSteps SettlementSteps(SettlementSide side);
// The receipt's steps (frmXSPay).
PostingSteps CustomerReceiptSteps();

// Kinds that write off documents: the amount against the lines' sum, both at the stored scale (two
// decimals); empty when they agree or the kind has no lines. Worded for the side
// ("付款金额…" / "收款金额…").
QString SettlementTotalRefusal(SettlementSide side, int payType, const Decimal& amount,
                               const QVector<Decimal>& lineAmounts);
// A line naming a document of neither type, worded for the side; empty for a goods
// document or an expense.
QString SettlementLineTypeRefusal(SettlementSide side, int tableType, const QString& payOrderNo);
