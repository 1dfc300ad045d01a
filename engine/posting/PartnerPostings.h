#pragma once
// The steps that purchasing and sales share, written once and told apart by the
// side (SettlementSide, as for payments and receipts): what differs between the
// supplier's side and the customer's (tables, links, balance, the direction of the
// goods and of the money, texts) is one row of a side table in PartnerPostings.cpp.
//
// - OrderSettlementSteps: purchase order and return, sales order and return. The
//   settlement choice (SettleTypeFlag) "清货" generates an audited goods document,
//   "预付"/"预收" an audited money document for PreAmount, "货款结清" both, the money
//   settling the goods document.
// - GoodsDocumentSteps: goods received and goods delivered (InOutTypeNo 1, 2): stock,
//   then either the partner's balance or, with "结款", an audited money document
//   settling the document; then the progress of the orders its lines name.
// - ExpenseSteps: purchase and sales expenses.
//
// Un-audit takes back what the audit generated, each posting reversed once; it is
// refused, naming the document, while one was reversed, un-audited or settled in its
// own window. A reversal skips a part whose document was taken back already.
#include "posting/PostingService.h"
#include "posting/SettlementPostings.h"

PostingSteps OrderSettlementSteps(SettlementSide side, bool isReturn);
PostingSteps GoodsDocumentSteps(SettlementSide side);
// Purchase and sales expenses (ExpenseType "对方垫付" / "我方垫付"; "自营费用" moves
// nothing): the partner's balance or, with "结款", an audited money document.
PostingSteps ExpenseSteps(SettlementSide side);
