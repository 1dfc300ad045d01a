#pragma once
// What the query-window benchmarks share: a window's first screen timed beside the bare
// paged model on the statement, values and key the window ran, the two taking turns,
// medians and one table row per window (BenchStats.h).
#include "BenchStats.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "RootReport.h"
#include "WindowBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <memory>

namespace bench {

// The order a window's paged list shows its rows in (its order field, then the key),
// read from the statement as the list runs it, so that the bare model beside it reads
// the same first page: a floor ordered by the key alone would skip the window's sort.
inline QList<PagedQueryModel::SortField> ListOrder(const PagedQueryModel& list)
{
    QList<PagedQueryModel::SortField> order;
    const QString ordered = list.orderedStatement();
    const qsizetype at = ordered.lastIndexOf(QStringLiteral(" order by "));
    if (at < 0)
        return order;
    for (const QString& part : ordered.mid(at + 10).split(QLatin1Char(','))) {
        const QString field = part.section(QLatin1Char('"'), 1, 1);
        if (!field.isEmpty())
            order << PagedQueryModel::SortField{field, part.contains(QStringLiteral("\" desc")) ? Qt::DescendingOrder
                                                                                              : Qt::AscendingOrder};
    }
    return order;
}

// Opens the window, shows and reads its first screen; hands back what it ran, and in
// what order.
inline double QueryWindowMs(const QString& className, QString& statement, QVariantList& values,
                            QList<PagedQueryModel::SortField>* order = nullptr)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(className, nullptr));
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    ReadFirstScreen(w->dbgReport->model());
    w->dbgReport->viewport()->grab();
    const double ms = Ms(t);
    statement = w->statement();
    values = w->statementValues();
    if (order && w->dtsReport)
        *order = ListOrder(*w->dtsReport);
    w->close();
    return ms;
}

// The bare paged model in a plain view on the same statement (and, given, the same order).
inline double BarePagedModelMs(const QString& statement, const QVariantList& values, const QString& key,
                               const QList<PagedQueryModel::SortField>& order = {})
{
    QElapsedTimer t;
    t.start();
    PagedQueryModel model;
    model.setKeyField(key);
    model.setDefaultOrder(order);
    model.setQuery(DMFM->PADOConnetion1, statement, values);
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    ReadFirstScreen(&model);
    view.viewport()->grab();
    // To the microsecond, as the windows beside it are timed: whole milliseconds cut
    // off up to one from a floor of ten.
    return Ms(t);
}

// Window and bare model in turn, `runs` times each; prints medians, ratio and the table row.
inline void CompareQueryWindow(QTextStream& out, const QString& className, int runs)
{
    QList<double> windowTimes, bareTimes;
    const QString key = QueryDescriptorFor(className)->keyField;
    for (int i = 0; i < runs; ++i) {
        QString statement;
        QVariantList values;
        QList<PagedQueryModel::SortField> order;
        windowTimes << QueryWindowMs(className, statement, values, &order);
        bareTimes << BarePagedModelMs(statement, values, key, order);
    }
    const double window = Median(windowTimes), bare = Median(bareTimes);
    out << className << ", first screen ms (median of " << runs << ", interleaved)\n"
        << "  query window      " << window << "\n"
        << "  bare paged model  " << bare << "\n"
        << "  ratio             " << QString::number(Ratio(window, bare), 'f', 2) << "\n";
    out.flush();
    TableRow(className + QStringLiteral(", first screen"), window, QStringLiteral("bare paged model"), bare);
}

} // namespace bench
