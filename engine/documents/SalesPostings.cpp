#include "documents/SalesPostings.h"

#include "DataSet.h"

PostingSteps SaleOrderSteps() { return PlainPosting(); }
PostingSteps SaleReturnSteps() { return PlainPosting(); }
PostingSteps GoodsDeliveredSteps() { return PlainPosting(); }
PostingSteps SaleExpenseSteps() { return PlainPosting(); }
PostingSteps SalesSteps(const DocumentKind&) { return PlainPosting(); }

QString SaleOrderRefusal(int, const QString&, const QString&, const std::optional<Decimal>&, int) { return {}; }
QString BelowCostRefusal(const QSqlDatabase&, const DataSet&) { return {}; }
ClientCredit GetClientCredit(const QSqlDatabase&, const QString&) { return {}; }
void OpenDeliverableLines(const QSqlDatabase&, const QString&, bool, DataSet&, int) {}
void OpenSaleReturnableLines(const QSqlDatabase&, const QString&, DataSet&, int) {}
