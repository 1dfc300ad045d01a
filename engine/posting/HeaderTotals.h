#pragma once
// The totals a document's header takes from its lines, as its kind describes them
// (DocumentKind::headerTotals, countsLines, productCost): the save works them out
// for every caller before it writes the header, so no header can post an amount its
// lines do not make; the windows show their running totals through the same functions.
#include "Decimal.h"
#include "posting/DocumentKind.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class DataSet;

// The scale of a header (true) or line column; -1 where it is not known (the value
// is then taken as it is).
using ColumnScaleOf = std::function<int(bool header, const QString& column)>;

struct HeaderTotalValue {
    QString column;   // as the kind names it
    QVariant value;
};

// Every total of the kind from the lines, in the kind's order: the sums (each line's
// value at its column's scale, the sum at the header column's), RecordCount, and
// CKPrice where ProductCostOf gives one. A sum whose line column the lines lack is
// left out, a column the kind keeps at 0 is 0; nothing when the kind's totalsFromLines
// says the lines make none.
QVector<HeaderTotalValue> DocumentHeaderTotals(const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                                               const ColumnScaleOf& scaleOf = {});

// The same totals written into the current header row where it has the column (the
// window's header while it is typed).
void ApplyDocumentHeaderTotals(const DocumentKind& kind, DataSet& header, const DataSet& lines,
                               const ColumnScaleOf& scaleOf = {});

// Whether a line counts in the totals: it has its goods (where the lines carry
// GoodsNo) and every column of the kind's countedLineColumns filled.
bool LineCountsInTotals(const DocumentKind& kind, const DataSet& lines, int recNo);

// The cost of the goods an assembly, dismantling or production receipt makes: the
// cost value (CKAmount) of the lines that count and that value ÷ the header's
// Quantity. None when the quantity is 0 or absent, or the lines carry no cost value.
struct ProductCost {
    Decimal amount;
    Decimal price;
};
std::optional<ProductCost> ProductCostOf(const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                                         const ColumnScaleOf& scaleOf = {});
// The cost price of a cost value over a quantity: 6 places, trailing zeros dropped; 0
// for a quantity of 0.
Decimal ProductCostPrice(const Decimal& amount, const Decimal& quantity);
