// Appending rows to a data set built in code, as a routine fills document lines:
// append, eight values set, post, for 10^4, 10^5 and 10^6 rows. The time per row is
// flat when an append costs the same whatever the size; the table row sets the time
// per row at the largest size against the smallest.
//
// Run: scripts/bench.sh --dataset  or  build/bin/bench_dataset [rows ...] (no server needed)
#include "BenchStats.h"
#include "DataSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <memory>

namespace {

double BenchDsAppendMs(int rows)
{
    DataSet lines;
    lines.addField(QStringLiteral("SerialNo"), FieldKind::Integer);
    lines.addField(QStringLiteral("GoodsNo"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("GoodsName"), FieldKind::Text, 60);
    lines.addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 4);
    lines.addField(QStringLiteral("Price"), FieldKind::Decimal, 18, 6);
    lines.addField(QStringLiteral("Amount"), FieldKind::Decimal, 18, 2);
    lines.addField(QStringLiteral("BillDate"), FieldKind::Date);
    lines.addField(QStringLiteral("Memo"), FieldKind::Text, 100);
    lines.createDataSet();
    const QString goods = QStringLiteral("G0000001"), name = QStringLiteral("商品名称"), memo = QStringLiteral("memo");
    const Decimal qty = Decimal::fromString(QStringLiteral("2.5")), price = Decimal::fromString(QStringLiteral("12.25"));
    const QDate day(2026, 12, 14);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= rows; ++i) {
        lines.append();
        lines.setValue(0, i);
        lines.setValue(1, goods);
        lines.setValue(2, name);
        lines.setValue(3, qty.toVariant());
        lines.setValue(4, price.toVariant());
        lines.setValue(5, (qty * price).toVariant());
        lines.setValue(6, day);
        lines.setValue(7, memo);
        lines.post();
    }
    const double ms = bench::Ms(t);
    if (lines.recordCount() != rows)
        std::abort();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000, 1000000};
    QList<std::function<double()>> sides;
    for (int n : sizes)
        sides << [n] { return BenchDsAppendMs(n); };
    const QList<double> ms = bench::InterleavedMedians(5, sides, false);
    QTextStream out(stdout);
    out << "DataSet appends (append, 8 values, post), median of 5 runs, sizes interleaved\n";
    for (int i = 0; i < sizes.size(); ++i)
        out << "  " << QString::number(sizes.at(i)).rightJustified(8) << " rows "
            << QString::number(ms.at(i), 'f', 1).rightJustified(10) << " ms "
            << QString::number(ms.at(i) * 1000 / sizes.at(i), 'f', 2).rightJustified(8) << " µs/row\n";
    out.flush();
    const double first = ms.first() * 1000 / sizes.first(), last = ms.last() * 1000 / sizes.last();
    bench::TableRow(QStringLiteral("`DataSet` appends, time per row at %1 rows").arg(sizes.last()), last,
                    QStringLiteral("at %1 rows").arg(sizes.first()), first, QStringLiteral("µs"));
    return 0;
}
