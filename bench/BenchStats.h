#pragma once
// What every benchmark shares to time one side against another on a shared machine:
// the sides run in turn (a, b, a, b …) so that a change of load hits both alike, the
// figure is the median of each side's runs, and each measure ends in one table row
//     BENCH| measure | now | floor | ratio |
// that scripts/bench.sh collects into docs/benchmarks.md.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>

namespace bench {

inline double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

inline double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Runs each side `runs` times, interleaved, after one untimed call of each (warm caches
// and plans); a side returns the milliseconds it measured itself, so that what it
// prepares stays out of its figure. Returns each side's times, run by run.
inline QList<QList<double>> InterleavedTimes(int runs, const QList<std::function<double()>>& sides, bool warmUp = true)
{
    if (warmUp)
        for (const auto& side : sides)
            side();
    QList<QList<double>> times(sides.size());
    for (int r = 0; r < std::max(runs, 1); ++r)
        for (int s = 0; s < sides.size(); ++s)
            times[s] << sides.at(s)();
    return times;
}

// As InterleavedTimes; returns the medians, one per side.
inline QList<double> InterleavedMedians(int runs, const QList<std::function<double()>>& sides, bool warmUp = true)
{
    QList<double> medians;
    for (const QList<double>& t : InterleavedTimes(runs, sides, warmUp))
        medians << Median(t);
    return medians;
}

// Of two figures measured run by run side by side (`now` and `floor`, run r of each one
// right after the other), the pair of the run whose ratio now ÷ floor is the median of
// the runs' ratios. Two sides run one right after the other meet the machine in the same
// state; where it flips between a fast and a slow state (a short window run does), the
// medians of the sides taken apart can each fall in another state, and their ratio
// swings from one whole run to the next.
inline std::pair<double, double> MedianRatioPair(const QList<double>& now, const QList<double>& floor)
{
    QList<std::pair<double, qsizetype>> ratios;   // ratio, run
    for (qsizetype r = 0; r < std::min(now.size(), floor.size()); ++r)
        if (now.at(r) > 0 && floor.at(r) > 0)
            ratios << std::make_pair(now.at(r) / floor.at(r), r);
    if (ratios.isEmpty())
        return {0, 0};
    std::sort(ratios.begin(), ratios.end());
    const qsizetype r = ratios.at(ratios.size() / 2).second;
    return {now.at(r), floor.at(r)};
}

// As InterleavedMedians, with the first two sides' figures of the run whose ratio is the
// median (MedianRatioPair) beside.
struct PairedMedians {
    QList<double> medians;
    double now = 0, floor = 0;
};

inline PairedMedians InterleavedPaired(int runs, const QList<std::function<double()>>& sides, bool warmUp = true)
{
    const QList<QList<double>> times = InterleavedTimes(runs, sides, warmUp);
    PairedMedians out;
    for (const QList<double>& t : times)
        out.medians << Median(t);
    std::tie(out.now, out.floor) = MedianRatioPair(times.at(0), times.at(1));
    return out;
}

// A side timed as a whole.
inline std::function<double()> Timed(std::function<void()> work)
{
    return [work = std::move(work)] {
        QElapsedTimer t;
        t.start();
        work();
        return Ms(t);
    };
}

inline QString Figure(double v, const QString& unit)
{
    if (unit == QLatin1String("ms") && v >= 1000)
        return QString::number(v / 1000, 'f', 2) + QStringLiteral(" s");
    return QString::number(v, 'f', v < 10 ? 2 : 1) + QLatin1Char(' ') + unit;
}

inline double Ratio(double now, double floor) { return floor > 0 ? now / floor : 0; }

// One row of the benchmark table: the measure, its median now, what it is measured
// against with that median, and the ratio.
inline void TableRow(const QString& measure, double now, const QString& floorName, double floor,
                     const QString& unit = QStringLiteral("ms"))
{
    std::printf("BENCH| %s | %s | %s %s | %.2f× |\n", qPrintable(measure), qPrintable(Figure(now, unit)),
                qPrintable(floorName), qPrintable(Figure(floor, unit)), Ratio(now, floor));
    std::fflush(stdout);
}

// A row whose measure is a count held to a bound (round trips, failures), not a ratio:
// the count now and what it is measured against.
inline void CountRow(const QString& measure, long long now, const QString& floorName, long long floor)
{
    std::printf("BENCH| %s | %lld | %s %lld | – |\n", qPrintable(measure), now, qPrintable(floorName), floor);
    std::fflush(stdout);
}

} // namespace bench
