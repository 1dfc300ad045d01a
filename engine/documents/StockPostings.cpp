/*
 * Supplies the same PlainPosting() steps for each stock document asked about here. The refusal
 * text and the type list come back empty, the two component functions leave their data set
 * untouched, and the assembly cost price is a default Decimal.
 */
#include "StockPostings.h"

PostingSteps OpeningStockSteps() { return PlainPosting(); }
PostingSteps TransferSteps() { return PlainPosting(); }
PostingSteps OtherInOutSteps() { return PlainPosting(); }
PostingSteps AssemblySteps() { return PlainPosting(); }
PostingSteps DismantlingSteps() { return PlainPosting(); }
PostingSteps LossSteps() { return PlainPosting(); }
PostingSteps StockSteps(const DocumentKind&) { return PlainPosting(); }

QString StockDocumentRefusal(const DocumentKind&, const DataSet&, const DataSet&) { return {}; }

QVector<InOutType> InOutTypes(const QSqlDatabase&, int) { return {}; }

void FillComponents(const QSqlDatabase&, const QString&, const QString&, const Decimal&, DataSet&) {}
void ScaleComponents(DataSet&, const Decimal&, const Decimal&) {}
Decimal AssemblyCostPrice(const DataSet&, const Decimal&) { return {}; }
