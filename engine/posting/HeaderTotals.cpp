/*
 * Works out header totals from a document's lines and can write them into the header row.
 * DocumentHeaderTotals goes through the kind's list of sums, then the line count, then the
 * product's cost price, with LineCountsInTotals deciding for each of them which lines take part.
 * Values are rounded per line and again for the header, at scales the caller's callback supplies.
 * ApplyDocumentHeaderTotals runs the same calculation and touches only columns the header has.
 */
#include "HeaderTotals.h"

#include "DataSet.h"

namespace {

int ScaleOf(const ColumnScaleOf& scaleOf, bool header, const QString& column)
{
    return scaleOf ? scaleOf(header, column) : -1;
}

Decimal AtScale(const Decimal& d, int scale)
{
    return scale >= 0 ? d.round(scale) : d;
}

bool Filled(const DataSet& lines, int recNo, int field)
{
    return field >= 0 && !lines.valueAt(recNo, field).toString().trimmed().isEmpty();
}

// The sum of a line column over the lines that count, each line at the column's scale.
Decimal LineSum(const DocumentKind& kind, const DataSet& lines, int field, int lineScale)
{
    // Rounding before adding makes the sum equal to the line values as stored. At scale 2, three
    // lines of 0.004 give 0.00, where adding first would give 0.01.
    Decimal sum;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (LineCountsInTotals(kind, lines, r))
            sum += AtScale(Decimal::fromVariant(lines.valueAt(r, field)), lineScale);
    return sum;
}

} // namespace

bool LineCountsInTotals(const DocumentKind& kind, const DataSet& lines, int recNo)
{
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    if (goods >= 0 && !Filled(lines, recNo, goods))
        return false;
    // Unlike GoodsNo, which is checked only where the column exists, a counted column that the
    // lines lack makes every line fail, since Filled is false for a negative index.
    for (const QString& c : kind.countedLineColumns)
        if (!Filled(lines, recNo, lines.fieldIndex(c)))
            return false;
    return true;
}

Decimal ProductCostPrice(const Decimal& amount, const Decimal& quantity)
{
    if (quantity.isZero())
        return {};
    // For example 10 over 4 is 2.500000 at six places and comes back as 2.5.
    return amount.divide(quantity, 6).normalized();
}

std::optional<ProductCost> ProductCostOf(const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                                         const ColumnScaleOf& scaleOf)
{
    const QString amountColumn = QStringLiteral("CKAmount");
    const int amount = lines.isActive() ? lines.fieldIndex(amountColumn) : -1;
    if (amount < 0 || !header.isActive() || header.isEmpty() || !header.hasField(QStringLiteral("Quantity")))
        return std::nullopt;
    const Decimal quantity = Decimal::fromVariant(header.value(QStringLiteral("Quantity")));
    if (quantity.isZero())
        return std::nullopt;
    ProductCost cost;
    cost.amount = AtScale(LineSum(kind, lines, amount, ScaleOf(scaleOf, false, amountColumn)),
                          ScaleOf(scaleOf, true, amountColumn));
    // Divides the already rounded amount, so the price fits the CKAmount that is returned with it.
    cost.price = AtScale(ProductCostPrice(cost.amount, quantity), ScaleOf(scaleOf, true, QStringLiteral("CKPrice")));
    return cost;
}

QVector<HeaderTotalValue> DocumentHeaderTotals(const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                                               const ColumnScaleOf& scaleOf)
{
    QVector<HeaderTotalValue> totals;
    if (kind.totalsFromLines && !kind.totalsFromLines(header))
        return totals;
    const bool withLines = lines.isActive();
    for (const HeaderTotal& t : kind.headerTotals) {
        if (t.line.isEmpty()) {
            totals.push_back({t.header, Decimal().toVariant()});
            continue;
        }
        // Without active lines or the column the total is skipped, not set to zero, so the header
        // keeps its value.
        const int field = withLines ? lines.fieldIndex(t.line) : -1;
        if (field < 0)
            continue;
        const Decimal sum = LineSum(kind, lines, field, ScaleOf(scaleOf, false, t.line));
        totals.push_back({t.header, AtScale(sum, ScaleOf(scaleOf, true, t.header)).toVariant()});
    }
    if (kind.countsLines) {
        int count = 0;
        // Inactive lines still produce a RecordCount, of 0.
        for (int r = 0; withLines && r < lines.recordCount(); ++r)
            if (LineCountsInTotals(kind, lines, r))
                ++count;
        totals.push_back({QStringLiteral("RecordCount"), count});
    }
    if (kind.productCost)
        if (const std::optional<ProductCost> cost = ProductCostOf(kind, header, lines, scaleOf))
            totals.push_back({QStringLiteral("CKPrice"), cost->price.toVariant()});
    return totals;
}

void ApplyDocumentHeaderTotals(const DocumentKind& kind, DataSet& header, const DataSet& lines,
                               const ColumnScaleOf& scaleOf)
{
    if (!header.isActive() || header.isEmpty())
        return;
    const QVector<HeaderTotalValue> totals = DocumentHeaderTotals(kind, header, lines, scaleOf);
    if (totals.isEmpty())
        return;
    // Only a row in Browse needs edit(); one already being edited or inserted keeps its state.
    if (header.state() == DataSet::State::Browse)
        header.edit();
    for (const HeaderTotalValue& t : totals)
        if (header.hasField(t.column))
            header.setValue(t.column, t.value);
}
